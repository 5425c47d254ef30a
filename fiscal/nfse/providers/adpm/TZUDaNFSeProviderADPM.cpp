/*
 * Adapts the ABRASF 2 provider to version 2.03, with a required authorization key sent in an HTTP
 * header. Configuracao sets these requirements and the signatures, while the Criar methods supply
 * the writer, reader and SOAP client. The client uses the common operation table, and its call
 * shape takes both namespace and SOAPAction prefix from one value.
 */
#include "fiscal/nfse/providers/adpm/TZUDaNFSeProviderADPM.h"

#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/Abrasf2Municipal.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"

namespace kiv::fiscal::nfse {

namespace {

FormaChamada forma(TZUDaNFSeX* o)
{
    FormaChamada f;
    f.prefixo = QStringLiteral("nfse");
    f.uri = NamespaceDoServico(*o->Provider(), QString::fromLatin1(kServicoAbrasf));
    // All trailing slashes are cut so that the action prefix below ends in exactly one: "abc//"
    // gives the namespace "abc" and the prefix "abc/". An empty value ends the loop at once.
    while (f.uri.endsWith(QLatin1Char('/')))
        f.uri.chop(1);
    f.acao = f.uri + QLatin1Char('/');
    return f;
}

} // namespace

class TZUDaNFSeXWebserviceADPM203 : public TZUDaNFSeXWebserviceAbrasf2<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceADPM203(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceAbrasf2(forma(o), kOperacoesAbrasf2, o, m, url, metodo)
    {
    }
};

class TNFSeW_ADPM203 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    void Configuracao() override
    {
        TNFSeW_ABRASFv2::Configuracao();
        FormatoAliq = TZUDaTipoCampo::tcDe2;
    }
};

class TNFSeR_ADPM203 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

void TZUDaNFSeProviderADPM203::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    FConfigGeral.UseAuthorizationHeader = true;
    FConfigGeral.Autenticacao.RequerChaveAutorizacao = true;
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("2.03");
    FConfigMsgDados.DadosCabecalho = GerarCabecalho({});
    TConfigAssinar& a = FConfigAssinar;
    // This switches on signatures for the RPS, the cancellation and the RPS inside GerarNfse; the
    // batch flag is not touched here.
    a.Rps = a.CancelarNFSe = a.RpsGerarNFSe = true;
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderADPM203::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeW_ADPM203>(ANFSe, *this);
}

std::unique_ptr<TNFSeRClass> TZUDaNFSeProviderADPM203::CriarLeitorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeR_ADPM203>(ANFSe, *this);
}

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderADPM203::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceADPM203>(*this, AMetodo);
}

} // namespace kiv::fiscal::nfse
