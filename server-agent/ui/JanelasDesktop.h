// The desktop's top-level windows as the window manager lists them (X11 "_NET_CLIENT_LIST"), for the
// checks that no program of the system is open before the installation's update.
#pragma once

#include <QStringList>

namespace kiv::server_agent::ui {

// Their titles; empty without an X display.
[[nodiscard]] QStringList titulosJanelasDesktop();
// Asks the window manager to close every window titled exactly so.
void fechaJanelaDesktop(const QString& titulo);

} // namespace kiv::server_agent::ui
