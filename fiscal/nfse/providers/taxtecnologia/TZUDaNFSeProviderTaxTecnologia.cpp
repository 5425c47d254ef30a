/*
 * Sets up ABRASF 2.04 for municipalities that differ in namespace and schemas. The parameter
 * "GerarGrupoIBSCBS" decides the variant, and Configuracao and GetSchemaPath both test it, so the
 * message namespace, the schema file and its folder change together. The client, writer and reader
 * add nothing of their own to the shared 2.04 classes.
 */
#include "fiscal/nfse/providers/taxtecnologia/TZUDaNFSeProviderTaxTecnologia.h"

#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/Abrasf2Versao204.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"

namespace kiv::fiscal::nfse {

KIV_NFSE_CLIENTE_NS1(TZUDaNFSeXWebserviceTaxTecnologia204, "TaxTecnologia204")

class TNFSeW_TaxTecnologia204 : public TNFSeW_Servico204<TNFSeW_ABRASFv2> {
public:
    using TNFSeW_Servico204::TNFSeW_Servico204;
};

class TNFSeR_TaxTecnologia204 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

void TZUDaNFSeProviderTaxTecnologia204::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    FConfigGeral.UseCertificateHTTP = false;
    FConfigAssinar.Rps = FConfigAssinar.LoteRps = FConfigAssinar.RpsGerarNFSe = true;
    // The version is written in two ways: with a point for the data version, without it for the
    // attribute.
    FConfigWebServices.VersaoDados = QStringLiteral("2.04");
    FConfigWebServices.VersaoAtrib = QStringLiteral("204");
    FConfigMsgDados.GerarPrestadorLoteRps = true;
    // With the parameter the ABRASF namespace goes with nfse.xsd; without it the namespace of the
    // current environment goes with nfse_v204.xsd. Changing one side alone would validate messages
    // against a schema of another namespace.
    const bool ibscbs = TemParametro(*this, "GerarGrupoIBSCBS");
    const QString ns = ibscbs ? QString::fromLatin1(kNamespace) : DoAmbiente(*this, &TWebserviceInfo::XMLNameSpace);
    SetXmlNameSpace(ns);
    FConfigMsgDados.DadosCabecalho = GerarCabecalho(ns);
    SetSchema(ibscbs ? QStringLiteral("nfse.xsd") : QStringLiteral("nfse_v204.xsd"));
    RetencaoTomadorPrestador(FCodigos);
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderTaxTecnologia204, TNFSeW_TaxTecnologia204, TNFSeR_TaxTecnologia204)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderTaxTecnologia204::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceTaxTecnologia204>(*this, AMetodo);
}

// The schemas of each town (unless it takes the ABRASF ones), then of the environment.
QString TZUDaNFSeProviderTaxTecnologia204::GetSchemaPath()
{
    // The separator is added only to a path that is not empty, so an empty base path yields a
    // relative folder and not one at the root.
    QString p = TZUDaNFSeProviderABRASFv2::GetSchemaPath();
    if (!p.isEmpty() && !p.endsWith(QLatin1Char('/')))
        p += QLatin1Char('/');
    // Without the parameter a base path "Schemas" and the code 1234567 give
    // "Schemas/1234567/Homologacao" in the test environment; with it, "Schemas/Homologacao".
    if (!TemParametro(*this, "GerarGrupoIBSCBS"))
        p += FConfigGeral.CodIBGE.trimmed() + QLatin1Char('/');
    return p + (FConfigGeral.Ambiente == TZUDaTipoAmbiente::taHomologacao ? QStringLiteral("Homologacao")
                                                                            : QStringLiteral("Producao"));
}

void TZUDaNFSeProviderTaxTecnologia204::GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& Response,
                                                                TNFSeParamsResponse& Params)
{
    // Issuer and municipality come from the component's configuration, not from the cancellation
    // data.
    Response.ArquivoEnvio = CancelamentoSemAtributos(Response.InfCancelamento, Params,
                                                     Componente().Configuracoes().Geral().Emitente,
                                                     Componente().Configuracoes().Geral().CodigoMunicipio(), false);
}

} // namespace kiv::fiscal::nfse
