#include "shell/screens/TfrmPrincipal.h"

#include "shell/Globals.h"

#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QVBoxLayout>

namespace kiv::shell {

TfrmPrincipal::TfrmPrincipal(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmPrincipal"));
    buildUi();
}

void TfrmPrincipal::buildUi()
{
    setWindowTitle(QStringLiteral("KIV"));
    resize(1280, 760);
    menuBar()->setObjectName(QStringLiteral("mm1"));

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("pnlFundo"));
    central->setStyleSheet(QStringLiteral("#pnlFundo { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
                                          " stop:0 #f4f6f9, stop:1 #dde3ea); }"));
    auto* layout = new QVBoxLayout(central);
    auto* marca = new QLabel(QStringLiteral("KIV"), central);
    marca->setObjectName(QStringLiteral("lblMarca"));
    marca->setAlignment(Qt::AlignCenter);
    marca->setStyleSheet(QStringLiteral("color: #9aa7b5; font-size: 96px; font-weight: 300; letter-spacing: 12px;"));
    layout->addStretch();
    layout->addWidget(marca);
    layout->addStretch();
    setCentralWidget(central);

    m_panelUsuario = new QLabel(QStringLiteral("Usuário: "), this);
    m_panelVersao = new QLabel(QStringLiteral("Versão ") + globals().versao, this);
    statusBar()->addWidget(m_panelUsuario, 1);
    statusBar()->addPermanentWidget(m_panelVersao);
}

void TfrmPrincipal::setUsuario(const QString& text)
{
    m_panelUsuario->setText(text);
}

} // namespace kiv::shell
