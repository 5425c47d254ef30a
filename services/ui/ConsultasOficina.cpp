/*
 * Runs the look-up windows for vehicles, services and technicians, each a search group over a
 * read-only grid with a button bar. JanelaConsultaOficina supplies the parts, and each constructor
 * puts them together in order: search group, grid, buttons, then the handlers that need them. A
 * change of the search text builds a new Consulta, and reabre runs it on the window's own query.
 * The escolhe functions show a window modally and then read the key from the query's current row,
 * so the query has to be still open at that point.
 */
#include "services/ui/ConsultasOficina.h"

#include "platform/ui/DbGrid.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Edit.h"
#include "platform/ui/TypedWindow.h"
#include "services/ConsultasOficina.h"
#include "shell/Tdmgeral.h"
#include "shell/ui/JanelaRegistrada.h"
#include "shell/ui/TemPermissao.h"

#include "platform/ui/Controls.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/UnhandledError.h"
#include "shell/ui/EstiloJanelas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kiv::services::ui {

using platform::ui::ModalResult;

namespace {

// Runs a look-up from scratch. The parameters go in after the SQL that names them and before the
// open that uses them. The query ends on its first row, so a caller that wants another row has to
// locate it afterwards, as the vehicles' FormShow does.
void reabre(platform::db::Query& q, const Consulta& c)
{
    q.close();
    q.setSql(c.sql);
    q.params().assignValuesFrom(c.params);
    for (int i = 0; i < c.params.count(); ++i)
        q.setParam(c.params.at(i).name(), c.params.at(i).value());
    q.open();
    q.first();
}

// Gives nullopt, not 0, when there is nothing to read: a closed query, an empty list, a column
// missing from the result or a null value. Callers can so tell "no row" from a real number.
std::optional<int> atual(platform::db::Query& q, const char* campo)
{
    if (!q.isActive() || q.isEmpty())
        return std::nullopt;
    const auto* f = q.findField(QString::fromLatin1(campo));
    if (!f || f->isNull())
        return std::nullopt;
    return f->asInteger();
}

const QString kAcessoNegado = QStringLiteral("Acesso negado para seu usuário!");

// Qt reports the main key as Key_Return and the keypad's as Key_Enter, so both have to be tested.
bool ehEnter(const QKeyEvent& e)
{
    return e.key() == Qt::Key_Return || e.key() == Qt::Key_Enter;
}

} // namespace

// ---- the look-ups' common ground

JanelaConsultaOficina::JanelaConsultaOficina(shell::ui::CadastroContext context, const QString& objeto,
                                             const QString& titulo, QWidget* parent)
    : BaseWindow(parent), m_context(std::move(context))
{
    setObjectName(objeto);
    setWindowTitle(titulo);
    resize(900, 560);
    setStyleSheet(shell::ui::estiloConsulta());
    setKeyPreview(true);
    // Given this as parent, the layout belongs to the window, and the parts stack from top to
    // bottom in the order in which they are added.
    m_layout = new QVBoxLayout(this);
}

// With an empty campos no combo box is made, as in the technicians' window, so code for such a
// window must not touch cbbCampo. Must run before aoMudarPesquisa, which connects to edtPesquisa.
void JanelaConsultaOficina::criaPesquisa(const QStringList& campos, const QString& rotulo)
{
    grpPesquisa = new QGroupBox(QStringLiteral("Pesquisa"), this);
    grpPesquisa->setObjectName(QStringLiteral("grpPesquisa"));
    auto* linha = new QHBoxLayout(grpPesquisa);
    if (!campos.isEmpty()) {
        cbbCampo = new QComboBox(grpPesquisa);
        cbbCampo->setObjectName(QStringLiteral("cbbCampo"));
        cbbCampo->addItems(campos);
        linha->addWidget(new QLabel(QStringLiteral("Campo"), grpPesquisa));
        linha->addWidget(cbbCampo);
    }
    linha->addWidget(new QLabel(rotulo, grpPesquisa));
    edtPesquisa = new platform::ui::Edit(grpPesquisa);
    edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    edtPesquisa->setCharCase(platform::ui::CharCase::Upper);
    linha->addWidget(edtPesquisa, 1);
    m_layout->addWidget(grpPesquisa);
    platform::ui::onKeyDown(edtPesquisa, [this](QKeyEvent& e) {
        if (!ehEnter(e))
            return false;
        // dbgrd1 is made later, by criaGrade. That works because the member is read when the key
        // is pressed, not when the handler is attached.
        dbgrd1->setFocus();
        return true;
    });
}

