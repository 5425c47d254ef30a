// The look the register and look-up windows share.
#pragma once

#include <QString>

namespace kiv::shell::ui {

// Builds one Qt style sheet for a whole dialog; set on the window, as montaMolduraConsulta does,
// its rules reach the child widgets too. A later rule wins over an earlier one of equal weight, so
// the order of the strings matters.
inline QString estiloConsulta()
{
    // The bold set on QGroupBox would otherwise pass to the labels and fields inside it, hence the
    // rule that puts them back to normal. The 10px top margin leaves room for the title, which is
    // drawn in the margin. A button gets the filled blue look through its dynamic property
    // `principal`; changed after the style is applied, it needs a repolish to show.
    return QStringLiteral(
        "QDialog { background: #f5f6f8; }"
        "QGroupBox { font-weight: bold; color: #3e4c59; border: 1px solid #d5dbe3; border-radius: 4px;"
        "  margin-top: 10px; padding: 14px 10px 8px 10px; background: #ffffff; }"
        "QGroupBox::title { subcontrol-origin: margin; left: 10px; padding: 0 4px; }"
        "QGroupBox QLabel, QGroupBox QRadioButton, QGroupBox QComboBox, QGroupBox QLineEdit { font-weight: normal; }"
        "QLabel { color: #52606d; }"
        "QLineEdit { padding: 3px 5px; border: 1px solid #b9c2cd; border-radius: 3px; background: #ffffff; }"
        "QLineEdit:focus { border-color: #1e6fb8; }"
        "QPushButton { background: #ffffff; color: #1f2933; border: 1px solid #b9c2cd; border-radius: 4px;"
        "  padding: 6px 16px; min-width: 70px; }"
        "QPushButton:hover { border-color: #1e6fb8; }"
        "QPushButton:pressed { background: #dde5ee; }"
        "QPushButton:disabled { color: #9aa5b1; }"
        "QPushButton[principal=\"true\"] { background: #1e6fb8; color: #ffffff; border-color: #1e6fb8; font-weight: bold; }"
        "QPushButton[principal=\"true\"]:hover { background: #185d9b; }"
        "QHeaderView::section { background: #eef1f5; color: #3e4c59; padding: 4px 6px; border: none;"
        "  border-right: 1px solid #d5dbe3; border-bottom: 1px solid #d5dbe3; font-weight: bold; }"
        "QTableView { border: 1px solid #d5dbe3; gridline-color: #e4e8ee; alternate-background-color: #f7f9fb;"
        "  selection-background-color: #1e6fb8; selection-color: #ffffff; background: #ffffff; }");
}

} // namespace kiv::shell::ui
