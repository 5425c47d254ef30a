#include "fiscal/base/DFeTexto.h"

#include "fiscal/base/EZUDaException.h"

#include <QRegularExpression>
#include <QTimeZone>
#include <QStringDecoder>
#include <QStringEncoder>

namespace kiv::fiscal {

QString RemoverAcentos(const QString& text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        const ushort u = c.unicode();
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        if ((u >= 0x20 && u <= 0x7E) || u == 0x08 || u == 0x0A || u == 0x0D)
            out.append(c);
        else
            out.append(QLatin1Char(' '));
    }
    return out;
}

QByteArray ParaCodePage(const QString& text)
{
    QStringEncoder enc("windows-1252");
    QByteArray out = enc.encode(text);
    // ICU marks what the code page lacks with SUB; the stored files have "?" there.
    const QByteArray source = text.toUtf8();
    if (out.contains('\x1a') && !source.contains('\x1a'))
        out.replace('\x1a', '?');
    return out;
}

QString DeCodePage(const QByteArray& bytes)
{
    QStringDecoder dec("windows-1252");
    return dec.decode(bytes);
}

QString NoCodePage(const QString& text)
{
    return DeCodePage(ParaCodePage(text));
}

QString DecodificarArquivoTexto(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder dec(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        return dec.decode(bytes.mid(2));
    }
    return DeCodePage(bytes);
}

std::optional<platform::Decimal> LerDecimalFlexivel(const QString& text)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    qsizetype last = -1;
    int separadores = 0;
    bool virgula = false;
    for (qsizetype i = 0; i < t.size(); ++i)
        if (t[i] == QLatin1Char('.') || t[i] == QLatin1Char(',')) {
            last = i;
            ++separadores;
            virgula = virgula || t[i] == QLatin1Char(',');
        }
    // the written form ("12.34"): nothing to clean
    if (separadores <= 1 && !virgula)
        return platform::Decimal::tryParse(t, QLatin1Char('.'));
    QString clean;
    clean.reserve(t.size());
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
            if (i == last)
                clean.append(QLatin1Char('.'));
        } else {
            clean.append(c);
        }
    }
    return platform::Decimal::tryParse(clean, QLatin1Char('.'));
}

QDateTime DataHora(const QDate& date, const QTime& time)
{
    return QDateTime(date, time, Qt::UTC);
}

namespace {

[[noreturn]] void invalida(const QString& text)
{
    throw EConvertError(QStringLiteral("\"%1\" não é uma data e hora válida").arg(text));
}

int numero(const QString& s, const QString& original)
{
    bool ok = false;
    const int v = s.toInt(&ok);
    if (!ok || s.isEmpty())
        invalida(original);
    return v;
}

} // namespace

namespace {
// "0000" standing alone: not inside a longer run of digits. Read per value, so no pattern is built.
bool zerosSozinhos(const QString& t)
{
    const auto digito = [&](qsizetype k) { return k >= 0 && k < t.size() && t[k].unicode() >= '0' && t[k].unicode() <= '9'; };
    for (qsizetype k = t.indexOf(QLatin1String("0000")); k >= 0; k = t.indexOf(QLatin1String("0000"), k + 1))
        if (!digito(k - 1) && !digito(k + 4))
            return true;
    return false;
}
} // namespace

