/*
 * Runs card and Pix operations against the Aditum service, sending JSON over HTTP and keeping the
 * last status and body in m_status and m_resposta. The operations read those two members right
 * after a request, so any request made in between replaces what they would see. Requests answered
 * at once go through transmitirHttp; charges, reversals and cancellations go through
 * transmitirHttpAguardando, which repeats the request until a charge or an error comes back.
 * Failures end in tratarErroHttp, which throws. A finished reply is stored, with its card data
 * protected, in field 899-200 by InterpretarRespostaAPI, and TZUDaTEFRespAditum derives its
 * properties from that field, both then and when a stored file is read again.
 */
#include "payments/tef/aditum/TZUDaTEFAPIClassAditum.h"

#include "payments/tef/EZUDaTEFErro.h"
#include "payments/tef/TZUDaTEFAPI.h"
#include "payments/tef/stone/HttpLocal.h"
#include "platform/text/Digits.h"
#include "platform/text/Json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringDecoder>
#include <QThread>

namespace kiv::payments::tef::aditum {

namespace {

const QString kNaoSuportada = QStringLiteral("Modalidade %1 não suportada em TEF Aditum");

// True only for an explicit "false", so a reply that lacks the key is not taken as a failure.
bool falso(const QJsonObject& o, const char* chave)
{
    return platform::jsonText(o, chave).compare(QLatin1String("false"), Qt::CaseInsensitive) == 0;
}

// 1050 becomes 10.50. A text that is no whole number reads as 0 here, which is why
// ConteudoToProperty checks an approved amount separately.
Decimal centavos(const QJsonObject& o, const char* chave)
{
    return Decimal::divide(Decimal(platform::jsonText(o, chave).toLongLong()), Decimal(100), 2);
}

// "errorCode", or "code" when that is 0 or missing.
int codigoErro(const QJsonObject& e)
{
    const int c = platform::jsonText(e, "errorCode").toInt();
    return c != 0 ? c : platform::jsonText(e, "code").toInt();
}

// A text sent as UTF-8 inside the 8-bit page is shown decoded; any other stays as it came.
QString decodificar(const QString& t)
{
    // The round trip through Latin-1 finds texts with characters outside that page, which are
    // returned untouched. "Ã§" is the bytes C3 A7 and decodes to "ç"; a real Latin-1 "ção" (E7 E3
    // 6F) is invalid UTF-8 and stays as it came.
    const QByteArray b = t.toLatin1();
    if (QString::fromLatin1(b) != t)
        return t;
    auto d = QStringDecoder(QStringDecoder::Utf8);
    const QString r = d(b);
    return d.hasError() ? t : r;
}

QString mensagemDeStatus(const QString& s)
{
    static const QList<QPair<const char*, const char*>> tabela = {
        {"STARTING_TRANSACTION", "Iniciando transação"},
        {"CHARGING_TABLES", "Carregado parâmetros EMV no pinpad"},
        {"CHECK_CARD_EVENT", "Aguardando inserção de cartão"},
        {"WAITING_TYPED_CARD", "Aguardando entrada manual do cartão"},
        {"GETTING_PIN", "Aguardando inserção de PIN"},
        {"PROCESSING_ONLINE", "Enviando transação ao gateway Aditum"},
        {"PROCESSING_REVERSION", "Transação negada pelo cartão, enviando reversão da transação"},
        {"WAITING_REMOVE_CARD", "Aguardando remoção do cartão"},
        {"FINISHING_TRANSACTION", "Encerrando fluxo transacional"},
        {"FINISHED", "Fluxo completo"},
        {"VALIDATING_NSU", "Validando NSU"},
        {"WAITING_CARD_EVENT", "Aguardando Aproximação do Cartão"}};
    for (const auto& [k, v] : tabela)
        if (s == QLatin1String(k))
            return QString::fromUtf8(v);
    // A status missing from the table has no text, and the waiting loop then shows no message for
    // it.
    return {};
}

// A value that is missing or no array gives an empty list, so a reply without a receipt has no
// receipt lines.
QStringList textos(const QJsonValue& v)
{
    QStringList r;
    for (const QJsonValue& x : v.toArray())
        r << platform::jsonText(x);
    return r;
}

} // namespace

// Rebuilds every property from the content alone, so it can run again on a reply just received,
// copied or read from disk. Clear empties the content along with the properties; whatever must
// survive is therefore copied out before it and put back after it.
void TZUDaTEFRespAditum::ConteudoToProperty()
{
    const TZUDaTEFArquivo conteudo = Conteudo();
    const QString arq = ArqBackup();
    const QString cabecalho = LeInformacao(899, 100).AsString();
    const bool cnf = LeInformacao(899, 1).AsString().compare(QLatin1String("S"), Qt::CaseInsensitive) == 0;
    const QString documento = LeInformacao(899, 102).AsString();
    const QJsonObject j = objetoJson(LeInformacao(899, 200).AsString().toUtf8());
    Clear();
    setArqBackup(arq);
    setHeader(cabecalho);
    // This setter also writes field 899-1 into the content. The saved content is restored on the
    // next line, after it, so a reply that had no such field does not gain one.
    setCNFEnviado(cnf);
    Conteudo() = conteudo;
    // The answer to a pin-pad initialisation carries hostInfo and no charge, so only its success
    // flag is read.
    if (j.value(QLatin1String("hostInfo")).isObject()) {
        Sucesso = verdadeJson(j, "success");
        return;
    }
    // Some replies wrap the charge in a "charge" object and others are the charge itself; both
    // forms are read the same way from here on.
    const QJsonObject c = j.value(QLatin1String("charge")).isObject() ? j.value(QLatin1String("charge")).toObject() : j;
    Rede = platform::jsonText(c, "acquirerName");
    CodigoRedeAutorizada = platform::jsonText(c, "aid");
    ValorTotal = centavos(c, "amount");
    // An approval is read only with its amount a whole number of cents above zero.
    if (verdadeJson(c, "isApproved")) {
        bool inteiro = false;
        const qint64 cents = platform::jsonText(c, "amount").toLongLong(&inteiro);
        // An amount such as "12.5" fails the conversion, and 0 or a negative one is refused as
        // well.
        if (!inteiro || cents <= 0)
            RecusarValor(platform::jsonText(c, "amount"));
    }
    CodigoAutorizacaoTransacao = platform::jsonText(c, "authorizationCode");
    ValorOriginal = centavos(c, "balance");
    NomeAdministradora = platform::jsonText(c, "brand");
    DataHoraTransacaoCancelada = dataIsoJson(platform::jsonText(c, "cancelationDateTime"));
    DataHoraTransacaoHost = dataIsoJson(platform::jsonText(c, "captureDateTime"));
    DataHoraTransacaoLocal = dataIsoJson(platform::jsonText(c, "creationDateTime"));
    NFCeSAT.DonoCartao = platform::jsonText(c, "cardHolderName");
    // Clear has emptied the BIN, so setPAN fills it from this number, which it keeps masked.
    setPAN(platform::jsonText(c, "cardNumber"));
    ImagemComprovante1aVia = textos(c.value(QLatin1String("cardholderReceipt")));
    // The four characters of the tag are skipped, counting from the start of the line, and up to
    // 33 after them are kept. With several such lines the last one stays.
    for (const QString& l : ImagemComprovante1aVia)
        if (l.contains(QLatin1String("E2E:")))
            EndToEndID = l.mid(4, 33).trimmed();
    ImagemComprovante2aVia = textos(c.value(QLatin1String("merchantReceipt")));
    QtdLinhasComprovante = std::max(ImagemComprovante1aVia.size(), ImagemComprovante2aVia.size());
    (void)AceitarParcelas(platform::jsonText(c, "installmentNumber").toLongLong());
    // A cancelled charge is also a success: this method reads the replies of cancellations too.
    Sucesso = verdadeJson(c, "isApproved") || verdadeJson(c, "isCanceled");
    // Confirmation is due only for an approved charge, not cancelled, under a "CRT" header.
    // ResolverTransacaoPendente acts on this flag alone, so a reply under another header is
    // neither confirmed nor undone by it.
    Confirmar = verdadeJson(c, "isApproved") && !verdadeJson(c, "isCanceled") && Header() == QLatin1String("CRT");
    const QString parc = platform::jsonText(c, "installmentType").toLower();
    ParceladoPor = parc == QLatin1String("merchant") ? TZUDaTEFRespParceladoPor::parcLoja
                   : parc == QLatin1String("issuer") ? TZUDaTEFRespParceladoPor::parcADM
                                                     : TZUDaTEFRespParceladoPor::parcNenhum;
    const QString tipo = platform::jsonText(c, "paymentType").toLower();
    Debito = tipo == QLatin1String("debit");
    Credito = tipo == QLatin1String("credit");
    Voucher = tipo == QLatin1String("voucher");
    // QtdParcelas must have been set by AceitarParcelas above. Credit in 3 instalments is
    // opParcelado; credit in 1, and any debit or voucher, is opAvista.
    TipoOperacao = (Credito && QtdParcelas > 1) ? TZUDaTEFRespTipoOperacao::opParcelado
                                                 : TZUDaTEFRespTipoOperacao::opAvista;
    Digitado = !verdadeJson(c, "isCaptured");
    DocumentoVinculado = platform::jsonText(c, "merchantChargeId");
    // The sale the charge was made for, as stored with it: a restart asks by this one.
    if (!documento.trimmed().isEmpty())
        DocumentoVinculado = documento;
    NSU_TEF = platform::jsonText(c, "merchantTransactionId");
    NSU = platform::jsonText(c, "nsu");
    SerialPOS = platform::jsonText(c, "origin");
    if (c.value(QLatin1String("metadata")).isObject()) {
        const QJsonObject m = c.value(QLatin1String("metadata")).toObject();
        NFCeSAT.CNPJCredenciadora = platform::jsonText(m, "paymentInstitutionDocument");
        NFCeSAT.Bandeira = platform::jsonText(m, "sefazBrandCode");
    } else {
        // Without metadata the brand name stands in for the fiscal brand code.
        NFCeSAT.Bandeira = NomeAdministradora;
    }
    NFCeSAT.Autorizacao = NSU;
    NFCeSAT.UltimosQuatroDigitos = PAN().right(4);
}

TZUDaTEFAPIClassAditum::TZUDaTEFAPIClassAditum(TZUDaTEFAPI* owner) : TZUDaTEFAPIClass(owner), m_facade(owner)
{
    setTEFRespClass([] { return std::make_unique<TZUDaTEFRespAditum>(); });
    // A replaceable function, so the pause between two polls can be changed; this default blocks
    // the calling thread.
    Aguardar = [](int ms) { QThread::msleep(ulong(ms)); };
}

// Encodes the Latin-1 bytes of the whole address: a space becomes %20 and "ç" becomes %E7.
// Separators such as / ? = pass unchanged, so path and query keep their structure. The percent
// sign is itself in the list, so text that is already encoded gets encoded twice: %20 turns into
// %2520.
QString TZUDaTEFAPIClassAditum::codificarURL(const QString& url)
{
    static const QByteArray especiais = "\"`%<>[\\]^{|}";
    QString r;
    for (const char ch : url.toLatin1()) {
        const auto b = static_cast<unsigned char>(ch);
        if (b <= 32 || b >= 127 || especiais.contains(ch))
            r += QStringLiteral("%%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
        else
            r += QLatin1Char(ch);
    }
    return r;
}

// Drops the previous reply, so that a request that fails before any answer leaves status 0 and not
// the status of an earlier one.
void TZUDaTEFAPIClassAditum::limparHttp()
{
    m_status = 0;
    m_resposta.clear();
    m_url.clear();
}

// Sends one request and leaves its result in m_status and m_resposta. It returns normally for an
// HTTP error status too, so each caller checks the status itself; only a failed transport, or a
// failed Autenticar on the way, throws from here.
void TZUDaTEFAPIClassAditum::transmitirHttp(const QByteArray& metodo, const QString& caminho, const QJsonObject* corpo)
{
    for (int tentativa = 1;; ++tentativa) {
        limparHttp();
        m_url = codificarURL(facade().DadosTerminal.EnderecoServidor + caminho);
        // toJson yields UTF-8, but the body is sent as Latin-1, one byte per letter: "ç" goes out
        // as E7.
        const QByteArray dados =
            corpo ? QString::fromUtf8(QJsonDocument(*corpo).toJson(QJsonDocument::Compact)).toLatin1() : QByteArray();
        // Body and reply pass through protegerJson before they are logged, and the Authorization
        // header is not part of the line.
        facade().GravarLog(QStringLiteral("TransmitirHttp( ") + QString::fromLatin1(metodo) + QStringLiteral(", ") + m_url
                           + QStringLiteral(", ") + QString::fromUtf8(protegerJson(dados)) + QStringLiteral(" )"));
        QList<QPair<QByteArray, QByteArray>> cab;
        cab.append(qMakePair(QByteArray("Authorization"), facade().DadosTerminal.CodEmpresa.toLatin1()));
        if (corpo)
            cab.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
        RespostaHttpLocal r;
        try {
            r = transmitirHttpLocal(metodo, m_url, dados, cab, TimeOut, facade().CertificadoServidor);
        } catch (...) {
            facade().GravarLog(QStringLiteral("  ResultCode: 0, Response: "));
            throw;
        }
        m_status = r.status;
        m_resposta = r.corpo;
        facade().GravarLog(QStringLiteral("  ResultCode: ") + QString::number(m_status) + QStringLiteral(", Response: ")
                           + QString::fromUtf8(protegerJson(m_resposta)));
        if (!r.erro.isEmpty())
            facade().GravarLog(QStringLiteral("  Erro: ") + r.erro);
        // Only error -1000 leads to a repeat, and the third attempt is the last. The
        // initialisation request is left out because Autenticar sends it through this same method:
        // repeating it from here would make the two call each other again and again.
        if (m_status == 200 || caminho.contains(QLatin1String("pinpad/init")) || tentativa >= 3 || !temErro(-1000))
            return;
        // The service forgot the pin-pad: initialise it again and repeat.
        Autenticar();
    }
}

// Looks at the last reply only, so it must be asked before another request is sent.
bool TZUDaTEFAPIClassAditum::temErro(int codigo) const
{
    for (const QJsonValue& e : objetoJson(m_resposta).value(QLatin1String("errors")).toArray())
        if (codigoErro(e.toObject()) == codigo)
            return true;
    return false;
}

void TZUDaTEFAPIClassAditum::mostrarQRCode(const QString& dados)
{
    const TZUDaTEFAPIExibicaoQRCode e = facade().ExibicaoQRCode;
    // In the other display modes the application is not handed the code.
    if ((e == TZUDaTEFAPIExibicaoQRCode::qrapiAuto || e == TZUDaTEFAPIExibicaoQRCode::qrapiExibirAplicacao)
        && facade().QuandoExibirQRCode)
        facade().QuandoExibirQRCode(dados);
}

// Sends the same request over and over, about a second apart, and shows the progress each reply
// reports. The loop sets no limit on its turns: it ends when a reply brings a charge or errors, or
// when an exception leaves it. A reply with errors ends it normally, so the caller still has to
// tell success from failure.
void TZUDaTEFAPIClassAditum::transmitirHttpAguardando(const QByteArray& metodo, const QString& caminho,
                                                      const QJsonObject* corpo)
{
    QString mensagem;
    bool mostrada = false;
    bool comQRCode = false;
    for (;;) {
        transmitirHttp(metodo, caminho, corpo);
        bool valido = false;
        const QJsonObject j = objetoJson(m_resposta, &valido);
        // A reply that is no answer ends the wait: it does not say the charge goes on.
        if (m_status != 200 || !valido)
            tratarErroHttp();
        const bool fim = j.value(QLatin1String("charge")).isObject() || !j.value(QLatin1String("errors")).toArray().isEmpty();
        // The service's own message comes first. The fixed text for the status is used only while
        // the operation is still going on, so a final reply without a message shows none.
        mensagem = decodificar(platform::jsonText(j, "operatorMessage"));
        if (!fim && mensagem.isEmpty())
            mensagem = mensagemDeStatus(platform::jsonText(j, "status"));
        if (!mensagem.isEmpty() && facade().QuandoExibirMensagem) {
            facade().QuandoExibirMensagem(mensagem, TZUDaTEFAPITela::telaOperador, fim ? 3000 : -1);
            mostrada = true;
        }
        const QString qr = platform::jsonText(j, "qrCodeGenerated");
        // Holds the state of the latest reply only; the step after the loop depends on that.
        comQRCode = !qr.isEmpty();
        if (comQRCode)
            mostrarQRCode(qr);
        if (fim)
            break;
        Aguardar(1000);
    }
    // A message shown while waiting never outlives the wait.
    if (mostrada && facade().QuandoExibirMensagem)
        facade().QuandoExibirMensagem(QString(), TZUDaTEFAPITela::telaOperador, -1);
    // When the last reply carried no code, an empty text is passed on so that a code shown earlier
    // is not left standing.
    if (!comQRCode)
        mostrarQRCode(QString());
}

// Builds one text from the last reply and throws it. Callers count on it not coming back: Status
// and EfetuarPagamento end in this call without returning a value. The text is taken from the
// first source that has one: the error list, the protected body, then the status with the address.
// An error with code -1000, description "X" and a null message gives "-1000 - X".
void TZUDaTEFAPIClassAditum::tratarErroHttp()
{
    const QJsonObject j = objetoJson(m_resposta);
    QString msg;
    int codigo = 0;
    for (const QJsonValue& v : j.value(QLatin1String("errors")).toArray()) {
        const QJsonObject e = v.toObject();
        // With several errors all their texts are joined, while the code kept is that of the last
        // one.
        codigo = codigoErro(e);
        msg += QStringLiteral("%1 - %2").arg(codigo).arg(platform::jsonText(e, "description"));
        const QString m = platform::jsonText(e, "message");
        // An absent message may arrive as a JSON null or as the word "null"; neither is shown.
        if (m.compare(QLatin1String("null"), Qt::CaseInsensitive) != 0 && !e.value(QLatin1String("message")).isNull())
            msg += QStringLiteral("\r\n") + m;
        msg += QStringLiteral("\r\n");
    }
    // The HTTP status takes the place of a missing code, so a code still 0 afterwards means no
    // answer came at all.
    if (codigo == 0)
        codigo = m_status;
    QString texto = msg.trimmed();
    if (texto.isEmpty())
        texto = QString::fromUtf8(protegerJson(m_resposta)).trimmed();
    if (codigo == 0 && texto.isEmpty())
        texto = QStringLiteral("Falha na comunicação. Erro: %1, URL: %2").arg(0).arg(m_url);
    if (texto.isEmpty())
        texto = QStringLiteral("Erro: %1, URL: %2").arg(codigo).arg(m_url);
    facade().DoException(texto);
    // Thrown here as well, so that control leaves this method even if DoException returns.
    throw EZUDaTEFAPIErro(texto);
}

// Asked once and kept until Inicializar clears it. A failed request leaves the text empty, so the
// next call asks again. A call that does send the request replaces m_resposta.
const QString& TZUDaTEFAPIClassAditum::MerchantSettings()
{
    if (m_merchant.isEmpty()) {
        transmitirHttp("GET", QStringLiteral("merchant/settings"));
        if (m_status != 200)
            tratarErroHttp();
        m_merchant = QString::fromUtf8(m_resposta);
    }
    return m_merchant;
}

void TZUDaTEFAPIClassAditum::Inicializar()
{
    TZUDaTEFAPIDadosTerminal& t = facade().DadosTerminal;
    const TZUDaTEFAPIDadosAutomacao& a = facade().DadosAutomacao;
    if (t.CodTerminal.trimmed().isEmpty())
        facade().DoException(QStringLiteral("\"Activation Code\" deve ser informado em \"DadosTerminal.CodTerminal\""));
    if (t.CodEmpresa.trimmed().isEmpty())
        facade().DoException(QStringLiteral("\"Partner Token\" deve ser informado em \"DadosTerminal.CodEmpresa\""));
    if (a.NomeAplicacao().isEmpty())
        facade().DoException(QStringLiteral("Nome da Aplicação deve ser informado em \"DadosAutomacao.NomeAplicacao\""));
    if (a.VersaoAplicacao().isEmpty())
        facade().DoException(
            QStringLiteral("Versão da Aplicação deve ser informado em \"DadosAutomacao.VersaoAplicacao\""));
    // The result is written back to DadosTerminal because transmitirHttp joins address and path
    // with nothing between them: a base ending in "v2" must become "v2/" for "v2/status" to come
    // out.
    QString base = t.EnderecoServidor.trimmed();
    if (base.isEmpty())
        base = QStringLiteral("https://localhost:4090/v2/");
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    t.EnderecoServidor = base;
    // The kept settings may belong to the previous terminal or company.
    m_merchant.clear();
    // Needs the address completed above. If the service refuses the abort, the exception stops
    // here and the base class is not initialised.
    AbortarTransacaoEmAndamento();
    TZUDaTEFAPIClass::Inicializar();
}

// Registers the application and the pin-pad with the service, and checks that the service answers
// for the same establishment as the one configured. transmitirHttp also calls it in the middle of
// an operation, when the service reports error -1000, so it must not depend on the reply of the
// request under way.
void TZUDaTEFAPIClassAditum::Autenticar()
{
    facade().GravarLog(QStringLiteral("Autenticar"));
    limparHttp();
    const TZUDaTEFAPIDadosTerminal& t = facade().DadosTerminal;
    const TZUDaTEFAPIDadosAutomacao& a = facade().DadosAutomacao;
    QJsonObject mensagens;
    if (!t.ParamComunicacao.trimmed().isEmpty()) {
        QJsonParseError erro{};
        const QJsonDocument d = QJsonDocument::fromJson(t.ParamComunicacao.toUtf8(), &erro);
        if (erro.error != QJsonParseError::NoError || !d.isObject())
            facade().DoException(QStringLiteral("Dado informado em %1 não é um JSON válido")
                                     .arg(QStringLiteral("DadosTerminal.ParamComunicacao")));
        mensagens = d.object();
    }
    // A mainMessage given in ParamComunicacao wins, then MensagemPinPad, then the establishment's
    // name.
    if (!mensagens.contains(QLatin1String("mainMessage")))
        mensagens.insert(QStringLiteral("mainMessage"),
                         a.MensagemPinPad.isEmpty() ? facade().DadosEstabelecimento.RazaoSocial() : a.MensagemPinPad);
    QJsonObject corpo{{QStringLiteral("applicationName"), a.NomeAplicacao()},
                      {QStringLiteral("applicationVersion"), a.VersaoAplicacao()},
                      {QStringLiteral("activationCode"), t.CodTerminal},
                      {QStringLiteral("pinpadMessages"), mensagens}};
    transmitirHttp("POST", QStringLiteral("pinpad/init"), &corpo);
    if (m_status != 200)
        tratarErroHttp();
    const QJsonObject j = objetoJson(m_resposta);
    // Status 200 alone is not enough: the body can still say that the initialisation failed.
    if (!verdadeJson(j, "success"))
        tratarErroHttp();
    m_versaoHost = platform::jsonText(j.value(QLatin1String("hostInfo")).toObject(), "applicationVersion");
    if (j.value(QLatin1String("merchantInfo")).isObject()) {
        const QJsonObject m = j.value(QLatin1String("merchantInfo")).toObject();
        // Both numbers are compared by their digits, so 12.345 and 12345 count as equal. A reply
        // without merchantInfo skips this check and the one for an active establishment.
        const QString doc = platform::digitsOf(platform::jsonText(m, "merchantDocument"));
        const QString cnpj = facade().DadosEstabelecimento.CNPJ;
        if (doc != platform::digitsOf(cnpj))
            facade().DoException(QStringLiteral("CNPJ informado em \"DadosEstabelecimento.CNPJ\": %1\r\n"
                                                "é diferente do retornado pelo TEF Aditum: %2")
                                     .arg(cnpj, doc));
        if (!verdadeJson(m, "isActive"))
            facade().DoException(QStringLiteral("Estabelecimento %1 não está Ativo").arg(doc));
    }
    m_bandeiras = textos(j.value(QLatin1String("availableBrands")));
}

void TZUDaTEFAPIClassAditum::DesInicializar()
{
    try {
        Deactivation();
    } catch (const EZUDaTEFErro&) {
        // the service may be gone already; the client is let go all the same
    }
    TZUDaTEFAPIClass::DesInicializar();
}

void TZUDaTEFAPIClassAditum::Deactivation()
{
    facade().GravarLog(QStringLiteral("Deactivation"));
    transmitirHttp("GET", QStringLiteral("pinpad/deactivation"));
    if (m_status != 200)
        tratarErroHttp();
    m_bandeiras.clear();
}

// Tells whether the service says "initialized". Any status other than 200 throws, except a 500
// when initialising is allowed.
bool TZUDaTEFAPIClassAditum::Status(bool tentarInicializar)
{
    facade().GravarLog(QStringLiteral("Status"));
    transmitirHttp("GET", QStringLiteral("status"));
    if (m_status == 200)
        return platform::jsonText(objetoJson(m_resposta), "status").compare(QLatin1String("initialized"), Qt::CaseInsensitive) == 0;
    if (m_status == 500 && tentarInicializar) {
        Inicializar();
        // Asked again with false, so initialising is tried once: a second 500 ends in the error
        // below and not in another round.
        return Status(false);
    }
    tratarErroHttp();
}

// The order matters: Clear empties the content, and ConteudoToProperty reads nothing but the
// content, so the reply and the header fields have to be written between the two. The reply is
// protected before it goes in, as this content is what gets stored.
void TZUDaTEFAPIClassAditum::InterpretarRespostaAPI()
{
    TZUDaTEFResp& r = facade().UltimaRespostaTEF();
    r.Clear();
    r.Conteudo().GravaInformacao(899, 200, QString::fromUtf8(protegerJson(m_resposta)));
    GravarCabecalhoResposta();
    r.ConteudoToProperty();
}

// Brings together the charges stored on disk and those the service still holds as pending,
// matching them by NSU.
void TZUDaTEFAPIClassAditum::CarregarPendentes(TZUDaTEFAPIRespostas& respostas)
{
    respostas.CarregarRespostasDoDiretorioTrabalho();
    transmitirHttp("GET", QStringLiteral("charge/pending?currentPage=1&pageSize=100"));
    // Checked before anything is deleted, so a failed query leaves the stored charges as they
    // were.
    if (m_status != 200)
        tratarErroHttp();
    std::vector<std::unique_ptr<TZUDaTEFResp>> pendentes;
    QStringList nsus;
    for (const QJsonValue& v : objetoJson(m_resposta).value(QLatin1String("charges")).toArray()) {
        auto r = std::make_unique<TZUDaTEFRespAditum>();
        // With this header ConteudoToProperty marks an approved charge as waiting for
        // confirmation; without it, Confirmar would stay false.
        r->Conteudo().GravaInformacao(899, 100, QStringLiteral("CRT"));
        r->Conteudo().GravaInformacao(
            899, 200, QStringLiteral("{\"charge\": ") + QString::fromUtf8(protegerJson(
                          QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact))) + QLatin1Char('}'));
        r->ConteudoToProperty();
        nsus << r->NSU;
        pendentes.push_back(std::move(r));
    }
    // A stored charge still waiting for its confirmation that the service no longer holds as
    // pending was settled by the service; one it still holds is kept and settled below.
    for (int i = respostas.Count() - 1; i >= 0; --i) {
        const TZUDaTEFResp& r = respostas.Items(i);
        if (!r.CNFEnviado() && !nsus.contains(r.NSU))
            respostas.ApagarRespostaTEF(i);
    }
    for (const auto& r : pendentes)
        respostas.AdicionarRespostaTEF(*r);
}

// Starts a charge and waits for its outcome; on true, the approved reply is left in m_resposta.
// The body starts from the caller's dadosAdicionais. The amount and any instalment data given as
// arguments replace what is there, while paymentType, merchantChargeId and origin are filled in
// only when absent.
bool TZUDaTEFAPIClassAditum::EfetuarPagamento(const Decimal& valorPagto, TZUDaTEFModalidadePagamento modalidade,
                                              const TZUDaTEFTiposCartao& cartoesAceitos,
                                              TZUDaTEFModalidadeFinanciamento financiamento, quint8 parcelas,
                                              const QDateTime&, const QString& dadosAdicionais)
{
    using M = TZUDaTEFModalidadePagamento;
    using C = TZUDaTEFTipoCartao;
    if (modalidade != M::tefmpCartao && modalidade != M::tefmpCarteiraVirtual)
        facade().DoException(kNaoSuportada.arg(nomeEnum(modalidade)));
    if (!Status(true))
        facade().DoException(QStringLiteral("TEF Aditum não está ativo"));
    limparHttp();
    TZUDaTEFTiposCartao cartoes = cartoesAceitos;
    // With no card type given, a card payment is sent as credit.
    if (cartoes.isEmpty() && modalidade != M::tefmpCarteiraVirtual)
        cartoes.insert(C::teftcCredito);
    QString tipo;
    // One type is sent even when several are accepted, in this order: debit and voucher together
    // go as "Debit". A wallet payment becomes "Pix" only when none of the three card types is in
    // the set.
    if (cartoes.contains(C::teftcCredito))
        tipo = QStringLiteral("Credit");
    else if (cartoes.contains(C::teftcDebito))
        tipo = QStringLiteral("Debit");
    else if (cartoes.contains(C::teftcVoucher))
        tipo = QStringLiteral("Voucher");
    else if (modalidade == M::tefmpCarteiraVirtual)
        tipo = QStringLiteral("Pix");
    QString parcelamento;
    if (financiamento == TZUDaTEFModalidadeFinanciamento::tefmfParceladoEmissor)
        parcelamento = QStringLiteral("Issuer");
    else if (financiamento == TZUDaTEFModalidadeFinanciamento::tefmfParceladoEstabelecimento)
        parcelamento = QStringLiteral("Merchant");
    QJsonObject corpo;
    if (!dadosAdicionais.trimmed().isEmpty()) {
        QJsonParseError erro{};
        const QJsonDocument d = QJsonDocument::fromJson(dadosAdicionais.toUtf8(), &erro);
        if (erro.error != QJsonParseError::NoError || !d.isObject())
            facade().DoException(
                QStringLiteral("Dado informado em %1 não é um JSON válido").arg(QStringLiteral("DadosAdicionais")));
        corpo = d.object();
    }
    // whole cents, a fraction of a cent dropped
    corpo.insert(QStringLiteral("amount"), qint64((valorPagto * Decimal(100)).truncate(0).toString().toLongLong()));
    if (!tipo.isEmpty() && !corpo.contains(QLatin1String("paymentType")))
        corpo.insert(QStringLiteral("paymentType"), tipo);
    // Other kinds of financing send no installmentType, and 0 instalments sends no number, so
    // values from dadosAdicionais remain in those cases.
    if (!parcelamento.isEmpty())
        corpo.insert(QStringLiteral("installmentType"), parcelamento);
    if (parcelas != 0)
        corpo.insert(QStringLiteral("installmentNumber"), int(parcelas));
    if (!corpo.contains(QLatin1String("merchantChargeId")))
        corpo.insert(QStringLiteral("merchantChargeId"),
                     QDateTime::currentDateTime().toString(QStringLiteral("yyMMddHHmmss")));
    // Kept for comparison with the id in the reply, trimmed on both sides.
    const QString idCobranca = platform::jsonText(corpo.value(QLatin1String("merchantChargeId"))).trimmed();
    if (!corpo.contains(QLatin1String("origin")))
        corpo.insert(QStringLiteral("origin"), QStringLiteral("ZUDa"));
    // Pix needs the scheme registered for the merchant. This step comes before the charge is sent
    // because MerchantSettings may make a request of its own and replace the last reply. It
    // depends on the type chosen above, not on a paymentType found in dadosAdicionais.
    if (tipo == QLatin1String("Pix")) {
        try {
            const QJsonObject ms = objetoJson(MerchantSettings().toUtf8());
            if (!ms.value(QLatin1String("merchant")).isObject())
                facade().DoException(QStringLiteral("Dados do merchant não encontrado."));
            const QJsonValue esquemas = ms.value(QLatin1String("merchant")).toObject().value(QLatin1String("paymentScheme"));
            if (!esquemas.isArray())
                facade().DoException(QStringLiteral("Dados do paymentScheme não encontrado."));
            QString esquema;
            for (const QJsonValue& e : esquemas.toArray())
                if (platform::jsonText(e.toObject(), "paymentType").compare(QLatin1String("PIX"), Qt::CaseInsensitive) == 0) {
                    // The first Pix entry is used, and the search stops there.
                    esquema = platform::jsonText(e.toObject(), "scheme");
                    break;
                }
            if (esquema.isEmpty())
                facade().DoException(QStringLiteral("Scheme do Pix não encontrado."));
            corpo.insert(QStringLiteral("scheme"), esquema);
        } catch (const EZUDaTEFErro& e) {
            // Puts the Pix context in front of the original message, including the messages raised
            // inside this block.
            facade().DoException(QStringLiteral("Erro ao solicitar dados do pix: ") + e.mensagem());
        }
    }
    // An answer about another charge (an earlier one the service still reports) is asked again.
    for (int tentativa = 1; tentativa <= 3; ++tentativa) {
        transmitirHttpAguardando("POST", QStringLiteral("charge/authorization"), &corpo);
        const QJsonObject c = objetoJson(m_resposta).value(QLatin1String("charge")).toObject();
        const QString recebido = platform::jsonText(c, "merchantChargeId").trimmed();
        // A reply without an id, such as one with only errors, is not about another charge; it
        // ends the attempts and is judged below.
        if (recebido.isEmpty() || recebido == idCobranca)
            break;
    }
    if (m_status == 200 && verdadeJson(objetoJson(m_resposta), "success"))
        return true;
    tratarErroHttp();
}

// Confirms or undoes a charge depending on the status. Only the NSU identifies it to the service;
// the network, the finalisation code and the other text are not used.
void TZUDaTEFAPIClassAditum::FinalizarTransacao(const QString&, const QString& nsu, const QString&,
                                                TZUDaTEFStatusTransacao status)
{
    bool feito = false;
    if (statusConfirma(status)) {
        transmitirHttp("GET", QStringLiteral("charge/confirmation/") + nsu.trimmed());
        const QJsonObject j = objetoJson(m_resposta);
        // Error -1968 is accepted as done, like an explicit confirmation.
        feito = (m_status == 200 && verdadeJson(j, "confirmed") && verdadeJson(j, "success")) || temErro(-1968);
    } else {
        // Undoing goes through the waiting loop, which throws for any status other than 200, so
        // only the body needs checking afterwards. Error -1950 counts as undone, as it does in
        // CancelarTransacao.
        transmitirHttpAguardando("GET", QStringLiteral("charge/reversal/by-nsu/") + nsu.trimmed());
        feito = verdadeJson(objetoJson(m_resposta), "canceled") || temErro(-1950);
    }
    if (!feito)
        tratarErroHttp();
}

void TZUDaTEFAPIClassAditum::ResolverTransacaoPendente(TZUDaTEFStatusTransacao status)
{
    const TZUDaTEFResp& u = facade().UltimaRespostaTEF();
    // Does nothing for a last reply that is not waiting for confirmation.
    if (u.Confirmar)
        FinalizarTransacao(u.Rede, u.NSU, u.Finalizacao, status);
}

// Supports the pin-pad test and the reprint; the general administrative operation only asks which
// of the two is wanted.
bool TZUDaTEFAPIClassAditum::EfetuarAdministrativa(TZUDaTEFOperacao operacaoAdm)
{
    limparHttp();
    if (operacaoAdm == TZUDaTEFOperacao::tefopAdministrativo) {
        // Stays -1 when no menu handler is set or nothing is chosen, and the method then returns
        // false without contacting the service. The numbers tested below follow the order of the
        // menu items.
        int item = -1;
        if (facade().QuandoPerguntarMenu)
            facade().QuandoPerguntarMenu(QStringLiteral("Menu Administrativo"),
                                         {QStringLiteral("Teste PinPad"), QStringLiteral("Reimpressão")}, item);
        if (item == 0)
            operacaoAdm = TZUDaTEFOperacao::tefopTesteComunicacao;
        else if (item == 1)
            operacaoAdm = TZUDaTEFOperacao::tefopReimpressao;
        else
            return false;
    }
    if (operacaoAdm == TZUDaTEFOperacao::tefopTesteComunicacao) {
        VerificarPresencaPinPad();
        return true;
    }
    if (operacaoAdm == TZUDaTEFOperacao::tefopReimpressao) {
        TZUDaTEFResp& u = facade().UltimaRespostaTEF();
        // The NSU of the last reply is used without asking; the operator is asked only when there
        // is none.
        if (u.NSU.isEmpty() && facade().QuandoPerguntarCampo) {
            TZUDaTEFAPIDefinicaoCampo d;
            d.TituloPergunta = QStringLiteral("Informe o NSU");
            d.TipoDeEntrada = TZUDaTEFAPITiposEntrada::tedTodos;
            d.TamanhoMinimo = 1;
            d.TamanhoMaximo = 20;
            d.OcultarDadosDigitados = false;
            d.ValorInicial = u.NSU;
            QString resposta = d.ValorInicial;
            bool validado = true, cancelado = false;
            facade().QuandoPerguntarCampo(d, resposta, validado, cancelado);
            // The answers ":-1" and ":-2" are not taken as an NSU, just like an empty one. An
            // accepted answer is written into the last reply, where the lines below read it.
            if (!cancelado && !resposta.isEmpty() && resposta != QLatin1String(":-2") && resposta != QLatin1String(":-1"))
                u.NSU = resposta;
        }
        if (u.NSU.isEmpty())
            facade().DoException(QStringLiteral("NSU não informado"));
        RecuperarTransacao(u.NSU);
        return true;
    }
    facade().DoException(kNaoSuportada.arg(QStringLiteral("EfetuarAdministrativa( ") + nomeEnum(operacaoAdm)
                                           + QStringLiteral(" )")));
    return false;
}

bool TZUDaTEFAPIClassAditum::EfetuarAdministrativa(const QString& codOperacaoAdm)
{
    bool ok = false;
    int n = codOperacaoAdm.toInt(&ok);
    // "7" is tefopReimpressao. Texts such as "abc" or "99" become 0, tefopNenhuma, which the other
    // overload refuses as not supported.
    if (!ok || n < 0 || n > int(TZUDaTEFOperacao::tefopRelatDetalhado))
        n = 0;
    return EfetuarAdministrativa(static_cast<TZUDaTEFOperacao>(n));
}

// Looks an earlier charge up by its NSU and, if it was approved, closes the operation with that
// reply as the current one.
void TZUDaTEFAPIClassAditum::RecuperarTransacao(const QString& nsu)
{
    limparHttp();
    transmitirHttp("GET", QStringLiteral("charge/by-nsu/") + nsu.trimmed());
    if (m_status == 200) {
        const QJsonObject j = objetoJson(m_resposta);
        const QJsonObject c = j.value(QLatin1String("charge")).isObject() ? j.value(QLatin1String("charge")).toObject() : j;
        // The approval may stand beside the charge or inside it.
        const bool aprovada = verdadeJson(j, "isApproved") || verdadeJson(c, "isApproved");
        if (!falso(j, "success") && aprovada) {
            EncerrarOperacao();
            return;
        }
        // A charge found but not approved gets a message naming its NSU. An approved one with an
        // explicit success of false goes on to the general error below.
        if (!aprovada)
            facade().DoException(QStringLiteral("Transação %1 não aprovada").arg(nsu));
    }
    tratarErroHttp();
}

// Cancels by NSU alone; the other arguments are not used. Besides a plain "canceled", two error
// codes also lead to success, and the first of them found in the list decides.
bool TZUDaTEFAPIClassAditum::CancelarTransacao(const QString& nsu, const QString&, const QDateTime&, const Decimal&,
                                               const QString&, const QString&)
{
    limparHttp();
    if (nsu.trimmed().isEmpty())
        facade().DoException(QStringLiteral("NSU não informado"));
    const QJsonObject corpo{{QStringLiteral("requireCard"), true}};
    // The body goes with a GET request and asks for the card to be present.
    transmitirHttpAguardando("GET", QStringLiteral("charge/cancelation/by-nsu/") + nsu.trimmed(), &corpo);
    bool feito = verdadeJson(objetoJson(m_resposta), "canceled");
    if (!feito) {
        for (const QJsonValue& v : objetoJson(m_resposta).value(QLatin1String("errors")).toArray()) {
            const QJsonObject e = v.toObject();
            const int codigo = codigoErro(e);
            // Counts as cancelled; the operator sees the service's message because no new
            // cancellation took place in this call.
            if (codigo == -1950) {
                if (facade().QuandoExibirMensagem)
                    facade().QuandoExibirMensagem(decodificar(platform::jsonText(e, "message")), TZUDaTEFAPITela::telaOperador, 3000);
                feito = true;
                break;
            }
            // For this code the charge is undone by a reversal instead. FinalizarTransacao throws
            // if that fails too, so the lines after it run only when the reversal is done.
            if (codigo == -1941) {
                // The reversal makes a request of its own and replaces the last reply. The
                // cancellation's reply is put back, with status 200, so whoever reads m_resposta
                // next finds the cancellation and not the reversal.
                const QByteArray guardada = m_resposta;
                FinalizarTransacao(QString(), nsu, QString(), TZUDaTEFStatusTransacao::tefstsErroDiverso);
                m_resposta = guardada;
                m_status = 200;
                feito = true;
                break;
            }
        }
    }
    if (!feito)
        tratarErroHttp();
    return true;
}

void TZUDaTEFAPIClassAditum::AbortarTransacaoEmAndamento()
{
    transmitirHttp("GET", QStringLiteral("abort"));
    if (m_status != 200)
        tratarErroHttp();
}

void TZUDaTEFAPIClassAditum::ExibirMensagemPinPad(const QString& msgPinPad)
{
    // The lines are joined without a separator; spaces and accented letters are encoded later by
    // transmitirHttp.
    transmitirHttp("GET", QStringLiteral("pinpad/display?message=") + linhasPinPad(msgPinPad).join(QString()));
    if (m_status != 200)
        tratarErroHttp();
}

// Asks the customer to type one piece of data and returns it as text. The table translates the
// kind of data to the service's name for it, and a kind missing from the table is refused before
// any request.
QString TZUDaTEFAPIClassAditum::ObterDadoPinPad(TZUDaTEFAPIDadoPinPad tipoDado, int timeOut, qint16 minLen,
                                                qint16 maxLen)
{
    using D = TZUDaTEFAPIDadoPinPad;
    static const QList<QPair<D, const char*>> tabela = {
        {D::dpDDD, "DDD"}, {D::dpRedDDD, "DDD_RETYPE"}, {D::dpFone, "PHONE"}, {D::dpRedFone, "PHONE_RETYPE"},
        {D::dpDDDeFone, "DDD_AND_PHONE"}, {D::dpRedDDDeFone, "DDD_AND_PHONE_RETYPE"}, {D::dpCPF, "CPF"},
        {D::dpRedCPF, "CPF_RETYPE"}, {D::dpRG, "RG"}, {D::dpRedRG, "RG_RETYPE"}, {D::dp4UltDigitos, "LAST_FOUR_DIGITS"},
        {D::dpCodSeguranca, "CVV"}, {D::dpCNPJ, "CNPJ"}, {D::dpRedCNPJ, "CNPJ_RETYPE"}, {D::dpMesMM, "MONTH"},
        {D::dpAnoAA, "YEAR"}, {D::dpIdentificacao, "ENTER_ID"}, {D::dpCodFidelidade, "LOYALTY_CODE"},
        {D::dpNumeroGuiche, "CHECKOUT_COUNTER"}, {D::dpCodVendedor, "SELLER_CODE"},
        {D::dpNumeroNotaFiscal, "INVOICE_NUMBER"}, {D::dpNumeroComanda, "ORDER_NUMBER"}, {D::dpToken, "TOKEN"},
        {D::dpNumeroCartao, "CARD_NUMBER"}, {D::dpCodigoPlano, "PLAN_CODE"}, {D::dpCodigoProduto, "PRODUCT_CODE"}};
    QString tipo;
    for (const auto& [k, v] : tabela)
        if (k == tipoDado)
            tipo = QString::fromLatin1(v);
    if (tipo.isEmpty())
        facade().DoException(QStringLiteral("Captura Tipo: %1 não suportada por: %2").arg(nomeEnum(tipoDado), NomeClasse()));
    // Limits are looked up only when both are 0. With 0 and 11, both go to the service as given.
    if (minLen == 0 && maxLen == 0)
        LimitesDadoPinPad(tipoDado, minLen, maxLen);
    // The division drops the remainder: a timeOut of 30500 goes as 30, and anything under 1000
    // goes as 0.
    const QJsonObject corpo{
        {QStringLiteral("input"),
         QJsonObject{{QStringLiteral("minSize"), minLen}, {QStringLiteral("maxSize"), maxLen}, {QStringLiteral("messageType"), tipo}}},
        {QStringLiteral("timeout"), timeOut / 1000}};
    transmitirHttp("POST", QStringLiteral("pinpad/input/getcleardata"), &corpo);
    if (m_status != 200)
        tratarErroHttp();
    const QJsonObject j = objetoJson(m_resposta);
    // Status 200 without success is no exception: the caller gets an empty text.
    return verdadeJson(j, "success") ? platform::jsonText(j, "output") : QString();
}

// Returns the option number as the service reports it, 0 when the service reports no success, and
// -1 when the number cannot be read.
int TZUDaTEFAPIClassAditum::MenuPinPad(const QString& titulo, const QStringList& opcoes, int timeOut)
{
    const QJsonObject corpo{
        {QStringLiteral("menu"),
         QJsonObject{{QStringLiteral("title"), titulo}, {QStringLiteral("options"), QJsonArray::fromStringList(opcoes)}}},
        {QStringLiteral("timeout"), timeOut / 1000}};
    transmitirHttp("POST", QStringLiteral("pinpad/input/datapicker"), &corpo);
    if (m_status != 200)
        tratarErroHttp();
    const QJsonObject j = objetoJson(m_resposta);
    if (!verdadeJson(j, "success"))
        return 0;
    bool ok = false;
    const int n = platform::jsonText(j, "selected").toInt(&ok);
    return ok ? n : -1;
}

// Status leaves its reply in m_resposta, which is read here, also after it had to initialise and
// ask again. Its result is ignored but its exceptions still pass through. The answer is 99 for a
// connected pin-pad and 0 otherwise.
quint8 TZUDaTEFAPIClassAditum::VerificarPresencaPinPad()
{
    (void)Status(true);
    const QJsonObject j = objetoJson(m_resposta);
    if (!j.value(QLatin1String("terminalInfo")).isObject())
        return 0;
    return verdadeJson(j, "connected") ? 99 : 0;
}

} // namespace kiv::payments::tef::aditum
