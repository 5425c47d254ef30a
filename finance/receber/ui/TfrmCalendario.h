// The calendar dialog the date buttons open.
#pragma once

#include "platform/ui/BaseWindow.h"

#include <QCalendarWidget>
#include <QDate>
#include <QPushButton>
#include <functional>

namespace kiv::finance::receber::ui {

class TfrmCalendario : public platform::ui::BaseWindow {
    Q_OBJECT
public:
    // `hoje`: the date each showing starts from; the workstation's clock when empty.
    explicit TfrmCalendario(std::function<QDate()> hoje = {}, QWidget* parent = nullptr);

    void btnOkClick();
    void btnCancelarClick();

    QCalendarWidget* mcCalendario = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancelar = nullptr;

protected:
    void onShow() override;

private:
    std::function<QDate()> m_hoje;
};

// Shows the calendar modally: the date chosen with "OK", else a null date.
[[nodiscard]] QDate seleciona_data(TfrmCalendario& calendario);

} // namespace kiv::finance::receber::ui
