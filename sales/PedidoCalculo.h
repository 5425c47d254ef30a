// The money rules of a counter order: item prices and discounts, the order's totals, the freight
// share of an item, the markup page and the instalments of a sale. Pure arithmetic on Decimal,
// each rounding named.
#pragma once

#include "platform/decimal/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace kiv::sales {

using platform::Decimal;

// round2/round4: halves to even. abnt2: NBR 5891 to 2 places.
[[nodiscard]] Decimal round2(const Decimal& v);
[[nodiscard]] Decimal round4(const Decimal& v);
[[nodiscard]] Decimal abnt2(const Decimal& v);

// One item of the order being edited.
struct ItemPedido {
    int item_pedido = 0;
    int id_produto = 0;
    int codigo_marca = 0;
    QString codigo_produto;
    QString descricao;
    QString marca;
    Decimal quantidade;
    Decimal quantidade_devolvida;
    Decimal preco;            // net unit price
    Decimal preco_original;   // list unit price
    Decimal desconto;         // percent of preco_original, 4 places
    Decimal total;
    Decimal ipi;
    Decimal st;
    QString inf_adicionais;
    bool desc_maior = false;  // discount above the seller's limit; not stored
    // From the stock row, for the pricing rules.
    Decimal preco_custo;
    Decimal qtde_desconto;
    Decimal desconto_varejo;
    Decimal desconto_atacado;
    Decimal estoque_oferta;
    Decimal preco_varejo;
    Decimal preco_atacado;

    [[nodiscard]] Decimal qtdLiquida() const { return quantidade - quantidade_devolvida; }
};

// Net price of a list price less a discount in percent: round2(po - po * d / 100).
[[nodiscard]] Decimal precoComDesconto(const Decimal& precoOriginal, const Decimal& desconto);
// Discount of a typed net price: 0 when at or above the list price, else round4 of the percentage.
[[nodiscard]] Decimal descontoDoPreco(const Decimal& precoOriginal, const Decimal& preco);
// The same percentage unrounded (the limit mark compares with it).
[[nodiscard]] Decimal descontoDoPrecoBruto(const Decimal& precoOriginal, const Decimal& preco);

// The order discount that brings the gross total to the value typed at the prompt, round4; 0
// when the gross total is 0. None (the discount stays) for a cancelled, empty or unreadable answer.
[[nodiscard]] std::optional<Decimal> descontoParaValor(const Decimal& totalBruto, const std::optional<QString>& resposta);

// "VAREJO" takes the retail standing discount, anything else the wholesale one.
[[nodiscard]] bool listaVarejo(const QString& precoPadrao);
// Whether a quantity qualifies for the standing discount: with tipo "=" a whole multiple of the
// discount quantity taken as a whole number, otherwise at least that quantity.
[[nodiscard]] bool quantidadeQualifica(const Decimal& quantidade, const Decimal& qtdeDesconto, const QString& tipo);
// The standing discount c of an item for a quantity; `escreve` tells whether the item's discount
// takes it (only when the stock row has a discount quantity).
struct DescontoPermanente {
    Decimal c;
    bool escreve = false;
};
[[nodiscard]] DescontoPermanente descontoPermanente(const ItemPedido& item, const Decimal& quantidade,
                                                    const QString& precoPadrao, const QString& tipoDesconto);
// The mark of a discount above the seller's limit.
[[nodiscard]] bool descontoMaior(const Decimal& c, const Decimal& desconto, const Decimal& percDesconto,
                                 const Decimal& limite);

struct TotaisPedido {
    Decimal total_bruto;
    Decimal desconto_produtos;
    Decimal desconto;
    Decimal ipi;
    Decimal st;
    Decimal total_liquido;
};
// The order's amounts; a SUFRAMA customer adds no IPI or ST.
[[nodiscard]] TotaisPedido calculaTotais(const QList<ItemPedido>& itens, const Decimal& percDesconto,
                                         const Decimal& valorFrete, bool suframa);

// Unit value a stock posting carries: the cost for a transfer, else the price less the order discount.
[[nodiscard]] Decimal valorMovimento(const ItemPedido& item, const QString& tipoVenda, const Decimal& percDesconto);
// The item's share of the freight, round2; 0 when the order has no amount besides its freight.
[[nodiscard]] Decimal freteItem(const Decimal& qtdLiquida, const Decimal& valor, const Decimal& totalLiquido,
                                const Decimal& valorFrete, const Decimal& frete);
// Movement code of a sale type; none for a quote.
[[nodiscard]] std::optional<QString> codigoMovimento(const QString& tipoVenda);

// Title number: order padded to 9, instalment and count in 3 digits ("000005678-001/003").
[[nodiscard]] QString tituloParcela(int numPedido, int parcela, int parcelas);
struct Parcela {
    QString titulo;
    Decimal valor;
    QDate vencimento;
};
// The instalments of a sale: the first unrounded, the others round2 with the rest on the second.
[[nodiscard]] QList<Parcela> parcelasPedido(int numPedido, const Decimal& totalLiquido, int parcelas,
                                            const Decimal& percPrimeira, int diasPrimeira, int diasDemais,
                                            const QDate& dataPedido);

// The add-product dialog's figures for a quantity: the unit net price N and the line total. The
// line's IPI and ST are those of the whole line and go into the total only, not into the unit price.
struct SimulacaoItem {
    Decimal base;          // tax base: the discounted price times the quantity
    Decimal valorLiquido;  // V
    Decimal total;         // T
    bool descontoAplica = false;
};
[[nodiscard]] SimulacaoItem simulaItem(const Decimal& bruto, const Decimal& desconto, const Decimal& qtdeDesconto,
                                       std::optional<Decimal> quantidade, const QString& tipoDesconto);
[[nodiscard]] SimulacaoItem comImpostos(SimulacaoItem s, const Decimal& ipi, const Decimal& st);

// One row of the markup page. markup and perc are empty when they cannot be worked out (cost or
// sale of 0, or an order with nothing besides freight).
struct LinhaMarkup {
    QString descricao;
    Decimal custo;
    Decimal venda;
    std::optional<Decimal> markup;
    Decimal quantidade;
    Decimal frete;
    Decimal perc;
};
struct Markup {
    QList<LinhaMarkup> linhas;
    Decimal custoTotal;
    std::optional<Decimal> markupPedido;
};
[[nodiscard]] Markup calculaMarkup(const QList<ItemPedido>& itens, const Decimal& percDesconto,
                                   const Decimal& valorFrete, const Decimal& totalLiquido);

} // namespace kiv::sales
