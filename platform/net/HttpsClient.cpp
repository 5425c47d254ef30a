#include "HttpsClient.h"

#include "platform/crypto/Pfx.h"

#include <QFile>
#include <QUrl>

#include <algorithm>
#include <curl/curl.h>
#include <zlib.h>
#include <memory>
#include <mutex>

namespace kiv::platform::net {

namespace {


struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct SlistDeleter {
    void operator()(curl_slist* s) const { curl_slist_free_all(s); }
};
using CurlPtr = std::unique_ptr<CURL, CurlDeleter>;
using SlistPtr = std::unique_ptr<curl_slist, SlistDeleter>;

void initCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

HttpErrorKind kindOf(CURLcode code)
{
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT: return HttpErrorKind::TimedOut;
    case CURLE_COULDNT_CONNECT: return HttpErrorKind::ConnectionRefused;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return HttpErrorKind::HostNotFound;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_USE_SSL_FAILED: return HttpErrorKind::TlsFailure;
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE: return HttpErrorKind::ConnectionLost;
    case CURLE_ABORTED_BY_CALLBACK: return HttpErrorKind::Aborted;
    case CURLE_FILESIZE_EXCEEDED: return HttpErrorKind::TooLarge;
    default: return HttpErrorKind::Other;
    }
}

struct Exchange {
    HttpResponse response;
    const std::atomic<bool>* abort = nullptr;
    qint64 maxBody = 0;
    bool tooLarge = false;
};

size_t onBody(char* data, size_t size, size_t count, void* user)
{
    auto* ex = static_cast<Exchange*>(user);
    if (ex->maxBody > 0 && ex->response.body.size() + qint64(size * count) > ex->maxBody) {
        ex->tooLarge = true;
        return 0;  // curl stops the transfer
    }
    ex->response.body.append(data, qsizetype(size * count));
    return size * count;
}

size_t onHeader(char* data, size_t size, size_t count, void* user)
{
    auto* ex = static_cast<Exchange*>(user);
    const QByteArray line = QByteArray(data, qsizetype(size * count)).trimmed();
    if (line.startsWith("HTTP/"))
        ex->response.headers.clear();  // a new status line (after "100 Continue" or through a proxy)
    const qsizetype colon = line.indexOf(':');
    if (colon > 0)
        ex->response.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    return size * count;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<Exchange*>(user)->abort->load() ? 1 : 0;
}

long sslVersion(TlsVersion v)
{
    switch (v) {
    case TlsVersion::Tls1_0: return CURL_SSLVERSION_TLSv1_0;
    case TlsVersion::Tls1_1: return CURL_SSLVERSION_TLSv1_1;
    case TlsVersion::Tls1_2: return CURL_SSLVERSION_TLSv1_2;
    case TlsVersion::Tls1_3: return CURL_SSLVERSION_TLSv1_3;
    }
    return CURL_SSLVERSION_TLSv1_2;
}

} // namespace

QByteArray inflateBody(const QByteArray& data, qint64 limit, Compression compression)
{
    if (limit <= 0)
        limit = kDefaultMaxInflatedBytes;
    z_stream z{};
    if (inflateInit2(&z, compression == Compression::RawDeflate ? -15 : 15 + 32) != Z_OK)
        throw HttpError(HttpErrorKind::Other, QStringLiteral("Erro ao descompactar a resposta"), {});
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    z.avail_in = uInt(data.size());
    QByteArray out;
    char buf[65536];
    int rc = Z_OK;
    while (rc == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(buf);
        z.avail_out = sizeof buf;
        rc = inflate(&z, Z_NO_FLUSH);
        const qsizetype n = qsizetype(sizeof buf - z.avail_out);
        if (out.size() + n > limit) {
            inflateEnd(&z);
            throw HttpError(HttpErrorKind::TooLarge,
                            QStringLiteral("Resposta descompactada maior que %1 bytes").arg(limit), {});
        }
        out.append(buf, n);
    }
    inflateEnd(&z);
    if (rc != Z_STREAM_END)
        throw HttpError(HttpErrorKind::Other, QStringLiteral("Resposta compactada incompleta ou inválida"), {});
    return out;
}

