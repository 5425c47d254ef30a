#include "FtpClient.h"

#include <QFile>
#include <QUrl>
#include <curl/curl.h>
#include <mutex>

namespace kiv::platform::net {

namespace {

void initCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t collect(char* data, size_t size, size_t count, void* user)
{
    static_cast<QByteArray*>(user)->append(data, qsizetype(size * count));
    return size * count;
}

struct Listing {
    QByteArray bytes;
    qint64 max = 0;
    bool tooLarge = false;
};

size_t collectBounded(char* data, size_t size, size_t count, void* user)
{
    auto* l = static_cast<Listing*>(user);
    if (l->bytes.size() + qint64(size * count) > l->max) {
        l->tooLarge = true;
        return 0;  // curl stops the transfer
    }
    l->bytes.append(data, qsizetype(size * count));
    return size * count;
}

struct Source {
    const QByteArray* data = nullptr;
    qsizetype offset = 0;
};

size_t feed(char* buffer, size_t size, size_t count, void* user)
{
    auto* s = static_cast<Source*>(user);
    const qsizetype n = std::min<qsizetype>(qsizetype(size * count), s->data->size() - s->offset);
    std::memcpy(buffer, s->data->constData() + s->offset, size_t(n));
    s->offset += n;
    return size_t(n);
}

// A folder and name as URL path segments; each segment percent-encoded so that nothing
// in a name changes the request.
QByteArray encodedPath(const QString& folder, const QString& name)
{
    QByteArray path = "/";
    for (const QString& part : folder.split(u'/', Qt::SkipEmptyParts))
        path += QUrl::toPercentEncoding(part) + '/';
    if (!name.isEmpty())
        path += QUrl::toPercentEncoding(name);
    return path;
}

} // namespace

struct FtpClient::Handle {
    CURL* curl = nullptr;
    char error[CURL_ERROR_SIZE] = {};
    ~Handle()
    {
        if (curl)
            curl_easy_cleanup(curl);
    }
};

FtpClient::FtpClient() = default;

FtpClient::~FtpClient() = default;

QByteArray FtpClient::url(const QString& folder, const QString& name) const
{
    QString host = m_settings.host.trimmed();
    if (host.contains(u':') && !host.startsWith(u'['))
        host = u'[' + host + u']';
    return "ftp://" + QUrl::toAce(host).toLower() + ':' + QByteArray::number(m_settings.port)
           + encodedPath(folder, name);
}

void FtpClient::prepare()
{
    CURL* c = m_handle->curl;
    curl_easy_reset(c);
    m_handle->error[0] = '\0';
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, m_handle->error);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
    // libcurl copies string options
    const QByteArray user = m_settings.user.toUtf8();
    const QByteArray password = m_settings.password.toUtf8();
    const QByteArray caFile = QFile::encodeName(m_settings.caFile);
    curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(m_settings.plain ? CURLUSESSL_NONE : CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_FTPSSLAUTH, long(CURLFTPAUTH_DEFAULT));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!m_settings.caFile.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, caFile.constData());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(m_settings.timeoutMs));
    curl_easy_setopt(c, CURLOPT_FTP_RESPONSE_TIMEOUT, long(std::max(1, m_settings.timeoutMs / 1000)));
    // A data connection that never comes or stalls fails instead of hanging; a long transfer
    // that keeps moving is not cut.
    curl_easy_setopt(c, CURLOPT_ACCEPTTIMEOUT_MS, long(m_settings.timeoutMs));
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long(std::max(1, m_settings.timeoutMs / 1000)));
    curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, 0L);
    if (m_settings.passive) {
        curl_easy_setopt(c, CURLOPT_FTPPORT, nullptr);
        curl_easy_setopt(c, CURLOPT_FTP_USE_EPSV, 1L);
        curl_easy_setopt(c, CURLOPT_FTP_SKIP_PASV_IP, 1L);
    } else {
        curl_easy_setopt(c, CURLOPT_FTPPORT, "-");
    }
}

void FtpClient::perform(const char* what)
{
    const CURLcode rc = curl_easy_perform(m_handle->curl);
    if (rc != CURLE_OK) {
        const QString detail = m_handle->error[0] ? QString::fromUtf8(m_handle->error)
                                                  : QString::fromUtf8(curl_easy_strerror(rc));
        throw FtpError(QStringLiteral("%1: %2").arg(QString::fromLatin1(what), detail), int(rc));
    }
}

