// One contact person of a supplier, with the contact's role and department.
#pragma once

#include "registers/partes/ui/TfrmCad_Partes_Contatos.h"

namespace kiv::platform::ui {
class DbComboBox;
}

namespace kiv::registers::partes::ui {

class TfrmCad_Fornecedores_Contatos : public TfrmCad_Partes_Contatos {
    Q_OBJECT
public:
    explicit TfrmCad_Fornecedores_Contatos(shell::ui::CadastroContext context, QWidget* parent = nullptr);

    // Puts the phone masks on the contacts' fields (after every opening of the dataset).
    static void mascaras(platform::db::Dataset& contatos);

    platform::ui::DbEdit* dbedtCARGO = nullptr;
    platform::ui::DbComboBox* dbcbbSETOR = nullptr;
};

} // namespace kiv::registers::partes::ui
