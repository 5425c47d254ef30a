/*
 * Reads and writes the certificate list as plain text in which a line's position, not its key,
 * decides its meaning. Reading decodes the file, splits it into lines and takes them seven at a
 * time, turning each block into a row. Writing first rejects values that would upset the line
 * count, then formats the rows and replaces the file. The parser and the formatter must therefore
 * agree on the number and order of lines.
 */
#include "platform/ini/CertificateListFile.h"

#include "platform/ini/LocalTextFile.h"

#include <QFile>

namespace kiv::platform {

namespace {

// The "[n]" line plus six values; parse() steps by this count, so format() must write exactly as
// many lines per row.
constexpr int kBlockLines = 7;

// Only the first "=" splits, so "SENHA=a=b" gives "a=b"; a line without one gives an empty value.
QString afterEquals(QStringView line)
{
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? QString() : line.mid(eq + 1).toString();
}

} // namespace

QDate CertificateListFile::parseDate(QStringView text, const QDate& today)
{
    QStringView t = text.trimmed();
    const qsizetype blank = t.indexOf(u' ');
    if (blank >= 0)
        t = t.left(blank); // a time after the date is not part of the validity
    // Day, month and year in that order; count is the index of the part being filled and digits
    // its length so far.
    int parts[3] = {0, 0, 0};
    int count = 0;
    int digits = 0;
    int yearDigits = 0;
    for (const QChar c : t) {
        if (c.unicode() >= '0' && c.unicode() <= '9') {
            // The limit of four digits also keeps the sum in the next line far from overflow.
            if (count >= 3 || ++digits > 4)
                return {};
            parts[count] = parts[count] * 10 + (c.unicode() - '0');
        } else if ((c == u'/' || c == u'-' || c == u'.') && digits > 0 && count < 2) {
            // Reached only after at least one digit, so a leading or doubled separator rejects the
            // text.
            ++count;
            digits = 0;
        } else {
            return {};
        }
    }
    // Needs both separators and a digit after the second: "12/05" and "12/05/" both fail.
    if (count != 2 || digits == 0)
        return {};
    yearDigits = digits;
    int year = parts[2];
    if (yearDigits <= 2) {
        // Within fifty years either side of today.
        const int base = today.year() - 50;
        // With today in 2025 the base is 1975: 80 becomes 1980, while 30 first becomes 1930, falls
        // below the base and ends as 2030.
        year += (base / 100) * 100;
        if (year < base)
            year += 100;
    }
    const QDate d(year, parts[1], parts[0]);
    return d.isValid() ? d : QDate();
}

QString CertificateListFile::dateText(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QList<CertificateEntry> CertificateListFile::parse(QStringView text, const QDate& today)
{
    QList<QStringView> lines;
    qsizetype start = 0;
    // Runs one step past the end so that a last line without a break is still collected. Blank
    // lines in between are kept, because they count towards the position.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == u'\n' || text[i] == u'\r') {
            if (i < text.size() || start < i)
                lines.append(text.mid(start, i - start));
            // Takes "\r\n" as one break; otherwise each pair would add an empty line and shift the
            // fields.
            if (i < text.size() && text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
    }
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();

    QList<CertificateEntry> rows;
    for (qsizetype first = 0; first < lines.size(); first += kBlockLines) {
        auto field = [&](int offset) {
            const qsizetype at = first + offset;
            return at < lines.size() ? afterEquals(lines[at]) : QString();
        };
        CertificateEntry row;
        row.certificado = field(1);
        row.senha = field(2);
        row.nome = field(3);
        row.validade = parseDate(field(4), today);
        if (!row.validade.isValid())
            row.validade = today;
        row.caminho = field(5);
        row.url = field(6);
        rows.append(row);
    }
    return rows;
}

QList<CertificateEntry> CertificateListFile::read(const QString& path, const QDate& today)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parse(decodeLocalText(file.readAll()), today);
}

QString CertificateListFile::format(const QList<CertificateEntry>& rows)
{
    QString out;
    int n = 0;
    for (const CertificateEntry& row : rows) {
        // The order below must match the offsets in parse(), which ignores the keys. An invalid
        // date is written empty and so reads back as the current day.
        out += QLatin1Char('[') + QString::number(++n) + QLatin1String("]\r\n");
        out += QLatin1String("CERTIFICADO=") + row.certificado + QLatin1String("\r\n");
        out += QLatin1String("SENHA=") + row.senha + QLatin1String("\r\n");
        out += QLatin1String("NOME=") + row.nome + QLatin1String("\r\n");
        out += QLatin1String("VALIDADE=") + dateText(row.validade) + QLatin1String("\r\n");
        out += QLatin1String("CAMINHO=") + row.caminho + QLatin1String("\r\n");
        out += QLatin1String("URL=") + row.url + QLatin1String("\r\n");
    }
    return out;
}

void CertificateListFile::write(const QString& path, const QList<CertificateEntry>& rows)
{
    // Every row is checked before the file is touched. A break inside a value would add a line and
    // move all later fields out of place.
    for (const CertificateEntry& row : rows)
        for (const QString* v : {&row.certificado, &row.senha, &row.nome, &row.caminho, &row.url})
            if (v->contains(u'\n') || v->contains(u'\r'))
                throw IniError(QStringLiteral("A value of the certificate list holds a line break"));
    writeFileAtomically(path, encodeLocalText(format(rows)), FileAccess::OwnerOnly);  // the certificates' passwords
}

} // namespace kiv::platform
