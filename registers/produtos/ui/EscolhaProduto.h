// The product look-up as the other areas use it: the program's registry hands out the window (with its
// rights and kept instance); these routines are the only place that knows its class.
#pragma once

#include <QString>
#include <optional>

class QDialog;

namespace kiv::registers::produtos::ui {

// The row an opener gets back.
struct ProdutoEscolhido {
    int idProduto = 0;
    int codigoMarca = 0;
    QString codigoProduto;
    QString descricao;
    QString marca;
};

// Shows the look-up (TfrmConsulta_Produtos) for the opener `telaOrigem` and returns the chosen product;
// nothing when it was cancelled or `consulta` is not the product look-up.
[[nodiscard]] std::optional<ProdutoEscolhido> escolheProduto(QDialog* consulta, const QString& telaOrigem = {});

// Shows the look-up modally; false when `consulta` is not the product look-up.
bool mostraConsultaProdutos(QDialog* consulta);

// The product under the look-up's cursor, however it closed.
[[nodiscard]] std::optional<ProdutoEscolhido> produtoAtual(QDialog* consulta);

} // namespace kiv::registers::produtos::ui
