// A statement's result as report data: the one builder of a MemoryDataSource from rows.
#pragma once

#include "platform/report/MemoryDataSource.h"

#include <Qt>

namespace kiv::platform::db {
class PgResult;
}

namespace kiv::platform::report {

// What a caller's layouts expect beside the common rule.
struct RegraDados {
    Qt::CaseSensitivity nomes = Qt::CaseSensitive;  // how a repeated name is told
    bool semBrancosFinais = false;  // the blanks that end a text cut: fixed-width columns come padded
    bool booleanos = false;         // a boolean as true or false, not the server's "t" or "f"
};

// Each column a field of the data: a name seen before takes "_1", "_2"... (as the templates of joined results
// expect: cod_ant_1, id_produto_1); numbers and dates keep their type, a null is a null value, any other cell
// is the server's text.
[[nodiscard]] MemoryDataSource dadosDoResultado(const db::PgResult& r, const RegraDados& regra = {});

} // namespace kiv::platform::report
