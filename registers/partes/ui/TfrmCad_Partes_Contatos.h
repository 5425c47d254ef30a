// The window of one contact person of an owner (supplier or representative), edited over the
// owner's contacts dataset: what both contacts windows share.
#pragma once

#include "shell/ui/TfrmCad_Modelo.h"

class QGridLayout;

namespace kiv::platform::db {
class Query;
}

namespace kiv::platform::ui {
class DbEdit;
}

namespace kiv::shell {
class Tdmgeral;
}

namespace kiv::registers::partes::ui {

// What differs between the contacts windows.
struct VarianteContatos {
    QString titulo;
    platform::db::Query shell::Tdmgeral::*contatos = nullptr;  // the contacts' dataset
    platform::db::Query shell::Tdmgeral::*dono = nullptr;      // the owner's
    QString chaveDono;                                         // "codigo_fornecedores"
    QString mascaraTelefone;                                   // of both phones
};

class TfrmCad_Partes_Contatos : public shell::ui::TfrmCad_Modelo {
    Q_OBJECT
public:
    void FormShow() override;
    void btnNovoClick() override;
    void btnModificarClick() override;
    void btnSalvarClick() override;
    void edtPesquisaChange() override;
    void dbedtEMAILExit();

    platform::ui::DbEdit* dbedtNOME = nullptr;
    platform::ui::DbEdit* dbedtTELEFONE1 = nullptr;
    platform::ui::DbEdit* dbedtTELEFONE2 = nullptr;
    platform::ui::DbEdit* dbedtEMAIL = nullptr;

protected:
    // Makes the page's grid and the name; the descendant adds its own editors, then calls criaTelefones.
    TfrmCad_Partes_Contatos(VarianteContatos variante, shell::ui::CadastroContext context, QWidget* parent);
    // The phones and the e-mail after the descendant's editors, with their captions and the name's.
    void criaTelefones();
    [[nodiscard]] QGridLayout* grade() const { return m_grade; }
    // Puts `mascara` on the contacts' phone fields (after every opening of the dataset).
    static void mascaraTelefones(platform::db::Dataset& contatos, const QString& mascara);

private:
    void mostraFicha();

    VarianteContatos m_variante;
    QGridLayout* m_grade = nullptr;
};

} // namespace kiv::registers::partes::ui
