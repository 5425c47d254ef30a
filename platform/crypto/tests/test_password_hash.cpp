/*
 * Checks password hashes by round trips through the hashing and verifying calls and against fixed
 * strings that another implementation produced. A stored value is one string of four fields split
 * by $: scheme, iteration count, base64 salt and base64 digest. Verification reads the count and
 * salt back from that string, so hashes made with an older count still match until they fall below
 * the minimum. The re-hash question then separates values that match but are outdated from values
 * that do not match at all.
 */
#include "platform/crypto/PasswordHash.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace kiv::platform::crypto;

namespace {
// Made by Python's hashlib.pbkdf2_hmac("sha256", b"ABC", b"0123456789abcdef", n), outside our code.
const QString kAbc1000 = QStringLiteral("pbkdf2-sha256$1000$MDEyMzQ1Njc4OWFiY2RlZg==$I2k9G3lyPDUowd2te+32tpBPzSpaGCpAmSy+nDlGLwo=");
// One iteration short of kAbc210000, so the pair pins the limit: 209999 must be refused and 210000
// must match.
const QString kAbc209999 =
    QStringLiteral("pbkdf2-sha256$209999$MDEyMzQ1Njc4OWFiY2RlZg==$zxGK5QZsJeN+xj1EFhiN8ccsRwjykNg2U1HzrP4putE=");
const QString kAbc210000 =
    QStringLiteral("pbkdf2-sha256$210000$MDEyMzQ1Njc4OWFiY2RlZg==$tRLQ6iibukuPOHlyNy3tcjdKTxnLUOxr6Eua5nsI4MU=");
} // namespace

TEST(PasswordHash, VerifiesUpperCasedPasswordOnly)
{
    const QString stored = hashPassword(QStringLiteral("Segredo1"));
    EXPECT_TRUE(stored.startsWith(QStringLiteral("pbkdf2-sha256$600000$")));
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
    EXPECT_NE(hashPassword(QStringLiteral("X"), kMinimumPasswordIterations),
              hashPassword(QStringLiteral("X"), kMinimumPasswordIterations));
}

TEST(PasswordHash, ForeignOrDamagedValuesNeverMatch)
{
    // Cutting four characters from kAbc210000 removes the last base64 group, which leaves 30 of
    // the digest's 32 bytes.
    const QStringList bad = {QStringLiteral("ABC"), // a plain text password left in the table
                             QString(), QStringLiteral("pbkdf2-sha256$0$AAAA$AAAA"),
                             QStringLiteral("pbkdf2-sha256$99999999999$AAAA$AAAA"),
                             QStringLiteral("md5$1$x$y"), kAbc210000.left(kAbc210000.size() - 4),
                             kAbc1000, kAbc209999};  // right password, too few iterations
    for (const QString& stored : bad) {
        SCOPED_TRACE(stored.toStdString());
        EXPECT_FALSE(verifyPassword(QStringLiteral("ABC"), stored));
    }
    EXPECT_THROW((void)hashPassword(QStringLiteral("ABC"), 1000), std::invalid_argument);
}

TEST(PasswordHash, OlderHashMatchesAndAsksToBeRehashed)
{
    // The lower-case input matches a digest made from ABC because verification upper-cases what
    // was typed first.
    EXPECT_TRUE(verifyPassword(QStringLiteral("abc"), kAbc210000));
    struct Case {
        const char* name;
        QString stored;
        bool rehash;
    } cases[] = {
        {"the older count", kAbc210000, true},
        {"a new hash", hashPassword(QStringLiteral("ABC")), false},
        {"below the minimum: it never matches, so nothing to re-hash", kAbc1000, false},
        {"not ours", QStringLiteral("ABC"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(passwordNeedsRehash(c.stored), c.rehash);
    }
}
