/*
 * Plays the tax authority for NF-e and NFC-e tests with an HTTPS server inside the test process.
 * configurar gives the component a services table whose service addresses lead here; atender then
 * turns an incoming request into a PedidoSefaz, records it, picks a script by service name and
 * wraps the script's text in a SOAP envelope. A script has to be queued with responder, or set
 * with responderSempre, before its request arrives, otherwise the client gets HTTP 500. Scripts
 * and records are shared between the test and the server's handler, so both sides reach them under
 * m_mutex. The static functions only build XML text, smaller pieces being passed as arguments to
 * larger ones.
 */
#include "fiscal/nfe/testing/FakeSefaz.h"

#include "fiscal/base/TConfiguracoes.h"
#include "fiscal/base/tests/TransporteTestPki.h"
#include "platform/ini/IniFile.h"
#include "platform/xml/XmlDocument.h"

#include <QRegularExpression>
#include <zlib.h>

namespace kiv::fiscal::nfe::testing {

namespace {

using platform::net::testing::RecordedRequest;
using platform::net::testing::ScriptedReply;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

// Default namespace declared on the root element of a reply. Pieces such as protNFe, infCad or
// docZip carry no xmlns of their own and inherit this one once they are nested in a root.
constexpr const char* kNs = "http://www.portalfiscal.inf.br/nfe";

// Unpacks a complete gzip stream, or returns an empty array. Damaged, truncated and empty input
// all end the same way, so a caller never sees half a message.
QByteArray gunzip(const QByteArray& dados)
{
    z_stream z{};
    // Adding 16 to MAX_WBITS makes zlib expect a gzip header and trailer; plain MAX_WBITS would
    // expect the zlib wrapper and reject gzip data.
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK)
        return {};
    QByteArray saida;
    // zlib's input pointer is not const, but inflate only reads through it, so the shared
    // QByteArray is not changed.
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dados.constData()));
    z.avail_in = uInt(dados.size());
    char bloco[16384];
    int r = Z_OK;
    do {
        z.next_out = reinterpret_cast<Bytef*>(bloco);
        z.avail_out = sizeof bloco;
        r = inflate(&z, Z_NO_FLUSH);
        // When the input runs out before the stream's end, inflate can make no progress and
        // returns Z_BUF_ERROR. Leaving on that code is what stops the loop for truncated data.
        if (r != Z_OK && r != Z_STREAM_END)
            break;
        // Only the bytes written in this round are kept. A message of 20000 bytes arrives as 16384
        // and then 3616, when avail_out is left at 12768.
        saida.append(bloco, qsizetype(sizeof bloco - z.avail_out));
    } while (r != Z_STREAM_END);
    inflateEnd(&z);
    return r == Z_STREAM_END ? saida : QByteArray();
}

// Compresses in a single deflate call. windowBits picks the wrapper: MAX_WBITS gives zlib, 16 more
// gives gzip, and the negative value gives raw deflate without header or checksum.
QByteArray deflar(const QByteArray& dados, int windowBits)
{
    z_stream z{};
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    // deflateBound is asked after deflateInit2 so that it counts the chosen wrapper. With that
    // much room one Z_FINISH call completes the stream, and no output loop is needed; the array is
    // cut to total_out afterwards.
    QByteArray saida(qsizetype(deflateBound(&z, uLong(dados.size()))) + 32, Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dados.constData()));
    z.avail_in = uInt(dados.size());
    z.next_out = reinterpret_cast<Bytef*>(saida.data());
    z.avail_out = uInt(saida.size());
    deflate(&z, Z_FINISH);
    saida.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    return saida;
}

// Writes the lowest bytes of v, least significant first, as ZIP headers want them: the value 20 in
// two bytes becomes 14 00 in hexadecimal. bytes must not exceed 4, the width of v.
void escrever(QByteArray& b, quint32 v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b.append(char((v >> (8 * i)) & 0xff));
}

// A null parent gives a null child, so lookups can be chained (Envelope, Header, nfeCabecMsg) and
// tested once at the end. The match is on the local name, whatever prefix the client chose.
XmlNode filhoPorNome(const XmlNode& pai, const QString& nome)
{
    return pai.isNull() ? XmlNode() : pai.childByLocalName(nome);
}

