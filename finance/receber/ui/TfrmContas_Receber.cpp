/*
 * Shows the receivable titles that match the filter on screen and starts the work done on them:
 * settling, splitting, recovering, deleting, editing and boletos. The controls are read into a
 * filter, the filter becomes the SQL of qryContas_Receber, and that query feeds the grid, the
 * totals and the details tab. The query's cursor is the current title, so handlers that walk the
 * list move it and must put it back. Batch actions narrow the open list with a local filter, check
 * that its titles belong together, open another window, and take the filter off. After a change
 * the list is read again through btnFiltrarClick.
 */
#include "finance/receber/ui/TfrmContas_Receber.h"

#include "finance/boleto/EZUDaBoleto.h"
#include "finance/liquidacao/ui/TfrmContas_Receber_Liquidacao.h"

#include "finance/receber/BoletoBanco.h"
#include "finance/receber/TDMFinanceiro.h"
#include "finance/receber/TitulosManuais.h"
#include "finance/receber/ui/ControlesReceber.h"
#include "finance/receber/ui/TfrmContas_Receber_Editar.h"
#include "finance/receber/ui/TfrmContas_Receber_Novo.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Field.h"
#include "platform/db/RowValues.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/TypedWindow.h"
#include "shell/Globals.h"
#include "shell/MenuPrincipal.h"
#include "shell/Tdmgeral.h"
#include "shell/ui/JanelaRegistrada.h"
#include "shell/ui/TfrmLoading.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace kiv::finance::receber::ui {

using platform::Decimal;
using platform::db::decimalOfValue;
using platform::ui::DbGrid;

namespace {

const QString kAlerta = QStringLiteral("Alerta");
const QString kMoeda = QStringLiteral("R$ #,##0.00");
// Columns that get a two-decimal display format after the list is opened; one that the query does
// not return is skipped.
const char* const kCamposValor[] = {"valor", "valor_pago", "desconto_titulo", "juros", "multa", "despesa_bancaria", "credito"};
// Grid positions counted from 0 in the setColumns list below: "dias_atraso" is the seventh entry,
// so 6, and "nnf" the eleventh, so 10. Inserting or moving a column before them means changing
// these numbers, or the wrong columns are shown and hidden.
constexpr int kColunaDiasAtraso = 6;
constexpr int kColunaNnf = 10;

// Leaving a date field with a text that is no date says so and keeps the focus there.
class SaidaData final : public QObject {
public:
    // Parented to the window, so it lives as long as the date fields it watches.
    SaidaData(QObject* pai, platform::ui::DialogService* d) : QObject(pai), m_d(d) {}
    bool eventFilter(QObject* o, QEvent* e) override
    {
        auto* edit = qobject_cast<QLineEdit*>(o);
        // A disabled field belongs to a period that is not ticked, and an empty one has nothing to
        // check, so neither raises the alert.
        if (e->type() == QEvent::FocusOut && edit && edit->isEnabled() && !dataVazia(edit) && !dataDe(edit).isValid()) {
            m_d->alert(QStringLiteral("Atenção"), QStringLiteral("Data inválida"));
            // The focus is given back from the event loop, because the change of focus is still in
            // progress inside this event.
            QTimer::singleShot(0, edit, [edit] { edit->setFocus(); });
        }
        // The event is passed on even after the alert, so the field still handles its own loss of
        // focus.
        return QObject::eventFilter(o, e);
    }

private:
    platform::ui::DialogService* m_d;
};

bool mostraModal(QDialog* w)
{
    return shell::ui::mostraModal(*w) == platform::ui::ModalResult::Ok;
}

// A read-only, right-aligned total. The text colour is fixed to black so that it stays readable on
// the given background whatever the desktop theme.
QLineEdit* total(QWidget* pai, const char* nome, const QColor& cor)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    e->setStyleSheet(QStringLiteral("background-color: %1; color: black;").arg(cor.name()));
    return e;
}

} // namespace

// The queries get their connection and SQL before buildUi, which attaches the data sources and
// grids to them.
TfrmContas_Receber::TfrmContas_Receber(ServicosReceber servicos, QWidget* parent) : BaseWindow(parent), m_s(std::move(servicos))
{
    qryContas_Receber.setConnection(*m_s.conn);
    qryContas_Receber.setName(QStringLiteral("qryContas_Receber"));
    qryContas_Receber.setReadOnly(true);
    qryModalidades.setConnection(*m_s.conn);
    qryModalidades.setName(QStringLiteral("qryModalidades"));
    qryModalidades.setReadOnly(true);
    // Left closed here; mostraDetalhes binds `id` and opens it for the current title.
    qryModalidades.setSql(QStringLiteral("select crl.*, m.descricao from contas_receber_liquidacao crl\n"
                                         "left join modalidadepag m on crl.id_modalidade=m.codigo\n"
                                         "where id_contas_receber=:id"));
    buildUi();
    setKeyPreview(true);
    setEnterAsTab(true);
}

TfrmContas_Receber::~TfrmContas_Receber()
{
    // The data sources are children and outlive the queries: they let go first.
    dsContas->onDataChange = {};
    // The change handler was emptied just above, so detaching the query cannot call mostraDetalhes
    // on a window that is being destroyed.
    dsContas->setDataset(nullptr);
    dsModalidades->setDataset(nullptr);
}

