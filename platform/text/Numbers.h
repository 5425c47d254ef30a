// A whole number read from a document, a reply or a stored text: the one reading, so that every caller
// takes the same texts as a number. Lenient callers count what is no number as zero; refusing ones get none.
#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace kiv::platform {

// `text` as a whole number, blanks around and a sign allowed; empty, a fraction, a hexadecimal or any
// other text, and a number beyond the type, as none. Trimmed first: the conversion itself passes only
// ASCII blanks, and a no-break space pasted beside a number is still a blank.
[[nodiscard]] inline std::optional<int> intOrNone(QStringView text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

[[nodiscard]] inline std::optional<qlonglong> longOrNone(QStringView text)
{
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qlonglong>(v) : std::nullopt;
}

// The same, what is no number as 0.
[[nodiscard]] inline int intOrZero(QStringView text) { return intOrNone(text).value_or(0); }
[[nodiscard]] inline qlonglong longOrZero(QStringView text) { return longOrNone(text).value_or(0); }
// The number written again plainly, leading zeros and blanks gone ("0042" is "42"), what is no number "0".
[[nodiscard]] inline QString wholeNumberText(QStringView text) { return QString::number(longOrZero(text)); }

// The same, what is no number refused with the caller's own error, naming the text as given.
template <class Error>
[[nodiscard]] int intOrThrow(QStringView text)
{
    if (const std::optional<int> v = intOrNone(text))
        return *v;
    throw Error(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

} // namespace kiv::platform
