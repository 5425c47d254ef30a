// The stock sheet reached through the program's registry on a real database: the hand correction
// written by a save, the save checks, the cost, price and net-price rules, barcodes and rights.
#include "platform/db/DbError.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/Edit.h"
#include "registers/produtos/ui/TfrmCad_Estoque.h"
#include "registers/produtos/ui/TfrmDetalhes_Compra.h"
#include "registers/produtos/tests/JanelasProdutosTeste.h"

#include <QApplication>
#include <QGroupBox>
#include <QTest>
#include <QToolButton>
#include <functional>

using namespace kiv::registers::produtos;
using namespace kiv::registers::produtos::ui;
using kiv::platform::Decimal;
using kiv::platform::db::DatasetState;
using kiv::platform::ui::DialogButton;

namespace {

// Drives the stock sheet against a real database. A test stores its rows, opens the sheet with
// abre or abreNova, changes dataset fields or types into the boxes, and calls the handler that a
// click or leaving a box would run. It then compares the recorded dialogs, the state of the
// dataset and the stored tables. The sheet reads its row when it is opened, so changes to the
// starting data must be stored before that, unless the test plays another workstation.
class FichaEstoqueJanela : public kiv::registers::produtos::testing::JanelasProdutosTeste {
protected:
    void SetUp() override
    {
        abreJanelas(QStringLiteral("ficha_estoque"));
        // The single stock row is product 1 in brand 1: quantity 10, cost 10, retail 15 and
        // wholesale 12, which agree with the markups 50 and 20. Product 2 has no stock row but
        // already holds two barcodes. The tests below count on these numbers.
        sql("insert into empresa (razaosocial, uf) values ('LOJA', 'SP');"
            "insert into marca (codigo, marca, ativo) values (1, 'ACME', 'SIM'), (2, 'BETA', 'SIM');"
            "insert into produtos (id_produto, codigo_produto, descricao, tabela_sit_tributaria) values"
            " (1, 'P1', 'PARAFUSO', '060'), (2, 'P2', 'PORCA', '060');"
            "insert into estoque (codigo, codigo_marca, estoque, preco_custo, preco_varejo, preco_atacado, preco_site,"
            " markup_varejo, markup_atacado, markup_site, desconto_varejo, desconto_atacado, desconto_varejo_max,"
            " desconto_atacado_max, ativo, tipo_produto, atualizado_site) values"
            " (1, 1, 10, 10, 15, 12, 0, 50, 20, 0, 0, 0, 0, 0, 'SIM', 'NORMAL', '2026-01-01');"
            "insert into produtos_codigo_barras (id_produto, id_marca, codigo_barras) values"
            " (2, 1, '7891234'), (2, 1, 'SEM GTIN')");
        // Called once the empresa row is stored. A test that changes the company has to call it
        // again before it opens the sheet.
        abreEmpresa();
        w = janela<TfrmCad_Estoque>("TfrmCad_Estoque");
        // A fatal failure in SetUp keeps the test body from running, so the tests can use w
        // without checking it.
        ASSERT_NE(w, nullptr);
    }
    void TearDown() override { fechaJanelas(); }

    void abre()
    {
        // Opens the row of product 1 in brand 1.
        w->abreLinha(1, 1, QStringLiteral("P1"), QStringLiteral("PARAFUSO"));
        // The window is not shown here, so its show handler is called by hand.
        w->FormShow();
        // Forgets messages from the opening, so that a test sees just those it causes itself.
        dialogs.clear();
    }
    void abreNova(int produto = 1)
    {
        // Starts an insert for the given product. Brand 1 is taken for product 1, so tests that
        // save a new row choose brand 2.
        w->abreNovaLinha(produto, QStringLiteral("NAO"), QStringLiteral("P1"), QStringLiteral("PARAFUSO"));
        w->FormShow();
        dialogs.clear();
    }
    void campo(const char* nome, const QString& valor)
    {
        // Writes to the dataset field directly, passing by the key filter of the boxes. Handlers
        // for leaving a box have to be called by the test where they matter. A null string clears
        // the field, while an empty one is stored as text.
        auto& f = w->qryEstoque.fieldByName(QString::fromLatin1(nome));
        if (valor.isNull())
            f.clear();
        else
            f.setAsString(valor);
    }
    void grava(DialogButton resposta = DialogButton::Yes)
    {
        // The answer is queued before the click because the question is asked while the handler is
        // still running.
        dialogs.answer(resposta);
        w->btnSalvarClick();
        // Errors recorded on the way fail the test here, including in cases that expect a warning
        // and no save.
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    }
    // The ledger rows, "code/quantity", in the order written.
    QString movimentos()
    {
        // string_agg gives null when there are no rows, and coalesce turns that into the empty
        // text the tests compare with.
        return value("select coalesce(string_agg(codigo_movimento_estoque || '/' || qtde::float8, ' '"
                     " order by id_estoque_movimentacao), '') from estoque_movimentacao");
    }
    // Searches all recorded dialogs, since warnings may stand before or after the question.
    bool perguntouSalvar() const
    {
        for (const auto& c : dialogs.calls())
            if (c.text == QLatin1String("Deseja realmente salvar?"))
                return true;
        return false;
    }

