// The copy dialog: a new product from the one shown in the register, under a new code, with stock
// rows at zero for one brand or for every brand of the source, and on request the same photos.
#pragma once

#include "platform/db/Query.h"
#include "platform/ui/BaseWindow.h"
#include "shell/ui/TfrmCad_Modelo.h"

class QLabel;
class QPushButton;
class QToolButton;

namespace kiv::platform::ui {
class DbLookupComboBox;
class Edit;
}

namespace kiv::registers::produtos::ui {

class TfrmCopia_Cad_Produto : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmCopia_Cad_Produto(shell::ui::CadastroContext context, QWidget* parent = nullptr);

    // The product shown in the register and the brand of its selected stock row.
    void setOrigem(int idProduto, int marcaSelecionada);

    void FormShow();
    void btnCopiarClick();
    void btnCancelarClick();
    void btnMarcaClick();

    // The new product after a copy (0 before).
    [[nodiscard]] int novoProduto() const { return m_novo; }

    platform::db::Query qryMarcas;
    QLabel* lblCodigo = nullptr;
    platform::ui::Edit* edtCodigo = nullptr;
    platform::ui::DbLookupComboBox* cbbMarca = nullptr;
    QToolButton* btnMarca = nullptr;
    QPushButton* btnCopiar = nullptr;
    QPushButton* btnCancelar = nullptr;

protected:
    void onShow() override { FormShow(); }

private:
    shell::ui::CadastroContext m_context;
    int m_origem = 0;
    int m_marcaSelecionada = 0;
    int m_novo = 0;
};

} // namespace kiv::registers::produtos::ui
