/*
 * Passes the agent's messages on: each text is first appended to a log file, then goes to the
 * journal where there is no desktop, or to a message box where there is one. At most one box is
 * open at a time.
 */
#include "server-agent/AvisoAgente.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>

namespace kiv::server_agent {

AvisoAgente::AvisoAgente(QString pastaAgente, bool temDesktop, Caixa caixa)
    : m_pasta(std::move(pastaAgente)), m_desktop(temDesktop), m_caixa(std::move(caixa))
{
    journal = [](const QString& linha) {
        std::fputs((linha + u'\n').toUtf8().constData(), stderr);
        std::fflush(stderr);
    };
}

bool AvisoAgente::desktop()
{
    const QString p = QGuiApplication::platformName();
    return !p.isEmpty() && p != u"offscreen" && p != u"minimal";
}

QString AvisoAgente::arquivoLog() const
{
    return QDir(m_pasta).filePath(QStringLiteral("kiv-servidor.log"));
}

void AvisoAgente::operator()(const QString& texto)
{
    // Line breaks become spaces to keep one message per log line; the journal and the box get the
    // text unchanged.
    const QString linha = relogio().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss ")) + QString(texto).replace(u'\n', u' ');
    QFile log(arquivoLog());
    if (log.open(QIODevice::WriteOnly | QIODevice::Append))
        log.write((linha + u'\n').toUtf8());
    if (!m_desktop) {
        if (journal)
            journal(texto);
        return;
    }
    if (*m_caixaAberta || !m_caixa)
        return;   // kept in the log; the box on screen is not covered by another
    *m_caixaAberta = true;
    // The callback releases the flag; until it is called, further texts reach only the log.
    m_caixa(texto, [aberta = m_caixaAberta] { *aberta = false; });
}

} // namespace kiv::server_agent
