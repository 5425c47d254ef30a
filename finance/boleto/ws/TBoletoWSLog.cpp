/*
 * Appends timestamped lines to the web service log, passing each message through the secret filter
 * first. The constructor settles the file path once, and Segredo must be given a value before the
 * DoLog call whose message contains it.
 */
#include "TBoletoWSLog.h"

#include "finance/boleto/TZUDaBoleto.h"
#include "platform/text/Secrets.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

namespace kiv::finance::boleto {

TBoletoWSLog::TBoletoWSLog(TZUDaBoleto& boleto) : m_boleto(boleto)
{
    TZUDaArquivos& a = boleto.Configuracoes().Arquivos;
    const QString pasta = a.PathGravarRegistro;
    if (a.LogNivel > TNivelLog::logNenhum && !pasta.isEmpty() && !QDir(pasta).exists())
        QDir().mkpath(pasta);
    // This default is written back into the component's own configuration.
    if (a.NomeArquivoLog.isEmpty())
        a.NomeArquivoLog = QStringLiteral("ArqBoletoWS.log");
    if (!pasta.isEmpty() && QDir(pasta).exists())
        FArqLOG = QDir(pasta).filePath(QFileInfo(a.NomeArquivoLog).fileName());
    else
        FArqLOG = a.NomeArquivoLog;
}

void TBoletoWSLog::Segredo(const QString& valor)
{
    if (!valor.isEmpty() && !m_segredos.contains(valor))
        m_segredos << valor;
}

void TBoletoWSLog::DoLog(const QString& AMessage, TNivelLog ANivel) const
{
    if (ANivel == TNivelLog::logNenhum)
        return;
    const TZUDaArquivos& a = m_boleto.Configuracoes().Arquivos;
    // Filtered before the callback, so the callback and the file receive the same text.
    const QString mensagem = platform::withoutSecrets(AMessage, m_segredos);
    bool gravar = false;
    if (a.OnGravarLog)
        a.OnGravarLog(mensagem, gravar);
    // The callback can force a line the level would drop, but cannot suppress one the level
    // admits.
    if (!gravar && a.LogNivel < ANivel)
        return;
    if (FArqLOG.isEmpty())
        return;
    const QDateTime agora = QDateTime::currentDateTime();
    const int deslocamento = agora.offsetFromUtc();
    // An offset of -12600 seconds is written -03:30.
    const QString fuso = QStringLiteral("%1%2:%3")
                             .arg(deslocamento < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                             .arg(std::abs(deslocamento) / 3600, 2, 10, QLatin1Char('0'))
                             .arg(std::abs(deslocamento) % 3600 / 60, 2, 10, QLatin1Char('0'));
    QFile f(FArqLOG);
    if (f.open(QIODevice::Append))
        f.write((agora.toString(QStringLiteral("dd/MM/yy HH:mm:ss:zzz")) + QLatin1Char(' ') + fuso + QStringLiteral(" - ")
                 + mensagem + QStringLiteral("\r\n"))
                    .toUtf8());
}

} // namespace kiv::finance::boleto
