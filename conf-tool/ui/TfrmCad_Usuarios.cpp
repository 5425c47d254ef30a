/*
 * Maintains the program's users on three tabs: the record, the rights and a searchable list.
 * Records live in the data module's shared qryUsuarios, while the rights grid has its own
 * read-only query that carrega_acessos fills for the current user. habilita switches the window
 * between browsing and editing, and the two modes exclude each other: navigation is blocked while
 * a row is open. Saving goes through btnGravarClick, which posts the row and writes the password
 * separately. Rights are changed through a dialog or bulk routines, after which the grid's query
 * is read again.
 */
#include "conf-tool/ui/TfrmCad_Usuarios.h"

#include "conf-tool/AcessosUsuarios.h"
#include "conf-tool/TDMDados.h"
#include "conf-tool/ui/Botoes.h"
#include "conf-tool/ui/ContextoConf.h"
#include "conf-tool/ui/TfrmAltera_Permissao.h"
#include "conf-tool/ui/TfrmConsulta_usuario.h"
#include "platform/crypto/PasswordHash.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DbComboBox.h"
#include "platform/ui/DbEdit.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Controls.h"
#include "shell/CIDBio.h"
#include "shell/LeitorDigital.h"
#include "shell/uPermissoes.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>
#include <utility>

namespace kiv::conf_tool::ui {

using platform::db::DatasetState;
using platform::ui::DialogButton;

namespace {

// Builds a list box bound to one field of the given source. The parent widget owns it, so callers
// keep the pointer without deleting it.
platform::ui::DbComboBox* lista(QWidget* pai, const char* nome, platform::ui::DataSource* ds, const char* campo,
                                const QStringList& itens)
{
    auto* c = new platform::ui::DbComboBox(pai);
    c->setObjectName(QString::fromLatin1(nome));
    c->addItems(itens);
    c->setDataSource(ds);
    c->setDataField(QString::fromLatin1(campo));
    return c;
}

} // namespace

// The rights query is read-only because it merely displays. Changes go through the data module's
// qryAcessos or the bulk routines, and this query is then reopened or refreshed.
TfrmCad_Usuarios::TfrmCad_Usuarios(ContextoConf& contexto, QWidget* parent)
    : BaseWindow(parent), qryAcessosUsuario(contexto.dm.con1_config), m_ctx(contexto)
{
    qryAcessosUsuario.setName(QStringLiteral("qryAcessosUsuario"));
    qryAcessosUsuario.setReadOnly(true);
    buildUi();
}

// Called once, from the constructor. The data sources are made first because the editors are bound
// to them as they are created, and the buttons exist before FormShow calls habilita.
void TfrmCad_Usuarios::buildUi()
{
    setObjectName(QStringLiteral("frmCad_Usuarios"));
    setWindowTitle(QStringLiteral("Cadastro de Usuários"));
    // Key preview lets onKeyPress see Escape before the focused editor does.
    setKeyPreview(true);
    setEnterAsTab(true);
    resize(760, 520);
    dtsUsuarios = new platform::ui::DataSource(this);
    dtsUsuarios->setDataset(&m_ctx.dm.qryUsuarios);
    // Typing does not open a row here; it enters edit through btnNovoClick or btnModificarClick,
    // which also set the buttons to match.
    dtsUsuarios->setAutoEdit(false);
    dtsAcessos = new platform::ui::DataSource(this);
    dtsAcessos->setDataset(&qryAcessosUsuario);

    pgc1 = new QTabWidget(this);
    pgc1->setObjectName(QStringLiteral("pgc1"));

    // "F&icha"
    auto* ficha = new QWidget(pgc1);
    ficha->setObjectName(QStringLiteral("tsFicha"));
    auto* form = new QFormLayout(ficha);
    const auto dbedit = [&](const char* nome, const char* campo) {
        auto* e = new platform::ui::DbEdit(ficha);
        e->setObjectName(QString::fromLatin1(nome));
        e->setDataSource(dtsUsuarios);
        e->setDataField(QString::fromLatin1(campo));
        return e;
    };
    dbedtIDUSUARIO = dbedit("dbedtIDUSUARIO", "IDUSUARIO");
    dbedtIDUSUARIO->setReadOnly(true);
    dbedtNOME = dbedit("dbedtNOME", "NOME");
    dbedtNOME->setCharCase(platform::ui::CharCase::Upper);
    dbedtNOME->setMaxLength(15);
    // The two password boxes have no data source. What is typed stays out of the dataset and is
    // handed over by btnGravarClick alone.
    edtSenha = new platform::ui::Edit(ficha);
    edtSenha->setObjectName(QStringLiteral("edtSenha"));
    edtSenha->setEchoMode(QLineEdit::Password);
    edtSenha->setCharCase(platform::ui::CharCase::Upper);
    edtRepita = new platform::ui::Edit(ficha);
    edtRepita->setObjectName(QStringLiteral("edtRepita"));
    edtRepita->setEchoMode(QLineEdit::Password);
    edtRepita->setCharCase(platform::ui::CharCase::Upper);
    dbcbbOPERADOR_CAIXA = lista(ficha, "dbcbbOPERADOR_CAIXA", dtsUsuarios, "OPERADOR_CAIXA",
                                {QStringLiteral("SIM"), QStringLiteral("NAO")});
    dbcbbatudemcaixa = lista(ficha, "dbcbbatudemcaixa", dtsUsuarios, "atudemcaixa",
                             {QStringLiteral("CAIXA"), QStringLiteral("BALCAO"), QStringLiteral("AUTOMATICO")});
    dbcbbATIVO = lista(ficha, "dbcbbATIVO", dtsUsuarios, "ATIVO", {QStringLiteral("SIM"), QStringLiteral("NAO")});
    // Leaving "Ativo" saves, as the window always did.
    platform::ui::onExit(dbcbbATIVO, [this] {
        // Focus can also leave the box when no edit is open, and then nothing is asked or saved.
        if (m_ctx.dm.qryUsuarios.isEditing())
            btnGravarClick();
    });
    dbedtdigital = dbedit("dbedtdigital", "digital");
    // The field is filled by btnDigitalClick from the reader and cannot be typed into.
    dbedtdigital->setReadOnly(true);
    btnDigital = botao(ficha, QStringLiteral("btnDigital"), QStringLiteral("..."), [this] { btnDigitalClick(); });
    lblDigital = new QLabel(ficha);
    lblDigital->setObjectName(QStringLiteral("lblDigital"));
    auto* digital = new QHBoxLayout;
    digital->addWidget(dbedtdigital, 1);
    digital->addWidget(btnDigital);
    form->addRow(QStringLiteral("Código"), dbedtIDUSUARIO);
    form->addRow(QStringLiteral("Nome"), dbedtNOME);
    form->addRow(QStringLiteral("Senha"), edtSenha);
    form->addRow(QStringLiteral("Repita a senha"), edtRepita);
    form->addRow(QStringLiteral("Operador de Caixa"), dbcbbOPERADOR_CAIXA);
    form->addRow(QStringLiteral("Atualiza estoque em"), dbcbbatudemcaixa);
    form->addRow(QStringLiteral("Ativo"), dbcbbATIVO);
    form->addRow(QStringLiteral("Digital"), digital);
    form->addRow(QString(), lblDigital);
    pgc1->addTab(ficha, QStringLiteral("F&icha"));
    // habilita enables and disables this list as a whole, so a new input has to be added here to
    // follow the edit mode. The code box is left out because it is read-only at all times.
    m_editores = {dbedtNOME, edtSenha, edtRepita, dbcbbOPERADOR_CAIXA, dbcbbatudemcaixa, dbcbbATIVO, btnDigital,
                  dbedtdigital};

    // "Ace&ssos"
    auto* acessos = new QWidget(pgc1);
    acessos->setObjectName(QStringLiteral("tsAcessos"));
    auto* la = new QVBoxLayout(acessos);
    lblUsuarioAcessos = new QLabel(acessos);
    lblUsuarioAcessos->setObjectName(QStringLiteral("lblUsuarioAcessos"));
    edtFiltro = new platform::ui::Edit(acessos);
    edtFiltro->setObjectName(QStringLiteral("edtFiltro"));
    edtFiltro->setCharCase(platform::ui::CharCase::Upper);
    connect(edtFiltro, &QLineEdit::textChanged, this, [this] { platform::ui::guarded(this, [&] { edtFiltroChange(); }); });
    auto* topo = new QHBoxLayout;
    topo->addWidget(lblUsuarioAcessos, 1);
    topo->addWidget(new QLabel(QStringLiteral("Filtrar"), acessos));
    topo->addWidget(edtFiltro);
    la->addLayout(topo);
    dbgrdAcessos = new platform::ui::DbGrid(acessos);
    dbgrdAcessos->setObjectName(QStringLiteral("dbgrdAcessos"));
    dbgrdAcessos->setDataSource(dtsAcessos);
    dbgrdAcessos->setColumns({{QStringLiteral("programa"), QStringLiteral("Código"), 70},
                              {QStringLiteral("descricao"), QStringLiteral("Descrição"), 230},
                              {QStringLiteral("acesso"), QStringLiteral("Acesso"), 60},
                              {QStringLiteral("inclui"), QStringLiteral("Inclui"), 60},
                              {QStringLiteral("exclui"), QStringLiteral("Exclui"), 60},
                              {QStringLiteral("altera"), QStringLiteral("Altera"), 60},
                              {QStringLiteral("master"), QStringLiteral("Master"), 60}});
    la->addWidget(dbgrdAcessos, 1);
    btnModificarAcesso = botao(acessos, QStringLiteral("btnModificarAcesso"), QStringLiteral("M&odificar"),
                               [this] { btnModificarAcessoClick(); });
    btnHabilitarTodos = botao(acessos, QStringLiteral("btnHabilitarTodos"), QStringLiteral("&Habilitar Todos"),
                              [this] { btnHabilitarTodosClick(); });
    btnDesabilitarTodos = botao(acessos, QStringLiteral("btnDesabilitarTodos"), QStringLiteral("&Desabilitar Todos"),
                                [this] { btnDesabilitarTodosClick(); });
    btnCopiarAcessos = botao(acessos, QStringLiteral("btnCopiarAcessos"), QStringLiteral("Copiar acessos"),
                             [this] { btnCopiarAcessosClick(); });
    auto* ba = new QHBoxLayout;
    for (QPushButton* b : {btnModificarAcesso, btnHabilitarTodos, btnDesabilitarTodos, btnCopiarAcessos})
        ba->addWidget(b);
    ba->addStretch();
    la->addLayout(ba);
    pgc1->addTab(acessos, QStringLiteral("Ace&ssos"));

    // "&Grade": the password is never among the columns
    auto* grade = new QWidget(pgc1);
    grade->setObjectName(QStringLiteral("tsGrade"));
    auto* lg = new QVBoxLayout(grade);
    edtPesquisa = new platform::ui::Edit(grade);
    edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
    connect(edtPesquisa, &QLineEdit::textChanged, this, [this] { platform::ui::guarded(this, [&] { edtPesquisaChange(); }); });
    auto* busca = new QHBoxLayout;
    busca->addWidget(new QLabel(QStringLiteral("Nome"), grade));
    busca->addWidget(edtPesquisa, 1);
    lg->addLayout(busca);
    dbgrdUsuarios = new platform::ui::DbGrid(grade);
    dbgrdUsuarios->setObjectName(QStringLiteral("dbgrdUsuarios"));
    dbgrdUsuarios->setDataSource(dtsUsuarios);
    dbgrdUsuarios->setColumns({{QStringLiteral("idusuario"), QStringLiteral("Código"), 70},
                               {QStringLiteral("nome"), QStringLiteral("Nome"), 200},
                               {QStringLiteral("operador_caixa"), QStringLiteral("Operador Caixa"), 110},
                               {QStringLiteral("ativo"), QStringLiteral("Ativo"), 60}});
    lg->addWidget(dbgrdUsuarios, 1);
    pgc1->addTab(grade, QStringLiteral("&Grade"));
    connect(pgc1, &QTabWidget::currentChanged, this, [this](int i) {
        // Index 1 is the rights tab, since tabs are numbered in the order they are added: record
        // 0, rights 1, list 2. Inserting a tab before it would load the rights at the wrong
        // moment. Index 0 is relied on in the same way wherever the record tab is brought forward.
        if (i == 1)
            platform::ui::guarded(this, [&] { carrega_acessos(); });
    });

    btnFechar = botao(this, QStringLiteral("btnFechar"), QStringLiteral("&Fechar"), [this] { close(); });
    btnNovo = botao(this, QStringLiteral("btnNovo"), QStringLiteral("&Novo"), [this] { btnNovoClick(); });
    btnModificar = botao(this, QStringLiteral("btnModificar"), QStringLiteral("&Modificar"), [this] { btnModificarClick(); });
    btnExcluir = botao(this, QStringLiteral("btnExcluir"), QStringLiteral("&Excluir"), [this] { btnExcluirClick(); });
    btnGravar = botao(this, QStringLiteral("btnGravar"), QStringLiteral("&Gravar"), [this] { btnGravarClick(); });
    btnCancelar = botao(this, QStringLiteral("btnCancelar"), QStringLiteral("&Cancelar"), [this] { btnCancelarClick(); });
    btnAnterior = botao(this, QStringLiteral("btnAnterior"), QStringLiteral("&Anterior"), [this] { btnAnteriorClick(); });
    btnProximo = botao(this, QStringLiteral("btnProximo"), QStringLiteral("P&róximo"), [this] { btnProximoClick(); });
    btnUltimo = botao(this, QStringLiteral("btnUltimo"), QStringLiteral("&Último"), [this] { btnUltimoClick(); });
    btnPrimeiro = botao(this, QStringLiteral("btnPrimeiro"), QStringLiteral("&Primeiro"), [this] { btnPrimeiroClick(); });
    auto* barra = new QHBoxLayout;
    for (QPushButton* b : {btnFechar, btnNovo, btnModificar, btnExcluir, btnGravar, btnCancelar, btnAnterior,
                           btnProximo, btnUltimo, btnPrimeiro})
        barra->addWidget(b);

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(pgc1, 1);
    lay->addLayout(barra);
}

// Gives 0 when the query is closed or empty. Callers read 0 as "no user", so a stored user with
// the id 0 could not have rights loaded or changed here.
int TfrmCad_Usuarios::idAtual() const
{
    auto& q = m_ctx.dm.qryUsuarios;
    if (!q.isActive() || q.isEmpty())
        return 0;
    return q.fieldByName(QStringLiteral("IDUSUARIO")).asInteger();
}

// True only for Ok. The flag picks the button offered as the default: Ok when saving, Cancel when
// dropping changes, deleting or changing rights in bulk, so a hasty Enter does not destroy
// anything.
bool TfrmCad_Usuarios::confirma(const QString& pergunta, bool grava)
{
    return m_ctx.dialogs.ask(QStringLiteral("Alerta"), pergunta, platform::ui::MessageIcon::Question,
                             DialogButton::Ok | DialogButton::Cancel, grava ? DialogButton::Ok : DialogButton::Cancel)
        == DialogButton::Ok;
}

// Every show starts on the record tab with freshly read users and in browse mode, whatever state
// the window was closed in.
void TfrmCad_Usuarios::FormShow()
{
    pgc1->setCurrentIndex(0);
    recarrega({});
    habilita(false);
}

// Reopens the user query with its base select, ordered by name. A null name skips the search and
// leaves the cursor where opening puts it; otherwise the row with that name is made current.
// Closing ends any use of the old rows, so callers must copy the values they need beforehand.
void TfrmCad_Usuarios::recarrega(const QVariant& nome)
{
    auto& q = m_ctx.dm.qryUsuarios;
    q.close();
    q.setSql(QString::fromLatin1(kiv::shell::kSelectUsuarios) + QStringLiteral(" order by nome"));
    q.open();
    if (!nome.isNull())
        (void)q.locate(QStringLiteral("NOME"), nome);
    dbgrdUsuarios->reload();
}

// The single place that sets the mode. Save and cancel are enabled exactly when the other buttons
// are not, so the current row cannot be changed or left through them while it is being edited.
void TfrmCad_Usuarios::habilita(bool editando)
{
    for (QWidget* w : m_editores)
        w->setEnabled(editando);
    btnGravar->setEnabled(editando);
    btnCancelar->setEnabled(editando);
    for (QPushButton* b : {btnExcluir, btnNovo, btnModificar, btnAnterior, btnProximo, btnUltimo, btnPrimeiro, btnFechar})
        b->setEnabled(!editando);
    if (!editando) {
        // Emptied on leaving edit, so a password typed for one user cannot be saved with the next
        // one.
        edtSenha->clear();
        edtRepita->clear();
    }
}

void TfrmCad_Usuarios::btnNovoClick()
{
    pgc1->setCurrentIndex(0);
    habilita(true);
    auto& q = m_ctx.dm.qryUsuarios;
    q.append();
    // The default must be set after append, when the new row exists to receive it.
    q.fieldByName(QStringLiteral("ATIVO")).setAsString(QStringLiteral("SIM"));
    dbedtNOME->setFocus();
    dbedtNOME->selectAll();
}

// Does nothing without a current user, and so never opens the editors on an empty list.
void TfrmCad_Usuarios::btnModificarClick()
{
    auto& q = m_ctx.dm.qryUsuarios;
    if (!q.isActive() || q.isEmpty())
        return;
    pgc1->setCurrentIndex(0);
    habilita(true);
    q.edit();
    dbedtNOME->setFocus();
}

// Checks the passwords, asks, then posts the row and stores the password in one transaction. A
// failed check or a Cancel leaves the row in edit with everything typed still there. After the
// commit the list is read again, the user's rights rows are completed and the window returns to
// browsing. With no edit open it returns at once, so a button press after the "Ativo" box has
// already saved does nothing.
void TfrmCad_Usuarios::btnGravarClick()
{
    auto& q = m_ctx.dm.qryUsuarios;
    if (!q.isEditing())
        return;
    // Must be read before the post, which ends the insert state. The password check is told
    // whether the user is new.
    const bool novo = q.state() == DatasetState::Insert;
    if (const QString erro = confereSenhaUsuario(novo, edtSenha->text(), edtRepita->text()); !erro.isEmpty()) {
        m_ctx.dialogs.showMessage(erro);
        return;
    }
    if (!confirma(QStringLiteral("Deseja realmente salvar?"), true))
        return;
    // Normalised before posting, so " maria " is stored as "MARIA" and the reload below searches
    // for that same form.
    q.fieldByName(QStringLiteral("NOME")).setAsString(q.fieldByName(QStringLiteral("NOME")).asString().trimmed().toUpper());
    try {
        // Covers both writes: if storing the password throws, the commit is not reached and the
        // row is not saved without it. The id is read after the post because neither btnNovoClick
        // nor the read-only box supplies one for a new user.
        platform::db::Transaction tx(m_ctx.dm.con1_config);
        q.post();
        // An empty box keeps the stored password; a typed one is kept only as the login checks it.
        if (!edtSenha->text().isEmpty())
            shell::gravaSenhaUsuario(m_ctx.dm.con1_config, q.fieldByName(QStringLiteral("IDUSUARIO")).asInteger(),
                                     edtSenha->text());
        tx.commit();
    } catch (const platform::db::RecordChangedError&) {
        // Another administrator saved this user since it was read: nothing is written over it, the typed
        // values stay on screen.
        m_alteradoEmOutra = true;
        m_ctx.dialogs.alert(QStringLiteral("Alerta"), platform::db::kRecordChangedMessage);
        return;
    }
    m_alteradoEmOutra = false;
    // Name and id are copied now because recarrega closes the query they come from.
    const QVariant nome = q.fieldByName(QStringLiteral("NOME")).value();
    const int id = q.fieldByName(QStringLiteral("IDUSUARIO")).asInteger();
    recarrega(nome);
    // The new rows grant nothing: rights are given on the rights tab.
    (void)completaAcessosGravacao(m_ctx.dm.con1_config, id);
    // Comes last, so the editors stay open if the reload or the completion of the rights throws.
    habilita(false);
    lblDigital->clear();
}

// Asks first, and acts only if an edit is really open. After a save refused because of another
// administrator's change, undoing the edit would bring back the outdated values, so the users are
// read again too.
void TfrmCad_Usuarios::btnCancelarClick()
{
    auto& q = m_ctx.dm.qryUsuarios;
    if (confirma(QStringLiteral("Deseja realmente cancelar?")) && q.isEditing()) {
        // Taken before the cancel and the reload, either of which can move the cursor away from
        // this user.
        const QVariant id = q.fieldByName(QStringLiteral("IDUSUARIO")).value();
        q.cancel();
        // Reads the flag and clears it in one step, so the extra reload happens once for each
        // refused save.
        if (std::exchange(m_alteradoEmOutra, false)) {
            recarrega(QVariant());
            (void)q.locate(QStringLiteral("IDUSUARIO"), id);
        }
    }
    // Follows the real state of the dataset: if the question was declined the row is still in edit
    // and the editors stay enabled.
    habilita(q.isEditing());
}

void TfrmCad_Usuarios::btnExcluirClick()
{
    auto& q = m_ctx.dm.qryUsuarios;
    if (!q.isActive() || q.isEmpty())
        return;
    const QString nome = q.fieldByName(QStringLiteral("NOME")).asString();
    // Trimmed and compared without regard to case, so spaces around the name or different capitals
    // do not let the administrator be deleted. The check comes before the question, so no
    // confirmation is asked for it.
    if (nome.trimmed().compare(QLatin1String(kUsuarioAdmin), Qt::CaseInsensitive) == 0) {
        m_ctx.dialogs.showMessage(QStringLiteral("Impossível deletar o usuário Admin"));
        return;
    }
    if (!confirma(QStringLiteral("Deseja realmente deletar?")))
        return;
    (void)excluiUsuario(m_ctx.dm.con1_config, idAtual(), nome);
    // The deleted name can no longer be found, so the list is reopened without a search.
    recarrega({});
}

// Like the other three navigation handlers, moves the shared cursor and then reloads the rights,
// so the rights tab matches the record even when it is not the tab on screen.
void TfrmCad_Usuarios::btnPrimeiroClick()
{
    m_ctx.dm.qryUsuarios.first();
    carrega_acessos();
}

void TfrmCad_Usuarios::btnAnteriorClick()
{
    m_ctx.dm.qryUsuarios.prior();
    carrega_acessos();
}

void TfrmCad_Usuarios::btnProximoClick()
{
    m_ctx.dm.qryUsuarios.next();
    carrega_acessos();
}

void TfrmCad_Usuarios::btnUltimoClick()
{
    m_ctx.dm.qryUsuarios.last();
    carrega_acessos();
}

// Without a configured reader the result is empty, which the caller treats like a failed reading.
// The callback lets the capture routine show its prompts through this window's dialog service with
// a lone Ok button.
QString TfrmCad_Usuarios::RetornarDigital()
{
    if (!m_ctx.leitor)
        return {};
    return shell::captura_digital(*m_ctx.leitor, [this](const QString& titulo, const QString& texto) {
        (void)m_ctx.dialogs.ask(titulo, texto, platform::ui::MessageIcon::Warning, DialogButton::Ok, DialogButton::Ok);
    });
}

// Reads a fingerprint and puts the resulting text in the row being edited. Nothing is stored until
// btnGravarClick posts that row, and cancelling the edit drops the reading. An empty result only
// changes the label, so the user can press the button again.
void TfrmCad_Usuarios::btnDigitalClick()
{
    lblDigital->setText(QStringLiteral("Coloque o dedo no leitor"));
    try {
        const QString modelo = RetornarDigital();
        if (modelo.isEmpty()) {
            lblDigital->setText(QStringLiteral("Tente novamente"));
            return;
        }
        auto& q = m_ctx.dm.qryUsuarios;
        // Thrown to reach the handler below, so this case is shown in the same "Erro: " dialog as
        // a failure of the reader.
        if (!q.isEditing())
            throw std::runtime_error("O registro não está em edição");
        q.fieldByName(QStringLiteral("digital")).setAsString(modelo);
        lblDigital->setText(QStringLiteral("Leitura realizada com sucesso"));
    } catch (const std::exception& e) {
        m_ctx.dialogs.showMessage(QStringLiteral("Erro: ") + QString::fromUtf8(e.what()));
    }
}

// Rebuilds the rights tab for the current user: heading, rows, then filter. The old rows are
// closed before anything else can return, so one user's rights are never left under another's
// name. With no user the heading is blank.
void TfrmCad_Usuarios::carrega_acessos()
{
    const int id = idAtual();
    auto& q = m_ctx.dm.qryUsuarios;
    lblUsuarioAcessos->setText(id ? QStringLiteral("%1 - %2").arg(id).arg(q.fieldByName(QStringLiteral("NOME")).asString())
                                  : QString());
    qryAcessosUsuario.close();
    // A user still being inserted has no saved record to hang rights on, so the grid stays empty
    // until the save.
    if (!id || q.state() == DatasetState::Insert)
        return;
    (void)completaAcessosExibicao(m_ctx.dm.con1_config, id);
    // completaAcessosExibicao runs before this select, so any rows it adds are included. The join
    // takes the description from programas, and a right whose code has no match there does not
    // appear.
    qryAcessosUsuario.setSql(QStringLiteral("select p.descricao, a.* from acesso as a, programas as p\n"
                                            "where a.programa= p.codigo and a.usuarioid= :id_usuario order by p.codigo"));
    qryAcessosUsuario.setParam(QStringLiteral("id_usuario"), id);
    qryAcessosUsuario.open();
    // The filter box keeps its text when the user changes, so it is applied again to the new rows.
    edtFiltroChange();
}

// Narrows the rights grid by program code, not by description. Typing "10" keeps codes such as
// "100" and "0110" and hides "011". An empty box shows every row, and with the query closed
// nothing is done.
void TfrmCad_Usuarios::edtFiltroChange()
{
    if (!qryAcessosUsuario.isActive())
        return;
    const QString texto = edtFiltro->text();
    if (texto.isEmpty()) {
        qryAcessosUsuario.setFiltered(false);
    } else {
        // the typed text is matched as it is, never read as part of an expression
        qryAcessosUsuario.onFilterRecord = [texto](platform::db::Dataset& d, bool& aceita) {
            aceita = d.fieldByName(QStringLiteral("programa")).asString().contains(texto, Qt::CaseInsensitive);
        };
        // Switched off and on again, so the rows are tested against the new text even if a filter
        // was already active.
        qryAcessosUsuario.setFiltered(false);
        qryAcessosUsuario.setFiltered(true);
    }
    dbgrdAcessos->reload();
}

// Moves to a name that begins with the typed text, in any case: "ma" can land on "MARIA". It is
// skipped during an edit, because moving the cursor would leave the open row, and an empty box
// keeps the current position.
void TfrmCad_Usuarios::edtPesquisaChange()
{
    auto& q = m_ctx.dm.qryUsuarios;
    if (!q.isActive() || q.isEditing() || edtPesquisa->text().isEmpty())
        return;
    platform::db::LocateOptions o;
    o.caseInsensitive = true;
    o.partialKey = true;
    (void)q.locate(QStringLiteral("NOME"), edtPesquisa->text(), o);
}

// The grid's query joins two tables and is read-only, so the chosen right is loaded alone into the
// data module's qryAcessos, which the dialog edits. Program code and user id together pick that
// row.
void TfrmCad_Usuarios::btnModificarAcessoClick()
{
    if (!qryAcessosUsuario.isActive() || qryAcessosUsuario.isEmpty())
        return;
    auto& acessos = m_ctx.dm.qryAcessos;
    acessos.close();
    acessos.setSql(QStringLiteral("select * from acesso where programa= :programa and usuarioid= :id_usuario"));
    acessos.setParam(QStringLiteral("programa"), qryAcessosUsuario.fieldByName(QStringLiteral("programa")).asString());
    acessos.setParam(QStringLiteral("id_usuario"), idAtual());
    acessos.open();
    // The window comes from a function in the context that may be unset or may return another
    // type. In both cases the pointer is null and the click has no effect.
    auto* dialogo = m_ctx.janela ? dynamic_cast<TfrmAltera_Permissao*>(m_ctx.janela(QStringLiteral("TfrmAltera_Permissao")))
                                 : nullptr;
    if (!dialogo)
        return;
    dialogo->abreEditando();
    // The refresh shows what the dialog saved but may lose the position, so the place is marked
    // first and restored afterwards.
    const platform::db::Bookmark marca = qryAcessosUsuario.bookmark();
    qryAcessosUsuario.refresh();
    (void)qryAcessosUsuario.gotoBookmark(marca);
    dbgrdAcessos->reload();
}

// Works on the whole set of the current user's rights, not just the rows the filter shows, since
// only the user id is passed on. The reload then brings the result into the grid.
void TfrmCad_Usuarios::btnHabilitarTodosClick()
{
    if (!idAtual())
        return;
    if (!confirma(QStringLiteral("Deseja realmente habilitar todas as permissões?")))
        return;
    habilitaTodos(m_ctx.dm.con1_config, idAtual());
    carrega_acessos();
}

// Counterpart of btnHabilitarTodosClick, with the same checks and the same independence from the
// filter.
void TfrmCad_Usuarios::btnDesabilitarTodosClick()
{
    if (!idAtual())
        return;
    if (!confirma(QStringLiteral("Deseja realmente desabilitar todas as permissões?")))
        return;
    desabilitaTodos(m_ctx.dm.con1_config, idAtual());
    carrega_acessos();
}

// Lets another user be picked and copies that user's rights to the current one. Closing the picker
// without a choice gives a null value and changes nothing.
void TfrmCad_Usuarios::btnCopiarAcessosClick()
{
    if (!idAtual())
        return;
    auto* picker = m_ctx.janela ? dynamic_cast<TfrmConsulta_usuario*>(m_ctx.janela(QStringLiteral("TfrmConsulta_usuario")))
                                : nullptr;
    if (!picker)
        return;
    (void)picker->showModal();
    const QVariant origem = picker->escolhido();
    if (origem.isNull())
        return;
    // The receiving user comes first and the source second; swapping them would overwrite the
    // rights of the user picked as the model.
    copiaAcessos(m_ctx.dm.con1_config, idAtual(), origem.toInt());
    carrega_acessos();
}

// Escape means cancel during an edit, with the usual question, and close otherwise. Returning true
// marks the key as handled, while false lets every other key go its normal way.
bool TfrmCad_Usuarios::onKeyPress(QKeyEvent& event)
{
    if (event.key() != Qt::Key_Escape)
        return false;
    if (m_ctx.dm.qryUsuarios.isEditing())
        btnCancelarClick();
    else
        close();
    return true;
}

} // namespace kiv::conf_tool::ui
