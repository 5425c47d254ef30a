#include "server-agent/ui/TfrmAtualizacao.h"

#include "server-agent/AgenteServidor.h"
#include "server-agent/AtualizacaoAgente.h"
#include "shell/Gravacao.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace kiv::server_agent::ui {

shell::PedeAdministrador pedeAdministrador(QWidget* pai)
{
    return [pai](QString& usuario, QString& senha) {
        const QString titulo = QStringLiteral("Administrador do banco de dados");
        bool ok = false;
        usuario = QInputDialog::getText(pai, titulo,
                                        QStringLiteral("Esta operação é feita pelo administrador do banco de dados. "
                                                       "Usuário do administrador:"),
                                        QLineEdit::Normal, QStringLiteral("postgres"), &ok);
        if (!ok)
            return false;
        senha = QInputDialog::getText(pai, titulo, QStringLiteral("Senha de %1:").arg(usuario.trimmed()),
                                      QLineEdit::Password, {}, &ok);
        return ok;
    };
}

TfrmAtualizacao::TfrmAtualizacao(TDMServidor& dm, QWidget* parent) : QDialog(parent), m_dm(dm)
{
    pedeAdministrador = ui::pedeAdministrador(this);
    setObjectName(QStringLiteral("frmAtualizacao"));
    setWindowTitle(QStringLiteral("Atualização"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    inicia = [](const QString& programa) { return QProcess::startDetached(programa, {}); };
    avisa = [this](const QString& m) { QMessageBox::information(this, windowTitle(), m); };
    auto* lay = new QVBoxLayout(this);
    btnAtualizarPrograma = new QPushButton(QStringLiteral("Atualizar programa"), this);
    connect(btnAtualizarPrograma, &QPushButton::clicked, this, &TfrmAtualizacao::btnAtualizarProgramaClick);
    btnEstrutura = new QPushButton(QStringLiteral("Estrutura"), this);
    connect(btnEstrutura, &QPushButton::clicked, this, &TfrmAtualizacao::btnEstruturaClick);
    mmo1 = new QPlainTextEdit(this);
    mmo1->setReadOnly(true);
    mmo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    pb1 = new QProgressBar(this);
    pb1->setRange(0, 1);
    pb1->setValue(0);
    lay->addWidget(btnAtualizarPrograma);
    lay->addWidget(btnEstrutura);
    lay->addWidget(mmo1, 1);
    lay->addWidget(pb1);
    resize(520, 360);
}

void TfrmAtualizacao::btnAtualizarProgramaClick()
{
    // A missing updater says nothing: the button simply does not start anything.
    const QString programa = caminhoAtualizador(m_dm.pasta());
    if (QFileInfo(programa).isFile())
        (void)inicia(programa);
}

void TfrmAtualizacao::btnEstruturaClick()
{
    try {
        if (const QString falta = m_dm.abreServidor(); !falta.isEmpty()) {
            avisa(falta);
            return;
        }
        SaidaAtualizacao saida;
        saida.avisa = avisa;
        saida.pedeAdministrador = pedeAdministrador;
        saida.log = [this](const QString& linha) { mmo1->appendPlainText(linha); };
        saida.progresso = [this](int posicao, int maximo) {
            pb1->setRange(0, qMax(maximo, 1));
            pb1->setValue(posicao);
            // The window stays painted and the timers keep firing during a long update.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        };
        mmo1->clear();
        (void)atualiza_estrutura(m_dm.conLocal, m_dm.conServidor, saida);
    } catch (const std::exception& e) {
        avisa(shell::mensagemErro(e));
    }
}

} // namespace kiv::server_agent::ui
