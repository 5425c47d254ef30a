/*
 * Holds an INI text as raw lines grouped by section, so that an edit touches one line and toText
 * gives the others back with the text they were read with. Parsing fills the sections, then two
 * levels of index: folded section name to section, and folded key to line. The typed reads all go
 * through value(), which uses both. Writes change the lines in memory and must keep the indexes in
 * step, since these hold positions. Only save() reaches the disk, in the encoding found on reading
 * unless another was set.
 */
#include "platform/ini/IniFile.h"

#include <QFile>

#include <limits>

namespace kiv::platform {

namespace {

// Both indexes are keyed by this form, so a name has to pass through here before a lookup or an
// insert: " Port " and "PORT" both become "port".
QString fold(QStringView name) { return name.trimmed().toString().toCaseFolded(); }

// The name of a section header line, or nothing.
std::optional<QStringView> headerName(QStringView line)
{
    const QStringView t = line.trimmed();
    if (!t.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = t.indexOf(u']');
    // A header without "]" runs to the end of the line, and text after "]" is ignored: "[Main" and
    // "[Main] x" both give "Main".
    return (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
}

// The key of a value line, or empty.
QStringView keyOf(QStringView line)
{
    const QStringView t = line.trimmed();
    if (t.isEmpty() || t.startsWith(u';'))
        return {};
    const qsizetype eq = t.indexOf(u'=');
    // Position 0 is refused as well as a missing "=", because "=5" has no name to index.
    if (eq <= 0)
        return {};
    return t.left(eq).trimmed();
}

// Expects a line in which keyOf found a key. The cut is at the first "=", so "a=b=c" gives "b=c".
QStringView valueOf(QStringView line)
{
    return line.mid(line.indexOf(u'=') + 1).trimmed();
}

bool hasLineBreak(QStringView s) { return s.contains(u'\n') || s.contains(u'\r'); }

// Refuses names that would read back as something else: a leading ";" makes the line a comment, a
// leading "[" makes it a header, and an inner "=" moves the split between key and value.
void checkName(QStringView name, const char* what)
{
    const QStringView t = name.trimmed();
    if (t.isEmpty() || t.contains(u'=') || t.contains(u']') || hasLineBreak(t) || t.startsWith(u';')
        || t.startsWith(u'['))
        throw IniError(QStringLiteral("Invalid INI %1 name \"%2\"").arg(QLatin1String(what), name.toString()));
}

// The sign is taken before the base prefix, so "-$1F" gives -31. A prefix with no digits after it
// gives nothing.
std::optional<int> parseInteger(QStringView text)
{
    QStringView t = text.trimmed();
    bool negative = false;
    if (t.startsWith(u'+') || t.startsWith(u'-')) {
        negative = t.startsWith(u'-');
        t = t.mid(1);
    }
    int base = 10;
    if (t.startsWith(u'$')) {
        base = 16;
        t = t.mid(1);
    } else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        t = t.mid(2);
    }
    if (t.isEmpty())
        return std::nullopt;
    long long v = 0;
    for (const QChar c : t) {
        // isDigit also accepts the digits of other scripts, hence the limit to ASCII.
        const int d = c.isDigit() && c.unicode() < 128 ? c.unicode() - '0'
                    : (base == 16 && c.toLower() >= u'a' && c.toLower() <= u'f') ? c.toLower().unicode() - 'a' + 10
                                                                                   : -1;
        if (d < 0)
            return std::nullopt;
        v = v * base + d;
        // Tested after each digit, so a long text cannot overflow v. One more than the largest int
        // passes here because "-2147483648" has that magnitude; the range check after the sign
        // refuses it when positive.
        if (v > (long long)std::numeric_limits<int>::max() + 1)
            return std::nullopt;
    }
    if (negative)
        v = -v;
    if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min())
        return std::nullopt;
    return int(v);
}

} // namespace

void IniFile::Section::reindex()
{
    keyIndex.clear();
    for (int i = 1; i < lines.size(); ++i)
        if (!lines[i].key.isEmpty() && !keyIndex.contains(lines[i].key))
            keyIndex.insert(lines[i].key, i);
}

// Gives 0, the header's position, for a section without keys, so that inserting at the result plus
// 1 lands right under the header.
int IniFile::Section::lastKeyLine() const
{
    for (int i = int(lines.size()) - 1; i > 0; --i)
        if (!lines[i].key.isEmpty())
            return i;
    return 0;
}

IniFile::IniFile(QString path) : m_path(std::move(path))
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return; // missing or unreadable: every value takes its default
    m_existed = true;
    parse(decodeLocalText(file.readAll(), &m_encoding));
}

