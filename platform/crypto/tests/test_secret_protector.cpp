// Protected secrets: local settings under the installation key, database values under the site key.
#include "platform/crypto/CryptoError.h"
#include "platform/crypto/SecretProtector.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using kiv::platform::crypto::CryptoError;
using kiv::platform::crypto::SecretKind;
using kiv::platform::crypto::SecretProtector;
using kiv::platform::crypto::SiteKeyMissing;

namespace {

// Gives the nine permission bits of a file, for example 0600, or 0 when stat fails, so a missing
// file also fails a comparison with 0600.
mode_t modeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

// QFile::copy does not overwrite, so the target must not exist yet. The mode is then set to 0600
// because a key file open to group or others is refused. A failed ASSERT leaves only this helper;
// the calling test goes on.
void copyKey(const QString& from, const QString& to)
{
    ASSERT_TRUE(QFile::copy(from, to));
    ASSERT_TRUE(QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner));
}

void writeFile(const QString& path, const QByteArray& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

} // namespace

TEST(SecretProtector, RoundTripAndPlainValuesPassThrough)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("config"));
    const SecretProtector p(folder);
    ASSERT_EQ(p.createSiteKey().size(), 16);
    for (const SecretKind kind : {SecretKind::LocalSetting, SecretKind::DatabaseValue}) {
        // The values cover text outside Latin-1, a single character, and the marker without its
        // digit and colon, which must still count as plain text.
        for (const QString& value : {QStringLiteral("s3nh@ çÃ €"), QStringLiteral("1"), QStringLiteral("KIVENC")}) {
            SCOPED_TRACE(value.toStdString());
            const QString stored = p.protect(value, kind);
            EXPECT_TRUE(stored.startsWith(kind == SecretKind::LocalSetting ? QStringLiteral("KIVENC1:")
                                                                           : QStringLiteral("KIVENC2:")));
            // The eight characters of the prefix are skipped. A one-character value could turn up
            // in the encoded text by chance, so only longer ones are searched for.
            if (value.size() > 4) {
                EXPECT_FALSE(stored.mid(8).contains(value));
            }
            EXPECT_NE(stored, p.protect(value, kind)); // fresh nonce each time
            EXPECT_EQ(p.unprotect(stored), value);
            // A reader made later (another program of the same installation) opens it too.
            EXPECT_EQ(SecretProtector(folder).unprotect(stored), value);
            EXPECT_TRUE(p.isCurrent(stored, kind));
        }
    }
    EXPECT_EQ(p.unprotect(QStringLiteral("senha-antiga")), QStringLiteral("senha-antiga"));
    EXPECT_EQ(p.unprotect(QString()), QString());
    EXPECT_EQ(p.protect(QString(), SecretKind::LocalSetting), QString());

    for (const QString& key : {p.keyFilePath(), p.siteKeyFilePath()}) {
        SCOPED_TRACE(key.toStdString());
        EXPECT_EQ(modeOf(key), 0600u);
        EXPECT_EQ(QFileInfo(key).size(), 32);
    }
    // Made once: a second set-up keeps the key the values are under.
    const QString id = p.siteKeyId();
    EXPECT_EQ(p.createSiteKey(), id);
}

