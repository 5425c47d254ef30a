/*
 * Talks to the IPM municipal service: builds the requests, picks the HTTP client and reads the
 * replies for emission, queries, cancellation and the DANFSE. A Preparar or GerarMsg method leaves
 * the message in ArquivoEnvio and sets FpParametro, or FPath and FMethod for the DANFSE;
 * CriarClienteWebService reads those members, so it must run afterwards. The client turns replies
 * that are not IPM XML into a retorno document, which lets LerRetorno treat town messages and
 * unreadable answers alike. LerRetorno sorts the messages into errors and alerts, fills the
 * response and its summary rows and updates the stored notes.
 */
#include "fiscal/nfse/providers/ipm/TZUDaNFSeProviderIPM.h"

#include "fiscal/base/XmlTexto.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/TabelaRps.h"
#include "fiscal/nfse/providers/ipm/DanfseIPM.h"
#include "fiscal/nfse/providers/ipm/TNFSeIPM.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebservice.h"
#include "platform/xml/XmlDocument.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace kiv::fiscal::nfse {

using abrasf::erro;

using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using rps::Digitos;

namespace {

// Writing uses one spelling per value, reading accepts two: 1 and S are yes, 0 and N are no. Hence
// separate tables, wired up in Configuracao.
constexpr detail::Linha<TnfseSimNao> kSimNao[] = {{TnfseSimNao::snSim, "1"}, {TnfseSimNao::snNao, "0"}};
constexpr detail::Linha<TnfseSimNao> kSimNaoLeitura[] = {
    {TnfseSimNao::snNao, "0"}, {TnfseSimNao::snSim, "1"}, {TnfseSimNao::snSim, "S"}, {TnfseSimNao::snNao, "N"}};
constexpr detail::Linha<TnfseSimNaoOpc> kSimNaoOpc[] = {
    {TnfseSimNaoOpc::snoSim, "1"}, {TnfseSimNaoOpc::snoNao, "0"}, {TnfseSimNaoOpc::snoNenhum, ""}};
constexpr detail::Linha<TnfseSimNaoOpc> kSimNaoOpcLeitura[] = {{TnfseSimNaoOpc::snoNao, "0"},
                                                                {TnfseSimNaoOpc::snoSim, "1"},
                                                                {TnfseSimNaoOpc::snoSim, "S"},
                                                                {TnfseSimNaoOpc::snoNao, "N"},
                                                                {TnfseSimNaoOpc::snoNenhum, ""}};
using CP = TnfseCondicaoPagamento;
constexpr detail::Linha<CP> kCondicao[] = {{CP::cpAVista, "1"},         {CP::cpAPrazo, "2"},
                                           {CP::cpDeposito, "3"},       {CP::cpNaApresentacao, "4"},
                                           {CP::cpCartaoDebito, "5"},   {CP::cpCartaoCredito, "6"},
                                           {CP::cpCheque, "7"},         {CP::cpPIX, "8"}};

// A request document of the layout, built as a tree: values are escaped where they land.
class Pedido {
public:
    // m_doc is declared before m_raiz and so is built first; the initialiser of m_raiz needs it.
    // Swapping the two members would use a document not yet constructed.
    explicit Pedido(const QString& raiz) : m_raiz(m_doc.createElement(raiz)) { m_doc.setRoot(m_raiz); }
    XmlNode raiz() const { return m_raiz; }
    // The new element is attached before it is returned, so callers can nest calls and fill it
    // afterwards, as folha does with its text.
    XmlNode grupo(XmlNode pai, const char* nome)
    {
        XmlNode n = m_doc.createElement(QByteArrayView(nome));
        pai.appendChild(n);
        return n;
    }
    void folha(XmlNode pai, const char* nome, const QString& valor) { grupo(pai, nome).setText(valor); }
    QString texto() const { return QString::fromUtf8(m_doc.toXml()); }

private:
    XmlDocument m_doc;
    XmlNode m_raiz;
};

// Joins a reply's date and time. An invalid date gives an invalid QDateTime, which lerDados tests
// for; a bad or missing time falls back to midnight, so the date is not lost.
QDateTime dataHora(const QString& data, const QString& hora)
{
    const QDate d = QDate::fromString(data, QStringLiteral("dd/MM/yyyy"));
    // Cuts a zone offset: 10:15:30-03:00 is read as 10:15:30, and the offset is dropped, not
    // applied.
    const QTime t = QTime::fromString(hora.section(QLatin1Char('-'), 0, 0).trimmed(), QStringLiteral("HH:mm:ss"));
    return d.isValid() ? QDateTime(d, t.isValid() ? t : QTime(0, 0)) : QDateTime();
}

// The verification code where the caller reads it: the emission and the query by RPS keep their own field.
void defineCodigoVerificacao(TNFSeWebserviceResponse& r, const QString& codigo)
{
    r.CodigoVerificacao = codigo;
    if (auto* e = dynamic_cast<TNFSeEmiteResponse*>(&r))
        e->CodigoVerificacao = codigo;
    else if (auto* c = dynamic_cast<TNFSeConsultaNFSeporRpsResponse*>(&r))
        c->CodigoVerificacao = codigo;
}

// The NFS-e data of a reply element into the response and its summary row.
void lerDados(const XmlNode& n, TNFSeWebserviceResponse& r, TNFSeResumoCollectionItem& resumo, bool porRps)
{
    // The second tag name is tried only for a query by RPS and only when the first is empty; in
    // other replies a missing tag stays empty.
    const auto alternativa = [&](const char* nome, const char* outro) {
        const QString v = abrasf::texto(n, nome);
        return v.isEmpty() && porRps ? abrasf::texto(n, outro) : v;
    };
    r.NumeroNota = alternativa("numero_nfse", "numero_nfe");
    r.SerieNota = alternativa("serie_nfse", "serie_nfe");
    r.Data = dataHora(abrasf::texto(n, "data_nfse"), abrasf::texto(n, "hora_nfse"));
    // Here date and time share one text: in the form dd/MM/yyyy HH:mm:ss the first 10 characters
    // are the date and the time starts at position 11.
    if (!r.Data.isValid() && porRps)
        r.Data = dataHora(abrasf::texto(n, "data_hora_conversao").left(10), abrasf::texto(n, "data_hora_conversao").mid(11));
    r.Link = abrasf::texto(n, "link_nfse");
    // The authenticity code doubles as protocol and verification code; PrepararConsultaLoteRps
    // sends a Protocolo back under codigo_autenticidade.
    r.Protocolo = alternativa("cod_verificador_autenticidade", "codigo_autenticidade");
    defineCodigoVerificacao(r, r.Protocolo);
    r.Situacao = abrasf::texto(n, "situacao_codigo_nfse");
    r.DescSituacao = alternativa("situacao_descricao_nfse", "situacao");
    resumo.NumeroNota = r.NumeroNota;
    resumo.SerieNota = r.SerieNota;
    resumo.Data = r.Data;
    resumo.Link = r.Link;
    resumo.Protocolo = r.Protocolo;
    resumo.CodigoVerificacao = r.CodigoVerificacao;
    resumo.Situacao = r.Situacao;
    resumo.DescSituacao = r.DescSituacao;
}

// The IPM reply as a document: JSON's "retorno" and a text that is not an IPM document become its message list.
QString comoMensagem(const QString& codigo, const QString& texto)
{
    // Has the shape ProcessarMensagemErros expects, a mensagem with codigo and Mensagem under the
    // root, so LerRetorno needs no separate path for converted replies.
    Pedido p(QStringLiteral("retorno"));
    XmlNode m = p.grupo(p.raiz(), "mensagem");
    p.folha(m, "codigo", codigo);
    p.folha(m, "Mensagem", texto);
    p.folha(m, "Correcao", QString());
    return p.texto();
}

// A reply that is not an IPM document says nothing of what the town holds: it is the component's failure to read
// it (never a message of the town's), its text kept for the user.
QString naoLida(const QString& texto)
{
    return comoMensagem(QStringLiteral("X999"), QStringLiteral("Erro de Conexão: a resposta não é do IPM: ") + texto);
}

} // namespace

