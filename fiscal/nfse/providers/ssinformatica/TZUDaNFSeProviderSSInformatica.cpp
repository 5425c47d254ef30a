/*
 * Connects the ABRASF version 2 provider, at data version 2.03, to a service that expects a
 * WS-Security user token in the SOAP header. The provider sets versions, login and signing and
 * creates the client. For each envelope the client takes the user and CNPJ from the issuer's
 * configuration, adds a random number and the current time, and has CabecalhoSSInformatica turn
 * them into the header that the base envelope carries.
 */
#include "fiscal/nfse/providers/ssinformatica/TZUDaNFSeProviderSSInformatica.h"

#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/Abrasf2Limpo.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"
#include "fiscal/nfse/providers/WsSecurity.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace kiv::fiscal::nfse {

// Takes the number and time as arguments instead of producing them, so the same input gives the
// same header.
QString CabecalhoSSInformatica(const QString& usuario, const QString& cnpj, quint32 numero, const QString& criado)
{
    using E = soap::Elemento;
    // The nonce encodes the number's decimal digits, not its bytes: 12345 becomes "MTIzNDU=".
    const QByteArray nonce = QByteArray::number(numero).toBase64();
    const QByteArray senha = cnpj.toLatin1().toBase64();
    // The SHA-1 covers the encoded nonce, the creation time and the encoded password, in that
    // order, and serves only as the token's identifier.
    const QByteArray id =
        QCryptographicHash::hash(QByteArray(nonce + criado.toLatin1() + senha), QCryptographicHash::Sha1).toBase64();
    E n = E::Com(QStringLiteral("wsse:Nonce"), QString::fromLatin1(nonce));
    n.atributos = {{QStringLiteral("EncodingType"), QString::fromLatin1(wss::kBase64Binary)}};
    return wss::Cabecalho(QStringLiteral("UsernameToken-") + QString::fromLatin1(id),
                          {E::Com(QStringLiteral("wsse:Username"), usuario), wss::Senha(QString::fromLatin1(senha)), n,
                           E::Com(QStringLiteral("wsu:Created"), criado)});
}

class TZUDaNFSeXWebserviceSSInformatica203 : public TZUDaNFSeXWebserviceAbrasfPadrao {
public:
    TZUDaNFSeXWebserviceSSInformatica203(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceAbrasfPadrao("SSInformatica203", o, m, url, metodo)
    {
    }

protected:
    // A token of its own for every call: a nonce from the system's random source, the time with the state's offset.
    QByteArray MontarEnvelope(const QString& Message, const QString& SoapAction, const QStringList& Namespaces,
                              const QString&) override
    {
        TConfiguracoesNFSe& conf = Componente().Configuracoes();
        const QDateTime agora = DataHoraNoFusoConfigurado(Componente());
        // The offset is worked out for this same moment, and the resulting text goes into both the
        // identifier and the Created element, which must agree.
        const QString criado = agora.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))
                               + conf.WebServices().TimeZoneConf.TimeZoneParaUF(conf.WebServices().UFCodigo(), agora);
        const TEmitenteConfNFSe& e = conf.Geral().Emitente;
        // The header passed in by the caller is ignored and the token takes its place. The upper
        // bound is exclusive, so the number runs from 0 to 99999998.
        return TZUDaNFSeXWebserviceAbrasfPadrao::MontarEnvelope(
            Message, SoapAction, Namespaces,
            CabecalhoSSInformatica(e.WSUser, e.CNPJ, QRandomGenerator::system()->bounded(99999999u), criado));
    }
};

class TNFSeW_SSInformatica203 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    void Configuracao() override
    {
        TNFSeW_ABRASFv2::Configuracao();
        // Set after the base configuration so that the base cannot overwrite the rate format.
        FormatoAliq = TZUDaTipoCampo::tcDe2;
    }
};

class TNFSeR_SSInformatica203 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

void TZUDaNFSeProviderSSInformatica203::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    FConfigGeral.Autenticacao.RequerLogin = true;
    FConfigAssinar.Rps = true;
    // Both version fields get the same value; keep them equal when the layout version changes.
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("2.03");
    FConfigWebServices.AtribVerLote = QStringLiteral("versao");
    FConfigMsgDados.DadosCabecalho = GerarCabecalho({});
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderSSInformatica203, TNFSeW_SSInformatica203, TNFSeR_SSInformatica203)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderSSInformatica203::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceSSInformatica203>(*this, AMetodo);
}

} // namespace kiv::fiscal::nfse
