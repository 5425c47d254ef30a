/*
 * Wires every query of the module to the one connection passed in and gives each its own name.
 * Five of them also get a starting statement; the others stay without one until a caller sets it.
 * Nothing is opened here.
 */
#include "shell/TDMExtra.h"

namespace kiv::shell {

using platform::db::Query;

TDMExtra::TDMExtra(platform::db::Connection& connection)
{
    // The condition is never true, so opening a scratch query before it is given another statement
    // yields the columns of estoque and no rows.
    const auto scratch = QStringLiteral("select * from estoque where 1=0");
    // A query member added to the class must be added here too, or this constructor leaves it with
    // no connection and no name.
    const std::pair<Query*, const char*> all[] = {
        {&qryConsultas, "qryConsultas"}, {&qryConsultas2, "qryConsultas2"}, {&qryConsultas3, "qryConsultas3"},
        {&qryProgramas, "qryProgramas"}, {&qryLog2, "qryLog2"}, {&qryEstoque, "qryEstoque"},
        {&qryFornecedores_Itens_Estoque, "qryFornecedores_Itens_Estoque"}, {&qryConversoes, "qryConversoes"},
        {&qryPedidos, "qryPedidos"}, {&qryItens_Pedido, "qryItens_Pedido"}, {&qryContas_Receber, "qryContas_Receber"},
        {&qryEstoque_Movimentacao, "qryEstoque_Movimentacao"}, {&qryVale, "qryVale"},
        {&qryContas_Pagar, "qryContas_Pagar"}, {&qryNf_Entrada, "qryNf_Entrada"},
        {&qryNF_Entrada_Itens, "qryNF_Entrada_Itens"}, {&qryNF_Entrada_Faturas, "qryNF_Entrada_Faturas"},
        {&qryGarantias, "qryGarantias"}, {&qryItens_Garantia, "qryItens_Garantia"},
        {&qryOrdem_Compra, "qryOrdem_Compra"}, {&qryItens_Ordem_Compra, "qryItens_Ordem_Compra"},
        {&qryOrdem_Compra_Fornecedor, "qryOrdem_Compra_Fornecedor"}, {&qryPedido_Devolucao, "qryPedido_Devolucao"},
        {&qryItens_Pedido_Devolucao, "qryItens_Pedido_Devolucao"},
        {&qryRelatorios_Personalizados, "qryRelatorios_Personalizados"}, {&qryNotificacoes, "qryNotificacoes"},
    };
    for (const auto& [query, name] : all) {
        query->setConnection(connection);
        query->setName(QString::fromLatin1(name));
    }
    for (Query* q : {&qryConsultas, &qryConsultas2, &qryConsultas3})
        q->setSql(scratch);
    // Unlike the scratch statement, this one and the next have no filter: opening them selects the
    // whole table.
    qryProgramas.setSql(QStringLiteral("select * from programas"));
    qryLog2.setSql(QStringLiteral("select * from logs"));
}

} // namespace kiv::shell
