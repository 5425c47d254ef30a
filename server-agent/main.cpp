// KIV_Servidor: the agent of the server machine, in the notification area (or, with no desktop, as a
// service): the daily backup, the database maintenance and the hourly jobs.
#include "platform/db/LocalZone.h"
#include "server-agent/AgenteServidor.h"
#include "server-agent/ui/TfrmPrincipal.h"

#include <QApplication>

int main(int argc, char** argv)
{
    kiv::platform::db::readLocalZoneOnce();
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    kiv::server_agent::TDMServidor dm(QCoreApplication::applicationDirPath());
    kiv::server_agent::ui::TfrmPrincipal janela(dm);
    if (!janela.inicia())
        return 1;
    return app.exec();
}
