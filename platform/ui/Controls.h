// Small helpers every window uses: the tag of a control and fonts named like the screens name them.
#pragma once

#include <QFont>
#include <QObject>
#include <QStringList>
#include <functional>

class QKeyEvent;
class QWidget;

namespace kiv::platform::ui {

// Every control carries an integer tag (0 unless set); registers mark required editors with 1.
void setTag(QObject* control, int tag);
[[nodiscard]] int tag(const QObject* control);

// The control's entering and leaving handlers: the focus comes from, or goes to, another control
// of the window (not another window or a popup). `onExit` runs after the control's own leaving
// work, so a data-aware control has written its text by then. Errors go to the error handler.
// Neither runs while the control is being destroyed.
void onEnter(QWidget* control, std::function<void()> handler);
void onExit(QWidget* control, std::function<void()> handler);

// The control's own key-down handler: it sees each key before the control does, Enter included
// before the window's Enter-as-Tab moves on; return true to consume the key.
void onKeyDown(QWidget* control, std::function<bool(QKeyEvent& event)> handler);
// Runs the control's key-down handler (that of onKeyDown, or a grid's); true when it consumed the key.
[[nodiscard]] bool controlKeyDown(QWidget* control, QKeyEvent& event);

// A font by family with fall-backs present on the workstation, sized in pixels.
[[nodiscard]] QFont uiFont(const QString& family, int pixelSize, bool bold = false);

} // namespace kiv::platform::ui
