/*
 * Fits the ABRASF v2 base classes to version 2.01 of the layout. The provider turns on signing and
 * sets the version, the writer changes how the service list item is formatted, and the reader
 * inherits its whole behaviour. The web service client comes from a macro and is built for the
 * requested method.
 */
#include "fiscal/nfse/providers/isscamacari/TZUDaNFSeProviderISSCamacari.h"

#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/Abrasf2Limpo.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"

namespace kiv::fiscal::nfse {

KIV_NFSE_CLIENTE_PADRAO(TZUDaNFSeXWebserviceISSCamacari201, "ISSCamacari201")

class TNFSeW_ISSCamacari201 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    void Configuracao() override
    {
        TNFSeW_ABRASFv2::Configuracao();
        // Set after the base Configuracao, which could otherwise put its own item format back over
        // this one.
        FormatoItemListaServico = TFormatoItemListaServico::filsNaoSeAplica;
    }
};

class TNFSeR_ISSCamacari201 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

void TZUDaNFSeProviderISSCamacari201::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    TConfigAssinar& a = FConfigAssinar;
    // The base settings are already in place here, so these flags override them.
    a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("2.01");
    FConfigWebServices.AtribVerLote = QStringLiteral("versao");
    FConfigMsgDados.DadosCabecalho = GerarCabecalho({});
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderISSCamacari201, TNFSeW_ISSCamacari201, TNFSeR_ISSCamacari201)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderISSCamacari201::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceISSCamacari201>(*this, AMetodo);
}

} // namespace kiv::fiscal::nfse
