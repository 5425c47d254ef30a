// NF-e documents handed over in the JSON form by other programs: the reader into the record, then the
// writer over what was read.
#include "FuzzTarget.h"

#include "fiscal/base/EZUDaException.h"
#include "fiscal/nfe/document/TNFe.h"
#include "fiscal/nfe/json/TNFeJSONReader.h"
#include "fiscal/nfe/json/TNFeJSONWriter.h"

using namespace kiv::fiscal;
using namespace kiv::fiscal::nfe;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString texto = QString::fromUtf8(kiv::fuzz::bytesOf(data, size)).trimmed();
    // a short text that is not JSON names a file: the files of the machine are not under test
    if (!texto.startsWith(u'{') && !texto.startsWith(u'['))
        return 0;
    TNFe nfe;
    try {
        TNFeJSONReader(&nfe).LerJSON(texto);
    } catch (const EZUDaException&) {
    }
    if (nfe.Det.Count() > 10000 || nfe.autXML.Count() > 10000)
        kiv::fuzz::fault("a list longer than the reader allows");
    (void)TNFeJSONWriter(&nfe).GerarJSON();
    return 0;
}
