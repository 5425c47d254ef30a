// The purchase history of a stock row and its latest incoming-invoice item (read only).
#pragma once

#include "platform/db/Query.h"
#include "platform/ui/BaseWindow.h"
#include "platform/ui/DataSource.h"

namespace kiv::platform::ui {
class DbGrid;
}

namespace kiv::shell {
class Tdmgeral;
}

namespace kiv::registers::produtos::ui {

class TfrmDetalhes_Compra : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmDetalhes_Compra(shell::Tdmgeral& dmgeral, QWidget* parent = nullptr);

    void abre(int idProduto, int codigoMarca);

    platform::db::Query qryCompras;
    platform::db::Query qryNF;
    platform::ui::DbGrid* dbgrdCompras = nullptr;
    platform::ui::DbGrid* dbgrdNF = nullptr;
    platform::ui::DataSource* dsCompras = nullptr;
    platform::ui::DataSource* dsNF = nullptr;
};

} // namespace kiv::registers::produtos::ui
