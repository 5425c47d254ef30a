// The mail component of the fiscal documents over the program's SMTP client (ZUDaMail1 of the main data module).
#pragma once

#include "fiscal/base/TZUDaDFe.h"
#include "platform/net/SmtpClient.h"

namespace kiv::fiscal {

// The e-mail settings of the local settings ("EMAIL" section), as the program reads them.
struct TZUDaMailConfiguracao {
    QString Host;       // "SMTP"
    QString Porta;      // "PORTA"
    QString Usuario;    // "USUARIO"
    QString Senha;      // "SENHA", already unprotected
    QString Email;      // "EMAIL": sender address and name
    QString SSL;        // "SSL": "SIM" for TLS from the first byte
    QString TLS;        // "AUTENTICACAO" (shown as "TLS"): "SIM" for STARTTLS
};

class TZUDaMailSmtp : public TZUDaMail {
public:
    // The mail component's settings from the e-mail settings: host, port, login, sender, implicit TLS and STARTTLS;
    // an empty host or port keeps the component's design values (127.0.0.1, 25), with 3 attempts per message.
    [[nodiscard]] static platform::net::SmtpSettings Configuracao(const TZUDaMailConfiguracao& email);

    // Sends through `client` with whatever settings it holds at the time of Send (host, port, login, TLS, sender),
    // so the program's own e-mail settings apply; the client is not owned and must outlive this object.
    explicit TZUDaMailSmtp(const platform::net::SmtpClient& client) : m_client(client) {}

    void Clear() override;
    void AddAddress(const QString& address) override { m_message.to << address; }
    void AddCC(const QString& address) override { m_message.cc << address; }
    void AddBCC(const QString& address) override { m_message.bcc << address; }
    void AddReplyTo(const QString& address) override { m_message.replyTo << address; }
    void setSubject(const QString& subject) override { m_message.subject = subject; }
    void setBody(const QString& html, const QString& plainText) override;
    void ClearAttachments() override;
    void AddAttachment(const QByteArray& content, const QString& name) override;
    void AddAttachmentFile(const QString& path) override { m_message.attachments << path; }
    // Failures of the client (platform::net::SmtpError) pass through.
    void Send() override;

    [[nodiscard]] const platform::net::SmtpMessage& Mensagem() const { return m_message; }

private:
    const platform::net::SmtpClient& m_client;
    platform::net::SmtpMessage m_message;
};

} // namespace kiv::fiscal
