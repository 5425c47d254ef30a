// A throwaway FTP server for tests (python3-pyftpdlib) on 127.0.0.1, serving a temporary folder.
#pragma once

#include <QProcess>
#include <QString>
#include <memory>

class QTemporaryDir;

namespace kiv::testing {

class FtpTestServer {
public:
    // One user with a password, allowed to list, read and write in the served folder.
    FtpTestServer(QString user = QStringLiteral("kiv"), QString password = QStringLiteral("segredo"));
    ~FtpTestServer();
    FtpTestServer(const FtpTestServer&) = delete;
    FtpTestServer& operator=(const FtpTestServer&) = delete;

    // Starts the server; false with why() when python3-pyftpdlib is missing or it did not start.
    // With `tlsPem` (certificate and key in one PEM file) the server offers TLS and requires it
    // on the control and data connections (python3-openssl).
    [[nodiscard]] bool start(const QString& tlsPem = {});
    [[nodiscard]] QString why() const { return m_why; }
    [[nodiscard]] int port() const { return m_port; }
    [[nodiscard]] QString user() const { return m_user; }
    [[nodiscard]] QString password() const { return m_password; }
    // The next upload is stored whole, then the control connection is closed without its reply, as when the
    // reply is lost on the way.
    void dropNextUploadReply();
    // The folder the server shows as "/".
    [[nodiscard]] QString root() const;

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QProcess m_process;
    QString m_user;
    QString m_password;
    QString m_why;
    int m_port = 0;
};

} // namespace kiv::testing
