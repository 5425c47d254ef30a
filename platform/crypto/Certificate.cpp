/*
 * Loads X.509 certificates through OpenSSL and reads from them the names, serial, validity and
 * holder's document, and checks signatures with their public key. The loaders all end in the
 * constructor that takes over the X509, and copies of a Certificate share it. Readers pass through
 * requireCertificate(), directly or by way of another reader, so an empty Certificate throws
 * CryptoError instead of handing OpenSSL a null pointer. The holder and authority readers search
 * the text made by printName(), so its format and their parsing must change together.
 */
#include "Certificate.h"

#include "CryptoError.h"
#include "Digest_p.h"
#include "OpenSsl_p.h"

#include <QTimeZone>
#include <openssl/pem.h>
#include <openssl/rsa.h>

namespace kiv::platform::crypto {

using namespace detail;

namespace {

// Dotted form, because otherNameValue() compares them as text with what OBJ_obj2txt writes.
constexpr const char* kOidCnpj = "2.16.76.1.3.3";
constexpr const char* kOidPessoaFisica = "2.16.76.1.3.1";

QString printName(const X509_NAME* name)
{
    BioPtr bio(BIO_new(BIO_s_mem()));
    // XN_FLAG_FN_SN gives the short names, so a common name appears as "CN=", which the readers
    // below search for. The separator flag puts the ", " they cut at between attributes, and the
    // conversion flag makes the bytes UTF-8, as the return expects.
    const unsigned long flags = XN_FLAG_SEP_CPLUS_SPC | XN_FLAG_FN_SN | ASN1_STRFLGS_ESC_CTRL | ASN1_STRFLGS_UTF8_CONVERT;
    if (X509_NAME_print_ex(bio.get(), name, 0, flags) < 0)
        throw CryptoError(QStringLiteral("Erro ao ler nome do certificado\r\n") + takeOpenSslErrors());
    return QString::fromUtf8(bioContents(bio.get()));
}

// Gives an invalid QDateTime for a null or unreadable time; it does not throw.
QDateTime fromAsn1Time(const ASN1_TIME* time)
{
    struct tm t {};
    if (!time || ASN1_TIME_to_tm(time, &t) != 1)
        return {};
    // A struct tm counts years from 1900 and months from 0, so 125 and 0 mean January 2025.
    // OpenSSL fills it in GMT, hence UTC.
    return QDateTime(QDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday), QTime(t.tm_hour, t.tm_min, t.tm_sec),
                     Qt::UTC);
}

// Keeps ASCII only; QChar::isLetterOrNumber would also let through accented letters and digits of
// other scripts.
QString lettersAndDigits(const QString& text)
{
    QString out;
    for (const QChar c : text)
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            || (c >= QLatin1Char('a') && c <= QLatin1Char('z')))
            out += c;
    return out;
}

// Modulo 11 over character codes minus 48, weights 2..max from the right.
int mod11Digit(const QString& text, int maxWeight)
{
    int sum = 0;
    int weight = 2;
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        // '0' to '9' count as 0 to 9 and 'A' as 17, so one routine serves numeric and alphanumeric
        // numbers. For "12" the sum is 2*2 + 1*3 = 7 and the digit is 11 - 7 = 4.
        sum += (text[i].unicode() - 48) * weight;
        weight = weight == maxWeight ? 2 : weight + 1;
    }
    const int r = sum % 11;
    // Remainders 0 and 1 would give 11 and 10, which are not single digits, so both become 0.
    return r < 2 ? 0 : 11 - r;
}

