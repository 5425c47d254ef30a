// The open purchase-order items of one stock row, newest order first (read only).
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

class TfrmEm_compra : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmEm_compra(shell::Tdmgeral& dmgeral, QWidget* parent = nullptr);

    // Loads the items of the product and brand still to be received on orders not yet entered;
    // returns how many.
    int abre(int idProduto, int codigoMarca);

    platform::db::Query qryEm_Compra;
    platform::ui::DbGrid* dbgrdEm_Compra = nullptr;
    platform::ui::DataSource* dsEm_Compra = nullptr;
};

} // namespace kiv::registers::produtos::ui
