// The arithmetic and the life cycle of incoming invoices, without a database.
#include "purchasing/CalculosNfEntrada.h"
#include "purchasing/GravaNfEntrada.h"
#include "purchasing/StatusNfEntrada.h"

#include <gtest/gtest.h>

using namespace kiv::purchasing;
using kiv::platform::Decimal;

namespace {

// Checks the rules behind an incoming invoice on literal inputs: taxes, proportional shares,
// totals, key and document clean-up, invoice days, what a status permits and which grid rows
// survive a save. Amounts enter as dot-decimal text through one parser, so expected values are
// exact decimals and are compared without tolerance. The wider tests walk a table of cases under
// SCOPED_TRACE, which puts the case into the failure text. Functions that change a list in place
// are given a local list, and the test then reads that list back.
Decimal d(const char* t) { return Decimal::parse(QString::fromLatin1(t), QLatin1Char('.')); }

} // namespace

TEST(CalculosNfEntrada, PresumedStAndDifal)
{
    // Base 100, IPI 10, margin 40, internal rate 18, own ICMS 12.
    const auto st = stPresumido(d("100"), d("10"), d("40"), d("18"), d("12"));
    // The ST base is (100 + 10) × 1.40 = 154.00. The tax is 18 % of it, 27.72, less the 12.00 of
    // own ICMS, which leaves 15.72.
    EXPECT_EQ(st.vbcst, d("154.00"));
    EXPECT_EQ(st.vicmsst, d("15.72"));

    // The margin column follows the value of the rate and not its scale, so 12 and 12.0000 pick
    // the same one. An item without a rate falls back to the 4 % column.
    struct Margem {
        std::optional<Decimal> aliquota;
        const char* coluna;
    } margens[] = {{d("12"), "saida_12"}, {d("12.0000"), "saida_12"}, {d("7"), "saida_7"},
                   {d("4"), "saida_4"}, {std::nullopt, "saida_4"}};
    for (const auto& m : margens) {
        EXPECT_EQ(colunaMargem(m.aliquota), QLatin1String(m.coluna));
    }

    // DIFAL is the base times the gap between internal and item rate: 200 × (18 − 12) % = 12.00. A
    // gap of zero or below gives 0, and so does an item whose own rate differs from the nominal
    // rate chosen. In the last case 0.5 × 1 % = 0.005 rounds half to even, down to 0.00.
    struct Difal {
        const char* nome;
        const char* vbc;
        const char* picms;
        const char* nominal;
        const char* interna;
        const char* difal;
    } casos[] = {
        {"12%: internal 18 on 200", "200", "12", "12", "18", "12.00"},
        {"12%: internal rate 12 gives nothing", "200", "12", "12", "12", "0"},
        {"12%: internal rate below gives nothing", "200", "12", "12", "7", "0"},
        {"4% choice on an item at 12% gives nothing", "200", "12", "4", "18", "0"},
        {"4%: internal 17 on 100", "100", "4", "4", "17", "13.00"},
        {"ties go to the even cent", "0.5", "4", "4", "5", "0"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(difal(d(c.vbc), d(c.picms), d(c.nominal), d(c.interna)), d(c.difal));
    }
}

TEST(CalculosNfEntrada, SpreadingByValueOnSave)
{
    // Three equal weights get 0.33 each, and the cent left over goes to the last share so that the
    // sum is again 1.00.
    const auto tres = rateioPorValor(d("1.00"), {{d("1"), d("1")}, {d("1"), d("1")}, {d("1"), d("1")}});
    ASSERT_TRUE(tres);
    EXPECT_EQ(*tres, (QList<Decimal>{d("0.33"), d("0.33"), d("0.34")}));
    // Nothing counted yet: nothing to spread by, the shares stay.
    EXPECT_FALSE(rateioPorValor(d("10"), {{d("5"), d("0")}, {d("2"), d("0")}}));
    // An empty list gives no result rather than an empty one, so a caller has to test the optional
    // before reading it.
    EXPECT_FALSE(rateioPorValor(d("10"), {}));
}

TEST(CalculosNfEntrada, RatearOfTheGrid)
{
    // The quantity of 1 makes the line's worth equal to `vprod`, while the stored `vprod` starts
    // at 0 so that a filled one proves ratear wrote it. The freight of 9.99 is a marker: it
    // survives where ratear leaves the item alone.
    const auto item = [](const char* vprod, bool informa = true) {
        return ItemRateio{.informaPreco = informa, .qtdeReal = 1, .valorReal = d(vprod), .vprod = 0,
                          .vfrete = d("9.99"), .vseg = 0, .voutro = 0};
    };
    QList<ItemRateio> dois{item("33.33"), item("66.67")};
    ratear(dois, {d("100"), d("10"), d("0"), d("0")});
    // Here 10 × 33.33 / 100 = 3.333 and 10 × 66.67 / 100 = 6.667 round to shares that already add
    // up to 10.00, so no rest is handed out.
    EXPECT_EQ(dois[0].vfrete, d("3.33"));
    EXPECT_EQ(dois[1].vfrete, d("6.67"));

    QList<ItemRateio> tres{item("33.33"), item("33.33"), item("33.34")};
    ratear(tres, {d("100"), d("10"), d("4"), d("0")});
    // The three shares each round to 3.33 and make 9.99; the missing cent of freight goes to the
    // first item, unlike rateioPorValor, which gives it to the last.
    EXPECT_EQ(tres[0].vfrete, d("3.34"));
    EXPECT_EQ(tres[1].vfrete, d("3.33"));
    EXPECT_EQ(tres[2].vfrete, d("3.33"));
    EXPECT_EQ(tres[0].vseg + tres[1].vseg + tres[2].vseg, d("3.99"));  // no correction for insurance
    // The product value is recomputed from real quantity and real value, 1 × 33.34, replacing the
    // 0 it started with.
    EXPECT_EQ(tres[2].vprod, d("33.34"));

    // A movement type that records no price keeps its shares.
    QList<ItemRateio> misto{item("50"), item("50", false)};
    ratear(misto, {d("100"), d("10"), d("0"), d("0")});
    EXPECT_EQ(misto[1].vfrete, d("9.99"));
    EXPECT_EQ(misto[1].vprod, d("0"));
    // The freight's rest counts every item's freight: 10 − (5.00 + 9.99) goes to the first.
    EXPECT_EQ(misto[0].vfrete, d("0.01"));
}

TEST(CalculosNfEntrada, TotalsFreightPercentageKeysAndDays)
{
    // The arguments add up to 135.72 without the last one; the last, 4, is the discount and is
    // taken off.
    EXPECT_EQ(totalNf({d("100"), d("10"), d("2"), d("3"), d("5"), d("15.72"), d("4")}), d("131.72"));
    // The freight is measured against the total without it: 10 / (110 − 10) = 10 %, and 10 / (40 −
    // 10) = 33.33 %, written with a decimal comma. When freight is the whole total the divisor
    // would be zero and the answer is 0%.
    EXPECT_EQ(percentualFrete(d("10"), d("0"), d("110")), QStringLiteral("10%"));
    EXPECT_EQ(percentualFrete(d("10"), d("0"), d("40")), QStringLiteral("33,33%"));
    EXPECT_EQ(percentualFrete(d("10"), d("0"), d("10")), QStringLiteral("0%"));
    // An absent freight is not a freight of zero: it yields no text at all.
    EXPECT_EQ(percentualFrete(std::nullopt, d("0"), d("10")), std::nullopt);

    const QString chave = QStringLiteral("35260311222333000181550010000012341123456780");
    // The prefix is dropped when there, and a bare key passes through unchanged, so the call can
    // be repeated on its own result.
    EXPECT_EQ(chaveNua(QStringLiteral("NFe") + chave), chave);
    EXPECT_EQ(chaveNua(chave), chave);
    EXPECT_EQ(documentoNormalizado(QStringLiteral("11.222.333/0001-81")), QStringLiteral("11222333000181"));
    // Letters belong to the document and are kept in upper case; just the punctuation goes.
    EXPECT_EQ(documentoNormalizado(QStringLiteral("12.abc.345/01de-35")), QStringLiteral("12ABC34501DE35"));

    EXPECT_EQ(diasFatura(QDate(2026, 3, 15), QDate(2026, 4, 15)), 31);
    // A due date before the issue date counts as 0 days, never as a negative number.
    EXPECT_EQ(diasFatura(QDate(2026, 3, 15), QDate(2026, 3, 1)), 0);
}

TEST(StatusNfEntrada, WhatEachStatusAllows)
{
    struct Caso {
        AcaoNf acao;
        const char* status;
        // Whether checking is required. It turns some answers round: a CONFERIDA invoice can be
        // deleted without it but not with it, and stock entry from ENTRADA works without it but
        // not with it.
        bool confere;
        const char* mensagem;  // empty: allowed; "-": refused silently
    } casos[] = {
        {AcaoNf::Modificar, "ENTRADA", false, ""},
        {AcaoNf::Modificar, "GUARDADA", false, ""},
        {AcaoNf::Modificar, "LIBERADA", false, "Nota liberada não pode ser alterada"},
        {AcaoNf::Excluir, "ENTRADA", true, ""},
        {AcaoNf::Excluir, "CONFERIDA", true, "Só pode excluir notas que não foram conferidas"},
        {AcaoNf::Excluir, "CONFERIDA", false, ""},
        {AcaoNf::Excluir, "DIVERGENTE", false, ""},
        {AcaoNf::Excluir, "LIBERADA", false, "Nota liberada não pode ser excluída"},
        {AcaoNf::Excluir, "GUARDADA", false, "Nota liberada não pode ser excluída"},
        {AcaoNf::EntradaEstoque, "ENTRADA", false, ""},
        {AcaoNf::EntradaEstoque, "ENTRADA", true, "-"},
        {AcaoNf::EntradaEstoque, "CONFERIDA", true, ""},
        {AcaoNf::EntradaEstoque, "DIVERGENTE", true, ""},
        {AcaoNf::EntradaEstoque, "GUARDADA", false, "-"},
        {AcaoNf::Vincular, "ENTRADA", false, ""},
        {AcaoNf::Vincular, "DIVERGENTE", false, ""},
        {AcaoNf::Vincular, "CONFERIDA", false, "-"},
        {AcaoNf::Vincular, "GUARDADA", false, "-"},
        {AcaoNf::Desvincular, "CONFERIDA", false, "Nota conferida não pode desvincular o produto"},
        {AcaoNf::Desvincular, "GUARDADA", false, ""},
        {AcaoNf::Divergencia, "CONFERIDA", false, ""},
        {AcaoNf::Divergencia, "ENTRADA", false, "Essa função é apenas para notas conferidas"},
        {AcaoNf::Recupera, "ENTRADA", false, "Somente notas conferidas podem ser recuperadas"},
        {AcaoNf::Recupera, "DIVERGENTE", false, "Nota divergente não pode ser recuperada"},
        {AcaoNf::Recupera, "CONFERIDA", false, ""},
        {AcaoNf::Recupera, "LIBERADA", false, ""},
        {AcaoNf::Recupera, "GUARDADA", false, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.status) + " / " + std::to_string(int(c.acao)));
        const auto p = permite(c.acao, QString::fromLatin1(c.status), c.confere);
        const QString esperado = QString::fromUtf8(c.mensagem);
        EXPECT_EQ(p.permitido, esperado.isEmpty());
        // For a silent refusal the table pins down just that the action is refused; the text that
        // comes with it is left open.
        if (esperado != QLatin1String("-")) {
            EXPECT_EQ(p.mensagem, esperado);
        }
    }
    // Recovery walks back one step at a time, GUARDADA to LIBERADA to CONFERIDA to ENTRADA. An
    // empty text marks the start of the chain, where there is nothing to go back to.
    EXPECT_EQ(statusAnterior(QStringLiteral("GUARDADA")), QStringLiteral("LIBERADA"));
    EXPECT_EQ(statusAnterior(QStringLiteral("LIBERADA")), QStringLiteral("CONFERIDA"));
    EXPECT_EQ(statusAnterior(QStringLiteral("CONFERIDA")), QStringLiteral("ENTRADA"));
    EXPECT_TRUE(statusAnterior(QStringLiteral("ENTRADA")).isEmpty());
}

