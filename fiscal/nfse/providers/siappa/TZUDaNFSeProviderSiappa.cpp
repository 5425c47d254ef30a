/*
 * Issues, queries and cancels NFS-e through a town's SOAP procedures, and requests the token that
 * goes with them. The Preparar methods check the input and either record an error or build the
 * request as text, which the local web service class then wraps in the procedure's element. On the
 * way back the Tratar methods go through Ler, which parses ArquivoRetorno and has
 * ProcessarMensagemErros collect the refusals, and then copy the reply's fields into the response
 * and the component's notes. Credenciais reads the token from the issuer's WSChaveAutoriz, so it
 * has to be there before a query or cancellation is built.
 */
#include "fiscal/nfse/providers/siappa/TZUDaNFSeProviderSiappa.h"

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASF.h"
#include "fiscal/nfse/providers/TabelaRps.h"
#include "fiscal/nfse/providers/siappa/TNFSeSiappa.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebserviceTabela.h"

namespace kiv::fiscal::nfse {

using E = soap::Elemento;
using O = OperacaoWS;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using rps::Digitos;

namespace {

constexpr const char* kNamespace = "issqnwebev3v2";

// Each row gives the operation, the procedure's name, an empty action and the reply element. Corpo
// appends ".Execute" to the name, so it is written here without that ending.
constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::RecepcionarSincrono, "ws_gera_nfse_token", "", {"ws_gera_nfse_token.ExecuteResponse"}},
    {O::ConsultarNFSe, "ws_consulta_nfse_token", "", {"ws_consulta_nfse_token.ExecuteResponse"}},
    {O::Cancelar, "ws_cancela_nfse_token", "", {"ws_cancela_nfse_token.ExecuteResponse"}},
};
// Kept apart from kOperacoes because its key, Recepcionar, is that of a batch send, and a lookup
// by operation must not land on the token procedure. GerarToken passes this row to Chamar
// directly.
constexpr LinhaOperacaoWS kToken{O::Recepcionar, "ws_gera_token", "", {"ws_gera_token.ExecuteResponse"}};

// "<procedure>.Execute" in the town's namespace holding the message; no action.
class TZUDaNFSeXWebserviceSiappa : public TZUDaNFSeXWebserviceTabela<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceSiappa(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceTabela(kOperacoes, o, m, url, metodo)
    {
    }

    QString GerarToken(const QString& ACabecalho, const QString& AMSG) override { return Chamar(kToken, ACabecalho, AMSG); }

protected:
    QString Corpo(const LinhaOperacaoWS& l, const QString&, const QString& AMSG) override
    {
        // The message goes in as markup and is not escaped, so it must already be well-formed. For
        // the cancellation row the element becomes "ws_cancela_nfse_token.Execute", with the
        // town's namespace as its default. The header argument is not used.
        E e = E::Com(QString::fromLatin1(l.elemento) + QStringLiteral(".Execute"), AMSG, soap::Forma::Marcacao);
        e.atributos = {{QStringLiteral("xmlns"), QString::fromLatin1(kNamespace)}};
        return soap::Montar(e);
    }
    QString Acao(const LinhaOperacaoWS&) override { return {}; }
};

QDateTime dataHora(const QString& texto, const char* formato = "dd/MM/yyyy HH:mm:ss")
{
    // Text that does not fit the format gives an invalid QDateTime and raises no error, so an
    // absent date in a reply ends up as an invalid date in the response.
    return QDateTime::fromString(texto.trimmed(), QString::fromLatin1(formato));
}

} // namespace

