// Fixture files and byte-level checks shared by the tests of the local files.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

namespace kiv::platform::ini_test {

inline QString fixture(const char* name)
{
    return qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/platform/ini/tests/data/") + QLatin1String(name);
}

inline QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

inline void put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

} // namespace kiv::platform::ini_test