void FtpClient::connect(const FtpSettings& settings, const QString& folder)
{
    disconnect();
    initCurl();
    m_settings = settings;
    m_handle = std::make_unique<Handle>();
    m_handle->curl = curl_easy_init();
    if (!m_handle->curl)
        throw FtpError(QStringLiteral("libcurl could not start"));
    (void)list(folder);
    m_connected = true;
}

void FtpClient::disconnect()
{
    m_handle.reset();   // closes the control connection
    m_connected = false;
}

QStringList FtpClient::list(const QString& folder)
{
    if (!m_handle)
        throw FtpError(QStringLiteral("not connected"));
    prepare();
    Listing out;
    out.max = m_settings.maxListBytes > 0 ? m_settings.maxListBytes : qint64(32 * 1024 * 1024);
    const QByteArray u = url(folder.isEmpty() ? QStringLiteral("/") : folder) ;
    curl_easy_setopt(m_handle->curl, CURLOPT_URL, u.constData());
    curl_easy_setopt(m_handle->curl, CURLOPT_DIRLISTONLY, 1L);
    curl_easy_setopt(m_handle->curl, CURLOPT_WRITEFUNCTION, collectBounded);
    curl_easy_setopt(m_handle->curl, CURLOPT_WRITEDATA, &out);
    try {
        perform("list");
    } catch (const FtpError& e) {
        if (out.tooLarge)
            throw FtpError(QStringLiteral("list: reply larger than %1 bytes").arg(out.max), e.curlCode());
        throw;
    }
    QStringList names;
    for (const QByteArray& line : out.bytes.split('\n')) {
        const QString name = QString::fromUtf8(line).trimmed();
        if (!name.isEmpty())
            names.append(name.section(u'/', -1));
    }
    return names;
}

void FtpClient::upload(const QString& folder, const QString& name, const QByteArray& data)
{
    if (!m_handle)
        throw FtpError(QStringLiteral("not connected"));
    if (name.isEmpty())
        throw FtpError(QStringLiteral("upload: no file name"));
    // A name, not a path: it cannot leave the folder nor carry a second command.
    for (const QChar c : name)
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7f)
            throw FtpError(QStringLiteral("upload: file name refused: %1").arg(name));
    prepare();
    const QByteArray u = url(folder, name);
    Source source {&data, 0};
    curl_easy_setopt(m_handle->curl, CURLOPT_URL, u.constData());
    curl_easy_setopt(m_handle->curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(m_handle->curl, CURLOPT_READFUNCTION, feed);
    curl_easy_setopt(m_handle->curl, CURLOPT_READDATA, &source);
    curl_easy_setopt(m_handle->curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(data.size()));
    perform("upload");
}

void FtpClient::uploadFile(const QString& folder, const QString& name, const QString& localPath)
{
    QFile f(localPath);
    if (!f.open(QIODevice::ReadOnly))
        throw FtpError(QStringLiteral("upload: %1: %2").arg(localPath, f.errorString()));
    upload(folder, name, f.readAll());
}

qint64 FtpClient::size(const QString& folder, const QString& name)
{
    if (!m_handle)
        throw FtpError(QStringLiteral("not connected"));
    prepare();
    const QByteArray u = url(folder, name);
    curl_easy_setopt(m_handle->curl, CURLOPT_URL, u.constData());
    curl_easy_setopt(m_handle->curl, CURLOPT_NOBODY, 1L);
    // the size comes back as a header line; nothing of it is printed
    QByteArray descarte;
    curl_easy_setopt(m_handle->curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(m_handle->curl, CURLOPT_WRITEDATA, &descarte);
    const CURLcode rc = curl_easy_perform(m_handle->curl);
    if (rc == CURLE_REMOTE_FILE_NOT_FOUND)
        return -1;
    if (rc != CURLE_OK) {
        const QString detail = m_handle->error[0] ? QString::fromUtf8(m_handle->error) : QString::fromUtf8(curl_easy_strerror(rc));
        throw FtpError(QStringLiteral("size: %1").arg(detail), int(rc));
    }
    curl_off_t tamanho = -1;
    curl_easy_getinfo(m_handle->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &tamanho);
    return qint64(tamanho);
}

} // namespace kiv::platform::net