void TZUDaNFSeProviderSiappa::Configuracao()
{
    // The base runs first so that its defaults cannot overwrite the settings made below.
    TZUDaNFSeProviderProprio::Configuracao();
    TConfigGeral& g = FConfigGeral;
    g.ModoEnvio = TmodoEnvio::meLoteSincrono;
    // No batch query, and its NFS-e query wants the date and code a follow-up of the core does not have.
    g.ConsultaLote = g.ConsultaNFSe = false;
    // Login and authorization key are both required because Credenciais fills the requests from
    // WSUser, WSSenha and WSChaveAutoriz.
    g.Autenticacao.RequerLogin = g.Autenticacao.RequerChaveAutorizacao = true;
    TZUDaNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
    s.EnviarLoteAssincrono = s.ConsultarNfse = s.CancelarNfse = s.GerarToken = true;
    // The town answers by NFS-e number and validation code only: the core cannot ask about an RPS.
    s.ConsultarRps = false;
    g.Particularidades.PermiteTagOutrasInformacoes = true;
    FConfigSchemas.Validar = false;
}

QString TZUDaNFSeProviderSiappa::GetDadosOpcExecucao() const
{
    // Any environment code other than 1 gives "T", so an unexpected value never selects "D".
    return Componente().Configuracoes().WebServices().AmbienteCodigo() == 1 ? QStringLiteral("D") : QStringLiteral("T");
}

QString TZUDaNFSeProviderSiappa::SemSegredosProprios(const QString& texto) const
{
    // The pattern covers both spellings of the prefix: it matches "Ws_000_out_token" as well as
    // "ws_001_out_token". A procedure whose number does not start with "00" would need a wider
    // pattern.
    return TZUDaNFSeX::MascararElementos(texto, QStringLiteral("[Ww]s_00[0-9]_out_token"));
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderSiappa, TNFSeW_Siappa, TNFSeR_Siappa)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderSiappa::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceSiappa>(*this, AMetodo);
}

// A line break of a value travels as a character reference, so the town keeps it.
QString TZUDaNFSeProviderSiappa::AjustarQuebraDeLinha(const QString& xml, const QString&)
{
    // The pair CR LF has to be reduced before the lone CR. A value with one CR LF then yields one
    // character reference; with the two steps swapped it would yield two, and the town would see
    // an extra blank line.
    if (xml.trimmed().isEmpty())
        return xml;
    QString s = xml;
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    s.replace(QLatin1Char('\n'), QLatin1String("&#10;"));
    return s;
}

void TZUDaNFSeProviderSiappa::GerarMsgDadosEmitir(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params)
{
    // The generated XML is the whole request: no root and no credentials are added here, unlike in
    // the query and the cancellation. Whatever the town expects around the RPS has to come from
    // the layout writer.
    Response.ArquivoEnvio = Params.Xml;
}

QString TZUDaNFSeProviderSiappa::Credenciais(const char* prefixo, bool token) const
{
    // The result is a run of sibling elements without a common root, so callers insert it into a
    // group of their own. With the prefix "ws_002" it starts with "ws_002_in_prest_insc_seq", then
    // the CNPJ and the password, and ends with "ws_002_in_prest_ws_token" when token is true.
    const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
    const QString p = QString::fromLatin1(prefixo);
    QList<E> l{E::Com(p + QStringLiteral("_in_prest_insc_seq"), e.WSUser), E::Com(p + QStringLiteral("_in_prest_cnpj"), Digitos(e.CNPJ)),
               E::Com(p + QStringLiteral("_in_prest_ws_senha"), e.WSSenha)};
    if (token)
        l << E::Com(p + QStringLiteral("_in_prest_ws_token"), e.WSChaveAutoriz);
    return soap::Montar(l);
}