// Finds a leaf element by pattern instead of parsing, with or without a prefix and attributes. An
// element that holds child elements does not match, because the text may not contain "<". Entities
// are returned as written. The name goes into the pattern unescaped, so it must be a plain element
// name. With de, the search starts at that offset and leaves it just after the closing tag;
// without a match de is untouched.
QString textoDoElemento(const QString& xml, const QString& tag, qsizetype* de = nullptr)
{
    const QRegularExpression re(QStringLiteral("<(?:\\w+:)?%1(?:\\s[^>]*)?>([^<]*)</(?:\\w+:)?%1>").arg(tag));
    const auto m = re.match(xml, de ? *de : 0);
    if (!m.hasMatch())
        return {};
    if (de)
        *de = m.capturedEnd();
    return m.captured(1);
}

// Well formed, never verified: the authority's copy of an event carries the issuer's signature.
QString assinaturaFicticia()
{
    return QStringLiteral(
        "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
        "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
        "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/>"
        "<Reference URI=\"#ID0\"><Transforms>"
        "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>"
        "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/></Transforms>"
        "<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/>"
        "<DigestValue>AAAAAAAAAAAAAAAAAAAAAAAAAAA=</DigestValue></Reference></SignedInfo>"
        "<SignatureValue>AAAA</SignatureValue><KeyInfo><X509Data><X509Certificate>AAAA</X509Certificate>"
        "</X509Data></KeyInfo></Signature>");
}

} // namespace

// An absent element and an empty one both give an empty string; use valores to tell them apart by
// the number of entries.
QString PedidoSefaz::valor(const QString& tag) const { return textoDoElemento(corpo, tag); }

// Walks through the message by handing the end of one match to the next search.
QStringList PedidoSefaz::valores(const QString& tag) const
{
    QStringList r;
    qsizetype de = 0;
    for (;;) {
        const qsizetype antes = de;
        const QString v = textoDoElemento(corpo, tag, &de);
        // The end is recognised by the offset standing still, not by an empty value, so empty
        // elements keep their place: <a></a><a>2</a> gives an empty string and then "2". A match
        // consumes at least its tags, so the loop must end.
        if (de == antes)
            break;
        r << v;
    }
    return r;
}

// Reads the Id attribute, which valores cannot reach. The pattern wants double quotes and exactly
// 44 digits after "NFe", so an Id with a shorter key is passed over.
QStringList PedidoSefaz::chavesNFe() const
{
    QStringList r;
    const QRegularExpression re(QStringLiteral("Id=\"NFe(\\d{44})\""));
    for (auto it = re.globalMatch(corpo); it.hasNext();)
        r << it.next().captured(1);
    return r;
}

// One row drives three things: the keys of the services table, the last part of the address and
// the reply's wrapper element. The list is built on first use and then shared, so the returned
// reference stays valid.
const QList<ServicoSefaz>& ServicosSefaz()
{
    // Columns follow ServicoSefaz: name, version, namespace, action and, optionally, the reply
    // element. Only AdministrarCSCNFCe names its own reply element; the other rows keep the
    // default nfeResultMsg.
    static const QList<ServicoSefaz> s = {
        {"NfeStatusServico", "4.00", "http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4", "nfeStatusServicoNF"},
        {"NfeAutorizacao", "4.00", "http://www.portalfiscal.inf.br/nfe/wsdl/NFeAutorizacao4", "nfeAutorizacaoLote"},
        {"NFeRetAutorizacao", "4.00", "http://www.portalfiscal.inf.br/nfe/wsdl/NFeRetAutorizacao4",
         "nfeRetAutorizacaoLote"},
        {"NfeConsultaProtocolo", "4.00", "http://www.portalfiscal.inf.br/nfe/wsdl/NFeConsultaProtocolo4",
         "nfeConsultaNF"},
        {"NfeInutilizacao", "4.00", "http://www.portalfiscal.inf.br/nfe/wsdl/NFeInutilizacao4", "nfeInutilizacaoNF"},
        {"RecepcaoEvento", "1.00", "http://www.portalfiscal.inf.br/nfe/wsdl/NFeRecepcaoEvento4", "nfeRecepcaoEvento"},
        {"NfeConsultaCadastro", "2.00", "http://www.portalfiscal.inf.br/nfe/wsdl/CadConsultaCadastro4", "consultaCadastro"},
        {"AdministrarCSCNFCe", "1.00", "http://www.portalfiscal.inf.br/nfe/wsdl/CscNFCe", "admCscNFCe",
         "admCscNFCeResult"},
        {"NFeDistribuicaoDFe", "1.01", "http://www.portalfiscal.inf.br/nfe/wsdl/NFeDistribuicaoDFe",
         "nfeDistDFeInteresse"},
    };
    return s;
}