// Creates the controls and wires them. No title is read here: the look-ups and the list are filled
// at each showing.
void TfrmContas_Receber::buildUi()
{
    setObjectName(QStringLiteral("frmContas_Receber"));
    setWindowTitle(QStringLiteral("Contas a Receber"));
    resize(1000, 700);
    auto* raiz = new QVBoxLayout(this);

    auto* barra = new QHBoxLayout;
    // Creates a toolbar button, stores it in the member passed by reference and routes its click
    // to the given method. The method pointer is copied into the connection, since the parameter
    // is gone by the time of a click.
    const auto ferramenta = [this, barra](QToolButton*& b, const char* nome, const char* texto, void (TfrmContas_Receber::*h)()) {
        b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(nome));
        b->setText(QString::fromUtf8(texto));
        b->setAutoRaise(false);
        connect(b, &QToolButton::clicked, this, [this, h] { (this->*h)(); });
        barra->addWidget(b);
    };
    ferramenta(btnClientes, "btnClientes", "Clientes", &TfrmContas_Receber::btnClientesClick);
    ferramenta(btnRecupera, "btnRecupera", "Recupera", &TfrmContas_Receber::btnRecuperaClick);
    ferramenta(btnEnviar, "btnEnviar", "Enviar", &TfrmContas_Receber::btnEnviarClick);
    ferramenta(btnVencidos, "btnVencidos", "Vencidos", &TfrmContas_Receber::btnVencidosClick);
    btnVencidos->setToolTip(QStringLiteral("Boletos Vencidos"));
    ferramenta(btnObs, "btnObs", "Obs", &TfrmContas_Receber::btnObsClick);
    ferramenta(btnLiquidacao, "btnLiquidacao", "Liquidação", &TfrmContas_Receber::btnLiquidacaoClick);
    ferramenta(btnAltStatus, "btnAltStatus", "Alt Status", &TfrmContas_Receber::btnAltStatusClick);
    ferramenta(btnDesmemb, "btnDesmemb", "Desmemb", &TfrmContas_Receber::btnDesmembClick);
    ferramenta(btnBoleto, "btnBoleto", "Boleto", &TfrmContas_Receber::btnBoletoClick);
    ferramenta(btnRetBoleto, "btnRetBoleto", "Ret Boleto", &TfrmContas_Receber::btnRetBoletoClick);
    barra->addStretch(1);
    raiz->addLayout(barra);

    pgcContas = new QTabWidget(this);
    pgcContas->setObjectName(QStringLiteral("pgcContas"));
    raiz->addWidget(pgcContas, 1);
    auto* listagem = new QWidget(pgcContas);
    listagem->setObjectName(QStringLiteral("tsListagem"));
    pgcContas->addTab(listagem, QStringLiteral("Listagem"));
    auto* v = new QVBoxLayout(listagem);

    auto* filtros = new QGroupBox(QStringLiteral("Filtros"), listagem);
    auto* g = new QGridLayout(filtros);
    const auto rotulo = [filtros](const char* t) { return new QLabel(QString::fromUtf8(t), filtros); };
    g->addWidget(rotulo("Cliente"), 0, 0);
    auto* linhaCliente = new QHBoxLayout;
    dblkcbbCliente = novoLookup(filtros, QStringLiteral("dblkcbbCliente"));
    dblkcbbCliente->setMinimumWidth(260);
    btnCliente = new QToolButton(filtros);
    btnCliente->setObjectName(QStringLiteral("btnCliente"));
    btnCliente->setText(QStringLiteral("..."));
    connect(btnCliente, &QToolButton::clicked, this, [this] { btnClienteClick(); });
    linhaCliente->addWidget(dblkcbbCliente, 1);
    linhaCliente->addWidget(btnCliente);
    g->addLayout(linhaCliente, 0, 1, 1, 3);
    g->addWidget(rotulo("Tipo de Título"), 1, 0);
    dblkcbbTipo = novoLookup(filtros, QStringLiteral("dblkcbbTipo"));
    g->addWidget(dblkcbbTipo, 1, 1);
    g->addWidget(rotulo("Localização"), 1, 2);
    dblkcbbLocalizacao = novoLookup(filtros, QStringLiteral("dblkcbbLocalizacao"));
    g->addWidget(dblkcbbLocalizacao, 1, 3);
    g->addWidget(rotulo("Operação"), 2, 0);
    dblkcbbOperacao = novoLookup(filtros, QStringLiteral("dblkcbbOperacao"));
    g->addWidget(dblkcbbOperacao, 2, 1);
    g->addWidget(rotulo("N° do Título"), 2, 2);
    edtTitulo = new QLineEdit(filtros);
    edtTitulo->setObjectName(QStringLiteral("edtTitulo"));
    g->addWidget(edtTitulo, 2, 3);
    g->addWidget(rotulo("Boleto"), 3, 0);
    cbbBoleto = novoLookup(filtros, QStringLiteral("cbbBoleto"), true);
    cbbBoleto->addItems({QStringLiteral("ACEITO"), QStringLiteral("BAIXADO"), QStringLiteral("GERADO"), QStringLiteral("PAGO"),
                         QStringLiteral("REJEITADO"), QStringLiteral("REMESSA"), QStringLiteral("VAZIO")});
    // No entry selected means no boleto condition; "VAZIO" is an entry of its own and is passed on
    // as text.
    cbbBoleto->setCurrentIndex(-1);
    g->addWidget(cbbBoleto, 3, 1);
    g->addWidget(rotulo("Nº no Banco (boleto)"), 3, 2);
    edtNumBanco = new QLineEdit(filtros);
    edtNumBanco->setObjectName(QStringLiteral("edtNumBanco"));
    g->addWidget(edtNumBanco, 3, 3);

    // One filter object serves all eight date fields.
    auto* saida = new SaidaData(this, m_s.dialogs);
    // Builds one period row: a tick box and its two date fields, placed to the right of the
    // look-ups. Object names derive from `nome`: "Emissao" gives chkEmissao, edtEmissaoIni and
    // edtEmissaoFim.
    const auto periodo = [&](int linha, QCheckBox*& chk, QLineEdit*& de, QLineEdit*& ate, const char* texto, const char* nome) {
        chk = new QCheckBox(QString::fromUtf8(texto), filtros);
        chk->setObjectName(QStringLiteral("chk%1").arg(QLatin1String(nome)));
        de = novaData(filtros, QStringLiteral("edt%1Ini").arg(QLatin1String(nome)));
        ate = novaData(filtros, QStringLiteral("edt%1Fim").arg(QLatin1String(nome)));
        de->installEventFilter(saida);
        ate->installEventFilter(saida);
        auto* h = new QHBoxLayout;
        h->addWidget(chk);
        h->addWidget(de);
        h->addWidget(new QLabel(QStringLiteral("até"), filtros));
        h->addWidget(ate);
        h->addStretch(1);
        g->addLayout(h, linha, 4, 1, 2);
        // The two pointers are captured by value, because the parameters they come from are
        // references that end with this call.
        connect(chk, &QCheckBox::toggled, this, [de, ate](bool on) {
            de->setEnabled(on);
            ate->setEnabled(on);
        });
    };
    periodo(0, chkEmissao, edtEmissaoIni, edtEmissaoFim, "Filtrar por emissão", "Emissao");
    periodo(1, chkVencimento, edtVencimentoIni, edtVencimentoFim, "Filtrar por vencimento", "Vencimento");
    periodo(2, chkPagamento, edtPagamentoIni, edtPagamentoFim, "Filtrar por pagamento", "Pagamento");
    periodo(3, chkLiquidacao, edtLiquidacaoIni, edtLiquidacaoFim, "Filtrar por liquidação", "Liquidacao");
    const auto caixa = [filtros](const char* texto, const char* nome) {
        auto* c = new QCheckBox(QString::fromUtf8(texto), filtros);
        c->setObjectName(QString::fromLatin1(nome));
        return c;
    };
    chkExcluidos = caixa("Mostrar excluídos", "chkExcluidos");
    chkNaoPagos = caixa("Mostrar somente os não pagos", "chkNaoPagos");
    chkSemBoleto = caixa("Somente sem boleto", "chkSemBoleto");
    chkDiasAtraso = caixa("Calcula dias atraso", "chkDiasAtraso");
    chkMostraNf = caixa("Monstra NF", "chkMostraNf");
    auto* marcas = new QHBoxLayout;
    for (QCheckBox* c : {chkExcluidos, chkNaoPagos, chkSemBoleto, chkDiasAtraso, chkMostraNf})
        marcas->addWidget(c);
    marcas->addStretch(1);
    btnFiltrar = novoBotao(filtros, "btnFiltrar", QStringLiteral("Filtrar"));
    connect(btnFiltrar, &QPushButton::clicked, this, [this] { btnFiltrarClick(); });
    marcas->addWidget(btnFiltrar);
    g->addLayout(marcas, 4, 0, 1, 6);
    v->addWidget(filtros);

    dsContas = new platform::ui::DataSource(this);
    dsContas->setDataset(&qryContas_Receber);
    grdContas = new DbGrid(listagem);
    grdContas->setObjectName(QStringLiteral("grdContas"));
    grdContas->setDataSource(dsContas);
    grdContas->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The order matters to kColunaDiasAtraso and kColunaNnf. Those two columns start hidden and
    // are switched by the filter's tick boxes.
    grdContas->setColumns({{QStringLiteral("cliente"), QStringLiteral("Cliente"), 220},
                           {QStringLiteral("titulo"), QStringLiteral("N° do Título"), 120},
                           {QStringLiteral("numero_no_banco"), QStringLiteral("Nº no Banco"), 55},
                           {QStringLiteral("data_emissao"), QStringLiteral("Dt Emissão"), 80},
                           {QStringLiteral("data_vencimento"), QStringLiteral("Dt Vencimento"), 80},
                           {QStringLiteral("data_pagamento"), QStringLiteral("Dt Pagamento"), 80},
                           {QStringLiteral("dias_atraso"), QStringLiteral("Dias Atrasado "), 60, false},
                           {QStringLiteral("data_liquidacao"), QStringLiteral("Dt Liquidação"), 80},
                           {QStringLiteral("valor"), QStringLiteral("Valor"), 50},
                           {QStringLiteral("multa"), QStringLiteral("Multa"), 50},
                           {QStringLiteral("nnf"), QStringLiteral("Nº NFe"), 60, false},
                           {QStringLiteral("juros"), QStringLiteral("Juros"), 60},
                           {QStringLiteral("despesa_bancaria"), QStringLiteral("Desp. Banc."), 50},
                           {QStringLiteral("desconto_titulo"), QStringLiteral("Desconto"), 60},
                           {QStringLiteral("credito"), QStringLiteral("Crédito"), 60},
                           {QStringLiteral("valor_pago"), QStringLiteral("Valor Pago"), 70},
                           {QStringLiteral("operacao"), QStringLiteral("Operação"), 90},
                           {QStringLiteral("localizacao_1"), QStringLiteral("Localização"), 90},
                           {QStringLiteral("tipo"), QStringLiteral("Tipo"), 90},
                           {QStringLiteral("status"), QStringLiteral("Status"), 70},
                           {QStringLiteral("boleto"), QStringLiteral("Boleto"), 70}});
    // Paints overdue titles red. It runs while the grid is drawing, so it reads values by row
    // number and leaves the cursor alone; moving the cursor here would change the current title
    // during a repaint.
    grdContas->onDrawCell = [this](DbGrid::DrawCell& c) {
        const auto* venc = qryContas_Receber.findField(QStringLiteral("data_vencimento"));
        const auto* pago = qryContas_Receber.findField(QStringLiteral("valor_pago"));
        // The selected row keeps its selection colours, and before the list is first opened the
        // fields may not exist yet.
        if (!venc || !pago || c.selected)
            return;
        // The title's amount is given as 0 here; the paid amount and the due date are what this
        // row supplies to the overdue check.
        const LinhaTotal l {Decimal(0), decimalOfValue(qryContas_Receber.valueAt(c.row, pago->index())),
                            qryContas_Receber.valueAt(c.row, venc->index()).toDate()};
        // Compares with the date stored by the last filter run, which avoids asking the database
        // for the date for each cell drawn.
        if (emAtraso(l, m_hoje)) {
            c.option.backgroundBrush = QColor(255, 99, 71);
            c.option.palette.setColor(QPalette::Text, Qt::black);
        }
    };
    grdContas->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* todos = new QAction(QStringLiteral("Todos os Titulos"), grdContas);
    todos->setObjectName(QStringLiteral("TodosOsTitulos"));
    connect(todos, &QAction::triggered, this, [this] { TodosOsTitulosClick(); });
    auto* abertos = new QAction(QStringLiteral("Titulos em Aberto"), grdContas);
    abertos->setObjectName(QStringLiteral("TitulosEmAberto"));
    connect(abertos, &QAction::triggered, this, [this] { TitulosEmAbertoClick(); });
    grdContas->addActions({todos, abertos});
    v->addWidget(grdContas, 1);
    // A call without a field leads to the details being redrawn for the current row; a change to a
    // single field is ignored.
    dsContas->onDataChange = [this](platform::db::Field* f) {
        if (!f)
            mostraDetalhes();
    };

    auto* rodape = new QHBoxLayout;
    mmoObs = new QPlainTextEdit(listagem);
    mmoObs->setObjectName(QStringLiteral("mmoObs"));
    mmoObs->setReadOnly(true);
    mmoObs->setMaximumHeight(56);
    rodape->addWidget(mmoObs, 2);
    auto* totais = new QGridLayout;
    edtTotalVencidos = total(listagem, "edtTotalVencidos", QColor(255, 99, 71));
    edtTotalAVencer = total(listagem, "edtTotalAVencer", QColor(135, 206, 235));
    edtTotalCreditos = total(listagem, "edtTotalCreditos", QColor(Qt::green));
    edtTotalGeral = total(listagem, "edtTotalGeral", QColor(144, 238, 144));
    // Labels and fields are paired by index, so both arrays must keep the same order.
    const char* rotulos[] = {"Total vencidos:", "Total à vencer:", "Total créditos:", "Total geral:"};
    QLineEdit* campos[] = {edtTotalVencidos, edtTotalAVencer, edtTotalCreditos, edtTotalGeral};
    for (int i = 0; i < 4; ++i) {
        totais->addWidget(new QLabel(QString::fromUtf8(rotulos[i]), listagem), 0, i);
        totais->addWidget(campos[i], 1, i);
    }
    rodape->addLayout(totais, 3);
    v->addLayout(rodape);

    auto* detalhes = new QWidget(pgcContas);
    detalhes->setObjectName(QStringLiteral("tsDetalhes"));
    pgcContas->addTab(detalhes, QStringLiteral("Detalhes"));
    auto* d = new QVBoxLayout(detalhes);
    lblDetalhes = new QLabel(detalhes);
    lblDetalhes->setObjectName(QStringLiteral("lblDetalhes"));
    lblDetalhes->setTextInteractionFlags(Qt::TextSelectableByMouse);
    d->addWidget(lblDetalhes);
    d->addWidget(new QLabel(QStringLiteral("Modalidades de pagamento"), detalhes));
    dsModalidades = new platform::ui::DataSource(this);
    dsModalidades->setDataset(&qryModalidades);
    grdModalidades = new DbGrid(detalhes);
    grdModalidades->setObjectName(QStringLiteral("grdModalidades"));
    grdModalidades->setDataSource(dsModalidades);
    grdModalidades->setColumns({{QStringLiteral("descricao"), QStringLiteral("Descrição"), 240},
                                {QStringLiteral("valor"), QStringLiteral("Valor"), 100}});
    d->addWidget(grdModalidades, 1);

    auto* fim = new QHBoxLayout;
    fim->addStretch(1);
    // The counterpart of the toolbar helper for the bottom row: it stores the button in the member
    // and routes the click to the method.
    const auto botao = [this, fim](QPushButton*& b, const char* nome, const char* texto, void (TfrmContas_Receber::*h)()) {
        b = novoBotao(this, nome, QString::fromUtf8(texto));
        connect(b, &QPushButton::clicked, this, [this, h] { (this->*h)(); });
        fim->addWidget(b);
    };
    botao(btnNovo, "btnNovo", "&Novo", &TfrmContas_Receber::btnNovoClick);
    botao(btnModificar, "btnModificar", "&Modificar", &TfrmContas_Receber::btnModificarClick);
    botao(btnExcluir, "btnExcluir", "&Excluir", &TfrmContas_Receber::btnExcluirClick);
    btnFechar = novoBotao(this, "btnFechar", QStringLiteral("&Fechar"));
    connect(btnFechar, &QPushButton::clicked, this, [this] { close(); });
    fim->addWidget(btnFechar);
    raiz->addLayout(fim);
}

