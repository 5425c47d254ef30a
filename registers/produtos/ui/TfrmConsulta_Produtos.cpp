/*
 * Searches products by many filters, shows the result in a grid with a detail panel below, and
 * hands the current row to an opener or to other windows. A search runs in two ways: typing in the
 * description sends an asynchronous query for about a screenful of rows with some of the columns,
 * while Enter or the button runs the full query in pesquisa. Both fill cdsPesquisa_Produto, whose
 * scroll event drives the panel. After a typed search m_parcial is set, and completaLinha must
 * fill the current row before code reads columns that the layout may not have asked for.
 */
#include "registers/produtos/ui/TfrmConsulta_Produtos.h"

#include "platform/ui/Controls.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Edit.h"
#include "platform/ui/TypedWindow.h"
#include "platform/ui/UnhandledError.h"
#include "registers/produtos/FichaEstoque.h"
#include "registers/produtos/Similares.h"
#include "registers/produtos/ui/TfrmConversoes.h"
#include "registers/produtos/ui/TfrmEm_compra.h"
#include "shell/Globals.h"
#include "shell/MenuPrincipal.h"
#include "shell/Tdmgeral.h"
#include "shell/ui/JanelaConsulta.h"
#include "shell/ui/JanelaRegistrada.h"
#include "shell/ui/Telas.h"
#include "shell/ui/TemPermissao.h"
#include "shell/ui/TfrmLoading.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kiv::registers::produtos::ui {

using namespace platform::ui;
using platform::db::FieldType;
using platform::db::Params;
using platform::db::Repeat;

// The tests run in order of priority, so a status of ENTRADA or DIVERGENTE gives green even at
// zero stock. Next comes stock at or below zero, then stock at or below the minimum. With a
// minimum of 5, a stock of 5 is yellow, 6 is normal and 0 is red; with a minimum of 0 yellow
// cannot occur, because red has already taken those values.
CorLinha corLinhaPesquisa(const Decimal& estoque, const Decimal& estMinimo, const QString& status)
{
    const QString s = status.trimmed();
    if (s == QLatin1String("ENTRADA") || s == QLatin1String("DIVERGENTE"))
        return CorLinha::Verde;
    if (estoque <= Decimal(0))
        return CorLinha::Vermelho;
    if (estoque <= estMinimo)
        return CorLinha::Amarelo;
    return CorLinha::Normal;
}

namespace {

const QString kVenda = QStringLiteral("PRODUTOS_VENDA");

// Re-enables what the search disabled, also when it raises.
class Desabilitado {
public:
    // The widget must outlive this object, since the destructor enables it whatever its state was
    // before. Copying is deleted because the first copy to go would enable the widget while the
    // search still runs.
    explicit Desabilitado(QWidget* w) : m_w(w) { m_w->setEnabled(false); }
    ~Desabilitado() { m_w->setEnabled(true); }
    Desabilitado(const Desabilitado&) = delete;
    Desabilitado& operator=(const Desabilitado&) = delete;

private:
    QWidget* m_w;
};

// 0 stands for no choice, both for an empty combo and for item data that is not a number. The
// group change handlers rely on this to tell a cleared combo from a chosen one.
int chave(const QComboBox* c)
{
    return c->currentIndex() >= 0 ? c->currentData().toInt() : 0;
}

// A picture mark for the photo-count column.
QPixmap marcaFoto()
{
    QPixmap pm(14, 12);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x1e, 0x6f, 0xb8), 1.2));
    p.drawRoundedRect(QRectF(0.5, 2.5, 13, 9), 1.5, 1.5);
    p.drawEllipse(QPointF(7, 7), 2.4, 2.4);
    p.drawRect(QRectF(3, 0.5, 4, 2));
    return pm;
}

} // namespace

// The lookup queries only receive their SQL here; FormShow opens them, so each show reads the
// groups and brands afresh. The order matters in the body: the in-memory datasets get their fields
// before createDataset, and buildUi comes after both because it sets display formats on those
// fields.
TfrmConsulta_Produtos::TfrmConsulta_Produtos(shell::ui::CadastroContext context, ServicosConsultaProdutos servicos,
                                             QWidget* parent)
    : BaseWindow(parent),
      qryPesquisa_Produto(context.dmgeral.UniConnection1),
      qryGrupo1(context.dmgeral.UniConnection1, QStringLiteral("select * from nivel_grupo1 order by grupo1")),
      qryGrupo2(context.dmgeral.UniConnection1, QStringLiteral("select * from nivel_grupo2 order by grupo2")),
      qryGrupo3(context.dmgeral.UniConnection1, QStringLiteral("select * from nivel_grupo3 order by grupo3")),
      qryMarca(context.dmgeral.UniConnection1,
               QStringLiteral("select * from marca where ativo = 'SIM' order by marca")),
      m_context(std::move(context)),
      m_servicos(std::move(servicos))
{
    // A permission check supplied by the context wins; otherwise one is built on the permission
    // query of the data module.
    if (!m_context.tem_permissao)
        m_context.tem_permissao = shell::ui::permissaoDe(m_context.dmgeral.qryPermissao);
    qryPesquisa_Produto.setName(QStringLiteral("qryPesquisa_Produto"));
    qryPesquisa_Produto.setReadOnly(true);
    cdsPesquisa_Produto.setName(QStringLiteral("cdsPesquisa_Produto"));
    cdsSimilares.setName(QStringLiteral("cdsSimilares"));
    for (const char* nome : {"marca", "codigo", "codigo_original"})
        cdsSimilares.addField(QString::fromLatin1(nome), FieldType::String, 40);
    for (const char* nome : {"estoque", "preco_custo", "preco_varejo", "preco_liquido_varejo", "qtde_desconto",
                             "preco_atacado", "preco_liquido_atacado"})
        cdsSimilares.addField(QString::fromLatin1(nome), FieldType::Decimal, 4);
    cdsFornecedores.setName(QStringLiteral("cdsFornecedores"));
    cdsFornecedores.addField(QStringLiteral("codigo_prod_fornec"), FieldType::String, 20)
        .setDisplayLabel(QStringLiteral("Cod. no Fornecedor"));
    // These two datasets have no query behind them. They are created empty here, and from then on
    // they are only emptied and appended to, so the grids keep their columns while no product is
    // current.
    cdsSimilares.createDataset();
    cdsFornecedores.createDataset();
    cdsPesquisa_Produto.onAfterScroll = [this](platform::db::Dataset&) { cdsPesquisa_ProdutoAfterScroll(); };
    tmrDetalhe.setInterval(300);
    // Fires once the typing has paused for 300 ms. It stops itself first, so it runs once for each
    // wait, and resets m_idDetalhe so that the scroll handler does not take the product as already
    // shown. By then m_adiaDetalhe is false again, so the handler reads the detail at once.
    tmrDetalhe.onTimer = [this] {
        tmrDetalhe.setEnabled(false);
        m_idDetalhe = -1;
        cdsPesquisa_ProdutoAfterScroll();
    };
    buildUi();
    setKeyPreview(true);
    setEnterAsTab(true);
}

TfrmConsulta_Produtos::~TfrmConsulta_Produtos()
{
    // The callback of a running asynchronous search captures this window, so the search is
    // cancelled before the members go away.
    if (m_emVoo)
        m_context.dmgeral.UniConnection1.cancelAsync();
    // Both hooks capture this as well and are dropped here, so neither can run while the members
    // are being destroyed.
    cdsPesquisa_Produto.onAfterScroll = nullptr;
    tmrDetalhe.onTimer = nullptr;
}

