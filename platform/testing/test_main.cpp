// Test entry: one Qt application for the whole binary (offscreen unless told otherwise). The logic
// targets' tests get a bare core application, so nothing in them can reach for a screen.
#include "platform/db/LocalZone.h"

#ifdef KIV_TEST_MAIN_CORE
#include <QCoreApplication>
#else
#include <QApplication>
#endif
#include <QLocale>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    kiv::platform::db::readLocalZoneOnce();
#ifdef KIV_TEST_MAIN_CORE
    QCoreApplication app(argc, argv);
#else
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
#endif
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
