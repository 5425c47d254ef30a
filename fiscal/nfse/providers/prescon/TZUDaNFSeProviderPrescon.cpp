/*
 * Talks to the town's service through RPC SOAP calls whose parameters are plain strings, with
 * notes and cancellations carried as JSON inside them. For each operation a Preparar method checks
 * the settings and builds the call with chamada, the client sends it unchanged, and a Tratar
 * method reads the answer through Ler, which sorts successes from errors. The query by RPS
 * differs: it downloads the note's own XML with a GET. The token calls use the issuer's password,
 * while sending, numbering and cancelling need the access key already in the settings. Notes must
 * be numbered before sending, and the range query supplies the next number.
 */
#include "fiscal/nfse/providers/prescon/TZUDaNFSeProviderPrescon.h"

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/JsonLayout.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASF.h"
#include "fiscal/nfse/providers/prescon/TNFSePrescon.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebserviceTabela.h"

#include <QRegularExpression>
#include <QUrl>

namespace kiv::fiscal::nfse {

using E = soap::Elemento;
using O = OperacaoWS;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

// The names are empty because the prepared message already contains its operation element. The
// token call and the download by code have no row, as the client overrides their methods below.
constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::Recepcionar, "", "", {}},
    {O::ConsultarNFSePorFaixa, "", "", {}},
    {O::Cancelar, "", "", {}},
};

