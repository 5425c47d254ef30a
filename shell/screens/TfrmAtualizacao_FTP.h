// The register of FTP export jobs ("atualizacao_ftp"), with the connection test and the run of
// the job on screen; the server agent runs the active jobs on their schedule.
#pragma once

#include "shell/AtualizacaoFtp.h"
#include "shell/ui/TfrmCad_Modelo.h"

#include <QDateTime>
#include <functional>
#include <memory>

class QPushButton;
class QToolButton;

namespace kiv::platform::crypto {
class SecretProtector;
}
namespace kiv::platform::net {
class FtpClient;
}
namespace kiv::platform::ui {
class DbCheckBox;
class DbComboBox;
class DbEdit;
class DbMemo;
class Edit;
}
namespace kiv::shell::ui {
class TfrmConsultas;
}

namespace kiv::shell {

// What the window uses besides the register's context.
struct ServicosFtp {
    // Empty: the window's own client.
    platform::net::FtpClient* ftp = nullptr;
    // The busy overlay up (true) and down (false).
    std::function<void(bool)> ocupado;
    // The kept query window that shows the rows before they are sent.
    std::function<ui::TfrmConsultas*()> consultas;
    std::function<QDateTime()> agora;
    // Where the export file is written; empty: the process's current folder.
    QString pasta;
};

class TfrmAtualizacao_FTP : public ui::TfrmCad_Modelo {
    Q_OBJECT
public:
    // The password is kept in the table as a database value of `protector` (under the site key).
    TfrmAtualizacao_FTP(ui::CadastroContext context, const platform::crypto::SecretProtector& protector,
                        ServicosFtp servicos = {}, QWidget* parent = nullptr);
    ~TfrmAtualizacao_FTP() override;

    void FormShow() override;
    void btnNovoClick() override;
    void btnModificarClick() override;
    void btnSalvarClick() override;
    void habilita(bool valor) override;
    void edtPesquisaChange() override;
    // "Testar conexão" and "Executar".
    bool btnTestarClick();
    ResultadoFtp btnExecutarClick();

    // The job on screen: the current row, with the password typed in this edit when it changed.
    [[nodiscard]] TrabalhoFtp trabalho() const;

    platform::ui::DbEdit* edtData_Criacao = nullptr;
    platform::ui::DbComboBox* cbbRepeticao = nullptr;
    platform::ui::DbEdit* edtHora = nullptr;
    platform::ui::DbMemo* mmoComando = nullptr;
    platform::ui::DbEdit* edtArquivo = nullptr;
    platform::ui::DbComboBox* cbbAtivo = nullptr;
    platform::ui::DbEdit* edtServidor = nullptr;
    platform::ui::DbEdit* edtPorta = nullptr;
    platform::ui::DbEdit* edtUsuario = nullptr;
    platform::ui::Edit* edtSenha = nullptr;   // never bound: the table holds the protected form
    platform::ui::DbCheckBox* chkPassive = nullptr;
    QPushButton* btnTestar = nullptr;
    platform::ui::DbComboBox* cbbPreview = nullptr;
    platform::ui::DbMemo* mmoComando_Validacao = nullptr;
    QToolButton* btnExecutar = nullptr;

private:
    void buildDetalhe();
    [[nodiscard]] AtualizacaoFtpHooks hooks();
    [[nodiscard]] QString senhaGuardada() const;

    const platform::crypto::SecretProtector& m_protector;
    ServicosFtp m_servicos;
    std::unique_ptr<platform::net::FtpClient> m_ftpProprio;
    bool m_senhaAlterada = false;
};

} // namespace kiv::shell
