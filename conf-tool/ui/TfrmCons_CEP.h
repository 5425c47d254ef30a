// The postal-code look-up of the company settings; the caller reads the current row of qryCEP.
#pragma once

#include "platform/ui/BaseWindow.h"

class QComboBox;
class QPushButton;

namespace kiv::platform::ui {
class DbGrid;
class Edit;
}

namespace kiv::conf_tool::ui {

struct ContextoConf;

class TfrmCons_CEP : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmCons_CEP(ContextoConf& contexto, QWidget* parent = nullptr);

    void btnPesquisarClick();
    void btnSelecionarClick();

    QComboBox* cbbUf = nullptr;
    platform::ui::Edit* edtCidade = nullptr;
    platform::ui::Edit* edtEndereco = nullptr;
    QPushButton* btnPesquisar = nullptr;
    QPushButton* btnSelecionar = nullptr;
    QPushButton* btnCancelar = nullptr;
    platform::ui::DbGrid* dbgrd1 = nullptr;

private:
    ContextoConf& m_ctx;
};

} // namespace kiv::conf_tool::ui