// The responder keeps a pointer to this object, which is why the class cannot be copied: a copy's
// server would still call the first object.
FakeSefaz::FakeSefaz() : m_servidor(fiscal::testing::pki().servidor.certificate, fiscal::testing::pki().servidor.key, true)
{
    m_servidor.setResponder([this](const RecordedRequest& req) { return atender(req); });
}

// The order of the path's parts is a contract with atender, which reads model, authoriser and
// service by position. Change both together.
QString FakeSefaz::url(const QString& modelo, const QString& autorizador, const QString& servico) const
{
    return m_servidor.url(QStringLiteral("/ws/%1/%2/%3").arg(modelo, autorizador, servico));
}

// Returns the services table as INI lines: one section per model, authoriser and environment, then
// two sections shared by them all. For the single UF "SP" that makes 2 models x 5 authorisers x 2
// environments = 20 sections before the shared ones.
QStringList FakeSefaz::tabelaServicos(const QStringList& ufs) const
{
    QStringList linhas;
    QStringList autorizadores = ufs;
    autorizadores << QStringLiteral("SVRS") << QStringLiteral("SVC-AN") << QStringLiteral("SVC-RS")
                  << QStringLiteral("AN");
    // The consumer's addresses (QR code, consultation) are never this authority's: they are the shipped table's.
    const platform::IniFile enviada = platform::IniFile::fromText(RecursoServicos(QStringLiteral("ZUDaNFeServicos")));
    for (const char* modelo : {"NFe", "NFCe"}) {
        const QString m = QString::fromLatin1(modelo);
        for (const QString& a : std::as_const(autorizadores)) {
            for (const char* amb : {"H", "P"}) {
                // The section name is model, authoriser and environment, for example NFe_SP_H. The
                // same name is looked up in the shipped table below, so it has to keep that
                // table's form.
                const QString secao = QStringLiteral("%1_%2_%3").arg(m, a, QString::fromLatin1(amb));
                linhas << u'[' + secao + u']';
                // Keys join name and version, such as NfeAutorizacao_4.00. The address does not
                // carry the environment, so the H and P sections send a service to the same place
                // and a recorded request's path does not tell them apart.
                for (const ServicoSefaz& s : ServicosSefaz())
                    linhas << QStringLiteral("%1_%2=%3")
                                  .arg(QString::fromLatin1(s.nome), QString::fromLatin1(s.versao),
                                       url(m, a, QString::fromLatin1(s.nome)));
                // Only keys starting with "URL-" are copied. Copying the rest would bring the
                // shipped service addresses in beside the ones written above.
                for (const auto& [chave, valor] : enviada.sectionValues(secao))
                    if (chave.startsWith(QLatin1String("URL-"), Qt::CaseInsensitive))
                        linhas << chave + u'=' + valor;
                // Refers to the two sections appended at the end, so namespaces and actions are
                // written once instead of being repeated in each section.
                linhas << QStringLiteral("WSDL=WSDL_FAKE") << QStringLiteral("SoapAction=SOAP_FAKE");
            }
        }
    }
    linhas << QStringLiteral("[WSDL_FAKE]");
    for (const ServicoSefaz& s : ServicosSefaz())
        linhas << QStringLiteral("%1_%2=%3").arg(QString::fromLatin1(s.nome), QString::fromLatin1(s.versao),
                                                  QString::fromLatin1(s.wsdl));
    linhas << QStringLiteral("[SOAP_FAKE]");
    // The action is the namespace, a slash and the operation, so the NfeAutorizacao entry ends in
    // NFeAutorizacao4/nfeAutorizacaoLote.
    for (const ServicoSefaz& s : ServicosSefaz())
        linhas << QStringLiteral("%1_%2=%3/%4").arg(QString::fromLatin1(s.nome), QString::fromLatin1(s.versao),
                                                     QString::fromLatin1(s.wsdl), QString::fromLatin1(s.acao));
    return linhas;
}

