/*
 * Encrypts text values with AES-256-GCM and writes them as prefixed Base64 text that can be kept
 * in a settings file or a database. protect() picks the key from the kind of secret and hands it
 * to seal(); unprotect() picks it from the stored prefix and hands it to open(). The object holds
 * two paths and no key: key files are read again at each use, so a replaced file counts from the
 * next call. A database value needs the site key file to be in place beforehand, while the
 * installation key is made when a local setting is first protected.
 */
#include "SecretProtector.h"

#include "OpenSsl_p.h"
#include "platform/ini/IniFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kiv::platform::crypto {

using namespace detail;

namespace {

constexpr int kKeyBytes = 32;
// 12 bytes is OpenSSL's default nonce length for GCM, so neither seal() nor open() sets a length.
// Another value here would need that extra call in both.
constexpr int kNonceBytes = 12;
constexpr int kTagBytes = 16;
// 16 hex digits are the first 8 bytes of the SHA-256. siteKeyIdOf() and unprotect() find the parts
// of a stored value by this length, so changing it makes existing site values unreadable.
constexpr int kKeyIdChars = 16;
// Bound to the format, so a value of another scheme cannot pass as ours.
const QByteArray kAad = "KIVENC1";

// Empty means that the file could not be opened, which callers treat as "no key". A file that
// opens but has the wrong mode or size throws instead, so it is not mistaken for a missing one.
QByteArray readKeyFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // A key others can read protects nothing: it is refused, not used (the site key's rule).
    struct stat st {};
    // The mode is taken from the open handle, so it belongs to the very file read below. 0600 &
    // 077 is 0 and passes; 0640 & 077 is 040 and is refused.
    if (::fstat(f.handle(), &st) != 0 || (st.st_mode & 077) != 0)
        throw CryptoError(QStringLiteral("A chave de proteção %1 pode ser lida por outros usuários: deixe-a só para o "
                                         "usuário do programa (chmod 600).")
                              .arg(path));
    // One byte more than a key is asked for, so a longer file shows up as 33 bytes and is refused
    // instead of being cut to 32. A trailing line feed is enough for that.
    QByteArray k = f.read(kKeyBytes + 1);
    if (k.size() != kKeyBytes)
        throw CryptoError(QStringLiteral("Chave de proteção inválida: ") + path);
    return k;
}

// O_EXCL: when two programs make the key together, one key wins and both use it.
QByteArray createKeyFile(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        throw CryptoError(QStringLiteral("Não foi possível criar a pasta ") + folder);
    QByteArray fresh(kKeyBytes, Qt::Uninitialized);
    if (RAND_bytes(uchars(fresh), kKeyBytes) != 1)
        throw CryptoError(QStringLiteral("Sem bytes aleatórios para a chave de proteção"));
    const QByteArray native = QFile::encodeName(path);
    // The mode is given at creation, so the file is at no moment open to others; the umask can
    // only take bits away.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EEXIST)
            return readKeyFile(path);
        throw CryptoError(QStringLiteral("Não foi possível criar a chave de proteção %1: %2")
                              .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    }
    // A short write counts as a failure. The flush comes before the key is returned, because a
    // value sealed under a key that did not reach the disk could not be opened again.
    const bool written = ::write(fd, fresh.constData(), size_t(kKeyBytes)) == kKeyBytes && ::fsync(fd) == 0;
    ::close(fd);
    if (!written) {
        // A partial file left here would make later calls fail on its size, and O_EXCL would keep
        // a new one from being made.
        QFile::remove(path);
        throw CryptoError(QStringLiteral("Não foi possível gravar a chave de proteção ") + path);
    }
    return fresh;
}

// The id stands in clear inside each site value. It tells which key file is needed without giving
// the key.
QString keyIdOf(const QByteArray& key)
{
    return QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(kKeyIdChars));
}

