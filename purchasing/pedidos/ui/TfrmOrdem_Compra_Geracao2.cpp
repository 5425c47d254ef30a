/*
 * Searches for products to replenish, lets the user adjust quantities, and turns the result into a
 * purchase order or a report. `filtro` gathers the controls, `Reposicao` answers with `produtos`
 * or `marcas` depending on the open tab, and the `mostra` methods draw them. Product rows carry
 * their index into `produtos`, through which edits, deletion and the picture find their item.
 * `m_preenchendo` and `m_calcula` keep the grid's signals quiet while it is being filled. The
 * screen layout has to be applied before products are drawn, since it supplies the masks and
 * widths. The `geracao` helpers hold the column order on which the grid, the sorting and the
 * layout all depend.
 */
#include "purchasing/pedidos/ui/TfrmOrdem_Compra_Geracao2.h"
#include "purchasing/pedidos/ui/TfrmOrdem_Compra_Geracao2_p.h"

#include "platform/report/MemoryDataSource.h"
#include "platform/report/Report.h"
#include "platform/report/ReportTemplate.h"
#include "platform/report/TemplateLocator.h"
#include "platform/decimal/Decimal.h"
#include "platform/ui/BaseWindow.h"
#include "platform/ui/EditMask.h"
#include "purchasing/pedidos/Sql_p.h"
#include "shell/Valores.h"
#include "purchasing/pedidos/ui/TfrmOrdem_Compra.h"
#include "shell/ui/JanelaRegistrada.h"

#include <QCalendarWidget>
#include <algorithm>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kiv::purchasing::pedidos::ui {

using namespace detalhe;
using platform::ui::DialogButton;
using platform::ui::DialogButtons;
using platform::ui::MessageIcon;