TEST(SecretProtector, AnotherInstallationOrATamperedValueIsRefused)
{
    QTemporaryDir a;
    QTemporaryDir b;
    // Protecting a local setting creates the installation key on first use, which is why folder a
    // needs no set-up and why b later gets a key of its own.
    const QString stored = SecretProtector(a.path()).protect(QStringLiteral("segredo"), SecretKind::LocalSetting);
    EXPECT_THROW((void)SecretProtector(b.path()).unprotect(stored), CryptoError); // no key there
    (void)SecretProtector(b.path()).protect(QStringLiteral("x"), SecretKind::LocalSetting);
    EXPECT_THROW((void)SecretProtector(b.path()).unprotect(stored), CryptoError); // another key

    // Decodes the part after the eight-character prefix, flips the lowest bit of byte 14 and
    // encodes it again, so the text is still well-formed base64 and only the check of the content
    // can refuse it.
    QByteArray raw = QByteArray::fromBase64(stored.mid(8).toLatin1());
    raw[14] = char(raw[14] ^ 1);
    EXPECT_THROW(
        (void)SecretProtector(a.path()).unprotect(QStringLiteral("KIVENC1:") + QString::fromLatin1(raw.toBase64())),
        CryptoError);
    EXPECT_THROW((void)SecretProtector(a.path()).unprotect(QStringLiteral("KIVENC1:%%%")), CryptoError);

    // A site value whose key id was changed does not open, even under the right key.
    const SecretProtector site(a.path());
    (void)site.createSiteKey();
    const QString value = site.protect(QStringLiteral("segredo"), SecretKind::DatabaseValue);
    QString otherId = value;
    // Index 8 is the first character after KIVENC2: and so the first of the key id. Swapping in 0
    // or 1 gives an id that the key held here does not have, and the error is the missing-key one.
    otherId[8] = otherId[8] == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
    EXPECT_THROW((void)site.unprotect(otherId), SiteKeyMissing);
    QString changed = value;
    // Index 40 lies past the prefix (8) and the 16 characters of the id, so the right key is found
    // and the damage is in the protected content.
    changed[40] = changed[40] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    EXPECT_THROW((void)site.unprotect(changed), CryptoError);
}

// Two workstations, each with its own installation key, and the one site key copied to the second: one
// beside the program, the other where its "conf.ini" says.
TEST(SecretProtector, DatabaseValuesOpenWhereverTheSiteKeyIs)
{
    QTemporaryDir first;
    QTemporaryDir second;
    const SecretProtector a(first.path());
    (void)a.createSiteKey();
    ASSERT_TRUE(QDir(second.path()).mkpath(QStringLiteral("chaves")));
    // CHAVE_SITE holds a relative path, which is taken from the folder of the installation and not
    // from the working directory; the lines end in CR LF and the entry sits in the second section.
    writeFile(QDir(second.path()).filePath(QStringLiteral("conf.ini")),
              "[BANCO]\r\nBANCO=kiv\r\n[GERAL]\r\nCHAVE_SITE=chaves/loja.key\r\n");
    const SecretProtector b(second.path());
    EXPECT_EQ(b.siteKeyFilePath(), QDir(second.path()).filePath(QStringLiteral("chaves/loja.key")));
    copyKey(a.siteKeyFilePath(), b.siteKeyFilePath());

    EXPECT_EQ(b.unprotect(a.protect(QStringLiteral("loja-1"), SecretKind::DatabaseValue)), QStringLiteral("loja-1"));
    EXPECT_EQ(a.unprotect(b.protect(QStringLiteral("ftp-2"), SecretKind::DatabaseValue)), QStringLiteral("ftp-2"));
    // Local settings stay each installation's own.
    EXPECT_THROW((void)a.unprotect(b.protect(QStringLiteral("csc"), SecretKind::LocalSetting)), CryptoError);
}