// The RPC call as prepared, with no action; the download of a note is a GET of the address with its code.
class TZUDaNFSeXWebservicePrescon : public TZUDaNFSeXWebserviceTabela<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebservicePrescon(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceTabela(kOperacoes, o, m, url, metodo)
    {
    }

    // Goes straight to ExecutarServico, since the table has no row for it. The namespaces must
    // still be passed: the parameters of the message use the xsi prefix.
    QString GerarToken(const QString&, const QString& AMSG) override
    {
        FPMsgOrig = AMSG;
        return ExecutarServico({}, AMSG, {}, Namespaces({}), {});
    }
    QString ConsultarNFSePorRps(const QString&, const QString& AMSG) override
    {
        const QString codigo = Componente().WebService().ConsultaNFSeporRps.CodigoVerificacao;
        // The code is percent-encoded because it lands in a query string: "A/B+1" is sent as
        // "A%2FB%2B1", where a bare "+" could be taken for a space. The text is appended to FPURL,
        // so a client object serves one such download; a second would add the query again.
        FPURL += QStringLiteral("?codigo=") + QString::fromLatin1(QUrl::toPercentEncoding(codigo)) + QStringLiteral("&nome=xml");
        FPMethod = QStringLiteral("GET");
        FPMsgOrig = AMSG;
        return ExecutarServico({}, AMSG, {}, {}, {});
    }

protected:
    // The message made by chamada is the complete operation element, so no wrapper is put around
    // it.
    QString Corpo(const LinhaOperacaoWS&, const QString&, const QString& AMSG) override { return AMSG; }
    QString Acao(const LinhaOperacaoWS&) override { return {}; }
    QStringList Namespaces(const LinhaOperacaoWS&) override
    {
        // Declares the prefix that chamada writes in each parameter's xsi:type; without it the
        // envelope would not be well-formed under XML namespaces.
        return {DeclaracaoNamespace(QStringLiteral("xsi"), QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"))};
    }
    // A downloaded note (a document that is no SOAP envelope) passes whole; any other reply is the content of the
    // SOAP body.
    QString TratarXmlRetornado(const QString& aXML) override
    {
        // The HTML test comes first because a well-formed error page also has a root other than
        // "Envelope" and would pass for a note. A text that fails to parse falls through to the
        // base treatment instead of raising an error here.
        try {
            if (!soap::EhPaginaHtml(aXML)) {
                const XmlDocument d = XmlDocument::parse(aXML);
                if (d.root() && d.root().localName() != u"Envelope")
                    return aXML.trimmed();
            }
        } catch (const std::exception&) {
            // Not a document: the transport's cleaning says what it is.
        }
        return TZUDaNFSeXWebserviceTabela::TratarXmlRetornado(aXML);
    }
};

// "<operacao>" holding each parameter as a string.
QString chamada(const char* operacao, QList<std::pair<const char*, QString>> parametros)
{
    // The parameters keep the order of the list given by the caller.
    QList<E> filhos;
    for (const auto& [nome, valor] : parametros) {
        // A pair such as strToken and "abc" becomes a strToken element with the text "abc" and the
        // attribute xsi:type="xsd:string".
        E e = E::Com(QString::fromLatin1(nome), valor);
        e.atributos = {{QStringLiteral("xsi:type"), QStringLiteral("xsd:string")}};
        filhos << e;
    }
    return soap::Montar(E::Grupo(QString::fromLatin1(operacao), filhos,
                                 {{QStringLiteral("soapenv:encodingStyle"), QStringLiteral("http://schemas.xmlsoap.org/soap/encoding/")}}));
}

// The first word of the trimmed text after `marca`; empty without it.
QString palavraApos(const QString& texto, const QString& marca)
{
    // With the mark "Nota:", the text "Nota: 125 cod.Autenticação: AB12" gives "125". Just a space
    // ends the word, and the first occurrence of the mark is the one used.
    const qsizetype i = texto.indexOf(marca);
    if (i < 0)
        return {};
    const QString resto = texto.mid(i + marca.size()).trimmed();
    const qsizetype b = resto.indexOf(QLatin1Char(' '));
    return b < 0 ? resto : resto.left(b);
}

// False for an empty text, letters, zero, a negative number or a value too large for 64 bits. When
// the conversion fails, `n` receives 0.
bool inteiroPositivo(const QString& s, qint64* n = nullptr)
{
    bool ok = false;
    const qint64 v = s.toLongLong(&ok);
    if (n)
        *n = v;
    return ok && v > 0;
}

} // namespace

// The base settings are made first and then adjusted, so a call to the base placed further down
// could undo the choices made here.
void TZUDaNFSeProviderPrescon::Configuracao()
{
    TZUDaNFSeProviderProprio::Configuracao();
    TConfigGeral& g = FConfigGeral;
    // Sent by the batch operation (the town's one call for notes).
    g.ModoEnvio = TmodoEnvio::meLoteAssincrono;
    // Goes with PrepararCancelaNFSe, which refuses a cancellation without a reason.
    g.CancPreencherMotivo = true;
    // Neither a batch query nor an NFS-e query follows the sending or the cancellation.
    g.ConsultaLote = g.ConsultaNFSe = false;
    g.FormatoArqRecibo = g.FormatoArqNota = TFormatoArq::tfaJson;
    // Both credentials are needed, at different moments: the password to ask for a token, the key
    // for the calls that carry strToken.
    g.Autenticacao.RequerLogin = g.Autenticacao.RequerChaveAutorizacao = true;
    TZUDaNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
    s.EnviarLoteAssincrono = s.ConsultarFaixaNfse = s.CancelarNfse = s.GerarToken = true;
    // Its download wants the verification code, which a lost reply never gave: the core cannot ask about an RPS.
    s.ConsultarRps = false;
    // What is sent is JSON text inside an RPC call, which an XML schema can't check.
    FConfigSchemas.Validar = false;
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderPrescon, TNFSeW_Prescon, TNFSeR_Prescon)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderPrescon::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebservicePrescon>(*this, AMetodo);
}