// Must run before aoEnterNaGrade and before onDblClick is set, since both need dbgrd1. The windows
// pass the address of their own query, which is still closed here and is opened by FormShow. The
// stretch of 1 gives the grid the spare height.
void JanelaConsultaOficina::criaGrade(platform::db::Dataset* dataset)
{
    dsConsulta = new platform::ui::DataSource(this);
    dsConsulta->setDataset(dataset);
    dbgrd1 = new platform::ui::DbGrid(this);
    dbgrd1->setObjectName(QStringLiteral("dbgrd1"));
    dbgrd1->setDataSource(dsConsulta);
    dbgrd1->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgrd1->horizontalHeader()->setStretchLastSection(true);
    m_layout->addWidget(dbgrd1, 1);
}

// The first call creates the bar, so m_barra may be used directly, for an addStretch say, only
// after one button exists. The window is the button's parent; the bar only places it.
QPushButton* JanelaConsultaOficina::botao(const char* nome, const QString& texto)
{
    if (!m_barra)
        m_barra = new QHBoxLayout;
    auto* b = new QPushButton(texto, this);
    b->setObjectName(QString::fromLatin1(nome));
    // In a dialog Qt makes push buttons auto-default, and Enter would then press one of them.
    // Switched off, Enter is left to the handlers of the search box and the grid.
    b->setAutoDefault(false);
    m_barra->addWidget(b);
    return b;
}

// Hands the bar over to the window's layout. Until then the buttons exist but nothing positions
// them, so it comes after the last botao; with no button it does nothing.
void JanelaConsultaOficina::fimBarra()
{
    if (m_barra)
        m_layout->addLayout(m_barra);
}

// With this as the context object, Qt drops the connection when the window goes, so the action
// cannot run on a destroyed window.
void JanelaConsultaOficina::aoClicar(QPushButton* b, std::function<void()> acao)
{
    connect(b, &QPushButton::clicked, this, [this, acao = std::move(acao)] { platform::ui::guarded(this, acao); });
}

// The action runs at each change of the text, typed or set by code. Code that clears the box
// without wanting a query has to block its signals.
void JanelaConsultaOficina::aoMudarPesquisa(std::function<void()> acao)
{
    connect(edtPesquisa, &QLineEdit::textChanged, this,
            [this, acao = std::move(acao)] { platform::ui::guarded(this, acao); });
}

// Takes the grid's single onKeyDown slot, so a second call replaces the first action. Keys other
// than Enter return false and are not consumed here.
void JanelaConsultaOficina::aoEnterNaGrade(std::function<void()> acao)
{
    dbgrd1->onKeyDown = [acao = std::move(acao)](QKeyEvent& e) {
        if (!ehEnter(e))
            return false;
        acao();
        return true;
    };
}

// Returns whether the key was taken, so that the caller can pass on the others.
bool JanelaConsultaOficina::cancelaComEsc(const QKeyEvent& event)
{
    if (event.key() != Qt::Key_Escape)
        return false;
    setModalResult(ModalResult::Cancel);
    return true;
}

// A permission function in the context takes precedence; without one the right is looked up in the
// shared qryPermissao.
bool JanelaConsultaOficina::direito(const QString& programa, const QString& coluna) const
{
    return m_context.tem_permissao ? m_context.tem_permissao(programa, coluna)
                                   : shell::ui::tem_permissao(m_context.dmgeral.qryPermissao, programa, coluna);
}

// Returns false, after telling the user, when the context has no window factory or the factory
// gives no window for the class. With modal set, true comes back only after the register has
// closed, so a caller that then repeats its search sees what was saved there.
bool JanelaConsultaOficina::mostraCadastro(const QString& classe, bool modal)
{
    QDialog* cadastro = m_context.janela ? m_context.janela(classe) : nullptr;
    if (!cadastro) {
        m_context.dialogs.showMessage(QStringLiteral("Esta tela não está disponível nesta versão do sistema."));
        return false;
    }
    if (modal)
        (void)shell::ui::mostraModal(*cadastro);
    else
        shell::ui::mostraAoLado(*cadastro);
    return true;
}

