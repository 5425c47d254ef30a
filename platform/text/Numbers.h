// A whole number read leniently from a document, a reply or a stored text, where what is no number
// counts as none: the one reading, so that every caller takes the same texts as zero.
#pragma once

#include <QStringView>

namespace kiv::platform {

// `text` as a whole number, blanks around and a sign allowed; empty, a fraction, a hexadecimal or any
// other text, and a number beyond the type, as 0. Blanks are any Unicode white space: Qt's reading
// skips only ASCII ones, and a no-break space is a blank in a Latin-1 file.
[[nodiscard]] inline int intOrZero(QStringView text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : 0;
}

[[nodiscard]] inline qlonglong longOrZero(QStringView text)
{
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    return ok ? v : 0;
}

} // namespace kiv::platform
