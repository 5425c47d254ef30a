// One contact person of the owner, edited over the owner's contacts dataset.
#pragma once

#include "shell/ui/TfrmCad_Modelo.h"

namespace kiv::platform::ui {
class DbComboBox;
class DbEdit;
}

namespace kiv::registers::partes {

class TfrmCad_Fornecedores_Contatos : public shell::ui::TfrmCad_Modelo {
    Q_OBJECT
public:
    explicit TfrmCad_Fornecedores_Contatos(shell::ui::CadastroContext context, QWidget* parent = nullptr);

    // Puts the phone masks on the contacts' fields (after every opening of the dataset).
    static void mascaras(platform::db::Dataset& contatos);

    void FormShow() override;
    void btnNovoClick() override;
    void btnModificarClick() override;
    void btnSalvarClick() override;
    void edtPesquisaChange() override;
    void dbedtEMAILExit();

    platform::ui::DbEdit* dbedtNOME = nullptr;
    platform::ui::DbEdit* dbedtCARGO = nullptr;
    platform::ui::DbEdit* dbedtTELEFONE1 = nullptr;
    platform::ui::DbEdit* dbedtTELEFONE2 = nullptr;
    platform::ui::DbEdit* dbedtEMAIL = nullptr;
    platform::ui::DbComboBox* dbcbbSETOR = nullptr;

private:
    void mostraFicha();
};

} // namespace kiv::registers::partes
