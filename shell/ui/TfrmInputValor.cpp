#include "shell/ui/TfrmInputValor.h"

#include "platform/ui/Controls.h"
#include "shell/ui/TpxEdit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kiv::shell::ui {

TfrmInputValor::TfrmInputValor(QWidget* parent) : BaseWindow(parent)
{
    buildUi();
    // The enter-as-tab component of the window.
    setEnterAsTab(true);
}

void TfrmInputValor::buildUi()
{
    setObjectName(QStringLiteral("frmInputValor"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(217, 113);
    setFont(platform::ui::uiFont(QStringLiteral("Tahoma"), 13));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(8);

    texto = new QLabel(this);
    texto->setObjectName(QStringLiteral("texto"));
    texto->setWordWrap(true);
    layout->addWidget(texto);

    pxedtValor = new TpxEdit(this);
    pxedtValor->setObjectName(QStringLiteral("pxedtValor"));
    pxedtValor->setFixedWidth(129);
    pxedtValor->setMinimumHeight(26);
    layout->addWidget(pxedtValor, 0, Qt::AlignLeft);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    btn2 = new QPushButton(QStringLiteral("Confirmar"), this);
    btn2->setObjectName(QStringLiteral("btn2"));
    btn3 = new QPushButton(QStringLiteral("Cancela"), this);
    btn3->setObjectName(QStringLiteral("btn3"));
    buttons->addStretch(1);
    buttons->addWidget(btn2);
    buttons->addWidget(btn3);
    layout->addLayout(buttons);

    connect(btn2, &QPushButton::clicked, this, [this] { btn2Click(); });
    connect(btn3, &QPushButton::clicked, this, [this] { btn3Click(); });
}

void TfrmInputValor::setEditWidth(int width)
{
    pxedtValor->setFixedWidth(width);
    setFixedWidth(width > 170 ? width + 32 : 233);
}

void TfrmInputValor::FormShow()
{
    pxedtValor->clear();
    pxedtValor->setFocus();
}

void TfrmInputValor::btn2Click()
{
    setModalResult(platform::ui::ModalResult::Ok);
}

void TfrmInputValor::btn3Click()
{
    pxedtValor->clear();
    setModalResult(platform::ui::ModalResult::Cancel);
}

} // namespace kiv::shell::ui
