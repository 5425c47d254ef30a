/*
 * Adapts the shared ABRASF v2 provider by replacing its table of special taxation regimes, forcing
 * the regime tag into the RPS and turning on signatures. Configuracao runs the base setup first
 * and then overrides parts of it, while the macros and CriarClienteWebService plug the local
 * writer, reader and client into the base flow. PrepararEmitir checks every note against the same
 * table that is installed for writing, and hands over to the base only when no error has been
 * recorded.
 */
#include "fiscal/nfse/providers/issportovelho/TZUDaNFSeProviderISSPortoVelho.h"

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/Abrasf2Limpo.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"

namespace kiv::fiscal::nfse {

using namespace abrasf;

namespace {

using R = TnfseRegimeEspecialTributacao;

// No "5"; "1" is the monthly movement.
constexpr detail::Linha<R> kRegimes[] = {
    {R::retNenhum, ""},
    {R::retMovimentoMensal, "1", "1 - Movimento Mensal"},
    {R::retEstimativa, "2", "2 - Estimativa"},
    {R::retSociedadeProfissionais, "3", "3 - Sociedade de profissionais"},
    {R::retCooperativa, "4", "4 - Cooperativa"},
    {R::retMicroempresarioEmpresaPP, "6", "6 - Microempresário e Empresa de Pequeno Porte (ME EPP)"},
    {R::retMicroempresarioIndividual, "7", "7 - Microempresário Individual (MEI)"},
    {R::retISSQNAutonomos, "8", "8 - ISSQN Profissionais Autônomos"},
    {R::retISSQNSociedade, "9", "9 - ISSQN de Sociedade de Profissionais PJ"},
};

// Looks the regime up by its enum value, not by its code. retNenhum has a row of its own, so a
// note without a regime passes; only a value with no row gives false.
bool temCodigo(R r)
{
    for (const auto& l : kRegimes)
        if (l.valor == r)
            return true;
    return false;
}

} // namespace

KIV_NFSE_CLIENTE_PADRAO(TZUDaNFSeXWebserviceISSPortoVelho200, "ISSPortoVelho200")

class TNFSeW_ISSPortoVelho200 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    void Configuracao() override
    {
        TNFSeW_ABRASFv2::Configuracao();
        // Set after the base call, which could otherwise overwrite it. With one required
        // occurrence the tag is written even for a note without a regime.
        NrOcorrRegimeEspecialTributacao = 1;
    }
};

class TNFSeR_ISSPortoVelho200 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

void TZUDaNFSeProviderISSPortoVelho200::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    TConfigAssinar& a = FConfigAssinar;
    a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
    // Writing, reading and descriptions share one table, so retCooperativa goes out as 4 and 4
    // comes back as retCooperativa. A row added to kRegimes also makes temCodigo accept that
    // regime.
    FCodigos.RegimeEspecialTributacao.escrita = kRegimes;
    FCodigos.RegimeEspecialTributacao.leitura = kRegimes;
    FCodigos.RegimeEspecialTributacao.descricoes = kRegimes;
    FCodigos.RegimeEspecialTributacao.descricaoOutros = {};
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderISSPortoVelho200, TNFSeW_ISSPortoVelho200, TNFSeR_ISSPortoVelho200)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderISSPortoVelho200::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceISSPortoVelho200>(*this, AMetodo);
}

// A regime the town has no code for is refused before signing rather than sent as no regime at all.
void TZUDaNFSeProviderISSPortoVelho200::PrepararEmitir(TNFSeEmiteResponse& Response)
{
    const TNotasFiscais& notas = Componente().NotasFiscais();
    // The loop does not stop at the first bad note, so one attempt reports all the RPS numbers
    // concerned.
    for (int i = 0; i < notas.Count(); ++i) {
        const TNFSe& n = notas.Items(i).NFSe();
        if (!temCodigo(n.RegimeEspecialTributacao))
            erro(Response, "X800",
                 QStringLiteral("RPS %1: O regime especial de tributação da nota não tem código neste município.")
                     .arg(n.IdentificacaoRps.Numero));
    }
    // Errors already in Response on entry block the base step too, not just those added by the
    // loop.
    if (Response.Erros.Count() == 0)
        TZUDaNFSeProviderABRASFv2::PrepararEmitir(Response);
}

} // namespace kiv::fiscal::nfse