// Collects the problems instead of stopping at the first, so that the user sees them together. No
// note is generated while Response holds an error.
void TZUDaNFSeProviderPrescon::PrepararEmitir(TNFSeEmiteResponse& Response)
{
    TNotasFiscais& notas = Componente().NotasFiscais();
    const int quantas = notas.Count();
    if (Response.NumeroLote.isEmpty())
        AdicionarErro(Response, "X111", QStringLiteral("Número do Lote não informado."));
    if (quantas < 1)
        AdicionarErro(Response, "X002", QStringLiteral("Nenhum RPS adicionado ao componente."));
    else if (quantas > Response.MaxRps)
        AdicionarErro(Response, "X003", QStringLiteral("Conjunto de RPS transmitidos (máximo de %1 RPS) excedido. Quantidade atual: %2")
                                            .arg(Response.MaxRps)
                                            .arg(quantas));
    // The issuer numbers the NFS-e here, so every note must arrive with a number above zero; "",
    // "0" and "12A" are refused. One message stands for the whole batch, hence the break at the
    // first bad note.
    for (int i = 0; i < quantas; ++i)
        if (!inteiroPositivo(notas.Items(i).NFSe().Numero.trimmed())) {
            AdicionarErro(Response, "X999",
                          QStringLiteral("Número da NFSe não informado. Utilize o ConsultarNFSePorFaixa para receber o próximo número do provedor."));
            break;
        }
    const QString token = Componente().Configuracoes().Geral().Emitente.WSChaveAutoriz;
    if (token.isEmpty())
        AdicionarErro(Response, "X125", QStringLiteral("Emitente.WSChaveAutoriz não informada."));
    if (Response.Erros.Count() > 0)
        return;
    // The notes are not merged into one array: each keeps its own and is followed by a line feed,
    // so two notes give "[{...}]" on one line and "[{...}]" on the next.
    QString notasJson;
    for (int i = 0; i < quantas; ++i) {
        TNotaFiscal& nota = notas.Items(i);
        // Must run before the note is saved and its text read, or the batch would carry an older
        // text or none.
        nota.GerarXML();
        SalvarXmlRps(nota);
        notasJson += nota.XmlRps + QLatin1Char('\n');
    }
    Response.ArquivoEnvio = chamada("setInvoice", {{"strJsonInvoice", notasJson}, {"strToken", token}});
}

// The service answers successes and failures in the same "retorno" element, so the text itself has
// to tell them apart. Just the children named AMessageTag are examined, and an empty "retorno"
// adds no error: the callers that need a value test for that afterwards.
void TZUDaNFSeProviderPrescon::ProcessarMensagemErros(const XmlNode& RootNode, TNFSeWebserviceResponse& Response, const QString&,
                                                      const QString& AMessageTag)
{
    for (const XmlNode& m : RootNode.childElements()) {
        if (m.localName() != AMessageTag)
            continue;
        const QString t = TextoFilho(m, "retorno");
        if (t.isEmpty())
            continue;
        // Accepted are texts beginning with "Sucesso", the cancellation sentence, and JSON
        // content. Two replies are bare values and are recognised only under their own message: a
        // token of exactly 32 characters without a space, and a next number above zero. So "126"
        // is a success for getNextInvoiceResponse but an error for setInvoiceResponse.
        const bool sucesso = t.left(7) == u"Sucesso" || t == u"Notas canceladas com sucesso" || t.startsWith(QLatin1String("[{"))
                             || t.startsWith(QLatin1String("{\""))
                             || (AMessageTag == u"getTokenResponse" && t.size() == 32 && !t.contains(QLatin1Char(' ')))
                             || (AMessageTag == u"getNextInvoiceResponse" && inteiroPositivo(t));
        if (sucesso)
            continue;
        // The whole text is kept as the code, so a reply missing from the table still reaches the
        // user even though its description is empty.
        TNFSeEventoCollectionItem& i = Response.Erros.New();
        i.Codigo = t;
        i.Descricao = ObterDescricaoErro(t);
    }
}

// Masks the token in a text while leaving other replies readable. "retorno" is also the element of
// ordinary messages and error codes, so the masking is confined to the stretches inside
// getTokenResponse.
QString TZUDaNFSeProviderPrescon::SemSegredosProprios(const QString& texto) const
{
    if (!texto.contains(QLatin1String("getTokenResponse")))
        return texto;
    // Accepts any namespace prefix, and the back reference requires the closing tag to repeat the
    // same name. The lazy match stops at the first such close, so two replies in one text are
    // handled separately, and the dot option lets a reply span lines.
    static const QRegularExpression resposta(QStringLiteral("<((?:[\\w.-]+:)?getTokenResponse)(?:\\s[^>]*)?>.*?</\\1\\s*>"),
                                             QRegularExpression::DotMatchesEverythingOption);
    QString r;
    // `desde` marks the end of the last reply handled. Each turn copies the untouched text before
    // the match and then the masked match; the remainder is added after the loop.
    qsizetype desde = 0;
    QRegularExpressionMatchIterator it = resposta.globalMatch(texto);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        r += QStringView(texto).mid(desde, m.capturedStart() - desde);
        r += TZUDaNFSeX::MascararElementos(m.captured(), QStringLiteral("retorno"));
        desde = m.capturedEnd();
    }
    r += QStringView(texto).mid(desde);
    return r;
}