// ---- the client ----------------------------------------------------------------------------------

namespace {

// The base class brings the transport. This layer hands the message to Executar as it stands and
// brings the replies to one form before the provider reads them.
template <class Base>
class ClienteIPM : public Base {
public:
    using Base::Base;

// The first parameter is ignored and the message goes to Executar unchanged. In ClienteIPM the
// this-> is needed because Base is a template parameter, whose members an unqualified name would
// not find.
#define KIV_IPM_OPERACAO(Nome)                                                                                \
    QString Nome(const QString&, const QString& AMSG) override                                               \
    {                                                                                                         \
        this->FPMsgOrig = AMSG;                                                                               \
        return this->Executar({}, AMSG, {}, {});                                                              \
    }
    KIV_IPM_OPERACAO(GerarNFSe)
    KIV_IPM_OPERACAO(ConsultarLote)
    KIV_IPM_OPERACAO(ConsultarNFSe)
    KIV_IPM_OPERACAO(Cancelar)

    // The DANFSE: a GET of the address and its path, no body.
    QString ObterDANFSE(const QString&, const QString& AMSG) override
    {
        this->FPMsgOrig = AMSG;
        // Text and bytes part here: r is the reply as text, while FPRetorno holds the raw bytes
        // that LerDanfse checks for a PDF.
        const QString r = this->Executar({}, {}, {}, {});
        // A PDF keeps its bytes: the text form cannot carry them.
        this->Componente().WebService().ObterDANFSE.RespContent = this->FPRetorno;
        return r;
    }

protected:
    // The reply parsed, never edited: a JSON "retorno", an HTML page or a plain text becomes a message.
    QString TratarXmlRetornado(const QString& aXML) override
    {
        const QString t = aXML.trimmed();
        // A PDF or the JSON of the DANFSE passes untouched, since LerDanfse does its own parsing;
        // CriarClienteWebService passes application/json for that call alone.
        if (this->FPRetorno.startsWith("%PDF-") || this->FPMimeType == u"application/json")
            return aXML;
        if (t.startsWith(QLatin1Char('{'))) {
            const QJsonObject o = QJsonDocument::fromJson(t.toUtf8()).object().value(QLatin1String("retorno")).toObject();
            // A JSON without a filled retorno object has no town message to show, so its whole
            // text is kept as unreadable.
            if (o.isEmpty())
                return naoLida(t);
            // Codes are padded to five digits: 1 becomes 00001, which ProcessarMensagemErros files
            // as an alert, and 245 becomes 00245, an error.
            return comoMensagem(QString::number(o.value(QLatin1String("code")).toInt()).rightJustified(5, QLatin1Char('0')),
                                o.value(QLatin1String("msg")).toString());
        }
        try {
            const XmlDocument d = XmlDocument::parse(t);
            const QString raiz = d.root().localName();
            // Being well-formed is not enough: an HTML page can parse too, so the root must be
            // retorno or nfse. For another root its text is kept, with the whitespace collapsed.
            if (raiz == u"retorno" || raiz == u"nfse")
                return QString::fromUtf8(d.toXml());
            return naoLida(d.root().text().simplified());
        } catch (const std::exception&) {
            return naoLida(t);
        }
    }
};

class ClienteIPM100 : public ClienteIPM<TZUDaNFSeXWebserviceMisto3> {
public:
    using ClienteIPM::ClienteIPM;
    KIV_IPM_OPERACAO(ConsultarNFSePorRps)
};

class ClienteIPM101 : public ClienteIPM<TZUDaNFSeXWebserviceMisto4> {
public:
    using ClienteIPM::ClienteIPM;

protected:
    // Authenticates with HTTP Basic, from the issuer's WSUser and WSSenha joined by a colon. The
    // pair is encoded as Latin-1 before Base64, so an accented letter counts as one byte.
    void AdicionarCabecalhos(THeaderList& AHeaders) override
    {
        const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
        AHeaders.AddHeader(QStringLiteral("Authorization"),
                           QStringLiteral("Basic ") + QString::fromLatin1((e.WSUser + QLatin1Char(':') + e.WSSenha).toLatin1().toBase64()));
    }
};
#undef KIV_IPM_OPERACAO

} // namespace

