// Every window of the program, area by area, in the one registry the main window and the windows
// open each other through. The program and its tests call the same function.
#pragma once

#include "shell/ui/MenuJanelas.h"
#include "shell/screens/TfrmConfiguracao_Local.h"
#include "shell/uPermissoes.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <span>

namespace kiv::invoicing::transmissao::ui {
class TDMFaturamento;
}
namespace kiv::platform::crypto {
class SecretProtector;
}
namespace kiv::platform::ui {
class DialogService;
}
namespace kiv::shell {
class DataModules;
namespace ui {
class TfrmLoading;
}
}

namespace kiv::shell {
struct ComponentesPrograma;
}

namespace kiv::programa {

// The help and support addresses of "conf.ini", section "SUPORTE".
struct EnderecosSuporte {
    QString siteAjuda;   // "SITE_AJUDA": the help site the registers' "Ajuda" pages are under
    QString chat;        // "CHAT": the support chat ("Pedir Suporte")
    QString pagina;      // "PAGINA": the support page ("Ultimas Atualizações")
};
[[nodiscard]] EnderecosSuporte leEnderecosSuporte(const QString& confIni);

struct ContextoJanelas {
    shell::DataModules& modules;
    platform::ui::DialogService& dialogs;
    const platform::crypto::SecretProtector& protector;
    QString pastaPrograma;   // with its trailing "/"
    QString pastaTrabalho;
    std::function<bool(const QString& codigo, const QString& coluna)> temPermissao;
    shell::SolicitaLiberacao supervisor;
    // The busy overlay of the main window, once it exists.
    std::function<shell::ui::TfrmLoading*()> loading;
    shell::ServicosConfiguracaoLocal servicosConfiguracao;
    EnderecosSuporte enderecos;
    std::function<void(const QUrl& endereco)> abreEndereco;
    // The program's mail, with attachments (the order e-mail); empty: nothing is mailed.
    std::function<void(const QString& para, const QString& assunto, const QString& corpo, const QStringList& anexos)>
        enviaEmail = {};
    // The program's configured fiscal components; none: the windows that transmit use a set of their own.
    shell::ComponentesPrograma* componentes = nullptr;
    // A balloon of the program's tray icon (title, text); false when it could not be shown.
    std::function<bool(const QString& titulo, const QString& texto)> balao = {};
};

// Registers every window built in this version. The registry must outlive the windows' use of
// `contexto`'s references. Returns what the program runs after each login: the work left pending
// after an NF-e's authorisation (its receivables, boletos and e-mail).
std::function<void()> registraJanelasPrograma(shell::ui::MenuJanelas& janelas, const ContextoJanelas& contexto);

// The invoicing module's TEF operator events answered with the registry's TEF windows, the program's
// question box and the status line of the cash window that is showing.
void ligaEventosTEF(invoicing::transmissao::ui::TDMFaturamento& dmf, const ContextoJanelas& c, shell::ui::MenuJanelas& janelas);

// Window classes that code of this version asks for but whose areas come later; asking for one
// says "Esta tela não está disponível nesta versão do sistema.".
[[nodiscard]] std::span<const QStringView> janelasAreasFuturas();

} // namespace kiv::programa
