#include "server-agent/ui/TfrmPrincipal.h"

#include "server-agent/AvisoAgente.h"

#include "platform/crypto/SecretProtector.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ini/IniFile.h"
#include "platform/net/FtpClient.h"
#include "server-agent/AgenteServidor.h"
#include "server-agent/ExportacaoFtp.h"
#include "server-agent/ui/JanelasDesktop.h"
#include "server-agent/ui/TfrmAlerta_Atualizacao.h"
#include "server-agent/ui/TfrmAtualizacao.h"
#include "server-agent/ui/TfrmConsultas.h"
#include "shell/RelogioEmpresa.h"
#include "shell/Tdmgeral.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QThread>
#include <QVBoxLayout>

namespace kiv::server_agent::ui {

TfrmPrincipal::TfrmPrincipal(TDMServidor& dm, QWidget* parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("frmPrincipal"));
    setWindowTitle(QStringLiteral("Servidor KIV"));
    pedeAdministrador = ui::pedeAdministrador(this);
    semBandeja = [] { return AvisoAgente::desktop() && !QSystemTrayIcon::isSystemTrayAvailable(); };
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint);
    // One box at a time on a desktop, never waited on inside a check; without one the journal and the log file.
    avisa = [aviso = std::make_shared<AvisoAgente>(m_dm.pasta(), AvisoAgente::desktop(),
                                                   [this](const QString& texto, std::function<void()> fechou) {
                                                       auto* caixa = new QMessageBox(QMessageBox::Information, windowTitle(),
                                                                                     texto, QMessageBox::Ok, this);
                                                       caixa->setAttribute(Qt::WA_DeleteOnClose);
                                                       connect(caixa, &QMessageBox::finished, this, [fechou] { fechou(); });
                                                       // Before the event loop (a failed start, after which the
                                                       // program ends) the box is waited on, or it would never draw.
                                                       if (QThread::currentThread()->loopLevel() == 0)
                                                           caixa->exec();
                                                       else
                                                           caixa->open();
                                                   })](const QString& m) { (*aviso)(m); };
    auto* titulo = new QLabel(QStringLiteral("<h2>Servidor KIV</h2>"), this);
    pgc = new QTabWidget(this);

    auto* backup = new QWidget(pgc);
    auto* grp = new QGroupBox(QStringLiteral("Agendar Backup"), backup);
    auto* f = new QFormLayout(grp);
    cbbAtivo = new QComboBox(grp);
    cbbAtivo->setEditable(true);
    cbbAtivo->addItems({QStringLiteral("SIM"), QStringLiteral("NÂO")});
    edtHora = new QLineEdit(grp);
    edtUltimo = new QLineEdit(grp);
    edtUltimo->setReadOnly(true);
    edtBanco = new QLineEdit(grp);
    edtBanco->setReadOnly(true);
    edtCaminho = new QLineEdit(grp);
    edtPgDump = new QLineEdit(grp);
    f->addRow(QStringLiteral("Ativo"), cbbAtivo);
    f->addRow(QStringLiteral("Hora"), edtHora);
    f->addRow(QStringLiteral("Último backup"), edtUltimo);
    f->addRow(QStringLiteral("Banco"), edtBanco);
    f->addRow(QStringLiteral("Caminha para salvar"), edtCaminho);
    f->addRow(QStringLiteral("Caminho PG_Dump"), edtPgDump);
    auto* gravar = new QPushButton(QStringLiteral("Gravar"), grp);
    connect(gravar, &QPushButton::clicked, this, &TfrmPrincipal::btnGravarClick);
    f->addRow(gravar);
    (new QVBoxLayout(backup))->addWidget(grp);
    pgc->addTab(backup, QStringLiteral("Backup"));

    auto* opcoes = new QWidget(pgc);
    auto* lo = new QVBoxLayout(opcoes);
    auto* fazer = new QPushButton(QStringLiteral("Fazer Backup"), opcoes);
    connect(fazer, &QPushButton::clicked, this, &TfrmPrincipal::btnBackupClick);
    auto* vacuum = new QPushButton(QStringLiteral("Vacuum/ Reindex"), opcoes);
    connect(vacuum, &QPushButton::clicked, this, &TfrmPrincipal::btnVacuumClick);
    auto* atualizar = new QPushButton(QStringLiteral("Atualizar"), opcoes);
    connect(atualizar, &QPushButton::clicked, this, &TfrmPrincipal::btnAtualizarClick);
    lo->addWidget(fazer);
    lo->addWidget(vacuum);
    lo->addWidget(atualizar);
    lo->addStretch();
    pgc->addTab(opcoes, QStringLiteral("Opções"));

    auto* sobre = new QWidget(pgc);
    auto* fs = new QFormLayout(sobre);
    lblServidor = new QLabel(sobre);
    lblBanco = new QLabel(sobre);
    fs->addRow(QStringLiteral("Servidor:"), lblServidor);
    fs->addRow(QStringLiteral("Banco:"), lblBanco);
    pgc->addTab(sobre, QStringLiteral("Sobre"));

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(titulo);
    lay->addWidget(pgc);

    trycn1 = new QSystemTrayIcon(style()->standardIcon(QStyle::SP_ComputerIcon), this);
    connect(trycn1, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        if (r == QSystemTrayIcon::DoubleClick)
            mostra();
    });

    m_dm.backupAtual = [this] {
        ConfigBackup c;
        c.ativo = cbbAtivo->currentText();
        c.hora = edtHora->text();
        c.ultimo = edtUltimo->text();
        c.banco = edtBanco->text();
        c.caminho = edtCaminho->text();
        c.caminhoPgDump = edtPgDump->text();
        // no field of its own: what conf.ini says
        c.retencao = leBackup(m_dm.arquivoIni()).retencao;
        return c;
    };
    m_dm.gravaBackupAtual = [this](const ConfigBackup& c) {
        edtUltimo->setText(c.ultimo);
        btnGravarClick();
    };
    m_dm.avisa = [this](const QString& m) { avisa(m); };

    m_ftp = std::make_unique<platform::net::FtpClient>();
    m_dm.exporta_ftp = [this] {
        shell::AtualizacaoFtpHooks h;
        h.mensagem = [this](const QString& m) { avisa(m); };
        h.agora = m_dm.relogio;
        h.senhaExportacao = m_senhaExportacao;
        if (m_segredos)
            h.abreSenha = [this](const QString& guardada) { return m_segredos->unprotect(guardada); };
        h.preview = [this](platform::db::Dataset& linhas) {
            if (!consultas)
                consultas = new TfrmConsultas(this);
            consultas->lblTitulo->setText(QStringLiteral("Transmissão de arquivo via FTP"));
            mostra();
            return consultas->mostra(linhas);
        };
        (void)server_agent::exporta_ftp(m_dm.conLocal, *m_ftp, h, QDir::currentPath());
    };
    m_dm.mostra_alerta_atualizacao = [this] { mostra_alerta_atualizacao(); };
    ganchosAtualizar.titulosJanelas = &titulosJanelasDesktop;
    ganchosAtualizar.fechaJanela = &fechaJanelaDesktop;
    ganchosAtualizar.baixa = [this](const QString& caminho, const QString& destino) {
        shell::baixaAtualizador(shell::leOpcoesAtualizador(platform::IniFile(m_dm.arquivoIni()), m_dm.pasta()), destino,
                                caminho);
    };
    ganchosAtualizar.inicia = [](const QString& programa) { return QProcess::startDetached(programa, {}); };
}

