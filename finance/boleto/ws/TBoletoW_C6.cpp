/*
 * Builds the requests for C6 Bank's boleto API and reads its JSON replies. For one title,
 * GerarDados first has the URL set, which also rejects operations this class does not handle, then
 * picks the HTTP method and writes a body for a registration or a change; cancelling and querying
 * send none. Registration is validated before its body is built, and the discount, interest and
 * fine builders serve both bodies. On the way back, LerRetorno records either a rejection or the
 * title's data, using the configured operation to decide how much of the reply to read.
 */
#include "TBoletoW_C6.h"

#include "finance/boleto/TZUDaBoleto.h"
#include "fiscal/base/TZUDaValidador.h"
#include "platform/text/Numbers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

namespace kiv::finance::boleto {

using platform::Decimal;

namespace {

const QString kProducao = QStringLiteral("https://baas-api.c6bank.info");
const QString kSandbox = QStringLiteral("https://baas-api-sandbox.c6bank.info");

// The distance in whole days, whichever date comes first: the 15th and the 20th give 5 in both
// orders. QDate::daysTo yields 0 when either date is invalid, so a missing date gives 0 here.
qint64 dias(const QDate& de, const QDate& ate) { return qAbs(de.daysTo(ate)); }

// Accepts ASCII letters and digits only. The test below 128 is needed because
// QChar::isLetterOrNumber also accepts accented letters such as "ã". An empty text passes, so the
// caller has to test for that itself.
bool letrasOuDigitos(const QString& texto)
{
    for (const QChar c : texto)
        if (!(c.unicode() < 128 && c.isLetterOrNumber()))
            return false;
    return true;
}

} // namespace

// The token endpoint lives on the same two hosts as the slips, so production and sandbox each pair
// with their own token address.
TBoletoW_C6::TBoletoW_C6(TBoletoWS& ABoletoWS) : TBoletoWSRESTCertificado(ABoletoWS)
{
    FPAccept = QStringLiteral("application/json");
    FOAuth->URL().URLProducao = kProducao;
    FOAuth->URL().URLHomologacao = kSandbox;
    FOAuth->URL().SetPathURI(QStringLiteral("/v1/auth"));
    FOAuth->Payload = true;
}

// Client-credentials grant sent as form fields, with the client id and secret in the parameters
// themselves.
void TBoletoW_C6::MontarParamsOAuth()
{
    FParamsOAuth = FormularioCodificado({{QStringLiteral("client_id"), FOAuth->ClientID()},
                                         {QStringLiteral("client_secret"), FOAuth->ClientSecret()},
                                         {QStringLiteral("grant_type"), QStringLiteral("client_credentials")}});
}

void TBoletoW_C6::DefinirAutorizacao() { FPAuthorization = AutorizacaoBearer(); }

void TBoletoW_C6::DefinirTipoConteudo() { FPContentType = QStringLiteral("application/json"); }

void TBoletoW_C6::GerarHeader()
{
    // Cleared first so that headers from an earlier request are not carried into this one.
    ClearHeaderParams();
    DefinirTipoConteudo();
    AddHeaderParam(QStringLiteral("partner-software-name"), QStringLiteral("RazidizURIr"));
}

// Registration posts to the collection root; the other supported operations address one slip by
// the bank's id, with "/cancel" appended for both write-off and cancellation. It throws before any
// path is set when the operation is unsupported or the id is blank, and GerarDados relies on that.
void TBoletoW_C6::DefinirURL()
{
    FPURL->URLProducao = kProducao + QStringLiteral("/v1/bank_slips");
    FPURL->URLHomologacao = kSandbox + QStringLiteral("/v1/bank_slips");
    const TOperacao op = Operacao();
    if (op == TOperacao::tpInclui) {
        FPURL->SetPathURI(QStringLiteral("/"));
        return;
    }
    // This list and the switch in GerarDados go together: an operation added here without a case
    // there would be sent as a GET with no body.
    if (op != TOperacao::tpAltera && op != TOperacao::tpBaixa && op != TOperacao::tpCancelar && op != TOperacao::tpConsultaDetalhe)
        throw EZUDaBoletoWSException(OperacaoNaoImplementada(ClassName(), op));
    const QString chave = FTitulo ? FTitulo->NossoNumeroCorrespondente : QString();
    // Without the bank's id the request would address the collection itself.
    if (chave.trimmed().isEmpty())
        throw EZUDaBoletoWSException(QStringLiteral("Não foi informado o ID do Boleto em Titulo.NossoNumeroCorrespondente"));
    // Encoding keeps the id within one path segment: an id "a/b" becomes "a%2Fb" instead of adding
    // a level to the path.
    const QString caminho = QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(chave));
    FPURL->SetPathURI(op == TOperacao::tpBaixa || op == TOperacao::tpCancelar ? caminho + QStringLiteral("/cancel") : caminho);
}