// ---- vehicles

TfrmConsulta_veiculos::TfrmConsulta_veiculos(shell::ui::CadastroContext context, QWidget* parent)
    : JanelaConsultaOficina(std::move(context), QStringLiteral("frmConsulta_veiculos"), QStringLiteral("Consulta de Veiculos"),
                     parent),
      qryConsulta_veiculos(this->context().dmgeral.UniConnection1)
{
    // The query was built from this->context() and not from the parameter of the same name, which
    // had already been moved into the base class.
    qryConsulta_veiculos.setName(QStringLiteral("qryConsulta_veiculos"));
    qryConsulta_veiculos.setReadOnly(true);
    criaPesquisa(colunasConsultaVeiculos());
    chkTodos = new QCheckBox(QStringLiteral("Todos"), grpPesquisa);
    chkTodos->setObjectName(QStringLiteral("chkTodos"));
    grpPesquisa->layout()->addWidget(chkTodos);
    criaGrade(&qryConsulta_veiculos);
    btn1 = botao("btn1", QStringLiteral("Acessar Cadastro"));
    // The stretch sits between the buttons, keeping btn1 at the left and pushing the next ones to
    // the right.
    m_barra->addStretch(1);
    btnSelecionar = botao("btnSelecionar", QStringLiteral("Selecionar"));
    btnCancelar = botao("btnCancelar", QStringLiteral("Cancelar"));
    fimBarra();
    aoMudarPesquisa([this] { edtPesquisaChange(); });
    aoEnterNaGrade([this] { setModalResult(ModalResult::Cancel); });
    dbgrd1->onDblClick = [this] { setModalResult(ModalResult::Ok); };
    aoClicar(btnSelecionar, [this] { setModalResult(ModalResult::Ok); });
    aoClicar(btnCancelar, [this] { setModalResult(ModalResult::Cancel); });
    aoClicar(btn1, [this] { btn1Click(); });
    // Both clicked here and activated below answer to the user only, so FormShow can reset the box
    // and the combo without starting a query for each.
    connect(chkTodos, &QCheckBox::clicked, this, [this] { edtPesquisaChange(); });
    connect(cbbCampo, &QComboBox::activated, this, [this] { cbb1Change(); });
}

// Brings a window that may have been used before back to its starting state, then runs one query
// for all the resets together.
void TfrmConsulta_veiculos::FormShow()
{
    chkTodos->setChecked(false);
    {
        // clear would emit textChanged and run a query with the combo box not yet reset. The block
        // ends the blocker's life, so typing works again afterwards.
        const QSignalBlocker b(edtPesquisa);
        edtPesquisa->clear();
    }
    cbbCampo->setCurrentIndex(0);
    edtPesquisaChange();
    // Comes after the query because reabre leaves it on the first row. 0 means that the order has
    // no vehicle yet, and the first row stays current.
    if (veiculoDaOrdem > 0)
        qryConsulta_veiculos.locate(QStringLiteral("id_veiculo"), veiculoDaOrdem);
    dbgrd1->setColumns({{QStringLiteral("placa"), QStringLiteral("Placa")},
                        {QStringLiteral("modelo"), QStringLiteral("Modelo")},
                        {QStringLiteral("ano"), QStringLiteral("Ano")},
                        {QStringLiteral("cor"), QStringLiteral("Cor")},
                        {QStringLiteral("chassi"), QStringLiteral("Chassi")},
                        {QStringLiteral("combustivel"), QStringLiteral("Combustivel")},
                        {QStringLiteral("potencia"), QStringLiteral("Potencia")},
                        {QStringLiteral("fabricante"), QStringLiteral("Fabricante")},
                        {QStringLiteral("nome"), QStringLiteral("Nome")}});
    edtPesquisa->setFocus();
}

void TfrmConsulta_veiculos::edtPesquisaChange()
{
    reabre(qryConsulta_veiculos,
           consultaVeiculos(cbbCampo->currentText(), edtPesquisa->text(), chkTodos->isChecked(), clienteDaOrdem));
}

// The text is cleared silently and the query then run by hand. That gives exactly one run, also
// when the box was already empty and textChanged would not have fired.
void TfrmConsulta_veiculos::cbb1Change()
{
    {
        const QSignalBlocker b(edtPesquisa);
        edtPesquisa->clear();
    }
    edtPesquisaChange();
}

