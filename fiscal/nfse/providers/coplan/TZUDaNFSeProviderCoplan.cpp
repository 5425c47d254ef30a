/*
 * Serves one municipal system through two web services that share a SOAP wrapper: an ABRASF 2.01
 * service, which adjusts the configuration and writer of the ABRASF provider, and a DPS service,
 * which derives from the national-standard provider and writes and reads its own messages. A
 * Preparar method validates the input and fills ArquivoEnvio, the client wraps header and message
 * under the names in the operation's table row, and the matching Tratar method reads the returned
 * document into Response. In the DPS provider FPath and FMethod are state shared between calls:
 * preparation sets them and the client is built from them, so preparation has to come first.
 * There, success is normally the absence of errors once the messages of the reply have been
 * collected.
 */
#include "fiscal/nfse/providers/coplan/TZUDaNFSeProviderCoplan.h"

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/Abrasf2Municipal.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASF.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/base/XmlTexto.h"

namespace kiv::fiscal::nfse {

using O = OperacaoWS;
using E = soap::Elemento;

namespace {

// The names are joined by literal concatenation, so each argument from nome on must be a string
// literal. Cancelar, for example, becomes the element trib:nfse_web_service.CANCELARNFSE, the
// action Tributarioaction/ANFSE_WEB_SERVICE.CANCELARNFSE and the parameter
// trib:Cancelarnfserequest. The inner braces hold three names of the reply, the response element
// first and the ABRASF answer last.
#define KIV_COPLAN(op, nome, pedido, resposta, abrasf)                                                        \
    {O::op, "trib:nfse_web_service." nome, "Tributarioaction/ANFSE_WEB_SERVICE." nome, {resposta, "outputXML", abrasf}, \
     soap::Forma::CData, "trib:" pedido}
// The columns can't be derived from one another: CONSULTARNFSEFAIXA takes
// Consultarnfseporfaixarequest and answers with ConsultarNfseFaixaResposta. That is why each row
// spells all its names out.
constexpr LinhaOperacaoWS kOperacoes201[] = {
    KIV_COPLAN(Recepcionar, "RECEPCIONARLOTERPS", "Recepcionarloterpsrequest", "Recepcionarloterpsresponse",
               "EnviarLoteRpsResposta"),
    KIV_COPLAN(RecepcionarSincrono, "RECEPCIONARLOTERPSSINCRONO", "Recepcionarloterpssincronorequest",
               "Recepcionarloterpssincronoresponse", "EnviarLoteRpsSincronoResposta"),
    KIV_COPLAN(GerarNFSe, "GERARNFSE", "Gerarnfserequest", "Gerarnfseresponse", "GerarNfseResposta"),
    KIV_COPLAN(ConsultarLote, "CONSULTARLOTERPS", "Consultarloterpsrequest", "Consultarloterpsresponse",
               "ConsultarLoteRpsResposta"),
    KIV_COPLAN(ConsultarNFSePorFaixa, "CONSULTARNFSEFAIXA", "Consultarnfseporfaixarequest", "Consultarnfseporfaixaresponse",
               "ConsultarNfseFaixaResposta"),
    KIV_COPLAN(ConsultarNFSePorRps, "CONSULTARNFSEPORRPS", "Consultarnfseporrpsrequest", "Consultarnfseporrpsresponse",
               "ConsultarNfseRpsResposta"),
    KIV_COPLAN(ConsultarNFSeServicoPrestado, "CONSULTARNFSESERVICOPRESTADO", "Consultarnfseservicoprestadorequest",
               "Consultarnfseservicoprestadoresponse", "ConsultarNfseServicoPrestadoResposta"),
    KIV_COPLAN(ConsultarNFSeServicoTomado, "CONSULTARNFSESERVICOTOMADO", "Consultarnfseservicotomadorequest",
               "Consultarnfseservicotomadoresponse", "ConsultarNfseServicoTomadoResposta"),
    KIV_COPLAN(Cancelar, "CANCELARNFSE", "Cancelarnfserequest", "Cancelarnfseresponse", "CancelarNfseResposta"),
    KIV_COPLAN(SubstituirNFSe, "SUBSTITUIRNFSE", "Substituirnfserequest", "Substituirnfseresponse",
               "SubstituirNfseResposta"),
};
#undef KIV_COPLAN

// The DPS service: "nfse_web." for what is sent, "nfse_ws." for the rest, whose cancellation and substitution keep
// the "ANFSE_WEB." action.
#define KIV_COPLAN_DPS(op, ws, acao, nome, pedido, resposta, abrasf)                                          \
    {O::op, "trib:nfse_" ws "." nome, "Tributarioaction/ANFSE_" acao "." nome, {resposta, "outputXML", abrasf}, \
     soap::Forma::CData, "trib:" pedido}
// The operation keys keep their RPS names while the service speaks of DPS: Recepcionar goes out as
// RECEPCIONARLOTEDPS. Element and action come from separate arguments because they part ways for
// two rows: Cancelar uses the element trib:nfse_ws.CANCELARNFSE with the action
// Tributarioaction/ANFSE_WEB.CANCELARNFSE.
constexpr LinhaOperacaoWS kOperacoesDps[] = {
    KIV_COPLAN_DPS(Recepcionar, "web", "WEB", "RECEPCIONARLOTEDPS", "Recepcionarlotedpsrequest", "Recepcionarlotedpsresponse",
                   "EnviarLoteDpsResposta"),
    KIV_COPLAN_DPS(RecepcionarSincrono, "web", "WEB", "RECEPCIONARLOTEDPSSINCRONO", "Recepcionarlotedpssincronorequest",
                   "Recepcionarlotedpssincronoresponse", "EnviarLoteDpsSincronoResposta"),
    KIV_COPLAN_DPS(GerarNFSe, "web", "WEB", "GERARNFSE", "Gerarnfserequest", "Gerarnfseresponse", "GerarNfseResposta"),
    KIV_COPLAN_DPS(ConsultarLote, "ws", "WS", "CONSULTARLOTEDPS", "Consultarlotedpsrequest", "Consultarlotedpsresponse",
                   "ConsultarLoteDpsResposta"),
    KIV_COPLAN_DPS(ConsultarNFSePorRps, "ws", "WS", "CONSULTARNFSEPORDPS", "Consultarnfsepordpsrequest",
                   "Consultarnfsepordpsresponse", "ConsultarNfseRpsResposta"),
    KIV_COPLAN_DPS(ConsultarNFSePorFaixa, "ws", "WS", "CONSULTARNFSEFAIXA", "Consultarnfseporfaixarequest",
                   "Consultarnfseporfaixaresponse", "ConsultarNfseProFaixaResposta"),
    KIV_COPLAN_DPS(ConsultarNFSeServicoPrestado, "ws", "WS", "CONSULTARNFSESERVICOPRESTADO",
                   "Consultarnfseservicoprestadorequest", "Consultarnfseservicoprestadoresponse",
                   "ConsultarNfseServicoPrestadoResposta"),
    KIV_COPLAN_DPS(ConsultarNFSeServicoTomado, "ws", "WS", "CONSULTARNFSESERVICOTOMADO", "Consultarnfseservicotomadorequest",
                   "Consultarnfseservicotomadoresponse", "ConsultarNfseServicoTomadoResposta"),
    KIV_COPLAN_DPS(Cancelar, "ws", "WEB", "CANCELARNFSE", "Cancelarnfserequest", "Cancelarnfseresponse", "CancelarNfseResposta"),
    KIV_COPLAN_DPS(SubstituirNFSe, "ws", "WEB", "SUBSTITUIRNFSE", "Substituirnfserequest", "Substituirnfseresponse",
                   "SubstituirNfseResposta"),
};
#undef KIV_COPLAN_DPS

} // namespace

// Both Coplan services: the wrapper around the request, header and message each in its CDATA section, the
// service's namespace chosen by the environment (`homologacao` outside production).
template <class Transporte>
class ClienteCoplan : public Transporte {
public:
    // The first argument is the test namespace and the rest goes untouched to the transport, so a
    // transport with one parameter more, such as the DPS client's content type, needs no other
    // constructor here.
    template <class... A>
    explicit ClienteCoplan(const char* homologacao, A&&... a) : Transporte(std::forward<A>(a)...), FHomologacao(homologacao)
    {
        // Names the element whose content is the answer document itself, the same outputXML that
        // stands in the reply names of both tables. The explicit this is needed because the member
        // belongs to a base that depends on the template parameter.
        this->DocumentoInterno = {QStringLiteral("outputXML")};
    }

protected:
    // Nests operation element, parameter element and then the two message parts. GerarNFSe of the
    // 2.01 table gives trib:nfse_web_service.GERARNFSE around trib:Gerarnfserequest around
    // nfseCabecMsg and nfseDadosMsg. The prefixes trib and trib1 used here and in the tables are
    // bound by Namespaces below, so a prefix must be changed in all these places together.
    QString Corpo(const LinhaOperacaoWS& l, const QString& ACabecalho, const QString& AMSG) override
    {
        return soap::Montar(E::Grupo(QString::fromLatin1(l.elemento),
                                     {E::Grupo(QString::fromLatin1(l.parametro),
                                               {E::Com(QStringLiteral("trib1:nfseCabecMsg"), ACabecalho, l.forma),
                                                E::Com(QStringLiteral("trib1:nfseDadosMsg"), AMSG, l.forma)})}));
    }
    QString Acao(const LinhaOperacaoWS& l) override { return QString::fromLatin1(l.acao); }
    QStringList Namespaces(const LinhaOperacaoWS&) override
    {
        // Code 1 alone selects production; any other value falls to the test namespace. The trib
        // namespace is the same in both environments.
        const bool producao = this->Componente().Configuracoes().WebServices().AmbienteCodigo() == 1;
        return {DeclaracaoNamespace(QStringLiteral("trib"), QStringLiteral("Tributario")),
                DeclaracaoNamespace(QStringLiteral("trib1"), producao ? QStringLiteral("Tributario_PRODUCAO_FULL")
                                                                      : QString::fromLatin1(FHomologacao))};
    }

private:
    // A borrowed pointer that is not copied: whatever a derived client passes must outlive it.
    // Both clients here pass string literals.
    const char* FHomologacao;
};

// SOAP 1.1 transport driven by the 2.01 table, with the Coplan wrapper on top. The class adds
// nothing but its table and its test namespace.
class TZUDaNFSeXWebserviceCoplan201 : public ClienteCoplan<TZUDaNFSeXWebserviceTabela<TZUDaNFSeXWebserviceSoap11>> {
public:
    TZUDaNFSeXWebserviceCoplan201(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : ClienteCoplan("TributarioGx16New", kOperacoes201, o, m, url, metodo)
    {
    }
};

// Writer of the 2.01 layout: the ABRASF v2 writer with other formats and occurrence numbers.
class TNFSeW_Coplan201 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    // The base runs first so that the values below prevail over its own. The last assignment reads
    // FNFSe, so the result depends on the note being written and can't be computed once and
    // reused: a note with stNormal gets -1 and loses the withholding party, any other gets 0.
    void Configuracao() override
    {
        TNFSeW_ABRASFv2::Configuracao();
        FormatoAliq = TZUDaTipoCampo::tcDe2;
        FormatoItemListaServico = TFormatoItemListaServico::filsSemFormatacao;
        NrOcorrInscEstTomador_1 = 0;
        NrOcorrValorPis = NrOcorrValorCofins = NrOcorrValorInss = NrOcorrValorIr = NrOcorrValorCsll = NrOcorrValorIss = 1;
        NrOcorrDescCond = NrOcorrDescIncond = 1;
        // Run first thing of every writing: the withholding party only where the ISS is withheld.
        NrOcorrRespRetencao = FNFSe.Servico.Valores.IssRetido == TnfseSituacaoTributaria::stNormal ? -1 : 0;
    }
};

// Reads exactly as the ABRASF v2 reader does; the separate type is what the layout macro below is
// given for this service.
class TNFSeR_Coplan201 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

// Starts from the ABRASF v2 settings and then overrides them, so the base call must stay first.
void TZUDaNFSeProviderCoplan201::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    // Where the DPS provider reads this same flag, it makes a range query write the final number
    // even when it equals the initial one.
    FConfigGeral.ConsultaPorFaixaPreencherNumNfseFinal = true;
    TConfigAssinar& a = FConfigAssinar;
    // Signs the single RPS, the batch, the cancellation and the substitution, including the RPS
    // that goes inside a direct generation or a substitution.
    a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = a.SubstituirNFSe = true;
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("2.01");
    // Comes after the version assignments, so a header that quotes the version gets 2.01 and not
    // the base's value.
    FConfigMsgDados.DadosCabecalho = GerarCabecalho({});
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderCoplan201, TNFSeW_Coplan201, TNFSeR_Coplan201)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderCoplan201::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceCoplan201>(*this, AMetodo);
}

