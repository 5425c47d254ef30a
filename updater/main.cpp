// KIV_Atualizador: brings this installation up to the signed release in the file server's folder.
#include "platform/db/LocalZone.h"
#include "updater/TForm1.h"

#include <QApplication>

int main(int argc, char** argv)
{
    kiv::platform::db::readLocalZoneOnce();
    QApplication app(argc, argv);
    kiv::updater::TForm1 janela(QCoreApplication::applicationDirPath());
    janela.show();
    return janela.exec() == QDialog::Accepted ? 0 : 1;
}