void TZUDaNFSeProviderSiappa::ProcessarMensagemErros(const XmlNode& RootNode, TNFSeWebserviceResponse& Response, const QString& AListTag,
                                                     const QString& AMessageTag)
{
    // AListTag is used here as the prefix of the field names, not as the name of a list, and
    // AMessageTag is the name of the record. With "ws_001" the status is looked up as
    // "ws_001_out_status_retorno".
    const QByteArray p = AListTag.toLatin1();
    const auto nome = [&](const char* fim) { return QByteArray(p + fim); };
    for (const XmlNode& r : RootNode.childElements()) {
        if (r.localName() != AMessageTag)
            continue;
        // The status falls back in steps. The token reply can come without a status, so a token
        // found in its place counts as success, being something other than "N". If both are empty
        // the record is taken as "N", so a reply that says nothing becomes an error and not a
        // silent success.
        QString status = TextoFilho(r, nome("_out_status_retorno").constData());
        if (status.isEmpty())
            status = TextoFilho(r, nome("_out_token").constData());
        if (status.isEmpty())
            status = QStringLiteral("N");
        if (status != u"N")
            continue;
        TNFSeEventoCollectionItem& i = Response.Erros.New();
        i.Codigo = TextoFilho(r, nome("_out_codigo_retorno").constData());
        i.Descricao = TextoFilho(r, nome("_out_msg_retorno").constData());
    }
}

XmlNode TZUDaNFSeProviderSiappa::Ler(TNFSeWebserviceResponse& Response, XmlDocument& doc, const QString& prefixo, const QString& registro,
                                     bool agrupar)
{
    // An empty reply gets its own code, X201, ahead of the parser, which would otherwise turn it
    // into the X999 of unreadable text.
    if (Response.ArquivoRetorno.trimmed().isEmpty()) {
        AdicionarErro(Response, "X201", QStringLiteral("WebService retornou um XML vazio."));
        Response.Sucesso = false;
        return {};
    }
    try {
        // ProcessarMensagemErros looks at the children of the root. The token reply has the record
        // itself as its outermost element, so agrupar adds a "retorno" root around it and the
        // record becomes a child. A reply wrapped this way must not begin with an XML declaration,
        // which XML allows only at the very start of a document.
        doc = XmlDocument::parse(agrupar ? QStringLiteral("<retorno>") + Response.ArquivoRetorno + QStringLiteral("</retorno>")
                                         : Response.ArquivoRetorno);
    } catch (const std::exception& e) {
        AdicionarErro(Response, "X999", QStringLiteral("Erro de Conexão: ") + QString::fromUtf8(e.what()));
        Response.Sucesso = false;
        return {};
    }
    // The document is the caller's variable and not a local one, so that the node returned here
    // still has its document behind it while the caller reads fields from it.
    const XmlNode raiz = doc.root();
    ProcessarMensagemErros(raiz, Response, prefixo, registro);
    // This is a first verdict, based only on the absence of errors. The callers that find no
    // record set it back to false, and three of them also demand a status or a token.
    Response.Sucesso = Response.Erros.Count() == 0;
    return raiz;
}

void TZUDaNFSeProviderSiappa::TratarRetornoEmitir(TNFSeEmiteResponse& Response)
{
    XmlDocument doc;
    const XmlNode raiz = Ler(Response, doc, QStringLiteral("ws_001"), QStringLiteral("Sdt_ws_001_out_gera_nfse_token"));
    // Ler has already recorded X201 or X999 and cleared Sucesso, so there is nothing to add.
    if (!raiz)
        return;
    const XmlNode r = raiz.childByLocalName(QByteArrayView("Sdt_ws_001_out_gera_nfse_token"));
    // A reply that parses but holds no such record leaves the error list empty, and Ler has then
    // set Sucesso to true. Without this check it would pass as an issued note.
    if (!r) {
        AdicionarErro(Response, "X999", QStringLiteral("Erro de Conexão: Webservice não retornou informações"));
        Response.Sucesso = false;
        return;
    }
    // Success needs an explicit "S" besides an empty error list. ProcessarMensagemErros records an
    // error just for "N" or for nothing at all, so a status such as "P" adds no error and is
    // stopped here.
    Response.Sucesso = Response.Erros.Count() == 0 && TextoFilho(r, "ws_001_out_status_retorno") == u"S";
    Response.NumeroNota = TextoFilho(r, "ws_001_out_nfse_numero");
    Response.Data = dataHora(TextoFilho(r, "ws_001_out_nfse_data_hora"));
    Response.CodigoVerificacao = TextoFilho(r, "ws_001_out_nfse_cod_validacao");
    Response.Link = TextoFilho(r, "ws_001_out_nfse_url_emissao");
    TNotasFiscais& notas = Componente().NotasFiscais();
    // The reply describes one note, so the number, code and link go to the first note of the
    // component. An empty list or an empty number leaves the notes untouched.
    if (Response.Sucesso && !Response.NumeroNota.isEmpty() && notas.Count() > 0) {
        TNFSe& n = notas.Items(0).NFSe();
        n.Numero = Response.NumeroNota;
        n.CodigoVerificacao = Response.CodigoVerificacao;
        n.Link = Response.Link;
    }
}

