// The incoming-invoice window as the program opens it: rights, what it shows, the status rules of
// its buttons, a grid edit, and a recovery from the toolbar.
#include "purchasing/custos/ui/TfrmAnalisa_Custas.h"
#include "purchasing/tests/ProgramaCompras.h"
#include "purchasing/ui/TfrmNF_Entrada.h"
#include "purchasing/ui/TfrmNF_Entrada_Confirma.h"
#include "purchasing/ui/TfrmNf_Entrada_Grava.h"

#include "platform/ui/Edit.h"
#include "registers/produtos/ui/TfrmConsulta_Produtos.h"
#include "shell/Gravacao.h"
#include "shell/Tdmgeral.h"
#include "shell/ui/TfrmLoading.h"

#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace kiv;
using namespace kiv::purchasing::testing;
using kiv::platform::ui::DialogButton;
using kiv::purchasing::ui::TfrmNF_Entrada;

namespace {

// Drives the incoming-invoice window through its own slots over a throwaway database, then
// compares the boxes, the grid and the stored rows. Each test builds its own ProgramaCompras,
// seeds or alters rows by SQL, and opens the window through this helper, so changes to the data
// that the window reads on opening must come before it. Message boxes do not block: answers are
// queued before the click that asks, and their texts are read afterwards. Real modal dialogs do
// block their caller, so a timer step has to be armed before the click that opens them.
TfrmNF_Entrada* abre(ProgramaCompras& p)
{
    auto* w = dynamic_cast<TfrmNF_Entrada*>(p.janelas.instancia(QStringLiteral("TfrmNF_Entrada")));
    if (w) {
        w->show();
        QApplication::processEvents();
    }
    return w;
}

// Finds the column by its field name, so tests survive a change in column order. A missing cell,
// or a name the grid lacks, gives an empty text and not a crash.
QString celula(TfrmNF_Entrada* w, int linha, const char* coluna)
{
    const auto* c = w->dbgItens->item(linha, int(TfrmNF_Entrada::colunasGrade().indexOf(QString::fromLatin1(coluna))));
    return c ? c->text() : QString();
}

// Runs `passo` on the next modal dialog other than `anterior` to show, then `depois` on the one
// after it.
void noProximoModal(std::function<void(QWidget*)> passo, std::function<void(QWidget*)> depois = {},
                    QWidget* anterior = nullptr, int tentativas = 1000)
{
    // The opener sits inside the dialog's own event loop, so the step can run just from there. A
    // zero timer fires in whatever loop is current, which is why this is called before the click
    // and not after it.
    QTimer::singleShot(0, [passo = std::move(passo), depois = std::move(depois), anterior, tentativas]() mutable {
        QWidget* m = QApplication::activeModalWidget();
        // No dialog yet, or the previous one still closing: try again on the next pass. The count
        // bounds the wait, and running out is silent, so a test has to check the effect of its
        // step.
        if (!m || m == anterior) {
            if (tentativas > 0)
                noProximoModal(std::move(passo), std::move(depois), anterior, tentativas - 1);
            return;
        }
        passo(m);
        // The second step is told to ignore `m`, which may still be the active modal widget for a
        // few passes. It starts with a fresh count and has no follower, so a chain covers two
        // dialogs.
        if (depois)
            noProximoModal(std::move(depois), {}, m);
    });
}

// A button that is not found is skipped without a failure; the test notices by the missing result.
void clica(QWidget* w, const char* botao)
{
    if (auto* b = w->findChild<QPushButton*>(QString::fromLatin1(botao)))
        b->click();
}

// Sets the text directly, past the key-by-key input filter, so it suits values already in the form
// the box expects.
void escreve(QWidget* w, const char* campo, const char* texto)
{
    if (auto* e = w->findChild<QLineEdit*>(QString::fromLatin1(campo)))
        e->setText(QString::fromUtf8(texto));
}

void novaManual(TfrmNF_Entrada* w)
{
    // Armed first, because the click below does not return until the choice dialog has closed.
    noProximoModal([](QWidget* novo) {
        if (auto* r = novo->findChild<QRadioButton*>(QStringLiteral("rbManual")))
            r->setChecked(true);
        clica(novo, "btnOk");
    });
    w->btnNovoClick();
}


// The cost analysis opened from "Análise/C" marks the invoice through this window's record: the window
// shows the mark and keeps the row's new version, so its next save is not refused as stale.
TEST(JanelaNfEntrada, TheCostAnalysisMarksTheShownInvoiceThroughItsRecord)
{
    ProgramaCompras p;
    p.notaPostada();
    auto* w = abre(p);
    ASSERT_TRUE(w);
    ASSERT_EQ(w->edtNumero_NF->text(), QStringLiteral("1234"));
    // An id other than the shown invoice is refused, and the next check proves that the row was
    // not touched.
    EXPECT_FALSE(w->marcaAnalise(99, QDate(2026, 3, 18), QTime(10, 0)));   // not the invoice shown
    EXPECT_EQ(p.banco.value("select coalesce(analise, '-') from nf_entrada where id_nf_entrada = 20"), QStringLiteral("-"));
    EXPECT_TRUE(w->marcaAnalise(20, QDate(2026, 3, 18), QTime(10, 0)));
    EXPECT_EQ(w->edtAnalise->text(), QStringLiteral("SIM"));
    EXPECT_EQ(p.banco.value("select concat_ws('|', analise, data_analise, hora_analise) from nf_entrada where id_nf_entrada = 20"),
              QStringLiteral("SIM|2026-03-18|10:00:00"));
    // The version held in the window's record must equal the one the database computes for the row
    // now. If the mark were written without rereading it, the next save would look like a conflict
    // with another user.
    EXPECT_EQ(w->nf().texto(shell::kColunaVersao),
              p.banco.value(QString(QStringLiteral("select ") + shell::versaoRegistro()
                                    + QStringLiteral(" from nf_entrada where id_nf_entrada = 20"))
                                .toUtf8()
                                .constData()));

    // The analysis window itself takes that way when the invoice window hands itself over.
    p.banco.sql("update nf_entrada set analise = 'NAO' where id_nf_entrada = 20");
    auto* analise = dynamic_cast<purchasing::custos::ui::TfrmAnalisa_Custas*>(p.janelas.instancia(QStringLiteral("TfrmAnalisa_Custas")));
    ASSERT_TRUE(analise);
    // The analysis window takes its search keys from these dynamic properties, so they must be set
    // before it is shown and searched.
    analise->setProperty("numero_nf", QStringLiteral("1234"));
    analise->setProperty("data_emissao", QDate(2026, 3, 15));
    analise->setProperty("id_fornecedor", 7);
    analise->setProperty("janela_nota", QVariant::fromValue<QObject*>(w));
    analise->show();
    QApplication::processEvents();
    analise->btnBuscarClick();
    ASSERT_EQ(analise->linhas().size(), 2) << p.dialogs.last().text.toStdString();
    // Two products mean two questions during the update; both answers have to be waiting before it
    // starts.
    for (int i = 0; i < 2; ++i)   // both products have every markup at 0: go on
        p.dialogs.answer(DialogButton::Ok);
    // Emptied on purpose: a SIM that comes back can then have come just from the analysis window
    // calling into this one.
    w->edtAnalise->clear();
    analise->btnAtualizarClick();
    // Takes the invoice window's pointer back out of the analysis window once the hand-over is
    // done.
    analise->setProperty("janela_nota", QVariant());
    EXPECT_EQ(w->edtAnalise->text(), QStringLiteral("SIM"));
    EXPECT_EQ(p.banco.value("select analise from nf_entrada where id_nf_entrada = 20"), QStringLiteral("SIM"));
}

TEST(JanelaNfEntrada, WithoutTheRightTheWindowRefusesToOpen)
{
    ProgramaCompras p;
    p.banco.sql("update acesso set acesso = 'NAO' where programa = 'E0100'");
    // The rights are read again, so that the change made by SQL counts for the window opened next.
    p.banco.abreAcessos();
    auto* w = abre(p);
    // The window object is still created; the refusal shows in the message and in the window not
    // staying visible.
    ASSERT_TRUE(w);
    QApplication::processEvents();
    EXPECT_EQ(p.dialogs.last().text, QStringLiteral("Acesso negado para seu usuário!"));
    EXPECT_FALSE(w->isVisible());
}

TEST(JanelaNfEntrada, ShowsThePostedInvoiceAndItsRules)
{
    ProgramaCompras p;
    p.notaPostada();
    auto* w = abre(p);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->edtNumero_NF->text(), QStringLiteral("1234"));
    EXPECT_EQ(w->edtStatus->text(), QStringLiteral("LIBERADA"));
    EXPECT_EQ(w->edtValor_Total->text(), QStringLiteral("425,95"));
    // The seeded invoice has two items: row 0 is product 10, row 1 is product 11, bought in a box
    // of 12. Later tests rely on this order.
    ASSERT_EQ(w->dbgItens->rowCount(), 2);
    EXPECT_EQ(celula(w, 0, "codigo_produto"), QStringLiteral("10"));
    EXPECT_EQ(celula(w, 0, "descricao"), QStringLiteral("PASTILHA DE FREIO"));
    EXPECT_EQ(celula(w, 1, "multiplo"), QStringLiteral("12"));
    // 150 + 30/2 + 47.95/2 with IPI and ST counted.
    EXPECT_EQ(celula(w, 0, "custo_real"), QStringLiteral("188,98"));
    // A box of 12 at 52 less 4 of discount: 4.3333 − 4/12.
    EXPECT_EQ(celula(w, 1, "custo_real"), QStringLiteral("4,00"));
    ASSERT_EQ(w->dbgFaturas->rowCount(), 1);
    EXPECT_EQ(w->dbgFaturas->item(0, 3)->text(), QStringLiteral("31"));

