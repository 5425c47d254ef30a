#include "platform/ui/FieldMarks.h"

#include "platform/ui/BaseWindow.h"

#include <QLabel>
#include <QRegularExpression>

namespace kiv::platform::ui {

QString labelOf(const QWidget* control)
{
    if (!control)
        return {};
    const QList<QLabel*> labels = control->window()->findChildren<QLabel*>();
    // Its own label, else the label of the row it shares with its "..." button.
    const QLabel* found = nullptr;
    for (const QLabel* l : labels)
        if (l->buddy() == control)
            found = l;
    for (const QLabel* l : labels)
        if (!found && l->buddy() && l->buddy()->isAncestorOf(control) && !l->buddy()->isWindow())
            found = l;
    if (!found)
        return {};
    QString t = found->text().simplified();
    t.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    t.replace(QLatin1String("&&"), QLatin1String("&"));
    while (t.endsWith(u':') || t.endsWith(u' '))
        t.chop(1);
    return t;
}

namespace {
constexpr const char* kInvalid = "kivInvalido";
constexpr const char* kOutline = "border: 2px solid #c62828;";
}

void outlineInvalid(QWidget* control)
{
    if (!control || control->property(kInvalid).toBool())
        return;
    control->setProperty(kInvalid, true);
    control->setStyleSheet(control->styleSheet() + QLatin1String(kOutline));
}

void markInvalid(QWidget* control)
{
    if (!control)
        return;
    outlineInvalid(control);
    BaseWindow::bringToFront(control);
}

void clearInvalid(QWidget* root)
{
    if (!root)
        return;
    QList<QWidget*> all = root->findChildren<QWidget*>();
    all.prepend(root);
    for (QWidget* w : std::as_const(all)) {
        if (!w->property(kInvalid).toBool())
            continue;
        w->setProperty(kInvalid, false);
        QString css = w->styleSheet();
        css.remove(QLatin1String(kOutline));
        w->setStyleSheet(css);
    }
}

} // namespace kiv::platform::ui
