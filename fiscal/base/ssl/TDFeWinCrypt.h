// Store-based crypto back-ends. Here the certificate store is made of PKCS#11 tokens (A3 certificates, the PIN being
// the facade's password) and a folder of PKCS#12 files (A1 certificates); a certificate is found by serial number.
#pragma once

#include "fiscal/base/ssl/TDFeOpenSSL.h"

#include <QList>
#include <QString>
#include <functional>

namespace kiv::fiscal {

struct TDFeTokenA3 {
    QString Modulo;          // the vendor's PKCS#11 module
    QString UriCertificado;  // "pkcs11:token=...;object=...;type=cert"
    QString UriChave;        // "pkcs11:token=...;object=...;type=private"
};

// Process-wide, written by the program's set-up before any document component signs.
class TDFeCertStore {
public:
    static TDFeCertStore& Instancia();
    QList<TDFeTokenA3> Tokens;
    QString PastaPFX;
    // The program's certificate picker: gets the store listing, answers the chosen serial or empty to cancel.
    std::function<QString(const TListaCertificados&)> Selecionar;
};

class TDFeWinCrypt : public TDFeOpenSSL {
public:
    explicit TDFeWinCrypt(TDFeSSL& ssl) : TDFeOpenSSL(ssl) {}
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TDFeWinCrypt"); }

    [[nodiscard]] QByteArray CertPFXData() override;
    void CarregarCertificadoDeDadosPFX() override;
    void CarregarCertificadoDeNumeroSerie() override;
    QString SelecionarCertificado() override;
    void LerCertificadosStore() override;
    void DescarregarCertificado() override;

private:
    QByteArray m_pfxData;  // the PFX of a certificate taken from the folder; empty for a token
};

class TDFeWinSecCNGCrypt : public TDFeWinCrypt {
public:
    using TDFeWinCrypt::TDFeWinCrypt;
    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TDFeWinSecCNGCrypt"); }
};

} // namespace kiv::fiscal