// Text of an other-name entry of the subject alternative name, from inside its string or octet string.
QString otherNameValue(X509* x509, const char* oid)
{
    // X509_get_ext_d2i returns a structure the caller must free, hence the owning pointer. It is
    // null when the certificate has no such extension.
    GeneralNamesPtr names(static_cast<GENERAL_NAMES*>(X509_get_ext_d2i(x509, NID_subject_alt_name, nullptr, nullptr)));
    if (!names)
        return {};
    for (int i = 0; i < sk_GENERAL_NAME_num(names.get()); ++i) {
        const GENERAL_NAME* gn = sk_GENERAL_NAME_value(names.get(), i);
        if (gn->type != GEN_OTHERNAME)
            continue;
        char buf[80];
        // The final 1 asks for the numeric form even where OpenSSL knows a name for the
        // identifier.
        OBJ_obj2txt(buf, sizeof buf, gn->d.otherName->type_id, 1);
        if (qstrcmp(buf, oid) != 0)
            continue;
        const ASN1_TYPE* value = gn->d.otherName->value;
        // The value is a union: asn1_string may be read only for the string types listed. A
        // matching entry of another type ends the search with an empty result.
        switch (value->type) {
        case V_ASN1_OCTET_STRING:
        case V_ASN1_UTF8STRING:
        case V_ASN1_PRINTABLESTRING:
        case V_ASN1_IA5STRING:
        case V_ASN1_VISIBLESTRING: {
            const ASN1_STRING* s = value->value.asn1_string;
            // Latin-1 makes one character of each byte, so the fixed positions used by the callers
            // count bytes.
            return QString::fromLatin1(reinterpret_cast<const char*>(ASN1_STRING_get0_data(s)), ASN1_STRING_length(s));
        }
        default:
            return {};
        }
    }
    return {};
}

} // namespace

bool isValidCnpj(const QString& cnpj)
{
    // Fourteen zeros are refused by name because their sum is 0 and both check digits would match.
    if (cnpj.size() != 14 || lettersAndDigits(cnpj) != cnpj || cnpj == QStringLiteral("00000000000000"))
        return false;
    // Letters may stand in the first twelve places only; the check digits are numeric.
    for (int i = 12; i < 14; ++i)
        if (!cnpj[i].isDigit())
            return false;
    const QString upper = cnpj.toUpper();
    // The second digit is computed over thirteen characters, the first check digit included.
    return mod11Digit(upper.left(12), 9) == upper[12].digitValue()
        && mod11Digit(upper.left(13), 9) == upper[13].digitValue();
}

bool isValidCpf(const QString& cpf)
{
    if (cpf.size() != 11)
        return false;
    for (const QChar c : cpf)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    // A repeated digit can pass the sums: nine ones add up to 54, remainder 10, digit 1, and the
    // second digit is 1 as well.
    if (cpf.count(cpf[0]) == 11)
        return false;
    // With a top weight of 11 the weights never wrap here: nine digits use 2 to 10 and ten use 2
    // to 11.
    return mod11Digit(cpf.left(9), 11) == cpf[9].digitValue() && mod11Digit(cpf.left(10), 11) == cpf[10].digitValue();
}

Certificate::Certificate(X509* x509) : m_x509(x509, X509_free) {}

Certificate Certificate::fromDer(const QByteArray& der)
{
    // d2i_X509 moves the pointer it is given past what it read, so it gets a separate variable.
    const unsigned char* p = uchars(der);
    X509* x = d2i_X509(nullptr, &p, long(der.size()));
    if (!x)
        throw CryptoError(QStringLiteral("Certificado X.509 inválido\r\n") + takeOpenSslErrors());
    return Certificate(x);
}

Certificate Certificate::fromBase64Der(const QByteArray& base64)
{
    // Surrounding line breaks are trimmed because the strict option fails on any character outside
    // the alphabet.
    const auto decoded = QByteArray::fromBase64Encoding(base64.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        throw CryptoError(QStringLiteral("Certificado X.509 inválido: Base64 mal formado"));
    return fromDer(decoded.decoded);
}

Certificate Certificate::fromPem(const QByteArray& pem)
{
    BioPtr bio = memoryBio(pem);
    X509* x = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr);
    if (!x)
        throw CryptoError(QStringLiteral("Certificado X.509 inválido\r\n") + takeOpenSslErrors());
    return Certificate(x);
}

