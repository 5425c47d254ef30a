/*
 * Sends and reads service notes in the ABRASF 2.02 layout, keeping the inherited behaviour and
 * changing only a few settings. The provider's Configuracao fixes the version, the batch signature
 * and the header; the writer's Configuracao sets formats and decides whether the ISS value is
 * written. Each override calls its base first, so that its own values are the ones that stand.
 */
#include "fiscal/nfse/providers/sispmjp/TZUDaNFSeProviderSisPMJP.h"

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/Abrasf2Limpo.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"

namespace kiv::fiscal::nfse {

KIV_NFSE_CLIENTE_PADRAO(TZUDaNFSeXWebserviceSisPMJP202, "SisPMJP202")

class TNFSeW_SisPMJP202 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    // Run first thing of every writing: the ISS value only for the municipal micro-enterprise, and for
    // the small business of an issuer outside the Simples Nacional.
    void Configuracao() override
    {
        TNFSeW_ABRASFv2::Configuracao();
        FormatoItemListaServico = TFormatoItemListaServico::filsSemFormatacaoSemZeroEsquerda;
        FormatoAliq = TZUDaTipoCampo::tcDe2;
        using R = TnfseRegimeEspecialTributacao;
        const R r = FNFSe.RegimeEspecialTributacao;
        const bool optante = FNFSe.OptanteSimplesNacional == TnfseSimNao::snSim;
        // The municipal micro-enterprise gets 1 whatever its Simples status;
        // retMicroempresarioEmpresaPP gets 1 unless OptanteSimplesNacional is snSim, and then -1,
        // as does every other regime.
        NrOcorrValorIss = r == R::retMicroempresaMunicipal || (!optante && r == R::retMicroempresarioEmpresaPP) ? 1 : -1;
    }
};

class TNFSeR_SisPMJP202 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

void TZUDaNFSeProviderSisPMJP202::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    FConfigAssinar.LoteRps = true;
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("2.02");
    FConfigMsgDados.DadosCabecalho = GerarCabecalho({});
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderSisPMJP202, TNFSeW_SisPMJP202, TNFSeR_SisPMJP202)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderSisPMJP202::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceSisPMJP202>(*this, AMetodo);
}

} // namespace kiv::fiscal::nfse
