// Prepared reports saved to disk and opened again in the preview.
#include "FuzzTarget.h"

#include "platform/report/PreparedReport.h"
#include "platform/report/ReportError.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDataStream>

using namespace kiv::platform::report;

namespace {

// The file's frame (mark, version, checksum) around the input, so that mutations reach the pages.
QByteArray framed(const QByteArray& payload)
{
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s.setVersion(QDataStream::Qt_6_0);
    s.writeRawData("KIVPREP", 8);
    s << quint32(1) << payload;
    const QByteArray hash = QCryptographicHash::hash(payload, QCryptographicHash::Sha256);
    s.writeRawData(hash.constData(), int(hash.size()));
    return out;
}

void load(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    try {
        PreparedReport report = PreparedReport::load(buffer, QStringLiteral("fuzz"));
        for (int p = 0; p < report.pageCount(); ++p) {
            (void)report.pageSize(p);
            (void)report.renderPage(p);
        }
    } catch (const ReportError&) {
    }
}

} // namespace

// The input is the framed payload; a whole file as saved (it starts with the mark) is taken as it is.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = kiv::fuzz::bytesOf(data, size);
    load(bytes.startsWith("KIVPREP") ? bytes : framed(bytes));
    return 0;
}
