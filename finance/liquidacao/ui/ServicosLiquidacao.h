// What the settlement, voucher and refund-modality windows use of the program: the connection,
// the dialogs, the user and rights, the report preview, the window registry and the cheque dialog.
#pragma once

#include "finance/liquidacao/LancamentosCaixa.h"

#include "finance/liquidacao/Liquidacao.h"

#include <QString>
#include <functional>

class QDialog;
class QWidget;

namespace kiv::platform::report {
class ReportDocument;
}
namespace kiv::platform::ui {
class DialogService;
}

namespace kiv::finance::liquidacao::ui {

struct ServicosLiquidacao {
    Connection* conn = nullptr;
    // The cash register's rows, where a settlement into a register is recorded.
    LancamentosCaixa* caixa = nullptr;
    platform::ui::DialogService* dialogs = nullptr;
    std::function<bool(const QString& codigo, const QString& coluna)> temPermissao;
    std::function<int()> idUsuario;
    QString pastaPrograma;   // with its trailing "/": the templates are below it
    // The report preview, modal.
    std::function<void(platform::report::ReportDocument& relatorio, QWidget* pai)> mostraRelatorio;
    // The registry's window of that class (created on first use, kept), or null.
    std::function<QDialog*(const QString& classe)> janela;
    // The cheque dialog of the receivables, asked before the posting: hands back the write of the
    // cheque as a title of its own, run in the posting's transaction (empty: no cheque). Unset:
    // cheque payments are refused.
    std::function<GravaChequeLiquidacao(const ChequeLiquidacao& cheque, QWidget* pai)> recebeCheque;
};

} // namespace kiv::finance::liquidacao::ui
