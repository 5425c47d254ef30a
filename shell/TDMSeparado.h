// Second data module: its own connection for log and release rows, committed apart from the main work.
#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

namespace kiv::shell {

class TDMSeparado {
public:
    TDMSeparado();

    platform::db::Connection ConSeparado;
    platform::db::Query qryLogs;
    platform::db::Query qryLiberacao_Master;
};

} // namespace kiv::shell