// ---- the DPS service ----------------------------------------------------------------------------

namespace {

using namespace abrasf;

// The national API's own calls (by key, events, documents, parameters, DANFSE) go as JSON, unwrapped.
bool pelaApiNacional(TMetodo m)
{
    // Its result picks the content type in CriarClienteWebService. A further national call has to
    // be listed here too, or it would be sent as text/xml.
    return m == TMetodo::tmConsultarEvento || m == TMetodo::tmConsultarDFe || m == TMetodo::tmConsultarParam
           || m == TMetodo::tmConsultarNFSePorChave || m == TMetodo::tmObterDANFSE;
}

// Namespace of XML Signature, declared with the prefix ns2 on the batch root.
constexpr const char* kAssinatura = "http://www.w3.org/2000/09/xmldsig#";

// A bare "DPS" in the message, in the message's namespace (the national one, the DPS's own).
QString DpsNaMensagem(const QString& dps)
{
    // The XML declaration must go first, since the cut is made at the first closing bracket and
    // would otherwise end at the declaration. What is dropped is the whole opening tag with its
    // attributes; the content, signature and closing tag remain. The input must therefore have an
    // unprefixed DPS as its root, and the message around it must declare the national namespace as
    // default, for the DPS no longer declares it.
    const QString xml = SemDeclaracaoXml(dps);
    return QStringLiteral("<DPS>") + xml.mid(xml.indexOf(QLatin1Char('>')) + 1);
}

} // namespace

