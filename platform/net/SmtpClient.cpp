#include "platform/net/SmtpClient.h"
#include "platform/net/SystemTrust.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFile>
#include <QUrl>
#include <curl/curl.h>
#include <memory>
#include <mutex>

namespace kiv::platform::net {

namespace {

void initCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct MimeDeleter {
    void operator()(curl_mime* m) const { curl_mime_free(m); }
};
struct ListDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
using CurlPtr = std::unique_ptr<CURL, CurlDeleter>;
using MimePtr = std::unique_ptr<curl_mime, MimeDeleter>;
using ListPtr = std::unique_ptr<curl_slist, ListDeleter>;

void append(ListPtr& list, const QByteArray& line)
{
    curl_slist* grown = curl_slist_append(list.get(), line.constData());
    if (!grown)
        throw SmtpError(QStringLiteral("Sem memória para montar o e-mail"));
    (void)list.release();
    list.reset(grown);
}

// A line break in a header value would start a header or command of its own.
QString oneLine(const QString& text)
{
    QString r = text;
    r.replace(u'\r', u' ').replace(u'\n', u' ');
    return r;
}

// Addresses go into MAIL FROM / RCPT TO as they are, so nothing that could end or extend
// the command is let through.
QByteArray checkedAddress(const QString& address)
{
    const QString a = address.trimmed();
    const int at = a.indexOf(u'@');
    bool ok = at > 0 && at < a.size() - 1;
    for (QChar c : a)
        if (c.unicode() < 0x21 || c == u'<' || c == u'>' || c == u'"' || c == u',' || c == u';' || c.unicode() == 0x7f)
            ok = false;
    if (!ok)
        throw SmtpError(QStringLiteral("Endereço de e-mail inválido: %1").arg(oneLine(address)));
    return a.toUtf8();
}

bool isAscii(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() > 0x7e || c.unicode() < 0x20)
            return false;
    return true;
}

// RFC 2047 encoded words, each under the 75-character limit, never splitting a character.
QByteArray encodedWords(const QString& text)
{
    if (isAscii(text))
        return text.toUtf8();
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    qsizetype start = 0;
    while (start < utf8.size()) {
        qsizetype end = std::min<qsizetype>(start + 45, utf8.size());
        while (end < utf8.size() && (uchar(utf8[end]) & 0xC0) == 0x80)
            --end;
        if (!out.isEmpty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + utf8.mid(start, end - start).toBase64() + "?=";
        start = end;
    }
    return out;
}

QByteArray mailbox(const QString& name, const QByteArray& address)
{
    if (name.trimmed().isEmpty())
        return '<' + address + '>';
    QString n = oneLine(name);
    if (isAscii(n)) {
        n.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
        return '"' + n.toUtf8() + "\" <" + address + '>';
    }
    return encodedWords(n) + " <" + address + '>';
}

void check(CURLcode code, const char* what)
{
    if (code != CURLE_OK)
        throw SmtpError(QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromUtf8(curl_easy_strerror(code))),
                        int(code));
}

} // namespace

void SmtpClient::send(const SmtpMessage& message) const
{
    const int attempts = std::max(1, m_settings.attempts);
    for (int i = 1;; ++i) {
        try {
            sendOnce(message);
            return;
        } catch (const SmtpError&) {
            if (i >= attempts)
                throw;
        }
    }
}

