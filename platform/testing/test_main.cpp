// Test entry: one Qt application for the whole binary (offscreen unless told otherwise), with the
// program's locale and Qt translations. The logic targets' tests get a bare core application, so
// nothing in them can reach for a screen.
#include "platform/db/LocalZone.h"

#ifdef KIV_TEST_MAIN_CORE
#include <QCoreApplication>
#else
#include "platform/ui/Application.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#endif
#include <QLocale>
#include <gtest/gtest.h>
#include <iostream>

int main(int argc, char** argv)
{
    kiv::platform::db::readLocalZoneOnce();
    // Run by hand as well as by ctest: the fixtures and templates are found in the source tree.
    if (qEnvironmentVariableIsEmpty("KIV_SOURCE_DIR"))
        qputenv("KIV_SOURCE_DIR", KIV_SOURCE_DIR);
#ifdef KIV_TEST_MAIN_CORE
    QCoreApplication app(argc, argv);
#else
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
#endif
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
#ifndef KIV_TEST_MAIN_CORE
    // The windows under test show Qt's standard buttons as the program does: in Portuguese.
    (void)kiv::platform::ui::installTranslations(app);
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    if (box.button(QDialogButtonBox::Cancel)->text() != QStringLiteral("Cancelar")) {
        std::cerr << "Qt's Portuguese translations are missing (scripts/install.sh installs them)\n";
        return 1;
    }
#endif
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
