// The IBGE municipalities of one UF, for a city name the code look-up did not find.
#pragma once

#include "platform/ui/BaseWindow.h"
#include "platform/ui/DataSource.h"

class QComboBox;
class QPushButton;

namespace kiv::platform::ui {
class DbGrid;
class Edit;
}

namespace kiv::shell {
class Tdmgeral;
}

namespace kiv::shell::ui {

class TfrmConsulta_Municipio_Ibge : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmConsulta_Municipio_Ibge(Tdmgeral& dmgeral, QWidget* parent = nullptr);

    // What the code look-up does: the UF chosen in the list, the name in "Cidade", the list
    // filtered to the UF, shown modally; true when the user selected a row.
    [[nodiscard]] bool consulta(int id_uf_ibge, const QString& municipio);

    void FormShow();
    void cbbUfChange();
    void btnPesquisarClick();
    void btnSelecionarClick();
    void btnCancelarClick();

    QComboBox* cbbUf = nullptr;
    platform::ui::Edit* edtCidade = nullptr;
    QPushButton* btnPesquisar = nullptr;
    QPushButton* btnSelecionar = nullptr;
    QPushButton* btnCancelar = nullptr;
    platform::ui::DbGrid* dbgrd1 = nullptr;
    platform::ui::DataSource* dsMunicipio = nullptr;

protected:
    void onShow() override { FormShow(); }

private:
    void carregaUfs();

    Tdmgeral& m_dmgeral;
    bool m_carregando = false;
};

} // namespace kiv::shell::ui
