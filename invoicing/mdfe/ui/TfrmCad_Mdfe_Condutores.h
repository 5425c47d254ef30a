// "Cad. MDFE Condutores": the drivers of the manifests; saved through the MDF-e register routine.
#pragma once

#include "shell/ui/TfrmCad_Modelo.h"

#include "platform/db/Query.h"

class QPlainTextEdit;

namespace kiv::platform::ui {
class DbEdit;
}

namespace kiv::invoicing::mdfe::ui {

inline constexpr const char* kCodigoCondutores = "A4400";

class TfrmCad_Mdfe_Condutores : public shell::ui::TfrmCad_Modelo {
    Q_OBJECT
public:
    TfrmCad_Mdfe_Condutores(shell::ui::CadastroContext context, platform::db::Connection& conn, QWidget* parent = nullptr);

    void FormShow() override;
    void btnNovoClick() override;
    void btnModificarClick() override;
    void btnSalvarClick() override;
    void edtPesquisaChange() override;
    // Leaving "CPF" while editing: "Campo CPF inválido" and back to it.
    void edtCPFExit();

    platform::db::Query qryCondutores;
    platform::ui::DbEdit* edtCodigo = nullptr;
    platform::ui::DbEdit* edtCPF = nullptr;
    platform::ui::DbEdit* edtNome = nullptr;
    QPlainTextEdit* mmoAjuda = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void abre(int id);
    platform::db::Connection& m_conn;
};

} // namespace kiv::invoicing::mdfe::ui
