// Stock counts: a numbered document listing the chosen stock rows with their quantity on hand,
// the counted quantities typed into it, and its posting to stock.
#pragma once

#include "registers/estoque/EstoqueComum.h"

#include <QHash>
#include <optional>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::registers::estoque {

struct FiltroLevantamento {
    FiltroGrupos grupos;
    int marca = 0;
    int fornecedor = 0;
};

struct NovoLevantamento {
    int codigo = 0;
    int linhas = 0;
};

// Creates document N (the highest number + 1, or 1) with one row per selected stock row, ordered
// by product code, all in one transaction. The number is taken under a lock held to the commit,
// so two workstations never share one.
[[nodiscard]] NovoLevantamento criaLevantamento(kiv::platform::db::Connection& conn, const FiltroLevantamento& filtro);

// The movement types the posting writes with, as the pickers filled them.
struct CodigosLevantamento {
    QString entrada;
    QString tipoEntrada;
    QString saida;
    QString tipoSaida;
};

// The first failing check's message, in the window's order; empty when all pass.
[[nodiscard]] QString validaCodigos(const CodigosLevantamento& c);

// A counted quantity as typed in the "Qtd" column: nothing for an empty cell, else the number in the
// shop's format, zero or more, within the column; `erro` gets the message when it is none of these.
[[nodiscard]] std::optional<Decimal> leQtdContada(QStringView texto, QString* erro);

struct ResultadoLevantamento {
    int lancamentos = 0;   // ledger rows written
    int linhas = 0;        // count rows marked "SIM"
};

// Posts document `codigo`: applies the typed quantities (by id_levantamento_estoque; an empty
// optional clears it), then sets each counted stock row to its count under the row lock with one
// ledger row per difference, measured against the stock at posting time, and marks every row
// "SIM". One transaction: any failure leaves the document, the stock and the ledger untouched.
// Throws AcaoRecusada with the check's message (a typed quantity below zero or beyond the column
// included, before anything is written), or "Este documento já foi atualizado.".
ResultadoLevantamento atualizaLevantamento(kiv::platform::db::Connection& conn, int codigo,
                                           const QHash<int, std::optional<Decimal>>& digitadas,
                                           const CodigosLevantamento& codigos, int idUsuario);

// Deletes every row of an unposted document in one statement; a posted one is refused with
// "Este documento já foi atualizado e não pode ser exluido.".
void excluiLevantamento(kiv::platform::db::Connection& conn, int codigo);

} // namespace kiv::registers::estoque
