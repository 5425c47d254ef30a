// The fiscal inventory: the snapshot of the stock under a reference date, its totals and the
// fixed-layout inventory book file followed by the product code list.
#pragma once

#include "registers/estoque/EstoqueComum.h"

#include <QDate>
#include <QStringList>
#include <vector>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::registers::estoque {

struct ItemInventario {
    int idInventario = 0;
    QString codigoProduto;
    QString descricao;
    QString marca;
    QString unidade;
    Decimal qtd;
    Decimal custoMedio;
    QDate dataGeracao;
    QString classificacaoFiscal;
    QDate dataReferencia;
};

enum class PrecoInventario { CustoMedio, PrecoCusto };

// Takes the snapshot in one transaction: one row per stock row (only those with stock above 0
// unless `semEstoque`), valued at the cost price or the average cost. Returns the rows written.
int criaInventario(kiv::platform::db::Connection& conn, const QDate& referencia, PrecoInventario preco,
                   bool semEstoque);

// The rows of one reference date ordered by product code.
[[nodiscard]] std::vector<ItemInventario> carregaInventario(kiv::platform::db::Connection& conn,
                                                            const QDate& referencia);
// The newest reference date; invalid when there is no inventory.
[[nodiscard]] QDate ultimaReferencia(kiv::platform::db::Connection& conn);

// Applies the corrections and deletions of the local copy in one transaction.
void gravaInventario(kiv::platform::db::Connection& conn, const std::vector<ItemInventario>& alterados,
                     const std::vector<int>& excluidos);

// "Total do inventário: " value, line break, "Qtde. total: " quantity, both "#,##0.00".
[[nodiscard]] QString totalInventario(const std::vector<ItemInventario>& itens);

struct EmpresaLivro {
    QString razaoSocial;
    QString inscricaoEstadual;
    QString cnpj;
};

// The file's lines, in the local copy's order.
[[nodiscard]] QStringList livroInventario(const std::vector<ItemInventario>& itens, const EmpresaLivro& empresa);

// Writes the lines to `caminho` + ".txt", CR LF after each line, in the single-byte Latin-1
// encoding the book's readers expect. Throws std::runtime_error when the file cannot be written.
// Returns the path written.
QString gravaLivroInventario(const QString& caminho, const QStringList& linhas);

} // namespace kiv::registers::estoque
