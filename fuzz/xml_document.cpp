// The XML wrapper every outside document goes through: safe parsing, and writing that gives the
// same bytes for the same tree whatever the tree came from.
#include "FuzzTarget.h"

#include "platform/xml/XmlDocument.h"

using kiv::platform::xml::XmlDocument;
using kiv::platform::xml::XmlError;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = kiv::fuzz::bytesOf(data, size);
    QByteArray written;
    try {
        written = XmlDocument::parse(bytes).toXml();
    } catch (const XmlError&) {
        return 0;
    }
    // What we wrote reads back to the same bytes.
    try {
        if (XmlDocument::parse(written).toXml() != written)
            kiv::fuzz::fault("written XML does not read back to the same bytes");
    } catch (const XmlError&) {
        kiv::fuzz::fault("written XML does not read back");
    }
    try {
        (void)XmlDocument::parse(QString::fromUtf8(bytes)).toXml();
    } catch (const XmlError&) {
    }
    return 0;
}
