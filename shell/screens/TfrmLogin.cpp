/*
 * Runs the login dialog, from choosing a branch to opening the session's data. Showing it loads
 * company, branches and users through `atualiza` and empties `qryLogin`, the shared query whose
 * single row stands for the identified user. The password check or the fingerprint capture fills
 * that query, and `btnBtnEntrarClick` goes on only if it holds a row. It then compares clocks,
 * loads programs and rights, and looks for old orders that never reached the cash desk, which need
 * a release. `finaliza` raises `login_efetuado` and closes the window; until then `onClose`
 * refuses to close unless the user chose to leave.
 */
#include "shell/screens/TfrmLogin.h"

#include "platform/crypto/SecretProtector.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Edit.h"
#include "shell/TDMExtra.h"
#include "shell/RelogioEmpresa.h"
#include "shell/Tdmgeral.h"
#include "shell/screens/CredenciaisUsuario.h"
#include "shell/screens/TfrmLiberacao_Master.h"
#include "shell/ui/EstiloJanelas.h"
#include "shell/uPermissoes.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace kiv::shell::screens {

using platform::db::Query;

TfrmLogin::TfrmLogin(LoginContext context, QWidget* parent) : BaseWindow(parent), m_context(std::move(context))
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("KIV Login"));
    // No title-bar buttons: the window closes by logging in or leaving the program.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setKeyPreview(true);
    buildUi();
    // The window makes its own supervisor dialog only if the context brings neither a complete
    // check nor a dialog. `this` becomes its owner, so it is freed with the login window at the
    // latest. The check in `liberaPedidos` relies on this set-up.
    m_supervisor = m_context.supervisor;
    if (!m_context.verifica_permissao_liberacao && !m_supervisor) {
        LiberacaoContext liberacao {m_context.dialogs, m_context.dmgeral, m_context.login_efetuado,
                                    m_context.tipo_login, m_context.muda_tipo_login, m_context.leitor};
        m_supervisor = TfrmLiberacao_Master::solicitante(std::move(liberacao), this);
    }
}

TfrmLogin::~TfrmLogin() = default;

void TfrmLogin::buildUi()
{
    setStyleSheet(ui::estiloConsulta()
                  + QStringLiteral("QDialog#frmLogin { background: #ffffff; }"
                                   "QLabel#lblMarca { color: #1e6fb8; font-size: 22px; font-weight: bold; }"
                                   "QComboBox { padding: 3px 5px; border: 1px solid #b9c2cd; border-radius: 3px;"
                                   "  background: #ffffff; min-height: 20px; }"
                                   "QLabel#lblDigital { color: #1e6fb8; font-weight: bold; }"));
    dsUsuarios = new platform::ui::DataSource(this);
    dsUsuarios->setDataset(&m_context.dmgeral.qryUsuarios);

    auto* lblMarca = new QLabel(QStringLiteral("KIV"), this);
    lblMarca->setObjectName(QStringLiteral("lblMarca"));
    lblMarca->setAlignment(Qt::AlignCenter);

    lblFilial = new QLabel(QStringLiteral("Filial"), this);
    lblFilial->setObjectName(QStringLiteral("lblFilial"));
    cbb1 = new QComboBox(this);
    cbb1->setObjectName(QStringLiteral("cbb1"));
    // `activated` fires only on a choice by the user. `atualiza` refills this same box by code,
    // and with `currentIndexChanged` that would call `cbb1Change` again and reconnect.
    connect(cbb1, &QComboBox::activated, this, [this] { cbb1Change(); });

    const CamposCredenciais campos = criaCamposCredenciais(this, dsUsuarios);
    lblUsuario = campos.lblUsuario;
    cbbUsuario = campos.cbbUsuario;
    lblSenha = campos.lblSenha;
    edtSenha = campos.edtSenha;
    // A line edit reads its mask character when it is made and when its style changes, both before
    // the style-sheet rule applies to it here; so the rule goes on the box and is read once more.
    edtSenha->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    // Polishing makes the style-sheet rule effective now; the event sent next makes the edit read
    // it. In the other order it would keep its old mask character. The rule's value is a character
    // code: 42 is the asterisk.
    edtSenha->ensurePolished();
    QEvent mudancaEstilo(QEvent::StyleChange);
    QCoreApplication::sendEvent(edtSenha, &mudancaEstilo);
    lblDigital = campos.lblDigital;

    // Stays hidden and outside the layout: it only receives the text that the fingerprint capture
    // reports.
    edtDigital = new QLineEdit(this);
    edtDigital->setObjectName(QStringLiteral("edtDigital"));
    edtDigital->hide();

    btnBtnEntrar = new QPushButton(QStringLiteral("&Entrar"), this);
    btnBtnEntrar->setObjectName(QStringLiteral("btnBtnEntrar"));
    btnBtnEntrar->setToolTip(QStringLiteral("Entrar no sistema"));
    btnBtnEntrar->setProperty("principal", true);
    btnBtnSair = new QPushButton(QStringLiteral("&Sair"), this);
    btnBtnSair->setObjectName(QStringLiteral("btnBtnSair"));
    btnBtnSair->setToolTip(QStringLiteral("Siar do sistema"));
    connect(btnBtnEntrar, &QPushButton::clicked, this, [this] { btnBtnEntrarClick(); });
    connect(btnBtnSair, &QPushButton::clicked, this, [this] { btnBtnSairClick(); });

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setHorizontalSpacing(10);
    form->setVerticalSpacing(8);
    form->addRow(lblFilial, cbb1);
    form->addRow(lblUsuario, cbbUsuario);
    form->addRow(lblSenha, edtSenha);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnBtnEntrar);
    buttons->addWidget(btnBtnSair);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 22, 28, 20);
    layout->setSpacing(10);
    layout->addWidget(lblMarca);
    layout->addSpacing(8);
    layout->addLayout(form);
    layout->addWidget(lblDigital);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    setFixedWidth(360);
}

