// Deleting an open order and reopening a closed sale at the counter.
#pragma once

#include "sales/SessaoPedido.h"

#include <functional>
#include <optional>

namespace kiv::shell {
class TDMSeparado;
class Tdmgeral;
}

namespace kiv::sales {

struct PerguntasExclusao {
    std::function<bool()> podeExcluir;                 // "exclui" on the order program, or a release
    std::function<bool()> confirma;                    // "Deseja realmente excluir ..."
    std::function<std::optional<QString>()> motivo;    // the reason prompt; none when cancelled
};

// Marks the order "EXCLUIDO" with its reason, under its row lock; items, stock and titles stay.
// The log row goes through the second connection.
Resultado excluiPedido(Connection& conn, shell::TDMSeparado& separado, int numPedido, const QString& usuario,
                       const PerguntasExclusao& perguntas);

struct PerguntasRecuperacao {
    std::function<bool()> confirma;   // "Esta rotina cancela a atualização do pedido ..."
    std::function<bool()> libera;     // "master" on the order program, or a release
};

// Undoes a closed sale's titles and stock postings and marks it "RECUPERADO".
Resultado recuperaPedido(shell::Tdmgeral& dm, shell::TDMSeparado& separado, int numPedido, const QString& usuario,
                         const PerguntasRecuperacao& perguntas);

} // namespace kiv::sales
