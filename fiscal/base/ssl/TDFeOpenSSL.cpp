#include "fiscal/base/ssl/TDFeOpenSSL.h"

#include "fiscal/base/ZADOdUVuDuriduvor.h"
#include "fiscal/base/ssl/TDFeSSL.h"
#include "platform/crypto/CryptoError.h"
#include "platform/crypto/Digest.h"
#include "platform/crypto/Pfx.h"

#include <QStringList>
#include <algorithm>
#include <openssl/crypto.h>
#include <openssl/err.h>

namespace kiv::fiscal {

namespace crypto = platform::crypto;

namespace {

QString nomeDigest(TSSLDgst d)
{
    switch (d) {
    case TSSLDgst::dgstMD2: return QStringLiteral("md2");
    case TSSLDgst::dgstMD4: return QStringLiteral("md4");
    case TSSLDgst::dgstMD5: return QStringLiteral("md5");
    case TSSLDgst::dgstRMD160: return QStringLiteral("rmd160");
    case TSSLDgst::dgstSHA: return QStringLiteral("sha");
    case TSSLDgst::dgstSHA1: return QStringLiteral("sha1");
    case TSSLDgst::dgstSHA256: return QStringLiteral("sha256");
    case TSSLDgst::dgstSHA512: return QStringLiteral("sha512");
    }
    return {};
}

crypto::DigestAlgorithm algoritmo(TSSLDgst d)
{
    switch (d) {
    case TSSLDgst::dgstMD5: return crypto::DigestAlgorithm::Md5;
    case TSSLDgst::dgstSHA1: return crypto::DigestAlgorithm::Sha1;
    case TSSLDgst::dgstSHA256: return crypto::DigestAlgorithm::Sha256;
    case TSSLDgst::dgstSHA512: return crypto::DigestAlgorithm::Sha512;
    default: break;
    }
    // The digests OpenSSL 3 no longer offers by default.
    throw ZADOdUVuDuriduvor(QStringLiteral("Erro ao carregar Digest: ") + nomeDigest(d)
                            + QStringLiteral("\r\nDetalhe: algoritmo de resumo não suportado"));
}

} // namespace

TDFeOpenSSL::TDFeOpenSSL(TDFeSSL& ssl) : TDFeSSLCryptClass(ssl) {}

TDFeOpenSSL::~TDFeOpenSSL() { TDFeOpenSSL::DescarregarCertificado(); }

QString TDFeOpenSSL::OpenSSLVersion() { return QString::fromLatin1(OpenSSL_version(OPENSSL_VERSION)); }

QString TDFeOpenSSL::Versao()
{
    (void)OpenSSLOldVersion();
    return OpenSSLVersion();
}

void TDFeOpenSSL::Clear()
{
    TDFeSSLCryptClass::Clear();
    m_version.clear();
    m_oldVersion = false;
}

QString TDFeOpenSSL::VersaoDaBiblioteca(unsigned long numero, const QString& texto)
{
    if (numero > 0) {
        const QString hex = QStringLiteral("%1").arg(numero, 9, 16, QLatin1Char('0')).toUpper();
        return hex.mid(0, 2) + QLatin1Char('.') + hex.mid(2, 2) + QLatin1Char('.') + hex.mid(4, 2) + QLatin1Char('.')
            + hex.mid(6);
    }
    const qsizetype blank = texto.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return {};
    return texto.mid(blank + 1).trimmed().section(QLatin1Char(' '), 0, 0);
}

int TDFeOpenSSL::CompararVersoes(const QString& a, const QString& b)
{
    const QStringList pa = a.split(QLatin1Char('.'));
    const QStringList pb = b.split(QLatin1Char('.'));
    for (qsizetype i = 0; i < std::max(pa.size(), pb.size()); ++i) {
        const QString x = i < pa.size() ? pa[i] : QString();
        const QString y = i < pb.size() ? pb[i] : QString();
        // Leading digits as a number, the rest (a letter of a patch level) as text.
        const auto partes = [](const QString& p) {
            qsizetype n = 0;
            while (n < p.size() && p[n].isDigit())
                ++n;
            return std::pair<qulonglong, QString>(p.left(n).toULongLong(), p.mid(n));
        };
        const auto [nx, rx] = partes(x);
        const auto [ny, ry] = partes(y);
        if (nx != ny)
            return nx < ny ? -1 : 1;
        if (const int c = QString::compare(rx, ry); c != 0)
            return c < 0 ? -1 : 1;
    }
    return 0;
}

bool TDFeOpenSSL::OpenSSLOldVersion()
{
    if (m_version.isEmpty()) {
        // The library loaded at run time, which may differ from the headers the program was built with.
        m_version = VersaoDaBiblioteca(OpenSSL_version_num(), OpenSSLVersion());
        m_oldVersion = CompararVersoes(m_version, QStringLiteral("1.1.0")) < 0;
    }
    return m_oldVersion;
}

void TDFeOpenSSL::TornarAtual(const crypto::Certificate& cert, const crypto::PrivateKey& key,
                              const QList<crypto::Certificate>& chain, TSSLTipoCertificado tipo)
{
    m_cert = cert;
    m_key = key;
    m_chain = chain;
    PreencherDe(cert, DadosCertificado(), tipo);
}

void TDFeOpenSSL::CarregarCertificadoDeDadosPFX()
{
    m_key = {};
    m_cert = {};
    m_chain.clear();
    try {
        const crypto::Pfx pfx = crypto::Pfx::fromBytes(m_ssl.DadosPFX(), m_ssl.Senha());
        TornarAtual(pfx.certificate(), pfx.privateKey(), pfx.chain(), TSSLTipoCertificado::tpcA1);
    } catch (const crypto::CryptoError& e) {
        // The certificate's own message already says it in Portuguese, with the library's reason.
        ERR_clear_error();
        const QString texto = QStringLiteral("Erro ao ler informações do Certificado.\r\nProvavelmente a senha está errada");
        throw ZADOdUVuDuriduvor(e.message().startsWith(texto) ? e.message() : texto + QStringLiteral("\r\n") + e.message());
    }
}

QByteArray TDFeOpenSSL::CalcHash(const QByteArray& data, TSSLDgst digest, bool assina)
{
    const crypto::DigestAlgorithm alg = algoritmo(digest);
    if (assina && m_key.isNull())
        CarregarCertificado();
    if (!assina)
        return crypto::digest(alg, data);
    if (m_key.isNull())
        throw ZADOdUVuDuriduvor(QStringLiteral("Certificado sem chave privada"));
    try {
        return m_key.sign(alg, data);
    } catch (const crypto::CryptoError& e) {
        throw ZADOdUVuDuriduvor(e.message());
    }
}

bool TDFeOpenSSL::ValidarHash(const QByteArray& data, TSSLDgst digest, const QByteArray& hash, bool assinado)
{
    const crypto::DigestAlgorithm alg = algoritmo(digest);
    if (assinado && m_cert.isNull())
        CarregarCertificado();
    if (assinado)
        return m_cert.verify(alg, data, hash);
    // The whole digest must match: a hash that merely contains it is no match.
    return crypto::constantTimeEquals(crypto::digest(alg, data), hash);
}

void TDFeOpenSSL::DescarregarCertificado()
{
    m_key = {};
    m_cert = {};
    m_chain.clear();
    TDFeSSLCryptClass::DescarregarCertificado();
}

bool TDFeOpenSSL::CarregarCertificadoPublico(const QString& dadosX509Base64)
{
    DescarregarCertificado();
    try {
        const crypto::Certificate cert = crypto::Certificate::fromBase64Der(dadosX509Base64.toLatin1());
        if (cert.isNull())
            return false;
        TornarAtual(cert, {}, {}, TSSLTipoCertificado::tpcA1);
        setCertificadoLido(true);
        return true;
    } catch (const crypto::CryptoError&) {
        return false;
    }
}

} // namespace kiv::fiscal