IniFile IniFile::fromText(QStringView text)
{
    IniFile ini;
    ini.parse(text);
    return ini;
}

void IniFile::parse(QStringView text)
{
    const qsizetype crlf = text.indexOf(u"\r\n");
    const qsizetype lf = text.indexOf(u'\n');
    // The first line break decides for the whole text: in "a\r\nb\nc" the "\r\n" is at 1 and the
    // first "\n" at 2, so toText joins all lines with "\r\n". A text without breaks keeps the
    // default.
    if (lf >= 0)
        m_lineBreak = (crlf >= 0 && crlf + 1 == lf) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    m_finalBreak = text.isEmpty() || text.endsWith(u'\n');

    QStringView body = text;
    // Without this cut the split would yield an empty line after the final break, and toText would
    // write one line too many.
    if (body.endsWith(u'\n'))
        body.chop(body.endsWith(u"\r\n") ? 2 : 1);
    // Splitting an empty text would still give one empty piece, which would end up in the
    // preamble.
    if (!text.isEmpty()) {
        for (QStringView raw : body.split(u'\n')) {
            if (raw.endsWith(u'\r'))
                raw.chop(1);
            if (const auto name = headerName(raw)) {
                Section s;
                s.name = name->toString();
                s.lines.append({raw.toString(), {}});
                m_sections.append(std::move(s));
            } else if (m_sections.isEmpty()) {
                m_preamble.append(raw.toString());
            } else {
                m_sections.last().lines.append({raw.toString(), fold(keyOf(raw))});
            }
        }
    }
    for (auto& s : m_sections)
        s.reindex();
    reindexSections();
}

void IniFile::reindexSections()
{
    // A later section of the same name stays in m_sections and is written back, but lookups do not
    // reach it while the first one exists.
    m_sectionIndex.clear();
    for (int i = 0; i < m_sections.size(); ++i) {
        const QString key = fold(m_sections[i].name);
        if (!m_sectionIndex.contains(key))
            m_sectionIndex.insert(key, i);
    }
}

const IniFile::Section* IniFile::findSection(QStringView name) const
{
    const auto it = m_sectionIndex.constFind(fold(name));
    return it == m_sectionIndex.cend() ? nullptr : &m_sections[*it];
}

// The pointer leads into m_sections, so it must not be used after a section has been added or
// removed.
IniFile::Section* IniFile::findSection(QStringView name)
{
    const auto it = m_sectionIndex.constFind(fold(name));
    return it == m_sectionIndex.cend() ? nullptr : &m_sections[*it];
}

bool IniFile::sectionExists(QStringView section) const
{
    return findSection(section) != nullptr;
}

bool IniFile::valueExists(QStringView section, QStringView key) const
{
    return value(section, key).has_value();
}

std::optional<QString> IniFile::value(QStringView section, QStringView key) const
{
    const Section* s = findSection(section);
    if (!s)
        return std::nullopt;
    const auto it = s->keyIndex.constFind(fold(key));
    if (it == s->keyIndex.cend())
        return std::nullopt;
    return valueOf(s->lines[*it].text).toString();
}

QString IniFile::readString(QStringView section, QStringView key, const QString& defaultValue) const
{
    return value(section, key).value_or(defaultValue);
}

int IniFile::readInteger(QStringView section, QStringView key, int defaultValue) const
{
    const auto v = value(section, key);
    if (!v)
        return defaultValue;
    // The default also covers a key that is present but holds no integer, such as "Port=".
    return parseInteger(*v).value_or(defaultValue);
}

