// Owning handles for OpenSSL objects and the text of OpenSSL's error queue (inside the crypto layer only).
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace kiv::platform::crypto::detail {

// The free function is a template argument, so the deleter has no state and the handle stays the
// size of a raw pointer. unique_ptr skips it for null.
template <auto Fn>
struct Deleter {
    template <typename T>
    void operator()(T* p) const { Fn(p); }
};

using BioPtr = std::unique_ptr<BIO, Deleter<BIO_free_all>>;
using X509Ptr = std::unique_ptr<X509, Deleter<X509_free>>;
using EvpPkeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY_free>>;
using EvpPkeyCtxPtr = std::unique_ptr<EVP_PKEY_CTX, Deleter<EVP_PKEY_CTX_free>>;
using EvpMdCtxPtr = std::unique_ptr<EVP_MD_CTX, Deleter<EVP_MD_CTX_free>>;
using EvpCipherCtxPtr = std::unique_ptr<EVP_CIPHER_CTX, Deleter<EVP_CIPHER_CTX_free>>;
using Pkcs12Ptr = std::unique_ptr<PKCS12, Deleter<PKCS12_free>>;
using X509StorePtr = std::unique_ptr<X509_STORE, Deleter<X509_STORE_free>>;
using X509StoreCtxPtr = std::unique_ptr<X509_STORE_CTX, Deleter<X509_STORE_CTX_free>>;
using GeneralNamesPtr = std::unique_ptr<GENERAL_NAMES, Deleter<GENERAL_NAMES_free>>;

// Frees every certificate and then the stack, so the stack must own one reference to each element.
// Code that pushes a borrowed certificate, or keeps one taken out, has to raise its count first.
struct X509StackDeleter {
    void operator()(STACK_OF(X509)* s) const { sk_X509_pop_free(s, X509_free); }
};
using X509StackPtr = std::unique_ptr<STACK_OF(X509), X509StackDeleter>;

// The library's reason in the user's language; its own English text never reaches the screen, only
// its code (for whoever supports the shop).
inline QString motivoOpenSsl(unsigned long code)
{
    // Reason numbers are counted per library, so a specific reason is compared together with its
    // library. Specific pairs come before the library-wide tests, which would otherwise hide them.
    const int lib = ERR_GET_LIB(code);
    const int reason = ERR_GET_REASON(code);
    if (lib == ERR_LIB_PKCS12 && reason == PKCS12_R_MAC_VERIFY_FAILURE)
        return QStringLiteral("a senha não confere com o certificado");
    if (lib == ERR_LIB_PKCS12)
        return QStringLiteral("o arquivo do certificado não pôde ser lido");
    if (lib == ERR_LIB_ASN1)
        return QStringLiteral("os dados não estão no formato esperado");
    if (lib == ERR_LIB_PEM)
        return QStringLiteral("o texto não está no formato PEM esperado");
    if (lib == ERR_LIB_X509 || lib == ERR_LIB_X509V3)
        return QStringLiteral("o certificado não pôde ser lido");
    if (lib == ERR_LIB_EVP && reason == EVP_R_UNSUPPORTED_ALGORITHM)
        return QStringLiteral("algoritmo não suportado");
    if (lib == ERR_LIB_EVP || lib == ERR_LIB_RSA || lib == ERR_LIB_EC)
        return QStringLiteral("a chave não pôde ser usada");
    // ERR_R_UNSUPPORTED is a reason shared by all libraries, so it is tested without one, after
    // the library tests have had their turn.
    if (reason == ERR_R_UNSUPPORTED)
        return QStringLiteral("operação não suportada");
    return QStringLiteral("falha da biblioteca de criptografia");
}

// Drains OpenSSL's error queue of this thread into one line ("Detalhe: <reason> (código <hex>); ...").
inline QString takeOpenSslErrors()
{
    // ERR_get_error removes the oldest entry, so a second call right after returns an empty
    // string: call it once per failure and keep the text. A wrong PKCS#12 password, library 35 and
    // reason 113, packs to 35 * 2^23 + 113 and prints as code 11800071.
    QString text;
    unsigned long code = 0;
    while ((code = ERR_get_error()) != 0) {
        if (!text.isEmpty())
            text += QStringLiteral("; ");
        text += QStringLiteral("Detalhe: %1 (código %2)").arg(motivoOpenSsl(code), QString::number(code, 16).toUpper());
    }
    return text;
}

// The BIO reads straight from the array without copying, so `bytes` must outlive it and stay
// unchanged.
inline BioPtr memoryBio(const QByteArray& bytes)
{
    return BioPtr(BIO_new_mem_buf(bytes.constData(), int(bytes.size())));
}

inline QByteArray bioContents(BIO* bio)
{
    // Points into the BIO's own buffer; the QByteArray built below copies it, so the result
    // outlives the BIO.
    char* data = nullptr;
    const long len = BIO_get_mem_data(bio, &data);
    return QByteArray(data, int(len));
}

inline const unsigned char* uchars(const QByteArray& b) { return reinterpret_cast<const unsigned char*>(b.constData()); }
// data() detaches first, so writing here does not change another QByteArray that shared the
// buffer.
inline unsigned char* uchars(QByteArray& b) { return reinterpret_cast<unsigned char*>(b.data()); }

} // namespace kiv::platform::crypto::detail