    // Browse mode: no saving; "Modificar" refused on a posted invoice.
    EXPECT_FALSE(w->btnGravar->isEnabled());
    w->btnModificarClick();
    EXPECT_EQ(p.dialogs.last().text, QStringLiteral("Nota liberada não pode ser alterada"));
    EXPECT_FALSE(w->editando());
    w->btnExcluirClick();
    EXPECT_EQ(p.dialogs.last().text, QStringLiteral("Nota liberada não pode ser excluída"));

    // Back one step from the toolbar: the stock this invoice added leaves, its title too.
    p.dialogs.answer(DialogButton::Ok);
    w->btnRecuperaClick();
    EXPECT_EQ(w->edtStatus->text(), QStringLiteral("CONFERIDA"));
    // Both stocks are read in one text, product 10 then product 11. The cast to float8 drops
    // trailing zeros, which keeps the comparison free of the column's scale.
    EXPECT_EQ(p.banco.value("select estoque::float8 || '/' || (select estoque::float8 from estoque where codigo = 11)"
                            " from estoque where codigo = 10"),
              QStringLiteral("5/1"));
    EXPECT_EQ(p.banco.value("select count(*) from contas_pagar"), QStringLiteral("0"));
    EXPECT_EQ(p.banco.value("select descricao from logs where tabela = 'NF_ENTRADA'"),
              QStringLiteral("NOTA DE ENTRADA 1234 RECUPERADA DE LIBERADA PARA CONFERIDA"));