// ---- the provider --------------------------------------------------------------------------------

void TZUDaNFSeProviderIPM::Configuracao()
{
    TZUDaNFSeProviderProprio::Configuracao();
    TConfigGeral& g = FConfigGeral;
    const QString assinar = QStringLiteral("Assinar");
    FConfigAssinar.RpsGerarNFSe = g.Params.ParamTemValor(assinar, QStringLiteral("AssRpsGerarNfse"));
    FConfigAssinar.CancelarNFSe = g.Params.ParamTemValor(assinar, QStringLiteral("AssCancelarNfse"));
    g.ModoEnvio = TmodoEnvio::meUnitario;
    g.ConsultaNFSe = false;
    g.DetalharServico = true;
    // A starting value: CriarClienteWebService sets the format, and UseCertificateHTTP too, again
    // for each client it creates.
    g.FormatoArqEnvioSoap = TFormatoArq::tfaTxt;
    g.ImprimirOptanteSN = false;
    g.UseCertificateHTTP = FConfigAssinar.RpsGerarNFSe || FConfigAssinar.CancelarNFSe;
    g.CancPreencherMotivo = true;
    // Unlike UseCertificateHTTP, this is not changed by CriarClienteWebService: a certificate is
    // demanded when emission or cancellation is to be signed.
    g.Autenticacao.RequerCertificado = g.UseCertificateHTTP;
    g.Autenticacao.RequerLogin = true;
    TZUDaNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
    s.EnviarUnitario = s.ConsultarLote = s.ConsultarRps = s.ConsultarNfse = s.CancelarNfse = s.ObterDANFSE = true;
    g.Particularidades.PermiteTagOutrasInformacoes = g.Particularidades.PermiteMaisDeUmServico = true;
    TConfigMsgDados& m = FConfigMsgDados;
    for (TDocElement* e : {&m.XmlRps, &m.LoteRps, &m.LoteRpsSincrono, &m.GerarNFSe, &m.ConsultarSituacao, &m.ConsultarLote,
                           &m.ConsultarNFSeRps, &m.ConsultarNFSe, &m.CancelarNFSe, &m.SubstituirNFSe})
        e->xmlns.clear();
    m.XmlRps.InfElemento = m.XmlRps.DocElemento = QStringLiteral("nfse");
    m.CancelarNFSe.InfElemento = m.CancelarNFSe.DocElemento = QStringLiteral("nfse");
    FConfigSchemas.Validar = false;
    FCodigos.SimNao.escrita = kSimNao;
    FCodigos.SimNao.leitura = kSimNaoLeitura;
    FCodigos.SimNaoOpc.escrita = kSimNaoOpc;
    FCodigos.SimNaoOpc.leitura = kSimNaoOpcLeitura;
    FCodigos.CondicaoPag.escrita = kCondicao;
    FCodigos.CondicaoPag.leitura = kCondicao;
}

