// The local time zone, read once for the whole run.
#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <ctime>

namespace kiv::platform::db {

// Call first thing in main(), before any thread starts. With TZ unset the C library checks the zone
// file again on every local-time conversion, a system call for each timestamp read; naming the same
// file in TZ keeps the zone read once. A TZ the user set is left as it is; a change of the machine's
// zone is seen at the next start.
inline void readLocalZoneOnce()
{
    // the file the C library reads when TZ is unset; Qt takes this value as unset too
    if (qEnvironmentVariableIsSet("TZ"))
        return;
    qputenv("TZ", QByteArrayLiteral(":/etc/localtime"));
    tzset();
}

} // namespace kiv::platform::db
