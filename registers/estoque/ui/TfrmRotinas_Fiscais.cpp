/*
 * Keeps fiscal inventories: it creates one for a reference date, shows its rows for correction and
 * puts them out as a report or a file. cdsInventario is the working copy and the grid is its view,
 * with grid row i showing element i. pesquisa loads the copy, mostraItens paints it and leGrade
 * reads the cells back, which has to happen before a repaint or a save. Removed rows wait in
 * m_excluidos until btnSalvarClick writes everything. Two small dialogs ask for the data of a new
 * inventory and for the kind of output.
 */
#include "registers/estoque/ui/TfrmRotinas_Fiscais.h"

#include "platform/db/Connection.h"
#include "platform/ini/IniFile.h"
#include "platform/report/MemoryDataSource.h"
#include "platform/report/Report.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/UnhandledError.h"
#include "registers/estoque/ui/RelatorioEstoqueUi.h"
#include "registers/estoque/ui/UiEstoque.h"
#include "shell/Tdmgeral.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kiv::registers::estoque::ui {

using namespace platform::ui;

namespace {

// The order is shared with mostraItens and leGrade, which address the columns by number, so moving
// a title means changing both. The number of titles also sets the number of columns.
const QStringList kTitulos{QStringLiteral("Código produto"), QStringLiteral("Descrição"), QStringLiteral("Marca"),
                           QStringLiteral("Un."), QStringLiteral("Qtde."), QStringLiteral("Custo médio"),
                           QStringLiteral("Referência"), QStringLiteral("Data Geração")};

// Tries the formats in turn and returns an invalid date when none fits, which callers must check.
// Qt reads a two-digit year as 19xx, so years before 1950 move up by a century: 05/03/24 is read
// as 1924 and becomes 2024, while 05/03/85 stays 1985.
QDate leData(const QString& t)
{
    for (const char* f : {"dd/MM/yyyy", "d/M/yyyy", "dd/MM/yy"}) {
        QDate d = QDate::fromString(t.trimmed(), QLatin1String(f));
        if (d.isValid())
            return d.year() < 1950 ? d.addYears(100) : d;
    }
    return {};
}

} // namespace

