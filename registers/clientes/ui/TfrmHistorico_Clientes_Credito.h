// The credit-limit history of a customer, newest first.
#pragma once

#include "platform/db/Query.h"
#include "platform/ui/BaseWindow.h"
#include "platform/ui/DataSource.h"
#include "shell/ui/TfrmCad_Modelo.h"

namespace kiv::platform::ui {
class DbGrid;
}

namespace kiv::registers::clientes::ui {

// The history rows of a customer with the user's name, newest first (shared with the limit window).
[[nodiscard]] QString sqlHistoricoCredito();
// Reads the customer's history rows into `q`, the values shown in `formato`, the newest current.
void abreHistoricoCredito(platform::db::Query& q, const QVariant& id_cliente, const QString& formato);
// The grid "dbgrd1" of a window's history rows in `q`; `ds` is given its data source.
[[nodiscard]] platform::ui::DbGrid* gradeHistoricoCredito(QWidget* janela, platform::db::Query& q,
                                                          platform::ui::DataSource*& ds);

class TfrmHistorico_Clientes_Credito : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmHistorico_Clientes_Credito(shell::ui::CadastroContext context, QWidget* parent = nullptr);

    void atualiza(const QVariant& id_cliente);

    platform::db::Query qryHistorico;
    platform::ui::DataSource* dsHistorico = nullptr;
    platform::ui::DbGrid* dbgrd1 = nullptr;

private:
    shell::ui::CadastroContext m_context;
};

} // namespace kiv::registers::clientes::ui
