/*
 * Shows the stock movements of one product with opening balance, entries, exits and final balance,
 * and prints them. The product comes from the current row of the product look-up, either when this
 * window opens while the look-up is visible or through the choose button. Both ways lead to
 * atualiza, which loads the movements into `historico` and fills the grid and the boxes. Printing
 * builds its dataset from that same member, so it stays disabled until a product has been loaded.
 */
#include "registers/estoque/ui/TfrmHistorico_Movimentacao.h"

#include "platform/report/MemoryDataSource.h"
#include "platform/report/Report.h"
#include "platform/ui/Controls.h"
#include "platform/ui/TypedWindow.h"
#include "platform/ui/UnhandledError.h"
#include "registers/estoque/ui/RelatorioEstoqueUi.h"
#include "registers/estoque/ui/UiEstoque.h"
#include "shell/Tdmgeral.h"
#include "registers/produtos/ui/TfrmConsulta_Produtos.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kiv::registers::estoque::ui {

using namespace platform::ui;

namespace {

// Fifteen headers, matched by position with the cell list built in atualiza; the grid takes its
// column count from here, so both lists have to change together.
const QStringList kTitulos{QStringLiteral("Data"), QStringLiteral("Dcto"), QStringLiteral("Saldo Ant"), QStringLiteral("Qtde"),
                           QStringLiteral("Saldo Final"), QStringLiteral("Tipo Movimento"), QStringLiteral("Pr Venda"),
                           QStringLiteral("Pr Custo"), QStringLiteral("Preço Real"), QStringLiteral("Pr Custo Real"),
                           QStringLiteral("Cliente"), QStringLiteral("Fornecedor"), QStringLiteral("Vendedor"),
                           QStringLiteral("Usuário"), QStringLiteral("Hora")};

// The boxes only display values set by code, hence read-only; the user changes the product through
// the look-up instead.
QLineEdit* caixa(QWidget* pai, const char* nome)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setReadOnly(true);
    return e;
}

// A missing price stays blank, which keeps it apart from a real price of zero, shown with two
// decimals.
QString opcional(const std::optional<Decimal>& d)
{
    return d ? d->format(u"#,##0.00") : QString();
}

} // namespace

TfrmHistorico_Movimentacao::TfrmHistorico_Movimentacao(shell::ui::CadastroContext contexto, QString pastaPrograma,
                                                       QWidget* parent)
    : BaseWindow(parent), m_ctx(std::move(contexto)), m_pasta(std::move(pastaPrograma))
{
    setObjectName(QStringLiteral("frmHistorico_Movimentacao"));
    setWindowTitle(QStringLiteral("Historico de Movimentações"));
    setFont(uiFont(QStringLiteral("Tahoma"), 12));
    resize(1000, 600);
    auto* layout = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    edtCodigo = caixa(this, "edtCodigo");
    edtDescricao = caixa(this, "edtDescricao");
    edtMarca = caixa(this, "edtMarca");
    edtEstoque = caixa(this, "edtEstoque");
    auto* ft = new QFormLayout;
    ft->addRow(QStringLiteral("Código"), edtCodigo);
    ft->addRow(QStringLiteral("Descrição"), edtDescricao);
    auto* ft2 = new QFormLayout;
    ft2->addRow(QStringLiteral("Marca"), edtMarca);
    ft2->addRow(QStringLiteral("Estoque Atual"), edtEstoque);
    topo->addLayout(ft, 2);
    topo->addLayout(ft2, 1);
    btn1 = botao(this, "btn1", QStringLiteral("Escolher produto"));
    topo->addWidget(btn1, 0, Qt::AlignBottom);
    layout->addLayout(topo);
    dbgrd1 = new QTableWidget(0, static_cast<int>(kTitulos.size()), this);
    dbgrd1->setObjectName(QStringLiteral("dbgrd1"));
    dbgrd1->setHorizontalHeaderLabels(kTitulos);
    dbgrd1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgrd1->verticalHeader()->hide();
    layout->addWidget(dbgrd1, 1);
    auto* resumo = new QGroupBox(QStringLiteral("Resumo"), this);
    auto* lr = new QHBoxLayout(resumo);
    edtSaldoAnterior = caixa(resumo, "edtSaldoAnterior");
    edtEntradas = caixa(resumo, "edtEntradas");
    edtSaidas = caixa(resumo, "edtSaidas");
    edtSaldoFinal = caixa(resumo, "edtSaldoFinal");
    auto* fr = new QFormLayout;
    fr->addRow(QStringLiteral("Saldo anterior"), edtSaldoAnterior);
    fr->addRow(QStringLiteral("Entradas"), edtEntradas);
    auto* fr2 = new QFormLayout;
    fr2->addRow(QStringLiteral("Saídas"), edtSaidas);
    fr2->addRow(QStringLiteral("Saldo Final"), edtSaldoFinal);
    lr->addLayout(fr);
    lr->addLayout(fr2);
    layout->addWidget(resumo);
    auto* b = new QHBoxLayout;
    btnReimprime = botao(this, "btnReimprime", QStringLiteral("Imprimir"));
    btnSair = botao(this, "btnSair", QStringLiteral("&Fechar"));
    b->addWidget(btnReimprime);
    b->addStretch(1);
    b->addWidget(btnSair);
    layout->addLayout(b);
    connect(btn1, &QPushButton::clicked, this, [this] { guarded(this, [this] { btn1Click(); }); });
    connect(btnReimprime, &QPushButton::clicked, this, [this] { guarded(this, [this] { btnReimprimeClick(); }); });
    connect(btnSair, &QPushButton::clicked, this, [this] { close(); });
    setKeyPreview(true);
}

