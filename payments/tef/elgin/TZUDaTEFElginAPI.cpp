/*
 * Binds the library's functions by name, wraps each in a method, and converts the JSON and value
 * texts that go in and come out. A call first passes through garantir, which loads the library on
 * first use; text arguments then become Latin-1 bytes, the bound pointer is called, texto copies
 * the answer, and the call is logged once it has returned. The pointers in m_f are usable only
 * while m_lib is loaded, so carregar fills them and descarregar clears them along with
 * m_inicializada. The helpers in TZUDaTEFElginUtils keep no state and do not call the library.
 */
#include "payments/tef/elgin/TZUDaTEFElginAPI.h"

#include "payments/tef/EZUDaTEFErro.h"
#include "payments/tef/ZUDaTEFEnums.h"
#include "platform/text/Digits.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QStringDecoder>

namespace kiv::payments::tef::elgin {

namespace {

using F = TZUDaTEFElginAPI::Funcoes;

// Pairs an exported name with the code that stores its address in the matching Funcoes member. The
// lambdas capture nothing, so they convert to a plain function pointer.
struct Entrada {
    const char* nome;
    void (*atribuir)(F&, QFunctionPointer);
};

// One name serves both as the text to look up and as the member to set, so the two cannot drift
// apart. The cast takes the member's own signature; nothing checks it against the library, so the
// declaration in Funcoes must be exact.
#define KIV_ENTRADA(nome) Entrada{#nome, [](F& f, QFunctionPointer p) { f.nome = reinterpret_cast<decltype(f.nome)>(p); }}

// A name listed here is required: carregar throws at the first one it cannot find, so a new row
// shuts out library files that lack that function.
const Entrada kEntradas[] = {
    KIV_ENTRADA(SetClientTCP),         KIV_ENTRADA(ConfigurarDadosPDV),   KIV_ENTRADA(IniciarOperacaoTEF),
    KIV_ENTRADA(RecuperarOperacaoTEF), KIV_ENTRADA(RealizarPagamentoTEF), KIV_ENTRADA(RealizarPixTEF),
    KIV_ENTRADA(RealizarAdmTEF),       KIV_ENTRADA(ConfirmarOperacaoTEF), KIV_ENTRADA(FinalizarOperacaoTEF),
    KIV_ENTRADA(RealizarColetaPinPad), KIV_ENTRADA(ConfirmarCapturaPinPad),
};

#undef KIV_ENTRADA

// Characters outside Latin-1 do not survive this step. In the wrapper methods the result is a
// temporary that lives until the end of the full expression, long enough for the library call and
// no longer.
QByteArray ansi(const QString& s)
{
    return s.toLatin1();
}

// The library answers in UTF-8 or in the ANSI code page; null reads as empty.
QString texto(const char* r)
{
    if (!r)
        return {};
    // Copied at once, so the returned text no longer depends on the library's buffer.
    const QByteArray bytes(r);
    // Stateless makes a sequence cut off at the end count as an error, not as input still to come.
    // hasError tells something only after the decoding on the next line.
    auto decoder = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString utf8 = decoder(bytes);
    // One invalid sequence sends the whole text to Latin-1: the byte E7 followed by "a" is not
    // UTF-8 and is read as "ça".
    return decoder.hasError() ? QString::fromLatin1(bytes) : utf8;
}

// What the customer typed on the pin-pad (a CPF, a phone) stays out of the log.
QString semCaptura(const QString& resposta)
{
    // Masks a parsed copy meant for the log; the wrapper methods still return the full answer. An
    // answer without the field, or one that is not JSON, is logged as it came.
    QJsonObject j = TZUDaTEFElginUtils::jsonify(resposta);
    QJsonObject tef = j.value(QStringLiteral("tef")).toObject();
    if (!tef.contains(QStringLiteral("resultadoCapturaPinPad")))
        return resposta;
    tef.insert(QStringLiteral("resultadoCapturaPinPad"), QStringLiteral("********"));
    // toObject gave a copy, so the masked object has to be put back, or the log would still show
    // the typed value.
    j.insert(QStringLiteral("tef"), tef);
    return TZUDaTEFElginUtils::stringify(j);
}

// For log lines only; the library itself is passed 1 or 0.
QString booleano(bool v)
{
    return v ? QStringLiteral("-1") : QStringLiteral("0");
}

} // namespace

TZUDaTEFElginAPI::TZUDaTEFElginAPI(std::function<void(const QString&)> gravarLog) : m_log(std::move(gravarLog)) {}

TZUDaTEFElginAPI::~TZUDaTEFElginAPI()
{
    descarregar();
}

// Without a log function the line is dropped, since calling an empty std::function would throw.
void TZUDaTEFElginAPI::log(const QString& linha) const
{
    if (m_log)
        m_log(linha);
}

// An existing file or a relative path is returned as given, and any other full path is taken as a
// folder: "C:/tef" gives "C:/tef/E1_Tef01.dll". An empty PathDLL gives the bare file name, which
// carregar then refuses because it is not a full path.
QString TZUDaTEFElginAPI::NomeArquivo() const
{
    const QString p = PathDLL.trimmed();
    if (p.isEmpty())
        return QString::fromLatin1(kArquivoElgin);
    if (QFileInfo(p).isFile() || !QFileInfo(p).isAbsolute())
        return p;
    return (p.endsWith(QLatin1Char('/')) || p.endsWith(QLatin1Char('\\')) ? p : p + QLatin1Char('/'))
           + QString::fromLatin1(kArquivoElgin);
}

void TZUDaTEFElginAPI::setInicializada(bool v)
{
    if (v == m_inicializada)
        return;
    if (v)
        carregar();
    else
        descarregar();
}

// Sets m_inicializada only after every name is bound. If a function is missing, the file stays
// loaded with the flag still false, so the next attempt skips the load and binds again from the
// first name.
void TZUDaTEFElginAPI::carregar()
{
    const QString arquivo = NomeArquivo();
    // Only a full path: a bare name would let the system's search order pick up any file.
    if (!QFileInfo(arquivo).isAbsolute() || !QFileInfo(arquivo).isFile()) {
        log(QStringLiteral("Biblioteca não encontrada: ") + arquivo);
        throw EZUDaTEFErro(QStringLiteral("Biblioteca não encontrada: %1").arg(arquivo));
    }
    if (!m_lib.isLoaded()) {
        m_lib.setFileName(arquivo);
        if (!m_lib.load())
            throw EZUDaTEFErro(QStringLiteral("Erro ao carregar a biblioteca: %1 (%2)").arg(arquivo, m_lib.errorString()));
    }
    for (const Entrada& e : kEntradas) {
        const QString nome = QString::fromLatin1(e.nome);
        const QFunctionPointer p = m_lib.resolve(e.nome);
        if (!p) {
            log(QStringLiteral("func(falha) : ") + nome + QStringLiteral("path:") + arquivo);
            throw EZUDaTEFErro(QStringLiteral("Erro ao carregar a função:") + nome + QStringLiteral(" de: ") + arquivo);
        }
        e.atribuir(m_f, p);
        log(QStringLiteral("func(ok):") + nome + QStringLiteral("path:") + arquivo);
    }
    m_inicializada = true;
}

// Tests the library and not m_inicializada, so a load that stopped at a missing function is undone
// as well.
void TZUDaTEFElginAPI::descarregar()
{
    if (!m_lib.isLoaded())
        return;
    m_lib.unload();
    // The old addresses point into unloaded code, so they go back to null.
    m_f = Funcoes();
    m_inicializada = false;
}

// Runs first in each wrapper method because m_f holds null pointers until the load. If loading
// fails, the exception leaves the wrapper before the library is called.
void TZUDaTEFElginAPI::garantir()
{
    if (!m_inicializada)
        carregar();
}

// The log shows the answer first and then the arguments on "-->" lines, here and in the other
// wrappers, because writing starts after the call returns. A call that never returns therefore
// leaves no line.
QString TZUDaTEFElginAPI::SetClientTCP(const QString& ip, int porta)
{
    garantir();
    const QString r = texto(m_f.SetClientTCP(ansi(ip).constData(), porta));
    log(QStringLiteral("xSetClientTCP :") + r);
    log(QStringLiteral("-->{ip : ") + ip + QStringLiteral(", porta :") + QString::number(porta) + QLatin1Char('}'));
    return r;
}

QString TZUDaTEFElginAPI::ConfigurarDadosPDV(const QString& textoPinpad, const QString& versaoAC,
                                             const QString& nomeEstabelecimento, const QString& loja,
                                             const QString& identificadorPontoCaptura)
{
    garantir();
    const QString r = texto(m_f.ConfigurarDadosPDV(ansi(textoPinpad).constData(), ansi(versaoAC).constData(),
                                                   ansi(nomeEstabelecimento).constData(), ansi(loja).constData(),
                                                   ansi(identificadorPontoCaptura).constData()));
    log(QStringLiteral("ConfigurarDadosPDV :") + r);
    log(QStringLiteral("--> textoPinpad :") + textoPinpad);
    log(QStringLiteral("--> versaoAC :") + versaoAC);
    log(QStringLiteral("--> nomeEstabelecimento :") + nomeEstabelecimento);
    log(QStringLiteral("--> loja :") + loja);
    log(QStringLiteral("--> identificadorPontoCaptura :") + identificadorPontoCaptura);
    return r;
}

QString TZUDaTEFElginAPI::IniciarOperacaoTEF(const QString& dadosCaptura)
{
    garantir();
    const QString r = texto(m_f.IniciarOperacaoTEF(ansi(dadosCaptura).constData()));
    log(QStringLiteral("IniciarOperacaoTEF : ") + r);
    log(QStringLiteral("--> dadosCaptura : ") + dadosCaptura);
    return r;
}

QString TZUDaTEFElginAPI::RecuperarOperacaoTEF(const QString& dadosCaptura)
{
    garantir();
    const QString r = texto(m_f.RecuperarOperacaoTEF(ansi(dadosCaptura).constData()));
    log(QStringLiteral("RecuperarOperacaoTEF : ") + r);
    log(QStringLiteral("--> dadosCaptura : ") + dadosCaptura);
    return r;
}

// dadosLog alters the log line alone; the library still receives dadosCaptura in full. When it is
// empty, dadosCaptura itself is logged, so a caller with a secret in it must fill dadosLog.
QString TZUDaTEFElginAPI::RealizarPagamentoTEF(int codigoOperacao, const QString& dadosCaptura, bool novaTransacao,
                                               const QString& dadosLog)
{
    garantir();
    const QString r = texto(m_f.RealizarPagamentoTEF(codigoOperacao, ansi(dadosCaptura).constData(), novaTransacao ? 1 : 0));
    log(QStringLiteral("RealizarPagamentoTEF: ") + r);
    log(QStringLiteral("--> codigoOperacao : ") + QString::number(codigoOperacao));
    log(QStringLiteral("--> dadosCaptura : ") + (dadosLog.isEmpty() ? dadosCaptura : dadosLog));
    log(QStringLiteral("--> novaTransacao : ") + booleano(novaTransacao));
    return r;
}

QString TZUDaTEFElginAPI::RealizarPixTEF(const QString& dadosCaptura, bool novaTransacao, const QString& dadosLog)
{
    garantir();
    const QString r = texto(m_f.RealizarPixTEF(ansi(dadosCaptura).constData(), novaTransacao ? 1 : 0));
    log(QStringLiteral("RealizarPixTEF: ") + r);
    log(QStringLiteral("--> dadosCaptura: ") + (dadosLog.isEmpty() ? dadosCaptura : dadosLog));
    log(QStringLiteral("--> novaTransacao: ") + booleano(novaTransacao));
    return r;
}

QString TZUDaTEFElginAPI::RealizarAdmTEF(int codigoOperacao, const QString& dadosCaptura, bool novaTransacao,
                                         const QString& dadosLog)
{
    garantir();
    const QString r = texto(m_f.RealizarAdmTEF(codigoOperacao, ansi(dadosCaptura).constData(), novaTransacao ? 1 : 0));
    log(QStringLiteral("RealizarAdmTEF: ") + r);
    log(QStringLiteral("--> codigoOperacao: ") + QString::number(codigoOperacao));
    log(QStringLiteral("--> dadosCaptura: ") + (dadosLog.isEmpty() ? dadosCaptura : dadosLog));
    log(QStringLiteral("--> novaTransacao:  ") + booleano(novaTransacao));
    return r;
}

QString TZUDaTEFElginAPI::ConfirmarOperacaoTEF(int id, int acao)
{
    garantir();
    const QString r = texto(m_f.ConfirmarOperacaoTEF(id, acao));
    log(QStringLiteral("ConfirmarOperacaoTEF :") + r);
    log(QStringLiteral("--> id: ") + QString::number(id));
    log(QStringLiteral("--> acao: ") + QString::number(acao));
    return r;
}

QString TZUDaTEFElginAPI::FinalizarOperacaoTEF(int id)
{
    garantir();
    const QString r = texto(m_f.FinalizarOperacaoTEF(id));
    log(QStringLiteral("FinalizarOperacaoTEF : ") + r);
    log(QStringLiteral("--> id: ") + QString::number(id));
    return r;
}

QString TZUDaTEFElginAPI::RealizarColetaPinPad(int tipoColeta, bool confirmar)
{
    garantir();
    const QString r = texto(m_f.RealizarColetaPinPad(tipoColeta, confirmar ? 1 : 0));
    log(QStringLiteral("RealizarColetaPinPad: ") + semCaptura(r));
    log(QStringLiteral("--> tipoColeta: ") + QString::number(tipoColeta));
    log(QStringLiteral("--> confirmar: ") + booleano(confirmar));
    return r;
}

QString TZUDaTEFElginAPI::ConfirmarCapturaPinPad(int tipoCaptura, const QString& dadosCaptura)
{
    garantir();
    const QString r = texto(m_f.ConfirmarCapturaPinPad(tipoCaptura, ansi(dadosCaptura).constData()));
    log(QStringLiteral("ConfirmarCapturaPinPad: ") + semCaptura(r));
    log(QStringLiteral("--> tipoCaptura: ") + QString::number(tipoCaptura));
    // Keeps only the length: 11 typed characters are logged as 11 asterisks.
    log(QStringLiteral("--> dadosCaptura: ") + QString(dadosCaptura.size(), QLatin1Char('*')));
    return r;
}

namespace TZUDaTEFElginUtils {

// A text whose root is an array also ends as an empty object, so the getters then report missing
// members instead of failing.
QJsonObject jsonify(const QString& jsonString)
{
    return QJsonDocument::fromJson(jsonString.toUtf8()).object();
}

QString stringify(const QJsonObject& json)
{
    return QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact));
}

