/*
 * Runs the main payables window: it lists the titles of the current branch and starts the work
 * done on them. FormShow fills the look-ups, resets the filters and ends in btnFiltrarClick, which
 * loads m_lista; mostraLista draws it, and the button handlers act on the row that atual finds.
 * Table rows and m_lista share the same index, so both must change together. The entry, settlement
 * and splitting windows are built on first use and then kept, and m_restrita holds the unpaid
 * titles while one of the last two is open.
 */
#include "finance/pagar/ui/TfrmContas_Pagar.h"

#include "finance/pagar/ui/TfrmContas_Pagar_Desmembramento.h"
#include "finance/pagar/ui/TfrmContas_Pagar_Liquidacao.h"
#include "finance/pagar/ui/TfrmContas_Pagar_Editar.h"
#include "finance/pagar/ui/TfrmContas_Pagar_Nova_despesa.h"
#include "finance/pagar/ui/TfrmContas_Pagar_Novo.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/RowValues.h"
#include "platform/report/MemoryDataSource.h"
#include "platform/report/Report.h"
#include "platform/report/TemplateLocator.h"
#include "platform/report/ui/ReportPreview.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/UnhandledError.h"
#include "shell/Tdmgeral.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kiv::finance::pagar::ui {

using namespace platform::ui;
using platform::report::MemoryDataSource;
using platform::report::Report;

namespace {

const QString kSemFilial = QStringLiteral(
    "O contas a pagar é separado por filial e nenhuma foi escolhida. Cadastre uma filial em "
    "\"Arquivos\" > \"Tabelas\" > \"Financeiro\" > \"Filiais\" e escolha-a ao abrir o contas a pagar.");

// Connects a button so that its handler runs inside guarded, with the window as context object. Qt
// drops the connection when that window is destroyed, so the handler cannot run on a window that
// is gone.
void liga(QPushButton* b, QWidget* janela, std::function<void()> f)
{
    QObject::connect(b, &QPushButton::clicked, janela, [janela, f = std::move(f)] { guarded(janela, f); });
}

} // namespace

TfrmContas_Pagar::TfrmContas_Pagar(shell::ui::CadastroContext ctx, QString pastaPrograma, QWidget* parent)
    : BaseWindow(parent), m_ctx(std::move(ctx)), m_pasta(std::move(pastaPrograma))
{
    setObjectName(QStringLiteral("frmContas_Pagar"));
    setWindowTitle(QStringLiteral("Contas a Pagar"));
    setFont(uiFont(QStringLiteral("Tahoma"), 12));
    buildUi();
    setKeyPreview(true);
    setEnterAsTab(true);
}

// Defined here because the unique_ptr members need the complete window classes to delete them, and
// this file includes their headers. The members go before the base class deletes its children, so
// a window that also has this one as parent is deleted once.
TfrmContas_Pagar::~TfrmContas_Pagar() = default;