void TfrmContas_Receber::onShow()
{
    FormShow();
}

// Runs at each showing, so the window starts over on the list tab with the initial filter, even if
// it was only hidden before. The look-ups are filled first, because aplicaFiltro selects codes in
// them.
void TfrmContas_Receber::FormShow()
{
    pgcContas->setCurrentIndex(0);
    reabreLookups();
    FiltroContasReceber f = filtroInicial(m_s.hoje ? m_s.hoje() : QDate::currentDate());
    // The initial filter's boleto status is dropped, so the list opens with titles of whatever
    // status.
    f.boleto.clear();
    aplicaFiltro(f);
    btnFiltrarClick();
}

// Reopens the shared look-ups with this window's own statements, since other windows set different
// SQL on the same queries. The type, operation and location lists have no `ativo` condition here,
// so titles that use an inactive code can still be filtered by it; customers are limited to active
// ones.
void TfrmContas_Receber::reabreLookups()
{
    auto& dm = *m_s.dm;
    dm.qryClientes.close();
    dm.qryClientes.setSql(QStringLiteral("select * from clientes where ativo= :ativo order by nome"));
    dm.qryClientes.setParam(QStringLiteral("ativo"), QStringLiteral("SIM"));
    dm.qryClientes.open();
    const struct {
        platform::db::Query& q;
        const char* sql;
        QComboBox* c;
    } tabelas[] = {{dm.qryTipos_Titulo, "select * from tipostitulo", dblkcbbTipo},
                   {dm.qryOperacoes_Cob, "select * from operacaocobranca", dblkcbbOperacao},
                   {dm.qryLocalizacao_Titulos, "select * from localizatitulo", dblkcbbLocalizacao}};
    for (const auto& t : tabelas) {
        t.q.close();
        t.q.setSql(QString::fromLatin1(t.sql));
        t.q.open();
        preencheLookup(t.c, t.q, QStringLiteral("codigo"), QStringLiteral("descricao"));
    }
    preencheLookup(dblkcbbCliente, dm.qryClientes, QStringLiteral("id_cliente"), QStringLiteral("nome"));
}

