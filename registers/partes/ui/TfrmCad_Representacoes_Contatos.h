// One contact person of a representative.
#pragma once

#include "registers/partes/ui/TfrmCad_Partes_Contatos.h"

namespace kiv::registers::partes::ui {

class TfrmCad_Representacoes_Contatos : public TfrmCad_Partes_Contatos {
    Q_OBJECT
public:
    explicit TfrmCad_Representacoes_Contatos(shell::ui::CadastroContext context, QWidget* parent = nullptr);

    // Puts the phone masks on the contacts' fields (after every opening of the dataset).
    static void mascaras(platform::db::Dataset& contatos);

    void btnCancelaClick() override;
};

} // namespace kiv::registers::partes::ui
