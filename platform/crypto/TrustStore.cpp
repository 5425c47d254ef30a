/*
 * Decides whether a certificate chains to a chosen set of authorities, using OpenSSL. The object
 * only records where the authorities come from; verify() builds a new X509 store from those
 * sources on each call, so a missing or unreadable source shows up there and not when it is added.
 * An untrusted chain is an ordinary result with its reason, while a store that cannot be built
 * throws CryptoError.
 */
#include "TrustStore.h"

#include "CryptoError.h"
#include "OpenSsl_p.h"

#include <QFile>

namespace kiv::platform::crypto {

using namespace detail;

TrustStore TrustStore::fromFile(const QString& caFile)
{
    TrustStore s;
    s.addFile(caFile);
    return s;
}

TrustStore TrustStore::fromDirectory(const QString& caDirectory)
{
    TrustStore s;
    s.addDirectory(caDirectory);
    return s;
}

TrustStore TrustStore::system()
{
    TrustStore s;
    s.m_system = true;
    return s;
}

ChainCheck TrustStore::verify(const Certificate& leaf, const QList<Certificate>& intermediates,
                              std::optional<QDateTime> at) const
{
    // A null certificate is answered as not trusted, not thrown, so callers handle it like a
    // failed chain.
    if (leaf.isNull())
        return {false, QStringLiteral("Nenhum certificado para verificar")};
    X509StorePtr store(X509_STORE_new());
    if (!store)
        throw CryptoError(QStringLiteral("Erro ao criar repositório de certificados\r\n") + takeOpenSslErrors());
    if (m_system && X509_STORE_set_default_paths(store.get()) != 1)
        throw CryptoError(QStringLiteral("Erro ao ler as autoridades do sistema\r\n") + takeOpenSslErrors());
    for (const QString& f : m_files) {
        if (!QFile::exists(f))
            throw CryptoError(QStringLiteral("Arquivo de autoridades não encontrado: ") + f);
        if (X509_STORE_load_file(store.get(), QFile::encodeName(f).constData()) != 1)
            throw CryptoError(QStringLiteral("Erro ao ler autoridades de ") + f + QStringLiteral("\r\n")
                              + takeOpenSslErrors());
    }
    for (const QString& d : m_directories)
        if (X509_STORE_load_path(store.get(), QFile::encodeName(d).constData()) != 1)
            throw CryptoError(QStringLiteral("Erro ao ler autoridades de ") + d + QStringLiteral("\r\n")
                              + takeOpenSslErrors());
    for (const Certificate& c : m_certificates)
        if (X509_STORE_add_cert(store.get(), c.handle()) != 1)
            throw CryptoError(QStringLiteral("Erro ao incluir autoridade\r\n") + takeOpenSslErrors());

    // Intermediates only help to build the path. They go in as untrusted, so a chain still has to
    // end at an authority of the store.
    X509StackPtr untrusted(sk_X509_new_null());
    for (const Certificate& c : intermediates) {
        // sk_X509_push() stores the bare pointer, so each entry is given a reference of its own.
        X509_up_ref(c.handle());
        sk_X509_push(untrusted.get(), c.handle());
    }
    X509StoreCtxPtr ctx(X509_STORE_CTX_new());
    if (!ctx || X509_STORE_CTX_init(ctx.get(), store.get(), leaf.handle(), untrusted.get()) != 1)
        throw CryptoError(QStringLiteral("Erro ao verificar cadeia\r\n") + takeOpenSslErrors());
    // Without this OpenSSL checks validity against the current time.
    if (at)
        X509_VERIFY_PARAM_set_time(X509_STORE_CTX_get0_param(ctx.get()), time_t(at->toSecsSinceEpoch()));
    const int rc = X509_verify_cert(ctx.get());
    // The reason is kept in the context, apart from the error queue, so clearing the queue does
    // not lose the text returned below.
    ERR_clear_error();
    if (rc == 1)
        return {true, {}};
    return {false, QString::fromUtf8(X509_verify_cert_error_string(X509_STORE_CTX_get_error(ctx.get())))};
}

} // namespace kiv::platform::crypto