// True only if the function exists and answers exactly "DIGITAL". Anything else, an empty text
// included, means password login, so a missing setting still leaves a way in.
bool TfrmLogin::modoDigital() const
{
    return m_context.tipo_login && m_context.tipo_login() == QLatin1String("DIGITAL");
}

// Reloads what depends on the connected database, so it runs at each showing and again after a
// change of branch. The company comes first, since its state sets the time zone before the other
// queries run. It lets errors through; `cbb1Change` relies on that to treat a failure here like a
// failed connection.
void TfrmLogin::atualiza()
{
    Tdmgeral& dm = m_context.dmgeral;
    dm.qryEmpresa.close();
    dm.qryEmpresa.open();
    // The company's state gives every session its zone: the shop's day whatever this workstation's zone.
    if (const platform::db::Field* uf = dm.qryEmpresa.isEmpty() ? nullptr : dm.qryEmpresa.findField(QStringLiteral("uf")))
        (void)usa_fuso_da_uf(uf->asString());

    dm.qryEmpresa_BD.close();
    dm.qryEmpresa_BD.setSql(QStringLiteral("select * from empresa_bd"));
    dm.qryEmpresa_BD.open();
    cbb1->clear();
    for (dm.qryEmpresa_BD.first(); !dm.qryEmpresa_BD.eof(); dm.qryEmpresa_BD.next())
        cbb1->addItem(dm.qryEmpresa_BD.fieldByName(QStringLiteral("filial")).asString());
    // Without other branches' databases the list names the branch of this one, which switches nothing.
    if (cbb1->count() == 0) {
        // An empty `filiais` table gives a null value, which becomes an empty text and adds no
        // entry.
        const QString local =
            dm.UniConnection1.selectValue(QStringLiteral("select filial from filiais order by id_filial limit 1")).toString().trimmed();
        if (!local.isEmpty())
            cbb1->addItem(local);
    }
    // Index -1 leaves the box without a choice when no branch was found at all.
    cbb1->setCurrentIndex(cbb1->count() > 0 ? 0 : -1);

    // The users belong to the connected database, so the combo must be reloaded after the query or
    // it would offer keys of the previous branch.
    abreUsuariosAtivos(dm.qryUsuarios);
    cbbUsuario->reload();
}

