/*
 * Registers, changes, cancels and looks up boletos through Kobana's REST API and turns its JSON
 * answers into the component's return records. GerarRemessa first resolves the Kobana account and
 * stores its ids in CedenteWS, where the header, the body and the search filter later read them.
 * Enviar then skips an inclusion that is already registered, or looks up the billet's id for the
 * operations that address one billet, before handing over to the REST base. The side requests use
 * a copy of the HTTP client, but they share FPURL with the main request. On the way back,
 * LerRetorno reads a single billet or an error, and LerListaRetorno reads a listing.
 */
#include "TBoletoW_Kobana.h"

#include "TBankBillet.h"
#include "finance/boleto/TZUDaBoleto.h"
#include "platform/text/Json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace kiv::finance::boleto {

using platform::Decimal;
using T = TZUDaTipoOcorrencia;

namespace {

const char* kHostApi = "https://api.kobana.com.br";
const char* kHostSandbox = "https://api-sandbox.kobana.com.br";

// The code is the position in the table, counted from 1 and padded to two digits: "DM" is at index
// 1 and gives "02", "NP" at index 11 gives "12". A kind that isn't in the table, an empty one
// included, gives "99".
QString especie(const QString& e)
{
    // The order is the data: inserting, removing or sorting an entry changes the code of those
    // after it. New kinds can only go at the end, where the next one would become "46".
    static const char* const codigos[] = {"CH",  "DM",  "DMI", "DS",  "DSI", "DR",  "LC",  "NCC", "NCE", "NCI", "NCR", "NP",
                                          "NPR", "TM",  "TS",  "NS",  "RC",  "FAT", "ND",  "AP",  "ME",  "PC",  "NF",  "DD",
                                          "CPR", "CTR", "CSG", "EC",  "CPS", "WR",  "DP",  "CSR", "CAR", "ARE", "CC",  "BDP",
                                          "NPD", "DAE", "DAM", "DAU", "CCB", "FI",  "RD",  "DRI", "ECI"};
    const QString u = e.trimmed().toUpper();
    for (int i = 0; i < int(std::size(codigos)); ++i)
        if (u == QLatin1String(codigos[i]))
            return QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0'));
    return QStringLiteral("99");
}

QString data(const QDate& d) { return d.isValid() ? d.toString(Qt::ISODate) : QString(); }

// Reads the first ten characters by position and ignores what follows, so
// "2024-03-15T23:30:00-03:00" gives 15 March 2024 with no time zone conversion. A null or missing
// field turns into an empty string and, like an impossible date, gives an invalid QDate.
QDate dataLida(const QJsonValue& v)
{
    const QString t = v.toString();
    if (t.size() < 10)
        return {};
    const QDate d(t.mid(0, 4).toInt(), t.mid(5, 2).toInt(), t.mid(8, 2).toInt());
    return d.isValid() ? d : QDate();
}

// Accepts an amount sent either as a JSON number or as text. What can't be parsed becomes the
// default Decimal instead of an error, so callers can't tell an unreadable amount from one that
// was never set.
Decimal dinheiro(const QJsonValue& v)
{
    return v.isDouble() ? Decimal::fromDouble(v.toDouble(), 4) : Decimal::tryParse(v.toString()).value_or(Decimal());
}

// Stops at the last character so that a number made only of zeros stays a number: "00012" gives
// "12", "000" gives "0".
QString semZeros(QString n)
{
    while (n.size() > 1 && n.startsWith(QLatin1Char('0')))
        n.remove(0, 1);
    return n;
}

} // namespace

TBoletoW_Kobana::TBoletoW_Kobana(TBoletoWS& ABoletoWS) : TBoletoWSREST(ABoletoWS)
{
    FPContentType = QStringLiteral("application/json");
    // ObterIdBoletoKobana builds its own Accept header from this value, so it has to be set before
    // any request, not just for the main one.
    FPAccept = QStringLiteral("application/json");
}

void TBoletoW_Kobana::DefinirTipoConteudo() { FPContentType = QStringLiteral("application/json"); }

