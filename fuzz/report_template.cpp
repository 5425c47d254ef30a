// Report templates: files beside the program that users customise, and texts from the database.
#include "FuzzTarget.h"

#include "platform/report/ReportError.h"
#include "platform/report/ReportTemplate.h"

using namespace kiv::platform::report;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        (void)ReportTemplate::parse(QString::fromUtf8(kiv::fuzz::bytesOf(data, size)), QStringLiteral("fuzz.fr3"));
    } catch (const ReportError&) {
    }
    return 0;
}
