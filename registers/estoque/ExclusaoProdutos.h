// Bulk deletion of products by a code range or by groups, optionally only one brand's rows.
#pragma once

#include "registers/estoque/EstoqueComum.h"

namespace kiv::platform::db {
class Connection;
}

namespace kiv::registers::estoque {

struct FiltroExclusao {
    bool porGrupo = false;
    QString codigoInicial;
    QString codigoFinal;
    FiltroGrupos grupos;
    int marca = 0;   // 0: every brand
};

struct ResultadoExclusao {
    int produtosSelecionados = 0;
    int produtosExcluidos = 0;   // product rows deleted (no stock row left)
    int pedidosAnotados = 0;     // order lines noted and deleted
};

inline constexpr const char* kTabelaLogExclusao = "EXCLUSAO DE PRODUTOS";

// Checks the filter ("Escolha pelo menos um grupo", "Digite o código inicial e final"), then cleans
// and deletes every selected product in one transaction, with one log row per product: any error
// rolls the whole run back.
ResultadoExclusao excluiProdutos(kiv::platform::db::Connection& conn, const FiltroExclusao& filtro,
                                 const QString& usuario);

} // namespace kiv::registers::estoque
