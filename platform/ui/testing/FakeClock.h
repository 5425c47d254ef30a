// A clock that moves only when the test says so.
#pragma once

#include "platform/ui/Timer.h"

namespace kiv::platform::ui::testing {

class FakeClock : public Clock {
public:
    explicit FakeClock(quint32 tick = 1'000'000, QDateTime now = QDateTime(QDate(2024, 1, 15), QTime(10, 0)))
        : m_tick(tick), m_now(std::move(now)) {}

    quint32 tickCount() const override { return m_tick; }
    QDateTime now() const override { return m_now; }

    void setTick(quint32 tick) { m_tick = tick; }
    // Ticks wrap at 2^32 like the system's.
    void advance(quint32 milliseconds)
    {
        m_tick += milliseconds;
        m_now = m_now.addMSecs(milliseconds);
    }
    void setNow(const QDateTime& now) { m_now = now; }

private:
    quint32 m_tick;
    QDateTime m_now;
};

} // namespace kiv::platform::ui::testing
