// The push of one customer to the online store.
#pragma once

#include <QStringList>

namespace kiv::shell {
class Tdmgeral;
}

namespace kiv::registers::clientes::ui {

// Sends the customer `id_cliente` (and, when `enviaSenha`, its store password) to the store;
// answers the status and the message. This version has no store client yet: it answers
// "ERRO" and "API não configurada", and `atualizado_site` stays as it is.
[[nodiscard]] QStringList envia_cliente_loja(shell::Tdmgeral& dmgeral, int id_cliente, bool enviaSenha);

} // namespace kiv::registers::clientes::ui
