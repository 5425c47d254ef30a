// "Marketplace": the price calculator the product register opens with the product's cost.
#pragma once

#include "platform/ui/BaseWindow.h"
#include "reports/Marketplace.h"
#include "shell/ui/TfrmCad_Modelo.h"

class QLineEdit;
class QPushButton;

namespace kiv::shell::ui {
class TfrmLoading;
}

namespace kiv::reports::ui {

class TfrmMarketplace : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmMarketplace(shell::ui::CadastroContext ctx, QString pastaPrograma = {}, shell::ui::TfrmLoading* loading = nullptr,
                             QWidget* parent = nullptr);
    ~TfrmMarketplace() override;

    // The field's numeric value is the index, so c must be below kCamposMarketplace.
    [[nodiscard]] QLineEdit* edit(CampoMarketplace c) const { return m_edits[static_cast<int>(c)]; }
    // Leaving an input edit.
    void sai(CampoMarketplace c);

    QPushButton* btnFechar = nullptr;

protected:
    void onShow() override;

private:
    void mostra();
    shell::ui::CadastroContext m_ctx;
    // The texts being calculated, in the same index order as m_edits; onShow and sai fill them,
    // mostra shows them.
    CalculoMarketplace m_calculo;
    // Filled once by the constructor; the edits are children of the window, so Qt deletes them.
    QLineEdit* m_edits[kCamposMarketplace] = {};
};

} // namespace kiv::reports::ui
