/*
 * Answers a fixed two-entry list, status first and message second; none of the three arguments
 * influences it.
 */
#include "registers/clientes/ui/LojaClientes.h"

namespace kiv::registers::clientes::ui {

QStringList envia_cliente_loja(shell::Tdmgeral& dmgeral, int id_cliente, bool enviaSenha)
{
    (void)dmgeral;
    (void)id_cliente;
    (void)enviaSenha;
    return {QStringLiteral("ERRO"), QStringLiteral("API não configurada")};
}

} // namespace kiv::registers::clientes::ui
