#include "platform/ui/Application.h"

#include "platform/ui/UnhandledError.h"

#include <QDialog>
#include <QFontMetrics>
#include <QLayout>
#include <QScreen>

#include <algorithm>
#include <QWidget>

namespace kiv::platform::ui {

namespace {

// Room the window manager's frame takes around a window not yet shown (title bar, borders).
constexpr int kFrameWidth = 8;
constexpr int kFrameHeight = 32;

} // namespace

void fitToScreen(QWidget& window)
{
    if (window.isMaximized() || window.isFullScreen())
        return;
    const QScreen* screen = window.screen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    const bool framed = !(window.windowFlags() & Qt::FramelessWindowHint);
    const int frameWidth = framed ? kFrameWidth : 0;
    const int frameHeight = framed ? kFrameHeight : 0;
    const int roomWidth = std::max(1, room.width() - frameWidth);
    const int roomHeight = std::max(1, room.height() - frameHeight);
    // A window sized smaller than its layout's least grows to it (its last buttons were past its edge),
    // as far as the screen lets it.
    const QSize least = window.minimumSize().expandedTo(window.layout() ? window.layout()->minimumSize() : QSize());
    const int width = std::min(std::max(window.width(), least.width()), roomWidth);
    const int height = std::min(std::max(window.height(), least.height()), roomHeight);
    // A layout whose least size is larger than the screen would hold the window there, its
    // bottom rows out of reach: the window may then be smaller than its layout wants.
    if (least.width() > width || least.height() > height) {
        if (QLayout* layout = window.layout())
            layout->setSizeConstraint(QLayout::SetNoConstraint);
        window.setMinimumSize(std::min(least.width(), width), std::min(least.height(), height));
    }
    if (width != window.width() || height != window.height())
        window.resize(width, height);
    // A window that would stick out is brought back onto the screen.
    QPoint at = window.pos();
    at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() + 1 - width - frameWidth)));
    at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() + 1 - height - frameHeight)));
    // A dialog Qt centres as it shows is kept on the screen by its title bar alone, its lower border past
    // the edge: it is brought back too, and is still centred afresh when shown again.
    const bool placed = window.testAttribute(Qt::WA_Moved) || (window.isVisible() && qobject_cast<QDialog*>(&window));
    if (at != window.pos() && placed) {
        const bool moved = window.testAttribute(Qt::WA_Moved);
        window.move(at);
        window.setAttribute(Qt::WA_Moved, moved);
    }
}

int titleBarWidth(const QWidget& window)
{
    QFont barra = window.font();
    barra.setBold(true);
    return QFontMetrics(barra).horizontalAdvance(window.windowTitle()) + 160;
}

void fitWindow(QWidget& window)
{
    // A window sized to its few controls cut its title in the bar ("Trans... e Nfse").
    const bool barra = !window.windowTitle().isEmpty() && !(window.windowFlags() & Qt::FramelessWindowHint)
                       && !window.isMaximized() && !window.isFullScreen();
    if (const int largura = titleBarWidth(window); barra && window.width() < largura) {
        if (window.minimumWidth() == window.maximumWidth())
            window.setFixedWidth(largura);
        else if (window.maximumWidth() < largura)
            window.setMaximumWidth(largura);
        window.resize(largura, window.height());
    }
    fitToScreen(window);
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    // Windows are laid out for a large screen; on a small one they are cut to it before they
    // appear, so that no button ends up out of reach.
    if (event->type() == QEvent::Show && receiver->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(receiver);
        if (widget->isWindow() && widget->windowType() != Qt::Popup && widget->windowType() != Qt::ToolTip)
            fitWindow(*widget);
    }
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        reportUnhandled(receiver, error);
        return false;
    }
}

} // namespace kiv::platform::ui
