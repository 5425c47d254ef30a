// "Lista CST e NCM": the products with their tax situation code, NCM and cClassTrib, average cost
// and stock of their active stock rows, optionally of one code, in the order chosen.
#pragma once

#include "platform/db/Query.h"
#include "platform/ui/BaseWindow.h"

#include <functional>

class QComboBox;
class QPushButton;

namespace kiv::platform::report {
class Report;
}

namespace kiv::platform::ui {
class DialogService;
}

namespace kiv::shell {
class Tdmgeral;
}

namespace kiv::shell::ui {
class TfrmLoading;
}

namespace kiv::registers::ui {

class TfrmLista_CST_NCM : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    // `pastaSistema`: the program folder the templates are found under.
    // `loading`: the busy overlay shown while the report is prepared (none: no overlay).
    TfrmLista_CST_NCM(shell::Tdmgeral& dmgeral, QString pastaSistema, shell::ui::TfrmLoading* loading = nullptr,
                      QWidget* parent = nullptr);
    ~TfrmLista_CST_NCM() override;

    // Shows the prepared report; the preview window by default, tests look at it instead.
    std::function<void(platform::report::Report& report)> mostraRelatorio;

    void FormShow();
    void btnVisualizarClick();
    void btnCancelarClick();

    QComboBox* cbxCST = nullptr;
    QComboBox* cbxOrdem = nullptr;
    QPushButton* btnVisualizar = nullptr;
    QPushButton* btnCancelar = nullptr;
    // The report's rows, seen by the template as "frxDBRel_Tabelas".
    platform::db::Query qryRelatorio;

protected:
    void onShow() override { FormShow(); }
    bool onKeyDown(QKeyEvent& event) override;

private:
    shell::Tdmgeral& m_dmgeral;
    QString m_pastaSistema;
    shell::ui::TfrmLoading* m_loading = nullptr;
};

} // namespace kiv::registers::ui
