/*
 * Attaches enter, leave and key handlers to widgets by means of event filters, and keeps an
 * integer tag in a dynamic property. Each hook is a QObject child of its control, so it lives
 * exactly as long as the control needs it and nobody else has to delete it. Handlers run inside
 * guarded(). A key handler has two ways in, the filter and controlKeyDown, and both end in the
 * same run().
 */
#include "platform/ui/Controls.h"

#include "platform/ui/UnhandledError.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QVariant>
#include <QWidget>

namespace kiv::platform::ui {

namespace {
constexpr const char* kTagProperty = "kivTag";

// Watches one focus event type on one control. The class is recorded at installation, so install
// the hook on a fully constructed control: from a base class constructor the meta-object would be
// the base's, and the later comparison would skip the handler.
class FocusHook : public QObject {
public:
    FocusHook(QWidget* control, QEvent::Type type, std::function<void()> handler)
        : QObject(control), m_type(type), m_class(control->metaObject()), m_handler(std::move(handler))
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != m_type || m_busy)
            return false;
        // A control being destroyed loses the focus in QWidget's own destructor, when its class is
        // already gone (it reports QWidget's meta-object): what a handler reads is freed by then.
        if (watched->metaObject() != m_class)
            return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return false;
        // The control does its own work first; then the handler runs.
        m_busy = true;
        // This passes through the same filter again; m_busy makes that inner call return false, so
        // the control gets the event instead of the filter recursing. Returning true afterwards
        // stops the outer delivery, or the control would handle the event twice.
        QCoreApplication::sendEvent(watched, event);
        m_busy = false;
        guarded(watched, m_handler);
        return true;
    }

private:
    QEvent::Type m_type;
    const QMetaObject* m_class;
    std::function<void()> m_handler;
    bool m_busy = false;
};

class KeyDownHook : public QObject {
public:
    KeyDownHook(QWidget* control, std::function<bool(QKeyEvent&)> handler)
        : QObject(control), m_handler(std::move(handler))
    {
        setObjectName(QLatin1String(kKeyDownHook));
        control->installEventFilter(this);
    }
    static constexpr const char* kKeyDownHook = "kivKeyDownHook";

    bool run(QKeyEvent& event)
    {
        // Starts false so that a handler ending in an error counts as not having consumed the key.
        bool consumed = false;
        guarded(parent(), [&] { consumed = m_handler(event); });
        return consumed;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        return event->type() == QEvent::KeyPress && run(*static_cast<QKeyEvent*>(event));
    }

private:
    std::function<bool(QKeyEvent&)> m_handler;
};
} // namespace

void onKeyDown(QWidget* control, std::function<bool(QKeyEvent& event)> handler)
{
    // A second call adds another hook instead of replacing the first; Qt runs the filter installed
    // last first.
    new KeyDownHook(control, std::move(handler));
}

bool controlKeyDown(QWidget* control, QKeyEvent& event)
{
    if (!control)
        return false;
    // KeyDownHook has no meta-object of its own, so the type alone does not tell it from other
    // child objects such as a FocusHook; the object name does.
    auto* hook = control->findChild<KeyDownHook*>(QLatin1String(KeyDownHook::kKeyDownHook), Qt::FindDirectChildrenOnly);
    return hook && hook->run(event);
}

void onEnter(QWidget* control, std::function<void()> handler)
{
    new FocusHook(control, QEvent::FocusIn, std::move(handler));
}

void onExit(QWidget* control, std::function<void()> handler)
{
    new FocusHook(control, QEvent::FocusOut, std::move(handler));
}

void setTag(QObject* control, int tag)
{
    control->setProperty(kTagProperty, tag);
}

int tag(const QObject* control)
{
    // A property that was not set gives an invalid QVariant, whose toInt() is 0.
    return control ? control->property(kTagProperty).toInt() : 0;
}

QFont uiFont(const QString& family, int pixelSize, bool bold)
{
    QFont font;
    // The screens were drawn with Windows fonts; metric-compatible or close free fonts stand in.
    font.setFamilies({family, QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace kiv::platform::ui
