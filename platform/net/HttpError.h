// Failures of an HTTP exchange: the transport's own (with libcurl's text) or a refused HTTP status.
#pragma once

#include <QByteArray>
#include <QString>
#include <stdexcept>

namespace kiv::platform::net {

enum class HttpErrorKind {
    TimedOut,           // no answer within the time-out
    ConnectionRefused,  // nobody listens at the host and port (or at the proxy)
    HostNotFound,       // the name does not resolve
    TlsFailure,         // handshake, server certificate or client certificate refused
    ConnectionLost,     // the peer closed or broke the connection before a whole reply
    HttpStatus,         // a reply came, with a status the caller does not accept
    Aborted,            // the caller broke off the exchange
    TooLarge,           // the reply body passed the bound the caller set
    Other,
};

class HttpError : public std::runtime_error {
public:
    HttpError(HttpErrorKind kind, const QString& message, const QString& url, int curlCode = 0, int osError = 0,
              int status = 0, QByteArray body = {})
        : std::runtime_error(message.toStdString()), m_kind(kind), m_message(message), m_url(url),
          m_curlCode(curlCode), m_osError(osError), m_status(status), m_body(std::move(body))
    {
    }

    [[nodiscard]] HttpErrorKind kind() const { return m_kind; }
    [[nodiscard]] QString message() const { return m_message; }
    [[nodiscard]] QString url() const { return m_url; }
    [[nodiscard]] int curlCode() const { return m_curlCode; }
    [[nodiscard]] int osError() const { return m_osError; }  // errno of the socket, 0 when none
    [[nodiscard]] int status() const { return m_status; }    // HTTP status when a reply came, else 0
    [[nodiscard]] QByteArray body() const { return m_body; } // the body of a refused status, or what arrived of a cut one

private:
    HttpErrorKind m_kind;
    QString m_message;
    QString m_url;
    int m_curlCode;
    int m_osError;
    int m_status;
    QByteArray m_body;
};

} // namespace kiv::platform::net