// The table holds addresses of this object's server, so this object has to outlive the requests
// that dfe sends. CarregarIniParams is called last, once the table has been put into Params.
void FakeSefaz::configurar(TZUDaDFe& dfe, const QStringList& ufs) const
{
    TConfiguracoes& c = dfe.Configuracoes();
    c.Geral().setSSLLib(TSSLLib::libOpenSSL);
    c.Certificados().setDadosPFX(fiscal::testing::pki().pfx);
    c.Certificados().setSenha(fiscal::testing::TransportePki::kSenha);
    c.WebServices().setTimeOut(5000);
    c.WebServices().Params = tabelaServicos(ufs);
    dfe.SSL().ArquivoCA = fiscal::testing::pki().caFile;
    dfe.CarregarIniParams(false);
}

// Wraps a fixed text in a script that ignores the request. The text is captured by value because
// the script runs later, when the request arrives.
void FakeSefaz::responder(const QString& servico, const QString& resposta)
{
    responder(servico, [resposta](const PedidoSefaz&) { return resposta; });
}

// Names are stored in lower case, and atender lowers the name from the address too, so the
// spelling's case does not matter. The first use of a name creates its queue.
void FakeSefaz::responder(const QString& servico, Roteiro roteiro)
{
    std::lock_guard lock(m_mutex);
    m_roteiros[servico.toLower()].push_back(std::move(roteiro));
}

// Unlike a queued reply this one is not used up, and setting it again for the same service
// replaces the former. Queued replies still go first.
void FakeSefaz::responderSempre(const QString& servico, Roteiro roteiro)
{
    std::lock_guard lock(m_mutex);
    m_sempre.insert(servico.toLower(), std::move(roteiro));
}

// Returns a copy taken under the lock, so the test can go through it while more requests arrive.
// An empty name gives the requests of all services in order of arrival.
QList<PedidoSefaz> FakeSefaz::pedidos(const QString& servico) const
{
    std::lock_guard lock(m_mutex);
    if (servico.isEmpty())
        return m_pedidos;
    QList<PedidoSefaz> r;
    for (const PedidoSefaz& p : m_pedidos)
        if (p.servico.compare(servico, Qt::CaseInsensitive) == 0)
            r << p;
    return r;
}

// Entries are added under the same lock as the recorded requests, so entry i belongs to request i
// of pedidos() called without a name.
QStringList FakeSefaz::autorizadores() const
{
    std::lock_guard lock(m_mutex);
    return m_autorizadores;
}

