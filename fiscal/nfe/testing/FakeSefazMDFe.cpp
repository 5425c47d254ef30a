/*
 * Plays the tax authority for MDF-e tests over HTTPS, either from queued scripts or from its own
 * books of accepted manifests. atender records a request, takes the next queued script for the
 * service and, if there is none and usarMemoria was called, lets daMemoria answer according to
 * what was sent before. perderResposta makes the authority process a request while the client gets
 * no usable answer, which lets tests exercise resending. Scripts, books and records share m_mutex;
 * scripts run after atender has released it, because daMemoria takes it again.
 */
#include "fiscal/nfe/testing/FakeSefazMDFe.h"

#include "fiscal/base/tests/TransporteTestPki.h"
#include "platform/xml/XmlDocument.h"

#include <QRegularExpression>
#include <zlib.h>

namespace kiv::fiscal::nfe::testing {

namespace {

using platform::net::testing::RecordedRequest;
using platform::net::testing::ScriptedReply;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

// Declared on the root elements of the replies, and also the stem of the SOAP namespaces, which
// atender forms by adding /wsdl/ and the service's last part.
constexpr const char* kNs = "http://www.portalfiscal.inf.br/mdfe";

// One row ties a service's address to the namespace and wrapper element of its reply.
struct ServicoMDFe {
    const char* nome;       // the key of the services table, and the address
    const char* versoes;    // the versions the table gives it
    const char* wsdl;       // the SOAP namespace's last part
    const char* resultado;  // the reply's element inside the SOAP body
};

// The name and the namespace part may differ: MDFeConsultaProtocolo answers under MDFeConsulta. A
// row with two versions yields two table keys with the same address, so the path does not show
// which one the client chose.
constexpr ServicoMDFe kServicos[] = {
    {"MDFeStatusServico", "1.00 3.00", "MDFeStatusServico", "mdfeStatusServicoMDFResult"},
    {"MDFeRecepcaoSinc", "3.00", "MDFeRecepcaoSinc", "mdfeRecepcaoResult"},
    {"MDFeRecepcao", "1.00 3.00", "MDFeRecepcao", "mdfeRecepcaoLoteResult"},
    {"MDFeRetRecepcao", "1.00 3.00", "MDFeRetRecepcao", "mdfeRetRecepcaoResult"},
    {"MDFeConsultaProtocolo", "1.00 3.00", "MDFeConsulta", "mdfeConsultaMDFResult"},
    {"RecepcaoEvento", "1.00 3.00", "MDFeRecepcaoEvento", "mdfeRecepcaoEventoResult"},
    {"MDFeConsNaoEnc", "1.00 3.00", "MDFeConsNaoEnc", "mdfeConsNaoEncResult"},
    {"MDFeDistDFeInt", "1.00", "MDFeDistribuicaoDFe", "mdfeDistDFeInteresseResult"},
};

// Returns the whole unpacked message or nothing. Empty input also gives an empty result, since
// inflate has nothing to work on and reports an error code.
QByteArray gunzip(const QByteArray& dados)
{
    z_stream z{};
    // The extra 16 selects the gzip format; without it zlib would look for its own header.
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK)
        return {};
    QByteArray saida;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dados.constData()));
    z.avail_in = uInt(dados.size());
    char bloco[16384];
    int r = Z_OK;
    do {
        z.next_out = reinterpret_cast<Bytef*>(bloco);
        z.avail_out = sizeof bloco;
        r = inflate(&z, Z_NO_FLUSH);
        // Any code other than "more to come" or "finished" ends the work, including the one zlib
        // gives when the input stops short.
        if (r != Z_OK && r != Z_STREAM_END)
            break;
        saida.append(bloco, qsizetype(sizeof bloco - z.avail_out));
    } while (r != Z_STREAM_END);
    inflateEnd(&z);
    // Bytes gathered before a failure are thrown away, so a broken message shows up as an empty
    // corpo and not as a shortened one.
    return r == Z_STREAM_END ? saida : QByteArray();
}

