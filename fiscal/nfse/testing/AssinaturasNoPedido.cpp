/*
 * Finds the XML documents inside a text or request and has the xmlsec1 program verify their
 * signatures. documentosEm is the centre of the search: it recognises XML, JSON, Base64 and gzip,
 * and calls itself through elementosEm and textosDoJson for what those carry, down to a fixed
 * depth. ErrosDasAssinaturas takes one such document, lists its signatures in document order and
 * runs xmlsec1 once for each. MensagensTiradasDaChamada can stand between the two steps, cutting a
 * message out of the call around it. Results are lists of texts, and no errors means an empty
 * list.
 */
#include "fiscal/nfse/testing/AssinaturasNoPedido.h"

#include "fiscal/base/XmlTexto.h"
#include "fiscal/base/tests/TransporteTestPki.h"
#include "fiscal/nfse/providers/TZUDaNFSeProviderPadraoNacional.h"
#include "platform/xml/XmlDocument.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>

namespace kiv::fiscal::nfse::testing {

using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

// Writes xml to a temporary file and passes its path as the last argument. A normal exit with code
// 0 gives an empty string; otherwise the program's output, or a text for a file or process
// failure, comes back.
QString executar(const QString& programa, const QStringList& argumentos, const QString& xml)
{
    // Declared before the process, so it is destroyed after it: the file stays in place until the
    // process object is gone.
    QTemporaryDir dir;
    const QString arq = dir.filePath(QStringLiteral("doc.xml"));
    QFile f(arq);
    if (!f.open(QIODevice::WriteOnly))
        return QStringLiteral("sem arquivo");
    f.write(xml.toUtf8());
    // Closing flushes the data; the program must find the complete file when it starts.
    f.close();
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, argumentos + QStringList{arq});
    // Also false when the program could not be started, so an absent xmlsec1 gives this text and
    // is not mistaken for a verified signature.
    if (!p.waitForFinished(60000))
        return programa + QStringLiteral(" não terminou");
    const QString saida = QString::fromLocal8Bit(p.readAll());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 ? QString() : saida;
}

} // namespace

// Tests n itself, then its descendants depth first, and stops at the first match. valor must not
// be empty, because an absent attribute is compared as an empty text. achado and atributo are
// written just when the result is true.
bool ElementoPorId(const XmlNode& n, const QString& valor, XmlNode& achado, QString& atributo)
{
    for (const char* a : {"Id", "id", "ID"}) {
        if (n.attribute(QString::fromLatin1(a)).value_or(QString()) == valor) {
            achado = n;
            atributo = QString::fromLatin1(a);
            return true;
        }
    }
    for (const XmlNode& f : n.childElements())
        if (ElementoPorId(f, valor, achado, atributo))
            return true;
    return false;
}

// xmlsec1 does not know by itself which attributes are Ids, so idAttr names them.
QString ErrosXmlsec(const QString& xml, const QString& xpathAssinatura, const QStringList& idAttr)
{
    QStringList args{QStringLiteral("--verify"), QStringLiteral("--trusted-pem"), fiscal::testing::pki().caFile,
                     QStringLiteral("--node-xpath"), xpathAssinatura};
    // An item is cut at its first space into the two arguments xmlsec1 expects: "--id-attr:Id
    // urn:x:infDPS" becomes "--id-attr:Id" and "urn:x:infDPS".
    for (const QString& i : idAttr)
        args << i.section(QLatin1Char(' '), 0, 0) << i.section(QLatin1Char(' '), 1);
    return executar(QStringLiteral("xmlsec1"), args, xml);
}

