// KIV_Atualizador: not built yet in this version; starts and leaves with a message.
#include "platform/db/LocalZone.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <cstdio>

int main(int argc, char** argv)
{
    kiv::platform::db::readLocalZoneOnce();
    QApplication app(argc, argv);
    const QString text = QStringLiteral("O atualizador ainda não está disponível nesta versão.");
    if (QGuiApplication::platformName() == QLatin1String("offscreen")
        || QGuiApplication::platformName() == QLatin1String("minimal")) {
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
        return 0;
    }
    QMessageBox::information(nullptr, QStringLiteral("KIV_Atualizador"), text);
    return 0;
}
