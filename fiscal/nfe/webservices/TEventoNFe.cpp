#include "fiscal/nfe/webservices/TEventoNFe.h"

#include "fiscal/base/DFeCodigos.h"
#include "fiscal/base/DFeUtil.h"
#include "fiscal/nfe/document/TNFeXmlWriter.h"
#include "platform/xml/XmlDocument.h"

namespace kiv::fiscal::nfe {

namespace {

using E = TZUDaTipoEvento;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

const QString kCondUso = QStringLiteral(
    "A Carta de Correcao e disciplinada pelo paragrafo 1o-A do art. 7o do Convenio S/N, de 15 de dezembro de 1970 e "
    "pode ser utilizada para regularizacao de erro ocorrido na emissao de documento fiscal, desde que o erro nao "
    "esteja relacionado com: I - as variaveis que determinam o valor do imposto tais como: base de calculo, aliquota, "
    "diferenca de preco, quantidade, valor da operacao ou da prestacao; II - a correcao de dados cadastrais que "
    "implique mudanca do remetente ou do destinatario; III - a data de emissao ou de saida.");

QString elemento(const char* tag, const QString& valor)
{
    const QString t = QString::fromLatin1(tag);
    return QLatin1Char('<') + t + QLatin1Char('>') + valor.toHtmlEscaped() + QStringLiteral("</") + t + QLatin1Char('>');
}

QString texto(const XmlNode& pai, const char* nome)
{
    return pai.isNull() ? QString() : pai.childByLocalName(QString::fromLatin1(nome)).text().trimmed();
}

int inteiro(const XmlNode& pai, const char* nome) { return texto(pai, nome).toInt(); }

} // namespace

void TDetEvento::setxCondUso(const QString& value) { m_xCondUso = value.isEmpty() ? kCondUso : value; }

int TInfEvento::cOrgao() const
{
    if (m_cOrgao != 0)
        return m_cOrgao;
    bool ok = false;
    const int uf = chNFe.left(2).toInt(&ok);
    return ok ? uf : 0;
}

QString TInfEvento::TipoEvento() const { return TipoEventoToCodigo(tpEvento); }

QString TInfEvento::DescEvento() const
{
    switch (tpEvento) {
    case E::teCCe: return QStringLiteral("Carta de Correcao");
    case E::teCancelamento: return QStringLiteral("Cancelamento");
    case E::teManifDestConfirmacao: return QStringLiteral("Confirmacao da Operacao");
    case E::teManifDestCiencia: return QStringLiteral("Ciencia da Operacao");
    case E::teManifDestDesconhecimento: return QStringLiteral("Desconhecimento da Operacao");
    case E::teManifDestOperNaoRealizada: return QStringLiteral("Operacao nao Realizada");
    default: return {};
    }
}

TInfEventoCollectionItem& TEventoNFe::New()
{
    Evento.append(TInfEventoCollectionItem());
    return Evento.last();
}

bool TEventoNFe::GerarXML()
{
    Alertas.clear();
    const QString ns = QString::fromLatin1(kNamespaceNFe);
    QString xml = QStringLiteral("<envEvento xmlns=\"") + ns + QStringLiteral("\" versao=\"") + Versao
                  + QStringLiteral("\">") + elemento("idLote", QString::number(idLote));
    for (TInfEventoCollectionItem& item : Evento) {
        TInfEvento& e = item.InfEvento;
        const QString chave = RemoverPrefixoChaveAcesso(e.chNFe);
        e.id = QStringLiteral("ID") + e.TipoEvento() + chave + QStringLiteral("%1").arg(e.nSeqEvento, 2, 10, QLatin1Char('0'));
        if (e.id.size() < 54)
            Alertas << QStringLiteral("ID de Evento inválido");
        if (!ValidarChaveAcesso(e.chNFe))
            Alertas << QStringLiteral("Chave de NF-e inválida");
        QString doc;
        for (const QChar c : e.CNPJ)
            if (c.isLetterOrNumber())
                doc += c.toUpper();
        if (doc.isEmpty())
            doc = ExtrairCNPJCPFChaveAcesso(chave);
        const int ufFuso = e.cOrgao() == 91 ? ExtrairUFChaveAcesso(chave) : e.cOrgao();
        const QString dh = e.dhEvento.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))
                           + TimeZoneConf.TimeZoneParaUF(ufFuso, e.dhEvento);
        xml += QStringLiteral("<evento xmlns=\"") + ns + QStringLiteral("\" versao=\"") + Versao
               + QStringLiteral("\"><infEvento Id=\"") + e.id + QStringLiteral("\">")
               + elemento("cOrgao", QString::number(e.cOrgao())) + elemento("tpAmb", TipoAmbienteToCodigo(e.tpAmb))
               + (doc.size() == 14 ? elemento("CNPJ", doc) : elemento("CPF", doc)) + elemento("chNFe", e.chNFe)
               + elemento("dhEvento", dh) + elemento("tpEvento", e.TipoEvento())
               + elemento("nSeqEvento", QString::number(e.nSeqEvento)) + elemento("verEvento", Versao)
               + QStringLiteral("<detEvento versao=\"") + Versao + QStringLiteral("\">")
               + elemento("descEvento", e.DescEvento());
        switch (e.tpEvento) {
        case E::teCCe:
            xml += elemento("xCorrecao", e.detEvento.xCorrecao) + elemento("xCondUso", e.detEvento.xCondUso());
            break;
        case E::teCancelamento:
            xml += elemento("nProt", e.detEvento.nProt) + elemento("xJust", e.detEvento.xJust);
            break;
        case E::teManifDestOperNaoRealizada:
            xml += elemento("xJust", e.detEvento.xJust);
            break;
        case E::teManifDestConfirmacao:
        case E::teManifDestCiencia:
        case E::teManifDestDesconhecimento:
            break;
        default:
            Alertas << QStringLiteral("Tipo de evento não suportado: ") + e.TipoEvento();
            break;
        }
        xml += QStringLiteral("</detEvento></infEvento></evento>");
    }
    XmlEnvio = xml + QStringLiteral("</envEvento>");
    return Alertas.isEmpty();
}