// One client for both kinds of call: the municipal operations, which go by the DPS table inside
// the Coplan wrapper, and the national API's, which share the same address and method arguments.
class TZUDaNFSeXWebserviceCoplanAPIPropria
    : public ClienteCoplan<TChamadasNacionais<TZUDaNFSeXWebserviceTabela<TZUDaNFSeXWebserviceMisto1>>> {
public:
    // The content type travels last in the forwarded arguments, a parameter the 2.01 client
    // doesn't have.
    TZUDaNFSeXWebserviceCoplanAPIPropria(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo,
                                         const QString& mime)
        : ClienteCoplan("Tributario_HOMOLOGACAO_FULL", kOperacoesDps, o, m, url, metodo, mime)
    {
    }

protected:
    // The service may name its elements with its knowledge base's name in them; they are read without it, in the
    // reply and in the document it carries. Only names change, never a value.
    QString TratarXmlRetornado(const QString& aXML) override
    {
        // Two passes are needed. The first lets the base find the reply's elements under their
        // plain names; the second cleans the document taken out of outputXML, whose names were
        // still plain text inside a value during the first pass.
        return SemNomeDaBase(ClienteCoplan::TratarXmlRetornado(SemNomeDaBase(aXML)));
    }

private:
    // Returns the text unchanged when the base name doesn't occur in it or when it doesn't start
    // as XML, so a JSON answer of a national call passes through as it came and the tree is built
    // only when there may be a name to clean.
    static QString SemNomeDaBase(const QString& xml)
    {
        static const QString kBase = QStringLiteral("GX_KB_Tributario_Tributario");
        if (!xml.contains(kBase) || !xml.trimmed().startsWith(QLatin1Char('<')))
            return xml;
        // Text that starts like XML but can't be parsed must not raise here, or the caller would
        // lose the raw reply.
        try {
            return arvore::SemTextoNosNomes(xml, kBase);
        } catch (const std::exception&) {
            return xml; // not a document: the reading says so
        }
    }
};

// The national settings are loaded first and then replaced where this service differs. The element
// names set here are read again by the Preparar methods.
void TZUDaNFSeProviderCoplanAPIPropria::Configuracao()
{
    TZUDaNFSeProviderPadraoNacional::Configuracao();
    TConfigGeral& g = FConfigGeral;
    g.FormatoArqEnvio = g.FormatoArqRetorno = g.FormatoArqEnvioSoap = g.FormatoArqRetornoSoap = TFormatoArq::tfaXml;
    g.ServicosDisponibilizados.EnviarUnitario = g.ServicosDisponibilizados.EnviarLoteSincrono = true;
    g.ServicosDisponibilizados.ConsultarRps = true;
    TConfigMsgDados& m = FConfigMsgDados;
    // The batch is asked for by protocol: PrepararConsultaLoteRps sends the provider and the
    // protocol, without the batch number.
    m.UsarNumLoteConsLote = false;
    m.GerarPrestadorLoteRps = true;
    m.DadosCabecalho = GerarCabecalho({});
    m.ConsultarLote.DocElemento = QStringLiteral("ConsultarLoteDpsEnvio");
    m.ConsultarNFSeRps.DocElemento = QStringLiteral("ConsultarNfseDpsEnvio");
    // The synchronous and asynchronous batches have different roots, EnviarLoteDpsSincronoEnvio
    // and EnviarLoteRpsEnvio, and PrepararEmitir picks one by the sending mode. The LoteDps inside
    // is the same for both.
    m.LoteRpsSincrono.InfElemento = QStringLiteral("LoteDps");
    m.LoteRpsSincrono.DocElemento = QStringLiteral("EnviarLoteDpsSincronoEnvio");
    m.LoteRps.DocElemento = QStringLiteral("EnviarLoteRpsEnvio");
    m.GerarNFSe.DocElemento = QStringLiteral("GerarNfseEnvio");
    // These name the inner request, not the message root, which is CancelarNfseEnvio.
    // PrepararCancelaNFSe writes both names as literals, so a change here has to be repeated
    // there.
    m.CancelarNFSe.DocElemento = QStringLiteral("Pedido");
    m.CancelarNFSe.InfElemento = QStringLiteral("InfPedidoCancelamento");
    // RpsGerarNFSe makes PrepararEmitir sign the DPS of a unit sending. The batch modes look at
    // FConfigAssinar.Rps instead, which keeps the value the national base gave it.
    FConfigAssinar.RpsGerarNFSe = FConfigAssinar.EnviarEvento = FConfigAssinar.CancelarNFSe = true;
    FConfigSchemas.Validar = false;
}