TfrmHistorico_Movimentacao::~TfrmHistorico_Movimentacao() = default;

// Escape closes at once, without a question, as nothing can be edited here.
bool TfrmHistorico_Movimentacao::onKeyDown(QKeyEvent& event)
{
    if (event.key() == Qt::Key_Escape) {
        close();
        return true;
    }
    return false;
}

namespace {

// The product of the look-up's current row, with the row's stock as the current stock.
std::optional<TfrmHistorico_Movimentacao::Produto> daConsulta(const produtos::ui::TfrmConsulta_Produtos& consulta)
{
    // No current row, as with an empty search, gives no product, and the callers have to test for
    // that.
    const auto linha = consulta.linhaAtual();
    if (!linha)
        return std::nullopt;
    TfrmHistorico_Movimentacao::Produto p;
    p.idProduto = linha->idProduto;
    p.codigoMarca = linha->codigoMarca;
    p.codigo = linha->codigoProduto;
    p.descricao = linha->descricao;
    p.marca = linha->marca;
    // The stock is read from the look-up's dataset and not from `linha`, so it belongs to the same
    // product only while the dataset stands on that row.
    p.estoque = consulta.cdsPesquisa_Produto.fieldByName(QStringLiteral("estoque")).asDecimal();
    return p;
}

} // namespace

// Fetches the look-up window by class name. The result may be null, for instance when the context
// has no `janela` function, so each caller checks it before use.
produtos::ui::TfrmConsulta_Produtos* TfrmHistorico_Movimentacao::consulta() const
{
    return platform::ui::windowAs<produtos::ui::TfrmConsulta_Produtos>(m_ctx.janela ? m_ctx.janela(QStringLiteral("TfrmConsulta_Produtos"))
                                                                       : nullptr);
}

void TfrmHistorico_Movimentacao::FormShow()
{
    // Denied access ends the method here, before any product data is read or shown.
    if (acessoNegado(m_ctx, *this, QStringLiteral("E0500")))
        return;
    // Wipes what an earlier showing left in the boxes, the stored history and the grid, so that
    // opening without a product gives an empty window.
    for (auto* e : {edtCodigo, edtDescricao, edtMarca, edtEstoque, edtSaldoAnterior, edtEntradas, edtSaldoFinal, edtSaidas})
        e->clear();
    historico = {};
    dbgrd1->setRowCount(0);
    // Turned on again at the end of atualiza; until then there are no movements to print.
    btnReimprime->setEnabled(false);
    // Opened from the look-up's "Histórico": its current row is the product.
    if (auto* c = consulta(); c && c->isVisible())
        if (const auto p = daConsulta(*c))
            atualiza(*p);
}