// Reads the controls and validates nothing; btnFiltrarClick calls datasValidas beforehand.
FiltroContasReceber TfrmContas_Receber::filtro() const
{
    FiltroContasReceber f;
    f.idCliente = codigoDe(dblkcbbCliente);
    f.tipo = codigoDe(dblkcbbTipo);
    f.localizacao = codigoDe(dblkcbbLocalizacao);
    f.operacao = codigoDe(dblkcbbOperacao);
    f.titulo = edtTitulo->text();
    f.numeroBanco = edtNumBanco->text();
    f.boleto = cbbBoleto->currentIndex() < 0 ? QString() : cbbBoleto->currentText();
    // The dates are copied even when the box is not ticked. The first member tells whether the
    // period applies.
    f.emissao = {chkEmissao->isChecked(), dataDe(edtEmissaoIni), dataDe(edtEmissaoFim)};
    f.vencimento = {chkVencimento->isChecked(), dataDe(edtVencimentoIni), dataDe(edtVencimentoFim)};
    f.pagamento = {chkPagamento->isChecked(), dataDe(edtPagamentoIni), dataDe(edtPagamentoFim)};
    f.liquidacao = {chkLiquidacao->isChecked(), dataDe(edtLiquidacaoIni), dataDe(edtLiquidacaoFim)};
    f.excluidos = chkExcluidos->isChecked();
    f.naoPagos = chkNaoPagos->isChecked();
    f.semBoleto = chkSemBoleto->isChecked();
    f.diasAtraso = chkDiasAtraso->isChecked();
    f.mostraNf = chkMostraNf->isChecked();
    return f;
}

// The reverse of filtro: writes a filter to the controls. It does not run the query, so callers
// follow it with btnFiltrarClick.
void TfrmContas_Receber::aplicaFiltro(const FiltroContasReceber& f)
{
    selecionaCodigo(dblkcbbCliente, f.idCliente);
    selecionaCodigo(dblkcbbTipo, f.tipo);
    selecionaCodigo(dblkcbbLocalizacao, f.localizacao);
    selecionaCodigo(dblkcbbOperacao, f.operacao);
    edtTitulo->setText(f.titulo);
    edtNumBanco->setText(f.numeroBanco);
    // findText gives -1 for a status that is not in the list, which also leaves the box without a
    // choice.
    cbbBoleto->setCurrentIndex(f.boleto.isEmpty() ? -1 : cbbBoleto->findText(f.boleto));
    const auto periodo = [](const PeriodoFiltro& p, QCheckBox* c, QLineEdit* de, QLineEdit* ate) {
        c->setChecked(p.ativo);
        // Set explicitly, because the box signals a toggle only when its state changes; a box that
        // was already unticked would otherwise leave the fields as they were.
        de->setEnabled(p.ativo);
        ate->setEnabled(p.ativo);
        poeData(de, p.de);
        poeData(ate, p.ate);
    };
    periodo(f.emissao, chkEmissao, edtEmissaoIni, edtEmissaoFim);
    periodo(f.vencimento, chkVencimento, edtVencimentoIni, edtVencimentoFim);
    periodo(f.pagamento, chkPagamento, edtPagamentoIni, edtPagamentoFim);
    periodo(f.liquidacao, chkLiquidacao, edtLiquidacaoIni, edtLiquidacaoFim);
    chkExcluidos->setChecked(f.excluidos);
    chkNaoPagos->setChecked(f.naoPagos);
    chkSemBoleto->setChecked(f.semBoleto);
    chkDiasAtraso->setChecked(f.diasAtraso);
    chkMostraNf->setChecked(f.mostraNf);
}

// Both ends of a ticked period must be valid dates; unticked periods are skipped, whatever their
// fields hold. It stops at the first bad field and puts the focus there, so the user sees one
// alert at a time.
bool TfrmContas_Receber::datasValidas()
{
    const std::pair<QCheckBox*, QLineEdit*> campos[] = {
        {chkEmissao, edtEmissaoIni},       {chkEmissao, edtEmissaoFim},       {chkVencimento, edtVencimentoIni},
        {chkVencimento, edtVencimentoFim}, {chkPagamento, edtPagamentoIni},   {chkPagamento, edtPagamentoFim},
        {chkLiquidacao, edtLiquidacaoIni}, {chkLiquidacao, edtLiquidacaoFim}};
    for (const auto& [chk, e] : campos) {
        if (chk->isChecked() && !dataDe(e).isValid()) {
            m_s.dialogs->alert(QStringLiteral("Atenção"), QStringLiteral("Data inválida"));
            e->setFocus();
            return false;
        }
    }
    return true;
}

// Rebuilds the list from the controls, and is also what other handlers call after a change. An
// invalid date leaves the previous list in place. The cursor ends on the first title, so a caller
// that wants to stay on one saves its id first and calls voltaPara afterwards.
void TfrmContas_Receber::btnFiltrarClick()
{
    if (!datasValidas())
        return;
    // Shows the busy window until this method is left, by whichever way. It comes after the date
    // check so that the alert is not raised under it.
    const shell::ui::OcupadoDurante ocupado(m_s.ocupado);
    const FiltroContasReceber f = filtro();
    const QDate hoje = m_s.hoje ? m_s.hoje() : QDate::currentDate();
    // The row colouring uses this same date, which keeps the red rows in step with the totals
    // worked out below.
    m_hoje = hoje;
    const Decimal credito = creditoClientes(*m_s.conn, f.idCliente);
    const ConsultaSql c = consultaContasReceber(f);
    qryContas_Receber.close();
    // Drops a local filter that a batch action may still have on, which would otherwise hide rows
    // of the new result.
    qryContas_Receber.setFiltered(false);
    qryContas_Receber.setSql(c.sql);
    // Values are assigned after the SQL is set, as the statement defines which parameters exist.
    qryContas_Receber.params().assignValuesFrom(c.params);
    qryContas_Receber.open();
    // Done after opening, when the result's fields are there to be found.
    for (const char* campo : kCamposValor)
        if (auto* fld = qryContas_Receber.findField(QString::fromLatin1(campo)))
            fld->setDisplayFormat(QStringLiteral("#,##0.00"));
    grdContas->setColumnVisible(kColunaDiasAtraso, f.diasAtraso);
    grdContas->setColumnVisible(kColunaNnf, f.mostraNf);
    // Totals depend on the user's "master" flag and on the customer filtered; without a flag
    // service the text is empty.
    if (mostraTotais(m_s.flagReceber ? m_s.flagReceber(QStringLiteral("master")) : QString(), f.idCliente)) {
        QList<LinhaTotal> linhas;
        const int iValor = qryContas_Receber.fieldByName(QStringLiteral("valor")).index();
        const int iPago = qryContas_Receber.fieldByName(QStringLiteral("valor_pago")).index();
        const int iVenc = qryContas_Receber.fieldByName(QStringLiteral("data_vencimento")).index();
        // Reads by row number rather than by moving the cursor, so the details are not rebuilt for
        // each title passed.
        for (int i = 0; i < qryContas_Receber.recordCount(); ++i)
            linhas.append({decimalOfValue(qryContas_Receber.valueAt(i, iValor)),
                           decimalOfValue(qryContas_Receber.valueAt(i, iPago)),
                           qryContas_Receber.valueAt(i, iVenc).toDate()});
        // The customers' credit is no column of the list: it was read separately above for the
        // filtered customer, and goes in beside the rows.
        totais = somaTotais(linhas, credito, hoje);
        edtTotalVencidos->setText(totais.vencidos.format(kMoeda));
        edtTotalAVencer->setText(totais.aVencer.format(kMoeda));
        edtTotalCreditos->setText(totais.creditos.format(kMoeda));
        edtTotalGeral->setText(totais.geral().format(kMoeda));
    }
    qryContas_Receber.first();
    grdContas->reload();
    // Called directly so that the details and notes also follow when the new list is empty.
    mostraDetalhes();
}