void TfrmContas_Pagar::buildUi()
{
    auto* raiz = new QVBoxLayout(this);
    auto* cabecalho = new QHBoxLayout;
    cabecalho->addWidget(new QLabel(QStringLiteral("Empresa:"), this));
    lblFilial = new QLabel(this);
    lblFilial->setObjectName(QStringLiteral("lblFilial"));
    QFont negrito = lblFilial->font();
    negrito.setBold(true);
    lblFilial->setFont(negrito);
    cabecalho->addWidget(lblFilial, 1);
    btnAlterar = botao(this, "btnAlterar", QStringLiteral("Alterar"));
    cabecalho->addWidget(btnAlterar);
    raiz->addLayout(cabecalho);

    auto* barra = new QHBoxLayout;
    btnImprimir = botao(this, "btnImprimir", QStringLiteral("Imprimir"));
    btnImprimir->setToolTip(QStringLiteral("Imprimir Liquidação"));
    btnLiquidacao = botao(this, "btnLiquidacao", QStringLiteral("Liquidação"));
    btnAltStatus = botao(this, "btnAltStatus", QStringLiteral("Alt Status"));
    btnAltStatus->setToolTip(QStringLiteral("Alterar o Status"));
    btnDesmemb = botao(this, "btnDesmemb", QStringLiteral("Desmemb"));
    btnDesmemb->setToolTip(QStringLiteral("Desmembrar"));
    btnAjuda = botao(this, "btnAjuda", QStringLiteral("Ajuda"));
    for (auto* b : {btnImprimir, btnLiquidacao, btnAltStatus, btnDesmemb, btnAjuda})
        barra->addWidget(b);
    barra->addStretch(1);
    raiz->addLayout(barra);

    auto* filtros = new QGroupBox(QStringLiteral("Filtros"), this);
    auto* g = new QGridLayout(filtros);
    dblkcbbFornecedor = comboConsulta(filtros, "dblkcbbFornecedor");
    auto* btnFornecedor = botao(filtros, "btnConsultaFornecedor", QStringLiteral("..."));
    btnFornecedor->setFixedWidth(28);
    dblkcbbTipo = comboConsulta(filtros, "dblkcbbTipo");
    dblkcbbLocalizacao = comboConsulta(filtros, "dblkcbbLocalizacao");
    dblkcbbOperacao = comboConsulta(filtros, "dblkcbbOperacao");
    dblkcbbPlanoConta = comboConsulta(filtros, "dblkcbbPlanoConta");
    dblkcbbBanco = comboConsulta(filtros, "dblkcbbBanco");
    edtTitulo = edit(filtros, "edtTitulo");
    const auto rotulo = [&](const QString& t, int l, int c) { g->addWidget(new QLabel(t, filtros), l, c); };
    rotulo(QStringLiteral("Fornecedor"), 0, 0);
    auto* forn = new QHBoxLayout;
    forn->addWidget(dblkcbbFornecedor, 1);
    forn->addWidget(btnFornecedor);
    g->addLayout(forn, 0, 1);
    rotulo(QStringLiteral("Tipo de Título"), 0, 2);
    g->addWidget(dblkcbbTipo, 0, 3);
    rotulo(QStringLiteral("Localização"), 1, 0);
    g->addWidget(dblkcbbLocalizacao, 1, 1);
    rotulo(QStringLiteral("Operação"), 1, 2);
    g->addWidget(dblkcbbOperacao, 1, 3);
    rotulo(QStringLiteral("Plano de Contas/Despesas"), 2, 0);
    g->addWidget(dblkcbbPlanoConta, 2, 1);
    rotulo(QStringLiteral("Banco"), 2, 2);
    g->addWidget(dblkcbbBanco, 2, 3);
    rotulo(QStringLiteral("Nº do Título"), 3, 0);
    g->addWidget(edtTitulo, 3, 1);
    // Builds one date range on the given grid row: the check box in column 2 and its two dates in
    // column 3. The widgets are passed as references to pointers so that the members themselves
    // are filled in.
    const auto periodo = [&](QCheckBox*& chk, const QString& texto, QDateEdit*& a, const char* na, QDateEdit*& b,
                             const char* nb, const char* nome, int linha) {
        chk = new QCheckBox(texto, filtros);
        chk->setObjectName(QLatin1String(nome));
        a = dataEdit(filtros, na);
        b = dataEdit(filtros, nb);
        auto* h = new QHBoxLayout;
        h->addWidget(a);
        h->addWidget(new QLabel(QStringLiteral("até"), filtros));
        h->addWidget(b);
        g->addWidget(chk, linha, 2);
        g->addLayout(h, linha, 3);
        // The two pointers are captured by value because the parameters are gone by the time the
        // box is toggled. The dates follow the box only when its state changes, which is why
        // FormShow forces a change.
        connect(chk, &QCheckBox::toggled, this, [a, b](bool on) {
            a->setEnabled(on);
            b->setEnabled(on);
        });
    };
    periodo(chkEmissao, QStringLiteral("Filtrar por emissão"), dtpEmissaoIni, "dtpEmissaoIni", dtpEmissaoFim,
            "dtpEmissaoFim", "chkEmissao", 3);
    periodo(chkVencimento, QStringLiteral("Filtrar por vencimento"), dtpVencimentoIni, "dtpVencimentoIni",
            dtpVencimentoFim, "dtpVencimentoFim", "chkVencimento", 4);
    periodo(chkPagamento, QStringLiteral("Filtrar por pagamento"), dtpPagamentoIni, "dtpPagamentoIni", dtpPagamentoFim,
            "dtpPagamentoFim", "chkPagamento", 5);
    chkExcluidos = new QCheckBox(QStringLiteral("Títulos Excluídos"), filtros);
    chkExcluidos->setObjectName(QStringLiteral("chkExcluidos"));
    chkAbertos = new QCheckBox(QStringLiteral("Títulos Abertos"), filtros);
    chkAbertos->setObjectName(QStringLiteral("chkAbertos"));
    btnFiltrar = botao(filtros, "btnFiltrar", QStringLiteral("Filtrar"));
    g->addWidget(chkExcluidos, 4, 0);
    g->addWidget(chkAbertos, 4, 1);
    g->addWidget(btnFiltrar, 5, 1);
    raiz->addWidget(filtros);

    pgc1 = new QTabWidget(this);
    pgc1->setObjectName(QStringLiteral("pgc1"));
    auto* listagem = new QWidget(pgc1);
    auto* lv = new QVBoxLayout(listagem);
    dbgrd1 = grade(listagem, "dbgrd1",
                   {QStringLiteral("Fornecedor"), QStringLiteral("Tipo"), QStringLiteral("Título"), QStringLiteral("Dt Emissão"),
                    QStringLiteral("Dt Vencimento"), QStringLiteral("Dt Pagamento"), QStringLiteral("Vl Título"),
                    QStringLiteral("Multa"), QStringLiteral("Juros"), QStringLiteral("Desconto"), QStringLiteral("Valor Pago"),
                    QStringLiteral("Dt Liquidação"), QStringLiteral("Operação"), QStringLiteral("Localização"),
                    QStringLiteral("Plano de Conta/C.Custo"), QStringLiteral("Banco")});
    dbgrd1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lv->addWidget(dbgrd1, 1);
    auto* totais = new QHBoxLayout;
    // Creates a read-only total field and stores it in the member passed by reference. The amounts
    // are written later by mostraLista.
    const auto total = [&](QLineEdit*& e, const char* nome, const QString& texto) {
        totais->addWidget(new QLabel(texto, listagem));
        e = edit(listagem, nome);
        e->setReadOnly(true);
        totais->addWidget(e);
    };
    total(edtTotalVencidos, "edtTotalVencidos", QStringLiteral("Total vencidos:"));
    total(edtTotalAVencer, "edtTotalAVencer", QStringLiteral("Total à vencer :"));
    total(edtTotalGeral, "edtTotalGeral", QStringLiteral("Total Geral:"));
    lv->addLayout(totais);
    mmoObs = new QPlainTextEdit(listagem);
    mmoObs->setObjectName(QStringLiteral("mmoObs"));
    mmoObs->setReadOnly(true);
    mmoObs->setMaximumHeight(48);
    lv->addWidget(mmoObs);
    pgc1->addTab(listagem, QStringLiteral("Listagem"));
    auto* detalhes = new QWidget(pgc1);
    auto* dv = new QGridLayout(detalhes);
    edtStatus = edit(detalhes, "edtStatus");
    edtStatus->setReadOnly(true);
    mmoObsDetalhe = new QPlainTextEdit(detalhes);
    mmoObsDetalhe->setObjectName(QStringLiteral("mmoObsDetalhe"));
    mmoObsDetalhe->setReadOnly(true);
    dv->addWidget(new QLabel(QStringLiteral("Status"), detalhes), 0, 0);
    dv->addWidget(edtStatus, 0, 1);
    dv->addWidget(new QLabel(QStringLiteral("OBS"), detalhes), 1, 0);
    dv->addWidget(mmoObsDetalhe, 1, 1);
    pgc1->addTab(detalhes, QStringLiteral("Detalhes"));
    raiz->addWidget(pgc1, 1);

    auto* rodape = new QHBoxLayout;
    btnFechar = botao(this, "btnFechar", QStringLiteral("&Fechar"));
    btnNovo = botao(this, "btnNovo", QStringLiteral("&Novo Título"));
    btnModificar = botao(this, "btnModificar", QStringLiteral("&Modificar"));
    btnExcluir = botao(this, "btnExcluir", QStringLiteral("&Excluir"));
    btnNovaDespesa = botao(this, "btnNovaDespesa", QStringLiteral("Nova Despesa"));
    rodape->addStretch(1);
    for (auto* b : {btnFechar, btnNovo, btnModificar, btnExcluir, btnNovaDespesa})
        rodape->addWidget(b);
    raiz->addLayout(rodape);
    resize(1000, 700);

    liga(btnFiltrar, this, [this] { btnFiltrarClick(); });
    liga(btnNovo, this, [this] { btnNovoClick(); });
    liga(btnNovaDespesa, this, [this] { btnNovaDespesaClick(); });
    liga(btnModificar, this, [this] { btnModificarClick(); });
    liga(btnExcluir, this, [this] { btnExcluirClick(); });
    liga(btnAltStatus, this, [this] { btnAltStatusClick(); });
    liga(btnLiquidacao, this, [this] { btnLiquidacaoClick(); });
    liga(btnDesmemb, this, [this] { btnDesmembClick(); });
    liga(btnImprimir, this, [this] { btnImprimirClick(); });
    liga(btnAlterar, this, [this] { btnAlterarClick(); });
    liga(btnFechar, this, [this] { close(); });
    liga(btnFornecedor, this, [this] {
        const QVariant codigo = escolheEm(*this, QStringLiteral("TfrmConsulta_fornecedor"));
        if (codigo.isValid())
            escolhe(dblkcbbFornecedor, codigo);
    });
    // Moving to another row refreshes the notes and the status. The signal can also fire while
    // mostraLista is resizing the table, which is why atual checks the row against m_lista.
    connect(dbgrd1, &QTableWidget::currentCellChanged, this, [this] { mostraAtual(); });
}

