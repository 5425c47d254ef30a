// The server agent's window "Servidor KIV": the backup schedule, the maintenance buttons and where the
// agent connects. Its close box hides it in the notification area, where the timed jobs run.
#pragma once

#include "server-agent/AtualizacaoAgente.h"

#include <QDialog>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSystemTrayIcon;
class QTabWidget;

namespace kiv::server_agent {
class TDMServidor;
}
namespace kiv::platform::crypto {
class SecretProtector;
}
namespace kiv::platform::net {
class FtpClient;
}

namespace kiv::server_agent::ui {

class TfrmAlerta_Atualizacao;
class TfrmAtualizacao;
class TfrmConsultas;

class TfrmPrincipal : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPrincipal(TDMServidor& dm, QWidget* parent = nullptr);
    ~TfrmPrincipal() override;

    // Start-up: reads "conf.ini", connects, fills the fields and hides in the notification area.
    // False (after its message) when the program must end.
    [[nodiscard]] bool inicia();
    void btnGravarClick();
    void btnBackupClick();
    void btnVacuumClick();
    void btnAtualizarClick();   // the update window, modal
    // The hourly cycle's release notice.
    void mostra_alerta_atualizacao();
    void mostra();   // the icon's double-click

    std::function<void(const QString&)> avisa;
    // A desktop without a notification area (a bare window manager, the virtual screen): the window stays on it.
    std::function<bool()> semBandeja;
    // The database administrator's login, for the maintenance of tables that are the owner role's.
    std::function<bool(QString& usuario, QString& senha)> pedeAdministrador;

    QTabWidget* pgc = nullptr;
    QComboBox* cbbAtivo = nullptr;
    QLineEdit* edtHora = nullptr;
    QLineEdit* edtUltimo = nullptr;
    QLineEdit* edtBanco = nullptr;
    QLineEdit* edtCaminho = nullptr;
    QLineEdit* edtPgDump = nullptr;
    QLabel* lblServidor = nullptr;
    QLabel* lblBanco = nullptr;
    QSystemTrayIcon* trycn1 = nullptr;
    TfrmConsultas* consultas = nullptr;
    TfrmAtualizacao* atualizacao = nullptr;           // created on first use and kept
    TfrmAlerta_Atualizacao* alerta = nullptr;         // created on the first notice and kept
    // What the notice's "Atualizar" uses of the desktop, the maker's site and the system.
    GanchosAtualizar ganchosAtualizar;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void reject() override { close(); }

private:
    void escondeNaBandeja();
    TDMServidor& m_dm;
    std::unique_ptr<platform::crypto::SecretProtector> m_segredos;
    std::unique_ptr<platform::net::FtpClient> m_ftp;
    QString m_senhaExportacao;
};

} // namespace kiv::server_agent::ui
