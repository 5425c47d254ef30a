// "Consulta da Os": the 50 latest service orders with their service invoice.
#pragma once

#include "platform/ui/BaseWindow.h"
#include "services/os/ImportaPedidoOS.h"
#include "services/ui/DialogosOS.h"

#include <optional>

class QPushButton;
class QTableWidget;

namespace kiv::services::ui {

class TfrmConsulta_Os : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmConsulta_Os(ContextoOS contexto, QWidget* parent = nullptr);

    void FormShow();
    void btn2Click();
    void btn4Click();
    [[nodiscard]] std::optional<int> selecionada() const;

    QTableWidget* dbgrd1 = nullptr;
    QPushButton* btn2 = nullptr;
    QPushButton* btn4 = nullptr;

protected:
    void onShow() override { FormShow(); }
    bool onKeyDown(QKeyEvent& event) override;

private:
    void buildUi();
    ContextoOS m_contexto;
    QList<os::LinhaConsultaOS> m_linhas;
};

} // namespace kiv::services::ui
