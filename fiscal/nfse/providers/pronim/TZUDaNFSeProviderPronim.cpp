#include "fiscal/nfse/providers/pronim/TZUDaNFSeProviderPronim.h"

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/Abrasf2Municipal.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv1.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv1.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebserviceTabela.h"

namespace kiv::fiscal::nfse {

using namespace abrasf;
using E = soap::Elemento;
using O = OperacaoWS;

namespace {

#define KIV_PRONIM(op, nome, interface, resultado, resposta) {O::op, nome, interface "/" nome, {resultado, resposta}}
#define KIV_PRONIM_PADRAO(op, nome, interface, resposta) KIV_PRONIM(op, nome, interface, nome "Result", resposta)
constexpr LinhaOperacaoWS kOperacoes100[] = {
    KIV_PRONIM_PADRAO(Recepcionar, "RecepcionarLoteRps", "INFSEGeracao", "EnviarLoteRpsResposta"),
    KIV_PRONIM_PADRAO(ConsultarLote, "ConsultarLoteRps", "INFSEConsultas", "ConsultarLoteRpsResposta"),
    KIV_PRONIM_PADRAO(ConsultarSituacao, "ConsultarSituacaoLoteRps", "INFSEConsultas", "ConsultarSituacaoLoteRpsResposta"),
    KIV_PRONIM_PADRAO(ConsultarNFSePorRps, "ConsultarNfsePorRps", "INFSEConsultas", "ConsultarNfseRpsResposta"),
    KIV_PRONIM_PADRAO(ConsultarNFSe, "ConsultarNfse", "INFSEConsultas", "ConsultarNfseResposta"),
    KIV_PRONIM_PADRAO(Cancelar, "CancelarNfse", "INFSEGeracao", "CancelarNfseResposta"),
};
constexpr LinhaOperacaoWS kOperacoes202[] = {
    KIV_PRONIM_PADRAO(Recepcionar, "RecepcionarLoteRps", "INFSEGeracao", "EnviarLoteRpsResposta"),
    KIV_PRONIM_PADRAO(ConsultarLote, "ConsultarLoteRps", "INFSEConsultas", "ConsultarLoteRpsResposta"),
    KIV_PRONIM_PADRAO(ConsultarNFSePorRps, "ConsultarNfsePorRps", "INFSEConsultas", "ConsultarNfseRpsResposta"),
    // the range query answers in ConsultarNfseResult, the single send in GerarNfseResponseResult
    KIV_PRONIM(ConsultarNFSePorFaixa, "ConsultarNfsePorFaixa", "INFSEConsultas", "ConsultarNfseResult", "ConsultarNfseFaixaResposta"),
    KIV_PRONIM_PADRAO(ConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado", "INFSEConsultas",
                      "ConsultarNfseServicoPrestadoResposta"),
    KIV_PRONIM_PADRAO(ConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado", "INFSEConsultas",
                      "ConsultarNfseServicoTomadoResposta"),
    KIV_PRONIM_PADRAO(Cancelar, "CancelarNfse", "INFSEGeracao", "CancelarNfseResposta"),
    KIV_PRONIM(GerarNFSe, "GerarNfse", "INFSEGeracao", "GerarNfseResponseResult", "GerarNfseResposta"),
    KIV_PRONIM_PADRAO(RecepcionarSincrono, "EnviarLoteRpsSincrono", "INFSEGeracao", "EnviarLoteRpsSincronoResposta"),
    KIV_PRONIM_PADRAO(SubstituirNFSe, "SubstituirNfse", "INFSEGeracao", "SubstituirNfseResposta"),
};
#undef KIV_PRONIM_PADRAO
#undef KIV_PRONIM

QString servico() { return QString::fromLatin1(TZUDaNFSeProviderPronim::kServico); }

// "tem:<op>" with the message in "tem:xmlEnvio" (escaped, or in CDATA), the header in the SOAP Header, the
// action the namespace, the interface and the operation; the reply escaped in the operation's result.
class TZUDaNFSeXWebservicePronim : public TZUDaNFSeXWebserviceTabela<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebservicePronim(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo,
                               std::span<const LinhaOperacaoWS> tabela, soap::Forma forma)
        : TZUDaNFSeXWebserviceTabela(tabela, o, m, url, metodo), FForma(forma)
    {
        for (const LinhaOperacaoWS& l : tabela)
            DocumentoInterno << QString::fromLatin1(l.resposta[0]);
    }

protected:
    QString Corpo(const LinhaOperacaoWS& l, const QString&, const QString& AMSG) override
    {
        return soap::Montar(E::Grupo(QStringLiteral("tem:") + QString::fromLatin1(l.elemento),
                                     {E::Com(QStringLiteral("tem:xmlEnvio"), AMSG, FForma)}));
    }
    QString Acao(const LinhaOperacaoWS& l) override { return servico() + QString::fromLatin1(l.acao); }
    QStringList Namespaces(const LinhaOperacaoWS&) override { return {DeclaracaoNamespace(QStringLiteral("tem"), servico())}; }
    QString CabecalhoSoap(const QString& ACabecalho) override { return ACabecalho; }

private:
    soap::Forma FForma;
};

// `tem:cabecalho` with the version attribute and the data version; no declaration (the envelope binds "tem").
QString cabecalho(const QString& atributo, const QString& dados)
{
    return soap::Montar(E::Grupo(QStringLiteral("tem:cabecalho"), {E::Com(QStringLiteral("tem:versaoDados"), dados)},
                                 {{QStringLiteral("versao"), atributo}}));
}

class TNFSeW_Pronim : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
    void Configuracao() override
    {
        TNFSeW_ABRASFv1::Configuracao();
        NrOcorrOutrasRet = NrOcorrValorPis = NrOcorrValorCofins = NrOcorrValorInss = 1;
        NrOcorrValorIr = NrOcorrValorCsll = NrOcorrValorIss = NrOcorrBaseCalc = 1;
        NrOcorrAliquota = 0;
        // the withheld ISS only after the net value, and only with a value
        NrOcorrValorISSRetido_1 = -1;
        NrOcorrValorISSRetido_2 = 0;
    }
};