void TBoletoW_Kobana::DefinirAutorizacao()
{
    FBoletoWS.Log().Segredo(Boleto().Cedente().CedenteWS.ClientSecret.trimmed());
    FPAuthorization = AutorizacaoKobana(Boleto());
}

// The list is emptied first so that a second call doesn't repeat the header. The account header
// exists only once CedenteWS.ClientID is filled, which AtualizarContaKobana does;
// ObterIdBoletoKobana sends this same list, so it too depends on this method having run.
void TBoletoW_Kobana::GerarHeader()
{
    ClearHeaderParams();
    const QString conta = Boleto().Cedente().CedenteWS.ClientID;
    if (!conta.isEmpty())
        AddHeaderParam(QStringLiteral("X_ACCOUNT_UID"), conta);
    DefinirTipoConteudo();
}

// Gives the host of the current environment with no path. It does so by clearing the path of the
// shared FPURL, so DefinirURL has to run after any call to this method and before the main request
// goes out.
QString TBoletoW_Kobana::UrlBase()
{
    FPURL->URLProducao = QLatin1String(kHostApi);
    FPURL->URLHomologacao = QLatin1String(kHostSandbox);
    FPURL->URLSandBox.clear();
    FPURL->SetPathURI(QString());
    return FPURL->GetURL();
}

// Gives each side request its own client, so that its headers, body and answer don't mix with
// those of the main request held in FHTTPSend.
TBoletoWSHttp TBoletoW_Kobana::ClienteAuxiliar()
{
    // The exchanges before the request verify the service and wait as long as the request does.
    ConfigurarCertificadoHTTP();
    ConfigurarProxy();
    // The copy is made after the certificate and proxy calls so that whatever they set on
    // FHTTPSend comes along. The timeout is assigned after Clear, so it holds regardless of what
    // Clear resets.
    TBoletoWSHttp h = *FHTTPSend;
    h.Clear();
    h.Timeout = FDFeSSL->TimeOut;
    return h;
}

// Finds or creates the account at the service and overwrites two settings of the Cedente with the
// result: KeyUser gets the numeric id, used in the body and in the search filter, and ClientID
// gets the uid, used in the header. Values the user typed in those two fields don't survive this
// call.
void TBoletoW_Kobana::AtualizarContaKobana()
{
    const QString base = UrlBase();
    // Repeated here because this exchange comes before DefinirAutorizacao has had a chance to
    // register the secret with the log.
    FBoletoWS.Log().Segredo(Boleto().Cedente().CedenteWS.ClientSecret.trimmed());
    DoLog(QStringLiteral("Comando Enviar: ") + base + QStringLiteral("/v2/zuda/accounts/find_or_create"), TNivelLog::logSimples);
    // The constructor does the exchange, and its fields hold the answer. If it throws, KeyUser and
    // ClientID keep their earlier values.
    const TRetornoCarteira conta(Boleto(), base, ClienteAuxiliar());
    const TZUDaTipoCobranca tipo = TZUDaBoleto::GetTipoCobranca(Boleto().Banco().Numero());
    // When the bank's number gives cobNenhum, the type already set is left alone rather than being
    // wiped.
    if (tipo != TZUDaTipoCobranca::cobNenhum)
        Boleto().Banco().setTipoCobranca(tipo);
    TZUDaCedenteWS& ws = Boleto().Cedente().CedenteWS;
    ws.KeyUser = QString::number(conta.IDCarteira);
    ws.ClientID = conta.UIDConta;
}

// Dereferences FTitulo without a test, so the caller must have checked it; Enviar does so in the
// same condition that calls this.
bool TBoletoW_Kobana::BoletoJaRegistradoKobana()
{
    const QString base = UrlBase();
    DoLog(QStringLiteral("Comando Enviar: ") + base + QStringLiteral("/v1/bank_billets"), TNivelLog::logSimples);
    return TConsultaBoleto(Boleto(), base, *FTitulo, ClienteAuxiliar()).EncontrouBoleto;
}