namespace geracao {

// The product's picture and its "Aplicação" beside the grid, in both the replenishment and the brand lists.
QVBoxLayout* painelProduto(QLabel*& imagem, QPlainTextEdit*& aplicacao)
{
    // The picture label and the memo are handed back through the reference parameters. Nothing
    // here has a parent yet; the widgets get one when the caller adds the returned layout to its
    // own.
    auto* lado = new QVBoxLayout;
    imagem = new QLabel;
    imagem->setFixedSize(180, 140);
    imagem->setFrameShape(QFrame::Box);
    // The picture is stretched to the fixed 180 by 140 frame whatever its own proportions, so the
    // panel never changes size with the product.
    imagem->setScaledContents(true);
    lado->addWidget(imagem);
    lado->addWidget(new QLabel(QStringLiteral("Aplicação")));
    aplicacao = new QPlainTextEdit;
    aplicacao->setReadOnly(true);
    aplicacao->setFixedWidth(180);
    lado->addWidget(aplicacao, 1);
    return lado;
}

// "Valor total:" and "Qtde total:" in the footer of both lists.
void totais(QHBoxLayout& rodape, QLineEdit*& valor, QLineEdit*& qtde)
{
    valor = new QLineEdit;
    qtde = new QLineEdit;
    for (QLineEdit* e : {valor, qtde}) {
        // These boxes show sums worked out from the list, so typing in them would have no effect
        // on it.
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
        e->setStyleSheet(QStringLiteral("background: #D8D8D8"));
    }
    rodape.addWidget(new QLabel(QStringLiteral("Valor total:")));
    rodape.addWidget(valor);
    rodape.addWidget(new QLabel(QStringLiteral("Qtde total:")));
    rodape.addWidget(qtde);
}

const QLocale kBr(QLocale::Portuguese, QLocale::Brazil);

// Rounds the text only; the value in the list keeps its own decimals.
QString qtd(const Decimal& v) { return v.round(2).format(u"#,##0.00"); }

// A number in a display mask; a mask that is empty or that the formatter refuses shows two places.
QString comMascara(const Decimal& v, const QString& mascara)
{
    if (!mascara.isEmpty()) {
        try {
            return v.format(mascara);
        } catch (const std::exception&) {
            // the plain number below
        }
    }
    return qtd(v);
}

// A typed cell in the shop's format; what is no number reads as 0, as the grid always did.
Decimal celula(const QString& texto) { return shell::leNumero(texto, true).valor.value_or(Decimal()); }

// The company's quantity and money masks.
std::pair<QString, QString> mascarasDaEmpresa(platform::db::Connection& c)
{
    // `value(0)` gives an empty row when the table has none, where indexing would run out of
    // range.
    const Linha e = linhas(c, QStringLiteral("select mascara_qtd, mascara_valor_entrada from empresa limit 1")).value(0);
    return {texto(e, "mascara_qtd").trimmed(), texto(e, "mascara_valor_entrada").trimmed()};
}

// Refills a look-up and keeps the user's choice if its code is still in the new list, otherwise
// falls back to the blank entry. The query must name its columns `codigo` and `nome`. With code 7
// chosen, a new list holding 7 shows it again, and one without it shows the blank.
void enche(platform::db::Connection& c, QComboBox* combo, const QString& sql, const platform::db::Params& p = {})
{
    // Read before `clear`, which would drop it.
    const int atual = combo->currentData().toInt();
    // Clearing and refilling would raise currentIndexChanged and run the group cascade in the
    // middle of the fill. As the signal is blocked, a caller that needs the next level refreshed
    // has to do it itself.
    const QSignalBlocker b(combo);
    combo->clear();
    combo->addItem(QString(), 0);
    for (const Linha& l : linhas(c, sql, p))
        combo->addItem(texto(l, "nome").trimmed(), rowInt(l, "codigo"));
    combo->setCurrentIndex(std::max(0, combo->findData(atual)));
}

// The product grid's columns and editable fields.
const QStringList kTitulos{QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Marca"), QStringLiteral("Estoque"),
                           QStringLiteral("Est. Min."), QStringLiteral("Qtde"), QStringLiteral("Em Compra"), QStringLiteral("Repor"),
                           QStringLiteral("Sugerida"), QStringLiteral("Preco Custo"), QStringLiteral("Custo Total"),
                           QStringLiteral("Un. S"), QStringLiteral("Un. E"), QStringLiteral("Últ. Compra"), QStringLiteral("Fornecedor")};
// The order is shared with `kTitulos` and `kCampos`, so a column is added or moved in all three.
// The numeric columns must stay together from CEstoque (3) to CCustoTotal (10), because filling,
// aligning and sorting test for that range.
enum { CCodigo, CDescricao, CMarca, CEstoque, CMinimo, CQtde, CEmCompra, CRepor, CSugerida, CCusto, CCustoTotal, CUnS, CUnE, CUltima,
       CFornecedor };

// The product list's field behind each grid column, as `telas` names them.
const QStringList kCampos{QStringLiteral("codigo_produto"), QStringLiteral("descricao"), QStringLiteral("marca"),
                          QStringLiteral("estoque"), QStringLiteral("estoque_minimo"), QStringLiteral("qtde"),
                          QStringLiteral("em_compra"), QStringLiteral("repor"), QStringLiteral("sugerida"),
                          QStringLiteral("preco_custo"), QStringLiteral("custo_total"), QStringLiteral("unidade_saida"),
                          QStringLiteral("unidade_entrada"), QStringLiteral("data_ult_compra"), QStringLiteral("fornecedor_ult_compra")};

// Text columns take their mask as an edit mask, which shapes what the cell shows.
bool colunaDeTexto(int c) { return c == CCodigo || c == CDescricao || c == CMarca || c == CUnS || c == CUnE || c == CFornecedor; }

// `mascaras`: a display format per numeric column, an edit mask per text column; empty keeps the
// two decimals or the plain text.
void preencheLinha(QTableWidget* g, int r, const ItemReposicao& i, const QStringList& mascaras = {})
{
    // The texts stand in the enum's column order, since the index in this list is the column they
    // are written to.
    QStringList t{i.codigo_produto, i.descricao, i.marca, qtd(i.estoque), qtd(i.estoque_minimo), qtd(i.qtde), qtd(i.em_compra),
                  qtd(i.repor), qtd(i.sugerida), qtd(i.preco_custo), qtd(i.custo_total),
                  i.unidade_saida, i.unidade_entrada, i.data_ult_compra.toString(QStringLiteral("dd/MM/yyyy")),
                  i.fornecedor_ult_compra};
    // Same order as the columns from CEstoque on, so column c is found at c - CEstoque: CRepor is
    // 7, and 7 - 3 = 4 is `repor`.
    const Decimal numeros[] = {i.estoque, i.estoque_minimo, i.qtde, i.em_compra, i.repor, i.sugerida, i.preco_custo, i.custo_total};
    // The size test lets a caller pass no masks at all; the two-place texts set above then stay.
    for (int c = CEstoque; c <= CCustoTotal; ++c)
        if (c < mascaras.size() && !mascaras[c].isEmpty())
            t[c] = comMascara(numeros[c - CEstoque], mascaras[c]);
    // The last-purchase date belongs to neither loop, so it keeps dd/MM/yyyy whatever mask its
    // column has.
    for (int c = 0; c < t.size() && c < mascaras.size(); ++c)
        if (colunaDeTexto(c) && !mascaras[c].isEmpty())
            t[c] = platform::ui::EditMask(mascaras[c]).display(t[c]);
    for (int c = 0; c < t.size(); ++c) {
        auto* item = new QTableWidgetItem(t[c]);
        if (c >= CEstoque && c <= CCustoTotal)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The three columns left editable are the ones the grid's cellChanged handler writes back
        // to the item; a new editable column needs a branch there too.
        if (c != CRepor && c != CMinimo && c != CQtde)
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        // The grid takes ownership of the item. Setting it also raises cellChanged, so the product
        // window fills its grid with `m_preenchendo` set.
        g->setItem(r, c, item);
    }
}

QTableWidget* gradeProdutos()
{
    auto* g = new QTableWidget(0, static_cast<int>(kTitulos.size()));
    g->setHorizontalHeaderLabels(kTitulos);
    g->verticalHeader()->hide();
    g->setWordWrap(false);
    g->setAlternatingRowColors(true);
    g->setStyleSheet(QStringLiteral("QTableWidget { alternate-background-color: #F3F2F1; background: white; }"));
    return g;
}

// Sums what is to be bought: the quantity comes from `repor`, not `qtde`, and hidden items count
// for nothing. Visible rows of 3 at 10.00 and 2 at 5.00 give a value of 40.00 and a quantity of 5.
std::pair<Decimal, Decimal> totais(const QList<ItemReposicao>& itens)
{
    Decimal valor;
    Decimal quantidade;
    for (const ItemReposicao& i : itens)
        if (i.visivel) {
            valor += i.custo_total;
            quantidade += i.repor;
        }
    return {valor, quantidade};
}

// The list as the templates read it, under "frxDBRelatorios".
std::unique_ptr<platform::report::MemoryDataSource> fonteRelatorio(const QList<ItemReposicao>& itens)
{
    // Field names and the values in `addRow` are matched by position, so both lists change
    // together. The last field, `unidade`, repeats the entry unit.
    auto ds = std::make_unique<platform::report::MemoryDataSource>(QStringList{
        QStringLiteral("id_produto"), QStringLiteral("codigo_marca"), QStringLiteral("codigo_produto"), QStringLiteral("descricao"),
        QStringLiteral("marca"), QStringLiteral("local"), QStringLiteral("preco_custo"), QStringLiteral("data_ult_compra"),
        QStringLiteral("qtde_ult_compra"), QStringLiteral("fornecedor_ult_compra"), QStringLiteral("em_compra"),
        QStringLiteral("estoque"), QStringLiteral("qtde"), QStringLiteral("repor"), QStringLiteral("estoque_minimo"),
        QStringLiteral("unidade_saida"), QStringLiteral("unidade_entrada"), QStringLiteral("sugerida"), QStringLiteral("preco_venda"),
        QStringLiteral("custo_total"), QStringLiteral("unidade")});
    for (const ItemReposicao& i : itens)
        if (i.visivel)
            ds->addRow({i.id_produto, i.codigo_marca, i.codigo_produto, i.descricao, i.marca, i.local,
                        QVariant::fromValue(i.preco_custo), i.data_ult_compra, QVariant::fromValue(i.qtde_ult_compra),
                        i.fornecedor_ult_compra, QVariant::fromValue(i.em_compra), QVariant::fromValue(i.estoque),
                        QVariant::fromValue(i.qtde), QVariant::fromValue(i.repor), QVariant::fromValue(i.estoque_minimo),
                        i.unidade_saida, i.unidade_entrada, QVariant::fromValue(i.sugerida),
                        QVariant::fromValue(i.preco_venda), QVariant::fromValue(i.custo_total), i.unidade_entrada});
    return ds;
}

} // namespace geracao

