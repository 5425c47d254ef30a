#include "shell/ui/TfrmToast.h"

#include "platform/ui/Controls.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace kiv::shell::ui {

namespace {

constexpr int kFadeInMs = 500;
constexpr int kFadeOutMs = 1000;
constexpr int kHoldBeforeEndMs = 1500;

// numerator / denominator to the nearest integer, halves to even.
int roundHalfEven(qint64 numerator, qint64 denominator)
{
    qint64 q = numerator / denominator;
    const qint64 r = numerator % denominator;
    if (2 * r > denominator || (2 * r == denominator && (q % 2) != 0))
        ++q;
    return static_cast<int>(q);
}

} // namespace

TfrmToast::TfrmToast(QWidget* AOwner, const platform::ui::Clock& clock) : BaseWindow(AOwner), m_clock(clock)
{
    setObjectName(QStringLiteral("frmToast"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    resize(250, 50);

    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xC0, 0xDC, 0xC0));   // money green
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);

    lblMessage = new QLabel(this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setFont(platform::ui::uiFont(QStringLiteral("Tahoma"), 16));
    lblMessage->setAlignment(Qt::AlignCenter);
    lblMessage->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 4, 12, 4);
    layout->addWidget(lblMessage);

    tmrClose = new platform::ui::Timer(this);
    tmrClose->setObjectName(QStringLiteral("tmrClose"));
    tmrClose->setInterval(50);
    tmrClose->setEnabled(false);
    tmrClose->onTimer = [this] { tmrCloseTimer(); };

    setAlphaBlendValue(0);
    placeOnScreen();
}

void TfrmToast::placeOnScreen()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    move(area.right() - width() - 10 + 1, area.bottom() - height() - 10 + 1);
}

void TfrmToast::setAlphaBlendValue(int alpha)
{
    m_alpha = alpha;
    setWindowOpacity(alpha / 255.0);
}

void TfrmToast::ShowToast(const QString& AMessage, quint32 ADuration)
{
    lblMessage->setText(AMessage);
    FDuration = ADuration;
    FStartTick = m_clock.tickCount();
    setAlphaBlendValue(0);
    show();
    tmrClose->setEnabled(true);
    raise();
}

void TfrmToast::tmrCloseTimer()
{
    const quint32 elapsed = m_clock.tickCount() - FStartTick;     // wraps like the tick count
    const quint32 fadeStart = FDuration > kHoldBeforeEndMs ? FDuration - kHoldBeforeEndMs : 0;
    if (elapsed <= kFadeInMs) {
        setAlphaBlendValue(roundHalfEven(qint64(elapsed) * 255, kFadeInMs));
    } else if (elapsed <= fadeStart + kFadeInMs) {
        setAlphaBlendValue(255);
    } else if (elapsed > FDuration) {
        tmrClose->setEnabled(false);
        hide();
    } else {
        const qint64 intoFade = qint64(elapsed) - (qint64(fadeStart) + kFadeInMs);
        setAlphaBlendValue(roundHalfEven((kFadeOutMs - intoFade) * 255, kFadeOutMs));
    }
}

void TfrmToast::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour = palette().color(QPalette::Window);
    p.setPen(colour);
    p.setBrush(colour);
    // Corners are arcs of a 10 x 10 ellipse.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
}

} // namespace kiv::shell::ui
