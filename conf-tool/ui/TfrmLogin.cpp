/*
 * Asks for user and password and lets the tool go on only after three checks in btnEntrarClick:
 * the password, the "ACESSO" right, and the database's own login where it has one. The queries
 * qryLogin and qryPermissao of the shared data module hold the result: they stay open after a
 * successful login and are closed when a later check refuses. The flags m_logado and m_saindo tell
 * onClose whether the window may close, so they are set before the modal result.
 */
#include "conf-tool/ui/TfrmLogin.h"

#include "shell/DireitosServidor.h"

#include "conf-tool/RotinasConf.h"
#include "conf-tool/TDMDados.h"
#include "conf-tool/ui/Botoes.h"
#include "conf-tool/ui/ContextoConf.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Edit.h"
#include "shell/MenuConfigurador.h"
#include "shell/screens/CredenciaisUsuario.h"
#include "shell/uPermissoes.h"

#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace kiv::conf_tool::ui {

// The callback bemVindo receives the greeting and the date line after a successful login; it may
// be empty, which is tested before the call.
TfrmLogin::TfrmLogin(ContextoConf& contexto, std::function<void(const QString&, const QString&)> bemVindo,
                     QWidget* parent)
    : BaseWindow(parent), m_ctx(contexto), m_bemVindo(std::move(bemVindo))
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Conf. Login"));
    setKeyPreview(true);
    m_dsUsuarios = new platform::ui::DataSource(this);
    // The data source points at a query of the data module. That query is opened in FormShow, so
    // the combo is reloaded there and not here.
    m_dsUsuarios->setDataset(&m_ctx.dm.qryUsuarios);
    // The main program's user and password controls, under this window's names.
    const shell::screens::CamposCredenciais campos = shell::screens::criaCamposCredenciais(this, m_dsUsuarios);
    dblkcbb1 = campos.cbbUsuario;
    dblkcbb1->setObjectName(QStringLiteral("dblkcbb1"));
    Edit2 = campos.edtSenha;
    Edit2->setObjectName(QStringLiteral("Edit2"));
    // The shared helper creates this label as well, but it is not used here and is not put into
    // the layout.
    campos.lblDigital->hide();
    btnEntrar = botao(this, QStringLiteral("btnEntrar"), QStringLiteral("&Entrar"), [this] { btnEntrarClick(); });
    btnSair = botao(this, QStringLiteral("btnSair"), QStringLiteral("&Sair"), [this] { btnSairClick(); });

    auto* titulo = new QLabel(QStringLiteral("KIV Configurador"), this);
    titulo->setAlignment(Qt::AlignCenter);
    titulo->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold; color: #1e6fb8;"));
    auto* form = new QFormLayout;
    form->addRow(campos.lblUsuario, dblkcbb1);
    form->addRow(campos.lblSenha, Edit2);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnEntrar);
    botoes->addWidget(btnSair);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(24, 18, 24, 16);
    lay->addWidget(titulo);
    lay->addLayout(form);
    lay->addLayout(botoes);
    setFixedWidth(340);
}

// Prepares each showing: the company row is read afresh, the active users are opened before the
// combo reloads from them, and a password left from an earlier attempt is removed.
void TfrmLogin::FormShow()
{
    TDMDados& dm = m_ctx.dm;
    dm.qryEmpresa.close();
    dm.qryEmpresa.setSql(QStringLiteral("select * from empresa"));
    dm.qryEmpresa.open();
    shell::screens::abreUsuariosAtivos(dm.qryUsuarios);
    dblkcbb1->reload();
    Edit2->clear();
    dblkcbb1->setFocus();
}

void TfrmLogin::btnEntrarClick()
{
    TDMDados& dm = m_ctx.dm;
    // With no user chosen the key is null and goes on as -1, so this case passes through the same
    // check and gets the same message as a wrong password.
    const QVariant chave = dblkcbb1->keyValue();
    // The main program's check: the salted hash of the upper-cased password, and its delays after failures.
    if (!shell::carregaUsuarioSenha(dm.qryLogin, chave.isNull() ? -1 : chave.toInt(), Edit2->text())) {
        m_ctx.dialogs.showMessage(QStringLiteral("Usuário ou senha invalidos"));
        Edit2->clear();
        Edit2->setFocus();
        return;
    }
    // HasProgramRight() is given the data module and no user id, so the rights of the user just
    // loaded have to be in place before it is called.
    dm.qryPermissao.close();
    dm.qryPermissao.setSql(QStringLiteral("select * from acesso where usuarioid= :id"));
    dm.qryPermissao.setParam(QStringLiteral("id"), dm.qryLogin.fieldByName(QStringLiteral("IDUSUARIO")).asInteger());
    dm.qryPermissao.open();
    if (!HasProgramRight(dm, shell::kProgramaConfigurador.toString(), QStringLiteral("ACESSO"))) {
        m_ctx.dialogs.showMessage(QStringLiteral("Sem permissão de acesso ao configurador"));
        // nobody is logged in until the right is there
        dm.qryPermissao.close();
        dm.qryLogin.close();
        return;
    }
    // The database too takes the user for this session: its changes of users, rights and codes are his.
    auto& conexao = *dm.qryLogin.connection();
    // The first test guards the second: where the database has no such rights, entraNoServidor()
    // is not called and the login goes on. The typed password is needed here once more, so the
    // field must not be cleared earlier.
    if (shell::temDireitosServidor(conexao)
        && shell::entraNoServidor(conexao, dm.qryLogin.fieldByName(QStringLiteral("IDUSUARIO")).asInteger(),
                                  Edit2->text())
               != shell::RespostaDireitos::Liberado) {
        m_ctx.dialogs.showMessage(QString::fromUtf8(shell::kAguardeTentativas));
        // A refusal at this point takes back both queries, as with the missing right, although the
        // password was correct.
        dm.qryPermissao.close();
        dm.qryLogin.close();
        return;
    }
    if (m_bemVindo)
        m_bemVindo(QStringLiteral("Bem vindo ") + dm.qryLogin.fieldByName(QStringLiteral("NOME")).asString(),
                   QStringLiteral("Data: ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    // Set before the modal result, because onClose refuses to close while both flags are false.
    m_logado = true;
    setModalResult(platform::ui::ModalResult::Ok);
}

void TfrmLogin::btnSairClick()
{
    m_saindo = true;
    setModalResult(platform::ui::ModalResult::Cancel);
}

// Turns closing into no action until one of the flags is set, so closing the window by its title
// bar has no effect.
void TfrmLogin::onClose(platform::ui::CloseAction& action)
{
    // Only a login or leaving the program closes it.
    if (!m_logado && !m_saindo)
        action = platform::ui::CloseAction::None;
}

// Returns true when the key has been dealt with. Escape leaves the program like btnSair; Enter
// logs in from the password field and otherwise moves to the next control.
bool TfrmLogin::onKeyPress(QKeyEvent& event)
{
    if (event.key() == Qt::Key_Escape) {
        btnSairClick();
        return true;
    }
    if (event.key() != Qt::Key_Return && event.key() != Qt::Key_Enter)
        return false;
    if (focusWidget() == Edit2) {
        // The login is started here without the button, so guarded() is applied explicitly.
        platform::ui::guarded(this, [this] { btnEntrarClick(); });
        return true;
    }
    // On a button Enter is passed on, so that the focused button can handle it instead of losing
    // the focus to the next control.
    if (qobject_cast<QPushButton*>(focusWidget()))
        return false;
    focusNext();
    return true;
}

} // namespace kiv::conf_tool::ui