using namespace geracao;

// Builds the controls and their connections; the look-ups and dates are filled at each showing by
// `showEvent`. `ordem` is kept as a function and called when an order is really generated.
TfrmOrdem_Compra_Geracao2::TfrmOrdem_Compra_Geracao2(ServicosPedidos servicos, std::function<TfrmOrdem_Compra*()> ordem,
                                                     QWidget* parent)
    : QDialog(parent), m_s(std::move(servicos)), m_ordem(std::move(ordem))
{
    setObjectName(QStringLiteral("TfrmOrdem_Compra_Geracao2"));
    setWindowTitle(QStringLiteral("Produtos para Compra/Reposição"));
    resize(1000, 720);
    auto* raiz = new QVBoxLayout(this);
    auto* filtro = new QGroupBox(QStringLiteral("Filtro"));
    auto* g = new QGridLayout(filtro);
    cbb1 = new QComboBox;
    // The texts of this box, of `cbbcomprar` and of `cbb3` go into the filter as they are, so
    // changing a caption here also changes the value the search receives.
    cbb1->addItems({QStringLiteral("EST MÍNIMO"), QStringLiteral("MÉDIA"), QStringLiteral("SOMA")});
    dtp1 = new QDateEdit;
    dtp2 = new QDateEdit;
    for (QDateEdit* d : {dtp1, dtp2}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
    }
    btn2 = new QPushButton(QStringLiteral("..."));
    btn1 = new QPushButton(QStringLiteral("..."));
    SpeedButton1 = new QPushButton(QStringLiteral("..."));
    btn9 = new QPushButton(QStringLiteral("..."));
    for (QPushButton* b : {btn1, btn2, SpeedButton1, btn9}) {
        b->setAutoDefault(false);
        b->setFixedWidth(28);
    }
    auto* periodo = new QGroupBox(QStringLiteral("Data para apuração"));
    auto* lp = new QHBoxLayout(periodo);
    lp->addWidget(dtp1);
    lp->addWidget(SpeedButton1);
    lp->addWidget(new QLabel(QStringLiteral("até")));
    lp->addWidget(dtp2);
    lp->addWidget(btn9);
    auto* cfop = new QGroupBox(QStringLiteral("Filtrar CFOP"));
    auto* lc = new QHBoxLayout(cfop);
    chk1 = new QCheckBox(QStringLiteral("Venda"));
    chk2 = new QCheckBox(QStringLiteral("Industrialização"));
    chk5 = new QCheckBox(QStringLiteral("Transferência"));
    chk3 = new QCheckBox(QStringLiteral("Brinde"));
    chk4 = new QCheckBox(QStringLiteral("Garantia"));
    for (QCheckBox* c : {chk1, chk2, chk5, chk3, chk4})
        lc->addWidget(c);
    dblkcbbCODIGO_GRUPO1 = new QComboBox;
    dblkcbbCODIGO_GRUPO2 = new QComboBox;
    dblkcbbCODIGO_GRUPO3 = new QComboBox;
    dblkcbbFornecedor = new QComboBox;
    edtCod_Fornecedor = new QLineEdit;
    edtCodigo = new QLineEdit;
    edtDescricao = new QLineEdit;
    dblkcbbMarca = new QComboBox;
    cbbcomprar = new QComboBox;
    cbbcomprar->addItems({QStringLiteral("SIM"), QStringLiteral("NAO"), QStringLiteral("TODOS")});
    cbb2 = new QComboBox;
    cbb2->addItems({QStringLiteral("NAO"), QStringLiteral("SIM")});
    cbb3 = new QComboBox;
    cbb3->addItems({QStringLiteral("TODOS"), QStringLiteral("COM MOVIMENTAÇÃO"), QStringLiteral("ESTOQUE MÍNIMO"),
                    QStringLiteral("ESTOQUE ZERADO")});
    // Set once at construction and left alone by `showEvent`, so a different choice survives
    // closing and reopening the window.
    cbb3->setCurrentText(QStringLiteral("ESTOQUE MÍNIMO"));
    // textEdited is raised by typing and not by `setText`, so writing the upper-case text back
    // does not call this handler again.
    for (QLineEdit* e : {edtCod_Fornecedor, edtCodigo, edtDescricao})
        connect(e, &QLineEdit::textEdited, e, [e](const QString& t) { e->setText(t.toUpper()); });
    const auto rotulo = [](const char* t) { return new QLabel(QString::fromUtf8(t)); };
    g->addWidget(rotulo("Cálculo da Qtde"), 0, 0);
    g->addWidget(cbb1, 0, 1);
    g->addWidget(periodo, 0, 2, 1, 2);
    g->addWidget(cfop, 4, 0, 1, 8); // on a row of its own: beside the period it passed a 1024-pixel screen
    g->addWidget(rotulo("Grupo 1"), 1, 0);
    g->addWidget(dblkcbbCODIGO_GRUPO1, 1, 1);
    g->addWidget(rotulo("Grupo 2"), 1, 2);
    g->addWidget(dblkcbbCODIGO_GRUPO2, 1, 3);
    g->addWidget(rotulo("Grupo 3"), 1, 4);
    g->addWidget(dblkcbbCODIGO_GRUPO3, 1, 5);
    g->addWidget(rotulo("Fornecedores"), 1, 6);
    const auto comBotao = [](QComboBox* c, QPushButton* b) {
        auto* h = new QHBoxLayout;
        h->addWidget(c, 1);
        h->addWidget(b);
        return h;
    };
    g->addLayout(comBotao(dblkcbbFornecedor, btn2), 1, 7);
    g->addWidget(rotulo("Cod. Fornecedor"), 2, 0);
    g->addWidget(edtCod_Fornecedor, 2, 1);
    g->addWidget(rotulo("Código"), 2, 2);
    g->addWidget(edtCodigo, 2, 3);
    g->addWidget(rotulo("Descrição"), 2, 4);
    g->addWidget(edtDescricao, 2, 5);
    g->addWidget(rotulo("Marca"), 2, 6);
    g->addLayout(comBotao(dblkcbbMarca, btn1), 2, 7);
    g->addWidget(rotulo("Comprar"), 3, 0);
    g->addWidget(cbbcomprar, 3, 1);
    // On two lines: on one the filter is wider than a 1024-pixel screen.
    auto* considerar = rotulo("Considerar Produtos em Compra");
    considerar->setWordWrap(true);
    g->addWidget(considerar, 3, 2);
    g->addWidget(cbb2, 3, 3);
    g->addWidget(rotulo("Mostrar"), 3, 4);
    g->addWidget(cbb3, 3, 5);
    auto* btn3 = new QPushButton(QStringLiteral("Pesquisar"));
    btn3->setAutoDefault(false);
    g->addWidget(btn3, 3, 7);
    raiz->addWidget(filtro);

    auto* meio = new QHBoxLayout;
    pgc1 = new QTabWidget;
    dbgrd3 = gradeProdutos();
    pgc1->addTab(dbgrd3, QStringLiteral("Produtos"));
    dbgrd1 = new QTableWidget(0, 3);
    dbgrd1->setHorizontalHeaderLabels({QStringLiteral("Marca"), QStringLiteral("Qtde"), QStringLiteral("Total")});
    dbgrd2 = new QTableWidget(0, 5);
    dbgrd2->setHorizontalHeaderLabels({QStringLiteral("Fornecedor"), QStringLiteral("Qtde"), QStringLiteral("Total"),
                                       QStringLiteral("Compra Min"), QStringLiteral("Diferença")});
    for (QTableWidget* t : {dbgrd1, dbgrd2}) {
        t->setEditTriggers(QAbstractItemView::NoEditTriggers);
        t->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        t->verticalHeader()->hide();
    }
    pgc1->addTab(dbgrd1, QStringLiteral("Marcas"));
    pgc1->addTab(dbgrd2, QStringLiteral("Fornecedores"));
    meio->addWidget(pgc1, 1);
    meio->addLayout(painelProduto(img1, mmoAplicacao));
    raiz->addLayout(meio, 1);

    auto* rodape = new QHBoxLayout;
    totais(*rodape, medt1, medt2);
    rodape->addStretch();
    btn5 = new QPushButton(QStringLiteral("Gerar OC"));
    btn11 = new QPushButton(QStringLiteral("Ver Itens"));
    btn7 = new QPushButton(QStringLiteral("Deletar Item"));
    auto* btn8 = new QPushButton(QStringLiteral("Zerar Reposição"));
    auto* btn4 = new QPushButton(QStringLiteral("Imprime"));
    auto* btn6 = new QPushButton(QStringLiteral("Sair"));
    for (QPushButton* b : {btn5, btn11, btn7, btn8, btn4, btn6}) {
        b->setAutoDefault(false);
        rodape->addWidget(b);
    }
    raiz->addLayout(rodape);

    connect(btn3, &QPushButton::clicked, this, &TfrmOrdem_Compra_Geracao2::btnPesquisarClick);
    connect(btn5, &QPushButton::clicked, this, &TfrmOrdem_Compra_Geracao2::btnGerarOCClick);
    connect(btn11, &QPushButton::clicked, this, &TfrmOrdem_Compra_Geracao2::btnVerItensClick);
    connect(btn7, &QPushButton::clicked, this, &TfrmOrdem_Compra_Geracao2::btnDeletarClick);
    connect(btn8, &QPushButton::clicked, this, &TfrmOrdem_Compra_Geracao2::btnZerarClick);
    connect(btn4, &QPushButton::clicked, this, &TfrmOrdem_Compra_Geracao2::btnImprimeClick);
    // The window is hidden and not destroyed; the next showing starts again with empty lists.
    connect(btn6, &QPushButton::clicked, this, &QDialog::hide);
    // The tabs share one pair of total boxes and one row of buttons, so both are brought up to
    // date when the tab changes.
    connect(pgc1, &QTabWidget::currentChanged, this, [this] {
        abas();
        calcula_total();
    });
    connect(dbgrd1, &QTableWidget::cellDoubleClicked, this, [this] { btnVerItensClick(); });
    // The row is -1 when the grid is emptied, which clears the memo. The text comes from the
    // item's data, where `mostraProdutos` stored it, so moving through the rows costs no query for
    // it.
    connect(dbgrd3, &QTableWidget::currentCellChanged, this, [this](int r) {
        mmoAplicacao->setPlainText(r >= 0 && r < dbgrd3->rowCount() ? dbgrd3->item(r, CCodigo)->data(Qt::UserRole + 1).toString()
                                                                    : QString());
        // The picture needs a query, so it is skipped during a fill; `mostraProdutos` asks for it
        // once at the end.
        if (!m_preenchendo)
            atualiza_img();
    });
    // Carries an edited cell back into `produtos`. Cells written by the program raise the same
    // signal and are turned away by `m_preenchendo`.
    connect(dbgrd3, &QTableWidget::cellChanged, this, [this](int r, int c) {
        if (m_preenchendo)
            return;
        // The grid row is not the list index, because hidden items have no row. If `produtos[1]`
        // is hidden, row 1 shows `produtos[2]`, and the index stored in the code cell is 2.
        const int i = dbgrd3->item(r, CCodigo)->data(Qt::UserRole).toInt();
        ItemReposicao& item = produtos[i];
        const Decimal v = celula(dbgrd3->item(r, c)->text());
        if (c == CRepor) {
            item.repor = v;
            // The line's cost follows the quantity to replenish: 12 at 3.50 becomes 42.00, which
            // the totals then pick up. Changing the minimum or `qtde` leaves the cost alone.
            item.custo_total = item.repor * item.preco_custo;
        } else if (c == CMinimo) {
            item.estoque_minimo = v;
        } else if (c == CQtde) {
            item.qtde = v;
        }
        if (m_calcula)
            calcula_total();
    });
    connect(dbgrd3->horizontalHeader(), &QHeaderView::sectionClicked, this, &TfrmOrdem_Compra_Geracao2::ordenaProdutos);
    connect(dblkcbbCODIGO_GRUPO1, &QComboBox::currentIndexChanged, this, [this] { encheGrupo2(); });
    connect(dblkcbbCODIGO_GRUPO2, &QComboBox::currentIndexChanged, this, [this] { encheGrupo3(); });
    connect(btn2, &QPushButton::clicked, this, &TfrmOrdem_Compra_Geracao2::btn2Click);
    connect(btn1, &QPushButton::clicked, this, &TfrmOrdem_Compra_Geracao2::btn1Click);
    connect(SpeedButton1, &QPushButton::clicked, this, &TfrmOrdem_Compra_Geracao2::SpeedButton1Click);
    connect(btn9, &QPushButton::clicked, this, &TfrmOrdem_Compra_Geracao2::btn9Click);
    // Delete on these boxes is handled in `eventFilter`, which treats index 0 as the blank entry
    // that `enche` puts there.
    for (QComboBox* c : {dblkcbbCODIGO_GRUPO1, dblkcbbCODIGO_GRUPO2, dblkcbbCODIGO_GRUPO3, dblkcbbFornecedor, dblkcbbMarca})
        c->installEventFilter(this);
    abas();
}