// The current title's key, or 0 when the list is closed or empty. Handlers treat 0 as "no title".
int TfrmContas_Receber::idAtual() const
{
    if (!qryContas_Receber.isActive() || qryContas_Receber.isEmpty())
        return 0;
    return qryContas_Receber.fieldByName(QStringLiteral("id_contas_receber")).asInteger();
}

// The trimmed text of a column of the current title, empty without one. The column must be in the
// list's query, since it is looked up by fieldByName.
QString TfrmContas_Receber::texto(const char* campo) const
{
    if (!qryContas_Receber.isActive() || qryContas_Receber.isEmpty())
        return {};
    return qryContas_Receber.fieldByName(QString::fromLatin1(campo)).asString().trimmed();
}

// As texto, but for amounts: no current title and a null both count as 0, so an unpaid title
// compares equal to Decimal(0).
Decimal TfrmContas_Receber::decimal(const char* campo) const
{
    if (!qryContas_Receber.isActive() || qryContas_Receber.isEmpty())
        return Decimal(0);
    const auto& f = qryContas_Receber.fieldByName(QString::fromLatin1(campo));
    return f.isNull() ? Decimal(0) : f.asDecimal();
}

// Refreshes the notes, the details tab and the payment methods for the title under the cursor. It
// runs on cursor changes, so it must not move the cursor itself.
void TfrmContas_Receber::mostraDetalhes()
{
    const int id = idAtual();
    mmoObs->setPlainText(texto("obs"));
    qryModalidades.close();
    qryModalidades.setParam(QStringLiteral("id"), id);
    // Without a title the query stays closed, and the reload that follows empties the grid of the
    // previous title's payments.
    if (id > 0)
        qryModalidades.open();
    grdModalidades->reload();
    if (id <= 0) {
        lblDetalhes->clear();
        return;
    }
    // Caption and column for each line of the details tab. The columns have to be in the list's
    // query.
    const std::pair<const char*, const char*> linhas[] = {
        {"Banco", "chq_banco"},         {"Agência", "chq_agencia"},   {"CPF/CNPJ", "chq_cpfcnpj"},
        {"Emitente", "chq_emitente"},   {"Endereço", "chq_endereco"}, {"Número", "chq_numero"},
        {"Complemento", "chq_complemento"}, {"Cidade", "chq_cidade"}, {"UF", "chq_uf"},
        {"CEP", "chq_cep"},             {"Fone", "chq_fone"},         {"Status", "status"},
        {"Número Pedido", "num_pedido"}, {"OBS", "obs"},              {"Numero no banco", "numero_no_banco"}};
    QStringList t;
    for (const auto& [r, c] : linhas)
        t << QString::fromUtf8(r) + QStringLiteral(": ") + texto(c);
    lblDetalhes->setText(t.join(QLatin1Char('\n')));
}

// Lists the titles of the customer on the clicked row. The customer is read first, because the
// filter run replaces the list it comes from.
void TfrmContas_Receber::TodosOsTitulosClick()
{
    const int cliente = texto("id_cliente").toInt();
    FiltroContasReceber f = filtro();
    reiniciaFiltro(f, m_s.hoje ? m_s.hoje() : QDate::currentDate());
    // An empty list gives "", which converts to 0 and becomes -1; a customer 42 stays 42.
    f.idCliente = cliente > 0 ? cliente : -1;
    aplicaFiltro(f);
    btnFiltrarClick();
}

void TfrmContas_Receber::TitulosEmAbertoClick()
{
    const int cliente = texto("id_cliente").toInt();
    FiltroContasReceber f = filtro();
    reiniciaFiltro(f, m_s.hoje ? m_s.hoje() : QDate::currentDate());
    f.idCliente = cliente > 0 ? cliente : -1;
    // Set after the reset, so that the reset cannot undo it.
    f.naoPagos = true;
    aplicaFiltro(f);
    btnFiltrarClick();
}

// Only changes the filter's customer; the list is read again when the user presses the filter
// button. 0 means the look-up was left without a choice.
void TfrmContas_Receber::btnClienteClick()
{
    const int id = m_s.escolheCliente ? m_s.escolheCliente() : 0;
    if (id > 0)
        selecionaCodigo(dblkcbbCliente, id);
}

// Starts from the filter on screen, lets filtroVencidos adjust it, and writes it back so the
// controls show what was applied.
void TfrmContas_Receber::btnVencidosClick()
{
    FiltroContasReceber f = filtro();
    filtroVencidos(f, m_s.hoje ? m_s.hoje() : QDate::currentDate());
    aplicaFiltro(f);
    btnFiltrarClick();
}

// Tests one flag of the receivables code and tells the user when it is missing. A missing rights
// service counts as denied.
bool TfrmContas_Receber::direito(const char* coluna)
{
    if (m_s.temPermissao && m_s.temPermissao(QString::fromLatin1(kProgramaReceber), QString::fromLatin1(coluna)))
        return true;
    m_s.dialogs->showMessage(QStringLiteral("Acesso negado para seu usuário!"));
    return false;
}

void TfrmContas_Receber::alerta(const QString& texto, const QString& titulo)
{
    m_s.dialogs->alert(titulo, texto);
}

bool TfrmContas_Receber::confirma(const QString& texto)
{
    // The namespace is spelled out because a plain confirma would find this member and not the
    // shared function.
    return ui::confirma(*m_s.dialogs, texto);
}

// Shows another window on the current list. The result says that the window existed and was shown,
// not that it changed something; the refresh after an OK is already done here.
bool TfrmContas_Receber::abreJanela(const QString& classe)
{
    QDialog* w = m_s.janela ? m_s.janela(classe) : nullptr;
    if (!w) {
        m_s.dialogs->showMessage(shell::kTelaIndisponivel.toString());
        return false;
    }
    // The properties must be on the window before it is shown. The id returned is the title to go
    // back to after the refresh.
    const int atual = entregaLista(w);
    if (mostraModal(w)) {
        btnFiltrarClick();
        voltaPara(atual);
    }
    return true;
}

