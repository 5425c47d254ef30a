#include "fiscal/nfse/providers/sintese/TZUDaNFSeProviderSintese.h"

#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/Abrasf2Municipal.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"
#include "fiscal/nfse/webservice/LimpezaRetorno.h"

namespace kiv::fiscal::nfse {

using O = OperacaoWS;

namespace {

// The call's element is the ABRASF message's own name.
constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::Recepcionar, "EnviarLoteRpsEnvio", "RecepcionarLoteRps", {"outputXML", "EnviarLoteRpsResposta"}},
    {O::RecepcionarSincrono, "EnviarLoteRpsSincronoEnvio", "RecepcionarLoteRpsSincrono",
     {"outputXML", "EnviarLoteRpsSincronoResposta"}},
    {O::GerarNFSe, "GerarNfseEnvio", "GerarNfse", {"outputXML", "GerarNfseResposta"}},
    {O::ConsultarLote, "ConsultarLoteRpsEnvio", "ConsultarLoteRps", {"outputXML", "ConsultarLoteRpsResposta"}},
    {O::ConsultarNFSePorFaixa, "ConsultarNfseFaixaEnvio", "ConsultarNfseFaixa", {"outputXML", "ConsultarNfseFaixaResposta"}},
    {O::ConsultarNFSePorRps, "ConsultarNfseRpsEnvio", "ConsultarNfseRps", {"outputXML", "ConsultarNfseRpsResposta"}},
    {O::ConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestadoEnvio", "ConsultarNfseServicoPrestado",
     {"outputXML", "ConsultarNfseServicoPrestadoResposta"}},
    {O::ConsultarNFSeServicoTomado, "ConsultarNfseServicoTomadoEnvio", "ConsultarNfseServicoTomado",
     {"outputXML", "ConsultarNfseServicoTomadoResposta"}},
    {O::Cancelar, "CancelarNfseEnvio", "CancelarNfse", {"outputXML", "CancelarNfseResposta"}},
    {O::SubstituirNFSe, "SubstituirNfseEnvio", "SubstituirNfse", {"outputXML", "SubstituirNfseResposta"}},
};

// The actions' address when the municipality's table gives none.
constexpr const char* kAcaoPadrao = "http://nfse.abrasf.org.br/";

constexpr PassoLimpeza kLimpeza[] = {PassoLimpeza::Entidades, PassoLimpeza::Declaracao};

FormaChamada forma(IZUDaNFSeXProvider& p)
{
    FormaChamada f;
    f.prefixo = QStringLiteral("nfse");
    f.uri = QString::fromLatin1(kServicoAbrasf);
    QString acao = DoAmbiente(p, &TWebserviceInfo::SoapAction);
    if (acao.isEmpty())
        acao = QString::fromLatin1(kAcaoPadrao);
    else if (!acao.endsWith(QLatin1Char('/')))
        acao += QLatin1Char('/');
    f.acao = acao;
    f.documentoInterno.clear(); // the cleaning opens the escaped document
    return f;
}

} // namespace

class TZUDaNFSeXWebserviceSintese204 : public TZUDaNFSeXWebserviceAbrasf2<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceSintese204(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceAbrasf2(forma(*o->Provider()), kOperacoes, o, m, url, metodo)
    {
    }

protected:
    QString TratarXmlRetornado(const QString& aXML) override
    {
        return LimparRetorno(TZUDaNFSeXWebserviceAbrasf2::TratarXmlRetornado(aXML), kLimpeza);
    }
};

class TNFSeW_Sintese204 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    void Configuracao() override
    {
        TNFSeW_ABRASFv2::Configuracao();
        FormatoAliq = TZUDaTipoCampo::tcDe2;
        TagTomador = QStringLiteral("TomadorServico");
        NrOcorrCodigoPaisTomador = -1;
    }
};

class TNFSeR_Sintese204 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

void TZUDaNFSeProviderSintese204::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    TConfigAssinar& a = FConfigAssinar;
    a.Rps = a.LoteRps = a.RpsGerarNFSe = a.CancelarNFSe = true;
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("2.04");
    FConfigWebServices.AtribVerLote = QStringLiteral("versao");
    FConfigMsgDados.GerarPrestadorLoteRps = true;
    FConfigMsgDados.DadosCabecalho = GerarCabecalho({});
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderSintese204, TNFSeW_Sintese204, TNFSeR_Sintese204)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderSintese204::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceSintese204>(*this, AMetodo);
}

} // namespace kiv::fiscal::nfse