// Builds the path and query for two uses: with a title, the search that finds that one billet;
// with nullptr, the general listing of recent changes. Both are limited to the account when its id
// is known.
QString TBoletoW_Kobana::MontarFiltroKobana(TZUDaTitulo* titulo) const
{
    TBoletoWSPares q;
    if (titulo) {
        // The number is reduced to digits and loses its leading zeros, so "000123-4" is searched
        // as "1234". Eight zeros count as no number, and the search then relies on the payer's
        // document.
        const QString digitos = SoDigitos(titulo->GetNossoNumero());
        if (!digitos.isEmpty() && digitos != QLatin1String("00000000"))
            q.append({QStringLiteral("our_number"), semZeros(digitos)});
        bool temDocumento = false;
        // A document field holding only mask characters, such as "..-", has no letter or digit and
        // is left out. Otherwise it's sent as it stands, punctuation included.
        for (const QChar c : titulo->Sacado.CNPJCPF)
            temDocumento = temDocumento || c.isLetterOrNumber();
        if (temDocumento)
            q.append({QStringLiteral("cnpj_cpf"), titulo->Sacado.CNPJCPF});
    } else {
        // The listing starts at yesterday by the local clock: run on 10 March, it asks for what
        // was updated from 9 March on.
        q.append({QStringLiteral("updated_from"), data(QDate::currentDate().addDays(-1))});
    }
    bool ok = false;
    // KeyUser is free text until AtualizarContaKobana fills it, so only a nonzero number is used
    // as a filter; "abc" or "0" searches without one.
    const qlonglong conta = Boleto().Cedente().CedenteWS.KeyUser.trimmed().toLongLong(&ok);
    if (ok && conta != 0)
        q.append({QStringLiteral("bank_billet_account_id"), Boleto().Cedente().CedenteWS.KeyUser.trimmed()});
    q.append({QStringLiteral("per_page"), QStringLiteral("50")});
    return TZUDaBoletoWebServiceURL::MontarCaminho(QStringLiteral("/v1/bank_billets"), q);
}

// Searches for the current title and returns the id of the first billet in the answer. Every
// failure throws, be it the connection, an unreadable answer or no match, so that no change or
// cancellation goes out with an id that wasn't found.
qint32 TBoletoW_Kobana::ObterIdBoletoKobana()
{
    TBoletoWSHttp h = ClienteAuxiliar();
    const QString url = UrlBase() + MontarFiltroKobana(FTitulo);
    DoLog(QStringLiteral("Comando Enviar: ") + ClassName(), TNivelLog::logSimples);
    // The query holds the payer's document: only at the debug level.
    DoLog(QStringLiteral("URL: [GET] ") + url, TNivelLog::logParanoico);
    // AutorizacaoKobana goes in as a complete header line, while Accept and the listed parameters
    // get their name and colon here.
    h.Headers = QStringList{QStringLiteral("Accept: ") + FPAccept, AutorizacaoKobana(Boleto())};
    for (const TParams& p : FHeaderParamsList)
        h.Headers << p.prName + QStringLiteral(": ") + p.PrValue;
    h.MimeType = FPContentType;
    if (!h.HTTPMethod("GET", url))
        throw EZUDaBoletoWSException(QStringLiteral("Falha na comunicação com a Kobana: ") + h.SockErrorDesc);
    QJsonParseError erro{};
    const QJsonDocument doc = QJsonDocument::fromJson(h.Resposta, &erro);
    // The HTTP status isn't looked at; an error answer that carries a JSON object instead of a
    // list is stopped by this test.
    if (erro.error != QJsonParseError::NoError || !doc.isArray())
        throw EZUDaBoletoWSException(erro.error != QJsonParseError::NoError ? erro.errorString() : QStringLiteral("Lista de boletos esperada"));
    // Taking the first item of an empty array is harmless in Qt: it gives an undefined value,
    // which becomes an empty object, and the test for "id" below then reports that nothing was
    // found.
    const QJsonObject primeiro = doc.array().first().toObject();
    if (!primeiro.contains(QStringLiteral("id")))
        throw EZUDaBoletoWSException(QStringLiteral("Não foi possível encontrar o ID do boleto"));
    return primeiro.value(QStringLiteral("id")).toInt();
}

