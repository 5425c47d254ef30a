// A new product: the values a new record starts with in the product register, the checks its save
// makes, and the record written without a window (the first day's set-up and its test use these).
#pragma once

#include "platform/decimal/Decimal.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::registers::produtos {

// Column -> value a new product starts with ("Novo" in the register): the internal ICMS table of
// rate 0 and the unit "UN" when the tables hold them, commission paid, both weights and the entry
// multiple 1, kept in the shop, "Gera NF" "SIM".
[[nodiscard]] QVariantMap padroesProduto(platform::db::Connection& conn);

// A refused save: the register's message, the refused column and its caption.
struct RecusaProduto {
    QString mensagem;
    QString campo;
    QString rotulo;
};

// The register's required columns in the order its save checks them: the first one `texto` reads
// empty (trimmed) is refused.
[[nodiscard]] std::optional<RecusaProduto> confereProduto(const std::function<QString(const QString& coluna)>& texto);

// "Este produto já deu entrada": a product with this code in the same three groups (null equals null).
[[nodiscard]] bool produtoJaCadastrado(platform::db::Connection& conn, const QString& codigo, const QVariant& grupo1,
                                       const QVariant& grupo2, const QVariant& grupo3);

// A refusal (the message, nothing written, `campo` the refused column "produtos.ncm") or the new
// product's id and code.
struct NovoProduto {
    QString erro;
    int idProduto = 0;
    QString codigoProduto;
    QString campo;
};

struct Produto {
    QString codigoProduto;   // empty: the next automatic code when the company numbers them
    QString descricao;
    QString ncm;             // as the register's list holds it
    QString cst;             // tabela_sit_tributaria
};

// Writes the product with the register's defaults after the register's save checks, in one
// transaction; an automatic code another workstation took meanwhile is replaced by the next free
// one, as the register does. `demais`: the register window's other columns; nulls keep the
// default, and a name that is not a column of the table is refused.
[[nodiscard]] NovoProduto criaProduto(platform::db::Connection& conn, const Produto& p, const QVariantMap& demais = {});

// ---- the first stock row, as the stock sheet opens after a new product
// Column -> value a new stock row starts with: every quantity, price and discount 0, "NORMAL",
// bought, on the site and active, origin "0", no IPI and no special ST.
[[nodiscard]] QList<std::pair<QString, QVariant>> padroesLinhaEstoque(int idProduto, const QString& situTribEspecial,
                                                                      const QDate& hoje);

struct LinhaEstoque {
    int idProduto = 0;
    int codigoMarca = 0;
    platform::Decimal precoVarejo, precoAtacado, precoCusto;
    platform::Decimal estoque;          // the count on hand, written as the sheet's correction
    QString codigoBarras;     // empty: none
    int idUsuario = 0;
    QDateTime agora;
};

// Writes the stock row after the sheet's save checks (brand required and not yet on the product,
// the boxes' bounds), its price dates stamped, the quantity as a correction and the barcode, in
// one transaction. "" or the sheet's message, nothing written.
[[nodiscard]] QString criaLinhaEstoque(platform::db::Connection& conn, const LinhaEstoque& l);

} // namespace kiv::registers::produtos