// FPath and FMethod are taken as the last preparation left them. A municipal operation needs an
// empty path and POST, hence the two closing assignments of the Preparar methods; a path remaining
// from a national call would otherwise be appended to the service's address.
std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderCoplanAPIPropria::CriarClienteWebService(TMetodo AMetodo)
{
    return std::make_unique<TZUDaNFSeXWebserviceCoplanAPIPropria>(
        &Componente(), AMetodo, UrlDoServico(*this, AMetodo) + FPath, FMethod,
        pelaApiNacional(AMetodo) ? QStringLiteral("application/json") : QStringLiteral("text/xml"));
}

// The signed XML goes into the SOAP body as it is: nothing compressed, coded or wrapped.
QString TZUDaNFSeProviderCoplanAPIPropria::AjustarMensagemEnvio(const QString& AMensagem, TMetodo) { return AMensagem; }

// The content is inserted as ready markup, not as text, so callers must escape each free value
// before passing it in. The default namespace declared on the root also covers the children,
// including a DPS whose own declaration was cut off.
QString TZUDaNFSeProviderCoplanAPIPropria::Mensagem(const QString& raiz, const QString& conteudo) const
{
    return soap::Montar(E::Grupo(raiz, {E::Com({}, conteudo, soap::Forma::Marcacao)},
                                 {{QStringLiteral("xmlns"), QString::fromLatin1(kNamespace)}}));
}

// Identifies the issuer from the configuration, not from the notes being sent. Batches and queries
// carry this block; the cancellation writes the same two identifications without the Prestador
// element around them.
QString TZUDaNFSeProviderCoplanAPIPropria::Prestador() const
{
    const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
    return el(QStringLiteral("Prestador"), el(QStringLiteral("CpfCnpj"), GetCpfCnpj(e.CNPJ)) + GetInscMunic(e.InscMun));
}

// Collects the messages found directly under the given node: the general list or a lone message,
// the batch's list, and the alerts, which are read apart from the errors. It must run before
// Sucesso is set, since success is computed from the error count. Callers run it on the root and
// again on ListaNfse, which can bring messages of its own.
void TZUDaNFSeProviderCoplanAPIPropria::Mensagens(const XmlNode& n, TNFSeWebserviceResponse& Response)
{
    const QString m = QStringLiteral("MensagemRetorno");
    ListaMensagensXmlNacional(filhoOu(n, "ListaMensagemRetorno", "MensagemRetorno"), m, Response);
    ListaMensagensXmlNacional(filho(n, "ListaMensagemRetornoLote"), m, Response);
    AlertasXmlNacional(filho(n, "ListaMensagemAlertaRetorno"), m, Response);
}

// The checks add their errors without returning, so the user sees them together; nothing is signed
// or written unless all of them pass.
void TZUDaNFSeProviderCoplanAPIPropria::PrepararEmitir(TNFSeEmiteResponse& Response)
{
    TNotasFiscais& notas = Componente().NotasFiscais();
    const TmodoEnvio modo = Response.ModoEnvio;
    // Test sending counts as a batch: it gets the minimum check and, not being synchronous, the
    // asynchronous root.
    const bool lote = modo == TmodoEnvio::meLoteAssincrono || modo == TmodoEnvio::meLoteSincrono || modo == TmodoEnvio::meTeste;
    informado(Response, Response.NumeroLote, "X111", QStringLiteral("Número do Lote não informado."));
    if (notas.Count() == 0)
        erro(Response, "X002", QStringLiteral("Nenhum RPS adicionado ao componente."));
    // The limit is inclusive: with MaxRps at 50, fifty notes pass and fifty-one give X003 quoting
    // 50 and 51.
    if (notas.Count() > Response.MaxRps)
        erro(Response, "X003", QStringLiteral("Conjunto de RPS transmitidos (máximo de %1 RPS) excedido. Quantidade atual: %2")
                                   .arg(Response.MaxRps)
                                   .arg(notas.Count()));
    // The minimum applies to batches alone. An empty batch with a minimum of 2 reports both X002
    // and X005.
    if (lote && notas.Count() < Response.MinRps)
        erro(Response, "X005", QStringLiteral("Conjunto de RPS transmitidos (mínimo de %1 RPS). Quantidade atual: %2")
                                   .arg(Response.MinRps)
                                   .arg(notas.Count()));
    if (Response.Erros.Count() > 0)
        return;
    const QString idAttr = FConfigAssinar.IncluirURI ? FConfigGeral.Identificador : QStringLiteral("ID");
    // Batches and unit sending have separate signing switches; a mode that is neither goes
    // unsigned.
    const bool assinar = (FConfigAssinar.Rps && lote) || (FConfigAssinar.RpsGerarNFSe && modo == TmodoEnvio::meUnitario);
    QString lista;
    for (int i = 0; i < notas.Count(); ++i) {
        // The DPS is signed as a document of its own and only afterwards loses its opening tag.
        // Stripping it first would give the signing step a DPS without its namespace and
        // attributes.
        lista += DpsNaMensagem(DpsAssinada(notas.Items(i), assinar, idAttr));
    }
    if (!lote) {
        // A unit sending has no batch wrapper: no number, provider or quantity, just the DPS under
        // the root.
        Response.ArquivoEnvio = Mensagem(FConfigMsgDados.GerarNFSe.DocElemento, lista);
    } else {
        // The quantity comes from the same collection the loop ran through, so it agrees with the
        // list. The batch number is free text and is escaped, because the whole string is later
        // inserted as markup.
        const QString conteudo = el(QStringLiteral("NumeroLote"), esc(Response.NumeroLote)) + Prestador()
                                 + el(QStringLiteral("QuantidadeDps"), QString::number(notas.Count()))
                                 + el(QStringLiteral("ListaDps"), lista);
        const E loteDps = E::Grupo(QStringLiteral("LoteDps"), {E::Com({}, conteudo, soap::Forma::Marcacao)},
                                   {{QStringLiteral("versao"), FConfigWebServices.VersaoDados}});
        const QString raiz = modo == TmodoEnvio::meLoteSincrono ? FConfigMsgDados.LoteRpsSincrono.DocElemento
                                                                : FConfigMsgDados.LoteRps.DocElemento;
        // Built by hand and not through Mensagem because this root declares a second namespace,
        // ns2 for the signature.
        Response.ArquivoEnvio = soap::Montar(E::Grupo(raiz, {loteDps},
                                                      {{QStringLiteral("xmlns"), QString::fromLatin1(kNamespace)},
                                                       {QStringLiteral("xmlns:ns2"), QString::fromLatin1(kAssinatura)}}));
    }
    // Clears what a national call may have left, so the request goes to the service's plain
    // address.
    FPath.clear();
    FMethod = QStringLiteral("POST");
}