// Must name the same cases in which DefinirURL puts the id in the path. A case added there but not
// here would go out with FIdBoleto still 0, as "/v1/bank_billets/0".
bool TBoletoW_Kobana::PrecisaId() const
{
    const TOperacao op = Operacao();
    if (op == TOperacao::tpBaixa || op == TOperacao::tpConsultaDetalhe)
        return true;
    return op == TOperacao::tpAltera && FTitulo
           && (FTitulo->OcorrenciaOriginal.Tipo == T::toRemessaOutrasAlteracoes
               || FTitulo->OcorrenciaOriginal.Tipo == T::toRemessaBaixaporPagtoDiretoCedente);
}

// Reads FIdBoleto, so it must run after Enviar has looked the id up. With id 321, a payment made
// directly to the Cedente goes to "/v1/bank_billets/321/pay" and a write-off to
// "/v1/bank_billets/321/cancel".
void TBoletoW_Kobana::DefinirURL()
{
    FPURL->URLProducao = QLatin1String(kHostApi);
    FPURL->URLHomologacao = QLatin1String(kHostSandbox);
    FPURL->URLSandBox.clear();
    const QString id = QStringLiteral("/v1/bank_billets/") + QString::number(FIdBoleto);
    switch (Operacao()) {
    case TOperacao::tpInclui:
        FPURL->SetPathURI(QStringLiteral("/v1/bank_billets"));
        break;
    case TOperacao::tpAltera:
        if (FTitulo && FTitulo->OcorrenciaOriginal.Tipo == T::toRemessaOutrasAlteracoes)
            FPURL->SetPathURI(id);
        else if (FTitulo && FTitulo->OcorrenciaOriginal.Tipo == T::toRemessaBaixaporPagtoDiretoCedente)
            FPURL->SetPathURI(id + QStringLiteral("/pay"));
        else
            FPURL->SetPathURI(QString());
        break;
    case TOperacao::tpBaixa:
        FPURL->SetPathURI(id + QStringLiteral("/cancel"));
        break;
    case TOperacao::tpConsulta:
        FPURL->SetPathURI(MontarFiltroKobana(nullptr));
        break;
    case TOperacao::tpConsultaDetalhe:
        FPURL->SetPathURI(id);
        break;
    default:
        break;
    }
}

