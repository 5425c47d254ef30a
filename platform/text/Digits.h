// The digits of a typed or stored number (document, phone, postcode, key), without its mask.
#pragma once

#include <QString>
#include <QStringView>

namespace kiv::platform {

// Every decimal digit of `text`, in order, as ASCII: a digit of another script (a phone pasted in
// full-width or Arabic-Indic digits) counts as the same digit, since the files, keys and checks it
// goes on to take ASCII only; anything else is dropped.
[[nodiscard]] inline QString digitsOf(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (c.isDigit())
            out += QChar(u'0' + c.digitValue());
    return out;
}

} // namespace kiv::platform