// Loads one product's movements and refreshes everything on screen from them. `historico` is
// replaced as a whole, and the later print relies on it matching the product named in the boxes.
void TfrmHistorico_Movimentacao::atualiza(const Produto& p)
{
    edtCodigo->setText(p.codigo);
    edtDescricao->setText(p.descricao);
    edtMarca->setText(p.marca);
    // The look-up's stock figure goes in with the product and brand keys; the balances displayed
    // below are read back from the result.
    historico = carregaHistorico(m_ctx.dmgeral.UniConnection1, p.idProduto, p.codigoMarca, p.estoque);
    const QString mascara = leEmpresaRelatorio(m_ctx.dmgeral.UniConnection1).mascaraQtd;
    // Quantities and summary boxes use the company's mask, or three decimals if it is empty. The
    // lambda refers to `mascara`, so that local has to outlive its calls.
    const auto qtd = [&mascara](const Decimal& d) { return d.format(mascara.isEmpty() ? QStringView(u"#,##0.000") : QStringView(mascara)); };
    // The rows must exist before setItem is called, because the table does not grow by itself.
    dbgrd1->setRowCount(static_cast<int>(historico.linhas.size()));
    for (int i = 0; i < static_cast<int>(historico.linhas.size()); ++i) {
        const auto& l = historico.linhas[static_cast<size_t>(i)];
        // The order follows kTitulos. The two balances of a row have fixed two decimals, while the
        // moved quantity follows the mask, so one row can show differing precision.
        const QStringList c{l.data.toString(QStringLiteral("dd/MM/yyyy")), l.documento, l.saldoAnterior.format(u"#,##0.00"),
                            qtd(l.qtde), l.saldoFinal.format(u"#,##0.00"), l.cfop, opcional(l.preco), opcional(l.custo),
                            opcional(l.precoReal), opcional(l.custoReal), l.cliente, l.fornecedor, l.vendedor, l.usuario,
                            l.hora.toString(QStringLiteral("HH:mm:ss"))};
        for (int k = 0; k < c.size(); ++k)
            dbgrd1->setItem(i, k, new QTableWidgetItem(c[k]));
    }
    // Current stock and final balance are filled from the same value, so the two boxes agree after
    // each load.
    edtEstoque->setText(qtd(historico.saldoFinal));
    edtSaldoAnterior->setText(qtd(historico.saldoAnterior));
    edtEntradas->setText(qtd(historico.entradas));
    edtSaidas->setText(qtd(historico.saidas));
    edtSaldoFinal->setText(qtd(historico.saldoFinal));
    btnReimprime->setEnabled(true);
    // Moves to the last row, the end of the list: with 40 movements, row index 39. The test avoids
    // index -1 when the product has none.
    if (dbgrd1->rowCount() > 0)
        dbgrd1->setCurrentCell(dbgrd1->rowCount() - 1, 0);
}

void TfrmHistorico_Movimentacao::btn1Click()
{
    auto* c = consulta();
    if (!c)
        return;
    // A look-up already on screen is not opened again; its current row is taken directly.
    // Otherwise it runs modally, and since its result is ignored, the row that is current on
    // closing decides.
    if (!c->isVisible())
        (void)c->showModal();
    if (const auto p = daConsulta(*c))
        atualiza(*p);
    else
        for (auto* e : {edtCodigo, edtDescricao, edtMarca})
            e->clear();
}

// Prints the movements already in memory, without querying them again, so the paper agrees with
// the grid. Just the company name is read fresh from the database.
void TfrmHistorico_Movimentacao::btnReimprimeClick()
{
    DadosRelatorio d;
    d.alias = QStringLiteral("frxDBRelatorios");
    // Eleven fields, in an order of their own that differs from the grid's; the values added below
    // follow it by position.
    d.dados = std::make_shared<platform::report::MemoryDataSource>(QStringList{
        QStringLiteral("data"), QStringLiteral("Documento"), QStringLiteral("cliente"), QStringLiteral("CFOP"),
        QStringLiteral("preco"), QStringLiteral("SaldoAnterior"), QStringLiteral("fornecedor"), QStringLiteral("vendedor"),
        QStringLiteral("usuario"), QStringLiteral("qtde"), QStringLiteral("SaldoFinal")});
    // The price column falls back on the cost: a movement with no sale price and a cost of 7.50
    // prints 7.50, and one with neither prints an empty value.
    for (const auto& l : historico.linhas)
        d.dados->addRow({l.data, l.documento, l.cliente, l.cfop,
                         l.preco ? QVariant::fromValue(*l.preco) : (l.custo ? QVariant::fromValue(*l.custo) : QVariant()),
                         QVariant::fromValue(l.saldoAnterior), l.fornecedor, l.vendedor, l.usuario,
                         QVariant::fromValue(l.qtde), QVariant::fromValue(l.saldoFinal)});
    // Texts are keyed by the layout's object names, and montaRelatorio skips those a layout does
    // not have. It also gives memo12 automatic width, which suits the long title.
    d.textos.insert(QStringLiteral("memo5"), leEmpresaRelatorio(m_ctx.dmgeral.UniConnection1).fantasia);
    d.textos.insert(QStringLiteral("memo12"), QStringLiteral("RELAÇÃO DE HISTORICO DE MOVIMENTOS DE ESTOQUE"));
    // The report borrows the dataset held by `d`. Declared after `d`, it is destroyed first, so
    // the data stays valid for as long as the report is shown.
    auto report = montaRelatorio(d, localizaModelo(m_pasta, QStringLiteral("historico_movimentacao.fr3")));
    mostraRelatorio(report, this, mostra);
}

} // namespace kiv::registers::estoque::ui
