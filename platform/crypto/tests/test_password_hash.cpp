#include "platform/crypto/PasswordHash.h"

#include <gtest/gtest.h>

using namespace kiv::platform::crypto;

TEST(PasswordHash, VerifiesUpperCasedPasswordOnly)
{
    const QString stored = hashPassword(QStringLiteral("Segredo1"), 1000);
    EXPECT_TRUE(stored.startsWith(QStringLiteral("pbkdf2-sha256$1000$")));
    struct Case {
        const char* typed;
        bool matches;
    } cases[] = {{"SEGREDO1", true}, {"segredo1", true}, {"Segredo1", true}, {"SEGREDO", false}, {"", false},
                 {"SEGREDO1 ", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(verifyPassword(QString::fromUtf8(c.typed), stored), c.matches);
    }
}

TEST(PasswordHash, SaltMakesEachHashDifferent)
{
    EXPECT_NE(hashPassword(QStringLiteral("X"), 1000), hashPassword(QStringLiteral("X"), 1000));
}

TEST(PasswordHash, ForeignOrDamagedValuesNeverMatch)
{
    const QString good = hashPassword(QStringLiteral("ABC"), 1000);
    const QStringList bad = {QStringLiteral("ABC"), // a plain text password left in the table
                             QString(), QStringLiteral("pbkdf2-sha256$0$AAAA$AAAA"),
                             QStringLiteral("pbkdf2-sha256$99999999999$AAAA$AAAA"),
                             QStringLiteral("md5$1$x$y"), good.left(good.size() - 4)};
    for (const QString& stored : bad) {
        SCOPED_TRACE(stored.toStdString());
        EXPECT_FALSE(verifyPassword(QStringLiteral("ABC"), stored));
    }
}
