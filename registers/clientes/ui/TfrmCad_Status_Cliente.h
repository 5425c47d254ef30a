// The customer status register over the shared qryStatus_Cliente: description, whether term
// sales are allowed and the colour the order entry shows the customer in.
#pragma once

#include "shell/ui/TfrmCad_Modelo.h"

class QComboBox;

namespace kiv::platform::ui {
class DbComboBox;
class DbEdit;
}

namespace kiv::registers::clientes::ui {

class TfrmCad_Status_Cliente : public shell::ui::TfrmCad_Modelo {
    Q_OBJECT
public:
    explicit TfrmCad_Status_Cliente(shell::ui::CadastroContext context, QWidget* parent = nullptr);

    void FormShow() override;
    void edtPesquisaChange() override;
    void btnNovoClick() override;
    void btnModificarClick() override;
    void btnSalvarClick() override;
    void habilita(bool valor) override;
    // The colour box follows the current row.
    void mostraCor();

    platform::ui::DbEdit* edtCodigo = nullptr;
    platform::ui::DbEdit* edtDescricao = nullptr;
    platform::ui::DbComboBox* cbbVenda = nullptr;
    QComboBox* cbbCor = nullptr;   // not bound: "Gravar" writes its colour into `cor`
};

} // namespace kiv::registers::clientes::ui
