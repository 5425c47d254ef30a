// The technician register over its qryTecnicos: name, address with its postal code, phones,
// CPF, service commission table, e-mail, dates, notes and active flag.
#pragma once

#include "platform/db/Query.h"
#include "shell/ui/TfrmCad_Modelo.h"

class QPushButton;
class QTabWidget;

namespace kiv::platform::ui {
class DbComboBox;
class DbDateEdit;
class DbEdit;
class DbLookupComboBox;
class DbMemo;
}

namespace kiv::services::ui {

class TfrmCad_Tecnicos : public shell::ui::TfrmCad_Modelo {
    Q_OBJECT
public:
    explicit TfrmCad_Tecnicos(shell::ui::CadastroContext context, QWidget* parent = nullptr);
    ~TfrmCad_Tecnicos() override;

    void FormShow() override;
    void btnNovoClick() override;
    void btnModificarClick() override;
    void edtPesquisaChange() override;

    void btnCepDadosPessoaisClick();
    void dbedtCEPExit();
    void dbedtCPFExit();
    void btnTabComissaoClick();

    QTabWidget* pgcTecnico = nullptr;
    QWidget* tsDadosPessoais = nullptr;
    QWidget* tsObservacoes = nullptr;
    platform::ui::DbEdit* dbedtNOME = nullptr;
    platform::ui::DbEdit* dbedtCEP = nullptr;
    platform::ui::DbEdit* dbedtENDERECO = nullptr;
    platform::ui::DbEdit* dbedtNUMERO = nullptr;
    platform::ui::DbEdit* dbedtCOMPLEMENTO = nullptr;
    platform::ui::DbEdit* dbedtBAIRRO = nullptr;
    platform::ui::DbEdit* dbedtCIDADE = nullptr;
    platform::ui::DbComboBox* dbcbbUF = nullptr;
    platform::ui::DbEdit* dbedtTELEFONE = nullptr;
    platform::ui::DbEdit* dbedtCELULAR = nullptr;
    platform::ui::DbEdit* dbedtCPF = nullptr;
    platform::ui::DbLookupComboBox* dblkcbbTabComissao = nullptr;
    platform::ui::DbEdit* dbedtEMAIL = nullptr;
    platform::ui::DbDateEdit* dbdtADMISSAO = nullptr;
    platform::ui::DbEdit* dbedtANIVERSARIO = nullptr;
    platform::ui::DbEdit* dbedtDATA_CADASTRO = nullptr;
    platform::ui::DbComboBox* dbcbbATIVO = nullptr;
    platform::ui::DbMemo* dbmmoOBSERVACAO = nullptr;
    QPushButton* btnCepDadosPessoais = nullptr;
    QPushButton* btnTabComissao = nullptr;
    // The technicians.
    platform::db::Query qryTecnicos;

private:
    void buildUi();
    [[nodiscard]] bool editando() const;
    void mascaras();
};

} // namespace kiv::services::ui
