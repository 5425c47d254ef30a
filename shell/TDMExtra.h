// Auxiliary data module: scratch queries any routine may reuse, and shared area datasets.
#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

namespace kiv::shell {

class TDMExtra {
public:
    explicit TDMExtra(platform::db::Connection& connection);

    // Closed, given a statement and reopened by whoever needs a one-off select or command.
    platform::db::Query qryConsultas;
    platform::db::Query qryConsultas2;
    platform::db::Query qryConsultas3;
    platform::db::Query qryProgramas;
    platform::db::Query qryLog2;

    // Shared area datasets, empty until a screen gives them a statement.
    platform::db::Query qryEstoque;
    platform::db::Query qryFornecedores_Itens_Estoque;
    platform::db::Query qryConversoes;
    platform::db::Query qryPedidos;
    platform::db::Query qryItens_Pedido;
    platform::db::Query qryContas_Receber;
    platform::db::Query qryEstoque_Movimentacao;
    platform::db::Query qryVale;
    platform::db::Query qryContas_Pagar;
    platform::db::Query qryNf_Entrada;
    platform::db::Query qryNF_Entrada_Itens;
    platform::db::Query qryNF_Entrada_Faturas;
    platform::db::Query qryGarantias;
    platform::db::Query qryItens_Garantia;
    platform::db::Query qryOrdem_Compra;
    platform::db::Query qryItens_Ordem_Compra;
    platform::db::Query qryOrdem_Compra_Fornecedor;
    platform::db::Query qryPedido_Devolucao;
    platform::db::Query qryItens_Pedido_Devolucao;
    platform::db::Query qryRelatorios_Personalizados;
    platform::db::Query qryNotificacoes;
};

// Data modules whose areas fill them as they are built; created at start-up and kept for the run.
class TDataModule1 {};
class TDMFaturamento {};
class TDMFinanceiro {};
class TDMGerenciais {};
class TDMRelatorios {};
class TDMTeleMarketing {};
class TDMPix {};

} // namespace kiv::shell