void TZUDaNFSeProviderSiappa::PrepararConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& Response)
{
    const TInfConsultaNFSe& c = Response.InfConsultaNFSe;
    const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
    // The chain stops at the first thing missing: with neither date nor number, X115 alone is
    // reported. The number comes next, then the service code, the validation code and the
    // credentials.
    if (!c.DataInicial.isValid())
        AdicionarErro(Response, "X115", QStringLiteral("Data Inicial não informada."));
    else if (c.NumeroIniNFSe.isEmpty())
        AdicionarErro(Response, "X108", QStringLiteral("Número da NFSe não informado."));
    else if (c.CodServ.isEmpty())
        AdicionarErro(Response, "X123", QStringLiteral("Código do Serviço não informado."));
    else if (c.CodVerificacao.isEmpty())
        AdicionarErro(Response, "X117", QStringLiteral("Código de Verificação/Validação não informado."));
    else if (e.WSUser.isEmpty())
        AdicionarErro(Response, "X119", QStringLiteral("Emitente.WSUser não informado."));
    else if (e.WSSenha.isEmpty())
        AdicionarErro(Response, "X120", QStringLiteral("Emitente.WSSenha não informada."));
    // Errors recorded before this method ran count too. Leaving here means that no request text is
    // written.
    if (Response.Erros.Count() > 0)
        return;
    Response.Metodo = TMetodo::tmConsultarNFSe;
    // The credentials are already markup, so they go in under an empty element name as Marcacao;
    // as text they would be escaped. The town gets the year and month of the date but not its day:
    // 5 March 2024 is sent as "2024" and "03", with the leading zero kept by "MM".
    Response.ArquivoEnvio = soap::Montar(E::Grupo(
        QStringLiteral("Sdt_ws_003_in_cons_nfse_token"),
        {E::Com({}, Credenciais("ws_003", true), soap::Forma::Marcacao),
         E::Com(QStringLiteral("ws_003_in_nfse_ano"), c.DataInicial.toString(QStringLiteral("yyyy"))),
         E::Com(QStringLiteral("ws_003_in_nfse_mes"), c.DataInicial.toString(QStringLiteral("MM"))),
         E::Com(QStringLiteral("ws_003_in_nfse_numero"), c.NumeroIniNFSe), E::Com(QStringLiteral("ws_003_in_nfse_cod_especie"), QStringLiteral("10")),
         E::Com(QStringLiteral("ws_003_in_nfse_cod_atividade"), c.CodServ),
         E::Com(QStringLiteral("ws_003_in_nfse_cod_validacao"), c.CodVerificacao),
         E::Com(QStringLiteral("ws_003_in_nfse_opcao_envio_e_mail"), QStringLiteral("N")),
         E::Com(QStringLiteral("ws_003_in_opcao_execucao"), GetDadosOpcExecucao())}));
}

