#include "fiscal/nfse/providers/ereceita/TZUDaNFSeProvidereReceita.h"

#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/Abrasf2Municipal.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"

namespace kiv::fiscal::nfse {

using O = OperacaoWS;

namespace {

#define KIV_ERECEITA(op, nome, resposta) {O::op, nome "Request", nome, {"outputXML", resposta}}
constexpr LinhaOperacaoWS kOperacoes[] = {
    KIV_ERECEITA(Recepcionar, "RecepcionarLoteRps", "EnviarLoteRpsResposta"),
    KIV_ERECEITA(RecepcionarSincrono, "RecepcionarLoteRpsSincrono", "EnviarLoteRpsSincronoResposta"),
    KIV_ERECEITA(GerarNFSe, "GerarNfse", "GerarNfseResposta"),
    KIV_ERECEITA(ConsultarLote, "ConsultarLoteRps", "ConsultarLoteRpsResposta"),
    KIV_ERECEITA(ConsultarNFSePorFaixa, "ConsultarNfseFaixa", "ConsultarNfseFaixaResposta"),
    {O::ConsultarNFSePorRps, "ConsultarNfsePorRpsRequest", "ConsultarNfsePorRps", {"outputXML", "ConsultarNfseRpsResposta"}},
    KIV_ERECEITA(Cancelar, "CancelarNfse", "CancelarNfseResposta"),
    KIV_ERECEITA(SubstituirNFSe, "SubstituirNfse", "SubstituirNfseResposta"),
};
#undef KIV_ERECEITA

// The service namespace and the site that roots the SOAPActions, of the environment in use.
FormaChamada forma(TZUDaNFSeX* o)
{
    FormaChamada f;
    f.prefixo = QStringLiteral("nfs");
    f.uri = DoAmbiente(*o->Provider(), &TWebserviceInfo::NameSpace, QString::fromLatin1(kServicoAbrasf));
    f.acao = DoAmbiente(*o->Provider(), &TWebserviceInfo::SoapAction, f.uri + QLatin1Char('/'));
    f.tagCabecalho = QStringLiteral("nfs:nfseCabecMsg");
    f.tagDados = QStringLiteral("nfs:nfseDadosMsg");
    return f;
}

} // namespace

class TZUDaNFSeXWebserviceeReceita202 : public TZUDaNFSeXWebserviceAbrasf2<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceeReceita202(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceAbrasf2(forma(o), kOperacoes, o, m, url, metodo)
    {
    }
};

class TNFSeW_eReceita202 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    void Configuracao() override
    {
        TNFSeW_ABRASFv2::Configuracao();
        FormatoAliq = TZUDaTipoCampo::tcDe2;
        NrOcorrAliquota = 1;
        FormatoItemListaServico = TFormatoItemListaServico::filsComFormatacaoSemZeroEsquerda;
    }
};

class TNFSeR_eReceita202 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

void TZUDaNFSeProvidereReceita202::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("2.02");
    FConfigGeral.UseCertificateHTTP = false;
    FConfigGeral.ServicosDisponibilizados.ConsultarServicoPrestado = false;
    FConfigGeral.ServicosDisponibilizados.ConsultarServicoTomado = false;
    TConfigAssinar& a = FConfigAssinar;
    a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
    FConfigMsgDados.DadosCabecalho = GerarCabecalho({});
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProvidereReceita202::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeW_eReceita202>(ANFSe, *this);
}

std::unique_ptr<TNFSeRClass> TZUDaNFSeProvidereReceita202::CriarLeitorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeR_eReceita202>(ANFSe, *this);
}

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProvidereReceita202::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceeReceita202>(*this, AMetodo);
}

} // namespace kiv::fiscal::nfse