void TBoletoW_C6::GerarDados()
{
    // Emptied up front because the cancel and query branches never assign a body; text from a
    // previous request would otherwise go out with them.
    FPDadosMsg.clear();
    // Must run before the switch. Without a title it throws for every operation but registration,
    // which is why the change branch can call CorpoAlteracao without a null check.
    DefinirURL();
    switch (Operacao()) {
    case TOperacao::tpInclui:
        FMetodoHTTP = TMetodoHTTP::htPOST;
        // Registration is the one operation that gets past DefinirURL without a title; in that
        // case the body stays empty.
        if (FTitulo) {
            ValidarInclusao();
            FPDadosMsg = CorpoInclusao();
        }
        break;
    case TOperacao::tpAltera:
        FMetodoHTTP = TMetodoHTTP::htPUT;
        FPDadosMsg = CorpoAlteracao();
        break;
    case TOperacao::tpBaixa:
    case TOperacao::tpCancelar:
        FMetodoHTTP = TMetodoHTTP::htPUT;
        break;
    default:
        FMetodoHTTP = TMetodoHTTP::htGET;
        break;
    }
}

// Throws on the first field that fails, so nothing is built from a bad title. It needs a non-null
// title, and it may also write to it: an empty NossoNumero is replaced by "0".
void TBoletoW_C6::ValidarInclusao()
{
    TZUDaTitulo& t = *FTitulo;
    if (t.SeuNumero.isEmpty() || t.SeuNumero.size() > 10 || !letrasOuDigitos(t.SeuNumero))
        throw EZUDaBoletoWSException(QStringLiteral("Campo SeuNumero [a-zA-Z0-9] é inválido min. 1 max. 10!"));
    // The default has to be filled in before the check below, which would refuse an empty number.
    if (t.GetNossoNumero().isEmpty())
        t.setNossoNumero(QStringLiteral("0"));
    const QString nosso = t.GetNossoNumero();
    const int n = Boleto().Banco().BancoClass().TamanhoMaximoNossoNum;
    // Two spellings of "no number yet" are accepted: a single "0", or zeros filling the bank's
    // full length. With a maximum length of 10, "0" and "0000000000" pass while "00" is refused.
    if (nosso != QLatin1String("0") && nosso != QString(n, QLatin1Char('0')))
        throw EZUDaBoletoWSException(QStringLiteral("Campo NossoNumero é inválido obrigatóriamente deve ser informado valor 0!"));
    if (t.Carteira.trimmed() != QLatin1String("15"))
        throw EZUDaBoletoWSException(
            QStringLiteral("Campo Carteira é inválido obrigatóriamente deve ser informado valor 15. Não previsto outra carteira na API!"));
    const QString documento = LetrasEDigitos(t.Sacado.CNPJCPF);
    // The fiscal validators return an error text, so an empty result means the document is valid.
    // The length chooses the check: 11 characters for a CPF, 14 for a CNPJ.
    if (documento.size() == 11 && !fiscal::ValidarCPF(documento).isEmpty())
        throw EZUDaBoletoWSException(QStringLiteral("Campo CNPJCPF (CPF) do Pagador é inválido!"));
    if (documento.size() == 14 && !fiscal::ValidarCNPJ(documento).isEmpty())
        throw EZUDaBoletoWSException(QStringLiteral("Campo CNPJCPF (CNPJ) do Pagador é inválido!"));
    // Cut to 200 exactly as in CorpoInclusao, so the address checked is the address sent. An empty
    // e-mail is allowed and is then left out of the body.
    const QString email = t.Sacado.Email.left(200);
    if (!email.isEmpty() && !fiscal::ValidarEmails(email).isEmpty())
        throw EZUDaBoletoWSException(QStringLiteral("Campo Email do Pagador é inválido!"));
}

