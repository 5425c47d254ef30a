/*
 * Builds the request that voids a range of numbers, and reads a saved request or reply back into
 * the same classes. GerarXML computes ID from the fields and then writes the text, so
 * ObterNomeArquivo, which uses ID, comes after it or after a reading. LerXML loads a file and
 * hands its text to LerXMLFromString, which takes the request's part first and then has
 * TRetInutNFe read the same text for the reply. RecusaFaixa is a separate check that GerarXML does
 * not call, so the caller runs it beforehand.
 */
#include "fiscal/nfe/webservices/NFeInutilizacao.h"

#include "fiscal/base/DFeRetornos.h"
#include "fiscal/base/DFeCodigos.h"
#include "fiscal/base/DFeUtil.h"
#include "fiscal/base/EZUDaException.h"
#include "fiscal/base/XmlTexto.h"
#include "fiscal/nfe/document/TNFeXmlWriter.h"
#include "fiscal/nfe/webservices/TextosNFe_p.h"
#include "platform/xml/XmlDocument.h"

#include <QFile>

namespace kiv::fiscal::nfe {

namespace {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;

using detail::ambiente;
using detail::texto;
using leitura::inteiro;

} // namespace

bool TRetInutNFe::LerXml()
{
    if (XmlRetorno.isEmpty())
        return false;
    try {
        const XmlDocument doc = XmlDocument::parse(XmlRetorno);
        const XmlNode r = doc.root();
        if (r.isNull())
            return false;
        versao = ObterConteudoAtributo(r, QStringLiteral("versao"));
        const XmlNode ret = r.childByLocalName(QByteArrayView("retInutNFe"));
        // The reply may sit inside a procInutNFe or be the root itself. When there is no
        // retInutNFe child, infInut is looked for directly under the root, so for a bare inutNFe
        // the fields read are those of the request.
        const XmlNode inf = (ret.isNull() ? r : ret).childByLocalName(QByteArrayView("infInut"));
        if (!inf.isNull()) {
            Id = ObterConteudoAtributo(inf, QStringLiteral("Id"));
            tpAmb = ambiente(texto(inf, "tpAmb"));
            verAplic = texto(inf, "verAplic");
            cStat = inteiro(inf, "cStat");
            xMotivo = texto(inf, "xMotivo");
            cUF = inteiro(inf, "cUF");
            ano = inteiro(inf, "ano");
            CNPJ = ObterCNPJCPFNo(inf);
            Modelo = inteiro(inf, "mod");
            Serie = inteiro(inf, "serie");
            nNFIni = inteiro(inf, "nNFIni");
            nNFFin = inteiro(inf, "nNFFin");
            const XmlNode dh = inf.childByLocalName(QByteArrayView("dhRecbto"));
            dhRecbto = dh.isNull() ? QDateTime() : ObterConteudoNo(dh, TZUDaTipoCampo::tcDatHor).toDateTime();
            nProt = texto(inf, "nProt");
            xJust = texto(inf, "xJust");
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The parts have fixed widths. State 35, year 2024, CNPJ 12345678000195, model 55, series 1 and
// numbers 1 to 10 give ID35241234567800019555001000000001000000010.
QString TinutNFe::GerarID(int cUF, int ano, const QString& cnpj, int modelo, int serie, int nIni, int nFin)
{
    QString d = detail::letrasEDigitosMaiusculos(cnpj);
    // In state 51 the issuer may be a person with an 11-digit CPF; three zeros in front bring it
    // to the 14 places of a CNPJ, so the parts after it keep their positions.
    if (cUF == 51 && d.size() == 11)
        d = QStringLiteral("000") + d;
    // Pads with zeros on the left and cuts what exceeds the width, keeping the first digits: 12345
    // in a width of 3 would become 123. The limits in RecusaFaixa keep series and numbers within
    // their widths.
    const auto num = [](int v, int largura) { return QStringLiteral("%1").arg(v, largura, 10, QLatin1Char('0')).left(largura); };
    // The year is padded to four digits before its last two are taken, so 2024 and 24 both give
    // 24.
    return QStringLiteral("ID") + num(cUF, 2) + num(ano, 4).right(2) + d + num(modelo, 2) + num(serie, 3)
           + num(nIni, 9) + num(nFin, 9);
}

// Returns the first reason found, so a range with several problems reports only one of them.
std::optional<QString> TinutNFe::RecusaFaixa(int ano, int serie, int nIni, int nFin, const QString& xJust)
{
    // Takes 0 to 99 and 2000 to 2099; values between, such as 100 or 1999, are refused because
    // their last two digits would stand for another year.
    if (ano < 0 || (ano > 99 && (ano < 2000 || ano > 2099)))
        return QStringLiteral("Ano inválido para inutilização: %1").arg(ano);
    if (serie < 0 || serie > 999)
        return QStringLiteral("Série inválida para inutilização: %1 (de 0 a 999)").arg(serie);
    if (nIni < 1 || nIni > 999999999 || nFin < 1 || nFin > 999999999)
        return QStringLiteral("Numeração inválida para inutilização: os números vão de 1 a 999999999");
    if (nIni > nFin)
        return QStringLiteral("Numeração inválida para inutilização: o número inicial %1 é maior que o final %2")
            .arg(nIni)
            .arg(nFin);
    // Spaces at both ends do not count towards the limit. There is no minimum here, so an empty
    // justification passes.
    if (xJust.trimmed().size() > 255)
        return QStringLiteral("A Justificativa para Inutilização de numeração da Nota Fiscal Eletronica deve ter no "
                              "máximo 255 caracteres");
    return std::nullopt;
}

QString TinutNFe::GerarXML()
{
    ID = GerarID(cUF, ano, CNPJ, modelo, serie, nNFIni, nNFFin);
    // Changes the field itself: 2024 becomes 24 and a second call leaves it at 24. ID does not
    // depend on this step, as GerarID accepts both forms.
    if (ano > 2000)
        ano -= 2000;
    const QString d = detail::letrasEDigitosMaiusculos(CNPJ);
    // The same condition as in GerarID, and the two must change together. Here the CPF is written
    // with its 11 digits, without the zeros it gets inside ID.
    const bool cpf = cUF == 51 && d.size() == 11;
    return QStringLiteral("<inutNFe xmlns=\"") + QString::fromLatin1(kNamespaceNFe) + QStringLiteral("\" versao=\"")
           + Versao + QStringLiteral("\"><infInut Id=\"") + ID + QStringLiteral("\"><tpAmb>")
           + TipoAmbienteToCodigo(tpAmb) + QStringLiteral("</tpAmb><xServ>INUTILIZAR</xServ><cUF>")
           + QString::number(cUF) + QStringLiteral("</cUF><ano>") + QString::number(ano) + QStringLiteral("</ano>")
           + (cpf ? QStringLiteral("<CPF>") + d + QStringLiteral("</CPF>")
                  : QStringLiteral("<CNPJ>") + d + QStringLiteral("</CNPJ>"))
           + QStringLiteral("<mod>") + QString::number(modelo) + QStringLiteral("</mod><serie>") + QString::number(serie)
           + QStringLiteral("</serie><nNFIni>") + QString::number(nNFIni) + QStringLiteral("</nNFIni><nNFFin>")
           + QString::number(nNFFin) + QStringLiteral("</nNFFin><xJust>") + xJust.toHtmlEscaped()
           + QStringLiteral("</xJust></infInut></inutNFe>");
}

QString TinutNFe::ObterNomeArquivo() const { return RemoverPrefixoChaveAcesso(ID) + QStringLiteral("-ped-inu.xml"); }

bool TinutNFe::LerXML(const QString& CaminhoArquivo)
{
    QFile f(CaminhoArquivo);
    // Raised outside the try block of LerXMLFromString, so a file that cannot be opened reaches
    // the caller as an exception, while bad content gives false.
    if (!f.open(QIODevice::ReadOnly))
        throw EZUDaException(QStringLiteral("Arquivo não encontrado ou sem permissão de leitura: ") + CaminhoArquivo);
    QByteArray dados = f.readAll();
    // Drops the UTF-8 byte order mark before decoding, so that it does not end up in front of the
    // markup in the text that is parsed and kept in XML.
    if (dados.startsWith("\xEF\xBB\xBF"))
        dados.remove(0, 3);
    return LerXMLFromString(QString::fromUtf8(dados));
}

bool TinutNFe::LerXMLFromString(const QString& AXML)
{
    try {
        const XmlDocument doc = XmlDocument::parse(AXML);
        const XmlNode r = doc.root();
        if (!r.isNull()) {
            XML = AXML;
            XmlNode pedido = r;
            // In a procInutNFe the request is one level down, and the wrapper supplies Versao. For
            // a bare inutNFe the root is the request and Versao keeps its earlier value.
            if (r.localName().toLower() == QLatin1String("procinutnfe")) {
                Versao = ObterConteudoAtributo(r, QStringLiteral("versao"));
                pedido = r.childByLocalName(QByteArrayView("inutNFe"));
            }
            const XmlNode inf = pedido.isNull() ? XmlNode() : pedido.childByLocalName(QByteArrayView("infInut"));
            if (!inf.isNull()) {
                ID = ObterConteudoAtributo(inf, QStringLiteral("Id"));
                tpAmb = ambiente(texto(inf, "tpAmb"));
                cUF = inteiro(inf, "cUF");
                ano = inteiro(inf, "ano");
                CNPJ = ObterCNPJCPFNo(inf);
                modelo = inteiro(inf, "mod");
                serie = inteiro(inf, "serie");
                nNFIni = inteiro(inf, "nNFIni");
                nNFFin = inteiro(inf, "nNFFin");
                xJust = texto(inf, "xJust");
                // Signature is a sibling of infInut, so it is looked up in the request element and
                // not in inf.
                if (const XmlNode sig = pedido.childByLocalName(QByteArrayView("Signature")); !sig.isNull())
                    LerAssinaturaNo(sig, signature);
            }
        }
        // Second pass over the same text, into a new object so that nothing from an earlier
        // reading remains in the reply.
        TRetInutNFe ret;
        ret.XmlRetorno = AXML;
        if (ret.LerXml()) {
            // Happens when no request Id was read, for example in a procInutNFe without an
            // inutNFe; the reply then supplies the Id and the environment.
            if (ID.isEmpty()) {
                ID = ret.Id;
                tpAmb = ret.tpAmb;
            }
            const QString just = ret.xJust;
            RetInutNFe = ret;
            // These two are emptied after the copy, so RetInutNFe keeps only the reply's data; the
            // full text is already in XML.
            RetInutNFe.versao.clear();
            RetInutNFe.XmlRetorno.clear();
            // When the reply carries no justification, the one from the request is used, so a
            // reader of RetInutNFe finds it there in both cases.
            if (just.isEmpty())
                RetInutNFe.xJust = xJust;
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace kiv::fiscal::nfe