namespace {

constexpr QLatin1StringView kDsig("http://www.w3.org/2000/09/xmldsig#");

// Collects the descendants of n in document order, without testing n itself. ErroDaAssinatura
// addresses a signature by its position in that order, so the parent has to be added before the
// search goes below it.
void assinaturasEm(const XmlNode& n, QList<XmlNode>& r)
{
    for (const XmlNode& f : n.childElements()) {
        if (f.localName() == QLatin1String("Signature") && f.namespaceUri() == kDsig)
            r << f;
        assinaturasEm(f, r);
    }
}

// Declared ahead because textosDoJson and elementosEm call it and it calls them.
void documentosEm(const QString& texto, QStringList& docs, int nivel);

// A textual check on tag names: a prefix used in a tag needs its "xmlns:prefix=" somewhere in the
// text. Prefixes on attributes are not looked at.
bool DeclaraSeusPrefixos(const QString& xml)
{
    static const QRegularExpression usado(QStringLiteral("</?([A-Za-z_][\\w.\\-]*):[A-Za-z_]"));
    for (auto it = usado.globalMatch(xml); it.hasNext();) {
        const QString prefixo = it.next().captured(1);
        if (!xml.contains(QStringLiteral("xmlns:") + prefixo + QLatin1Char('=')))
            return false;
    }
    return true;
}

// Going down through arrays and objects keeps the level; opening a string as a possible document
// raises it. Numbers, booleans and nulls are passed over.
void textosDoJson(const QJsonValue& v, QStringList& docs, int nivel)
{
    if (v.isString())
        documentosEm(v.toString(), docs, nivel + 1);
    else if (v.isArray())
        for (const QJsonValue& i : v.toArray())
            textosDoJson(i, docs, nivel);
    else if (v.isObject())
        for (const QJsonValue& i : v.toObject())
            textosDoJson(i, docs, nivel);
}

// Looks for embedded documents in elements without children, where escaped, CDATA or Base64
// content ends up as plain text. Texts of one or two characters are skipped as too short to carry
// one.
void elementosEm(const XmlNode& n, QStringList& docs, int nivel)
{
    const QList<XmlNode> filhos = n.childElements();
    if (filhos.isEmpty()) {
        const QString t = n.text().trimmed();
        if (t.size() > 2)
            documentosEm(t, docs, nivel + 1);
        return;
    }
    for (const XmlNode& f : filhos)
        elementosEm(f, docs, nivel);
}

void documentosEm(const QString& texto, QStringList& docs, int nivel)
{
    // Levels 0 to 4 are read, which bounds the recursion when documents are nested in one another.
    if (nivel > 4)
        return;
    const QString t = texto.trimmed();
    if (t.startsWith(QLatin1Char('<'))) {
        // A run such as two sibling elements has no single root and does not parse alone. Wrapped
        // in one element it does, and a declaration at its start has to go first because XML
        // allows it nowhere else.
        const QString conteudo = QStringLiteral("<conteudo>") + SemDeclaracaoXml(t) + QStringLiteral("</conteudo>");
        // The text as it came is tried first; the wrapped form counts when that one failed to
        // parse.
        for (const QString& d : {t, conteudo}) {
            try {
                const XmlDocument doc = XmlDocument::parse(d);
                // a body whose elements lean on the envelope's declarations is no document of its own: only
                // what it carries is read
                if (DeclaraSeusPrefixos(d))
                    docs << d;
                elementosEm(doc.root(), docs, nivel);
                return;
            } catch (const std::exception&) {
                // not one document: perhaps a run of elements
            }
        }
        return;
    }
    if (t.startsWith(QLatin1Char('{')) || t.startsWith(QLatin1Char('['))) {
        // Invalid JSON gives a null document, whose empty object adds nothing to docs.
        const QJsonDocument j = QJsonDocument::fromJson(t.toUtf8());
        textosDoJson(j.isArray() ? QJsonValue(j.array()) : QJsonValue(j.object()), docs, nivel);
        return;
    }
    // Ordinary words could pass as Base64, so short texts and texts with spaces are not tried.
    if (t.size() < 16 || t.contains(QLatin1Char(' ')))
        return;
    const auto b = QByteArray::fromBase64Encoding(t.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!b || b.decoded.isEmpty())
        return;
    // These two bytes open a gzip stream. The decoder is given the Base64 text, not the decoded
    // bytes.
    if (b.decoded.startsWith("\x1f\x8b")) {
        try {
            documentosEm(DecodificarDocumentoNacional(t), docs, nivel + 1);
        } catch (const std::exception&) {
            // not a gzip document
        }
        return;
    }
    // Decoded content that does not begin with an element, such as a PDF, is ignored.
    if (b.decoded.trimmed().startsWith('<'))
        documentosEm(QString::fromUtf8(b.decoded), docs, nivel + 1);
}

} // namespace

namespace {

// The errors of the n-th signature (from 1) of `documento`, verified where it stands.
QString ErroDaAssinatura(const QString& documento, const XmlNode& raiz, const XmlNode& assinatura, qsizetype n)
{
    // Builds one item per reference that points to an Id found in the document: "#A1" held by Id
    // of infDPS in namespace urn:x gives "--id-attr:Id urn:x:infDPS". An empty URI, which means
    // the whole document, needs none.
    QStringList ids;
    const XmlNode info = assinatura.childByLocalName(QStringLiteral("SignedInfo"));
    for (const XmlNode& ref : info.childElements(QStringLiteral("Reference"), kDsig)) {
        const QString uri = ref.attribute(QStringLiteral("URI")).value_or(QString());
        XmlNode alvo;
        QString atributo;
        if (uri.startsWith(QLatin1Char('#')) && ElementoPorId(raiz, uri.mid(1), alvo, atributo))
            ids << QStringLiteral("--id-attr:%1 %2%3").arg(atributo, alvo.namespaceUri().isEmpty() ? QString()
                                                                                                     : alvo.namespaceUri() + QLatin1Char(':'),
                                                           alvo.localName());
    }
    // The parentheses make [n] count over the whole document; without them XPath would count among
    // the children of each parent.
    const QString xpath = QStringLiteral("(//*[local-name()='Signature' and namespace-uri()='%1'])[%2]").arg(kDsig).arg(n);
    return ErrosXmlsec(documento, xpath, ids);
}

} // namespace

