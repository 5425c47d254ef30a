/*
 * Cleans up XML replies and derives a few texts from them or from service data. Each clean-up
 * fills an Ajuste with the changes it wants and passes it to reescreve, which has copia read the
 * document node by node and write it again with those changes. Working on parsed nodes keeps a
 * change to names or attributes from touching text that merely looks like markup. If the document
 * cannot be parsed, the caller gets its own text back with a message. The remaining functions
 * stand alone: a layout test, a lookup in a text file and a key builder.
 */
#include "fiscal/nfse-legacy/pnfsRespostas.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cmath>
#include <functional>

namespace kiv::fiscal::nfselegado::pnfsConversao {

namespace {

// What one clean-up changes while the document is copied node by node.
struct Ajuste {
    // An empty function means no change for that part, so a clean-up sets only what it needs.
    std::function<QString(const QXmlStreamReader&)> nome;                     // element name to write
    std::function<bool(const QXmlStreamNamespaceDeclaration&)> tiraDeclaracao; // declaration left out
    std::function<bool(const QXmlStreamAttribute&)> tiraAtributo;             // attribute left out
    std::function<QString(QString)> texto;                                    // text content to write
    bool cdataComoDocumento = false;
};

// Declared ahead because copia and escreveCdata call each other: a document inside CDATA is copied
// by the same routine, with the same adjustments.
bool copia(QXmlStreamReader& r, QXmlStreamWriter& w, const Ajuste& a, bool dentro);

// A CDATA section that holds a well-formed document is written as that document's elements.
bool escreveCdata(const QString& conteudo, QXmlStreamWriter& w, const Ajuste& a)
{
    // The content is parsed once to its end before anything is written. Copying straight away
    // could leave half a document in the writer when an error came late; this way a failed trial
    // falls through to a plain CDATA section.
    if (a.cdataComoDocumento && conteudo.contains(QLatin1Char('<'))) {
        QXmlStreamReader teste(conteudo);
        while (!teste.atEnd())
            teste.readNext();
        if (!teste.hasError()) {
            QXmlStreamReader interno(conteudo);
            return copia(interno, w, a, true);
        }
    }
    w.writeCDATA(conteudo);
    return true;
}

// dentro is true for a document taken out of a CDATA section. The result is false when the reader
// stopped on an error, and the output is then incomplete.
bool copia(QXmlStreamReader& r, QXmlStreamWriter& w, const Ajuste& a, bool dentro)
{
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartDocument:
            // An inner document loses its XML declaration, which may stand only at the start of
            // the outer one. A document that had no declaration does not gain one.
            if (!dentro && !r.documentVersion().isEmpty())
                w.writeStartDocument(r.documentVersion().toString());
            break;
        case QXmlStreamReader::DTD: w.writeDTD(r.text().toString()); break;
        case QXmlStreamReader::StartElement: {
            w.writeStartElement(a.nome ? a.nome(r) : r.qualifiedName().toString());
            // Names are written as plain qualified text, so the writer does not know the
            // namespaces; the declarations must be copied by hand or the prefixes still in use
            // would be undeclared.
            for (const auto& d : r.namespaceDeclarations()) {
                if (a.tiraDeclaracao && a.tiraDeclaracao(d))
                    continue;
                w.writeAttribute(d.prefix().isEmpty() ? QStringLiteral("xmlns") : QLatin1String("xmlns:") + d.prefix(),
                                 d.namespaceUri().toString());
            }
            for (const auto& at : r.attributes()) {
                if (a.tiraAtributo && a.tiraAtributo(at))
                    continue;
                w.writeAttribute(at.qualifiedName().toString(), at.value().toString());
            }
            break;
        }
        case QXmlStreamReader::EndElement: w.writeEndElement(); break;
        case QXmlStreamReader::Characters:
            if (r.isCDATA()) {
                if (!escreveCdata(r.text().toString(), w, a))
                    return false;
            } else {
                // The text adjustment applies here but not to a section kept as CDATA.
                const QString t = a.texto ? a.texto(r.text().toString()) : r.text().toString();
                if (!t.isEmpty())
                    w.writeCharacters(t);
            }
            break;
        case QXmlStreamReader::Comment: w.writeComment(r.text().toString()); break;
        case QXmlStreamReader::ProcessingInstruction:
            w.writeProcessingInstruction(r.processingInstructionTarget().toString(),
                                         r.processingInstructionData().toString());
            break;
        default: break;
        }
    }
    return !r.hasError();
}