bool IniFile::readBool(QStringView section, QStringView key, bool defaultValue) const
{
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

QStringList IniFile::sections() const
{
    QStringList names;
    // A section is listed only if the index points back at it: with "[A]" at 0 and "[a]" at 2, the
    // index gives 0 for both and the second is skipped.
    for (int i = 0; i < m_sections.size(); ++i)
        if (m_sectionIndex.value(fold(m_sections[i].name)) == i)
            names.append(m_sections[i].name);
    return names;
}

QStringList IniFile::keys(QStringView section) const
{
    QStringList names;
    if (const Section* s = findSection(section))
        for (int i = 1; i < s->lines.size(); ++i)
            if (!s->lines[i].key.isEmpty() && s->keyIndex.value(s->lines[i].key) == i)
                names.append(keyOf(s->lines[i].text).toString());
    return names;
}

QList<QPair<QString, QString>> IniFile::sectionValues(QStringView section) const
{
    QList<QPair<QString, QString>> pairs;
    if (const Section* s = findSection(section))
        for (int i = 1; i < s->lines.size(); ++i)
            if (!s->lines[i].key.isEmpty() && s->keyIndex.value(s->lines[i].key) == i)
                pairs.append({keyOf(s->lines[i].text).toString(), valueOf(s->lines[i].text).toString()});
    return pairs;
}

void IniFile::writeString(QStringView section, QStringView key, QStringView value)
{
    // All checks come before the first change, so a refused write leaves the text as it was.
    checkName(section, "section");
    checkName(key, "key");
    if (hasLineBreak(value))
        throw IniError(QStringLiteral("The value of \"%1\" holds a line break").arg(key.toString()));

    Section* s = findSection(section);
    if (!s) {
        Section fresh;
        fresh.name = section.trimmed().toString();
        fresh.lines.append({QLatin1Char('[') + fresh.name + QLatin1Char(']'), {}});
        m_sections.append(std::move(fresh));
        reindexSections();
        // Taken after the append, which may move the sections in memory. The new section has no
        // keys, so control goes on to the insert below, which also sets m_modified.
        s = &m_sections.last();
    }
    const QString folded = fold(key);
    const auto it = s->keyIndex.constFind(folded);
    if (it != s->keyIndex.cend()) {
        Line& line = s->lines[*it];
        // Blanks around the old name and "=" are lost: writing "2" over "Port = 1" gives "Port=2".
        const QString text = keyOf(line.text) + QLatin1Char('=') + value;
        if (line.text != text) {
            line.text = text;
            m_modified = true;
        }
        return;
    }
    // After the last key of the section: blank lines and comments that lead into the next
    // section stay with it. Nothing after that point gives a key, so no index moves.
    const int at = s->lastKeyLine() + 1;
    s->lines.insert(at, {key.trimmed() + QLatin1Char('=') + value, folded});
    s->keyIndex.insert(folded, at);
    m_modified = true;
}

void IniFile::writeInteger(QStringView section, QStringView key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(QStringView section, QStringView key, bool value)
{
    writeString(section, key, value ? u"1" : u"0");
}

bool IniFile::deleteKey(QStringView section, QStringView key)
{
    Section* s = findSection(section);
    if (!s)
        return false;
    const auto it = s->keyIndex.constFind(fold(key));
    if (it == s->keyIndex.cend())
        return false;
    s->lines.removeAt(*it);
    // The lines below have moved up by one, so the old positions are stale. If the key occurred
    // twice, its second line now gives the value.
    s->reindex();
    m_modified = true;
    return true;
}

bool IniFile::eraseSection(QStringView section)
{
    const auto it = m_sectionIndex.constFind(fold(section));
    if (it == m_sectionIndex.cend())
        return false;
    m_sections.removeAt(*it);
    reindexSections();
    m_modified = true;
    return true;
}

QString IniFile::toText() const
{
    QString out;
    bool first = true;
    // The break goes before each line but the first, which leaves the one at the end to
    // m_finalBreak alone.
    auto put = [&](const QString& line) {
        if (!first)
            out += m_lineBreak;
        out += line;
        first = false;
    };
    for (const QString& line : m_preamble)
        put(line);
    for (const Section& s : m_sections)
        for (const Line& line : s.lines)
            put(line.text);
    if (!first && m_finalBreak)
        out += m_lineBreak;
    return out;
}

void IniFile::save()
{
    if (m_path.isEmpty())
        throw IniError(QStringLiteral("The INI text has no file to be saved to"));
    writeFileAtomically(m_path, encodeLocalText(toText(), m_encoding));
    // Reached only when the write did not throw, so after a failure the text still counts as
    // modified.
    m_existed = true;
    m_modified = false;
}

void IniFile::saveAs(const QString& path)
{
    // The new path stays, so later calls of save() write there too.
    m_path = path;
    save();
}

} // namespace kiv::platform