QDateTime LerDataHora(const QString& text, OrdemData ordem)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    if (t.contains(QLatin1String("0000")) && zerosSozinhos(t))
        return {};
    QString datePart = t;
    QString timePart;
    qsizetype sep = t.indexOf(QLatin1Char('T'));
    if (sep < 0)
        sep = t.indexOf(QLatin1Char(' '));
    if (sep >= 0) {
        datePart = t.left(sep);
        timePart = t.mid(sep + 1).trimmed();
    }
    QDate date;
    if (!datePart.contains(QLatin1Char('-')) && !datePart.contains(QLatin1Char('/'))) {
        if (datePart.size() == 8)
            date = QDate(numero(datePart.left(4), text), numero(datePart.mid(4, 2), text),
                         numero(datePart.mid(6, 2), text));
        else if (datePart.size() == 6)
            date = QDate(numero(datePart.left(4), text), numero(datePart.mid(4, 2), text), 1);
        else
            invalida(text);
    } else {
        QStringList f;
        qsizetype inicio = 0;
        for (qsizetype k = 0; k <= datePart.size(); ++k)
            if (k == datePart.size() || datePart[k] == QLatin1Char('-') || datePart[k] == QLatin1Char('/')) {
                f.append(datePart.mid(inicio, k - inicio));
                inicio = k + 1;
            }
        if (f.size() != 3)
            invalida(text);
        int y = 0, m = 0, d = 0;
        switch (ordem) {
        case OrdemData::AnoMesDia: y = numero(f[0], text); m = numero(f[1], text); d = numero(f[2], text); break;
        case OrdemData::DiaMesAno: d = numero(f[0], text); m = numero(f[1], text); y = numero(f[2], text); break;
        case OrdemData::MesDiaAno: m = numero(f[0], text); d = numero(f[1], text); y = numero(f[2], text); break;
        }
        date = QDate(y, m, d);
    }
    if (!date.isValid())
        invalida(text);
    QTime time(0, 0);
    // The offset written after the clock time, in seconds; none: the value is a plain clock time.
    std::optional<int> fuso;
    if (!timePart.isEmpty()) {
        if (timePart.endsWith(QLatin1Char('Z'))) {
            timePart.chop(1);
            fuso = 0;
        }
        qsizetype off = -1;
        for (qsizetype k = 0; k < timePart.size() && off < 0; ++k)
            if (timePart[k] == QLatin1Char('+') || timePart[k] == QLatin1Char('-'))
                off = k;
        if (off >= 0) {
            QString d = timePart.mid(off + 1);
            d.remove(QLatin1Char(':'));
            if (d.size() != 4 && d.size() != 2)
                invalida(text);
            const int h = numero(d.left(2), text);
            const int m = d.size() == 4 ? numero(d.mid(2, 2), text) : 0;
            if (h > 14 || m > 59)
                invalida(text);
            fuso = (timePart[off] == QLatin1Char('-') ? -1 : 1) * (h * 3600 + m * 60);
            timePart.truncate(off);
        }
        const qsizetype frac = timePart.indexOf(QLatin1Char('.'));
        if (frac >= 0)
            timePart.truncate(frac);
        const QStringList f = timePart.split(QLatin1Char(':'));
        if (f.size() < 2 || f.size() > 3)
            invalida(text);
        time = QTime(numero(f[0], text), numero(f[1], text), f.size() == 3 ? numero(f[2], text) : 0);
        if (!time.isValid())
            invalida(text);
    }
    // The clock time as written, with its own offset when the text gives one, so that it is
    // written back the same; a plain clock time stays in the records' naive form.
    if (fuso)
        return QDateTime(date, time, QTimeZone(*fuso));
    return DataHora(date, time);
}

std::optional<int> FusoProprio(const QDateTime& dt)
{
    if (!dt.isValid() || dt.timeSpec() == Qt::UTC || dt.timeSpec() == Qt::LocalTime)
        return std::nullopt;
    return dt.offsetFromUtc();
}

QString TextoFuso(int segundos)
{
    const int minutos = qAbs(segundos) / 60;
    return QStringLiteral("%1%2:%3")
        .arg(segundos < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(minutos / 60, 2, 10, QLatin1Char('0'))
        .arg(minutos % 60, 2, 10, QLatin1Char('0'));
}

QDateTime NoFuso(const QDateTime& dt, const QString& fuso)
{
    if (DataVazia(dt) || FusoProprio(dt) || fuso.size() != 6)
        return dt;
    bool okH = false, okM = false;
    const int h = fuso.mid(1, 2).toInt(&okH);
    const int m = fuso.mid(4, 2).toInt(&okM);
    if (!okH || !okM)
        return dt;
    const int s = (fuso.startsWith(QLatin1Char('-')) ? -1 : 1) * (h * 3600 + m * 60);
    return QDateTime(dt.date(), dt.time(), QTimeZone(s));
}

} // namespace kiv::fiscal

