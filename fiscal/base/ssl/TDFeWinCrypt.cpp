/*
 * Finds certificates by serial number in a store made of PKCS#11 tokens and a folder of PKCS#12
 * files, and makes the match the current one. Listing fills the facade's certificate list, the
 * program's picker chooses from it, and the chosen serial goes back to the facade for a later load
 * to search by. Both the search and the listing go through tokens first and the folder second,
 * skipping entries that cannot be opened. The raw bytes of a folder match are kept so that the PFX
 * can be exported, until the certificate is unloaded.
 */
#include "fiscal/base/ssl/TDFeWinCrypt.h"

#include "fiscal/base/ZADOdUVuDuriduvor.h"
#include "fiscal/base/ssl/TDFeSSL.h"
#include "platform/crypto/CryptoError.h"
#include "platform/crypto/Pfx.h"
#include "platform/crypto/Pkcs11Token.h"

#include <QDir>
#include <QFile>

namespace kiv::fiscal {

namespace crypto = platform::crypto;

namespace {

QStringList arquivosPFX(const QString& pasta)
{
    // QDir takes an empty path as the current directory, so without this test an unset folder
    // would list whatever PFX files lie there.
    if (pasta.isEmpty())
        return {};
    QDir dir(pasta);
    QStringList out;
    // Sorting by name fixes the search order, which decides the match if two files hold the same
    // serial.
    for (const QString& nome : dir.entryList({QStringLiteral("*.pfx"), QStringLiteral("*.p12")}, QDir::Files,
                                             QDir::Name))
        out.append(dir.filePath(nome));
    return out;
}

const QString kPinErrado = QStringLiteral("O cartão não pode ser acessado porque o PIN errado foi apresentado.");

} // namespace

TDFeCertStore& TDFeCertStore::Instancia()
{
    static TDFeCertStore store;
    return store;
}

QByteArray TDFeWinCrypt::CertPFXData()
{
    // The load comes first because the search by serial is what fills m_pfxData. PFX data set on
    // the facade takes precedence over it.
    CarregarSeNecessario();
    if (!m_ssl.DadosPFX().isEmpty())
        return m_ssl.DadosPFX();
    if (!m_pfxData.isEmpty())
        return m_pfxData;
    throw ZADOdUVuDuriduvorNoPrivateKey(QStringLiteral("Certificado não permite Exportar Chave Privada."));
}

void TDFeWinCrypt::CarregarCertificadoDeDadosPFX()
{
    try {
        const crypto::Pfx pfx = crypto::Pfx::fromBytes(m_ssl.DadosPFX(), m_ssl.Senha());
        TornarAtual(pfx.certificate(), pfx.privateKey(), pfx.chain(), TSSLTipoCertificado::tpcA1);
    } catch (const crypto::PfxError&) {
        throw ZADOdUVuDuriduvor(QStringLiteral("PFXDataToCertContextWinApi: Senha informada está errada"));
    }
}

void TDFeWinCrypt::CarregarCertificadoDeNumeroSerie()
{
    const QString serie = m_ssl.NumeroSerie();
    const TDFeCertStore& store = TDFeCertStore::Instancia();
    for (const TDFeTokenA3& t : store.Tokens) {
        try {
            const crypto::Pkcs11Token token(t.Modulo, m_ssl.Senha());
            const crypto::Certificate cert = token.certificate(t.UriCertificado);
            // An exact text comparison, so the facade's serial must be written the way
            // serialNumberHex() writes it.
            if (cert.serialNumberHex() != serie)
                continue;
            TornarAtual(cert, token.privateKey(t.UriChave), {}, TSSLTipoCertificado::tpcA3);
            return;
        } catch (const crypto::TokenError& e) {
            // A wrong PIN ends the whole search. Going on would present it to the next token, and
            // tokens commonly lock after repeated failures; the password is cleared so that a
            // retry does not send it again.
            if (e.message().contains(QLatin1String("PIN"), Qt::CaseInsensitive)) {
                m_ssl.setSenha({});
                throw ZADOdUVuDuriduvor(kPinErrado);
            }
            // A token that is absent or unreadable is not the one asked for.
        }
    }
    for (const QString& arquivo : arquivosPFX(store.PastaPFX)) {
        QFile f(arquivo);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        // Read here rather than through Pfx::fromFile, because the bytes of the matching file are
        // needed again for m_pfxData.
        const QByteArray bytes = f.readAll();
        try {
            const crypto::Pfx pfx = crypto::Pfx::fromBytes(bytes, m_ssl.Senha());
            if (pfx.certificate().serialNumberHex() != serie)
                continue;
            TornarAtual(pfx.certificate(), pfx.privateKey(), pfx.chain(), TSSLTipoCertificado::tpcA1);
            m_pfxData = bytes;
            return;
        } catch (const crypto::PfxError&) {
            continue;  // another holder's file, under another password
        }
    }
    throw ZADOdUVuDuriduvor(QStringLiteral("Certificado Série: \"") + serie + QStringLiteral("\", não encontrado!"));
}

void TDFeWinCrypt::LerCertificadosStore()
{
    TListaCertificados& lista = ListaCertificados();
    // Without this a second listing would add every certificate again.
    lista.Clear();
    const TDFeCertStore& store = TDFeCertStore::Instancia();
    for (const TDFeTokenA3& t : store.Tokens) {
        try {
            const crypto::Pkcs11Token token(t.Modulo, m_ssl.Senha());
            PreencherDe(token.certificate(t.UriCertificado), lista.New(), TSSLTipoCertificado::tpcA3);
        } catch (const crypto::TokenError&) {
            continue;  // absent token: nothing to list
        }
    }
    for (const QString& arquivo : arquivosPFX(store.PastaPFX)) {
        try {
            const crypto::Pfx pfx = crypto::Pfx::fromFile(arquivo, m_ssl.Senha());
            PreencherDe(pfx.certificate(), lista.New(), TSSLTipoCertificado::tpcA1);
        } catch (const crypto::PfxError&) {
            continue;
        }
    }
}

QString TDFeWinCrypt::SelecionarCertificado()
{
    LerCertificadosStore();
    const TDFeCertStore& store = TDFeCertStore::Instancia();
    // Calling an empty std::function throws, so a program without a picker gets an empty answer;
    // the list has been refreshed by then.
    if (!store.Selecionar)
        return {};
    const QString serie = store.Selecionar(ListaCertificados());
    // Cancelling leaves the serial already set on the facade untouched.
    if (!serie.isEmpty())
        m_ssl.setNumeroSerie(serie);
    return serie;
}

void TDFeWinCrypt::DescarregarCertificado()
{
    m_pfxData.clear();
    TDFeOpenSSL::DescarregarCertificado();
}

} // namespace kiv::fiscal