// On failure the partial output is dropped and the input returned unchanged, so a caller must look
// at erro to tell failure from success. erro may be null; otherwise it is cleared first.
QString reescreve(const QString& xml, const Ajuste& a, QString* erro)
{
    if (erro)
        erro->clear();
    QXmlStreamReader r(xml);
    QString saida;
    QXmlStreamWriter w(&saida);
    if (!copia(r, w, a, false)) {
        if (erro)
            *erro = QStringLiteral("XML inválido (linha %1, coluna %2): %3")
                        .arg(r.lineNumber())
                        .arg(r.columnNumber())
                        .arg(r.errorString());
        return xml;
    }
    return saida;
}

// Matching is exact and case-sensitive: a prefix that is not listed stays on its element.
const QStringList& prefixos()
{
    static const QStringList p = {"ns1",  "ns2",  "ns3",     "ns4",     "ns5",       "tc", "ii",
                                  "p1",   "env",  "nfse",    "soap",    "soap12",    "soapenv",
                                  "SOAP-ENV", "tin", "a",    "b",       "s",         "p",  "tipos"};
    return p;
}

} // namespace

// Only element names lose a listed prefix: "ns2:Numero" becomes "Numero", while attributes and
// namespace declarations are copied as they are.
QString RemovePrefixosXml(const QString& xml, TnfseProvedor provedor, QString* erro)
{
    Ajuste a;
    const bool governa = provedor == TnfseProvedor::proGoverna;
    a.nome = [governa](const QXmlStreamReader& r) {
        QString nome = prefixos().contains(r.prefix()) ? r.name().toString() : r.qualifiedName().toString();
        if (governa)
            nome.remove(QLatin1String("tc")).remove(QLatin1String("ts"));
        return nome;
    };
    // For these three providers a document wrapped in CDATA is opened up, so its elements lose
    // their prefixes too.
    a.cdataComoDocumento = provedor == TnfseProvedor::proNFSeBrasil || provedor == TnfseProvedor::proSigCorp ||
                           provedor == TnfseProvedor::proMegaSoft;
    if (provedor == TnfseProvedor::proEgoverneISS)
        a.texto = [](QString t) { return t.replace(QLatin1String("http//"), QLatin1String("https://")); };
    return reescreve(xml, a, erro);
}

// Only default declarations are candidates; one with a prefix stays, as names may depend on it.
// Among the defaults, the empty one, "FISS-LEX" and known schema addresses are dropped, and others
// remain.
QString RemoveNamespacesXml(const QString& xml, QString* erro)
{
    static const QStringList caminhos = {"/Nfse/arquivos/nfse_3.xsd",
                                         "/webserviceabrasf/vsd/servico_enviar_lote_rps_resposta.xsd",
                                         "/webserviceabrasf/vsd/tipos_complexos.xsd", "/ABRASF/arquivos/nfse.xsd"};
    Ajuste a;
    a.tiraDeclaracao = [](const QXmlStreamNamespaceDeclaration& d) {
        if (!d.prefix().isEmpty())
            return false;
        const QString uri = d.namespaceUri().toString();
        if (uri.isEmpty() || uri == QLatin1String("FISS-LEX") ||
            uri.contains(QRegularExpression(QStringLiteral("^https?://[^/]*abrasf[^/]*/nfse\\.xsd$"))))
            return true;
        static const QRegularExpression web(QStringLiteral("^https?://[^/]+/"));
        // The host may be anything, but the address must be a web address and end in one of the
        // listed paths.
        return uri.contains(web) && std::any_of(caminhos.begin(), caminhos.end(), [&](const QString& c) {
                   return uri.endsWith(c);
               });
    };
    return reescreve(xml, a, erro);
}