// Moves the main connection to the chosen branch and reloads the window from it. Any failure, from
// an unknown branch name to an error while reloading, ends with the connection closed and a
// message, so the window never shows one branch's list over another's half-open connection.
void TfrmLogin::cbb1Change()
{
    Tdmgeral& dm = m_context.dmgeral;
    platform::db::Connection& conexao = dm.UniConnection1;
    // The branch of this database itself (listed when there are no others) is where the connection is.
    if (dm.qryEmpresa_BD.isActive() && dm.qryEmpresa_BD.isEmpty())
        return;
    try {
        if (!dm.qryEmpresa_BD.locate(QStringLiteral("filial"), cbb1->currentText()))
            throw platform::db::ConnectionError(QStringLiteral("filial não encontrada"));
        // The values are copied out before the connection is touched, since `atualiza` closes and
        // reopens this dataset.
        const QString ip = dm.qryEmpresa_BD.fieldByName(QStringLiteral("ip")).asString();
        const QString usuario = dm.qryEmpresa_BD.fieldByName(QStringLiteral("usuario")).asString();
        const QString guardada = dm.qryEmpresa_BD.fieldByName(QStringLiteral("senha")).asString();
        const QString banco = dm.qryEmpresa_BD.fieldByName(QStringLiteral("banco")).asString();
        const int porta = dm.qryEmpresa_BD.fieldByName(QStringLiteral("porta")).asInteger();
        // The stored password is turned back before `disconnect`, so a failure here has not yet
        // changed any connection setting; the handlers close the connection all the same.
        const QString senha = m_context.senha_filial
                                  ? m_context.senha_filial(guardada)
                                  : platform::crypto::SecretProtector(dm.programFolder()).unprotect(guardada);
        // The settings are changed while disconnected and take effect together at `connect`.
        // `atualiza` must come last because its queries run on the new connection.
        conexao.disconnect();
        conexao.setServer(ip);
        conexao.setUsername(usuario);
        conexao.setPassword(senha);
        conexao.setPort(porta);
        conexao.setDatabase(banco);
        conexao.connect();
        atualiza();
    } catch (const platform::crypto::SiteKeyMissing& e) {
        // The branch's password is under the site key, which is not on this workstation: says where it goes.
        conexao.disconnect();
        m_context.dialogs.showMessage(e.message());
    } catch (const std::exception&) {
        // The main connection stays closed until a reachable branch is chosen.
        conexao.disconnect();
        m_context.dialogs.showMessage(QStringLiteral("Sem conexão com o servidor"));
    }
}

void TfrmLogin::onShow()
{
    FormShow();
}

// The user list is loaded first, then the previous identity is dropped and the inputs are wiped.
// The pending flag is set last, for the activation that follows.
void TfrmLogin::FormShow()
{
    atualiza();
    // Nobody is logged in until the password or the finger says so.
    Query& login = m_context.dmgeral.qryLogin;
    // `where 1=0` leaves the query open with its columns but without rows, which is exactly what
    // `btnBtnEntrarClick` refuses.
    login.close();
    login.setSql(QString::fromLatin1(kSelectUsuarios) + QStringLiteral(" where 1=0"));
    login.open();
    edtSenha->clear();
    edtDigital->clear();
    lblDigital->setVisible(modoDigital());
    cbbUsuario->setFocus();
    m_loopPendente = true;
}

// Activation also comes back after each message box. Lowering the flag before the call keeps the
// capture to one run per showing, even if the capture itself opens a dialog.
void TfrmLogin::onActivate()
{
    if (m_loopPendente) {
        m_loopPendente = false;
        FormActivate();
    }
}

// In fingerprint mode a recognised finger loads the user's row and then goes through the same
// steps as the button. Without an id the window stays open and `qryLogin` stays empty.
void TfrmLogin::FormActivate()
{
    if (!modoDigital()) {
        lblDigital->hide();
        return;
    }
    // Each showing starts in the plain colour, whatever the last try left.
    lblDigital->setStyleSheet(QString());
    const LeituraDigital leitura {m_context.dialogs, m_context.leitor, m_context.dmgeral.UniConnection1, *lblDigital,
                                  m_context.muda_tipo_login, [this](const QString& t) { edtDigital->setText(t); }};
    const auto id = leDigital(leitura);
    if (!id)
        return;
    Query& login = m_context.dmgeral.qryLogin;
    login.close();
    login.setSql(QString::fromLatin1(kSelectUsuarios) + QStringLiteral(" where idusuario= :id"));
    login.setParam(QStringLiteral("id"), *id);
    login.open();
    btnBtnEntrarClick();
}