// Returns Base64 of nonce, ciphertext and tag in that order, the layout open() cuts apart. A
// 5-byte value gives 12 + 5 + 16 = 33 bytes, hence 44 characters.
QByteArray seal(const QByteArray& key, const QByteArray& aad, const QByteArray& plain)
{
    // GCM must not see the same nonce twice under one key, so each call draws a new one. Equal
    // values therefore give different stored texts, and comparing those texts says nothing about
    // the values.
    QByteArray nonce(kNonceBytes, Qt::Uninitialized);
    if (RAND_bytes(uchars(nonce), kNonceBytes) != 1)
        throw CryptoError(QStringLiteral("Sem bytes aleatórios para proteger o valor"));
    EvpCipherCtxPtr ctx(EVP_CIPHER_CTX_new());
    QByteArray cipher(plain.size() + 16, Qt::Uninitialized);
    QByteArray tag(kTagBytes, Qt::Uninitialized);
    int len = 0;
    int total = 0;
    // The order is fixed: key and nonce, then the authenticated data (passed with a null output),
    // then the text itself.
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, uchars(key), uchars(nonce)) != 1
        || EVP_EncryptUpdate(ctx.get(), nullptr, &len, uchars(aad), int(aad.size())) != 1
        || EVP_EncryptUpdate(ctx.get(), uchars(cipher), &len, uchars(plain), int(plain.size())) != 1)
        throw CryptoError(QStringLiteral("Erro ao proteger o valor\r\n") + takeOpenSslErrors());
    total = len;
    // The tag exists only after the final step, so it is fetched last.
    if (EVP_EncryptFinal_ex(ctx.get(), uchars(cipher) + total, &len) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagBytes, tag.data()) != 1)
        throw CryptoError(QStringLiteral("Erro ao proteger o valor\r\n") + takeOpenSslErrors());
    total += len;
    cipher.truncate(total);
    return QByteArray(nonce + cipher + tag).toBase64();
}

// Decoding is strict: one foreign character fails the whole value. At least 28 bytes (nonce and
// tag) are required, otherwise the slices taken in open() would overlap.
QByteArray decodeSealed(QStringView base64)
{
    const auto decoded = QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() < kNonceBytes + kTagBytes)
        throw CryptoError(QStringLiteral("Valor protegido mal formado"));
    return decoded.decoded;
}

// Empty when the tag does not match (another key, or a changed value).
std::optional<QByteArray> open(const QByteArray& key, const QByteArray& aad, const QByteArray& all)
{
    // With 33 bytes the nonce is bytes 0 to 11, the ciphertext 12 to 16 and the tag 17 to 32.
    const QByteArray nonce = all.left(kNonceBytes);
    QByteArray tag = all.right(kTagBytes);
    const QByteArray cipher = all.mid(kNonceBytes, all.size() - kNonceBytes - kTagBytes);
    EvpCipherCtxPtr ctx(EVP_CIPHER_CTX_new());
    QByteArray plain(cipher.size() + 16, Qt::Uninitialized);
    int len = 0;
    int total = 0;
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, uchars(key), uchars(nonce)) != 1
        || EVP_DecryptUpdate(ctx.get(), nullptr, &len, uchars(aad), int(aad.size())) != 1
        || EVP_DecryptUpdate(ctx.get(), uchars(plain), &len, uchars(cipher), int(cipher.size())) != 1)
        throw CryptoError(QStringLiteral("Erro ao abrir o valor protegido\r\n") + takeOpenSslErrors());
    total = len;
    // The tag has to be set before the final step, which is where it is compared. Until that
    // succeeds `plain` holds unverified bytes, so it is returned only afterwards.
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagBytes, tag.data()) != 1
        || EVP_DecryptFinal_ex(ctx.get(), uchars(plain) + total, &len) != 1) {
        // A mismatch is an expected answer here. Its entries are dropped from OpenSSL's error
        // queue so that they do not turn up in the message of a later failure.
        ERR_clear_error();
        return std::nullopt;
    }
    total += len;
    plain.truncate(total);
    return plain;
}

// The id is inside the authenticated data, so a value cannot be passed off as under another key.
QByteArray siteAad(const QString& keyId) { return QByteArray(SecretProtector::kSitePrefix) + keyId.toLatin1(); }

} // namespace

