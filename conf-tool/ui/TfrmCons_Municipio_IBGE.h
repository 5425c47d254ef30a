// The IBGE municipality look-up of the company settings: the municipalities of the chosen state; the caller
// reads the current row of qryMunicipio_IBGE and the state's code.
#pragma once

#include "platform/db/Query.h"
#include "platform/ui/BaseWindow.h"

class QPushButton;

namespace kiv::platform::ui {
class DataSource;
class DbGrid;
class DbLookupComboBox;
class Edit;
}

namespace kiv::conf_tool::ui {

struct ContextoConf;

class TfrmCons_Municipio_IBGE : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmCons_Municipio_IBGE(ContextoConf& contexto, QWidget* parent = nullptr);

    void FormShow();
    void cbbUFChange();
    void btnPesquisarClick();

    // The chosen state's IBGE code (`uf_ibge`.`codigo`).
    [[nodiscard]] QString codigoUf() const;

    platform::ui::DbLookupComboBox* cbbUF = nullptr;
    platform::ui::Edit* edtCidade = nullptr;
    QPushButton* btnPesquisar = nullptr;
    QPushButton* btnSelecionar = nullptr;
    QPushButton* btnCancelar = nullptr;
    platform::ui::DbGrid* dbgrd1 = nullptr;
    platform::db::Query qryUF;

protected:
    void onShow() override { FormShow(); }

private:
    ContextoConf& m_ctx;
    platform::ui::DataSource* m_dsUF = nullptr;
};

} // namespace kiv::conf_tool::ui
