// SMTP over libcurl: one HTML message with attachments, plain, STARTTLS or implicit TLS.
#pragma once

#include "platform/net/HttpsClient.h"

#include <QString>
#include <QByteArray>
#include <QList>
#include <QStringList>
#include <optional>
#include <stdexcept>

namespace kiv::platform::net {

class SmtpError : public std::runtime_error {
public:
    explicit SmtpError(const QString& message, int curlCode = 0)
        : std::runtime_error(message.toStdString()), m_message(message), m_curlCode(curlCode) {}
    [[nodiscard]] QString message() const { return m_message; }
    [[nodiscard]] int curlCode() const { return m_curlCode; }

private:
    QString m_message;
    int m_curlCode;
};

struct SmtpSettings {
    QString host;
    int port = 587;
    QString user;            // no login when empty
    QString password;
    bool implicitTls = false; // TLS from the first byte ("smtps")
    bool startTls = false;    // STARTTLS required before anything is sent
    int timeoutMs = 30000;    // connection and whole exchange
    int attempts = 1;         // tries of one message before the last failure is raised
    QString caFile;           // authorities trusted for the server's certificate; empty: the system's
    std::optional<TlsVersion> minimumTls; // none: libcurl's default (never SSLv2 or SSLv3)
    QString fromAddress;
    QString fromName;
};

struct SmtpAttachment {
    QByteArray content;
    QString name;
};

struct SmtpMessage {
    QStringList to;
    QStringList cc;
    QStringList bcc;          // receive the message without appearing in it
    QStringList replyTo;
    QString subject;
    QString body;             // HTML
    QString plainBody;        // plain-text alternative of the body; none when empty
    QList<SmtpAttachment> contents;  // attached first, in order
    QStringList attachments;  // file paths, attached in order under their own names
};

class SmtpClient {
public:
    explicit SmtpClient(SmtpSettings settings = {}) : m_settings(std::move(settings)) {}

    [[nodiscard]] SmtpSettings& settings() { return m_settings; }
    [[nodiscard]] const SmtpSettings& settings() const { return m_settings; }

    // Sends the message; throws SmtpError with libcurl's or the server's reason.
    void send(const SmtpMessage& message) const;

private:
    void sendOnce(const SmtpMessage& message) const;

    SmtpSettings m_settings;
};

} // namespace kiv::platform::net
