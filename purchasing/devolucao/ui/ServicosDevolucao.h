// What the goods-return and warranty windows use of the program: the connection, the dialogs, the
// user and rights, the supervisor release, the logs, the report preview, the registry's windows,
// the e-mail and the hand-over of a return's NF-e to invoicing.
#pragma once

#include "purchasing/devolucao/Devolucoes.h"
#include "purchasing/devolucao/Garantias.h"

#include <QString>
#include <functional>
#include <optional>

class QDialog;
class QWidget;

namespace kiv::platform::report {
class ReportDocument;
}
namespace kiv::platform::ui {
class DialogService;
}
namespace kiv::shell {
class Tdmgeral;
}

namespace kiv::purchasing::devolucao::ui {

struct ServicosDevolucao {
    Connection* conn = nullptr;
    shell::Tdmgeral* dm = nullptr;   // the shared contact list the supplier contact picker reads
    platform::ui::DialogService* dialogs = nullptr;
    std::function<bool(const QString& codigo, const QString& coluna)> temPermissao;
    // The user's right or a supervisor's release, asked once.
    std::function<bool(const QString& codigo, const QString& coluna, const QString& motivo)> libera;
    std::function<int()> idUsuario;
    std::function<QString()> nomeUsuario;
    GravaLog log;
    QString pastaPrograma;   // with its trailing "/"
    std::function<void(platform::report::ReportDocument& relatorio, QWidget* pai)> mostraRelatorio;
    std::function<QDialog*(const QString& classe)> janela;
    // The sales orders' look-up: the chosen order's number, or none.
    std::function<std::optional<int>(QWidget* pai)> consultaPedido;
    // The voucher print of the vouchers area.
    std::function<void(int numVale, int sequencia)> imprimeVale;
    EnviaEmail enviaEmail;
    // The busy overlay over the other windows, on and off.
    std::function<void(bool on)> ocupado;
    // The prepared invoice of a return completed, checked and sent by invoicing; true when authorised.
    std::function<bool(int idGarantia, int idNfSaida, const QStringList& chaves, QWidget* pai)> transmiteNfe;
};

} // namespace kiv::purchasing::devolucao::ui
