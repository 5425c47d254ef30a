/*
 * Opens PKCS#12 data into a certificate, key and chain, and writes them out again. fromFile reads
 * the bytes and hands them to fromBytes, which parses them in the default OpenSSL context and, if
 * that fails, again in a separate context that also has the legacy provider. Objects from the
 * second attempt are rebuilt from DER, so that later signing does not depend on that context.
 * toPkcs12 goes the other way, with current algorithms.
 */
#include "Pfx.h"

#include "CryptoError.h"
#include "OpenSsl_p.h"

#include <QFile>
#include <openssl/provider.h>

namespace kiv::platform::crypto {

using namespace detail;

namespace {

const QString kPfxMessage = QStringLiteral("Erro ao ler informações do Certificado.\r\nProvavelmente a senha está errada");

struct LibCtxDeleter {
    void operator()(OSSL_LIB_CTX* c) const { OSSL_LIB_CTX_free(c); }
};
struct ProviderDeleter {
    void operator()(OSSL_PROVIDER* p) const { OSSL_PROVIDER_unload(p); }
};

// A library context with the legacy provider, kept for the process, used only to open old PFX files:
// the rest of the program keeps to the default algorithms.
class LegacyContext {
public:
    // Built on the first call and kept, failures included: if a provider could not be loaded,
    // every later call returns null too and fromBytes does without the second attempt.
    static OSSL_LIB_CTX* get()
    {
        static LegacyContext ctx;
        return ctx.m_ctx.get();
    }

private:
    LegacyContext() : m_ctx(OSSL_LIB_CTX_new())
    {
        if (m_ctx) {
            m_legacy.reset(OSSL_PROVIDER_load(m_ctx.get(), "legacy"));
            // Loading a provider by name turns off the automatic loading of the default one. The
            // legacy provider holds just the old algorithms, so both are needed to open a file.
            m_default.reset(OSSL_PROVIDER_load(m_ctx.get(), "default"));
        }
        if (!m_legacy || !m_default)
            m_ctx.reset();
    }
    // Providers are unloaded before their context goes.
    std::unique_ptr<OSSL_LIB_CTX, LibCtxDeleter> m_ctx;
    std::unique_ptr<OSSL_PROVIDER, ProviderDeleter> m_legacy;
    std::unique_ptr<OSSL_PROVIDER, ProviderDeleter> m_default;
};

// Makes `ctx` this thread's default library context for the scope.
class DefaultContextScope {
public:
    // Switches the calling thread alone; other threads keep their default context. The previous
    // one is restored on every way out of the scope, exceptions included.
    explicit DefaultContextScope(OSSL_LIB_CTX* ctx) : m_previous(OSSL_LIB_CTX_set0_default(ctx)) {}
    ~DefaultContextScope() { OSSL_LIB_CTX_set0_default(m_previous); }
    DefaultContextScope(const DefaultContextScope&) = delete;
    DefaultContextScope& operator=(const DefaultContextScope&) = delete;

private:
    OSSL_LIB_CTX* m_previous;
};

// Owns what one parse produced. Key and chain may be null, which is why the loops below test the
// chain first.
struct Parsed {
    EvpPkeyPtr key;
    X509Ptr cert;
    X509StackPtr chain;
};

// False covers both undecodable bytes and a password that does not fit; the reasons stay in the
// error queue for the caller. A certificate is required but a missing key is not, so fromBytes can
// report that case with its own message.
bool parse(const QByteArray& bytes, const QByteArray& password, Parsed& out)
{
    BioPtr bio = memoryBio(bytes);
    Pkcs12Ptr p12(d2i_PKCS12_bio(bio.get(), nullptr));
    if (!p12)
        return false;
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    STACK_OF(X509)* ca = nullptr;
    const int ok = PKCS12_parse(p12.get(), password.constData(), &key, &cert, &ca);
    // Ownership is taken before ok is looked at, so nothing leaks on the failure path.
    out.key.reset(key);
    out.cert.reset(cert);
    out.chain.reset(ca);
    return ok == 1 && out.cert;
}

// Re-reads a key or certificate from its DER form in the default context, so it no longer refers to
// the legacy context's providers.
EvpPkeyPtr rehomeKey(EVP_PKEY* key)
{
    // Starting from null makes OpenSSL allocate the buffer, which must then be freed here.
    unsigned char* der = nullptr;
    const int len = i2d_PrivateKey(key, &der);
    if (len <= 0)
        return {};
    // The decoder advances the pointer it is given, so a copy is passed and `der` still marks the
    // start for the free.
    const unsigned char* p = der;
    EvpPkeyPtr out(d2i_AutoPrivateKey(nullptr, &p, len));
    // Wipes the unencrypted private key before the memory is returned.
    OPENSSL_clear_free(der, size_t(len));
    return out;
}

Certificate rehomeCert(X509* cert)
{
    unsigned char* der = nullptr;
    const int len = i2d_X509(cert, &der);
    if (len <= 0)
        return {};
    const QByteArray bytes(reinterpret_cast<const char*>(der), len);
    OPENSSL_free(der);
    return Certificate::fromDer(bytes);
}

} // namespace

Pfx Pfx::fromBytes(const QByteArray& pfx, const QByteArray& password)
{
    Pfx result;
    Parsed parsed;
    if (!parse(pfx, password, parsed)) {
        // Taken before the second attempt, so the two sets of reasons do not mix. If both fail,
        // this first text is the one shown, and the second serves when it is empty.
        const QString firstErrors = takeOpenSslErrors();
        OSSL_LIB_CTX* legacy = LegacyContext::get();
        bool ok = false;
        if (legacy) {
            {
                // The scope closes right after the parse. rehomeKey has to run outside it, or the
                // key would be decoded in the legacy context again.
                DefaultContextScope scope(legacy);
                parsed = Parsed{};
                ok = parse(pfx, password, parsed);
            }
            // A missing key passes through here and is reported after both branches join.
            if (ok && parsed.key) {
                EvpPkeyPtr key = rehomeKey(parsed.key.get());
                ok = bool(key);
                parsed.key = std::move(key);
            }
        }
        if (!ok) {
            const QString errors = takeOpenSslErrors();
            throw PfxError(kPfxMessage + QStringLiteral("\r\n") + (firstErrors.isEmpty() ? errors : firstErrors));
        }
        result.m_legacy = true;
        result.m_certificate = rehomeCert(parsed.cert.get());
        for (int i = 0; parsed.chain && i < sk_X509_num(parsed.chain.get()); ++i)
            result.m_chain.append(rehomeCert(sk_X509_value(parsed.chain.get(), i)));
    } else {
        // The single reference moves on to the Certificate, so `parsed` no longer frees it.
        result.m_certificate = Certificate(parsed.cert.release());
        for (int i = 0; parsed.chain && i < sk_X509_num(parsed.chain.get()); ++i) {
            X509* c = sk_X509_value(parsed.chain.get(), i);
            // The chain still drops its own reference to each element at the end, so the
            // Certificate needs one of its own.
            X509_up_ref(c);
            result.m_chain.append(Certificate(c));
        }
    }
    if (!parsed.key)
        throw PfxError(QStringLiteral("Falha ao localizar o Certificado com a Chave Privada."));
    result.m_key = PrivateKey(parsed.key.release());
    return result;
}

Pfx Pfx::fromFile(const QString& path, const QByteArray& password)
{
    QFile file(path);
    if (!file.exists())
        throw PfxError(QStringLiteral("Arquivo: ") + path + QStringLiteral(" não encontrado"));
    if (!file.open(QIODevice::ReadOnly))
        throw PfxError(QStringLiteral("Arquivo: ") + path + QStringLiteral(" não pode ser lido: ") + file.errorString());
    return fromBytes(file.readAll(), password);
}

QByteArray Pfx::toPkcs12(const QByteArray& password) const
{
    X509StackPtr chain(sk_X509_new_null());
    for (const Certificate& c : m_chain) {
        // sk_X509_push does not raise the count, while the stack's deleter lowers it. Without this
        // line, m_chain's certificates would be freed too early.
        X509_up_ref(c.handle());
        sk_X509_push(chain.get(), c.handle());
    }
    // nid 0 and iter 0: the library's current defaults (AES-256-CBC, PBKDF2, SHA-256 MAC).
    Pkcs12Ptr p12(PKCS12_create(password.constData(), nullptr, m_key.handle(), m_certificate.handle(), chain.get(), 0,
                                0, 0, 0, 0));
    if (!p12)
        throw PfxError(QStringLiteral("Erro ao gerar PKCS#12\r\n") + takeOpenSslErrors());
    BioPtr bio(BIO_new(BIO_s_mem()));
    if (i2d_PKCS12_bio(bio.get(), p12.get()) != 1)
        throw PfxError(QStringLiteral("Erro ao gerar PKCS#12\r\n") + takeOpenSslErrors());
    return bioContents(bio.get());
}

} // namespace kiv::platform::crypto
