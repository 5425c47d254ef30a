// HTTPS requests over libcurl: client certificate from PFX bytes, the server always verified, proxy, one time-out.
#pragma once

#include "HttpError.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <atomic>

namespace kiv::platform::net {

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

enum class TlsVersion { Tls1_0, Tls1_1, Tls1_2, Tls1_3 };

struct ProxySettings {
    QString host;  // empty: no proxy
    int port = 0;
    QString user;
    QString password;
};

// The bound of every exchange unless a client sets a lower one (where a service's replies are known small):
// the reply body read, what a compressed body may inflate to (inflateBody), and the time-out.
inline constexpr qint64 kDefaultMaxBodyBytes = 32 * 1024 * 1024;
inline constexpr qint64 kDefaultMaxInflatedBytes = 32 * 1024 * 1024;
inline constexpr int kDefaultTimeoutMs = 5000;

struct HttpsOptions {
    // Client certificate (PKCS#12 bytes and password); empty: none is presented.
    QByteArray clientPfx;
    QByteArray clientPfxPassword;
    // Or a certificate and its private key, each PEM text or DER bytes (used when no PKCS#12 is given).
    QByteArray clientCertificate;
    QByteArray clientKey;
    QByteArray clientKeyPassword;
    // Authorities the server certificate must chain to; both empty: the system bundle.
    QString caFile;
    QString caDirectory;
    TlsVersion minimumTls = TlsVersion::Tls1_2;  // SSLv2 and SSLv3 are never offered
    ProxySettings proxy;
    int timeoutMs = kDefaultTimeoutMs;  // connection and whole exchange; 0 or less: the default
    // The longest reply body read; a longer one ends the exchange with HttpError (TooLarge), as soon as its
    // announced length or the bytes read pass it. 0 or less: the default, never no bound.
    qint64 maxBodyBytes = kDefaultMaxBodyBytes;
    // What a compressed body the client inflates may become (inflateBody); 0 or less: the default.
    qint64 maxInflatedBytes = kDefaultMaxInflatedBytes;
    QByteArray userAgent = "Kiv/1.0";
    // Plain http:// allowed to this machine only (a service of the workstation, such as a card terminal's).
    bool loopbackHttp = false;
};

struct HttpRequest {
    QByteArray method = "POST";
    QString url;
    QByteArray body;
    HttpHeaders headers;  // sent as given, after ours; a name given twice is sent once, the last value
};

struct HttpResponse {
    int status = 0;
    HttpHeaders headers;
    QByteArray body;

    // Value of the first header of this name (case-insensitive); empty when absent.
    [[nodiscard]] QByteArray header(const QByteArray& name) const;
};

// Whether `host` names this machine: "localhost", "::1" or an address 127.x.y.z.
[[nodiscard]] bool hostLocal(const QString& host);

inline constexpr const char* kSoap12ContentType = "application/soap+xml; charset=utf-8";

enum class Compression { GzipOrZlib, RawDeflate };
// A reply body compressed as gzip or zlib (told by its header) or as raw deflate, inflated to at most `limit`
// bytes (0 or less: the default). Past it: HttpError (TooLarge); a stream that is broken or cut short:
// HttpError (Other). The whole compressed stream is read; what follows its end is ignored.
[[nodiscard]] QByteArray inflateBody(const QByteArray& data, qint64 limit = kDefaultMaxInflatedBytes,
                                     Compression compression = Compression::GzipOrZlib);

class HttpsClient {
public:
    explicit HttpsClient(HttpsOptions options = {});

    [[nodiscard]] HttpsOptions& options() { return m_options; }
    [[nodiscard]] const HttpsOptions& options() const { return m_options; }

    // One exchange on the calling thread. Transport failures throw HttpError; any HTTP status is returned.
    // A URL that is not https:// (nor, with loopbackHttp, http:// to this machine) throws HttpError (Other)
    // before anything is sent. A GET with a body sends it.
    // A client PFX that does not open with its password throws crypto::PfxError before anything is sent.
    [[nodiscard]] HttpResponse execute(const HttpRequest& request);
    // As execute, and a status outside 200-299 throws HttpError (HttpStatus) carrying the reply body.
    [[nodiscard]] HttpResponse send(const HttpRequest& request);
    // POST of a SOAP envelope (bytes as given) with "SOAPAction" when the action is not empty.
    [[nodiscard]] HttpResponse postSoap(const QString& url, const QByteArray& envelope, const QString& soapAction,
                                        const QByteArray& contentType = kSoap12ContentType);

    // Breaks off the exchange in progress; safe from another thread. The next exchange runs normally.
    void abort() { m_abort = true; }

private:
    [[nodiscard]] QByteArray clientCertificateBlob();

    HttpsOptions m_options;
    QByteArray m_blobFor;  // the PFX bytes m_blob was made from
    QByteArray m_blob;
    std::atomic<bool> m_abort{false};
};

} // namespace kiv::platform::net