void TZUDaNFSeProviderIPM101::Configuracao()
{
    TZUDaNFSeProviderIPM::Configuracao();
    // Undoes what the base call may have switched on for signing; RequerCertificado is left as the
    // base set it.
    FConfigGeral.UseCertificateHTTP = false;
    // The user and the password travel in the Basic header: a call without them is refused before it goes.
    FConfigGeral.Autenticacao.RequerLogin = true;
    TZUDaNFSeXServicosDispobilizados& s = FConfigGeral.ServicosDisponibilizados;
    s.EnviarUnitario = s.ConsultarLote = s.ConsultarNfse = s.CancelarNfse = true;
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderIPM::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeW_IPM>(ANFSe, *this);
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderIPM101::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeW_IPM101>(ANFSe, *this);
}

std::unique_ptr<TNFSeRClass> TZUDaNFSeProviderIPM::CriarLeitorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeR_IPM>(ANFSe, *this);
}

// Not a pure factory: it also adjusts FConfigGeral and FMethod for the call at hand, so settings
// left by one call are rewritten by the next. It must follow the Preparar step, which fills
// FpParametro, or FPath and FMethod for the DANFSE.
std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderIPM::CriarClienteWebService(TMetodo AMetodo)
{
    QString url = UrlDoServico(*this, AMetodo);
    if (AMetodo == TMetodo::tmObterDANFSE) {
        FConfigGeral.UseCertificateHTTP = true;
        FConfigGeral.FormatoArqEnvioSoap = TFormatoArq::tfaJson;
        FConfigGeral.UseAuthorizationHeader = false;
        const QString json = QStringLiteral("application/json");
        if (FConfigGeral.Versao == TVersaoNFSe::ve101)
            return std::make_unique<ClienteIPM101>(&Componente(), AMetodo, url + FPath, FMethod, json);
        return std::make_unique<ClienteIPM100>(&Componente(), AMetodo, url + FPath, FMethod, json);
    }
    FConfigGeral.UseCertificateHTTP = false;
    FConfigGeral.FormatoArqEnvioSoap = TFormatoArq::tfaXml;
    FConfigGeral.UseAuthorizationHeader = true;
    // Set again on each ordinary call, because an earlier PrepararObterDANFSE may have left GET
    // here.
    FMethod = QStringLiteral("POST");
    // An address that already has the query ?pg=rest takes no second one; otherwise FpParametro is
    // put at its end.
    if (!url.contains(QLatin1String("?pg=rest")))
        url += FpParametro;
    if (FConfigGeral.Versao == TVersaoNFSe::ve101)
        return std::make_unique<ClienteIPM101>(&Componente(), AMetodo, url, FMethod, QStringLiteral("text/xml"));
    return std::make_unique<ClienteIPM100>(&Componente(), AMetodo, url, FMethod, QStringLiteral("text/xml"));
}

// Chooses the query text that CriarClienteWebService appends. The value nenhum wins over the rest
// and leaves none; emission and cancellation get ?eletron=1; queries get ?formato_saida=2 unless
// ParametroExtra has eletron=1.
void TZUDaNFSeProviderIPM::DefinirParametro(bool consulta)
{
    const TZUDaNFSeXConfigParams& p = FConfigGeral.Params;
    const QString chave = QStringLiteral("ParametroExtra");
    if (p.ParamTemValor(chave, QStringLiteral("nenhum")))
        FpParametro.clear();
    else if (!consulta || p.ParamTemValor(chave, QStringLiteral("eletron=1")))
        FpParametro = QStringLiteral("?eletron=1");
    else
        FpParametro = QStringLiteral("?formato_saida=2");
}

void TZUDaNFSeProviderIPM::GerarMsgDadosEmitir(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params)
{
    Response.ArquivoEnvio = Params.Xml;
    DefinirParametro(false);
}

// The batch query is a search by authenticity code, so the protocol is what goes into
// codigo_autenticidade. Without it the method stops before a message is built.
void TZUDaNFSeProviderIPM::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response)
{
    if (Response.Protocolo.isEmpty()) {
        erro(Response, "X101", QStringLiteral("Número do Protocolo não informado."));
        return;
    }
    Pedido p(QStringLiteral("nfse"));
    p.folha(p.grupo(p.raiz(), "pesquisa"), "codigo_autenticidade", Response.Protocolo);
    Response.ArquivoEnvio = p.texto();
    DefinirParametro(true);
}

// Number and series are both needed, and the first one missing ends the method with ArquivoEnvio
// untouched.
void TZUDaNFSeProviderIPM::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    if (Response.NumeroRps.isEmpty()) {
        erro(Response, "X102", QStringLiteral("Número do RPS/DPS não informado."));
        return;
    }
    if (Response.SerieRps.isEmpty()) {
        erro(Response, "X103", QStringLiteral("Série do Rps não informada."));
        return;
    }
    Pedido p(QStringLiteral("consulta_rps"));
    p.folha(p.raiz(), "cidade", CodIBGEToCodCidade(Componente().Configuracoes().Geral().CodigoMunicipio()));
    p.folha(p.raiz(), "serie_rps", Digitos(Response.SerieRps));
    p.folha(p.raiz(), "numero_rps", Digitos(Response.NumeroRps));
    Response.ArquivoEnvio = p.texto();
    DefinirParametro(true);
}