QString RemoveXmlLang(const QString& xml, TnfseProvedor, QString* erro)
{
    Ajuste a;
    // Name and value must both match, so xml:lang with another language is kept.
    a.tiraAtributo = [](const QXmlStreamAttribute& at) {
        return at.qualifiedName() == QLatin1String("xml:lang") && at.value() == QLatin1String("pt-BR");
    };
    return reescreve(xml, a, erro);
}

QString RemoveEspacosEntreTags(const QString& xml, QString* erro)
{
    // Returned before parsing, since the reader would treat an empty text as an error.
    if (xml.isEmpty())
        return xml;
    Ajuste a;
    // Trims spaces and carriage returns at both ends of every text, including values inside
    // elements: "  Rua A " becomes "Rua A". Line feeds and tabs stop the trimming. A text of
    // spaces alone ends up empty, and copia then writes nothing.
    a.texto = [](QString t) {
        const auto borda = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\r'); };
        qsizetype i = 0, f = t.size();
        while (i < f && borda(t[i]))
            ++i;
        while (f > i && borda(t[f - 1]))
            --f;
        return t.mid(i, f - i);
    };
    return reescreve(xml, a, erro);
}

// The prefix does not matter, as the local name is compared, and the search stops at the first
// match. Empty or malformed text without such an element before the error gives "2".
QString LayoutRetornoPorTagCidade(const QString& xml)
{
    QXmlStreamReader r(xml);
    while (!r.atEnd())
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == QLatin1String("Cidade"))
            return QStringLiteral("1");
    return QStringLiteral("2");
}

// An empty result stands for a blank code, a file that cannot be opened and a code not found
// alike.
QString ItemListaServicoToDescricaoArquivo(const QString& codigo, const QString& pasta)
{
    const QString cod = codigo.trimmed();
    if (cod.isEmpty())
        return QString();
    QFile f(QDir(pasta.isEmpty() ? QCoreApplication::applicationDirPath() : pasta).filePath("TabServicos.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = f.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString texto = utf8(bytes);
    if (utf8.hasError())
        texto = QString::fromLatin1(bytes); // a file saved in the Windows code page
    // The first word of a line is the code and the rest its description. The code must match
    // exactly, so "1.01" does not find "01.01".
    static const QRegularExpression campo(QStringLiteral("^\\s*(\\S+)\\s*(.*)$"));
    for (const QString& linha : texto.split(QLatin1Char('\n'))) {
        const auto m = campo.match(linha);
        if (m.hasMatch() && m.captured(1) == cod) {
            const QString d = m.captured(2).trimmed();
            // A line with the code but no description is passed over, and a later line with the
            // same code can still answer.
            if (!d.isEmpty())
                return d;
        }
    }
    return QString();
}

// Joins state, year and month, CNPJ, model and number: state 35, date 45000, model 1 and number
// 123 give "35", "2303", the CNPJ, "01" and "000000000000123". The CNPJ goes in as received, so
// with 14 digits the key has 37 characters.
QString MontaChaveNFSe(int cUF, const QString& cnpj, int modelo, double dataEmissao, qint64 numero)
{
    const QString uf = QString::number(cUF);
    const QString mod = QString::number(modelo);
    const QString num = QString::number(numero);
    // A minus sign or an extra digit would shift every later position of the key, so such values
    // give an empty text.
    if (cUF < 0 || modelo < 0 || numero < 0 || uf.size() > 2 || mod.size() > 2 || num.size() > 15)
        return QString();
    // The date counts days from 30 December 1899; the floor drops the time of day, so 45000.75 is
    // still 15 March 2023.
    const QDate data = QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(dataEmissao)));
    return uf.rightJustified(2, QLatin1Char('0')) + data.toString(QStringLiteral("yyMM")) + cnpj +
           mod.rightJustified(2, QLatin1Char('0')) + num.rightJustified(15, QLatin1Char('0'));
}

} // namespace kiv::fiscal::nfselegado::pnfsConversao
