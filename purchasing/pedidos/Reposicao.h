// What to buy now: stock, minimum stock and sales of a period per product and brand, the need per
// brand, and the purchase order made from the list.
#pragma once

#include "platform/db/Connection.h"
#include "purchasing/pedidos/OrdensCompra.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kiv::purchasing::pedidos {

struct FiltroReposicao {
    QString regra = QStringLiteral("EST MÍNIMO"); // "EST MÍNIMO", "MÉDIA" or "SOMA"
    QDate de;
    QDate ate;
    QStringList codigos;                          // movement codes of the ticked boxes
    int fornecedor = 0;
    QString codFornecedor;
    int grupo1 = 0;
    int grupo2 = 0;
    int grupo3 = 0;
    int marca = 0;
    QString codigo;
    QString descricao;
    QString comprar = QStringLiteral("SIM");      // "SIM", "NAO" or "TODOS"
    bool considerarEmCompra = true;
    QString mostrar = QStringLiteral("ESTOQUE MÍNIMO");
};

// The movement codes behind the boxes "Venda", "Industrialização", "Transferência", "Brinde", "Garantia".
[[nodiscard]] QStringList codigosMovimento(bool venda, bool industrializacao, bool transferencia, bool brinde, bool garantia);

struct ItemReposicao {
    int id_produto = 0;
    int codigo_marca = 0;
    QString codigo_produto;
    QString descricao;
    QString marca;
    QString local;
    Decimal preco_custo;
    QDate data_ult_compra;
    Decimal qtde_ult_compra;
    QString fornecedor_ult_compra;
    Decimal em_compra;
    Decimal estoque;
    Decimal qtde;
    Decimal repor;
    Decimal estoque_minimo;
    Decimal estoque_minimo_lido;
    QString unidade_saida;
    QString unidade_entrada;
    Decimal sugerida;
    Decimal preco_venda;
    Decimal custo_total;
    QString aplicacao;
    Decimal markup_varejo;
    bool visivel = true;
};

struct MarcaReposicao {
    int codigo_marca = 0;
    QString marca;
    Decimal qtde;
    Decimal total;
};

// "Data inicial maior que final", or an invalid date, before any query runs.
[[nodiscard]] std::optional<QString> validaPeriodo(const QDate& de, const QDate& ate);
// Whole months of the period for "MÉDIA": whole days between the dates ÷ 30, truncated.
[[nodiscard]] int mesesMedia(const QDate& de, const QDate& ate);
// Whether a row stays visible under "Mostrar" (the brand item list treats "ESTOQUE ZERADO" as all).
[[nodiscard]] bool visivelPor(const QString& mostrar, const ItemReposicao& item, bool listaDaMarca = false);

class Reposicao {
public:
    explicit Reposicao(platform::db::Connection& conexao) : m_c(conexao) {}

    // The product view. Throws nothing for a bad period: check validaPeriodo first.
    [[nodiscard]] QList<ItemReposicao> produtos(const FiltroReposicao& f);
    // The brand view.
    [[nodiscard]] QList<MarcaReposicao> marcas(const FiltroReposicao& f);
    // One brand's items with the stock subtracted under every rule.
    [[nodiscard]] QList<ItemReposicao> itensDaMarca(const FiltroReposicao& f, int codigoMarca);

    // Remaining quantity over the open lines of open purchase orders for the product and brand.
    [[nodiscard]] Decimal emCompra(int idProduto, int codigoMarca);
    [[nodiscard]] Decimal totalMovimento(int idProduto, int codigoMarca, const FiltroReposicao& f);

    struct Geracao {
        QString mensagem; // refusal
        bool informacao = false; // shown as a plain message rather than an alert
        Ordem ordem;
        QList<LinhaOrdem> linhas;
    };
    // Prepares an unsaved order from the visible rows with something to buy and stores the changed
    // minimum stocks, in one transaction.
    [[nodiscard]] Geracao preparaOrdem(const QList<ItemReposicao>& itens, int fornecedor);
    // The brand item list stores its order and lines at once, in one transaction.
    [[nodiscard]] Geracao gravaOrdemDaMarca(const QList<ItemReposicao>& itens, int fornecedor);

private:
    QList<ItemReposicao> seleciona(const FiltroReposicao& f, const QString& condicoes, const platform::db::Params& p,
                                   bool subtraiEstoque, bool listaDaMarca);
    platform::db::Connection& m_c;
};

} // namespace kiv::purchasing::pedidos
