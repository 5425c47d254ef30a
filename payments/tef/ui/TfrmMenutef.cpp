/*
 * Lets the operator pick one entry of a list and ends with accepted, rejected or the separate
 * "back" result. The chosen index is read from ItemSelecionado after the dialog closes. With
 * UsaTeclasDeAtalho set, a digit typed in the list can choose and confirm in one step: eventFilter
 * notes the digit, the list's own keyboard search moves the row, and selecaoMudou accepts.
 */
#include "payments/tef/ui/TfrmMenutef.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kiv::payments::tef::ui {

TfrmMenutef::TfrmMenutef(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMenutef"));
    setWindowTitle(QStringLiteral("Menu TEF"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowStaysOnTopHint);
    resize(775, 469);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    pnlTitulo = new QLabel(this);
    pnlTitulo->setObjectName(QStringLiteral("pnlTitulo"));
    pnlTitulo->setFixedHeight(50);
    pnlTitulo->setAlignment(Qt::AlignCenter);
    pnlTitulo->setFrameShape(QFrame::Panel);
    QFont ft = pnlTitulo->font();
    ft.setPixelSize(19);
    ft.setBold(true);
    pnlTitulo->setFont(ft);
    lay->addWidget(pnlTitulo);
    lstOpcoes = new QListWidget(this);
    lstOpcoes->setObjectName(QStringLiteral("lstOpcoes"));
    QFont fl = lstOpcoes->font();
    fl.setFamily(QStringLiteral("Sans Serif"));
    fl.setPixelSize(19);
    fl.setBold(true);
    lstOpcoes->setFont(fl);
    lstOpcoes->setStyleSheet(QStringLiteral("QListWidget::item { height: 24px; }"));
    lstOpcoes->installEventFilter(this);
    lay->addWidget(lstOpcoes, 1);
    auto* rodape = new QWidget(this);
    rodape->setFixedHeight(50);
    auto* lb = new QHBoxLayout(rodape);
    btnOK = new QPushButton(QStringLiteral("&OK"), rodape);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancelar"), rodape);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnVoltar = new QPushButton(QStringLiteral("Voltar"), rodape);
    btnVoltar->setObjectName(QStringLiteral("btnVoltar"));
    lb->addStretch();
    lb->addWidget(btnVoltar);
    lb->addWidget(btnCancel);
    lb->addWidget(btnOK);
    lay->addWidget(rodape);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnVoltar, &QPushButton::clicked, this, [this] { done(kResultadoVoltar); });
    // The row signal also fires for arrow keys, so selecaoMudou relies on the digit flag to tell a
    // shortcut from plain movement.
    connect(lstOpcoes, &QListWidget::currentRowChanged, this, [this] { selecaoMudou(); });
    connect(lstOpcoes, &QListWidget::itemClicked, this, [this] { selecaoMudou(); });
}

QString TfrmMenutef::Titulo() const
{
    return pnlTitulo->text();
}

void TfrmMenutef::setTitulo(const QString& t)
{
    pnlTitulo->setText(t);
}

QStringList TfrmMenutef::Opcoes() const
{
    QStringList r;
    for (int i = 0; i < lstOpcoes->count(); ++i)
        r << lstOpcoes->item(i)->text();
    return r;
}

void TfrmMenutef::setOpcoes(const QStringList& opcoes)
{
    // Clearing and filling can change the current row. Blocked signals keep that from being taken
    // for the operator's choice.
    const QSignalBlocker b(lstOpcoes);
    lstOpcoes->clear();
    lstOpcoes->addItems(opcoes);
}

int TfrmMenutef::ItemSelecionado() const
{
    // -1 when no row is current, for instance in an empty list.
    return lstOpcoes->currentRow();
}

void TfrmMenutef::setItemSelecionado(int i)
{
    // A row set by code must not reach selecaoMudou, which could close the window.
    const QSignalBlocker b(lstOpcoes);
    lstOpcoes->setCurrentRow(i);
}

void TfrmMenutef::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    lstOpcoes->setFocus();
    if (lstOpcoes->count() > 0)
        setItemSelecionado(0);
    // Each showing starts without a pending digit, so one typed earlier cannot confirm the next
    // row change.
    FNumeroPressionado = false;
}

bool TfrmMenutef::eventFilter(QObject* o, QEvent* e)
{
    if (o == lstOpcoes && e->type() == QEvent::KeyPress) {
        const QString t = static_cast<QKeyEvent*>(e)->text();
        // Rewritten on each key press in the list: "3" sets it, while an arrow key, which has no
        // text, clears it. The filter runs before the list handles the key, so the flag is current
        // when the row signal arrives.
        FNumeroPressionado = t.size() == 1 && t.at(0) >= QLatin1Char('0') && t.at(0) <= QLatin1Char('9');
    }
    // The key must still reach the list, whose search turns "3" into a move to an entry beginning
    // with "3".
    return QDialog::eventFilter(o, e);
}

void TfrmMenutef::selecaoMudou()
{
    // Without shortcuts a digit just moves the row, and the operator confirms with OK.
    if (UsaTeclasDeAtalho && FNumeroPressionado)
        accept();
}

} // namespace kiv::payments::tef::ui
