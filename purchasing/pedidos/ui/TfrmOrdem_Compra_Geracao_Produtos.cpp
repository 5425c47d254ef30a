// The brand item list of the replenishment window: the products of one brand, their quantities to order and the
// purchase order made from them.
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

#include <algorithm>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kiv::purchasing::pedidos::ui {

using namespace detalhe;
using namespace geracao;
using platform::ui::DialogButton;
using platform::ui::DialogButtons;
using platform::ui::MessageIcon;

namespace {

// The brand item list's fixed columns; only "Repor" is typed into.
const QStringList kTitulosMarca{QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Marca"), QStringLiteral("Local"),
                                QStringLiteral("Un"), QStringLiteral("Estoque"), QStringLiteral("Est. Min."), QStringLiteral("Repor"),
                                QStringLiteral("Sugerida"), QStringLiteral("Qtde Apur NN dias"), QStringLiteral("Pr. Custo"), QString(),
                                QStringLiteral("Dt Últ Compra"), QStringLiteral("Qtde Últ Compra"), QStringLiteral("Fornec Últ Compra"),
                                QStringLiteral("Em Compra")};
// These values are the positions in kTitulosMarca and in the text list that mostra builds for a
// row, so a column is added or moved in all three together. mostra also treats MEstoque (5) to
// MVenda (11) as one unbroken block of numbers.
enum { MCodigo, MDescricao, MMarca, MLocal, MUn, MEstoque, MMinimo, MRepor, MSugerida, MQtde, MCusto, MVenda, MDataUltima,
       MQtdeUltima, MFornecedor, MEmCompra };

} // namespace

// Loads the brand's items while the window is being built, so the list is filled before it is
// shown. The database is reached through m_s because servicos has already been moved into it.
// m_filtro is kept for the report's texts and m_fornecedor for the order, while codigoMarca serves
// this one load.
TfrmOrdem_Compra_Geracao_Produtos::TfrmOrdem_Compra_Geracao_Produtos(ServicosPedidos servicos, FiltroReposicao filtro,
                                                                     int codigoMarca, int fornecedor,
                                                                     std::function<TfrmOrdem_Compra*()> ordem, QWidget* parent)
    : QDialog(parent), m_s(std::move(servicos)), m_filtro(std::move(filtro)), m_fornecedor(fornecedor), m_ordem(std::move(ordem))
{
    setObjectName(QStringLiteral("TfrmOrdem_Compra_Geracao_Produtos"));
    setWindowTitle(QStringLiteral("Ordem Compra Geraçao Produtos"));
    resize(1180, 600);
    auto* l = new QVBoxLayout(this);
    auto* meio = new QHBoxLayout;
    grdItens = new QTableWidget(0, static_cast<int>(kTitulosMarca.size()));
    grdItens->setObjectName(QStringLiteral("dbgrd1"));
    grdItens->setHorizontalHeaderLabels(kTitulosMarca);
    grdItens->verticalHeader()->hide();
    grdItens->setWordWrap(false);
    grdItens->setAlternatingRowColors(true);
    grdItens->setStyleSheet(QStringLiteral("QTableWidget { alternate-background-color: #F3F2F1; background: white; }"));
    meio->addWidget(grdItens, 1);
    meio->addLayout(painelProduto(img1, mmoAplicacao));
    l->addLayout(meio, 1);
    auto* rodape = new QHBoxLayout;
    totais(*rodape, medt1, medt2);
    rodape->addStretch();
    btn4 = new QPushButton(QStringLiteral("Imprime"));
    btn5 = new QPushButton(QStringLiteral("Gerar OC"));
    btn6 = new QPushButton(QStringLiteral("Sair"));
    btn7 = new QPushButton(QStringLiteral("Deletar Item"));
    btn8 = new QPushButton(QStringLiteral("Zerar Reposição"));
    for (QPushButton* b : {btn4, btn5, btn6, btn7, btn8}) {
        b->setAutoDefault(false);
        rodape->addWidget(b);
    }
    l->addLayout(rodape);
    connect(btn4, &QPushButton::clicked, this, &TfrmOrdem_Compra_Geracao_Produtos::btnImprimeClick);
    connect(btn5, &QPushButton::clicked, this, &TfrmOrdem_Compra_Geracao_Produtos::btnGerarOCClick);
    connect(btn6, &QPushButton::clicked, this, &QDialog::reject);
    connect(btn7, &QPushButton::clicked, this, &TfrmOrdem_Compra_Geracao_Produtos::btnDeletarClick);
    connect(btn8, &QPushButton::clicked, this, &TfrmOrdem_Compra_Geracao_Produtos::btnZerarClick);
    // The picture costs a query and a file read and is loaded on a click. The text is already in
    // the item and follows the current cell, by keyboard as well; row -1, with nothing current,
    // empties it.
    connect(grdItens, &QTableWidget::cellClicked, this, [this] { atualiza_img(); });
    connect(grdItens, &QTableWidget::currentCellChanged, this, [this](int r) {
        const int i = indice(r);
        mmoAplicacao->setPlainText(i >= 0 ? itens[i].aplicacao : QString());
    });
    // Takes a typed quantity into the item, because totals, report and order read itens and not
    // the grid. The cost follows the quantity: 3 typed at a cost price of 12.50 gives a
    // custo_total of 37.50, and a typed word sets both to 0.
    connect(grdItens, &QTableWidget::cellChanged, this, [this](int r, int c) {
        const int i = indice(r);
        if (m_preenchendo || c != MRepor || i < 0)
            return;
        itens[i].repor = celula(grdItens->item(r, c)->text());
        itens[i].custo_total = itens[i].repor * itens[i].preco_custo;
        if (m_calcula)
            calcula_total();
    });
    // The masks must be there before mostra, which formats the cells with them.
    std::tie(m_mascaraQtd, m_mascaraValor) = mascarasDaEmpresa(*m_s.conexao);
    m_calcula = false;
    itens = Reposicao(*m_s.conexao).itensDaMarca(m_filtro, codigoMarca);
    mostra();
    m_calcula = true;
    calcula_total();
    if (grdItens->rowCount() > 0)
        grdItens->setCurrentCell(0, MCodigo);
    // setCurrentCell brings the text but not the picture, so the first row's picture is asked for
    // here. With an empty list this just leaves the picture box clear.
    atualiza_img();
}

