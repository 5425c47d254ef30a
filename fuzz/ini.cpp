// INI text as "conf.ini" and the other local files hold it.
#include "FuzzTarget.h"

#include "platform/ini/IniFile.h"
#include "platform/ini/LocalTextFile.h"

using kiv::platform::IniFile;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = kiv::platform::decodeLocalText(kiv::fuzz::bytesOf(data, size));
    const IniFile ini = IniFile::fromText(text);
    const IniFile again = IniFile::fromText(ini.toText()); // as a rewrite of the file leaves it
    for (const QString& section : ini.sections()) {
        for (const QString& key : ini.keys(section)) {
            if (!ini.valueExists(section, key))
                kiv::fuzz::fault("a listed key does not exist");
            if (again.value(section, key) != ini.value(section, key))
                kiv::fuzz::fault("a value changed on rewriting the text");
            (void)ini.readInteger(section, key, 0);
            (void)ini.readBool(section, key, false);
        }
    }
    return 0;
}