// A chosen group narrows the next level's list; with none chosen the next level lists every row.
void TfrmOrdem_Compra_Geracao2::encheGrupo2()
{
    const int g1 = dblkcbbCODIGO_GRUPO1->currentData().toInt();
    const QString sql = g1 > 0 ? QStringLiteral("select codigo_grupo2 as codigo, grupo2 as nome from nivel_grupo2 where codigo_grupo1 = :g"
                                                " order by grupo2")
                               : QStringLiteral("select codigo_grupo2 as codigo, grupo2 as nome from nivel_grupo2 order by grupo2");
    enche(*m_s.conexao, dblkcbbCODIGO_GRUPO2, sql, g1 > 0 ? parametros({{"g", g1}}) : platform::db::Params());
    // `enche` blocks the signal that would refresh the third level, so it is called directly. It
    // must come after the second level is refilled, whose choice it reads.
    encheGrupo3();
}

void TfrmOrdem_Compra_Geracao2::encheGrupo3()
{
    const int g2 = dblkcbbCODIGO_GRUPO2->currentData().toInt();
    const QString sql = g2 > 0 ? QStringLiteral("select codigo_grupo3 as codigo, grupo3 as nome from nivel_grupo3 where codigo_grupo2 = :g"
                                                " order by grupo3")
                               : QStringLiteral("select codigo_grupo3 as codigo, grupo3 as nome from nivel_grupo3 order by grupo3");
    enche(*m_s.conexao, dblkcbbCODIGO_GRUPO3, sql, g2 > 0 ? parametros({{"g", g2}}) : platform::db::Params());
}