namespace {

// Splits at the first dot only, so one level of nesting is reached: "a.b.c" looks for a member
// named "b.c" inside "a". A missing outer object acts as an empty one.
QJsonValue membro(const QJsonObject& json, const QString& key)
{
    const int ponto = key.indexOf(QLatin1Char('.'));
    if (ponto < 0)
        return json.value(key);
    return json.value(key.left(ponto)).toObject().value(key.mid(ponto + 1));
}

} // namespace

QString getStringValue(const QJsonObject& json, const QString& key)
{
    const QJsonValue v = membro(json, key);
    if (v.isString())
        return v.toString();
    // Whole numbers lose their decimals, so 12 gives "12" while 12.5 gives "12.500000". A code
    // thus reads the same whether it was sent as a number or as text.
    if (v.isDouble())
        return QString::number(v.toDouble(), 'f', v.toDouble() == static_cast<qint64>(v.toDouble()) ? 0 : 6);
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    // A missing member, null, an object or an array all end here, so the caller cannot tell them
    // from an empty text.
    return {};
}

// Takes the key as a direct member name and does not split it at a dot. Both 12 and " 12 " in
// quotes give 12; a missing member or a text that is not an integer gives -1.
int getIntegerValue(const QJsonObject& json, const QString& key)
{
    const QJsonValue v = json.value(key);
    if (v.isDouble())
        return v.toInt();
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok);
    return v.isString() && ok ? n : -1;
}