void TZUDaNFSeProviderSiappa::TratarRetornoConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& Response)
{
    XmlDocument doc;
    const XmlNode raiz = Ler(Response, doc, QStringLiteral("ws_003"), QStringLiteral("Sdt_ws_003_out_cons_nfse_token"));
    if (!raiz)
        return;
    const QList<XmlNode> registros = raiz.childElements(QStringLiteral("Sdt_ws_003_out_cons_nfse_token"));
    if (registros.isEmpty()) {
        AdicionarErro(Response, "X999", QStringLiteral("Erro de Conexão: Webservice não retornou informações"));
        Response.Sucesso = false;
        return;
    }
    TNotasFiscais& notas = Componente().NotasFiscais();
    // The fields of the response itself are overwritten on each turn, so after records 10 and 11
    // they describe 11. The notes keep the data of each record.
    for (const XmlNode& r : registros) {
        const QString numero = TextoFilho(r, "ws_003_out_nfse_numero");
        // An empty number is not looked up, since it could match a note that has no number yet.
        TNotaFiscal* nota = numero.isEmpty() ? nullptr : notas.FindByNFSe(numero);
        // What the note already holds of its own stays: the stored record fills only what is missing.
        const QString link = nota ? nota->NFSe().Link : QString();
        // Link and code are saved before the load on the next line, because loading the record
        // into the same note can replace them.
        const QString codigo = nota ? nota->NFSe().CodigoVerificacao : QString();
        nota = CarregarXmlNFSe(nota, QString::fromUtf8(XmlDocument::elementToXml(r)));
        Response.NumeroNota = numero;
        Response.Data = dataHora(TextoFilho(r, "ws_003_out_nfse_data_hora"));
        Response.Link = TextoFilho(r, "ws_003_out_nfse_url_emissao");
        if (!nota)
            continue;
        TNFSe& n = nota->NFSe();
        if (n.Numero.isEmpty())
            n.Numero = numero;
        n.Link = link.isEmpty() ? Response.Link : link;
        n.CodigoVerificacao = codigo.isEmpty() ? TextoFilho(r, "ws_003_out_nfse_cod_validacao") : codigo;
        const bool cancelada = TextoFilho(r, "ws_003_out_msg_retorno").contains(QStringLiteral("nfs-e de teste está cancelada"));
        // Both status fields are set for each loaded record, cancelled or not, so a note queried
        // again does not keep an older state.
        n.StatusRps = cancelada ? TStatusRPS::srCancelado : TStatusRPS::srNormal;
        n.SituacaoNfse = cancelada ? TStatusNFSe::snCancelado : TStatusNFSe::snNormal;
    }
}

void TZUDaNFSeProviderSiappa::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    const TInfCancelamento& c = Response.InfCancelamento;
    const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
    // These are the checks of the query, made on the cancellation data: one error at a time, in
    // the same order, with X122 in place of X115 for the date.
    if (!c.DataEmissaoNFSe.isValid())
        AdicionarErro(Response, "X122", QStringLiteral("Data Emissão da NFSe não informada."));
    else if (c.NumeroNFSe.isEmpty())
        AdicionarErro(Response, "X108", QStringLiteral("Número da NFSe não informado."));
    else if (c.CodServ.isEmpty())
        AdicionarErro(Response, "X123", QStringLiteral("Código do Serviço não informado."));
    else if (c.CodVerificacao.isEmpty())
        AdicionarErro(Response, "X117", QStringLiteral("Código de Verificação/Validação não informado."));
    else if (e.WSUser.isEmpty())
        AdicionarErro(Response, "X119", QStringLiteral("Emitente.WSUser não informado."));
    else if (e.WSSenha.isEmpty())
        AdicionarErro(Response, "X120", QStringLiteral("Emitente.WSSenha não informada."));
    if (Response.Erros.Count() > 0)
        return;
    // The request is laid out like the query's, with the prefix "ws_002" and the issue date
    // supplying year and month. It has no e-mail option.
    Response.ArquivoEnvio = soap::Montar(E::Grupo(
        QStringLiteral("Sdt_ws_002_in_canc_nfse_token"),
        {E::Com({}, Credenciais("ws_002", true), soap::Forma::Marcacao),
         E::Com(QStringLiteral("ws_002_in_nfse_ano"), c.DataEmissaoNFSe.toString(QStringLiteral("yyyy"))),
         E::Com(QStringLiteral("ws_002_in_nfse_mes"), c.DataEmissaoNFSe.toString(QStringLiteral("MM"))),
         E::Com(QStringLiteral("ws_002_in_nfse_numero"), c.NumeroNFSe), E::Com(QStringLiteral("ws_002_in_nfse_cod_especie"), QStringLiteral("10")),
         E::Com(QStringLiteral("ws_002_in_nfse_cod_atividade"), c.CodServ),
         E::Com(QStringLiteral("ws_002_in_nfse_cod_validacao"), c.CodVerificacao),
         E::Com(QStringLiteral("ws_002_in_opcao_execucao"), GetDadosOpcExecucao())}));
}