// True when at least one of the three tiers has a positive value. Both bodies test this before
// calling Desconto, so the discount object is never sent without a tier.
bool TBoletoW_C6::TemDesconto() const
{
    const TZUDaTitulo& t = *FTitulo;
    return t.ValorDesconto > Decimal() || t.ValorDesconto2 > Decimal() || t.ValorDesconto3 > Decimal();
}

TBoletoWSJsonObjeto TBoletoW_C6::Desconto() const
{
    const TZUDaTitulo& t = *FTitulo;
    TBoletoWSJsonObjeto d;
    // One type covers all three tiers, taken from the first discount code: "V" for a fixed amount,
    // "P" for anything else.
    d.Add(QStringLiteral("discount_type"), t.CodigoDesconto == TZUDaCodigoDesconto::cdValorFixo ? QStringLiteral("V") : QStringLiteral("P"));
    const struct {
        const char* nome;
        Decimal valor;
        QDate dia;
    } faixas[] = {{"first", t.ValorDesconto, t.DataDesconto}, {"second", t.ValorDesconto2, t.DataDesconto2}, {"third", t.ValorDesconto3, t.DataDesconto3}};
    // Tiers without a positive value are skipped, and each keeps its own name: with only the
    // second filled, the object holds "second" and no "first". The deadline is sent as a number of
    // days from the due date, so a discount dated the 15th on a title due the 20th goes as 5.
    for (const auto& f : faixas)
        if (f.valor > Decimal()) {
            TBoletoWSJsonObjeto x;
            x.Add(QStringLiteral("value"), f.valor).Add(QStringLiteral("dead_line"), dias(f.dia, t.Vencimento()));
            d.Add(QString::fromLatin1(f.nome), x);
        }
    return d;
}

// Reduces four ways of stating interest to two: a fixed amount per day ("V") or a percentage per
// month ("P"). Daily amounts and monthly rates already fit and pass unchanged.
TBoletoWSJsonObjeto TBoletoW_C6::Juros() const
{
    const TZUDaTitulo& t = *FTitulo;
    const Decimal v = t.ValorMoraJuros;
    Decimal valor;
    switch (t.CodigoMoraJuros) {
    case TZUDaCodigoJuros::cjValorDia:
    case TZUDaCodigoJuros::cjTaxaMensal:
        valor = v;
        break;
    case TZUDaCodigoJuros::cjValorMensal:
        // A monthly amount is spread over a 30-day month, with ten decimals kept: 45.00 a month
        // becomes 1.5 a day.
        valor = Decimal::divide(v, Decimal(30), 10);
        break;
    case TZUDaCodigoJuros::cjTaxaDiaria:
        // A daily rate is turned into a monthly one over 30 days and rounded half-even to two
        // decimals: 0.033 gives 0.99, and 0.0335 gives 1.005, which rounds to 1.00.
        valor = (v * Decimal(30)).round(2, platform::RoundingMode::HalfEven);
        break;
    default:
        break;
    }
    const bool taxa = t.CodigoMoraJuros == TZUDaCodigoJuros::cjTaxaMensal || t.CodigoMoraJuros == TZUDaCodigoJuros::cjTaxaDiaria;
    TBoletoWSJsonObjeto j;
    j.Add(QStringLiteral("type"), taxa ? QStringLiteral("P") : QStringLiteral("V"))
        .Add(QStringLiteral("value"), valor)
        .Add(QStringLiteral("dead_line"), t.DataMoraJuros.isValid() ? dias(t.DataMoraJuros, t.Vencimento()) : 1);
    return j;
}

TBoletoWSJsonObjeto TBoletoW_C6::Multa() const
{
    const TZUDaTitulo& t = *FTitulo;
    TBoletoWSJsonObjeto m;
    // PercentualMulta carries the figure in both cases; MultaValorFixo decides whether it is sent
    // as an amount or as a percentage.
    m.Add(QStringLiteral("type"), t.MultaValorFixo ? QStringLiteral("V") : QStringLiteral("P"))
        .Add(QStringLiteral("value"), t.PercentualMulta)
        .Add(QStringLiteral("dead_line"), t.DataMulta.isValid() ? dias(t.DataMulta, t.Vencimento()) : 1);
    return m;
}

