/*
 * Chooses where the certificate comes from, loads it and keeps the identity data read from it,
 * while the operations that need a key or a certificate store just throw here and are left to
 * derived back-ends. CarregarCertificado resets the state, takes the first configured source, lets
 * the virtual PreencherDadosCertificado fill m_dados and only then marks the certificate as read.
 * The file and URL routes both hand their bytes to the facade and go on to
 * CarregarCertificadoDeDadosPFX. The Cert getters load on first use, so asking for a name can
 * cause file or network access and can throw.
 */
#include "fiscal/base/ssl/TDFeSSLCryptClass.h"

#include "fiscal/base/ZADOdUVuDuriduvor.h"
#include "fiscal/base/ssl/TDFeSSL.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kiv::fiscal {

namespace crypto = platform::crypto;

namespace {

// Reduces a formatted number to its bare characters: "12.345.678/0001-95" becomes
// "12345678000195". The limit of 128 is needed because isLetterOrNumber also accepts accented
// letters and the digits of other scripts.
QString lettersDigitsUpper(const QString& s)
{
    QString out;
    for (QChar c : s)
        if (c.isLetterOrNumber() && c.unicode() < 128)
            out.append(c.toUpper());
    return out;
}

} // namespace

void TDadosCertificado::Clear()
{
    ThumbPrint.clear();
    Certificadora.clear();
    CNPJ.clear();
    DataVenc = {};
    NumeroSerie.clear();
    RazaoSocial.clear();
    Tipo = TSSLTipoCertificado::tpcDesconhecido;
    DERBase64.clear();
    DataInicioValidade = {};
    m_subjectName.clear();
    m_issuerName.clear();
}

void TDadosCertificado::setSubjectName(const QString& value)
{
    // An unchanged name returns early, so a CNPJ filled in afterwards from another source survives
    // a repeated call. Clear also empties m_subjectName, so the next non-empty name is parsed
    // again.
    if (value == m_subjectName)
        return;
    m_subjectName = value;
    RazaoSocial = RazaoSocialDoSubjectName(value);
    CNPJ = CNPJDoSubjectName(value);
}

void TDadosCertificado::setIssuerName(const QString& value)
{
    if (value == m_issuerName)
        return;
    m_issuerName = value;
    Certificadora = CertificadoraDoIssuerName(value);
}

// The record lives behind a unique_ptr, so the returned reference stays valid when later additions
// make the vector grow; it ends with Clear.
TDadosCertificado& TListaCertificados::New()
{
    m_items.push_back(std::make_unique<TDadosCertificado>());
    return *m_items.back();
}

// Takes ownership and returns the index of the new entry, 0 for the first. The pointer must not be
// null, because Objects dereferences it.
int TListaCertificados::Add(std::unique_ptr<TDadosCertificado> obj)
{
    m_items.push_back(std::move(obj));
    return int(m_items.size()) - 1;
}

QString RazaoSocialDoSubjectName(const QString& subject)
{
    const int p = subject.indexOf(QLatin1String("CN="));
    if (p < 0)
        return {};
    const QString rest = subject.mid(p + 3);
    // For "CN=ACME LTDA:12345678000195, OU=X" the colon ends the name and gives "ACME LTDA".
    // Without a colon the first comma ends it, and without either the whole rest is returned.
    int end = rest.indexOf(QLatin1Char(':'));
    if (end < 0)
        end = rest.indexOf(QLatin1Char(','));
    return end < 0 ? rest : rest.left(end);
}

QString CNPJDoSubjectName(const QString& subject)
{
    const int p = subject.indexOf(QLatin1String("CN="));
    if (p < 0)
        return {};
    const int c = subject.indexOf(QLatin1Char(':'), p);
    if (c < 0)
        return {};
    // The 14 characters after the first colon that follows "CN=" are the candidate, and it is
    // returned only if it passes a validity check, so a colon followed by other text gives an
    // empty result.
    const QString doc = lettersDigitsUpper(subject.mid(c + 1, 14));
    if (crypto::isValidCnpj(doc) || crypto::isValidCpf(doc))
        return doc;
    return {};
}

QString CertificadoraDoIssuerName(const QString& issuer)
{
    const int p = issuer.indexOf(QLatin1String("CN="));
    if (p < 0)
        return {};
    const QString rest = issuer.mid(p + 3);
    // "CN=AC EXEMPLO RFB v5, O=X" gives "AC EXEMPLO": the cut falls at "RFB" and trimmed() drops
    // the space left before it. A name without "RFB" runs to the first comma.
    int end = rest.indexOf(QLatin1String("RFB"));
    if (end < 0)
        end = rest.indexOf(QLatin1Char(','));
    return (end < 0 ? rest : rest.left(end)).trimmed();
}

TDFeSSLCryptClass::TDFeSSLCryptClass(TDFeSSL& ssl) : m_ssl(ssl) {}

