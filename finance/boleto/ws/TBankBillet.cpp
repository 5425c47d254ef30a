/*
 * Talks to the Kobana billing service over REST and converts between its JSON and the records of
 * the boleto component. Both exchanges run inside constructors: the object builds its request,
 * sends it through the shared helper, and hands the reply text to the serializer, which writes the
 * result back into the object under construction. A failure at any step raises, so a caller never
 * holds a half-filled result. List replies take a separate path, from a JSON array to records
 * looked up by key. The bearer token is read from the beneficiary's web-service settings for each
 * request.
 */
#include "TBankBillet.h"

#include "TZUDaBoletoWebServiceURL.h"
#include "finance/boleto/TZUDaBoleto.h"
#include "platform/text/Json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace kiv::finance::boleto {

using platform::Decimal;

namespace {

// Raises on malformed JSON, with the parser's own message, which includes an empty reply. A valid
// document may still be an object or an array, so each caller checks or assumes the root shape
// itself.
QJsonDocument documento(const QString& texto)
{
    QJsonParseError erro{};
    const QJsonDocument doc = QJsonDocument::fromJson(texto.toUtf8(), &erro);
    if (erro.error != QJsonParseError::NoError)
        throw EZUDaBoletoWSException(erro.errorString());
    return doc;
}

// Shared by both exchanges. `h` is taken by reference because the caller reads the reply from
// `h.Resposta` afterwards. A missing token raises while the headers are being built, before
// HTTPMethod is reached.
void trocar(TBoletoWSHttp& h, const QByteArray& metodo, const QString& url, const TZUDaBoleto& boleto, const QByteArray& corpo)
{
    // Must come before the assignments below, which fill in the header, type and body of this one
    // request.
    h.Clear();
    h.Headers = QStringList{AutorizacaoKobana(boleto)};
    h.MimeType = QStringLiteral("application/json");
    h.Document = corpo;
    if (!h.HTTPMethod(metodo, url))
        throw EZUDaBoletoWSException(QStringLiteral("Falha na comunicação com a Kobana: ") + h.SockErrorDesc);
}

} // namespace

QString AutorizacaoKobana(const TZUDaBoleto& boleto)
{
    // Trimming comes before the test, so a token of blanks counts as missing, and stray spaces
    // around a pasted token do not end up in the header line.
    const QString token = boleto.Cedente().CedenteWS.ClientSecret.trimmed();
    if (token.isEmpty())
        throw EZUDaBoletoWSException(QStringLiteral("Token da API Kobana (ClientSecret) não informado"));
    return QStringLiteral("Authorization: Bearer ") + token;
}