// Expects ValidarInclusao to have passed. Optional blocks are added only when they hold something,
// so a title without discount, interest, fine or e-mail has no such keys in its body.
QString TBoletoW_C6::CorpoInclusao()
{
    const TZUDaTitulo& t = *FTitulo;
    TBoletoWSJsonObjeto o;
    o.Add(QStringLiteral("external_reference_id"), t.SeuNumero)
        .Add(QStringLiteral("amount"), t.ValorDocumento())
        .Add(QStringLiteral("due_date"), DataISO(t.Vencimento()));
    // The test looks at all message lines, but only the first is sent, cut to 80 characters and
    // then trimmed.
    if (!t.Mensagem.join(QLatin1Char('\n')).trimmed().isEmpty())
        o.Add(QStringLiteral("instructions"), QStringList{t.Mensagem.value(0).left(80).trimmed()});
    if (TemDesconto())
        o.Add(QStringLiteral("discount"), Desconto());
    if (t.ValorMoraJuros > 0)
        o.Add(QStringLiteral("interest"), Juros());
    if (t.PercentualMulta > 0)
        o.Add(QStringLiteral("fine"), Multa());
    const TZUDaSacado& s = t.Sacado;
    TBoletoWSJsonObjeto endereco;
    // Address and name texts are trimmed before being cut, so leading blanks do not use up the
    // limited length.
    endereco.Add(QStringLiteral("street"), s.Logradouro.trimmed().left(40))
        .Add(QStringLiteral("number"), platform::longOrZero(s.Numero))
        .Add(QStringLiteral("complement"), s.Complemento.trimmed().left(24))
        .Add(QStringLiteral("city"), s.Cidade.trimmed().left(40))
        .Add(QStringLiteral("state"), s.UF.trimmed().toUpper())
        .Add(QStringLiteral("zip_code"), SoDigitos(s.CEP).left(8));
    TBoletoWSJsonObjeto pagador;
    pagador.Add(QStringLiteral("name"), s.NomeSacado.trimmed().left(33))
        .Add(QStringLiteral("tax_id"), LetrasEDigitos(s.CNPJCPF))
        .Add(QStringLiteral("address"), endereco);
    const QString email = s.Email.left(200);
    if (!email.isEmpty())
        pagador.Add(QStringLiteral("email"), email);
    o.Add(QStringLiteral("payer"), pagador);
    return o.toString();
}

// Sends just the field named by the title's original occurrence, not the whole title. Interest,
// fine and discount are included only when positive; otherwise, and for other occurrences, the
// object has no fields.
QString TBoletoW_C6::CorpoAlteracao() const
{
    const TZUDaTitulo& t = *FTitulo;
    TBoletoWSJsonObjeto o;
    switch (t.OcorrenciaOriginal.Tipo) {
    case TZUDaTipoOcorrencia::toRemessaAlterarVencimento:
        o.Add(QStringLiteral("due_date"), DataISO(t.Vencimento()));
        break;
    case TZUDaTipoOcorrencia::toRemessaAlterarValorTitulo:
        o.Add(QStringLiteral("amount"), t.ValorDocumento());
        break;
    case TZUDaTipoOcorrencia::toRemessaAlterarJurosMora:
        if (t.ValorMoraJuros > 0)
            o.Add(QStringLiteral("interest"), Juros());
        break;
    case TZUDaTipoOcorrencia::toRemessaAlterarMulta:
        if (t.PercentualMulta > 0)
            o.Add(QStringLiteral("fine"), Multa());
        break;
    case TZUDaTipoOcorrencia::toRemessaAlterarDesconto:
        if (TemDesconto())
            o.Add(QStringLiteral("discount"), Desconto());
        break;
    default:
        break;
    }
    return o.toString();
}

// ---- reader ----