TDFeSSLCryptClass::~TDFeSSLCryptClass() = default;

// ClassName is virtual, so the message names the concrete back-end that lacks the operation, as in
// "CalcHash" não suportado em: TDFeSSLCryptClass.
void TDFeSSLCryptClass::Recusar(const QString& operacao, const char* como) const
{
    throw ZADOdUVuDuriduvor(QLatin1Char('"') + operacao + QLatin1Char('"') + QString::fromUtf8(como) + ClassName());
}

QByteArray TDFeSSLCryptClass::CertPFXData() { return m_ssl.DadosPFX(); }

void TDFeSSLCryptClass::CarregarCertificadoDoArquivo()
{
    const QString path = m_ssl.ArquivoPFX();
    QFile f(path);
    if (!f.exists())
        throw ZADOdUVuDuriduvor(QStringLiteral("Arquivo: ") + path + QStringLiteral(" não encontrado"));
    if (!f.open(QIODevice::ReadOnly))
        throw ZADOdUVuDuriduvor(QStringLiteral("Arquivo: ") + path + QStringLiteral(" não encontrado"));
    // The loader takes no argument, so the bytes must be in the facade before it is called.
    m_ssl.setDadosPFX(f.readAll());
    CarregarCertificadoDeDadosPFX();
}

// Uses ArquivoPFX as a local cache of the download. A cached certificate that is still good for
// long enough, or was written today, avoids the request altogether.
void TDFeSSLCryptClass::CarregarCertificadoDaURL()
{
    const QString arquivo = m_ssl.ArquivoPFX();
    const QString url = m_ssl.URLPFX();
    QString cnpjAnterior;
    if (!arquivo.isEmpty() && QFile::exists(arquivo)) {
        CarregarCertificadoDoArquivo();
        PreencherDadosCertificado();
        cnpjAnterior = m_dados.CNPJ;
        // With 16 days left the cached file is used; with 15 a new one is fetched, unless the file
        // was written today, which limits renewal attempts after a successful save. A missing
        // expiry date counts as 0 days.
        const qint64 dias = QDate::currentDate().daysTo(m_dados.DataVenc.toLocalTime().date());
        const bool escritoHoje = QFileInfo(arquivo).lastModified().date() == QDate::currentDate();
        if (dias > 15 || escritoHoje)
            return;
    }
    QByteArray resposta;
    {
        // The flag is off for this one request only and is restored on both exits, so a failed
        // download does not change how later requests are made.
        const bool usar = m_ssl.UseCertificateHTTP;
        m_ssl.UseCertificateHTTP = false;
        try {
            resposta = m_ssl.HTTPGet(url);
        } catch (...) {
            m_ssl.UseCertificateHTTP = usar;
            throw;
        }
        m_ssl.UseCertificateHTTP = usar;
    }
    const int status = m_ssl.HTTPResultCode();
    if (status < 200 || status > 202)
        throw ZADOdUVuDuriduvor(QStringLiteral("Http erro %1, baixando Certificado de %2").arg(status).arg(url));
    const QString invalido = QStringLiteral("Certificado obtido de %1 é inválido").arg(url);
    if (resposta.isEmpty())
        throw ZADOdUVuDuriduvor(invalido);
    try {
        m_ssl.setDadosPFX(resposta);
        // This wipes m_dados, which is why the CNPJ of the cached certificate was copied to
        // cnpjAnterior beforehand.
        DescarregarCertificado();
        CarregarCertificadoDeDadosPFX();
    } catch (const std::exception&) {
        throw ZADOdUVuDuriduvor(invalido);
    }
    // A renewal must belong to the same holder as the cached certificate. With no earlier CNPJ
    // there is nothing to compare, and the first download is accepted as it is.
    if (!cnpjAnterior.isEmpty()) {
        PreencherDadosCertificado();
        if (m_dados.CNPJ != cnpjAnterior)
            throw ZADOdUVuDuriduvor(
                QStringLiteral("CNPJ do Certificado obtido de %1 é diferente do CNPJ atual").arg(url));
    }
    // The cache is replaced only after the new bytes have loaded and passed the holder check, so a
    // rejected download leaves the old file in place.
    if (!arquivo.isEmpty()) {
        QFile::remove(arquivo);
        QDir().mkpath(QFileInfo(arquivo).absolutePath());
        QFile f(arquivo);
        if (f.open(QIODevice::WriteOnly))
            f.write(resposta);
    }
}

void TDFeSSLCryptClass::CarregarCertificadoDeDadosPFX()
{
    Recusar(QStringLiteral("CarregarCertificadoDeDadosPFX"), " não implementado em: ");
}

void TDFeSSLCryptClass::CarregarCertificadoDeNumeroSerie()
{
    Recusar(QStringLiteral("CarregarCertificadoDeNumeroSerie"));
}