// Reads the request, records it, takes a script and runs it. Recording comes before the check for
// a script, so a request answered with HTTP 500 still appears in pedidos().
ScriptedReply FakeSefaz::atender(const RecordedRequest& req)
{
    PedidoSefaz p;
    // Dropping empty parts removes the one before the leading slash, so /ws/NFe/SP/NfeAutorizacao
    // gives ws, NFe, SP and NfeAutorizacao. value() returns an empty string for a path that is too
    // short.
    const QStringList partes = QString::fromUtf8(req.path).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // /ws/<model>/<authoriser>/<service>
    p.modelo = partes.value(1);
    const QString autorizador = partes.value(2);
    p.servico = partes.value(3);
    p.soapAction = req.header("SOAPAction");
    p.envelope = req.body;
    p.certificadoCliente = req.clientCertificateDer;
    QString wsdl;
    QByteArray resultado("nfeResultMsg");
    // A name that is not in the table keeps nfeResultMsg and an empty namespace; it can still be
    // scripted.
    for (const ServicoSefaz& s : ServicosSefaz())
        if (p.servico.compare(QString::fromLatin1(s.nome), Qt::CaseInsensitive) == 0) {
            wsdl = QString::fromLatin1(s.wsdl);
            resultado = s.resultado;
        }
    try {
        const XmlDocument doc = XmlDocument::parse(req.body);
        const XmlNode cabecalho = filhoPorNome(filhoPorNome(doc.root(), QStringLiteral("Header")),
                                               QStringLiteral("nfeCabecMsg"));
        if (!cabecalho.isNull())
            p.cUFCabecalho = filhoPorNome(cabecalho, QStringLiteral("cUF")).text();
        // Only the first element in the SOAP body is read. Its name is recorded so that a test can
        // check which form the client sent.
        const XmlNode corpo = filhoPorNome(doc.root(), QStringLiteral("Body"));
        const QList<XmlNode> filhos = corpo.isNull() ? QList<XmlNode>() : corpo.childElements();
        if (!filhos.isEmpty()) {
            p.elementoCorpo = filhos.first().localName();
            if (p.elementoCorpo == QLatin1String("nfeDadosMsgZip")) {
                // The zipped form carries Base64 of a gzip stream as text. It is trimmed of
                // surrounding white space first; data that cannot be unpacked leaves corpo empty.
                p.corpo = QString::fromUtf8(gunzip(QByteArray::fromBase64(filhos.first().text().trimmed().toLatin1())));
            } else {
                // The children are written back to text one after the other without their wrapper,
                // so corpo starts at the message's own root element.
                for (const XmlNode& n : filhos.first().childElements())
                    p.corpo += QString::fromUtf8(XmlDocument::elementToXml(n));
            }
        }
    } catch (const std::exception&) {
        // kept as received; the test sees an empty body
    }

    Roteiro roteiro;
    {
        std::lock_guard lock(m_mutex);
        m_pedidos << p;
        m_autorizadores << autorizador;
        // Lookup and removal happen under one lock, so two requests served at the same time cannot
        // take the same queued reply. If the queue is empty or absent, the lasting answer is used,
        // and value() yields an empty function when there is none.
        auto it = m_roteiros.find(p.servico.toLower());
        if (it != m_roteiros.end() && !it->empty()) {
            roteiro = std::move(it->front());
            it->pop_front();
        } else {
            roteiro = m_sempre.value(p.servico.toLower());
        }
    }
    // Calling an empty std::function would throw, so this test has to come before the script runs.
    if (!roteiro)
        return {500, QByteArray("sem resposta roteirizada para ") + p.servico.toUtf8(), {}, 0, false};
    // The script runs after the lock is released. It may therefore call pedidos() or responder()
    // on this object; with the non-recursive m_mutex held that would block.
    const QString ret = roteiro(p);
    // The script's text is put in unchanged, so it must already be well-formed XML, with special
    // characters escaped.
    const QByteArray envelope =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">"
        "<soap:Body><" + resultado + " xmlns=\"" + wsdl.toUtf8() + "\">" + ret.toUtf8()
        + "</" + resultado + "></soap:Body></soap:Envelope>";
    return {200, envelope, {{"Content-Type", "application/soap+xml; charset=utf-8"}}, 0, false};
}

// arg() fills the lowest-numbered markers still left, so the calls must follow the marker order:
// namespace, cStat, the two texts, tMed. The same holds for the other builders here.
QString FakeSefaz::retConsStatServ(int cStat, const QString& xMotivo, int tMed, const QString& dhRecbto)
{
    return QStringLiteral("<retConsStatServ xmlns=\"%1\" versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic>"
                          "<cStat>%2</cStat><xMotivo>%3</xMotivo><cUF>35</cUF><dhRecbto>%4</dhRecbto><tMed>%5</tMed>"
                          "</retConsStatServ>")
        .arg(QString::fromLatin1(kNs))
        .arg(cStat)
        .arg(xMotivo, dhRecbto)
        .arg(tMed);
}

// With an empty nProt or digVal the element is left out, not written empty, which is how a refusal
// without a protocol is built. The fixed reception time makes replies repeatable.
QString FakeSefaz::protNFe(const QString& chave, int cStat, const QString& xMotivo, const QString& nProt,
                           const QString& digVal)
{
    QString r = QStringLiteral("<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic>"
                               "<chNFe>%1</chNFe><dhRecbto>2026-03-15T10:31:02-03:00</dhRecbto>")
                    .arg(chave);
    if (!nProt.isEmpty())
        r += QStringLiteral("<nProt>%1</nProt>").arg(nProt);
    if (!digVal.isEmpty())
        r += QStringLiteral("<digVal>%1</digVal>").arg(digVal);
    r += QStringLiteral("<cStat>%1</cStat><xMotivo>%2</xMotivo></infProt></protNFe>").arg(cStat).arg(xMotivo);
    return r;
}