namespace {

// What a listed NFS-e says of its cancellation and substitution.
void LerCancelamentoESubstituicao(const XmlNode& comp, TNFSeWebserviceResponse& Response)
{
    // A cancellation counts when its confirmation brings a readable date; SucessoCanc follows from
    // that date and the description is emptied when there is none.
    if (const XmlNode canc = filho(comp, "NfseCancelamento")) {
        if (const XmlNode conf = filhoOu(canc, "Confirmacao", "ConfirmacaoCancelamento")) {
            Response.DataCanc = data(conf, "DataHora", TZUDaTipoCampo::tcDatHor);
            Response.SucessoCanc = temData(Response.DataCanc);
        }
        Response.DescSituacao = Response.SucessoCanc && temData(Response.DataCanc) ? QStringLiteral("Nota Cancelada") : QString();
    }
    // Read after the cancellation on purpose: a note that was both cancelled and replaced ends up
    // described as substituted, with the number of its replacement.
    const QString substituidora = texto(filho(filho(comp, "NfseSubstituicao"), "SubstituicaoNfse"), "NfseSubstituidora");
    if (!substituidora.isEmpty()) {
        Response.NumNotaSubstituidora = substituidora;
        Response.DescSituacao = QStringLiteral("Nota Substituida");
    }
}

} // namespace

// The result and lida answer different questions. False means a note is present but can't be read;
// true with lida unchanged means the element holds neither kind of note; true with lida set means
// a summary was added. Callers therefore have to test both, and must start lida at false.
bool TZUDaNFSeProviderCoplanAPIPropria::LerCompNfse(const XmlNode& comp, TNFSeWebserviceResponse& Response, bool& lida)
{
    // Filled apart and added at the end, so a note that fails to load leaves no half-filled
    // summary in Response.
    TNFSeResumoCollectionItem resumo;
    if (const XmlNode nfse = filho(comp, "NFSe")) {
        // The national note has no separate verification code here: its access key serves as the
        // code and as idNota.
        const auto l = CarregarNFSeNacional(nfse);
        if (!l)
            return false;
        resumo.NumeroNota = l->numero;
        resumo.CodigoVerificacao = l->chave;
        resumo.NumeroRps = l->nDPS;
        resumo.Data = l->data;
        Response.idNota = l->chave;
    } else if (const XmlNode abrasf = filho(comp, "Nfse")) {
        // An ABRASF NFS-e: its number and code, the RPS of its declaration.
        const XmlNode inf = filho(abrasf, "InfNfse");
        const XmlNode rps = filho(filho(declaracaoDe(inf), "Rps"), "IdentificacaoRps");
        // Both the note's own data and its declaration are required; without the declaration there
        // would be no RPS to match the note with.
        if (!inf || !declaracaoDe(inf))
            return false;
        resumo.NumeroNota = texto(inf, "Numero");
        resumo.CodigoVerificacao = texto(inf, "CodigoVerificacao");
        resumo.Data = data(inf, "DataEmissao", TZUDaTipoCampo::tcDatHor);
        resumo.NumeroRps = texto(rps, "Numero");
        resumo.SerieRps = texto(rps, "Serie");
        TNotasFiscais& notas = Componente().NotasFiscais();
        // The loaded note is sought by RPS when that number is positive, otherwise by NFS-e
        // number. RPS "15" is looked up as an RPS; an empty or non-numeric one converts to 0 and
        // falls to the second search, as does a number too large for an int.
        TNotaFiscal* nota = resumo.NumeroRps.toInt() > 0 ? notas.FindByRps(resumo.NumeroRps) : notas.FindByNFSe(resumo.NumeroNota);
        // The whole CompNfse is handed over, not just the Nfse inside it, so the stored XML keeps
        // the cancellation or substitution that came beside it. When no note results, nothing is
        // saved but the summary is still added.
        if (TNotaFiscal* n = CarregarXmlNFSe(nota, QString::fromUtf8(XmlDocument::elementToXml(comp))))
            SalvarXmlNfse(*n);
    } else {
        // Neither kind of note inside: not a failure, but lida stays as it was, and a reply made
        // up of such elements ends as one without NFS-e.
        return true;
    }
    TNFSeResumoCollectionItem& r = Response.Resumos.New();
    r = resumo;
    // These two fields hold one note, so after a list they show the last one read.
    // TratarRetornoSubstituiNFSe relies on this by copying NumeroNota after each call.
    Response.NumeroNota = resumo.NumeroNota;
    Response.Data = resumo.Data;
    lida = true;
    return true;
}

// Splits by sending mode: a batch taken for later is judged by its protocol, a synchronous or unit
// sending by the notes it brings back.
void TZUDaNFSeProviderCoplanAPIPropria::TratarRetornoEmitir(TNFSeEmiteResponse& Response)
{
    comResposta(Response, [&](const XmlNode& raiz) {
        Mensagens(raiz, Response);
        // Keeps the day and drops the time: a receipt at 14:22:05 becomes midnight of that day. If
        // a note is read afterwards, its date replaces this one.
        Response.Data = QDateTime(data(raiz, "DataRecebimento", TZUDaTipoCampo::tcDatHor).date(), QTime());
        Response.Protocolo = texto(raiz, "Protocolo");
        if (Response.ModoEnvio != TmodoEnvio::meLoteSincrono && Response.ModoEnvio != TmodoEnvio::meUnitario) {
            // A batch taken for later: its protocol is the answer.
            Response.Sucesso = Response.Erros.Count() == 0 && !Response.Protocolo.isEmpty();
            // The missing protocol is reported only when the service gave no error of its own,
            // which would already explain the absence.
            if (Response.Erros.Count() == 0 && !Response.Sucesso)
                erro(Response, "X101", QStringLiteral("Número do Protocolo não informado."));
            return;
        }
        // Messages under the root have been collected by now, so a rejection without a list keeps
        // the service's reasons besides X202.
        const XmlNode lista = filho(raiz, "ListaNfse");
        if (!presente(lista, Response, "X202", QStringLiteral("Lista de NFSe não encontrada! (ListaNfse)")))
            return;
        Mensagens(lista, Response);
        bool lida = false;
        for (const XmlNode& c : lista.childElements(QStringLiteral("CompNfse")))
            if (!LerCompNfse(c, Response, lida))
                break;
        // Every reply ends in a result: one that brought no NFS-e is not a success.
        if (!lida)
            semNfse(Response);
        Response.Sucesso = Response.Erros.Count() == 0;
    });
}