// A check supplied by the context takes precedence over the dialog. Both ways get the same code
// and column, so whichever is wired asks for the same right.
bool TfrmLogin::liberaPedidos(const QString& motivo)
{
    if (m_context.verifica_permissao_liberacao)
        return m_context.verifica_permissao_liberacao(QStringLiteral("L0100"), QStringLiteral("master"), motivo);
    const Alerta alerta = [this](const QString& titulo, const QString& mensagem) {
        m_context.dialogs.alert(titulo, mensagem);
    };
    return verifica_permissao_liberacao(m_context.dmgeral, m_context.extra, m_supervisor, alerta,
                                        QStringLiteral("L0100"), QStringLiteral("master"), motivo);
}

// Shared by the button, the Enter key and the fingerprint. In fingerprint mode the password part
// is skipped and the row loaded by `FormActivate` is used.
void TfrmLogin::btnBtnEntrarClick()
{
    Tdmgeral& dm = m_context.dmgeral;
    Query& login = dm.qryLogin;
    if (!modoDigital()) {
        const QVariant chave = cbbUsuario->keyValue();
        if (chave.isNull()) {
            m_context.dialogs.showMessage(QStringLiteral("Selecione o usuário"));
            cbbUsuario->setFocus();
            return;
        }
        const int id = chave.toInt();
        // Only the answer to wait is handled here, with the remaining time in the message and the
        // typed password left in place. Other outcomes are judged below by whether `login` holds a
        // row.
        if (confereUsuarioSenha(login, id, edtSenha->text()) == TentativasSenha::Resultado::Aguarde) {
            m_context.dialogs.showMessage(
                mensagemEspera(esperaUsuario(dm.UniConnection1, id)));
            edtSenha->setFocus();
            return;
        }
    }
    // The one gate for both modes: no row in `qryLogin`, no login. In fingerprint mode it also
    // stops a click on the button before a finger was recognised.
    if (!login.isActive() || login.isEmpty()) {
        m_context.dialogs.showMessage(QStringLiteral("Senha inválida"));
        edtSenha->clear();
        edtSenha->setFocus();
        return;
    }
    const int idusuario = login.fieldByName(QStringLiteral("IDUSUARIO")).asInteger();
    // Documents take the server's clock; a workstation far off it is told, so its own screens agree.
    try {
        // Both clock readings are inside the try, so a failing server query skips the notice and
        // the login goes on.
        const QDateTime estacao = m_context.relogio_estacao ? m_context.relogio_estacao() : QDateTime::currentDateTime();
        if (const QString aviso = aviso_relogio(estacao, platform::db::serverNow(dm.UniConnection1)); !aviso.isEmpty())
            m_context.dialogs.showMessage(aviso);
    } catch (const std::exception&) {
        // The check never keeps the user out.
    }

    dm.tmr1.start();

    // Opened only now because the rights query needs the id of the user just identified. The
    // release check further down is handed the same two data modules, so these come before it.
    Query& programas = m_context.extra.qryProgramas;
    programas.close();
    programas.setSql(QStringLiteral("select * from programas"));
    programas.open();
    dm.qryPermissao.close();
    dm.qryPermissao.setSql(QStringLiteral("select * from acesso where usuarioid= :id"));
    dm.qryPermissao.setParam(QStringLiteral("id"), idusuario);
    dm.qryPermissao.open();

    // A closed or empty company query, a missing column and a null value all give 0, and 0
    // switches the check of old orders off.
    const platform::db::Field* dias = dm.qryEmpresa.isActive() && !dm.qryEmpresa.isEmpty()
                                          ? dm.qryEmpresa.findField(QStringLiteral("dias_pedido_caixa"))
                                          : nullptr;
    const int diasPedidoCaixa = dias && !dias->isNull() ? dias->asInteger() : 0;
    if (diasPedidoCaixa != 0) {
        const QDateTime agora = m_context.agora ? m_context.agora() : QDateTime::currentDateTime();
        Query contagem(dm.UniConnection1);
        // Counts the user's orders in the given situation that have no cash entry: after the left
        // join, `c.num_pedido is null` keeps just those without a match. The condition on `v`
        // drops orders without a matching seller, and the column is compared with the user's id.
        contagem.setSql(QStringLiteral("select count (*) as contagem from pedidos as p\n"
                                       "left join caixa as c on c.num_pedido=p.num_pedido\n"
                                       "left join vendedores as v on v.codigo=p.codigo_vendedor\n"
                                       "where v.nome_de_usuario = :vendedor and c.num_pedido is null and "
                                       "p.data_pedido<=:data and p.situacao=:situacao"));
        contagem.setParam(QStringLiteral("vendedor"), idusuario);
        // The limit day itself counts. With 3 days and now at 14:00 on the 10th, 259200 seconds
        // are taken off and the limit is the 7th: orders of the 7th or earlier are found, one of
        // the 8th is not. The cast to 64 bits keeps a large number of days from overflowing.
        contagem.setParam(QStringLiteral("data"), agora.addSecs(-qint64(diasPedidoCaixa) * 24 * 3600).date());
        contagem.setParam(QStringLiteral("situacao"), QStringLiteral("ATENDIDO"));
        contagem.open();
        if (contagem.fieldByName(QStringLiteral("contagem")).asInteger() > 0) {
            // If the release is refused the method ends without `finaliza`, so `login_efetuado` is
            // not raised here and the window stays open for another try.
            m_context.dialogs.showMessage(QStringLiteral("Existem pedido(s) que nao passaram pelo caixa"));
            // Released: in without the version check and the central connection.
            if (liberaPedidos(QStringLiteral("Recuperação do pedido")))
                finaliza();
            return;
        }
    }

    if (m_context.verifica_atualizacao) {
        try {
            m_context.verifica_atualizacao();
        } catch (const std::exception&) {
            // A failed version check never keeps the user out.
        }
    }
    // Comes before the central connection, yet the window is still open while that connects:
    // `finaliza` only queues the closing.
    finaliza();
    if (m_context.conectaCentral) {
        try {
            m_context.conectaCentral();
        } catch (const std::exception&) {
            // The login goes on without the central database.
        }
    }
}