// Chooses the HTTP method as well as the body. The body is cleared first, so the operations that
// send none, the write-off and both queries, can't carry over the one of an earlier title. An
// operation outside the list throws.
void TBoletoW_Kobana::GerarDados()
{
    const TOperacao op = Operacao();
    FPDadosMsg.clear();
    switch (op) {
    case TOperacao::tpInclui: {
        FMetodoHTTP = TMetodoHTTP::htPOST;
        if (!FTitulo)
            return;
        TZUDaTitulo& t = *FTitulo;
        const TZUDaCedente& c = Boleto().Cedente();
        TBankBillet bb;
        bool ok = false;
        // Relies on the id that AtualizarContaKobana stored in KeyUser; text that isn't a number
        // would give 0.
        bb.bank_billet_account_id = c.CedenteWS.KeyUser.trimmed().toInt(&ok);
        bb.amount = t.ValorDocumento();
        bb.expire_at = t.Vencimento();
        const TZUDaSacado& s = t.Sacado;
        bb.customer_person_name = s.NomeSacado;
        bb.customer_cnpj_cpf = s.CNPJCPF;
        bb.customer_state = s.UF;
        bb.customer_city_name = s.Cidade;
        bb.customer_zipcode = s.CEP;
        bb.customer_address = s.Logradouro;
        bb.customer_address_complement = s.Complemento;
        bb.customer_address_number = s.Numero;
        bb.customer_neighborhood = s.Bairro;
        bb.customer_email = bb.customer_email_cc = s.Email;
        bb.interest_days_type = t.TipoDiasNegativacao() == TZUDaTipoDiasIntrucao::diUteis ? 1 : 0;
        bb.fine_type = t.PercentualMulta > 0 ? 2 : 0;
        switch (t.CaracTitulo) {
        case TZUDaCaracTitulo::tcVinculada: bb.charge_type = 2; break;
        case TZUDaCaracTitulo::tcCaucionada: bb.charge_type = 3; break;
        case TZUDaCaracTitulo::tcDescontada: bb.charge_type = 4; break;
        case TZUDaCaracTitulo::tcVendor: bb.charge_type = 5; break;
        default: bb.charge_type = 1; break;
        }
        bb.dispatch_type = t.CarteiraEnvio == TZUDaCarteiraEnvio::tceBanco        ? 2
                           : t.CarteiraEnvio == TZUDaCarteiraEnvio::tceBancoEmail ? 3
                                                                                  : 1;
        bb.document_type = especie(t.EspecieDoc);
        bb.acceptance = t.Aceite == TZUDaAceiteTitulo::atSim ? QStringLiteral("A") : QStringLiteral("N");
        bb.our_number = t.GetNossoNumero();
        bb.prevent_registration = Boleto().Homologacao;
        bb.pix_txid = c.CedenteWS.IndicadorPix ? c.PIX.Chave : QString();
        bb.instructions_mode = 1;
        bb.instructions = t.Mensagem.join(QLatin1Char('\n'));
        bb.document_date = t.DataDocumento;
        bb.document_number = t.NumeroDocumento;
        FPDadosMsg = bb.ToJsonString();
        return;
    }
    // Only fields that have a value enter the body. A zero amount or an invalid date is left out,
    // so this operation can't be used to clear a value at the service.
    case TOperacao::tpAltera: {
        FMetodoHTTP = TMetodoHTTP::htPUT;
        TBoletoWSJsonObjeto o;
        if (FTitulo && FTitulo->OcorrenciaOriginal.Tipo == T::toRemessaOutrasAlteracoes) {
            const TZUDaTitulo& t = *FTitulo;
            if (t.ValorDocumento() > Decimal())
                o.Add(QStringLiteral("amount"), t.ValorDocumento());
            if (t.Vencimento().isValid())
                o.Add(QStringLiteral("expire_at"), data(t.Vencimento()));
            if (t.DiasDeProtesto() > 0)
                o.Add(QStringLiteral("days_for_sue"), t.DiasDeProtesto());
            // As soon as one instruction is filled, all five are written, each with its line
            // break, so each keeps its line: with only the second filled, the text starts with a
            // blank line and ends with three.
            const QStringList instrucoes{t.Instrucao1, t.Instrucao2, t.Instrucao3, t.Instrucao4, t.Instrucao5};
            if (!instrucoes.join(QString()).isEmpty()) {
                QString texto;
                for (const QString& i : instrucoes)
                    texto += i + QStringLiteral("\r\n");
                o.Add(QStringLiteral("instructions"), texto);
            }
            if (t.ValorAbatimento > Decimal())
                o.Add(QStringLiteral("reduction_amount"), t.ValorAbatimento);
        } else if (FTitulo && FTitulo->OcorrenciaOriginal.Tipo == T::toRemessaBaixaporPagtoDiretoCedente) {
            if (FTitulo->ValorPago > Decimal())
                o.Add(QStringLiteral("paid_amount"), FTitulo->ValorPago);
            // The credit date stands for the payment date here, and LerRetorno does the reverse
            // when it reads "paid_at" into DataCredito.
            if (FTitulo->DataCredito.isValid())
                o.Add(QStringLiteral("paid_at"), data(FTitulo->DataCredito));
        }
        FPDadosMsg = o.toString();
        return;
    }
    case TOperacao::tpBaixa:
        FMetodoHTTP = TMetodoHTTP::htPUT;
        return;
    case TOperacao::tpConsulta:
    case TOperacao::tpConsultaDetalhe:
        FMetodoHTTP = TMetodoHTTP::htGET;
        return;
    default:
        throw EZUDaBoletoWSException(OperacaoNaoImplementada(ClassName(), op));
    }
}