void TZUDaNFSeProviderIPM::PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& Response)
{
    const TInfConsultaNFSe& i = Response.InfConsultaNFSe;
    // Cleared first, so that a refused query leaves no earlier message behind to be sent.
    Response.ArquivoEnvio.clear();
    DefinirParametro(true);
    if (i.tpConsulta == TtpConsulta::tcPorNumero) {
        // The checks form a chain, so one error is reported at a time: with number and series both
        // missing, only X108 is added.
        if (i.NumeroIniNFSe.isEmpty())
            erro(Response, "X108", QStringLiteral("Número da NFSe não informado."));
        else if (i.SerieNFSe.isEmpty())
            erro(Response, "X112", QStringLiteral("Série da NFSe não informada."));
        else if (i.CadEconomico.isEmpty())
            erro(Response, "X121", QStringLiteral("Cadastro Econômico não informado."));
        if (Response.Erros.Count() > 0)
            return;
        Pedido p(QStringLiteral("nfse"));
        XmlNode q = p.grupo(p.raiz(), "pesquisa");
        p.folha(q, "numero", Digitos(i.NumeroIniNFSe));
        p.folha(q, FConfigGeral.Versao == TVersaoNFSe::ve101 ? "serie_nfse" : "serie", Digitos(i.SerieNFSe));
        p.folha(q, "cadastro", Digitos(i.CadEconomico));
        Response.ArquivoEnvio = p.texto();
        return;
    }
    if (i.tpConsulta == TtpConsulta::tcPorCodigoVerificacao) {
        if (i.CodVerificacao.isEmpty()) {
            erro(Response, "X117", QStringLiteral("Código de Verificação/Validação não informado."));
            return;
        }
        Pedido p(QStringLiteral("nfse"));
        p.folha(p.grupo(p.raiz(), "pesquisa"), "codigo_autenticidade", i.CodVerificacao);
        Response.ArquivoEnvio = p.texto();
        return;
    }
    // An empty message would go out and come back as nothing: the kind is refused here instead.
    erro(Response, "X001", QStringLiteral("Serviço não implementado pelo Provedor."));
}

// A search by verification code skips the signing step; the other kinds go through the common one
// of TZUDaNFSeXProvider.
void TZUDaNFSeProviderIPM::AssinarConsultaNFSe(TNFSeConsultaNFSeResponse& Response)
{
    if (Response.InfConsultaNFSe.tpConsulta != TtpConsulta::tcPorCodigoVerificacao)
        TZUDaNFSeXProvider::AssinarConsultaNFSe(Response);
}

// Cancellation has two shapes: with the SolicitarCancelamento parameter, a request that can name a
// replacement note; otherwise a short nfse whose situacao C marks the note as cancelled. Both need
// number, series and reason, and both carry the issuer's CNPJ and city.
void TZUDaNFSeProviderIPM::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    const TInfCancelamento& c = Response.InfCancelamento;
    if (c.NumeroNFSe.isEmpty())
        erro(Response, "X108", QStringLiteral("Número da NFSe não informado."));
    else if (c.SerieNFSe.isEmpty())
        erro(Response, "X112", QStringLiteral("Série da NFSe não informada."));
    else if (c.MotCancelamento.isEmpty())
        erro(Response, "X110", QStringLiteral("Motivo do Cancelamento não informado."));
    if (Response.Erros.Count() > 0)
        return;
    const TGeralConfNFSe& geral = Componente().Configuracoes().Geral();
    const QString cnpj = Digitos(geral.Emitente.CNPJ);
    const QString cidade = CodIBGEToCodCidade(geral.CodigoMunicipio());
    if (FConfigGeral.Params.TemParametro(QStringLiteral("SolicitarCancelamento"))) {
        Pedido p(QStringLiteral("solicitacao_cancelamento"));
        XmlNode pr = p.grupo(p.raiz(), "prestador");
        p.folha(pr, "cpfcnpj", cnpj);
        p.folha(pr, "cidade", cidade);
        XmlNode n = p.grupo(p.grupo(p.raiz(), "documentos"), "nfse");
        p.folha(n, "numero", c.NumeroNFSe);
        p.folha(n, "serie", c.SerieNFSe);
        p.folha(n, "observacao", c.MotCancelamento);
        // The replacement is optional and hangs on its number; its series is written as it comes.
        if (!c.NumeroNFSeSubst.isEmpty()) {
            XmlNode s = p.grupo(n, "substituta");
            p.folha(s, "numero", c.NumeroNFSeSubst);
            p.folha(s, "serie", c.SerieNFSeSubst);
        }
        Response.ArquivoEnvio = p.texto();
    } else {
        Pedido p(QStringLiteral("nfse"));
        if (FConfigAssinar.CancelarNFSe)
            p.raiz().setAttribute(QStringLiteral("Id"), QStringLiteral("nota"));
        XmlNode nf = p.grupo(p.raiz(), "nf");
        p.folha(nf, "numero", c.NumeroNFSe);
        if (FConfigGeral.Versao == TVersaoNFSe::ve101)
            p.folha(nf, "serie_nfse", c.SerieNFSe);
        p.folha(nf, "situacao", QStringLiteral("C"));
        p.folha(nf, "observacao", c.MotCancelamento);
        XmlNode pr = p.grupo(p.raiz(), "prestador");
        p.folha(pr, "cpfcnpj", cnpj);
        p.folha(pr, "cidade", cidade);
        Response.ArquivoEnvio = p.texto();
    }
    DefinirParametro(false);
}