// A document that does not parse gives one error and leaves vistas as it was. The count is added
// to *vistas, so the caller sets it to zero once and can sum over several documents.
QStringList ErrosDasAssinaturas(const QString& documento, int* vistas)
{
    QStringList erros;
    XmlDocument doc;
    try {
        doc = XmlDocument::parse(documento);
    } catch (const std::exception& e) {
        return {QStringLiteral("não é XML: ") + QString::fromUtf8(e.what())};
    }
    QList<XmlNode> assinaturas;
    assinaturasEm(doc.root(), assinaturas);
    if (vistas)
        *vistas += int(assinaturas.size());
    for (qsizetype i = 0; i < assinaturas.size(); ++i) {
        // XPath positions begin at 1, hence i + 1.
        const QString saida = ErroDaAssinatura(documento, doc.root(), assinaturas[i], i + 1);
        if (!saida.isEmpty())
            erros << QStringLiteral("assinatura %1 de <%2>: %3")
                         .arg(i + 1)
                         .arg(assinaturas[i].parent().localName(), saida.left(300).simplified());
    }
    return erros;
}

QStringList MensagensTiradasDaChamada(const QStringList& documentos, const QStringList& mensagens)
{
    // Messages are recognised by local name and namespace of their root, not by their content.
    QList<std::pair<QString, QString>> raizes;
    for (const QString& m : mensagens) {
        try {
            const XmlDocument d = XmlDocument::parse(m);
            raizes.append({d.root().localName(), d.root().namespaceUri()});
        } catch (const std::exception&) {
            // a message that is no XML is carried some other way
        }
    }
    QStringList r;
    for (const QString& documento : documentos) {
        XmlDocument doc;
        try {
            doc = XmlDocument::parse(documento);
        } catch (const std::exception&) {
            // Kept as it is, so that ErrosDasAssinaturas reports it later.
            r << documento;
            continue;
        }
        // Depth first and starting at the children, so the first matching element in document
        // order is taken.
        std::function<XmlNode(const XmlNode&)> achar = [&](const XmlNode& n) -> XmlNode {
            for (const XmlNode& f : n.childElements()) {
                if (raizes.contains(std::pair{f.localName(), f.namespaceUri()}))
                    return f;
                if (const XmlNode a = achar(f))
                    return a;
            }
            return {};
        };
        // A document whose root is already a message has nothing to cut out; the null node sends
        // it on whole.
        const XmlNode mensagem = raizes.contains(std::pair{doc.root().localName(), doc.root().namespaceUri()})
                                     ? XmlNode()
                                     : achar(doc.root());
        QString tirada;
        if (mensagem) {
            tirada = QString::fromUtf8(XmlDocument::elementToXml(mensagem));
            try {
                const XmlDocument t = XmlDocument::parse(tirada);
                // Cut from the call, an element may lose a default namespace declared further up.
                // Parsing it again shows that, and the whole document is then used in its place.
                if (t.root().namespaceUri() != mensagem.namespaceUri())
                    tirada.clear();
            } catch (const std::exception&) {
                tirada.clear(); // it leans on declarations of the call: not a document the town could read alone
            }
        }
        if (tirada.isEmpty()) {
            r << documento;
            continue;
        }
        QList<XmlNode> todas, dentro;
        assinaturasEm(doc.root(), todas);
        assinaturasEm(mensagem, dentro);
        // More signatures in the document than in the message means one lies outside it. With two
        // in all and one inside, both the whole document and the message are returned.
        if (todas.size() > dentro.size())
            r << documento;
        r << tirada;
    }
    return r;
}

QStringList DocumentosDoTexto(const QString& texto)
{
    QStringList docs;
    documentosEm(texto, docs, 0);
    return docs;
}

// The message comes first, then the multipart contents in their order, with the depth starting
// again at 0 for each.
QStringList DocumentosDoPedido(const PedidoMunicipal& p)
{
    QStringList docs;
    documentosEm(p.mensagem, docs, 0);
    for (const ParteMultipart& parte : p.partes)
        documentosEm(QString::fromUtf8(parte.conteudo), docs, 0);
    return docs;
}


} // namespace kiv::fiscal::nfse::testing
