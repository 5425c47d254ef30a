// The product look-up of the company settings: products whose stock row is active; "&Fechar" closes the
// list too, so the caller then finds no product.
#pragma once

#include "platform/ui/BaseWindow.h"

class QPushButton;

namespace kiv::platform::ui {
class DbGrid;
class Edit;
}

namespace kiv::conf_tool::ui {

struct ContextoConf;

class TfrmCons_Produtos : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmCons_Produtos(ContextoConf& contexto, QWidget* parent = nullptr);

    void FormShow();
    void btnFiltrarClick();
    void btnFecharClick();
    // The current product's id; 0 when the list was closed or is empty.
    [[nodiscard]] int produtoEscolhido() const;

    platform::ui::Edit* edtDescricao = nullptr;
    QPushButton* btnFiltrar = nullptr;
    platform::ui::DbGrid* dbgrd1 = nullptr;
    QPushButton* btnSelecionar = nullptr;
    QPushButton* btnFechar = nullptr;

protected:
    void onShow() override { FormShow(); }

private:
    ContextoConf& m_ctx;
};

} // namespace kiv::conf_tool::ui
