#include "fiscal/nfse/providers/modernizacaopublica/TZUDaNFSeProviderModernizacaoPublica.h"

#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/Abrasf2Limpo.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"
#include "fiscal/nfse/providers/TabelaRps.h"

namespace kiv::fiscal::nfse {

class TZUDaNFSeXWebserviceModernizacaoPublica202
    : public TZUDaNFSeXWebserviceAbrasf2Limpo<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceModernizacaoPublica202(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceAbrasf2Limpo("ModernizacaoPublica202", FormaDef(*o->Provider()), kOperacoesReturn, o, m,
                                           url, metodo)
    {
    }
};

class TNFSeW_ModernizacaoPublica202 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    void Configuracao() override
    {
        TNFSeW_ABRASFv2::Configuracao();
        GerarIDRps = true;
    }
    // "rps", the RPS's digits, its series and its type.
    void DefinirIDRps() override
    {
        FNFSe.InfID.ID = QStringLiteral("rps") + rps::Digitos(FNFSe.IdentificacaoRps.Numero) + FNFSe.IdentificacaoRps.Serie
                         + FpAOwner.TipoRPSToStr(FNFSe.IdentificacaoRps.Tipo);
    }
};

class TNFSeR_ModernizacaoPublica202 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

void TZUDaNFSeProviderModernizacaoPublica202::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    FConfigGeral.UseCertificateHTTP = false;
    FConfigGeral.CancPreencherMotivo = true;
    TConfigAssinar& a = FConfigAssinar;
    a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("2.02");
    FConfigMsgDados.DadosCabecalho = GerarCabecalho({});
    SetSchema(QStringLiteral("nfse_v202.xsd"));
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderModernizacaoPublica202, TNFSeW_ModernizacaoPublica202,
                      TNFSeR_ModernizacaoPublica202)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderModernizacaoPublica202::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceModernizacaoPublica202>(*this, AMetodo);
}

// Every message of the town is an error (its Erro elements, and any MensagemRetorno it sends).
void TZUDaNFSeProviderModernizacaoPublica202::ProcessarMensagemErros(const XmlNode& raiz,
                                                                     TNFSeWebserviceResponse& Response,
                                                                     const QString& AListTag, const QString&)
{
    MensagensComoErros(raiz, Response, AListTag);
}

} // namespace kiv::fiscal::nfse