// Escape asks before closing and counts as handled whatever the answer. Delete empties the look-up
// that has the focus, which is how a filter choice is taken back.
bool TfrmContas_Pagar::onKeyDown(QKeyEvent& event)
{
    if (event.key() == Qt::Key_Escape) {
        if (confirma(m_ctx.dialogs, QStringLiteral("Deseja realmente sair?")))
            close();
        return true;
    }
    if (event.key() == Qt::Key_Delete)
        for (auto* c : {dblkcbbFornecedor, dblkcbbTipo, dblkcbbLocalizacao, dblkcbbOperacao, dblkcbbPlanoConta, dblkcbbBanco})
            if (c->hasFocus()) {
                c->setCurrentIndex(-1);
                return true;
            }
    // Delete is not claimed when the focus is outside the six look-ups, so it is still free to
    // erase text in edtTitulo.
    return false;
}

// Tells whether the user holds the right named by the column, and shows the denial message if not.
// The handlers that create, change, delete, recover, settle or split titles call it first and stop
// on false; filtering, printing and changing the branch do not ask.
bool TfrmContas_Pagar::pode(const QString& coluna)
{
    if (temDireito(m_ctx, coluna))
        return true;
    m_ctx.dialogs.showMessage(kAcessoNegado);
    return false;
}

