/*
 * Puts the MDF-e manifests on one dialog for browsing, editing and transmission. FormShow loads
 * the lookup combos and calls lista, which fills m_ids and m_pos. The manifest at that position is
 * what atualiza shows and what the handlers act on. Writes go through routines such as
 * gravaManifesto, adicionaChave and EmissaoMdfe, whose Resposta is shown by mostra, and the grids
 * are then read again from the database. Keys and states are recorded as soon as they are added,
 * while vehicle, driver and end states wait for btnSalvarClick. m_editando separates browsing from
 * editing, and habilita turns it into enabled or disabled controls.
 */
#include "invoicing/mdfe/ui/TfrmMdfe.h"

#include "fiscal/mdfe/webservices/TZUDaMDFe.h"
#include "invoicing/mdfe/EmissaoMdfe.h"
#include "invoicing/mdfe/ManifestoMdfe.h"
#include "platform/db/Connection.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/UnhandledError.h"
#include "shell/Gravacao.h"
#include "shell/MenuPrincipal.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kiv::invoicing::mdfe::ui {

using platform::db::Params;
using platform::db::PgResult;
using platform::db::Repeat;

namespace {

// Builds a display-only grid with one column per heading. The headings must match, in number and
// order, the columns that follow the id in the query later given to enche. Single row selection is
// what lets idSelecionado treat the current row as one record.
QTableWidget* grade(QWidget* pai, const char* nome, const QStringList& titulos)
{
    auto* g = new QTableWidget(0, int(titulos.size()), pai);
    g->setObjectName(QString::fromLatin1(nome));
    g->setHorizontalHeaderLabels(titulos);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->horizontalHeader()->setStretchLastSection(true);
    g->verticalHeader()->hide();
    return g;
}

// The rows of `r`: its first column is the row's id, kept on the first cell; the others are shown.
void enche(QTableWidget* g, const PgResult& r)
{
    // Setting the row count also drops surplus rows from an earlier, longer result, so zero rows
    // leave the grid empty.
    g->setRowCount(r.rows());
    for (int i = 0; i < r.rows(); ++i) {
        // The grid sits one column to the left of the result: result column 1 lands in cell 0 and
        // carries the id from column 0, column 2 lands in cell 1, and so on. idSelecionado depends
        // on the id being in cell 0.
        for (int c = 1; c < r.columns(); ++c) {
            auto* item = new QTableWidgetItem(r.text(i, c));
            if (c == 1)
                item->setData(Qt::UserRole, r.text(i, 0).toInt());
            g->setItem(i, c - 1, item);
        }
    }
    // Selecting the first row gives handlers that act on a selection a record even when the user
    // clicked nothing. It also means that each refill loses the earlier selection.
    if (r.rows() > 0)
        g->selectRow(0);
}

// Creates the button, adds it to the given layout and returns it. Buttons therefore appear on
// screen in the order of the calls.
QToolButton* botao(QWidget* pai, QLayout* l, const char* nome, const QString& texto)
{
    auto* b = new QToolButton(pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setText(texto);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    l->addWidget(b);
    return b;
}

} // namespace

// Builds the widgets and their connections without touching the database; the vehicle and driver
// combos and all the grids stay empty until FormShow runs.
TfrmMdfe::TfrmMdfe(ServicosMdfe servicos, QWidget* parent) : QDialog(parent), m_s(std::move(servicos))
{
    setObjectName(QStringLiteral("frmMdfe"));
    setWindowTitle(QStringLiteral("MDF-e"));
    resize(900, 560);
    auto* v = new QVBoxLayout(this);

    auto* barra = new QHBoxLayout;
    btnFiltro = botao(this, barra, "btnFiltro", QStringLiteral("Filtro"));
    SpeedButton3 = botao(this, barra, "SpeedButton3", QStringLiteral("Enviar"));
    btnNFe = botao(this, barra, "btnNFe", QStringLiteral("Finalizar"));
    btnreimpressao = botao(this, barra, "btnreimpressao", QStringLiteral("Imprimir"));
    btnsegundavia1 = botao(this, barra, "btnsegundavia1", QStringLiteral("2° Via XML"));
    btnCancelamento = botao(this, barra, "btnCancelamento", QStringLiteral("Cancelar"));
    btnAjudaBarra = botao(this, barra, "btnAjudaBarra", QStringLiteral("Ajuda"));
    barra->addStretch();
    v->addLayout(barra);

    pgcPrincipal = new QTabWidget(this);
    pgcPrincipal->setObjectName(QStringLiteral("pgcPrincipal"));
    tsDetalhes = new QWidget(pgcPrincipal);
    tsDetalhes->setObjectName(QStringLiteral("tsDetalhes"));
    tsVisualiza = new QWidget(pgcPrincipal);
    tsVisualiza->setObjectName(QStringLiteral("tsVisualiza"));
    pgcPrincipal->addTab(tsDetalhes, QStringLiteral("Detalhes"));
    pgcPrincipal->addTab(tsVisualiza, QStringLiteral("Visualiza"));
    v->addWidget(pgcPrincipal, 1);

    auto* vd = new QVBoxLayout(tsDetalhes);
    pgcDetalhes = new QTabWidget(tsDetalhes);
    pgcDetalhes->setObjectName(QStringLiteral("pgcDetalhes"));
    vd->addWidget(pgcDetalhes);
    tsDados = new QWidget(pgcDetalhes);
    tsDados->setObjectName(QStringLiteral("tsDados"));
    tsNfe = new QWidget(pgcDetalhes);
    tsNfe->setObjectName(QStringLiteral("tsNfe"));
    tsPercurso = new QWidget(pgcDetalhes);
    tsPercurso->setObjectName(QStringLiteral("tsPercurso"));
    pgcDetalhes->addTab(tsDados, QStringLiteral("Dados"));
    pgcDetalhes->addTab(tsNfe, QStringLiteral("Nfe"));
    pgcDetalhes->addTab(tsPercurso, QStringLiteral("Percurso"));

    auto* g = new QGridLayout(tsDados);
    // Labels go in the row just above their field, which is why the grid rows below come in pairs,
    // such as 0 and 1 for ID, date and time.
    const auto rotulo = [&](const QString& t, int l, int c) { g->addWidget(new QLabel(t, tsDados), l, c); };
    const auto linha = [&](const char* nome) {
        auto* e = new QLineEdit(tsDados);
        e->setObjectName(QString::fromLatin1(nome));
        return e;
    };
    const auto combo = [&](const char* nome) {
        auto* c = new QComboBox(tsDados);
        c->setObjectName(QString::fromLatin1(nome));
        return c;
    };
    edtId = linha("edtId");
    edtId->setReadOnly(true);
    edtData = linha("edtData");
    edtHora = linha("edtHora");
    cbbVeiculo = combo("cbbVeiculo");
    cbbCondutor = combo("cbbCondutor");
    cbbUfIni = combo("cbbUfIni");
    cbbUfFim = combo("cbbUfFim");
    // Both state combos take their entries from ufsMdfe, and atualiza later finds the stored state
    // by its text. A state missing from that list would show as no selection.
    cbbUfIni->addItems(ufsMdfe());
    cbbUfFim->addItems(ufsMdfe());
    rotulo(QStringLiteral("ID"), 0, 0);
    g->addWidget(edtId, 1, 0);
    rotulo(QStringLiteral("Data"), 0, 1);
    g->addWidget(edtData, 1, 1);
    rotulo(QStringLiteral("Hora"), 0, 2);
    g->addWidget(edtHora, 1, 2);
    rotulo(QStringLiteral("Veículo"), 2, 0);
    g->addWidget(cbbVeiculo, 3, 0);
    rotulo(QStringLiteral("Condutor"), 2, 1);
    g->addWidget(cbbCondutor, 3, 1, 1, 2);
    rotulo(QStringLiteral("UF Ini"), 4, 0);
    g->addWidget(cbbUfIni, 5, 0);
    rotulo(QStringLiteral("UF Fim"), 4, 1);
    g->addWidget(cbbUfFim, 5, 1);
    rotulo(QStringLiteral("Envios"), 6, 0);
    grdEnvios = grade(tsDados, "grdEnvios", {QStringLiteral("Data"), QStringLiteral("Num"), QStringLiteral("Status"), QStringLiteral("Chave")});
    g->addWidget(grdEnvios, 7, 0, 1, 3);

    auto* n = new QGridLayout(tsNfe);
    n->addWidget(new QLabel(QStringLiteral("Chave da NFe"), tsNfe), 0, 0);
    edtChave = new QLineEdit(tsNfe);
    edtChave->setObjectName(QStringLiteral("edtChave"));
    // An NF-e access key has 44 digits, so longer input is cut off here; a shorter one can still
    // be typed and reaches adicionaChave as it is.
    edtChave->setMaxLength(44);
    n->addWidget(edtChave, 1, 0);
    btnClientes = new QToolButton(tsNfe);
    btnClientes->setObjectName(QStringLiteral("btnClientes"));
    btnClientes->setText(QStringLiteral("..."));
    n->addWidget(btnClientes, 1, 1);
    btn32 = new QPushButton(QStringLiteral("Add"), tsNfe);
    btn32->setObjectName(QStringLiteral("btn32"));
    n->addWidget(btn32, 1, 2);
    grdNfe = grade(tsNfe, "grdNfe", {QStringLiteral("Chave"), QStringLiteral("Município"), QStringLiteral("Peso"), QStringLiteral("Valor")});
    n->addWidget(grdNfe, 2, 0, 1, 3);
    btn37 = new QPushButton(QStringLiteral("Deletar"), tsNfe);
    btn37->setObjectName(QStringLiteral("btn37"));
    n->addWidget(btn37, 3, 2);

    auto* p = new QGridLayout(tsPercurso);
    p->addWidget(new QLabel(QStringLiteral("UF"), tsPercurso), 0, 0);
    edtUF = new QLineEdit(tsPercurso);
    edtUF->setObjectName(QStringLiteral("edtUF"));
    edtUF->setMaxLength(2);
    p->addWidget(edtUF, 1, 0);
    btn33 = new QPushButton(QStringLiteral("Add"), tsPercurso);
    btn33->setObjectName(QStringLiteral("btn33"));
    p->addWidget(btn33, 1, 1);
    p->addWidget(new QLabel(QStringLiteral("Lista de UF"), tsPercurso), 2, 0);
    grdPercurso = grade(tsPercurso, "grdPercurso", {QStringLiteral("UF")});
    p->addWidget(grdPercurso, 3, 0, 1, 2);
    btn38 = new QPushButton(QStringLiteral("Deletar"), tsPercurso);
    btn38->setObjectName(QStringLiteral("btn38"));
    p->addWidget(btn38, 4, 1);

    auto* vv = new QVBoxLayout(tsVisualiza);
    grdVisualiza = grade(tsVisualiza, "grdVisualiza", {QStringLiteral("Data"), QStringLiteral("Início"), QStringLiteral("Fim"),
                                                        QStringLiteral("Placa"), QStringLiteral("Condutor")});
    vv->addWidget(grdVisualiza);

    auto* baixo = new QHBoxLayout;
    btnNovo = botao(this, baixo, "btnNovo", QStringLiteral("Novo"));
    btnModificar = botao(this, baixo, "btnModificar", QStringLiteral("Modificar"));
    btnExcluir = botao(this, baixo, "btnExcluir", QStringLiteral("Excluir"));
    btnSalvar = botao(this, baixo, "btnSalvar", QStringLiteral("Gravar"));
    btnCancela = botao(this, baixo, "btnCancela", QStringLiteral("Cancelar"));
    btnPrimeiro = botao(this, baixo, "btnPrimeiro", QStringLiteral("Primeiro"));
    btnAnterior = botao(this, baixo, "btnAnterior", QStringLiteral("Anterior"));
    btnProximo = botao(this, baixo, "btnProximo", QStringLiteral("Próximo"));
    btnUltimo = botao(this, baixo, "btnUltimo", QStringLiteral("Último"));
    btnAjuda = botao(this, baixo, "btnAjuda", QStringLiteral("Ajuda"));
    btnSair = botao(this, baixo, "btnSair", QStringLiteral("Fechar"));
    v->addLayout(baixo);

    // Takes any QAbstractButton, so tool buttons and push buttons are wired alike, and runs the
    // handler inside guarded. It fits only methods without parameters, which is why the navigation
    // buttons below have their own lambdas.
    const auto liga = [this](QAbstractButton* b, void (TfrmMdfe::*f)()) {
        connect(b, &QAbstractButton::clicked, this, [this, f] { platform::ui::guarded(this, [this, f] { (this->*f)(); }); });
    };
    liga(btnNovo, &TfrmMdfe::btnNovoClick);
    liga(btnModificar, &TfrmMdfe::btnModificarClick);
    liga(btnSalvar, &TfrmMdfe::btnSalvarClick);
    liga(btnCancela, &TfrmMdfe::btnCancelaClick);
    liga(btnExcluir, &TfrmMdfe::btnExcluirClick);
    liga(btnClientes, &TfrmMdfe::btnClientesClick);
    liga(btn32, &TfrmMdfe::btn32Click);
    liga(btn37, &TfrmMdfe::btn37Click);
    liga(btn33, &TfrmMdfe::btn33Click);
    liga(btn38, &TfrmMdfe::btn38Click);
    liga(SpeedButton3, &TfrmMdfe::SpeedButton3Click);
    liga(btnNFe, &TfrmMdfe::btnNFeClick);
    liga(btnreimpressao, &TfrmMdfe::btnreimpressaoClick);
    liga(btnsegundavia1, &TfrmMdfe::btnsegundavia1Click);
    liga(btnCancelamento, &TfrmMdfe::btnCancelamentoClick);
    connect(btnPrimeiro, &QToolButton::clicked, this, [this] { platform::ui::guarded(this, [this] { move(0); }); });
    connect(btnAnterior, &QToolButton::clicked, this, [this] { platform::ui::guarded(this, [this] { move(-1); }); });
    connect(btnProximo, &QToolButton::clicked, this, [this] { platform::ui::guarded(this, [this] { move(1); }); });
    connect(btnUltimo, &QToolButton::clicked, this, [this] { platform::ui::guarded(this, [this] { move(2); }); });
    connect(btnSair, &QToolButton::clicked, this, &QDialog::close);
    // The grid row serves directly as the index into m_ids, because lista fills both from the same
    // result in the same order. Enabling sorting on this grid would break that match. While a
    // manifest is being edited the double click is ignored, so the position cannot move away from
    // it.
    connect(grdVisualiza, &QTableWidget::cellDoubleClicked, this, [this](int escolhida, int) {
        if (m_editando || escolhida < 0 || escolhida >= m_ids.size())
            return;
        m_pos = escolhida;
        platform::ui::guarded(this, [this] { atualiza(); });
    });
}

// Loads the data at show time, not in the constructor, so an instance that is shown again rereads
// the combos and the list.
void TfrmMdfe::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    platform::ui::guarded(this, [this] { FormShow(); });
}