// The keys are the service's field names and must stay exactly as spelled. Every member is handed
// to Add, including those still at their defaults; the two dates are first turned into text by
// DataISO.
QString TBankBillet::ToJsonString() const
{
    TBoletoWSJsonObjeto o;
    o.Add(QStringLiteral("bank_billet_account_id"), bank_billet_account_id);
    o.Add(QStringLiteral("amount"), amount);
    o.Add(QStringLiteral("expire_at"), DataISO(expire_at));
    o.Add(QStringLiteral("customer_person_name"), customer_person_name);
    o.Add(QStringLiteral("customer_cnpj_cpf"), customer_cnpj_cpf);
    o.Add(QStringLiteral("customer_state"), customer_state);
    o.Add(QStringLiteral("customer_city_name"), customer_city_name);
    o.Add(QStringLiteral("customer_zipcode"), customer_zipcode);
    o.Add(QStringLiteral("customer_address"), customer_address);
    o.Add(QStringLiteral("customer_address_complement"), customer_address_complement);
    o.Add(QStringLiteral("customer_address_number"), customer_address_number);
    o.Add(QStringLiteral("customer_email"), customer_email);
    o.Add(QStringLiteral("customer_email_cc"), customer_email_cc);
    o.Add(QStringLiteral("customer_neighborhood"), customer_neighborhood);
    o.Add(QStringLiteral("interest_type"), interest_type);
    o.Add(QStringLiteral("interest_days_type"), interest_days_type);
    o.Add(QStringLiteral("fine_type"), fine_type);
    o.Add(QStringLiteral("discount_type"), discount_type);
    o.Add(QStringLiteral("charge_type"), charge_type);
    o.Add(QStringLiteral("dispatch_type"), dispatch_type);
    o.Add(QStringLiteral("document_type"), document_type);
    o.Add(QStringLiteral("acceptance"), acceptance);
    o.Add(QStringLiteral("our_number"), our_number);
    o.Add(QStringLiteral("prevent_registration"), prevent_registration);
    o.Add(QStringLiteral("ignore_email"), ignore_email);
    o.Add(QStringLiteral("ignore_sms"), ignore_sms);
    o.Add(QStringLiteral("ignore_whatsapp"), ignore_whatsapp);
    o.Add(QStringLiteral("pix_txid"), pix_txid);
    o.Add(QStringLiteral("prevent_pix"), prevent_pix);
    o.Add(QStringLiteral("instructions_mode"), instructions_mode);
    o.Add(QStringLiteral("interest_Percentage"), interest_Percentage);
    o.Add(QStringLiteral("instructions"), instructions);
    o.Add(QStringLiteral("document_date"), DataISO(document_date));
    o.Add(QStringLiteral("document_number"), document_number);
    return o.toString();
}

// Each table lists the keys of one value kind, and each key is stored in the hash of that kind. A
// new field therefore needs its key in the right table and the matching getter: asking Texto for a
// key listed under the numbers finds nothing and gives an empty text.
TBankBilletRetJSON TBankBilletRetJSON::De(const QJsonObject& o)
{
    static const char* const inteiros[] = {"id", "customer_mobile_local_code", "customer_mobile_number", "fine_type",
                                           "days_for_fine", "interest_type", "days_for_interest", "discount_type",
                                           "days_for_revoke", "payment_count", "bank_billet_account_id"};
    static const char* const textos[] = {
        "uid", "description", "status", "registration_status", "customer_person_name", "customer_cnpj_cpf",
        "customer_address", "customer_state", "customer_neighborhood", "customer_zipcode", "customer_address_number",
        "customer_address_complement", "customer_phone_number", "customer_email", "customer_email_cc", "customer_nickname",
        "customer_notes", "customer_city_name", "url", "meta", "notes", "beneficiary_name", "beneficiary_cnpj_cpf",
        "beneficiary_address", "beneficiary_assignor_code", "guarantor_name", "guarantor_cnpj_cpf", "payment_place",
        "instructions", "document_type", "document_number", "acceptance", "processed_our_number", "processed_our_number_raw",
        "bank_contract_slug", "agency_number", "agency_digit", "account_number", "account_digit", "line", "barcode"};
    static const char* const logicos[] = {"customer_ignore_email", "customer_ignore_sms", "created_via_api"};
    static const char* const dinheiro[] = {"paid_amount", "amount", "fine_for_delay", "fine_percentage", "fine_value",
                                           "late_payment_interest", "interest_daily_value", "interest_daily_percentage",
                                           "interest_monthly_percentage", "discount_value", "discount_percentage"};
    static const char* const datas[] = {"expire_at", "paid_at", "discount_limit_date", "document_date", "issued_at", "updated_at"};
    TBankBilletRetJSON r;
    // toInt() gives 0 when the key is missing, and also when the value is a text or has a
    // fraction, so 0 does not tell "absent" from a real zero.
    for (const char* k : inteiros)
        r.m_inteiros.insert(QLatin1String(k), o.value(QLatin1String(k)).toInt());
    for (const char* k : textos)
        r.m_textos.insert(QLatin1String(k), platform::jsonText(o.value(QLatin1String(k))));
    for (const char* k : logicos)
        r.m_logicos.insert(QLatin1String(k), o.value(QLatin1String(k)).toBool());
    // Amounts may arrive as a JSON number or as text. A number becomes fixed point with four
    // places; anything else is parsed as text, and zero stands in when that fails.
    for (const char* k : dinheiro) {
        const QJsonValue v = o.value(QLatin1String(k));
        r.m_dinheiro.insert(QLatin1String(k), v.isDouble() ? Decimal::fromDouble(v.toDouble(), 4)
                                                           : Decimal::tryParse(v.toString()).value_or(Decimal()));
    }
    // The first ten characters hold the day, so "2030-01-15T22:30:00-03:00" reads as 2030-01-15,
    // with no conversion between time zones. A missing or unreadable value gives an invalid QDate.
    for (const char* k : datas)
        r.m_datas.insert(QLatin1String(k), QDate::fromString(o.value(QLatin1String(k)).toString().left(10), Qt::ISODate));
    return r;
}

