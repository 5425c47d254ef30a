/*
 * Has the shell check the program codes over the caller's connection, ignoring its result.
 */
#include "app/PreparacaoBanco.h"

#include "shell/MenuPrincipal.h"

namespace kiv::programa {

void preparaBancoPrograma(platform::db::Connection& conexao)
{
    (void)shell::garanteProgramas(conexao);
}

} // namespace kiv::programa
