/*
 * Works out an order's money in exact decimals: discounts, totals, freight shares, instalments,
 * price simulation and markup. The functions keep no state and touch no database, so they can be
 * called in any order, except that comImpostos expects a result of simulaItem. Quotients pass
 * through `divide` with many places, and the caller then picks the rounding. That choice is part
 * of the result: half-even for prices and percentages, Abnt for line amounts in the totals, half
 * up for the final net total.
 */
#include "sales/PedidoCalculo.h"

#include <algorithm>

namespace kiv::sales {

using platform::RoundingMode;

namespace {

// Quotients are worked to 20 places before the named rounding, so that only that rounding counts;
// a quotient of eight digits or more keeps the places that still fit in a Decimal's 28 digits, so an
// order of a hundred million or more is worked out instead of refused.
constexpr int kCasas = 20;

// The whole part is worked out first, just to count its digits; abs() keeps a minus sign out of
// the count. For 1/3 the count is 0 and all 20 places are used; a ten-digit quotient gets 28 - 1 -
// 10 = 17. `b` must not be zero: callers test their divisor or pass a constant.
Decimal divide(const Decimal& a, const Decimal& b)
{
    const Decimal inteiro = Decimal::divide(a, b, 0, RoundingMode::Truncate).abs();
    const int digitos = inteiro.isZero() ? 0 : int(inteiro.toString().size());
    return Decimal::divide(a, b, std::clamp(Decimal::kMaxDigits - 1 - digitos, 0, kCasas));
}

} // namespace

// Ties go to the even digit: 2.345 becomes 2.34 and 2.355 becomes 2.36.
Decimal round2(const Decimal& v) { return v.round(2, RoundingMode::HalfEven); }
Decimal round4(const Decimal& v) { return v.round(4, RoundingMode::HalfEven); }
Decimal abnt2(const Decimal& v) { return v.round(2, RoundingMode::Abnt); }

Decimal precoComDesconto(const Decimal& precoOriginal, const Decimal& desconto)
{
    return round2(precoOriginal - divide(precoOriginal * desconto, 100));
}

// A price at or above the original counts as no discount, never a negative one. From 80 down to 60
// gives 25. The result is unrounded; descontoDoPreco rounds it to four places.
Decimal descontoDoPrecoBruto(const Decimal& precoOriginal, const Decimal& preco)
{
    if (preco >= precoOriginal || precoOriginal.isZero())
        return 0;
    return divide((precoOriginal - preco) * 100, precoOriginal);
}

Decimal descontoDoPreco(const Decimal& precoOriginal, const Decimal& preco)
{
    return round4(descontoDoPrecoBruto(precoOriginal, preco));
}

// Finds the percentage that brings the gross total to the amount typed. Points are dropped as
// thousands separators and the comma becomes the decimal point, so "1.234,56" reads as 1234.56 but
// "12.50" as 1250. With a gross of 200, "150,00" gives 25 and "250" gives -25. No value means
// cancelled or unreadable, as distinct from a discount of 0.
std::optional<Decimal> descontoParaValor(const Decimal& totalBruto, const std::optional<QString>& resposta)
{
    if (!resposta)
        return std::nullopt;
    QString texto = resposta->trimmed();
    texto.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    const auto valor = Decimal::tryParse(texto);
    if (!valor)
        return std::nullopt;
    if (totalBruto.isZero() || *valor == totalBruto)
        return Decimal(0);
    return round4(divide((totalBruto - *valor) * 100, totalBruto));
}

bool listaVarejo(const QString& precoPadrao)
{
    return precoPadrao.trimmed() == QLatin1String("VAREJO");
}

// With "=" the quantity must be an exact multiple of the whole part of qtdeDesconto: for 6, 12
// leaves 0 and qualifies, 13 leaves 1 and does not. A whole part of 0 qualifies everything, which
// also avoids dividing by zero. Any other type sets a minimum quantity.
bool quantidadeQualifica(const Decimal& quantidade, const Decimal& qtdeDesconto, const QString& tipo)
{
    if (tipo.trimmed() == QLatin1String("=")) {
        const std::int64_t divisor = qtdeDesconto.truncToInt64();
        if (divisor == 0)
            return true;
        const Decimal resto = quantidade - Decimal(divisor) * Decimal(quantidade.truncToInt64() / divisor);
        return resto.isZero();
    }
    return quantidade >= qtdeDesconto;
}

// The second field tells whether the discount depends on the quantity. Without a discount quantity
// the list's discount holds unconditionally; with one, it drops to 0 when the quantity does not
// qualify.
DescontoPermanente descontoPermanente(const ItemPedido& item, const Decimal& quantidade, const QString& precoPadrao,
                                      const QString& tipoDesconto)
{
    const Decimal lista = listaVarejo(precoPadrao) ? item.desconto_varejo : item.desconto_atacado;
    if (item.qtde_desconto <= 0)
        return {lista, false};
    return {quantidadeQualifica(quantidade, item.qtde_desconto, tipoDesconto) ? lista : Decimal(), true};
}

// A positive `c` takes the place of `limite`. Reaching the ceiling exactly is allowed: 6 + 4
// against 10 is not over, against a `c` of 8 it is.
bool descontoMaior(const Decimal& c, const Decimal& desconto, const Decimal& percDesconto, const Decimal& limite)
{
    if (c <= 0)
        return desconto + percDesconto > limite;
    return c < percDesconto + desconto;
}

TotaisPedido calculaTotais(const QList<ItemPedido>& itens, const Decimal& percDesconto, const Decimal& valorFrete,
                           bool suframa)
{
    TotaisPedido t;
    Decimal descontoPedido;
    for (const ItemPedido& i : itens) {
        const Decimal q = i.qtdLiquida();
        // A price above the original becomes the gross itself, so a surcharge on one item does not
        // offset discounts on others. Otherwise 2 units at 8 instead of 10 add 20 to the gross and
        // 4 to the product discount.
        if (i.preco > i.preco_original) {
            t.total_bruto += abnt2(q * i.preco);
        } else {
            t.total_bruto += abnt2(q * i.preco_original);
            t.desconto_produtos += abnt2((i.preco_original - i.preco) * q);
        }
        if (!suframa) {
            t.ipi += i.ipi;
            t.st += i.st;
        }
        // The discount is rounded per unit before multiplying: 5% of 0.55 is 0.0275, rounded to
        // 0.03, so 3 units give 0.09 and not 0.08.
        if (!percDesconto.isZero())
            descontoPedido += q * abnt2(divide(percDesconto, 100) * i.preco);
    }
    if (t.desconto_produtos < 0)
        t.desconto_produtos = 0;
    t.desconto = percDesconto.isZero() ? Decimal() : round2(descontoPedido);
    // Written through the "#0.00" display format, which rounds half up.
    t.total_liquido = (t.total_bruto - t.desconto - t.desconto_produtos + valorFrete + t.ipi + t.st)
                          .round(2, RoundingMode::HalfUp);
    return t;
}

Decimal valorMovimento(const ItemPedido& item, const QString& tipoVenda, const Decimal& percDesconto)
{
    if (tipoVenda == QLatin1String("TRANSFERENCIA"))
        return item.preco_custo;
    return item.preco - divide(item.preco * percDesconto, 100);
}

// Shares the freight by the item's part of the total without freight: 2 units at 50, with a total
// of 210 that includes 10 of freight, are half of 200 and carry 5.00 of a freight of 10. A zero
// base gives 0.
Decimal freteItem(const Decimal& qtdLiquida, const Decimal& valor, const Decimal& totalLiquido,
                  const Decimal& valorFrete, const Decimal& frete)
{
    const Decimal base = totalLiquido - valorFrete;
    if (base.isZero())
        return 0;
    const Decimal s = divide(qtdLiquida * valor, base) * 100;
    return round2(divide(frete * s, 100));
}

// The comparison is exact, with no trimming or case folding; an unlisted sale type gives no code,
// which the caller must handle.
std::optional<QString> codigoMovimento(const QString& tipoVenda)
{
    if (tipoVenda == QLatin1String("VENDA"))
        return QStringLiteral("5102");
    if (tipoVenda == QLatin1String("INDUSTRIALIZACAO"))
        return QStringLiteral("5152");
    if (tipoVenda == QLatin1String("TRANSFERENCIA"))
        return QStringLiteral("5901");
    if (tipoVenda == QLatin1String("GARANTIA"))
        return QStringLiteral("5916");
    if (tipoVenda == QLatin1String("BRINDE"))
        return QStringLiteral("5910");
    return std::nullopt;
}

// Order 123, instalment 1 of 3, gives "000000123-001/003". Longer numbers widen the field and are
// not cut.
QString tituloParcela(int numPedido, int parcela, int parcelas)
{
    return QStringLiteral("%1-%2/%3")
        .arg(numPedido, 9, 10, QLatin1Char('0'))
        .arg(parcela, 3, 10, QLatin1Char('0'))
        .arg(parcelas, 3, 10, QLatin1Char('0'));
}

// The second instalment absorbs the rounding difference. For 100 in 4 with 20% first: the first is
// 20, the others round to 26.67, the remainder is -0.01, so the second is 26.66 and the sum stays
// 100. A single instalment is also percPrimeira of the total, so it needs 100 to cover everything.
// Each due date builds on the one before; fewer than one instalment gives an empty list.
QList<Parcela> parcelasPedido(int numPedido, const Decimal& totalLiquido, int parcelas, const Decimal& percPrimeira,
                              int diasPrimeira, int diasDemais, const QDate& dataPedido)
{
    QList<Parcela> r;
    if (parcelas < 1)
        return r;
    const Decimal f = divide(totalLiquido * percPrimeira, 100);
    QDate d = dataPedido.addDays(diasPrimeira);
    r.append({tituloParcela(numPedido, 1, parcelas), f, d});
    if (parcelas > 1) {
        const Decimal e = round2(divide(totalLiquido - f, parcelas - 1));
        const Decimal resto = round2(totalLiquido - (Decimal(parcelas - 1) * e + f));
        for (int i = 2; i <= parcelas; ++i) {
            d = d.addDays(diasDemais);
            r.append({tituloParcela(numPedido, i, parcelas), i == 2 ? e + resto : e, d});
        }
    }
    return r;
}

SimulacaoItem simulaItem(const Decimal& bruto, const Decimal& desconto, const Decimal& qtdeDesconto,
                         std::optional<Decimal> quantidade, const QString& tipoDesconto)
{
    SimulacaoItem s;
    const Decimal descontado = bruto - divide(bruto * desconto, 100);
    s.base = quantidade ? descontado * *quantidade : descontado;
    const Decimal q = quantidade.value_or(Decimal());
    // Without a positive quantity the gross unit price is returned as it came, and `total` is not
    // worked out.
    if (q <= 0) {
        s.valorLiquido = bruto;
        return s;
    }
    // A discount quantity that is not a whole number counts as 0.
    const Decimal qd = qtdeDesconto == Decimal(qtdeDesconto.truncToInt64()) ? qtdeDesconto : Decimal();
    // A discount quantity of 0 qualifies under either type, so the discount then applies to any
    // positive quantity. With 10 gross, 10% off and "=" 6, 12 units cost 9.00 each and 108.00 in
    // all, while 13 stay at 10.00 and cost 130.00.
    s.descontoAplica = quantidadeQualifica(q, qd, tipoDesconto);
    s.valorLiquido = round2(s.descontoAplica ? descontado : bruto);
    s.total = round2(q * s.valorLiquido);
    return s;
}

// A zero total means nothing was priced, so the taxes are left out instead of becoming a total of
// their own.
SimulacaoItem comImpostos(SimulacaoItem s, const Decimal& ipi, const Decimal& st)
{
    if (!s.total.isZero())
        s.total += ipi + st;
    return s;
}

Markup calculaMarkup(const QList<ItemPedido>& itens, const Decimal& percDesconto, const Decimal& valorFrete,
                     const Decimal& totalLiquido)
{
    Markup m;
    const Decimal base = totalLiquido - valorFrete;
    for (const ItemPedido& i : itens) {
        const Decimal q = i.qtdLiquida();
        LinhaMarkup l;
        l.descricao = i.descricao;
        l.quantidade = q;
        // A cost of zero or less is treated as unknown: the line is still listed, but its markup
        // and percentage are not computed and it adds nothing to custoTotal. A sale price of 15
        // over a cost of 10 gives a markup of 50.
        l.custo = i.preco_custo > 0 ? i.preco_custo : Decimal();
        l.venda = i.preco + i.st + i.ipi;
        if (!percDesconto.isZero())
            l.venda -= round2(divide(percDesconto, 100) * i.preco);
        if (!base.isZero())
            l.frete = round2(divide(valorFrete * (divide(q * l.venda, base) * 100), 100));
        if (l.custo > 0)
            l.markup = (divide(l.venda, l.custo) - 1) * 100;
        if (l.custo > 0 && l.venda > 0 && !totalLiquido.isZero())
            l.perc = divide((q * l.venda + l.frete) * 100, totalLiquido);
        if (l.custo > 0)
            m.custoTotal += l.custo * q;
        m.linhas.append(l);
    }
    // Works like the line markup on the whole order: a net total of 100 over costs of 80 gives 25.
    // Without any known cost the division is skipped.
    if (m.custoTotal > 0)
        m.markupPedido = (divide(totalLiquido, m.custoTotal) - 1) * 100;
    return m;
}

} // namespace kiv::sales