// FPath and FMethod are filled by reference and read later by CriarClienteWebService. A missing
// key leaves both as they were, and Metodo too.
void TZUDaNFSeProviderIPM::PrepararObterDANFSE(TNFSeObterDANFSEResponse& Response)
{
    if (ipm::PrepararDanfse(Response, FPath, FMethod))
        Response.Metodo = TMetodo::tmObterDANFSE;
}

void TZUDaNFSeProviderIPM::TratarRetornoObterDANFSE(TNFSeObterDANFSEResponse& Response)
{
    ipm::LerDanfse(Response, [this](const QString& k, const QByteArray& pdf) { SalvarPDFNfse(k, pdf); });
}

namespace ipm {

bool PrepararDanfse(TNFSeObterDANFSEResponse& Response, QString& caminho, QString& metodo)
{
    if (Response.ChaveNFSe.isEmpty()) {
        erro(Response, "X118", QStringLiteral("Chave da NFSe não informada."));
        return false;
    }
    caminho = QStringLiteral("/danfse/") + Response.ChaveNFSe;
    Response.ArquivoEnvio = caminho;
    metodo = QStringLiteral("GET");
    return true;
}

// Saving is left to the callback, so the reading does not depend on a provider. A PDF is saved and
// succeeds; a listed error, a 404 or an empty answer fails with its reason, and a reply that names
// no error fails with X214.
void LerDanfse(TNFSeObterDANFSEResponse& Response, const std::function<void(const QString&, const QByteArray&)>& salvar)
{
    const auto semDanfse = [&] {
        erro(Response, "X214", QStringLiteral("Não foi retornado nenhum DANFSE, chave/ambiente pode estar errado."));
    };
    if (Response.RespContent.isEmpty() && Response.ArquivoRetorno.isEmpty()) {
        erro(Response, "X201", QStringLiteral("WebService retornou um XML vazio."));
        return;
    }
    try {
        if (Response.RespContent.startsWith("%PDF-")) {
            Response.Sucesso = true;
            salvar(Response.ChaveNFSe, Response.RespContent);
            return;
        }
        // Text that is not JSON becomes an empty object without an exception, yields no errors
        // below and ends as X214.
        const QJsonObject json = QJsonDocument::fromJson(Response.ArquivoRetorno.toUtf8()).object();
        if (json.value(QLatin1String("title")).toString() == u"Not Found"
            && json.value(QLatin1String("status")).toInt() == 404) {
            semDanfse();
            return;
        }
        // Accepts a list or a single object. A missing key becomes a one-element list whose entry
        // has no code and is skipped.
        const auto lerLista = [&](const char* chave, TNFSeEventoCollection& destino) {
            const QJsonValue v = json.value(QLatin1String(chave));
            const QJsonArray lista = v.isArray() ? v.toArray() : QJsonArray{v};
            for (const QJsonValue& e : lista) {
                const QJsonObject o = e.toObject();
                // The spelling is settled per entry by its code: a filled Codigo means the
                // capitalised names are used for the other fields too.
                const bool maiuscula = !o.value(QLatin1String("Codigo")).toString().isEmpty();
                const QString codigo = o.value(QLatin1String(maiuscula ? "Codigo" : "codigo")).toString();
                if (codigo.isEmpty())
                    continue;
                TNFSeEventoCollectionItem& i = destino.New();
                i.Codigo = codigo;
                i.Descricao = o.value(QLatin1String(maiuscula ? "Descricao" : "descricao")).toString();
                i.Correcao = o.value(QLatin1String(maiuscula ? "Complemento" : "complemento")).toString();
            }
        };
        for (const char* chave : {"Erros", "erros", "erro"})
            lerLista(chave, Response.Erros);
        for (const char* chave : {"Alertas", "alertas"})
            lerLista(chave, Response.Alertas);
        // A reply that is neither a PDF nor an error list holds no DANFSE: nothing is saved as one.
        if (Response.Erros.Count() == 0)
            semDanfse();
        Response.Sucesso = false;
    } catch (const std::exception& e) {
        const auto* z = dynamic_cast<const EZUDaException*>(&e);
        erro(Response, "X999", QStringLiteral("Erro de Conexão: ") + (z ? z->message() : QString::fromUtf8(e.what())));
    }
}

} // namespace ipm

