/*
 * Price, markup and discount arithmetic for a product, plus small rules for its stock and barcode.
 * The functions keep no state and work only on their arguments, so they can be called in any
 * order. Markups are percentages over cost and discounts are percentages of the price.
 * precoPorMarkup and markupPorPreco are inverses up to rounding, and regraCusto picks between them
 * when prices and markups must agree with a cost.
 */
#include "registers/produtos/PrecosEstoque.h"

namespace kiv::registers::produtos {

using kiv::platform::RoundingMode;

namespace {
const Decimal kCem(100);
}

Decimal precoPorMarkup(const Decimal& custo, const Decimal& markup)
{
    // Without a positive markup the result is zero, not the bare cost. Otherwise cost 80 with
    // markup 25 gives 2000 / 100 + 80 = 100.
    if (markup <= Decimal(0))
        return Decimal(0);
    // markup / 100 × cost + cost, written as a product first so nothing is rounded on the way
    return markup * custo / kCem + custo;
}

Decimal markupPorPreco(const Decimal& preco, const Decimal& custo, int casas)
{
    // The zero cost has to be caught before it becomes the divisor below.
    if (custo.isZero() || preco <= Decimal(0))
        return Decimal(0);
    // ((price / cost) − 1) × 100 = (price − cost) × 100 / cost: one division, one rounding
    return Decimal::divide((preco - custo) * kCem, custo, casas, RoundingMode::HalfEven);
}

Decimal precoLiquido(const Decimal& preco, const Decimal& desconto)
{
    return preco - preco * desconto / kCem;
}

Decimal markupOferta(const Decimal& preco, const Decimal& desconto, const Decimal& custo)
{
    if (desconto.isZero() || custo.isZero())
        return Decimal(0);
    return (precoLiquido(preco, desconto) - custo) * kCem / custo;
}

PrecosMarkups regraCusto(const PrecosMarkups& atual, bool variavel)
{
    PrecosMarkups r = atual;
    if (atual.custo.isZero())
        return r;
    // Variable markup keeps the prices and derives the markups to one decimal: price 100 over cost
    // 80 gives 25. A single zero markup leaves all three untouched.
    if (variavel) {
        if (atual.markupVarejo.isZero() || atual.markupAtacado.isZero() || atual.markupSite.isZero())
            return r;
        r.markupVarejo = markupPorPreco(atual.precoVarejo, atual.custo, 1);
        r.markupAtacado = markupPorPreco(atual.precoAtacado, atual.custo, 1);
        r.markupSite = markupPorPreco(atual.precoSite, atual.custo, 1);
        return r;
    }
    // Here the markups stay and the prices follow the cost; the retail markup alone decides
    // whether that happens.
    if (atual.markupVarejo.isZero())
        return r;
    r.precoVarejo = precoPorMarkup(atual.custo, atual.markupVarejo);
    r.precoAtacado = precoPorMarkup(atual.custo, atual.markupAtacado);
    r.precoSite = precoPorMarkup(atual.custo, atual.markupSite);
    return r;
}

std::optional<Decimal> descontoPorLiquido(const Decimal& preco, const Decimal& liquido)
{
    if (preco <= Decimal(0) || liquido <= Decimal(0))
        return Decimal(0);
    // No discount can express a net at or above the price, so the caller gets no value, distinct
    // from the zero returned above.
    if (liquido >= preco)
        return std::nullopt;
    return Decimal::divide((preco - liquido) * kCem, preco, 4, RoundingMode::HalfEven);
}

LiquidoExibido calcula_liquido(const Decimal& preco, const Decimal& desconto, const Decimal& custo)
{
    if (desconto <= Decimal(0))
        return {QStringLiteral("0,00"), QStringLiteral("0,000")};
    // Price 9.99 less 15% is 8.4915, shown as 8.49; over cost 6 the markup is then 41.5, not
    // 41.525.
    const Decimal liquido = (preco - desconto * preco / kCem).round(2, RoundingMode::HalfEven);
    LiquidoExibido r;
    r.liquido = liquido.format(u"0.00");
    if (custo <= Decimal(0)) {
        r.markup = QStringLiteral("-");
        return r;
    }
    // the markup is taken from the net as shown, not from the unrounded net
    const Decimal mostrado = Decimal::parse(r.liquido, QLatin1Char(','));
    r.markup = ((mostrado - custo) * kCem / custo).format(u"##0.000") + QLatin1Char('%');
    return r;
}

bool podeInativar(const Decimal& estoque)
{
    // Half-even rounding lets a stock of 0.5 count as zero, while 0.51 becomes 1 and refuses.
    return estoque.round(0, RoundingMode::HalfEven) <= Decimal(0);
}

std::optional<AcertoEstoque> acertoEstoque(const Decimal& anterior, const Decimal& novo)
{
    if (anterior == novo)
        return std::nullopt;
    AcertoEstoque a;
    // The quantity carries no sign; the movement code holds the direction, so 10 to 7 books 3
    // under 8890.
    a.qtde = (novo - anterior).abs();
    // a former negative quantity is always booked as an entry, whichever way it moves
    a.codigoMovimento = (anterior.isNegative() || novo > anterior) ? QStringLiteral("4890")
                                                                   : QStringLiteral("8890");
    return a;
}

QString completaCodigoBarras(const QString& codigo, const QString& zeroBalanca)
{
    bool ok = false;
    const int tamanho = zeroBalanca.trimmed().toInt(&ok);
    // A length that is not a number, or not above the code's own, leaves the code as is; "123"
    // with length "6" becomes "000123".
    if (!ok || tamanho <= codigo.size())
        return codigo;
    return codigo.rightJustified(tamanho, QLatin1Char('0'));
}

} // namespace kiv::registers::produtos
