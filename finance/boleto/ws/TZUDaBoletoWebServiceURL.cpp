#include "TZUDaBoletoWebServiceURL.h"

#include "finance/boleto/BoletoConversoes.h"
#include "finance/boleto/TZUDaCedente.h"
#include "platform/text/Digits.h"

#include <QUrl>
#include <QUuid>

namespace kiv::finance::boleto {

QString MetodoNaoImplementado(const QString& classe, const QString& palavra)
{
    return classe + QStringLiteral("Metodo %1 nao Implementado ").arg(palavra);
}

QString OperacaoNaoImplementada(const QString& classe, TOperacao operacao)
{
    return classe + QStringLiteral("Operação %1 nao Implementado para este Banco").arg(TipoOperacaoToStr(operacao));
}

namespace {

QString codifica(const QString& s) { return QString::fromLatin1(QUrl::toPercentEncoding(s)); }

} // namespace

QString FormularioCodificado(const TBoletoWSPares& pares)
{
    QStringList partes;
    for (const auto& [chave, valor] : pares)
        if (!chave.isEmpty())
            partes << codifica(chave) + QLatin1Char('=') + codifica(valor);
    return partes.join(QLatin1Char('&'));
}

QString SoDigitos(const QString& texto) { return platform::digitsOf(texto); }

QString LetrasEDigitos(const QString& texto)
{
    QString r;
    for (const QChar c : texto)
        if (c.isLetterOrNumber() && c.unicode() < 128)
            r += c.toUpper();
    return r;
}

QString NovoIdRequisicao() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

void TZUDaBoletoWebServiceURL::Clear()
{
    URLProducao.clear();
    URLHomologacao.clear();
    URLSandBox.clear();
    FPathURI.clear();
}

QString TZUDaBoletoWebServiceURL::GetURL() const
{
    QString base;
    switch (FBoletoWS.Ambiente) {
    case TTipoAmbienteWS::tawsProducao: base = URLProducao; break;
    case TTipoAmbienteWS::tawsHomologacao: base = URLHomologacao; break;
    case TTipoAmbienteWS::tawsSandBox: base = URLSandBox; break;
    }
    if (base.trimmed().isEmpty())
        throw EZUDaBoletoWSException(
            QStringLiteral("A URL %1 não foi definida para o metodo").arg(TipoAmbienteToStr(FBoletoWS.Ambiente)));
    return AplicarHosts(base + FPathURI);
}

QString TZUDaBoletoWebServiceURL::MontarCaminho(const QString& APath, const TBoletoWSPares& AQuery)
{
    TBoletoWSPares pares;
    for (const auto& par : AQuery)
        if (!par.first.isEmpty() && !par.second.isEmpty())
            pares << par;
    const QString query = FormularioCodificado(pares);
    if (query.isEmpty())
        return APath;
    QString caminho = APath;
    while (caminho.endsWith(QLatin1Char('?')) || caminho.endsWith(QLatin1Char('&')))
        caminho.chop(1);
    return caminho + (caminho.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?')) + query;
}

QString& TZUDaBoletoWebServiceURL::AutoridadeHosts()
{
    static QString autoridade;
    return autoridade;
}

QHash<QString, QString>& TZUDaBoletoWebServiceURL::Hosts()
{
    static QHash<QString, QString> hosts;
    return hosts;
}

QString TZUDaBoletoWebServiceURL::AplicarHosts(const QString& url)
{
    const QHash<QString, QString>& hosts = Hosts();
    if (hosts.isEmpty())
        return url;
    const qsizetype inicioHost = url.indexOf(QStringLiteral("://"));
    if (inicioHost < 0)
        return url;
    qsizetype fimHost = url.indexOf(QLatin1Char('/'), inicioHost + 3);
    if (fimHost < 0)
        fimHost = url.size();
    QString host = url.mid(inicioHost + 3, fimHost - inicioHost - 3);
    if (const qsizetype porta = host.indexOf(QLatin1Char(':')); porta >= 0)
        host.truncate(porta);
    const QString origem = hosts.value(host.toLower(), hosts.value(QStringLiteral("*")));
    return origem.isEmpty() ? url : origem + url.mid(fimHost);
}

} // namespace kiv::finance::boleto