// Stops without writing a message when the protocol is missing, leaving the error in Response.
void TZUDaNFSeProviderCoplanAPIPropria::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response)
{
    if (!comProtocolo(Response, Response.Protocolo))
        return;
    Response.ArquivoEnvio = Mensagem(FConfigMsgDados.ConsultarLote.DocElemento,
                                     Prestador() + el(QStringLiteral("Protocolo"), esc(Response.Protocolo)));
    FPath.clear();
    FMethod = QStringLiteral("POST");
}

void TZUDaNFSeProviderCoplanAPIPropria::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response)
{
    comResposta(Response, [&](const XmlNode& raiz) {
        Response.Situacao = QStringLiteral("3");
        Mensagens(raiz, Response);
        const QString situacao = texto(raiz, "Situacao");
        // The situation may come under either of two names; the second is tried when the first is
        // absent or empty, and with neither the field ends empty.
        Response.Situacao = situacao.isEmpty() ? texto(raiz, "SituacaoLoteRps") : situacao;
        const XmlNode lista = filho(raiz, "ListaNfse");
        if (!presente(lista, Response, "X202", QStringLiteral("Lista de NFSe não encontrada! (ListaNfse)")))
            return;
        Mensagens(lista, Response);
        bool lida = false;
        for (const XmlNode& c : lista.childElements(QStringLiteral("CompNfse"))) {
            LerCancelamentoESubstituicao(c, Response);
            if (!LerCompNfse(c, Response, lida)) {
                // An unreadable note is turned into an error and ends the loop; summaries of the
                // notes before it stay in Response.
                semNfse(Response);
                break;
            }
            // Replaces the situation the reply stated, once a listed element has been gone through
            // without failure.
            Response.Situacao = QStringLiteral("4");
        }
        // The generic error is added only to an otherwise clean result, so it neither joins the
        // service's own messages nor repeats the one given inside the loop.
        if (!lida && Response.Erros.Count() == 0)
            semNfse(Response);
        Response.Sucesso = Response.Erros.Count() == 0;
    });
}

void TZUDaNFSeProviderCoplanAPIPropria::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    if (!comRps(Response, Response.NumeroRps))
        return;
    // Runs before the message is built, so the number written below is the one Response holds
    // after this call.
    IdentificarDps(Response);
    Response.ArquivoEnvio = Mensagem(FConfigMsgDados.ConsultarNFSeRps.DocElemento,
                                     el(QStringLiteral("IdentificacaoDPS"), esc(Response.NumeroRps)) + Prestador());
    FPath.clear();
    FMethod = QStringLiteral("POST");
}

void TZUDaNFSeProviderCoplanAPIPropria::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    comResposta(Response, [&](const XmlNode& raiz) {
        Mensagens(raiz, Response);
        // Looked for below the root within a limited depth, so the note is found whether or not an
        // element stands around it.
        const XmlNode comp = ElementoAbaixo(raiz, "CompNfse", 2);
        bool lida = false;
        // Three cases count as no note: the element is missing, its note can't be read, or it
        // holds neither kind of note. The service's own errors take precedence over the generic
        // one.
        if (!comp || !LerCompNfse(comp, Response, lida) || !lida) {
            if (Response.Erros.Count() == 0)
                semNfse(Response);
            return;
        }
        // The last summary is the one LerCompNfse just added; lida being true guarantees there is
        // at least one.
        Response.CodigoVerificacao = Response.Resumos[Response.Resumos.Count() - 1].CodigoVerificacao;
        Response.Sucesso = Response.Erros.Count() == 0;
    });
}

void TZUDaNFSeProviderCoplanAPIPropria::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    const TInfCancelamento& c = Response.InfCancelamento;
    // Unlike in PrepararEmitir, the checks short-circuit: with both values missing, only X108 is
    // reported.
    if (!informado(Response, c.NumeroNFSe, "X108", QStringLiteral("Número da NFSe não informado."))
        || !informado(Response, c.CodCancelamento, "X109", QStringLiteral("Código de Cancelamento não informado.")))
        return;
    const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
    // Series, reason and verification code are not part of this request, even when given.
    const QString nota = el(QStringLiteral("Numero"), esc(c.NumeroNFSe)) + el(QStringLiteral("CpfCnpj"), GetCpfCnpj(e.CNPJ))
                         + GetInscMunic(e.InscMun) + el(QStringLiteral("CodigoMunicipio"), QString::number(c.CodMunicipio));
    QList<std::pair<QString, QString>> id;
    // The Id joins the prefix, the digits of CNPJ and municipal registration, and the note number
    // as given. Registration 1234-5 and note 77 end it in 1234577. The reading of the reply uses
    // the request's Id to name the saved document, so its form also shows up in file names.
    if (!FConfigGeral.Identificador.isEmpty())
        id.append({FConfigGeral.Identificador, QStringLiteral("Canc_") + soDigitos(e.CNPJ) + soDigitos(e.InscMun) + c.NumeroNFSe});
    // The identification is already markup and is inserted as such, which is why the note number
    // was escaped when it was built. The cancellation code is given as plain content.
    const E pedido = E::Grupo(
        QStringLiteral("Pedido"),
        {E::Grupo(QStringLiteral("InfPedidoCancelamento"),
                  {E::Com({}, el(QStringLiteral("IdentificacaoNfse"), nota), soap::Forma::Marcacao),
                   E::Com(QStringLiteral("CodigoCancelamento"), c.CodCancelamento)},
                  id)});
    Response.ArquivoEnvio = soap::Montar(E::Grupo(QStringLiteral("CancelarNfseEnvio"), {pedido},
                                                  {{QStringLiteral("xmlns"), QString::fromLatin1(kNamespace)}}));
    FPath.clear();
    FMethod = QStringLiteral("POST");
}

