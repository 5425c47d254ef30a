// The new-invoice dialog, the typed item and the new product as the incoming-invoice window opens
// them: through the program's registry, with its rights, on a test database.
#include "platform/db/MemDataset.h"
#include "purchasing/custos/ui/TfrmAnalisa_Custas.h"
#include "purchasing/custos/ui/TfrmEstoque_Lancamento_Dcto_Cad_Prod.h"
#include "purchasing/custos/ui/TfrmNF_Entrada_Novo.h"
#include "purchasing/custos/ui/TfrmNF_Entrada_insere.h"
#include "purchasing/custos/tests/ProgramaCustos.h"

#include <QApplication>
#include <gtest/gtest.h>

// googletest finds PrintTo by argument-dependent lookup, so it has to sit in the namespace of
// QString, which these macros open when Qt is built with one. With it a failed comparison shows
// the text itself.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

using namespace kiv;
using namespace kiv::purchasing::custos;
using namespace kiv::purchasing::custos::ui;
using kiv::platform::db::FieldType;
using kiv::platform::db::MemDataset;

namespace {

// The invoice record as the incoming-invoice window holds it (the columns these dialogs touch).
void camposNota(MemDataset& ds)
{
    for (const char* c : {"tipo_entrada", "natop"})
        ds.addField(QString::fromLatin1(c), FieldType::String, 0);
    // The fields have to be declared before this call, which builds the dataset from them.
    ds.createDataset();
}

// One layout serves two dialogs. The typed item appends a row with quantities and values; the new
// product works on an existing row, reads the supplier's code, NCM and unit from it and writes the
// product and brand back.
void camposItens(MemDataset& ds)
{
    for (const char* c : {"id_produto", "id_marca", "multiplo"})
        ds.addField(QString::fromLatin1(c), FieldType::Integer);
    for (const char* c : {"cfop", "codigo_prod_fornec", "ncm", "cean", "ucom", "cst", "cest", "codigo_produto",
                          "descricao_original"})
        ds.addField(QString::fromLatin1(c), FieldType::String, 0);
    for (const char* c : {"qcom", "qtde_real", "qtde_conferida", "vfrete", "vseg", "vdesc", "i_vipi", "vicmsst", "voutro",
                          "vuncom", "vuntrib", "vprod", "valor_real", "preco_venda"})
        ds.addField(QString::fromLatin1(c), FieldType::Decimal, 4);
    ds.createDataset();
}

// Reads the current record, so the dataset must stand on a row; in these tests that is the one row
// appended.
QString texto(const MemDataset& ds, const char* campo) { return ds.fieldByName(QString::fromLatin1(campo)).asString(); }

TEST(JanelasCustos, NovaNotaManualEChaveVazia)
{
    // Brings the program with its test database. Messages the windows raise are collected in
    // p.dialogs, where the tests read the last one.
    purchasing::custos::testing::ProgramaCustos p;
    auto* w = p.janela<TfrmNF_Entrada_Novo>("TfrmNF_Entrada_Novo");
    // Stops the test before the pointer is used if the registry did not hand out the window.
    ASSERT_NE(w, nullptr);
    w->show();
    // Lets the events of showing the window run first. isVisible() on a child is only true once
    // the window itself is shown, so the visibility checks depend on it.
    QApplication::processEvents();
    EXPECT_TRUE(w->rbXml_Sefaz->isChecked());
    EXPECT_TRUE(w->rbNao->isChecked());
    EXPECT_FALSE(w->grpVinculada->isEnabled());
    EXPECT_TRUE(w->grpChave->isVisible());
    EXPECT_FALSE(w->grpCaminho->isVisible());
    EXPECT_EQ(w->cbbDifal->currentText(), QStringLiteral("Nenhum"));

    // "XML Sefaz" without a key, "XML Local" without a file: an alert each, nothing started.
    w->btnOkClick();
    EXPECT_EQ(p.dialogs.last().text, QStringLiteral("Digite a chave da nota"));
    // Choosing another source swaps the groups: the file path appears and the key disappears, and
    // "Manual" further down hides both.
    w->rbXml_Local->setChecked(true);
    EXPECT_TRUE(w->grpCaminho->isVisible());
    EXPECT_FALSE(w->grpChave->isVisible());
    w->btnOkClick();
    EXPECT_EQ(p.dialogs.last().text, QStringLiteral("Escolha um XML"));
    // Neither alert may close the dialog, so the user can fill in what is missing, and nothing has
    // been written to the database.
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(p.banco.value("select count(*) from nf_entrada"), QStringLiteral("0"));

    // "Manual" starts an empty typed invoice dated today, for the opener to hold unsaved: no row yet.
    w->rbManual->setChecked(true);
    EXPECT_FALSE(w->grpCaminho->isVisible());
    EXPECT_FALSE(w->grpChave->isVisible());
    w->btnOkClick();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    // Zero means that no row is stored. The dialog is accepted all the same, and the new record
    // travels in its nf_entrada property.
    EXPECT_EQ(w->idNfEntrada(), 0);
    EXPECT_EQ(p.banco.value("select count(*) from nf_entrada"), QStringLiteral("0"));
    // A map from column name to value, with the same contents valoresManual gives for today's
    // date.
    const QVariantMap nf = w->property("nf_entrada").toMap();
    EXPECT_EQ(nf.value(QStringLiteral("status")).toString(), QStringLiteral("ENTRADA"));
    EXPECT_EQ(nf.value(QStringLiteral("tipo_entrada")).toString(), QStringLiteral("MANUAL"));
    EXPECT_EQ(nf.value(QStringLiteral("analise")).toString(), QStringLiteral("NAO"));
    EXPECT_EQ(nf.value(QStringLiteral("data_emissao")).toDate(), QDate::currentDate());
    for (const char* c : {"vfrete", "vseg", "voutro", "vnf", "vprod", "vipi", "vdesc", "vst"})
        EXPECT_EQ(nf.value(QString::fromLatin1(c)).toInt(), 0) << c;
    // These two columns belong to an imported invoice. A typed one must leave them out altogether,
    // not carry them empty.
    EXPECT_FALSE(nf.contains(QStringLiteral("xml")));
    EXPECT_FALSE(nf.contains(QStringLiteral("hora_saida")));
}

TEST(JanelasCustos, ItemDigitadoEntraNaNotaAberta)
{
    purchasing::custos::testing::ProgramaCustos p;
    auto* w = p.janela<TfrmNF_Entrada_insere>("TfrmNF_Entrada_insere");
    ASSERT_NE(w, nullptr);
    // The dialog gets plain pointers to both datasets, so they have to live as long as it is used.
    MemDataset nota, itens;
    camposNota(nota);
    camposItens(itens);
    nota.append();
    // natop stays empty, so the first accepted item is the one to decide it.
    nota.fieldByName(QStringLiteral("tipo_entrada")).setAsString(QStringLiteral("MANUAL"));
    nota.post();
    // Records each value the dialog passes to altera, in order, so both the number of calls and
    // their sequence can be checked.
    QList<bool> flag;
    w->dsNf_Entrada = &nota;
    w->dsItens = &itens;
    w->altera = [&flag](bool v) { flag << v; };
    // The multiple, the price and the two ids are set directly, so the test does not depend on a
    // product search.
    w->multiplo_entrada = 12;
    w->preco_varejo = QStringLiteral("3.2");
    w->edtId_Produto->setText(QStringLiteral("10"));
    w->edtId_Marca->setText(QStringLiteral("1"));
    w->edtFornecedor->setText(QStringLiteral("10"));
    w->show();
    QApplication::processEvents();

    w->edtCfop->setText(QStringLiteral("1102"));
    w->edtQtde->setText(QStringLiteral("2"));
    // 1102 is a priced movement, so an empty price must be refused.
    w->edtPreco_Compra->clear();
    w->btnGravarClick();
    EXPECT_EQ(p.dialogs.last().text, QStringLiteral("Campo preço obrigatorio"));
    // The check has to come before the append, or a refused item would leave a half-filled row in
    // the open invoice.
    EXPECT_TRUE(itens.isEmpty());

    // With multiple 12 and quantity 2 this gives 2 x 12 = 24 units, 2 x 60,00 = 120 in total and
    // 60,00 / 12 = 5 a unit.
    w->edtPreco_Compra->setText(QStringLiteral("60,00"));
    w->btnGravarClick();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    ASSERT_EQ(itens.recordCount(), 1);
    EXPECT_EQ(texto(itens, "qtde_real"), QStringLiteral("24"));
    EXPECT_EQ(texto(itens, "vprod"), QStringLiteral("120"));
    EXPECT_EQ(texto(itens, "valor_real"), QStringLiteral("5"));
    EXPECT_EQ(texto(itens, "codigo_prod_fornec"), QStringLiteral("10"));
    // The dialog writes the nature of operation into the invoice record itself, and the refusal of
    // the next item rests on it.
    EXPECT_EQ(texto(nota, "natop"), QStringLiteral("ENTRADA"));
    // Over the refused attempt and the accepted one together, altera was called exactly twice,
    // first with false and then with true.
    EXPECT_EQ(flag, (QList<bool> {false, true}));

    // The fields typed stay for the next item; an adjustment code is refused on this invoice.
    w->show();
    EXPECT_EQ(w->edtQtde->text(), QStringLiteral("2"));
    w->edtCfop->setText(QStringLiteral("8000"));
    // An adjustment carries no price, so it is set to zero here; the 60,00 left over from the
    // previous item would itself be a reason to refuse.
    w->edtPreco_Compra->setText(QStringLiteral("0,00"));
    w->btnGravarClick();
    EXPECT_EQ(p.dialogs.last().text, QStringLiteral("CFOP de entrada não pode ser lançado junto com CFOP de ajuste"));
    // The accepted item is still there and the refused one added nothing.
    EXPECT_EQ(itens.recordCount(), 1);
}

TEST(JanelasCustos, NovoProdutoDoItemLigaOItem)
{
    purchasing::custos::testing::ProgramaCustos p;
    // The highest code is 75, so the dialog has to suggest 76 when it opens.
    p.banco.sql("insert into produtos (codigo_produto) values ('75')");
    auto* w = p.janela<TfrmEstoque_Lancamento_Dcto_Cad_Prod>("TfrmEstoque_Lancamento_Dcto_Cad_Prod");
    ASSERT_NE(w, nullptr);
    MemDataset itens;
    camposItens(itens);
    // The item exists before the dialog opens, because the dialog links this row to the new
    // product and does not add one.
    itens.append();
    itens.fieldByName(QStringLiteral("codigo_prod_fornec")).setAsString(QStringLiteral("AB-77"));
    itens.fieldByName(QStringLiteral("ncm")).setAsString(QStringLiteral("73181500"));
    itens.fieldByName(QStringLiteral("ucom")).setAsString(QStringLiteral("CX"));
    itens.post();
    w->dsItens = &itens;
    w->fornecedor = 44;
    // Showing the window fills in its starting values: the suggested code, prices of 0,00 and the
    // first ICMS rate.
    w->show();
    QApplication::processEvents();
    EXPECT_EQ(w->edtCodigo_Produto->text(), QStringLiteral("76"));
    EXPECT_EQ(w->edtPreco_Varejo->text(), QStringLiteral("0,00"));
    EXPECT_EQ(w->cbbIcms_Interno->currentText(), QStringLiteral("12%")) << "the first rate";

    // The brand is left out on purpose. Since it is the first thing checked, its message is
    // expected even though the classification has not been chosen either.
    w->edtDescricao->setText(QStringLiteral("arruela lisa"));
    w->edtPreco_Custo->setText(QStringLiteral("3,00"));
    w->edtPreco_Varejo->setText(QStringLiteral("4,00"));
    w->btnCadastrarClick();
    EXPECT_EQ(p.dialogs.last().text, QStringLiteral("Campo marca obrigatório"));
    // The refusal kept the window open with its fields, so only the missing choices have to be
    // made. FORTE is the brand stored as id 2 below.
    w->cbbMarca->setCurrentIndex(w->cbbMarca->findText(QStringLiteral("FORTE")));
    w->cbbCclasstrib->setCurrentIndex(0);
    // Another workstation registers a product meanwhile: the code kept from the suggestion moves on.
    p.banco.sql("insert into produtos (codigo_produto) values ('76')");
    // The field still shows the suggested 76, which is now taken, so the registration goes on to
    // 77 without asking the user.
    w->btnCadastrarClick();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    // The id comes from the item row, so the queries that follow also prove that the row points at
    // the product actually stored.
    const QString id = texto(itens, "id_produto");
    EXPECT_EQ(texto(itens, "id_marca"), QStringLiteral("2"));
    EXPECT_EQ(texto(itens, "codigo_produto"), QStringLiteral("77"));
    EXPECT_EQ(p.banco.value(("select codigo_produto || '|' || descricao from produtos where id_produto = " + id).toUtf8().constData()),
              QStringLiteral("77|ARRUELA LISA"));
    // Cost 3,00 and retail price 4,00 give (4 / 3 - 1) x 100 = 33.333.
    EXPECT_EQ(p.banco.value(("select markup_varejo::float8 || '|' || codigo_marca from estoque where codigo = " + id).toUtf8().constData()),
              QStringLiteral("33.333|2"));
    // The code comes from the item row and the supplier from the fornecedor field of the window;
    // the link needs both.
    EXPECT_EQ(p.banco.value(("select btrim(codigo_prod_fornec) || '|' || codigo_fornecedor from fornec_itens_estoque where codigo = "
                             + id).toUtf8().constData()),
              QStringLiteral("AB-77|44"));
}

TEST(JanelasCustos, AnaliseDeCustosDaNotaPelaJanela)
{
    purchasing::custos::testing::ProgramaCustos p;
    // The four entry settings are NAO and the item's taxes are zero, so the new cost is made of
    // price, freight and discount alone. The item is 10 packs at 24, which is 120 units at 2 and a
    // total of 240. The stock movement carries the same number, date and supplier as the invoice.
    p.banco.sql("update empresa set icms_entrada = 'NAO', ipi_entrada = 'NAO', st_entrada = 'NAO', piscofins_entrada = 'NAO';"
                "update estoque set markup_varejo = 50, preco_varejo = 3.2 where codigo = 10;"
                "insert into nf_entrada (id_nf_entrada, numero_nf, id_fornecedor, data_emissao, analise) values"
                " (7, 5501, 44, '2026-03-16', 'NAO');"
                "insert into nf_entrada_itens (id_nf_entrada, id_produto, id_marca, qcom, qtde_real, vuncom, valor_real,"
                " vfrete, vseg, voutro, vdesc, difal, vicms, vprod, i_vipi, vicmsst) values"
                " (7, 10, 1, 10, 120, 24, 2, 12, 0, 0, 6, 0, 0, 240, 0, 0);"
                "insert into estoque_movimentacao (id_produto, codigo_marca, tipo_dcto, num_documento, data, codigo_fornecedor,"
                " qtde) values (10, 1, 'NF', '5501', '2026-03-16', 44, 120)");
    auto* w = p.janela<TfrmAnalisa_Custas>("TfrmAnalisa_Custas");
    ASSERT_NE(w, nullptr);
    // "Análise/C" of the incoming-invoice window hands the invoice over.
    w->setProperty("numero_nf", QStringLiteral("5501"));
    w->setProperty("data_emissao", QDate(2026, 3, 16));
    w->setProperty("id_fornecedor", 44);
    w->show();
    QApplication::processEvents();
    // The properties fill the search fields when the window is shown, and supplier 44 appears by
    // name. Nothing is editable until the search has run.
    EXPECT_EQ(w->edtNumero_Nf->text(), QStringLiteral("5501"));
    EXPECT_EQ(w->cbbFornecedor->currentText(), QStringLiteral("DISTRIBUIDORA SUL LTDA"));
    EXPECT_FALSE(w->edicaoHabilitada());
    EXPECT_TRUE(w->grdAnalise->isColumnHidden(TfrmAnalisa_Custas::cPreco_Atacado));
    EXPECT_FALSE(w->grdAnalise->isColumnHidden(TfrmAnalisa_Custas::cMarkup_Varejo));

    w->btnBuscarClick();
    // The cell checks below need the one row in the grid, so the test stops here if the search did
    // not open it.
    ASSERT_TRUE(w->edicaoHabilitada());
    ASSERT_EQ(w->grdAnalise->rowCount(), 1);
    // The report stays disabled while the invoice is open for editing, and is enabled once it has
    // been updated.
    EXPECT_FALSE(w->btnRelatorio->isEnabled());
    // 2.00 + 12/120 - 6/120 = 2.05; retail markup 50 proposes 3.075.
    EXPECT_EQ(w->grdAnalise->item(0, TfrmAnalisa_Custas::cCusto_Novo)->text(), QStringLiteral("2,050"));
    // The proposal is 2.05 x 1.5 = 3.075, and the cell shows it rounded to two decimals as 3,08.
    EXPECT_EQ(w->grdAnalise->item(0, TfrmAnalisa_Custas::cPreco_Sugerido_Varejo)->text(), QStringLiteral("3,08"));
    // Typing a markup of 100 proposes twice the new cost.
    w->grdAnalise->item(0, TfrmAnalisa_Custas::cMarkup_Varejo)->setText(QStringLiteral("100"));
    // Changing the cell is enough to recalculate the proposal, with no button in between.
    EXPECT_EQ(w->grdAnalise->item(0, TfrmAnalisa_Custas::cPreco_Sugerido_Varejo)->text(), QStringLiteral("4,10"));

    // Saving does three things at once: it writes cost, price and markup to the stock row, marks
    // the invoice as analysed and clears the grid.
    w->btnAtualizarClick();
    EXPECT_FALSE(w->edicaoHabilitada());
    EXPECT_EQ(w->grdAnalise->rowCount(), 0);
    EXPECT_EQ(p.banco.value("select concat_ws('|', preco_custo::float8, preco_varejo::float8, markup_varejo::float8)"
                            " from estoque where codigo = 10"),
              QStringLiteral("2.05|4.1|100"));
    // This mark is what makes the next search refuse to open the invoice for editing.
    EXPECT_EQ(p.banco.value("select analise from nf_entrada where id_nf_entrada = 7"), QStringLiteral("SIM"));

    // The same invoice can still be looked at after the update: the row is listed, but read-only,
    // and now with the report.
    w->btnBuscarClick();
    EXPECT_EQ(p.dialogs.last().text, QStringLiteral("Este documento já foi atualizado e não pode mais ser alterado"));
    EXPECT_FALSE(w->edicaoHabilitada());
    EXPECT_TRUE(w->btnRelatorio->isEnabled());
    EXPECT_EQ(w->grdAnalise->rowCount(), 1);
}

} // namespace
