/*
 * Builds a fixed-size alert window in code and reports its outcome as a modal result. The
 * constructor creates the widgets once, and the public members let a caller set the message and
 * hide the acknowledgement box. Showing the window clears the tick and puts the focus on the
 * button.
 */
#include "shell/ui/TfrmAlerta.h"

#include "platform/ui/Controls.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QPainter>
#include <QVBoxLayout>

namespace kiv::shell::ui {

using platform::ui::uiFont;

namespace {
// The button's picture: a white tick drawn to suit the blue button.
QIcon checkIcon()
{
    QPixmap pm(18, 18);
    // A new pixmap has undefined contents, so it is cleared before the tick is painted on it.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(3.5, 9.5), QPointF(7.5, 13.5), QPointF(14.5, 4.5)}));
    return QIcon(pm);
}
} // namespace

TfrmAlerta::TfrmAlerta(QWidget* parent) : BaseWindow(parent)
{
    buildUi();
    setKeyPreview(true);
}

void TfrmAlerta::buildUi()
{
    // The object names set here are the selectors of the style sheet; renaming one drops its
    // styling.
    setObjectName(QStringLiteral("frmAlerta"));
    setWindowTitle(QStringLiteral("Alerta"));
    // CustomizeWindowHint turns off the default title-bar buttons and only the title is asked
    // back, so the caption offers no close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(473, 215);
    setStyleSheet(QStringLiteral(
        "#frmAlerta { background: #ffffff; }"
        "#mmo1 { background: #ffffff; color: #1f2933; border: none; }"
        "#pnl1 { background: #f2f4f7; border-top: 1px solid #d9dee5; }"
        "#btn2 { background: #1e6fb8; color: #ffffff; border: none; border-radius: 4px; font-weight: bold; }"
        "#btn2:hover { background: #185d9b; }"
        "#btn2:pressed { background: #134a7c; }"
        "#chk1 { color: #1f2933; }"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    mmo1 = new QPlainTextEdit(this);
    mmo1->setObjectName(QStringLiteral("mmo1"));
    mmo1->setReadOnly(true);
    mmo1->setFrameShape(QFrame::NoFrame);
    mmo1->setFocusPolicy(Qt::NoFocus);
    mmo1->setFont(uiFont(QStringLiteral("Tahoma"), 19));
    mmo1->setTextInteractionFlags(Qt::TextSelectableByMouse);
    mmo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* memoBox = new QVBoxLayout;
    memoBox->setContentsMargins(10, 10, 10, 10);
    memoBox->addWidget(mmo1);
    // The stretch gives the memo the height the bar leaves: 215 - 61 = 154, less the two 10-pixel
    // margins, 134 pixels.
    layout->addLayout(memoBox, 1);

    pnl1 = new QFrame(this);
    pnl1->setObjectName(QStringLiteral("pnl1"));
    pnl1->setFixedHeight(61);
    auto* bar = new QHBoxLayout(pnl1);
    bar->setContentsMargins(14, 10, 14, 10);
    chk1 = new QCheckBox(QStringLiteral("Li e estou ciente"), pnl1);
    chk1->setObjectName(QStringLiteral("chk1"));
    chk1->setFont(uiFont(QStringLiteral("Tahoma"), 16));
    // Neither the box nor the memo takes focus; both still answer to the mouse.
    chk1->setFocusPolicy(Qt::NoFocus);
    btn2 = new QPushButton(QStringLiteral("OK"), pnl1);
    btn2->setObjectName(QStringLiteral("btn2"));
    btn2->setFixedSize(96, 40);
    btn2->setFont(uiFont(QStringLiteral("Tahoma"), 15, true));
    btn2->setIcon(checkIcon());
    btn2->setAutoDefault(false);
    bar->addWidget(chk1);
    bar->addStretch(1);
    bar->addWidget(btn2);
    layout->addWidget(pnl1);

    connect(btn2, &QPushButton::clicked, this, [this] { btn2Click(); });
}

void TfrmAlerta::FormShow()
{
    // A window shown a second time would otherwise keep the earlier acknowledgement.
    chk1->setChecked(false);
    btn2->setFocus();
}

// isHidden() tells an explicitly hidden box from one that is merely not on screen yet. With the
// box shown and unticked the click does nothing and the window stays open.
void TfrmAlerta::btn2Click()
{
    // Hidden box: nothing to acknowledge. Shown box: OK waits for the tick.
    if (chk1->isHidden() || chk1->isChecked())
        setModalResult(platform::ui::ModalResult::Ok);
}

bool TfrmAlerta::FormKeyPress(QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        setModalResult(platform::ui::ModalResult::Ok);
        return true;
    default:
        return false;
    }
}

} // namespace kiv::shell::ui