    // Now it may be modified; a new multiple recomputes the real quantity and value of the row.
    w->btnModificarClick();
    ASSERT_TRUE(w->editando());
    // One box of 6 makes 6 own units, and the box price of 52 is spread over them: 52 / 6 = 8.667.
    w->itemEditado(1, QStringLiteral("multiplo"), QStringLiteral("6"));
    EXPECT_EQ(celula(w, 1, "qtde_real"), QStringLiteral("6,000"));
    EXPECT_EQ(celula(w, 1, "valor_real"), QStringLiteral("8,667"));
    p.dialogs.answer(DialogButton::Ok);
    w->btnCancelarClick();
    EXPECT_FALSE(w->editando());
    // Cancelling brings back the stored multiple, so the edit had lived in the window alone.
    EXPECT_EQ(celula(w, 1, "multiplo"), QStringLiteral("12"));

    w->close();
}

// An invoice imported without a trusted authority to check its signer says so on its window.
TEST(JanelaNfEntrada, AnInvoiceImportedAsNotVerifiedSaysSo)
{
    // Each value needs its own program, since the mark is read when the invoice is shown.
    for (const char* marca : {"NAO", "SIM"}) {
        SCOPED_TRACE(marca);
        ProgramaCompras p;
        p.notaPostada();
        p.banco.sql(QStringLiteral("update nf_entrada set xml_verificado = '%1'").arg(QLatin1String(marca)).toUtf8().constData());
        auto* w = abre(p);
        ASSERT_TRUE(w);
        auto* aviso = w->findChild<QLabel*>(QStringLiteral("lblXml_Nao_Verificado"));
        ASSERT_TRUE(aviso);
        // isVisibleTo asks whether the label itself is hidden, whatever the state of the window
        // around it.
        EXPECT_EQ(aviso->isVisibleTo(w), QLatin1String(marca) == QLatin1String("NAO"));
        w->close();
    }
}

TEST(JanelaNfEntrada, XmlButtonWithoutAStoredXml)
{
    ProgramaCompras p;
    p.notaPostada();
    // Cleared before the window opens, so the button meets a record without the text and must
    // answer with a message.
    p.banco.sql("update nf_entrada set xml = null");
    auto* w = abre(p);
    ASSERT_TRUE(w);
    w->btnXmlClick();
    EXPECT_EQ(p.dialogs.last().text, QStringLiteral("Esta nota não possui um XML salvo"));
    w->close();
}

TEST(JanelaNfEntrada, PayablesAndUnlinkedItemDialogs)
{
    ProgramaCompras p;
    p.notaPostada();
    p.banco.sql("insert into tipostitulo (codigo, descricao) values (3, 'DUPLICATA');"
                "insert into localizatitulo (codigo, descricao) values (1, 'CARTEIRA');"
                "update empresa set cp_tipo_titulo = null");
    auto* w = abre(p);
    ASSERT_TRUE(w && w->frmNf_Entrada_Grava && w->frmNF_Entrada_Confirma);
    auto& grava = *w->frmNf_Entrada_Grava;
    // The dialog's start-up is called directly, with the company's settings read after the update
    // above, so nothing blocks and the boxes can be read at once.
    grava.FormShow(kiv::purchasing::EmpresaEntrada::le(p.banco.dm->dmgeral->UniConnection1));
    EXPECT_EQ(grava.windowTitle(), QStringLiteral("Gravar NF Entrada"));
    EXPECT_EQ(grava.cmbLocalizacao->currentText(), QStringLiteral("CARTEIRA"));
    // No company title type: the box stays empty, and the save would refuse the codes.
    EXPECT_EQ(grava.cmbTipo_Titulo->currentText(), QString());
    // An empty type box reports code 0, while the location box reports the code of the row it
    // shows.
    EXPECT_EQ(grava.escolhidos().tipoTitulo, 0);
    EXPECT_EQ(grava.escolhidos().localizacao, 1);

    // This dialog leaves its answer as a code in a label: 0 to register the product, 2 to cancel
    // this item, 1 to cancel all of them. The tick changes what the same Cancelar button answers.
    auto& confirma = *w->frmNF_Entrada_Confirma;
    confirma.btnCadastrarClick();
    EXPECT_EQ(confirma.lblResposta->text(), QStringLiteral("0"));
    confirma.btnCancelarClick();
    EXPECT_EQ(confirma.lblResposta->text(), QStringLiteral("2"));
    confirma.chkCancelar_Todos->setChecked(true);
    confirma.btnCancelarClick();
    EXPECT_EQ(confirma.lblResposta->text(), QStringLiteral("1"));
    w->close();
}

