#include "TBoletoWSLog.h"

#include "finance/boleto/TZUDaBoleto.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimeZone>

namespace kiv::finance::boleto {

namespace {

const QString kMascara = QStringLiteral("****");

// Header lines whose value is a credential.
const QRegularExpression& cabecalhos()
{
    static const QRegularExpression re(
        QStringLiteral(R"((?im)^(\s*(?:authorization|proxy-authorization|cookie|set-cookie|x-api-key|apikey|api-key|)"
                       R"([\w-]*(?:token|secret|senha|password|key|chave)[\w-]*)\s*:\s*(?:(?:basic|bearer)\s+)?)[^\r\n]*)"));
    return re;
}

// Form or query fields, and "Basic"/"Bearer" values anywhere in a line.
const QRegularExpression& campos()
{
    static const QRegularExpression re(QStringLiteral(
        R"((?i)(\b(?:client_secret|password|senha|assertion|access_token|refresh_token|id_token|token|code|apikey|api_key)=)[^&\s"]*)"));
    return re;
}

const QRegularExpression& portadores()
{
    static const QRegularExpression re(QStringLiteral(R"((?i)\b(basic|bearer)\s+[A-Za-z0-9._~+/=-]{4,})"));
    return re;
}

const QRegularExpression& membrosJson()
{
    static const QRegularExpression re(QStringLiteral(
        R"re((?i)("(?:access_token|refresh_token|id_token|token|client_secret|clientsecret|password|senha|apikey|api_key|assertion)"\s*:\s*)"(?:[^"\\]|\\.)*")re"));
    return re;
}

const QRegularExpression& elementosXml()
{
    static const QRegularExpression re(QStringLiteral(
        R"((?i)(<((?:[\w-]+:)?(?:senha|password|token|chave|ticket|autenticacao|apikey|client_secret))(?:\s[^>]*)?>)[^<]*(</\2>))"));
    return re;
}

} // namespace

QString MascararSegredos(const QString& texto, const QStringList& segredos)
{
    QString r = texto;
    for (const QString& s : segredos)
        if (s.size() >= 4)
            r.replace(s, kMascara);
    r.replace(cabecalhos(), QStringLiteral("\\1") + kMascara);
    r.replace(portadores(), QStringLiteral("\\1 ") + kMascara);
    r.replace(campos(), QStringLiteral("\\1") + kMascara);
    r.replace(membrosJson(), QStringLiteral("\\1\"") + kMascara + QLatin1Char('"'));
    r.replace(elementosXml(), QStringLiteral("\\1") + kMascara + QStringLiteral("\\3"));
    return r;
}

TBoletoWSLog::TBoletoWSLog(TZUDaBoleto& boleto) : m_boleto(boleto)
{
    TZUDaArquivos& a = boleto.Configuracoes().Arquivos;
    const QString pasta = a.PathGravarRegistro;
    if (a.LogNivel > TNivelLog::logNenhum && !pasta.isEmpty() && !QDir(pasta).exists())
        QDir().mkpath(pasta);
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
    const QString mensagem = MascararSegredos(AMessage, m_segredos);
    bool gravar = false;
    if (a.OnGravarLog)
        a.OnGravarLog(mensagem, gravar);
    if (!gravar && a.LogNivel < ANivel)
        return;
    if (FArqLOG.isEmpty())
        return;
    const QDateTime agora = QDateTime::currentDateTime();
    const int deslocamento = agora.offsetFromUtc();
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
