// A statement's result as report data: the one builder of a MemoryDataSource from rows.
#pragma once

#include "platform/report/MemoryDataSource.h"

#include <Qt>

namespace kiv::platform::db {
class PgResult;
}

namespace kiv::platform::report {

// Each column a field of the data: a name seen before takes "_1", "_2"... (as the templates of joined results
// expect: cod_ant_1, id_produto_1), compared with `cs`; numbers and dates keep their type, a null is a null
// value, any other cell is the server's text.
[[nodiscard]] MemoryDataSource dadosDoResultado(const db::PgResult& r, Qt::CaseSensitivity cs = Qt::CaseSensitive);

} // namespace kiv::platform::report