void TZUDaNFSeProviderCoplanAPIPropria::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    comResposta(Response, [&](const XmlNode& raiz) {
        Mensagens(raiz, Response);
        const XmlNode ret = filhoOu(raiz, "RetCancelamento", "RetornoCancelamento");
        const XmlNode k = filho(ret, "NfseCancelamento");
        // Without the return element, X204 is added only if the service gave no message saying
        // why.
        if (!ret) {
            if (Response.Erros.Count() == 0)
                erro(Response, "X204", QStringLiteral("Confirmação do Cancelamento não encontrada."));
            return;
        }
        if (!presente(k, Response, "X210", QStringLiteral("Nfse do Cancelamento não encontrada.")))
            return;
        // The confirmation may be missing, with its date directly in NfseCancelamento; that
        // element then stands in for it, here and in the reads below.
        XmlNode f = filhoOu(k, "Confirmacao", "ConfirmacaoCancelamento");
        TRetCancelamento& rc = Response.RetCancelamento;
        rc.DataHora = data(f ? f : k, "DataHora", TZUDaTipoCampo::tcDatHor);
        // The date is the proof of cancellation: without one the reply is an error, even with the
        // rest of the structure in place.
        if (!temData(rc.DataHora)) {
            erro(Response, "X204", QStringLiteral("Confirmação do Cancelamento não encontrada."));
            return;
        }
        // Describes the cancellation itself. Response.Sucesso is decided at the end and can still
        // be false when the reply also brought errors.
        rc.Sucesso = QStringLiteral("Sim");
        rc.Situacao = QStringLiteral("Cancelado");
        // The request as the reply quotes it, else as it was sent; the document saved under its Id.
        const XmlNode conf = f ? f : k;
        const XmlNode citado = filhoOu(conf, "Pedido", "PedidoCancelamento");
        XmlNode inf = filho(citado, "InfPedidoCancelamento");
        // Declared outside the condition so that the parsed request still exists when inf is read
        // below.
        XmlDocument enviado;
        if (!inf && Response.ArquivoEnvio.trimmed().startsWith(QLatin1Char('<'))) {
            enviado = XmlDocument::parse(Response.ArquivoEnvio);
            // Follows the structure PrepararCancelaNFSe writes, root, Pedido,
            // InfPedidoCancelamento; renaming an element there would make this fallback find
            // nothing.
            inf = filho(filho(enviado.root(), "Pedido"), "InfPedidoCancelamento");
        }
        LerPedidoCancelamentoAbrasf(inf, FConfigGeral.Identificador, rc);
        const QString documento = DocumentoCancelamentoAbrasf(Response.ArquivoEnvio, filho(conf, "DataHora"),
                                                              declaracao({}, QString::fromLatin1(kNamespace)));
        // Must follow the reading of the request, which supplies the Id. An Id of Canc_1 would
        // give the name Canc_1-procCancNFSe.
        Response.PathNome = SalvarXmlCancelamento(rc.Pedido.InfID.ID + QStringLiteral("-procCancNFSe"), documento);
        Response.Sucesso = Response.Erros.Count() == 0;
    });
}

// The range and the services' queries all go as "ConsultarNfseEnvio"; the query by key is the national API's, by
// the verification code there is none.
void TZUDaNFSeProviderCoplanAPIPropria::PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& Response)
{
    // Each kind of query fills its own filter, and the shared end of the method puts it between
    // the provider and the page. Leaving early, as the first two cases do, skips that message and
    // the reset of path and method.
    const TInfConsultaNFSe& q = Response.InfConsultaNFSe;
    QString consulta;
    switch (q.tpConsulta) {
    // The national base prepares its own call, path included, so this case must return before the
    // path is cleared below. TratarRetornoConsultaNFSe makes the same split.
    case TtpConsulta::tcPorChave:
        TZUDaNFSeProviderPadraoNacional::PrepararConsultaNFSeporChave(Response);
        return;
    case TtpConsulta::tcPorCodigoVerificacao:
        erro(Response, "X001", QStringLiteral("Serviço não implementado pelo Provedor."));
        return;
    case TtpConsulta::tcPorNumero:
    case TtpConsulta::tcPorFaixa:
    case TtpConsulta::tcPorPeriodo: {
        // Number, range and period share one operation, so Metodo is set to the range query for
        // all three.
        Response.Metodo = TMetodo::tmConsultarNFSePorFaixa;
        const QString ini = soDigitos(q.NumeroIniNFSe);
        const QString fim = soDigitos(q.NumeroFinNFSe);
        // With 10 and 20 both numbers are written. With 10 and 10 the final one is left out unless
        // the configuration asks for it.
        consulta = el(QStringLiteral("Faixa"), el(QStringLiteral("NumeroNfseInicial"), ini)
                                                   + (fim != ini || FConfigGeral.ConsultaPorFaixaPreencherNumNfseFinal
                                                          ? el(QStringLiteral("NumeroNfseFinal"), fim)
                                                          : QString()));
        break;
    }
    case TtpConsulta::tcServicoPrestado:
    case TtpConsulta::tcServicoTomado: {
        Response.Metodo = q.tpConsulta == TtpConsulta::tcServicoPrestado ? TMetodo::tmConsultarNFSeServicoPrestado
                                                                          : TMetodo::tmConsultarNFSeServicoTomado;
        // The filters of a services query are optional and add up; with none given, the request
        // holds just the provider and the page.
        if (!q.NumeroIniNFSe.isEmpty())
            consulta += el(QStringLiteral("NumeroNfse"), esc(q.NumeroIniNFSe));
        // The period needs both dates; with only one it is left out. The element's name tells
        // whether they are competence or issue dates.
        if (temData(q.DataInicial) && temData(q.DataFinal))
            consulta += el(q.tpPeriodo == TtpPeriodo::tpCompetencia ? QStringLiteral("PeriodoCompetencia")
                                                                    : QStringLiteral("PeriodoEmissao"),
                           el(QStringLiteral("DataInicial"), q.DataInicial.toString(QStringLiteral("yyyy-MM-dd")))
                               + el(QStringLiteral("DataFinal"), q.DataFinal.toString(QStringLiteral("yyyy-MM-dd"))));
        // The parties asked for, each only when given: the provider only among the services taken.
        const auto parte = [&](const char* nome, const QString& cnpj, const QString& im) {
            // The CNPJ decides whether the party is written: a municipal registration given
            // without one is ignored.
            if (!cnpj.trimmed().isEmpty())
                consulta += el(QString::fromLatin1(nome), el(QStringLiteral("CpfCnpj"), GetCpfCnpj(cnpj)) + GetInscMunic(im));
        };
        if (q.tpConsulta == TtpConsulta::tcServicoTomado)
            parte("Prestador", q.CNPJPrestador, q.IMPrestador);
        parte("Tomador", q.CNPJTomador, q.IMTomador);
        parte("Intermediario", q.CNPJInter, q.IMInter);
        break;
    }
    }
    Response.ArquivoEnvio = Mensagem(QStringLiteral("ConsultarNfseEnvio"), Prestador() + consulta
                                                                               + el(QStringLiteral("Pagina"), QString::number(q.Pagina)));
    FPath.clear();
    FMethod = QStringLiteral("POST");
}