SecretProtector::SecretProtector(QString settingsFolder, QString siteKeyPath)
    : m_folder(std::move(settingsFolder)), m_sitePath(std::move(siteKeyPath))
{
}

QString SecretProtector::keyFilePath() const { return QDir(m_folder).filePath(QString::fromLatin1(kKeyFileName)); }

// The order of choice is the constructor's path, then the entry in conf.ini, then the default
// name. The constructor's path is returned as given, not joined to the settings folder.
QString SecretProtector::siteKeyFilePath() const
{
    if (!m_sitePath.isEmpty())
        return m_sitePath;
    const IniFile conf(QDir(m_folder).filePath(QStringLiteral("conf.ini")));
    const QString named = conf.readString(QString::fromLatin1(kSiteKeySection), QString::fromLatin1(kSiteKeyEntry)).trimmed();
    // An absolute name stays as it is and a relative one starts at the settings folder:
    // "../keys/site.key" under /opt/app gives /opt/keys/site.key.
    if (!named.isEmpty())
        return QDir::cleanPath(QDir(m_folder).absoluteFilePath(named));
    return QDir::cleanPath(QDir(m_folder).absoluteFilePath(QString::fromLatin1(kSiteKeyFileName)));
}

// Looks at the prefix alone, so a true answer does not mean that the value can be opened.
bool SecretProtector::isProtected(const QString& stored)
{
    return stored.startsWith(QLatin1String(kPrefix)) || stored.startsWith(QLatin1String(kSitePrefix));
}

// The prefix has 8 characters, so the id is at 8 to 23 and the colon must be at 24. A missing
// colon (-1) or one elsewhere gives an empty id, which unprotect() reports as malformed.
QString SecretProtector::siteKeyIdOf(const QString& stored)
{
    if (!stored.startsWith(QLatin1String(kSitePrefix)))
        return {};
    const int from = int(qstrlen(kSitePrefix));
    const int colon = int(stored.indexOf(QLatin1Char(':'), from));
    return colon == from + kKeyIdChars ? stored.mid(from, kKeyIdChars) : QString();
}

QString SecretProtector::siteKeyMissingMessage(const QString& detail) const
{
    QString m = QStringLiteral("Chave do site não encontrada");
    if (!detail.isEmpty())
        m += QStringLiteral(" (%1)").arg(detail);
    return m
           + QStringLiteral(". Copie o arquivo \"%1\" da estação onde o banco foi criado para %2 (só o usuário do "
                            "programa pode lê-lo: chmod 600), ou indique em conf.ini, [%3] %4, onde ele está.")
                 .arg(QString::fromLatin1(kSiteKeyFileName), siteKeyFilePath(), QString::fromLatin1(kSiteKeySection),
                      QString::fromLatin1(kSiteKeyEntry));
}

// protect() passes true and unprotect() false: a newly made key could not open an existing value,
// so its absence has to be reported. Creation follows only when the file could not be opened; one
// with a wrong size or mode throws in readKeyFile() and is not replaced.
QByteArray SecretProtector::installationKey(bool create) const
{
    QByteArray k = readKeyFile(keyFilePath());
    if (!k.isEmpty() || !create)
        return k;
    return createKeyFile(keyFilePath());
}

QByteArray SecretProtector::siteKey() const
{
    const QString path = siteKeyFilePath();
    struct stat st {};
    // Tested ahead of readKeyFile() so that a missing or too widely readable file is reported as
    // SiteKeyMissing. A file of the wrong size still surfaces as a plain CryptoError.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        throw SiteKeyMissing(siteKeyMissingMessage());
    // The key opens every secret of the site: a copy others can read is refused, not used.
    if ((st.st_mode & 077) != 0)
        throw SiteKeyMissing(QStringLiteral("A chave do site %1 pode ser lida por outros usuários: deixe-a só para "
                                            "o usuário do programa (chmod 600).")
                                 .arg(path));
    QByteArray k = readKeyFile(path);
    // The file exists but could not be opened, for example because it belongs to another user.
    if (k.isEmpty())
        throw SiteKeyMissing(siteKeyMissingMessage());
    return k;
}