bool TRetEventoNFe::LerXml()
{
    retEvento.clear();
    XmlDocument doc;
    try {
        doc = XmlDocument::parse(XmlRetorno);
    } catch (const std::exception&) {
        return false;
    }
    const XmlNode r = doc.root();
    if (r.isNull())
        return false;
    versao = r.attribute(QStringLiteral("versao")).value_or(QString());
    tpAmb = texto(r, "tpAmb") == QLatin1String("1") ? TZUDaTipoAmbiente::taProducao : TZUDaTipoAmbiente::taHomologacao;
    verAplic = texto(r, "verAplic");
    cOrgao = inteiro(r, "cOrgao");
    cStat = inteiro(r, "cStat");
    xMotivo = texto(r, "xMotivo");
    for (const XmlNode& ret : r.childElements()) {
        if (ret.localName() != QLatin1String("retEvento"))
            continue;
        const XmlNode inf = ret.childByLocalName(QStringLiteral("infEvento"));
        TRetInfEvento e;
        e.Id = inf.attribute(QStringLiteral("Id")).value_or(QString());
        e.tpAmb = texto(inf, "tpAmb") == QLatin1String("1") ? TZUDaTipoAmbiente::taProducao
                                                            : TZUDaTipoAmbiente::taHomologacao;
        e.verAplic = texto(inf, "verAplic");
        e.cOrgao = inteiro(inf, "cOrgao");
        e.cStat = inteiro(inf, "cStat");
        e.xMotivo = texto(inf, "xMotivo");
        e.chNFe = texto(inf, "chNFe");
        e.tpEvento = texto(inf, "tpEvento");
        e.xEvento = texto(inf, "xEvento");
        e.nSeqEvento = inteiro(inf, "nSeqEvento");
        const QString dh = texto(inf, "dhRegEvento");
        e.dhRegEvento = dh.isEmpty() ? QDateTime() : QDateTime::fromString(dh, Qt::ISODate);
        e.nProt = texto(inf, "nProt");
        e.XML = QString::fromUtf8(XmlDocument::elementToXml(inf));
        retEvento << e;
    }
    return true;
}

RotaEvento RotearEvento(TZUDaTipoEvento tipo, TZUDaTipoEmissao formaEmissao, bool modeloNFCe, int ufConfigurada,
                        const QString& ufChave)
{
    RotaEvento r{TLayOut::LayNFeEvento, ufChave};
    if (formaEmissao == TZUDaTipoEmissao::teSVCAN)
        r.autorizador = QStringLiteral("SVC-AN");
    else if (formaEmissao == TZUDaTipoEmissao::teSVCRS)
        r.autorizador = QStringLiteral("SVC-RS");
    if (tipo == E::teEPECNFe && ufConfigurada == 35 && modeloNFCe)
        return {TLayOut::LayNFCeEPEC, r.autorizador};
    switch (tipo) {
    case E::teCCe:
    case E::teCancelamento:
    case E::tePedProrrog1:
    case E::tePedProrrog2:
    case E::teCanPedProrrog1:
    case E::teCanPedProrrog2:
    case E::teCancSubst:
        break;
    default:
        r = {TLayOut::LayNFeEventoAN, QStringLiteral("AN")};
        break;
    }
    const auto ordem = [](E t) { return static_cast<int>(t); };
    if (tipo == E::teInsucessoEntregaNFe || tipo == E::teCancInsucessoEntregaNFe
        || (ordem(tipo) >= ordem(E::teCancGenerico) && ordem(tipo) <= ordem(E::teAtualizacaoDataPrevisaoEntrega)))
        r = {TLayOut::LayNFeEvento, QStringLiteral("SVRS")};
    else if (tipo == E::teConcFinanceira || tipo == E::teCancConcFinanceira)
        r = {TLayOut::LayNFeEvento, modeloNFCe ? ufChave : QStringLiteral("SVRS")};
    return r;
}

} // namespace kiv::fiscal::nfe