TEST(SecretProtector, WithoutTheSiteKeyTheMessageSaysWhereItGoes)
{
    QTemporaryDir origin;
    QTemporaryDir bare;
    const SecretProtector a(origin.path());
    (void)a.createSiteKey();
    const QString stored = a.protect(QStringLiteral("segredo"), SecretKind::DatabaseValue);
    const SecretProtector b(bare.path());
    const QString where = QDir(bare.path()).filePath(QStringLiteral("kiv-site.key"));

    // Returns the message of a SiteKeyMissing, or a fixed text that fails the checks below when
    // nothing was thrown. An exception of another type passes through and fails the test.
    const auto messageOf = [](const auto& call) {
        try {
            call();
        } catch (const SiteKeyMissing& e) {
            return e.message();
        }
        return QStringLiteral("no SiteKeyMissing");
    };
    const QString reading = messageOf([&] { (void)b.unprotect(stored); });
    // Saving needs the key as well: protecting a database value without one throws rather than
    // creating it, unlike a local setting.
    const QString saving = messageOf([&] { (void)b.protect(QStringLiteral("nova"), SecretKind::DatabaseValue); });
    for (const QString& m : {reading, saving}) {
        SCOPED_TRACE(m.toStdString());
        EXPECT_TRUE(m.startsWith(QStringLiteral("Chave do site não encontrada")));
        EXPECT_TRUE(m.contains(where));
        EXPECT_TRUE(m.contains(QStringLiteral("CHAVE_SITE")));
    }
    // A workstation never makes a site key of its own.
    EXPECT_FALSE(QFileInfo::exists(where));

    // Another site's key (or an old one) in its place.
    (void)b.createSiteKey();
    // Now a key file is in place but its id differs, so the message opens the same way and also
    // names the id the value asks for, read from the value itself.
    const QString other = messageOf([&] { (void)b.unprotect(stored); });
    EXPECT_TRUE(other.startsWith(QStringLiteral("Chave do site não encontrada")));
    EXPECT_TRUE(other.contains(SecretProtector::siteKeyIdOf(stored)));

    // A copy others can read is refused rather than used.
    ASSERT_TRUE(QFile::remove(where));
    copyKey(a.siteKeyFilePath(), where);
    // Mode 0604: the right key, refused only for the bit that lets others read it.
    ASSERT_TRUE(QFile::setPermissions(where, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    EXPECT_THROW((void)b.unprotect(stored), SiteKeyMissing);
    // Back at 0600 the same object b opens the value, so a refusal is not remembered.
    ASSERT_TRUE(QFile::setPermissions(where, QFile::ReadOwner | QFile::WriteOwner));
    EXPECT_EQ(b.unprotect(stored), QStringLiteral("segredo"));
}

// The installation's own key follows the site key's rule: a copy with group or other access is refused.
TEST(SecretProtector, AnInstallationKeyOthersCanReachIsRefused)
{
    QTemporaryDir dir;
    const SecretProtector p(dir.path());
    const QString stored = p.protect(QStringLiteral("senha"), SecretKind::LocalSetting);
    EXPECT_EQ(modeOf(p.keyFilePath()), 0600u);
    for (const auto extra : {QFile::ReadOther, QFile::ReadGroup, QFile::WriteGroup}) {
        ASSERT_TRUE(QFile::setPermissions(p.keyFilePath(), QFile::ReadOwner | QFile::WriteOwner | extra));
        EXPECT_THROW((void)p.unprotect(stored), CryptoError);
        // Protecting must fail too: writing a new key over the refused one would make the value
        // stored above unreadable.
        EXPECT_THROW((void)p.protect(QStringLiteral("outra"), SecretKind::LocalSetting), CryptoError);
    }
    ASSERT_TRUE(QFile::setPermissions(p.keyFilePath(), QFile::ReadOwner | QFile::WriteOwner));
    EXPECT_EQ(p.unprotect(stored), QStringLiteral("senha"));
}

TEST(SecretProtector, OlderFormsOfADatabaseValueAreProtectedAgain)
{
    QTemporaryDir first;
    QTemporaryDir second;
    const SecretProtector a(first.path());
    (void)a.createSiteKey();
    const SecretProtector b(second.path());
    // b gets the site key only and no installation key, which the last check relies on.
    copyKey(a.siteKeyFilePath(), b.siteKeyFilePath());
    const QString underInstallation = a.protect(QStringLiteral("velha"), SecretKind::LocalSetting);

    struct Row {
        const char* name;
        QString stored;
        bool current;
    };
    const Row rows[] = {
        {"empty", QString(), true},
        {"plain, written by hand", QStringLiteral("aberta"), false},
        {"under this installation's key", underInstallation, false},
        {"under the site key", a.protect(QStringLiteral("nova"), SecretKind::DatabaseValue), true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(a.isCurrent(r.stored, SecretKind::DatabaseValue), r.current);
        // reprotect hands back a current value as it is; anything else is opened and protected
        // anew under the site key. Comparing the strings shows which happened, since a fresh nonce
        // would make even the same secret look different.
        const QString again = a.reprotect(r.stored, SecretKind::DatabaseValue);
        EXPECT_EQ(again == r.stored, r.current);
        EXPECT_TRUE(a.isCurrent(again, SecretKind::DatabaseValue));
        EXPECT_EQ(b.unprotect(again), a.unprotect(r.stored));
    }
    // Where that installation key is absent the older value cannot be opened, so it cannot be moved.
    EXPECT_THROW((void)b.reprotect(underInstallation, SecretKind::DatabaseValue), CryptoError);
}