// Translates the service's code into a message for the user; an unknown code gives an empty text.
// The code is what stands before the first hyphen, so "S001 - NumeroNota" is looked up as "S001",
// and a text without a hyphen is used whole.
QString TZUDaNFSeProviderPrescon::ObterDescricaoErro(const QString& texto) const
{
    QString codigo = texto;
    if (const qsizetype h = codigo.indexOf(QLatin1Char('-')); h >= 0)
        codigo = codigo.left(h);
    codigo = codigo.trimmed();
    QString nota;
    // These two codes come with the note number attached: "DT125" is split into the code "DT" and
    // the number "125", which then goes into the sentence. If the rest is no number, the text
    // stays whole and matches neither case below.
    if (codigo.startsWith(QLatin1String("DT")) || codigo.startsWith(QLatin1String("NF"))) {
        bool ok = false;
        const QString resto = codigo.mid(2);
        const qint64 n = resto.toLongLong(&ok);
        if (ok && n >= 0) {
            nota = resto;
            codigo = codigo.left(2);
        }
    }
    // Holds the fixed messages, compared exactly and with case. L002, DT and NF are handled apart
    // because their sentences include a value known only at run time.
    static const std::pair<const char*, const char*> kTabela[] = {
        {"L001", "Usuário ou senha inválidos. Verificar com o responsável do uso do sistema se os dados de usuário e senha estão corretos"},
        {"S000", "Erro na estrutura do JSON"},
        {"S001", "Campo NumeroNota não encontrado no arquivo JSON"},
        {"S002", "Campo NumeroNota não encontrado no arquivo JSON"},
        {"S003", "Campo DataEmissao não encontrado no arquivo JSON"},
        {"S004", "Campo NomeTomador não encontrado no arquivo JSON"},
        {"S005", "Campo tipoDocTomador não encontrado no arquivo JSON"},
        {"S006", "Campo documentoTomador não encontrado no arquivo JSON"},
        {"S007", "Campo InscricaoEstadualTomador não encontrado no arquivo JSON"},
        {"S008", "Campo logradouroTomador não encontrado no arquivo JSON"},
        {"S009", "Campo numeroTomador não encontrado no arquivo JSON"},
        {"S010", "Campo complementoTomador não encontrado no arquivo JSON"},
        {"S011", "Campo bairroTomador não encontrado no arquivo JSON"},
        {"S012", "Campo cidadeTomador não encontrado no arquivo JSON"},
        {"S013", "Campo ufTomador não encontrado no arquivo JSON"},
        {"S014", "Campo PAISTomador não encontrado no arquivo JSON"},
        {"S015", "Campo emailTomador não encontrado no arquivo JSON"},
        {"S016", "Campo logradouroServico não encontrado no arquivo JSON"},
        {"S017", "Campo CEPTomador não encontrado no arquivo JSON"},
        {"S018", "Campo numeroServico não encontrado no arquivo JSON"},
        {"S019", "Campo complementoServico não encontrado no arquivo JSON"},
        {"S020", "Campo bairroServico não encontrado no arquivo JSON"},
        {"S021", "Campo cidadeServico não encontrado no arquivo JSON"},
        {"S022", "Campo ufServico não encontrado no arquivo JSON"},
        {"S023", "Campo issRetido não encontrado no arquivo JSON"},
        {"S025", "Campo observação não encontrado no arquivo JSON"},
        {"S026", "Campo INSS não encontrado no arquivo JSON"},
        {"S027", "Campo IRPJ não encontrado no arquivo JSON"},
        {"S028", "Campo CSLL não encontrado no arquivo JSON"},
        {"S029", "Campo COFINS não encontrado no arquivo JSON"},
        {"S030", "Campo PISPASEP não encontrado no arquivo JSON"},
        {"S031", "Campo CEPServico não encontrado no arquivo JSON"},
        {"S032", "Campo PAISServico não encontrado no arquivo JSON"},
        {"S033", "Campo descrição não encontrado no arquivo JSON"},
        {"S034", "Campo atividade não encontrado no arquivo JSON"},
        {"S035", "Campo valor não encontrado no arquivo JSON"},
        {"S037", "Campo deducaoMaterial não encontrado no arquivo JSON"},
        {"S9999", "Erro no formato do arquivo enviado. Verificar se o JSON enviado está de acordo, com os campos definidos na documentação."},
        {"S045", "Consta numeração no arquivo enviado que já foi gravada no banco de dados. Verificar o arquivo enviado, se as numerações "
                 "contidas no JSON enviado encontram-se gravadas no sistema"},
        {"ATV", "Consta no arquivo enviado notas onde o código de atividade mencionada não pertence a empresa. Verificar as atividades que "
                "podem ser utilizadas no envio, no menu->Relatórios->Minhas Atividades, do sistema Web."},
    };
    if (codigo == u"L002") {
        // The cast lets this const method reach ConfigGeral(), which is used just to read a
        // parameter. The support address is optional: without it the sentence ends with no
        // parentheses.
        const QString email = const_cast<TZUDaNFSeProviderPrescon*>(this)->ConfigGeral().Params.ValorParametro(QStringLiteral("EmailSuporte"));
        return QStringLiteral("Erro interno. Entrar em contato com o suporte da Prescon Informaática.")
               + (email.isEmpty() ? QString() : QLatin1Char('(') + email + QLatin1Char(')'));
    }
    if (codigo == u"DT")
        return QStringLiteral("Erro na sequência das Data onde ") + nota
               + QStringLiteral(" é o número da NF. Verificar com o responsável pela geração do arquivo JSON se data de emissão está de forma sequencial.");
    if (codigo == u"NF")
        return QStringLiteral("Erro na sequência das Notas Fiscais onde ") + nota
               + QStringLiteral(" é o número da NF. Verificar com o responsável pela geração do  arquivo JSON se a numeração das notas "
                                "fiscais estão de forma sequencial.");
    for (const auto& [c, t] : kTabela)
        if (codigo == QLatin1String(c))
            return QString::fromUtf8(t);
    // This word is matched in any case, unlike the codes of the table.
    if (codigo.compare(QLatin1String("ERRO"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Ocorreu um erro no provedor, sem retorno do motivo. Entre em contato com o provedor.");
    return {};
}

// Common reading of the SOAP replies: it reports an empty or unreadable reply, gathers the
// service's errors, sets Sucesso and returns the element named `mensagem`. The document belongs to
// the caller so that it outlives this call together with the node returned from it. The node comes
// back even when the service reported an error, so callers must test both the node and Sucesso.
XmlNode TZUDaNFSeProviderPrescon::Ler(TNFSeWebserviceResponse& Response, XmlDocument& doc, const QString& mensagem,
                                      const char* codigoFaltando, const QString& textoFaltando)
{
    if (Response.ArquivoRetorno.trimmed().isEmpty()) {
        AdicionarErro(Response, "X201", QStringLiteral("WebService retornou um XML vazio."));
        Response.Sucesso = false;
        return {};
    }
    // The reply is the content of the SOAP body: one or more elements, read under a group of ours.
    try {
        // The added group gives the text the single root that XML demands, even when the body has
        // several elements.
        doc = XmlDocument::parse(QStringLiteral("<grupo>") + Response.ArquivoRetorno + QStringLiteral("</grupo>"));
    } catch (const std::exception& e) {
        AdicionarErro(Response, "X999", QStringLiteral("Erro de Conexão: ") + QString::fromUtf8(e.what()));
        Response.Sucesso = false;
        return {};
    }
    const XmlNode raiz = doc.root();
    ProcessarMensagemErros(raiz, Response, {}, mensagem);
    // Counts every error in Response, including any that was there before this reply was read.
    Response.Sucesso = Response.Erros.Count() == 0;
    const XmlNode m = raiz.childByLocalName(mensagem);
    if (!m) {
        // Reached when the reply is readable but holds another element, such as a SOAP fault; this
        // error is added to those already gathered.
        AdicionarErro(Response, codigoFaltando, textoFaltando);
        Response.Sucesso = false;
    }
    return m;
}

void TZUDaNFSeProviderPrescon::TratarRetornoEmitir(TNFSeEmiteResponse& Response)
{
    XmlDocument doc;
    const XmlNode m = Ler(Response, doc, QStringLiteral("setInvoiceResponse"), "X202", QStringLiteral("Lista de NFSe não encontrada! (ListaNfse)"));
    if (!m || !Response.Sucesso)
        return;
    const QString t = TextoFilho(m, "retorno");
    // The sentence of success carries the data: from "Nota: 125 cod.Autenticação: AB12" come the
    // number "125" and the code "AB12". A word that is no positive number leaves NumeroNota as it
    // was.
    if (const QString numero = palavraApos(t, QStringLiteral("Nota:")); inteiroPositivo(numero))
        Response.NumeroNota = numero;
    Response.CodigoVerificacao = palavraApos(t, QStringLiteral("cod.Autenticação:"));
    // The link needs both values. The note is looked up by its NFS-e number, which works because
    // the notes were numbered before being sent, and receives the code that a later download asks
    // for.
    if (!Response.NumeroNota.isEmpty() && !Response.CodigoVerificacao.isEmpty()) {
        Response.Link = Componente().LinkNFSe(Response.NumeroNota, Response.CodigoVerificacao, {}, {});
        if (TNotaFiscal* nota = Componente().NotasFiscais().FindByNFSe(Response.NumeroNota))
            nota->NFSe().CodigoVerificacao = Response.CodigoVerificacao;
    }
}

// The range query serves to ask for the next free number, so no range is read from Response; the
// access key is the one parameter.
void TZUDaNFSeProviderPrescon::PrepararConsultaNFSeporFaixa(TNFSeConsultaNFSeResponse& Response)
{
    const QString token = Componente().Configuracoes().Geral().Emitente.WSChaveAutoriz;
    if (token.isEmpty()) {
        AdicionarErro(Response, "X125", QStringLiteral("Emitente.WSChaveAutoriz não informada."));
        return;
    }
    // Set before the call is built, and names the operation that has a row in the client's table.
    Response.Metodo = TMetodo::tmConsultarNFSePorFaixa;
    Response.ArquivoEnvio = chamada("getNextInvoice", {{"strToken", token}});
}

void TZUDaNFSeProviderPrescon::TratarRetornoConsultaNFSeporFaixa(TNFSeConsultaNFSeResponse& Response)
{
    XmlDocument doc;
    const XmlNode m = Ler(Response, doc, QStringLiteral("getNextInvoiceResponse"), "X213", QStringLiteral("Não foi retornado nenhum Token."));
    if (!m || !Response.Sucesso)
        return;
    // The number to give to the next note. An empty "retorno" passes through Ler without an error,
    // so it is turned into a failure here.
    Response.NumeroNota = TextoFilho(m, "retorno");
    Response.Sucesso = !Response.NumeroNota.isEmpty();
}

// Only checks: no message is built because the download is a GET, and the client takes the
// verification code from the component's own query response.
void TZUDaNFSeProviderPrescon::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    if (Componente().Configuracoes().Geral().Emitente.WSChaveAutoriz.isEmpty())
        AdicionarErro(Response, "X125", QStringLiteral("Emitente.WSChaveAutoriz não informada."));
    else if (Response.CodigoVerificacao.isEmpty())
        AdicionarErro(Response, "X117", QStringLiteral("Código de Verificação/Validação não informado."));
}

void TZUDaNFSeProviderPrescon::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    // Ler does not fit here, as the reply is the note itself and not a response element with a
    // "retorno".
    XmlDocument doc;
    const XmlNode raiz = AbrirRetorno(Response, doc);
    if (!raiz) {
        Response.Sucesso = false;
        return;
    }
    // The same two spellings the note's reader accepts, tried in the same order.
    XmlNode cab = raiz.childByLocalName(QByteArrayView("NfeCabecario"));
    if (!cab)
        cab = raiz.childByLocalName(QByteArrayView("NfeCabecalho"));
    if (!cab) {
        AdicionarErro(Response, "X999", QStringLiteral("Erro de Conexão: Webservice não retornou informações"));
        Response.Sucesso = false;
        return;
    }
    const QString numero = TextoFilho(cab, "numeroNota");
    TNotasFiscais& notas = Componente().NotasFiscais();
    // The note is sought among those loaded, first by NFS-e number and then by an RPS with that
    // number. With an empty number neither search is made, so that a blank does not match a note
    // that has no number yet.
    TNotaFiscal* nota = numero.isEmpty() ? nullptr : notas.FindByNFSe(numero);
    if (!nota && !numero.isEmpty())
        nota = notas.FindByRps(numero);
    // The whole root is passed on, not just the header, because the reader looks for the provider,
    // taker, service and totals groups beside it. The pointer may still be null when no loaded
    // note matched, and the result is tested before use.
    nota = CarregarXmlNFSe(nota, QString::fromUtf8(XmlDocument::elementToXml(raiz)));
    if (nota) {
        SalvarXmlNfse(*nota);
        Response.NumeroNota = nota->NFSe().Numero;
    }
    Response.Sucesso = Response.Erros.Count() == 0;
}

// Reports one missing item at a time, in the order tested, unlike the sending, which lists its
// problems together.
void TZUDaNFSeProviderPrescon::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    const TInfCancelamento& c = Response.InfCancelamento;
    const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
    if (c.NumeroNFSe.isEmpty())
        AdicionarErro(Response, "X108", QStringLiteral("Número da NFSe não informado."));
    else if (c.MotCancelamento.isEmpty())
        AdicionarErro(Response, "X110", QStringLiteral("Motivo do Cancelamento não informado."));
    else if (e.WSChaveAutoriz.isEmpty())
        AdicionarErro(Response, "X125", QStringLiteral("Emitente.WSChaveAutoriz não informada."));
    else if (e.InscMun.isEmpty())
        AdicionarErro(Response, "X129", QStringLiteral("Emitente.InscMun não informada."));
    if (Response.Erros.Count() > 0)
        return;
    // The service takes the cancellation in the same shape as a note: a JSON array, here with one
    // object.
    json::J o = json::J::object();
    o["im"] = json::texto(e.InscMun);
    o["numeroNota"] = json::texto(c.NumeroNFSe);
    o["motivoCancelamento"] = json::texto(c.MotCancelamento);
    Response.ArquivoEnvio = chamada("setCancelNfeOnly", {{"strJsonCancelInvoice", QString::fromStdString(json::J::array({o}).dump())},
                                                         {"strToken", e.WSChaveAutoriz}});
}

