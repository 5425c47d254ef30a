#include "fiscal/nfse/providers/isslegal/TZUDaNFSeProviderISSLegal.h"

#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/Abrasf2Limpo.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"

namespace kiv::fiscal::nfse {

// The standard call, the issuer's authorisation key in "Authorization" on every call, whatever the general
// setting of that header says.
class TZUDaNFSeXWebserviceISSLegal203 : public TZUDaNFSeXWebserviceAbrasfPadrao {
public:
    TZUDaNFSeXWebserviceISSLegal203(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceAbrasfPadrao("ISSLegal203", o, m, url, metodo)
    {
    }

protected:
    void AdicionarCabecalhos(THeaderList& AHeaders) override
    {
        AHeaders.AddHeader(QStringLiteral("Authorization"), FPDFeOwner->Configuracoes().Geral().Emitente.WSChaveAutoriz);
    }
};

class TNFSeW_ISSLegal203 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
};

class TNFSeR_ISSLegal203 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

void TZUDaNFSeProviderISSLegal203::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    // the core refuses a call without the key before anything is sent
    FConfigGeral.Autenticacao.RequerChaveAutorizacao = true;
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("2.03");
    FConfigMsgDados.DadosCabecalho = GerarCabecalho({});
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderISSLegal203, TNFSeW_ISSLegal203, TNFSeR_ISSLegal203)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderISSLegal203::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceISSLegal203>(*this, AMetodo);
}

} // namespace kiv::fiscal::nfse
