/*
 * Runs a local TLS server that plays a city's NFS-e web services, handing out replies a test has
 * queued and keeping the requests it got. A test queues replies per service name, writes a table
 * whose addresses lead here and applies it to the component with configurar(). Each request then
 * reaches atender(), which parses and records it, takes the oldest reply queued for its service,
 * or else asks the fallback handler, and answers 500 if neither has one. Queues, fallback and
 * record share one mutex, since tests fill and read them while requests are being served.
 */
#include "fiscal/nfse/testing/FakeServidorMunicipal.h"

#include "fiscal/base/tests/TransporteTestPki.h"
#include "fiscal/base/DFeUtil.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/TZUDaNFSeProviderPadraoNacional.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <QRegularExpression>

namespace kiv::fiscal::nfse::testing {

namespace net = platform::net::testing;

namespace {

// Each name is both a key in the tables and the path of its address, so it is also the name to
// queue a reply under.
constexpr const char* kServicos[] = {
    "Recepcionar",       "ConsultarSituacao", "ConsultarLote",          "ConsultarNFSeRps",
    "ConsultarNFSe",     "ConsultarLinkNFSe", "CancelarNFSe",           "GerarNFSe",
    "RecepcionarSincrono", "SubstituirNFSe",  "AbrirSessao",            "FecharSessao",
    "GerarToken",        "EnviarEvento",      "ConsultarEvento",        "ConsultarDFe",
    "ConsultarParam",    "ObterDANFSE",       "ConsultarNFSePorChave",  "ConsultarNFSePorFaixa",
    "ConsultarNFSeServicoPrestado", "ConsultarNFSeServicoTomado", "TesteEnvio", "ConsultarSeqRps"};

// An attribute that is absent and one that is empty both come back as an empty array.
QByteArray valorDe(const QByteArray& cabecalhos, const char* chave)
{
    const QRegularExpression re(QStringLiteral("%1=\"([^\"]*)\"").arg(QLatin1String(chave)));
    const auto m = re.match(QString::fromUtf8(cabecalhos));
    return m.hasMatch() ? m.captured(1).toUtf8() : QByteArray();
}

// The Body's content as sent, for any prefix.
QString conteudoDoBody(const QString& envelope)
{
    static const QRegularExpression abre(QStringLiteral("<([A-Za-z_][\\w.\\-]*:)?Body(\\s[^>]*)?>"));
    const auto m = abre.match(envelope);
    if (!m.hasMatch())
        return envelope;
    // The closing tag is built from the captured prefix, colon included, or from no prefix at all.
    // The last occurrence is taken, so an equal closing tag inside the payload does not cut it
    // short.
    const QString fecha = QStringLiteral("</") + m.captured(1) + QStringLiteral("Body>");
    const qsizetype fim = envelope.lastIndexOf(fecha);
    const qsizetype inicio = m.capturedEnd();
    // Without a closing tag lastIndexOf gives -1, which is below inicio, and everything after the
    // opening tag is returned.
    return fim < inicio ? envelope.mid(inicio) : envelope.mid(inicio, fim - inicio);
}

// Splits a body at its boundary lines. With boundary X the delimiter is "--X" and the end is
// "--X--"; text before the first delimiter is skipped, and a part with no delimiter after it is
// dropped. A content type without a boundary gives an empty list.
QList<ParteMultipart> partesDe(const QByteArray& contentType, const QByteArray& corpo)
{
    QList<ParteMultipart> partes;
    const QRegularExpression re(QStringLiteral("boundary=\"?([^\";]+)\"?"));
    const auto m = re.match(QString::fromLatin1(contentType));
    if (!m.hasMatch())
        return partes;
    const QByteArray limite = "--" + m.captured(1).toLatin1();
    qsizetype pos = corpo.indexOf(limite);
    while (pos >= 0) {
        pos += limite.size();
        if (corpo.mid(pos, 2) == "--")
            break;
        pos += 2; // CR LF after the boundary
        const qsizetype proximo = corpo.indexOf(limite, pos);
        if (proximo < 0)
            break;
        QByteArray parte = corpo.mid(pos, proximo - pos);
        // The line break before a delimiter belongs to the delimiter, so it is removed to leave
        // the content byte for byte as sent.
        if (parte.endsWith("\r\n"))
            parte.chop(2);
        // The first blank line parts headers from content, and the 4 skips its two CR LF pairs. A
        // part without one is kept as headers only.
        const qsizetype separa = parte.indexOf("\r\n\r\n");
        ParteMultipart p;
        p.cabecalhos = separa < 0 ? parte : parte.left(separa);
        p.conteudo = separa < 0 ? QByteArray() : parte.mid(separa + 4);
        partes.append(p);
        // The delimiter that closed this part also opens the next, so the search resumes on it,
        // not after it.
        pos = proximo;
    }
    return partes;
}

} // namespace

QByteArray ParteMultipart::nome() const { return valorDe(cabecalhos, "name"); }
QByteArray ParteMultipart::arquivo() const { return valorDe(cabecalhos, "filename"); }

// Names compare without regard to case, as HTTP requires; the first match wins and a missing
// header gives an empty array.
QByteArray PedidoMunicipal::cabecalho(const QByteArray& nome) const
{
    for (const auto& [n, v] : cabecalhos)
        if (n.compare(nome, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

FakeServidorMunicipal::FakeServidorMunicipal()
    : m_servidor(fiscal::testing::pki().servidor.certificate, fiscal::testing::pki().servidor.key)
{
    // The handler captures this, so the object must stay at the same address while m_servidor can
    // still call it.
    m_servidor.setResponder([this](const net::RecordedRequest& req) { return atender(req); });
}

QString FakeServidorMunicipal::url(const QString& servico) const { return m_servidor.url(QLatin1Char('/') + servico); }

void FakeServidorMunicipal::responder(const QString& servico, Transporte transporte, const QString& corpo, int status)
{
    responder(servico, transporte, [corpo](const PedidoMunicipal&) { return corpo; }, status);
}

// Replies are used once, in the order queued: after two calls for GerarNFSe, the first two
// requests get them and a third goes to the fallback handler.
void FakeServidorMunicipal::responder(const QString& servico, Transporte transporte, Roteiro roteiro, int status)
{
    std::lock_guard lock(m_mutex);
    Resposta r;
    r.transporte = transporte;
    r.roteiro = std::move(roteiro);
    r.status = status;
    m_respostas[servico].push_back(std::move(r));
}

void FakeServidorMunicipal::responderFalha(const QString& servico, Transporte transporte, const QString& codigo,
                                           const QString& texto, int status)
{
    std::lock_guard lock(m_mutex);
    Resposta r;
    r.transporte = transporte;
    // The fault is wrapped here, so cru must be set below or atender() would put it in a second
    // envelope.
    const QString falha = QString::fromUtf8(envelope(transporte, falhaSoap(transporte, codigo, texto)));
    r.roteiro = [falha](const PedidoMunicipal&) { return falha; };
    r.status = status;
    r.cru = true;
    m_respostas[servico].push_back(std::move(r));
}

// The drop takes a place in the service's queue like a reply, so it can be set between two normal
// answers.
void FakeServidorMunicipal::derrubar(const QString& servico)
{
    std::lock_guard lock(m_mutex);
    Resposta r;
    r.derrubar = true;
    m_respostas[servico].push_back(std::move(r));
}

void FakeServidorMunicipal::atenderSemRoteiro(Atendente atendente)
{
    std::lock_guard lock(m_mutex);
    m_atendente = std::move(atendente);
}

// Returns copies taken under the lock, so the caller can go through them while more requests
// arrive. An empty name gives the requests of all services, in order of arrival.
QList<PedidoMunicipal> FakeServidorMunicipal::pedidos(const QString& servico) const
{
    std::lock_guard lock(m_mutex);
    if (servico.isEmpty())
        return m_pedidos;
    QList<PedidoMunicipal> r;
    for (const PedidoMunicipal& p : m_pedidos)
        if (p.servico == servico)
            r.append(p);
    return r;
}

QString FakeServidorMunicipal::tabelaMunicipio(int codigoIbge, const QString& nome, const QString& uf,
                                               const QString& provedor, const QString& extra) const
{
    QString t = QStringLiteral("[%1]\nNome=%2\nUF=%3\nProvedor=%4\n").arg(codigoIbge).arg(nome, uf, provedor);
    for (const char* s : kServicos) {
        const QString servico = QString::fromLatin1(s);
        // Pro and Hom get the same address, so the component reaches this server in either
        // environment.
        t += QStringLiteral("Pro%1=%2\nHom%1=%2\n").arg(servico, url(servico));
    }
    // Must come before the provider's header below, so that the extra lines fall in the
    // municipality's section.
    if (!extra.isEmpty())
        t += extra + QLatin1Char('\n');
    return t + QStringLiteral("\n[%1]\n").arg(provedor);
}

QString FakeServidorMunicipal::documentoNacional(const QString& xml)
{
    return QString::fromLatin1(CompactarGzip(xml.toUtf8()).toBase64());
}

// Reverses documentoNacional() for one field of a JSON body; a body that is not a JSON object, or
// lacks the field, hands an empty string to the decoder.
QString FakeServidorMunicipal::lerDocumentoNacional(const QByteArray& corpoJson, const char* campo)
{
    const QJsonObject o = QJsonDocument::fromJson(corpoJson).object();
    return DecodificarDocumentoNacional(o.value(QLatin1String(campo)).toString());
}

QString FakeServidorMunicipal::tabelaNacional(int codigoIbge, const QString& nome, const QString& uf) const
{
    QString t = QStringLiteral("[%1]\nNome=%2\nUF=%3\nProvedor=PadraoNacional\nVersao=1.01\n\n[PadraoNacional]\nVersao=1.01\n")
                    .arg(codigoIbge)
                    .arg(nome, uf);
    // Unlike in tabelaMunicipio(), these lines follow the provider's header and so belong to its
    // section, not the municipality's.
    for (const char* s : kServicos) {
        const QString servico = QString::fromLatin1(s);
        t += QStringLiteral("Pro%1=%2\nHom%1=%2\n").arg(servico, url(servico));
    }
    return t;
}

// The client's PFX and the CA file come from the same test PKI as the server's certificate, which
// lets the two ends accept each other.
void FakeServidorMunicipal::configurar(TZUDaNFSeX& componente, const QString& tabela) const
{
    TConfiguracoesNFSe& c = componente.Configuracoes();
    c.Geral().setSSLLib(TSSLLib::libOpenSSL);
    c.Certificados().setDadosPFX(fiscal::testing::pki().pfx);
    c.Certificados().setSenha(fiscal::testing::TransportePki::kSenha);
    c.WebServices().setTimeOut(5000);
    QStringList linhas = tabela.split(QLatin1Char('\n'));
    c.WebServices().Params = linhas;
    componente.SSL().ArquivoCA = fiscal::testing::pki().caFile;
}

// The body goes in unescaped, so a SOAP reply must already be well-formed XML. The prefixes soap
// and env are used by falhaSoap() without being declared there; change them in both places.
QByteArray FakeServidorMunicipal::envelope(Transporte transporte, const QString& corpo)
{
    switch (transporte) {
    case Transporte::Soap11:
        return (QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
                               "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>")
                + corpo + QStringLiteral("</soap:Body></soap:Envelope>"))
            .toUtf8();
    case Transporte::Soap12:
        return (QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><env:Envelope "
                               "xmlns:env=\"http://www.w3.org/2003/05/soap-envelope\"><env:Body>")
                + corpo + QStringLiteral("</env:Body></env:Envelope>"))
            .toUtf8();
    case Transporte::Xml:
    case Transporte::Json: break;
    }
    return corpo.toUtf8();
}

QString FakeServidorMunicipal::falhaSoap(Transporte transporte, const QString& codigo, const QString& texto)
{
    if (transporte == Transporte::Soap12)
        return QStringLiteral("<env:Fault><env:Code><env:Value>") + codigo.toHtmlEscaped()
               + QStringLiteral("</env:Value></env:Code><env:Reason><env:Text xml:lang=\"pt\">") + texto.toHtmlEscaped()
               + QStringLiteral("</env:Text></env:Reason></env:Fault>");
    return QStringLiteral("<soap:Fault><faultcode>") + codigo.toHtmlEscaped() + QStringLiteral("</faultcode><faultstring>")
           + texto.toHtmlEscaped() + QStringLiteral("</faultstring></soap:Fault>");
}

net::ScriptedReply FakeServidorMunicipal::atender(const net::RecordedRequest& req)
{
    PedidoMunicipal p;
    // Drops the leading slash that url() adds: "/GerarNFSe?x=1" becomes service GerarNFSe and
    // query x=1. Further path segments stay in the name, and the queue lookup below needs an exact
    // match.
    p.servico = QString::fromUtf8(req.path).mid(1);
    const qsizetype q = p.servico.indexOf(QLatin1Char('?'));
    if (q >= 0) {
        p.consulta = p.servico.mid(q + 1);
        p.servico.truncate(q);
    }
    p.metodo = req.method;
    p.cabecalhos = req.headers;
    p.contentType = req.header("Content-Type");
    p.corpo = req.body;
    p.certificadoCliente = req.clientCertificateDer;
    p.soapAction = req.header("SOAPAction");
    // SOAP 1.2 sends the action as a parameter of Content-Type instead of a header of its own.
    if (p.soapAction.isEmpty()) {
        const QRegularExpression acao(QStringLiteral("action=\"([^\"]*)\""));
        const auto m = acao.match(QString::fromLatin1(p.contentType));
        if (m.hasMatch())
            p.soapAction = m.captured(1).toUtf8();
    }
    if (p.contentType.startsWith("multipart/"))
        p.partes = partesDe(p.contentType, p.corpo);
    const QString texto = QString::fromUtf8(p.corpo);
    p.mensagem = texto.contains(QLatin1String("Envelope")) ? conteudoDoBody(texto) : texto;

    Resposta r;
    bool roteirizada = false;
    Atendente atendente;
    {
        std::lock_guard lock(m_mutex);
        // Recorded before a reply is chosen, so requests that end in a drop or a 500 also show in
        // pedidos().
        m_pedidos.append(p);
        auto it = m_respostas.find(p.servico);
        if (it != m_respostas.end() && !it->empty()) {
            r = std::move(it->front());
            it->pop_front();
            roteirizada = true;
        }
        // Copied so that it runs after the lock is released, as the queued script does: either may
        // then call pedidos() or responder(), and a handler that waits does not block the test.
        atendente = m_atendente;
    }
    if (!roteirizada && atendente)
        if (std::optional<net::ScriptedReply> proprio = atendente(p))
            return *proprio;
    net::ScriptedReply resposta;
    if (!roteirizada) {
        resposta.status = 500;
        // Naming the service in the body tells which reply the test failed to queue.
        resposta.body = "sem resposta roteirizada para " + p.servico.toUtf8();
        return resposta;
    }
    // A drop has no script set, so it must return before r.roteiro is called.
    if (r.derrubar) {
        resposta.dropConnection = true;
        return resposta;
    }
    const QString corpo = r.roteiro(p);
    resposta.status = r.status;
    resposta.body = r.cru ? corpo.toUtf8() : envelope(r.transporte, corpo);
    switch (r.transporte) {
    case Transporte::Soap11: resposta.headers = {{"Content-Type", "text/xml; charset=utf-8"}}; break;
    case Transporte::Soap12: resposta.headers = {{"Content-Type", "application/soap+xml; charset=utf-8"}}; break;
    case Transporte::Xml: resposta.headers = {{"Content-Type", "text/xml; charset=utf-8"}}; break;
    case Transporte::Json: resposta.headers = {{"Content-Type", "application/json"}}; break;
    }
    return resposta;
}

} // namespace kiv::fiscal::nfse::testing