int TfrmContas_Receber::entregaLista(QDialog* w)
{
    // The per-title dialogs read the list (in its order), the current title and its customer from
    // these properties; one that changed titles closes with OK and the list is read again.
    const int atual = idAtual();
    QVariantList titulos;
    if (qryContas_Receber.isActive()) {
        // Walks the list as it is filtered at this moment, so with a local filter on only the
        // narrowed titles are handed over. With titles 11, 12 and 13 listed and 12 current,
        // "titulos" holds the three and "id_contas_receber" is 12.
        for (qryContas_Receber.first(); !qryContas_Receber.eof(); qryContas_Receber.next())
            titulos << qryContas_Receber.fieldByName(QStringLiteral("id_contas_receber")).asInteger();
        qryContas_Receber.first();
        // The walk ended past the last row, so the cursor is put back on the title the user had
        // chosen.
        if (atual > 0)
            (void)qryContas_Receber.locate(QStringLiteral("id_contas_receber"), atual);
    }
    // The property names are the contract with the receiving windows, which look the values up by
    // these strings. They are set again at each opening, because the window keeps the previous
    // ones.
    w->setProperty("titulos", titulos);
    w->setProperty("id_contas_receber", atual);
    w->setProperty("id_cliente", texto("id_cliente").toInt());
    w->setProperty("cliente", texto("cliente"));
    return atual;
}

// Checks that the listed titles can be handled together: one customer and, when `boleto` is given,
// one boleto status. With customers 5, 5 and 7 and `cliente` 5, the third row raises the alert.
// The cursor goes back to the first row only on success, and an empty list passes, so callers test
// for that themselves.
bool TfrmContas_Receber::lote(int cliente, const QString& mensagem, const QString* boleto, const QString& mensagemBoleto)
{
    for (qryContas_Receber.first(); !qryContas_Receber.eof(); qryContas_Receber.next()) {
        if (texto("id_cliente").toInt() != cliente) {
            alerta(mensagem);
            return false;
        }
        if (boleto && texto("boleto") != *boleto) {
            alerta(mensagemBoleto);
            return false;
        }
    }
    qryContas_Receber.first();
    return true;
}

// Narrows the list already opened, leaving its SQL as it is. A handler that calls this has to
// reach tiraFiltroLocal or btnFiltrarClick on its way out, or the user is left with a partial
// list.
void TfrmContas_Receber::filtraLocal(const QString& expressao)
{
    qryContas_Receber.setFilter(expressao);
    qryContas_Receber.setFiltered(true);
    qryContas_Receber.first();
}

// Shows the full list again from its first title. The grid is reloaded because the number of rows
// has changed.
void TfrmContas_Receber::tiraFiltroLocal()
{
    qryContas_Receber.setFiltered(false);
    qryContas_Receber.first();
    grdContas->reload();
}

void TfrmContas_Receber::voltaPara(int id)
{
    // The result is ignored, since after a refresh the title may no longer match the filter or may
    // have been deleted.
    if (id > 0 && qryContas_Receber.isActive())
        (void)qryContas_Receber.locate(QStringLiteral("id_contas_receber"), id);
    grdContas->reload();
    mostraDetalhes();
}

void TfrmContas_Receber::btnClientesClick()
{
    // Needs the access flag of the customer register, not of the receivables, and returns without
    // a message when it is missing.
    if (!m_s.temPermissao || !m_s.temPermissao(QStringLiteral("A0100"), QStringLiteral("acesso")))
        return;
    QDialog* w = m_s.janela ? m_s.janela(QStringLiteral("TfrmCad_Clientes")) : nullptr;
    if (!w) {
        m_s.dialogs->showMessage(shell::kTelaIndisponivel.toString());
        return;
    }
    // The register is a single shared window, so it cannot be shown modally while it is already
    // open.
    if (w->isVisible()) {
        alerta(QStringLiteral("Feche a tela pra acessar o cadastro"), QStringLiteral("ALERTA"));
        return;
    }
    // Passes the current title's customer to the register through a program-wide variable; with no
    // customer the variable keeps its value.
    if (const QString id = texto("id_cliente"); !id.isEmpty())
        shell::globals().codigo_localizar = id;
    (void)mostraModal(w);
    // The register leaves its choice as the current row of the shared customer query. That
    // customer goes into the filter, but the list is not read again.
    const auto& q = m_s.dm->qryClientes;
    const auto* f = q.isActive() && !q.isEmpty() ? q.findField(QStringLiteral("id_cliente")) : nullptr;
    if (f && !f->isNull() && f->asInteger() > 0)
        selecionaCodigo(dblkcbbCliente, f->asInteger());
}

// Undoes the payment of the current title. The checks run from refusal to warning: the release, a
// title to act on and something paid can stop it, while a boleto or an invoice only warns before
// the question.
void TfrmContas_Receber::btnRecuperaClick()
{
    if (!m_s.liberacao || !m_s.liberacao(QStringLiteral("master"))) {
        alerta(QStringLiteral("Sem permissão para seu usuário"));
        return;
    }
    const int id = idAtual();
    if (id <= 0)
        return;
    // Both conditions are needed to refuse: a title with another status goes on even when its paid
    // amount is 0.
    if (texto("status") == QLatin1String("NORMAL") && decimal("valor_pago") == Decimal(0)) {
        alerta(QStringLiteral("Título não foi pago"));
        return;
    }
    if (!texto("boleto").isEmpty())
        m_s.dialogs->alert(kAlerta, QStringLiteral("Ateñção este título gerou boleto no banco"), true);
    const int pedido = texto("num_pedido").toInt();
    // Warns when the order has an authorised invoice and no cancelled one.
    if (pedidoComNota(*m_s.conn, pedido, QStringLiteral("AUTORIZADA"))
        && !pedidoComNota(*m_s.conn, pedido, QStringLiteral("CANCELADA")))
        m_s.dialogs->alert(kAlerta, QStringLiteral("Título já emitido nota"), true);
    if (!confirma(QStringLiteral("Deseja realmente recuperar?\n\n ATENÇÃO: CASO ESTE TÍTULO TENHA SIDO LIQUIDADO COM VALE O "
                                 "MESMO DEVERÁ SER RECUPERADO MANUALMENTE")))
        return;
    try {
        const Desfecho d = recuperaTitulo(*m_s.conn, true, id, m_s.gravaLog);
        // A refusal comes back as a message. The list is read again in that case too.
        if (!d.feito && !d.mensagem.isEmpty())
            alerta(d.mensagem);
    } catch (const platform::db::DbError&) {
        // Rolled back by the guard; the screen says nothing of it.
        return;
    }
    btnFiltrarClick();
}

void TfrmContas_Receber::btnEnviarClick()
{
    // The customer to compare with is the one of the first title in the whole list, read before
    // the filter narrows it.
    qryContas_Receber.first();
    const int cliente = texto("id_cliente").toInt();
    // Titles with a bank number: an empty number counts as none, as a null one does.
    filtraLocal(QStringLiteral("numero_no_banco is not null and numero_no_banco<> ''"));
    if (qryContas_Receber.isEmpty()) {
        alerta(QStringLiteral("Nenhum boleto para ser enviado"));
    } else if (lote(cliente, QStringLiteral("Somente títulos de um mesmo cliente podem ser enviados em lote"))) {
        (void)abreJanela(QStringLiteral("TfrmContas_Receber_Envia"));
    }
    // Reached on every branch: nothing to send, mixed customers, and after the window was closed.
    tiraFiltroLocal();
}

void TfrmContas_Receber::btnObsClick()
{
    if (!direito("altera") || idAtual() <= 0)
        return;
    (void)abreJanela(QStringLiteral("TfrmContas_Receber_OBS"));
}

