#include "platform/ui/EditMask.h"

namespace kiv::platform::ui {

namespace {

bool isPictureChar(QChar c)
{
    switch (c.unicode()) {
    case '0': case '9': case '#': case 'L': case 'l': case 'A': case 'a': case 'C': case 'c':
        return true;
    default:
        return false;
    }
}

// Characters with a meaning in Qt's input masks, escaped when they are literals of ours.
bool isQtMaskMeta(QChar c)
{
    static const QString meta = QStringLiteral("AaNnXx90Dd#HhBb><!\\[]{}");
    return meta.contains(c);
}

QChar qtPicture(QChar c)
{
    switch (c.unicode()) {
    case '0': return QLatin1Char('9');  // required digit
    case '9': return QLatin1Char('0');  // optional digit
    case '#': return QLatin1Char('#');
    case 'L': return QLatin1Char('A');
    case 'l': return QLatin1Char('a');
    case 'A': return QLatin1Char('N');
    case 'a': return QLatin1Char('n');
    case 'C': return QLatin1Char('X');
    default: return QLatin1Char('x');
    }
}

} // namespace

EditMask::EditMask(const QString& mask) : m_text(mask)
{
    QString picture = mask;
    // Split the trailing "save;blank" parts; a ";" escaped by "\" belongs to the picture.
    auto lastSeparator = [](const QString& s) {
        for (qsizetype i = s.size() - 1; i >= 0; --i) {
            if (s[i] == QLatin1Char(';') && (i == 0 || s[i - 1] != QLatin1Char('\\')))
                return i;
        }
        return qsizetype(-1);
    };
    QStringList parts;
    for (int n = 0; n < 2; ++n) {
        const qsizetype at = lastSeparator(picture);
        if (at < 0)
            break;
        parts.prepend(picture.mid(at + 1));
        picture.truncate(at);
    }
    if (parts.size() == 2) {
        m_saveLiterals = parts[0] != QLatin1String("0");
        if (!parts[1].isEmpty())
            m_blank = parts[1][0];
    } else if (parts.size() == 1) {
        // One part after the picture: the save flag.
        m_saveLiterals = parts[0] != QLatin1String("0");
    }

    Case current = Case::None;
    for (qsizetype i = 0; i < picture.size(); ++i) {
        const QChar c = picture[i];
        if (c == QLatin1Char('!'))
            continue;
        if (c == QLatin1Char('<') && i + 1 < picture.size() && picture[i + 1] == QLatin1Char('>')) {
            current = Case::None;
            ++i;
            continue;
        }
        if (c == QLatin1Char('>')) {
            current = Case::Upper;
            continue;
        }
        if (c == QLatin1Char('<')) {
            current = Case::Lower;
            continue;
        }
        Slot slot;
        slot.charCase = current;
        if (c == QLatin1Char('\\') && i + 1 < picture.size()) {
            slot.ch = picture[++i];
            slot.literal = true;
        } else if (c == QLatin1Char('_')) {
            slot.ch = QLatin1Char(' ');
            slot.literal = true;
        } else {
            slot.ch = c;
            slot.literal = !isPictureChar(c);
        }
        m_slots.append(slot);
    }
}

QString EditMask::qtInputMask() const
{
    if (isNull())
        return {};
    QString out;
    Case current = Case::None;
    for (const Slot& slot : m_slots) {
        if (slot.charCase != current) {
            out += slot.charCase == Case::Upper ? QLatin1Char('>')
                 : slot.charCase == Case::Lower ? QLatin1Char('<') : QLatin1Char('!');
            current = slot.charCase;
        }
        if (slot.literal) {
            if (isQtMaskMeta(slot.ch))
                out += QLatin1Char('\\');
            out += slot.ch;
        } else {
            out += qtPicture(slot.ch);
        }
    }
    out += QLatin1Char(';');
    out += m_blank;
    return out;
}

QString EditMask::display(const QString& value) const
{
    if (isNull())
        return value;
    QString out;
    qsizetype j = 0;
    for (const Slot& slot : m_slots) {
        if (slot.literal) {
            out += slot.ch;
            // A stored value with its literals carries them in place.
            if (m_saveLiterals && j < value.size() && value[j] == slot.ch)
                ++j;
            continue;
        }
        if (j < value.size()) {
            const QChar c = value[j++];
            out += c == QLatin1Char(' ') ? m_blank : c;
        } else {
            out += m_blank;
        }
    }
    return out;
}

QString EditMask::value(const QString& display) const
{
    if (isNull())
        return display;
    QString out;
    for (qsizetype i = 0; i < m_slots.size(); ++i) {
        const Slot& slot = m_slots[i];
        const QChar c = i < display.size() ? display[i] : m_blank;
        if (slot.literal) {
            if (m_saveLiterals)
                out += slot.ch;
            continue;
        }
        out += c == m_blank ? QLatin1Char(' ') : c;
    }
    if (!m_saveLiterals) {
        while (!out.isEmpty() && out.back() == QLatin1Char(' '))
            out.chop(1);
    }
    return out;
}

bool EditMask::isBlank(const QString& display) const
{
    for (qsizetype i = 0; i < display.size(); ++i) {
        const QChar c = display[i];
        if (c == m_blank || c == QLatin1Char(' '))
            continue;
        if (i < m_slots.size() && m_slots[i].literal && m_slots[i].ch == c)
            continue;
        return false;
    }
    return true;
}

int EditMask::firstBlank(const QString& display) const
{
    for (qsizetype i = 0; i < m_slots.size(); ++i) {
        if (m_slots[i].literal)
            continue;
        if (i >= display.size() || display[i] == m_blank || display[i] == QLatin1Char(' '))
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace kiv::platform::ui
