// The client-dataset data packet ("api.xml", read at every start).
#include "FuzzTarget.h"

#include "platform/ini/DataPacket.h"
#include "platform/ini/LocalTextFile.h"

using kiv::platform::DataPacket;
using kiv::platform::IniError;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    DataPacket packet;
    try {
        packet = DataPacket::parse(kiv::fuzz::bytesOf(data, size));
    } catch (const IniError&) {
        // A refusal by IniError is a valid outcome for malformed input; an exception of another
        // type escapes and ends the run.
        return 0;
    }
    for (const DataPacket::Row& row : packet.rows)
        if (row.size() != packet.fields.size())
            kiv::fuzz::fault("a row is not as wide as the field list");
    // What we write reads back as the same records.
    try {
        const DataPacket again = DataPacket::parse(packet.toXml());
        // Compared before the values, so that the loop below asks both packets only for rows they
        // have.
        if (again.rows.size() != packet.rows.size())
            kiv::fuzz::fault("rows lost on writing the packet");
        for (qsizetype r = 0; r < packet.rows.size(); ++r)
            for (const auto& f : packet.fields)
                if (again.value(r, f.name) != packet.value(r, f.name))
                    kiv::fuzz::fault("a value changed on writing the packet");
    } catch (const IniError&) {
        // Here IniError is a fault, unlike above: the text was written from a packet that had
        // already parsed.
        kiv::fuzz::fault("a written packet does not read back");
    }
    return 0;
}
