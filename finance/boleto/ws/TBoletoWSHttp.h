#pragma once

// The HTTP client of one request writer (lent to its token client): request state set field by
// field, one exchange over the platform's HTTPS client (the bank always verified, against the
// configured authorities), and the reply's status, headers, bytes and transport error.

#include "platform/net/HttpsClient.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kiv::finance::boleto {

class TBoletoWSHttp {
public:
    // Request state; Clear empties it and the reply.
    QStringList Headers;  // "Name: value" lines
    QString MimeType;     // the Content-Type line when not empty
    QByteArray Document;  // request body
    QStringList Cookies;  // "name=value", sent in one Cookie line; the bank's Set-Cookie lines add to it
    QString Protocol = QStringLiteral("1.1");
    int Timeout = 5000;  // milliseconds, connection and whole exchange

    QString ProxyHost, ProxyPort, ProxyUser;
    QByteArray ProxyPass;

    // The authorities the bank must chain to (both empty: the system's).
    QString CAFile, CADir;
    // The shop's certificate for mutual TLS: PKCS#12 bytes or file with its password, or a
    // certificate and key (PEM or DER, bytes or files).
    QByteArray KeyPassword, PFX;
    QString PFXFile;
    QByteArray PrivateKey, Certificate;
    QString PrivateKeyFile, CertificateFile;

    // The reply.
    int ResultCode = 0;
    QString ResultString;
    QByteArray Resposta;
    QStringList HeadersResposta;
    int SockErrorCode = 0;
    QString SockErrorDesc;
    // The request was handed to the network (whatever came back): the bank may have acted on it.
    bool Enviado = false;

    // The longest reply read; longer ends the exchange as a transport failure.
    static constexpr qint64 kMaxResposta = 16 * 1024 * 1024;

    void Clear();
    void LimparCertificadoCliente();
    // One exchange; false on a transport failure (SockErrorCode and SockErrorDesc say which),
    // true with any HTTP status. Certificate files that cannot be read are a transport failure.
    bool HTTPMethod(const QByteArray& AMethod, const QString& AURL);

private:
    void limparResposta();
};

// gzip, zlib or zip bytes (by their first bytes) inflated, at most `limite` bytes; other bytes,
// a broken stream, or one that inflates beyond the limit, come back unchanged.
[[nodiscard]] QByteArray DescomprimirResposta(const QByteArray& dados, qint64 limite = 32 * 1024 * 1024);

} // namespace kiv::finance::boleto
