#include "fiscal/nfse/providers/smarapd/TZUDaNFSeProviderSmarAPD203.h"

#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/Abrasf2Limpo.h"
#include "fiscal/nfse/providers/Abrasf2Municipal.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"
#include "platform/text/Numbers.h"

namespace kiv::fiscal::nfse {

using O = OperacaoWS;

namespace {

#define KIV_SMARAPD_CDATA(prestado, tomado)                                                                   \
    {                                                                                                          \
        {O::Recepcionar, "recepcionarLoteRps", "", {"return", "EnviarLoteRpsResposta"}},                       \
            {O::RecepcionarSincrono, "recepcionarLoteRpsSincrono", "", {"return", "EnviarLoteRpsSincronoResposta"}}, \
            {O::GerarNFSe, "gerarNfse", "", {"return", "GerarNfseResposta"}},                                  \
            {O::ConsultarLote, "consultarLoteRps", "", {"return", "ConsultarLoteRpsResposta"}},                \
            {O::ConsultarNFSePorFaixa, "consultarNfsePorFaixa", "", {"return", "ConsultarNfseFaixaResposta"}}, \
            {O::ConsultarNFSePorRps, "consultarNfsePorRps", "", {"return", "ConsultarNfseRpsResposta"}},       \
            {O::ConsultarNFSeServicoPrestado, "consultarNfseServicoPrestado", "", {"return", prestado}},       \
            {O::ConsultarNFSeServicoTomado, "consultarNfseServicoTomado", "", {"return", tomado}},             \
            {O::Cancelar, "cancelarNfse", "", {"return", "CancelarNfseResposta"}},                             \
            {O::SubstituirNFSe, "substituirNfse", "", {"return", "SubstituirNfseResposta"}},                   \
    }

constexpr LinhaOperacaoWS kCData203[] = KIV_SMARAPD_CDATA("ConsultarNfseResposta", "ConsultarNfseResposta");
constexpr LinhaOperacaoWS kCData204[] =
    KIV_SMARAPD_CDATA("ConsultarNfseServicoPrestadoResposta", "ConsultarNfseServicoTomadoResposta");
#undef KIV_SMARAPD_CDATA

// The message alone in CDATA inside "xml", no header, no SOAPAction; the reply escaped inside "return".
FormaChamada formaCData()
{
    FormaChamada f;
    f.prefixo = QStringLiteral("nfse");
    f.uri = QString::fromLatin1(kServicoAbrasf);
    f.semAcao = true;
    f.tagCabecalho.clear();
    f.tagDados = QStringLiteral("xml");
    f.forma = soap::Forma::CData;
    f.documentoInterno = {QStringLiteral("return")};
    return f;
}

FormaChamada formaRequest()
{
    FormaChamada f;
    f.prefixo = QStringLiteral("nfse");
    f.uri = QString::fromLatin1(kServicoAbrasf);
    f.acao = f.uri + QLatin1Char('/');
    return f;
}

} // namespace

class TZUDaNFSeXWebserviceSmarAPD203 : public TZUDaNFSeXWebserviceAbrasf2<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceSmarAPD203(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceAbrasf2(formaCData(), kCData203, o, m, url, metodo)
    {
    }
};

class TZUDaNFSeXWebserviceSmarAPD204 : public TZUDaNFSeXWebserviceAbrasf2<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceSmarAPD204(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo, int subVersao)
        : TZUDaNFSeXWebserviceAbrasf2(subVersao == 1 ? formaCData() : formaRequest(),
                                      subVersao == 1 ? std::span<const LinhaOperacaoWS>(kCData204)
                                                     : std::span<const LinhaOperacaoWS>(kOperacoesAbrasf2),
                                      o, m, url, metodo)
    {
    }
};

class TNFSeW_SmarAPD203 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    void Configuracao() override
    {
        TNFSeW_ABRASFv2::Configuracao();
        FormatoAliq = TZUDaTipoCampo::tcDe2;
        NrOcorrValTotTrib = 0;
        NrOcorrAliquota = 1;
        NrOcorrCodigoPaisServico = -1;
    }
};

class TNFSeW_SmarAPD204 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    void Configuracao() override
    {
        TNFSeW_ABRASFv2::Configuracao();
        FormatoAliq = TZUDaTipoCampo::tcDe2;
        NrOcorrValTotTrib = 0;
        NrOcorrCodigoPaisServico = -1;
        NrOcorrCodigoPaisTomador = -1;
        NrOcorrInformacoesComplemetares = 0;
        TagTomador = QStringLiteral("TomadorServico");
    }
};

class TNFSeR_SmarAPD203 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};
using TNFSeR_SmarAPD204 = TNFSeR_SmarAPD203;

namespace {

void assinar(TConfigAssinar& a)
{
    a.LoteRps = a.ConsultarLote = a.ConsultarNFSeRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = true;
}

} // namespace

void TZUDaNFSeProviderSmarAPD203::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    FConfigGeral.ConsultaPorFaixaPreencherNumNfseFinal = true;
    assinar(FConfigAssinar);
    FConfigAssinar.IncluirURI = false;
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("2.03");
}

void TZUDaNFSeProviderSmarAPD204::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    FSubVersao = platform::intOrZero(FConfigGeral.Params.ValorParametro(QStringLiteral("SubVersao")));
    assinar(FConfigAssinar);
    FConfigAssinar.Rps = FSubVersao == 0;
    FConfigAssinar.IncluirURI = FConfigAssinar.Rps && FConfigAssinar.LoteRps;
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("2.04");
    FConfigMsgDados.GerarPrestadorLoteRps = true;
    FConfigMsgDados.DadosCabecalho = GerarCabecalho({});
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderSmarAPD203, TNFSeW_SmarAPD203, TNFSeR_SmarAPD203)
KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderSmarAPD204, TNFSeW_SmarAPD204, TNFSeR_SmarAPD204)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderSmarAPD203::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceSmarAPD203>(*this, AMetodo);
}
std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderSmarAPD204::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceSmarAPD204>(*this, AMetodo, FSubVersao);
}

} // namespace kiv::fiscal::nfse
