#include "payments/tef/stone/HttpLocal.h"

#include "payments/tef/EZUDaTEFErro.h"
#include "payments/tef/TZUDaTEFResp.h"
#include "platform/net/HttpsClient.h"
#include "platform/text/Json.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>


namespace kiv::payments::tef {

namespace {

RespostaHttpLocal http(const QByteArray& metodo, const QString& url, const QByteArray& corpo,
                       const QList<QPair<QByteArray, QByteArray>>& cabecalhos, int timeoutMs, const QString& certificado)
{
    platform::net::HttpsOptions o;
    o.caFile = certificado.trimmed();
    o.timeoutMs = timeoutMs;
    o.loopbackHttp = true;
    // The service's answers are small JSON texts (a receipt at most); a longer one is cut off.
    o.maxBodyBytes = 4 * 1024 * 1024;
    platform::net::HttpsClient cliente(o);
    platform::net::HttpRequest pedido;
    pedido.method = metodo;
    pedido.url = url;
    pedido.body = corpo;
    pedido.headers = cabecalhos;
    RespostaHttpLocal r;
    try {
        const platform::net::HttpResponse resposta = cliente.execute(pedido);
        r.status = resposta.status;
        r.corpo = resposta.body;
    } catch (const platform::net::HttpError& e) {
        r.erro = QString::fromUtf8(e.what());
        // A reply cut short keeps what arrived (an approval may be in it), but no status: nothing
        // that came cut counts as an answer.
        r.corpo = e.body();
    }
    return r;
}

const QStringList& chavesOcultas()
{
    static const QStringList k = {
        QStringLiteral("expirationdate"), QStringLiteral("expirydate"), QStringLiteral("expdate"),
        QStringLiteral("cvv"), QStringLiteral("cvc"), QStringLiteral("securitycode"), QStringLiteral("password"),
        QStringLiteral("senha"), QStringLiteral("pin"), QStringLiteral("output"), QStringLiteral("cardholderdata"),
        QStringLiteral("track1"), QStringLiteral("track2"), QStringLiteral("activationcode")};
    return k;
}

bool chavePAN(const QString& chave)
{
    const QString k = chave.toLower();
    return k.contains(QLatin1String("primaryaccountnumber")) || k == QLatin1String("cardnumber")
           || k == QLatin1String("pan");
}

QJsonValue protegerValor(const QString& chave, const QJsonValue& v);

QJsonArray protegerArray(const QString& chave, const QJsonArray& a)
{
    QJsonArray r;
    for (const QJsonValue& v : a)
        r.append(protegerValor(chave, v));
    return r;
}

QJsonValue protegerValor(const QString& chave, const QJsonValue& v)
{
    if (v.isObject())
        return protegerJson(v.toObject());
    if (v.isArray())
        return protegerArray(chave, v.toArray());
    if (chavesOcultas().contains(chave.toLower()))
        return v.isNull() ? v : QJsonValue(QStringLiteral("****"));
    if (chavePAN(chave) && v.isString())
        return mascararPAN(v.toString());
    return v;
}

} // namespace

RespostaHttpLocal transmitirHttpLocal(const QByteArray& metodo, const QString& url, const QByteArray& corpo,
                                      const QList<QPair<QByteArray, QByteArray>>& cabecalhos, int timeoutMs,
                                      const QString& certificado)
{
    const QUrl u(url);
    const QString esquema = u.scheme().toLower();
    if (esquema == QLatin1String("http")) {
        if (!platform::net::hostLocal(u.host()))
            throw EZUDaTEFAPIErro(QStringLiteral("Endereço %1: sem HTTPS, o serviço TEF só é aceito nesta máquina")
                                      .arg(url));
        return http(metodo, url, corpo, cabecalhos, timeoutMs, {});
    }
    if (esquema != QLatin1String("https"))
        throw EZUDaTEFAPIErro(QStringLiteral("Endereço %1 não é HTTP nem HTTPS").arg(url));
    return http(metodo, url, corpo, cabecalhos, timeoutMs, certificado);
}

QJsonObject objetoJson(const QByteArray& corpo, bool* valido)
{
    QJsonParseError erro{};
    QJsonDocument d = QJsonDocument::fromJson(corpo, &erro);
    if (erro.error != QJsonParseError::NoError) {
        auto decodificar = QStringDecoder(QStringDecoder::Utf8);
        (void)decodificar(corpo);
        if (decodificar.hasError())
            d = QJsonDocument::fromJson(QString::fromLatin1(corpo).toUtf8(), &erro);
    }
    if (valido)
        *valido = erro.error == QJsonParseError::NoError && d.isObject();
    return d.object();
}

std::optional<platform::Decimal> numeroJson(const QJsonObject& o, const char* chave)
{
    const QJsonValue v = o.value(QLatin1String(chave));
    if (v.isDouble())
        return platform::Decimal::fromDouble(v.toDouble());
    if (v.isString())
        return platform::Decimal::tryParse(v.toString().trimmed(), QLatin1Char('.'));
    return std::nullopt;
}

bool verdadeJson(const QJsonObject& o, const char* chave)
{
    return platform::jsonText(o, chave).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

QDateTime dataIsoJson(const QString& texto)
{
    QDateTime d = QDateTime::fromString(texto, Qt::ISODateWithMs);
    if (!d.isValid())
        d = QDateTime::fromString(texto, Qt::ISODate);
    return d;
}

QJsonObject protegerJson(const QJsonObject& o)
{
    QJsonObject r;
    for (auto it = o.begin(); it != o.end(); ++it)
        r.insert(it.key(), protegerValor(it.key(), it.value()));
    return r;
}

namespace {

// A text that is not whole JSON (a reply cut short) masked member by member where its keys stand,
// a value cut in the middle too; everything else kept byte for byte.
QByteArray protegerTextoJson(const QByteArray& corpo)
{
    static const QRegularExpression membro(
        QStringLiteral(R"re("([A-Za-z0-9_]+)"\s*:\s*(?:"((?:[^"\\]|\\.)*)("?)|(-?[0-9][0-9.eE+-]*))?)re"));
    const QString texto = QString::fromUtf8(corpo);
    QString saida;
    qsizetype ate = 0;
    for (auto it = membro.globalMatch(texto); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString chave = m.captured(1);
        const bool oculta = chavesOcultas().contains(chave.toLower());
        const bool pan = chavePAN(chave);
        const int grupo = m.capturedStart(2) >= 0 ? 2 : 4;
        if ((!oculta && !pan) || m.capturedStart(grupo) < 0)
            continue;
        const QString valor = m.captured(grupo);
        QString protegido;
        if (oculta)
            protegido = grupo == 2 ? QStringLiteral("****") : QStringLiteral("0");
        else if (grupo == 2 && m.captured(3).isEmpty())
            protegido = valor.left(6) + QString(std::max<qsizetype>(0, valor.size() - 6), QLatin1Char('*'));
        else
            protegido = grupo == 2 ? mascararPAN(valor) : QString(valor.size(), QLatin1Char('0'));
        saida += texto.mid(ate, m.capturedStart(grupo) - ate) + protegido;
        ate = m.capturedEnd(grupo);
    }
    saida += texto.mid(ate);
    return saida.toUtf8();
}

} // namespace

QByteArray protegerJson(const QByteArray& corpo)
{
    bool valido = false;
    const QJsonObject o = objetoJson(corpo, &valido);
    if (!valido)
        return protegerTextoJson(corpo);
    return QJsonDocument(protegerJson(o)).toJson(QJsonDocument::Compact);
}

QJsonObject objetoJsonAteOndeVeio(const QByteArray& corpo)
{
    bool valido = false;
    QJsonObject inteiro = objetoJson(corpo, &valido);
    if (valido)
        return inteiro;
    // The last place where everything before is whole, and the containers open there.
    QByteArray abertos;
    QByteArray abertosNoCorte;
    qsizetype corte = -1;
    bool emTexto = false;
    bool escape = false;
    bool esperaChave = false;   // inside an object, before a member's name
    bool textoEhChave = false;
    bool emEscalar = false;     // a number or true/false/null being read
    auto valorCompleto = [&](qsizetype fim) {
        corte = fim;
        abertosNoCorte = abertos;
    };
    for (qsizetype i = 0; i < corpo.size(); ++i) {
        const char c = corpo.at(i);
        if (emTexto) {
            if (escape)
                escape = false;
            else if (c == '\\')
                escape = true;
            else if (c == '"') {
                emTexto = false;
                if (!textoEhChave)
                    valorCompleto(i + 1);
            }
            continue;
        }
        if (emEscalar && (c == ',' || c == '}' || c == ']' || c == ' ' || c == '\n' || c == '\r' || c == '\t')) {
            emEscalar = false;
            valorCompleto(i);
        }
        switch (c) {
        case '"':
            emTexto = true;
            textoEhChave = !abertos.isEmpty() && abertos.back() == '{' && esperaChave;
            break;
        case '{':
            abertos.append('{');
            esperaChave = true;
            break;
        case '[':
            abertos.append('[');
            esperaChave = false;
            break;
        case '}':
        case ']':
            if (abertos.isEmpty())
                return {};
            abertos.chop(1);
            valorCompleto(i + 1);
            esperaChave = false;
            break;
        case ':':
            esperaChave = false;
            break;
        case ',':
            esperaChave = !abertos.isEmpty() && abertos.back() == '{';
            break;
        case ' ':
        case '\n':
        case '\r':
        case '\t':
            break;
        default:
            emEscalar = true;
            break;
        }
    }
    if (corte < 0)
        return {};
    QByteArray texto = corpo.left(corte);
    for (qsizetype i = abertosNoCorte.size() - 1; i >= 0; --i)
        texto.append(abertosNoCorte.at(i) == '{' ? '}' : ']');
    return objetoJson(texto);
}

QStringList linhasPinPad(const QString& texto)
{
    QString t = texto;
    t.replace(QLatin1Char('|'), QLatin1Char('\n'));
    t.remove(QLatin1Char('\r'));
    QStringList linhas;
    for (const QString& trecho : t.split(QLatin1Char('\n'))) {
        int i = 0;
        do {
            linhas << trecho.mid(i, 16).leftJustified(16, QLatin1Char(' '));
            i += 16;
        } while (i < trecho.size() && linhas.size() < 2);
        if (linhas.size() >= 2)
            break;
    }
    while (linhas.size() < 2)
        linhas << QString(16, QLatin1Char(' '));
    return linhas.mid(0, 2);
}

} // namespace kiv::payments::tef