// Passing a null parent through lets atender look for Header and mdfeCabecMsg in one expression,
// even when the request has no header.
XmlNode filhoPorNome(const XmlNode& pai, const QString& nome)
{
    return pai.isNull() ? XmlNode() : pai.childByLocalName(nome);
}

// Returns the first captured group, so the pattern must contain one. It serves where valor() does
// not reach, such as the Id attribute. No match gives an empty string.
QString primeiro(const QString& texto, const QString& padrao)
{
    const QRegularExpressionMatch m = QRegularExpression(padrao).match(texto);
    return m.hasMatch() ? m.captured(1) : QString();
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

// The pointer refers to the constant table and stays valid for the whole run. An unknown name
// gives null, which the caller has to handle.
const ServicoMDFe* servicoDe(const QString& nome)
{
    for (const ServicoMDFe& s : kServicos)
        if (nome.compare(QString::fromLatin1(s.nome), Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

} // namespace

// The server's callback holds this object's address, so the object must stay where it is while the
// server is answering.
FakeSefazMDFe::FakeSefazMDFe()
    : m_servidor(fiscal::testing::pki().servidor.certificate, fiscal::testing::pki().servidor.key, true)
{
    m_servidor.setResponder([this](const RecordedRequest& req) { return atender(req); });
}

// The authoriser is fixed as SVRS here. atender takes the service from the fourth part of the path
// and does not look at the third.
QString FakeSefazMDFe::url(const QString& servico) const
{
    return m_servidor.url(QStringLiteral("/ws/MDFe/SVRS/") + servico);
}

// For each environment there are 27 state sections that hold nothing but a reference, and one SVRS
// section with the real entries. The states thus share one set of addresses, and a new service
// needs a row in kServicos only.
QStringList FakeSefazMDFe::tabelaServicos() const
{
    QStringList linhas;
    static const char* ufs[] = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
                                "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RS", "RR", "SC", "SE", "SP", "TO"};
    for (const char* amb : {"H", "P"}) {
        const QString a = QString::fromLatin1(amb);
        // Usar names the section to read instead, so MDFe_SP_H leads to MDFe_SVRS_H. The
        // environment letter has to match on both sides.
        for (const char* uf : ufs)
            linhas << QStringLiteral("[MDFe_%1_%2]").arg(QString::fromLatin1(uf), a)
                   << QStringLiteral("Usar=MDFe_SVRS_%1").arg(a);
        linhas << QStringLiteral("[MDFe_SVRS_%1]").arg(a);
        // The list of versions is split at single spaces. MDFeRecepcao gives the keys
        // MDFeRecepcao_1.00 and MDFeRecepcao_3.00; the eight services make 14 keys per
        // environment.
        for (const ServicoMDFe& s : kServicos)
            for (const QString& v : QString::fromLatin1(s.versoes).split(QLatin1Char(' ')))
                linhas << QStringLiteral("%1_%2=%3").arg(QString::fromLatin1(s.nome), v, url(QString::fromLatin1(s.nome)));
        // These two addresses are on another host and are never served by this object; they are
        // fixed so that texts built from them can be compared.
        linhas << QStringLiteral("URL-QRCode=https://dfe-portal.svrs.local/mdfe/qrCode")
               << QStringLiteral("URL-ConsultaMDFe=https://dfe-portal.svrs.local/MDFe/consulta");
    }
    return linhas;
}

// The addresses in the table belong to this object's server, so keep this object alive for as long
// as dfe sends requests. The table must be in Params before CarregarIniParams is called.
void FakeSefazMDFe::configurar(TZUDaDFe& dfe) const
{
    TConfiguracoes& c = dfe.Configuracoes();
    c.Geral().setSSLLib(TSSLLib::libOpenSSL);
    c.Certificados().setDadosPFX(fiscal::testing::pki().pfx);
    c.Certificados().setSenha(fiscal::testing::TransportePki::kSenha);
    c.WebServices().setTimeOut(5000);
    c.WebServices().Params = tabelaServicos();
    dfe.SSL().ArquivoCA = fiscal::testing::pki().caFile;
    dfe.CarregarIniParams(false);
}

// The text is copied into the script, so the caller's string may be gone by the time the request
// comes.
void FakeSefazMDFe::responder(const QString& servico, const QString& resposta, int atraso)
{
    responder(servico, [resposta](const PedidoSefaz&) { return resposta; }, atraso);
}

// The delay is queued together with its script, so it applies to that one answer and not to the
// service.
void FakeSefazMDFe::responder(const QString& servico, Roteiro roteiro, int atraso)
{
    std::lock_guard lock(m_mutex);
    m_roteiros[servico.toLower()].push_back({std::move(roteiro), atraso});
}

// Gives a snapshot that later requests do not change. Names are compared without regard to case;
// an empty name selects everything.
QList<PedidoSefaz> FakeSefazMDFe::pedidos(const QString& servico) const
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

// Handles one request in three stages: read it, take what is planned for it under the lock, then
// run the script and answer with the lock released.
ScriptedReply FakeSefazMDFe::atender(const RecordedRequest& req)
{
    PedidoSefaz p;
    const QStringList partes = QString::fromUtf8(req.path).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // /ws/MDFe/<authoriser>/<service>
    p.modelo = partes.value(1);
    p.servico = partes.value(3);
    p.soapAction = req.header("SOAPAction");
    p.envelope = req.body;
    p.certificadoCliente = req.clientCertificateDer;
    try {
        const XmlDocument doc = XmlDocument::parse(req.body);
        const XmlNode cabecalho =
            filhoPorNome(filhoPorNome(doc.root(), QStringLiteral("Header")), QStringLiteral("mdfeCabecMsg"));
        if (!cabecalho.isNull())
            p.cUFCabecalho = filhoPorNome(cabecalho, QStringLiteral("cUF")).text();
        const XmlNode corpo = filhoPorNome(doc.root(), QStringLiteral("Body"));
        const QList<XmlNode> filhos = corpo.isNull() ? QList<XmlNode>() : corpo.childElements();
        if (!filhos.isEmpty()) {
            p.elementoCorpo = filhos.first().localName();
            // The form of the content is told by its shape, not by the element's name: child
            // elements mean plain XML, none means compressed text. An empty body element takes the
            // compressed path too and ends as an empty corpo.
            const QList<XmlNode> conteudo = filhos.first().childElements();
            // The reception's manifest travels compressed and in Base64, as text of the body element.
            if (conteudo.isEmpty())
                p.corpo = QString::fromUtf8(gunzip(QByteArray::fromBase64(filhos.first().text().trimmed().toLatin1())));
            for (const XmlNode& n : conteudo)
                p.corpo += QString::fromUtf8(XmlDocument::elementToXml(n));
        }
    } catch (const std::exception&) {
        // kept as received; the test sees an empty body
    }

    Passo passo;
    bool perde = false;
    {
        // Recording, taking the script and taking the loss happen in one locked step, so parallel
        // requests cannot mix up their plans.
        std::lock_guard lock(m_mutex);
        m_pedidos << p;
        auto it = m_roteiros.find(p.servico.toLower());
        if (it != m_roteiros.end() && !it->empty()) {
            passo = std::move(it->front());
            it->pop_front();
        }
        // A queued script has priority over the books, so a test can force a single answer while
        // memory is on. The lambda is only created here: daMemoria locks m_mutex, and calling it
        // at this point would block.
        if (!passo.roteiro && m_memoria)
            passo.roteiro = [this](const PedidoSefaz& pedido) { return daMemoria(pedido); };
        // The planned loss also replaces the delay queued with the script. It is used up by this
        // request even if the request then ends in HTTP 500 for want of a script.
        auto perda = m_perdas.find(p.servico.toLower());
        if (perda != m_perdas.end() && !perda->empty()) {
            perde = true;
            passo.atraso = perda->front();
            perda->pop_front();
        }
    }
    if (!passo.roteiro)
        return {500, QByteArray("sem resposta roteirizada para ") + p.servico.toUtf8(), {}, 0, false};
    // The script runs for its effect on the books: a manifest whose answer was lost is still
    // stored, and sending it again brings cStat 204. Without a positive delay the connection gets
    // no answer; with one, a body that is no SOAP reply is sent after the delay.
    if (perde) {
        // The authority acts; its answer never reaches the client.
        (void)passo.roteiro(p);
        if (passo.atraso <= 0)
            return {200, {}, {}, 0, true};
        return {200, QByteArray("<resposta tardia/>"), {}, passo.atraso, false};
    }
    // An unknown service can still be scripted; it gets the general wrapper mdfeResult and a
    // namespace that ends after /wsdl/.
    const ServicoMDFe* s = servicoDe(p.servico);
    const QByteArray resultado = s ? QByteArray(s->resultado) : QByteArray("mdfeResult");
    const QByteArray wsdl = QByteArray(kNs) + "/wsdl/" + (s ? QByteArray(s->wsdl) : QByteArray());
    // The text from the script is inserted as it is and must be well-formed. An empty text gives
    // an empty result element, still with HTTP 200.
    const QByteArray envelope =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">"
        "<soap:Body><" + resultado + " xmlns=\"" + wsdl + "\">" + passo.roteiro(p).toUtf8() + "</" + resultado
        + "></soap:Body></soap:Envelope>";
    return {200, envelope, {{"Content-Type", "application/soap+xml; charset=utf-8"}}, passo.atraso, false};
}

// ---- reply pieces

QString FakeSefazMDFe::retConsStatServMDFe(int cStat, const QString& xMotivo, int tMed)
{
    // State code and reception time are constants, so a test can compare the whole reply; only
    // status, reason and tMed vary.
    return QStringLiteral("<retConsStatServMDFe xmlns=\"%1\" versao=\"3.00\"><tpAmb>2</tpAmb>"
                          "<verAplic>RS20240101</verAplic><cStat>%2</cStat><xMotivo>%3</xMotivo><cUF>43</cUF>"
                          "<dhRecbto>2026-03-15T10:30:00-03:00</dhRecbto><tMed>%4</tMed></retConsStatServMDFe>")
        .arg(QString::fromLatin1(kNs))
        .arg(cStat)
        .arg(xMotivo)
        .arg(tMed);
}

// nProt is passed twice, once for the Id and once for its element. Unlike the NF-e protocol, nProt
// and digVal are written even when empty.
QString FakeSefazMDFe::protMDFe(const QString& chave, int cStat, const QString& xMotivo, const QString& nProt,
                                const QString& digVal)
{
    return QStringLiteral("<protMDFe versao=\"3.00\"><infProt Id=\"ID%1\"><tpAmb>2</tpAmb>"
                          "<verAplic>RS20240101</verAplic><chMDFe>%2</chMDFe>"
                          "<dhRecbto>2026-03-15T10:31:00-03:00</dhRecbto><nProt>%3</nProt><digVal>%4</digVal>"
                          "<cStat>%5</cStat><xMotivo>%6</xMotivo></infProt></protMDFe>")
        .arg(nProt, chave, nProt, digVal)
        .arg(cStat)
        .arg(xMotivo);
}

// protocolo is a protMDFe piece for an accepted manifest and stays empty for a rejection.
QString FakeSefazMDFe::retMDFe(int cStat, const QString& xMotivo, const QString& protocolo)
{
    return QStringLiteral("<retMDFe xmlns=\"%1\" versao=\"3.00\"><tpAmb>2</tpAmb><cUF>43</cUF>"
                          "<verAplic>RS20240101</verAplic><cStat>%2</cStat><xMotivo>%3</xMotivo>%4</retMDFe>")
        .arg(QString::fromLatin1(kNs))
        .arg(cStat)
        .arg(xMotivo, protocolo);
}

// The reply has no key field of its own: the key appears only inside the protocol and the events
// passed in.
QString FakeSefazMDFe::retConsSitMDFe(const QString& chave, int cStat, const QString& xMotivo,
                                      const QString& protocolo, const QString& eventos)
{
    Q_UNUSED(chave);
    return QStringLiteral("<retConsSitMDFe xmlns=\"%1\" versao=\"3.00\"><tpAmb>2</tpAmb>"
                          "<verAplic>RS20240101</verAplic><cStat>%2</cStat><xMotivo>%3</xMotivo><cUF>43</cUF>"
                          "%4%5</retConsSitMDFe>")
        .arg(QString::fromLatin1(kNs))
        .arg(cStat)
        .arg(xMotivo, protocolo, eventos);
}

namespace {

// The result block shared by an immediate event answer and by the stored copy of an event, so both
// show the same data. cOrgao is taken from the key, whose first two digits are the state code.
QString infEventoResultado(const QString& chave, const QString& tpEvento, int nSeqEvento, int cStat,
                           const QString& xMotivo, const QString& nProt)
{
    return QStringLiteral("<infEvento Id=\"ID%1\"><tpAmb>2</tpAmb><verAplic>RS20240101</verAplic><cOrgao>%2</cOrgao>"
                          "<cStat>%3</cStat><xMotivo>%4</xMotivo><chMDFe>%5</chMDFe><tpEvento>%6</tpEvento>"
                          "<xEvento>Evento</xEvento><nSeqEvento>%7</nSeqEvento>"
                          "<dhRegEvento>2026-03-16T09:00:00-03:00</dhRegEvento><nProt>%8</nProt></infEvento>")
        .arg(nProt, chave.left(2))
        .arg(cStat)
        .arg(xMotivo, chave, tpEvento)
        .arg(nSeqEvento)
        .arg(nProt);
}

} // namespace

// Stands directly in the SOAP result, so it declares the namespace itself; the same element inside
// procEventoMDFe inherits it.
QString FakeSefazMDFe::retEventoMDFe(const QString& chave, const QString& tpEvento, int nSeqEvento, int cStat,
                                     const QString& xMotivo, const QString& nProt)
{
    return QStringLiteral("<retEventoMDFe xmlns=\"%1\" versao=\"3.00\">").arg(QString::fromLatin1(kNs))
           + infEventoResultado(chave, tpEvento, nSeqEvento, cStat, xMotivo, nProt) + QStringLiteral("</retEventoMDFe>");
}

// detEvento is the inner content only, since the wrapper with its versaoEvento is added here.
// daMemoria stores exactly that inner part.
QString FakeSefazMDFe::procEventoMDFe(const QString& chave, const QString& tpEvento, int nSeqEvento, int cStat,
                                      const QString& xMotivo, const QString& nProt, const QString& detEvento)
{
    // Two digits for the Id only: sequence 1 is written 01 there and 1 in nSeqEvento.
    const QString seq = QStringLiteral("%1").arg(nSeqEvento, 2, 10, QLatin1Char('0'));
    return QStringLiteral("<procEventoMDFe versao=\"3.00\"><eventoMDFe versao=\"3.00\"><infEvento Id=\"ID%1%2%3\">"
                          "<cOrgao>%4</cOrgao><tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ><chMDFe>%2</chMDFe>"
                          "<dhEvento>2026-03-16T08:59:00-03:00</dhEvento><tpEvento>%1</tpEvento>"
                          "<nSeqEvento>%5</nSeqEvento><detEvento versaoEvento=\"3.00\">%6</detEvento></infEvento>")
               .arg(tpEvento, chave, seq, chave.left(2))
               .arg(nSeqEvento)
               .arg(detEvento)
           + assinaturaFicticia() + QStringLiteral("</eventoMDFe><retEventoMDFe versao=\"3.00\">")
           + infEventoResultado(chave, tpEvento, nSeqEvento, cStat, xMotivo, nProt)
           + QStringLiteral("</retEventoMDFe></procEventoMDFe>");
}

// Each pair is an access key and its protocol, written in the order given. With no pairs the reply
// carries just the status.
QString FakeSefazMDFe::retConsMDFeNaoEnc(int cStat, const QString& xMotivo,
                                         const QList<std::pair<QString, QString>>& abertos)
{
    QString itens;
    for (const auto& [chave, nProt] : abertos)
        itens += QStringLiteral("<infMDFe><chMDFe>%1</chMDFe><nProt>%2</nProt></infMDFe>").arg(chave, nProt);
    return QStringLiteral("<retConsMDFeNaoEnc xmlns=\"%1\" versao=\"3.00\"><tpAmb>2</tpAmb>"
                          "<verAplic>RS20240101</verAplic><cStat>%2</cStat><xMotivo>%3</xMotivo><cUF>43</cUF>%4"
                          "</retConsMDFeNaoEnc>")
        .arg(QString::fromLatin1(kNs))
        .arg(cStat)
        .arg(xMotivo, itens);
}

// ---- the authority's books

void FakeSefazMDFe::usarMemoria()
{
    // From here on, requests without a queued script are answered from the books. Manifests
    // answered earlier by scripts are not in them.
    std::lock_guard lock(m_mutex);
    m_memoria = true;
}

// Losses queue up per service and apply one by one to its next requests. Zero or less drops the
// answer; a positive value sends a useless one that much later.
void FakeSefazMDFe::perderResposta(const QString& servico, int atraso)
{
    std::lock_guard lock(m_mutex);
    m_perdas[servico.toLower()].push_back(atraso);
}

// Digits 25 to 33 of the key, counted from 0, are the manifest's number, so 000000123 there
// matches 123. Several keys can come back, for instance when the same number was used in two
// series.
QStringList FakeSefazMDFe::chavesDoNumero(int nMDF) const
{
    std::lock_guard lock(m_mutex);
    QStringList r;
    for (const Guardado& g : m_guardados)
        if (g.chave.mid(25, 9).toInt() == nMDF)
            r << g.chave;
    return r;
}

int FakeSefazMDFe::situacao(const QString& chave) const
{
    std::lock_guard lock(m_mutex);
    for (const Guardado& g : m_guardados)
        if (g.chave == chave)
            return g.situacao;
    // The same code that the consultation gives for a key not in the books, so a test can compare
    // both.
    return 217;
}

// Ten fixed digits and a five-digit counter: with the counter at 1 the result is 958260000000001.
// It does not lock, so the caller must hold m_mutex; documents and events draw from the same
// counter.
QString FakeSefazMDFe::protocoloNovo()
{
    return QStringLiteral("9582600000%1").arg(++m_protocolos, 5, 10, QLatin1Char('0'));
}

// Answers as an authority that remembers earlier requests. The lock is held throughout, so
// checking for a duplicate and storing the new entry cannot be split by another request. Do not
// call situacao, chavesDoNumero or pedidos from here: they take the same lock.
QString FakeSefazMDFe::daMemoria(const PedidoSefaz& p)
{
    std::lock_guard lock(m_mutex);
    const QString servico = p.servico.toLower();
    // The pointer leads into m_guardados, so it must not be used after something is appended to
    // that list.
    const auto guardado = [this](const QString& chave) -> Guardado* {
        for (Guardado& g : m_guardados)
            if (g.chave == chave)
                return &g;
        return nullptr;
    };
    const auto dhAut = QStringLiteral("[dhAut: 2026-03-15T10:31:00-03:00]");
    // The same key is tested first and gives 204 with the stored protocol. Then digits 6 to 33 are
    // compared: issuer (14), model (2), series (3) and number (9). State, year and month, and the
    // last ten digits are left out, so a manifest rebuilt with another random code gives 539,
    // quoting the key already stored.
    if (servico == QLatin1String("mdferecepcaosinc")) {
        const QString chave = primeiro(p.corpo, QStringLiteral("Id=\"MDFe(\\d{44})\""));
        const QString digest = primeiro(p.corpo, QStringLiteral("<DigestValue>([^<]*)</DigestValue>"));
        if (const Guardado* g = guardado(chave))
            return retMDFe(204, QStringLiteral("Rejeição: Duplicidade de MDF-e [nProt:%1]").arg(g->nProt) + dhAut);
        // The same issuer, model, series and number under another key.
        for (const Guardado& g : std::as_const(m_guardados))
            if (g.chave.mid(6, 28) == chave.mid(6, 28))
                return retMDFe(539, QStringLiteral("Rejeição: Duplicidade de MDF-e, com diferença na Chave de Acesso"
                                                   " [chMDFe: %1][nProt:%2]")
                                            .arg(g.chave, g.nProt)
                                        + dhAut);
        // Reached only when neither the key nor the number is taken, so a number of one issuer and
        // series is stored once.
        Guardado g;
        g.chave = chave;
        g.nProt = protocoloNovo();
        g.digVal = digest;
        m_guardados << g;
        // The protocol returns the digest that came in the request, so the client can match it
        // with the document it signed.
        return retMDFe(100, QStringLiteral("Autorizado o uso do MDF-e"),
                       protMDFe(chave, 100, QStringLiteral("Autorizado o uso do MDF-e"), g.nProt, digest));
    }
    // The reply's status is the present situation, while the protocol inside keeps 100, the
    // original authorisation. A closed manifest therefore shows 132 outside and 100 inside.
    if (servico == QLatin1String("mdfeconsultaprotocolo")) {
        const QString chave = p.valor(QStringLiteral("chMDFe"));
        const Guardado* g = guardado(chave);
        if (!g)
            return retConsSitMDFe(chave, 217, QStringLiteral("Rejeição: MDF-e não consta na base de dados da SEFAZ"));
        QString eventos;
        // Events are replayed in the order of registration, each with its own protocol number and
        // the detail kept from the request.
        for (const EventoGuardado& e : g->eventos)
            eventos += procEventoMDFe(chave, e.tpEvento, e.nSeqEvento, 135, QStringLiteral("Evento registrado e vinculado a MDF-e"),
                                      e.nProt, e.detEvento);
        const QString motivo = g->situacao == 132   ? QStringLiteral("Encerramento de MDF-e homologado")
                               : g->situacao == 101 ? QStringLiteral("Cancelamento de MDF-e homologado")
                                                    : QStringLiteral("Autorizado o uso do MDF-e");
        return retConsSitMDFe(chave, g->situacao, motivo,
                              protMDFe(chave, 100, QStringLiteral("Autorizado o uso do MDF-e"), g->nProt, g->digVal), eventos);
    }
    // The order of the checks matters. A repeated event is recognised before the situation is
    // looked at, so sending a registered closing again gives 631 with its protocol number, not
    // 609. Only a new event on a cancelled or closed manifest reaches 218 or 609.
    if (servico == QLatin1String("recepcaoevento")) {
        const QString chave = p.valor(QStringLiteral("chMDFe"));
        const QString tipo = p.valor(QStringLiteral("tpEvento"));
        const int seq = p.valor(QStringLiteral("nSeqEvento")).toInt();
        Guardado* g = guardado(chave);
        if (!g)
            return retEventoMDFe(chave, tipo, seq, 217, QStringLiteral("Rejeição: MDF-e não consta na base de dados da SEFAZ"), {});
        // An event is identified by type and sequence together; the same type with another
        // sequence is a new event.
        for (const EventoGuardado& e : std::as_const(g->eventos))
            if (e.tpEvento == tipo && e.nSeqEvento == seq)
                return retEventoMDFe(chave, tipo, seq, 631,
                                     QStringLiteral("Rejeição: Duplicidade de evento [nProt:%1]").arg(e.nProt) + dhAut, {});
        if (g->situacao == 101)
            return retEventoMDFe(chave, tipo, seq, 218, QStringLiteral("Rejeição: MDF-e já cancelado"), {});
        if (g->situacao == 132)
            return retEventoMDFe(chave, tipo, seq, 609, QStringLiteral("Rejeição: MDF-e já encerrado"), {});
        EventoGuardado e;
        e.tpEvento = tipo;
        e.nSeqEvento = seq;
        e.nProt = protocoloNovo();
        // Cuts out what lies between the opening and closing detEvento tags, skipping attributes
        // by looking for the first ">". In <detEvento a="1">x</detEvento> that ">" is at 16 and
        // the closing tag at 18, so one character from 17 is kept. If either tag is absent the
        // detail stays empty.
        const qsizetype de = p.corpo.indexOf(QLatin1String("<detEvento"));
        const qsizetype inicio = de < 0 ? -1 : p.corpo.indexOf(QLatin1Char('>'), de);
        const qsizetype fim = p.corpo.indexOf(QLatin1String("</detEvento>"));
        if (inicio >= 0 && fim > inicio)
            e.detEvento = p.corpo.mid(inicio + 1, fim - inicio - 1);
        g->eventos << e;
        // Type 110112 closes the manifest and 110111 cancels it. Other types are stored as events
        // and leave the situation as it was, so further events are still accepted.
        if (tipo == QLatin1String("110112"))
            g->situacao = 132;
        else if (tipo == QLatin1String("110111"))
            g->situacao = 101;
        return retEventoMDFe(chave, tipo, seq, 135, QStringLiteral("Evento registrado e vinculado a MDF-e"), e.nProt);
    }
    // Lists the manifests still at 100 whose key carries the requested CNPJ in digits 6 to 19.
    // Closing or cancelling a manifest takes it off this list.
    if (servico == QLatin1String("mdfeconsnaoenc")) {
        const QString cnpj = p.valor(QStringLiteral("CNPJ"));
        QList<std::pair<QString, QString>> abertos;
        for (const Guardado& g : std::as_const(m_guardados))
            if (g.situacao == 100 && g.chave.mid(6, 14) == cnpj)
                abertos << std::pair {g.chave, g.nProt};
        // The status depends on the result: 111 with the list, 112 when nothing is open.
        return abertos.isEmpty()
                   ? retConsMDFeNaoEnc(112, QStringLiteral("Consulta não encerrados não localizou MDF-e nessa situação"))
                   : retConsMDFeNaoEnc(111, QStringLiteral("Consulta não encerrados localizou MDF-e nessa situação"), abertos);
    }
    // Services without books, such as the status service, get an empty result element; queue a
    // script for them even when memory is on.
    return {};
}

// Accepts any manifest with the given protocol, taking key and digest from the request. Nothing is
// stored, so situacao does not know the manifest afterwards.
FakeSefazMDFe::Roteiro FakeSefazMDFe::autorizar(const QString& nProt)
{
    return [nProt](const PedidoSefaz& p) {
        const QString chave = primeiro(p.corpo, QStringLiteral("Id=\"MDFe(\\d{44})\""));
        const QString digest = primeiro(p.corpo, QStringLiteral("<DigestValue>([^<]*)</DigestValue>"));
        return retMDFe(100, QStringLiteral("Autorizado o uso do MDF-e"),
                       protMDFe(chave, 100, QStringLiteral("Autorizado o uso do MDF-e"), nProt, digest));
    };
}

// Code and reason are captured by value because the script outlives this call. The answer has no
// protocol, as a refused manifest has none.
FakeSefazMDFe::Roteiro FakeSefazMDFe::rejeitarManifesto(int cStat, const QString& xMotivo)
{
    return [cStat, xMotivo](const PedidoSefaz&) { return retMDFe(cStat, xMotivo); };
}

// Echoes key, type and sequence from the request, so one script suits any event. It does no
// duplicate check; the code and protocol are those given here.
FakeSefazMDFe::Roteiro FakeSefazMDFe::registrarEvento(const QString& nProt, int cStat, const QString& xMotivo)
{
    return [nProt, cStat, xMotivo](const PedidoSefaz& p) {
        return retEventoMDFe(p.valor(QStringLiteral("chMDFe")), p.valor(QStringLiteral("tpEvento")),
                             p.valor(QStringLiteral("nSeqEvento")).toInt(), cStat, xMotivo, nProt);
    };
}

} // namespace kiv::fiscal::nfe::testing