QString getRetorno(const QString& resp)
{
    return getStringValue(jsonify(resp), QStringLiteral("tef.retorno"));
}

QString getSequencial(const QString& resp)
{
    return getStringValue(jsonify(resp), QStringLiteral("tef.sequencial"));
}

// Works through a number, so leading zeros are lost: "0012" gives "13". An empty or non-numeric
// text gives an empty result, which callers must not take as a sequence number.
QString incrementarSequencial(const QString& sequencial)
{
    bool ok = false;
    const qint64 n = sequencial.trimmed().toLongLong(&ok);
    return ok ? QString::number(n + 1) : QString();
}

// The point is passed explicitly, so the decimal separator does not follow the machine's regional
// settings.
QString FloatToJsonString(const platform::Decimal& valor)
{
    return valor.toFixed(2, QLatin1Char('.'));
}

QString FormataComprovante(const QString& comprovante)
{
    QString r;
    for (int i = 0; i < comprovante.size(); ++i) {
        const QChar c = comprovante.at(i);
        if (i > 0 && comprovante.at(i - 1) == QLatin1Char('\\')) {
            static const QString escapes = QStringLiteral("0abtnvfr");
            static const char controles[] = {'\0', '\a', '\b', '\t', '\n', '\v', '\f', '\r'};
            // The position in escapes selects the character in controles, "n" at 4 giving a line
            // feed, so the two lists must keep the same order. "x" is not listed, which leaves
            // "\xHH" pairs for linhasComprovante to decode.
            const int k = escapes.indexOf(c);
            if (k >= 0) {
                r += QChar::fromLatin1(controles[k]);
                continue;
            }
        }
        r += c;
    }
    return r;
}

