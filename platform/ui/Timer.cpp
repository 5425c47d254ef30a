#include "platform/ui/Timer.h"

#include "platform/ui/UnhandledError.h"

#include <QDeadlineTimer>

namespace kiv::platform::ui {

namespace {
class SystemClock final : public Clock {
public:
    quint32 tickCount() const override
    {
        return static_cast<quint32>(QDeadlineTimer::current().deadline() & 0xFFFFFFFF);
    }
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};
} // namespace

Clock& Clock::system()
{
    static SystemClock clock;
    return clock;
}

Timer::Timer(QObject* parent) : QObject(parent)
{
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, [this] { trigger(); });
}

void Timer::setInterval(int milliseconds)
{
    m_timer.setInterval(milliseconds);
}

void Timer::setEnabled(bool on)
{
    m_enabled = on;
    if (on)
        m_timer.start();
    else
        m_timer.stop();
}

void Timer::trigger()
{
    if (onTimer)
        guarded(this, onTimer);
}

} // namespace kiv::platform::ui