namespace kiv::fiscal {

namespace {

// Offset of the first byte that does not belong to well-formed UTF-8, -1 when all do.
qsizetype primeiroByteInvalidoUtf8(const QByteArray& b)
{
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData());
    const qsizetype n = b.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra = 0;
        unsigned min = 0;
        unsigned cp = 0;
        if (c >= 0xC2 && c <= 0xDF) { extra = 1; min = 0x80; cp = c & 0x1F; }
        else if (c >= 0xE0 && c <= 0xEF) { extra = 2; min = 0x800; cp = c & 0x0F; }
        else if (c >= 0xF0 && c <= 0xF4) { extra = 3; min = 0x10000; cp = c & 0x07; }
        else return i;
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= n || (p[i + k] & 0xC0) != 0x80)
                return i;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return i;
        i += extra + 1;
    }
    return -1;
}

// The encoding named in the XML declaration, empty when there is none.
QByteArray codificacaoDeclarada(const QByteArray& bytes)
{
    if (!bytes.startsWith("<?xml"))
        return {};
    const qsizetype fim = bytes.indexOf("?>");
    if (fim < 0)
        return {};
    static const QRegularExpression re(QStringLiteral("\\sencoding\\s*=\\s*[\"']([A-Za-z0-9._:-]+)[\"']"));
    const QRegularExpressionMatch m = re.match(QString::fromLatin1(bytes.left(fim)));
    return m.hasMatch() ? m.captured(1).toLatin1() : QByteArray();
}

} // namespace

QByteArray LerBytesXml(QIODevice& device)
{
    QByteArray out;
    char piece[64 * 1024];
    while (out.size() <= kTamanhoMaximoXml) {
        const qint64 n = device.read(piece, qint64(sizeof piece));
        if (n <= 0)
            break;
        out.append(piece, qsizetype(n));
    }
    return out;
}

QString DecodificarXml(const QByteArray& bytes)
{
    if (bytes.size() > kTamanhoMaximoXml)
        throw EZUDaException(QStringLiteral("Arquivo XML maior que o tamanho permitido (%1 bytes)").arg(kTamanhoMaximoXml));
    if (bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return DecodificarArquivoTexto(bytes);
    const QByteArray declarada = codificacaoDeclarada(bytes);
    const bool utf8Declarado = declarada.compare("UTF-8", Qt::CaseInsensitive) == 0
                            || declarada.compare("UTF8", Qt::CaseInsensitive) == 0;
    if (!declarada.isEmpty() && !utf8Declarado) {
        QStringDecoder dec(declarada.constData(), QStringConverter::Flag::Stateless);
        if (!dec.isValid())
            throw EZUDaException(QStringLiteral("Codificação \"%1\" do XML não suportada").arg(QString::fromLatin1(declarada)));
        const QString text = dec.decode(bytes);
        if (dec.hasError())
            throw EZUDaException(QStringLiteral("XML com caractere inválido para a codificação \"%1\"")
                                     .arg(QString::fromLatin1(declarada)));
        return text;
    }
    const qsizetype invalido = primeiroByteInvalidoUtf8(bytes);
    if (invalido < 0)
        return QString::fromUtf8(bytes);
    // A file that names UTF-8 is read as UTF-8 or not at all: one stray byte must not garble every
    // accented name. Only a file that names no encoding is taken as code-page text.
    if (utf8Declarado)
        throw EZUDaException(QStringLiteral("XML em UTF-8 com byte inválido na posição %1").arg(invalido + 1));
    return DeCodePage(bytes);
}

} // namespace kiv::fiscal