// Turns a grid row into an index of itens, or -1 when there is no such row. The two differ as soon
// as an item is hidden, so a row number must not be used on itens directly.
int TfrmOrdem_Compra_Geracao_Produtos::indice(int linha) const
{
    const QTableWidgetItem* item = linha >= 0 && linha < grdItens->rowCount() ? grdItens->item(linha, MCodigo) : nullptr;
    return item ? item->data(Qt::UserRole).toInt() : -1;
}

// Rebuilds the grid from itens. It has to run after each change in the list's length or order,
// since the indexes kept in the rows are positions in itens. With item 1 hidden out of 0, 1 and 2,
// the grid has two rows, and row 1 carries index 2.
void TfrmOrdem_Compra_Geracao_Produtos::mostra()
{
    // Setting a cell fires cellChanged, and the row's index is stored only after its cells are in.
    // Without this flag the "Repor" cell of a row being filled would resolve to index 0 and
    // overwrite the first item's quantity.
    m_preenchendo = true;
    grdItens->setRowCount(0);
    for (int i = 0; i < itens.size(); ++i) {
        const ItemReposicao& p = itens[i];
        if (!p.visivel)
            continue;
        const int r = grdItens->rowCount();
        grdItens->insertRow(r);
        const QString q = m_mascaraQtd;
        const QStringList t{p.codigo_produto,
                            p.descricao,
                            p.marca,
                            p.local,
                            p.unidade_entrada,
                            comMascara(p.estoque, q),
                            comMascara(p.estoque_minimo, q),
                            comMascara(p.repor, q),
                            comMascara(p.sugerida, q),
                            comMascara(p.qtde, q),
                            comMascara(p.preco_custo, m_mascaraValor),
                            comMascara(p.preco_venda, m_mascaraValor),
                            p.data_ult_compra.toString(QStringLiteral("dd/MM/yyyy")),
                            comMascara(p.qtde_ult_compra, q),
                            p.fornecedor_ult_compra,
                            comMascara(p.em_compra, q)};
        for (int c = 0; c < t.size(); ++c) {
            auto* item = new QTableWidgetItem(t[c]);
            // Numbers are aligned right: the block from stock to sale price, and the two
            // quantities that stand after it.
            if ((c >= MEstoque && c <= MVenda) || c == MQtdeUltima || c == MEmCompra)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (c != MRepor)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            grdItens->setItem(r, c, item);
        }
        grdItens->item(r, MCodigo)->setData(Qt::UserRole, i);
    }
    m_preenchendo = false;
}

// Sums the list anew instead of adjusting the old figures. The boxes have fixed formats with two
// places, whatever masks the company uses in the grid.
void TfrmOrdem_Compra_Geracao_Produtos::calcula_total()
{
    const auto [valor, quantidade] = totais(itens);
    medt1->setText(valor.format(u"R$ #,##0.00"));
    medt2->setText(quantidade.format(u"#,##0.00"));
}

// Clears the box first, so that the previous product's picture does not stay when there is no row,
// no photo folder, no image record or no loadable file. A product with several images shows the
// one with the lowest id_produto_imagem.
void TfrmOrdem_Compra_Geracao_Produtos::atualiza_img()
{
    img1->clear();
    const int i = indice(grdItens->currentRow());
    if (i < 0 || !m_s.pastaFotos)
        return;
    const QString imagem = valor(*m_s.conexao,
                                 QStringLiteral("select imagem from produtos_imagem where id_produto = :p order by id_produto_imagem limit 1"),
                                 parametros({{"p", itens[i].id_produto}}));
    QPixmap foto;
    if (!imagem.isEmpty() && foto.load(m_s.pastaFotos() + imagem.trimmed()))
        img1->setPixmap(foto);
}

