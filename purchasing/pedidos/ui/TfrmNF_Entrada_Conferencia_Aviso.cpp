/*
 * Shows a large warning message with a single OK button that accepts the dialog. Its title bar has
 * no close button, and the message rather than the button takes the focus at each showing.
 */
#include "purchasing/pedidos/ui/TfrmNF_Entrada_Conferencia_Aviso.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kiv::purchasing::pedidos::ui {

TfrmNF_Entrada_Conferencia_Aviso::TfrmNF_Entrada_Conferencia_Aviso(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) // a title but no window buttons
{
    setObjectName(QStringLiteral("TfrmNF_Entrada_Conferencia_Aviso"));
    setWindowTitle(QStringLiteral("Aviso"));
    auto* l = new QVBoxLayout(this);
    pnlAviso = new QLabel(QStringLiteral("Produto não encontrado !!!"));
    pnlAviso->setObjectName(QStringLiteral("pnlAviso"));
    pnlAviso->setAlignment(Qt::AlignCenter);
    pnlAviso->setFrameShape(QFrame::Panel);
    pnlAviso->setMinimumSize(420, 90);
    pnlAviso->setFocusPolicy(Qt::StrongFocus); // the reader's Enter lands here and presses "OK"
    QFont fonte = pnlAviso->font();
    fonte.setPointSize(20);
    fonte.setBold(true);
    pnlAviso->setFont(fonte);
    l->addWidget(pnlAviso, 1);
    auto* botoes = new QHBoxLayout;
    btnOK = new QPushButton(QStringLiteral("OK"));
    btnOK->setObjectName(QStringLiteral("btnOK"));
    // A label does nothing with Enter, so the key goes up to the dialog, which clicks its default
    // button.
    btnOK->setDefault(true);
    botoes->addStretch();
    botoes->addWidget(btnOK);
    botoes->addStretch();
    l->addLayout(botoes);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmNF_Entrada_Conferencia_Aviso::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Repeated at every showing, because the previous one may have left the focus on the button.
    pnlAviso->setFocus();
}

} // namespace kiv::purchasing::pedidos::ui
