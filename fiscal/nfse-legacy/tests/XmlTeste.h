// What every test of this folder checks of a document it wrote or cleaned.
#pragma once

#include <QString>
#include <QXmlStreamReader>

namespace kiv::fiscal::nfselegado::teste {

// Well-formed, namespaces included.
inline bool bemFormado(const QString& xml)
{
    QXmlStreamReader r(xml);
    while (!r.atEnd())
        r.readNext();
    return !r.hasError();
}

} // namespace kiv::fiscal::nfselegado::teste
