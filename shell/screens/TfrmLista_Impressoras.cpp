/*
 * Shows printer names in a list and lets the user take one or none. Each showing refills the list
 * with no row current, OK or a double click closes it, and the caller then reads `impressora`,
 * which looks at the list's own selection. Cancelling clears that selection, so an empty name
 * stands for no choice whichever way the window closed.
 */
#include "shell/screens/TfrmLista_Impressoras.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

namespace kiv::shell {

TfrmLista_Impressoras::TfrmLista_Impressoras(QWidget* parent, std::function<QStringList()> impressoras)
    : BaseWindow(parent), m_impressoras(std::move(impressoras))
{
    // An empty function would throw when called in `FormShow`, so the system's printers are the
    // default.
    if (!m_impressoras)
        m_impressoras = [] { return QPrinterInfo::availablePrinterNames(); };
    setObjectName(QStringLiteral("frmLista_Impressoras"));
    setWindowTitle(QStringLiteral("Lista Impressoras"));
    resize(329, 224);

    auto* layout = new QVBoxLayout(this);
    lst1 = new QListWidget(this);
    lst1->setObjectName(QStringLiteral("lst1"));
    layout->addWidget(lst1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancela = new QPushButton(QStringLiteral("Cancela"), this);
    btnCancela->setObjectName(QStringLiteral("btnCancela"));
    botoes->addWidget(btnOK);
    botoes->addWidget(btnCancela);
    layout->addLayout(botoes);

    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancela, &QPushButton::clicked, this, [this] { btnCancelaClick(); });
    connect(lst1, &QListWidget::itemDoubleClicked, this, [this] { btnOKClick(); });
}

void TfrmLista_Impressoras::showEvent(QShowEvent* event)
{
    // Filled before the base class handles the event, so the window does not appear with the old
    // list.
    FormShow();
    BaseWindow::showEvent(event);
}

void TfrmLista_Impressoras::FormShow()
{
    lst1->clear();
    lst1->addItems(m_impressoras());
    // Nothing is preselected: OK without picking a row yields an empty name, not the first
    // printer.
    lst1->setCurrentRow(-1);
}

void TfrmLista_Impressoras::btnOKClick()
{
    setModalResult(platform::ui::ModalResult::Ok);
}

void TfrmLista_Impressoras::btnCancelaClick()
{
    // Without this the row picked before cancelling would still be returned by `impressora`.
    lst1->setCurrentRow(-1);
    lst1->clearSelection();
    setModalResult(platform::ui::ModalResult::Cancel);
}

QString TfrmLista_Impressoras::impressora() const
{
    const int row = lst1->currentRow();
    // The current row and the selected row can differ: Ctrl+click can deselect a row that stays
    // current, and that counts as no choice. The test for a negative row comes first because
    // `item(-1)` is null.
    if (row < 0 || !lst1->item(row)->isSelected())
        return {};
    return lst1->item(row)->text();
}

} // namespace kiv::shell
