// NF-e and NFC-e files from outside (suppliers' invoices, processed notes): the loader with its
// decoding and size limit, then the reader into the record.
#include "FuzzTarget.h"

#include "fiscal/base/EZUDaException.h"
#include "fiscal/nfe/document/TNFe.h"
#include "fiscal/nfe/document/TNFeXmlReader.h"

#include <QBuffer>

using namespace kiv::fiscal;
using namespace kiv::fiscal::nfe;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes = kiv::fuzz::bytesOf(data, size);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TNFe nfe;
    TNFeXmlReader reader(&nfe);
    try {
        reader.CarregarArquivo(buffer);
        reader.LerXml();
        if (nfe.Det.Count() > 990)
            kiv::fuzz::fault("more items than the layout allows");
    } catch (const EZUDaException&) { // EConvertError too: what a broken file may raise
    }
    return 0;
}
