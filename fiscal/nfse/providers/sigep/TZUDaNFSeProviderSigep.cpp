#include "fiscal/nfse/providers/sigep/TZUDaNFSeProviderSigep.h"

#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/Abrasf2Municipal.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"
#include "fiscal/nfse/webservice/LimpezaRetorno.h"
#include "platform/xml/XmlDocument.h"

#include <libxml/tree.h>

#include <cstring>

namespace kiv::fiscal::nfse {

using namespace abrasf;
using O = OperacaoWS;

namespace {

// The operation (after "ws:"), the reply's path and the element holding the message.
constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::RecepcionarSincrono, "enviarLoteRpsSincrono", "", {"EnviarLoteRpsSincronoResposta", "EnviarLoteRpsSincronoResposta"},
     soap::Forma::Texto, "EnviarLoteRpsSincronoEnvio"},
    {O::GerarNFSe, "gerarNfse", "", {"GerarNfseRetorno", "GerarNfseResposta"}, soap::Forma::Texto, "GerarNfseEnvio"},
    {O::ConsultarLote, "consultarLoteRps", "", {"ConsultarLoteRpsResposta", "ConsultarLoteRpsResposta"}, soap::Forma::Texto,
     "ConsultarLoteRpsEnvio"},
    {O::ConsultarNFSePorRps, "consultarNfseRps", "", {"ConsultarNfseRpsResposta", "ConsultarNfseRpsResposta"},
     soap::Forma::Texto, "ConsultarNfseRpsEnvio"},
    {O::Cancelar, "cancelarNfse", "", {"CancelarNfseResposta", "CancelarNfseResposta"}, soap::Forma::Texto,
     "CancelarNfseEnvio"},
};

constexpr detail::Linha<TTipoRPS> kTipos[] = {
    {TTipoRPS::trRPS, "R1"},
    {TTipoRPS::trNFConjugada, "R2"},
    {TTipoRPS::trCupom, "R3"},
};

constexpr detail::Linha<TStatusRPS> kSituacoes[] = {
    {TStatusRPS::srNormal, "CO"},
    {TStatusRPS::srCancelado, "CA"},
};

// Every element of local name `nome` below `n`, in document order.
void coletar(xmlNodePtr n, const char* nome, QList<xmlNodePtr>& r)
{
    for (; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE)
            continue;
        if (std::strcmp(reinterpret_cast<const char*>(n->name), nome) == 0)
            r << n;
        coletar(n->children, nome, r);
    }
}

// The message with the first `nome` element dropped, and (when `de` is given) every `de` renamed `para`.
QString editar(const QString& xml, const char* sem, const char* de = nullptr, const char* para = nullptr)
{
    const XmlDocument doc = XmlDocument::parse(xml);
    QList<xmlNodePtr> achados;
    coletar(doc.root().raw(), sem, achados);
    if (!achados.isEmpty()) {
        xmlUnlinkNode(achados.first());
        xmlFreeNode(achados.first());
    }
    if (de) {
        QList<xmlNodePtr> renomear;
        coletar(doc.root().raw(), de, renomear);
        for (xmlNodePtr e : renomear)
            xmlNodeSetName(e, reinterpret_cast<const xmlChar*>(para));
    }
    return QString::fromUtf8(doc.toXml());
}

} // namespace

class TZUDaNFSeXWebserviceSigep200 : public TZUDaNFSeXWebserviceTabela<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceSigep200(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceTabela(kOperacoes, o, m, url, metodo),
          FUri(NamespaceDoServico(*o->Provider(), QString::fromLatin1(TZUDaNFSeProviderSigep200::kServico))),
          FPassos(SequenciaDoCliente("Sigep200").Passos())
    {
    }

protected:
    QString Corpo(const LinhaOperacaoWS& l, const QString&, const QString& AMSG) override
    {
        return CorpoMensagem(QStringLiteral("ws:") + QString::fromLatin1(l.elemento), QString::fromLatin1(l.parametro), AMSG,
                             soap::Forma::Texto);
    }
    QString Acao(const LinhaOperacaoWS&) override { return {}; }
    QStringList Namespaces(const LinhaOperacaoWS&) override { return {DeclaracaoNamespace(QStringLiteral("ws"), FUri)}; }
    QString TratarXmlRetornado(const QString& aXML) override
    {
        return LimparRetorno(TZUDaNFSeXWebserviceTabela::TratarXmlRetornado(aXML), FPassos);
    }

private:
    QString FUri;
    std::span<const PassoLimpeza> FPassos;
};