void SmtpClient::sendOnce(const SmtpMessage& message) const
{
    initCurl();
    if (message.to.isEmpty())
        throw SmtpError(QStringLiteral("Nenhum destinatário informado"));
    // A login without TLS would send the password in clear.
    if (!m_settings.user.isEmpty() && !m_settings.implicitTls && !m_settings.startTls)
        throw SmtpError(QStringLiteral("Falha ao enviar o e-mail: login no servidor de e-mail exige SSL ou TLS"));
    const QByteArray from = checkedAddress(m_settings.fromAddress);
    QList<QByteArray> to;
    for (const QString& r : message.to)
        to << checkedAddress(r);
    QList<QByteArray> cc;
    for (const QString& r : message.cc)
        cc << checkedAddress(r);
    QList<QByteArray> bcc;
    for (const QString& r : message.bcc)
        bcc << checkedAddress(r);
    QList<QByteArray> replyTo;
    for (const QString& r : message.replyTo)
        replyTo << checkedAddress(r);

    CurlPtr curl(curl_easy_init());
    if (!curl)
        throw SmtpError(QStringLiteral("Não foi possível iniciar o envio de e-mail"));
    CURL* c = curl.get();
    char error[CURL_ERROR_SIZE] = {};

    QString host = m_settings.host.trimmed();
    if (host.contains(u':') && !host.startsWith(u'['))
        host = u'[' + host + u']';
    const QByteArray url = (m_settings.implicitTls ? "smtps://" : "smtp://") + QUrl::toAce(host).toLower() + ':'
                           + QByteArray::number(m_settings.port);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(m_settings.timeoutMs));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(m_settings.timeoutMs));
    if (m_settings.startTls && !m_settings.implicitTls)
        curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    // The password only ever goes to a server whose certificate and name check out.
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (m_settings.minimumTls) {
        static constexpr long versoes[] = {CURL_SSLVERSION_TLSv1_0, CURL_SSLVERSION_TLSv1_1, CURL_SSLVERSION_TLSv1_2,
                                           CURL_SSLVERSION_TLSv1_3};
        curl_easy_setopt(c, CURLOPT_SSLVERSION, versoes[static_cast<int>(*m_settings.minimumTls)]);
    }
    applyTrust(c, m_settings.caFile, {});
    const QByteArray user = m_settings.user.toUtf8();
    const QByteArray password = m_settings.password.toUtf8();
    if (!user.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    }
    const QByteArray mailFrom = '<' + from + '>';
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, mailFrom.constData());
    ListPtr rcpt;
    for (const QList<QByteArray>* list : {&to, &cc, &bcc})
        for (const QByteArray& r : *list)
            append(rcpt, '<' + r + '>');
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt.get());

    ListPtr headers;
    append(headers, "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toUtf8());
    append(headers, "From: " + mailbox(m_settings.fromName, from));
    QByteArray toHeader = "To: ";
    for (qsizetype i = 0; i < to.size(); ++i)
        toHeader += (i ? ", <" : "<") + to[i] + '>';
    append(headers, toHeader);
    const auto addressHeader = [&headers](const char* name, const QList<QByteArray>& list) {
        if (list.isEmpty())
            return;
        QByteArray h = name;
        for (qsizetype i = 0; i < list.size(); ++i)
            h += (i ? ", <" : " <") + list[i] + '>';
        append(headers, h);
    };
    addressHeader("Cc:", cc);
    addressHeader("Reply-To:", replyTo);
    append(headers, "Subject: " + encodedWords(oneLine(message.subject)));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());

    MimePtr mime(curl_mime_init(c));
    const QByteArray html = message.body.toUtf8();
    const QByteArray plain = message.plainBody.toUtf8();
    const auto textPart = [](curl_mime* into, const QByteArray& text, const char* type) {
        curl_mimepart* part = curl_mime_addpart(into);
        check(curl_mime_data(part, text.constData(), size_t(text.size())), "Corpo do e-mail");
        check(curl_mime_type(part, type), "Corpo do e-mail");
        check(curl_mime_encoder(part, "quoted-printable"), "Corpo do e-mail");
    };
    if (plain.isEmpty()) {
        textPart(mime.get(), html, "text/html; charset=utf-8");
    } else {
        MimePtr alternative(curl_mime_init(c));
        textPart(alternative.get(), plain, "text/plain; charset=utf-8");
        textPart(alternative.get(), html, "text/html; charset=utf-8");
        curl_mimepart* body = curl_mime_addpart(mime.get());
        check(curl_mime_subparts(body, alternative.get()), "Corpo do e-mail");
        (void)alternative.release();  // the part owns it now
        check(curl_mime_type(body, "multipart/alternative"), "Corpo do e-mail");
    }
    for (const SmtpAttachment& a : message.contents) {
        curl_mimepart* part = curl_mime_addpart(mime.get());
        check(curl_mime_data(part, a.content.constData(), size_t(a.content.size())), "Anexo");
        const QByteArray name = oneLine(a.name).toUtf8();
        check(curl_mime_filename(part, name.constData()), "Anexo");
        check(curl_mime_encoder(part, "base64"), "Anexo");
    }
    for (const QString& path : message.attachments) {
        if (!QFileInfo(path).isFile())
            throw SmtpError(QStringLiteral("Anexo não encontrado: %1").arg(path));
        curl_mimepart* part = curl_mime_addpart(mime.get());
        check(curl_mime_filedata(part, QFile::encodeName(path).constData()), "Anexo");
        const QByteArray name = QFileInfo(path).fileName().toUtf8();
        check(curl_mime_filename(part, name.constData()), "Anexo");
        check(curl_mime_encoder(part, "base64"), "Anexo");
    }
    curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());

    const CURLcode code = curl_easy_perform(c);
    if (code != CURLE_OK) {
        const QString detail = error[0] ? QString::fromUtf8(error).trimmed() : QString::fromUtf8(curl_easy_strerror(code));
        throw SmtpError(QStringLiteral("Falha ao enviar o e-mail: %1").arg(detail), int(code));
    }
}

} // namespace kiv::platform::net
