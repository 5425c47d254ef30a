/*
 * Runs the structure check on demand and shows its progress line by line. A click first connects
 * to the server, then hands both connections to atualizaEstruturaConf, whose log callback writes
 * into the memo while the work goes on. Three outcomes stop short of a result: no connection, a
 * refusal with its own text, and other open sessions. Otherwise the result is kept in m_resultado
 * for the caller to read, and errors are reported by their number.
 */
#include "conf-tool/ui/TfrmAtualiza.h"

#include "conf-tool/AtualizaEstrutura.h"
#include "conf-tool/TDMDados.h"
#include "conf-tool/ui/Botoes.h"
#include "conf-tool/ui/ContextoConf.h"
#include "platform/ui/DialogService.h"
#include "shell/screens/TfrmAtualizacao.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace kiv::conf_tool::ui {

TfrmAtualiza::TfrmAtualiza(ContextoConf& contexto, QWidget* parent) : BaseWindow(parent), m_ctx(contexto)
{
    setObjectName(QStringLiteral("frmAtualiza"));
    setWindowTitle(QStringLiteral("Atualizador"));
    resize(560, 400);
    img1 = new QLabel(this);
    img1->setObjectName(QStringLiteral("img1"));
    img1->setText(QStringLiteral("<span style='font-size:22px;font-weight:bold;color:#1e6fb8'>KIV</span>"
                                 "<br><span style='color:#5b6b7b'>Estrutura do banco de dados</span>"));
    img1->setAlignment(Qt::AlignCenter);
    lblAguarde = new QLabel(QStringLiteral("Por favor aguarde."), this);
    lblAguarde->setObjectName(QStringLiteral("lblAguarde"));
    lblAguarde->hide();
    btnVerificar = botao(this, QStringLiteral("btnVerificar"), QStringLiteral("Verificar Estrutura"),
                         [this] { btnVerificarClick(); });
    // no behaviour of its own in this system
    btnAtualizar = new QPushButton(QStringLiteral("Atualizar"), this);
    btnAtualizar->setObjectName(QStringLiteral("btnAtualizar"));
    mmo1 = new QPlainTextEdit(this);
    mmo1->setObjectName(QStringLiteral("mmo1"));
    mmo1->setReadOnly(true);
    mmo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btnVerificar);
    botoes->addWidget(btnAtualizar);
    botoes->addStretch();
    botoes->addWidget(lblAguarde);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(img1);
    lay->addLayout(botoes);
    lay->addWidget(mmo1, 1);
}

// The old result and log are wiped first, so after a refused run resultado() gives an empty value
// and not that of the run before.
void TfrmAtualiza::btnVerificarClick()
{
    m_resultado = {};
    mmo1->clear();
    TDMDados& dm = m_ctx.dm;
    // conectaServidor answers with the reason for a failure; an empty string means the connection
    // is there.
    if (const QString motivo = dm.conectaServidor(); !motivo.isEmpty()) {
        m_ctx.dialogs.showMessage(motivo);
        return;
    }
    lblAguarde->show();
    // The guard hides the label on every way out, including the early returns below and an
    // exception from the update.
    const auto fim = qScopeGuard([this] { lblAguarde->hide(); });
    // The program's own sessions are passed along so that they can be told apart from those of
    // others. The last argument supplies the administrator prompt, built on the same dialog
    // service as the messages.
    const AtualizacaoConf a = atualizaEstruturaConf(dm.con1_config, dm.conServidor, dm.sessoesProprias(),
                                                    [this](const QString& linha) {
                                                        mmo1->appendPlainText(linha);
                                                        // The update runs on the window's own thread, so the
                                                        // memo repaints only if events are handled here.
                                                        // User input is left out, so a second click cannot
                                                        // start another run inside this one.
                                                        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                                                    },
                                                    shell::pedeAdministrador(m_ctx.dialogs));
    // A refusal text is tested before the session check, and both leave m_resultado empty.
    if (!a.recusa.isEmpty()) {
        m_ctx.dialogs.showMessage(a.recusa);
        return;
    }
    if (a.recusada()) {
        m_ctx.dialogs.showMessage(mensagemSessoesAbertas(a.outras));
        return;
    }
    m_resultado = a.resultado;
    // A run with errors still keeps its result, and the message gives their number: with erros at
    // 3 it says "3 erro(s)" and points to the log.
    if (!m_resultado.ok)
        m_ctx.dialogs.showMessage(
            QStringLiteral("A estrutura não foi atualizada por inteiro: %1 erro(s). Veja a lista na janela.")
                .arg(m_resultado.erros));
}

} // namespace kiv::conf_tool::ui