void TfrmContas_Pagar::FormShow()
{
    // Without a branch there is nothing to filter by, so the method leaves before any list is
    // loaded or control reset.
    if (!filialAtual(m_ctx.dmgeral)) {
        // Say why nothing opens: the titles are kept per branch.
        m_ctx.dialogs.showMessage(kSemFilial);
        postClose();
        return;
    }
    pgc1->setCurrentIndex(0);
    liquidados.clear();
    lblFilial->setText(nomeFilialAtual(m_ctx.dmgeral));
    auto& conn = m_ctx.dmgeral.UniConnection1;
    const platform::db::Params ativo {{QStringLiteral("ativo"), QStringLiteral("SIM")}};
    const platform::db::Params inativo {{QStringLiteral("ativo"), QStringLiteral("NAO")}};
    auto& fornecedores = m_ctx.dmgeral.qryFornecedores;
    // The supplier query belongs to the shared data module and may still be open with another
    // text, so it is closed before its SQL and parameter are replaced.
    fornecedores.close();
    fornecedores.setSql(QStringLiteral("select * from fornecedores where ativo= :ativo order by razao_social"));
    fornecedores.setParam(QStringLiteral("ativo"), QStringLiteral("SIM"));
    fornecedores.open();
    recarrega(dblkcbbFornecedor, conn, QStringLiteral("select codigo, razao_social from fornecedores where ativo= :ativo order by razao_social"), ativo);
    // The two parameter sets work in opposite ways. Suppliers must match 'SIM' exactly, so a null
    // ativo hides them, while these tables leave out 'NAO' and so keep rows where ativo is null.
    recarrega(dblkcbbTipo, conn, QStringLiteral("select codigo, descricao from tipostitulo where coalesce(ativo, '') <> :ativo"), inativo);
    recarrega(dblkcbbLocalizacao, conn, QStringLiteral("select codigo, descricao from localizatitulo where coalesce(ativo, '') <> :ativo"), inativo);
    recarrega(dblkcbbOperacao, conn, QStringLiteral("select codigo, descricao from operacaocobranca where coalesce(ativo, '') <> :ativo"), inativo);
    recarrega(dblkcbbPlanoConta, conn, QStringLiteral("select codigo, descricao from planocontadespesa order by descricao"));
    recarrega(dblkcbbBanco, conn, QStringLiteral("select codigo, banco from bancos order by codigo"));
    const QDate hoje = QDate::currentDate();
    const QDate primeiro(hoje.year(), hoje.month(), 1);
    for (auto* c : {chkEmissao, chkVencimento, chkPagamento}) {
        // Setting a box to the state it already has emits no signal. Going to true and then false
        // guarantees a final toggled(false), which disables the two dates beside the box even if
        // it was unticked from the start.
        c->setChecked(true);
        c->setChecked(false);
    }
    for (auto* d : {dtpEmissaoIni, dtpVencimentoIni, dtpPagamentoIni})
        d->setDate(primeiro);
    // Adding a month to the first day and stepping back one day gives the last day of the month
    // whatever its length: 1 February 2024 becomes 1 March and then 29 February.
    for (auto* d : {dtpEmissaoFim, dtpVencimentoFim, dtpPagamentoFim})
        d->setDate(primeiro.addMonths(1).addDays(-1));
    chkAbertos->setChecked(true);
    chkExcluidos->setChecked(false);
    // Index -1 means no choice. It is set after the look-ups are filled, so a row selected during
    // loading does not end up as a filter.
    for (auto* c : {dblkcbbFornecedor, dblkcbbTipo, dblkcbbLocalizacao, dblkcbbOperacao, dblkcbbPlanoConta, dblkcbbBanco})
        c->setCurrentIndex(-1);
    edtTitulo->clear();
    edtTotalGeral->setStyleSheet(QStringLiteral("background: rgb(144, 238, 144)"));
    edtTotalAVencer->setStyleSheet(QStringLiteral("background: rgb(135, 206, 235)"));
    // This is the same red that mostraLista puts behind overdue rows, so the total and the rows it
    // stands for can be matched by eye. Change both together.
    edtTotalVencidos->setStyleSheet(QStringLiteral("background: rgb(255, 99, 71)"));
    // Comes last because it reads the controls reset above. Any earlier, the first list would be
    // built from stale or default filters.
    btnFiltrarClick();
}

