#include "fiscal/base/DFeTexto.h"

#include <QRegularExpression>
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

QDateTime LerDataHora(const QString& text, OrdemData ordem)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    if (t.contains(QLatin1String("0000")) && QRegularExpression(QStringLiteral("(^|[^0-9])0000([^0-9]|$)")).match(t).hasMatch())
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
        const QStringList f = datePart.split(QRegularExpression(QStringLiteral("[-/]")));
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
    if (!timePart.isEmpty()) {
        if (timePart.endsWith(QLatin1Char('Z')))
            timePart.chop(1);
        // Offset after the clock time; the clock time stays as written.
        const qsizetype off = timePart.indexOf(QRegularExpression(QStringLiteral("[+-]")));
        if (off >= 0)
            timePart.truncate(off);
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
    return DataHora(date, time);
}

} // namespace kiv::fiscal

namespace kiv::fiscal {
QString DecodificarXml(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return DecodificarArquivoTexto(bytes);
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return DeCodePage(bytes);
}
} // namespace kiv::fiscal
