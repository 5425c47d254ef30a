// The invoicing tool windows (NFC-e screen, adjustment invoice, references, XML archive, maintenance, carrier
// label, invoice messages, special password, key picker) and what they need of the program.
#pragma once

#include "invoicing/ConfiguracaoFaturamento.h"
#include "invoicing/transmissao/ui/JanelasTransmissao.h"
#include "shell/screens/AcessoAdministrador.h"
#include "shell/ui/TfrmCad_Modelo.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>

namespace kiv::platform::db {
class Connection;
class Query;
}
namespace kiv::platform::report {
class ReportDocument;
}
namespace kiv::platform::ui {
class DialogService;
}

namespace kiv::finance::liquidacao {
class LancamentosCaixa;
}

namespace kiv::invoicing::telas::ui {

struct UsuarioFerramentas {
    int id = 0;
    QString nome;
};

struct ServicosFerramentasNF {
    platform::db::Connection* conn = nullptr;
    platform::ui::DialogService* dialogs = nullptr;
    // The cash register's rows: the NFC-e screen's own cash entry.
    finance::liquidacao::LancamentosCaixa* caixa = nullptr;
    QString pastaPrograma;   // ends with "/"
    QString pastaTrabalho;   // a folder the program may write in
    std::function<UsuarioFerramentas()> usuario;
    // The transmission windows' services: the invoicing data module, the document loader, the NFC-e road.
    std::function<transmissao::ui::ServicosJanelasTransmissao()> transmissao;
    std::function<ConfiguracaoFaturamento()> configuracao;
    AvisosFaturamento* avisos = nullptr;
    // The registry's kept window of a class, and a new one freed by the caller.
    std::function<QDialog*(const QString& classe)> janela;
    std::function<std::unique_ptr<QDialog>(const QString& classe)> nova;
    // The look-ups: the chosen order, customer (with its `ativo`) or supplier; none when closed without one.
    std::function<std::optional<int>(QWidget* pai)> consultaPedido;
    std::function<std::optional<std::pair<int, QString>>(QWidget* pai)> consultaCliente;
    std::function<std::optional<int>(QWidget* pai)> consultaFornecedor;
    // The contact picker over the customer's contacts of sector "NFE": the picked address, none when cancelled.
    std::function<std::optional<QString>(int idCliente)> escolheContatoNFE;
    // The user's right and the administrator password.
    shell::AcessoAdministrador acesso;
    // The register window's context (the invoice message register).
    std::function<shell::ui::CadastroContext()> cadastro;
    // The program's mail with attachments.
    std::function<void(const QString& para, const QString& assunto, const QString& corpo, const QStringList& anexos)>
        enviaEmail;
    // The report preview (the user prints from it).
    std::function<void(platform::report::ReportDocument& relatorio)> previsualiza;
    // The save dialog for a ".zip" file: the chosen name, empty when cancelled.
    std::function<QString(QWidget* pai)> arquivoZip;
    // Opens a file with the application the system associates with it.
    std::function<void(const QString& arquivo)> abreArquivo;
};

// The administrator's right, then the password in a masked prompt: a wrong one says "Senha inválida".
[[nodiscard]] bool liberaAdministrador(const shell::AcessoAdministrador& acesso, platform::ui::DialogService& dialogs);

void registraJanelasFerramentasNF(
    const std::function<void(const QString& classe, std::function<std::unique_ptr<QDialog>()> fabrica)>& registra,
    std::function<ServicosFerramentasNF()> servicos);

} // namespace kiv::invoicing::telas::ui