bool hostLocal(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || host == QLatin1String("::1"))
        return true;
    const QStringList partes = host.split(QLatin1Char('.'));
    if (partes.size() != 4 || partes.first() != QLatin1String("127"))
        return false;
    return std::all_of(partes.begin(), partes.end(), [](const QString& p) {
        bool ok = false;
        const int n = p.toInt(&ok);
        return ok && n >= 0 && n <= 255;
    });
}

QByteArray HttpResponse::header(const QByteArray& name) const
{
    for (const auto& [n, v] : headers)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

HttpsClient::HttpsClient(HttpsOptions options) : m_options(std::move(options)) { initCurl(); }

QByteArray HttpsClient::clientCertificateBlob()
{
    if (m_options.clientPfx.isEmpty())
        return {};
    if (m_blobFor != m_options.clientPfx || m_blob.isEmpty()) {
        // The TLS layer opens only current PKCS#12 algorithms; an older file is handed over re-encoded.
        const crypto::Pfx pfx = crypto::Pfx::fromBytes(m_options.clientPfx, m_options.clientPfxPassword);
        m_blob = pfx.usesLegacyAlgorithms() ? pfx.toPkcs12(m_options.clientPfxPassword) : m_options.clientPfx;
        m_blobFor = m_options.clientPfx;
    }
    return m_blob;
}

HttpResponse HttpsClient::execute(const HttpRequest& request)
{
    m_abort = false;
    CurlPtr curl(curl_easy_init());
    if (!curl)
        throw HttpError(HttpErrorKind::Other, QStringLiteral("Erro ao iniciar libcurl"), request.url);
    CURL* c = curl.get();
    char errorBuffer[CURL_ERROR_SIZE] = {};
    Exchange ex;
    ex.abort = &m_abort;
    // No exchange is without a bound, whatever the options say.
    ex.maxBody = m_options.maxBodyBytes > 0 ? m_options.maxBodyBytes : kDefaultMaxBodyBytes;
    const long timeoutMs = m_options.timeoutMs > 0 ? long(m_options.timeoutMs) : long(kDefaultTimeoutMs);

    const QByteArray url = request.url.toUtf8();
    // Envelopes, tokens and client certificates never travel in clear: nothing but https is spoken, save
    // to a service of this machine when the options allow it.
    const bool claro = m_options.loopbackHttp && request.url.trimmed().startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
                       && hostLocal(QUrl(request.url.trimmed()).host());
    if (!claro && !request.url.trimmed().startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        throw HttpError(HttpErrorKind::Other, QStringLiteral("Somente HTTPS é aceito: ") + request.url, request.url);
    const QByteArray method = request.method.toUpper();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, claro ? "http" : "https");
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    // A length announced past the bound is refused before its body is read.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(ex.maxBody));
    curl_easy_setopt(c, CURLOPT_USERAGENT, m_options.userAgent.constData());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &ex);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &ex);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &ex);

    // The server is always verified: chain and host name.
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_SSLVERSION, sslVersion(m_options.minimumTls));
    const QByteArray caFile = QFile::encodeName(m_options.caFile);
    const QByteArray caDir = QFile::encodeName(m_options.caDirectory);
    if (!caFile.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, caFile.constData());
    if (!caDir.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAPATH, caDir.constData());

    const QByteArray blob = clientCertificateBlob();
    if (!blob.isEmpty()) {
        curl_blob cert{const_cast<char*>(blob.constData()), size_t(blob.size()), CURL_BLOB_COPY};
        curl_easy_setopt(c, CURLOPT_SSLCERT_BLOB, &cert);
        curl_easy_setopt(c, CURLOPT_SSLCERTTYPE, "P12");
        curl_easy_setopt(c, CURLOPT_KEYPASSWD, m_options.clientPfxPassword.constData());
    } else if (!m_options.clientCertificate.isEmpty()) {
        const auto tipo = [](const QByteArray& d) { return d.contains("-----BEGIN") ? "PEM" : "DER"; };
        curl_blob cert{const_cast<char*>(m_options.clientCertificate.constData()),
                       size_t(m_options.clientCertificate.size()), CURL_BLOB_COPY};
        curl_easy_setopt(c, CURLOPT_SSLCERT_BLOB, &cert);
        curl_easy_setopt(c, CURLOPT_SSLCERTTYPE, tipo(m_options.clientCertificate));
        if (!m_options.clientKey.isEmpty()) {
            curl_blob key{const_cast<char*>(m_options.clientKey.constData()), size_t(m_options.clientKey.size()),
                          CURL_BLOB_COPY};
            curl_easy_setopt(c, CURLOPT_SSLKEY_BLOB, &key);
            curl_easy_setopt(c, CURLOPT_SSLKEYTYPE, tipo(m_options.clientKey));
        }
        if (!m_options.clientKeyPassword.isEmpty())
            curl_easy_setopt(c, CURLOPT_KEYPASSWD, m_options.clientKeyPassword.constData());
    }

    const QByteArray proxyHost = m_options.proxy.host.trimmed().toUtf8();
    const QByteArray proxyUser = m_options.proxy.user.toUtf8();
    const QByteArray proxyPass = m_options.proxy.password.toUtf8();
    if (!proxyHost.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_PROXY, proxyHost.constData());
        if (m_options.proxy.port > 0)
            curl_easy_setopt(c, CURLOPT_PROXYPORT, long(m_options.proxy.port));
        if (!m_options.proxy.user.trimmed().isEmpty()) {
            curl_easy_setopt(c, CURLOPT_PROXYUSERNAME, proxyUser.constData());
            curl_easy_setopt(c, CURLOPT_PROXYPASSWORD, proxyPass.constData());
        }
    } else {
        curl_easy_setopt(c, CURLOPT_PROXY, "");  // no proxy from the environment either
    }

    if (method == "GET" && request.body.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    } else {
        if (method != "POST")
            curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, method.constData());
        if (method == "POST" || !request.body.isEmpty()) {
            curl_easy_setopt(c, CURLOPT_POST, 1L);
            curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body.constData());
            curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
        }
    }

    // Later lines of the same name replace earlier ones; "Expect:" keeps curl from waiting for "100 Continue".
    HttpHeaders merged{{"Expect", {}}};
    for (const auto& h : request.headers) {
        bool replaced = false;
        for (auto& m : merged)
            if (m.first.compare(h.first, Qt::CaseInsensitive) == 0) {
                m.second = h.second;
                replaced = true;
            }
        if (!replaced)
            merged.append(h);
    }
    SlistPtr headers;
    for (const auto& [name, value] : merged) {
        const QByteArray line = value.isEmpty() ? QByteArray(name + ":") : QByteArray(name + ": " + value);
        curl_slist* next = curl_slist_append(headers.get(), line.constData());
        if (!next)
            throw HttpError(HttpErrorKind::Other, QStringLiteral("Erro ao montar cabeçalhos"), request.url);
        (void)headers.release();
        headers.reset(next);
    }
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

    const CURLcode rc = curl_easy_perform(c);
    long status = 0;
    long osError = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_getinfo(c, CURLINFO_OS_ERRNO, &osError);
    ex.response.status = int(status);
    if (rc != CURLE_OK && (ex.tooLarge || rc == CURLE_FILESIZE_EXCEEDED))
        throw HttpError(HttpErrorKind::TooLarge, QStringLiteral("Resposta maior que %1 bytes").arg(ex.maxBody), request.url,
                        int(rc), 0, int(status));
    if (rc != CURLE_OK) {
        const QString text = errorBuffer[0] ? QString::fromUtf8(errorBuffer) : QString::fromUtf8(curl_easy_strerror(rc));
        // What arrived of a reply cut short goes with the error: a peer that acted may have said so in it.
        throw HttpError(kindOf(rc), text, request.url, int(rc), int(osError), int(status), ex.response.body);
    }
    return ex.response;
}

HttpResponse HttpsClient::send(const HttpRequest& request)
{
    HttpResponse r = execute(request);
    if (r.status < 200 || r.status > 299)
        throw HttpError(HttpErrorKind::HttpStatus, QStringLiteral("Erro HTTP: %1").arg(r.status), request.url, 0, 0,
                        r.status, r.body);
    return r;
}

HttpResponse HttpsClient::postSoap(const QString& url, const QByteArray& envelope, const QString& soapAction,
                                   const QByteArray& contentType)
{
    HttpRequest request;
    request.url = url;
    request.body = envelope;
    request.headers.append({"Content-Type", contentType.isEmpty() ? QByteArray(kSoap12ContentType) : contentType});
    if (!soapAction.isEmpty())
        request.headers.append({"SOAPAction", '"' + soapAction.toUtf8() + '"'});
    return send(request);
}

} // namespace kiv::platform::net
