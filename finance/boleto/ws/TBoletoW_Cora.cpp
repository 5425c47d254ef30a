/*
 * Registers, cancels and queries invoices through a JSON API and turns the replies into title
 * records. GerarDados first has DefinirURL choose the address and refuse unsupported operations,
 * then picks the HTTP method and, for a registration, takes the body from CorpoInclusao;
 * GerarHeader adds the idempotency line. These steps share the current title in FTitulo and the
 * operation set in the configuration. Replies come in through LerRetorno for a single title or
 * LerListaRetorno for a page of them. In both, false means the text could not be read, while a
 * refusal by the bank returns true and leaves a rejection in the record. Money travels as whole
 * cents and is converted at this border.
 */
#include "TBoletoW_Cora.h"

#include "finance/boleto/TZUDaBoleto.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>

namespace kiv::finance::boleto {

using platform::Decimal;

namespace {

const QString kHostProducao = QStringLiteral("https://matls-clients.api.cora.com.br");
const QString kHostStage = QStringLiteral("https://matls-clients.api.stage.cora.com.br");

// Rounds before truncating, so a fraction of a cent is not simply cut off: 10.50 gives 1050, and
// 10.999 becomes 1099.9 and then 1100.
qint64 centavos(const Decimal& valor) { return (valor * Decimal(100)).round(0).truncToInt64(); }

// The way back from cents: 1050 gives 10.5. The quotient is worked out to four decimal places.
Decimal deCentavos(const QJsonValue& v) { return Decimal::divide(ValorJson(v), Decimal(100), 4); }

// A member that is absent or is not a string reaches the parser as empty text, because toString()
// returns an empty string for it.
QDate lerData(const QJsonValue& v) { return DataAnoMesDia(v.toString()); }

// Upper or lower case makes no difference here. A status other than the three known ones, an empty
// one included, gets "99", so the caller receives a code in every case.
QString codigoEstado(const QString& status)
{
    const QString s = status.toUpper();
    if (s == QLatin1String("OPEN"))
        return QStringLiteral("01");
    if (s == QLatin1String("PAID"))
        return QStringLiteral("06");
    if (s == QLatin1String("CANCELLED"))
        return QStringLiteral("09");
    return QStringLiteral("99");
}

// Stops a list query whose period is incomplete. The field name is used twice in the text: with
// isbAberto and dataVencimento it asks for "dataVencimento.DataInicio e dataVencimento.DataFinal".
// Being noreturn, it lets the caller go straight on to use the dates.
[[noreturn]] void faltaData(const char* situacao, const char* campo)
{
    throw EZUDaBoletoWSException(QStringLiteral("Para consulta %1, utilizar no filtro:\r\n%2.DataInicio e %2.DataFinal")
                                     .arg(QLatin1String(situacao), QLatin1String(campo)));
}

} // namespace

// The token is asked from the same two hosts as the invoices, but at "/token" directly under the
// host; the "/v2" prefix is added in DefinirURL for the invoice calls alone.
TBoletoW_Cora::TBoletoW_Cora(TBoletoWS& ABoletoWS) : TBoletoWSRESTCertificado(ABoletoWS)
{
    FPAccept = QStringLiteral("application/json");
    FOAuth->URL().URLProducao = kHostProducao;
    FOAuth->URL().URLHomologacao = kHostStage;
    FOAuth->URL().SetPathURI(QStringLiteral("/token"));
    FOAuth->Payload = true;
}

// A version 5 UUID is a hash of the namespace and the data, so equal data give an equal key on any
// machine and nothing has to be stored. A changed due date, value, document number or payer
// document gives another key, and the registration then counts as a new one.
QString TBoletoW_Cora::ChaveRegistro(const TZUDaTitulo& titulo)
{
    // This namespace goes into every key. With another value, a title sent again would get a
    // different key from the one it was first sent with.
    static const QUuid espaco(QStringLiteral("{6f3c1f2e-5a40-4c1b-9a51-2f0d7c3e8b14}"));
    // The "|" keeps neighbouring fields apart: without it, "12" followed by "3" and "1" followed
    // by "23" would give the same data. The ISO date and the two fixed decimals keep the text
    // independent of locale and of how the value was entered.
    const QByteArray dados = ChaveIdempotencia(titulo) + '|' + titulo.NumeroDocumento.toUtf8() + '|'
                             + titulo.Vencimento().toString(Qt::ISODate).toUtf8() + '|'
                             + titulo.ValorDocumento().toFixed(2).toUtf8() + '|' + SoDigitos(titulo.Sacado.CNPJCPF).toUtf8();
    return QUuid::createUuidV5(espaco, dados).toString(QUuid::WithoutBraces).toUpper();
}

void TBoletoW_Cora::ObterTokenOAuth(QString& AToken)
{
    // The client certificate identifies the shop: no Authorization line on the token request.
    FOAuth->AuthorizationType = TpAuthorizationType::atNoAuth;
    TBoletoWSRESTCertificado::ObterTokenOAuth(AToken);
}

// The form holds only the client id and the grant type, so the demand for a client secret is
// switched off.
void TBoletoW_Cora::MontarParamsOAuth()
{
    FOAuth->ExigirClientSecret = false;
    FParamsOAuth = FormularioCodificado({{QStringLiteral("client_id"), FOAuth->ClientID()},
                                         {QStringLiteral("grant_type"), QStringLiteral("client_credentials")}});
}

void TBoletoW_Cora::DefinirAutorizacao() { FPAuthorization = AutorizacaoBearer(); }

void TBoletoW_Cora::DefinirTipoConteudo() { FPContentType = QStringLiteral("application/json"); }

void TBoletoW_Cora::GerarHeader()
{
    DefinirTipoConteudo();
    // Cleared on each call, so the key of an earlier registration does not travel with a later
    // query or cancellation. It is filled again only for a registration that has a title.
    FPIdentificador.clear();
    if (FTitulo) {
        FPKeyUser.clear();
        if (Operacao() == TOperacao::tpInclui)
            FPIdentificador = QStringLiteral("Idempotency-Key: ") + ChaveRegistro(*FTitulo);
    }
}

// Sets both hosts and then the path for the current operation. It throws for an operation without
// a path, for a missing invoice id and for an incomplete period, so a request that lacks its key
// data ends here.
void TBoletoW_Cora::DefinirURL()
{
    FPURL->URLProducao = kHostProducao + QStringLiteral("/v2");
    FPURL->URLHomologacao = kHostStage + QStringLiteral("/v2");
    // This is the "id" that LerRetorno stores in NossoNumeroCorrespondente after a registration;
    // the title must still carry it when it is cancelled or queried. Without a title the id is
    // empty, and the operations that need it throw.
    const QString fatura = FTitulo ? FTitulo->NossoNumeroCorrespondente.trimmed() : QString();
    switch (Operacao()) {
    case TOperacao::tpInclui:
        FPURL->SetPathURI(QStringLiteral("/invoices"));
        break;
    case TOperacao::tpBaixa:
    case TOperacao::tpCancelar:
    case TOperacao::tpConsultaDetalhe:
        // Without the invoice's id the request would go to the API itself.
        if (fatura.isEmpty())
            throw EZUDaBoletoWSException(QStringLiteral("Não foi informado o ID da fatura em Titulo.NossoNumeroCorrespondente"));
        // Encoding keeps the id a single path segment: a "/" inside it would become "%2F" instead
        // of starting another segment.
        FPURL->SetPathURI(QStringLiteral("/invoices/") + QString::fromLatin1(QUrl::toPercentEncoding(fatura)));
        break;
    case TOperacao::tpConsulta: {
        const TZUDaBoletoWSFiltroConsulta& f = Boleto().Configuracoes().WebService.Filtro;
        TBoletoWSPares q;
        // Both ends of the period are required; one valid date is not enough. The lambda adds
        // start and end to the query by reference, and the caller then adds the state.
        const auto periodo = [&q](const TZUDaDataPeriodo& p, const char* situacao, const char* campo) {
            if (!p.DataInicio.isValid() || !p.DataFinal.isValid())
                faltaData(situacao, campo);
            q << std::pair{QStringLiteral("start"), DataISO(p.DataInicio)} << std::pair{QStringLiteral("end"), DataISO(p.DataFinal)};
        };
        switch (f.indicadorSituacao) {
        case TZUDaIndicadorSituacaoBoleto::isbAberto:
            periodo(f.dataVencimento, "isbAberto", "dataVencimento");
            q.append({QStringLiteral("state"), QStringLiteral("OPEN")});
            break;
        // Paid invoices are searched by the movement period, while the other situations use the
        // due date period. A caller has to fill the filter that belongs to the situation.
        case TZUDaIndicadorSituacaoBoleto::isbBaixado:
            periodo(f.dataMovimento, "isbBaixado", "dataMovimento");
            q.append({QStringLiteral("state"), QStringLiteral("PAID")});
            break;
        case TZUDaIndicadorSituacaoBoleto::isbCancelado:
            periodo(f.dataVencimento, "isbCancelado", "dataVencimento");
            q.append({QStringLiteral("state"), QStringLiteral("CANCELLED")});
            break;
        // Any other situation sends no state, so the due date period alone limits the result. The
        // error text then speaks of isbNenhum, whichever value was set.
        default:
            periodo(f.dataVencimento, "isbNenhum", "dataVencimento");
            break;
        }
        q.append({QStringLiteral("perPage"), QStringLiteral("100")});
        // Pages count from 1: an index of zero or less asks for the first page, and a greater one
        // is sent as it is, so 3 asks for page 3.
        q.append({QStringLiteral("page"), f.indiceContinuidade > 0 ? TextoJson(QJsonValue(f.indiceContinuidade)) : QStringLiteral("1")});
        FPURL->SetPathURI(QStringLiteral("/invoices"), q);
        break;
    }
    default:
        throw EZUDaBoletoWSException(OperacaoNaoImplementada(ClassName(), Operacao()));
    }
}

// The address comes first because DefinirURL may throw, and then neither body nor method has been
// touched for this request.
void TBoletoW_Cora::GerarDados()
{
    DefinirURL();
    // Emptied before the switch, so that a DELETE or GET does not carry the body of an earlier
    // registration. A registration without a title also leaves it empty.
    FPDadosMsg.clear();
    switch (Operacao()) {
    case TOperacao::tpInclui:
        FMetodoHTTP = TMetodoHTTP::htPOST;
        if (FTitulo)
            FPDadosMsg = CorpoInclusao();
        break;
    case TOperacao::tpBaixa:
    case TOperacao::tpCancelar:
        FMetodoHTTP = TMetodoHTTP::htDELETE;
        break;
    // Only the detailed query and the list arrive here, since DefinirURL has already thrown for
    // operations it does not know.
    default:
        FMetodoHTTP = TMetodoHTTP::htGET;
        break;
    }
}

// Builds the registration body from the current title, which must not be null; GerarDados checks
// that before the call. It is not a pure read: the interest code may be written back to the title
// along the way.
QString TBoletoW_Cora::CorpoInclusao()
{
    TZUDaTitulo& t = *FTitulo;
    // The width decides which zeros are accepted. With a width of 10, "0" and "0000000000" pass,
    // while "000" or any number already assigned throws.
    const int n = Boleto().Banco().BancoClass().TamanhoMaximoNossoNum;
    const QString nosso = t.GetNossoNumero();
    // Cora numbers the title itself.
    if (nosso != QLatin1String("0") && nosso != QString(n, QLatin1Char('0')))
        throw EZUDaBoleto(QStringLiteral("Campo NossoNumero é inválido obrigatóriamente deve ser informado valor 0!"));
    const TZUDaSacado& s = t.Sacado;
    const QString documento = LetrasEDigitos(s.CNPJCPF);

    TBoletoWSJsonObjeto corpo;
    if (!t.SeuNumero.trimmed().isEmpty())
        corpo.Add(QStringLiteral("code"), t.SeuNumero.trimmed());
    TBoletoWSJsonObjeto doc;
    // The kind is judged by the length of the cleaned document: eleven characters make a CPF, and
    // any other length, even an empty text, is sent as CNPJ.
    doc.Add(QStringLiteral("identity"), documento).Add(QStringLiteral("type"), documento.size() == 11 ? QStringLiteral("CPF") : QStringLiteral("CNPJ"));
    TBoletoWSJsonObjeto endereco;
    endereco.Add(QStringLiteral("street"), s.Logradouro)
        .Add(QStringLiteral("number"), s.Numero)
        .Add(QStringLiteral("complement"), s.Complemento)
        .Add(QStringLiteral("district"), s.Bairro)
        .Add(QStringLiteral("zip_code"), LetrasEDigitos(s.CEP))
        .Add(QStringLiteral("city"), s.Cidade)
        .Add(QStringLiteral("state"), s.UF);
    TBoletoWSJsonObjeto cliente;
    cliente.Add(QStringLiteral("name"), s.NomeSacado)
        .Add(QStringLiteral("email"), s.Email)
        .Add(QStringLiteral("document"), doc)
        .Add(QStringLiteral("address"), endereco);
    corpo.Add(QStringLiteral("customer"), cliente);

    TBoletoWSJsonObjeto termos;
    termos.Add(QStringLiteral("due_date"), DataISO(t.Vencimento()));
    // A code text already on the title wins. Only when it is empty is it derived from
    // CodigoMoraJuros, and the result stays on the title after the request.
    if (t.ValorMoraJuros > 0) {
        if (t.CodigoMora.isEmpty()) {
            switch (t.CodigoMoraJuros) {
            case TZUDaCodigoJuros::cjValorDia:
                t.setCodigoMora(QStringLiteral("1"));
                break;
            case TZUDaCodigoJuros::cjTaxaMensal:
                t.setCodigoMora(QStringLiteral("2"));
                break;
            case TZUDaCodigoJuros::cjIsento:
                t.setCodigoMora(QStringLiteral("3"));  // the layout refuses it: contradictory title
                break;
            default:
                break;
            }
        }
        bool ok = false;
        // Text that is not a whole number, empty text included, counts as 3. The rate is sent only
        // for codes 1 and 2, so any other code leaves it out.
        int codigo = t.CodigoMora.trimmed().toInt(&ok);
        if (!ok)
            codigo = 3;
        TBoletoWSJsonObjeto juros;
        if (codigo == 1 || codigo == 2)
            juros.Add(QStringLiteral("rate"), t.ValorMoraJuros);
        termos.Add(QStringLiteral("interest"), juros);
    }
    // PercentualMulta holds either an amount or a percentage, and MultaValorFixo says which. A
    // fixed 2.00 goes as amount 200 in cents, a percentage of 2 goes as rate 2. With a valid date
    // but a zero value, neither date nor figure is added.
    if (t.DataMulta.isValid()) {
        TBoletoWSJsonObjeto multa;
        if (t.PercentualMulta > 0) {
            multa.Add(QStringLiteral("date"), DataISO(t.DataMulta));
            if (t.MultaValorFixo)
                multa.Add(QStringLiteral("amount"), centavos(t.PercentualMulta));
            else
                multa.Add(QStringLiteral("rate"), t.PercentualMulta);
        }
        termos.Add(QStringLiteral("fine"), multa);
    }
    // ValorDesconto likewise has two meanings, told apart by TipoDesconto: a fixed 5.00 goes as
    // 500 cents, and 5 percent goes as 5. Other kinds add only the date.
    if (t.DataDesconto.isValid()) {
        TBoletoWSJsonObjeto desconto;
        desconto.Add(QStringLiteral("data"), DataISO(t.DataDesconto));
        if (t.TipoDesconto == TZUDaTipoDesconto::tdValorFixoAteDataInformada)
            desconto.Add(QStringLiteral("type"), QStringLiteral("FIXED")).Add(QStringLiteral("value"), centavos(t.ValorDesconto));
        else if (t.TipoDesconto == TZUDaTipoDesconto::tdPercentualAteDataInformada)
            desconto.Add(QStringLiteral("type"), QStringLiteral("PERCENT")).Add(QStringLiteral("value"), t.ValorDesconto);
        termos.Add(QStringLiteral("discount"), desconto);
    }
    corpo.Add(QStringLiteral("payment_terms"), termos);

    // Each line gets its own line break, the last one too; a title without details gives an empty
    // description.
    QString descricao;
    for (const QString& linha : t.Detalhamento)
        descricao += linha + QStringLiteral("\r\n");
    // The whole title goes as one service, so its amount is the full document value in cents.
    TBoletoWSJsonObjeto servico;
    servico.Add(QStringLiteral("name"), t.NumeroDocumento)
        .Add(QStringLiteral("description"), descricao)
        .Add(QStringLiteral("amount"), centavos(t.ValorDocumento()));
    corpo.Add(QStringLiteral("services"), QList<TBoletoWSJsonObjeto>{servico});
    // The bank slip is always offered; PIX joins it only when the beneficiary's setting asks for
    // it.
    QStringList formas{QStringLiteral("BANK_SLIP")};
    if (Boleto().Cedente().CedenteWS.IndicadorPix)
        formas << QStringLiteral("PIX");
    corpo.Add(QStringLiteral("payment_forms"), formas);
    return corpo.toString();
}

// ---- reader ----

namespace {

// Keeps the last n characters, where the number varies, and does not pad a shorter text: with n =
// 5, "1234567" gives "34567" and "123" stays "123".
QString nossoNumero(const QJsonValue& v, int n)
{
    const QString t = TextoJson(v);
    return t.size() < n ? t : t.right(n);
}

// One rejection in the record is enough for both readers to stop before they fill in title data,
// so this call also decides how the rest of the reply is handled. The last argument is used only
// by the list reader.
void rejeitar(TZUDaBoletoRetornoWS& r, const QString& codigo, const QString& mensagem, const QString& versao = {})
{
    TZUDaBoletoRejeicao& j = r.CriarRejeicaoLista();
    j.Codigo = codigo;
    j.Mensagem = mensagem;
    j.Versao = versao;
}

// Fills the record from one invoice. Missing objects do no harm: toObject() gives an empty object
// for them, so the chained lookups end in empty values. Bar code, digitable line and number are
// stored twice, in IDBoleto and in TituloRet, and the two copies have to stay equal.
void lerDetalhe(const QJsonObject& o, TZUDaBoletoRetornoWS& r, int n)
{
    TZUDaBoletoIDBoleto& id = r.DadosRet.IDBoleto;
    TZUDaBoletoTituloRet& t = r.DadosRet.TituloRet;
    const QJsonObject slip = o.value(QStringLiteral("payment_options")).toObject().value(QStringLiteral("bank_slip")).toObject();
    id.CodBarras = slip.value(QStringLiteral("barcode")).toString();
    id.LinhaDig = slip.value(QStringLiteral("digitable")).toString();
    id.URLPDF = slip.value(QStringLiteral("url")).toString();
    id.NossoNum = nossoNumero(slip.value(QStringLiteral("our_number")), n);
    t.NossoNumeroCorrespondente = TextoJson(o.value(QStringLiteral("id")));
    // A single invoice has no following page, so a caller that loops on this flag stops.
    r.indicadorContinuidade = false;
    t.NossoNumero = id.NossoNum;
    const QJsonObject termos = o.value(QStringLiteral("payment_terms")).toObject();
    t.Vencimento = lerData(termos.value(QStringLiteral("due_date")));
    t.ValorDocumento = deCentavos(o.value(QStringLiteral("total_amount")));
    t.ValorAtual = t.ValorDocumento;
    t.ValorPago = deCentavos(o.value(QStringLiteral("total_paid")));
    const Decimal taxaJuros = ValorJson(o.value(QStringLiteral("interest")).toObject().value(QStringLiteral("rate")));
    if (taxaJuros > Decimal()) {
        t.CodigoMoraJuros = TZUDaCodigoJuros::cjValorDia;
        t.ValorMoraJuros = taxaJuros;
    } else {
        t.CodigoMoraJuros = TZUDaCodigoJuros::cjIsento;
        t.ValorMoraJuros = Decimal();
    }
    const QJsonObject multa = o.value(QStringLiteral("fine")).toObject();
    const Decimal taxaMulta = ValorJson(multa.value(QStringLiteral("rate")));
    const Decimal valorMulta = ValorJson(multa.value(QStringLiteral("amount")));
    // A percentage takes precedence when both figures are present. When neither is above zero, the
    // fine is zeroed and DataMulta is left as it was.
    if (taxaMulta > Decimal()) {
        t.PercentualMulta = taxaMulta;
        t.MultaValorFixo = false;
        t.DataMulta = lerData(multa.value(QStringLiteral("date")));
    } else if (!(valorMulta > Decimal())) {
        t.PercentualMulta = 0;
        t.ValorMulta = Decimal();
        t.MultaValorFixo = false;
    } else {
        t.PercentualMulta = valorMulta;
        t.MultaValorFixo = true;
        t.ValorMulta = valorMulta;
        t.DataMulta = lerData(multa.value(QStringLiteral("date")));
    }
    const QJsonObject desconto = o.value(QStringLiteral("discount")).toObject();
    const QString tipo = desconto.value(QStringLiteral("type")).toString();
    // Only a fixed discount is in cents: 250 becomes 2.5 under FIXED, while 10 under PERCENT stays
    // 10. A missing or unknown type means no discount, and DataDesconto is then not assigned.
    if (tipo == QLatin1String("FIXED")) {
        t.ValorDesconto = deCentavos(desconto.value(QStringLiteral("value")));
        t.CodigoDesconto = TZUDaCodigoDesconto::cdValorFixo;
        t.DataDesconto = lerData(desconto.value(QStringLiteral("data")));
    } else if (tipo == QLatin1String("PERCENT")) {
        t.ValorDesconto = ValorJson(desconto.value(QStringLiteral("value")));
        t.CodigoDesconto = TZUDaCodigoDesconto::cdPercentual;
        t.DataDesconto = lerData(desconto.value(QStringLiteral("data")));
    } else {
        t.ValorDesconto = Decimal();
        t.CodigoDesconto = TZUDaCodigoDesconto::cdSemDesconto;
    }
    t.CodBarras = id.CodBarras;
    t.LinhaDig = id.LinhaDig;
    t.SeuNumero = TextoJson(o.value(QStringLiteral("code")));
    t.DataRegistro = lerData(o.value(QStringLiteral("created_at")));
    // The bank's own word is kept beside the two-digit code, so a status that ends as "99" can
    // still be recognised.
    const QString status = o.value(QStringLiteral("status")).toString();
    t.EstadoTituloCobranca = status;
    t.CodigoEstadoTituloCobranca = codigoEstado(status);
    t.DataMovimento = lerData(o.value(QStringLiteral("occurrence_date")));
    t.DataCredito = t.DataMovimento;
    const QJsonObject cliente = o.value(QStringLiteral("customer")).toObject();
    const QJsonObject endereco = cliente.value(QStringLiteral("address")).toObject();
    t.Sacado.NomeSacado = cliente.value(QStringLiteral("name")).toString();
    t.Sacado.Cidade = endereco.value(QStringLiteral("city")).toString();
    t.Sacado.UF = endereco.value(QStringLiteral("state")).toString();
    t.Sacado.Bairro = endereco.value(QStringLiteral("district")).toString();
    t.Sacado.CEP = TextoJson(endereco.value(QStringLiteral("zip_code")));
    t.Sacado.Numero = TextoJson(endereco.value(QStringLiteral("number")));
    t.Sacado.Logradouro = endereco.value(QStringLiteral("street")).toString();
    t.Sacado.CNPJCPF = TextoJson(cliente.value(QStringLiteral("document")).toObject().value(QStringLiteral("identity")));
    // The write-off date is set only for the two closing states; for an open invoice DataBaixa
    // keeps the value it had.
    if (status == QLatin1String("CANCELLED") || status == QLatin1String("PAID"))
        t.DataBaixa = t.DataMovimento;
}

// The "errors" member, as text: not empty when the bank says what went wrong.
bool temErros(const QJsonObject& o)
{
    const QJsonValue e = o.value(QStringLiteral("errors"));
    if (e.isUndefined() || e.isNull())
        return false;
    if (e.isArray())
        return !e.toArray().isEmpty();
    if (e.isObject())
        return !e.toObject().isEmpty();
    // A plain false also counts as no error, although its text is not empty.
    return !TextoJson(e).isEmpty() && e.toVariant().toString() != QLatin1String("false");
}

} // namespace

// Reads the reply to one title. An empty reply counts as read, with only the HTTP code, the sent
// text and the operation filled in, so a true result does not prove that the bank accepted the
// request: callers must also look at the rejections and the HTTP code.
bool TRetornoEnvio_Cora::LerRetorno(TZUDaBoletoRetornoWS& r)
{
    const TOperacao op = FZUDaBoleto.Configuracoes().WebService.Operacao;
    r.HTTPResultCode = HTTPResultCode;
    r.JSONEnvio = FEnvWS;
    r.Header.Operacao = op;
    if (FRetWS.isEmpty())
        return true;
    try {
        QJsonObject o;
        if (!LerObjetoJson(FRetWS, o))
            return false;
        // Stored in compact form and not as received, so spacing is lost. The comparison with "{}"
        // further down depends on this: "{ }" from the bank also becomes "{}".
        r.JSON = QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
        switch (HTTPResultCode) {
        case 400:
        case 415:
            // Here the errors come as a list, and each entry becomes its own rejection; the 404
            // branch reads one code and message from the top of the object.
            for (const QJsonValue& v : o.value(QStringLiteral("errors")).toArray())
                rejeitar(r, TextoJson(v.toObject().value(QStringLiteral("code"))), v.toObject().value(QStringLiteral("message")).toString());
            break;
        case 422:
            if (op != TOperacao::tpCancelar)
                break;
            [[fallthrough]];
        case 404:
            if (temErros(o))
                rejeitar(r, TextoJson(o.value(QStringLiteral("code"))), o.value(QStringLiteral("message")).toString());
            break;
        default:
            break;
        }
        // A detailed query answered by an empty object has found nothing, whatever the HTTP code,
        // and gets a rejection of its own so that it is not taken for an empty title.
        if (op == TOperacao::tpConsultaDetalhe && r.JSON == QLatin1String("{}"))
            rejeitar(r, QStringLiteral("404"), QStringLiteral("Nenhum registro encontrado"));
        if (r.ListaRejeicao().Count() > 0)
            return true;
        const int n = FZUDaBoleto.Banco().BancoClass().TamanhoMaximoNossoNum;
        // The invoice id is stored in both records because a later cancellation or detailed query
        // takes it from NossoNumeroCorrespondente. The other operations that reach this point,
        // apart from the detailed query, have no title data to read.
        if (op == TOperacao::tpInclui) {
            TZUDaBoletoIDBoleto& id = r.DadosRet.IDBoleto;
            TZUDaBoletoTituloRet& t = r.DadosRet.TituloRet;
            const QJsonObject slip = o.value(QStringLiteral("payment_options")).toObject().value(QStringLiteral("bank_slip")).toObject();
            id.CodBarras = slip.value(QStringLiteral("barcode")).toString();
            id.LinhaDig = slip.value(QStringLiteral("digitable")).toString();
            id.NossoNum = nossoNumero(slip.value(QStringLiteral("our_number")), n);
            id.URLPDF = slip.value(QStringLiteral("url")).toString();
            id.IDBoleto = TextoJson(o.value(QStringLiteral("id")));
            t.NossoNumeroCorrespondente = id.IDBoleto;
            t.CodBarras = id.CodBarras;
            t.LinhaDig = id.LinhaDig;
            t.NossoNumero = id.NossoNum;
            t.SeuNumero = TextoJson(o.value(QStringLiteral("code")));
            t.EMV = o.value(QStringLiteral("pix")).toObject().value(QStringLiteral("emv")).toString();
        } else if (op == TOperacao::tpConsultaDetalhe) {
            lerDetalhe(o, r, n);
        }
        return true;
    } catch (const std::exception&) {
        // Exceptions end here and become false; fields set before the failure remain in the
        // record.
        return false;
    }
}

// The first record is created before anything is checked, so the HTTP code, the sent text and a
// possible rejection have a place even when the reply is empty or lists no invoice.
bool TRetornoEnvio_Cora::LerListaRetorno()
{
    TZUDaBoletoRetornoWS& primeiro = FZUDaBoleto.CriarRetornoWebNaLista();
    primeiro.HTTPResultCode = HTTPResultCode;
    primeiro.JSONEnvio = FEnvWS;
    if (FRetWS.isEmpty())
        return true;
    try {
        QJsonObject o;
        if (!LerObjetoJson(FRetWS, o))
            return false;
        primeiro.JSON = QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
        if ((HTTPResultCode == 400 || HTTPResultCode == 404) && !TextoJson(o.value(QStringLiteral("message"))).isEmpty())
            rejeitar(primeiro, TextoJson(o.value(QStringLiteral("codigo"))), o.value(QStringLiteral("message")).toString(),
                     o.value(QStringLiteral("parametro")).toString());
        if (primeiro.ListaRejeicao().Count() > 0)
            return true;
        // A missing "last" reads as false and so announces a further page. The next index is the
        // one asked for plus one: after a query with index 2 it is 3.
        if (o.value(QStringLiteral("last")).toBool()) {
            primeiro.indicadorContinuidade = false;
            primeiro.proximoIndice = 0;
        } else {
            primeiro.indicadorContinuidade = true;
            primeiro.proximoIndice = static_cast<int>(FZUDaBoleto.Configuracoes().WebService.Filtro.indiceContinuidade) + 1;
        }
        const QJsonArray itens = o.value(QStringLiteral("items")).toArray();
        for (qsizetype i = 0; i < itens.size(); ++i) {
            TZUDaBoletoRetornoWS& r = RegistroDaLista(FZUDaBoleto, primeiro, i);
            const QJsonObject e = itens.at(i).toObject();
            TZUDaBoletoTituloRet& t = r.DadosRet.TituloRet;
            // The entry is identified by the invoice id alone; bar code and digitable line are not
            // read here and need a detailed query with this id.
            t.NossoNumeroCorrespondente = TextoJson(e.value(QStringLiteral("id")));
            t.EstadoTituloCobranca = e.value(QStringLiteral("status")).toString();
            t.CodigoEstadoTituloCobranca = codigoEstado(t.EstadoTituloCobranca);
            t.DataRegistro = lerData(e.value(QStringLiteral("created_at")));
            t.DataDocumento = t.DataRegistro;
            // Movement and credit share the payment date, so an invoice without "paid_at" passes
            // empty text to the date reader for both.
            t.DataMovimento = lerData(e.value(QStringLiteral("paid_at")));
            t.DataCredito = t.DataMovimento;
            t.ValorDocumento = deCentavos(e.value(QStringLiteral("total_amount")));
            t.Vencimento = lerData(e.value(QStringLiteral("due_date")));
            t.ValorPago = deCentavos(e.value(QStringLiteral("total_paid")));
            t.ValorRecebido = t.ValorPago;
            // In a list these three fields hold amounts in cents that were actually settled,
            // whereas lerDetalhe puts the agreed terms in them, which may be rates. Code that
            // handles both results must not mix them.
            t.ValorMulta = deCentavos(e.value(QStringLiteral("fine_paid")));
            t.ValorMoraJuros = deCentavos(e.value(QStringLiteral("interest_paid")));
            t.ValorDesconto = deCentavos(e.value(QStringLiteral("discount_paid")));
            t.Sacado.NomeSacado = e.value(QStringLiteral("customer_name")).toString();
            t.Sacado.CNPJCPF = TextoJson(e.value(QStringLiteral("customer_document")));
        }
        return true;
    } catch (const std::exception&) {
        // Records already added for earlier entries stay in the list, so after false it may be
        // partly filled.
        return false;
    }
}

} // namespace kiv::finance::boleto