void TZUDaNFSeProviderPrescon::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    XmlDocument doc;
    const XmlNode m = Ler(Response, doc, QStringLiteral("setCancelNfeOnlyResponse"), "X209", QStringLiteral("Retorno do Cancelamento não encontrado."));
    // MsgCanc is filled just for an accepted cancellation; a refusal is already among the errors
    // with its code and description.
    if (m && Response.Sucesso)
        Response.RetCancelamento.MsgCanc = TextoFilho(m, "retorno");
}

// The one call here that sends the password. It does not need WSChaveAutoriz, since its purpose is
// to obtain a token.
void TZUDaNFSeProviderPrescon::PrepararGerarToken(TNFSeGerarTokenResponse& Response)
{
    const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
    if (e.InscMun.isEmpty())
        AdicionarErro(Response, "X129", QStringLiteral("Emitente.InscMun não informada."));
    else if (e.WSSenha.isEmpty())
        AdicionarErro(Response, "X120", QStringLiteral("Emitente.WSSenha não informada."));
    if (Response.Erros.Count() > 0)
        return;
    Response.ArquivoEnvio = chamada("getToken", {{"strInscricaoMunicipal", e.InscMun}, {"strSenha", e.WSSenha}});
}

void TZUDaNFSeProviderPrescon::TratarRetornoGerarToken(TNFSeGerarTokenResponse& Response)
{
    XmlDocument doc;
    const XmlNode m = Ler(Response, doc, QStringLiteral("getTokenResponse"), "X213", QStringLiteral("Não foi retornado nenhum Token."));
    if (!m || !Response.Sucesso)
        return;
    // The token is left in Response and is not written to the settings here, while the other calls
    // read theirs from Emitente.WSChaveAutoriz. As with the next number, an empty value raises no
    // error in Ler and is caught by the next line.
    Response.Token = TextoFilho(m, "retorno");
    Response.Sucesso = !Response.Token.isEmpty();
}

} // namespace kiv::fiscal::nfse