// Sorts the reply's messages into Response.Erros and Response.Alertas. LerRetorno decides success
// by the error count, so the code settled here decides the outcome. A message without Mensagem may
// carry code and text together in codigo, and is then taken apart.
void TZUDaNFSeProviderIPM::ProcessarMensagemErros(const XmlNode& RootNode, TNFSeWebserviceResponse& Response,
                                                  const QString& AListTag, const QString& AMessageTag)
{
    XmlNode lista = RootNode;
    if (!AListTag.isEmpty()) {
        // A list tag that is not found is not an error: the messages are then sought directly
        // under RootNode.
        const XmlNode l = RootNode.childByLocalName(AListTag);
        if (l)
            lista = l;
    }
    for (const XmlNode& m : lista.childElements(AMessageTag)) {
        QString texto = abrasf::texto(m, "Mensagem");
        QString codigo = abrasf::texto(m, "codigo");
        if (texto.isEmpty()) {
            texto = codigo;
            if (texto.size() > 5) {
                // From "XSD Error 01234 texto", the five characters at position 10 give the code
                // 01234, and the text is what follows from position 15.
                if (texto.startsWith(QLatin1String("XSD Error"))) {
                    codigo = Digitos(texto.mid(10, 5));
                    texto = texto.mid(15).trimmed();
                } else {
                    codigo = texto.left(5).trimmed();
                    // "00245 - Nota inválida" splits into 00245 and Nota inválida, position 7
                    // being just past the dash. When the first five characters are not all digits
                    // the text stays whole, and a situacao_codigo_nfse of 1 beside the messages
                    // turns it into an alert under 00000.
                    if (!codigo.isEmpty() && Digitos(codigo) == codigo)
                        texto = texto.mid(7).trimmed();
                    else if (abrasf::texto(lista, "situacao_codigo_nfse") == u"1")
                        codigo = QStringLiteral("00000");
                }
            }
        }
        // Codes 00000 and 00001 are notices and do not make the call fail; any other code, an
        // empty one included, is an error.
        TNFSeEventoCollection& destino =
            codigo == u"00000" || codigo == u"00001" ? Response.Alertas : Response.Erros;
        TNFSeEventoCollectionItem& i = destino.New();
        i.Codigo = codigo;
        i.Descricao = texto;
    }
}

// Completes the stored RPS with the identification the town returned and keeps the result as the
// note's NFS-e. It returns without an error when no note, no XML or no nf element is found.
void TZUDaNFSeProviderIPM::AtualizarNotaRetorno(const XmlNode& rps, TNFSeResumoCollectionItem& resumo,
                                                TNFSeWebserviceResponse& Response)
{
    TNotasFiscais& notas = Componente().NotasFiscais();
    const QString numeroRps = abrasf::texto(rps, "nro_recibo_provisorio");
    // A reply that names its RPS belongs to the note of that RPS or to none of ours (another note's answer).
    TNotaFiscal* nota = numeroRps.isEmpty() ? nullptr : notas.FindByRps(numeroRps);
    // Both fallbacks need a reply that names no RPS: first the note with that NFS-e number, then
    // the first loaded note.
    if (!nota && numeroRps.isEmpty() && !Response.NumeroNota.isEmpty())
        nota = notas.FindByNFSe(Response.NumeroNota);
    if (!nota && numeroRps.isEmpty() && notas.Count() > 0)
        nota = &notas.Items(0);
    if (!nota)
        return;
    // The RPS XML is preferred; the stored NFS-e serves when there is none.
    const QString base = nota->XmlRps.isEmpty() ? nota->XmlNfseArmazenado() : nota->XmlRps;
    if (base.isEmpty())
        return;
    XmlDocument d = XmlDocument::parse(SemDeclaracaoXml(base));
    XmlNode nf = d.root().childByLocalName(QByteArrayView("nf"));
    if (!nf)
        return;
    // An invalid date formats to an empty text, so data_nfse and hora_nfse are then written empty.
    const QString data = Response.Data.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    const std::pair<const char*, QString> campos[] = {{"cod_verificador_autenticidade", Response.Protocolo},
                                                      {"link_nfse", Response.Link},
                                                      {"numero_nfse", Response.NumeroNota},
                                                      {"serie_nfse", Response.SerieNota},
                                                      {"data_nfse", data.left(10)},
                                                      {"hora_nfse", data.mid(11)}};
    for (const auto& [nome, valor] : campos) {
        XmlNode e = d.createElement(QByteArrayView(nome));
        e.setText(valor);
        nf.appendChild(e);
    }
    nota->setXmlNfse(QString::fromUtf8(d.toXml()));
    SalvarXmlNfse(*nota);
    resumo.NomeArq = nota->NomeArq;
}

