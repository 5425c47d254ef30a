// "OS Pesquisa": service orders found by number, linked order numbers or plate.
#pragma once

#include "platform/ui/BaseWindow.h"
#include "services/os/ImportaPedidoOS.h"
#include "services/ui/DialogosOS.h"

#include <optional>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kiv::services::ui {

class TfrmOS_Pesquisa : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    explicit TfrmOS_Pesquisa(ContextoOS contexto, QWidget* parent = nullptr);

    void FormShow();
    void btnOS_PesquisaClick();
    void btn3Click();
    void btn2Click();
    // The order of the grid's current row.
    [[nodiscard]] std::optional<int> selecionada() const;

    QLineEdit* edt1 = nullptr;
    QLineEdit* edt2 = nullptr;
    QLineEdit* edt3 = nullptr;
    QLineEdit* edt4 = nullptr;
    QPushButton* btnOS_Pesquisa = nullptr;
    QTableWidget* dbgrd1 = nullptr;
    QPushButton* btn3 = nullptr;
    QPushButton* btn2 = nullptr;

protected:
    void onShow() override { FormShow(); }

private:
    void buildUi();
    ContextoOS m_contexto;
    QList<os::LinhaPesquisaOS> m_linhas;
};

} // namespace kiv::services::ui