// Needs the "acesso" right of A0400. The search is repeated with the current text only if the
// register could be shown.
void TfrmConsulta_veiculos::btn1Click()
{
    if (!direito(QStringLiteral("A0400"), QStringLiteral("acesso"))) {
        context().dialogs.showMessage(kAcessoNegado);
        return;
    }
    if (mostraCadastro(QStringLiteral("TfrmVeiculos")))
        edtPesquisaChange();
}

// Returns the vehicle's id and its customer's, or nullopt when the dialog is not a vehicle
// look-up, was not confirmed with Ok or has no current row. A vehicle 12 with a null id_cliente
// gives {12, 0}.
std::optional<VeiculoEscolhido> escolheVeiculo(QDialog* consulta, int cliente, int veiculo)
{
    auto* w = platform::ui::windowAs<TfrmConsulta_veiculos>(consulta);
    if (!w)
        return std::nullopt;
    // Set before the window is shown, because FormShow already uses both for its first query and
    // for the locate.
    w->clienteDaOrdem = cliente;
    w->veiculoDaOrdem = veiculo;
    const bool ok = shell::ui::mostraModal(*w) == ModalResult::Ok;
    // Cleared on every outcome, so that the window, if shown again by other code, does not keep
    // this order's customer and vehicle.
    w->clienteDaOrdem.reset();
    w->veiculoDaOrdem = 0;
    const auto id = atual(w->qryConsulta_veiculos, "id_veiculo");
    if (!ok || !id)
        return std::nullopt;
    return VeiculoEscolhido {*id, atual(w->qryConsulta_veiculos, "id_cliente").value_or(0)};
}

// ---- services

TfrmConsulta_Servicos::TfrmConsulta_Servicos(shell::ui::CadastroContext context, QWidget* parent)
    : JanelaConsultaOficina(std::move(context), QStringLiteral("frmConsulta_Servicos"), QStringLiteral("Consulta de Serviços"),
                     parent),
      qryConsulta_Servicos(this->context().dmgeral.UniConnection1)
{
    qryConsulta_Servicos.setName(QStringLiteral("qryConsulta_Servicos"));
    qryConsulta_Servicos.setReadOnly(true);
    criaPesquisa(colunasConsultaServicos());
    criaGrade(&qryConsulta_Servicos);
    btn1 = botao("btn1", QStringLiteral("Acessar Cadastro"));
    m_barra->addStretch(1);
    btnSelecionar = botao("btnSelecionar", QStringLiteral("Selecionar"));
    btnCancelar = botao("btnCancelar", QStringLiteral("Cancelar"));
    fimBarra();
    aoMudarPesquisa([this] { edtPesquisaChange(); });
    aoEnterNaGrade([this] { setModalResult(ModalResult::Ok); });
    dbgrd1->onDblClick = [this] { setModalResult(ModalResult::Ok); };
    aoClicar(btnSelecionar, [this] { setModalResult(ModalResult::Ok); });
    aoClicar(btnCancelar, [this] { setModalResult(ModalResult::Cancel); });
    aoClicar(btn1, [this] { btn1Click(); });
}

// Starts from the empty search. Clearing with signals blocked leaves the reabreServicos call below
// as the only query of the opening.
void TfrmConsulta_Servicos::FormShow()
{
    {
        const QSignalBlocker b(edtPesquisa);
        edtPesquisa->clear();
    }
    cbbCampo->setCurrentIndex(1);   // "DESCRICAO"
    reabreServicos(QString());
    dbgrd1->setColumns({{QStringLiteral("descricao"), QStringLiteral("Descrição do Serviço")},
                        {QStringLiteral("preco"), QStringLiteral("Preco")},
                        {QStringLiteral("horas"), QStringLiteral("Horas")},
                        {QStringLiteral("minutos"), QStringLiteral("Minutos")},
                        {QStringLiteral("tipo"), QStringLiteral("Tipo")},
                        {QStringLiteral("grupo"), QStringLiteral("Grupo")}});
    edtPesquisa->setFocus();
}

void TfrmConsulta_Servicos::edtPesquisaChange()
{
    reabreServicos(edtPesquisa->text());
}