// The kind of query still held in InfConsultaNFSe decides who reads the reply, so it must not
// change between preparation and treatment.
void TZUDaNFSeProviderCoplanAPIPropria::TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& Response)
{
    if (Response.InfConsultaNFSe.tpConsulta == TtpConsulta::tcPorChave) {
        TZUDaNFSeProviderPadraoNacional::TratarRetornoConsultaNFSeporChave(Response);
        return;
    }
    comResposta(Response, [&](const XmlNode& raiz) {
        // Empties the component's notes so that it ends up with those of this reply. Anything
        // loaded before is gone, and references to those notes must not be used afterwards. It
        // also means LerCompNfse can match only notes added during this reading.
        Componente().NotasFiscais().Clear();
        Mensagens(raiz, Response);
        XmlNode lista = filho(raiz, "ListaNfse");
        // The services taken may come without the list, their NFS-e straight under the root.
        if (!lista && Response.InfConsultaNFSe.tpConsulta == TtpConsulta::tcServicoTomado)
            lista = raiz;
        if (!presente(lista, Response, "X202", QStringLiteral("Lista de NFSe não encontrada! (ListaNfse)")))
            return;
        // With the root standing in for the list, its messages were read above; a second reading
        // would enter them twice.
        if (lista != raiz)
            Mensagens(lista, Response);
        bool lida = false;
        for (const XmlNode& c : lista.childElements(QStringLiteral("CompNfse"))) {
            LerCancelamentoESubstituicao(c, Response);
            if (!LerCompNfse(c, Response, lida)) {
                semNfse(Response);
                break;
            }
        }
        // Covers an empty list, and one whose elements held no note, when nothing else explains
        // the result.
        if (!lida && Response.Erros.Count() == 0)
            semNfse(Response);
        Response.Sucesso = Response.Erros.Count() == 0;
    });
}

// The cancellation request (signed in the same namespace) and the substituting DPS in "SubstituicaoNfse".
void TZUDaNFSeProviderCoplanAPIPropria::PrepararSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response)
{
    // PedCanc must be finished XML, already signed where a signature is wanted: it is inserted
    // below exactly as given.
    if (!informado(Response, Response.PedCanc, "X107", QStringLiteral("Pedido de Cancelamento não informado.")))
        return;
    TNotasFiscais& notas = Componente().NotasFiscais();
    if (notas.Count() == 0) {
        erro(Response, "X002", QStringLiteral("Nenhum RPS adicionado ao componente."));
        return;
    }
    // A substitution replaces one note with one DPS, so the limit here is fixed and doesn't come
    // from MaxRps.
    if (notas.Count() > 1) {
        erro(Response, "X003", QStringLiteral("Conjunto de RPS transmitidos (máximo de 1 RPS) excedido. Quantidade atual: %1")
                                   .arg(notas.Count()));
        return;
    }
    TNotaFiscal& nota = notas.Items(0);
    const QString idAttr = FConfigAssinar.IncluirURI ? FConfigGeral.Identificador : QStringLiteral("ID");
    // Signed under its own switch, RpsSubstituirNFSe, and before the opening tag is cut, as in
    // PrepararEmitir.
    const QString dps = DpsNaMensagem(DpsAssinada(nota, FConfigAssinar.RpsSubstituirNFSe, idAttr));
    QList<std::pair<QString, QString>> id;
    // The Id is made of the digits of the RPS number: RPS 45 gives Sub_45. With no identifier
    // attribute configured, the element goes without an Id.
    if (!FConfigGeral.Identificador.isEmpty())
        id.append({FConfigGeral.Identificador, QStringLiteral("Sub_") + soDigitos(nota.NFSe().IdentificacaoRps.Numero)});
    // The cancellation request comes before the DPS, both as markup inside one SubstituicaoNfse.
    Response.ArquivoEnvio = soap::Montar(E::Grupo(
        FConfigMsgDados.SubstituirNFSe.DocElemento,
        {E::Grupo(QStringLiteral("SubstituicaoNfse"), {E::Com({}, Response.PedCanc + dps, soap::Forma::Marcacao)}, id)},
        {{QStringLiteral("xmlns"), QString::fromLatin1(kNamespace)}}));
    // Its own address and method, whatever a national call left.
    FPath.clear();
    FMethod = QStringLiteral("POST");
}

void TZUDaNFSeProviderCoplanAPIPropria::TratarRetornoSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response)
{
    comResposta(Response, [&](const XmlNode& raiz) {
        Mensagens(raiz, Response);
        const XmlNode ret = filho(raiz, "RetSubstituicao");
        if (!ret) {
            if (Response.Erros.Count() == 0)
                erro(Response, "X205", QStringLiteral("Retorno da Substituição não encontrado."));
            return;
        }
        // Each row pairs a group of the reply with its error and, as a pointer to member, the
        // Response field that receives the number, so one loop handles both notes.
        const struct {
            const char* grupo;
            const char* codigo;
            const char* texto;
            QString TNFSeSubstituiNFSeResponse::*numero;
        } partes[] = {{"NfseSubstituida", "X206", "Nfse Substituida não encontrada.", &TNFSeSubstituiNFSeResponse::NumNotaSubstituida},
                      {"NfseSubstituidora", "X207", "Nfse Substituidora não encontrada.",
                       &TNFSeSubstituiNFSeResponse::NumNotaSubstituidora}};
        // Both notes are required. The old one is read first, and a failure in either ends the
        // treatment with that note's error.
        for (const auto& p : partes) {
            const XmlNode comp = filho(filho(ret, p.grupo), "CompNfse");
            bool lida = false;
            if (!comp || !LerCompNfse(comp, Response, lida) || !lida) {
                erro(Response, p.codigo, QString::fromUtf8(p.texto));
                return;
            }
            // Copied at once because the next turn overwrites NumeroNota. When note 120 is
            // replaced by 135, the two fields get 120 and 135, and NumeroNota itself ends at 135.
            Response.*p.numero = Response.NumeroNota;
        }
        // Messages under the root still count: a reply that brings both notes and an error fills
        // the numbers but is not a success.
        Response.Sucesso = Response.Erros.Count() == 0;
    });
}

} // namespace kiv::fiscal::nfse
