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

    [[nodiscard]] static QString OpenSSLVersion();

protected:
    // Makes a certificate and key current (the token and store paths of descendants end here).
    void TornarAtual(const platform::crypto::Certificate& cert, const platform::crypto::PrivateKey& key,
                     const QList<platform::crypto::Certificate>& chain, TSSLTipoCertificado tipo);

private:
    platform::crypto::Certificate m_cert;
    platform::crypto::PrivateKey m_key;
    QList<platform::crypto::Certificate> m_chain;
};

} // namespace kiv::fiscal
