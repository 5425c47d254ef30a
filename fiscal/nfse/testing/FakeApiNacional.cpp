/*
 * Plays the national NFS-e API in memory for a local municipal server, which hands it the requests
 * that have no scripted answer. atender picks up a planned failure or hold for the route, and
 * rotear then serves the request; a DPS goes on to emitir, which stores a note that later queries,
 * events and PDF requests look up. Notes, planned failures, refusals and the hold flags are shared
 * with the test's own calls and guarded by m_mutex. Failures and holds are planned before the
 * request they are meant for. Dates are fixed and notes are numbered in order, so the same
 * sequence of requests gives the same keys.
 */
#include "fiscal/nfse/testing/FakeApiNacional.h"

#include "fiscal/nfse/ListaServicos.h"
#include "fiscal/nfse/providers/TNFSeW_PadraoNacional.h"
#include "fiscal/nfse/providers/TZUDaNFSeProviderPadraoNacional.h"
#include "platform/xml/XmlDocument.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <chrono>

namespace kiv::fiscal::nfse::testing {

namespace net = platform::net::testing;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using platform::Decimal;

namespace {

const QString kNs = QStringLiteral("http://www.sped.fazenda.gov.br/nfse");
// Fixed because it goes into the access key made by chave().
const QDateTime kEmissao(QDate(2025, 3, 5), QTime(10, 0));
constexpr const char* kProcessamento = "2025-03-05T10:01:00-03:00";

QByteArray corpo(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

// The head every reply of the API carries.
QJsonObject cabecalho()
{
    return QJsonObject {{QStringLiteral("tipoAmbiente"), 2},
                        {QStringLiteral("versaoAplicativo"), QStringLiteral("SefinNacional_1.4.0")},
                        {QStringLiteral("dataHoraProcessamento"), QString::fromLatin1(kProcessamento)}};
}

// Builds a reply with the given status and a compact JSON body.
net::ScriptedReply json(int status, const QJsonObject& o)
{
    net::ScriptedReply r;
    r.status = status;
    r.body = corpo(o);
    r.headers = {{"Content-Type", "application/json"}};
    return r;
}

// What the API's gateway answers for a resource it does not hold.
net::ScriptedReply naoEncontrado()
{
    return json(404, QJsonObject {{QStringLiteral("type"), QStringLiteral("https://tools.ietf.org/html/rfc7231#section-6.5.4")},
                                  {QStringLiteral("title"), QStringLiteral("Not Found")},
                                  {QStringLiteral("status"), 404},
                                  {QStringLiteral("traceId"), QStringLiteral("00-0af7651916cd43dd8448eb211c80319c-00")}});
}

// Puts one error in the "erros" list after the common head. The "complemento" stays empty unless
// given; emitir uses it to tell the key of a note that already exists.
net::ScriptedReply erros(int status, const QString& codigo, const QString& descricao, const QString& complemento = {})
{
    QJsonObject o = cabecalho();
    o.insert(QStringLiteral("erros"),
             QJsonArray {QJsonObject {{QStringLiteral("mensagem"), QString()},
                                      {QStringLiteral("parametros"), QJsonArray()},
                                      {QStringLiteral("codigo"), codigo},
                                      {QStringLiteral("descricao"), descricao},
                                      {QStringLiteral("complemento"), complemento}}});
    return json(status, o);
}

// Escapes text before it is placed between tags; a name with an ampersand would otherwise make the
// note unreadable.
QString xml(const QString& t) { return t.toHtmlEscaped(); }

// The text of the element at the path of local names below `no`; empty when any step is missing.
QString texto(XmlNode no, std::initializer_list<const char*> caminho)
{
    for (const char* passo : caminho) {
        if (!no)
            return {};
        no = no.childByLocalName(QByteArrayView(passo));
    }
    return no ? no.text().trimmed() : QString();
}

// A missing element counts as zero, so sums need no special case. Where absence matters, as with
// pAliq, the caller reads the text first.
Decimal valor(const XmlNode& no, std::initializer_list<const char*> caminho)
{
    const QString t = texto(no, caminho);
    return t.isEmpty() ? Decimal() : Decimal::parse(t);
}

// Ties go to the even digit: 2.345 is written 2.34 and 2.355 is written 2.36.
QString doisDecimais(const Decimal& d) { return d.toFixed(2, QLatin1Char('.'), platform::RoundingMode::HalfEven); }

// An element written only when the DPS gave its value.
QString opcional(const char* nome, const QString& v)
{
    return v.isEmpty() ? QString() : QStringLiteral("<%1>%2</%1>").arg(QLatin1String(nome), xml(v));
}

// The state of a municipality is the first two digits of its code.
QString ufDoMunicipio(const QString& codigo)
{
    static constexpr std::pair<int, const char*> ufs[] = {
        {11, "RO"}, {12, "AC"}, {13, "AM"}, {14, "RR"}, {15, "PA"}, {16, "AP"}, {17, "TO"}, {21, "MA"}, {22, "PI"},
        {23, "CE"}, {24, "RN"}, {25, "PB"}, {26, "PE"}, {27, "AL"}, {28, "SE"}, {29, "BA"}, {31, "MG"}, {32, "ES"},
        {33, "RJ"}, {35, "SP"}, {41, "PR"}, {42, "SC"}, {43, "RS"}, {50, "MS"}, {51, "MT"}, {52, "GO"}, {53, "DF"}};
    // "3550308" gives 35 and so "SP". An empty or non-numeric code gives 0, which is not in the
    // table, and the result is empty.
    const int uf = codigo.left(2).toInt();
    for (const auto& [c, sigla] : ufs)
        if (c == uf)
            return QString::fromLatin1(sigla);
    return {};
}

// The DPS is placed inside the note, and an XML declaration is allowed just at the start of a
// document.
QString semDeclaracao(QString xml)
{
    xml.remove(QRegularExpression(QStringLiteral("^\\s*<\\?xml[^>]*\\?>")));
    return xml;
}

// The sequence appears in two forms: padded to three digits at the end of the event's Id, plain in
// nSeqEvento and nDFe. For code 101101 and sequence 1 the Id ends in "101101001". The request's Id
// has the key and the code, without a sequence.
QString eventoXml(const QString& chave, const QString& codigo, int seq)
{
    return QStringLiteral("<evento xmlns=\"%1\" versao=\"1.01\"><infEvento Id=\"EVT%2%3%4\"><verAplic>SefinNacional_1.4.0</verAplic>"
                          "<ambGer>2</ambGer><nSeqEvento>%5</nSeqEvento><dhProc>2025-03-06T09:00:00-03:00</dhProc>"
                          "<nDFe>%5</nDFe><pedRegEvento versao=\"1.01\"><infPedReg Id=\"PRE%2%3\"><tpAmb>2</tpAmb>"
                          "<chNFSe>%2</chNFSe></infPedReg></pedRegEvento></infEvento></evento>")
        .arg(kNs, chave, codigo)
        .arg(seq, 3, 10, QLatin1Char('0'))
        .arg(seq);
}

} // namespace

FakeApiNacional::FakeApiNacional(FakeServidorMunicipal& servidor) : m_servidor(servidor)
{
    // The handler captures this object, so the server must outlive it; the destructor takes the
    // handler out again.
    m_servidor.atenderSemRoteiro([this](const PedidoMunicipal& p) { return atender(p); });
}

FakeApiNacional::~FakeApiNacional()
{
    // A request still held in atender would wait out its 20 seconds, so it is released before the
    // handler is removed.
    soltar();
    m_servidor.atenderSemRoteiro({});
}

// Failures queue up per route and are used one per request, in the order given. rota has to be
// written as atender builds it, for example "POST /nfse", "GET /dps" or "POST /eventos".
void FakeApiNacional::falhar(const QString& rota, Falha falha)
{
    std::lock_guard l(m_mutex);
    m_falhas[rota].append(falha);
}

// Queued as well: one entry is spent by the next readable DPS, whatever its Id.
void FakeApiNacional::recusar(const QString& codigo, const QString& descricao)
{
    std::lock_guard l(m_mutex);
    m_recusas.append({codigo, descricao});
}

// Holds one request of the route. Both flags are reset so that an earlier arrival or release does
// not count for this one.
void FakeApiNacional::segurar(const QString& rota)
{
    std::lock_guard l(m_mutex);
    m_segurar = rota;
    m_chegou = m_solto = false;
}

// Returns when the held request has been processed but its reply not yet sent. After 20 seconds it
// returns anyway without saying so, and the caller checks the outcome by other means.
void FakeApiNacional::esperarChegada()
{
    std::unique_lock l(m_mutex);
    m_sinal.wait_for(l, std::chrono::seconds(20), [this] { return m_chegou; });
}

// m_solto remains true until the next segurar, so a release that comes before the wait is not
// lost.
void FakeApiNacional::soltar()
{
    std::lock_guard l(m_mutex);
    m_solto = true;
    m_sinal.notify_all();
}

void FakeApiNacional::semConvenio(int codigoMunicipio)
{
    std::lock_guard l(m_mutex);
    m_semConvenio.insert(codigoMunicipio);
}

void FakeApiNacional::municipio(int codigo, const QString& nome)
{
    std::lock_guard l(m_mutex);
    m_municipios.insert(codigo, nome);
}

// Depends on the number alone, since the other parts are constants. A test can therefore work out
// the key of the first note as chave(1) before it is issued.
QString FakeApiNacional::chave(int numero)
{
    return TNFSeW_PadraoNacional::GerarIdNFSe(QStringLiteral("3550308"), QStringLiteral("2"), QStringLiteral("11222333000181"),
                                              QString::number(numero), QStringLiteral("SP"), kEmissao, 88);
}

// Ids in the order the notes were made; refused and repeated DPS do not appear.
QStringList FakeApiNacional::dpsAutorizadas() const
{
    std::lock_guard l(m_mutex);
    QStringList r;
    for (const Nota& n : m_notas)
        r << n.idDps;
    return r;
}

// Counts the DPS that could be parsed, including the refused and the repeated ones. Requests
// failed before acting and unreadable documents do not count.
int FakeApiNacional::dpsRecebidas() const
{
    std::lock_guard l(m_mutex);
    return m_recebidas;
}

QString FakeApiNacional::chaveDaDps(const QString& idDps) const
{
    std::lock_guard l(m_mutex);
    for (const Nota& n : m_notas)
        if (n.idDps == idDps)
            return n.chave;
    return {};
}

QString FakeApiNacional::nfse(const QString& chave) const
{
    std::lock_guard l(m_mutex);
    for (const Nota& n : m_notas)
        if (n.chave == chave)
            return n.xml;
    return {};
}

// Adds the event as given, without checking the sequence, so a test can set up a note that already
// has events. An unknown key changes nothing.
void FakeApiNacional::registrarEvento(const QString& chave, const QString& codigo, int sequencia)
{
    std::lock_guard l(m_mutex);
    for (Nota& n : m_notas)
        if (n.chave == chave)
            n.eventos.append({codigo, sequencia});
}

std::optional<net::ScriptedReply> FakeApiNacional::atender(const PedidoMunicipal& p)
{
    // "<service>/<the API's path>": the service chooses nothing here, the path does.
    QStringList caminho = p.servico.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // With fewer than two segments there is no API path, and nullopt leaves the request to the
    // server.
    if (caminho.size() < 2)
        return std::nullopt;
    caminho.removeFirst();
    const QString metodo = QString::fromLatin1(p.metodo);
    // The route is the method and the first segment, whatever key follows. A POST to
    // nfse/KEY/eventos is named "POST /eventos", which lets a test fail an event without touching
    // the issue of notes.
    QString rota = metodo + QStringLiteral(" /") + caminho.first();
    if (caminho.first() == u"nfse" && caminho.size() >= 3 && caminho[2] == u"eventos")
        rota = metodo + QStringLiteral(" /eventos");
    // HEAD shares the failures planned for GET, so a test need not know which of the two the
    // client uses.
    if (metodo == u"HEAD")
        rota = QStringLiteral("GET /") + caminho.first();

    std::optional<Falha> falha;
    bool segura = false;
    {
        // The lock ends with this block because rotear and emitir take the same mutex themselves.
        std::lock_guard l(m_mutex);
        auto it = m_falhas.find(rota);
        if (it != m_falhas.end() && !it->isEmpty())
            falha = it->takeFirst();
        // The hold is spent by the first request that matches; later ones on the route pass
        // straight through.
        segura = m_segurar == rota;
        if (segura)
            m_segurar.clear();
    }
    net::ScriptedReply r;
    // The two failures without action return before rotear, so no note or event is stored.
    if (falha == Falha::DerrubarSemAgir) {
        r.dropConnection = true;
        return r;
    }
    if (falha == Falha::Erro503SemAgir)
        return erros(503, QStringLiteral("503"), QStringLiteral("Service Unavailable"));

    // From here on the request has taken effect, which is what sets the remaining failures apart:
    // the client loses the answer to something that was done.
    r = rotear(metodo, caminho, p);
    if (segura) {
        std::unique_lock l(m_mutex);
        m_chegou = true;
        m_sinal.notify_all();
        // The wait gives the mutex up, so the test can inspect the state or call soltar meanwhile.
        // After 20 seconds the reply goes out even without a release.
        m_sinal.wait_for(l, std::chrono::seconds(20), [this] { return m_solto; });
    }
    if (!falha)
        return r;
    switch (*falha) {
    case Falha::DerrubarDepoisDeAgir: r.dropConnection = true; break;
    // A full minute, meant to outlast a client's timeout.
    case Falha::AtrasarDepoisDeAgir: r.delayMs = 60000; break;
    case Falha::Erro503DepoisDeAgir: r = erros(503, QStringLiteral("503"), QStringLiteral("Service Unavailable")); break;
    case Falha::CortarCorpoDepoisDeAgir: r.cutBody = true; break;
    // Both have returned above; they are listed so that the switch names the whole set.
    case Falha::DerrubarSemAgir:
    case Falha::Erro503SemAgir: break;
    }
    return r;
}

// Falls back to the code for a municipality that municipio() did not register. It takes no lock:
// the caller, emitir through notaDaDps, already holds it.
QString FakeApiNacional::nomeMunicipio(const QString& codigo) const
{
    const QString nome = m_municipios.value(codigo.toInt());
    return nome.isEmpty() ? codigo : nome;
}

// The NFS-e the API makes of a DPS: its issuer, place, service and values are the DPS's (what the DPS does not
// carry, as the provider's name and address when the provider issues it, the API takes from its own register,
// which this one does not have: it is left out), the tax and the net value worked out as the API works them.
QString FakeApiNacional::notaDaDps(const XmlNode& inf, const QString& chave, int numero, const QString& dps) const
{
    const XmlNode prest = inf.childByLocalName(QByteArrayView("prest"));
    const XmlNode end = prest ? prest.childByLocalName(QByteArrayView("end")) : XmlNode();
    const QString cMunEmit = texto(end, {"endNac", "cMun"});
    // Stays empty unless the DPS gives a municipality code for the issuer, since the state is
    // derived from it.
    QString enderNac;
    if (end && !cMunEmit.isEmpty())
        enderNac = QStringLiteral("<enderNac>%1%2%3%4<cMun>%5</cMun><UF>%6</UF>%7</enderNac>")
                       .arg(opcional("xLgr", texto(end, {"xLgr"})), opcional("nro", texto(end, {"nro"})),
                            opcional("xCpl", texto(end, {"xCpl"})), opcional("xBairro", texto(end, {"xBairro"})),
                            cMunEmit, ufDoMunicipio(cMunEmit), opcional("CEP", texto(end, {"endNac", "CEP"})));
    const QString emit = QStringLiteral("<emit>") + opcional("CNPJ", texto(prest, {"CNPJ"})) + opcional("CPF", texto(prest, {"CPF"}))
                         + opcional("IM", texto(prest, {"IM"})) + opcional("xNome", texto(prest, {"xNome"})) + enderNac
                         + opcional("fone", texto(prest, {"fone"})) + opcional("email", texto(prest, {"email"}))
                         + QStringLiteral("</emit>");

    const XmlNode serv = inf.childByLocalName(QByteArrayView("serv"));
    const QString cLocEmi = texto(inf, {"cLocEmi"});
    QString cLocPrest = texto(serv, {"locPrest", "cLocPrestacao"});
    // A DPS that names no place of service is treated as rendered where it was issued.
    if (cLocPrest.isEmpty())
        cLocPrest = cLocEmi;
    const QString cTribNac = texto(serv, {"cServ", "cTribNac"});
    // The national code's description, else that of the federal list's item it belongs to (its first four digits).
    QString xTribNac = texto(serv, {"cServ", "xDescServ"});
    // The later match wins, so the full code is tried last: for "010101" an item "0101" is taken
    // first and then replaced by "010101" if the list has it. xDescServ remains when neither is
    // found.
    for (const QString& codigo : {cTribNac.left(4), cTribNac})
        for (const ServicoDaLista& item : ListaServicos())
            if (codigo == QLatin1String(item.codigo))
                xTribNac = QString::fromUtf8(item.descricao);

    const XmlNode v = inf.childByLocalName(QByteArrayView("valores"));
    const Decimal vServ = valor(v, {"vServPrest", "vServ"});
    const Decimal vDescIncond = valor(v, {"vDescCondIncond", "vDescIncond"});
    const Decimal vDescCond = valor(v, {"vDescCondIncond", "vDescCond"});
    Decimal vDR = valor(v, {"vDedRed", "vDR"});
    // A percentage takes precedence over a fixed amount: 10 percent of a service of 1000.00 gives
    // a deduction of 100.00.
    if (const Decimal pDR = valor(v, {"vDedRed", "pDR"}); !pDR.isZero())
        vDR = (vServ * pDR / Decimal(100)).round(2);
    // The conditional discount does not reduce the base. With 1000.00, an unconditional discount
    // of 50.00 and a deduction of 100.00, the base is 850.00, and a rate of 5 gives a tax of
    // 42.50.
    const Decimal vBC = vServ - vDescIncond - vDR;
    const QString pAliq = texto(v, {"trib", "tribMun", "pAliq"});
    const Decimal vISSQN = pAliq.isEmpty() ? Decimal() : (vBC * Decimal::parse(pAliq) / Decimal(100)).round(2);
    // Withheld by the taker (tpRetISSQN 2) or by the intermediary (3): it leaves the provider's net value.
    const QString tpRet = texto(v, {"trib", "tribMun", "tpRetISSQN"});
    Decimal vTotalRet = valor(v, {"trib", "tribFed", "vRetCP"}) + valor(v, {"trib", "tribFed", "vRetIRRF"})
                        + valor(v, {"trib", "tribFed", "vRetCSLL"});
    if (tpRet == u"2" || tpRet == u"3")
        vTotalRet += vISSQN;
    const QString tpRetPisCofins = texto(v, {"trib", "tribFed", "piscofins", "tpRetPisCofins"});
    // PIS and COFINS are taken from the net value when the DPS marks them with type 1; under other
    // values they are left out of the withheld total.
    if (tpRetPisCofins == u"1")
        vTotalRet += valor(v, {"trib", "tribFed", "piscofins", "vPis"}) + valor(v, {"trib", "tribFed", "piscofins", "vCofins"});
    // The deduction lowers the tax base but not the net. Continuing the example with a conditional
    // discount of 20.00 and the 42.50 withheld: 1000.00 - 50.00 - 20.00 - 42.50 = 887.50.
    const Decimal vLiq = vServ - vDescIncond - vDescCond - vTotalRet;
    QString valores = QStringLiteral("<valores>");
    if (!vDR.isZero())
        valores += QStringLiteral("<vCalcDR>%1</vCalcDR>").arg(doisDecimais(vDR));
    valores += QStringLiteral("<vBC>%1</vBC>").arg(doisDecimais(vBC));
    // Rate and tax are written together or not at all, depending on whether the DPS gave a rate; a
    // rate of zero is still written.
    if (!pAliq.isEmpty())
        valores += QStringLiteral("<pAliqAplic>%1</pAliqAplic><vISSQN>%2</vISSQN>")
                       .arg(doisDecimais(Decimal::parse(pAliq)), doisDecimais(vISSQN));
    if (!vTotalRet.isZero())
        valores += QStringLiteral("<vTotalRet>%1</vTotalRet>").arg(doisDecimais(vTotalRet));
    valores += QStringLiteral("<vLiq>%1</vLiq></valores>").arg(doisDecimais(vLiq));

    // The order of the arg calls matters: the first fills markers 1 to 4, the number takes the
    // lowest one left, 5, and the last call fills 6 to 8. The DPS goes in unchanged at the end,
    // inside infNFSe.
    return QStringLiteral("<NFSe xmlns=\"%1\" versao=\"1.01\"><infNFSe Id=\"NFS%2\"><xLocEmi>%3</xLocEmi>"
                          "<xLocPrestacao>%4</xLocPrestacao><nNFSe>%5</nNFSe><cLocIncid>%6</cLocIncid>"
                          "<xLocIncid>%4</xLocIncid><xTribNac>%7</xTribNac>"
                          "<verAplic>SefinNacional_1.4.0</verAplic><ambGer>2</ambGer><tpEmis>1</tpEmis><procEmi>1</procEmi>"
                          "<cStat>100</cStat><dhProc>%8</dhProc><nDFSe>88</nDFSe>")
               .arg(kNs, chave, xml(nomeMunicipio(cLocEmi)), xml(nomeMunicipio(cLocPrest)))
               .arg(numero)
               .arg(cLocPrest, xml(xTribNac), QString::fromLatin1(kProcessamento))
           + emit + valores + dps + QStringLiteral("</infNFSe></NFSe>");
}

net::ScriptedReply FakeApiNacional::emitir(const PedidoMunicipal& p)
{
    // The declaration is removed here, once, because the same text is parsed and later embedded in
    // the note.
    const QString dps = semDeclaracao(FakeServidorMunicipal::lerDocumentoNacional(p.corpo, "dpsXmlGZipB64"));
    XmlDocument doc;
    try {
        doc = XmlDocument::parse(dps);
    } catch (const std::exception&) {
        return erros(400, QStringLiteral("E0001"), QStringLiteral("Falha na descompactação ou leitura da DPS."));
    }
    const XmlNode inf = doc.root().childByLocalName(QStringLiteral("infDPS"));
    const QString idDps = inf.attribute(QStringLiteral("Id")).value_or(QString());
    // Held to the end of the method, so that the search for a repeated Id, the numbering and the
    // append are one step and two requests at once cannot get the same number.
    std::lock_guard l(m_mutex);
    ++m_recebidas;
    // A planned refusal comes before the check for a repeated DPS and stores nothing, so the same
    // DPS can be sent again and accepted.
    if (!m_recusas.isEmpty()) {
        const auto [codigo, descricao] = m_recusas.takeFirst();
        net::ScriptedReply r = erros(400, codigo, descricao);
        // erros() has already turned the body into bytes, so it is read back to add the Id. The
        // name is "idDPS" here and "idDps" in an accepted reply.
        QJsonObject c = QJsonDocument::fromJson(r.body).object();
        c.insert(QStringLiteral("idDPS"), idDps);
        r.body = corpo(c);
        return r;
    }
    // A DPS sent twice makes one note. The second time the reply is an error that carries the
    // existing key, from which a client can recover the note.
    for (const Nota& n : m_notas)
        if (n.idDps == idDps)
            return erros(400, QStringLiteral("E0014"),
                         QStringLiteral("Conjunto de Série e Número da DPS já existe para o emitente."),
                         QStringLiteral("NFS-e gerada com a chave de acesso %1.").arg(n.chave));
    // Follows the count of stored notes: the first is 1, and its key is chave(1).
    const int numero = int(m_notas.size()) + 1;
    Nota n;
    n.idDps = idDps;
    n.chave = chave(numero);
    n.xml = notaDaDps(inf, n.chave, numero, dps);
    m_notas.append(n);
    QJsonObject o = cabecalho();
    o.insert(QStringLiteral("idDps"), idDps);
    o.insert(QStringLiteral("chaveAcesso"), n.chave);
    o.insert(QStringLiteral("nfseXmlGZipB64"), FakeServidorMunicipal::documentoNacional(n.xml));
    o.insert(QStringLiteral("alertas"), QJsonArray());
    return json(201, o);
}

// c is the path without the service segment, for example nfse, KEY, eventos. What matches no
// branch ends as a 404.
net::ScriptedReply FakeApiNacional::rotear(const QString& metodo, const QStringList& c, const PedidoMunicipal& p)
{
    // A HEAD reply keeps the status and headers and loses the body.
    const auto comCorpo = [&](net::ScriptedReply r) {
        if (metodo == u"HEAD")
            r.body.clear();
        return r;
    };
    // Points into m_notas, so it is called, and its result used, while the mutex is held.
    const auto nota = [&](const QString& chave) -> const Nota* {
        for (const Nota& n : m_notas)
            if (n.chave == chave)
                return &n;
        return nullptr;
    };
    // Handled before the lock below because emitir takes the mutex itself.
    if (metodo == u"POST" && c.size() == 1 && c[0] == u"nfse")
        return emitir(p);

    std::lock_guard l(m_mutex);
    if ((metodo == u"GET" || metodo == u"HEAD") && c.size() == 2 && c[0] == u"dps") {
        // Lets a client that lost the reply to an issue find the access key by the Id of its DPS.
        for (const Nota& n : m_notas)
            if (n.idDps == c[1]) {
                QJsonObject o = cabecalho();
                o.insert(QStringLiteral("idDps"), n.idDps);
                o.insert(QStringLiteral("chaveAcesso"), n.chave);
                return comCorpo(json(200, o));
            }
        return comCorpo(naoEncontrado());
    }
    if (metodo == u"GET" && c.size() == 2 && c[0] == u"nfse") {
        const Nota* n = nota(c[1]);
        if (!n)
            return naoEncontrado();
        QJsonObject o = cabecalho();
        o.insert(QStringLiteral("chaveAcesso"), n->chave);
        o.insert(QStringLiteral("nfseXmlGZipB64"), FakeServidorMunicipal::documentoNacional(n->xml));
        return json(200, o);
    }
    if (c.size() >= 3 && c[0] == u"nfse" && c[2] == u"eventos") {
        // The lambda gives a const pointer, but the list itself is not const here and a POST
        // appends to its events.
        Nota* n = const_cast<Nota*>(nota(c[1]));
        if (!n)
            return naoEncontrado();
        if (metodo == u"POST") {
            const QString pedido = FakeServidorMunicipal::lerDocumentoNacional(p.corpo, "pedidoRegistroEventoXmlGZipB64");
            // The event's code is the six digits after the 50 of the key in the request's Id. If
            // the Id does not have that shape, "101101" is used.
            const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Id=\"PRE[0-9]{50}([0-9]{6})\"")).match(pedido);
            const QString codigo = m.hasMatch() ? m.captured(1) : QStringLiteral("101101");
            // The sequence runs per code, one above the highest stored: with 101101 at 1 and 2 the
            // new event is 3, while another code starts at 1.
            int seq = 1;
            for (const auto& [cod, s] : n->eventos)
                if (cod == codigo)
                    seq = std::max(seq, s + 1);
            n->eventos.append({codigo, seq});
            QJsonObject o = cabecalho();
            o.insert(QStringLiteral("eventoXmlGZipB64"), FakeServidorMunicipal::documentoNacional(eventoXml(n->chave, codigo, seq)));
            return json(201, o);
        }
        // Five segments, nfse, key, eventos, code and sequence, ask for one event; a pair that is
        // not stored gives 404.
        if (c.size() == 5) {
            for (const auto& [cod, s] : n->eventos)
                if (cod == c[3] && s == c[4].toInt()) {
                    QJsonObject o = cabecalho();
                    o.insert(QStringLiteral("eventoXmlGZipB64"), FakeServidorMunicipal::documentoNacional(eventoXml(n->chave, cod, s)));
                    return json(200, o);
                }
            return naoEncontrado();
        }
        QJsonArray lista;
        // Three segments list the note's events; a fourth restricts the list to its code. No match
        // gives an empty list with status 200, not a 404.
        for (const auto& [cod, s] : n->eventos)
            if (c.size() == 3 || cod == c[3])
                lista.append(QJsonObject {{QStringLiteral("chaveAcesso"), n->chave},
                                          {QStringLiteral("tipoEvento"), cod.toInt()},
                                          {QStringLiteral("numSeqEvento"), s},
                                          {QStringLiteral("dataHoraRecebimento"), QStringLiteral("2025-03-06T09:00:00-03:00")},
                                          {QStringLiteral("eventoXmlGZipB64"),
                                           FakeServidorMunicipal::documentoNacional(eventoXml(n->chave, cod, s))}});
        QJsonObject o = cabecalho();
        o.insert(QStringLiteral("eventos"), lista);
        return json(200, o);
    }
    if (metodo == u"GET" && c.size() == 3 && c[0] == u"parametrizacao" && c[2] == u"convenio") {
        // A municipality counts as having an agreement unless semConvenio() named it, in which
        // case the reply is 404 with null parameters.
        if (m_semConvenio.contains(c[1].toInt()))
            return json(404, QJsonObject {{QStringLiteral("mensagem"), QStringLiteral("Município não encontrado.")},
                                          {QStringLiteral("parametrosConvenio"), QJsonValue()}});
        return json(200, QJsonObject {{QStringLiteral("mensagem"), QStringLiteral("Parâmetros do convênio recuperados com sucesso.")},
                                      {QStringLiteral("parametrosConvenio"),
                                       QJsonObject {{QStringLiteral("aderenteAmbienteNacional"), 1},
                                                    {QStringLiteral("aderenteEmissorNacional"), 1},
                                                    {QStringLiteral("aderenteMAN"), 0},
                                                    {QStringLiteral("origCad"), 1},
                                                    {QStringLiteral("permiteAproveitametoDeCreditos"), false}}}});
    }
    if (metodo == u"GET" && c.size() == 2 && c[0] == u"danfse") {
        if (!nota(c[1]))
            return naoEncontrado();
        net::ScriptedReply r;
        // Just enough for the content to be recognised as a PDF; it has no pages and nothing of
        // the note in it.
        r.body = "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n%%EOF\n";
        r.headers = {{"Content-Type", "application/pdf"}};
        return r;
    }
    return naoEncontrado();
}

} // namespace kiv::fiscal::nfse::testing