namespace {

// Pieces of `s` at the given lengths joined by the separators; a short text gives short pieces.
QString pedacos(const QString& s, std::initializer_list<int> tamanhos, std::initializer_list<const char*> seps)
{
    QString r;
    int p = 0;
    auto sep = seps.begin();
    for (int t : tamanhos) {
        // Stops before the separator is written, so a short text does not end in one: "12345" with
        // the CPF lengths gives "123.45".
        if (p >= s.size())
            break;
        if (p > 0 && sep != seps.end())
            r += QLatin1String(*sep++);
        r += s.mid(p, t);
        p += t;
    }
    return r;
}

} // namespace

// "12345678901" gives "123.456.789-01". Characters past the eleventh are dropped and punctuation
// already present is counted as text, so pass digits only.
QString FormatCPF(const QString& s)
{
    return pedacos(s, {3, 3, 3, 2}, {".", ".", "-"});
}

// "12345678000195" gives "12.345.678/0001-95".
QString FormatCNPJ(const QString& s)
{
    return pedacos(s, {2, 3, 3, 4, 2}, {".", ".", "/", "-"});
}

QString FormatRG(const QString& s)
{
    return pedacos(s, {2, 3, 3, 1}, {".", ".", "-"});
}

// "11987654321" gives "(11) 98765-4321". Each part is added only when the text reaches it, so
// "119" gives "(11) 9".
QString FormatPhone(const QString& s)
{
    if (s.isEmpty())
        return s;
    QString r = QStringLiteral("(") + s.left(2);
    if (s.size() > 2)
        r += QStringLiteral(") ") + s.mid(2, 5);
    if (s.size() > 7)
        r += QLatin1Char('-') + s.mid(7, 4);
    return r;
}