    // Stays null until SetUp has found the window.
    TfrmCad_Estoque* w = nullptr;
};

// A save compares the stored quantity with the new one and writes the difference as one ledger row
// without a sign; the movement code gives the direction. 10 to 4 gives 8890 with 6, 4 to 10 gives
// 4890 with 6, and an unchanged 7 writes nothing.
TEST_F(FichaEstoqueJanela, SavingAQuantityChangeWritesOneHandCorrection)
{
    struct Caso {
        const char* anterior;
        const char* novo;
        const char* movimentos;
    };
    const Caso casos[] = {
        {"7", "7", ""},
        {"10", "4", "8890/6"},
        {"4", "10", "4890/6"},
        {"-3", "-5", "4890/2"},   // a cut from a negative quantity is booked as an entry
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.anterior) + " -> " + c.novo);
        // The ledger is emptied and the quantity set before the sheet is opened, so each case
        // begins with its own stored value.
        sql(QStringLiteral("delete from estoque_movimentacao; update estoque set estoque = %1").arg(QLatin1String(c.anterior)));
        abre();
        campo("estoque", QString::fromLatin1(c.novo));
        grava();
        EXPECT_EQ(movimentos(), QString::fromLatin1(c.movimentos));
        EXPECT_EQ(value("select estoque::float8 from estoque where codigo = 1 and codigo_marca = 1"),
                  QString::number(QString::fromLatin1(c.novo).toInt()));
        // Back in Browse, the sheet has no unsaved edit, so the next case can open it again.
        EXPECT_EQ(w->qryEstoque.state(), DatasetState::Browse);
    }
    // Every round empties the ledger, so just the row of the last case is left. It carries the
    // document type CI, user 1, a document number of ten characters and today's date.
    EXPECT_EQ(value("select tipo_dcto || '/' || id_usuario || '/' || length(num_documento) || '/'"
                    " || (data = current_date) from estoque_movimentacao"),
              QStringLiteral("CI/1/10/true"));
}

// A new row has no earlier quantity, so the whole 5 is booked as an entry.
TEST_F(FichaEstoqueJanela, NewRowsAreBookedFromZero)
{
    abreNova();
    campo("codigo_marca", QStringLiteral("2"));
    campo("estoque", QStringLiteral("5"));
    grava();
    EXPECT_EQ(movimentos(), QStringLiteral("4890/5"));
    // Apart from brand and quantity nothing was filled in, so these values are the defaults of a
    // new row. All four price dates are set to today.
    EXPECT_EQ(value("select estoque::float8 || '/' || tipo_produto || '/' || comprar || '/' || site || '/' || ativo"
                    " || '/' || origem || '/' || tributa_ipi || '/' || (atualizadoc = current_date)"
                    " || (atualizadov = current_date) || (atualizadoa = current_date) || (atualizados = current_date)"
                    " from estoque where codigo = 1 and codigo_marca = 2"),
              QStringLiteral("5/NORMAL/SIM/SIM/SIM/0/NAO/truetruetruetrue"));

    // Second half: with no quantity given the row is still stored, but an empty ledger shows that
    // no movement of zero was written.
    sql("delete from estoque where codigo_marca = 2; delete from estoque_movimentacao");
    abreNova();
    campo("codigo_marca", QStringLiteral("2"));
    grava();
    EXPECT_EQ(value("select count(*) from estoque where codigo = 1 and codigo_marca = 2"), QStringLiteral("1"));
    // value gives an empty text here because coalesce replaced the missing total.
    EXPECT_EQ(movimentos(), QString());
}

