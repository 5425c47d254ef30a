// A notifier that records the notices and can be told to fail.
#pragma once

#include "platform/ui/Notifier.h"

#include <QList>

namespace kiv::platform::ui::testing {

class FakeNotifier : public Notifier {
public:
    bool present(const Notice& notice) override
    {
        m_tried.append(notice);
        if (m_fail)
            return false;
        m_shown.append(notice);
        return true;
    }

    void setFailing(bool on) { m_fail = on; }
    [[nodiscard]] const QList<Notice>& shown() const { return m_shown; }
    [[nodiscard]] const QList<Notice>& tried() const { return m_tried; }

private:
    bool m_fail = false;
    QList<Notice> m_shown;
    QList<Notice> m_tried;
};

} // namespace kiv::platform::ui::testing
