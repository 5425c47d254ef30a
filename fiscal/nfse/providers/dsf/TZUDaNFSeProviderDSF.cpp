#include "fiscal/nfse/providers/dsf/TZUDaNFSeProviderDSF.h"

#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/Abrasf2Municipal.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"

#include "platform/xml/XmlDocument.h"

namespace kiv::fiscal::nfse {

using O = OperacaoWS;

namespace {

#define KIV_DSF(op, nome, resposta) {O::op, nome, "", {resposta}}
constexpr LinhaOperacaoWS kOperacoes[] = {
    KIV_DSF(Recepcionar, "RecepcionarLoteRps", "EnviarLoteRpsResposta"),
    KIV_DSF(RecepcionarSincrono, "RecepcionarLoteRpsSincrono", "EnviarLoteRpsSincronoResposta"),
    KIV_DSF(GerarNFSe, "GerarNfse", "GerarNfseResposta"),
    KIV_DSF(ConsultarLote, "ConsultarLoteRps", "ConsultarLoteRpsResposta"),
    KIV_DSF(ConsultarNFSePorFaixa, "ConsultarNfseFaixa", "ConsultarNfseFaixaResposta"),
    KIV_DSF(ConsultarNFSePorRps, "ConsultarNfsePorRps", "ConsultarNfseRpsResposta"),
    KIV_DSF(ConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado", "ConsultarNfseServicoPrestadoResposta"),
    KIV_DSF(ConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado", "ConsultarNfseServicoTomadoResposta"),
    KIV_DSF(Cancelar, "CancelarNfse", "CancelarNfseResposta"),
    KIV_DSF(SubstituirNFSe, "SubstituirNfse", "SubstituirNfseResposta"),
};
#undef KIV_DSF

FormaChamada forma(TZUDaNFSeX* o)
{
    FormaChamada f;
    f.prefixo = QStringLiteral("nfse");
    f.uri = NamespaceDoServico(*o->Provider(), QString::fromLatin1(kServicoAbrasf));
    f.semAcao = true;
    f.tagCabecalho.clear();
    f.tagDados.clear();
    f.forma = soap::Forma::Marcacao;
    f.documentoInterno.clear();
    return f;
}

} // namespace

class TZUDaNFSeXWebserviceDSF200 : public TZUDaNFSeXWebserviceAbrasf2<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceDSF200(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceAbrasf2(forma(o), kOperacoes, o, m, url, metodo)
    {
    }
};

class TNFSeW_DSF200 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    void Configuracao() override
    {
        TNFSeW_ABRASFv2::Configuracao();
        FormatoAliq = TZUDaTipoCampo::tcDe2;
        GerarNSRps = false;
    }
};

class TNFSeR_DSF200 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

// The messages are built, signed and sent without the ABRASF namespace, which the service does not take.
void TZUDaNFSeProviderDSF200::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    FConfigGeral.QuebradeLinha = QStringLiteral("&#xD;&#xA;");
    FConfigAssinar.Rps = FConfigAssinar.LoteRps = true;
    SetXmlNameSpace({});
}

// The schema judges the message in the ABRASF namespace: a copy with it declared on the root is validated,
// the message sent (and its signatures) stays as signed.
void TZUDaNFSeProviderDSF200::ValidarSchema(TNFSeWebserviceResponse& Response, TMetodo aMetodo)
{
    if (!FConfigSchemas.Validar && !FConfigSchemas.ValidarSeHouver)
        return;
    const QString enviado = Response.ArquivoEnvio;
    try {
        const QString raiz = platform::xml::XmlDocument::parse(enviado).root().localName();
        Response.ArquivoEnvio = soap::DeclararNamespacePadrao(enviado, raiz, QString::fromLatin1(kNamespace));
    } catch (const std::exception&) {
        // not XML: validated as it is, and refused there
    }
    TZUDaNFSeProviderABRASFv2::ValidarSchema(Response, aMetodo);
    Response.ArquivoEnvio = enviado;
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderDSF200, TNFSeW_DSF200, TNFSeR_DSF200)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderDSF200::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceDSF200>(*this, AMetodo);
}

void TZUDaNFSeProviderDSF203::Configuracao()
{
    TZUDaNFSeProviderDSF200::Configuracao();
    FConfigGeral.QuebradeLinha = QStringLiteral("\\s\\n");
    TConfigAssinar& a = FConfigAssinar;
    a.CancelarNFSe = a.ConsultarLote = a.ConsultarNFSeRps = a.ConsultarNFSePorFaixa = true;
    a.ConsultarNFSeServicoPrestado = a.ConsultarNFSeServicoTomado = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("2.03");
}

} // namespace kiv::fiscal::nfse