// Delete empties a look-up's choice.
bool TfrmOrdem_Compra_Geracao2::eventFilter(QObject* objeto, QEvent* evento)
{
    // The key is swallowed once handled, so the box itself does not see it; other keys and other
    // objects go on to the base class.
    if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Delete)
        if (auto* c = qobject_cast<QComboBox*>(objeto)) {
            c->setCurrentIndex(0);
            return true;
        }
    return QDialog::eventFilter(objeto, evento);
}

// Sorts the list itself and redraws, so that the index stored in each row fits the new order. The
// column is the header's logical index, which still agrees with the enum after the layout has
// moved columns on screen.
void TfrmOrdem_Compra_Geracao2::ordenaProdutos(int coluna)
{
    const auto numero = [coluna](const ItemReposicao& i) {
        switch (coluna) {
        case CEstoque: return i.estoque;
        case CMinimo: return i.estoque_minimo;
        case CQtde: return i.qtde;
        case CEmCompra: return i.em_compra;
        case CRepor: return i.repor;
        case CSugerida: return i.sugerida;
        case CCusto: return i.preco_custo;
        case CCustoTotal: return i.custo_total;
        default: return Decimal();
        }
    };
    // Any column that is neither numeric, nor the date, nor named here sorts by product code. A
    // reference is returned to avoid copying a text at each comparison.
    const auto textoDe = [coluna](const ItemReposicao& i) -> const QString& {
        switch (coluna) {
        case CDescricao: return i.descricao;
        case CMarca: return i.marca;
        case CUnS: return i.unidade_saida;
        case CUnE: return i.unidade_entrada;
        case CFornecedor: return i.fornecedor_ult_compra;
        default: return i.codigo_produto;
        }
    };
    // A stable sort keeps the earlier order among equals: sorting by description and then by brand
    // leaves descriptions in order within a brand. The order is ascending at every click.
    std::stable_sort(produtos.begin(), produtos.end(), [&](const ItemReposicao& a, const ItemReposicao& b) {
        if (coluna >= CEstoque && coluna <= CCustoTotal)
            return numero(a) < numero(b);
        if (coluna == CUltima)
            return a.data_ult_compra < b.data_ult_compra;
        // Compares character codes, so capitals come before small letters and product codes sort
        // as text, with "10" ahead of "9".
        return QString::compare(textoDe(a), textoDe(b)) < 0;
    });
    mostraProdutos();
    calcula_total();
}

// Enter in the brand or supplier grid shows their items; elsewhere, except in a grid or the memo, it moves on like Tab.
void TfrmOrdem_Compra_Geracao2::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        QWidget* foco = focusWidget();
        if (foco == dbgrd1 || foco == dbgrd2) {
            btnVerItensClick();
            return;
        }
        // Grids and the memo fall through to QDialog. As every button here has auto-default off,
        // Enter there does not set off a search or an order.
        if (!qobject_cast<QTableWidget*>(foco) && !qobject_cast<QPlainTextEdit*>(foco)) {
            focusNextChild();
            return;
        }
    }
    QDialog::keyPressEvent(e);
}

// The look-up's current row is taken however it was closed; a code the box lacks is added with its name.
void TfrmOrdem_Compra_Geracao2::escolheCodigo(QComboBox* c, const QString& classe)
{
    if (!m_s.escolhe)
        return;
    const Escolhido e = m_s.escolhe(classe, this);
    // A look-up closed without a row gives an invalid key, which becomes 0 and leaves the present
    // choice as it was.
    const int codigo = e.chave.isValid() ? e.chave.toInt() : 0;
    if (codigo <= 0)
        return;
    // The brand box is filled with active brands only, so the look-up may return one it does not
    // hold.
    if (c->findData(codigo) < 0) {
        const QString nome = c == dblkcbbMarca
            ? valor(*m_s.conexao, QStringLiteral("select marca from marca where codigo = :c"), parametros({{"c", codigo}}))
            : valor(*m_s.conexao, QStringLiteral("select razao_social from fornecedores where codigo = :c"), parametros({{"c", codigo}}));
        // A code without a name in the table is not added, as it would show as a second blank
        // entry.
        if (nome.isEmpty())
            return;
        c->addItem(nome.trimmed(), codigo);
    }
    c->setCurrentIndex(c->findData(codigo));
}

void TfrmOrdem_Compra_Geracao2::btn2Click() { escolheCodigo(dblkcbbFornecedor, QStringLiteral("TfrmConsulta_fornecedor")); }

