// A new product registered from an item of an incoming invoice: product, stock row for the brand,
// bar code, supplier link, and optionally a picture, in one go.
#pragma once

#include "platform/decimal/Decimal.h"

#include <QString>
#include <optional>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::purchasing::custos {

using platform::Decimal;

struct DadosNovoProduto {
    int grupo1 = 0, grupo2 = 0, grupo3 = 0;   // 0: not chosen
    QString codigoProduto;                    // "Codigo Produto" as it stands
    QString codigoSugerido;                   // what the dialog suggested on show
    int marca = 0;
    QString cclasstrib;
    QString descricao;
    QString codigoBarras;
    QString precoCusto, precoVarejo, precoAtacado, precoSite;   // as typed ("1.250,00")
    QString altura, largura, comprimento, peso;
    QString site = QStringLiteral("SIM");
    int icmsInterno = 0;                      // code of the chosen rate; 0: none
    // Of the invoice item and the invoice.
    QString cst;
    QString ncm;
    QString cest;
    QString unidade;
    QString codigoProdFornec;
    int fornecedor = 0;
    // Of the company.
    QString regimeIcms;
};

struct ProdutoCadastrado {
    bool ok = false;
    QString mensagem;     // a refusal (alert "Alerta") or the database's error
    bool alerta = false;
    int idProduto = 0;
    QString codigoProduto;
};

// The code shown on opening: the products area's next automatic code, read under its lock in a
// transaction of its own that is then dropped.
[[nodiscard]] QString sugereCodigoProduto(platform::db::Connection& conn);

// Markup of a sale price over the cost, percent, 3 places half-even; 0 when either is not above 0.
[[nodiscard]] Decimal markupCadastro(const Decimal& custo, const Decimal& venda);

// "Cadastrar": the checks, then every row, in the connection's open transaction (one of its own
// when none is open). When the code still is the suggested one it is taken again under the
// numbering's lock, so two workstations registering at once never get the same code.
[[nodiscard]] ProdutoCadastrado cadastraProdutoNf(platform::db::Connection& conn, const DadosNovoProduto& d);

// The stored name of a loaded picture: "ddmmyyhhmm" of `agora`, the product id, the file's name.
[[nodiscard]] QString nomeImagemProduto(const QDateTime& agora, int idProduto, const QString& arquivo);

} // namespace kiv::purchasing::custos