// Settles the open titles listed, as one batch of one customer. If the first of them carries a
// boleto status, the settlement is refused and the user is offered a change of status instead.
void TfrmContas_Receber::btnLiquidacaoClick()
{
    if (!direito("altera"))
        return;
    const auto& empresa = m_s.dm->qryEmpresa;
    // A company without this column or without a row is treated as not requiring an open cash
    // register.
    const auto* gera = empresa.isActive() && !empresa.isEmpty() ? empresa.findField(QStringLiteral("liquidacao_gera_caixa")) : nullptr;
    if (gera && gera->asString().trimmed() == QLatin1String("SIM")) {
        const QDate hoje = m_s.hoje ? m_s.hoje() : QDate::currentDate();
        // Looks for a register of today that was opened and not yet closed. One row is enough; the
        // number itself is not used.
        const auto r = m_s.conn->exec(QStringLiteral("select num_caixa from caixa where hora_abertura is not null"
                                                     " and hora_fechamento is null and data= :data"),
                                      {{QStringLiteral("data"), hoje}}, platform::db::Repeat::IfSafe);
        if (r.rows() == 0) {
            alerta(QStringLiteral("É necessário abrir o caixa antes."));
            return;
        }
    }
    filtraLocal(QStringLiteral("valor_pago= null or valor_pago = 0"));
    // Customer and boleto status are read after the filter, so they belong to the first title that
    // remains.
    const int cliente = texto("id_cliente").toInt();
    const QString boleto = texto("boleto");
    if (!qryContas_Receber.isEmpty() && !boleto.isEmpty()) {
        alerta(QStringLiteral("Somente títulos que não estejam em banco podem ser liquidados"));
        if (confirma(QStringLiteral("Deseja alterar o status?"))
            && lote(cliente, QStringLiteral("Somente títulos de um mesmo cliente podem ser alterados em lote"), &boleto,
                    QStringLiteral("Somente títulos de um mesmo status de boleto podem ser alterados em lote"))) {
            // Saved before the window opens, because a confirmed change reads the list again and
            // moves the cursor.
            const int id = idAtual();
            if (abreJanela(QStringLiteral("TfrmAlterar_Status"))) {
                // The status is taken from the database rather than from the list, so the log
                // shows what is stored now.
                const QVariant novo = m_s.conn->selectValue(
                    QStringLiteral("select coalesce(boleto, '') from contas_receber where id_contas_receber= :id"),
                    {{QStringLiteral("id"), id}});
                if (m_s.gravaLog)
                    m_s.gravaLog(QStringLiteral("CONTAS_RECEBER"),
                                 QStringLiteral("ALTERAÇÃO DE STATUS AO LIQUIDAR PEDIDO PARA: ") + novo.toString().trimmed(),
                                 QStringLiteral("ALTERAÇÃO DE STATUS AO LIQUIDAR PEDIDO"));
            }
        }
        tiraFiltroLocal();
        return;
    }
    if (qryContas_Receber.isEmpty())
        alerta(QStringLiteral("Nenhum títulos para ser liquidado"));
    else if (lote(cliente, QStringLiteral("Somente títulos de um mesmo cliente podem ser liquidados em lote"))) {
        // The window works on the filtered titles, so the filter comes off only afterwards; the
        // list is read again only if something was posted.
        const bool liquidou = liquidaLista(cliente);
        tiraFiltroLocal();
        if (liquidou)
            btnFiltrarClick();
        return;
    }
    tiraFiltroLocal();
}

// Hands the filtered titles to the settlement window and shows it. Returns whether a settlement
// was posted, which the window reports by signal and not by its modal result.
bool TfrmContas_Receber::liquidaLista(int cliente)
{
    auto* w = platform::ui::windowAs<finance::liquidacao::ui::TfrmContas_Receber_Liquidacao>(
        m_s.janela ? m_s.janela(QStringLiteral("TfrmContas_Receber_Liquidacao")) : nullptr);
    if (!w) {
        m_s.dialogs->showMessage(shell::kTelaIndisponivel.toString());
        return false;
    }
    // The window takes the filtered list in its order; a completed posting makes the list stale.
    QList<int> titulos;
    // The ids are collected first, and the cursor returns to the first row before the window is
    // shown.
    for (qryContas_Receber.first(); !qryContas_Receber.eof(); qryContas_Receber.next())
        titulos << texto("id_contas_receber").toInt();
    qryContas_Receber.first();
    w->preparaLiquidacao(titulos, cliente);
    bool liquidou = false;
    // The handler writes to a local variable of this call, so the connection must not outlive it.
    const auto conexao = connect(w, &finance::liquidacao::ui::TfrmContas_Receber_Liquidacao::liquidado, this,
                                 [&liquidou] { liquidou = true; });
    (void)mostraModal(w);
    // The window is kept after this call; a connection left in place would write to a variable
    // that no longer exists at the next settlement.
    disconnect(conexao);
    return liquidou;
}

// Changes the boleto status of the whole list, not just of the selected title. The first title
// sets the customer and status that the others must share, and no local filter is applied.
void TfrmContas_Receber::btnAltStatusClick()
{
    if (!m_s.liberacao || !m_s.liberacao(QStringLiteral("master"))) {
        alerta(QStringLiteral("Sem permissão para seu usuário"));
        return;
    }
    qryContas_Receber.first();
    if (idAtual() <= 0)
        return;
    const QString boleto = texto("boleto");
    // Only the first title is tested here; lote then requires the others to have the same status,
    // which extends the refusal to them.
    if (boleto == QLatin1String("CANCELADA") || boleto == QLatin1String("PAGO")) {
        alerta(QStringLiteral("Somente títulos que não foram para o banco podem ser alterados"));
        return;
    }
    if (lote(texto("id_cliente").toInt(), QStringLiteral("Somente títulos de um mesmo cliente podem ser alterados em lote"),
             &boleto, QStringLiteral("Somente títulos de um mesmo status de boleto podem ser alterados em lote")))
        (void)abreJanela(QStringLiteral("TfrmAlterar_Status"));
}

// Splits the open titles listed, provided they belong to the customer of the first title in the
// whole list. The check and the sum are made in one pass, so lote is not used.
void TfrmContas_Receber::btnDesmembClick()
{
    if (!direito("altera"))
        return;
    qryContas_Receber.first();
    const int cliente = texto("id_cliente").toInt();
    filtraLocal(QStringLiteral("valor_pago= null or valor_pago = 0"));
    if (qryContas_Receber.isEmpty()) {
        alerta(QStringLiteral("Nenhum títulos para ser desmembrado"));
        tiraFiltroLocal();
        return;
    }
    Decimal soma(0);
    // The check stops at the first title of another customer; the sum is then incomplete and is
    // not used.
    bool ok = true;
    for (qryContas_Receber.first(); !qryContas_Receber.eof(); qryContas_Receber.next()) {
        if (texto("id_cliente").toInt() != cliente) {
            alerta(QStringLiteral("Somente títulos de um mesmo cliente podem ser desmembrados em lote"));
            ok = false;
            break;
        }
        // Adds the titles' amounts as decimals: 100.00 and 50.50 make 150.50.
        soma += decimal("valor");
    }
    if (ok) {
        qryContas_Receber.first();
        if (QDialog* w = m_s.janela ? m_s.janela(QStringLiteral("TfrmContas_Receber_Desmembramento")) : nullptr) {
            // The split window takes the open titles listed, and its total field starts from their sum.
            (void)entregaLista(w);
            // Formatted without thousands grouping, since the value goes into an input field. It
            // is set after entregaLista, which does not provide it.
            w->setProperty("total", soma.format(u"##0.00"));
            // The answer is kept while the filter is removed; the list is read again only if the
            // split was saved.
            const bool gravou = mostraModal(w);
            tiraFiltroLocal();
            if (gravou)
                btnFiltrarClick();
            return;
        }
        m_s.dialogs->showMessage(shell::kTelaIndisponivel.toString());
    }
    tiraFiltroLocal();
}

