/*
 * Converts QVariant field values to text, decimals and date-times by their stored type, and
 * prepares text for the XML layer. Values that do not fit are answered differently: decimalDoValor
 * returns none, while dataHoraDoValor throws. File reading and blank folding work on plain strings
 * and share no state with the conversions.
 */
#include "fiscal/base/CampoXml_p.h"

#include "fiscal/base/DFeTexto.h"
#include "fiscal/base/EZUDaException.h"
#include "platform/text/Digits.h"

#include <QFile>
#include <QStringList>

namespace kiv::fiscal::detail {

using platform::Decimal;

QString textoDoValor(const QVariant& v)
{
    // Handled apart because QVariant's own toString() knows no conversion for a custom type unless
    // one is registered.
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>().toString();
    return v.toString();
}

std::optional<Decimal> decimalDoValor(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>();
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
        return Decimal(v.toInt());
    case QMetaType::LongLong:
    case QMetaType::Long:
        return Decimal(std::int64_t(v.toLongLong()));
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
        // Widened to 64 bits first, since 4294967295 would not fit a signed 32-bit integer.
        return Decimal(std::int64_t(v.toUInt()));
    case QMetaType::Double:
    case QMetaType::Float:
        return Decimal::fromDouble(v.toDouble());
    case QMetaType::QString:
        // The decimal separator passed is the point, whatever the system's locale.
        return Decimal::tryParse(v.toString().trimmed(), QLatin1Char('.'));
    default:
        // Types not listed, such as bool and unsigned 64-bit integers, count as no number.
        return std::nullopt;
    }
}

QDateTime dataHoraDoValor(const QVariant& v)
{
    if (v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::QDateTime: return v.toDateTime();
    case QMetaType::QDate: return DataHora(v.toDate());
    // A time alone is set on 30/12/1899, so 14:30 keeps its hour but dataHoraZero still reports it
    // as having no date.
    case QMetaType::QTime: return DataHora(QDate(1899, 12, 30), v.toTime());
    case QMetaType::QString: {
        const QString s = v.toString().trimmed();
        return s.isEmpty() ? QDateTime() : LerDataHora(s, OrdemData::AnoMesDia);
    }
    default:
        throw EConvertError(QStringLiteral("\"%1\" não é uma data e hora válida").arg(v.toString()));
    }
}

bool dataHoraZero(const QDateTime& dt)
{
    // Only the date is compared, so any time on 30/12/1899 counts as zero too.
    return DataVazia(dt) || dt.date() == QDate(1899, 12, 30);
}

QString lerArquivoXml(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw EZUDaException(QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2")
                                 .arg(caminho, f.errorString()));
    if (f.size() > kTamanhoMaximoXml) // refused before a byte of it is held or decoded
        throw EZUDaException(QStringLiteral("Arquivo XML maior que o tamanho permitido (%1 bytes): \"%2\"")
                                 .arg(kTamanhoMaximoXml).arg(caminho));
    // "a\r\nb\n" splits into "a\r", "b" and an empty piece. That last piece only marks the final
    // break and is dropped, or the result would gain a blank line; the outcome is "a\r\nb\r\n". A
    // last line without a break receives one.
    QStringList linhas = DecodificarXml(LerBytesXml(f)).split(QLatin1Char('\n'));
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    QString out;
    for (QString& l : linhas) {
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
        out += l + QStringLiteral("\r\n");
    }
    return out;
}

QString ajustarEspacosEQuebras(QString s, bool removerEspacos, bool substituirQuebras,
                               const QString& separador)
{
    // One pass only pairs blanks up, so it repeats: five blanks become three, then two, then one.
    // Tabs are left alone.
    if (removerEspacos)
        while (s.contains(QLatin1String("  ")))
            s.replace(QLatin1String("  "), QLatin1String(" "));
    // Text made only of blanks and breaks keeps its breaks.
    if (substituirQuebras && !s.trimmed().isEmpty()) {
        // The pair goes first; replacing "\r" before it would turn one "\r\n" into two breaks.
        s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        if (separador != QLatin1String("\n"))
            s.replace(QLatin1Char('\n'), separador);
    }
    return s;
}

} // namespace kiv::fiscal::detail
