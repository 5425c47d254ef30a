/*
 * Lays out a small fixed form in which a regime list sits above a button and a free-text box, all
 * built once in the constructor and owned by the window.
 */
#include "conf-tool/ui/TfrmAjustes_Tributarios.h"

#include <QComboBox>
#include <QFormLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kiv::conf_tool::ui {

TfrmAjustes_Tributarios::TfrmAjustes_Tributarios(QWidget* parent) : BaseWindow(parent)
{
    setObjectName(QStringLiteral("frmAjustes_Tributarios"));
    setWindowTitle(QStringLiteral("Ajustes Tributários"));
    cbbRegime = new QComboBox(this);
    cbbRegime->setObjectName(QStringLiteral("cbbRegime"));
    cbbRegime->addItems({QStringLiteral("Simples"), QStringLiteral("Normal")});
    // No click handler is connected, so pressing the button changes nothing, either here or in the
    // memo.
    btnAlterar = new QPushButton(QStringLiteral("Alterar tributos"), this);
    btnAlterar->setObjectName(QStringLiteral("btnAlterar"));
    mmo1 = new QPlainTextEdit(this);
    mmo1->setObjectName(QStringLiteral("mmo1"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Regime"), cbbRegime);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(form);
    // The stretch factors 0 and 1 give all spare height to the memo when the window grows.
    lay->addWidget(btnAlterar, 0, Qt::AlignLeft);
    lay->addWidget(mmo1, 1);
    resize(420, 320);
}

} // namespace kiv::conf_tool::ui