TBankBilletRetJSONList TBankBilletRetJSONList::FromJsonString(const QString& AJsonString)
{
    const QJsonDocument doc = documento(AJsonString);
    if (!doc.isArray())
        throw EZUDaBoletoWSException(QStringLiteral("Lista de boletos esperada"));
    TBankBilletRetJSONList lista;
    // One element that is not an object rejects the whole list, since the exception discards the
    // items gathered so far. An empty array is valid and gives a list with Count() 0.
    for (const QJsonValue& v : doc.array()) {
        if (!v.isObject())
            throw EZUDaBoletoWSException(QStringLiteral("Lista de boletos esperada"));
        lista.AddItem(TBankBilletRetJSON::De(v.toObject()));
    }
    return lista;
}

TBoletoWSJsonObjeto TSerializadorParametrosEnvioERetornoBankBilletJSON::Serializar(const TZUDaBoleto& b)
{
    const TZUDaCedente& c = b.Cedente();
    TBoletoWSJsonObjeto p;
    p.Add(QStringLiteral("Banco"), b.Banco().Numero());
    p.Add(QStringLiteral("Nome"), c.Nome);
    p.Add(QStringLiteral("FantasiaCedente"), c.FantasiaCedente);
    p.Add(QStringLiteral("CodigoCedente"), c.CodigoCedente);
    p.Add(QStringLiteral("CodigoTransmissao"), c.CodigoTransmissao);
    p.Add(QStringLiteral("Agencia"), c.Agencia());
    p.Add(QStringLiteral("AgenciaDigito"), c.AgenciaDigito);
    p.Add(QStringLiteral("Conta"), c.Conta());
    p.Add(QStringLiteral("ContaDigito"), c.ContaDigito);
    p.Add(QStringLiteral("Modalidade"), c.Modalidade);
    p.Add(QStringLiteral("Convenio"), c.Convenio);
    // The enumerations travel as their numeric values, here and below, so renumbering one of them
    // would silently change what is sent.
    p.Add(QStringLiteral("TipoDocumento"), int(c.TipoDocumento));
    p.Add(QStringLiteral("TipoCarteira"), int(c.TipoCarteira));
    p.Add(QStringLiteral("ResponEmissao"), int(c.ResponEmissao));
    p.Add(QStringLiteral("CaracTitulo"), int(c.CaracTitulo));
    p.Add(QStringLiteral("CNPJCPF"), c.CNPJCPF());
    p.Add(QStringLiteral("TipoInscricao"), int(c.TipoInscricao));
    p.Add(QStringLiteral("Logradouro"), c.Logradouro);
    p.Add(QStringLiteral("NumeroRes"), c.NumeroRes);
    p.Add(QStringLiteral("Complemento"), c.Complemento);
    p.Add(QStringLiteral("Bairro"), c.Bairro);
    p.Add(QStringLiteral("Cidade"), c.Cidade);
    p.Add(QStringLiteral("UF"), c.UF);
    p.Add(QStringLiteral("CEP"), c.CEP);
    p.Add(QStringLiteral("Telefone"), c.Telefone);
    p.Add(QStringLiteral("DigitoVerificadorAgenciaConta"), c.DigitoVerificadorAgenciaConta);
    p.Add(QStringLiteral("IdentDistribuicao"), int(c.IdentDistribuicao));
    p.Add(QStringLiteral("Operacao"), c.Operacao);
    // The PIX block is nested under its own key and left out entirely when the beneficiary has no
    // PIX key.
    if (!c.PIX.Chave.isEmpty()) {
        TBoletoWSJsonObjeto pix;
        pix.Add(QStringLiteral("TipoChavePIX"), int(c.PIX.TipoChavePIX));
        pix.Add(QStringLiteral("Chave"), c.PIX.Chave);
        p.Add(QStringLiteral("PIX"), pix);
    }
    TBoletoWSJsonObjeto o;
    o.Add(QStringLiteral("payload"), p);
    return o;
}