// Copies the controls into a filter, loads the matching titles and redraws the table. The other
// handlers call it whenever the list may be out of date.
void TfrmContas_Pagar::btnFiltrarClick()
{
    FiltroContasPagar f;
    // The branch comes from the data module and not from a control, so the list follows the branch
    // chosen there.
    f.idFilial = filialAtual(m_ctx.dmgeral);
    f.excluidos = chkExcluidos->isChecked();
    f.abertos = chkAbertos->isChecked();
    f.porEmissao = chkEmissao->isChecked();
    f.porVencimento = chkVencimento->isChecked();
    f.porPagamento = chkPagamento->isChecked();
    // The dates are handed over even when their box is unticked. The three flags set above tell
    // whether a range was asked for.
    f.emissaoIni = dtpEmissaoIni->date();
    f.emissaoFim = dtpEmissaoFim->date();
    f.vencimentoIni = dtpVencimentoIni->date();
    f.vencimentoFim = dtpVencimentoFim->date();
    f.pagamentoIni = dtpPagamentoIni->date();
    f.pagamentoFim = dtpPagamentoFim->date();
    f.fornecedor = chave(dblkcbbFornecedor);
    f.tipo = chave(dblkcbbTipo);
    f.banco = chave(dblkcbbBanco);
    f.localizacao = chave(dblkcbbLocalizacao);
    f.operacao = chave(dblkcbbOperacao);
    // The account key is taken as text, unlike the other look-ups. Account codes are treated as
    // strings elsewhere too, where the entry windows compare part of the code with "000".
    f.plano = chaveTexto(dblkcbbPlanoConta);
    f.titulo = edtTitulo->text();
    // Replacing m_lista invalidates any pointer obtained from atual, so a handler must finish with
    // its title before it calls this method.
    m_lista = carregaTitulos(m_ctx.dmgeral.UniConnection1, consultaContasPagar(f));
    mostraLista();
}

