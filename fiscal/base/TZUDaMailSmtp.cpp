/*
 * Collects one mail in m_message, piece by piece, and hands it to the SMTP client on Send. Send
 * itself resets nothing, so Clear has to come before the next mail or earlier recipients and
 * attachments remain. Configuracao stands apart and turns settings held as text into typed ones.
 */
#include "fiscal/base/TZUDaMailSmtp.h"

namespace kiv::fiscal {

platform::net::SmtpSettings TZUDaMailSmtp::Configuracao(const TZUDaMailConfiguracao& email)
{
    platform::net::SmtpSettings s;
    s.host = email.Host.trimmed().isEmpty() ? QStringLiteral("127.0.0.1") : email.Host.trimmed();
    bool ok = false;
    const int porta = email.Porta.trimmed().toInt(&ok);
    // "587" is kept, while "abc", "0" and "70000" all fall back to 25.
    s.port = ok && porta > 0 && porta < 65536 ? porta : 25;
    s.user = email.Usuario.trimmed();
    s.password = email.Senha;
    s.fromAddress = email.Email.trimmed();
    s.fromName = email.Email.trimmed();
    s.implicitTls = email.SSL.trimmed().compare(QLatin1String("SIM"), Qt::CaseInsensitive) == 0;
    s.startTls = email.TLS.trimmed().compare(QLatin1String("SIM"), Qt::CaseInsensitive) == 0;
    s.attempts = 3;
    return s;
}

void TZUDaMailSmtp::Clear() { m_message = {}; }

void TZUDaMailSmtp::setBody(const QString& html, const QString& plainText)
{
    m_message.body = html;
    m_message.plainBody = plainText;
}

void TZUDaMailSmtp::ClearAttachments()
{
    // Attachments live in two lists, bytes in memory and file paths, and both must be emptied.
    m_message.contents.clear();
    m_message.attachments.clear();
}

void TZUDaMailSmtp::AddAttachment(const QByteArray& content, const QString& name)
{
    m_message.contents.append({content, name});
}

void TZUDaMailSmtp::Send() { m_client.send(m_message); }

} // namespace kiv::fiscal
