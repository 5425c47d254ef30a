/*
 * Backs the web-service tests with a component wired to the local authority and with helpers that
 * judge what it produced. SetUp points the configuration, folders and hooks at objects owned by
 * the fixture; Carregar then adds documents to that component, and a test reads the saved files,
 * messages or schema errors afterwards. The schema helper and the component use the same schema
 * folder, found through KIV_SOURCE_DIR, so a run needs that variable.
 */
#include "NFeWebServicesTeste.h"

#include "fiscal/base/EZUDaException.h"

#include <QDirIterator>
#include <QFile>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

namespace kiv::fiscal::nfe::testing {

namespace {

void coletar(void* ctx, const char* msg, ...)
{
    va_list args;
    va_start(args, msg);
    char buf[1024];
    // Cuts a message at 1023 bytes plus the terminator. libxml2 may call this several times for
    // one document, so the pieces are appended.
    vsnprintf(buf, sizeof buf, msg, args);
    va_end(args);
    *static_cast<QString*>(ctx) += QString::fromUtf8(buf);
}

QString pastaEsquemas()
{
    return qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources/schemas/nfe/PL_010_V1.30/");
}

} // namespace

QString ErrosContraEsquema(const QString& xml, const QString& esquema)
{
    const QByteArray xsd = (pastaEsquemas() + esquema).toLocal8Bit();
    QString erros;
    xmlSchemaParserCtxtPtr pctx = xmlSchemaNewParserCtxt(xsd.constData());
    xmlSchemaPtr schema = xmlSchemaParse(pctx);
    xmlSchemaFreeParserCtxt(pctx);
    if (!schema)
        return QStringLiteral("schema não carregou: ") + esquema;
    const QByteArray dados = xml.toUtf8();
    xmlDocPtr doc = xmlReadMemory(dados.constData(), int(dados.size()), "msg.xml", nullptr, XML_PARSE_NONET);
    if (!doc) {
        xmlSchemaFree(schema);
        return QStringLiteral("XML mal formado");
    }
    xmlSchemaValidCtxtPtr vctx = xmlSchemaNewValidCtxt(schema);
    xmlSchemaSetValidErrors(vctx, coletar, coletar, &erros);
    // Zero means valid; the fallback text keeps any other result from passing as valid when no
    // message was collected.
    if (xmlSchemaValidateDoc(vctx, doc) != 0 && erros.isEmpty())
        erros = QStringLiteral("inválido");
    // The validation context refers to the schema, so it goes first.
    xmlSchemaFreeValidCtxt(vctx);
    xmlFreeDoc(doc);
    xmlSchemaFree(schema);
    return erros;
}

QStringList ArquivosTerminadosEm(const QString& pasta, const QString& fim)
{
    QStringList r;
    for (QDirIterator it(pasta, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString f = it.next();
        if (f.endsWith(fim))
            r << f;
    }
    // QDirIterator promises no order; sorting keeps a file's index stable between runs.
    r.sort();
    return r;
}

QString LerTexto(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

QString Falha(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EZUDaException& e) {
        return e.message();
    }
    return QStringLiteral("<nada>");
}

void ComponenteNFeTeste::SetUp()
{
    // Goes first, so the assignments below win over anything it sets.
    sefaz.configurar(nfe);
    TConfiguracoesNFe& c = nfe.Configuracoes();
    c.WebServices().setUF(QStringLiteral("SP"));
    c.WebServices().Ambiente = TZUDaTipoAmbiente::taHomologacao;
    c.Arquivos().setPathSalvar(pasta.filePath(QStringLiteral("logs")));
    c.Arquivos().PathNFe = pasta.filePath(QStringLiteral("nfe"));
    c.Arquivos().PathEvento = pasta.filePath(QStringLiteral("eventos"));
    c.Arquivos().setPathSchemas(pastaEsquemas());
    c.Arquivos().Salvar = true;
    c.Geral().Salvar = false;
    nfe.Aguardar = [this](int ms) { esperas << ms; };
    nfe.OnGerarLog = [this](const QString& linha, bool&) { log << linha; };
}

NotaFiscal& ComponenteNFeTeste::Carregar(const std::function<void(TNFe&)>& preencher)
{
    NotaFiscal& n = nfe.NotasFiscais().Add();
    preencher(n.NFe);
    // Set after preencher, so a fixture cannot leave the document in production.
    n.NFe.Ide.tpAmb = TZUDaTipoAmbiente::taHomologacao;
    return n;
}

} // namespace kiv::fiscal::nfe::testing
