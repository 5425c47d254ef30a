#include "fiscal/nfse/providers/rlz/TZUDaNFSeProviderRLZ.h"

#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/Abrasf2Limpo.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"

namespace kiv::fiscal::nfse {

KIV_NFSE_CLIENTE_PADRAO(TZUDaNFSeXWebserviceRLZ203, "RLZ203")

class TNFSeW_RLZ203 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    void Configuracao() override
    {
        TNFSeW_ABRASFv2::Configuracao();
        FormatoAliq = TemParametro(FpAOwner, "Aliquota4Casas") ? TZUDaTipoCampo::tcDe4 : TZUDaTipoCampo::tcDe2;
    }
};

class TNFSeR_RLZ203 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

void TZUDaNFSeProviderRLZ203::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    FConfigGeral.UseCertificateHTTP = false;
    FConfigAssinar.Rps = FConfigAssinar.LoteRps = true;
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("2.03");
    FConfigMsgDados.DadosCabecalho = GerarCabecalho({});
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderRLZ203, TNFSeW_RLZ203, TNFSeR_RLZ203)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderRLZ203::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceRLZ203>(*this, AMetodo);
}

} // namespace kiv::fiscal::nfse