// The morning's count typed into its box is saved whatever the user did next: left the box, or picked the brand
// from the register of the "..." beside the list (which leaves the focus in the box) and clicked "Salvar", which
// takes no focus either.
TEST_F(FichaEstoqueJanela, TheTypedQuantityIsSavedWhereverTheFocusIs)
{
    struct Caso {
        const char* nome;
        bool deixaACaixa;
    };
    const Caso casos[] = {{"left with Tab", true}, {"still in its box", false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Frees brand 2 again, as the previous round stored it.
        sql("delete from estoque where codigo_marca = 2; delete from estoque_movimentacao");
        abreNova();
        // Real key strokes and focus need a shown and active window, unlike the tests that call
        // handlers directly. The wait is asserted because typing into an inactive window would
        // prove nothing.
        w->show();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        QTest::mouseClick(w->dbedtESTOQUE, Qt::LeftButton);
        // Selects whatever the box shows, so that 24 replaces it instead of being added to it.
        QTest::keyClick(w->dbedtESTOQUE, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w->dbedtESTOQUE, QStringLiteral("24"));
        if (c.deixaACaixa)
            QTest::keyClick(w->dbedtESTOQUE, Qt::Key_Tab);
        // The brand as the register of the "..." leaves it.
        campo("codigo_marca", QStringLiteral("2"));
        dialogs.answer(DialogButton::Yes);
        // A real click and not a call to the handler: the focus stays where it was, and in the
        // second case the typed text is still waiting in the box, from where the save has to
        // collect it.
        QTest::mouseClick(w->btnSalvar, Qt::LeftButton);
        EXPECT_TRUE(perguntouSalvar()) << dialogs.texts().join(u'|').toStdString();
        EXPECT_EQ(value("select estoque::float8 from estoque where codigo = 1 and codigo_marca = 2"), QStringLiteral("24"));
        // The full 24 is booked in both cases, so the quantity was taken into the row before the
        // difference was worked out.
        EXPECT_EQ(movimentos(), QStringLiteral("4890/24"));
        // Closed so that the next round shows the window and sets the focus afresh.
        w->close();
    }
}

TEST_F(FichaEstoqueJanela, OriginPickedFromThePublicList)
{
    // Stored before the sheet is opened, so that the list can be filled from them.
    sql("insert into origens_mercadoria (codigo, descricao) values ('0', 'Nacional, exceto as indicadas nos códigos 3, 4, 5 e 8'),"
        " ('1', 'Estrangeira - Importação direta, exceto a indicada no código 6')");
    abreNova();
    auto* origem = w->dbcbbORIGEM;
    // The row holds the code 0 and the list shows the code together with its description.
    EXPECT_EQ(origem->currentText(), QStringLiteral("0 - Nacional, exceto as indicadas nos códigos 3, 4, 5 e 8"))
        << "a new row starts national";
    EXPECT_EQ(origem->count(), 2);
    origem->setFocus(Qt::OtherFocusReason);
    // Moves to the second entry. The next line finds 1 in the dataset at once, although the focus
    // has not left the list.
    QTest::keyClick(origem, Qt::Key_Down);
    EXPECT_EQ(w->qryEstoque.fieldByName(QStringLiteral("origem")).asString().trimmed(), QStringLiteral("1"));
    campo("codigo_marca", QStringLiteral("2"));
    grava();
    EXPECT_EQ(value("select origem from estoque where codigo = 1 and codigo_marca = 2"), QStringLiteral("1"));
}

TEST_F(FichaEstoqueJanela, AnsweringNoWritesNothingAndKeepsTheEdit)
{
    abre();
    campo("estoque", QStringLiteral("4"));
    // Answering No leaves the ledger and the stored 10 untouched, and the sheet stays in Edit so
    // that the typed 4 can still be saved or changed.
    grava(DialogButton::No);
    EXPECT_EQ(movimentos(), QString());
    EXPECT_EQ(value("select estoque::float8 from estoque where codigo = 1"), QStringLiteral("10"));
    EXPECT_EQ(w->qryEstoque.state(), DatasetState::Edit);
}

// A sale posted at another workstation while the sheet is open is not lost: the correction is
// measured against the quantity stored when the sheet is saved.
TEST_F(FichaEstoqueJanela, TheCorrectionCountsASaleMadeWhileTheSheetWasOpen)
{
    abre();
    // Plays the other workstation: the sheet was opened with 10 and the stored quantity is now 7.
    sql("update estoque set estoque = 7 where codigo = 1 and codigo_marca = 1");
    campo("estoque", QStringLiteral("4"));
    grava();
    // 7 to 4 gives 3. Measured from the 10 shown at opening it would have been 6, and the sale of
    // 3 would have been counted twice.
    EXPECT_EQ(movimentos(), QStringLiteral("8890/3"));
    EXPECT_EQ(value("select estoque::float8 from estoque where codigo = 1"), QStringLiteral("4"));
}

// Another workstation changed or removed the row while the sheet was open: its work stands.
TEST_F(FichaEstoqueJanela, WhatAnotherWorkstationDidWhileTheSheetWasOpenStands)
{
    // Each case changes the stored row behind the open sheet, which then saves a quantity of 4. A
    // foreign change to the quantity or the price still lets the save through, while a removed row
    // stops it with a message.
    const struct {
        const char* nome;
        const char* outra;
        const char* mensagem;    // empty: saved
        const char* linha;       // quantity|retail price, or empty when the row is gone
        const char* movimentos;
    } casos[] = {
        {"sold there", "update estoque set estoque = 7", "", "4|15", "8890/3"},
        {"retail price changed there", "update estoque set preco_varejo = 99", "", "4|99", "8890/6"},
        {"row removed there", "delete from estoque", "O registro foi alterado em outra estação. Os dados serão recarregados.", "",
         ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // The row is rebuilt in every round because the last case removes it.
        sql("delete from estoque_movimentacao; delete from estoque;"
            "insert into estoque (codigo, codigo_marca, estoque, preco_custo, preco_varejo, preco_atacado, ativo,"
            " tipo_produto) values (1, 1, 10, 10, 15, 12, 'SIM', 'NORMAL')");
        abre();
        sql(QString::fromLatin1(c.outra));
        campo("estoque", QStringLiteral("4"));
        grava();
        // Keeps the last dialog that is not the save question, and stays empty when the save
        // raised no other message.
        QString alerta;
        for (const auto& d : dialogs.calls())
            if (d.text != QLatin1String("Deseja realmente salvar?"))
                alerta = d.text;
        EXPECT_EQ(alerta, QString::fromUtf8(c.mensagem));
        // In the price case the 99 from the other station survives beside the new quantity, so the
        // save does not put back the old 15 it had loaded. For the removed row the query finds
        // nothing and value gives an empty text.
        EXPECT_EQ(value("select estoque::float8 || '|' || preco_varejo::float8 from estoque where codigo = 1"),
                  QString::fromLatin1(c.linha));
        EXPECT_EQ(movimentos(), QString::fromLatin1(c.movimentos));
        // Even after the refused save the sheet is in Browse, since the edit was dropped when the
        // data was loaded again.
        EXPECT_EQ(w->qryEstoque.state(), DatasetState::Browse);
    }
}

// Runs the same rules through the window: a refusal must come before the save question and must
// leave the edit open.
TEST_F(FichaEstoqueJanela, SaveChecksStopAtTheFirstFailure)
{
    struct Caso {
        const char* nome;
        // The repeated brand is tried on a new row, because the opened row already owns brand 1.
        bool nova;
        // Runs after the sheet is open, since it changes the fields of the current row.
        std::function<void()> prepara;
        const char* aviso;   // "" : the save goes on
    };
    const Caso casos[] = {
        {"fuel without ANP", false, [this] { campo("tipo_produto", QStringLiteral("COMBUSTÍVEL")); },
         "Alerta|Código da ANP obrigatório"},
        {"brand already on the product", true, [this] { campo("codigo_marca", QStringLiteral("1")); },
         "Alerta|Esta marca já está cadastrada para este produto"},
        {"deactivating 0.6", false,
         [this] {
             campo("ativo", QStringLiteral("NAO"));
             // Given with a comma, as the shop writes it.
             campo("estoque", QStringLiteral("0,6"));
         },
         "Alerta|Produto com estoque não pode ser inativado, faça um acerto manual de estoque"},
        {"retail maximum equal to the default", false,
         [this] {
             campo("desconto_varejo", QStringLiteral("5"));
             campo("desconto_varejo_max", QStringLiteral("5"));
         },
         "Erro|Valor do desconto varejo máximo deve ser maior que o desconto padrão"},
        {"wholesale maximum below the default", false,
         [this] {
             campo("desconto_atacado", QStringLiteral("3"));
             campo("desconto_atacado_max", QStringLiteral("2"));
         },
         "Erro|Valor do desconto atacado máximo deve ser maior que o desconto padrão"},
        {"deactivating 0.5", false,
         [this] {
             campo("ativo", QStringLiteral("NAO"));
             campo("estoque", QStringLiteral("0,5"));
         },
         ""},
        {"deactivating -2", false,
         [this] {
             campo("ativo", QStringLiteral("NAO"));
             campo("estoque", QStringLiteral("-2"));
         },
         ""},
        {"a maximum of 0 is never compared", false, [this] { campo("desconto_varejo", QStringLiteral("5")); }, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Saved cases change the row for good, so quantity, status, type and discounts are put
        // back before each one.
        sql("delete from estoque where codigo_marca <> 1; update estoque set estoque = 10, ativo = 'SIM',"
            " desconto_varejo = 0, desconto_atacado = 0, desconto_varejo_max = 0, desconto_atacado_max = 0,"
            " tipo_produto = 'NORMAL'");
        if (c.nova)
            abreNova();
        else
            abre();
        c.prepara();
        dialogs.answer(DialogButton::Yes);
        w->btnSalvarClick();
        if (*c.aviso) {
            // Each warning reads as title, bar and text. Comparing the whole list also shows that
            // the checks after the first failure added nothing.
            EXPECT_EQ(avisos(), QStringList{QString::fromUtf8(c.aviso)});
            EXPECT_FALSE(perguntouSalvar());
            // The user's changes are still there to be corrected. The cancel that follows is
            // needed because the next round opens the sheet again.
            EXPECT_TRUE(w->qryEstoque.isEditing());
            w->qryEstoque.cancel();
            dialogs.clear();
        } else {
            EXPECT_TRUE(avisos().isEmpty()) << avisos().join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(w->qryEstoque.state(), DatasetState::Browse);
        }
    }
    // The refused deactivation puts the row back to active.
    abre();
    campo("ativo", QStringLiteral("NAO"));
    campo("estoque", QStringLiteral("3"));
    // No answer is queued, because the remaining stock of 3 stops the save before the question.
    w->btnSalvarClick();
    // Other refusals leave the fields as typed, but this one changes ativo back to SIM in the open
    // row.
    EXPECT_EQ(w->qryEstoque.fieldByName(QStringLiteral("ativo")).asString(), QStringLiteral("SIM"));
}

TEST_F(FichaEstoqueJanela, LeavingTheCostFollowsTheCompanysMarkupMode)
{
    // Fixed markups: the prices follow, unrounded; a markup of 0 gives a price of 0.
    sql("update estoque set preco_custo = 8, markup_varejo = 50, markup_atacado = 0, markup_site = 20");
    abre();
    // Cost 10 with markup 50 gives 10 x 1.5 = 15, and with markup 20 it gives 12. The wholesale
    // markup of 0 gives 0 and not the cost itself.
    campo("preco_custo", QStringLiteral("10"));
    // Called by hand because setting the field does not move the focus out of the box.
    w->dbedtPRECO_CUSTOExit();
    const auto dec = [this](const char* c) { return w->qryEstoque.fieldByName(QString::fromLatin1(c)).asDecimal(); };
    EXPECT_EQ(dec("preco_varejo"), Decimal(15));
    EXPECT_EQ(dec("preco_atacado"), Decimal(0));
    EXPECT_EQ(dec("preco_site"), Decimal(12));
    grava();
    // Cost went from 8 to 10 and wholesale from 12 to 0, so both are dated today. Retail was
    // already 15 and stays undated. The site price changed from 0 to 12, and atualizado_site,
    // which was seeded with a date, is empty after the save.
    EXPECT_EQ(value("select (atualizadoc = current_date) || '/' || (atualizadov is null) || '/'"
                    " || (atualizadoa = current_date) || '/' || (atualizado_site is null) from estoque"),
              QStringLiteral("true/true/true/true"));

    // Variable markups: the prices stay and the markups follow to one place.
    sql("update empresa set markup_varejo = 'VARIAVEL';"
        "update estoque set preco_custo = 8, preco_varejo = 15, preco_atacado = 12, preco_site = 20,"
        " markup_varejo = 1, markup_atacado = 1, markup_site = 1");
    // The markup mode is part of the company row, so it has to be read again before the sheet is
    // opened.
    abreEmpresa();
    abre();
    campo("preco_custo", QStringLiteral("10"));
    w->dbedtPRECO_CUSTOExit();
    // The markups are worked back from the prices: 15 over 10 gives 50, 12 over 10 gives 20, and
    // 20 over 10 gives 100.
    EXPECT_EQ(dec("markup_varejo"), Decimal(50));
    EXPECT_EQ(dec("markup_atacado"), Decimal(20));
    EXPECT_EQ(dec("markup_site"), Decimal(100));
    EXPECT_EQ(dec("preco_varejo"), Decimal(15));
    // Dropping the edit leaves the stored markups at 1, which the next part relies on.
    w->qryEstoque.cancel();

    // With any markup at 0 nothing changes.
    sql("update estoque set markup_site = 0");
    abre();
    campo("preco_custo", QStringLiteral("10"));
    w->dbedtPRECO_CUSTOExit();
    // Retail 15 over cost 10 would give 50, but the site markup of 0 holds back the retail markup
    // too, so the stored 1 remains.
    EXPECT_EQ(dec("markup_varejo"), Decimal(1));
    w->qryEstoque.cancel();
}

TEST_F(FichaEstoqueJanela, PriceMarkupAndTypedNetPrice)
{
    // Cost 60 and retail 100 make the percentages below easy to follow.
    sql("update estoque set preco_custo = 60, preco_varejo = 100");
    abre();
    // A typed net price gives the discount, to four places.
    w->edtPrecoLiquidoVarejo->setText(QStringLiteral("90"));
    // 90 out of 100 is a discount of 10. The handler also rewrites the box with two decimals, and
    // the net markup becomes 90 / 60 = 1.5, shown as 50,000%.
    w->edtPrecoLiquidoVarejoExit();
    EXPECT_EQ(w->qryEstoque.fieldByName(QStringLiteral("desconto_varejo")).asDecimal(), Decimal(10));
    EXPECT_EQ(w->edtPrecoLiquidoVarejo->text(), QStringLiteral("90,00"));
    EXPECT_EQ(w->edtMarkupLiquidoVarejo->text(), QStringLiteral("50,000%"));
    // A typed retail price gives the markup to three places: 110 / 60 gives 83.333...
    campo("preco_varejo", QStringLiteral("110"));
    // The result is cut to 83.333 in the field itself and not just on the screen, so the
    // comparison is exact.
    w->dbedtPRECO_VAREJOExit();
    EXPECT_EQ(w->qryEstoque.fieldByName(QStringLiteral("markup_varejo")).asDecimal(), Decimal::parse(u"83.333"));
    // A markup of 0 asks whether to drop the discount and zeroes the price.
    campo("markup_varejo", QStringLiteral("0"));
    // Queued first, because the question comes up inside the handler.
    dialogs.answer(DialogButton::Yes);
    w->dbedtMARKUP_VAREJOExit();
    EXPECT_EQ(dialogs.last().text, QStringLiteral("Deseja zerar o desconto varejo?"));
    EXPECT_EQ(w->qryEstoque.fieldByName(QStringLiteral("desconto_varejo")).asDecimal(), Decimal(0));
    // A markup of 0 gives a price of 0 here as well, and not the cost of 60.
    EXPECT_EQ(w->qryEstoque.fieldByName(QStringLiteral("preco_varejo")).asDecimal(), Decimal(0));
    w->qryEstoque.cancel();
}

TEST_F(FichaEstoqueJanela, BarcodesArePaddedAndUniqueExceptTheNoBarcodeMark)
{
    abre();
    // Clears the earlier dialogs, types the code, presses the add button's handler and returns the
    // warnings of that one attempt; an empty list means that the code was taken.
    const auto adiciona = [this](const QString& codigo) {
        dialogs.clear();
        w->edtCodigo_Barras->setText(codigo);
        w->btn1Click();
        return avisos();
    };
    // Another product already holds both codes: the real one is refused, the placeholder is not.
    EXPECT_EQ(adiciona(QStringLiteral("7891234")), QStringList{QStringLiteral("|Código de barras informado já existe cadastrado")});
    EXPECT_TRUE(adiciona(QStringLiteral("SEM GTIN")).isEmpty());
    EXPECT_EQ(adiciona(QString()), QStringList{QStringLiteral("Alerta|Digite o código de barras")});
    // With 13 in the company row the typed 789 is filled with zeros up to 13 places. The earlier
    // attempts ran without this setting, which is why 7891234 met the stored code exactly.
    sql("update empresa set zero_balanca = '13'");
    abreEmpresa();
    EXPECT_TRUE(adiciona(QStringLiteral("789")).isEmpty());
    // The codes are found in the table although the sheet was not saved: adding a barcode is
    // stored at once and does not wait for the save button.
    EXPECT_EQ(value("select string_agg(codigo_barras, ' ' order by id_produto_codigo_barra) from produtos_codigo_barras"
                    " where id_produto = 1"),
              QStringLiteral("SEM GTIN 0000000000789"));
    // The list in the sheet was refreshed too, and shows both codes.
    EXPECT_EQ(w->qryCodigo_Barras.recordCount(), 2);

    // The first record is the placeholder, and removing it has to be confirmed with Ok.
    w->qryCodigo_Barras.first();
    dialogs.answer(DialogButton::Ok);
    w->btn2Click();
    EXPECT_EQ(value("select string_agg(codigo_barras, ' ') from produtos_codigo_barras where id_produto = 1"),
              QStringLiteral("0000000000789"));
    // Ends the edit of the stock row; the barcode changes are already stored and are not affected.
    w->qryEstoque.cancel();
}

TEST_F(FichaEstoqueJanela, WithoutMasterOrChangeRightsTheSheetIsLimited)
{
    // Rights are set before the sheet is opened, so that they are in force when the boxes are
    // prepared.
    direitos(false, false);
    abre();
    // The quantity is read-only and not disabled, while the boxes in the loop below are disabled
    // altogether.
    EXPECT_TRUE(w->dbedtESTOQUE->isReadOnly());
    // The list type is spelled out because the boxes have different classes and must be treated as
    // plain widgets.
    for (QWidget* c : std::initializer_list<QWidget*>{w->dbedtPRECO_CUSTO, w->dbedtPRECO_VAREJO, w->dbedtMARKUP_VAREJO,
                                                     w->grpDesconto_Padrao})
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    // The limits are not general: the site price and the retail maximum remain open, although the
    // save button is off.
    EXPECT_TRUE(w->dbedtPreco_Site->isEnabled());
    EXPECT_TRUE(w->dbedtDESCONTO_VAREJO_MAX->isEnabled());
    EXPECT_FALSE(w->btnSalvar->isEnabled());
    w->qryEstoque.cancel();
}

TEST_F(FichaEstoqueJanela, CancelIsRefusedWhileTheProductHasNoStockRow)
{
    // Product 2 has no stock row, so giving up this insert would leave the product without one.
    abreNova(2);
    w->btnCancelaClick();
    EXPECT_EQ(avisos(), QStringList{QStringLiteral("|Cadastro da ficha de estoque é obrigatório")});
    // The refusal keeps the insert open, so nothing typed is lost.
    EXPECT_EQ(w->qryEstoque.state(), DatasetState::Insert);
    // Cancels on the dataset itself, which passes by the button's refusal and lets the test end.
    w->qryEstoque.cancel();
}

} // namespace

namespace {

TEST_F(FichaEstoqueJanela, AmountBoxesTakeDigitsAndTheCommaOnly)
{
    abre();
    // Emptied first, so that the text compared is just what the filter let through.
    w->dbedtPRECO_CUSTO->clear();
    // The letters and the minus are dropped while they are typed, which leaves 12,5.
    QTest::keyClicks(w->dbedtPRECO_CUSTO, QStringLiteral("1a2,5-x"));
    EXPECT_EQ(w->dbedtPRECO_CUSTO->text(), QStringLiteral("12,5"));
    // The quantity may be typed negative.
    w->dbedtESTOQUE->clear();
    QTest::keyClicks(w->dbedtESTOQUE, QStringLiteral("-3"));
    EXPECT_EQ(w->dbedtESTOQUE->text(), QStringLiteral("-3"));
    w->qryEstoque.cancel();
}

// What is typed into the sheet's number boxes is read in the shop's format and bounded at the box;
// a value out of bounds stops the save before the question, nothing written.
TEST_F(FichaEstoqueJanela, AbsurdNumbersAreRefusedByTheBoxName)
{
    const struct {
        const char* coluna;
        const char* digitado;
        // The text names the box as the user sees it, not the column.
        const char* mensagem;   // empty: taken
        // The value expected in the field, written with a dot because it is parsed as a plain
        // decimal. It is not used for refused entries.
        const char* lido;
    } casos[] = {
        {"estoque", "-3", "", "-3"},
        {"estoque", "0", "", "0"},
        {"estoque", "10.50", "", "10.5"},
        {"estoque", "1e3", "O campo Estoque: \"1e3\" não é um número: use algarismos, a vírgula para os decimais e o ponto para os milhares.", ""},
        {"estoque", "abc", "O campo Estoque: \"abc\" não é um número: use algarismos, a vírgula para os decimais e o ponto para os milhares.", ""},
        {"estoque", "-123456789012", "O campo Estoque aceita no máximo 11 dígitos antes da vírgula.", ""},
        {"preco_custo", "-1", "O campo Custo Real não pode ser negativo.", ""},
        {"preco_varejo", "0", "", "0"},
        {"preco_varejo", "1,23456", "O campo Pr.varejo aceita no máximo 4 casas decimais.", ""},
        {"desconto_varejo", "150", "O campo Desconto Varejo não pode passar de 100%.", ""},
        {"markup_atacado", "123456", "O campo Markup Atacado aceita no máximo 5 dígitos antes da vírgula.", ""},
        {"markup_varejo", "-20", "", "-20"},   // a price below cost
        {"desconto_atacado", "-5", "", "-5"},  // leaving the box makes it 0
        {"desconto_site", "-5", "O campo Desconto Site não pode ser negativo.", ""},
        {"est_minimo", "-2", "O campo Est. Mínimo não pode ser negativo.", ""},
    };
    abre();
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.coluna) + " " + c.digitado);
        dialogs.clear();
        auto& f = w->qryEstoque.fieldByName(QString::fromLatin1(c.coluna));
        // A known starting value, so that a refused entry can be shown to have left the field
        // alone.
        f.setAsDecimal(Decimal(7));
        try {
            // Goes through the same reading of typed text as a box does. A refusal shows its
            // message and may then end with Aborted, which is swallowed here because the dialog
            // and the value are checked below.
            f.setText(QString::fromLatin1(c.digitado));
        } catch (const kiv::platform::db::Aborted&) {
        }
        if (*c.mensagem) {
            // Asserted, since the next line takes the first entry of the list.
            ASSERT_EQ(dialogs.calls().size(), 1u);
            EXPECT_EQ(dialogs.calls()[0].text, QString::fromUtf8(c.mensagem));
            EXPECT_EQ(f.asDecimal(), Decimal(7));
        } else {
            EXPECT_TRUE(dialogs.calls().empty());
            EXPECT_EQ(f.asDecimal(), Decimal::parse(QString::fromLatin1(c.lido)));
        }
    }
    w->qryEstoque.cancel();

    // Values that reach the row past the boxes are stopped by the save.
    const struct {
        const char* coluna;
        const char* valor;
        const char* mensagem;
    } gravados[] = {
        {"preco_atacado", "-5", "O campo Pr.Atacado não pode ser negativo."},
        {"desconto_site", "100.5", "O campo Desconto Site não pode passar de 100%."},
        {"ponto_reposicao", "-1", "O campo Min. Repor não pode ser negativo."},
    };
    for (const auto& g : gravados) {
        SCOPED_TRACE(g.coluna);
        abre();
        // A valid change of quantity goes along with the bad value, so a save that got through
        // would show up as a ledger row of 6.
        campo("estoque", QStringLiteral("4"));
        // Sets the number directly, without the reading of typed text that refused such values
        // above.
        w->qryEstoque.fieldByName(QString::fromLatin1(g.coluna)).setAsDecimal(Decimal::parse(QString::fromLatin1(g.valor)));
        // No answer is queued because the question must not be reached.
        w->btnSalvarClick();
        ASSERT_FALSE(dialogs.calls().empty());
        EXPECT_EQ(dialogs.calls()[0].text, QString::fromUtf8(g.mensagem));
        EXPECT_FALSE(perguntouSalvar());
        EXPECT_EQ(movimentos(), QString());
        // The stored quantity, wholesale price and reorder point are still those of the seed;
        // coalesce covers a reorder point that was not filled in.
        EXPECT_EQ(value("select estoque::float8 || '/' || preco_atacado::float8 || '/' || coalesce(ponto_reposicao, 0)::float8"
                        " from estoque where codigo = 1"),
                  QStringLiteral("10/12/0"));
        w->qryEstoque.cancel();
    }
}

} // namespace