void TfrmOrdem_Compra_Geracao_Produtos::btnDeletarClick()
{
    const int i = indice(grdItens->currentRow());
    if (m_s.dialogs->ask(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente deletar?"), MessageIcon::Question,
                         DialogButtons(DialogButton::Ok) | DialogButton::Cancel)
            != DialogButton::Ok
        || i < 0)
        return;
    // Takes the item out of the list in memory; no database call is made here. The items behind it
    // move down one place: after item 2 goes, the old item 3 is item 2. The rows still hold the
    // old indexes until mostra has run.
    itens.removeAt(i);
    mostra();
    calcula_total();
    if (grdItens->rowCount() > 0)
        grdItens->setCurrentCell(0, MCodigo);
}

// Sets the visible items' quantities and costs to zero and leaves the hidden ones as they are. The
// total boxes are emptied rather than set to a formatted zero, and the next quantity typed fills
// them again through the cellChanged handler.
void TfrmOrdem_Compra_Geracao_Produtos::btnZerarClick()
{
    m_calcula = false;
    for (ItemReposicao& i : itens)
        if (i.visivel) {
            i.repor = 0;
            i.custo_total = 0;
        }
    mostra();
    m_calcula = true;
    medt1->clear();
    medt2->clear();
}

// The standard list template only: this list has no customised variant.
void TfrmOrdem_Compra_Geracao_Produtos::btnImprimeClick()
{
    // True for an empty list as well as for one whose items are all hidden, so neither reaches the
    // report.
    if (std::none_of(itens.cbegin(), itens.cend(), [](const ItemReposicao& i) { return i.visivel; }))
        return;
    try {
        const platform::report::TemplateLocator locator(m_s.pastaPrograma);
        auto modelo = platform::report::ReportTemplate::load(locator.choose(QString(), QStringLiteral("relatorios/estoque/relatorio_compra.fr3")));
        // The title is copied out before the template is moved into the report, because titulo
        // points into modelo. It is needed below, where the user's name is appended to it.
        const auto* titulo = modelo.findObject(QStringLiteral("memo12"));
        const QString tituloDoModelo = titulo ? titulo->text : QString();
        platform::report::Report r(std::move(modelo));
        // The report is handed a bare pointer, so ds has to stay alive until the preview has
        // returned.
        const auto ds = fonteRelatorio(itens);
        r.setDataSource(QStringLiteral("frxDBRelatorios"), ds.get());
        const QString de = m_filtro.de.toString(QStringLiteral("dd/MM/yyyy"));
        const QString ate = m_filtro.ate.toString(QStringLiteral("dd/MM/yyyy"));
        r.setText(QStringLiteral("memo25"), QStringLiteral("Tipo: ") + m_filtro.regra + QStringLiteral(" Mostrando: ") + m_filtro.mostrar
                                                + QStringLiteral(" De ") + de + QStringLiteral(" até ") + ate);
        // daysTo counts the steps between the two dates and not both ends: from 1 to 31 March it
        // prints 30 days.
        r.setText(QStringLiteral("memo15"), QStringLiteral("Saída ") + QString::number(m_filtro.de.daysTo(m_filtro.ate)) + QStringLiteral(" dias"));
        r.setText(QStringLiteral("memo5"), valor(*m_s.conexao, QStringLiteral("select fantasia from empresa limit 1")));
        r.setText(QStringLiteral("memo12"), tituloDoModelo + QStringLiteral(" - Usuário: ") + (m_s.usuario ? m_s.usuario() : QString()));
        if (m_s.previa)
            m_s.previa(r, this);
    } catch (const std::exception& e) {
        m_s.dialogs->alert(QStringLiteral("Alerta"), QString::fromUtf8(e.what()));
    }
}

// Passes the whole list, hidden items included, to gravaOrdemDaMarca. A message in the result ends
// the action, shown plainly or as an alert depending on informacao. With no message the purchase
// order window from m_ordem is run modally; if the function is unset or returns null, nothing
// opens. This list stays open afterwards.
void TfrmOrdem_Compra_Geracao_Produtos::btnGerarOCClick()
{
    const auto g = Reposicao(*m_s.conexao).gravaOrdemDaMarca(itens, m_fornecedor);
    if (!g.mensagem.isEmpty()) {
        if (g.informacao)
            m_s.dialogs->showMessage(g.mensagem);
        else
            m_s.dialogs->alert(QStringLiteral("Alerta"), g.mensagem);
        return;
    }
    if (TfrmOrdem_Compra* o = m_ordem ? m_ordem() : nullptr)
        o->exec();
}

} // namespace kiv::purchasing::pedidos::ui