// The account comes first because GerarHeader and GerarDados read the ClientID and KeyUser it
// stores. This costs one extra exchange with the service on each call.
void TBoletoW_Kobana::GerarRemessa(QString& AText)
{
    AtualizarContaKobana();
    TBoletoWSREST::GerarRemessa(AText);
}

bool TBoletoW_Kobana::Enviar()
{
    // Reset so that the id of the previous title can't end up in the path of this one.
    FIdBoleto = 0;
    if (Operacao() == TOperacao::tpInclui && FTitulo && BoletoJaRegistradoKobana()) {
        // Registered by an earlier send whose answer was lost: not sent again.
        DoLog(QStringLiteral("Boleto já registrado na Kobana: não enviado novamente"), TNivelLog::logSimples);
        // With no request made, the text and status of an earlier answer are wiped so that they
        // can't be read as the result of this title.
        FRetornoWS.clear();
        FBoletoWS.RetornoBanco()->HTTPResultCode = 0;
        return false;
    }
    // Has to come before DefinirURL builds the path, both for the id and because the lookup clears
    // the path in FPURL.
    if (PrecisaId())
        FIdBoleto = ObterIdBoletoKobana();
    return TBoletoWSREST::Enviar();
}

// Works in stages: a detail query without content, an empty body, the error statuses, and only
// then the title's data. A false result doesn't always come with a rejection: an answer that isn't
// JSON, or a 400 to 404 without an "errors" list, adds none.
bool TRetornoEnvio_Kobana::LerRetorno(TZUDaBoletoRetornoWS& retorno)
{
    const TOperacao op = FZUDaBoleto.Configuracoes().WebService.Operacao;
    retorno.HTTPResultCode = HTTPResultCode;
    retorno.JSONEnvio = FEnvWS;
    retorno.Header.Operacao = op;
    bool resultado = true;
    // For a detail query, 204 means there is no title to show, so it's reported as a rejection and
    // a false result; for the other operations it counts as success.
    if (HTTPResultCode == 204 && op == TOperacao::tpConsultaDetalhe) {
        TZUDaBoletoRejeicao& r = retorno.CriarRejeicaoLista();
        r.Codigo = QStringLiteral("400");
        r.Ocorrencia = QStringLiteral("204");
        r.Mensagem = QStringLiteral("A requisição foi processada com êxito e não está retornando conteúdo.");
        resultado = false;
    }
    if (FRetWS.trimmed().isEmpty())
        return resultado;
    QJsonParseError erro{};
    const QJsonDocument doc = QJsonDocument::fromJson(FRetWS.toUtf8(), &erro);
    const bool json = erro.error == QJsonParseError::NoError;
    // On a failed parse or a JSON array this is an empty object, so the lookups below find nothing
    // instead of failing.
    const QJsonObject o = doc.object();
    if (HTTPResultCode >= 300) {
        if (HTTPResultCode >= 400 && HTTPResultCode <= 404) {
            const QJsonArray erros = o.value(QStringLiteral("errors")).toArray();
            if (!json || erros.isEmpty())
                return false;
            // Only the first error of the list is kept; any others are dropped.
            const QJsonObject e = erros.first().toObject();
            TZUDaBoletoRejeicao& r = retorno.CriarRejeicaoLista();
            r.Codigo = platform::jsonText(e.value(QStringLiteral("code")));
            r.Ocorrencia = platform::jsonText(e.value(QStringLiteral("title")));
            r.Mensagem = platform::jsonText(e.value(QStringLiteral("detail")));
        } else if (HTTPResultCode == 500) {
            TZUDaBoletoRejeicao& r = retorno.CriarRejeicaoLista();
            if (o.contains(QStringLiteral("error"))) {
                r.Codigo = QStringLiteral("500");
                r.Mensagem = platform::jsonText(o.value(QStringLiteral("error")));
            }
        } else {
            // Statuses with no known layout, such as 302, 422 or 503, keep the whole body in the
            // message so that the cause isn't lost.
            TZUDaBoletoRejeicao& r = retorno.CriarRejeicaoLista();
            r.Codigo = QString::number(HTTPResultCode);
            r.Ocorrencia = QStringLiteral("Retorno mensagem de erro não tratado.");
            r.Mensagem = QStringLiteral("JSON: ") + FRetWS;
        }
        return false;
    }
    // A rejection can be here already from the 204 case above, or because the record came in with
    // one; the title's data is then left unfilled.
    if (retorno.ListaRejeicao().Count() > 0)
        return resultado;
    if (!json)
        return false;
    retorno.JSON = FRetWS;
    TZUDaBoletoIDBoleto& id = retorno.DadosRet.IDBoleto;
    TZUDaBoletoTituloRet& t = retorno.DadosRet.TituloRet;
    auto s = [&o](const char* k) { return platform::jsonText(o.value(QLatin1String(k))); };
    auto sacado = [&] {
        TZUDaBoletoSacadoRet& p = t.Sacado;
        p.NomeSacado = s("customer_person_name");
        p.Cidade = s("customer_city_name");
        p.UF = s("customer_state");
        p.Bairro = s("customer_neighborhood");
        p.CEP = s("customer_zipcode");
        p.Numero = s("customer_address_number");
        p.Complemento = s("customer_address_complement");
        p.Logradouro = s("customer_address");
        p.CNPJCPF = s("customer_cnpj_cpf");
    };
    // Only inclusion and detail fill the title. A change or a write-off that succeeds leaves just
    // the raw JSON and a true result.
    if (op == TOperacao::tpInclui) {
        id.CodBarras = t.CodBarras = s("barcode");
        id.LinhaDig = t.LinhaDig = s("line");
        // Taken from "processed_our_number" and not from the "our_number" that GerarDados sent, so
        // the number kept is the one the service reports.
        id.NossoNum = t.NossoNumero = s("processed_our_number");
        t.Vencimento = dataLida(o.value(QStringLiteral("expire_at")));
        t.EspecieDoc = s("document_type_label");
        t.DataDocumento = dataLida(o.value(QStringLiteral("document_date")));
        t.ValorDocumento = dinheiro(o.value(QStringLiteral("amount")));
        t.ValorDesconto = dinheiro(o.value(QStringLiteral("discount_value")));
        t.NumeroDocumento = s("document_number");
        t.SeuNumero = t.NumeroDocumento.trimmed();
    } else if (op == TOperacao::tpConsultaDetalhe) {
        id.IDBoleto = s("id");
        id.CodBarras = t.CodBarras = s("barcode");
        id.LinhaDig = t.LinhaDig = s("line");
        id.NossoNum = t.NossoNumero = s("processed_our_number");
        retorno.indicadorContinuidade = false;
        t.Vencimento = dataLida(o.value(QStringLiteral("expire_at")));
        t.ValorDocumento = dinheiro(o.value(QStringLiteral("amount")));
        t.EspecieDoc = s("document_type_label");
        t.Contrato = s("bank_billet_account_id");
        // A missing or non-numeric type reads as -1 and matches no case, so CodigoMulta stays as
        // it was instead of being taken for 0, which means exempt.
        switch (o.value(QStringLiteral("fine_type")).toInt(-1)) {
        case 0: t.CodigoMulta = TZUDaCodigoMulta::cmIsento; break;
        case 1:
            t.CodigoMulta = TZUDaCodigoMulta::cmPercentual;
            t.PercentualMulta = ValorJson(o.value(QStringLiteral("fine_percentage")));
            t.MultaValorFixo = false;
            break;
        case 2:
            t.CodigoMulta = TZUDaCodigoMulta::cmValorFixo;
            t.ValorMulta = dinheiro(o.value(QStringLiteral("fine_value")));
            t.MultaValorFixo = true;
            break;
        default: break;
        }
        t.NumeroDocumento = t.SeuNumero = s("document_number").trimmed();
        t.DataRegistro = dataLida(o.value(QStringLiteral("created_at")));
        t.DataCredito = dataLida(o.value(QStringLiteral("paid_at")));
        t.EstadoTituloCobranca = s("status");
        // Compared in upper case, so "opened" and "OPENED" both give "1". A status outside these
        // keeps its text in EstadoTituloCobranca but gets no code.
        const QString u = t.EstadoTituloCobranca.toUpper();
        if (u == QLatin1String("OPENED"))
            t.CodigoEstadoTituloCobranca = QStringLiteral("1");
        else if (u == QLatin1String("VERIFICAR") || u == QLatin1String("CANCELED"))
            t.CodigoEstadoTituloCobranca = QStringLiteral("7");
        else if (u == QLatin1String("PAID"))
            t.CodigoEstadoTituloCobranca = QStringLiteral("6");
        t.ValorPago = dinheiro(o.value(QStringLiteral("paid_amount")));
        sacado();
    }
    return resultado;
}