QString OperacaoAdminToElgin(TZUDaTEFOperacao op)
{
    return QString::number(OperacaoAdminToElginInt(op));
}

// An operation without a case of its own gives 0, so a new enum value passes silently until it is
// added here.
int OperacaoAdminToElginInt(TZUDaTEFOperacao op)
{
    switch (op) {
    case TZUDaTEFOperacao::tefopPagamento: return 2;
    case TZUDaTEFOperacao::tefopCancelamento: return 1;
    case TZUDaTEFOperacao::tefopReimpressao: return 3;
    default: return 0;
    }
}

QString RemoveNonNumericChars(const QString& s) { return platform::digitsOf(s); }

// Adds to lista without clearing it. Quotes are removed and protect the delimiter between them:
// a,"b,c",d split at the comma gives a, then b,c and then d.
void Split(QChar delimiter, const QString& str, QStringList& lista)
{
    QString atual;
    bool aspas = false;
    for (QChar c : str) {
        if (c == QLatin1Char('"')) {
            aspas = !aspas;
            continue;
        }
        if (c == delimiter && !aspas) {
            lista << atual;
            atual.clear();
            continue;
        }
        atual += c;
    }
    // The last piece has no delimiter after it and is added here, even when empty: "a," gives "a"
    // and an empty piece. Only an empty input adds nothing.
    if (!atual.isEmpty() || !str.isEmpty())
        lista << atual;
}

} // namespace TZUDaTEFElginUtils

} // namespace kiv::payments::tef::elgin
