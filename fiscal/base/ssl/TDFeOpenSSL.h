// Crypto back-end over OpenSSL: the certificate from PFX bytes (file, URL or memory), digests and RSA signatures.
#pragma once

#include "fiscal/base/ssl/TDFeSSLCryptClass.h"

namespace kiv::fiscal {

class TDFeOpenSSL : public TDFeSSLCryptClass {
public:
    explicit TDFeOpenSSL(TDFeSSL& ssl);
    ~TDFeOpenSSL() override;

    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TDFeOpenSSL"); }
    void CarregarCertificadoDeDadosPFX() override;
    [[nodiscard]] QString Versao() override;
    [[nodiscard]] QByteArray CalcHash(const QByteArray& data, TSSLDgst digest, bool assina) override;
    [[nodiscard]] bool ValidarHash(const QByteArray& data, TSSLDgst digest, const QByteArray& hash,
                                   bool assinado) override;
    void DescarregarCertificado() override;
    bool CarregarCertificadoPublico(const QString& dadosX509Base64) override;

    [[nodiscard]] platform::crypto::Certificate Certificado() const override { return m_cert; }
    [[nodiscard]] platform::crypto::PrivateKey ChavePrivada() const override { return m_key; }
    [[nodiscard]] QList<platform::crypto::Certificate> Cadeia() const override { return m_chain; }

    void Clear() override;
    [[nodiscard]] static QString OpenSSLVersion();
    // True when the library the program runs with is older than 1.1.0; worked out once until Clear.
    [[nodiscard]] bool OpenSSLOldVersion();
    [[nodiscard]] const QString& VersaoCalculada() const { return m_version; }

    // The dotted version of a library: from its version number (hexadecimal 1010106F gives 01.01.01.06F), else,
    // when the number is 0, the word after the first blank of its version text.
    [[nodiscard]] static QString VersaoDaBiblioteca(unsigned long numero, const QString& texto);
    // Dotted versions compared part by part, numbers as numbers ("01.01" equals "1.1").
    [[nodiscard]] static int CompararVersoes(const QString& a, const QString& b);

protected:
    // Makes a certificate and key current (the token and store paths of descendants end here).
    void TornarAtual(const platform::crypto::Certificate& cert, const platform::crypto::PrivateKey& key,
                     const QList<platform::crypto::Certificate>& chain, TSSLTipoCertificado tipo);

private:
    platform::crypto::Certificate m_cert;
    platform::crypto::PrivateKey m_key;
    QList<platform::crypto::Certificate> m_chain;
    QString m_version;
    bool m_oldVersion = false;
};

} // namespace kiv::fiscal