// Creates the widgets first and connects them at the end, because the handlers use controls from
// several parts of the window. The object names equal the member names, so a control can be found
// by the same name in both places.
void TfrmConsulta_Produtos::buildUi()
{
    const shell::ui::MolduraConsulta moldura = shell::ui::montaMolduraConsulta(
        *this, QStringLiteral("frmConsulta_Produtos"), QStringLiteral("Consulta Produtos"), 1000, 700);
    QVBoxLayout* layout = moldura.layout;
    QGroupBox* box = moldura.box;
    QGridLayout* grid = moldura.grid;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(3);
    auto label = [box](const QString& text) { return new QLabel(text, box); };
    auto edit = [box](Edit*& e, const char* name) {
        e = new Edit(box);
        e->setObjectName(QString::fromLatin1(name));
        e->setCharCase(CharCase::Upper);
    };
    auto combo = [box](QComboBox*& c, const char* name) {
        c = new QComboBox(box);
        c->setObjectName(QString::fromLatin1(name));
        c->setMinimumWidth(120);
        // Delete is the way back to no choice. setCurrentIndex does not emit activated, so
        // clearing group 1 or 2 this way does not run its change handler.
        platform::ui::onKeyDown(c, [c](QKeyEvent& e) {
            if (e.key() != Qt::Key_Delete)
                return false;
            c->setCurrentIndex(-1);
            return true;
        });
    };
    auto check = [box](QCheckBox*& c, const char* name, const QString& text) {
        c = new QCheckBox(text, box);
        c->setObjectName(QString::fromLatin1(name));
    };
    combo(JvDBLookupCombo1, "JvDBLookupCombo1");
    combo(JvDBLookupCombo2, "JvDBLookupCombo2");
    combo(JvDBLookupCombo3, "JvDBLookupCombo3");
    edit(edtCod_Fornecedor, "edtCod_Fornecedor");
    edit(edtCod_Barras, "edtCod_Barras");
    edit(edtDisposicao, "edtDisposicao");
    rb1 = new QRadioButton(QStringLiteral("Inicia"), box);
    rb1->setObjectName(QStringLiteral("rb1"));
    rb2 = new QRadioButton(QStringLiteral("Contido"), box);
    rb2->setObjectName(QStringLiteral("rb2"));
    rb2->setChecked(true);
    edit(edtproduto, "edtproduto");
    edtproduto->setToolTip(QStringLiteral("Código do produto, original, de fábrica ou diâmetro"));
    edit(edtPesquisa, "edtPesquisa");
    combo(dblkcbbMarca, "dblkcbbMarca");
    edit(edtMenos, "edtMenos");
    check(chk1, "chk1", QStringLiteral("Promoções"));
    check(chk2, "chk2", QStringLiteral("Sem foto"));
    check(chk3, "chk3", QStringLiteral("Sem grupo (1 e 2)"));
    check(chk4, "chk4", QStringLiteral("Inativo"));
    check(chkAplicacao, "chkAplicacao", QStringLiteral("Incluir Aplicação"));
    btnPesquisa = new QPushButton(QStringLiteral("Pesquisa"), box);
    btnPesquisa->setObjectName(QStringLiteral("btnPesquisa"));
    btnPesquisa->setProperty("principal", true);
    // In a dialog, Enter presses an auto-default button. That is switched off here because the
    // filters handle Enter themselves and may only move the focus.
    btnPesquisa->setAutoDefault(false);

    grid->addWidget(label(QStringLiteral("Grupo 1")), 0, 0);
    grid->addWidget(label(QStringLiteral("Grupo 2")), 0, 1);
    grid->addWidget(label(QStringLiteral("Grupo 3")), 0, 2);
    grid->addWidget(label(QStringLiteral("Cód. Fornecedor")), 0, 3);
    grid->addWidget(label(QStringLiteral("Cód. Barras")), 0, 4);
    grid->addWidget(label(QStringLiteral("Disposição")), 0, 5);
    grid->addWidget(JvDBLookupCombo1, 1, 0);
    grid->addWidget(JvDBLookupCombo2, 1, 1);
    grid->addWidget(JvDBLookupCombo3, 1, 2);
    grid->addWidget(edtCod_Fornecedor, 1, 3);
    grid->addWidget(edtCod_Barras, 1, 4);
    grid->addWidget(edtDisposicao, 1, 5);
    auto* modo = new QHBoxLayout;
    modo->addWidget(rb1);
    modo->addWidget(rb2);
    grid->addLayout(modo, 1, 6);
    grid->addWidget(label(QStringLiteral("Cód. Produto")), 2, 0);
    grid->addWidget(label(QStringLiteral("Descrição")), 2, 1);
    grid->addWidget(label(QStringLiteral("Marca")), 2, 4);
    grid->addWidget(label(QStringLiteral("Menos")), 2, 5);
    grid->addWidget(edtproduto, 3, 0);
    grid->addWidget(edtPesquisa, 3, 1, 1, 3);
    grid->addWidget(dblkcbbMarca, 3, 4);
    grid->addWidget(edtMenos, 3, 5);
    grid->addWidget(btnPesquisa, 3, 6);
    auto* caixas = new QHBoxLayout;
    for (QCheckBox* c : {chk1, chk2, chk3, chk4, chkAplicacao})
        caixas->addWidget(c);
    caixas->addStretch(1);
    grid->addLayout(caixas, 4, 0, 1, 7);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 2);
    layout->addWidget(box);

    // Toolbar.
    auto* barra = new QHBoxLayout;
    auto botao = [this, barra](QPushButton*& b, const char* name, const QString& text) {
        b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        barra->addWidget(b);
    };
    botao(btnSimulacao, "btnSimulacao", QStringLiteral("Simulação"));
    botao(btnImagem, "btnImagem", QStringLiteral("Imagem"));
    botao(btnSimilares, "btnSimilares", QStringLiteral("Similares"));
    botao(btnCotacao, "btnCotacao", QStringLiteral("Cotação"));
    botao(btnCadastro, "btnCadastro", QStringLiteral("Cadastro"));
    botao(btnEm_Compra, "btnEm_Compra", QStringLiteral("Em Compra"));
    botao(btnHistorico, "btnHistorico", QStringLiteral("Histórico"));
    botao(btnCad_Temp, "btnCad_Temp", QStringLiteral("Cad. Temp"));
    barra->addStretch(1);
    layout->addLayout(barra);

    const shell::ui::GradeConsulta grade = shell::ui::criaGradeConsulta(
        *this, layout, &cdsPesquisa_Produto, QStringLiteral("dsPesquisa_Produto"), QStringLiteral("dbgrdProdutos"));
    dsPesquisa_Produto = grade.ds;
    dbgrdProdutos = grade.grade;

    // Below the result: similar items, supplier codes, photo and application.
    auto* baixo = new QHBoxLayout;
    dsSimilares = new DataSource(this);
    dsSimilares->setObjectName(QStringLiteral("dsSimilares"));
    dsSimilares->setDataset(&cdsSimilares);
    dbgrdSimilares = new DbGrid(this);
    dbgrdSimilares->setObjectName(QStringLiteral("dbgrdSimilares"));
    dbgrdSimilares->setDataSource(dsSimilares);
    dbgrdSimilares->setColumns({{QStringLiteral("marca"), QStringLiteral("Marca"), 90},
                                {QStringLiteral("codigo"), QStringLiteral("Código"), 80},
                                {QStringLiteral("codigo_original"), QStringLiteral("Codigo Original"), 100},
                                {QStringLiteral("estoque"), QStringLiteral("Estoque"), 60},
                                {QStringLiteral("preco_custo"), QStringLiteral("Custo Real"), 75},
                                {QStringLiteral("preco_varejo"), QStringLiteral("Pr Varejo"), 75},
                                {QStringLiteral("preco_liquido_varejo"), QStringLiteral("Pr Liq Varejo"), 90},
                                {QStringLiteral("qtde_desconto"), QStringLiteral("Qtde Desc"), 70},
                                {QStringLiteral("preco_atacado"), QStringLiteral("Pr Atacado"), 75},
                                {QStringLiteral("preco_liquido_atacado"), QStringLiteral("Pr Liq Atacado"), 95}});
    // Quantities show up to three decimals and only those they need, while prices show two: 2.5
    // stays 2.5 as a stock and becomes 2.50 as a price, apart from the separators.
    for (const char* nome : {"estoque", "qtde_desconto"})
        cdsSimilares.fieldByName(QString::fromLatin1(nome)).setDisplayFormat(QStringLiteral("#,##0.###"));
    for (const char* nome : {"preco_custo", "preco_varejo", "preco_liquido_varejo", "preco_atacado",
                             "preco_liquido_atacado"})
        cdsSimilares.fieldByName(QString::fromLatin1(nome)).setDisplayFormat(QStringLiteral("#,##0.00"));
    dbgrdSimilares->setMaximumHeight(170);
    baixo->addWidget(dbgrdSimilares, 5);
    dsFornecedores = new DataSource(this);
    dsFornecedores->setObjectName(QStringLiteral("dsFornecedores"));
    dsFornecedores->setDataset(&cdsFornecedores);
    dbgrdFornecedores = new DbGrid(this);
    dbgrdFornecedores->setObjectName(QStringLiteral("dbgrdFornecedores"));
    dbgrdFornecedores->setDataSource(dsFornecedores);
    dbgrdFornecedores->setMaximumHeight(170);
    dbgrdFornecedores->setColumns({{QStringLiteral("codigo_prod_fornec"), QStringLiteral("Cod. no Fornecedor"), 150}});
    dbgrdFornecedores->setMinimumWidth(160);
    baixo->addWidget(dbgrdFornecedores, 1);
    imgFoto = new QLabel(this);
    imgFoto->setObjectName(QStringLiteral("imgFoto"));
    imgFoto->setFixedSize(170, 170);
    imgFoto->setAlignment(Qt::AlignCenter);
    imgFoto->setStyleSheet(QStringLiteral("border: 1px solid #d5dbe3; background: #ffffff;"));
    baixo->addWidget(imgFoto);
    mmoAplicacao = new QPlainTextEdit(this);
    mmoAplicacao->setObjectName(QStringLiteral("mmoAplicacao"));
    mmoAplicacao->setReadOnly(true);
    mmoAplicacao->setMaximumHeight(170);
    baixo->addWidget(mmoAplicacao, 2);
    layout->addLayout(baixo);

    btnSelecionar = new QPushButton(QStringLiteral("Selecionar"), this);
    btnSelecionar->setObjectName(QStringLiteral("btnSelecionar"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    shell::ui::adicionaRodapeConsulta(layout, {btnSelecionar, btnCancelar, btnFechar});

    // Connects a button to a member function through guarded, so an exception from a handler does
    // not travel through Qt's signal code.
    const auto liga = [this](QPushButton* b, void (TfrmConsulta_Produtos::*h)()) {
        connect(b, &QPushButton::clicked, this, [this, h] { guarded(this, [&] { (this->*h)(); }); });
    };
    liga(btnPesquisa, &TfrmConsulta_Produtos::btnPesquisaClick);
    liga(btnSelecionar, &TfrmConsulta_Produtos::btnSelecionarClick);
    liga(btnCancelar, &TfrmConsulta_Produtos::btnCancelarClick);
    liga(btnFechar, &TfrmConsulta_Produtos::btnFecharClick);
    liga(btnSimulacao, &TfrmConsulta_Produtos::btnSimulacaoClick);
    liga(btnImagem, &TfrmConsulta_Produtos::btnImagemClick);
    liga(btnSimilares, &TfrmConsulta_Produtos::btnSimilaresClick);
    liga(btnCotacao, &TfrmConsulta_Produtos::btnCotacaoClick);
    liga(btnCadastro, &TfrmConsulta_Produtos::btnCadastroClick);
    liga(btnEm_Compra, &TfrmConsulta_Produtos::btnEm_CompraClick);
    liga(btnHistorico, &TfrmConsulta_Produtos::btnHistoricoClick);
    liga(btnCad_Temp, &TfrmConsulta_Produtos::btnCad_TempClick);
    // activated is emitted only when the user picks an item. Refilling the combos in FormShow or
    // clearing them in code therefore does not narrow the lists below them.
    connect(JvDBLookupCombo1, &QComboBox::activated, this,
            [this] { guarded(this, [this] { JvDBLookupCombo1Change(); }); });
    connect(JvDBLookupCombo2, &QComboBox::activated, this,
            [this] { guarded(this, [this] { JvDBLookupCombo2Change(); }); });

    // textEdited, unlike textChanged, stays silent for setText and clear. Code that empties or
    // presets the filters thus starts no search of its own.
    connect(edtPesquisa, &QLineEdit::textEdited, this, [this] { guarded(this, [this] { edtPesquisaChange(); }); });

    // Enter in the text filters searches, or moves on as the table of the look-up says.
    enterFiltro(edtproduto, edtPesquisa);
    enterFiltro(edtPesquisa, dblkcbbMarca);
    enterFiltro(edtCod_Fornecedor, nullptr);
    enterFiltro(edtCod_Barras, nullptr);
    enterFiltro(edtDisposicao, nullptr);
    // Enter searches only when a brand is chosen. Without one the handler returns false and leaves
    // the key to its normal treatment.
    platform::ui::onKeyDown(dblkcbbMarca, [this](QKeyEvent& e) {
        if ((e.key() != Qt::Key_Return && e.key() != Qt::Key_Enter) || dblkcbbMarca->currentIndex() < 0)
            return false;
        btnPesquisaClick();
        return true;
    });
    // Enter in the result does the same as a double click: it selects the current row.
    dbgrdProdutos->onKeyDown = [this](QKeyEvent& e) {
        if (e.key() != Qt::Key_Return && e.key() != Qt::Key_Enter)
            return false;
        btnSelecionarClick();
        return true;
    };
    dbgrdProdutos->onDblClick = [this] { btnSelecionarClick(); };
    dbgrdProdutos->onTitleClick = [this](int column) { dbgrdProdutosTitleClick(column); };
    dbgrdSimilares->onKeyDown = [this](QKeyEvent& e) { return dbgrdSimilaresKeyDown(e); };
    // Called for each cell, so it reads the values by c.row and not from the current record, which
    // is usually another row. The colour depends on the row alone, so all cells of a row get the
    // same one.
    dbgrdProdutos->onDrawCell = [this](DbGrid::DrawCell& c) {
        const auto* est = cdsPesquisa_Produto.findField(QStringLiteral("estoque"));
        const auto* min = cdsPesquisa_Produto.findField(QStringLiteral("est_minimo"));
        const auto* status = cdsPesquisa_Produto.findField(QStringLiteral("status"));
        // Without these three columns no colour can be worked out, and the cell keeps its normal
        // painting.
        if (!est || !min || !status)
            return;
        const auto decimalEm = [this, &c](const platform::db::Field* f) {
            const QVariant v = cdsPesquisa_Produto.valueAt(c.row, f->index());
            // A null counts as 0, so a row without a stock value comes out red unless its status
            // makes it green. The text is parsed with a dot as decimal sign, whatever the user's
            // locale is.
            return v.isNull() ? Decimal(0) : Decimal::parse(v.toString(), QLatin1Char('.'));
        };
        const CorLinha cor = corLinhaPesquisa(decimalEm(est), decimalEm(min),
                                              cdsPesquisa_Produto.valueAt(c.row, status->index()).toString());
        // A selected cell keeps the selection colours, or the current row could not be told from
        // its neighbours.
        if (!c.selected && cor != CorLinha::Normal) {
            const QColor fundo = cor == CorLinha::Amarelo ? QColor(Qt::yellow)
                               : cor == CorLinha::Verde   ? QColor(0x2e, 0x9e, 0x4f)
                                                          : QColor(0xd6, 0x3a, 0x3a);
            c.option.backgroundBrush = fundo;
            c.option.palette.setColor(QPalette::Text, cor == CorLinha::Amarelo ? Qt::black : Qt::white);
        }
        // The photo count is never shown as a number: 0 leaves the cell blank and other values
        // give the mark.
        if (c.field && c.field->fieldName().compare(QLatin1String("imagens"), Qt::CaseInsensitive) == 0) {
            c.text.clear();
            if (cdsPesquisa_Produto.valueAt(c.row, c.field->index()).toLongLong() != 0) {
                // Built at the first painting and then reused. It cannot be a global, since a
                // QPixmap needs the running application object.
                static const QPixmap marca = marcaFoto();
                QStyle* style = c.option.widget ? c.option.widget->style() : QApplication::style();
                c.option.text.clear();
                // The style draws the cell with its text emptied, which gives the row colour or
                // selection as background; the mark goes on top. handled then reports that the
                // cell is already painted.
                style->drawControl(QStyle::CE_ItemViewItem, &c.option, c.painter, c.option.widget);
                c.painter->drawPixmap(c.option.rect.left() + 1, c.option.rect.top() + 1, marca);
                c.handled = true;
            }
        }
    };
}

// Precondition: campo is an Edit, because the cast below is not checked. Enter with text in the
// field searches; Enter in an empty field moves to vazio if there is one. Both cases return true,
// so the Enter-as-Tab behaviour of the window does not move the focus a second time.
void TfrmConsulta_Produtos::enterFiltro(QWidget* campo, QWidget* vazio)
{
    auto* e = static_cast<Edit*>(campo);
    platform::ui::onKeyDown(campo, [this, e, vazio](QKeyEvent& k) {
        if (k.key() != Qt::Key_Return && k.key() != Qt::Key_Enter)
            return false;
        if (!e->text().isEmpty()) {
            btnPesquisaClick();
            return true;
        }
        if (vazio)
            vazio->setFocus(Qt::TabFocusReason);
        return true;   // the focus stays where no next control is named
    });
}

// Brings the window back to its starting state each time it is shown, since the same instance may
// be opened again. The old result and its detail go, the timer stops so it cannot fire for a row
// that is gone, and the lookup lists are read again.
void TfrmConsulta_Produtos::FormShow()
{
    cdsPesquisa_Produto.close();
    cdsSimilares.emptyDataset();
    cdsFornecedores.emptyDataset();
    imgFoto->clear();
    mmoAplicacao->clear();
    m_idDetalhe = -1;
    tmrDetalhe.setEnabled(false);
    // Refills a combo from its query and restores the earlier choice by code, not by position, as
    // rows may have been added or removed. If the code no longer exists, findData returns -1 and
    // the combo ends with no choice. Groups 2 and 3 get their full lists back here, which lifts a
    // restriction made by the change handlers.
    const auto enche = [](QComboBox& combo, platform::db::Query& query, const char* codigo, const char* nome) {
        // Must be read before combo.clear, which drops the item data.
        const QVariant escolhido = combo.currentData();
        query.close();
        query.open();
        combo.clear();
        const int c = query.fieldByName(QString::fromLatin1(codigo)).index();
        const int n = query.fieldByName(QString::fromLatin1(nome)).index();
        for (int row = 0; row < query.recordCount(); ++row)
            combo.addItem(query.valueAt(row, n).toString().trimmed(), query.valueAt(row, c));
        combo.setCurrentIndex(escolhido.isValid() ? combo.findData(escolhido) : -1);
    };
    enche(*JvDBLookupCombo1, qryGrupo1, "codigo_grupo1", "grupo1");
    enche(*JvDBLookupCombo2, qryGrupo2, "codigo_grupo2", "grupo2");
    enche(*JvDBLookupCombo3, qryGrupo3, "codigo_grupo3", "grupo3");
    enche(*dblkcbbMarca, qryMarca, "codigo", "marca");
    chk1->setChecked(false);
    chk2->setChecked(false);
    chk3->setChecked(false);
    chkAplicacao->setChecked(true);
    edtPesquisa->selectAll();
    edtproduto->setFocus();
    aplicaLayout();
}

// Loads the column layout that belongs to tela_origem and applies it to the result grid. The grid
// part waits until the dataset is open, so pesquisa calls this after loading its rows; the layout
// read into m_telas is also what names the columns of a typed search.
void TfrmConsulta_Produtos::aplicaLayout()
{
    if (tela_origem.isEmpty())
        tela_origem = kVenda;
    // The cost column of the similar items is hidden when the window was opened for a sale, so the
    // cost does not show in front of a customer.
    for (int i = 0; i < dbgrdSimilares->columns().size(); ++i)
        if (dbgrdSimilares->columns().at(i).fieldName == QLatin1String("preco_custo"))
            dbgrdSimilares->setColumnVisible(i, tela_origem != kVenda);
    m_telas = shell::ui::leTelas(m_context.dmgeral.qryTelas, tela_origem);
    if (cdsPesquisa_Produto.isActive())
        shell::ui::aplicaTelas(*dbgrdProdutos, cdsPesquisa_Produto, m_telas);
}

// An empty telaOrigem keeps the layout of the previous call. A result comes back only when the
// window closed with Ok, and even then it is empty if no row was current.
std::optional<ProdutoEscolhido> TfrmConsulta_Produtos::escolhe(const QString& telaOrigem)
{
    if (!telaOrigem.isEmpty())
        tela_origem = telaOrigem;
    const ModalResult r = showModal();
    if (r != ModalResult::Ok)
        return std::nullopt;
    return linhaAtual();
}

// Gives nothing for a closed or empty list and for a row without an id, so callers need only this
// one test before they use the row. The values are copied out and stay valid when the list is
// searched again.
std::optional<ProdutoEscolhido> TfrmConsulta_Produtos::linhaAtual() const
{
    const auto& c = cdsPesquisa_Produto;
    if (!c.isActive() || c.isEmpty() || c.fieldByName(QStringLiteral("id_produto")).isNull())
        return std::nullopt;
    ProdutoEscolhido p;
    p.idProduto = c.fieldByName(QStringLiteral("id_produto")).asInteger();
    p.codigoMarca = c.fieldByName(QStringLiteral("codigo_marca")).asInteger();
    p.codigoProduto = c.fieldByName(QStringLiteral("codigo_produto")).asString().trimmed();
    p.descricao = c.fieldByName(QStringLiteral("descricao")).asString().trimmed();
    p.marca = c.fieldByName(QStringLiteral("marca")).asString().trimmed();
    return p;
}

// Takes the texts as they stand in the controls, without trimming. Both kinds of search start from
// this snapshot, and edtPesquisaChange keeps a copy to compare with the next key.
FiltroPesquisa TfrmConsulta_Produtos::filtro() const
{
    FiltroPesquisa f;
    f.grupo1 = chave(JvDBLookupCombo1);
    f.grupo2 = chave(JvDBLookupCombo2);
    f.grupo3 = chave(JvDBLookupCombo3);
    f.codFornecedor = edtCod_Fornecedor->text();
    f.codBarras = edtCod_Barras->text();
    f.disposicao = edtDisposicao->text();
    f.inicia = rb1->isChecked();
    f.produto = edtproduto->text();
    f.pesquisa = edtPesquisa->text();
    f.marca = chave(dblkcbbMarca);
    f.menos = edtMenos->text();
    f.promocoes = chk1->isChecked();
    f.semFoto = chk2->isChecked();
    f.semGrupo = chk3->isChecked();
    f.inativo = chk4->isChecked();
    f.incluirAplicacao = chkAplicacao->isChecked();
    return f;
}

// Narrows group 2 to the rows of the chosen group 1, filtering the rows that qryGrupo2 still holds
// from FormShow, so no query runs. The earlier choice in group 2 is dropped because it may belong
// to another group.
void TfrmConsulta_Produtos::JvDBLookupCombo1Change()
{
    const int g1 = chave(JvDBLookupCombo1);
    if (g1 == 0)
        return;   // clearing leaves the restriction in place
    JvDBLookupCombo2->clear();
    for (int row = 0; row < qryGrupo2.recordCount(); ++row)
        if (qryGrupo2.valueAt(row, qryGrupo2.fieldByName(QStringLiteral("codigo_grupo1")).index()).toInt() == g1)
            JvDBLookupCombo2->addItem(
                qryGrupo2.valueAt(row, qryGrupo2.fieldByName(QStringLiteral("grupo2")).index()).toString().trimmed(),
                qryGrupo2.valueAt(row, qryGrupo2.fieldByName(QStringLiteral("codigo_grupo2")).index()));
    JvDBLookupCombo2->setCurrentIndex(-1);
}

// Does for group 3 what JvDBLookupCombo1Change does for group 2, with codigo_grupo2 as the link.
// It runs when the user picks a group 2, not when the list of group 2 is narrowed.
void TfrmConsulta_Produtos::JvDBLookupCombo2Change()
{
    const int g2 = chave(JvDBLookupCombo2);
    if (g2 == 0)
        return;
    JvDBLookupCombo3->clear();
    for (int row = 0; row < qryGrupo3.recordCount(); ++row)
        if (qryGrupo3.valueAt(row, qryGrupo3.fieldByName(QStringLiteral("codigo_grupo2")).index()).toInt() == g2)
            JvDBLookupCombo3->addItem(
                qryGrupo3.valueAt(row, qryGrupo3.fieldByName(QStringLiteral("grupo3")).index()).toString().trimmed(),
                qryGrupo3.valueAt(row, qryGrupo3.fieldByName(QStringLiteral("codigo_grupo3")).index()));
    JvDBLookupCombo3->setCurrentIndex(-1);
}

// Runs the full search with its surroundings: the loading window, the disabled button and the
// messages. With no filter set it does nothing, which keeps an accidental Enter from reading the
// whole product table.
void TfrmConsulta_Produtos::btnPesquisaClick()
{
    if (filtroVazio(filtro()))
        return;
    std::optional<shell::ui::LoadingScope> carregando;
    if (m_servicos.loading)
        carregando.emplace(*m_servicos.loading);
    Desabilitado desabilitado(btnPesquisa);
    try {
        pesquisa();
    } catch (const std::exception& e) {
        // The loading window closes before a message appears, so it does not stay up while the
        // user reads. The same holds for the reset after a successful search.
        carregando.reset();
        m_context.dialogs.showMessage(QString::fromUtf8(e.what()));
        return;
    }
    carregando.reset();
    if (cdsPesquisa_Produto.isEmpty()) {
        m_context.dialogs.alert(QStringLiteral("Alerta"), QStringLiteral("Pesquisa não encontrou nenhum produto"));
        return;
    }
    dbgrdProdutos->setFocus();
}

// Banco in the services means that the opener fixed no order, so the company's preferred order is
// used. If the company row or its field is not there, Banco remains.
OrdemPesquisa TfrmConsulta_Produtos::ordemAtual() const
{
    OrdemPesquisa ordem = m_servicos.ordem;
    if (ordem == OrdemPesquisa::Banco) {
        auto& empresa = m_context.dmgeral.qryEmpresa;
        if (empresa.isActive() && !empresa.isEmpty())
            if (const auto* o = empresa.findField(QStringLiteral("ordem_preferencial_impressao")))
                ordem = ordemPesquisa(o->asString().trimmed());
    }
    return ordem;
}

// Rows to ask for in a typed search: those that fit the grid plus one that may be cut off, held
// between 20 and 100. With rows of 24 pixels, a viewport of 600 gives 26, one of 240 gives 11 and
// so 20, and one of 3000 gives 126 and so 100. The lower bound on the row height prevents a
// division by zero.
int TfrmConsulta_Produtos::linhasDaTela() const
{
    const int altura = std::max(1, dbgrdProdutos->verticalHeader()->defaultSectionSize());
    return std::clamp(dbgrdProdutos->viewport()->height() / altura + 1, 20, 100);
}

void TfrmConsulta_Produtos::garanteColunas()
{
    // The list has the main query's columns from the start, so a search as typed fills some of them and
    // openers find the others (completed once a row is current).
    if (cdsPesquisa_Produto.fieldCount() > 0)
        return;
    // Run for its column definitions only. The list is closed again right away, and its fields
    // remain, which is what the test above checks on later calls.
    const ComandoSql c = consultaProdutos(FiltroPesquisa {}, {}, OrdemPesquisa::Banco, 0);
    qryPesquisa_Produto.close();
    qryPesquisa_Produto.setSql(c.sql);
    qryPesquisa_Produto.params().assignValuesFrom(c.params);
    qryPesquisa_Produto.open();
    cdsPesquisa_Produto.loadFrom(qryPesquisa_Produto);
    qryPesquisa_Produto.close();
    cdsPesquisa_Produto.close();
}

// Search as typed: it sends a query without blocking the keyboard and returns; the answer arrives
// in the callback. An empty filter sends nothing and leaves the last result standing.
void TfrmConsulta_Produtos::edtPesquisaChange()
{
    const FiltroPesquisa f = filtro();
    if (filtroVazio(f))
        return;
    garanteColunas();
    // The layout decides which columns the query asks for, so it must be loaded before the list of
    // names is built.
    if (m_telas.isEmpty())
        aplicaLayout();
    QStringList colunas;
    for (const shell::ui::TelaColuna& t : std::as_const(m_telas))
        colunas << t.campo;
    const OrdemPesquisa ordem = ordemAtual();
    std::optional<InicioTela> inicio;
    // If the new text continues the last one shown, for example PARAF after PARA, its first match
    // cannot come before the first match of the shorter text. The query can then start at that
    // row. Another order or a changed filter makes the remembered start useless, so it is left
    // out.
    if (m_telaDigitada && m_telaDigitada->ordem == ordem && continuaTexto(m_telaDigitada->filtro, f))
        inicio = m_telaDigitada->inicio;
    const ComandoSql c = consultaTela(f, ordem, colunas, linhasDaTela(), inicio);
    // Numbers the request so that late answers can be told apart. If the answer to request 4
    // arrives when m_digitacao is already 5, it is dropped and does not overwrite newer rows.
    // pesquisa raises the counter too, so a full search also outdates what was typed before it.
    const quint64 vez = ++m_digitacao;
    // Tells the destructor that a callback holding this window is still to come.
    m_emVoo = true;
    m_context.dmgeral.UniConnection1.execAsync(c.sql, c.params,
                                                [this, vez, f, ordem](platform::db::PgResult linhas, const QString& erro) {
        m_emVoo = false;
        // a failure shows when the search runs on Enter
        if (vez != m_digitacao || !erro.isEmpty() || !isVisible())
            return;
        guarded(this, [&] {
            // The rows must be in the list before lembraInicio runs, since it takes the start from
            // row 0.
            mostraTela(std::move(linhas));
            lembraInicio(f, ordem);
        });
    });
}

// Must run while the list still has the database's order, because it takes row 0 as the start;
// sorting by a title click would put another row there. An empty result leaves no start, so the
// next key searches from the beginning.
void TfrmConsulta_Produtos::lembraInicio(const FiltroPesquisa& f, OrdemPesquisa ordem)
{
    // where the next key's text, if it continues this one, starts in the order
    m_telaDigitada.reset();
    const auto& c = cdsPesquisa_Produto;
    if (!c.isActive() || c.isEmpty())
        return;
    // The column must be the one the query sorts by. The product id goes with its value because
    // several products can have the same description.
    const QString coluna = ordem == OrdemPesquisa::CodInterno ? QStringLiteral("codigo_produto") : QStringLiteral("descricao");
    m_telaDigitada = TelaDigitada {f, ordem,
                                   InicioTela {c.valueAt(0, c.fieldByName(coluna).index()),
                                               c.valueAt(0, c.fieldByName(QStringLiteral("id_produto")).index()).toInt()}};
}

// Puts the rows of a typed search into the list. Loading and moving to the first row raise scroll
// events, and during these m_adiaDetalhe makes the handler start the timer and not query the
// detail, so typing stays quick.
void TfrmConsulta_Produtos::mostraTela(platform::db::PgResult linhas)
{
    struct Adia {
        bool& b;
        explicit Adia(bool& x) : b(x) { b = true; }
        // Resets the flag also when loading throws; otherwise later scrolling would keep
        // postponing the detail.
        ~Adia() { b = false; }
    } adia(m_adiaDetalhe);
    qryPesquisa_Produto.openWith(std::move(linhas));
    cdsPesquisa_Produto.close();
    cdsPesquisa_Produto.setIndexFieldNames(QString());   // the database's order
    // These rows may lack columns, so completaLinha has work to do from here on. The set of
    // completed rows belongs to the old list and is emptied with it.
    m_parcial = true;
    m_completos.clear();
    cdsPesquisa_Produto.loadFrom(qryPesquisa_Produto);
    qryPesquisa_Produto.close();
    shell::ui::aplicaTelas(*dbgrdProdutos, cdsPesquisa_Produto, m_telas);
    cdsPesquisa_Produto.first();
}

// Reads the remaining columns of the current row after a typed search and writes them into the
// list. After a full search m_parcial is false and it returns at once, so callers can call it
// without asking which search ran. It needs no call for each column: one query fills the whole
// row.
void TfrmConsulta_Produtos::completaLinha()
{
    auto& c = cdsPesquisa_Produto;
    if (!m_parcial || m_completando || !c.isActive() || c.isEmpty()
        || c.fieldByName(QStringLiteral("id_produto")).isNull())
        return;
    const int produto = c.fieldByName(QStringLiteral("id_produto")).asInteger();
    const QVariant marca = c.fieldByName(QStringLiteral("codigo_marca")).value();
    // The key holds product and brand, since a product has one row for each of its brands: product
    // 1520 with brand 7 gives 1520|7, and with brand 9 it is a separate row to complete.
    const QString chave = QString::number(produto) + QLatin1Char('|') + marca.toString();
    if (m_completos.contains(chave))
        return;
    // Entered before the query runs, so a row that the query does not find is not asked for again.
    m_completos.insert(chave);
    const ComandoSql linha = consultaLinha(produto, marca);
    qryPesquisa_Produto.close();
    qryPesquisa_Produto.setSql(linha.sql);
    qryPesquisa_Produto.params().assignValuesFrom(linha.params);
    qryPesquisa_Produto.open();
    if (!qryPesquisa_Produto.isEmpty()) {
        // edit and post can raise the scroll event. The flag makes that handler return, and also
        // stops completaLinha from entering itself while the row is half written.
        m_completando = true;
        c.edit();
        // Only real data fields are written. A field that the row query does not return keeps the
        // value it has.
        for (platform::db::Field* f : c.fields())
            if (f->kind() == platform::db::FieldKind::Data)
                if (const platform::db::Field* q = qryPesquisa_Produto.findField(f->fieldName()))
                    f->setValue(q->value());
        c.post();
        m_completando = false;
    }
    qryPesquisa_Produto.close();
}

// The full search, run synchronously. The barcode, supplier code and disposition texts are first
// turned into product and brand pairs, and the main query then uses these as restrictions.
// Exceptions go to the caller: btnPesquisaClick shows them as a message, and btnCadastroClick
// leaves them to guarded.
void TfrmConsulta_Produtos::pesquisa()
{
    auto& conn = m_context.dmgeral.UniConnection1;
    const FiltroPesquisa f = filtro();
    const OrdemPesquisa ordem = ordemAtual();
    ++m_digitacao;   // an answer to a key typed before is late now
    // The main query fills all its columns, so there is nothing for completaLinha to add.
    m_parcial = false;
    // Each pair filter first, so the main query compares numbers only; one that finds nothing
    // leaves the main query as a statement that reads no row, for the list's columns.
    QList<Pares> restricoes;
    bool vazio = false;
    const std::pair<FiltroPares, QString> pares[] = {{FiltroPares::CodigoBarras, f.codBarras},
                                                     {FiltroPares::CodigoFornecedor, f.codFornecedor},
                                                     {FiltroPares::Disposicao, f.disposicao}};
    for (const auto& [tipo, texto] : pares) {
        // Once one filter has found nothing, the whole result is empty, so the remaining pair
        // queries are skipped.
        if (texto.isEmpty() || vazio)
            continue;
        const ComandoSql c = consultaPares(tipo, texto);
        const auto r = conn.exec(c.sql, c.params, Repeat::IfSafe, QStringLiteral("pesquisa_produtos"));
        if (r.rows() == 0) {
            vazio = true;
            continue;
        }
        // produtos and marcas run in parallel: entry i of both lists together makes one pair, so
        // they must always grow together.
        Pares p;
        for (int i = 0; i < r.rows(); ++i) {
            p.produtos << r.text(i, 0).toInt();
            p.marcas << r.text(i, 1).toInt();
        }
        restricoes << p;
    }
    const ComandoSql c = consultaProdutos(f, restricoes, ordem, 1000);
    qryPesquisa_Produto.close();
    qryPesquisa_Produto.setSql(vazio ? QStringLiteral("select * from (") + c.sql + QStringLiteral(") v where false")
                                     : c.sql);
    // The parameters are needed in the empty case as well, because the wrapped statement still
    // contains their placeholders.
    qryPesquisa_Produto.params().assignValuesFrom(c.params);
    qryPesquisa_Produto.open();
    cdsPesquisa_Produto.close();
    cdsPesquisa_Produto.setIndexFieldNames(QString());   // the database's order
    // Forgets the product shown in the panel, so its detail is read again even if the same product
    // comes first. btnCadastroClick needs this, as the product may just have been edited.
    m_idDetalhe = -1;
    cdsPesquisa_Produto.loadFrom(qryPesquisa_Produto);
    qryPesquisa_Produto.close();
    // Comes after loadFrom because aplicaLayout formats the grid only while the list is open.
    aplicaLayout();
    cdsPesquisa_Produto.first();
    lembraInicio(f, ordem);
    // Called directly so the panel is filled even if first moved nothing. If a scroll event has
    // already read this product, the comparison with m_idDetalhe prevents a second read.
    cdsPesquisa_ProdutoAfterScroll();
}

// Keeps the panel in step with the current row. The application text is in the row itself and is
// shown at once; similar items, supplier codes and photo need a read from the database, which is
// postponed while typed results load and skipped while the same product stays current.
void TfrmConsulta_Produtos::cdsPesquisa_ProdutoAfterScroll()
{
    const auto& c = cdsPesquisa_Produto;
    if (!c.isActive() || c.isEmpty() || m_completando)
        return;
    const auto& id = c.fieldByName(QStringLiteral("id_produto"));
    if (id.isNull())
        return;
    const QVariant aplicacao = c.fieldByName(QStringLiteral("aplicacao")).value();
    mmoAplicacao->setPlainText(aplicacao.toString());
    if (m_adiaDetalhe) {
        // another product's panel is not left showing while the user types
        if (id.asInteger() != m_idDetalhe) {
            cdsSimilares.emptyDataset();
            cdsFornecedores.emptyDataset();
            imgFoto->clear();
            // -1 marks the panel as belonging to no product, so the next read is not skipped.
            m_idDetalhe = -1;
        }
        tmrDetalhe.setEnabled(true);   // starts the wait again
        return;
    }
    // This row is handled now, so a wait still running from an earlier typed search is no longer
    // needed.
    tmrDetalhe.setEnabled(false);
    // Rows of one product share their detail: moving between its brands reads nothing.
    if (id.asInteger() == m_idDetalhe)
        return;
    m_idDetalhe = id.asInteger();
    const DetalheLinha d = detalheLinha(m_context.dmgeral.UniConnection1, m_idDetalhe);
    cdsSimilares.emptyDataset();
    for (const SimilarExibido& s : d.similares) {
        cdsSimilares.append();
        cdsSimilares.fieldByName(QStringLiteral("marca")).setAsString(s.marca);
        cdsSimilares.fieldByName(QStringLiteral("codigo")).setAsString(s.codigo);
        cdsSimilares.fieldByName(QStringLiteral("codigo_original")).setAsString(s.codigoOriginal);
        const std::pair<const char*, const Decimal*> valores[] = {
            {"estoque", &s.estoque}, {"preco_custo", &s.precoCusto}, {"preco_varejo", &s.precoVarejo},
            {"preco_liquido_varejo", &s.precoLiquidoVarejo}, {"qtde_desconto", &s.qtdeDesconto},
            {"preco_atacado", &s.precoAtacado}, {"preco_liquido_atacado", &s.precoLiquidoAtacado}};
        for (const auto& [nome, v] : valores)
            cdsSimilares.fieldByName(QString::fromLatin1(nome)).setAsDecimal(*v);
        cdsSimilares.post();
    }
    // Appending leaves the last row current. Back to the first, so the grid starts at the top and
    // Enter there acts on the first item.
    cdsSimilares.first();
    cdsFornecedores.emptyDataset();
    for (const QString& codigo : d.codigosFornecedor) {
        cdsFornecedores.append();
        cdsFornecedores.fieldByName(QStringLiteral("codigo_prod_fornec")).setAsString(codigo);
        cdsFornecedores.post();
    }
    cdsFornecedores.first();
    // A missing or unreadable photo leaves the picture empty.
    imgFoto->clear();
    if (!d.foto.trimmed().isEmpty()) {
        // The folder and the file name are joined without a separator, so the folder must end in
        // one. The photo is fitted into 166 by 166 pixels, 4 less than the label each way, which
        // leaves room for the border.
        const QPixmap foto((m_servicos.pastaFotos ? m_servicos.pastaFotos() : QString()) + d.foto.trimmed());
        if (!foto.isNull())
            imgFoto->setPixmap(foto.scaled(imgFoto->size() - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
}

// Runs a postponed detail read now and not after the 300 ms. Code that uses cdsSimilares calls
// this first, because right after typing the panel may still be empty. If no read is waiting it
// does nothing.
void TfrmConsulta_Produtos::detalheEmDia()
{
    if (tmrDetalhe.isEnabled())
        tmrDetalhe.trigger();
}

// Sorts the loaded rows in memory by the clicked column, without a query. The order lasts until
// the next search, which clears the index field again. A column number outside the grid is
// ignored.
void TfrmConsulta_Produtos::dbgrdProdutosTitleClick(int column)
{
    const auto& columns = dbgrdProdutos->columns();
    if (!cdsPesquisa_Produto.isActive() || column < 0 || column >= columns.size())
        return;
    cdsPesquisa_Produto.setIndexFieldNames(columns[column].fieldName);
    cdsPesquisa_Produto.first();
}

// emPedido is an optional callback; an opener that does not set it counts as not working on an
// order.
bool TfrmConsulta_Produtos::emContextoPedido() const
{
    return emPedido && emPedido();
}

// Outside an order the selection just closes the window with Ok, and escolhe returns the row.
// Within an order the product must first have its tax data, and then the simulation takes over and
// closes the window itself.
void TfrmConsulta_Produtos::btnSelecionarClick()
{
    if (!emContextoPedido()) {
        setModalResult(ModalResult::Ok);
        return;
    }
    // After a typed search the tax columns may still be empty in the list. Without this step a
    // complete product could be refused below.
    completaLinha();
    const auto linha = linhaAtual();
    if (!linha)
        return;
    if (cdsPesquisa_Produto.fieldByName(QStringLiteral("tabela_sit_tributaria")).asString().trimmed().isEmpty()) {
        m_context.dialogs.alert(QStringLiteral("Alerta"), QStringLiteral("Produto sem CST não pode ser vendido"));
        return;
    }
    // The code must have exactly 8 characters after trimming, so both an empty one and one of 7
    // are refused. Only the length is tested, not the characters.
    if (cdsPesquisa_Produto.fieldByName(QStringLiteral("ncm")).asString().trimmed().size() != 8) {
        m_context.dialogs.alert(QStringLiteral("Alerta"), QStringLiteral("Produto sem NCM não pode ser vendido"));
        return;
    }
    btnSimulacaoClick();
}

void TfrmConsulta_Produtos::onClose(platform::ui::CloseAction& action)
{
    (void)action;
    // Stops a waiting detail read, which would otherwise run for a window that is already closed.
    tmrDetalhe.setEnabled(false);
    // the opener reads the current row's columns once the window closes
    completaLinha();
}

// Neither Cancel nor Close is Ok, so after both buttons escolhe returns no product.
void TfrmConsulta_Produtos::btnCancelarClick()
{
    setModalResult(ModalResult::Cancel);
}

void TfrmConsulta_Produtos::btnFecharClick()
{
    setModalResult(ModalResult::Close);
}

// Hands the completed current row to the simulacao callback, which receives the dataset itself and
// not a copy. If no callback is set, the user is told that the screen is not available. In an
// order the window then closes with Ok; otherwise it stays open for further searching.
void TfrmConsulta_Produtos::btnSimulacaoClick()
{
    completaLinha();
    if (!linhaAtual())
        return;
    if (!simulacao) {
        m_context.dialogs.showMessage(shell::kTelaIndisponivel.toString());
        return;
    }
    simulacao(cdsPesquisa_Produto);
    if (emContextoPedido())
        setModalResult(ModalResult::Ok);
}

// Gets a window by its class name through the context. On null the user has already been told, so
// callers just return without a message of their own.
QDialog* TfrmConsulta_Produtos::janela(const QString& classe) const
{
    QDialog* w = m_context.janela ? m_context.janela(classe) : nullptr;
    if (!w)
        m_context.dialogs.showMessage(shell::kTelaIndisponivel.toString());
    return w;
}

// Without a permission callback access is refused. avisa decides whether the user gets a message
// or the action simply does not happen.
bool TfrmConsulta_Produtos::acessoCadastro(bool avisa) const
{
    const bool ok = m_context.tem_permissao && m_context.tem_permissao(QStringLiteral("A0500"), QStringLiteral("acesso"));
    if (!ok && avisa)
        m_context.dialogs.showMessage(shell::kAcessoNegado.toString());
    return ok;
}

// The other window takes its product and brand from two labels, so these must be set before it is
// shown.
void TfrmConsulta_Produtos::btnSimilaresClick()
{
    const auto linha = linhaAtual();
    if (!linha || !acessoCadastro(true))
        return;
    auto* w = platform::ui::windowAs<TfrmConversoes>(janela(QStringLiteral("TfrmConversoes")));
    if (!w)
        return;
    w->lblid_produto->setText(QString::number(linha->idProduto));
    w->lblid_marca->setText(QString::number(linha->codigoMarca));
    (void)shell::ui::mostraModal(*w);
}

void TfrmConsulta_Produtos::btnCadastroClick()
{
    const auto linha = linhaAtual();
    if (!linha || !acessoCadastro(true))
        return;
    auto* w = janela(QStringLiteral("TfrmCad_Produtos"));
    // A window that is already visible cannot be shown modally again. The test comes before
    // codigo_localizar is set, so no value stays behind for another window to pick up.
    if (!w || w->isVisible())
        return;
    shell::globals().codigo_localizar = QString::number(linha->idProduto);
    (void)shell::ui::mostraModal(*w);
    // The product may have been changed in the other window, so the full search runs again with
    // the current filters. After a typed search this also replaces the partial rows with complete
    // ones.
    if (cdsPesquisa_Produto.isActive())
        pesquisa();
}

void TfrmConsulta_Produtos::btnEm_CompraClick()
{
    const auto linha = linhaAtual();
    if (!linha || !acessoCadastro(false))
        return;
    auto* w = platform::ui::windowAs<TfrmEm_compra>(janela(QStringLiteral("TfrmEm_compra")));
    if (!w)
        return;
    // abre loads the purchase orders for the product and brand, and 0 means there are none, so an
    // empty window is not opened. It is called before showing, as the window has no other source
    // for its product here.
    if (w->abre(linha->idProduto, linha->codigoMarca) == 0) {
        m_context.dialogs.alert(QStringLiteral("Alerta"), QStringLiteral("Nenhuma ordem de compra para esse produto"));
        return;
    }
    (void)shell::ui::mostraModal(*w);
}

void TfrmConsulta_Produtos::btnHistoricoClick()
{
    const auto linha = linhaAtual();
    if (!linha)
        return;
    auto* w = janela(QStringLiteral("TfrmHistorico_Movimentacao"));
    if (!w || w->isVisible())
        return;
    // Passes the product through the shared value and not through a call, so this code needs to
    // know only the class name of the window and not its type.
    shell::globals().codigo_localizar = QString::number(linha->idProduto);
    (void)shell::ui::mostraModal(*w);
}

void TfrmConsulta_Produtos::btnImagemClick()
{
    const auto linha = linhaAtual();
    if (!linha)
        return;
    // Counted in the database and not taken from the list, whose photo column may be missing from
    // the layout or out of date. Without photos the viewer does not open.
    const QVariant fotos = m_context.dmgeral.UniConnection1.selectValue(
        QStringLiteral("select count(*) from produtos_imagem where id_produto = :id"),
        Params{{QStringLiteral("id"), linha->idProduto}});
    if (fotos.toLongLong() == 0)
        return;
    auto* w = janela(QStringLiteral("TfrmCatalogo_Imagens"));
    if (!w)
        return;
    // TfrmCatalogo_Imagens reads this value in FormShow, opens its query for the product and
    // clears it again.
    shell::globals().codigo_localizar = QString::number(linha->idProduto);
    (void)shell::ui::mostraModal(*w);
}

void TfrmConsulta_Produtos::btnCad_TempClick()
{
    if (auto* w = janela(QStringLiteral("TfrmCad_Prod_Temp")))
        (void)shell::ui::mostraModal(*w);
}

// Builds the quotation text for the current row and copies it. Two preparations come first: the
// postponed detail must be read, since the text depends on whether there are similar items, and
// the row must be completed, since the retail price may not be among the typed columns.
void TfrmConsulta_Produtos::btnCotacaoClick()
{
    detalheEmDia();
    completaLinha();
    const auto linha = linhaAtual();
    if (!linha)
        return;
    const QString texto = cotacao(linha->descricao, linha->codigoProduto, linha->marca,
                                  cdsPesquisa_Produto.fieldByName(QStringLiteral("preco_varejo")).asDecimal(),
                                  !cdsSimilares.isEmpty());
    // A copy function in the services takes the place of the system clipboard.
    if (m_servicos.copia)
        m_servicos.copia(texto);
    else
        QApplication::clipboard()->setText(texto);
}

// Enter on a similar item searches for that item. The key counts as handled even when nothing
// happens, so it does not go on to move the focus.
bool TfrmConsulta_Produtos::dbgrdSimilaresKeyDown(QKeyEvent& event)
{
    if (event.key() != Qt::Key_Return && event.key() != Qt::Key_Enter)
        return false;
    detalheEmDia();
    if (!cdsSimilares.isActive() || cdsSimilares.isEmpty())
        return true;
    // An item is skipped only when both prices are zero or less. With a retail price of 0 and a
    // wholesale price of 12.50 it is still searched.
    if (cdsSimilares.fieldByName(QStringLiteral("preco_varejo")).asDecimal() <= Decimal(0)
        && cdsSimilares.fieldByName(QStringLiteral("preco_atacado")).asDecimal() <= Decimal(0))
        return true;
    // Copied before the search, because the search refills cdsSimilares and this row is then gone.
    const QString codigo = cdsSimilares.fieldByName(QStringLiteral("codigo")).asString().trimmed();
    edtproduto->clear();
    dblkcbbMarca->setCurrentIndex(-1);
    edtPesquisa->clear();
    edtMenos->clear();
    chk1->setChecked(false);
    edtproduto->setText(codigo);
    btnPesquisaClick();
    return true;
}

// Empties the texts and the combos and returns to the first field. The check boxes, the radio
// buttons and the result list stay as they are. No search starts, since changes made in code raise
// neither activated nor textEdited.
void TfrmConsulta_Produtos::limpaFiltros()
{
    edtproduto->clear();
    dblkcbbMarca->setCurrentIndex(-1);
    for (QComboBox* c : {JvDBLookupCombo1, JvDBLookupCombo2, JvDBLookupCombo3})
        c->setCurrentIndex(-1);
    for (Edit* e : {edtPesquisa, edtMenos, edtCod_Fornecedor, edtCod_Barras, edtDisposicao})
        e->clear();
    edtproduto->setFocus();
}

// The window's shortcuts: F6 opens the simulation, F9 clears the filters and Escape closes without
// a selection. true marks a key as used; other keys go on to the focused control.
bool TfrmConsulta_Produtos::onKeyDown(QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_F6:
        btnSimulacaoClick();
        return true;
    case Qt::Key_F9:
        limpaFiltros();
        return true;
    case Qt::Key_Escape:
        setModalResult(ModalResult::Close);
        return true;
    default:
        return false;
    }
}

} // namespace kiv::registers::produtos::ui