TEST(JanelaNfEntrada, IssueDateAndGridEntryChecks)
{
    ProgramaCompras p;
    p.notaPostada();
    // CONFERIDA may be modified, unlike the posted status, and the missing nature of operation is
    // needed for the refusal tested further down.
    p.banco.sql("update nf_entrada set status = 'CONFERIDA', natop = null");
    auto* w = abre(p);
    ASSERT_TRUE(w);
    w->btnModificarClick();
    ASSERT_TRUE(w->editando());
    struct Caso {
        const char* texto;
        const char* mensagem;  // empty: accepted
    } casos[] = {
        {"31/02/2026", "O campo Data Emissão: \"31/02/2026\" não é uma data (dia/mês/ano)."},
        {"15/03/2099", "Data não pode ser maior que o dia de hoje"},
        {"15/03/2026", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        // Without this, a message left by the previous case could pass for this one's.
        p.dialogs.clear();
        w->edtData_Emissao->setText(QString::fromLatin1(c.texto));
        // The check returns true exactly when the date is accepted, that is when the case expects
        // no message.
        EXPECT_EQ(w->edtData_EmissaoExit(), *c.mensagem == 0);
        if (*c.mensagem) {
            EXPECT_EQ(p.dialogs.last().text, QString::fromUtf8(c.mensagem));
        }
    }
    // Value boxes take digits and the comma only.
    w->edtValor_Frete->clear();
    // Typed key by key, because setText would pass by the filter: of 1a2.,5- the letter, the point
    // and the minus are dropped, and 12,5 remains.
    QTest::keyClicks(w->edtValor_Frete, QStringLiteral("1a2.,5-"));
    EXPECT_EQ(w->edtValor_Frete->text(), QStringLiteral("12,5"));
    // The invoice number takes digits alone: x is dropped and 9 joins the 1234 already there.
    QTest::keyClicks(w->edtNumero_NF, QStringLiteral("x9"));
    EXPECT_EQ(w->edtNumero_NF->text(), QStringLiteral("12349"));

    // Entering the grid checks the header in order, nature of operation first and supplier second,
    // so each gap has to be filled before the next message can appear.
    EXPECT_FALSE(w->dbgItensEnter());
    EXPECT_EQ(p.dialogs.last().text, QStringLiteral("Natureza da operação é obrigatório"));
    w->edtNatureza->setText(QStringLiteral("1403"));
    // Index 0 is the empty choice.
    w->cmbFornecedor->setCurrentIndex(0);
    EXPECT_FALSE(w->dbgItensEnter());
    EXPECT_EQ(p.dialogs.last().text, QStringLiteral("Fornecedor é obrigatório"));
    w->cmbFornecedor->setCurrentIndex(w->cmbFornecedor->findData(7));
    // Called by hand to run the supplier handler, whose effect is checked next: the state comes
    // from the chosen supplier.
    w->cmbFornecedorChange();
    EXPECT_EQ(w->edtUf->text(), QStringLiteral("SP"));
    EXPECT_TRUE(w->dbgItensEnter());
    // Cancelar asks before it throws the edit away.
    p.dialogs.answer(DialogButton::Ok);
    w->btnCancelarClick();
    w->close();
}

TEST(JanelaNfEntrada, ListSearchByNumberStatusAndSupplier)
{
    ProgramaCompras p;
    p.notaPostada();
    // The numbers are chosen to tell a partial match from an exact one: 12, 112 and 1200 contain
    // 12 in different places, and 5 does not. Invoice 112 has no supplier, for the last filter.
    p.banco.sql("insert into nf_entrada (numero_nf, status, id_fornecedor, data_emissao) values"
                " (12, 'ENTRADA', 7, '2026-01-01'), (112, 'DIVERGENTE', null, '2026-01-02'),"
                " (1200, 'ENTRADA', 7, '2026-01-03'), (5, 'ENTRADA', 7, '2026-01-04')");
    auto* w = abre(p);
    ASSERT_TRUE(w);
    w->pgcPrincipal->setCurrentWidget(w->tsTodas);
    EXPECT_EQ(w->dbgTodas->rowCount(), 5);
    // New invoices are started from the form page; the button comes back when that page is in
    // front again, as checked at the end.
    EXPECT_FALSE(w->btnNovo->isEnabled());
    // Reads column 0 in the order shown, so the comparisons check the sorting as well as the
    // filter.
    const auto numeros = [w] {
        QStringList n;
        for (int i = 0; i < w->dbgTodas->rowCount(); ++i)
            n << w->dbgTodas->item(i, 0)->text();
        return n;
    };
    w->edtPesquisa_Numero->setText(QStringLiteral("12"));
    w->btnPesquisarClick();
    EXPECT_EQ(numeros(), (QStringList{QStringLiteral("1234"), QStringLiteral("1200"), QStringLiteral("112"),
                                      QStringLiteral("12")}));
    // The number filter stays in force and the status is added to it: of the four matches just the
    // two in ENTRADA remain.
    w->cmbPesquisa_Status->setCurrentText(QStringLiteral("ENTRADA"));
    w->btnPesquisarClick();
    EXPECT_EQ(numeros(), (QStringList{QStringLiteral("1200"), QStringLiteral("12")}));
    w->cmbPesquisa_Status->setCurrentText(QStringLiteral("TODOS"));
    // With any status again, the supplier filter removes 112 and keeps the other three.
    w->cmbPesquisa_Fornecedor->setCurrentIndex(w->cmbPesquisa_Fornecedor->findData(7));
    w->btnPesquisarClick();
    EXPECT_EQ(numeros(), (QStringList{QStringLiteral("1234"), QStringLiteral("1200"), QStringLiteral("12")}));
    // Divergent invoices are painted.
    w->cmbPesquisa_Fornecedor->setCurrentIndex(0);
    w->edtPesquisa_Numero->setText(QStringLiteral("112"));
    w->btnPesquisarClick();
    ASSERT_EQ(w->dbgTodas->rowCount(), 1);
    // The row colour is the user's sign of a divergence, so its exact value is part of the check.
    EXPECT_EQ(w->dbgTodas->item(0, 0)->background().color(), QColor(255, 99, 71));
    w->pgcPrincipal->setCurrentWidget(w->tsFicha);
    EXPECT_TRUE(w->btnNovo->isEnabled());
    w->close();
}

TEST(JanelaNfEntrada, ChangesNeedTheirRights)
{
    ProgramaCompras p;
    p.notaPostada();
    // The right to open the window stays; just the rights to add, change and delete are taken, so
    // the refusals come from the buttons.
    p.banco.sql("update acesso set inclui = 'NAO', altera = 'NAO', exclui = 'NAO' where programa = 'E0100'");
    p.banco.abreAcessos();
    auto* w = abre(p);
    ASSERT_TRUE(w);
    // The buttons are called through member pointers. The right must be checked before anything
    // else: btnNovoClick would otherwise open its modal choice, and no step is armed here to close
    // it.
    for (auto acao : {&TfrmNF_Entrada::btnNovoClick, &TfrmNF_Entrada::btnModificarClick,
                      &TfrmNF_Entrada::btnExcluirClick, &TfrmNF_Entrada::btnRecuperaClick}) {
        p.dialogs.clear();
        (w->*acao)();
        EXPECT_EQ(p.dialogs.last().text, QStringLiteral("Acesso negado para seu usuário!"));
    }
    // The recovery did not go through: the invoice keeps its status.
    EXPECT_EQ(p.banco.value("select status from nf_entrada"), QStringLiteral("LIBERADA"));
    w->close();
}

TEST(JanelaNfEntrada, LinkingAnItemTeachesTheSupplierCode)
{
    ProgramaCompras p;
    p.notaPostada();
    // The invoice goes back to ENTRADA, where linking is allowed, and the item with supplier code
    // P002 loses its product. Row 1 is then the item to link.
    p.banco.sql("update nf_entrada set status = 'ENTRADA';"
                "update nf_entrada_itens set id_produto = null, id_marca = null where codigo_prod_fornec = 'P002';"
                "update produtos set ncm = '38190000', tabela_sit_tributaria = '000' where id_produto = 11;"
                "update estoque set ativo = 'SIM'");
    auto* w = abre(p);
    ASSERT_TRUE(w);
    w->btnModificarClick();
    ASSERT_TRUE(w->editando());
    // Runs inside the look-up's own event loop, which vinculaItem opens below. It searches for
    // code 11 and picks the result, as a user would.
    QTimer::singleShot(0, [] {
        auto* consulta = dynamic_cast<registers::produtos::ui::TfrmConsulta_Produtos*>(QApplication::activeModalWidget());
        if (!consulta)
            return;
        consulta->edtproduto->setText(QStringLiteral("11"));
        consulta->btnPesquisaClick();
        consulta->btnSelecionarClick();
    });
    w->vinculaItem(1);
    EXPECT_EQ(celula(w, 1, "codigo_produto"), QStringLiteral("11"));
    EXPECT_EQ(celula(w, 1, "multiplo"), QStringLiteral("12"));
    // The linked item is recomputed with its multiple: one box × 12 = 12 own units.
    EXPECT_EQ(celula(w, 1, "qtde_real"), QStringLiteral("12,000"));
    // The link between supplier code and product is already stored here, before the invoice is
    // saved, and the edit is cancelled only afterwards.
    EXPECT_EQ(p.banco.value("select codigo || '/' || codigo_marca || '/' || codigo_fornecedor || '/' ||"
                            " trim(codigo_prod_fornec) from fornec_itens_estoque"),
              QStringLiteral("11/1/7/P002"));
    p.dialogs.answer(DialogButton::Ok);
    w->btnCancelarClick();
    w->close();
}

TEST(JanelaNfEntrada, TypedInvoiceStaysUnsavedUntilSavedWithItsTypedItem)
{
    ProgramaCompras p;
    p.notaPostada();
    p.banco.sql("update empresa set atualiza_cp_entrada = 'NAO'; update estoque set ativo = 'SIM'");
    auto* w = abre(p);
    ASSERT_TRUE(w);

    // "Manual" then "Cancelar": nothing was written.
    novaManual(w);
    ASSERT_TRUE(w->editando());
    EXPECT_EQ(w->edtTipo_Entrada->text(), QStringLiteral("MANUAL"));
    EXPECT_EQ(w->edtStatus->text(), QStringLiteral("ENTRADA"));
    EXPECT_EQ(p.banco.value("select count(*) from nf_entrada"), QStringLiteral("1"));
    p.dialogs.answer(DialogButton::Ok);
    w->btnCancelarClick();
    EXPECT_FALSE(w->editando());
    EXPECT_EQ(p.banco.value("select count(*) from nf_entrada"), QStringLiteral("1"));
    // After the cancel the window is back on the invoice it showed before.
    EXPECT_EQ(w->nf().inteiro(QStringLiteral("id_nf_entrada")), 20);

    // Again, with a typed item: product look-up, then the item dialog, from the grid's new row.
    novaManual(w);
    ASSERT_TRUE(w->editando());
    EXPECT_EQ(w->dbgItens->rowCount(), 1) << "the new row";
    EXPECT_TRUE(w->dbgItensEnter()) << "the first typed item decides the nature of operation";
    w->cmbFornecedor->setCurrentIndex(w->cmbFornecedor->findData(7));
    w->edtNumero_NF->setText(QStringLiteral("555"));
    // Linking on the new row opens two dialogs, one after the other: the product look-up, then the
    // item's own form. The second step waits until the first dialog is no longer the active one.
    noProximoModal(
        [](QWidget* m) {
            auto* consulta = dynamic_cast<registers::produtos::ui::TfrmConsulta_Produtos*>(m);
            if (!consulta)
                return;
            consulta->edtproduto->setText(QStringLiteral("11"));
            consulta->btnPesquisaClick();
            consulta->btnSelecionarClick();
        },
        [](QWidget* item) {
            // Two boxes at 60,00 make 120,00. With 12 units to the box that is 24 own units, worth
            // 120 / 24 = 5 each.
            escreve(item, "edtCfop", "1102");
            escreve(item, "edtQtde", "2");
            escreve(item, "edtPreco_Compra", "60,00");
            clica(item, "btnGravar");
        });
    w->vinculaItem(0);
    // One item but two grid rows: the grid keeps an empty row at its end for the next entry.
    ASSERT_EQ(w->itens().size(), 1);
    EXPECT_EQ(w->dbgItens->rowCount(), 2);
    EXPECT_EQ(celula(w, 0, "codigo_produto"), QStringLiteral("11"));
    EXPECT_EQ(celula(w, 0, "descricao"), QStringLiteral("FLUIDO DOT4"));
    EXPECT_EQ(celula(w, 0, "qtde_real"), QStringLiteral("24,000"));
    EXPECT_EQ(celula(w, 0, "vprod"), QStringLiteral("120,00"));
    EXPECT_EQ(celula(w, 0, "valor_real"), QStringLiteral("5,000"));
    EXPECT_EQ(w->edtNatureza->text(), QStringLiteral("ENTRADA"));
    // The header total follows the typed item at once, without a save.
    EXPECT_EQ(w->edtValor_Produtos->text(), QStringLiteral("120,00"));
    EXPECT_EQ(p.banco.value("select count(*) from nf_entrada"), QStringLiteral("1")) << "still unsaved";

    // Declining the stock entry leaves the saved invoice in ENTRADA, as the stored row shows.
    p.dialogs.answer(DialogButton::Cancel); // no stock entry now
    w->btnGravarClick();
    EXPECT_FALSE(w->editando());
    // The new id is not known beforehand, so the row is found as the one that is not the seeded
    // invoice 20.
    EXPECT_EQ(p.banco.value("select concat_ws('|', numero_nf, id_fornecedor, status, tipo_entrada, natop, analise, vprod)"
                            " from nf_entrada where id_nf_entrada <> 20"),
              QStringLiteral("555|7|ENTRADA|MANUAL|ENTRADA|NAO|120.00"));
    // The quantities and values are cast so that 24.000 and 24 compare alike.
    EXPECT_EQ(p.banco.value("select concat_ws('|', i.id_produto, i.id_marca, i.cfop, i.qcom::float8, i.qtde_real::float8,"
                            " i.valor_real::float8, i.vprod::float8) from nf_entrada_itens as i"
                            " where id_nf_entrada <> 20"),
              QStringLiteral("11|1|1102|2|24|5|120"));
    w->close();
}

TEST(JanelaNfEntrada, NewProductFromAnUnlinkedItemIsLinkedOnSave)
{
    ProgramaCompras p;
    p.notaPostada();
    // Besides unlinking the item, this adds the ICMS rate and tax class rows that the product form
    // needs to offer as choices.
    p.banco.sql("update empresa set atualiza_cp_entrada = 'NAO';"
                "update nf_entrada set status = 'ENTRADA';"
                "update nf_entrada_itens set id_produto = null, id_marca = null where codigo_prod_fornec = 'P002';"
                "insert into icminterno (codigo, descricao, aliquota) values (1, '18%', 18);"
                "insert into cclasstribs (cclasstrib, descricao) values ('000001', 'TRIBUTACAO INTEGRAL')");
    auto* w = abre(p);
    ASSERT_TRUE(w);
    w->btnModificarClick();
    ASSERT_TRUE(w->editando());
    // The save itself raises both dialogs: the question about the unlinked item, then the product
    // form that its Cadastrar button leads to. Both steps must be waiting before btnGravarClick.
    noProximoModal([](QWidget* m) { clica(m, "btnCadastrar"); },
                   [](QWidget* cad) {
                       // Takes the last entry of each list, which does not depend on how many rows
                       // were seeded.
                       for (const char* c : {"cbbMarca", "cbbCclasstrib"})
                           if (auto* b = cad->findChild<QComboBox*>(QString::fromLatin1(c)))
                               b->setCurrentIndex(b->count() - 1);
                       escreve(cad, "edtPreco_Varejo", "20,00");
                       clica(cad, "btnCadastrar");
                   });
    p.dialogs.answer(DialogButton::Cancel); // no stock entry now
    w->btnGravarClick();
    EXPECT_FALSE(w->editando());
    const QString id = p.banco.value("select id_produto from nf_entrada_itens where codigo_prod_fornec = 'P002'");
    ASSERT_FALSE(id.isEmpty()) << "the item is linked to the new product";
    // Appends the id to the end of the statement, so each query passed in must finish with the
    // comparison that takes it.
    const auto valor = [&p, &id](const char* sql) { return p.banco.value((QString::fromLatin1(sql) + id).toUtf8().constData()); };
    // Excluding the two seeded products proves that a new one was created and not an old one
    // linked.
    EXPECT_EQ(valor("select count(*) from produtos where id_produto not in (10, 11) and id_produto = "), QStringLiteral("1"));
    EXPECT_EQ(valor("select concat_ws('|', codigo_fornecedor, btrim(codigo_prod_fornec)) from fornec_itens_estoque"
                    " where codigo = "),
              QStringLiteral("7|P002"));
    // The item also receives the brand picked in the form, and the product's own code equals its
    // short code; PostgreSQL writes a true comparison as t.
    EXPECT_EQ(valor("select concat_ws('|', i.id_marca, p.codigo_produto = btrim(p.codigo_reduzido))"
                    " from nf_entrada_itens as i join produtos as p on p.id_produto = i.id_produto where i.id_produto = "),
              QStringLiteral("1|t"));
    w->close();
}

// The question about an unlinked item comes while the save keeps the program's other windows disabled: it
// takes the clicks and keys of the one who must answer it, and the save then goes on as answered.
TEST(JanelaNfEntrada, TheUnlinkedItemQuestionTakesClicksAndKeysDuringTheSave)
{
    struct Caso {
        const char* nome;
        // A plain function pointer is enough, since the answers capture nothing. An ASSERT inside
        // leaves just the answer, after which the step that called it checks whether the question
        // is still open.
        void (*responde)(QWidget* pergunta);
        bool ofereceEntrada;   // "Cancelar" alone rules the stock entry out
    };
    const Caso casos[] = {
        {"a click on Cancelar",
         [](QWidget* m) { QTest::mouseClick(m->findChild<QPushButton*>(QStringLiteral("btnCancelar")), Qt::LeftButton); }, false},
        {"Cancelar Todos ticked with Space, Cancelar reached with Tab and pressed with Space",
         [](QWidget* m) {
             // The question opens with the cursor on its first control.
             ASSERT_EQ(QApplication::focusWidget(), m->findChild<QCheckBox*>(QStringLiteral("chkCancelar_Todos")));
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
             ASSERT_TRUE(m->findChild<QCheckBox*>(QStringLiteral("chkCancelar_Todos"))->isChecked());
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
             // Two presses, because one more control stands between the tick box and Cancelar in
             // the tab order.
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
             ASSERT_EQ(QApplication::focusWidget(), m->findChild<QPushButton*>(QStringLiteral("btnCancelar")));
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
         },
         true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ProgramaCompras p;
        p.notaPostada();
        p.banco.sql("update empresa set atualiza_cp_entrada = 'NAO';"
                    "update nf_entrada set status = 'ENTRADA';"
                    "update nf_entrada_itens set id_produto = null, id_marca = null where codigo_prod_fornec = 'P002'");
        kiv::shell::ui::TfrmLoading carregando;
        // Gives the save a real loading window to mark as busy. Without it the question would not
        // be tested while the other windows are held disabled.
        p.loading = &carregando;
        auto* w = abre(p);
        ASSERT_TRUE(w);
        w->btnModificarClick();
        ASSERT_TRUE(w->editando());
        // Shows that the question came up at all; a step that never ran would otherwise let the
        // other checks pass unnoticed.
        bool perguntou = false;
        noProximoModal([&](QWidget* m) {
            perguntou = true;
            EXPECT_EQ(m->objectName(), QStringLiteral("frmNF_Entrada_Confirma"));
            // The window manager's part: the window that opens is the active one.
            QApplication::setActiveWindow(m);
            (void)QTest::qWaitForWindowActive(m);
            // A disabled question could not be answered, and its modal loop would keep the save
            // waiting for good. The failure is recorded and the dialog closed so that the run goes
            // on.
            if (!m->isEnabled()) {
                ADD_FAILURE() << "the question is greyed out";
                m->close();
                return;
            }
            c.responde(m);
            // The same way out for an answer that had no effect: an open question would block
            // btnGravarClick.
            if (m->isVisible()) {
                ADD_FAILURE() << "the question did not take the answer";
                m->close();
            }
        });
        p.dialogs.answer(DialogButton::Cancel); // no stock entry now
        w->btnGravarClick();
        EXPECT_TRUE(perguntou);
        // Cancelling the single item leaves it unlinked and the stock question is not asked.
        // Cancelling all still asks it, and the queued Cancel answers it.
        EXPECT_EQ(p.dialogs.texts().contains(QStringLiteral("Deseja dar entrada dessa nota no estoque.")), c.ofereceEntrada)
            << p.dialogs.texts().join(u'|').toStdString();
        EXPECT_FALSE(w->editando()) << "saved as answered";
        // Busy state and disabled windows must both be undone once the save ends, or the user
        // would be locked out.
        EXPECT_FALSE(carregando.isBusy());
        EXPECT_TRUE(w->isEnabled()) << "the window takes the user's work again";
        w->close();
    }
}

} // namespace

// The import registers a supplier and a carrier the shop did not have while the window is open: the
// imported invoice shows them, and its save keeps them (the window's lists were read when it opened).
TEST(JanelaNfEntrada, ASupplierRegisteredByTheImportShowsAndIsKeptOnSave)
{
    ProgramaCompras p;
    p.notaPostada();
    auto* w = abre(p);
    ASSERT_TRUE(w);
    // Plays the part of the import from inside the choice dialog, after the window has read its
    // lists. The rows are therefore new to the supplier and carrier boxes.
    noProximoModal([&p](QWidget* novo) {
        // What the import leaves: the new supplier and carrier, and the invoice pointing at them.
        p.banco.sql("insert into fornecedores (codigo, razao_social, cgc, uf, ativo) values"
                    " (8, 'DISTRIBUIDORA DE BEBIDAS LTDA', '11444777000161', 'SP', 'SIM');"
                    "insert into transportadoras (codigo, razao_social, cgc) values (4, 'FRETES DO VALE LTDA', '33000167000101');"
                    "insert into nf_entrada (id_nf_entrada, id_fornecedor, transportadora, numero_nf, serie, mod, data_emissao,"
                    " natop, tipo_entrada, status, vprod, vnf) values"
                    " (21, 8, 4, 555, '1', '55', '2026-03-15', '1403', 'XML', 'ENTRADA', 10, 10)");
        // The dialog hands the invoice over through this property together with an accepted
        // result, so the property has to be set before accept.
        novo->setProperty("id_nf_entrada", 21);
        static_cast<QDialog*>(novo)->accept();
    });
    w->btnNovoClick();
    ASSERT_TRUE(w->editando());
    // The boxes must have gained the new rows: a box that lacks its entry shows nothing and has no
    // code to give to the save.
    EXPECT_EQ(w->cmbFornecedor->currentText(), QStringLiteral("DISTRIBUIDORA DE BEBIDAS LTDA"));
    EXPECT_EQ(w->cmbTransportadora->currentText(), QStringLiteral("FRETES DO VALE LTDA"));
    p.dialogs.answer(DialogButton::Cancel); // no stock entry now
    w->btnGravarClick();
    // Saved without touching either box, the invoice still points at supplier 8 and carrier 4.
    EXPECT_EQ(p.banco.value("select concat_ws('|', id_fornecedor, transportadora) from nf_entrada where id_nf_entrada = 21"),
              QStringLiteral("8|4"));
    w->close();
}

// A save refused for an empty field takes the person to that field's box, on its page.
TEST(JanelaNfEntrada, ARefusedSaveFocusesTheFieldOnItsPage)
{
    // Each case empties one required field in the database and names the message and the box that
    // should receive the cursor.
    const struct {
        const char* sql;
        const char* mensagem;
        const char* caixa;
    } casos[] = {
        {"update nf_entrada set data_saida = null", "Campo data de entrada é obrigatório", "edtData_Entrada"},
        {"update nf_entrada set numero_nf = null", "Campo numero da nota é obrigatório", "edtNumero_NF"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caixa);
        ProgramaCompras p;
        p.notaPostada();
        // The status is set back first, since a posted invoice could not be put into edit mode.
        p.banco.sql("update nf_entrada set status = 'ENTRADA'");
        p.banco.sql(c.sql);
        auto* w = abre(p);
        ASSERT_TRUE(w);
        w->btnModificarClick();
        ASSERT_TRUE(w->editando());
        // No answer is queued: the missing field stops the save before it asks anything.
        w->btnGravarClick();
        EXPECT_EQ(p.dialogs.last().text, QString::fromUtf8(c.mensagem));
        QWidget* caixa = w->findChild<QWidget*>(QString::fromLatin1(c.caixa));
        ASSERT_TRUE(caixa);
        // A widget on a hidden tab page is not visible, so this fails if the focus was set without
        // bringing the page forward.
        EXPECT_TRUE(caixa->isVisible()) << "its page is in front";
        EXPECT_EQ(QApplication::focusWidget(), caixa);
        w->close();
    }
}
