// Printed lines made of optional parts (an address, a place): the one joining, so that no form prints
// ", -" or " - CEP:" for a part it does not have.
#pragma once

#include <QString>
#include <QStringList>

namespace kiv::platform {

// The parts that hold more than blanks, joined by `separator`; the others leave no separator behind.
[[nodiscard]] inline QString joinFilled(const QStringList& parts, const QString& separator)
{
    QStringList filled;
    for (const QString& p : parts)
        if (!p.trimmed().isEmpty())
            filled << p;
    return filled.join(separator);
}

} // namespace kiv::platform
