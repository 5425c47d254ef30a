// Protected secrets of the local settings files.
#include "platform/crypto/CryptoError.h"
#include "platform/crypto/SecretProtector.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using kiv::platform::crypto::CryptoError;
using kiv::platform::crypto::SecretProtector;

TEST(SecretProtector, RoundTripAndPlainValuesPassThrough)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("config"));
    const SecretProtector p(folder);
    for (const QString& value : {QStringLiteral("s3nh@ çÃ €"), QStringLiteral("1"), QStringLiteral("KIVENC")}) {
        SCOPED_TRACE(value.toStdString());
        const QString stored = p.protect(value);
        EXPECT_TRUE(stored.startsWith(QStringLiteral("KIVENC1:")));
        if (value.size() > 4) {
            EXPECT_FALSE(stored.mid(8).contains(value));
        }
        EXPECT_NE(stored, p.protect(value));  // fresh nonce each time
        EXPECT_EQ(p.unprotect(stored), value);
        // A reader made later (another program of the same installation) opens it too.
        EXPECT_EQ(SecretProtector(folder).unprotect(stored), value);
    }
    EXPECT_EQ(p.unprotect(QStringLiteral("senha-antiga")), QStringLiteral("senha-antiga"));
    EXPECT_EQ(p.unprotect(QString()), QString());
    EXPECT_EQ(p.protect(QString()), QString());

    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(p.keyFilePath()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 32);
}

TEST(SecretProtector, AnotherInstallationOrATamperedValueIsRefused)
{
    QTemporaryDir a;
    QTemporaryDir b;
    const QString stored = SecretProtector(a.path()).protect(QStringLiteral("segredo"));
    EXPECT_THROW((void)SecretProtector(b.path()).unprotect(stored), CryptoError);  // no key there
    (void)SecretProtector(b.path()).protect(QStringLiteral("x"));
    EXPECT_THROW((void)SecretProtector(b.path()).unprotect(stored), CryptoError);  // another key

    QByteArray raw = QByteArray::fromBase64(stored.mid(8).toLatin1());
    raw[14] = char(raw[14] ^ 1);
    EXPECT_THROW((void)SecretProtector(a.path()).unprotect(QStringLiteral("KIVENC1:") + QString::fromLatin1(raw.toBase64())),
                 CryptoError);
    EXPECT_THROW((void)SecretProtector(a.path()).unprotect(QStringLiteral("KIVENC1:%%%")), CryptoError);
}
