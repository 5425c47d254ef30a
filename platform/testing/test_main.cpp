// Test entry: one Qt application for the whole binary (offscreen unless told otherwise), with the
// program's locale and Qt translations.
#include "platform/db/LocalZone.h"
#include "platform/ui/Application.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <gtest/gtest.h>
#include <iostream>

int main(int argc, char** argv)
{
    kiv::platform::db::readLocalZoneOnce();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // The windows under test show Qt's standard buttons as the program does: in Portuguese.
    (void)kiv::platform::ui::installTranslations(app);
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    if (box.button(QDialogButtonBox::Cancel)->text() != QStringLiteral("Cancelar")) {
        std::cerr << "Qt's Portuguese translations are missing (scripts/install.sh installs them)\n";
        return 1;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