// Adds one return record to the component for each billet in the list. An empty body is a valid
// listing with no results and gives true.
bool TRetornoEnvio_Kobana::LerListaRetorno()
{
    if (FRetWS.trimmed().isEmpty())
        return true;
    TBankBilletRetJSONList lista;
    try {
        // The whole text is parsed before the first record is created, so a bad answer returns
        // false without leaving part of a listing behind. Exceptions of other types pass through
        // to the caller.
        lista = TBankBilletRetJSONList::FromJsonString(FRetWS);
    } catch (const EZUDaBoleto&) {
        return false;
    }
    for (int i = 0; i < lista.Count(); ++i) {
        const TBankBilletRetJSON& b = lista.Items(i);
        TZUDaBoletoRetornoWS& r = FZUDaBoleto.CriarRetornoWebNaLista();
        TZUDaBoletoIDBoleto& id = r.DadosRet.IDBoleto;
        TZUDaBoletoTituloRet& t = r.DadosRet.TituloRet;
        id.IDBoleto = QString::number(b.Inteiro(QStringLiteral("id")));
        id.CodBarras = t.CodBarras = b.Texto(QStringLiteral("barcode"));
        id.LinhaDig = t.LinhaDig = b.Texto(QStringLiteral("line"));
        id.NossoNum = t.NossoNumero = b.Texto(QStringLiteral("processed_our_number"));
        r.indicadorContinuidade = false;
        t.Vencimento = b.Data(QStringLiteral("expire_at"));
        t.ValorDocumento = b.Dinheiro(QStringLiteral("amount"));
        // No separate current amount is read from the listing, so interest, fines or discounts
        // aren't reflected in ValorAtual.
        t.ValorAtual = t.ValorDocumento;
        t.ValorPago = b.Dinheiro(QStringLiteral("paid_amount"));
        t.NumeroDocumento = b.Texto(QStringLiteral("document_number"));
        t.SeuNumero = t.NumeroDocumento.trimmed();
        t.DataRegistro = b.Data(QStringLiteral("issued_at"));
        t.DataMovimento = b.Data(QStringLiteral("updated_at"));
        TZUDaBoletoSacadoRet& p = t.Sacado;
        p.NomeSacado = b.Texto(QStringLiteral("customer_person_name"));
        p.Cidade = b.Texto(QStringLiteral("customer_city_name"));
        p.UF = b.Texto(QStringLiteral("customer_state"));
        p.Bairro = b.Texto(QStringLiteral("customer_neighborhood"));
        p.CEP = b.Texto(QStringLiteral("customer_zipcode"));
        p.Numero = b.Texto(QStringLiteral("customer_address_number"));
        p.Complemento = b.Texto(QStringLiteral("customer_address_complement"));
        p.Logradouro = b.Texto(QStringLiteral("customer_address"));
        p.CNPJCPF = b.Texto(QStringLiteral("customer_cnpj_cpf"));
    }
    return true;
}

} // namespace kiv::finance::boleto