void TfrmContas_Pagar::mostraLista()
{
    // One date serves both the row colours and the totals, so the two cannot disagree if midnight
    // passes while the list is being drawn.
    const QDate hoje = QDate::currentDate();
    dbgrd1->setRowCount(static_cast<int>(m_lista.size()));
    const QString m = QStringLiteral("#,##0.00");
    for (int i = 0; i < m_lista.size(); ++i) {
        const auto& t = m_lista[i];
        const QStringList c {t.fornecedor, t.tipo, t.titulo, dataTexto(t.emissao), dataTexto(t.vencimento), dataTexto(t.pagamento),
                             formataValor(t.valor, m), formataValor(t.multa, m), formataValor(t.juros, m),
                             formataValor(t.desconto, m), formataValor(t.valorPago, m), dataTexto(t.liquidacao), t.operacao,
                             t.localizacao, t.planoconta, t.banco};
        for (int k = 0; k < c.size(); ++k) {
            // Columns 6 to 10 hold the amounts, from Vl Título to Valor Pago, and are flagged
            // apart from the text and date columns. The cell must be filled before its background
            // is set, because item() returns null for a cell that has no item.
            celula(dbgrd1, i, k, c[k], k >= 6 && k <= 10);
            if (emAtraso(t, hoje))
                dbgrd1->item(i, k)->setBackground(QColor(255, 99, 71));
        }
    }
    const auto tot = calculaTotais(m_lista, hoje);
    const QString r = QStringLiteral("R$ #,##0.00");
    edtTotalVencidos->setText(formataValor(tot.vencidos, r));
    edtTotalAVencer->setText(formataValor(tot.aVencer, r));
    edtTotalGeral->setText(formataValor(tot.geral, r));
    // An empty list has no cell to select. In that case the call to mostraAtual below clears the
    // notes and status left by the previous list.
    if (!m_lista.isEmpty())
        dbgrd1->setCurrentCell(0, 0);
    // Needed besides the signal: if cell 0,0 was already current, selecting it again emits
    // nothing, and the notes would still belong to the old first title.
    mostraAtual();
}

// Returns the title of the current row, or null when no row is current or the row lies beyond the
// list. The row number is used directly as an index, so sorting the table by itself would make
// this return the wrong title. The pointer lasts until m_lista is next replaced.
const TituloPagar* TfrmContas_Pagar::atual() const
{
    const int i = dbgrd1->currentRow();
    return i >= 0 && i < m_lista.size() ? &m_lista[i] : nullptr;
}

void TfrmContas_Pagar::mostraAtual()
{
    const auto* t = atual();
    mmoObs->setPlainText(t ? t->obs : QString());
    mmoObsDetalhe->setPlainText(t ? t->obs : QString());
    edtStatus->setText(t ? t->status : QString());
}

void TfrmContas_Pagar::btnNovoClick()
{
    if (!pode(QStringLiteral("INCLUI")))
        return;
    mostra(mostraModal, novo());
}

void TfrmContas_Pagar::btnNovaDespesaClick()
{
    if (!pode(QStringLiteral("INCLUI")))
        return;
    mostra(mostraModal, novaDespesa());
}

void TfrmContas_Pagar::btnModificarClick()
{
    if (!pode(QStringLiteral("ALTERA")))
        return;
    const auto* t = atual();
    if (!t)
        return;
    // Any amount paid blocks editing, even a partial one. Deletion tests something else, the
    // settlement date.
    if (!t->valorPago.isZero()) {
        m_ctx.dialogs.showMessage(QStringLiteral("Esse título não pode ser alterado."));
        return;
    }
    // The edit window is kept between openings, so the title must be loaded before it is shown;
    // otherwise it would still hold the previous one.
    editar().carrega(t->id);
    mostra(mostraModal, editar());
}

void TfrmContas_Pagar::btnExcluirClick()
{
    if (!pode(QStringLiteral("EXCLUI")))
        return;
    const auto* t = atual();
    if (!t)
        return;
    if (t->liquidacao.isValid()) {
        m_ctx.dialogs.alert(QStringLiteral("Alerta"), QStringLiteral("Somente títulos não liquidados podem ser excluidos"));
        return;
    }
    // The checks run from cheapest to most demanding: right, selected row, settlement,
    // confirmation and then the reason. The user is not asked for a reason that could not be used.
    if (!confirma(m_ctx.dialogs, QStringLiteral("Deseja realmente excluir este título?")))
        return;
    const QString motivo = m_ctx.dialogs.inputBox(QStringLiteral("Motivo"), QStringLiteral("Digite o motivo da exclusão"), QString());
    try {
        // Sends the version the title had when the list was loaded along with its id, so the
        // deletion refers to the title as the user saw it.
        excluiTitulo(m_ctx.dmgeral.UniConnection1, autor(m_ctx), t->id, motivo, t->versao);
    } catch (const Recusa& r) {
        m_ctx.dialogs.alert(QStringLiteral("Alerta"), r.texto());
        // A missing reason says nothing about the title, so the list and the selected row stay as
        // they are. The case is recognised by the exact wording of the message, so a new wording
        // where it is raised has to be repeated here.
        if (r.texto() != QStringLiteral("Para excluir um título precisa haver um motivo"))
            btnFiltrarClick();   // the title changed at another desk: the list shows it as it is now
        return;
    }
    btnFiltrarClick();
}

