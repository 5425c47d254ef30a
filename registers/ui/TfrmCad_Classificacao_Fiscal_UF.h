// The per-state window of a fiscal classification: edits the register's current row of
// `classificacao_fiscal_uf` (its ICMS-ST margins) in place.
#pragma once

#include "platform/ui/BaseWindow.h"

class QPushButton;

namespace kiv::platform::db {
class Dataset;
}

namespace kiv::platform::ui {
class DataSource;
class DbEdit;
}

namespace kiv::registers::ui {

class TfrmCad_Classificacao_Fiscal_UF final : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmCad_Classificacao_Fiscal_UF(platform::db::Dataset& linhas, QWidget* parent = nullptr);

    void FormShow();
    // Puts the row into edit if it is not, posts it and closes.
    void btnGravarClick();

    platform::ui::DataSource* dsUF = nullptr;
    platform::ui::DbEdit* edtUF = nullptr;
    platform::ui::DbEdit* edt12 = nullptr;
    platform::ui::DbEdit* edt7 = nullptr;
    platform::ui::DbEdit* edt4 = nullptr;
    platform::ui::DbEdit* edtOriginal = nullptr;
    platform::ui::DbEdit* edtSimples = nullptr;
    QPushButton* btnGravar = nullptr;

protected:
    void onShow() override { FormShow(); }
    void onClose(platform::ui::CloseAction& action) override;

private:
    platform::db::Dataset& m_linhas;
};

} // namespace kiv::registers::ui
