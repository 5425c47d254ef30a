// Operating-system notifications, shown through the notification area.
#pragma once

#include <QIcon>
#include <QString>
#include <memory>

class QSystemTrayIcon;

namespace kiv::platform::ui {

class DialogService;

struct Notice {
    QString name;    // the application's name for the notification ("KIV")
    QString title;
    QString body;
};

class Notifier {
public:
    virtual ~Notifier() = default;
    // False when the notice could not be presented (no notification area, no message support).
    [[nodiscard]] virtual bool present(const Notice& notice) = 0;
};

// Notices as balloons of the program's icon in the notification area.
class TrayNotifier : public Notifier {
public:
    explicit TrayNotifier(const QIcon& icon, const QString& toolTip = {});
    ~TrayNotifier() override;

    // The icon itself: the server agent hangs its menu on it.
    [[nodiscard]] QSystemTrayIcon& trayIcon() { return *m_tray; }
    [[nodiscard]] bool present(const Notice& notice) override;

private:
    std::unique_ptr<QSystemTrayIcon> m_tray;
};

// Presents the notice; when that fails, shows its body in a plain message box.
void presentNotice(Notifier& notifier, DialogService& dialogs, const Notice& notice);

} // namespace kiv::platform::ui