namespace {

// Before the save, grid rows whose shown description is empty are dropped; a stored one is deleted by the save.
TEST(ItensDaGrade, RowsWithoutADescriptionAreSweptBeforeSaving)
{
    using kiv::purchasing::ItemGrade;
    // An id of 0 stands for a row not yet stored. A null description leaves the field unset, which
    // is a different state from an empty text, and the sweep has to treat both as blank.
    const auto linha = [](int id, const char* descricao) {
        ItemGrade g;
        g.item.set(QStringLiteral("id_nf_entrada_itens"), id);
        if (descricao)
            g.item.set(QStringLiteral("descricao"), QString::fromUtf8(descricao));
        return g;
    };
    const struct {
        const char* nome;
        QList<ItemGrade> itens;
        // Ids already marked for deletion before the sweep. The sweep adds to this list: a stored
        // row that is blank joins it once, even if it was there before, and a row with id 0 never
        // does, having nothing to delete.
        QList<int> excluidosAntes;
        QList<int> ficam;        // ids left, in order
        QList<int> excluidos;
    } casos[] = {
        {"nothing to sweep", {linha(1, "PASTILHA"), linha(0, "FLUIDO")}, {}, {1, 0}, {}},
        {"a new blank row", {linha(1, "PASTILHA"), linha(0, nullptr)}, {}, {1}, {}},
        {"a stored row emptied", {linha(1, "  "), linha(2, "FLUIDO")}, {}, {2}, {1}},
        {"already deleted once", {linha(3, "")}, {3}, {}, {3}},
        {"every row blank", {linha(0, ""), linha(5, nullptr)}, {}, {}, {5}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // The sweep edits both lists in place, and the table is const, so each case works on
        // copies.
        QList<ItemGrade> itens = c.itens;
        QList<int> excluidos = c.excluidosAntes;
        kiv::purchasing::varreItensSemDescricao(itens, excluidos);
        QList<int> ficam;
        for (const ItemGrade& g : itens)
            ficam << g.item.inteiro(QStringLiteral("id_nf_entrada_itens"));
        EXPECT_EQ(ficam, c.ficam);
        EXPECT_EQ(excluidos, c.excluidos);
    }
}

} // namespace