TfrmPrincipal::~TfrmPrincipal() = default;

bool TfrmPrincipal::inicia()
{
    const QString arquivo = m_dm.arquivoIni();
    if (!QFileInfo::exists(arquivo)) {
        avisa(QStringLiteral("Não foi possível abrir arquivo INI"));
        return false;
    }
    const platform::IniFile ini(arquivo);
    lblServidor->setText(ini.readString(u"BANCO", u"SERVIDOR"));
    lblBanco->setText(ini.readString(u"BANCO", u"BANCO"));
    try {
        m_segredos = std::make_unique<platform::crypto::SecretProtector>(m_dm.pasta());
        const shell::BancoSettings banco = shell::leConfiguracaoBanco(ini, *m_segredos, m_dm.pasta());
        m_senhaExportacao = banco.senhaExportacao;
        shell::aplicaConfiguracaoBanco(m_dm.conLocal, banco);
        m_dm.conLocal.connect();
        try {
            (void)shell::usa_fuso_da_empresa(m_dm.conLocal);  // the shop's day, as the program's stations read it
        } catch (const platform::db::DbError&) {
            // a database without its company yet keeps the machine's zone
        }
        m_dm.conexaoBackup = [this, senha = banco.senha, senhaBackup = banco.senhaBackup, raiz = m_dm.conLocal.sslRootCert()] {
            const auto& c = m_dm.conLocal;
            return conexaoDoBackup(c.server(), c.port(), c.database(), raiz, c.username(), senha, senhaBackup);
        };
    } catch (const std::exception&) {
        avisa(QStringLiteral("Erro ao conectar no banco de dados"));
        return false;
    }
    const ConfigBackup c = leBackup(arquivo);
    cbbAtivo->setCurrentText(c.ativo);
    edtCaminho->setText(c.caminho);
    edtPgDump->setText(c.caminhoPgDump);
    edtHora->setText(c.hora);
    edtUltimo->setText(c.ultimo);
    edtBanco->setText(c.banco);
    escondeNaBandeja();
    return true;
}

