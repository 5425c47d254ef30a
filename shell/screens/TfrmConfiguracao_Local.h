// The local-settings window: the workstation's "conf.ini", "certificados.ini" and "api.xml", and the
// live store of those settings for the whole run (other screens read its controls).
#pragma once

#include "platform/crypto/SecretProtector.h"
#include "shell/ConfiguraComponentes.h"
#include "platform/ui/BaseWindow.h"
#include "platform/ui/DataSource.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace kiv::platform {
class IniFile;
}
namespace kiv::platform::db {
class MemDataset;
}
namespace kiv::platform::ui {
class DbGrid;
class DialogService;
}

namespace kiv::shell {

// What the window's choosers and test buttons reach outside itself; an empty one does nothing.
struct ServicosConfiguracaoLocal {
    // Re-applies the component configuration from the controls (after a save).
    std::function<void()> configura_componentes;
    // Service status of the NF-e component: the reason text of the reply.
    std::function<QString()> verifica_sefaz;
    // Sends one e-mail with the component as last configured.
    std::function<void(const QString& destinatario, const QString& assunto, const QString& corpo)> envia_email;
    // Weight read from the scale within the time-out.
    std::function<QString(int timeoutMs)> le_peso;
    // The TEF operator menu: set-up when needed, the administrative operation, then the shut-down.
    std::function<bool()> tef_inicializado;
    std::function<void()> inicializa_tef;
    std::function<void()> administrativo_tef;
    std::function<void()> finaliza_tef;
    // Choosers: the picked value, none when the user picked nothing.
    std::function<std::optional<QString>()> escolhe_arquivo;
    std::function<std::optional<QString>()> escolhe_impressora;
    std::function<std::optional<QString>()> escolhe_banco;
    std::function<std::optional<QString>()> escolhe_psp;
    std::function<std::optional<QString>()> seleciona_certificado;
    // The user's right (program code, column).
    std::function<bool(const QString& codigo, const QString& coluna)> tem_permissao;
    // What the last component configuration found missing for the company's NFC-e; empty when nothing.
    std::function<QString()> aviso_nfce;
};

class TfrmConfiguracao_Local : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    enum class Tipo { Texto, Lista, Indice, Flag };

    // `programFolder` holds "conf.ini"; `workFolder` "certificados.ini" and "api.xml".
    TfrmConfiguracao_Local(platform::db::MemDataset& cdsCertificados, platform::db::MemDataset& cdsApi,
                           platform::ui::DialogService& dialogs, const platform::crypto::SecretProtector& protector,
                           QString programFolder, QString workFolder, ServicosConfiguracaoLocal servicos = {},
                           QWidget* parent = nullptr);
    ~TfrmConfiguracao_Local() override;

    // Fills the controls from "conf.ini", section by section (the main window's first activation).
    void carrega(const platform::IniFile& ini);
    void carrega();
    // The NFS-e print templates offered for "MODELO_IMP" (the ".fr3" files of "relatorios/nfse").
    void setModelosNfse(const QStringList& modelos);

    // What the other screens read: an edit's text, a list's selected entry ("" with none), an
    // option group's number (-1 with none), a flag's state.
    [[nodiscard]] QString texto(const QString& controle) const;
    [[nodiscard]] int indice(const QString& controle) const;
    [[nodiscard]] bool marcado(const QString& controle) const;
    // Sets a control as the user would (tests and the choosers).
    void setTexto(const QString& controle, const QString& valor);
    void setIndice(const QString& controle, int valor);

    void FormCreate();
    void FormShow();
    void btn1Click();   // "Gravar"
    void btn2Click();   // "Fechar"
    void btn4Click();   // "Verificar Sefaz"
    void BitBtn1Click();  // "Adicionar" certificate
    void btn8Click();   // "Deletar" certificate
    void SpeedButton1Click();
    void btn18Click();
    void btn14Click();  // "Adicionar" API
    void btn15Click();  // "Deletar" API
    void btn7Click();   // "Testar SMTP"
    void btn20Click();  // "Testar" scale
    void btn13Click();  // TEF "Menu"
    void btn19Click();  // PSP chooser
    void btn10Click();
    void btn9Click();
    void btn12Click();
    void btn5Click();
    void btn3Click();
    void btn6Click();
    void btn16Click();
    void btn17Click();

    // The address pre-filled in the e-mail test box.
    static constexpr const char* kEmailTeste = "teste@kiv.com.br";

    QTabWidget* pgc1 = nullptr;
    QTabWidget* pgcDfe = nullptr;
    QPushButton* btn1 = nullptr;
    QPushButton* btn2 = nullptr;
    QPushButton* btn4 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QDateEdit* dtp1 = nullptr;
    QLineEdit* edtCaminho = nullptr;
    QLineEdit* edtURL = nullptr;
    platform::ui::DbGrid* dbgrdCertificados = nullptr;
    platform::ui::DbGrid* dbgrdApi = nullptr;
    QLabel* lblAvisoNfce = nullptr;  // on the "NFCe" tab: the NFC-e addresses the services table lacks

protected:
    void onShow() override { FormShow(); }
    void onClose(platform::ui::CloseAction& action) override { action = platform::ui::CloseAction::Hide; }

private:
    struct Controle {
        Tipo tipo = Tipo::Texto;
        QWidget* widget = nullptr;
        QButtonGroup* grupo = nullptr;   // Indice
    };

    void buildUi();
    void buildGeral();
    void buildDfe();
    void buildCertificados();
    void buildEmail();
    void buildLojaVirtual();
    void buildBalanca();
    void buildApi();
    void buildCaixa();
    void buildPython();
    QPushButton* novoBotao(const char* nome, const QString& texto);
    QWidget* comBotao(const char* nome, const char* botao, void (TfrmConfiguracao_Local::*h)());
    QLineEdit* caminhoSalvar(const char* nome, bool somenteLeitura);
    void criaControles();
    QWidget* controle(const QString& nome) const;
    QWidget* controle(const char* nome) const;
    QLineEdit* edit(const QString& nome) const;
    [[nodiscard]] QString valorGravado(const QString& controle) const;
    void gravaCertificados();
    void gravaApi();
    void indisponivel();
    void escolhe(const std::function<std::optional<QString>()>& chooser, const QString& destino);
    void mostraAvisoNfce();

    platform::db::MemDataset& m_cdsCertificados;
    platform::db::MemDataset& m_cdsApi;
    platform::ui::DialogService& m_dialogs;
    const platform::crypto::SecretProtector& m_protector;
    QString m_programFolder;
    QString m_workFolder;
    ServicosConfiguracaoLocal m_servicos;
    QHash<QString, Controle> m_controles;
    platform::ui::DataSource m_dsCertificados;
    platform::ui::DataSource m_dsApi;
};

// What the component set-up reads from the window's controls (its program folder left to the caller).
ValoresComponentes valoresComponentes(const TfrmConfiguracao_Local& configuracao);

} // namespace kiv::shell