void TfrmOrdem_Compra_Geracao2::btn1Click() { escolheCodigo(dblkcbbMarca, QStringLiteral("TfrmConsulta_Marcas")); }

// The program's calendar dialog; a date is written only when it was closed with OK.
void TfrmOrdem_Compra_Geracao2::escolheData(QDateEdit* d)
{
    auto* janela = m_s.janela ? m_s.janela(QStringLiteral("TfrmCalendario")) : nullptr;
    auto* calendario = janela ? janela->findChild<QCalendarWidget*>() : nullptr;
    // Tested in this order, so a window without a calendar is not opened at all.
    if (!calendario || shell::ui::mostraModal(*janela) != platform::ui::ModalResult::Ok)
        return;
    d->setDate(calendario->selectedDate());
}

void TfrmOrdem_Compra_Geracao2::SpeedButton1Click() { escolheData(dtp1); }

void TfrmOrdem_Compra_Geracao2::btn9Click() { escolheData(dtp2); }

// Generating an order and deleting act on `produtos`, so they belong to the first tab; viewing
// items is enabled on the other two.
void TfrmOrdem_Compra_Geracao2::abas()
{
    const bool produtosAba = pgc1->currentIndex() == 0;
    btn5->setEnabled(produtosAba);
    btn7->setEnabled(produtosAba);
    btn11->setEnabled(!produtosAba);
}

// Starts each showing afresh: look-ups reread, lists emptied, dates and movement boxes back to
// their defaults. The text filters, `cbbcomprar` and `cbb3` are not touched here.
void TfrmOrdem_Compra_Geracao2::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    auto& c = *m_s.conexao;
    enche(c, dblkcbbCODIGO_GRUPO1, QStringLiteral("select codigo_grupo1 as codigo, grupo1 as nome from nivel_grupo1 order by grupo1"));
    encheGrupo2();
    enche(c, dblkcbbFornecedor, QStringLiteral("select codigo, razao_social as nome from fornecedores order by razao_social"));
    enche(c, dblkcbbMarca, QStringLiteral("select codigo, marca as nome from marca where ativo = 'SIM' order by marca"));
    // Has to precede the drawing below, which uses the masks and the layout flag set here.
    aplicaLayout();
    produtos.clear();
    marcas.clear();
    mostraProdutos();
    mostraMarcas();
    dbgrd2->setRowCount(0);
    pgc1->setCurrentIndex(0);
    // Called outright because `setCurrentIndex` raises no signal when the first tab is already
    // open.
    abas();
    for (QCheckBox* b : {chk1, chk2, chk3, chk4, chk5})
        b->setChecked(true);
    const QDate hoje = QDate::currentDate();
    // `addMonths` keeps to the month's length: from 30 April two months back is the last day of
    // February.
    dtp1->setDate(hoje.addMonths(-2));
    dtp2->setDate(hoje);
    cbb1->setCurrentText(QStringLiteral("EST MÍNIMO"));
    cbb2->setCurrentText(QStringLiteral("SIM"));
    // Cleared after the lists are drawn, since drawing them writes zero totals into these boxes.
    medt1->clear();
    medt2->clear();
}

// Reads the controls as they stand at the moment of the call, so the search, the item list and the
// report each take their own copy. A look-up on its blank entry gives 0.
FiltroReposicao TfrmOrdem_Compra_Geracao2::filtro() const
{
    FiltroReposicao f;
    f.regra = cbb1->currentText();
    f.de = dtp1->date();
    f.ate = dtp2->date();
    // The arguments follow the order on screen, not the numbers in the names: transfer (`chk5`) is
    // third, before gift (`chk3`) and warranty (`chk4`). All are plain booleans, so the compiler
    // would not notice a swap.
    f.codigos = codigosMovimento(chk1->isChecked(), chk2->isChecked(), chk5->isChecked(), chk3->isChecked(), chk4->isChecked());
    f.fornecedor = dblkcbbFornecedor->currentData().toInt();
    f.codFornecedor = edtCod_Fornecedor->text();
    f.grupo1 = dblkcbbCODIGO_GRUPO1->currentData().toInt();
    f.grupo2 = dblkcbbCODIGO_GRUPO2->currentData().toInt();
    f.grupo3 = dblkcbbCODIGO_GRUPO3->currentData().toInt();
    f.marca = dblkcbbMarca->currentData().toInt();
    f.codigo = edtCodigo->text();
    f.descricao = edtDescricao->text();
    f.comprar = cbbcomprar->currentText();
    f.considerarEmCompra = cbb2->currentText() == u"SIM";
    f.mostrar = cbb3->currentText();
    return f;
}

// Searches for the open tab alone; the other tab's list stays as it was. The period is checked
// before any query is made.
void TfrmOrdem_Compra_Geracao2::btnPesquisarClick()
{
    const FiltroReposicao f = filtro();
    if (const auto erro = validaPeriodo(f.de, f.ate)) {
        m_s.dialogs->alert(QStringLiteral("Alerta"), *erro);
        return;
    }
    try {
        Reposicao r(*m_s.conexao);
        if (pgc1->currentIndex() == 0) {
            // The assignment happens after the search returns, so an exception leaves the previous
            // list in place.
            produtos = r.produtos(f);
            mostraProdutos();
        } else if (pgc1->currentIndex() == 1) {
            marcas = r.marcas(f);
            mostraMarcas();
        } else {
            m_s.dialogs->alert(QStringLiteral("Alerta"), QStringLiteral("Funcionalidade não disponível"));
        }
    } catch (const std::exception& e) {
        m_s.dialogs->showError(QString::fromUtf8(e.what()), QString());
    }
}

