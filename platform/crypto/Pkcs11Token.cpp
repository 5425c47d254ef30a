// The engine API is the one the pkcs11 engine of Debian 12 offers (no pkcs11 provider there).
#define OPENSSL_SUPPRESS_DEPRECATED

#include "Pkcs11Token.h"

#include "CryptoError.h"
#include "OpenSsl_p.h"

#include <QFile>
#include <openssl/engine.h>

namespace kiv::platform::crypto {

using namespace detail;

namespace {

// Valid because the constructor stores nothing but an ENGINE pointer in m_engine; the untyped
// member keeps the engine header out of Pkcs11Token.h.
ENGINE* engineOf(const std::shared_ptr<void>& p) { return static_cast<ENGINE*>(p.get()); }

} // namespace

// Gets the engine, passes it the module path and PIN, and then initialises it, so that it starts
// with those settings. m_engine is assigned last, when every step has succeeded.
Pkcs11Token::Pkcs11Token(const QString& modulePath, const QByteArray& pin)
{
    if (!QFile::exists(modulePath))
        throw TokenError(QStringLiteral("Biblioteca PKCS#11 não encontrada: ") + modulePath);
    // OpenSSL keeps one pkcs11 engine per process: a token logged in stays logged in while the process runs.
    ENGINE* e = ENGINE_by_id("pkcs11");
    if (!e)
        throw TokenError(QStringLiteral("Engine pkcs11 do OpenSSL não disponível\r\n") + takeOpenSslErrors());
    // Holds the structural reference from ENGINE_by_id, so the throws below release it. The
    // deleter of m_engine captures it to keep it until after ENGINE_finish.
    std::shared_ptr<void> owner(e, [](void* p) { ENGINE_free(static_cast<ENGINE*>(p)); });
    const QByteArray module = QFile::encodeName(modulePath);
    // An empty PIN is not sent to the engine at all.
    if (ENGINE_ctrl_cmd_string(e, "MODULE_PATH", module.constData(), 0) != 1
        || (!pin.isEmpty() && ENGINE_ctrl_cmd_string(e, "PIN", pin.constData(), 0) != 1))
        throw TokenError(QStringLiteral("Erro ao configurar o módulo PKCS#11\r\n") + takeOpenSslErrors());
    if (ENGINE_init(e) != 1)
        throw TokenError(QStringLiteral("Erro ao iniciar o módulo PKCS#11 ") + modulePath + QStringLiteral("\r\n")
                         + takeOpenSslErrors());
    // The functional reference is dropped before the structural one.
    m_engine = std::shared_ptr<void>(e, [owner](void* p) { ENGINE_finish(static_cast<ENGINE*>(p)); });
}

PrivateKey Pkcs11Token::privateKey(const QString& uri) const
{
    const QByteArray id = uri.toUtf8();
    EVP_PKEY* key = ENGINE_load_private_key(engineOf(m_engine), id.constData(), nullptr, nullptr);
    if (!key)
        throw TokenError(QStringLiteral("Chave privada não encontrada no token ou PIN incorreto: ") + uri
                         + QStringLiteral("\r\n") + takeOpenSslErrors());
    // The key shares m_engine, so it goes on working after this Pkcs11Token is destroyed; the
    // engine is finished when the last holder lets go.
    return PrivateKey(key, m_engine);
}

Certificate Pkcs11Token::certificate(const QString& uri) const
{
    // The engine receives this struct as an untyped pointer: `id` goes in and `cert` comes back.
    // The order and types of the fields are its contract and must stay as they are.
    struct {
        const char* id;
        X509* cert;
    } params{nullptr, nullptr};
    const QByteArray id = uri.toUtf8();
    params.id = id.constData();
    // The final 1 marks the command as optional, so an engine that does not know it still returns
    // 1. The test of params.cert catches that case.
    if (ENGINE_ctrl_cmd(engineOf(m_engine), "LOAD_CERT_CTRL", 0, &params, nullptr, 1) != 1 || !params.cert)
        throw TokenError(QStringLiteral("Certificado não encontrado no token: ") + uri + QStringLiteral("\r\n")
                         + takeOpenSslErrors());
    return Certificate(params.cert);
}

} // namespace kiv::platform::crypto
