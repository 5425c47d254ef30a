// "Cad. Mdfe Veiculos": the vehicles manifests carry their goods in; saved through the MDF-e register routine.
#pragma once

#include "shell/ui/TfrmCad_Modelo.h"

#include "platform/db/Query.h"

class QPlainTextEdit;

namespace kiv::platform::ui {
class DbComboBox;
class DbEdit;
}

namespace kiv::invoicing::mdfe::ui {

// The program code of both MDF-e registers' rights.
inline constexpr const char* kCodigoVeiculos = "A4300";

class TfrmCad_Mdfe_Veiculos : public shell::ui::TfrmCad_Modelo {
    Q_OBJECT
public:
    TfrmCad_Mdfe_Veiculos(shell::ui::CadastroContext context, platform::db::Connection& conn, QWidget* parent = nullptr);

    void FormShow() override;
    void btnNovoClick() override;
    void btnModificarClick() override;
    void btnSalvarClick() override;
    void edtPesquisaChange() override;

    platform::db::Query qryVeiculos;
    platform::ui::DbEdit* edtCodigo = nullptr;
    platform::ui::DbEdit* edtPlaca = nullptr;
    platform::ui::DbEdit* edtRenavan = nullptr;
    platform::ui::DbEdit* edtTara = nullptr;
    platform::ui::DbEdit* edtCapKg = nullptr;
    platform::ui::DbEdit* edtCapM3 = nullptr;
    platform::ui::DbComboBox* cbbTpRod = nullptr;
    platform::ui::DbComboBox* cbbTpCar = nullptr;
    platform::ui::DbComboBox* cbbUF = nullptr;
    QPlainTextEdit* mmoAjuda = nullptr;

private:
    void abre(int id);
    platform::db::Connection& m_conn;
};

} // namespace kiv::invoicing::mdfe::ui