// Every column hidden, then the n-th row of the screen layout puts its field at place n with its width,
// title and format. Fields the grid does not know are passed over, as in the program's other grids.
void TfrmOrdem_Compra_Geracao2::aplicaLayout()
{
    const QList<Linha> ls = linhas(*m_s.conexao, QStringLiteral("select campo, campo_exibicao, largura, mascara from telas"
                                                                 " where tabela = 'OC_GERACAO_PRODUTO' order by posicao"));
    // The company's masks first; a layout row's own mask takes their place.
    const auto [mascaraQtd, mascaraValor] = mascarasDaEmpresa(*m_s.conexao);
    m_mascaraQtd = mascaraQtd;
    m_mascaraValor = mascaraValor;
    // One entry per grid column, empty at first, so that the enum values below and any index found
    // in `kCampos` are valid positions.
    m_mascaras = QStringList(kCampos.size(), QString());
    for (int c : {CEstoque, CMinimo, CQtde, CEmCompra, CRepor, CSugerida})
        m_mascaras[c] = mascaraQtd;
    for (int c : {CCusto, CCustoTotal})
        m_mascaras[c] = mascaraValor;
    // From now on `mostraProdutos` leaves the column widths alone, as sizing to contents would
    // undo those set below.
    m_layout = true;
    auto* cabecalho = dbgrd3->horizontalHeader();
    // A field without a row in the layout stays hidden.
    for (int c = 0; c < kCampos.size(); ++c)
        dbgrd3->setColumnHidden(c, true);
    int posicao = 0;
    for (const Linha& l : ls) {
        // The name is trimmed and lowered to match `kCampos`, whose position is also the column
        // number.
        const int c = static_cast<int>(kCampos.indexOf(texto(l, "campo").trimmed().toLower()));
        if (c < 0)
            continue;
        // The place advances for known fields only, so an unknown one leaves no gap: `descricao`,
        // an unknown field and `repor` land at places 0 and 1. The column's current place is
        // looked up each time because earlier moves shift it.
        cabecalho->moveSection(cabecalho->visualIndex(c), posicao++);
        dbgrd3->setColumnHidden(c, false);
        // The width is given in characters: 20 at an average of 7 pixels makes 20 * 7 + 8 = 148.
        // Zero or less keeps the present width.
        if (const int largura = rowInt(l, "largura"); largura > 0)
            dbgrd3->setColumnWidth(c, largura * dbgrd3->fontMetrics().averageCharWidth() + 8);
        if (const QString titulo = texto(l, "campo_exibicao").trimmed(); !titulo.isEmpty())
            dbgrd3->horizontalHeaderItem(c)->setText(titulo);
        if (const QString mascara = texto(l, "mascara").trimmed(); !mascara.isEmpty())
            m_mascaras[c] = mascara;
    }
}

// Clears the picture first, so that each early return leaves an empty frame and not the previous
// product's photo.
void TfrmOrdem_Compra_Geracao2::atualiza_img()
{
    img1->clear();
    const int r = dbgrd3->currentRow();
    if (r < 0 || r >= dbgrd3->rowCount() || !m_s.pastaFotos)
        return;
    const int i = dbgrd3->item(r, CCodigo)->data(Qt::UserRole).toInt();
    if (i < 0 || i >= produtos.size())
        return;
    // A product may have several pictures; the one with the lowest `id_produto_imagem` is shown.
    const QString imagem = valor(*m_s.conexao,
                                 QStringLiteral("select imagem from produtos_imagem where id_produto = :p order by id_produto_imagem limit 1"),
                                 parametros({{"p", produtos[i].id_produto}}));
    if (imagem.isEmpty())
        return;
    QPixmap foto;
    // Folder and file name are joined without a separator, so the folder must already end in one.
    // A file that does not load leaves the frame empty.
    if (foto.load(m_s.pastaFotos() + imagem.trimmed()))
        img1->setPixmap(foto);
}

// Redraws the product grid from the visible items of `produtos`. It must be called after anything
// that adds, removes or reorders items, because the index kept in each row is valid only until
// then.
void TfrmOrdem_Compra_Geracao2::mostraProdutos()
{
    // Held until the rows are complete and the first one is current, so that the fill is not taken
    // for user edits and the picture is fetched once.
    m_preenchendo = true;
    m_calcula = false;
    dbgrd3->setRowCount(0);
    for (int i = 0; i < produtos.size(); ++i) {
        if (!produtos[i].visivel)
            continue;
        const int r = dbgrd3->rowCount();
        dbgrd3->insertRow(r);
        preencheLinha(dbgrd3, r, produtos[i], m_mascaras);
        // Comes after `preencheLinha`, which creates the item that carries the index and the memo
        // text.
        dbgrd3->item(r, CCodigo)->setData(Qt::UserRole, i);
        dbgrd3->item(r, CCodigo)->setData(Qt::UserRole + 1, produtos[i].aplicacao);
    }
    if (!m_layout) {
        dbgrd3->resizeColumnsToContents();
        dbgrd3->setColumnWidth(CDescricao, 240);
    }
    if (dbgrd3->rowCount() > 0 && dbgrd3->currentRow() < 0)
        dbgrd3->setCurrentCell(0, CCodigo); // a fresh list stands on its first product
    m_preenchendo = false;
    atualiza_img();
    m_calcula = true;
    calcula_total();
}

// Row i shows `marcas[i]`, and `btnVerItensClick` relies on that when it takes the grid's current
// row as an index.
void TfrmOrdem_Compra_Geracao2::mostraMarcas()
{
    dbgrd1->setRowCount(static_cast<int>(marcas.size()));
    for (int i = 0; i < marcas.size(); ++i) {
        dbgrd1->setItem(i, 0, new QTableWidgetItem(marcas[i].marca));
        dbgrd1->setItem(i, 1, new QTableWidgetItem(comMascara(marcas[i].qtde, m_mascaraQtd)));
        dbgrd1->setItem(i, 2, new QTableWidgetItem(comMascara(marcas[i].total, m_mascaraValor)));
    }
    calcula_total();
}

// Fills the shared total boxes for the open tab: visible products on the first, brands on the
// second, zero on the suppliers tab. Two decimals are used here whatever the column masks say.
void TfrmOrdem_Compra_Geracao2::calcula_total()
{
    Decimal valor;
    Decimal quantidade;
    if (pgc1->currentIndex() == 0) {
        std::tie(valor, quantidade) = totais(produtos);
    } else if (pgc1->currentIndex() == 1) {
        for (const MarcaReposicao& m : marcas) {
            valor += m.total;
            quantidade += m.qtde;
        }
    }
    medt1->setText(QStringLiteral("R$ ") + qtd(valor));
    medt2->setText(qtd(quantidade));
}

// Takes the item out of the list in memory; nothing is deleted from the database here.
void TfrmOrdem_Compra_Geracao2::btnDeletarClick()
{
    const int r = dbgrd3->currentRow();
    if (r < 0)
        return;
    if (m_s.dialogs->ask(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente deletar?"), MessageIcon::Question,
                         DialogButtons(DialogButton::Ok) | DialogButton::Cancel)
        != DialogButton::Ok)
        return;
    // Every later item moves down by one, so after removing index 4 the old 5 is 4. The redraw has
    // to follow at once, as the indexes stored in the grid are out of date.
    produtos.removeAt(dbgrd3->item(r, CCodigo)->data(Qt::UserRole).toInt());
    mostraProdutos();
}

