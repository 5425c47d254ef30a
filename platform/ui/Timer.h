// Timers of the windows and the clock they read, both replaceable in tests.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <functional>

namespace kiv::platform::ui {

// Time as the windows read it: a millisecond tick count (wraps at 2^32, like the system's) and
// the workstation's date and time.
class Clock {
public:
    virtual ~Clock() = default;
    [[nodiscard]] virtual quint32 tickCount() const = 0;
    [[nodiscard]] virtual QDateTime now() const = 0;

    // The real clock (monotonic ticks).
    [[nodiscard]] static Clock& system();
};

// A window timer: `onTimer` runs every `interval` ms on the window thread while enabled.
// Starts disabled with an interval of 1000 ms; tests call trigger() instead of waiting.
class Timer : public QObject {
    Q_OBJECT
public:
    explicit Timer(QObject* parent = nullptr);

    void setInterval(int milliseconds);
    [[nodiscard]] int interval() const { return m_timer.interval(); }
    void setEnabled(bool on);
    [[nodiscard]] bool isEnabled() const { return m_enabled; }

    // One tick now, as if the interval had elapsed. Errors go to the program's error handler.
    void trigger();

    std::function<void()> onTimer;

private:
    QTimer m_timer;
    bool m_enabled = false;
};

} // namespace kiv::platform::ui
