// The movement history of one product in one brand, oldest first, with the balance before and
// after each movement worked back from the current stock.
#pragma once

#include "registers/estoque/EstoqueComum.h"

#include <QDate>
#include <QTime>
#include <optional>
#include <vector>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::registers::estoque {

struct LinhaHistorico {
    QDate data;
    QString documento;
    Decimal saldoAnterior;
    Decimal qtde;
    Decimal saldoFinal;
    QString cfop;                        // the movement type's description
    std::optional<Decimal> preco;        // exits only
    std::optional<Decimal> custo;        // entries only
    std::optional<Decimal> precoReal;    // "NF": the incoming-invoice item's unit price
    std::optional<Decimal> custoReal;    // entries: price − discount + taxes and expenses
    QString cliente;
    QString fornecedor;
    QString vendedor;
    QString usuario;
    QTime hora;
    QString codigoMovimento;
};

struct HistoricoMovimentacao {
    std::vector<LinhaHistorico> linhas;
    Decimal saldoAnterior;
    Decimal entradas;
    Decimal saidas;
    Decimal saldoFinal;   // the current stock
};

// Codes below "5000" add to stock, the others subtract.
[[nodiscard]] bool ehEntrada(const QString& codigoMovimento);

// What a ledger row changed on hand: the change written with it (variacao_estoque; a cut from a
// negative quantity is booked as an entry), or, on a row written before that column, its quantity
// in its code's direction.
[[nodiscard]] Decimal efeitoMovimento(const QString& codigoMovimento, const Decimal& qtde,
                                      const std::optional<Decimal>& variacao);

// `estoqueAtual` is the look-up row's stock. Read-only.
[[nodiscard]] HistoricoMovimentacao carregaHistorico(kiv::platform::db::Connection& conn, int idProduto,
                                                     int codigoMarca, const Decimal& estoqueAtual);

} // namespace kiv::registers::estoque