// Reads the XML replies of five operations, with forma selecting the differences. Messages come
// first; then a reply with whole NFS-e documents loads each of them into a note, while a short one
// gives only an identification that AtualizarNotaRetorno adds to the stored RPS. Standard
// exceptions end here as X999 with Sucesso false.
void TZUDaNFSeProviderIPM::LerRetorno(TNFSeWebserviceResponse& Response, Forma forma)
{
    if (Response.ArquivoRetorno.isEmpty()) {
        erro(Response, "X201", QStringLiteral("WebService retornou um XML vazio."));
        return;
    }
    try {
        XmlDocument doc = XmlDocument::parse(Response.ArquivoRetorno);
        XmlNode raiz = doc.root();
        XmlNode lista = raiz;
        // A cancellation may wrap its notes in documentos; without that element the root is
        // searched.
        if (forma == Forma::Cancelamento) {
            const XmlNode d = raiz.childByLocalName(QByteArrayView("documentos"));
            if (d)
                lista = d;
        }
        ProcessarMensagemErros(lista, Response, {}, QStringLiteral("mensagem"));
        // The batch query has a second message format. If ListaMensagemRetorno is absent,
        // MensagemRetorno is looked for under the root itself.
        if (forma == Forma::Lote)
            ProcessarMensagemErros(raiz, Response, QStringLiteral("ListaMensagemRetorno"), QStringLiteral("MensagemRetorno"));
        // Provisional: messages inside a cancelled note, or a missing NFS-e number, can still
        // change it below.
        Response.Sucesso = Response.Erros.Count() == 0;

        TNotasFiscais& notas = Componente().NotasFiscais();
        const bool lista_nfse = forma == Forma::Emissao || forma == Forma::Cancelamento;
        QList<XmlNode> inteiras;
        // Emission and cancellation replies may hold several nfse children; for queries the root
        // itself is the note, recognised by its name or by an nf child.
        if (lista_nfse)
            inteiras = lista.childElements(QStringLiteral("nfse"));
        else if (raiz.localName() == u"nfse" || raiz.childByLocalName(QByteArrayView("nf")))
            inteiras << raiz;
        if (raiz.localName() == u"nfse" && lista_nfse)
            inteiras << raiz;
        if (!inteiras.isEmpty()) {
            for (const XmlNode& n : inteiras) {
                if (forma == Forma::Cancelamento)
                    ProcessarMensagemErros(n, Response, {}, QStringLiteral("mensagem"));
                // One summary row per note. The single fields of Response are overwritten on each
                // turn, so after the loop they describe the last note.
                TNFSeResumoCollectionItem& resumo = Response.Resumos.New();
                const XmlNode nf = n.childByLocalName(QByteArrayView("nf"));
                lerDados(nf, Response, resumo, false);
                if (forma == Forma::Consulta)
                    Response.idNota = abrasf::texto(nf, "chave_acesso_nfse_nacional");
                const QString numeroRps = abrasf::texto(n.childByLocalName(QByteArrayView("rps")), "nro_recibo_provisorio");
                resumo.NumeroRps = numeroRps;
                TNotaFiscal* nota = numeroRps.isEmpty() ? nullptr : notas.FindByRps(numeroRps);
                // An RPS number that matches no note is not replaced by a search on the NFS-e
                // number, and a query by RPS does not search that way at all.
                if (!nota && numeroRps.isEmpty() && forma != Forma::Rps && !Response.NumeroNota.isEmpty())
                    nota = notas.FindByNFSe(Response.NumeroNota);
                // nota may be null here; what CarregarXmlNFSe returns replaces it, and the save is
                // skipped if that is null.
                nota = CarregarXmlNFSe(nota, QString::fromUtf8(XmlDocument::elementToXml(n)));
                if (nota)
                    SalvarXmlNfse(*nota);
            }
            Response.Sucesso = Response.Erros.Count() == 0;
            return;
        }
        // A cancellation that brings no note fails in either case; X203 is added only when no
        // error was reported already.
        if (lista_nfse && forma == Forma::Cancelamento) {
            if (Response.Erros.Count() == 0)
                erro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
            Response.Sucesso = false;
            return;
        }
        // The short form: the identification the town gave, completed into the stored RPS.
        const XmlNode rps = raiz.childByLocalName(QByteArrayView("rps"));
        const XmlNode fonte = forma == Forma::Rps && rps ? rps : raiz;
        TNFSeResumoCollectionItem& resumo = Response.Resumos.New();
        lerDados(fonte, Response, resumo, forma == Forma::Rps);
        resumo.NumeroRps = abrasf::texto(rps, "nro_recibo_provisorio");
        // A reply that names no NFS-e and no error has not told what the town holds.
        if (Response.NumeroNota.isEmpty()) {
            if (Response.Erros.Count() == 0)
                erro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
            Response.Sucesso = false;
            return;
        }
        if (Response.Erros.Count() == 0)
            AtualizarNotaRetorno(rps, resumo, Response);
    } catch (const std::exception& e) {
        const auto* z = dynamic_cast<const EZUDaException*>(&e);
        erro(Response, "X999", QStringLiteral("Erro de Conexão: ") + (z ? z->message() : QString::fromUtf8(e.what())));
        Response.Sucesso = false;
    }
}

// The reply handlers differ only in the Forma they pass, so a change in LerRetorno reaches
// emission, queries and cancellation alike.
void TZUDaNFSeProviderIPM::TratarRetornoEmitir(TNFSeEmiteResponse& Response) { LerRetorno(Response, Forma::Emissao); }
void TZUDaNFSeProviderIPM::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response)
{
    LerRetorno(Response, Forma::Lote);
}
void TZUDaNFSeProviderIPM::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    LerRetorno(Response, Forma::Rps);
}
void TZUDaNFSeProviderIPM::TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& Response)
{
    LerRetorno(Response, Forma::Consulta);
}
void TZUDaNFSeProviderIPM::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    LerRetorno(Response, Forma::Cancelamento);
}

} // namespace kiv::fiscal::nfse
