#include "fiscal/nfse/providers/horus/TZUDaNFSeProviderHorus.h"

#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv1.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv1.h"
#include "fiscal/nfse/providers/bhiss/TZUDaNFSeProviderBHISS.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebserviceTabela.h"

namespace kiv::fiscal::nfse {

using O = OperacaoWS;

namespace {

// The service's address, the city's alias its first label.
constexpr const char* kServico = "http://%1.horusdigital.com.br/service?wsdl";

constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::Recepcionar, "ser:EnviarLoteRpsEnvio", "EnviarLoteRpsEnvio", {"return", "EnviarLoteRpsResposta"}},
    {O::ConsultarLote, "ser:ConsultarLoteRpsEnvio", "ConsultarLoteRpsEnvio", {"return", "ConsultarLoteRpsResposta"}},
    {O::ConsultarSituacao, "ser:ConsultarSituacaoLoteRpsEnvio", "ConsultarSituacaoLoteRpsEnvio",
     {"return", "ConsultarSituacaoLoteRpsResposta"}},
    {O::ConsultarNFSePorRps, "ser:ConsultarNfseRpsEnvio", "ConsultarNfseRpsEnvio", {"return", "ConsultarNfseRpsResposta"}},
    {O::ConsultarNFSe, "ser:ConsultarNfseEnvio", "ConsultarNfseEnvio", {"return", "ConsultarNfseResposta"}},
    {O::Cancelar, "ser:CancelarNfseEnvio", "CancelarNfseEnvio", {"return", "CancelarNfseResposta"}},
};

} // namespace

class TZUDaNFSeXWebserviceHorus : public TZUDaNFSeXWebserviceTabela<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceHorus(TZUDaNFSeX* AOwner, TMetodo AMetodo, const QString& AURL, const QString& AMethod)
        : TZUDaNFSeXWebserviceTabela(kOperacoes, AOwner, AMetodo, AURL, AMethod)
    {
        DocumentoInterno = {QStringLiteral("return")};
    }

protected:
    QString Corpo(const LinhaOperacaoWS& l, const QString&, const QString& AMSG) override
    {
        return CorpoMensagem(QString::fromLatin1(l.elemento), QStringLiteral("xml"), AMSG, soap::Forma::Texto);
    }
    QString Acao(const LinhaOperacaoWS& l) override { return servico() + QLatin1Char('#') + QString::fromLatin1(l.acao); }
    QStringList Namespaces(const LinhaOperacaoWS&) override { return {DeclaracaoNamespace(QStringLiteral("ser"), servico())}; }

private:
    QString servico()
    {
        IZUDaNFSeXProvider& p = *Componente().Provider();
        const QString alias = p.ConfigGeral().Ambiente == TZUDaTipoAmbiente::taHomologacao
                                  ? QStringLiteral("teste")
                                  : p.ConfigGeral().Params.ValorParametro(QStringLiteral("AliasCidade")).trimmed();
        return QString::fromLatin1(kServico).arg(alias);
    }
};

class TNFSeW_Horus : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
};

class TNFSeR_Horus : public TNFSeR_ABRASFv1 {
public:
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};

void TZUDaNFSeProviderHorus::Configuracao()
{
    TZUDaNFSeProviderABRASFv1::Configuracao();
    SetXmlNameSpace(QString::fromLatin1(TZUDaNFSeProviderBHISS::kNamespaceRaiz));
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("1.00");
    FConfigWebServices.AtribVerLote = QStringLiteral("versao");
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderHorus::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeW_Horus>(ANFSe, *this);
}

std::unique_ptr<TNFSeRClass> TZUDaNFSeProviderHorus::CriarLeitorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeR_Horus>(ANFSe, *this);
}

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderHorus::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceHorus>(*this, AMetodo);
}

} // namespace kiv::fiscal::nfse
