#include "app/PreparacaoBanco.h"

#include "registers/produtos/PesquisaProdutos.h"
#include "sales/pdv/IndicesPdv.h"
#include "shell/MenuPrincipal.h"

namespace kiv::programa {

void preparaBancoPrograma(platform::db::Connection& conexao)
{
    (void)shell::garanteProgramas(conexao);
    registers::produtos::preparaIndicesPesquisa(conexao);
    sales::pdv::preparaIndicesPdv(conexao);
}

} // namespace kiv::programa
