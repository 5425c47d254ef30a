// A small register over its own table, built on the base register window the way the program's
// registers are: its program code, its editors on "Ficha", its grid columns and its search.
#pragma once

#include "platform/db/Query.h"
#include "shell/ui/TfrmCad_Modelo.h"

namespace kiv::platform::ui {
class DbCheckBox;
class DbComboBox;
class DbDateEdit;
class DbEdit;
}

namespace kiv::shell::ui::testing {

// The table and a few rows for the register.
extern const char* const kEmbalagensSql;

class TfrmCad_Embalagens : public TfrmCad_Modelo {
public:
    TfrmCad_Embalagens(CadastroContext context, platform::db::Connection& connection, QWidget* parent = nullptr);

    void FormShow() override;
    void edtPesquisaChange() override;
    void btnNovoClick() override;
    void btnModificarClick() override;

    platform::db::Query qryEmbalagens;
    platform::ui::DbEdit* edtCodigo = nullptr;
    platform::ui::DbEdit* edtDescricao = nullptr;
    platform::ui::DbEdit* edtSigla = nullptr;
    platform::ui::DbComboBox* cbxTipo = nullptr;
    platform::ui::DbDateEdit* dtValidade = nullptr;
    platform::ui::DbCheckBox* chkAtivo = nullptr;
};

} // namespace kiv::shell::ui::testing