// A receipt number adds infRec, and protocolos may hold several protNFe pieces joined together.
// Leaving both empty gives an answer for the batch as a whole, such as a rejection.
QString FakeSefaz::retEnviNFe(int cStat, const QString& xMotivo, const QString& protocolos, const QString& nRec)
{
    QString r = QStringLiteral("<retEnviNFe xmlns=\"%1\" versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic>"
                               "<cStat>%2</cStat><xMotivo>%3</xMotivo><cUF>35</cUF>"
                               "<dhRecbto>2026-03-15T10:31:02-03:00</dhRecbto>")
                    .arg(QString::fromLatin1(kNs))
                    .arg(cStat)
                    .arg(xMotivo);
    if (!nRec.isEmpty())
        r += QStringLiteral("<infRec><nRec>%1</nRec><tMed>1</tMed></infRec>").arg(nRec);
    return r + protocolos + QStringLiteral("</retEnviNFe>");
}

// nRec is echoed from the argument, not taken from the request; a script that wants the requested
// number has to read it with valor().
QString FakeSefaz::retConsReciNFe(const QString& nRec, int cStat, const QString& xMotivo, const QString& protocolos)
{
    return QStringLiteral("<retConsReciNFe xmlns=\"%1\" versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic>"
                          "<nRec>%2</nRec><cStat>%3</cStat><xMotivo>%4</xMotivo><cUF>35</cUF>"
                          "<dhRecbto>2026-03-15T10:31:05-03:00</dhRecbto>%5</retConsReciNFe>")
        .arg(QString::fromLatin1(kNs), nRec)
        .arg(cStat)
        .arg(xMotivo, protocolos);
}

// The protocol comes first and the events after it. Either may be empty and then leaves no trace,
// while chNFe is written in any case.
QString FakeSefaz::retConsSitNFe(const QString& chave, int cStat, const QString& xMotivo, const QString& protNFe,
                                 const QString& procEventos)
{
    return QStringLiteral("<retConsSitNFe xmlns=\"%1\" versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic>"
                          "<cStat>%2</cStat><xMotivo>%3</xMotivo><cUF>35</cUF>"
                          "<dhRecbto>2026-03-16T09:00:00-03:00</dhRecbto><chNFe>%4</chNFe>%5%6</retConsSitNFe>")
        .arg(QString::fromLatin1(kNs))
        .arg(cStat)
        .arg(xMotivo, chave, protNFe, procEventos);
}

// Builds the event together with its result. detEvento is inserted without a wrapper, so the
// caller passes the complete element.
QString FakeSefaz::procEventoNFe(const QString& chave, const QString& tpEvento, int nSeqEvento, int cStat,
                                 const QString& xMotivo, const QString& nProt, const QString& detEvento)
{
    // The sequence has two digits in the Id but is plain in nSeqEvento. Type 110111 with sequence
    // 1 gives ID110111, the key's 44 digits and 01, 54 characters in all.
    const QString seq = QStringLiteral("%1").arg(nSeqEvento, 2, 10, QLatin1Char('0'));
    // Markers that occur more than once (%1, %2 and %4) are filled everywhere by one argument. The
    // signature stands in the middle of the text but has the highest marker, so it goes in last.
    return QStringLiteral(
               "<procEventoNFe versao=\"1.00\"><evento versao=\"1.00\"><infEvento Id=\"ID%1%2%3\"><cOrgao>35</cOrgao>"
               "<tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ><chNFe>%2</chNFe>"
               "<dhEvento>2026-03-16T08:00:00-03:00</dhEvento><tpEvento>%1</tpEvento><nSeqEvento>%4</nSeqEvento>"
               "<verEvento>1.00</verEvento>%5</infEvento>%9</evento><retEvento versao=\"1.00\"><infEvento>"
               "<tpAmb>2</tpAmb><verAplic>SP_EVENTOS_1.0</verAplic><cOrgao>35</cOrgao><cStat>%6</cStat>"
               "<xMotivo>%7</xMotivo><chNFe>%2</chNFe><tpEvento>%1</tpEvento><nSeqEvento>%4</nSeqEvento>"
               "<dhRegEvento>2026-03-16T08:00:05-03:00</dhRegEvento><nProt>%8</nProt></infEvento></retEvento>"
               "</procEventoNFe>")
        .arg(tpEvento, chave, seq)
        .arg(nSeqEvento)
        .arg(detEvento)
        .arg(cStat)
        .arg(xMotivo, nProt, assinaturaFicticia());
}

