// "Imprimir OS": the customer or internal copy of the order shown, with its options.
#pragma once

#include "platform/ui/BaseWindow.h"
#include "services/ui/DialogosOS.h"

#include <functional>

class QComboBox;
class QPushButton;

namespace kiv::platform::report {
class Report;
}

namespace kiv::services::ui {

class TfrmReimprime_OS : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmReimprime_OS(ContextoOS contexto, QWidget* parent = nullptr);

    // The order to print; `editando`: the order screen is editing it (then nothing is printed).
    void abre(int idOs, bool editando);
    void FormShow();
    void btn2Click();
    void btn1Click();

    QComboBox* cbb1 = nullptr;
    QComboBox* cbb2 = nullptr;
    QComboBox* cbb3 = nullptr;
    QComboBox* cbbMostraDesconto = nullptr;
    QComboBox* cbbMostrarChecklist = nullptr;
    QComboBox* cbbMostraOBS = nullptr;
    QComboBox* cbbMostraLaudo = nullptr;
    QPushButton* btn2 = nullptr;
    QPushButton* btn1 = nullptr;
    // Shows the prepared report; the preview when empty (tests export it instead).
    std::function<void(platform::report::Report&)> mostraRelatorio;

private:
    void buildUi();
    ContextoOS m_contexto;
    int m_idOs = 0;
    bool m_editando = false;
};

// The preview of a report over `pai`.
void mostraPrevia(platform::report::Report& r, QWidget* pai);

} // namespace kiv::services::ui