void TZUDaNFSeProviderSiappa::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    XmlDocument doc;
    const XmlNode raiz = Ler(Response, doc, QStringLiteral("ws_002"), QStringLiteral("Sdt_ws_002_out_canc_nfse_token"));
    if (!raiz)
        return;
    const XmlNode r = raiz.childByLocalName(QByteArrayView("Sdt_ws_002_out_canc_nfse_token"));
    if (!r) {
        AdicionarErro(Response, "X999", QStringLiteral("Erro de Conexão: Webservice não retornou informações"));
        Response.Sucesso = false;
        return;
    }
    Response.Sucesso = Response.Erros.Count() == 0 && TextoFilho(r, "ws_002_out_status_retorno") == u"S";
    Response.RetCancelamento.MsgCanc = TextoFilho(r, "ws_002_out_msg_retorno");
    // No date is read from the reply, so a successful cancellation gets today's date on this
    // machine at 00:00. On a refusal DataHora is left as it was, while the message is kept in both
    // cases.
    if (Response.Sucesso)
        Response.RetCancelamento.DataHora = QDateTime(QDate::currentDate(), QTime(0, 0));
}

void TZUDaNFSeProviderSiappa::PrepararGerarToken(TNFSeGerarTokenResponse& Response)
{
    const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
    if (e.WSUser.isEmpty())
        AdicionarErro(Response, "X119", QStringLiteral("Emitente.WSUser não informado."));
    else if (e.WSSenha.isEmpty())
        AdicionarErro(Response, "X120", QStringLiteral("Emitente.WSSenha não informada."));
    if (Response.Erros.Count() > 0)
        return;
    // No token is sent, as this is the request that obtains one. The prefix is "Ws_000" with a
    // capital, unlike the other procedures, and the reply is read with the same spelling, so the
    // case has to be kept.
    Response.ArquivoEnvio = soap::Montar(QList<E>{E::Com(QStringLiteral("Ws_000_in_prest_insc_seq"), e.WSUser),
                                                  E::Com(QStringLiteral("Ws_000_in_prest_cnpj"), Digitos(e.CNPJ)),
                                                  E::Com(QStringLiteral("Ws_000_in_prest_ws_senha"), e.WSSenha),
                                                  E::Com(QStringLiteral("Ws_000_in_opc_execucao"), GetDadosOpcExecucao())});
}

void TZUDaNFSeProviderSiappa::TratarRetornoGerarToken(TNFSeGerarTokenResponse& Response)
{
    XmlDocument doc;
    // The last argument asks for the extra root, which makes the ExecuteResponse element a child
    // that both the error reader and the lookup below can find.
    const XmlNode raiz = Ler(Response, doc, QStringLiteral("Ws_000"), QStringLiteral("ws_gera_token.ExecuteResponse"), true);
    if (!raiz)
        return;
    const XmlNode r = raiz.childByLocalName(QByteArrayView("ws_gera_token.ExecuteResponse"));
    if (!r) {
        AdicionarErro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
        Response.Sucesso = false;
        return;
    }
    Response.Token = TextoFilho(r, "Ws_000_out_token");
    // This date comes without seconds, as in "05/03/2024 14:30". The default format of dataHora
    // expects seconds and would give an invalid date.
    Response.DataExpiracao = dataHora(TextoFilho(r, "Ws_000_out_data_expiracao"), "dd/MM/yyyy HH:mm");
    Response.Sucesso = Response.Erros.Count() == 0 && !Response.Token.isEmpty();
}

} // namespace kiv::fiscal::nfse