void Certificate::requireCertificate() const
{
    if (!m_x509)
        throw CryptoError(QStringLiteral("Certificado Digital não Carregado!"));
}

QByteArray Certificate::der() const
{
    requireCertificate();
    // The first call only measures. The second writes and advances `p`, leaving `out` at its
    // start.
    const int len = i2d_X509(m_x509.get(), nullptr);
    QByteArray out(len, Qt::Uninitialized);
    unsigned char* p = uchars(out);
    i2d_X509(m_x509.get(), &p);
    return out;
}

QByteArray Certificate::derBase64() const { return der().toBase64(); }

QByteArray Certificate::pem() const
{
    requireCertificate();
    BioPtr bio(BIO_new(BIO_s_mem()));
    PEM_write_bio_X509(bio.get(), m_x509.get());
    return bioContents(bio.get());
}

QString Certificate::serialNumberHex() const
{
    requireCertificate();
    const ASN1_INTEGER* serial = X509_get0_serialNumber(m_x509.get());
    // Working on the bytes keeps leading zeros and has no size limit: bytes 0A F3 give "0AF3".
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(ASN1_STRING_get0_data(serial)),
                                          ASN1_STRING_length(serial))
                                   .toHex()
                                   .toUpper());
}

QString Certificate::thumbprintSha1() const
{
    return QString::fromLatin1(formatDigest(digest(DigestAlgorithm::Sha1, der()), DigestOutput::Hex));
}

QString Certificate::subjectName() const
{
    requireCertificate();
    return printName(X509_get_subject_name(m_x509.get()));
}

QString Certificate::issuerName() const
{
    requireCertificate();
    return printName(X509_get_issuer_name(m_x509.get()));
}

QString Certificate::commonName() const
{
    requireCertificate();
    const X509_NAME* name = X509_get_subject_name(m_x509.get());
    // Starting from -1 searches from the beginning, so the first common name is taken.
    const int idx = X509_NAME_get_index_by_NID(name, NID_commonName, -1);
    if (idx < 0)
        return {};
    unsigned char* utf8 = nullptr;
    const int len = ASN1_STRING_to_UTF8(&utf8, X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, idx)));
    if (len < 0)
        return {};
    const QString cn = QString::fromUtf8(reinterpret_cast<const char*>(utf8), len);
    // ASN1_STRING_to_UTF8 allocated the buffer; it is freed once the QString holds its own copy.
    OPENSSL_free(utf8);
    return cn;
}

QString Certificate::holderName() const
{
    const QString subject = subjectName();
    const qsizetype cn = subject.indexOf(QStringLiteral("CN="));
    if (cn < 0)
        return {};
    // In "C=BR, CN=LOJA X:123" the "CN=" is at 6, the name starts at 9 and the colon is at 15,
    // giving "LOJA X".
    const qsizetype start = cn + 3;
    qsizetype end = subject.indexOf(QLatin1Char(':'), start);
    if (end < 0)
        end = subject.indexOf(QLatin1Char(','), start);
    if (end < 0)
        end = subject.size();
    return subject.mid(start, end - start);
}

QString Certificate::authorityName() const
{
    const QString issuer = issuerName();
    const qsizetype cn = issuer.indexOf(QStringLiteral("CN="));
    if (cn < 0)
        return {};
    const qsizetype start = cn + 3;
    qsizetype end = issuer.indexOf(QStringLiteral("RFB"), start);
    if (end < 0)
        end = issuer.indexOf(QLatin1Char(','), start);
    if (end < 0)
        end = issuer.size();
    // "CN=AC LOJA RFB G5" is cut before "RFB", and trimming removes the space left behind "AC
    // LOJA".
    return issuer.mid(start, end - start).trimmed();
}

