// FTP over libcurl: log in, list a folder, upload a file. TLS is required unless the caller asks for plain FTP.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <stdexcept>

namespace kiv::platform::net {

class FtpError : public std::runtime_error {
public:
    FtpError(const QString& message, int curlCode = 0)
        : std::runtime_error(message.toStdString()), m_message(message), m_curlCode(curlCode) {}
    [[nodiscard]] QString message() const { return m_message; }
    [[nodiscard]] int curlCode() const { return m_curlCode; }

private:
    QString m_message;
    int m_curlCode;
};

struct FtpSettings {
    QString host;
    int port = 21;
    QString user;
    QString password;
    bool passive = true;
    int timeoutMs = 15000;   // connection, each reply, and a data connection without progress
    // Authorities a TLS server's certificate must chain to; empty: the system bundle. The server is
    // always verified.
    QString caFile;
    // Plain FTP, password in clear: only when the job says so. Otherwise a server without TLS is
    // refused before the password is sent.
    bool plain = false;
    // The longest listing read (a folder's names); a longer one is refused. 0 or less: the HTTPS default.
    qint64 maxListBytes = 32 * 1024 * 1024;
};

class FtpClient {
public:
    FtpClient();
    ~FtpClient();
    FtpClient(const FtpClient&) = delete;
    FtpClient& operator=(const FtpClient&) = delete;

    // Logs in and lists `folder` (binary transfers; in passive mode the data connection goes to the
    // host of the control connection, whatever address the server's reply names). Throws FtpError.
    void connect(const FtpSettings& settings, const QString& folder = QStringLiteral("/"));
    void disconnect();
    [[nodiscard]] bool isConnected() const { return m_connected; }

    // Names in `folder` ("/" when empty). Throws FtpError.
    [[nodiscard]] QStringList list(const QString& folder = QStringLiteral("/"));
    // Sends the bytes as `folder`/`name`. Throws FtpError.
    void upload(const QString& folder, const QString& name, const QByteArray& data);
    void uploadFile(const QString& folder, const QString& name, const QString& localPath);
    // The size the server gives for `folder`/`name`; -1 when it has no such file. Throws FtpError when it
    // cannot be asked.
    [[nodiscard]] qint64 size(const QString& folder, const QString& name);

private:
    struct Handle;
    [[nodiscard]] QByteArray url(const QString& folder, const QString& name = {}) const;
    void prepare();
    void perform(const char* what);

    std::unique_ptr<Handle> m_handle;
    FtpSettings m_settings;
    bool m_connected = false;
};

} // namespace kiv::platform::net
