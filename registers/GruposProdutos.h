// The three levels of product groups: their tables, and the rows the group register adds and deletes.
#pragma once

#include <QString>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::registers {

struct TabelaGrupo {
    const char* tabela;
    const char* chave;
    const char* nome;
    const char* pai;   // the column naming the level above; "" at the first level
};
inline constexpr TabelaGrupo kTabelasGrupos[] = {
    {"nivel_grupo1", "codigo_grupo1", "grupo1", ""},
    {"nivel_grupo2", "codigo_grupo2", "grupo2", "codigo_grupo1"},
    {"nivel_grupo3", "codigo_grupo3", "grupo3", "codigo_grupo2"},
};

// A new group of the level (1 to 3) under the group `pai` of the level above (ignored at level 1).
void insereGrupo(platform::db::Connection& conn, int nivel, const QString& nome, int pai);

// The code a new group of the level is given: the level's sequence, moved past the highest code
// stored (999 is the shops' own and never counts), stepping over a code typed by hand. Two
// workstations never get the same one; a code given to a window that is cancelled stays unused.
// `tomado`: a code the window's new row already took from the sequence, kept when still free.
[[nodiscard]] int proximoCodigoGrupo(platform::db::Connection& conn, int nivel, int tomado = 0);

// Deletes the group of the level; the database refuses one still in use.
void apagaGrupo(platform::db::Connection& conn, int nivel, int codigo);

} // namespace kiv::registers
