// The quick product registration of the point of sale: a product with its stock row under the
// brand "DIVERSOS" and its barcode, so the sale goes on with it.
#pragma once

#include <QString>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::sales::pdv {

struct ProdutoRapido {
    QString codigoBarras;
    QString descricao;
    QString preco;                 // as typed, decimal comma
    int tabelaIcm = 0;             // 0: not chosen
    int tabelaRedBaseCalc = 0;
    QString tabelaSitTributaria;   // empty: not chosen
    QString ncm;
};

struct ResultadoCadastroRapido {
    QString erro;          // a refusal; nothing was written
    int idProduto = 0;
    QString codigoProduto;
};

// Writes the product, its stock row and barcode in one transaction. The product code is the next
// free numeric code, taken under a lock; a barcode that the sale screen would read as one already
// registered (the same digits with or without leading zeros) is refused.
[[nodiscard]] ResultadoCadastroRapido gravaProdutoRapido(platform::db::Connection& conn, const ProdutoRapido& p);

} // namespace kiv::sales::pdv
