/*
 * Calls ABRASF 2 operations under the "tns" prefix, with the message placed directly in the
 * operation. Most of the behaviour is in the base client, which is steered by two inputs: the call
 * form and the table of operations. The provider turns on four signatures, and the writer supplies
 * the identifier they need on the declaration, so those two settings have to change together.
 */
#include "fiscal/nfse/providers/link3/TZUDaNFSeProviderLink3.h"

#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/Abrasf2Municipal.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"

namespace kiv::fiscal::nfse {

using O = OperacaoWS;

namespace {

// `acao` repeats the operation name because the SOAPAction is the bare name, in the same
// lower-case-first spelling. The reply names go from the outer wrapper to the ABRASF reply:
// "return", then "outputXML", then the operation's own element.
constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::Recepcionar, "recepcionarLoteRps", "recepcionarLoteRps", {"return", "outputXML", "EnviarLoteRpsResposta"}},
    {O::ConsultarLote, "consultarLoteRps", "consultarLoteRps", {"return", "outputXML", "ConsultarLoteRpsResposta"}},
    {O::ConsultarNFSePorFaixa, "consultarNfsePorFaixa", "consultarNfsePorFaixa",
     {"return", "outputXML", "ConsultarNfsePorFaixaResposta"}},
    {O::ConsultarNFSePorRps, "consultarNfsePorRps", "consultarNfsePorRps", {"return", "outputXML", "ConsultarNfseRpsResposta"}},
    {O::ConsultarNFSeServicoPrestado, "consultarNfseServicoPrestado", "consultarNfseServicoPrestado",
     {"return", "outputXML", "ConsultarNfseServicoPrestadoResposta"}},
    {O::ConsultarNFSeServicoTomado, "consultarNfseServicoTomado", "consultarNfseServicoTomado",
     {"return", "outputXML", "ConsultarNfseServicoTomadoResposta"}},
    {O::Cancelar, "cancelarNfse", "cancelarNfse", {"return", "outputXML", "CancelarNfseResposta"}},
    {O::GerarNFSe, "gerarNfse", "gerarNfse", {"return", "outputXML", "GerarNfseResposta"}},
    {O::RecepcionarSincrono, "recepcionarLoteRpsSincrono", "recepcionarLoteRpsSincrono",
     {"return", "outputXML", "EnviarLoteRpsSincronoResposta"}},
    {O::SubstituirNFSe, "substituirNfse", "substituirNfse", {"return", "outputXML", "SubstituirNfseResposta"}},
};

FormaChamada forma(TZUDaNFSeX* o)
{
    // Clearing both tags removes the elements that would surround the header and the message, so
    // the escaped message becomes the direct content of the operation. Leaving tagDados at its
    // default would add a level that this form does without.
    FormaChamada f;
    f.prefixo = QStringLiteral("tns");
    // the vendor's service namespace, as the municipality's table gives it
    f.uri = NamespaceDoServico(*o->Provider(), QString::fromLatin1(kServicoAbrasf));
    f.tagCabecalho.clear();
    f.tagDados.clear();
    return f;
}

} // namespace

class TZUDaNFSeXWebserviceLink3200 : public TZUDaNFSeXWebserviceAbrasf2<TZUDaNFSeXWebserviceSoap11> {
public:
    // forma runs before the base class is built and reads the owner's provider, so the owner must
    // be valid and have its provider set by then.
    TZUDaNFSeXWebserviceLink3200(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceAbrasf2(forma(o), kOperacoes, o, m, url, metodo)
    {
    }
};

class TNFSeW_Link3200 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    void Configuracao() override
    {
        TNFSeW_ABRASFv2::Configuracao();
        // Set after the base Configuracao, which would otherwise decide these occurrences; the ISS
        // value and the rate share the same setting.
        NrOcorrValorIss = NrOcorrAliquota = 1;
        // The identifier the RPS's signature names, so that the signature still holds inside the batch.
        GerarIDDeclaracao = true;
    }
};

class TNFSeR_Link3200 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

void TZUDaNFSeProviderLink3200::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    TConfigAssinar& a = FConfigAssinar;
    // Signs the RPS by itself, the batch, the cancellation and the RPS sent singly. An RPS in a
    // batch is therefore signed twice over, once on its own and once within the batch, and
    // changing it after its own signature would invalidate both.
    a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderLink3200, TNFSeW_Link3200, TNFSeR_Link3200)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderLink3200::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceLink3200>(*this, AMetodo);
}

} // namespace kiv::fiscal::nfse