class TNFSeR_Pronim : public TNFSeR_ABRASFv1 {
public:
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};

class TNFSeW_Pronim202 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    void Configuracao() override
    {
        TNFSeW_ABRASFv2::Configuracao();
        Opcoes().SuprimirDecimais = !TemParametro(FpAOwner, "NaoSuprimirDecimais");
        // per RPS: the rate for Simples or withheld ISS, the withholding party only when withheld, the taker's
        // country only for a municipality abroad
        const bool retido = FNFSe.Servico.Valores.IssRetido == TnfseSituacaoTributaria::stRetencao;
        if (FNFSe.OptanteSimplesNacional == TnfseSimNao::snSim || retido)
            NrOcorrAliquota = 1;
        if (!retido)
            NrOcorrRespRetencao = -1;
        if (FNFSe.Tomador.Endereco.CodigoMunicipio != u"9999999")
            NrOcorrCodigoPaisTomador = -1;
    }
};

class TNFSeR_Pronim202 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

} // namespace

// Messages built without a namespace declaration, so what is signed is what travels.
void TZUDaNFSeProviderPronim::Configuracao()
{
    TZUDaNFSeProviderABRASFv1::Configuracao();
    FConfigAssinar.LoteRps = true;
    FConfigGeral.Identificador = QStringLiteral("id");
    FConfigGeral.UseCertificateHTTP = false;
    SetXmlNameSpace({});
    FConfigMsgDados.XmlRps.xmlns.clear();
    FConfigMsgDados.DadosCabecalho = cabecalho(QStringLiteral("1.00"), QStringLiteral("1.00"));
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderPronim, TNFSeW_Pronim, TNFSeR_Pronim)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderPronim::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebservicePronim>(*this, AMetodo, std::span<const LinhaOperacaoWS>(kOperacoes100),
                                                        soap::Forma::Texto);
}

void TZUDaNFSeProviderPronim202::Versoes(const QString& dados, const QString& atributo)
{
    FConfigAssinar.LoteRps = FConfigAssinar.RpsGerarNFSe = FConfigAssinar.CancelarNFSe = true;
    FConfigWebServices.VersaoDados = dados;
    FConfigWebServices.VersaoAtrib = atributo;
    FConfigMsgDados.DadosCabecalho = cabecalho(atributo, dados);
}

void TZUDaNFSeProviderPronim202::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    Versoes(QStringLiteral("2.02"), QStringLiteral("202"));
}

void TZUDaNFSeProviderPronim202::AntesDeAssinar(TNFSeWebserviceResponse& Response)
{
    if (!Response.ArquivoEnvio.isEmpty())
        Response.ArquivoEnvio = arvore::SemNamespacePadrao(Response.ArquivoEnvio, QString::fromLatin1(kNamespace), true);
}

QString TZUDaNFSeProviderPronim202::RpsAntesDeAssinar(const QString& xml)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")
           + arvore::SemNamespacePadrao(xml, QString::fromLatin1(kNamespace), true);
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderPronim202, TNFSeW_Pronim202, TNFSeR_Pronim202)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderPronim202::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebservicePronim>(*this, AMetodo, std::span<const LinhaOperacaoWS>(kOperacoes202),
                                                        soap::Forma::CData);
}

void TZUDaNFSeProviderPronim203::Configuracao()
{
    TZUDaNFSeProviderPronim202::Configuracao();
    Versoes(QStringLiteral("2.03"), QStringLiteral("203"));
}

} // namespace kiv::fiscal::nfse