void TfrmPrincipal::escondeNaBandeja()
{
    // Without a notification area the agent would be hidden out of reach: its window stays on the screen, and the
    // timers act as they do while it sits in the notification area.
    if (semBandeja()) {
        mostra();
        m_dm.em_bandeja = true;
        return;
    }
    hide();
    setWindowState(Qt::WindowMinimized);
    trycn1->show();
    m_dm.em_bandeja = true;
}

void TfrmPrincipal::mostra()
{
    if (trycn1->isVisible())
        trycn1->hide();
    setWindowState(Qt::WindowNoState);
    show();
    raise();
    activateWindow();
}

void TfrmPrincipal::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_dm.em_bandeja = semBandeja();
    pgc->setCurrentIndex(0);
}

void TfrmPrincipal::closeEvent(QCloseEvent* event)
{
    // The agent keeps running: closing only puts it back in the notification area (without one, minimises it).
    event->ignore();
    if (semBandeja()) {
        showMinimized();
        return;
    }
    escondeNaBandeja();
}

void TfrmPrincipal::btnGravarClick()
{
    // A folder the agent's account may not write (the program folder under the run script as root) is said, and the
    // agent keeps running.
    try {
        gravaBackup(m_dm.arquivoIni(), m_dm.backupAtual());
    } catch (const std::exception&) {
        avisa(QStringLiteral("Não foi possível gravar as configurações do backup em %1.").arg(m_dm.arquivoIni()));
    }
}

void TfrmPrincipal::btnBackupClick()
{
    try {
        m_dm.executa_backup([this](bool ok, const QString& erro) {
            avisa(ok ? QStringLiteral("Backup concluído.") : QStringLiteral("O backup falhou: ") + erro);
        });
    } catch (const std::exception& e) {
        avisa(QString::fromUtf8(e.what()));
    }
}

void TfrmPrincipal::btnAtualizarClick()
{
    if (!atualizacao) {
        atualizacao = new TfrmAtualizacao(m_dm, this);
        atualizacao->avisa = avisa;
    }
    atualizacao->exec();
}

void TfrmPrincipal::mostra_alerta_atualizacao()
{
    if (alerta && alerta->isVisible())
        return;
    // No central database named: there is no release to tell about.
    if (!m_dm.abreServidor().isEmpty())
        return;
    const QDateTime agora = m_dm.relogio();
    const AlertaDevido devido = alertaDevido(m_dm.arquivoIni(), agora, m_dm.conLocal, m_dm.conServidor);
    if (!devido.mostrar)
        return;
    if (!alerta) {
        alerta = new TfrmAlerta_Atualizacao(m_dm, ganchosAtualizar, this);
        alerta->avisa = avisa;
    }
    alerta->mostraVersao(devido.versao);
    marcaAvisado(m_dm.arquivoIni(), agora);
    alerta->exec();
}

void TfrmPrincipal::btnVacuumClick()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ResultadoManutencao r = vacuumReindex(m_dm.conLocal, pedeAdministrador);
    QApplication::restoreOverrideCursor();
    for (const QString& m : r.mensagens)
        avisa(m);
}

} // namespace kiv::server_agent::ui
