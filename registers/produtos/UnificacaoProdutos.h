// Product merge: a duplicate product becomes the main one in every table that names it.
#pragma once

#include <QList>
#include <QString>
#include <stdexcept>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::registers::produtos {

// Refusals before anything changes; what() is the message the window shows.
class UnificacaoRecusada : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A table and column that hold a product number (or, for `porCodigo`, the product code).
struct ReferenciaProduto {
    const char* tabela;
    const char* coluna;
    bool porCodigo = false;   // holds codigo_produto instead of id_produto
    bool opcional = false;    // a table of an area that may not be installed
};

// Every reference a merge moves, in the order it moves them; the stock rows come last.
[[nodiscard]] const QList<ReferenciaProduto>& referenciasProduto();

struct LinhasMovidas {
    QString tabela;
    QString coluna;
    qint64 linhas = 0;
};

struct ResultadoUnificacao {
    QList<LinhasMovidas> movidas;   // one entry per reference, with the rows it moved
};

// Moves every row that names `duplicado` over to `principal`, its stock rows keeping their brands,
// then deletes the duplicate's product row, all in one transaction of its own: any error rolls it
// all back and is thrown again. Refuses (UnificacaoRecusada) a duplicate that shares a brand with
// the main product, the product itself, and a product that does not exist.
ResultadoUnificacao unificaProdutos(kiv::platform::db::Connection& conn, int principal, int duplicado);

} // namespace kiv::registers::produtos
