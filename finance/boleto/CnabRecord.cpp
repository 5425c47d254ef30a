#include "CnabRecord.h"

namespace kiv::finance::boleto {

namespace {

QString problemText(const QString& name, CnabLayoutProblem p)
{
    const QString where = QStringLiteral("Registro %1, campo %2: ").arg(name).arg(p.field + 1);
    switch (p.check) {
    case CnabLayoutCheck::Ok: return {};
    case CnabLayoutCheck::BadLength: return QStringLiteral("Registro %1: tamanho deve ser 240, 400 ou 710").arg(name);
    case CnabLayoutCheck::Empty: return QStringLiteral("Registro %1: sem campos").arg(name);
    case CnabLayoutCheck::BadWidth: return where + QStringLiteral("largura inválida");
    case CnabLayoutCheck::Gap: return where + QStringLiteral("lacuna antes do campo");
    case CnabLayoutCheck::Overlap: return where + QStringLiteral("sobrepõe o anterior");
    case CnabLayoutCheck::WrongTotal: return where + QStringLiteral("não termina no fim do registro");
    case CnabLayoutCheck::LongConstant: return where + QStringLiteral("constante maior que o campo");
    }
    return {};
}

QString fieldName(const CnabField& f) { return QString::fromUtf8(f.source.data(), qsizetype(f.source.size())); }

bool allDigits(QStringView s)
{
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

CnabRecord::CnabRecord(QString name, std::span<const CnabField> fields, int length)
    : m_name(std::move(name)), m_fields(fields), m_length(length)
{
    const CnabLayoutProblem p = checkCnabLayout(fields, length);
    if (p.check != CnabLayoutCheck::Ok)
        throw CnabLayoutError(problemText(m_name, p).toStdString());
}

QString CnabRecord::write(const CnabValues& values) const
{
    QString line;
    line.reserve(m_length);
    for (const CnabField& f : m_fields) {
        const QString src = fieldName(f);
        switch (f.fill) {
        case CnabFill::Numeric:
        case CnabFill::NumericConst: {
            const QString v = f.fill == CnabFill::Numeric ? values.value(src) : src;
            if (f.fill == CnabFill::NumericConst && (!allDigits(v) || v.size() > f.width))
                throw CnabLayoutError(QStringLiteral("Registro %1, posição %2: constante \"%3\" inválida")
                                          .arg(m_name).arg(f.first).arg(v).toStdString());
            if (!allDigits(v))
                throw ECnabCampo(QStringLiteral("%1, campo %2 (posição %3): \"%4\" não é numérico")
                                     .arg(m_name, src).arg(f.first).arg(v));
            if (v.size() > f.width)
                throw ECnabCampo(QStringLiteral("%1, campo %2 (posição %3): \"%4\" não cabe em %5 dígitos")
                                     .arg(m_name, src).arg(f.first).arg(v).arg(f.width));
            line += v.rightJustified(f.width, QLatin1Char('0'));
            break;
        }
        case CnabFill::ZeroText: {
            const QString v = values.value(src);
            if (v.size() > f.width)
                throw ECnabCampo(QStringLiteral("%1, campo %2 (posição %3): \"%4\" não cabe em %5 caracteres")
                                     .arg(m_name, src).arg(f.first).arg(v).arg(f.width));
            line += v.rightJustified(f.width, QLatin1Char('0'));
            break;
        }
        case CnabFill::BlankPadded:
            line += values.value(src).left(f.width).rightJustified(f.width, QLatin1Char(' '));
            break;
        case CnabFill::Alpha:
        case CnabFill::AlphaConst: {
            const QString v = f.fill == CnabFill::Alpha ? values.value(src) : src;
            line += v.leftJustified(f.width, QLatin1Char(' '), true);
            break;
        }
        }
    }
    return line;
}

CnabRecord::Read CnabRecord::read(QStringView line) const
{
    Read r;
    if (line.size() > m_length) {
        r.errors << QStringLiteral("Registro %1: linha com %2 caracteres, esperados %3")
                        .arg(m_name).arg(line.size()).arg(m_length);
        return r;
    }
    const QString full = line.toString().leftJustified(m_length, QLatin1Char(' '));
    for (const CnabField& f : m_fields) {
        if (f.fill == CnabFill::NumericConst || f.fill == CnabFill::AlphaConst)
            continue;
        const QString text = full.mid(f.first - 1, f.width);
        const QString name = fieldName(f);
        if (f.fill == CnabFill::Numeric) {
            if (!allDigits(text)) {
                r.errors << QStringLiteral("Registro %1, posição %2 (%3): \"%4\" não é numérico")
                                .arg(m_name).arg(f.first).arg(name, text);
                continue;
            }
            r.values.insert(name, text);
        } else {
            qsizetype end = text.size();
            while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
                --end;
            r.values.insert(name, text.left(end));
        }
    }
    return r;
}

QString cnabFileText(const QStringList& lines)
{
    QString out;
    for (const QString& l : lines)
        out += l + QStringLiteral("\r\n");
    return out;
}

QStringList cnabFileLines(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool soBrancosAlem(QStringView line, int length)
{
    for (qsizetype i = length; i < line.size(); ++i)
        if (line[i] != u' ' && line[i] != u'\r')
            return false;
    return true;
}

QString linhaRetornoNoTamanho(const QString& line, int length)
{
    return line.size() > length && soBrancosAlem(line, length) ? line.left(length) : line;
}

} // namespace kiv::finance::boleto
