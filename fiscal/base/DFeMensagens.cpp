#include "fiscal/base/DFeMensagens.h"

#include "fiscal/base/DFeCodigos.h"
#include "fiscal/base/DFeUtil.h"
#include "platform/text/Digits.h"

#include <QDateTime>

namespace kiv::fiscal {

TConsStatServ::TConsStatServ(const QString& AVersao, const QString& ANameSpace, const QString& AtagGrupoMsg,
                             bool AGerarcUF)
    : Versao(AVersao), NameSpace(ANameSpace), tagGrupoMsg(AtagGrupoMsg), GerarcUF(AGerarcUF)
{
}

QString TConsStatServ::GerarXML() const
{
    const QString raiz = QStringLiteral("consStatServ") + tagGrupoMsg;
    QString xml = QLatin1Char('<') + raiz + QLatin1Char(' ') + NameSpace + QStringLiteral(" versao=\"") + Versao
                  + QStringLiteral("\"><tpAmb>") + TipoAmbienteToCodigo(tpAmb) + QStringLiteral("</tpAmb>");
    if (GerarcUF)
        xml += QStringLiteral("<cUF>") + QString::number(cUF) + QStringLiteral("</cUF>");
    return xml + QStringLiteral("<xServ>STATUS</xServ></") + raiz + QLatin1Char('>');
}

QString TConsStatServ::ObterNomeArquivo()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral("-ped-sta.xml");
}

TConsSitDFe::TConsSitDFe(const QString& AVersao, const QString& ANameSpace, const QString& AtagGrupoMsg)
    : Versao(AVersao), NameSpace(ANameSpace), tagGrupoMsg(AtagGrupoMsg)
{
}

QString TConsSitDFe::GerarXML() const
{
    const QString raiz = QStringLiteral("consSit") + tagGrupoMsg;
    const QString chave = QStringLiteral("ch") + tagGrupoMsg;
    return QLatin1Char('<') + raiz + QLatin1Char(' ') + NameSpace + QStringLiteral(" versao=\"") + Versao
           + QStringLiteral("\"><tpAmb>") + TipoAmbienteToCodigo(tpAmb) + QStringLiteral("</tpAmb><xServ>CONSULTAR</xServ><")
           + chave + QLatin1Char('>') + Chave.toHtmlEscaped() + QStringLiteral("</") + chave + QStringLiteral("></") + raiz
           + QLatin1Char('>');
}

QString TConsSitDFe::ObterNomeArquivo() const { return RemoverPrefixoChaveAcesso(Chave) + QStringLiteral("-ped-sit.xml"); }

TConsReciDFe::TConsReciDFe(const QString& AVersao, const QString& ANameSpace, const QString& AtagGrupoMsg)
    : Versao(AVersao), NameSpace(ANameSpace), tagGrupoMsg(AtagGrupoMsg)
{
}

bool TConsReciDFe::GerarXML()
{
    Gerador.ListaDeAlertas.clear();
    Gerador.ArquivoFormatoXML.clear();
    Gerador.wGrupo(QStringLiteral("consReci") + tagGrupoMsg + QLatin1Char(' ') + NameSpace + QStringLiteral(" versao=\"")
                   + Versao + QLatin1Char('"'));
    Gerador.wCampo(TZUDaTipoCampo::tcStr, QStringLiteral("BP03"), QStringLiteral("tpAmb"), 1, 1, 1,
                   TipoAmbienteToCodigo(tpAmb), QStringLiteral("Identificação do Ambiente"));
    Gerador.wCampo(TZUDaTipoCampo::tcEsp, QStringLiteral("BP04"), QStringLiteral("nRec"), 15, 15, 1, nRec,
                   QStringLiteral("Numero do recibo"));
    Gerador.wGrupo(QStringLiteral("/consReci") + tagGrupoMsg);
    return Gerador.ListaDeAlertas.isEmpty();
}

QString TConsReciDFe::ObterNomeArquivo() const
{
    QString d = platform::digitsOf(nRec);
    return d + QStringLiteral("-ped-rec.xml");
}

} // namespace kiv::fiscal