void TDFeSSLCryptClass::Clear()
{
    m_dados.Clear();
    m_lista.Clear();
}

QByteArray TDFeSSLCryptClass::CalcHash(const QByteArray&, TSSLDgst, bool) { Recusar(QStringLiteral("CalcHash")); }

bool TDFeSSLCryptClass::ValidarHash(const QByteArray&, TSSLDgst, const QByteArray&, bool)
{
    Recusar(QStringLiteral("ValidarHash"));
}

void TDFeSSLCryptClass::DescarregarCertificado()
{
    Clear();
    m_certificadoLido = false;
}

QString TDFeSSLCryptClass::SelecionarCertificado() { Recusar(QStringLiteral("SelecionarCertificado")); }

void TDFeSSLCryptClass::LerCertificadosStore() { Recusar(QStringLiteral("LerCertificadosStore")); }

bool TDFeSSLCryptClass::CarregarCertificadoPublico(const QString&)
{
    Recusar(QStringLiteral("CarregarCertificadoPublico"));
}

// Sources have a fixed priority: URL, PFX bytes, PFX file, serial number. When several are set,
// the later ones are ignored, even if the chosen one fails.
void TDFeSSLCryptClass::CarregarCertificado()
{
    DescarregarCertificado();
    Clear();
    if (!m_ssl.URLPFX().isEmpty())
        CarregarCertificadoDaURL();
    else if (!m_ssl.DadosPFX().isEmpty())
        CarregarCertificadoDeDadosPFX();
    else if (!m_ssl.ArquivoPFX().isEmpty())
        CarregarCertificadoDoArquivo();
    else if (!m_ssl.NumeroSerie().isEmpty())
        CarregarCertificadoDeNumeroSerie();
    else
        throw ZADOdUVuDuriduvor(QStringLiteral("DadosPFX, ArquivoPFX, URLPFX ou NumeroSerie não especificados !"));
    PreencherDadosCertificado();
    // Set last, so that after an exception in any step above CarregarSeNecessario tries again on
    // the next call.
    m_certificadoLido = true;
}

void TDFeSSLCryptClass::CarregarSeNecessario()
{
    if (!m_certificadoLido)
        CarregarCertificado();
}

// An empty serial number stands for a record not yet filled. If the certificate is already marked
// as read, nothing is loaded again, even when the serial is still empty.
void TDFeSSLCryptClass::GarantirDadosCertificado()
{
    if (m_dados.NumeroSerie.isEmpty())
        CarregarSeNecessario();
}

QString TDFeSSLCryptClass::CertNumeroSerie() { GarantirDadosCertificado(); return m_dados.NumeroSerie; }
QString TDFeSSLCryptClass::CertIssuerName() { GarantirDadosCertificado(); return m_dados.IssuerName(); }
QString TDFeSSLCryptClass::CertCertificadora() { GarantirDadosCertificado(); return m_dados.Certificadora; }
QDateTime TDFeSSLCryptClass::CertDataVenc() { GarantirDadosCertificado(); return m_dados.DataVenc; }
QString TDFeSSLCryptClass::CertSubjectName() { GarantirDadosCertificado(); return m_dados.SubjectName(); }
QString TDFeSSLCryptClass::CertRazaoSocial() { GarantirDadosCertificado(); return m_dados.RazaoSocial; }
QString TDFeSSLCryptClass::CertCNPJ() { GarantirDadosCertificado(); return m_dados.CNPJ; }
TSSLTipoCertificado TDFeSSLCryptClass::CertTipo() { GarantirDadosCertificado(); return m_dados.Tipo; }

void TDFeSSLCryptClass::PreencherDe(const crypto::Certificate& cert, TDadosCertificado& dados,
                                    TSSLTipoCertificado tipo) const
{
    // Clearing first also resets the stored names, without which the setters could return early
    // and leave derived fields from the previous certificate.
    dados.Clear();
    dados.NumeroSerie = cert.serialNumberHex();
    dados.ThumbPrint = cert.thumbprintSha1();
    dados.setSubjectName(cert.subjectName());
    // Must follow setSubjectName, which assigns CNPJ itself. The alternative-name values are only
    // a fallback, the CNPJ before the CPF.
    if (dados.CNPJ.isEmpty()) {
        dados.CNPJ = cert.cnpjFromOtherName();
        if (dados.CNPJ.isEmpty())
            dados.CNPJ = cert.cpfFromOtherName();
    }
    dados.DataVenc = cert.notAfter().toLocalTime();
    dados.DataInicioValidade = cert.notBefore().toLocalTime();
    dados.setIssuerName(cert.issuerName());
    dados.DERBase64 = QString::fromLatin1(cert.derBase64());
    dados.Tipo = tipo;
}

} // namespace kiv::fiscal