TfrmRotinas_Fiscais_Novo::TfrmRotinas_Fiscais_Novo(shell::ui::CadastroContext contexto, QWidget* parent)
    : BaseWindow(parent), m_ctx(std::move(contexto))
{
    setObjectName(QStringLiteral("frmRotinas_Fiscais_Novo"));
    setWindowTitle(QStringLiteral("Rotinas Fiscais - Novo Inventário"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    cbbPreco = new QComboBox(this);
    cbbPreco->setObjectName(QStringLiteral("cbbPreco"));
    cbbPreco->addItems({QStringLiteral("PRECO CUSTO"), QStringLiteral("CUSTO MEDIO")});
    cbbPreco->setCurrentIndex(-1);
    cbbSemEstoque = new QComboBox(this);
    cbbSemEstoque->setObjectName(QStringLiteral("cbbSemEstoque"));
    // Qt selects the first item, so the dialog starts on NAO and products without stock are
    // processed only after choosing SIM.
    cbbSemEstoque->addItems({QStringLiteral("NAO"), QStringLiteral("SIM")});
    edtData = new QLineEdit(this);
    edtData->setObjectName(QStringLiteral("edtData"));
    form->addRow(QStringLiteral("Preço:"), cbbPreco);
    form->addRow(QStringLiteral("Processar produtos sem estoque"), cbbSemEstoque);
    form->addRow(QStringLiteral("Data de referencia"), edtData);
    layout->addLayout(form);
    auto* b = new QHBoxLayout;
    b->addStretch(1);
    btn1 = botao(this, "btn1", QStringLiteral("Confirma"));
    btn2 = botao(this, "btn2", QStringLiteral("Cancela"));
    b->addWidget(btn1);
    b->addWidget(btn2);
    layout->addLayout(b);
    connect(btn1, &QPushButton::clicked, this, [this] { guarded(this, [this] { btn1Click(); }); });
    connect(btn2, &QPushButton::clicked, this, [this] { close(); });
}

// The date is checked before anything is created. A bad date or a failed creation leaves by
// exception, which skips the modal result and the close, so the dialog stays open with its input.
void TfrmRotinas_Fiscais_Novo::btn1Click()
{
    const QDate d = leData(edtData->text());
    if (!d.isValid())
        throw AcaoRecusada(QStringLiteral("'%1' is not a valid date").arg(edtData->text()).toStdString());
    (void)criaInventario(m_ctx.dmgeral.UniConnection1, d,
                         cbbPreco->currentText() == QLatin1String("PRECO CUSTO") ? PrecoInventario::PrecoCusto
                                                                                 : PrecoInventario::CustoMedio,
                         cbbSemEstoque->currentText() == QLatin1String("SIM"));
    // Set after criaInventario has returned, because btnNovoClick takes Ok as the sign that an
    // inventory was created.
    setModalResult(ModalResult::Ok);
    close();
}

// Asks for the output method only; the work is done by the gera callback that the owner assigns.
TfrmRotinas_Fiscais_Gera::TfrmRotinas_Fiscais_Gera(QWidget* parent) : BaseWindow(parent)
{
    setObjectName(QStringLiteral("frmRotinas_Fiscais_Gera"));
    setWindowTitle(QStringLiteral("Rotinas Fiscais"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    cbbMetodo = new QComboBox(this);
    cbbMetodo->setObjectName(QStringLiteral("cbbMetodo"));
    cbbMetodo->addItems({QStringLiteral("RELATORIO"), QStringLiteral("ARQUIVO")});
    form->addRow(QStringLiteral("Método"), cbbMetodo);
    layout->addLayout(form);
    auto* b = new QHBoxLayout;
    b->addStretch(1);
    BitBtn1 = botao(this, "BitBtn1", QStringLiteral("Gera"));
    BitBtn2 = botao(this, "BitBtn2", QStringLiteral("Cancela"));
    BitBtn1->setDefault(true);
    b->addWidget(BitBtn1);
    b->addWidget(BitBtn2);
    layout->addLayout(b);
    // The method is copied and the dialog closed before gera runs, so the file dialog or preview
    // does not open on top of it. With no callback assigned, the button just closes the dialog.
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        const QString metodo = cbbMetodo->currentText();
        close();
        if (gera)
            guarded(this, [this, metodo] { gera(metodo); });
    });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { close(); });
}

TfrmRotinas_Fiscais::TfrmRotinas_Fiscais(shell::ui::CadastroContext contexto, QString pastaPrograma, QWidget* parent)
    : BaseWindow(parent), m_ctx(std::move(contexto)), m_pasta(std::move(pastaPrograma))
{
    setObjectName(QStringLiteral("frmRotinas_Fiscais"));
    setWindowTitle(QStringLiteral("Rotinas Fiscais"));
    setFont(uiFont(QStringLiteral("Tahoma"), 12));
    resize(1000, 560);
    auto* layout = new QVBoxLayout(this);
    dbgrd1 = new QTableWidget(0, static_cast<int>(kTitulos.size()), this);
    dbgrd1->setObjectName(QStringLiteral("dbgrd1"));
    dbgrd1->setHorizontalHeaderLabels(kTitulos);
    dbgrd1->verticalHeader()->hide();
    dbgrd1->setColumnWidth(1, 260);
    layout->addWidget(dbgrd1, 1);
    lblUltimoProduto = new QLabel(this);
    lblUltimoProduto->setObjectName(QStringLiteral("lblUltimoProduto"));
    layout->addWidget(lblUltimoProduto);
    auto* b = new QHBoxLayout;
    btnPesquisa = botao(this, "btnPesquisa", QStringLiteral("Referência"));
    btn10 = botao(this, "btn10", QStringLiteral("Calcular"));
    btnReimprime = botao(this, "btnReimprime", QStringLiteral("Imprimir"));
    btnNovo = botao(this, "btnNovo", QStringLiteral("Novo"));
    btnModificar = botao(this, "btnModificar", QStringLiteral("Modificar"));
    btnExcluir_Item = botao(this, "btnExcluir_Item", QStringLiteral("Excluir Item"));
    btnSalvar = botao(this, "btnSalvar", QStringLiteral("Gravar"));
    btnSair = botao(this, "btnSair", QStringLiteral("&Fechar"));
    for (auto* x : {btnPesquisa, btn10, btnReimprime, btnNovo, btnModificar, btnExcluir_Item, btnSalvar})
        b->addWidget(x);
    b->addStretch(1);
    b->addWidget(btnSair);
    layout->addLayout(b);
    // Routes the handlers that do real work through guarded, so an exception in one of them does
    // not escape into Qt's event loop. f is copied into both lambdas because liga has returned by
    // the time of a click.
    const auto liga = [this](QPushButton* x, void (TfrmRotinas_Fiscais::*f)()) {
        connect(x, &QPushButton::clicked, this, [this, f] { guarded(this, [this, f] { (this->*f)(); }); });
    };
    liga(btnPesquisa, &TfrmRotinas_Fiscais::btnPesquisaClick);
    liga(btn10, &TfrmRotinas_Fiscais::btn10Click);
    liga(btnReimprime, &TfrmRotinas_Fiscais::btnReimprimeClick);
    liga(btnNovo, &TfrmRotinas_Fiscais::btnNovoClick);
    liga(btnModificar, &TfrmRotinas_Fiscais::btnModificarClick);
    liga(btnExcluir_Item, &TfrmRotinas_Fiscais::btnExcluir_ItemClick);
    liga(btnSalvar, &TfrmRotinas_Fiscais::btnSalvarClick);
    connect(btnSair, &QPushButton::clicked, this, [this] { close(); });
    // cellChanged also fires for changes made by code. The edit trigger test skips them in browse
    // mode and mostraItens blocks signals, so the label follows what the user edits. The test of
    // column 0 covers a row whose first cell has no item yet. btnSalvarClick later takes the
    // resume point from this label.
    connect(dbgrd1, &QTableWidget::cellChanged, this, [this](int linha, int) {
        if (dbgrd1->editTriggers() != QAbstractItemView::NoEditTriggers && dbgrd1->item(linha, 0))
            lblUltimoProduto->setText(QStringLiteral("Último Produto: ") + dbgrd1->item(linha, 0)->text());
    });
}

TfrmRotinas_Fiscais::~TfrmRotinas_Fiscais() = default;

// Opens on the latest inventory in browse mode. The label is filled first, so the resume point
// shows even when access is denied; in that case nothing is loaded from the database.
void TfrmRotinas_Fiscais::FormShow()
{
    lblUltimoProduto->setText(QStringLiteral("Último Produto: ") + ultimoProdutoInventariado);
    if (acessoNegado(m_ctx, *this, QStringLiteral("E0600")))
        return;
    // An invalid date means there is no inventory to open. The working copy is then emptied and
    // repainted, or rows from an earlier show would stay in the grid.
    const QDate ultima = ultimaReferencia(m_ctx.dmgeral.UniConnection1);
    if (ultima.isValid())
        pesquisa(ultima);
    else {
        cdsInventario.clear();
        mostraItens();
    }
    modoEdicao(false);
}

// Replaces the working copy, so edits not yet saved are dropped. When the date has no rows the
// grid ends up empty, and telling the user is left to the caller.
void TfrmRotinas_Fiscais::pesquisa(const QDate& d)
{
    referencia = d;
    cdsInventario = carregaInventario(m_ctx.dmgeral.UniConnection1, d);
    // Pending removals belong to the rows just replaced; kept, they would be applied with the next
    // save of a different inventory.
    m_excluidos.clear();
    mostraItens();
}

// Repaints the whole grid from cdsInventario. Text typed into cells is lost here unless leGrade
// has read it back first.
void TfrmRotinas_Fiscais::mostraItens()
{
    // Without this, each setItem would fire cellChanged, and a repaint in edit mode would leave
    // the label on the last row instead of the product the user edited.
    const QSignalBlocker bloqueio(dbgrd1);
    dbgrd1->setRowCount(static_cast<int>(cdsInventario.size()));
    for (int i = 0; i < static_cast<int>(cdsInventario.size()); ++i) {
        const auto& it = cdsInventario[static_cast<size_t>(i)];
        const QStringList c{it.codigoProduto, it.descricao, it.marca, it.unidade, it.qtd.format(u"#,##0.000"),
                            it.custoMedio.format(u"#,##0.00"), it.dataReferencia.toString(QStringLiteral("dd/MM/yyyy")),
                            it.dataGeracao.toString(QStringLiteral("dd/MM/yyyy"))};
        // The table owns the items and deletes the one it replaces, so repainting does not pile
        // them up.
        for (int k = 0; k < c.size(); ++k)
            dbgrd1->setItem(i, k, new QTableWidgetItem(c[k]));
    }
}

// Switches between two states: browsing allows search, new, modify and print, while editing allows
// removing items and saving. btn10 and btnSair work in both. The edit triggers double as the mode
// flag that the cellChanged handler tests.
void TfrmRotinas_Fiscais::modoEdicao(bool edicao)
{
    dbgrd1->setEditTriggers(edicao ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                   : QAbstractItemView::NoEditTriggers);
    for (auto* x : {btnPesquisa, btnNovo, btnModificar, btnReimprime})
        x->setEnabled(!edicao);
    for (auto* x : {btnExcluir_Item, btnSalvar})
        x->setEnabled(edicao);
}

// Copies the cells back into the element of the same index. It needs the state mostraItens leaves:
// as many grid rows as elements, in the same order, and an item in each cell.
void TfrmRotinas_Fiscais::leGrade()
{
    // Dots are dropped as thousands separators and the comma is the decimal sign: 1.234,50 becomes
    // 1234,50 and is read as 1234.5. Text that does not parse gives a default Decimal instead of
    // an error.
    const auto numero = [](const QString& t) {
        QString s = t;
        s.remove(QLatin1Char('.'));
        return Decimal::tryParse(s, QLatin1Char(',')).value_or(Decimal());
    };
    for (int i = 0; i < static_cast<int>(cdsInventario.size()); ++i) {
        auto& it = cdsInventario[static_cast<size_t>(i)];
        it.codigoProduto = dbgrd1->item(i, 0)->text();
        // The cut to 30 characters, like the one to 2 for the unit, happens on reading back and
        // not while typing, so the excess disappears at the next repaint.
        it.descricao = dbgrd1->item(i, 1)->text().left(30);
        it.marca = dbgrd1->item(i, 2)->text();
        it.unidade = dbgrd1->item(i, 3)->text().left(2);
        it.qtd = numero(dbgrd1->item(i, 4)->text());
        it.custoMedio = numero(dbgrd1->item(i, 5)->text());
        // A date that cannot be read leaves the previous one in place; the same holds for the
        // generation date below.
        if (const QDate r = leData(dbgrd1->item(i, 6)->text()); r.isValid())
            it.dataReferencia = r;
        if (const QDate g = leData(dbgrd1->item(i, 7)->text()); g.isValid())
            it.dataGeracao = g;
    }
}

// Cancelling and confirming an empty text both do nothing, and an invalid date keeps the current
// inventory on screen. A valid date without rows does replace it: the grid is emptied before the
// message appears.
void TfrmRotinas_Fiscais::btnPesquisaClick()
{
    QString texto;
    if (!m_ctx.dialogs.inputQuery(QStringLiteral("Pesquisa"), QStringLiteral("Digite a data de referência"), texto)
        || texto.isEmpty())
        return;
    const QDate d = leData(texto);
    if (!d.isValid()) {
        m_ctx.dialogs.showMessage(QStringLiteral("Data inválida"));
        return;
    }
    pesquisa(d);
    if (cdsInventario.empty())
        m_ctx.dialogs.alert(QStringLiteral("Alerta"), QStringLiteral("Nenhum registro encontrado"));
}

void TfrmRotinas_Fiscais::btn10Click()
{
    // The total is taken from the working copy, not from the text in the grid.
    m_ctx.dialogs.alert(QStringLiteral("Alerta"), totalInventario(cdsInventario));
}

// The dialog is created on first use and kept, so its callback is assigned once. Capturing this
// works because the window owns the dialog.
void TfrmRotinas_Fiscais::btnReimprimeClick()
{
    if (!m_gera) {
        m_gera = std::make_unique<TfrmRotinas_Fiscais_Gera>(this);
        m_gera->gera = [this](const QString& metodo) { geraSaida(metodo); };
    }
    m_gera->showModal();
}

// ARQUIVO writes the inventory book from the working copy and returns; any other method builds the
// report from the stored rows.
void TfrmRotinas_Fiscais::geraSaida(const QString& metodo)
{
    auto& conn = m_ctx.dmgeral.UniConnection1;
    if (metodo == QLatin1String("ARQUIVO")) {
        // arquivoLivro, when assigned, supplies the file name in place of the save dialog. An
        // empty name from either counts as cancelled, and nothing is written.
        const QString nome = arquivoLivro ? arquivoLivro() : QFileDialog::getSaveFileName(this);
        if (nome.isEmpty())
            return;
        EmpresaLivro e;
        const auto r = conn.exec(QStringLiteral("select razaosocial, inscest, cnpj from empresa limit 1"), {},
                                 platform::db::Repeat::IfSafe);
        // The values fill the fields of EmpresaLivro by position, so the select must keep its
        // column order. With no company row, e keeps its defaults and the book is still written.
        if (r.rows() > 0)
            e = {textoDe(r, 0, 0), textoDe(r, 0, 1), textoDe(r, 0, 2)};
        (void)gravaLivroInventario(nome, livroInventario(cdsInventario, e));
        return;
    }
    // The report reads the rows as stored, not the unsaved corrections.
    DadosRelatorio d;
    d.alias = QStringLiteral("frxDBRelatorios");
    // The values given to addRow below must follow the order of these names.
    d.dados = std::make_shared<platform::report::MemoryDataSource>(QStringList{
        QStringLiteral("codigo_produto"), QStringLiteral("descricao"), QStringLiteral("marca"), QStringLiteral("unidade"),
        QStringLiteral("qtd"), QStringLiteral("custo_medio")});
    for (const auto& it : carregaInventario(conn, referencia))
        d.dados->addRow({it.codigoProduto, it.descricao, it.marca, it.unidade, QVariant::fromValue(it.qtd),
                         QVariant::fromValue(it.custoMedio)});
    const EmpresaRelatorio empresa = leEmpresaRelatorio(conn);
    d.textos.insert(QStringLiteral("memo5"), empresa.fantasia);
    d.textos.insert(QStringLiteral("memo12"), QStringLiteral("RELAÇÃO DE INVENTÁRIO"));
    // Without a current row the grid reports -1, which becomes row 0. That is still no valid index
    // for an empty inventory, hence the test below, which then leaves both date texts out.
    const int atual = std::max(0, dbgrd1->currentRow());
    if (!cdsInventario.empty()) {
        d.textos.insert(QStringLiteral("memReferencia"),
                        cdsInventario[static_cast<size_t>(atual)].dataReferencia.toString(QStringLiteral("dd/MM/yyyy")));
        d.textos.insert(QStringLiteral("memGeracao"),
                        cdsInventario[static_cast<size_t>(atual)].dataGeracao.toString(QStringLiteral("dd/MM/yyyy")));
    }
    auto report = montaRelatorio(d, localizaModelo(m_pasta, QStringLiteral("frxRotinas_Fiscais.fr3")));
    mostraRelatorio(report, this, mostra);
}

// The dialog is created once and reused. The latest inventory is loaded after it closes, even on
// cancel, so it takes the place of one found by an earlier search. Edit mode follows only when an
// inventory was created.
void TfrmRotinas_Fiscais::btnNovoClick()
{
    if (!m_novo)
        m_novo = std::make_unique<TfrmRotinas_Fiscais_Novo>(m_ctx, this);
    const bool feito = m_novo->showModal() == ModalResult::Ok;
    const QDate ultima = ultimaReferencia(m_ctx.dmgeral.UniConnection1);
    if (ultima.isValid())
        pesquisa(ultima);
    modoEdicao(feito);
}

void TfrmRotinas_Fiscais::btnModificarClick()
{
    modoEdicao(true);
}

void TfrmRotinas_Fiscais::btnExcluir_ItemClick()
{
    const int linha = dbgrd1->currentRow();
    // Without a selected row the condition ends at the first test, so no question is asked.
    if (linha < 0 || !confirma(m_ctx.dialogs, QStringLiteral("Deseja realmente deletar?")))
        return;
    // Has to come before the erase: afterwards the grid rows would no longer match the elements,
    // and the repaint below would discard the corrections typed so far.
    leGrade();
    // Noted before the erase destroys the element. The database is untouched until btnSalvarClick
    // passes the list on, so loading an inventory again brings the row back.
    m_excluidos.push_back(cdsInventario[static_cast<size_t>(linha)].idInventario);
    cdsInventario.erase(cdsInventario.begin() + linha);
    mostraItens();
}

void TfrmRotinas_Fiscais::btnSalvarClick()
{
    // The resume point is stored before the question, so it stays when the user declines.
    const QString ultimo = lblUltimoProduto->text().section(QStringLiteral(": "), 1);
    // The text after the first separator is the product code: "Último Produto: 123" gives 123. The
    // member serves the next FormShow, and the ini entry below keeps the value on disk.
    ultimoProdutoInventariado = ultimo;
    platform::IniFile ini(QDir(m_pasta).filePath(QStringLiteral("conf.ini")));
    ini.writeString(u"TEMP", u"ULTIMO_PRODUTO_INVENTARIADO", ultimo);
    ini.save();
    // Declining leaves edit mode on, with the corrections still in the grid and the removals still
    // pending.
    if (!confirma(m_ctx.dialogs, QStringLiteral("Deseja realmente salvar?"), true))
        return;
    // The grid holds the latest corrections until this call, so gravaInventario would write old
    // values without it.
    leGrade();
    gravaInventario(m_ctx.dmgeral.UniConnection1, cdsInventario, m_excluidos);
    // Reached only when the write did not throw. After a failure the removals and edit mode
    // remain, so saving can be repeated.
    m_excluidos.clear();
    modoEdicao(false);
}

} // namespace kiv::registers::estoque::ui
