// The supplier-code dialog: under which code a supplier sells a stock row, over the shared
// supplier-code dataset the product register prepares.
#pragma once

#include "platform/db/Query.h"
#include "shell/ui/TfrmCad_Modelo.h"

class QToolButton;

namespace kiv::platform::ui {
class DbEdit;
class DbLookupComboBox;
}

namespace kiv::registers::produtos::ui {

class TfrmCad_Fornecedores_Itens_Estoque : public shell::ui::TfrmCad_Modelo {
    Q_OBJECT
public:
    explicit TfrmCad_Fornecedores_Itens_Estoque(shell::ui::CadastroContext context, QWidget* parent = nullptr);

    void FormShow() override;
    void btnNovoClick() override;
    void btnModificarClick() override;
    void btnSalvarClick() override;
    void btnCancelaClick() override;
    void btnFornecedorClick();

    platform::db::Query qryLista_Fornecedores;
    platform::ui::DbLookupComboBox* cbbFornecedor = nullptr;
    QToolButton* btnFornecedor = nullptr;
    platform::ui::DbEdit* edtCodigoFornecedor = nullptr;
};

} // namespace kiv::registers::produtos::ui