// The display format is put on after reabre, when the open query has its fields; a result without
// preco is simply left as it is.
void TfrmConsulta_Servicos::reabreServicos(const QString& texto)
{
    reabre(qryConsulta_Servicos, consultaServicos(cbbCampo->currentText(), texto));
    // The price is money: shown with its cents.
    if (platform::db::Field* f = qryConsulta_Servicos.findField(QStringLiteral("preco")))
        f->setDisplayFormat(QStringLiteral("#,##0.00"));
}

// Asks for the "altera" right of A0100, where the vehicles' button asks for "acesso".
void TfrmConsulta_Servicos::btn1Click()
{
    if (!direito(QStringLiteral("A0100"), QStringLiteral("altera"))) {
        context().dialogs.showMessage(kAcessoNegado);
        return;
    }
    if (mostraCadastro(QStringLiteral("TfrmCad_Servicos")))
        edtPesquisaChange();
}

// The test for null comes first, so a dialog of another type is never shown. Without Ok, or with
// an empty list, the result is nullopt.
std::optional<int> escolheServico(QDialog* consulta)
{
    auto* w = platform::ui::windowAs<TfrmConsulta_Servicos>(consulta);
    if (!w || shell::ui::mostraModal(*w) != ModalResult::Ok)
        return std::nullopt;
    return atual(w->qryConsulta_Servicos, "codigo");
}

// ---- technicians

TfrmConsulta_tecnicos::TfrmConsulta_tecnicos(shell::ui::CadastroContext context, QWidget* parent)
    : JanelaConsultaOficina(std::move(context), QStringLiteral("frmConsulta_tecnicos"), QStringLiteral("Consulta de Técnicos"),
                     parent),
      qryConsulta_tecnicos(this->context().dmgeral.UniConnection1)
{
    qryConsulta_tecnicos.setName(QStringLiteral("qryConsulta_tecnicos"));
    qryConsulta_tecnicos.setReadOnly(true);
    // No field list, so the label alone says what is searched and consultaTecnicos takes nothing
    // but the text.
    criaPesquisa({}, QStringLiteral("Pesquisa por nome"));
    criaGrade(&qryConsulta_tecnicos);
    btn1 = botao("btn1", QStringLiteral("Acessar Cadastro"));
    m_barra->addStretch(1);
    btnSelecionar = botao("btnSelecionar", QStringLiteral("Selecionar"));
    fimBarra();
    aoMudarPesquisa([this] { edtPesquisaChange(); });
    aoEnterNaGrade([this] { setModalResult(ModalResult::Ok); });
    dbgrd1->onDblClick = [this] { setModalResult(ModalResult::Ok); };
    aoClicar(btnSelecionar, [this] { setModalResult(ModalResult::Ok); });
    aoClicar(btn1, [this] { btn1Click(); });
}

// Opens with the empty search, which is passed directly, since the blocked clear does not reach
// edtPesquisaChange.
void TfrmConsulta_tecnicos::FormShow()
{
    {
        const QSignalBlocker b(edtPesquisa);
        edtPesquisa->clear();
    }
    reabre(qryConsulta_tecnicos, consultaTecnicos(QString()));
    dbgrd1->setColumns({{QStringLiteral("nome"), QStringLiteral("Nome")},
                        {QStringLiteral("telefone"), QStringLiteral("Telefone")},
                        {QStringLiteral("celular"), QStringLiteral("Celular")}});
    edtPesquisa->setFocus();
}

void TfrmConsulta_tecnicos::edtPesquisaChange()
{
    reabre(qryConsulta_tecnicos, consultaTecnicos(edtPesquisa->text()));
}

// The list is not read again here: the register is still open when the call returns, so nothing
// has been entered in it yet.
void TfrmConsulta_tecnicos::btn1Click()
{
    // Not modal: the register stays open beside the look-up.
    (void)mostraCadastro(QStringLiteral("TfrmCad_Tecnicos"), false);
}

std::optional<int> escolheTecnico(QDialog* consulta)
{
    auto* w = platform::ui::windowAs<TfrmConsulta_tecnicos>(consulta);
    if (!w)
        return std::nullopt;
    (void)shell::ui::mostraModal(*w);
    // Reads codigo from the row that is current once the modal call has returned; a search that
    // left no rows gives nullopt.
    return atual(w->qryConsulta_tecnicos, "codigo");
}

} // namespace kiv::services::ui
