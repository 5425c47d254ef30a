// The table clean-up: the groups of tables the window offers, in the order they are emptied; the plan of a
// click (every table the foreign keys will reach as well, which the confirmation lists) and its run in one
// transaction; and the restart of the sales orders' numbering.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>
#include <span>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::conf_tool {

struct GrupoLimpeza {
    QStringView caixa;    // the check box
    QStringView legenda;  // its caption
    QStringView aba;      // the tab it sits on
    const char* tabelas = "";      // emptied, in order, separated by ","
    const char* comando = nullptr;   // a statement run in place of emptying tables
    bool desabilitada = false;       // offered but never ticked
};

// Every group in the order a click empties them.
[[nodiscard]] std::span<const GrupoLimpeza> gruposLimpeza();

struct PlanoLimpeza {
    QStringList tabelas;      // the chosen tables this database has, in order
    QStringList alcancadas;   // emptied with them because they refer to them
    QStringList ausentes;     // chosen tables this database does not have: left out
    QStringList comandos;     // the statements of the stock groups
    QList<unsigned int> oids; // of tabelas + alcancadas
    [[nodiscard]] bool vazio() const { return tabelas.isEmpty() && comandos.isEmpty(); }
    // The question asked before anything is emptied.
    [[nodiscard]] QString confirmacao() const;
};

// What a click with these groups (positions in gruposLimpeza()) will empty and run.
[[nodiscard]] PlanoLimpeza planejaLimpeza(platform::db::Connection& conn, const QList<int>& marcados);

// Empties every table of the plan in one statement, so that nothing beyond the confirmed list is emptied
// (a reference made since then makes it fail), restarts their numbering, runs the statements, and commits;
// any failure rolls all of it back and is raised.
void executaLimpeza(platform::db::Connection& conn, const PlanoLimpeza& plano);

// The typed text as a whole number for the orders' numbering; none when it is not one.
[[nodiscard]] std::optional<qint64> numeroPedido(const QString& texto);
// The next sales order gets `numero`. A number at or below the highest order would make every new sale fail
// on the key: that is refused, and the message (empty when the numbering changed) says why.
[[nodiscard]] QString alteraNumeracaoPedidos(platform::db::Connection& conn, qint64 numero);

} // namespace kiv::conf_tool