// retEventos is one or more retEvento pieces; left empty, the answer speaks for the batch alone.
QString FakeSefaz::retEnvEvento(int cStat, const QString& xMotivo, const QString& retEventos)
{
    return QStringLiteral("<retEnvEvento xmlns=\"%1\" versao=\"1.00\"><idLote>1</idLote><tpAmb>2</tpAmb>"
                          "<verAplic>SP_EVENTOS_1.0</verAplic><cOrgao>35</cOrgao><cStat>%2</cStat><xMotivo>%3</xMotivo>"
                          "%4</retEnvEvento>")
        .arg(QString::fromLatin1(kNs))
        .arg(cStat)
        .arg(xMotivo, retEventos);
}

QString FakeSefaz::retConsCad(int cStat, const QString& xMotivo, const QString& uf, const QString& cadastros,
                              const QString& identificacao)
{
    // uf fills two places, the application name (SP-CAD-1) and the UF element. cUF is 51 for "MT"
    // and 35 for any other value, so another state needs its own case here.
    return QStringLiteral("<retConsCad xmlns=\"%1\" versao=\"2.00\"><infCons><verAplic>%2-CAD-1</verAplic>"
                          "<cStat>%3</cStat><xMotivo>%4</xMotivo><UF>%2</UF>%5<dhCons>2026-03-16T09:00:00-03:00</dhCons>"
                          "<cUF>%6</cUF>%7</infCons></retConsCad>")
        .arg(QString::fromLatin1(kNs), uf)
        .arg(cStat)
        .arg(xMotivo, identificacao)
        .arg(uf == QLatin1String("MT") ? 51 : 35)
        .arg(cadastros);
}

// Only the registration, CNPJ, name and situation vary; UF and address are constant whatever uf is
// given to retConsCad.
QString FakeSefaz::infCad(const QString& ie, const QString& cnpj, const QString& xNome, int cSit)
{
    return QStringLiteral("<infCad><IE>%1</IE><CNPJ>%2</CNPJ><UF>SP</UF><cSit>%3</cSit><indCredNFe>1</indCredNFe>"
                          "<indCredCTe>4</indCredCTe><xNome>%4</xNome><xRegApur>NORMAL - REGIME PERIÓDICO DE APURAÇÃO"
                          "</xRegApur><CNAE>4751201</CNAE><dIniAtiv>2015-06-01</dIniAtiv><dUltSit>2015-06-01</dUltSit>"
                          "<ender><xLgr>RUA DAS ACACIAS</xLgr><nro>45</nro><xBairro>CENTRO</xBairro><cMun>3550308</cMun>"
                          "<xMun>SAO PAULO</xMun><CEP>01001000</CEP></ender></infCad>")
        .arg(ie, cnpj)
        .arg(cSit)
        .arg(xNome);
}

// Gives the same content in four containers. Gzip, Zlib and Deflate differ only in the windowBits
// passed to deflar; Zip is put together by hand.
QByteArray FakeSefaz::compactar(const QByteArray& dados, Compactacao forma)
{
    switch (forma) {
    case Compactacao::Gzip: return deflar(dados, 16 + MAX_WBITS);
    case Compactacao::Zlib: return deflar(dados, MAX_WBITS);
    case Compactacao::Deflate: return deflar(dados, -MAX_WBITS);
    case Compactacao::Zip: {
        // A ZIP entry holds raw deflate data, hence the negative window bits. The checksum and
        // length in the header are the archive's own, not zlib's.
        const QByteArray corpo = deflar(dados, -MAX_WBITS);
        const QByteArray nome("doc.xml");
        // Local file header, whose field order is fixed: signature, version needed, flags, method
        // (8 is deflate), time and date, CRC, packed size, original size, name length, extra
        // length. That is 30 bytes; with the 7 of doc.xml the data starts at offset 37. No central
        // directory follows.
        QByteArray z("PK\x03\x04", 4);
        escrever(z, 20, 2);
        escrever(z, 0, 2);
        escrever(z, 8, 2);
        escrever(z, 0, 4);
        // The CRC covers the original bytes, not the packed ones. Of the two sizes after it, the
        // packed one comes first.
        escrever(z, quint32(crc32(0, reinterpret_cast<const Bytef*>(dados.constData()), uInt(dados.size()))), 4);
        escrever(z, quint32(corpo.size()), 4);
        escrever(z, quint32(dados.size()), 4);
        escrever(z, quint32(nome.size()), 2);
        escrever(z, 0, 2);
        return z + nome + corpo;
    }
    }
    return {};
}

