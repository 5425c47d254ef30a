/*
 * Runs the database structure update in a small window and shows its log and progress. Each
 * showing marks the work as pending, and the window's activation or a zero-delay timer, whichever
 * comes first, starts it. The work obtains a suitable session, runs the update on it with
 * callbacks into the memo and the bar, and closes the window only on success. The two free
 * functions supply the login prompts and wrap the window as a step of the version check.
 */
#include "shell/screens/TfrmAtualizacao.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/UnhandledError.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace kiv::shell {

using platform::ui::DialogButton;
using platform::ui::DialogButtons;

TfrmAtualizacao::TfrmAtualizacao(platform::db::Connection& local, platform::db::MySqlConnection& central,
                                 platform::ui::DialogService& dialogs, std::function<QList<int>()> proprias,
                                 OpcoesEstrutura opcoes, QWidget* parent)
    : BaseWindow(parent), m_local(local), m_central(central), m_dialogs(dialogs), m_proprias(std::move(proprias)),
      m_opcoes(std::move(opcoes))
{
    buildUi();
}

void TfrmAtualizacao::buildUi()
{
    setObjectName(QStringLiteral("frmAtualizacao"));
    setWindowTitle(QStringLiteral("Atualização"));
    // A small fixed window with only the close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(520, 330);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(8, 8, 8, 8);
    lay->setSpacing(6);
    mmo1 = new QPlainTextEdit(this);
    mmo1->setObjectName(QStringLiteral("mmo1"));
    mmo1->setReadOnly(true);
    mmo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    lay->addWidget(mmo1, 1);
    pb1 = new QProgressBar(this);
    pb1->setObjectName(QStringLiteral("pb1"));
    pb1->setRange(0, 1);
    pb1->setValue(0);
    lay->addWidget(pb1);
}

void TfrmAtualizacao::onShow()
{
    // Reset at each showing, so a window closed before the work starts can't report the success of
    // an earlier run.
    m_resultado = {};
    m_pendente = true;
    // Without a window manager nothing activates the window: the work starts once it is up.
    QTimer::singleShot(0, this, [this] { platform::ui::guarded(this, [this] { executaPendente(); }); });
}

void TfrmAtualizacao::onActivate()
{
    executaPendente();
}

void TfrmAtualizacao::executaPendente()
{
    // The second of the two triggers finds the flag already down, and a timer that fires after the
    // window was closed does nothing.
    if (!m_pendente || !isVisible())
        return;
    // Lowered before the work starts: the prompts and the event processing inside it can activate
    // the window again, which would otherwise begin a second run.
    m_pendente = false;
    FormActivate();
}

void TfrmAtualizacao::FormActivate()
{
    mmo1->clear();
    // The structure is changed only as its owner: the everyday login hands the update to the database's administrator.
    SessaoEstrutura sessao;
    try {
        sessao = sessaoDaEstrutura(m_local, pedeAdministrador(m_dialogs));
    } catch (const platform::db::DbError& e) {
        // A failed login is only logged, and the window stays open with a result that is not ok.
        mmo1->appendPlainText(e.message());
        m_resultado = {};
        return;
    }
    if (sessao.desistiu) {
        mmo1->appendPlainText(QString::fromUtf8(kEstruturaSoDoDono));
        m_resultado = {};
        m_resultado.cancelado = true;
        return;
    }
    // Works on a copy, so the role set for an administrator session does not carry over to the
    // next showing.
    OpcoesEstrutura opcoes = m_opcoes;
    if (sessao.administrador)
        opcoes.papelPrograma = m_local.username();
    // The administrator connection belongs to `sessao`, which must therefore live until the update
    // has returned.
    platform::db::Connection& conexao = sessao.administrador ? *sessao.administrador : m_local;
    AtualizacaoEstrutura atualizacao(conexao, m_central, opcoes);
    atualizacao.onLog = [this](const QString& linha) { mmo1->appendPlainText(linha); };
    atualizacao.onProgress = [this](int posicao, int maximo) {
        // Keeps the maximum at 1 or more, because Qt draws a range of 0 to 0 as a busy indicator
        // without a position.
        pb1->setRange(0, qMax(maximo, 1));
        pb1->setValue(posicao);
        // Each table ends with a repaint, so the bar stays live on the window thread.
        repaint();
        // Lets painting and other events through while clicks and keys wait, so the user can't act
        // on the window in the middle of a step.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    const auto tentarDeNovo = [this](const QString& mensagem) {
        return m_dialogs.ask(QStringLiteral("Alerta"), mensagem, platform::ui::MessageIcon::Warning,
                             DialogButtons(DialogButton::Retry) | DialogButton::Cancel)
            == DialogButton::Retry;
    };
    // The administrator's session is one more connection of this program. Left out of the list, it
    // would count as somebody else's open session.
    QList<int> proprias = m_proprias ? m_proprias() : QList<int> {};
    if (sessao.administrador)
        proprias << sessao.administrador->backendPid();
    m_resultado = atualizacao.atualiza(proprias, tentarDeNovo);
    if (m_resultado.ok)
        setModalResult(platform::ui::ModalResult::Ok);
}

// The returned function keeps a reference to `dialogs`, which must outlive it. Cancelling either
// prompt gives false; after a cancel at the second, `usuario` already holds the typed name.
PedeAdministrador pedeAdministrador(platform::ui::DialogService& dialogs)
{
    return [&dialogs](QString& usuario, QString& senha) {
        const QString titulo = QStringLiteral("Administrador do banco de dados");
        usuario = QStringLiteral("postgres");
        if (!dialogs.inputQuery(titulo, QStringLiteral("A estrutura do banco é atualizada pelo administrador do banco de "
                                                       "dados. Usuário do administrador:"),
                                usuario))
            return false;
        return dialogs.inputPassword(titulo, QStringLiteral("Senha de %1:").arg(usuario.trimmed()), senha);
    };
}

// The hooks refer to `dialogs` and `janela` without owning them, so both must exist for as long as
// the hooks are called.
VerificaAtualizacaoHooks ganchosVerificacao(platform::ui::DialogService& dialogs, TfrmAtualizacao& janela,
                                             std::function<bool()> iniciaAtualizador)
{
    VerificaAtualizacaoHooks h;
    h.confirma = [&dialogs](const QString& mensagem) {
        return dialogs.ask(QStringLiteral("Alerta"), mensagem, platform::ui::MessageIcon::Warning,
                           DialogButtons(DialogButton::Ok) | DialogButton::Cancel)
            == DialogButton::Ok;
    };
    h.atualizaEstrutura = [&janela] {
        (void)janela.showModal();
        // The answer comes from the stored result, not from how the window was closed, so closing
        // it by hand after a failure counts as not updated.
        return janela.resultado().ok;
    };
    h.iniciaAtualizador = std::move(iniciaAtualizador);
    return h;
}

} // namespace kiv::shell