class TNFSeW_Sigep200 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    void Configuracao() override
    {
        TNFSeW_ABRASFv2::Configuracao();
        FormatoEmissao = FormatoCompetencia = TZUDaTipoCampo::tcDatHor;
        FormatoItemListaServico = TFormatoItemListaServico::filsComFormatacaoSemZeroEsquerda;
        NrMinExigISS = NrMaxExigISS = 2;
        NrOcorrTipoLogradouro = NrOcorrLogradouro = NrOcorrDDD = NrOcorrTipoTelefone = NrOcorrInscEstTomador_1 = 0;
        for (int* r : {&NrOcorrCompetencia, &NrOcorrEndereco, &NrOcorrSerieRPS, &NrOcorrValorIss, &NrOcorrIssRetido,
                       &NrOcorrRespRetencao, &NrOcorrCodigoPaisServico, &NrOcorrCodigoPaisTomador, &NrOcorrMunIncid,
                       &NrOcorrRegimeEspecialTributacao, &NrOcorrOptanteSimplesNacional, &NrOcorrIncentCultural})
            *r = -1;
    }
};

class TNFSeR_Sigep200 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

void TZUDaNFSeProviderSigep200::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    TConfigGeral& g = FConfigGeral;
    g.Identificador.clear();
    g.ConsultaNFSe = false;
    g.CancPreencherMotivo = g.CancPreencherCodVerificacao = true;
    g.Autenticacao.RequerLogin = g.Autenticacao.RequerChaveAcesso = true;
    TZUDaNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
    s.EnviarLoteAssincrono = s.ConsultarFaixaNfse = s.ConsultarServicoPrestado = s.ConsultarServicoTomado =
        s.SubstituirNfse = false;
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("1.01");
    FConfigMsgDados.DadosCabecalho = GerarCabecalho({});
    TConfigAssinar& a = FConfigAssinar;
    a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = true;
    a.IncluirURI = false;
    TConfigSchemas& sc = FConfigSchemas;
    sc.ConsultarNFSePorFaixa = sc.ConsultarNFSeServicoPrestado = sc.ConsultarNFSeServicoTomado = sc.SubstituirNFSe =
        QStringLiteral("***");
    FCodigos.TipoRPS.escrita = FCodigos.TipoRPS.leitura = FCodigos.TipoRPS.descricoes = kTipos;
    FCodigos.StatusRPS.escrita = FCodigos.StatusRPS.leitura = FCodigos.StatusRPS.descricoes = kSituacoes;
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderSigep200, TNFSeW_Sigep200, TNFSeR_Sigep200)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderSigep200::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceSigep200>(*this, AMetodo);
}

// The credentials go in as the message is built, so the signatures made next cover the message as it travels;
// each value is one escaped text.
QString TZUDaNFSeProviderSigep200::ComCredenciais(const QString& mensagem) const
{
    if (mensagem.isEmpty())
        return mensagem;
    const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
    const QString credenciais =
        el(QStringLiteral("credenciais"), el(QStringLiteral("usuario"), esc(e.WSUser)) + el(QStringLiteral("senha"), esc(e.WSSenha))
                                              + el(QStringLiteral("chavePrivada"), esc(e.WSChaveAcesso)));
    const XmlDocument doc = XmlDocument::parse(mensagem);
    const QList<XmlNode> filhos = doc.root().childElements();
    if (filhos.isEmpty())
        return arvore::InserirNoFim(mensagem, doc.root().localName(), credenciais);
    return arvore::InserirAntes(mensagem, filhos.first().localName(), credenciais);
}

void TZUDaNFSeProviderSigep200::GerarMsgDadosEmitir(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params)
{
    TZUDaNFSeProviderABRASFv2::GerarMsgDadosEmitir(Response, Params);
    Response.ArquivoEnvio = ComCredenciais(Response.ArquivoEnvio);
}

void TZUDaNFSeProviderSigep200::GerarMsgDadosConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response,
                                                             TNFSeParamsResponse& Params)
{
    TZUDaNFSeProviderABRASFv2::GerarMsgDadosConsultaLoteRps(Response, Params);
    Response.ArquivoEnvio = ComCredenciais(Response.ArquivoEnvio);
}

// The RPS is asked for by its number and type only.
void TZUDaNFSeProviderSigep200::GerarMsgDadosConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response,
                                                                TNFSeParamsResponse& Params)
{
    TZUDaNFSeProviderABRASFv2::GerarMsgDadosConsultaNFSeporRps(Response, Params);
    if (!Response.ArquivoEnvio.isEmpty())
        Response.ArquivoEnvio = ComCredenciais(editar(Response.ArquivoEnvio, "Serie"));
}

// The reason goes as DescricaoCancelamento and the NFS-e is named without its municipality.
void TZUDaNFSeProviderSigep200::GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& Response, TNFSeParamsResponse& Params)
{
    TZUDaNFSeProviderABRASFv2::GerarMsgDadosCancelaNFSe(Response, Params);
    if (!Response.ArquivoEnvio.isEmpty())
        Response.ArquivoEnvio = ComCredenciais(
            editar(Response.ArquivoEnvio, "CodigoMunicipio", "MotivoCancelamento", "DescricaoCancelamento"));
}

} // namespace kiv::fiscal::nfse