// The NSU is written exactly as given, so any leading zeros are the caller's to supply.
QString FakeSefaz::docZip(const QString& nsu, const QString& schema, const QByteArray& documento)
{
    return QStringLiteral("<docZip NSU=\"%1\" schema=\"%2\">%3</docZip>")
        .arg(nsu, schema, QString::fromLatin1(compactar(documento, Compactacao::Gzip).toBase64()));
}

QString FakeSefaz::retDistDFeInt(int cStat, const QString& xMotivo, const QString& ultNSU, const QString& maxNSU,
                                 const QString& docZips)
{
    // loteDistDFeInt is written only when there are documents, so an answer with nothing to
    // deliver has no such element at all.
    return QStringLiteral("<retDistDFeInt xmlns=\"%1\" versao=\"1.01\"><tpAmb>2</tpAmb><verAplic>AN_1.0</verAplic>"
                          "<cStat>%2</cStat><xMotivo>%3</xMotivo><dhResp>2026-03-16T10:00:00-03:00</dhResp>"
                          "<ultNSU>%4</ultNSU><maxNSU>%5</maxNSU>%6</retDistDFeInt>")
        .arg(QString::fromLatin1(kNs))
        .arg(cStat)
        .arg(xMotivo, ultNSU, maxNSU,
             docZips.isEmpty() ? QString() : QStringLiteral("<loteDistDFeInt>") + docZips + QStringLiteral("</loteDistDFeInt>"));
}

// Ids are padded to six digits, so 1 becomes 000001. An empty list leaves just the status fields.
QString FakeSefaz::retAdmCscNFCe(int indOp, int cStat, const QString& xMotivo,
                                 const QList<std::pair<int, QString>>& dados)
{
    QString d;
    for (const auto& [id, codigo] : dados)
        d += QStringLiteral("<dadosCsc><idCsc>%1</idCsc><codigoCsc>%2</codigoCsc></dadosCsc>")
                 .arg(id, 6, 10, QLatin1Char('0'))
                 .arg(codigo);
    return QStringLiteral("<retAdmCscNFCe xmlns=\"%1\" versao=\"1.00\"><tpAmb>2</tpAmb><indOp>%2</indOp>"
                          "<cStat>%3</cStat><xMotivo>%4</xMotivo>%5</retAdmCscNFCe>")
        .arg(QString::fromLatin1(kNs))
        .arg(indOp)
        .arg(cStat)
        .arg(xMotivo, d);
}

// Result of one event, meant to be nested in retEnvEvento. As in protNFe, an empty nProt drops the
// element, which suits a refused event.
QString FakeSefaz::retEvento(const QString& chave, const QString& tpEvento, int nSeqEvento, int cStat,
                             const QString& xMotivo, const QString& nProt, int cOrgao)
{
    QString r = QStringLiteral("<retEvento versao=\"1.00\"><infEvento><tpAmb>2</tpAmb><verAplic>SP_EVENTOS_1.0</verAplic>"
                               "<cOrgao>%1</cOrgao><cStat>%2</cStat><xMotivo>%3</xMotivo><chNFe>%4</chNFe>"
                               "<tpEvento>%5</tpEvento><nSeqEvento>%6</nSeqEvento>"
                               "<dhRegEvento>2026-03-16T08:00:05-03:00</dhRegEvento>")
                    .arg(cOrgao)
                    .arg(cStat)
                    .arg(xMotivo, chave, tpEvento)
                    .arg(nSeqEvento);
    if (!nProt.isEmpty())
        r += QStringLiteral("<nProt>%1</nProt>").arg(nProt);
    return r + QStringLiteral("</infEvento></retEvento>");
}

} // namespace kiv::fiscal::nfe::testing
