#include "fiscal/nfse/providers/prodata/TZUDaNFSeProviderProdata.h"

#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/Abrasf2Limpo.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"

namespace kiv::fiscal::nfse {

using O = OperacaoWS;

namespace {

// The standard operations, the range query answering under its own name.
constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::Recepcionar, "RecepcionarLoteRpsRequest", "RecepcionarLoteRps", {"outputXML", "EnviarLoteRpsResposta"}},
    {O::ConsultarLote, "ConsultarLoteRpsRequest", "ConsultarLoteRps", {"outputXML", "ConsultarLoteRpsResposta"}},
    {O::ConsultarNFSePorRps, "ConsultarNfsePorRpsRequest", "ConsultarNfsePorRps", {"outputXML", "ConsultarNfseRpsResposta"}},
    {O::ConsultarNFSePorFaixa, "ConsultarNfsePorFaixaRequest", "ConsultarNfsePorFaixa",
     {"outputXML", "ConsultarNfsePorFaixaResposta"}},
    {O::ConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestadoRequest", "ConsultarNfseServicoPrestado",
     {"outputXML", "ConsultarNfseServicoPrestadoResposta"}},
    {O::ConsultarNFSeServicoTomado, "ConsultarNfseServicoTomadoRequest", "ConsultarNfseServicoTomado",
     {"outputXML", "ConsultarNfseServicoTomadoResposta"}},
    {O::Cancelar, "CancelarNfseRequest", "CancelarNfse", {"outputXML", "CancelarNfseResposta"}},
    {O::GerarNFSe, "GerarNfseRequest", "GerarNfse", {"outputXML", "GerarNfseResposta"}},
    {O::RecepcionarSincrono, "RecepcionarLoteRpsSincronoRequest", "RecepcionarLoteRpsSincrono",
     {"outputXML", "EnviarLoteRpsSincronoResposta"}},
    {O::SubstituirNFSe, "SubstituirNfseRequest", "SubstituirNfse", {"outputXML", "SubstituirNfseResposta"}},
};

// "ser" bound to the service namespace the municipality's table gives (the ABRASF one when it gives none:
// the vendor's published value is not in the project); the action that, "/" and the operation.
FormaChamada forma(IZUDaNFSeXProvider& p)
{
    FormaChamada f;
    f.prefixo = QStringLiteral("ser");
    f.uri = NamespaceDoServico(p, QString::fromLatin1(kServicoAbrasf));
    f.acao = f.uri + QLatin1Char('/');
    return f;
}

} // namespace

class TZUDaNFSeXWebserviceProdata201 : public TZUDaNFSeXWebserviceAbrasf2Limpo<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceProdata201(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceAbrasf2Limpo("Prodata201", forma(*o->Provider()), kOperacoes, o, m, url, metodo)
    {
    }
};

class TNFSeW_Prodata201 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    void Configuracao() override
    {
        TNFSeW_ABRASFv2::Configuracao();
        NrOcorrValorPis = NrOcorrValorCofins = NrOcorrValorInss = NrOcorrValorIr = NrOcorrValorCsll = 1;
        NrOcorrAliquota = 1;
        NrOcorrValorIss = -1;
        FormatoItemListaServico = TFormatoItemListaServico::filsComFormatacaoSemZeroEsquerda;
    }
};

class TNFSeR_Prodata201 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

void TZUDaNFSeProviderProdata201::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    FConfigGeral.ModoEnvio = TmodoEnvio::meLoteAssincrono;
    TConfigAssinar& a = FConfigAssinar;
    a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("2.01");
    FConfigMsgDados.DadosCabecalho = GerarCabecalho({});
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderProdata201, TNFSeW_Prodata201, TNFSeR_Prodata201)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderProdata201::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceProdata201>(*this, AMetodo);
}

} // namespace kiv::fiscal::nfse