// Recovers the selected title after confirmation, under the same right as deletion. The list is
// reloaded even if the user declines or no row is selected.
void TfrmContas_Pagar::btnAltStatusClick()
{
    if (!pode(QStringLiteral("EXCLUI")))
        return;
    const auto* t = atual();
    if (t && confirma(m_ctx.dialogs, QStringLiteral("Deseja realmente recuperar?")))
        recuperaTitulo(m_ctx.dmgeral.UniConnection1, autor(m_ctx), t->id, temDireito(m_ctx, QStringLiteral("EXCLUI")));
    btnFiltrarClick();
}

void TfrmContas_Pagar::btnLiquidacaoClick()
{
    if (!pode(QStringLiteral("ALTERA")))
        return;
    // Works on the unpaid titles of the whole list on screen, not on the selected row, so the
    // filters decide what is offered for settlement.
    m_restrita = semPagamento(m_lista);
    if (m_restrita.isEmpty())
        m_ctx.dialogs.alert(QStringLiteral("Alerta"), QStringLiteral("Nenhum título para ser liquidado"));
    else
        mostra(mostraModal, liquidacao());
    m_restrita.clear();
}

void TfrmContas_Pagar::btnDesmembClick()
{
    if (!pode(QStringLiteral("ALTERA")))
        return;
    // As with settlement, the candidates are the unpaid titles of the filtered list. To split a
    // single title, the user has to narrow the filters down to it.
    m_restrita = semPagamento(m_lista);
    // Empties m_restrita on every way out: the empty list, mixed suppliers, the normal end or an
    // exception. It is declared after the assignment and before the first return for that reason.
    const auto solta = qScopeGuard([this] { m_restrita.clear(); });
    if (m_restrita.isEmpty()) {
        m_ctx.dialogs.alert(QStringLiteral("Alerta"), QStringLiteral("Nenhum título para ser desmembrado"));
        return;
    }
    Decimal soma;
    // Compares each supplier with that of the first title and adds up the face values, leaving out
    // fines, interest and discounts. Two titles of 100.00 and 50.00 from one supplier give 150.00,
    // while a second supplier stops the operation before the window opens.
    for (const auto& t : m_restrita) {
        if (t.idFornecedor != m_restrita.first().idFornecedor) {
            m_ctx.dialogs.alert(QStringLiteral("Alerta"),
                                QStringLiteral("Somente títulos de um mesmo fornecedor podem ser desmembrados em lote"));
            return;
        }
        soma += t.valor;
    }
    // The splitting window is reused, so it has to be started with the new sum before it is shown.
    desmembramento().inicia(soma);
    mostra(mostraModal, desmembramento());
}

