/*
 * Keeps the item grid of an incoming invoice consistent, with each row an ItemGrade that pairs the
 * item's record with a multiple and a sale price held outside it. completaItemGrade fills a row
 * from stock and product data, and aplicaValorItem stores one changed cell and recalculates what
 * depends on it. rateiaItens spreads the invoice's costs over the rows through ratear, and
 * totalizaNf then brings the invoice's totals in line with them. The spreading divides by the
 * invoice's vprod, which totalizaNf overwrites, so the order of these two matters.
 */
#include "purchasing/GradeNfEntrada.h"

#include "purchasing/CalculosNfEntrada.h"
#include "purchasing/Registro.h"
#include "platform/db/Connection.h"

#include <initializer_list>

namespace kiv::purchasing {

using platform::db::Params;

namespace {

// The first text of an entry is the column's key, the second its caption. aplicaValorItem
// recognises several keys by their spelling, so a key renamed here has to be renamed there too.
constexpr ColunaGrade kColunas[] = {
    {"codigo_prod_fornec", "Código NF", false, -1}, {"codigo_produto", "Código Produto", false, -1},
    {"ucom", "Un", false, -1}, {"descricao", "Descrição", false, -1}, {"marca", "Marca", false, -1},
    {"qcom", "Qtde", false, 3}, {"multiplo", "Múltiplo", true, 0}, {"qtde_real", "Qtde Real", true, 3},
    {"qtde_conferida", "Qtde Conferida", true, 3}, {"vuncom", "Preço", true, 3}, {"valor_real", "Preço Real", true, 3},
    {"vprod", "Total", false, 2}, {"custo_real", "Custo Real", false, 2}, {"preco_venda", "Preço Venda", true, 2},
    {"cean", "Cod. Barras", false, -1}, {"ncm", "NCM", false, -1}, {"cfop", "CFOP", false, -1},
    {"vfrete", "Frete", false, 2}, {"vseg", "Seguro", false, 2}, {"voutro", "Desp. Acess.", false, 2},
    {"vdesc", "Desc", false, 2}, {"cst", "CST", false, -1}, {"picms", "%ICMS", false, 2},
    {"vicms", "Valor ICMS", false, 2}, {"difal", "Difal", true, 2}, {"vbcst", "Base ST", true, 2},
    {"pmvast", "%Mva ST", false, 2}, {"picmsst", "%Icms ST", false, 2}, {"vicmsst", "Val Icms ST", false, 2},
    {"i_cst", "CST Ipi", false, -1}, {"i_vbc", "Val Base Ipi", false, 2}, {"i_pipi", "%Ipi", false, 2},
    {"i_vipi", "Valor Ipi", false, 2}, {"p_ppis", "%Pis", true, 2}, {"p_vpis", "PIS", true, 2},
    {"c_pcofins", "%Cofins", true, 2}, {"c_vcofins", "Cofins", true, 2},
};

} // namespace

// The span points at a constant array that lives as long as the program, so callers may keep it.
std::span<const ColunaGrade> colunasGradeNfEntrada() { return kColunas; }

void completaItemGrade(platform::db::Connection& conn, ItemGrade& g)
{
    const int produto = g.item.inteiro(QStringLiteral("id_produto"));
    const int marca = g.item.inteiro(QStringLiteral("id_marca"));
    const auto estoque = carrega(conn,
                                 QStringLiteral("select e.preco_varejo, p.multiplo_entrada, p.codigo_produto, p.descricao,"
                                                " m.marca from estoque as e left join produtos as p on p.id_produto = e.codigo"
                                                " left join marca as m on m.codigo = e.codigo_marca"
                                                " where e.codigo = :codigo and e.codigo_marca = :marca"),
                                 Params{{QStringLiteral("codigo"), produto}, {QStringLiteral("marca"), marca}});
    // value(0) yields a blank record when the product and brand have no stock row, so the lines
    // below need no separate branch for that case.
    const Registro e = estoque.value(0);
    const int multiplo = e.inteiro(QStringLiteral("multiplo_entrada"));
    // A multiple that is absent, zero or negative becomes 1, so one commercial unit then equals
    // one own unit and later divisions by it stay possible.
    g.multiplo = multiplo > 0 ? Decimal(multiplo) : Decimal(1);
    g.precoVenda = e.decimal(QStringLiteral("preco_varejo"));
    g.item.set(QStringLiteral("codigo_produto"), e.texto(QStringLiteral("codigo_produto")));
    // An item without a stock row shows the description that came with the invoice.
    g.item.set(QStringLiteral("descricao"), estoque.isEmpty() ? g.item.texto(QStringLiteral("descricao_original"))
                                                               : e.texto(QStringLiteral("descricao")));
    g.item.set(QStringLiteral("marca"), e.texto(QStringLiteral("marca")));
}

// Stores v in the given column and updates the figures derived from it; manual makes a quantity
// spread to its sibling columns, and semConferencia makes the counted quantity follow the
// multiple.
void aplicaValorItem(ItemGrade& g, const QString& coluna, const Decimal& v, bool manual, bool semConferencia)
{
    Registro& i = g.item;
    const auto dec = [&i](const char* c) { return i.decimal(QString::fromLatin1(c)); };
    // With qcom 5 and vuncom 24, a multiple of 12 gives qtde_real 60 and valor_real 2, so quantity
    // times price is 120 before and after.
    if (coluna == QLatin1String("multiplo")) {
        g.multiplo = v;
        i.set(QStringLiteral("qtde_real"), v * dec("qcom"));
        // A zero multiple leaves the old unit value in place instead of dividing by zero.
        if (!v.isZero())
            i.set(QStringLiteral("valor_real"), dec("vuncom") / v);
        // When goods are not counted, nobody enters this quantity, yet it is the one
        // confirma_entrada_nf posts to stock.
        if (semConferencia)
            i.set(QStringLiteral("qtde_conferida"), v * dec("qcom"));
    } else if (coluna == QLatin1String("preco_venda")) {
        g.precoVenda = v;
    } else {
        i.set(coluna, v);
        const auto mesmo = [&](std::initializer_list<const char*> colunas) {
            for (const char* c : colunas)
                i.set(QString::fromLatin1(c), v);
        };
        // Without manual a quantity changes its own column alone; with it, the sibling quantities
        // take the same value.
        if (manual && coluna == QLatin1String("qtde_conferida"))
            mesmo({"qtde_real", "qcom", "qtrib"});
        if (manual && coluna == QLatin1String("qtde_real"))
            mesmo({"qcom", "qtrib", "qtde_conferida"});
        // This has to follow the copying above, which may just have changed qtde_real: a count of
        // 10 typed at a unit value of 2.50 first sets qtde_real to 10 and then vprod to 25.
        if (coluna == QLatin1String("qtde_conferida") || coluna == QLatin1String("qtde_real")
            || coluna == QLatin1String("valor_real"))
            i.set(QStringLiteral("vprod"), dec("valor_real") * dec("qtde_real"));
    }
}

void rateiaItens(platform::db::Connection& conn, QList<ItemGrade>& itens, const Registro& nf)
{
    // One entry per row in the same order, since the results are written back by index.
    QList<ItemRateio> rateio;
    for (const ItemGrade& g : itens) {
        const auto tipo = carrega(conn, QStringLiteral("select informapreco from movimentoestoque where codigo = :c"),
                                  Params{{QStringLiteral("c"), g.item.texto(QStringLiteral("cfop")).trimmed()}});
        const auto d = [&g](const char* c) { return g.item.decimal(QString::fromLatin1(c)); };
        rateio << ItemRateio{.informaPreco = !tipo.isEmpty()
                                             && tipo.first().texto(QStringLiteral("informapreco")).trimmed()
                                                    == QLatin1String("SIM"),
                             .qtdeReal = d("qtde_real"),
                             .valorReal = d("valor_real"),
                             .vprod = d("vprod"),
                             .vfrete = d("vfrete"),
                             .vseg = d("vseg"),
                             .voutro = d("voutro")};
    }
    const auto d = [&nf](const char* c) { return nf.decimal(QString::fromLatin1(c)); };
    // The invoice's vprod goes in as it stood before the items are recalculated, because it is the
    // divisor of the shares. The values are positional, so their order must match the struct.
    ratear(rateio, TotaisRateio{d("vprod"), d("vfrete"), d("vseg"), d("voutro")});
    // Rows whose type does not record the price get their old values back, except that the first
    // row may have taken the freight's rounding rest.
    for (int i = 0; i < itens.size(); ++i) {
        itens[i].item.set(QStringLiteral("vprod"), rateio[i].vprod);
        itens[i].item.set(QStringLiteral("vfrete"), rateio[i].vfrete);
        itens[i].item.set(QStringLiteral("vseg"), rateio[i].vseg);
        itens[i].item.set(QStringLiteral("voutro"), rateio[i].voutro);
    }
}

void totalizaNf(Registro& nf, const QList<ItemGrade>& itens)
{
    // Products are summed again from the rows, while freight, insurance, other costs, IPI, ST and
    // discount are taken from the invoice as they stand.
    Decimal vprod;
    for (const ItemGrade& g : itens)
        vprod += g.item.decimal(QStringLiteral("vprod"));
    nf.set(QStringLiteral("vprod"), vprod);
    const auto d = [&nf](const char* c) { return nf.decimal(QString::fromLatin1(c)); };
    // Products of 1000, freight 50, IPI 100 and discount 30, with the rest at zero, give a vnf of
    // 1120.
    nf.set(QStringLiteral("vnf"), totalNf({vprod, d("vfrete"), d("vseg"), d("voutro"), d("vipi"), d("vst"), d("vdesc")}));
}

} // namespace kiv::purchasing