namespace {

// Purchases of this brand only, newest first, each with its real cost.
TEST_F(FichaEstoqueJanela, PurchaseDetailsOfTheStockRow)
{
    // Four movements, of which two belong in the list: NF12 is of brand 2, and the CI row has no
    // supplier. NF10 checks the sum of the cost parts, and NF11 has them all null.
    sql("insert into fornecedores (codigo, razao_social) values (1, 'DISTRIBUIDORA SUL');"
        "insert into estoque_movimentacao (id_produto, codigo_marca, qtde, data, num_documento, codigo_fornecedor,"
        " preco_custo, ipi, seguro, desp_acessorias, subst_tributaria, desconto) values"
        " (1, 1, 5, '2026-03-01', 'NF10', 1, 10, 1, 0.5, 0.5, 1, 2),"
        " (1, 1, 3, '2026-04-01', 'NF11', 1, 10, null, null, null, null, null),"
        " (1, 2, 9, '2026-05-01', 'NF12', 1, 10, 0, 0, 0, 0, 0),"
        " (1, 1, 1, '2026-06-01', 'CI', null, 10, 0, 0, 0, 0, 0)");
    auto* d = janela<TfrmDetalhes_Compra>("TfrmDetalhes_Compra");
    ASSERT_NE(d, nullptr);
    // Product 1 and brand 1 again, in a window of its own that does not need the sheet to be open.
    d->abre(1, 1);
    QStringList linhas;
    for (d->qryCompras.first(); !d->qryCompras.eof(); d->qryCompras.next())
        linhas << d->qryCompras.fieldByName(QStringLiteral("num_documento")).asString() + u'/'
                + d->qryCompras.fieldByName(QStringLiteral("preco_real")).asDecimal().normalized().toString();
    // April comes before March. The real cost of NF10 is 10 + 1 + 0.5 + 0.5 + 1 - 2 = 11, while
    // for NF11 the nulls count as zero and the cost stays 10.
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("NF11/10"), QStringLiteral("NF10/11")}));

    // The last purchase panel: the newest invoice item of the row, with the row's prices.
    sql("insert into nf_entrada (id_nf_entrada, data_emissao) values (7, '2026-05-02'), (8, '2026-06-02');"
        "insert into nf_entrada_itens (id_nf_entrada, id_produto, id_marca, qcom, vuncom, vicms, qtde_real) values"
        " (7, 1, 1, 4, 9, 1, 4), (8, 1, 1, 6, 9.5, 1.2, 12)");
    // Opened a second time so that the invoices stored since then are read.
    d->abre(1, 1);
    QStringList titulos;
    for (const auto& c : d->dbgrdNF->columns())
        titulos << c.title;
    EXPECT_EQ(titulos.join(u'|'),
              QStringLiteral("Qtde|Valor Prod|Val Frete|Val Seguro|VAl Desp Acess|Val Desconto|Origem|CST|Val ICMS|"
                             "Val ICMSST|Val IPI|Val PIS|Val Cofins|Qtde Real|Valor Prod Real|Preço Custo|"
                             "Markup Varejo|Preço Varejo|Markup Atacado|Preço Atacado"));
    // Both invoices hold this product and brand, yet one record is shown. Its real quantity of 12
    // identifies the invoice of June and not the one of May, which had 4.
    ASSERT_EQ(d->qryNF.recordCount(), 1);
    EXPECT_EQ(d->qryNF.fieldByName(QStringLiteral("qtde_real")).asDecimal(), kiv::platform::Decimal(12));
    // The invoice item has no retail price in this data; 15 comes from the stock row.
    EXPECT_EQ(d->qryNF.fieldByName(QStringLiteral("preco_varejo")).asDecimal(), kiv::platform::Decimal(15));
    // Money shows with its cents in both grids, quantities as they are.
    const auto celula = [](kiv::platform::ui::DbGrid* g, const char* campo) {
        for (int c = 0; c < g->columns().size(); ++c)
            if (g->columns()[c].fieldName == QLatin1String(campo))
                return g->model()->data(g->model()->index(0, c)).toString();
        return QStringLiteral("?");
    };
    EXPECT_EQ(celula(d->dbgrdNF, "preco_varejo"), QStringLiteral("15,00"));
    EXPECT_EQ(celula(d->dbgrdNF, "qtde_real"), QStringLiteral("12"));
    // The first row is NF11, the newest purchase, whose real cost is 10.
    EXPECT_EQ(celula(d->dbgrdCompras, "preco_real"), QStringLiteral("10,00"));
}

} // namespace
