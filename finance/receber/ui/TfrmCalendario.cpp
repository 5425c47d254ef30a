/*
 * Lets the user pick a date in a modal calendar. Each showing starts again from the supplied
 * current date, the buttons set the modal result, and seleciona_data turns that result into a date
 * or a null date. The window can be reused, as no choice is carried from one showing to the next.
 */
#include "finance/receber/ui/TfrmCalendario.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kiv::finance::receber::ui {

TfrmCalendario::TfrmCalendario(std::function<QDate()> hoje, QWidget* parent) : BaseWindow(parent), m_hoje(std::move(hoje))
{
    setObjectName(QStringLiteral("frmCalendario"));
    setWindowTitle(QStringLiteral("Calendário"));
    auto* v = new QVBoxLayout(this);
    mcCalendario = new QCalendarWidget(this);
    mcCalendario->setObjectName(QStringLiteral("mcCalendario"));
    v->addWidget(mcCalendario, 1);
    auto* h = new QHBoxLayout;
    h->addStretch(1);
    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    h->addWidget(btnOk);
    h->addWidget(btnCancelar);
    v->addLayout(h);
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    setCancelButton(btnCancelar);
}

void TfrmCalendario::onShow()
{
    // Replaces the date selected last time, so pressing OK straight away gives today's date.
    mcCalendario->setSelectedDate(m_hoje ? m_hoje() : QDate::currentDate());
}

void TfrmCalendario::btnOkClick() { setModalResult(platform::ui::ModalResult::Ok); }

void TfrmCalendario::btnCancelarClick() { setModalResult(platform::ui::ModalResult::Cancel); }

QDate seleciona_data(TfrmCalendario& calendario)
{
    // The calendar always has some date selected, so the modal result is what separates a choice
    // from a cancelled dialog.
    if (calendario.showModal() != platform::ui::ModalResult::Ok)
        return {};
    // Read after the modal loop has ended; the window is hidden at most, and its calendar still
    // holds the selection.
    return calendario.mcCalendario->selectedDate();
}

} // namespace kiv::finance::receber::ui
