// The invoice e-mail tests read the subject line the fake SMTP server received.
#pragma once

#include <QByteArray>
#include <QRegularExpression>
#include <QString>

namespace kiv::invoicing::teste {

// The Subject header of a sent message, folded lines joined and its encoded words decoded.
inline QString assuntoEmail(const QByteArray& dados)
{
    const qsizetype de = dados.indexOf("Subject: ");
    QByteArray linha = dados.mid(de + 9, dados.indexOf("\r\n", de) - de - 9);
    for (qsizetype i = dados.indexOf("\r\n", de) + 2; i < dados.size() && (dados[i] == ' ' || dados[i] == '\t');) {
        const qsizetype fim = dados.indexOf("\r\n", i);
        linha += dados.mid(i, fim - i);
        i = fim + 2;
    }
    static const QRegularExpression palavra(QStringLiteral("=\\?UTF-8\\?B\\?([^?]*)\\?="));
    QByteArray r;
    for (const QString& parte : QString::fromLatin1(linha).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const auto m = palavra.match(parte);
        r += m.hasMatch() ? QByteArray::fromBase64(m.captured(1).toLatin1()) : parte.toLatin1() + ' ';
    }
    return QString::fromUtf8(r).trimmed();
}

} // namespace kiv::invoicing::teste
