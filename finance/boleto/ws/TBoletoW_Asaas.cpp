/*
 * Exchanges boleto charges with the Asaas API: the client side turns a title and an operation into
 * a JSON request, the reader side turns the reply into return records. GerarDados sets the URL,
 * checks the title and, for a new charge, finds or creates the payer through a separate exchange
 * on the same FHTTPSend before it writes the payment. That exchange needs the key header, so
 * GerarHeader must have run first. Replies reach LerRetorno for one title or LerListaRetorno for a
 * page of charges, and both use lerPagamento to read a full charge.
 */
#include "TBoletoW_Asaas.h"

#include "TBoletoWSJson.h"
#include "finance/boleto/TZUDaBoleto.h"
#include "platform/text/Json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUrl>

#include <cstdlib>

namespace kiv::finance::boleto {

using platform::Decimal;

namespace {

const char* kHostApi = "https://api.asaas.com";
const char* kHostSandbox = "https://sandbox.asaas.com/api";
const QString kSemId = QStringLiteral("Id Asaas não informado na propriedade Nosso Número Correspondente");

// Empty text is a parse error as well, so callers test for it first. Valid JSON that is not an
// object, such as an array, gives an empty object, whose lookups then yield empty values.
QJsonObject objetoJson(const QString& texto)
{
    QJsonParseError erro{};
    const QJsonDocument doc = QJsonDocument::fromJson(texto.toUtf8(), &erro);
    if (erro.error != QJsonParseError::NoError)
        throw EZUDaBoletoWSRetAsaasException(erro.errorString());
    return doc.object();
}

// "YYYY-MM-DD"; empty or "0" is no date; anything else fails the reading.
QDate dataLida(const QJsonValue& v)
{
    // A number is written without decimals or exponent, so a numeric 0 becomes "0" and counts as
    // no date just like the text; null or a missing field becomes empty.
    const QString t = v.isDouble() ? QString::number(v.toDouble(), 'f', 0) : v.toString().trimmed();
    if (t.isEmpty() || t == QLatin1String("0"))
        return {};
    // Only the first ten characters count, so "2024-05-31T10:00:00" reads as 31 May 2024, while
    // "2024-02-30" is refused.
    const QDate d = QDate::fromString(t.left(10), Qt::ISODate);
    if (!d.isValid())
        throw EZUDaBoletoWSRetAsaasException(QStringLiteral("Data inválida: ") + t);
    return d;
}

Decimal valor(const QJsonValue& v) { return Decimal::fromDouble(v.toDouble(), 4); }

} // namespace

TBoletoW_Asaas::TBoletoW_Asaas(TBoletoWS& ABoletoWS) : TBoletoWSREST(ABoletoWS)
{
    FPAccept = QStringLiteral("application/json");
    // The base class may have no token client, hence the test.
    if (FOAuth) {
        FOAuth->AuthorizationType = TpAuthorizationType::atApiKey;
        FOAuth->ExigirClientSecret = false;
    }
}

void TBoletoW_Asaas::DefinirTipoConteudo() { FPContentType = QStringLiteral("application/json"); }

void TBoletoW_Asaas::GerarHeader()
{
    DefinirTipoConteudo();
    const QString chave = Boleto().Cedente().CedenteWS.KeyUser.trimmed();
    if (chave.isEmpty())
        throw EZUDaBoletoWSAsaasException(QStringLiteral("Chave de API (KeyUser) não informada"));
    // Registered with the log before it enters a header, because ExecutarRequisicao logs the
    // header lines at the debug level.
    FBoletoWS.Log().Segredo(chave);
    FPKeyUser = QStringLiteral("access_token: ") + chave;
}

void TBoletoW_Asaas::DefinirAutorizacao()
{
    // The key goes once, in FPKeyUser; a second copy would only be one more place to leak it.
    FPAuthorization.clear();
}

// Empty when there is no current title, which the caller treats like a title without an id.
QString TBoletoW_Asaas::id() const { return FTitulo ? FTitulo->NossoNumeroCorrespondente.trimmed() : QString(); }

// Runs from GerarDados when there is a boleto, and again from Enviar, so it must give the same
// result twice. The first run makes a missing charge id fail while the request is still being
// built.
void TBoletoW_Asaas::DefinirURL()
{
    FPURL->URLProducao = QLatin1String(kHostApi) + QStringLiteral("/v3");
    FPURL->URLHomologacao = QLatin1String(kHostSandbox) + QStringLiteral("/v3");
    FPURL->URLSandBox = FPURL->URLHomologacao;
    const TOperacao op = Operacao();
    switch (op) {
    case TOperacao::tpInclui:
        FMetodoHTTP = TMetodoHTTP::htPOST;
        FPURL->SetPathURI(QStringLiteral("/payments"));
        return;
    case TOperacao::tpConsulta: {
        const TZUDaBoletoWSFiltroConsulta& f = Boleto().Configuracoes().WebService.Filtro;
        TBoletoWSPares q{{QStringLiteral("billingType"), QStringLiteral("BOLETO")}};
        // The first page is requested without an offset; a continuation index above 0 is passed on
        // as it stands.
        if (f.indiceContinuidade > 0)
            q.append({QStringLiteral("offset"), QString::number(static_cast<qint64>(f.indiceContinuidade))});
        q.append({QStringLiteral("limit"), QStringLiteral("100")});
        const std::pair<const TZUDaDataPeriodo*, const char*> periodos[] = {
            {&f.dataVencimento, "dueDate"}, {&f.dataMovimento, "paymentDate"}, {&f.dataRegistro, "dateCreated"}};
        // The start date alone decides whether a period is sent, so DataFinal must be set along
        // with it. A dataVencimento from 1 to 31 May adds dueDate[ge] with the first day and
        // dueDate[le] with the last.
        for (const auto& [p, nome] : periodos)
            if (p->DataInicio.isValid()) {
                q.append({QLatin1String(nome) + QStringLiteral("[ge]"), DataISO(p->DataInicio)});
                q.append({QLatin1String(nome) + QStringLiteral("[le]"), DataISO(p->DataFinal)});
            }
        FMetodoHTTP = TMetodoHTTP::htGET;
        FPURL->SetPathURI(QStringLiteral("/payments"), q);
        return;
    }
    case TOperacao::tpAltera:
    case TOperacao::tpBaixa:
    case TOperacao::tpCancelar:
    case TOperacao::tpConsultaDetalhe:
    case TOperacao::tpPIXConsultar: {
        // "0" is the placeholder GerarDados writes for a missing id. Without this test the request
        // would be aimed at a charge that does not exist, or at the whole collection.
        if (id().isEmpty() || id() == QLatin1String("0"))
            throw EZUDaBoletoWSAsaasException(kSemId);
        // Percent-encoding keeps the id a single path segment: a slash inside it becomes %2F.
        const QString caminho = QStringLiteral("/payments/") + QString::fromLatin1(QUrl::toPercentEncoding(id()));
        // A change is sent as PUT, both forms of cancellation as DELETE, and the two queries as
        // GET.
        FMetodoHTTP = op == TOperacao::tpAltera                                              ? TMetodoHTTP::htPUT
                      : op == TOperacao::tpBaixa || op == TOperacao::tpCancelar ? TMetodoHTTP::htDELETE
                                                                                             : TMetodoHTTP::htGET;
        FPURL->SetPathURI(op == TOperacao::tpPIXConsultar ? caminho + QStringLiteral("/billingInfo") : caminho);
        return;
    }
    // Other operations leave the method and path as they were; GerarDados refuses three of them
    // itself right after this call.
    default:
        return;
    }
}

// Finds the payer's customer id by document, or creates the customer when the search gives none.
// The result is empty when neither step yields an id. It uses FPKeyUser and FPContentType, so
// GerarHeader must come first.
QString TBoletoW_Asaas::ObterCodigoCliente(const TZUDaTitulo& titulo)
{
    const TZUDaSacado& s = titulo.Sacado;
    // A URL object of its own leaves FPURL alone, which DefinirURL has already pointed at the
    // payment.
    TZUDaBoletoWebServiceURL u(*FDFeSSL);
    u.URLProducao = QLatin1String(kHostApi) + QStringLiteral("/v3");
    u.URLHomologacao = u.URLSandBox = QLatin1String(kHostSandbox) + QStringLiteral("/v3");
    u.SetPathURI(QStringLiteral("/customers"));
    const QString url = u.GetURL();
    u.SetPathURI(QStringLiteral("/customers"), {{QStringLiteral("cpfCnpj"), s.CNPJCPF}});
    const QString consulta = u.GetURL();
    TBoletoWSHttp& h = *FHTTPSend;
    // Called before each of the two requests, because the first leaves its headers and reply
    // settings in the shared FHTTPSend.
    auto preparar = [&] {
        ConfigurarCertificadoHTTP();
        ConfigurarProxy();
        h.Headers = QStringList{FPKeyUser};
        h.Timeout = FDFeSSL->TimeOut;
        h.MimeType = FPContentType;
        h.Document.clear();
    };
    DoLog(QStringLiteral("Comando Enviar: ") + ClassName(), TNivelLog::logSimples);
    // The payer's document only at the debug level.
    DoLog(QStringLiteral("Comando Enviar: ") + consulta, TNivelLog::logParanoico);
    preparar();
    QString cliente;
    // Anything but a 200 with a body leaves cliente empty, as does an empty "data" list, and leads
    // on to the creation below.
    if (h.HTTPMethod("GET", consulta) && h.ResultCode == 200 && !h.Resposta.isEmpty()) {
        const QString resposta = TextoDaResposta(h.Resposta);
        DoLog(QStringLiteral("Retorno Envio: ") + resposta, TNivelLog::logParanoico);
        const QJsonArray dados = objetoJson(resposta).value(QStringLiteral("data")).toArray();
        // When several customers share the document, the first one listed is taken.
        if (!dados.isEmpty())
            cliente = platform::jsonText(dados.first().toObject().value(QStringLiteral("id")));
    }
    if (!cliente.isEmpty())
        return cliente;
    TBoletoWSJsonObjeto o;
    o.Add(QStringLiteral("name"), s.NomeSacado);
    QString documento;
    // Drops punctuation but keeps letters, since a CNPJ may contain them: "12.abc.345/01de-35"
    // becomes "12ABC34501DE35".
    for (const QChar c : s.CNPJCPF)
        if (c.isLetterOrNumber())
            documento += c.toUpper();
    o.Add(QStringLiteral("cpfCnpj"), documento);
    o.Add(QStringLiteral("email"), s.Email);
    o.Add(QStringLiteral("phone"), s.Fone);
    o.Add(QStringLiteral("address"), s.Logradouro);
    o.Add(QStringLiteral("addressNumber"), s.Numero);
    o.Add(QStringLiteral("complement"), s.Complemento);
    o.Add(QStringLiteral("province"), s.Bairro);
    o.Add(QStringLiteral("postalCode"), SoDigitos(s.CEP));
    preparar();
    // Must follow preparar, which empties Document.
    h.Document = o.toJson();
    DoLog(QStringLiteral("Comando Enviar: ") + o.toString(), TNivelLog::logParanoico);
    if (h.HTTPMethod("POST", url) && h.ResultCode == 200 && !h.Resposta.isEmpty()) {
        const QString resposta = TextoDaResposta(h.Resposta);
        DoLog(QStringLiteral("Retorno Envio: ") + resposta, TNivelLog::logParanoico);
        cliente = platform::jsonText(objetoJson(resposta).value(QStringLiteral("id")));
    }
    return cliente;
}

// Writes a body for inclusion and change only; other accepted operations return early and
// FPDadosMsg stays empty, as GerarRemessa left it. It also normalises fields of the title itself,
// so the caller's object may change.
void TBoletoW_Asaas::GerarDados()
{
    if (FBoleto)
        DefinirURL();
    const TOperacao op = Operacao();
    if (op == TOperacao::tpPIXCriar || op == TOperacao::tpPIXCancelar || op == TOperacao::tpTicket)
        throw EZUDaBoletoWSException(OperacaoNaoImplementada(ClassName(), op));
    if ((op != TOperacao::tpInclui && op != TOperacao::tpAltera) || !FTitulo)
        return;
    TZUDaTitulo& t = *FTitulo;
    TBoletoWSJsonObjeto o;
    if (op == TOperacao::tpInclui) {
        // The setter may reformat the number, so the test below looks at the result and ignores
        // its length: "0" and "00000000" pass, while "00120" leaves "12" and is refused. The zeros
        // are removed from a copy, not from the title.
        if (t.NossoNumero.isEmpty())
            t.setNossoNumero(QStringLiteral("0"));
        // The charge gets its number from the API: the title must carry none of its own.
        if (t.NossoNumero.isEmpty() || QString(t.NossoNumero).remove(QLatin1Char('0')).size() > 0)
            throw EZUDaBoletoWSException(QStringLiteral("Campo NossoNumero é inválido obrigatoriamente deve ser informado valor 0!"));
    } else {
        // An empty id becomes "0" so that one comparison covers both forms of a missing one.
        if (t.NossoNumeroCorrespondente.isEmpty())
            t.NossoNumeroCorrespondente = QStringLiteral("0");
        if (t.NossoNumeroCorrespondente == QLatin1String("0"))
            throw EZUDaBoletoWSException(kSemId);
    }
    // The default is stored in the title and feeds the day count below. addMonths stops at the
    // month's end: a due date of 31 January 2024 gives 29 February, that is 29 days.
    if (!t.DataBaixa.isValid())
        t.DataBaixa = t.Vencimento().addMonths(1);
    // Checked before the customer is looked up, so a refused title sends nothing.
    using D = TZUDaTipoDesconto;
    if (t.TipoDesconto != D::tdNaoConcederDesconto && t.TipoDesconto != D::tdValorFixoAteDataInformada
        && t.TipoDesconto != D::tdPercentualAteDataInformada)
        throw EZUDaBoletoWSAsaasException(QStringLiteral("Tipo de Desconto não permitido"));
    // A new charge refers to its payer, which may cost one or two requests here; a change names
    // the existing charge instead.
    if (op == TOperacao::tpInclui)
        o.Add(QStringLiteral("customer"), ObterCodigoCliente(t));
    else
        o.Add(QStringLiteral("id"), t.NossoNumeroCorrespondente);
    o.Add(QStringLiteral("billingType"), QStringLiteral("BOLETO"));
    o.Add(QStringLiteral("value"), t.ValorDocumento());
    o.Add(QStringLiteral("dueDate"), DataISO(t.Vencimento()));
    // Trimmed before the cut, so blank lines at the start do not use up the 500 characters.
    o.Add(QStringLiteral("description"), t.Mensagem.join(QStringLiteral("\r\n")).trimmed().left(500));
    // Counted in days from the due date: 10 May with DataBaixa on 25 May gives 15.
    o.Add(QStringLiteral("daysAfterDueDateToRegistrationCancellation"), std::abs(t.Vencimento().daysTo(t.DataBaixa)));
    o.Add(QStringLiteral("externalReference"), t.SeuNumero.trimmed());
    if (t.TipoDesconto != D::tdNaoConcederDesconto) {
        TBoletoWSJsonObjeto d;
        d.Add(QStringLiteral("value"), t.ValorDesconto);
        // The API takes a number of days, not a date: due on 20 May with the discount valid until
        // 15 May gives 5. The difference is negative there, hence abs.
        d.Add(QStringLiteral("dueDateLimitDays"), std::abs(t.Vencimento().daysTo(t.DataDesconto)));
        // The check above has let through just two discount types, so whatever is not fixed is a
        // percentage.
        d.Add(QStringLiteral("type"), t.TipoDesconto == D::tdValorFixoAteDataInformada ? QStringLiteral("FIXED") : QStringLiteral("PERCENTAGE"));
        o.Add(QStringLiteral("discount"), d);
    }
    // PercentualMulta also carries the amount when MultaValorFixo is set: 2 is sent as FIXED or as
    // PERCENTAGE. With zero the "fine" object is left out.
    if (t.PercentualMulta > 0) {
        TBoletoWSJsonObjeto m;
        m.Add(QStringLiteral("value"), t.PercentualMulta);
        m.Add(QStringLiteral("type"), t.MultaValorFixo ? QStringLiteral("FIXED") : QStringLiteral("PERCENTAGE"));
        o.Add(QStringLiteral("fine"), m);
    }
    // Zero leaves the "interest" object out, just as with the fine.
    if (t.ValorMoraJuros > 0) {
        TBoletoWSJsonObjeto j;
        j.Add(QStringLiteral("value"), t.ValorMoraJuros);
        o.Add(QStringLiteral("interest"), j);
    }
    FPDadosMsg = o.toString();
}

// The base Enviar does not call GerarHeader, so the key header is rebuilt here. A missing key
// therefore throws before ExecutarEnvio starts.
bool TBoletoW_Asaas::Enviar()
{
    GerarHeader();
    return TBoletoWSREST::Enviar();
}

// Ignores letter case and falls back to "99" for any status not listed, an empty one included. A
// deleted charge reaches it as "REFUNDED", the text lerPagamento puts in place of the status.
QString TRetornoEnvio_Asaas::RetornaCodigoOcorrencia(const QString& situacao)
{
    const QString s = situacao.toUpper();
    if (s == QLatin1String("PENDING") || s == QLatin1String("OVERDUE"))
        return QStringLiteral("02");
    if (s == QLatin1String("CONFIRMED"))
        return QStringLiteral("06");
    if (s == QLatin1String("REFUNDED"))
        return QStringLiteral("09");
    return QStringLiteral("99");
}

// Fills one record from a full charge, for the detail query and for each entry of a list; lista
// adds the registration date, taken from the creation date. A malformed date throws and leaves the
// remaining fields unread.
void TRetornoEnvio_Asaas::lerPagamento(const QJsonObject& o, TZUDaBoletoRetornoWS& retorno, bool lista) const
{
    TZUDaBoletoIDBoleto& id = retorno.DadosRet.IDBoleto;
    TZUDaBoletoTituloRet& t = retorno.DadosRet.TituloRet;
    id.IDBoleto = t.NossoNumeroCorrespondente = platform::jsonText(o.value(QStringLiteral("id")));
    t.DataDocumento = dataLida(o.value(QStringLiteral("dateCreated")));
    if (lista)
        t.DataRegistro = t.DataDocumento;
    t.CodigoCliente = platform::jsonText(o.value(QStringLiteral("customer")));
    id.NossoNum = t.NossoNumero = platform::jsonText(o.value(QStringLiteral("nossoNumero")));
    id.URLPDF = t.URL = platform::jsonText(o.value(QStringLiteral("bankSlipUrl")));
    t.SeuNumero = platform::jsonText(o.value(QStringLiteral("externalReference")));
    t.Vencimento = dataLida(o.value(QStringLiteral("dueDate")));
    t.ValorDocumento = valor(o.value(QStringLiteral("originalValue")));
    // originalValue may be null or absent and then reads as zero: with value 150 the document
    // amount becomes 150.
    if (t.ValorDocumento == Decimal())
        t.ValorDocumento = valor(o.value(QStringLiteral("value")));
    t.ValorAtual = valor(o.value(QStringLiteral("value")));
    t.ValorPago = valor(o.value(QStringLiteral("value")));
    t.ValorRecebido = valor(o.value(QStringLiteral("netValue")));
    // The chained lookups need no checks, since a missing "fine" gives an empty object and then 0.
    const double multa = o.value(QStringLiteral("fine")).toObject().value(QStringLiteral("value")).toDouble();
    if (multa > 0) {
        t.ValorMulta = Decimal::fromDouble(multa, 4);
    } else {
        // Both fields are reset so that a reused record keeps no fine from an earlier reading.
        t.PercentualMulta = 0;
        t.ValorMulta = Decimal();
    }
    const double juros = o.value(QStringLiteral("interest")).toObject().value(QStringLiteral("value")).toDouble();
    t.ValorMoraJuros = juros > 0 ? Decimal::fromDouble(juros, 4) : Decimal();
    // The code follows the same test as the amount, so a zero amount is always paired with
    // cjIsento.
    t.CodigoMoraJuros = juros > 0 ? TZUDaCodigoJuros::cjValorDia : TZUDaCodigoJuros::cjIsento;
    const QJsonObject desconto = o.value(QStringLiteral("discount")).toObject();
    t.ValorDesconto = valor(desconto.value(QStringLiteral("value")));
    const QString tipo = desconto.value(QStringLiteral("type")).toString();
    if (tipo == QLatin1String("FIXED")) {
        t.CodigoDesconto = TZUDaCodigoDesconto::cdValorFixo;
    } else if (tipo == QLatin1String("PERCENTAGE")) {
        t.CodigoDesconto = TZUDaCodigoDesconto::cdPercentual;
    } else {
        // Without a known type the amount read above is dropped, so no discount stays in the
        // record while its code says there is none.
        t.ValorDesconto = Decimal();
        t.CodigoDesconto = TZUDaCodigoDesconto::cdSemDesconto;
    }
    // The deletion flag outranks the status: a deleted charge still marked "PENDING" is stored as
    // "REFUNDED" and gets "09" rather than "02".
    t.EstadoTituloCobranca = o.value(QStringLiteral("deleted")).toBool() ? QStringLiteral("REFUNDED") : platform::jsonText(o.value(QStringLiteral("status")));
    t.CodigoEstadoTituloCobranca = RetornaCodigoOcorrencia(t.EstadoTituloCobranca);
    t.DataCredito = dataLida(o.value(QStringLiteral("clientPaymentDate")));
}

// Copies one title's reply into its return record. True means that the reply was read, not that
// the charge was accepted: an empty reply and one with rejections both return true, so the caller
// has to look at HTTPResultCode and ListaRejeicao.
bool TRetornoEnvio_Asaas::LerRetorno(TZUDaBoletoRetornoWS& retorno)
{
    const TOperacao op = FZUDaBoleto.Configuracoes().WebService.Operacao;
    retorno.HTTPResultCode = HTTPResultCode;
    retorno.JSONEnvio = FEnvWS;
    retorno.Header.Operacao = op;
    if (FRetWS.isEmpty())
        return true;
    // Parsed before the try block, so malformed text leaves as an exception instead of returning
    // false.
    const QJsonObject o = objetoJson(FRetWS);
    try {
        retorno.JSON = FRetWS;
        // Each entry of "errors" becomes one rejection; "message" is used whenever its key is
        // present, otherwise "description". If no entry was found the reading goes on to the
        // switch.
        if (HTTPResultCode >= 400)
            for (const QJsonValue& v : o.value(QStringLiteral("errors")).toArray()) {
                const QJsonObject e = v.toObject();
                TZUDaBoletoRejeicao& r = retorno.CriarRejeicaoLista();
                r.Codigo = platform::jsonText(e.value(QStringLiteral("code")));
                r.Mensagem = e.contains(QStringLiteral("message")) ? platform::jsonText(e.value(QStringLiteral("message")))
                                                                   : platform::jsonText(e.value(QStringLiteral("description")));
            }
        if (retorno.ListaRejeicao().Count() > 0)
            return true;
        TZUDaBoletoIDBoleto& id = retorno.DadosRet.IDBoleto;
        TZUDaBoletoTituloRet& t = retorno.DadosRet.TituloRet;
        switch (op) {
        case TOperacao::tpInclui:
        case TOperacao::tpAltera: {
            t.SeuNumero = platform::jsonText(o.value(QStringLiteral("externalReference")));
            id.IDBoleto = t.NossoNumeroCorrespondente = platform::jsonText(o.value(QStringLiteral("id")));
            t.DataDocumento = dataLida(o.value(QStringLiteral("dateCreated")));
            t.CodigoCliente = platform::jsonText(o.value(QStringLiteral("customer")));
            t.ValorDocumento = valor(o.value(QStringLiteral("value")));
            // Undoes the join made in GerarDados and accepts a bare line feed too: "a\r\nb" and
            // "a\nb" both give two lines.
            t.Mensagem = platform::jsonText(o.value(QStringLiteral("description"))).split(QRegularExpression(QStringLiteral("\r?\n")));
            t.Vencimento = dataLida(o.value(QStringLiteral("dueDate")));
            id.NossoNum = t.NossoNumero = platform::jsonText(o.value(QStringLiteral("nossoNumero")));
            id.URLPDF = t.URL = platform::jsonText(o.value(QStringLiteral("bankSlipUrl")));
            // The title is set by TRetornoEnvioREST::RetornoEnvio. Bar code and typed line are
            // computed from it here, the bar code first because the line is derived from it.
            if (FZUDaTitulo) {
                try {
                    const TZUDaBanco& banco = FZUDaBoleto.Banco();
                    id.CodBarras = t.CodBarras = banco.BancoClass().MontarCodigoBarras(*FZUDaTitulo);
                    id.LinhaDig = t.LinhaDig = banco.ConverterCodigoBarrasITF25ParaLinhaDigitavel(t.CodBarras);
                } catch (const EZUDaBoleto&) {
                    // The charge is registered; the user still has its URL.
                    id.CodBarras = t.CodBarras = QString();
                }
            }
            break;
        }
        case TOperacao::tpBaixa:
        case TOperacao::tpCancelar:
            // The outcome is stored as text: "-1" when the reply confirms the deletion, "0" when
            // the flag is false or missing.
            retorno.DadosRet.ControleNegocial.Retorno = o.value(QStringLiteral("deleted")).toBool() ? QStringLiteral("-1") : QStringLiteral("0");
            retorno.DadosRet.ControleNegocial.CodRetorno = QString::number(HTTPResultCode);
            id.IDBoleto = t.NossoNumeroCorrespondente = platform::jsonText(o.value(QStringLiteral("id")));
            break;
        case TOperacao::tpConsultaDetalhe:
            lerPagamento(o, retorno, false);
            break;
        case TOperacao::tpPIXConsultar: {
            const QJsonValue pix = o.value(QStringLiteral("pix"));
            // The payload is stored in both fields; a null or missing "pix" leaves them as they
            // were.
            if (pix.isObject())
                t.UrlPix = t.EMV = platform::jsonText(pix.toObject().value(QStringLiteral("payload")));
            const QJsonValue boleto = o.value(QStringLiteral("bankSlip"));
            if (boleto.isObject()) {
                const QJsonObject bs = boleto.toObject();
                // Each key is tested first, so one that is absent keeps the value already in the
                // record instead of blanking it.
                if (bs.contains(QStringLiteral("nossoNumero")))
                    id.NossoNum = t.NossoNumero = platform::jsonText(bs.value(QStringLiteral("nossoNumero")));
                if (bs.contains(QStringLiteral("barCode")))
                    id.CodBarras = t.CodBarras = platform::jsonText(bs.value(QStringLiteral("barCode")));
                if (bs.contains(QStringLiteral("identificationField")))
                    id.LinhaDig = t.LinhaDig = platform::jsonText(bs.value(QStringLiteral("identificationField")));
                if (bs.contains(QStringLiteral("bankSlipUrl")))
                    id.URLPDF = t.URL = platform::jsonText(bs.value(QStringLiteral("bankSlipUrl")));
            }
            break;
        }
        default:
            throw EZUDaBoletoWSRetAsaasException(QStringLiteral("TipoOperacao não mapeada para ") + ClassName());
        }
    } catch (const EZUDaBoleto&) {
        return false;
    }
    return true;
}

// Reads a page of charges into the boleto's return list. The first record is created before the
// reply is looked at, so status, request and any rejection have a place even when the reply is
// empty.
bool TRetornoEnvio_Asaas::LerListaRetorno()
{
    TZUDaBoletoRetornoWS& primeiro = FZUDaBoleto.CriarRetornoWebNaLista();
    primeiro.HTTPResultCode = HTTPResultCode;
    primeiro.JSONEnvio = FEnvWS;
    primeiro.Header.Operacao = FZUDaBoleto.Configuracoes().WebService.Operacao;
    if (FRetWS.isEmpty())
        return true;
    try {
        const QJsonObject o = objetoJson(FRetWS);
        primeiro.JSON = FRetWS;
        if (HTTPResultCode >= 400) {
            const QString mensagem = platform::jsonText(o.value(QStringLiteral("message")));
            const QString descricao = platform::jsonText(o.value(QStringLiteral("description")));
            // Error fields are read from the top level here, so a failed query gives at most one
            // rejection, and none when both texts are empty.
            if (!mensagem.isEmpty() || !descricao.isEmpty()) {
                TZUDaBoletoRejeicao& r = primeiro.CriarRejeicaoLista();
                r.Codigo = platform::jsonText(o.value(QStringLiteral("codigo")));
                r.Versao = platform::jsonText(o.value(QStringLiteral("parametro")));
                r.Mensagem = o.contains(QStringLiteral("message")) ? mensagem : descricao;
            }
        }
        if (primeiro.ListaRejeicao().Count() > 0)
            return true;
        if (o.value(QStringLiteral("hasMore")).toBool()) {
            primeiro.indicadorContinuidade = true;
            primeiro.proximoIndice = (o.value(QStringLiteral("offset")).toInt() + 1) * o.value(QStringLiteral("limit")).toInt();
        } else {
            primeiro.indicadorContinuidade = false;
            primeiro.proximoIndice = 0;
        }
        // The first charge reuses the record created above: three charges give three records, and
        // an empty page still leaves one.
        bool usarPrimeiro = true;
        for (const QJsonValue& v : o.value(QStringLiteral("data")).toArray()) {
            TZUDaBoletoRetornoWS& r = usarPrimeiro ? primeiro : FZUDaBoleto.CriarRetornoWebNaLista();
            usarPrimeiro = false;
            // Later records get the status and operation only; request and reply text stay in the
            // first one, which stands for the whole page.
            r.HTTPResultCode = HTTPResultCode;
            r.Header.Operacao = primeiro.Header.Operacao;
            lerPagamento(v.toObject(), r, true);
        }
    } catch (const EZUDaBoleto&) {
        // Records filled before the failing charge stay in the boleto's list, so false does not
        // mean that the list is empty.
        return false;
    }
    return true;
}

} // namespace kiv::finance::boleto