// Prints the settlements whose ids are in liquidados. With no ids the query is skipped and the
// report still appears, with its date and no rows.
void TfrmContas_Pagar::btnImprimirClick()
{
    MemoryDataSource dados({QStringLiteral("fornecedor"), QStringLiteral("titulo"), QStringLiteral("data_vencimento"),
                            QStringLiteral("valor"), QStringLiteral("data_pagamento"), QStringLiteral("valor_pago"),
                            QStringLiteral("desconto_titulo"), QStringLiteral("multa"), QStringLiteral("juros")});
    if (!liquidados.isEmpty()) {
        QStringList ids;
        for (int id : liquidados)
            ids << QString::number(id);
        // Titles inserted without a print mark count as not printed.
        const auto r = m_ctx.dmgeral.UniConnection1.exec(
            QStringLiteral("select f.razao_social, cp.titulo, cp.data_vencimento, cp.valor, cp.data_pagamento, cp.valor_pago,"
                           " cp.desconto_titulo, cp.multa, cp.juros from contas_pagar as cp"
                           " left join fornecedores as f on f.codigo= cp.id_fornecedor"
                           " where coalesce(cp.impresso, 'NAO') = :impresso and cp.id_contas_pagar = any(cast(:ids as integer[]))"
                           " order by f.razao_social, cp.id_contas_pagar"),
            {{QStringLiteral("impresso"), QStringLiteral("NAO")},
             {QStringLiteral("ids"), QString(QLatin1Char('{') + ids.join(QLatin1Char(',')) + QLatin1Char('}'))}},
            platform::db::Repeat::IfSafe);
        // A null column becomes an empty QVariant, so the report can tell a missing value from an
        // empty text. The next helper does the same for dates, which arrive as ISO text.
        const auto txt = [&](int l, int c) { return r.isNull(l, c) ? QVariant() : QVariant(r.text(l, c).trimmed()); };
        const auto dt = [&](int l, int c) {
            return r.isNull(l, c) ? QVariant() : QVariant(QDate::fromString(r.text(l, c), Qt::ISODate));
        };
        for (int i = 0; i < r.rows(); ++i)
            dados.addRow({txt(i, 0), txt(i, 1), dt(i, 2), platform::db::cellDecimalOrNull(r, i, 3), dt(i, 4),
                          platform::db::cellDecimalOrNull(r, i, 5), platform::db::cellDecimalOrNull(r, i, 6),
                          platform::db::cellDecimalOrNull(r, i, 7), platform::db::cellDecimalOrNull(r, i, 8)});
    }
    // The heading uses the database's date, so it does not depend on the clock of the desk that
    // prints.
    const QVariant hoje = m_ctx.dmgeral.UniConnection1.selectValue(QStringLiteral("select current_date"));
    const platform::report::TemplateLocator locator(m_pasta);
    Report report = Report::fromFile(locator.chooseByName(QStringLiteral("financeiro"), QStringLiteral("contas_pagar_liquidacoes")));
    // The report receives the address of a local object, so dados has to stay alive until the
    // preview has closed.
    report.setDataSource(QStringLiteral("frxDBLiquidacoes"), &dados);
    // The template is a separate file and may lack this object, so the heading is written only if
    // it is there.
    if (report.hasObject(QStringLiteral("Memo12")))
        report.setText(QStringLiteral("Memo12"), QString(QStringLiteral("RELAÇÃO DE LIQUIDAÇÕES - DATA:")
                                                     + QDate::fromString(hoje.toString(), Qt::ISODate).toString(QStringLiteral("dd/MM/yyyy"))));
    report.prepare();
    // When mostraRelatorio is set, it takes the prepared report in place of the built-in preview.
    if (mostraRelatorio)
        mostraRelatorio(report);
    else {
        platform::report::ReportPreview preview(report, this);
        preview.exec();
    }
    // Cleared once the report has been shown, so the next print does not repeat these titles. An
    // exception earlier in the method leaves the ids in place for another attempt.
    liquidados.clear();
}

void TfrmContas_Pagar::btnAlterarClick()
{
    // The context may carry no window factory, and the factory may return null. In both cases the
    // choice is skipped and the current branch is read again below.
    QDialog* escolha = m_ctx.janela ? m_ctx.janela(QStringLiteral("TfrmEscolhe_Filial")) : nullptr;
    if (escolha)
        mostra(mostraModal, *escolha);
    // The branch is checked after the dialog whatever its result. Cancelling with a branch already
    // set just reloads the list, while having none closes the window, since its titles are kept
    // per branch.
    if (!filialAtual(m_ctx.dmgeral)) {
        m_ctx.dialogs.showMessage(kSemFilial);
        close();
        return;
    }
    lblFilial->setText(nomeFilialAtual(m_ctx.dmgeral));
    btnFiltrarClick();
}

// Builds the settlement window on first use and returns the same one afterwards, as the four
// methods below do for theirs. What a window holds therefore survives its closing, and a caller
// must set it up again before showing it.
TfrmContas_Pagar_Liquidacao& TfrmContas_Pagar::liquidacao()
{
    if (!m_liquidacao)
        m_liquidacao = std::make_unique<TfrmContas_Pagar_Liquidacao>(*this, this);
    return *m_liquidacao;
}

TfrmContas_Pagar_Novo& TfrmContas_Pagar::novo()
{
    if (!m_novo)
        m_novo = std::make_unique<TfrmContas_Pagar_Novo>(*this, this);
    return *m_novo;
}

TfrmContas_Pagar_Editar& TfrmContas_Pagar::editar()
{
    if (!m_editar)
        m_editar = std::make_unique<TfrmContas_Pagar_Editar>(*this, this);
    return *m_editar;
}

TfrmContas_Pagar_Nova_despesa& TfrmContas_Pagar::novaDespesa()
{
    if (!m_novaDespesa)
        m_novaDespesa = std::make_unique<TfrmContas_Pagar_Nova_despesa>(*this, this);
    return *m_novaDespesa;
}

TfrmContas_Pagar_Desmembramento& TfrmContas_Pagar::desmembramento()
{
    if (!m_desmembramento)
        m_desmembramento = std::make_unique<TfrmContas_Pagar_Desmembramento>(*this, this);
    return *m_desmembramento;
}

} // namespace kiv::finance::pagar::ui