// Existence only: siteKey() can still throw over the mode or the size.
bool SecretProtector::hasSiteKey() const { return QFileInfo::exists(siteKeyFilePath()); }

QString SecretProtector::siteKeyId() const { return keyIdOf(siteKey()); }

QString SecretProtector::createSiteKey() const
{
    const QString path = siteKeyFilePath();
    // An existing file is kept. The id is then read back from the disk, so it belongs to the key
    // in the file whoever made it, and the mode and size are checked on the way.
    if (!QFileInfo::exists(path))
        (void)createKeyFile(path);
    return siteKeyId();
}

// There is no test for a value already in protected form, which would be sealed a second time;
// reprotect() makes that test.
QString SecretProtector::protect(const QString& value, SecretKind kind) const
{
    if (value.isEmpty())
        return value;
    if (kind == SecretKind::LocalSetting)
        return QString::fromLatin1(kPrefix) + QString::fromLatin1(seal(installationKey(true), kAad, value.toUtf8()));
    // The key is read once, so the id in the text, the id in the authenticated data and the key
    // used for sealing belong together.
    const QByteArray k = siteKey();
    const QString id = keyIdOf(k);
    return QString::fromLatin1(kSitePrefix) + id + QLatin1Char(':')
           + QString::fromLatin1(seal(k, siteAad(id), value.toUtf8()));
}

QString SecretProtector::unprotect(const QString& stored) const
{
    if (stored.startsWith(QLatin1String(kSitePrefix))) {
        const QString id = siteKeyIdOf(stored);
        if (id.isEmpty())
            throw CryptoError(QStringLiteral("Valor protegido mal formado"));
        // The Base64 starts after 8 + 16 + 1 = 25 characters.
        const QByteArray all = decodeSealed(QStringView(stored).mid(int(qstrlen(kSitePrefix)) + kKeyIdChars + 1));
        const QByteArray k = siteKey();
        // Compared before decrypting, which separates a wrong key file (SiteKeyMissing, naming
        // both ids) from a changed value (CryptoError below).
        if (keyIdOf(k) != id)
            throw SiteKeyMissing(siteKeyMissingMessage(
                QStringLiteral("o valor está na chave %1 e o arquivo desta estação guarda a chave %2")
                    .arg(id, keyIdOf(k))));
        const auto plain = open(k, siteAad(id), all);
        if (!plain)
            throw CryptoError(QStringLiteral("Valor protegido alterado: não pode ser aberto com a chave do site"));
        return QString::fromUtf8(*plain);
    }
    if (!stored.startsWith(QLatin1String(kPrefix)))
        return stored;
    const QByteArray all = decodeSealed(QStringView(stored).mid(int(qstrlen(kPrefix))));
    const QByteArray k = installationKey(false);
    if (k.isEmpty())
        throw CryptoError(QStringLiteral("Chave de proteção não encontrada: ") + keyFilePath());
    // The local form carries no key id, so another key and a changed value cannot be told apart
    // here.
    const auto plain = open(k, kAad, all);
    if (!plain)
        throw CryptoError(QStringLiteral("Valor protegido não pode ser aberto com a chave desta instalação"));
    return QString::fromUtf8(*plain);
}

// For a local setting the prefix decides. For a database value the id must also match the present
// site key, so values under a former key are not current. hasSiteKey() is asked first because
// siteKeyId() throws when there is no file.
bool SecretProtector::isCurrent(const QString& stored, SecretKind kind) const
{
    if (stored.isEmpty())
        return true;
    if (kind == SecretKind::LocalSetting)
        return stored.startsWith(QLatin1String(kPrefix));
    const QString id = siteKeyIdOf(stored);
    return !id.isEmpty() && hasSiteKey() && id == siteKeyId();
}

// Plain text passes through unprotect() unchanged and is then sealed. A value under a different
// site key throws, since one object works with one site key; moving between keys takes two
// objects.
QString SecretProtector::reprotect(const QString& stored, SecretKind kind) const
{
    if (isCurrent(stored, kind))
        return stored;
    return protect(unprotect(stored), kind);
}

} // namespace kiv::platform::crypto
