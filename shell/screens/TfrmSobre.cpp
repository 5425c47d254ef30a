/*
 * Shows the program's version and starts the update of a workstation or of the server. Both update
 * handlers pass the same gates in the same order: the server program must not be running, the
 * machine must be of the right kind, and the hooks that do the work must be set. Only then is the
 * updater started and the program ended. Processes, machine names and downloads are reached
 * through the hooks of ServicosSobre, which are tested for being empty before use.
 */
#include "shell/screens/TfrmSobre.h"
#include "shell/MenuPrincipal.h"

#include "platform/ui/DialogService.h"
#include "platform/ui/UnhandledError.h"
#include "shell/rotinas/uFuncoes.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kiv::shell {

TfrmSobre::TfrmSobre(platform::ui::DialogService& dialogs, ServicosSobre servicos, QWidget* parent)
    : BaseWindow(parent), m_dialogs(dialogs), m_servicos(std::move(servicos))
{
    setKeyPreview(true);
    buildUi();
}

void TfrmSobre::buildUi()
{
    setObjectName(QStringLiteral("frmSobre"));
    setWindowTitle(QStringLiteral("Sobre"));
    setFixedSize(258, 301);
    auto* lay = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("Sistema KIV"), this);
    titulo->setAlignment(Qt::AlignCenter);
    titulo->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: bold; color: #1f2a37;"));
    lay->addWidget(titulo);
    auto* rotulo = new QLabel(QStringLiteral("Versão:"), this);
    rotulo->setAlignment(Qt::AlignCenter);
    lay->addWidget(rotulo);
    // This text stays on screen when no versao hook is set; otherwise FormShow replaces it.
    lblVersao = new QLabel(QStringLiteral("0.0.00000000"), this);
    lblVersao->setObjectName(QStringLiteral("lblVersao"));
    lblVersao->setAlignment(Qt::AlignCenter);
    lay->addWidget(lblVersao);
    auto* contato = new QLabel(QStringLiteral("Kiv Sistemas\nsuporte@kiv.com.br"), this);
    contato->setAlignment(Qt::AlignCenter);
    contato->setStyleSheet(QStringLiteral("color: #6b7582;"));
    lay->addWidget(contato);
    lay->addStretch();
    btnAtualizar_Servidor = new QPushButton(QStringLiteral("Atualizar servidor"), this);
    btnAtualizar_Servidor->setObjectName(QStringLiteral("btnAtualizar_Servidor"));
    btnAtualizar_Estacao = new QPushButton(QStringLiteral("Atualizar estação"), this);
    btnAtualizar_Estacao->setObjectName(QStringLiteral("btnAtualizar_Estacao"));
    lay->addWidget(btnAtualizar_Servidor);
    lay->addWidget(btnAtualizar_Estacao);
    connect(btnAtualizar_Servidor, &QPushButton::clicked, this,
            [this] { platform::ui::guarded(this, [&] { btnAtualizar_ServidorClick(); }); });
    connect(btnAtualizar_Estacao, &QPushButton::clicked, this,
            [this] { platform::ui::guarded(this, [&] { btnAtualizar_EstacaoClick(); }); });
}

bool TfrmSobre::onKeyDown(QKeyEvent& event)
{
    if (event.key() == Qt::Key_Escape) {
        close();
        return true;
    }
    return false;
}

void TfrmSobre::FormShow()
{
    // Either update disables this button, and it stays disabled if the update throws or no encerra
    // hook is set. Showing the window again enables it.
    btnAtualizar_Estacao->setEnabled(true);
    if (m_servicos.versao)
        lblVersao->setText(m_servicos.versao());
}

bool TfrmSobre::servidorAberto()
{
    // Without the hook the server program counts as not running. A true result means the alert has
    // already been shown, so the callers just return.
    if (m_servicos.processo_em_execucao && m_servicos.processo_em_execucao(QStringLiteral("Kiv_servidor"))) {
        exibe_alerta(m_dialogs, QStringLiteral("Alerta"), QStringLiteral("Kiv aberto"), false);
        return true;
    }
    return false;
}

bool TfrmSobre::naEstacao() const
{
    // The machine is the server when the database host is its own name in any letter case, or
    // "localhost": host "SRV01" on computer "srv01" gives false, on "CAIXA2" true. With both hooks
    // empty the two empty names are equal, so it also counts as the server.
    const QString servidor = m_servicos.servidor_banco ? m_servicos.servidor_banco() : QString();
    const QString computador = m_servicos.nome_computador ? m_servicos.nome_computador() : QString();
    return servidor.compare(computador, Qt::CaseInsensitive) != 0
           && servidor.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0;
}

void TfrmSobre::btnAtualizar_EstacaoClick()
{
    if (servidorAberto())
        return;
    if (!naEstacao()) {
        exibe_alerta(m_dialogs, QStringLiteral("Alerta"), QStringLiteral("Opção apenas para as estações"), false);
        return;
    }
    if (!m_servicos.inicia_atualizador) {
        // the updater comes with its own area; the program is not ended for nothing
        m_dialogs.showMessage(kTelaIndisponivel.toString());
        return;
    }
    // Disabled before the launch, so a second click cannot start another updater.
    btnAtualizar_Estacao->setEnabled(false);
    m_servicos.inicia_atualizador();
    if (m_servicos.encerra)
        m_servicos.encerra();
}

void TfrmSobre::btnAtualizar_ServidorClick()
{
    if (servidorAberto())
        return;
    if (naEstacao()) {
        exibe_alerta(m_dialogs, QStringLiteral("Alerta"), QStringLiteral("Opção apenas para o servidor"), false);
        return;
    }
    // Both hooks are required before anything is downloaded, so no file is fetched that could not
    // then be run.
    if (!m_servicos.baixaAtualizador || !m_servicos.executa_atualizador_baixado) {
        m_dialogs.showMessage(kTelaIndisponivel.toString());
        return;
    }
    btnAtualizar_Estacao->setEnabled(false);
    // a failed download or signature check raises here: nothing is started
    m_servicos.baixaAtualizador();
    // The launch comes before encerra, which ends the program. If it throws, encerra is skipped
    // and the program stays open.
    m_servicos.executa_atualizador_baixado();
    if (m_servicos.encerra)
        m_servicos.encerra();
}

} // namespace kiv::shell