bool TRetornoEnvio_C6::LerRetorno(TZUDaBoletoRetornoWS& r)
{
    // True means the reply could be read, not that the bank accepted the request: a recorded
    // rejection and an empty body also return true. Text that is not JSON throws, because parsing
    // happens outside the try block, while a standard exception raised when filling the fields
    // gives false.
    const TOperacao op = FZUDaBoleto.Configuracoes().WebService.Operacao;
    // Recorded before the body is looked at, so the status code, the sent text and the operation
    // are available even when the reply is empty.
    r.HTTPResultCode = HTTPResultCode;
    r.JSONEnvio = FEnvWS;
    r.Header.Operacao = op;
    if (FRetWS.isEmpty())
        return true;
    QJsonParseError erro{};
    const QJsonDocument d = QJsonDocument::fromJson(FRetWS.toUtf8(), &erro);
    if (erro.error != QJsonParseError::NoError)
        throw EZUDaBoletoWSException(QStringLiteral("Retorno inválido do banco: ") + erro.errorString());
    const QJsonObject o = d.object();
    r.JSON = QString::fromUtf8(d.toJson(QJsonDocument::Compact));
    try {
        // The HTTP code has to be tested as well, since "status" is also an ordinary field of a
        // slip, read further down as its collection state.
        if (HTTPResultCode >= 400 && o.contains(QStringLiteral("status"))) {
            TZUDaBoletoRejeicao& j = r.CriarRejeicaoLista();
            j.Codigo = TextoJson(o.value(QStringLiteral("status")));
            j.Versao = QStringLiteral("Correlation_id:") + TextoJson(o.value(QStringLiteral("correlation_id")));
            j.Mensagem = o.value(QStringLiteral("title")).toString();
            j.Campo = o.value(QStringLiteral("type")).toString();
            j.Ocorrencia = o.value(QStringLiteral("detail")).toString();
        }
        // After a rejection there is no slip to read, and replies to write-off and cancellation
        // are not read for title data either.
        if (r.ListaRejeicao().Count() > 0 || (op != TOperacao::tpInclui && op != TOperacao::tpAltera && op != TOperacao::tpConsultaDetalhe))
            return true;
        TZUDaBoletoIDBoleto& id = r.DadosRet.IDBoleto;
        TZUDaBoletoTituloRet& t = r.DadosRet.TituloRet;
        // Bar code, typeable line and both numbers are stored twice, in the slip's id block and in
        // the title, and the two copies must stay equal.
        id.CodBarras = SoDigitos(o.value(QStringLiteral("bar_code")).toString());
        t.CodBarras = id.CodBarras;
        id.LinhaDig = SoDigitos(o.value(QStringLiteral("digitable_line")).toString());
        t.LinhaDig = id.LinhaDig;
        id.NossoNum = TextoJson(o.value(QStringLiteral("our_number")));
        t.NossoNumero = id.NossoNum;
        id.IDBoleto = TextoJson(o.value(QStringLiteral("id")));
        // The bank's id lands in NossoNumeroCorrespondente, the same field DefinirURL needs on the
        // title for later changes, cancellation and queries.
        t.NossoNumeroCorrespondente = id.IDBoleto;
        t.Carteira = TextoJson(o.value(QStringLiteral("billing_scheme")));
        // Only scheme "3" means the bank issues the slip; any other value, or none, counts as
        // issued by the client.
        t.ResponsavelPelaEmissao = t.Carteira == QLatin1String("3") ? TZUDaResponEmissao::tbBancoEmite : TZUDaResponEmissao::tbCliEmite;
        t.Vencimento = DataAnoMesDia(o.value(QStringLiteral("due_date")).toString());
        t.SeuNumero.clear();
        // A registration reply is read up to this point; amounts, payments, charges and payer are
        // filled for a change or a detail query only.
        if (op == TOperacao::tpInclui)
            return true;
        t.ValorDocumento = ValorJson(o.value(QStringLiteral("amount")));
        t.ValorAtual = t.ValorDocumento;
        const QJsonValue pagamentos = o.value(QStringLiteral("payments"));
        if (pagamentos.isArray() && !pagamentos.toArray().isEmpty()) {
            // Only the first payment is used, and its single date fills the credit, write-off and
            // movement dates alike. With no payments these fields are left untouched.
            const QJsonObject p = pagamentos.toArray().first().toObject();
            t.DataCredito = DataAnoMesDia(p.value(QStringLiteral("date")).toString());
            t.DataBaixa = t.DataCredito;
            t.DataMovimento = t.DataCredito;
            t.ValorPago = ValorJson(p.value(QStringLiteral("amount")));
            t.ValorRecebido = t.ValorPago;
        }
        t.DataRegistro = DataAnoMesDia(o.value(QStringLiteral("emission_date")).toString());
        t.EstadoTituloCobranca = o.value(QStringLiteral("status")).toString();
        // Turns a number of days back into a date counted from the due date, so Vencimento must
        // already be set: due on 10 March with 5 days gives 15 March. A missing "dead_line" counts
        // as 0 and yields the due date itself.
        const auto apos = [&t](const QJsonObject& x) { return t.Vencimento.addDays(x.value(QStringLiteral("dead_line")).toInt()); };
        if (o.value(QStringLiteral("interest")).isObject()) {
            const QJsonObject j = o.value(QStringLiteral("interest")).toObject();
            const QString tipo = j.value(QStringLiteral("type")).toString();
            if (tipo == QLatin1String("P")) {
                t.CodigoMoraJuros = TZUDaCodigoJuros::cjTaxaMensal;
                t.ValorMoraJuros = ValorJson(j.value(QStringLiteral("value"))).truncate(0);
                t.DataMoraJuros = apos(j);
            } else if (tipo == QLatin1String("V")) {
                t.CodigoMoraJuros = TZUDaCodigoJuros::cjValorMensal;
                t.ValorMoraJuros = ValorJson(j.value(QStringLiteral("value")));
                t.DataMoraJuros = apos(j);
            } else {
                // An interest object of an unknown type is recorded as exempt with a zero value,
                // whereas a reply without the object leaves the interest fields as they were.
                t.CodigoMoraJuros = TZUDaCodigoJuros::cjIsento;
                t.ValorMoraJuros = Decimal();
            }
        }
        if (o.value(QStringLiteral("fine")).isObject()) {
            const QJsonObject m = o.value(QStringLiteral("fine")).toObject();
            const QString tipo = m.value(QStringLiteral("type")).toString();
            if (tipo == QLatin1String("P") || tipo == QLatin1String("V")) {
                t.PercentualMulta = ValorJson(m.value(QStringLiteral("value")));
                t.MultaValorFixo = tipo == QLatin1String("V");
                // A fixed fine is stored in both PercentualMulta and ValorMulta; for a percentage,
                // ValorMulta is not touched.
                if (t.MultaValorFixo)
                    t.ValorMulta = ValorJson(m.value(QStringLiteral("value")));
                t.DataMulta = apos(m);
            } else {
                t.PercentualMulta = 0;
                t.ValorMulta = Decimal();
                t.MultaValorFixo = false;
            }
        }
        if (o.value(QStringLiteral("discount")).isObject()) {
            const QJsonObject ds = o.value(QStringLiteral("discount")).toObject();
            const QJsonObject primeiro = ds.value(QStringLiteral("first")).toObject();
            t.CodigoDesconto = primeiro.value(QStringLiteral("discount_type")).toString() == QLatin1String("V") ? TZUDaCodigoDesconto::cdValorFixo
                                                                                                              : TZUDaCodigoDesconto::cdPercentual;
            t.ValorDesconto = ValorJson(primeiro.value(QStringLiteral("value")));
            t.DataDesconto = apos(primeiro);
            // The second and third tiers are optional, and their fields change only when the reply
            // carries the matching object.
            if (ds.value(QStringLiteral("second")).isObject()) {
                const QJsonObject x = ds.value(QStringLiteral("second")).toObject();
                t.ValorDesconto2 = ValorJson(x.value(QStringLiteral("value")));
                t.DataDesconto2 = apos(x);
            }
            if (ds.value(QStringLiteral("third")).isObject()) {
                const QJsonObject x = ds.value(QStringLiteral("third")).toObject();
                t.ValorDesconto3 = ValorJson(x.value(QStringLiteral("value")));
                t.DataDesconto3 = apos(x);
            }
        }
        if (o.value(QStringLiteral("payer")).isObject()) {
            const QJsonObject p = o.value(QStringLiteral("payer")).toObject();
            // A missing address becomes an empty object, so its fields come out blank instead of
            // failing.
            const QJsonObject e = p.value(QStringLiteral("address")).toObject();
            TZUDaBoletoSacadoRet& s = t.Sacado;
            s.NomeSacado = p.value(QStringLiteral("name")).toString();
            s.Cidade = e.value(QStringLiteral("city")).toString();
            s.UF = e.value(QStringLiteral("state")).toString();
            s.CEP = TextoJson(e.value(QStringLiteral("zip_code")));
            s.Numero = TextoJson(e.value(QStringLiteral("number")));
            s.Logradouro = e.value(QStringLiteral("street")).toString();
            s.Bairro.clear();
            s.CNPJCPF = TextoJson(p.value(QStringLiteral("tax_id")));
            s.Email = p.value(QStringLiteral("email")).toString();
        }
        return true;
    } catch (const std::exception&) {
        // Fields assigned before the exception keep their values, so on false the result may be
        // partly filled.
        return false;
    }
}

} // namespace kiv::finance::boleto
