/*
 * Prepares and tidies XML signatures as text, while signing and verifying themselves throw here
 * and are left to derived classes. InserirModeloAssinatura puts an unsigned signature element into
 * the document, and NormalizarXmlAssinado cleans the XML once it has been signed.
 * LerAlgoritmoAssinatura goes the other way and reads from a signed document which digest was
 * used. The work is done by searching strings, not by parsing, so it depends on the exact spelling
 * of the tags.
 */
#include "fiscal/base/ssl/TDFeSSLXmlSignClass.h"

#include "fiscal/base/XmlTexto.h"
#include "fiscal/base/DFeUtil.h"
#include "fiscal/base/ZADOdUVuDuriduvor.h"
#include "fiscal/base/ssl/TDFeSSL.h"

#include <QRegularExpression>

namespace kiv::fiscal {

namespace {

QString naoSuportado(const QString& op, const QString& cls)
{
    return QLatin1Char('"') + op + QLatin1Char('"') + QStringLiteral(" não suportado em: ") + cls;
}

// Looks only inside a declaration that opens the text at its very first character, so "utf-8"
// elsewhere in the document does not count.
bool declaraUtf8(const QString& xml)
{
    if (!xml.startsWith(QLatin1String("<?")))
        return false;
    const int end = xml.indexOf(QLatin1String("?>"));
    return end > 0 && xml.left(end).contains(QLatin1String("utf-8"), Qt::CaseInsensitive);
}

} // namespace

QString TDFeSSLXmlSignClass::Assinar(const QString&, const QString&, const QString&, const QString&, const QString&,
                                     const QString&, const QString&, const QString&)
{
    throw ZADOdUVuDuriduvor(ClassName() + QStringLiteral(".Assinar, não implementado"));
}

// Adapter for callers that hold UTF-8 bytes: it converts, calls the virtual Assinar and converts
// back. The canonical span is ignored here, so passing one changes nothing unless a derived class
// uses it.
QByteArray TDFeSSLXmlSignClass::AssinarBytes(const QByteArray& ConteudoXML, const QString& docElement,
                                             const QString& infElement, const QString& SignatureNode,
                                             const QString& SelectionNamespaces, const QString& IdSignature,
                                             const QString& IdAttr, const QString& IdSignatureValue,
                                             const platform::crypto::XmlCanonicalSpan*)
{
    return Assinar(QString::fromUtf8(ConteudoXML), docElement, infElement, SignatureNode, SelectionNamespaces,
                   IdSignature, IdAttr, IdSignatureValue)
        .toUtf8();
}

bool TDFeSSLXmlSignClass::Validar(const QString&, const QString&, QString& MsgErro)
{
    MsgErro.clear();
    throw ZADOdUVuDuriduvor(naoSuportado(QStringLiteral("Validar"), ClassName()));
}

bool TDFeSSLXmlSignClass::VerificarAssinatura(const QString&, QString& MsgErro, const QString&, const QString&,
                                              const QString&, const QString&, const QString&)
{
    MsgErro.clear();
    throw ZADOdUVuDuriduvor(naoSuportado(QStringLiteral("ValidarAssinatura"), ClassName()));
}

QString TDFeSSLXmlSignClass::InserirModeloAssinatura(const QString& xml, bool comCertificado,
                                                     const QString& docElement, const QString& IdSignature,
                                                     const QString& IdAttr, const QString& IdSignatureValue) const
{
    const QString uri = ExtrairURIAssinatura(xml, docElement, IdAttr);
    const QString fim = QStringLiteral("</") + docElement + QLatin1Char('>');
    // The signature becomes the last child of docElement: with "NFe" it goes right before the
    // final "</NFe>". The name must be written as in the tag, prefix included.
    const int p = xml.lastIndexOf(fim);
    if (p < 0)
        throw ZADOdUVuDuriduvor(QStringLiteral("Não encontrei final do elemento: ") + fim);
    // Digest and canonicalization come from the facade's settings at the time of the call, not
    // from the document.
    const QString modelo =
        MontarElementoAssinatura(uri, comCertificado, IdSignature, m_ssl.SSLDgst, IdSignatureValue,
                                 m_ssl.SSLC14NMode == TSSLC14NMode::cmC14N_EXCLUSIVE);
    QString out = xml;
    out.insert(p, modelo);
    return out;
}

QString TDFeSSLXmlSignClass::NormalizarXmlAssinado(const QString& xmlIn, const QString& cert)
{
    // A declaration survives only if it names UTF-8; any other is passed to SemDeclaracaoXml.
    QString xml = declaraUtf8(xmlIn) ? xmlIn : SemDeclaracaoXml(xmlIn);
    xml.remove(QLatin1Char('\n'));
    xml.remove(QLatin1Char('\r'));
    // Works on the last signature in the text. An unsigned document returns here with just the
    // declaration and line breaks treated.
    const int s = xml.lastIndexOf(QLatin1String("<SignatureValue>"));
    if (s < 0)
        return xml;
    if (!cert.isEmpty()) {
        // Replaces what lies between the first opening tag after the signature value and the last
        // closing tag of the document. It returns false and changes nothing if either is missing
        // or they are out of order. Edits fall after s, so that position stays valid.
        auto trocar = [&](const QString& abre, const QString& fecha, const QString& conteudo) {
            const int a = xml.indexOf(abre, s);
            const int f = xml.lastIndexOf(fecha);
            if (a < 0 || f < a)
                return false;
            xml.replace(a + abre.size(), f - a - abre.size(), conteudo);
            return true;
        };
        // Whatever X509Data held gives way to the one given certificate. Only when there is no
        // such element is the whole content of KeyInfo replaced, now with its own X509Data
        // wrapper.
        if (!trocar(QStringLiteral("<X509Data>"), QStringLiteral("</X509Data>"),
                    QStringLiteral("<X509Certificate>") + cert + QStringLiteral("</X509Certificate>")))
            trocar(QStringLiteral("<KeyInfo>"), QStringLiteral("</KeyInfo>"),
                   QStringLiteral("<X509Data><X509Certificate>") + cert
                       + QStringLiteral("</X509Certificate></X509Data>"));
    } else {
        const int primeiro = xml.indexOf(QLatin1String("<X509Certificate>"), s);
        const int ultimo = xml.lastIndexOf(QLatin1String("<X509Certificate>"));
        // Cuts from the first certificate up to the start of the last, so of A, B and C only C
        // remains. With a single certificate both positions are equal and nothing is removed.
        if (primeiro >= 0 && ultimo > primeiro)
            xml.remove(primeiro, ultimo - primeiro);
    }
    const int sv = xml.lastIndexOf(QLatin1String("<SignatureValue>"));
    const int ki = sv < 0 ? -1 : xml.indexOf(QLatin1String("</KeyInfo>"), sv);
    if (sv >= 0 && ki > sv) {
        QString trecho = xml.mid(sv, ki - sv);
        // Joins base64 text that was broken up by spaces: "AB CD" becomes "ABCD".
        trecho.remove(QLatin1Char(' '));
        xml.replace(sv, ki - sv, trecho);
    }
    return xml;
}

// Takes the first SignatureMethod tag and reads the name that follows a known namespace, up to the
// closing quote: an Algorithm ending in "#rsa-sha256" gives dgstSHA256. Throws if no name is found
// or if it is not one of the three handled below.
TSSLDgst TDFeSSLXmlSignClass::LerAlgoritmoAssinatura(const QString& xml)
{
    static const QString kDsig = QStringLiteral("http://www.w3.org/2000/09/xmldsig#");
    static const QString kMore = QStringLiteral("http://www.w3.org/2001/04/xmldsig-more#");
    QString nome;
    const int sm = xml.indexOf(QLatin1String("SignatureMethod"));
    if (sm >= 0) {
        const int fimTag = xml.indexOf(QLatin1Char('>'), sm);
        // Limiting the search to this tag keeps the algorithm of a later element, such as
        // DigestMethod, from being picked up. A length of -1 takes the rest of the text when the
        // tag is not closed.
        const QString tag = xml.mid(sm, fimTag < 0 ? -1 : fimTag - sm);
        for (const QString& ns : {kDsig, kMore}) {
            const int p = tag.indexOf(ns);
            if (p >= 0) {
                const int q = tag.indexOf(QLatin1Char('"'), p + ns.size());
                // Lower-casing lets "RSA-SHA1" match the comparisons below, while the namespace
                // before it must match exactly.
                nome = tag.mid(p + ns.size(), q < 0 ? -1 : q - p - ns.size()).toLower();
                if (!nome.isEmpty())
                    break;
            }
        }
    }
    if (nome.isEmpty())
        throw ZADOdUVuDuriduvor(QStringLiteral("Não foi possivel recuperar o \"Digest Algorithm\" do XML"));
    if (nome == QLatin1String("rsa-sha1"))
        return TSSLDgst::dgstSHA1;
    if (nome == QLatin1String("rsa-sha256"))
        return TSSLDgst::dgstSHA256;
    if (nome == QLatin1String("rsa-sha512"))
        return TSSLDgst::dgstSHA512;
    throw ZADOdUVuDuriduvor(QStringLiteral("Digest Algorithm, \"") + nome + QStringLiteral("\" não suportado"));
}

} // namespace kiv::fiscal