void TfrmOrdem_Compra_Geracao2::btnZerarClick()
{
    // Hidden items keep their quantity and cost.
    for (ItemReposicao& i : produtos)
        if (i.visivel) {
            i.repor = 0;
            i.custo_total = 0;
        }
    mostraProdutos();
    // Must come after `mostraProdutos`, which writes the zero totals; the boxes end up blank
    // instead of showing them.
    medt1->clear();
    medt2->clear();
}

void TfrmOrdem_Compra_Geracao2::btnGerarOCClick()
{
    try {
        // The whole list is handed over, hidden items included, with supplier 0 when none is
        // chosen.
        const auto g = Reposicao(*m_s.conexao).preparaOrdem(produtos, dblkcbbFornecedor->currentData().toInt());
        // A message means no order window is opened; `informacao` decides whether it appears as a
        // plain notice or as an alert.
        if (!g.mensagem.isEmpty()) {
            if (g.informacao)
                m_s.dialogs->showMessage(g.mensagem);
            else
                m_s.dialogs->alert(QStringLiteral("Alerta"), g.mensagem);
            return;
        }
        // Reached only when the preparation returned without a message, so a refusal or an
        // exception leaves the minimums as they were read.
        for (ItemReposicao& i : produtos)
            i.estoque_minimo_lido = i.estoque_minimo;
        // With no function set, or when it returns null, no window opens. The order is loaded
        // before `exec`, which does not return until that window closes.
        if (TfrmOrdem_Compra* o = m_ordem ? m_ordem() : nullptr) {
            o->preparaOrdem(g.ordem, g.linhas);
            o->exec();
        }
    } catch (const std::exception& e) {
        m_s.dialogs->alert(QStringLiteral("Alerta"), QStringLiteral("Erro ao gerar OC ") + QString::fromUtf8(e.what()));
    }
}

void TfrmOrdem_Compra_Geracao2::btnVerItensClick()
{
    const int r = dbgrd1->currentRow();
    // Answers for the suppliers tab too, since the button, and Enter in its grid, lead here as
    // well.
    if (pgc1->currentIndex() != 1 || marcas.isEmpty()) {
        m_s.dialogs->showMessage(QStringLiteral("Nenhum produto para gerar OC"));
        return;
    }
    const FiltroReposicao f = filtro();
    if (const auto erro = validaPeriodo(f.de, f.ate)) {
        m_s.dialogs->alert(QStringLiteral("Alerta"), *erro);
        return;
    }
    // With no current row `r` is -1 and the first brand is taken. The list window gets the filter
    // as it stands now and the same way of reaching the order window.
    TfrmOrdem_Compra_Geracao_Produtos lista(m_s, f, marcas.value(std::max(0, r)).codigo_marca,
                                            dblkcbbFornecedor->currentData().toInt(), m_ordem, this);
    lista.exec();
}

void TfrmOrdem_Compra_Geracao2::btnImprimeClick()
{
    const bool produtosAba = pgc1->currentIndex() == 0;
    // Nothing is printed from the suppliers tab or for an empty list. A product list that has rows
    // is printed even when its totals are zero.
    if (pgc1->currentIndex() == 2 || (produtosAba && totais(produtos) == std::pair<Decimal, Decimal>{Decimal(), Decimal()} && produtos.isEmpty())
        || (!produtosAba && marcas.isEmpty()))
        return;
    try {
        const QString nome = produtosAba ? QStringLiteral("relatorio_compra") : QStringLiteral("relatorio_marca");
        const platform::report::TemplateLocator locator(m_s.pastaPrograma);
        auto modelo = platform::report::ReportTemplate::load(locator.choose(QStringLiteral("relatorios/personalizados/%1.fr3").arg(nome),
                                                                            QStringLiteral("relatorios/estoque/%1.fr3").arg(nome)));
        // The title line keeps the template's own text, the user's name after it.
        const auto* titulo = modelo.findObject(QStringLiteral("memo12"));
        // Copied before the template is moved into the report, as `titulo` points to an object
        // obtained from `modelo`.
        const QString tituloDoModelo = titulo ? titulo->text : QString();
        platform::report::Report r(std::move(modelo));
        std::unique_ptr<platform::report::MemoryDataSource> ds;
        if (produtosAba) {
            ds = fonteRelatorio(produtos);
        } else {
            ds = std::make_unique<platform::report::MemoryDataSource>(
                QStringList{QStringLiteral("marca"), QStringLiteral("total"), QStringLiteral("qtde"), QStringLiteral("codigo_marca")});
            // The values follow the order of the field names given just above.
            for (const MarcaReposicao& m : marcas)
                ds->addRow({m.marca, QVariant::fromValue(m.total), QVariant::fromValue(m.qtde), m.codigo_marca});
        }
        // The report gets a bare pointer while `ds` keeps ownership, so `ds` has to live until the
        // preview returns.
        r.setDataSource(QStringLiteral("frxDBRelatorios"), ds.get());
        const FiltroReposicao f = filtro();
        if (produtosAba) {
            r.setText(QStringLiteral("memo25"), QStringLiteral("Tipo: ") + f.regra + QStringLiteral(" Mostrando: ") + f.mostrar
                                                    + QStringLiteral(" De ") + dtp1->text() + QStringLiteral(" até ") + dtp2->text());
            // `daysTo` counts the days between the dates and not both ends: 1 March to 31 March
            // prints 30.
            r.setText(QStringLiteral("memo15"), QStringLiteral("Saída ") + QString::number(f.de.daysTo(f.ate)) + QStringLiteral(" dias"));
        }
        r.setText(QStringLiteral("memo5"), valor(*m_s.conexao, QStringLiteral("select fantasia from empresa limit 1")));
        r.setText(QStringLiteral("memo12"), tituloDoModelo + QStringLiteral(" - Usuário: ") + (m_s.usuario ? m_s.usuario() : QString()));
        // Without a preview function the report is prepared but not shown.
        if (m_s.previa)
            m_s.previa(r, this);
    } catch (const std::exception& e) {
        m_s.dialogs->alert(QStringLiteral("Alerta"), QString::fromUtf8(e.what()));
    }
}

} // namespace kiv::purchasing::pedidos::ui
