#include "platform/ui/Notifier.h"

#include "platform/ui/DialogService.h"

#include <QSystemTrayIcon>

namespace kiv::platform::ui {

TrayNotifier::TrayNotifier(const QIcon& icon, const QString& toolTip)
    : m_tray(std::make_unique<QSystemTrayIcon>(icon))
{
    m_tray->setToolTip(toolTip);
}

TrayNotifier::~TrayNotifier() = default;

bool TrayNotifier::present(const Notice& notice)
{
    if (!QSystemTrayIcon::isSystemTrayAvailable() || !QSystemTrayIcon::supportsMessages())
        return false;
    if (!m_tray->isVisible())
        m_tray->show();
    if (!m_tray->isVisible())
        return false;
    m_tray->showMessage(notice.title, notice.body, m_tray->icon());
    return true;
}

void presentNotice(Notifier& notifier, DialogService& dialogs, const Notice& notice)
{
    if (!notifier.present(notice))
        dialogs.showMessage(notice.body);
}

} // namespace kiv::platform::ui
