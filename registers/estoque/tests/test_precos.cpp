// Price and markup rules of the price maintenance list and the percentage adjustment.
#include "registers/estoque/ManutencaoPrecos.h"

#include <gtest/gtest.h>

namespace kiv::registers::estoque {
namespace {

// Decimals are parsed from text, so expected figures such as 12.99996 are compared as exact
// decimals and never pass through a binary double.
Decimal d(const char* t) { return Decimal::parse(QString::fromLatin1(t)); }

// The cases fill this by position: cost, then the three prices, then the three markups in the same
// order varejo, atacado, site. Moving a field here would silently give every literal row another
// meaning.
struct Linha {
    const char* custo;
    const char* varejo;
    const char* atacado;
    const char* site;
    const char* mVarejo;
    const char* mAtacado;
    const char* mSite;
};

LinhaPreco linha(const Linha& l)
{
    LinhaPreco r;
    r.atual[Campo::PrecoCusto] = d(l.custo);
    r.atual[Campo::PrecoVarejo] = d(l.varejo);
    r.atual[Campo::PrecoAtacado] = d(l.atacado);
    r.atual[Campo::PrecoSite] = d(l.site);
    r.atual[Campo::MarkupVarejo] = d(l.mVarejo);
    r.atual[Campo::MarkupAtacado] = d(l.mAtacado);
    r.atual[Campo::MarkupSite] = d(l.mSite);
    // Current and loaded values start equal, so the row enters each test as one nobody has edited
    // yet.
    r.carregado = r.atual;
    return r;
}

// All seven figures are checked, including the ones an action must leave alone. EXPECT goes on
// after a mismatch, and the label tells which column differed.
void confere(const LinhaPreco& r, const Linha& e)
{
    EXPECT_EQ(r.atual[Campo::PrecoCusto], d(e.custo)) << "custo";
    EXPECT_EQ(r.atual[Campo::PrecoVarejo], d(e.varejo)) << "varejo";
    EXPECT_EQ(r.atual[Campo::PrecoAtacado], d(e.atacado)) << "atacado";
    EXPECT_EQ(r.atual[Campo::PrecoSite], d(e.site)) << "site";
    EXPECT_EQ(r.atual[Campo::MarkupVarejo], d(e.mVarejo)) << "markup varejo";
    EXPECT_EQ(r.atual[Campo::MarkupAtacado], d(e.mAtacado)) << "markup atacado";
    EXPECT_EQ(r.atual[Campo::MarkupSite], d(e.mSite)) << "markup site";
}

// A user typing into the grid, or the adjustment dialog, on one row.
struct Caso {
    const char* nome;
    Linha antes;
    // The action gets the whole list because the percentage adjustments run over the list, while
    // typing is simulated on linhas[0].
    std::function<void(ListaPrecos&)> acao;
    Linha depois;
};

TEST(RegrasPreco, FigurasDaManutencaoEDoAjuste)
{
    // The figures agree with each other: at cost 10, prices 15, 13 and 14 are markups of 50, 30
    // and 40 percent.
    const Linha base{"10", "15", "13", "14", "50", "30", "40"};
    // A new cost keeps the markups and moves the prices: 12 × 1.5 = 18, 12 × 1.3 = 15.6, 12 × 1.4
    // = 16.8. A new price keeps the cost and recomputes all three markups, so a stale 20 beside 12
    // becomes 50 once 15 is typed. At cost 0 typing moves only the typed figure, as no markup can
    // be derived. Rounded markups can shift a price nobody touched: at cost 9, 13 gives 44.444,
    // and 9 × 1.44444 = 12.99996.
    const Caso casos[] = {
        {"custo 10 para 12 move os tres precos e guarda os markups", base,
         [](ListaPrecos& l) { l.atribui(l.linhas[0], Campo::PrecoCusto, 12); },
         {"12", "18", "15.6", "16.8", "50", "30", "40"}},
        {"varejo digitado 15 com custo 10 da markup 50.000 e refaz os outros", {"10", "12", "13", "14", "20", "30", "40"},
         [](ListaPrecos& l) { l.atribui(l.linhas[0], Campo::PrecoVarejo, 15); },
         {"10", "15", "13", "14", "50.000", "30.000", "40.000"}},
        {"custo 0: markup digitado nao mexe nos precos", {"0", "15", "13", "14", "50", "30", "40"},
         [](ListaPrecos& l) { l.atribui(l.linhas[0], Campo::MarkupVarejo, 80); },
         {"0", "15", "13", "14", "80", "30", "40"}},
        {"custo 0: preco digitado nao mexe nos markups", {"0", "15", "13", "14", "50", "30", "40"},
         [](ListaPrecos& l) { l.atribui(l.linhas[0], Campo::PrecoAtacado, 99); },
         {"0", "15", "99", "14", "50", "30", "40"}},
        {"ajuste Custo +10%", base, [](ListaPrecos& l) { ajustaPrecos(l, PrecoAjuste::Custo, BaseAjuste::Nenhuma, 10); },
         {"11", "16.5", "14.3", "15.4", "50", "30", "40"}},
        {"ajuste Varejo pelo preco de venda +10%: 20 vira 22 e markup 120.000", {"10", "20", "13", "14", "100", "30", "40"},
         [](ListaPrecos& l) { ajustaPrecos(l, PrecoAjuste::Varejo, BaseAjuste::PrecoVenda, 10); },
         {"10", "22", "13", "14", "120.000", "30.000", "40.000"}},
        // R2 recomputes the markups (atacado 13/9 rounds to 44.444), then p makes R1 recompute
        // every price from its markup.
        {"ajuste Varejo pelo preco de custo 25%", {"9", "15", "13", "14", "50", "30", "40"},
         [](ListaPrecos& l) { ajustaPrecos(l, PrecoAjuste::Varejo, BaseAjuste::PrecoCusto, 25); },
         {"9", "11.25", "12.99996", "14.00004", "25", "44.444", "55.556"}},
        {"ajuste pelo markup: o preco sai do markup e os markups se refazem", {"10", "99", "13", "14", "50", "30", "40"},
         [](ListaPrecos& l) { ajustaPrecos(l, PrecoAjuste::Varejo, BaseAjuste::Markup, 0); },
         {"10", "15", "13", "14", "50.000", "30.000", "40.000"}},
        {"ajuste pelo markup com custo 0 guarda o preco", {"0", "99", "13", "14", "50", "30", "40"},
         [](ListaPrecos& l) { ajustaPrecos(l, PrecoAjuste::Varejo, BaseAjuste::Markup, 0); },
         {"0", "99", "13", "14", "50", "30", "40"}},
        {"custo 0 pelo preco de custo: preco 0 e markup p", {"0", "99", "13", "14", "50", "30", "40"},
         [](ListaPrecos& l) { ajustaPrecos(l, PrecoAjuste::Site, BaseAjuste::PrecoCusto, 20); },
         {"0", "99", "13", "0", "50", "30", "20"}},
        {"pagina Markup, Atacado 25: so o atacado muda", base,
         [](ListaPrecos& l) { ajustaMarkup(l, PrecoAjuste::Atacado, 25); },
         {"10", "15", "12.5", "14", "50", "25", "40"}},
        {"pagina Markup com custo 0: preco 0 e markup p", {"0", "15", "13", "14", "50", "30", "40"},
         [](ListaPrecos& l) { ajustaMarkup(l, PrecoAjuste::Varejo, 12); },
         {"0", "0", "13", "14", "12", "30", "40"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case gets its own list, and the row must be in it before the action runs, because
        // the lambdas index linhas[0] directly.
        ListaPrecos lista;
        lista.linhas.push_back(linha(c.antes));
        c.acao(lista);
        confere(lista.linhas[0], c.depois);
        // The list's podeAlterar flag must be true when an action returns, also in the zero-cost
        // cases that take the other path.
        EXPECT_TRUE(lista.podeAlterar);
    }
}

// Markups keep three places and ties go to the even digit: 0.0005 becomes 0.000 and 0.0015 becomes
// 0.002. Rounding half up would give 0.001 for the first, and truncation would give 0.001 for the
// second.
TEST(RegrasPreco, MarkupArredondaMetadeParaPar)
{
    // (8.00004 / 8 − 1) × 100 = 0.0005 and (8.00012 / 8 − 1) × 100 = 0.0015: exact ties at 3 places.
    ListaPrecos lista;
    lista.linhas.push_back(linha({"8", "8.00004", "8.00012", "8", "0", "0", "0"}));
    // Called directly rather than through atribui, since the prices are already in the row. Both
    // markups start at 0, so the 0.002 also shows that the recomputation took place.
    lista.altera_preco(lista.linhas[0]);
    EXPECT_EQ(lista.linhas[0].atual[Campo::MarkupVarejo], d("0.000"));
    EXPECT_EQ(lista.linhas[0].atual[Campo::MarkupAtacado], d("0.002"));
}

TEST(AjustePrecos, PercentualHabilitacaoEValidacao)
{
    // The percentage is typed with a decimal comma. Unreadable or empty text yields a zero Decimal
    // instead of an error, so an empty field has to be caught by the validation functions below.
    EXPECT_EQ(percentual(QStringLiteral("12,5")), d("12.5"));
    EXPECT_EQ(percentual(QStringLiteral("abc")), Decimal());
    EXPECT_EQ(percentual(QString()), Decimal());

    // With the flag true only the markup can be the base; with it false the two prices can and the
    // markup cannot. Custo has no base to choose, which is why its validation accepts
    // BaseAjuste::Nenhuma.
    const auto definido = habilita(PrecoAjuste::Varejo, true);
    EXPECT_FALSE(definido.precoVenda);
    EXPECT_FALSE(definido.precoCusto);
    EXPECT_TRUE(definido.markup);
    const auto livre = habilita(PrecoAjuste::Atacado, false);
    EXPECT_TRUE(livre.precoVenda && livre.precoCusto && !livre.markup);
    const auto custo = habilita(PrecoAjuste::Custo, false);
    EXPECT_FALSE(custo.precoVenda || custo.precoCusto || custo.markup);

    struct V {
        PrecoAjuste preco;
        BaseAjuste base;
        const char* pct;
        const char* msg;
    };
    // An empty message means the input is accepted. The markup base needs no percentage because
    // the price comes from the markup already on the row, whereas Custo needs a percentage but no
    // base.
    const V casos[] = {
        {PrecoAjuste::Nenhum, BaseAjuste::PrecoVenda, "10", "Selecione um preço para alterar"},
        {PrecoAjuste::Varejo, BaseAjuste::Nenhuma, "10", "Selecione baseado em que o preço deve ser alterado"},
        {PrecoAjuste::Varejo, BaseAjuste::PrecoCusto, "", "Campo percentual obrigatório"},
        {PrecoAjuste::Varejo, BaseAjuste::Markup, "", ""},
        {PrecoAjuste::Custo, BaseAjuste::Nenhuma, "5", ""},
        {PrecoAjuste::Custo, BaseAjuste::Nenhuma, "", "Campo percentual obrigatório"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(validaAjustePreco(c.preco, c.base, QString::fromUtf8(c.pct)), QString::fromUtf8(c.msg)) << c.msg;
    EXPECT_EQ(validaAjusteMarkup(PrecoAjuste::Nenhum, QStringLiteral("1")), QStringLiteral("Selecione um markup para alterar"));
    EXPECT_EQ(validaAjusteMarkup(PrecoAjuste::Site, QString()), QStringLiteral("Campo percentual obrigatório"));
}

TEST(ManutencaoPrecos, PalavrasDaDescricao)
{
    EXPECT_EQ(palavrasDescricao(QStringLiteral("FILTRO OLEO")), (QStringList{QStringLiteral("FILTRO"), QStringLiteral("OLEO")}));
    // Two blanks give an empty word, which matches everything.
    EXPECT_EQ(palavrasDescricao(QStringLiteral("FILTRO  OLEO")),
              (QStringList{QStringLiteral("FILTRO"), QString(), QStringLiteral("OLEO")}));
    // Log text drops trailing zeros and uses a decimal comma, so 12.5000 reads 12,5 and 10.0000
    // loses its separator too.
    EXPECT_EQ(textoLog(d("10.0000")), QStringLiteral("10"));
    EXPECT_EQ(textoLog(d("12.5000")), QStringLiteral("12,5"));
}

} // namespace
} // namespace kiv::registers::estoque

namespace {

// What is typed in a cell of the price list: the shop's format, the field's bounds and sign.
TEST(ManutencaoPrecos, CelulaDigitadaLidaPeloNome)
{
    using kiv::registers::estoque::Campo;
    using kiv::registers::estoque::leValorCampo;
    // A dot is the decimal sign when it stands alone (10.50), but a thousands separator when a
    // comma follows (1.234,5). Prices refuse a minus sign and an empty cell, the discount stops at
    // 100, and stock may be negative. 1,00001 fails for its fifth decimal place.
    const struct {
        Campo campo;
        const char* texto;
        const char* valor;      // as read, "" when refused
        const char* mensagem;   // when refused
    } casos[] = {
        {Campo::PrecoVarejo, "10.50", "10.5", ""},
        {Campo::PrecoVarejo, "1.234,5", "1234.5", ""},
        {Campo::PrecoVarejo, "-5", "", "O campo Varejo não pode ser negativo."},
        {Campo::PrecoVarejo, "1e3", "", "O campo Varejo: "},
        {Campo::PrecoVarejo, "abc", "", "O campo Varejo: "},
        {Campo::PrecoVarejo, "", "", "O campo Varejo é obrigatório."},
        {Campo::DescontoVarejo, "150", "", "O campo Varejo não pode passar de 100%."},
        {Campo::Estoque, "-5", "-5", ""},
        {Campo::Estoque, "0", "0", ""},
        {Campo::Estoque, "1,00001", "", "O campo Varejo aceita no máximo 4 casas decimais."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        // The label Varejo is passed for every field, so it also appears in the message of the
        // Estoque case: the text follows the label given, not the field.
        const auto v = leValorCampo(c.campo, QStringLiteral("Varejo"), QString::fromUtf8(c.texto), kiv::shell::Precisao{11, 4});
        EXPECT_EQ(v.ok(), *c.valor != 0);
        // A refusal is matched by prefix only, so the cases ending in a colon do not depend on the
        // detail that follows it.
        if (v.ok())
            EXPECT_EQ(*v.valor, kiv::platform::Decimal::parse(QString::fromLatin1(c.valor)));
        else
            EXPECT_TRUE(v.mensagem.startsWith(QString::fromUtf8(c.mensagem))) << v.mensagem.toStdString();
    }
}

} // namespace
