// What the collection windows are given by the program: the connection, dialogs, the finance module
// with the boleto component, rights, the logged user, logs and supervisor releases.
#pragma once

#include "finance/liquidacao/LancamentosCaixa.h"

#include "shell/Logs.h"
#include "shell/ui/TemPermissao.h"

#include <QString>
#include <functional>

class QDialog;
class QWidget;

namespace kiv::platform::db {
class Connection;
}
namespace kiv::platform::ui {
class DialogService;
}
namespace kiv::platform::report {
class ReportDocument;
}
namespace kiv::finance::receber {
class TDMFinanceiro;
}

namespace kiv::finance::cobranca::ui {

struct UsuarioCobranca {
    int id = 0;
    QString nome;
};

struct ServicosCobranca {
    platform::ui::DialogService* dialogs = nullptr;
    platform::db::Connection* conexao = nullptr;
    // The cash register's rows, where a boleto return's settlements are received.
    liquidacao::LancamentosCaixa* caixa = nullptr;
    std::function<receber::TDMFinanceiro&()> financeiro;
    shell::ui::TemPermissao temPermissao;
    std::function<UsuarioCobranca()> usuario;
    // A "logs" row on the second connection.
    std::function<void(const shell::LogRecord&)> registraLog;
    // The user's right or a supervisor's release on the spot (code, column, reason).
    std::function<bool(const QString& codigo, const QString& coluna, const QString& motivo)> liberacao;
    // The working folder; remittance files go to its "remessa" folder.
    QString pastaTrabalho;
    // The open-file dialog; "" when cancelled.
    std::function<QString(QWidget* parent)> escolheArquivo;
    // Another window of the program by class name (the registers the pickers open); null when absent.
    std::function<QDialog*(const QString& classe)> janela;
    // The program's report preview.
    std::function<void(platform::report::ReportDocument& relatorio, QWidget* parent)> previa;
};

// How the receivables screen hands its list to the per-title dialogs it opens by class name:
// dynamic properties set on the dialog before showing it. "titulos" (list of title ids, in list
// order), "id_contas_receber" (the current row's title), "id_cliente" and "cliente" (the customer
// picked on the screen). A dialog that changed titles closes with ModalResult::Ok and the screen
// then reloads its list.
inline constexpr const char* kPropTitulos = "titulos";
inline constexpr const char* kPropTitulo = "id_contas_receber";
inline constexpr const char* kPropCliente = "id_cliente";
inline constexpr const char* kPropNomeCliente = "cliente";

} // namespace kiv::finance::cobranca::ui
