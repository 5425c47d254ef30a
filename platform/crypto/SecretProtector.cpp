#include "SecretProtector.h"

#include "CryptoError.h"
#include "OpenSsl_p.h"

#include <QDir>
#include <QFile>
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
constexpr int kNonceBytes = 12;
constexpr int kTagBytes = 16;
// Bound to the format, so a value of another scheme cannot pass as ours.
const QByteArray kAad = "KIVENC1";

QByteArray readKeyFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray k = f.read(kKeyBytes + 1);
    if (k.size() != kKeyBytes)
        throw CryptoError(QStringLiteral("Chave de proteção inválida: ") + path);
    return k;
}

} // namespace

SecretProtector::SecretProtector(QString settingsFolder) : m_folder(std::move(settingsFolder)) {}

QString SecretProtector::keyFilePath() const { return QDir(m_folder).filePath(QString::fromLatin1(kKeyFileName)); }

bool SecretProtector::isProtected(const QString& stored) { return stored.startsWith(QLatin1String(kPrefix)); }

QByteArray SecretProtector::key(bool create) const
{
    const QString path = keyFilePath();
    QByteArray k = readKeyFile(path);
    if (!k.isEmpty() || !create)
        return k;
    if (!QDir().mkpath(m_folder))
        throw CryptoError(QStringLiteral("Não foi possível criar a pasta ") + m_folder);
    QByteArray fresh(kKeyBytes, Qt::Uninitialized);
    if (RAND_bytes(uchars(fresh), kKeyBytes) != 1)
        throw CryptoError(QStringLiteral("Sem bytes aleatórios para a chave de proteção"));
    // O_EXCL: when two programs start together, one key wins and both use it.
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EEXIST)
            return readKeyFile(path);
        throw CryptoError(QStringLiteral("Não foi possível criar a chave de proteção %1: %2")
                              .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    }
    const bool written = ::write(fd, fresh.constData(), size_t(kKeyBytes)) == kKeyBytes && ::fsync(fd) == 0;
    ::close(fd);
    if (!written) {
        QFile::remove(path);
        throw CryptoError(QStringLiteral("Não foi possível gravar a chave de proteção ") + path);
    }
    return fresh;
}

QString SecretProtector::protect(const QString& value) const
{
    if (value.isEmpty())
        return value;
    const QByteArray k = key(true);
    const QByteArray plain = value.toUtf8();
    QByteArray nonce(kNonceBytes, Qt::Uninitialized);
    if (RAND_bytes(uchars(nonce), kNonceBytes) != 1)
        throw CryptoError(QStringLiteral("Sem bytes aleatórios para proteger o valor"));
    EvpCipherCtxPtr ctx(EVP_CIPHER_CTX_new());
    QByteArray cipher(plain.size() + 16, Qt::Uninitialized);
    QByteArray tag(kTagBytes, Qt::Uninitialized);
    int len = 0;
    int total = 0;
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, uchars(k), uchars(nonce)) != 1
        || EVP_EncryptUpdate(ctx.get(), nullptr, &len, uchars(kAad), int(kAad.size())) != 1
        || EVP_EncryptUpdate(ctx.get(), uchars(cipher), &len, uchars(plain), int(plain.size())) != 1)
        throw CryptoError(QStringLiteral("Erro ao proteger o valor\r\n") + takeOpenSslErrors());
    total = len;
    if (EVP_EncryptFinal_ex(ctx.get(), uchars(cipher) + total, &len) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagBytes, tag.data()) != 1)
        throw CryptoError(QStringLiteral("Erro ao proteger o valor\r\n") + takeOpenSslErrors());
    total += len;
    cipher.truncate(total);
    return QString::fromLatin1(kPrefix) + QString::fromLatin1(QByteArray(nonce + cipher + tag).toBase64());
}

QString SecretProtector::unprotect(const QString& stored) const
{
    if (!isProtected(stored))
        return stored;
    const auto decoded = QByteArray::fromBase64Encoding(stored.mid(int(qstrlen(kPrefix))).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() < kNonceBytes + kTagBytes)
        throw CryptoError(QStringLiteral("Valor protegido mal formado"));
    const QByteArray k = key(false);
    if (k.isEmpty())
        throw CryptoError(QStringLiteral("Chave de proteção não encontrada: ") + keyFilePath());
    const QByteArray& all = decoded.decoded;
    const QByteArray nonce = all.left(kNonceBytes);
    QByteArray tag = all.right(kTagBytes);
    const QByteArray cipher = all.mid(kNonceBytes, all.size() - kNonceBytes - kTagBytes);
    EvpCipherCtxPtr ctx(EVP_CIPHER_CTX_new());
    QByteArray plain(cipher.size() + 16, Qt::Uninitialized);
    int len = 0;
    int total = 0;
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, uchars(k), uchars(nonce)) != 1
        || EVP_DecryptUpdate(ctx.get(), nullptr, &len, uchars(kAad), int(kAad.size())) != 1
        || EVP_DecryptUpdate(ctx.get(), uchars(plain), &len, uchars(cipher), int(cipher.size())) != 1)
        throw CryptoError(QStringLiteral("Erro ao abrir o valor protegido\r\n") + takeOpenSslErrors());
    total = len;
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagBytes, tag.data()) != 1
        || EVP_DecryptFinal_ex(ctx.get(), uchars(plain) + total, &len) != 1) {
        ERR_clear_error();
        throw CryptoError(QStringLiteral("Valor protegido não pode ser aberto com a chave desta instalação"));
    }
    total += len;
    plain.truncate(total);
    return QString::fromUtf8(plain);
}

} // namespace kiv::platform::crypto