// Lenient about shape: without a "data" object the lookups run on an empty one, and IDCarteira
// becomes 0 rather than raising. Malformed JSON still raises.
void TSerializadorParametrosEnvioERetornoBankBilletJSON::Desserializar(const QString& pRetorno, TRetornoCarteira& conta)
{
    const QJsonObject dados = documento(pRetorno).object().value(QStringLiteral("data")).toObject();
    conta.IDCarteira = dados.value(QStringLiteral("bank_billet_account_id")).toInt();
    conta.UIDConta = platform::jsonText(dados.value(QStringLiteral("account_uid")));
}

void TSerializadorParametrosEnvioERetornoBankBilletJSON::DesserializarConsulta(const QString& pConsulta, TConsultaBoleto& consulta)
{
    const QJsonDocument doc = documento(pConsulta);
    if (!doc.isArray())
        throw EZUDaBoletoWSException(QStringLiteral("Lista de boletos esperada"));
    // Any element counts as found; its contents are not examined. The match therefore rests on the
    // query's filters.
    consulta.EncontrouBoleto = !doc.array().isEmpty();
}

// `http` is a by-value parameter, so the request and reply are handled on the constructor's own
// object and not the caller's. FURL is set before the body runs, which uses it to build the
// address.
TRetornoCarteira::TRetornoCarteira(const TZUDaBoleto& pBoleto, const QString& AURL, TBoletoWSHttp http) : FURL(AURL)
{
    trocar(http, "POST", FURL + QStringLiteral("/v2/zuda/accounts/find_or_create"), pBoleto,
           TSerializadorParametrosEnvioERetornoBankBilletJSON::Serializar(pBoleto).toJson());
    TSerializadorParametrosEnvioERetornoBankBilletJSON::Desserializar(QString::fromUtf8(http.Resposta), *this);
}

TConsultaBoleto::TConsultaBoleto(const TZUDaBoleto& pBoleto, const QString& AURL, TZUDaTitulo& pTitulo, TBoletoWSHttp http)
    : FURL(AURL)
{
    (void)pTitulo.GetNossoNumero();
    // Keeps just the letters and digits of the bank's formatted number, because the query compares
    // against the raw form: "109/00012345-6" becomes "109000123456". The title's GetNossoNumero is
    // called first and its result dropped; keep it ahead of MontarCampoNossoNumero.
    QString numero;
    for (const QChar c : pBoleto.Banco().BancoClass().MontarCampoNossoNumero(pTitulo).trimmed())
        if (c.isLetterOrNumber())
            numero += c;
    // The search is narrowed to one account through KeyUser, so that setting must already hold the
    // account's id when this object is made.
    const QString caminho = TZUDaBoletoWebServiceURL::MontarCaminho(
        QStringLiteral("/v1/bank_billets"), {{QStringLiteral("bank_billet_account_id"), pBoleto.Cedente().CedenteWS.KeyUser},
                                             {QStringLiteral("processed_our_number_raw"), numero}});
    trocar(http, "GET", FURL + caminho, pBoleto, {});
    TSerializadorParametrosEnvioERetornoBankBilletJSON::DesserializarConsulta(QString::fromUtf8(http.Resposta), *this);
}

} // namespace kiv::finance::boleto