QString Certificate::cnpjFromSubject() const
{
    const QString subject = subjectName();
    const qsizetype cn = subject.indexOf(QStringLiteral("CN="));
    if (cn < 0)
        return {};
    const qsizetype colon = subject.indexOf(QLatin1Char(':'), cn + 3);
    if (colon < 0)
        return {};
    const QString number = lettersAndDigits(subject.mid(colon + 1, 14)).toUpper();
    // Text that fails both checks becomes empty, which lets holderDocument() go on to the other
    // names.
    return isValidCnpj(number) || isValidCpf(number) ? number : QString();
}

QString Certificate::cnpjFromOtherName() const
{
    requireCertificate();
    return otherNameValue(m_x509.get(), kOidCnpj).trimmed().left(14);
}

QString Certificate::cpfFromOtherName() const
{
    requireCertificate();
    // A value of eight characters or fewer gives an empty string.
    return otherNameValue(m_x509.get(), kOidPessoaFisica).mid(8, 11);
}

QString Certificate::holderDocument() const
{
    // The order matters: a company's CNPJ wins over the responsible person's CPF, which is asked
    // for last.
    QString doc = cnpjFromSubject();
    if (doc.isEmpty())
        doc = cnpjFromOtherName();
    if (doc.isEmpty())
        doc = cpfFromOtherName();
    return doc;
}

bool Certificate::isCertificationAuthority() const
{
    requireCertificate();
    const uint32_t flags = X509_get_extension_flags(m_x509.get());
    // EXFLAG_INVALID marks extensions OpenSSL could not accept, so a CA flag beside it does not
    // count.
    return (flags & EXFLAG_CA) != 0 && (flags & EXFLAG_INVALID) == 0;
}

QDateTime Certificate::notBefore() const
{
    requireCertificate();
    return fromAsn1Time(X509_get0_notBefore(m_x509.get()));
}

QDateTime Certificate::notAfter() const
{
    requireCertificate();
    return fromAsn1Time(X509_get0_notAfter(m_x509.get()));
}

// The last instant still counts as valid, as in isValidAt(). This is not its opposite: a
// certificate whose validity has yet to begin is neither expired nor valid.
bool Certificate::isExpired(const QDateTime& at) const { return at > notAfter(); }

bool Certificate::isValidAt(const QDateTime& at) const { return at >= notBefore() && at <= notAfter(); }

bool Certificate::verify(DigestAlgorithm algorithm, const QByteArray& data, const QByteArray& signature) const
{
    requireCertificate();
    EVP_PKEY* key = X509_get0_pubkey(m_x509.get());
    if (!key)
        throw CryptoError(QStringLiteral("Certificado sem chave pública\r\n") + takeOpenSslErrors());
    EvpMdCtxPtr ctx(EVP_MD_CTX_new());
    // Set by EVP_DigestVerifyInit and owned by `ctx`, so it must not be freed here.
    EVP_PKEY_CTX* pctx = nullptr;
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), &pctx, evpMd(algorithm), nullptr, key) != 1)
        throw CryptoError(QStringLiteral("Erro ao iniciar verificação de assinatura\r\n") + takeOpenSslErrors());
    if (EVP_PKEY_get_base_id(key) == EVP_PKEY_RSA)
        EVP_PKEY_CTX_set_rsa_padding(pctx, RSA_PKCS1_PADDING);
    const int rc = EVP_DigestVerify(ctx.get(), uchars(signature), size_t(signature.size()), uchars(data),
                                    size_t(data.size()));
    ERR_clear_error();  // a bad signature leaves a reason on the queue; the answer is the result
    // Only 1 means a match; a mismatch and an error during the check both give false.
    return rc == 1;
}

bool operator==(const Certificate& a, const Certificate& b)
{
    // Two empty certificates are equal, an empty and a loaded one are not; X509_cmp is reached
    // only with two loaded ones.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return X509_cmp(a.handle(), b.handle()) == 0;
}

} // namespace kiv::platform::crypto