// A title without a bank number goes to the window that creates its boleto; one that has a number
// can be printed again.
void TfrmContas_Receber::btnBoletoClick()
{
    if (idAtual() <= 0) {
        alerta(QStringLiteral("Nenhum título para emissão de boleto"));
        return;
    }
    if (texto("numero_no_banco").isEmpty()) {
        (void)abreJanela(QStringLiteral("TfrmContas_Receber_boleto"));
        return;
    }
    const bool segundaVia = confirma(QStringLiteral("Boleto ja foi gerado, deseja imprimir segunda via?"));
    TDMFinanceiro* fin = m_s.financeiro ? m_s.financeiro() : nullptr;
    if (!fin)
        return;
    try {
        // Prepares the finance module for the title's bank. It runs before the answer is looked
        // at, so an error in the account's setup is shown even when no second copy was asked for.
        fin->configura_boleto(texto("id_banco").toInt());
    } catch (const std::exception& e) {
        alerta(QString::fromUtf8(e.what()), QStringLiteral("Erro"));
        return;
    }
    if (!segundaVia)
        return;
    // What the account lacks to make the boleto is the user's to mend, said as the boleto window says it.
    try {
        fin->gera_boleto(idAtual(), true);
        // Must be set before printing is started.
        fin->ZUDaBoletoFCFR1.MostrarPreview = true;
        fin->ZUDaBoleto1.Imprimir();
    } catch (const boleto::EZUDaBoleto& e) {
        alerta(e.message());
    } catch (const platform::db::DbError& e) {
        alerta(e.message());
    }
}

void TfrmContas_Receber::btnRetBoletoClick()
{
    (void)abreJanela(QStringLiteral("TfrmBoleto_Consulta"));
}

// The current title is remembered before the window opens, so that after a new one is saved the
// list is read again and the cursor returns to it.
void TfrmContas_Receber::btnNovoClick()
{
    if (!direito("inclui"))
        return;
    auto* w = platform::ui::windowAs<TfrmContas_Receber_Novo>(m_s.janela ? m_s.janela(QStringLiteral("TfrmContas_Receber_Novo")) : nullptr);
    // Without the window, or with one of another type, the click does nothing.
    if (!w)
        return;
    const int id = idAtual();
    if (w->showModal() == platform::ui::ModalResult::Ok) {
        btnFiltrarClick();
        voltaPara(id);
    }
}

// Opens the current title for editing after the checks that could lock it: a payment, a boleto at
// the bank that cannot be updated, or an authorised invoice.
void TfrmContas_Receber::btnModificarClick()
{
    if (!direito("altera"))
        return;
    const int id = idAtual();
    if (id <= 0)
        return;
    if (decimal("valor_pago") != Decimal(0)) {
        m_s.dialogs->showMessage(QStringLiteral("Esse título não pode ser alterado."));
        return;
    }
    // A boleto registered online takes its new due date or value at the bank (the edit window's save).
    if (!texto("numero_no_banco").isEmpty() && !(m_s.financeiro && boletoRegistradoNoBanco(*m_s.conn, id))) {
        m_s.dialogs->showMessage(
            QStringLiteral("Esse título não pode ser alterarado pois o mesmo já se encontra cadastrado em um banco."));
        return;
    }
    // The release is asked for only when the order has an authorised invoice, because the second
    // half of the condition is not evaluated otherwise.
    if (pedidoComNota(*m_s.conn, texto("num_pedido").toInt(), QStringLiteral("AUTORIZADA"))
        && (!m_s.liberacao || !m_s.liberacao(QStringLiteral("master")))) {
        alerta(QStringLiteral("Título já emitido nota"));
        return;
    }
    auto* w = platform::ui::windowAs<TfrmContas_Receber_Editar>(
        m_s.janela ? m_s.janela(QStringLiteral("TfrmContas_Receber_Editar")) : nullptr);
    if (!w)
        return;
    // Loads the title into the window, which is shared and may still hold an earlier one.
    w->abre(id);
    (void)w->showModal();
    // Read again whatever the window's result, and the cursor goes back to the same title.
    btnFiltrarClick();
    voltaPara(id);
}

// Deletes the current title after checks on its settlement, boleto status, release, confirmation
// and reason, in that order; the first that fails ends it with nothing written.
void TfrmContas_Receber::btnExcluirClick()
{
    if (!direito("exclui"))
        return;
    const int id = idAtual();
    if (id <= 0)
        return;
    if (!texto("data_liquidacao").isEmpty()) {
        alerta(QStringLiteral("Somente títulos não liquidados podem ser excluidos"));
        return;
    }
    const QString boleto = texto("boleto");
    bool liberado = false;
    // A boleto registered online is cancelled at the bank before the title goes, with the release
    // a written-off one needs.
    const bool noBanco = m_s.financeiro && boletoRegistradoNoBanco(*m_s.conn, id);
    // Three cases follow. An empty status with no online boleto goes straight on; "BAIXADO" or an
    // online boleto needs the release; another status, such as "REMESSA" without an online boleto,
    // is refused.
    if (boleto == QLatin1String("BAIXADO") || noBanco) {
        liberado = m_s.liberacao && m_s.liberacao(QStringLiteral("master"));
        if (!liberado) {
            alerta(QStringLiteral("Usuário sem permissão de excluir título gerado "), QStringLiteral("Erro"));
            return;
        }
    } else if (!boleto.isEmpty()) {
        alerta(QStringLiteral("Somente títulos com situação vazia podem ser excluidos"));
        return;
    }
    if (!confirma(QStringLiteral("Deseja realmente excluir este título?")))
        return;
    QString motivo;
    // Cancelling the question is treated like an empty reason, and text made only of spaces does
    // not count either.
    if (!m_s.dialogs->inputQuery(QStringLiteral("Motivo"), QStringLiteral("Digite o motivo da exclusão"), motivo))
        motivo.clear();
    if (motivo.trimmed().isEmpty()) {
        alerta(QStringLiteral("Para excluir um titulo precisa haver um motivo"));
        return;
    }
    // The flag is read again right before the write.
    const bool podeExcluir = m_s.temPermissao && m_s.temPermissao(QString::fromLatin1(kProgramaReceber), QStringLiteral("exclui"));
    // The finance module is passed only when there is a boleto to cancel at the bank; noBanco
    // already implies that the function exists.
    const Desfecho d = excluiTitulo(*m_s.conn, podeExcluir, liberado, id, motivo, m_s.gravaLog,
                                    noBanco ? m_s.financeiro() : nullptr);
    if (!d.feito)
        alerta(d.mensagem);
    // The list is read again after a refusal as well, so it shows the title as it is stored now.
    btnFiltrarClick();
}

// Escape asks before closing and counts as handled even when the answer is no.
bool TfrmContas_Receber::onKeyDown(QKeyEvent& event)
{
    if (event.key() == Qt::Key_Escape) {
        if (confirma(QStringLiteral("Deseja realmente sair?")))
            close();
        return true;
    }
    return false;
}

void TfrmContas_Receber::onClose(platform::ui::CloseAction& action)
{
    // Hidden rather than destroyed, because the registry hands out the same window again; FormShow
    // resets the tab and filter then.
    action = platform::ui::CloseAction::Hide;
}

} // namespace kiv::finance::receber::ui
