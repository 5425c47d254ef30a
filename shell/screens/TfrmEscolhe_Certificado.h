// Picks one certificate of the workstation's list for the caller.
#pragma once

#include "platform/ui/BaseWindow.h"
#include "platform/ui/DataSource.h"

class QPushButton;

namespace kiv::platform::db {
class MemDataset;
}
namespace kiv::platform::ui {
class DbGrid;
}

namespace kiv::shell {

class TfrmEscolhe_Certificado : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmEscolhe_Certificado(platform::db::MemDataset& cdsCertificados, QWidget* parent = nullptr);

    void FormShow();
    void btnSelecionarClick();
    void btnFecharClick();   // closes the list too: the caller then finds no certificate

    platform::ui::DbGrid* dbgrd1 = nullptr;
    QPushButton* btnSelecionar = nullptr;
    QPushButton* btnFechar = nullptr;

protected:
    void onShow() override { FormShow(); }

private:
    platform::db::MemDataset& m_cds;
    platform::ui::DataSource m_ds;
};

} // namespace kiv::shell