// The test is for QPushButton alone: on the Add and Deletar buttons Enter goes on to QDialog,
// while on a QToolButton, such as those of the two bars, it moves the focus. Handling the key here
// also stops QDialog from pressing a default button when Enter is hit in a field.
void TfrmMdfe::keyPressEvent(QKeyEvent* e)
{
    // Enter moves on as Tab does.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !qobject_cast<QPushButton*>(focusWidget())) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Returns 0 when no manifest is current, and the rest of the window treats 0 as "none". The range
// check covers the position -1 that lista sets for an empty list.
int TfrmMdfe::idAtual() const
{
    return m_pos >= 0 && m_pos < m_ids.size() ? m_ids.at(m_pos) : 0;
}

// Reads back the id that enche stored on the first cell of the current row. The result is 0 for an
// empty grid, and callers pass that 0 on to the routines as it is.
int TfrmMdfe::idSelecionado(QTableWidget* g) const
{
    const int linha = g->currentRow();
    if (linha < 0 || !g->item(linha, 0))
        return 0;
    return g->item(linha, 0)->data(Qt::UserRole).toInt();
}

void TfrmMdfe::FormShow()
{
    auto& c = *m_s.conn;
    const auto combo = [&](QComboBox* cb, const QString& sql) {
        const PgResult r = c.exec(sql, {}, Repeat::IfSafe);
        cb->clear();
        // Entry 0 is a blank line with data 0, meaning no vehicle or driver chosen. atualiza falls
        // back to this entry and btnSalvarClick sends its 0, so it has to stay first.
        cb->addItem(QString(), 0);
        for (int i = 0; i < r.rows(); ++i)
            cb->addItem(r.text(i, 1), r.text(i, 0).toInt());
    };
    // The combos must be filled before lista runs, because atualiza selects the manifest's vehicle
    // and driver by looking their ids up in them.
    combo(cbbVeiculo, QStringLiteral("select id_mdfe_veiculo, placa from mdfe_veiculos order by placa"));
    combo(cbbCondutor, QStringLiteral("select id_mdfe_condutor, nome from mdfe_condutores order by nome"));
    // The edit state is reset before lista, since atualiza ends by applying m_editando to the
    // controls.
    m_editando = false;
    m_novo = 0;
    lista(0);
    pgcPrincipal->setCurrentWidget(tsDetalhes);
    pgcDetalhes->setCurrentWidget(tsDados);
    edtChave->clear();
    edtUF->clear();
}

// Rereads all manifests and makes idMostrar the current one. The left joins keep a manifest in the
// list while it has no vehicle or driver yet, as its id must be in m_ids to be reachable.
void TfrmMdfe::lista(int idMostrar)
{
    const PgResult r = m_s.conn->exec(
        QStringLiteral("select m.id_mdfe, to_char(m.data, 'DD/MM/YYYY'), m.ufini, m.uffim, v.placa, d.nome from mdfe m"
                       " left join mdfe_veiculos v on v.id_mdfe_veiculo = m.id_mdfe_veiculo"
                       " left join mdfe_condutores d on d.id_mdfe_condutor = m.id_mdfe_condutor order by m.id_mdfe"),
        {}, Repeat::IfSafe);
    enche(grdVisualiza, r);
    m_ids.clear();
    for (int i = 0; i < r.rows(); ++i)
        m_ids << r.text(i, 0).toInt();
    // An id that is not found gives index -1, which is raised to 0, the first manifest. With ids
    // 3, 5 and 9, asking for 5 gives position 1, while asking for 4 or 0 gives position 0. An
    // empty list keeps -1, so idAtual returns 0.
    m_pos = m_ids.isEmpty() ? -1 : std::max<int>(0, int(m_ids.indexOf(idMostrar)));
    atualiza();
}

// Refreshes the window from the database for the manifest at m_pos. With no current manifest the
// id is 0, and a header query that returns no row blanks the fields. With cabecalho false the
// unsaved choices and m_versao both stay, so a later save still carries the version read when the
// header was loaded.
void TfrmMdfe::atualiza(bool cabecalho)
{
    const int id = idAtual();
    const Params p {{QStringLiteral("id"), id}};
    auto& c = *m_s.conn;
    if (cabecalho) {
        // The version expression from shell::versaoRegistro is put in as the eighth column, index
        // 7 below. The coalesce calls turn a null vehicle or driver into 0, the data value of the
        // blank combo entry.
        const PgResult m = c.exec(QStringLiteral("select id_mdfe, to_char(data, 'DD/MM/YYYY'), to_char(hora, 'HH24:MI:SS'),"
                                                 " coalesce(id_mdfe_veiculo, 0), coalesce(id_mdfe_condutor, 0), ufini, uffim, %1"
                                                 " from mdfe where id_mdfe = :id")
                                      .arg(shell::versaoRegistro()),
                                  p, Repeat::IfSafe);
        const bool tem = m.rows() > 0;
        edtId->setText(tem ? m.text(0, 0) : QString());
        edtData->setText(tem ? m.text(0, 1) : QString());
        edtHora->setText(tem ? m.text(0, 2) : QString());
        // findData gives -1 for an id that is not in the combo, and max turns that into the blank
        // entry 0. If the manifest holds vehicle 12 and the combo has no 12, the field shows
        // blank.
        cbbVeiculo->setCurrentIndex(std::max(0, cbbVeiculo->findData(tem ? m.text(0, 3).toInt() : 0)));
        cbbCondutor->setCurrentIndex(std::max(0, cbbCondutor->findData(tem ? m.text(0, 4).toInt() : 0)));
        // Here -1 is left as it is: these combos have no blank entry, so a missing state shows as
        // no selection and currentText is then empty.
        cbbUfIni->setCurrentIndex(tem ? cbbUfIni->findText(m.text(0, 5)) : -1);
        cbbUfFim->setCurrentIndex(tem ? cbbUfFim->findText(m.text(0, 6)) : -1);
        // Kept for gravaManifesto and btnExcluirClick, which hand it back so that the routine can
        // compare it with the stored record.
        m_versao = tem ? m.text(0, 7) : QString();
    }
    enche(grdNfe, c.exec(QStringLiteral("select id_mdfe_nfe, chave, municipio, qcarga::text, vcarga::text from mdfe_nfe"
                                        " where id_mdfe = :id order by id_mdfe_nfe"),
                         p, Repeat::IfSafe));
    enche(grdPercurso, c.exec(QStringLiteral("select id_mdfe_percurso, uf from mdfe_percurso where id_mdfe = :id"
                                             " order by id_mdfe_percurso"),
                              p, Repeat::IfSafe));
    enche(grdEnvios, c.exec(QStringLiteral("select id_mdfe_envio, to_char(data, 'DD/MM/YYYY'), coalesce(numero::text, ''),"
                                           " status, chave from mdfe_envios where id_mdfe = :id order by id_mdfe_envio"),
                            p, Repeat::IfSafe));
    // move changes m_pos without refilling this grid, and enche always selects row 0, so the
    // highlight is set again here to follow the current manifest.
    if (m_pos >= 0)
        grdVisualiza->selectRow(m_pos);
    // Run on every refresh because the Modificar and Excluir buttons also depend on whether there
    // is a current manifest.
    habilita(m_editando);
}

// Looks for the status in the loaded grid instead of asking the database, so the answer is as
// fresh as the last atualiza. Index 2 is the Status column; changing the column order of grdEnvios
// or its query means changing it here too. One authorized transmission among several is enough.
bool TfrmMdfe::autorizado() const
{
    for (int i = 0; i < grdEnvios->rowCount(); ++i)
        if (grdEnvios->item(i, 2) && grdEnvios->item(i, 2)->text() == QLatin1String("AUTORIZADA"))
            return true;
    return false;
}

// Tests the right and, on refusal, tells the user, so callers just return. An unset direito
// callback counts as no right. Handlers call it although habilita already disables some buttons,
// because the send and close buttons are enabled without regard to rights.
bool TfrmMdfe::permite(const char* coluna)
{
    if (m_s.direito && m_s.direito(QString::fromLatin1(coluna)))
        return true;
    m_s.dialogs->showMessage(shell::kAcessoNegado.toString());
    return false;
}

// Sets the mode as well as the controls: m_editando changes here, so calling it is how editing
// starts.
void TfrmMdfe::habilita(bool edicao)
{
    m_editando = edicao;
    const auto direito = [this](const char* c) { return m_s.direito && m_s.direito(QString::fromLatin1(c)); };
    // The casts give the braced list a single element type, which the loop needs since the widgets
    // are of different classes.
    for (QWidget* w : {static_cast<QWidget*>(cbbVeiculo), static_cast<QWidget*>(cbbCondutor), static_cast<QWidget*>(cbbUfIni),
                       static_cast<QWidget*>(cbbUfFim), static_cast<QWidget*>(edtChave), static_cast<QWidget*>(btnClientes),
                       static_cast<QWidget*>(btn32), static_cast<QWidget*>(btn37), static_cast<QWidget*>(edtUF),
                       static_cast<QWidget*>(btn33), static_cast<QWidget*>(btn38), static_cast<QWidget*>(grdPercurso),
                       static_cast<QWidget*>(grdVisualiza)})
        w->setEnabled(edicao);
    // The transmissions and the keys stay readable while browsing.
    grdEnvios->setEnabled(true);
    grdNfe->setEnabled(true);
    // Overrides the value set by the loop above: the list of manifests is for browsing, so it is
    // open exactly when the edit fields are closed.
    grdVisualiza->setEnabled(!edicao);
    edtData->setEnabled(false);
    edtHora->setEnabled(false);
    // Navigation is locked during editing because saving, adding and deleting all act on idAtual;
    // a changed position would send the edits to another manifest.
    for (QToolButton* b : {btnPrimeiro, btnAnterior, btnProximo, btnUltimo, btnSair, btnNFe, btnCancelamento, btnFiltro,
                           SpeedButton3, btnreimpressao})
        b->setEnabled(!edicao);
    btnSalvar->setEnabled(edicao);
    btnCancela->setEnabled(edicao);
    btnNovo->setEnabled(!edicao && direito("inclui"));
    btnModificar->setEnabled(!edicao && direito("altera") && idAtual() != 0);
    btnExcluir->setEnabled(!edicao && direito("exclui") && idAtual() != 0);
    btnsegundavia1->setEnabled(true);
}

// Shows the message of a routine, whether it succeeded or refused; an empty text means there is
// nothing to say. Callers that need the outcome must test feito themselves.
void TfrmMdfe::mostra(const Resposta& r)
{
    if (r.texto.isEmpty())
        return;
    if (r.alerta)
        m_s.dialogs->alert(QStringLiteral("Alerta"), r.texto);
    else
        m_s.dialogs->showMessage(r.texto);
}

// The name hides QWidget::move inside this class, so placing the window through this type needs
// the qualified call. Steps are clamped at both ends: with 3 manifests and position 2, move(1)
// computes 3 and stays at 2.
void TfrmMdfe::move(int para)
{
    if (m_ids.isEmpty() || m_editando)
        return;
    if (para == 0)
        m_pos = 0;
    else if (para == 2)
        m_pos = int(m_ids.size()) - 1;
    else
        m_pos = std::clamp(m_pos + para, 0, int(m_ids.size()) - 1);
    atualiza();
}

void TfrmMdfe::btnNovoClick()
{
    if (!permite("inclui"))
        return;
    // The row exists at once, so keys go into it; "Cancelar" drops it again while it holds nothing.
    m_novo = novoManifesto(*m_s.conn);
    // lista must come before habilita(true): it makes the new row current, and its refresh applies
    // the browsing mode that still holds at that point.
    lista(m_novo);
    habilita(true);
    pgcDetalhes->setCurrentWidget(tsDados);
    cbbVeiculo->setFocus();
}

void TfrmMdfe::btnModificarClick()
{
    if (idAtual() == 0 || !permite("altera"))
        return;
    // The check relies on the transmissions grid already showing the current manifest, which
    // atualiza ensures at each change of position.
    if (autorizado()) {
        m_s.dialogs->alert(QStringLiteral("Alerta"), QStringLiteral("Esse MDF-e não é possivel editar"));
        return;
    }
    // Controls are enabled before the focus is set, as Qt does not give focus to a disabled
    // widget. Both tab controls are switched because the command can be given from the Visualiza
    // page.
    habilita(true);
    pgcPrincipal->setCurrentWidget(tsDetalhes);
    pgcDetalhes->setCurrentWidget(tsDados);
    cbbCondutor->setFocus();
}

// Saves the header fields only; keys and route states were recorded when they were added. Date and
// time are not sent, and their fields stay disabled.
void TfrmMdfe::btnSalvarClick()
{
    if (!m_editando)
        return;
    // Taken before the reload so that lista can return to the same manifest.
    const int id = idAtual();
    try {
        const Resposta r = gravaManifesto(*m_s.conn, DadosManifesto {id, m_versao, cbbVeiculo->currentData().toInt(),
                                                                      cbbCondutor->currentData().toInt(),
                                                                      cbbUfIni->currentText(), cbbUfFim->currentText()});
        // A refusal keeps the window in edit mode with the choices untouched, so the user can
        // correct them and save again.
        if (!r.feito) {
            mostra(r);
            return;
        }
    } catch (const shell::RegistroAlterado& e) {
        // Control falls through on purpose of the flow below: editing ends and the manifest is
        // read again, which replaces the unsaved choices with the stored values and fetches the
        // current version.
        m_s.dialogs->alert(QStringLiteral("Alerta"), e.mensagem());
    }
    m_novo = 0;
    m_editando = false;
    lista(id);
}

void TfrmMdfe::btnCancelaClick()
{
    if (!m_s.dialogs->askYesNo(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente cancelar?")))
        return;
    // A new manifest that took no key or state is dropped; one that did stays, as it was recorded.
    if (m_novo != 0 && grdNfe->rowCount() == 0 && grdPercurso->rowCount() == 0)
        (void)excluiManifesto(*m_s.conn, m_novo, {});
    // Both fields are reset before lista for its refresh to apply the browsing mode. idAtual still
    // reads the old list at this point; if the new manifest was just dropped, its id is not found
    // in the new list and the first manifest is shown.
    m_novo = 0;
    m_editando = false;
    lista(idAtual());
}

void TfrmMdfe::btnExcluirClick()
{
    const int id = idAtual();
    if (id == 0 || !permite("exclui"))
        return;
    // Any recorded transmission blocks deletion, whatever its status, which is stricter than the
    // rule for editing, where only an authorized one counts.
    if (grdEnvios->rowCount() > 0) {
        m_s.dialogs->showMessage(QStringLiteral("MDF não pode ser deletado"));
        return;
    }
    if (!m_s.dialogs->askYesNo(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente deletar?")))
        return;
    try {
        mostra(excluiManifesto(*m_s.conn, id, m_versao));
    } catch (const shell::RegistroAlterado& e) {
        m_s.dialogs->alert(QStringLiteral("Alerta"), e.mensagem());
    }
    // Reloads after success, refusal and a changed record alike, and goes to the first manifest,
    // since 0 matches no listed one.
    lista(0);
}

// Only fills in the field; the key joins the manifest when btn32Click runs. Closing the picker
// without a choice leaves what was already typed.
void TfrmMdfe::btnClientesClick()
{
    if (!m_editando || !m_s.escolheChave)
        return;
    const QString chave = m_s.escolheChave(this);
    if (!chave.isEmpty())
        edtChave->setText(chave);
}

void TfrmMdfe::btn32Click()
{
    if (!m_editando)
        return;
    const Resposta r = adicionaChave(*m_s.conn, idAtual(), edtChave->text());
    mostra(r);
    // On a refusal the key stays in the field to be corrected.
    if (!r.feito)
        return;
    edtChave->clear();
    // Only the lists are reloaded, since a full refresh would overwrite vehicle, driver and states
    // chosen but not yet saved. The focus then returns to the field for the next key.
    atualiza(false);
    edtChave->setFocus();
}

void TfrmMdfe::btn37Click()
{
    if (!m_editando || grdNfe->rowCount() == 0)
        return;
    if (!m_s.dialogs->askYesNo(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente deletar?")))
        return;
    // The selected row is read after the confirmation and before the reload, which moves the
    // selection back to the first row.
    mostra(removeChave(*m_s.conn, idAtual(), idSelecionado(grdNfe)));
    atualiza(false);
}

// Works like btn32Click: the state is recorded at once, a refusal leaves the text in place, and
// the partial refresh spares the unsaved header fields.
void TfrmMdfe::btn33Click()
{
    if (!m_editando)
        return;
    const Resposta r = adicionaPercurso(*m_s.conn, idAtual(), edtUF->text());
    mostra(r);
    if (r.feito) {
        edtUF->clear();
        atualiza(false);
    }
}

// After a removal the reload selects the first remaining state, so repeated deletions run from the
// top of the list unless another row is picked.
void TfrmMdfe::btn38Click()
{
    if (grdPercurso->rowCount() == 0)
        return;
    if (!m_s.dialogs->askYesNo(QStringLiteral("Alerta"), QStringLiteral("Deseja realmente deletar?")))
        return;
    mostra(removePercurso(*m_s.conn, idAtual(), idSelecionado(grdPercurso)));
    atualiza(false);
}

// Common frame for the steps that involve the authority or printing. passo is called inside the
// try, so a failure while obtaining the component is reported in the same way as one in the step
// itself. The refresh also follows a failure, so that the grid shows whatever the database now
// holds.
void TfrmMdfe::emissao(const std::function<Resposta()>& passo)
{
    if (idAtual() == 0)
        return;
    try {
        mostra(passo());
    } catch (const std::exception& e) {
        m_s.dialogs->alert(QStringLiteral("Alerta"), shell::mensagemErro(e));
    }
    atualiza();
}

void TfrmMdfe::SpeedButton3Click()
{
    if (!permite("altera"))
        return;
    emissao([this] { return EmissaoMdfe(*m_s.conn, m_s.componente(), m_s.usuario()).enviar(idAtual()); });
}

void TfrmMdfe::btnNFeClick()
{
    if (!permite("altera"))
        return;
    // The ids are read when emissao calls the lambda, before its refresh resets the selection. The
    // chosen transmission is the highlighted one, which is the first row unless the user picked
    // another.
    emissao([this] {
        return EmissaoMdfe(*m_s.conn, m_s.componente(), m_s.usuario()).finalizar(idAtual(), idSelecionado(grdEnvios));
    });
}

void TfrmMdfe::btnreimpressaoClick()
{
    emissao([this] { return EmissaoMdfe(*m_s.conn, m_s.componente(), m_s.usuario()).imprimir(idAtual()); });
}

void TfrmMdfe::btnsegundavia1Click()
{
    if (!permite("altera"))
        return;
    emissao([this] {
        return EmissaoMdfe(*m_s.conn, m_s.componente(), m_s.usuario()).segundaVia(idAtual(), idSelecionado(grdEnvios));
    });
}

// Uses the right to delete, not the right to change that sending and closing ask for. The order is
// right, then podeCancelar, then the justification, then the cancellation through emissao.
void TfrmMdfe::btnCancelamentoClick()
{
    if (idAtual() == 0 || !permite("exclui"))
        return;
    // The refusals that need no text come first, so nobody types a justification in vain.
    const Resposta antes = EmissaoMdfe(*m_s.conn, m_s.componente(), m_s.usuario()).podeCancelar(idAtual());
    if (!antes.feito) {
        mostra(antes);
        return;
    }
    QString justificativa;
    // Repeats until the text is accepted or the user gives up. motivoJustificativa returns the
    // reason for a refusal, and an empty reason ends the loop. The variable lives outside the
    // loop, so a refused text is offered again for correction.
    while (true) {
        if (!m_s.dialogs->inputQuery(QStringLiteral("WebServices Cancelamento"), QStringLiteral("Justificativa"), justificativa))
            return;
        const QString motivo = motivoJustificativa(justificativa);
        if (motivo.isEmpty())
            break;
        m_s.dialogs->alert(QStringLiteral("Alerta"), motivo);
    }
    // The justification is captured by value, and the transmission to cancel is the one
    // highlighted in the grid when the step runs.
    emissao([this, justificativa] {
        return EmissaoMdfe(*m_s.conn, m_s.componente(), m_s.usuario())
            .cancelar(idAtual(), idSelecionado(grdEnvios), justificativa);
    });
}

} // namespace kiv::invoicing::mdfe::ui