// Reads the name from `qryLogin`, so that row must still be loaded. The flag goes up before the
// modal result is set, since `onClose` would otherwise turn the closing down.
void TfrmLogin::finaliza()
{
    if (m_context.mostra_usuario)
        m_context.mostra_usuario(QStringLiteral("Usuário: ")
                                 + m_context.dmgeral.qryLogin.fieldByName(QStringLiteral("NOME")).asString());
    m_context.login_efetuado = true;
    if (m_context.configura_componentes)
        m_context.configura_componentes();
    // Setting the result is left to the next turn of the event loop. The login may run inside the
    // window's activation, and the caller still has steps to do after this method returns. With
    // `this` as context the call is dropped if the window is destroyed first.
    QTimer::singleShot(0, this, [this] { setModalResult(platform::ui::ModalResult::Ok); });
}

void TfrmLogin::btnBtnSairClick()
{
    // Must be set before the modal result, because `onClose` lets a window without a login go only
    // with this flag.
    m_saindo = true;
    setModalResult(platform::ui::ModalResult::Cancel);
}

// Stops other ways of closing, such as a system shortcut, which the missing title-bar buttons do
// not prevent.
void TfrmLogin::onClose(platform::ui::CloseAction& action)
{
    if (!m_context.login_efetuado && !m_saindo)
        action = platform::ui::CloseAction::None;
}

// Enter walks from branch to user to password and logs in from there. True marks the key as
// handled; with the focus elsewhere, such as on a button, false leaves it to the normal handling.
bool TfrmLogin::onKeyPress(QKeyEvent& event)
{
    if (event.key() != Qt::Key_Return && event.key() != Qt::Key_Enter)
        return false;
    if (focusWidget() == cbb1) {
        cbbUsuario->setFocus();
        return true;
    }
    if (focusWidget() == cbbUsuario) {
        edtSenha->setFocus();
        return true;
    }
    if (focusWidget() == edtSenha) {
        btnBtnEntrarClick();
        return true;
    }
    return false;
}

} // namespace kiv::shell::screens
