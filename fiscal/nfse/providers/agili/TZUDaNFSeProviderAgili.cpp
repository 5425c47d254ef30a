/*
 * Builds the XML requests of one municipal service and turns its replies into response fields,
 * errors and loaded notes. Configuracao comes first: it sets the options, the namespace and the
 * code tables. A request is then put together by a Preparar or GerarMsgDados method, which leaves
 * it in Response.ArquivoEnvio, and the client class posts that text unchanged. The reply, in
 * Response.ArquivoRetorno, goes through the matching TratarRetorno method into LerRetorno, whose
 * Forma argument selects what is read. A check that fails before sending adds an error to
 * Response.Erros and leaves ArquivoEnvio unbuilt.
 */
#include "fiscal/nfse/providers/agili/TZUDaNFSeProviderAgili.h"

#include "fiscal/base/XmlTexto.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/Abrasf2Municipal.h"
#include "fiscal/nfse/providers/TabelaRps.h"
#include "fiscal/nfse/providers/agili/TNFSeAgili.h"
#include "platform/xml/XmlDocument.h"

namespace kiv::fiscal::nfse {

using abrasf::erro;

using E = soap::Elemento;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using rps::Digitos;

namespace {

// The schema's namespace when the municipality's table gives none.
constexpr const char* kNamespace = "http://www.agili.com.br/nfse_v_1.00.xsd";

using SN = TnfseSimNao;
// Two tables hold the same pairs in opposite order, this one for writing and the next for reading;
// a code changed in one must be changed in the other.
constexpr detail::Linha<SN> kSimNao[] = {{SN::snSim, "1"}, {SN::snNao, "0"}};
constexpr detail::Linha<SN> kSimNaoLeitura[] = {{SN::snNao, "0"}, {SN::snSim, "1"}};
using TR = TTipoRPS;
// Serves both writing and reading, so each code must stay unique. The codes are negative numbers
// kept as text, and trNone pairs with an empty text.
constexpr detail::Linha<TR> kTipoRps[] = {{TR::trRPS, "-2"}, {TR::trNFConjugada, "-4"}, {TR::trCupom, "-5"}, {TR::trNone, ""}};
using RE = TnfseRegimeEspecialTributacao;
// The write table carries a description beside each code and has no row for retNenhum; only the
// read table below knows that value, as "-1". The four other codes must agree between the two.
constexpr detail::Linha<RE> kRegime[] = {{RE::retEstimativa, "-2", "2 - Estimativa"},
                                         {RE::retCooperativa, "-4", "4 - Cooperativa"},
                                         {RE::retMicroempresarioIndividual, "-5", "5 - Microempresário Individual (MEI)"},
                                         {RE::retMicroempresarioEmpresaPP, "-6",
                                          "6 - Microempresário e Empresa de Pequeno Porte (ME EPP)"}};
constexpr detail::Linha<RE> kRegimeLeitura[] = {{RE::retNenhum, "-1"}, {RE::retEstimativa, "-2"}, {RE::retCooperativa, "-4"},
                                                {RE::retMicroempresarioIndividual, "-5"},
                                                {RE::retMicroempresarioEmpresaPP, "-6"}};
using RR = TnfseResponsavelRetencao;
// Used in both directions: rtNenhum is written as an empty text, and an empty text stands for
// rtNenhum when read.
constexpr detail::Linha<RR> kRetencao[] = {{RR::rtTomador, "-1"}, {RR::rtIntermediario, "-2"}, {RR::rtPrestador, "-3"}, {RR::rtNenhum, ""}};
using EX = TnfseExigibilidadeISS;
// One table for both directions, with no row for an empty text, unlike kTipoRps and kRetencao.
constexpr detail::Linha<EX> kExigibilidade[] = {
    {EX::exiExigivel, "-1"},  {EX::exiNaoIncidencia, "-2"},           {EX::exiIsencao, "-3"},
    {EX::exiExportacao, "-4"}, {EX::exiImunidade, "-5"},              {EX::exiSuspensaDecisaoJudicial, "-6"},
    {EX::exiSuspensaProcessoAdministrativo, "-7"}, {EX::exiISSFixo, "-8"}};

} // namespace

// The HTTP client of this provider. Its operations differ in name only: the message is already
// complete when it arrives, so no envelope is added and the body is the text the provider built.
class TZUDaNFSeXWebserviceAgili : public TZUDaNFSeXWebserviceNoSoap {
public:
    using TZUDaNFSeXWebserviceNoSoap::TZUDaNFSeXWebserviceNoSoap;

// Expands to one override that ignores its first argument, keeps the message in FPMsgOrig before
// the call, and passes it to Executar with the other arguments empty. The macro is undefined after
// its last use so that it does not leak into the rest of the unit.
#define KIV_AGILI_OPERACAO(Nome)                                                                              \
    QString Nome(const QString&, const QString& AMSG) override                                               \
    {                                                                                                         \
        FPMsgOrig = AMSG;                                                                                     \
        return Executar({}, AMSG, {}, {});                                                                    \
    }
    // One override for each service that Configuracao switches on; enabling another service there
    // calls for its operation here too.
    KIV_AGILI_OPERACAO(Recepcionar)
    KIV_AGILI_OPERACAO(GerarNFSe)
    KIV_AGILI_OPERACAO(ConsultarLote)
    KIV_AGILI_OPERACAO(ConsultarNFSePorRps)
    KIV_AGILI_OPERACAO(ConsultarNFSePorFaixa)
    KIV_AGILI_OPERACAO(Cancelar)
    KIV_AGILI_OPERACAO(SubstituirNFSe)
#undef KIV_AGILI_OPERACAO
};

void TZUDaNFSeProviderAgili::Configuracao()
{
    // The base runs first, so that the assignments below override its settings and not the other
    // way round.
    TZUDaNFSeProviderProprio::Configuracao();
    TConfigGeral& g = FConfigGeral;
    g.Identificador.clear();
    g.UseCertificateHTTP = false;
    g.ModoEnvio = TmodoEnvio::meLoteAssincrono;
    g.DetalharServico = true;
    g.NumMinRpsEnviar = 2;
    // No NFS-e query by number to follow a cancellation with.
    g.ConsultaNFSe = false;
    // The credential is the access key and not a certificate: identificacaoPrestador writes it
    // into the message as "ChaveDigital".
    g.Autenticacao.RequerCertificado = false;
    g.Autenticacao.RequerChaveAcesso = true;
    TZUDaNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
    // A chained assignment: all seven flags receive the same true.
    s.EnviarLoteAssincrono = s.EnviarUnitario = s.ConsultarLote = s.ConsultarRps = s.ConsultarFaixaNfse = s.CancelarNfse =
        s.SubstituirNfse = true;
    g.Particularidades.PermiteTagOutrasInformacoes = g.Particularidades.PermiteMaisDeUmServico = true;
    // The same resolved namespace is handed to SetXmlNameSpace for the whole provider; the request
    // builders later take theirs from the FConfigMsgDados entry of their own operation.
    const QString ns = NamespaceDoServico(*this, QString::fromLatin1(kNamespace));
    SetXmlNameSpace(ns);
    // The town's schema is not part of the project: nothing is validated against it.
    SetSchema(QStringLiteral("nfse_v_1.00.xsd"));
    FConfigSchemas.Validar = false;
    FCodigos.SimNao.escrita = kSimNao;
    FCodigos.SimNao.leitura = kSimNaoLeitura;
    FCodigos.TipoRPS.escrita = FCodigos.TipoRPS.leitura = kTipoRps;
    // kRegime is given in the first and in the third place, since its rows hold both the codes and
    // the descriptions; the second place takes the read table, and the fourth stays empty.
    FCodigos.RegimeEspecialTributacao = {kRegime, kRegimeLeitura, kRegime, {}};
    FCodigos.ResponsavelRetencao.escrita = FCodigos.ResponsavelRetencao.leitura = kRetencao;
    FCodigos.ExigibilidadeISS.escrita = FCodigos.ExigibilidadeISS.leitura = kExigibilidade;
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderAgili::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeW_Agili>(ANFSe, *this);
}

std::unique_ptr<TNFSeRClass> TZUDaNFSeProviderAgili::CriarLeitorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeR_Agili>(ANFSe, *this);
}

// The address depends on the method, while the verb and the content type are the same for every
// operation.
std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderAgili::CriarClienteWebService(TMetodo AMetodo)
{
    return std::make_unique<TZUDaNFSeXWebserviceAgili>(&Componente(), AMetodo, UrlDoServico(*this, AMetodo),
                                                        QStringLiteral("POST"), QStringLiteral("application/xml"));
}

// The RPS inside a request: its root dropped, the declaration renamed "DeclaracaoPrestacaoServico".
QString TZUDaNFSeProviderAgili::AjustarTagRps(const QString& AXml)
{
    // The text is parsed and not cut by position, so the declaration is found by its local name
    // whatever prefix it carries. It must be a direct child of the root.
    const XmlDocument d = XmlDocument::parse(AXml);
    const XmlNode inf = d.root().childByLocalName(QByteArrayView("InfDeclaracaoPrestacaoServico"));
    // Without that child the text is returned exactly as it came, so XML of another shape passes
    // through unchanged.
    if (!inf)
        return AXml;
    // Only the declaration's own element is serialized again, which is how the outer root
    // disappears; the rename then acts on what has become the new root.
    return arvore::RenomearRaiz(QString::fromUtf8(XmlDocument::elementToXml(inf)), QStringLiteral("DeclaracaoPrestacaoServico"));
}

namespace {

// The request: the root in the message's namespace, the city hall first.
QString pedido(const QString& raiz, const QString& ns, const QString& unidade, QList<E> conteudo)
{
    // The list was taken by value, so putting the city hall in front does not touch the caller's
    // list. Callers pass only what follows it.
    conteudo.prepend(E::Com(QStringLiteral("UnidadeGestora"), unidade));
    // An empty namespace gives a root with no xmlns attribute at all, not one with an empty value.
    return soap::Montar(E::Grupo(raiz, conteudo, ns.isEmpty() ? QList<std::pair<QString, QString>>{}
                                                               : QList<std::pair<QString, QString>>{{QStringLiteral("xmlns"), ns}}));
}

// The issuer's block, shared by the batch, the queries and the cancellation, so a change here
// reaches all of them.
E identificacaoPrestador(const TEmitenteConfNFSe& e)
{
    // The length of the digits chooses the element: 14 digits give "Cnpj", 11 give "Cpf", as does
    // any other length but zero. With no digits "CpfCnpj" is still written, with nothing inside.
    const QString d = Digitos(e.CNPJ);
    QList<E> doc;
    if (!d.isEmpty())
        doc << E::Com(d.size() == 14 ? QStringLiteral("Cnpj") : QStringLiteral("Cpf"), d);
    return E::Grupo(QStringLiteral("IdentificacaoPrestador"),
                    {E::Com(QStringLiteral("ChaveDigital"), e.WSChaveAcesso), E::Grupo(QStringLiteral("CpfCnpj"), doc),
                     E::Com(QStringLiteral("InscricaoMunicipal"), e.InscMun)});
}

// The layout version, added last by the batch, the three queries and the cancellation. The
// single-RPS request and the root of the substitution do not add it.
E versao() { return E::Com(QStringLiteral("Versao"), QStringLiteral("1.00")); }

} // namespace

// An RPS without a service item cannot be written (its IBS/CBS rates come from the first one): refused.
void TZUDaNFSeProviderAgili::PrepararEmitir(TNFSeEmiteResponse& Response)
{
    // When the check fails the base preparation is not run, so no RPS is written and no request is
    // built from this call.
    if (RpsComItens(Response))
        TZUDaNFSeProviderProprio::PrepararEmitir(Response);
}

void TZUDaNFSeProviderAgili::PrepararSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response)
{
    // A substitution carries a new RPS as well, so it must pass the same check as an emission
    // before the base prepares it.
    if (RpsComItens(Response))
        TZUDaNFSeProviderProprio::PrepararSubstituiNFSe(Response);
}

void TZUDaNFSeProviderAgili::GerarMsgDadosEmitir(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params)
{
    const TGeralConfNFSe& geral = Componente().Configuracoes().Geral();
    // Params.Xml is finished XML, so it goes in as markup under an empty name; written as plain
    // text its tags would be escaped, and a name would wrap it in one more element.
    const E rps = E::Com({}, Params.Xml, soap::Forma::Marcacao);
    // A single RPS sits directly under the root after the city hall, with no batch number, count,
    // issuer block or version around it, and the method ends here.
    if (Response.ModoEnvio == TmodoEnvio::meUnitario) {
        Response.ArquivoEnvio = pedido(QStringLiteral("GerarNfseEnvio"), FConfigMsgDados.GerarNFSe.xmlns, geral.CNPJPrefeitura, {rps});
        return;
    }
    // The count is taken from the component's loaded notes and not from Params.Xml, so both must
    // describe the same set of RPS. For three loaded notes "QuantidadeRps" is 3 and the list must
    // hold three declarations.
    const E lote = E::Grupo(QStringLiteral("LoteRps"),
                            {E::Com(QStringLiteral("NumeroLote"), Response.NumeroLote), identificacaoPrestador(geral.Emitente),
                             E::Com(QStringLiteral("QuantidadeRps"), QString::number(Componente().NotasFiscais().Count())),
                             E::Grupo(QStringLiteral("ListaRps"), {rps})});
    // The version is a sibling that follows "LoteRps", not a part of it.
    Response.ArquivoEnvio =
        pedido(QStringLiteral("EnviarLoteRpsEnvio"), FConfigMsgDados.LoteRps.xmlns, geral.CNPJPrefeitura, {lote, versao()});
}

void TZUDaNFSeProviderAgili::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response)
{
    // The protocol is the only key of this query, so without it the method stops and leaves no
    // request to send.
    if (Response.Protocolo.isEmpty()) {
        erro(Response, "X101", QStringLiteral("Número do Protocolo não informado."));
        return;
    }
    const TGeralConfNFSe& geral = Componente().Configuracoes().Geral();
    Response.ArquivoEnvio = pedido(QStringLiteral("ConsultarLoteRpsEnvio"), FConfigMsgDados.ConsultarLote.xmlns, geral.CNPJPrefeitura,
                                   {identificacaoPrestador(geral.Emitente), E::Com(QStringLiteral("Protocolo"), Response.Protocolo), versao()});
}

void TZUDaNFSeProviderAgili::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    // The else-if chain reports only the first missing field: with both number and series empty
    // the caller sees X102 alone, and X103 only after the number has been filled in.
    if (Response.NumeroRps.isEmpty())
        erro(Response, "X102", QStringLiteral("Número do RPS/DPS não informado."));
    else if (Response.SerieRps.isEmpty())
        erro(Response, "X103", QStringLiteral("Série do Rps não informada."));
    else if (Response.TipoRps.isEmpty())
        erro(Response, "X104", QStringLiteral("Tipo do Rps não informado."));
    // Tests the whole error list, so an error recorded before this call stops the query too.
    if (Response.Erros.Count() > 0)
        return;
    const TGeralConfNFSe& geral = Componente().Configuracoes().Geral();
    // The type is written as Response holds it; it is not translated through kTipoRps at this
    // point.
    const E id = E::Grupo(QStringLiteral("IdentificacaoRps"), {E::Com(QStringLiteral("Numero"), Response.NumeroRps),
                                                               E::Com(QStringLiteral("Serie"), Response.SerieRps),
                                                               E::Com(QStringLiteral("Tipo"), Response.TipoRps)});
    // The RPS identification comes before the issuer here, while the batch-protocol and range
    // queries begin with the issuer.
    Response.ArquivoEnvio = pedido(QStringLiteral("ConsultarNfseRpsEnvio"), FConfigMsgDados.ConsultarNFSeRps.xmlns,
                                   geral.CNPJPrefeitura, {id, identificacaoPrestador(geral.Emitente), versao()});
}

void TZUDaNFSeProviderAgili::PrepararConsultaNFSeporFaixa(TNFSeConsultaNFSeResponse& Response)
{
    const TInfConsultaNFSe& q = Response.InfConsultaNFSe;
    // Both ends of the range are required, and again only the first one missing is reported.
    if (q.NumeroIniNFSe.isEmpty())
        erro(Response, "X105", QStringLiteral("Número Inicial da NFSe não informado."));
    else if (q.NumeroFinNFSe.isEmpty())
        erro(Response, "X106", QStringLiteral("Número Final da NFSe não informado."));
    if (Response.Erros.Count() > 0)
        return;
    // Marks the response as a range query only after the checks, so a refused query keeps the
    // method it came with.
    Response.Metodo = TMetodo::tmConsultarNFSePorFaixa;
    const TGeralConfNFSe& geral = Componente().Configuracoes().Geral();
    Response.ArquivoEnvio = pedido(QStringLiteral("ConsultarNfseFaixaEnvio"), FConfigMsgDados.ConsultarNFSe.xmlns,
                                   geral.CNPJPrefeitura,
                                   {identificacaoPrestador(geral.Emitente), E::Com(QStringLiteral("NumeroNfseInicial"), q.NumeroIniNFSe),
                                    E::Com(QStringLiteral("NumeroNfseFinal"), q.NumeroFinNFSe), versao()});
}

void TZUDaNFSeProviderAgili::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    const TInfCancelamento& c = Response.InfCancelamento;
    // Number, code and reason are all mandatory and are checked in that order, with one error at
    // most from this chain.
    if (c.NumeroNFSe.isEmpty())
        erro(Response, "X108", QStringLiteral("Número da NFSe não informado."));
    else if (c.CodCancelamento.isEmpty())
        erro(Response, "X109", QStringLiteral("Código de Cancelamento não informado."));
    else if (c.MotCancelamento.isEmpty())
        erro(Response, "X110", QStringLiteral("Motivo do Cancelamento não informado."));
    if (Response.Erros.Count() > 0)
        return;
    const TGeralConfNFSe& geral = Componente().Configuracoes().Geral();
    // The note is identified by its number together with the issuer's block. The version goes
    // inside "PedidoCancelamento" here, whereas the other requests that carry one put it directly
    // under the root.
    const E ped = E::Grupo(QStringLiteral("PedidoCancelamento"),
                           {E::Grupo(QStringLiteral("IdentificacaoNfse"),
                                     {E::Com(QStringLiteral("Numero"), c.NumeroNFSe), identificacaoPrestador(geral.Emitente)}),
                            E::Com(QStringLiteral("CodigoCancelamento"), c.CodCancelamento),
                            E::Com(QStringLiteral("JustificativaCancelamento"), c.MotCancelamento), versao()});
    Response.ArquivoEnvio = pedido(QStringLiteral("CancelarNfseEnvio"), FConfigMsgDados.CancelarNFSe.xmlns, geral.CNPJPrefeitura, {ped});
}

// The cancellation's content (its city hall and request) and the new RPS, under one root.
void TZUDaNFSeProviderAgili::GerarMsgDadosSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response, TNFSeParamsResponse& Params)
{
    // Response.PedCanc must be filled before this runs. The root is assembled directly and not
    // with pedido, because the cancellation content already brings its "UnidadeGestora" and pedido
    // would put a second one in front. The cancellation comes first, then the new RPS.
    const QString& ns = FConfigMsgDados.SubstituirNFSe.xmlns;
    Response.ArquivoEnvio = soap::Montar(E::Grupo(
        QStringLiteral("SubstituirNfseEnvio"),
        {E::Com({}, Response.PedCanc, soap::Forma::Marcacao), E::Com({}, Params.Xml, soap::Forma::Marcacao)},
        ns.isEmpty() ? QList<std::pair<QString, QString>>{} : QList<std::pair<QString, QString>>{{QStringLiteral("xmlns"), ns}}));
}

void TZUDaNFSeProviderAgili::ProcessarMensagemErros(const XmlNode& RootNode, TNFSeWebserviceResponse& Response,
                                                    const QString& AListTag, const QString& AMessageTag)
{
    // Only the names of the child elements are fixed here; the list and message tags come from the
    // caller, which in this provider is LerRetorno.
    MensagensDaLista(RootNode, Response, AListTag, AMessageTag, "Codigo", "Mensagem", "Correcao");
}

// The one reader behind all six operations. It collects the service's messages, reads the header
// fields of the given form, finds the element that holds the notes, and then loads each note
// found. The order matters: the later checks rely on the error count left by the messages.
void TZUDaNFSeProviderAgili::LerRetorno(TNFSeWebserviceResponse& Response, Forma forma)
{
    if (Response.ArquivoRetorno.isEmpty()) {
        erro(Response, "X201", QStringLiteral("WebService retornou um XML vazio."));
        return;
    }
    // The whole reading is guarded: malformed XML or a failure while loading a note becomes an
    // X999 error in the response and does not reach the caller. Notes handled before the failure
    // keep what they received.
    try {
        const XmlDocument doc = XmlDocument::parse(Response.ArquivoRetorno);
        const XmlNode raiz = doc.root();
        // Messages are read before anything else, because the "not found" errors below are added
        // only when the service itself has reported no error.
        ProcessarMensagemErros(raiz, Response, QStringLiteral("ListaMensagemRetorno"), QStringLiteral("MensagemRetorno"));
        Response.Sucesso = Response.Erros.Count() == 0;
        if (forma == Forma::Cancelamento) {
            // A missing or malformed date gives an invalid QDateTime, not an error. The protocol
            // is what decides the outcome.
            Response.Data = QDateTime::fromString(abrasf::texto(raiz, "DataHora"), Qt::ISODate);
            Response.Protocolo = abrasf::texto(raiz, "ProtocoloRequerimentoCancelamento");
            // A reply with no message and no protocol has not said the note was cancelled.
            if (Response.Sucesso && Response.Protocolo.isEmpty()) {
                erro(Response, "X209", QStringLiteral("Retorno do Cancelamento não encontrado."));
                Response.Sucesso = false;
            }
            // A cancellation reply is not searched for notes, so it ends here with or without
            // success.
            return;
        }
        // The root is the default place of the notes: emission and the query by RPS look for
        // "Nfse" directly under it, and the other forms move origem elsewhere.
        XmlNode origem = raiz;
        if (forma == Forma::Emissao) {
            Response.Data = QDateTime::fromString(abrasf::texto(raiz, "DataRecebimento"), Qt::ISODate);
            Response.Protocolo = abrasf::texto(raiz, "Protocolo");
        } else if (forma == Forma::Lote || forma == Forma::Faixa) {
            if (forma == Forma::Lote)
                Response.Situacao = abrasf::texto(raiz, "Situacao");
            // If the reply has no "ListaNfse", origem becomes a null node, which the test on
            // listaEsperada below tells apart from a list that is present but empty.
            origem = raiz.childByLocalName(QByteArrayView("ListaNfse"));
        } else if (forma == Forma::Substituicao) {
            const XmlNode ret = raiz.childByLocalName(QByteArrayView("RetSubstituicao"));
            // This cast is valid only because Forma::Substituicao is passed by
            // TratarRetornoSubstituiNFSe alone, whose response has that type. Passing the form
            // with another response would be undefined behaviour.
            auto& s = static_cast<TNFSeSubstituiNFSeResponse&>(Response);
            s.RetCancelamento.DataHora = QDateTime::fromString(
                abrasf::texto(ret.childByLocalName(QByteArrayView("NfseSubstituida")), "DataHora"), Qt::ISODate);
            // The date above belongs to the replaced note; the notes to load are those under the
            // replacing one.
            origem = ret.childByLocalName(QByteArrayView("NfseSubstituidora"));
        }
        const QList<XmlNode> notas = origem ? origem.childElements(QStringLiteral("Nfse")) : QList<XmlNode>{};
        // Tells whether the lack of notes is an error. A batch reply with a "Situacao" but no
        // "ListaNfse" passes, while one with an empty "ListaNfse" gets X203. An emission may
        // answer with a protocol alone, so it is never required to bring a note.
        const bool listaEsperada = forma == Forma::Rps || forma == Forma::Substituicao
                                   || ((forma == Forma::Lote || forma == Forma::Faixa) && origem);
        if (notas.isEmpty() && Response.Erros.Count() == 0 && listaEsperada) {
            erro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
            Response.Sucesso = false;
            return;
        }
        // The loaded notes give way to the result of the range, so FindByRps below cannot match
        // one from before the query. It runs after the X203 return, so a list that comes back
        // empty leaves the loaded notes in place.
        if (forma == Forma::Faixa)
            Componente().NotasFiscais().Clear();
        for (const XmlNode& n : notas) {
            const XmlNode rps = n.childByLocalName(QByteArrayView("DeclaracaoPrestacaoServico")).childByLocalName(QByteArrayView("Rps"));
            const XmlNode id = rps.childByLocalName(QByteArrayView("IdentificacaoRps"));
            // Only an emission fills Resumos. For the other forms the pointer stays null, and the
            // copy further down is skipped.
            TNFSeResumoCollectionItem* resumo = forma == Forma::Emissao ? &Response.Resumos.New() : nullptr;
            // A note without its RPS ends the list; in a query one without the RPS identification is passed over.
            if (!rps || (!id && forma == Forma::Emissao))
                break;
            if (!id)
                continue;
            const QString numeroRps = abrasf::texto(id, "Numero");
            const QString situacao = abrasf::texto(n.childByLocalName(QByteArrayView("SituacaoNfse")), "Codigo");
            // These fields are overwritten on every pass, so with several notes Response ends up
            // describing the last one read; after an emission the others are found in Resumos.
            Response.NumeroRps = numeroRps;
            Response.SerieRps = abrasf::texto(id, "Serie");
            Response.NumeroNota = abrasf::texto(n, "Numero");
            Response.CodigoVerificacao = abrasf::texto(n, "CodigoAutenticidade");
            // In a batch query this replaces the batch status read from the root with the status
            // code of the note.
            Response.Situacao = situacao;
            // Only two codes get a description; any other code is kept in Situacao with an empty
            // description.
            Response.DescSituacao = situacao == u"-8" ? QStringLiteral("EMITIDO")
                                    : situacao == u"-2" ? QStringLiteral("CANCELADO")
                                                        : QString();
            if (resumo) {
                resumo->NumeroRps = numeroRps;
                resumo->SerieRps = Response.SerieRps;
                resumo->NumeroNota = Response.NumeroNota;
                resumo->CodigoVerificacao = Response.CodigoVerificacao;
                resumo->Situacao = situacao;
                resumo->DescSituacao = Response.DescSituacao;
            }
            // The loaded note is sought by RPS number alone, without the series. Only this note's
            // element is passed on, not the whole reply.
            TNotaFiscal* nota = CarregarXmlNFSe(Componente().NotasFiscais().FindByRps(numeroRps),
                                                QString::fromUtf8(XmlDocument::elementToXml(n)));
            if (nota)
                SalvarXmlNfse(*nota);
        }
    } catch (const std::exception& e) {
        // The project's exception carries its text as a QString; for any other one what() is read
        // as UTF-8.
        const auto* z = dynamic_cast<const EZUDaException*>(&e);
        erro(Response, "X999", QStringLiteral("Erro de Conexão: ") + (z ? z->message() : QString::fromUtf8(e.what())));
        Response.Sucesso = false;
    }
}

// This and the five methods below only choose the Forma. The choice must suit the operation, as it
// decides where notes are sought and whether their absence is an error.
void TZUDaNFSeProviderAgili::TratarRetornoEmitir(TNFSeEmiteResponse& Response) { LerRetorno(Response, Forma::Emissao); }
void TZUDaNFSeProviderAgili::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response)
{
    LerRetorno(Response, Forma::Lote);
}
void TZUDaNFSeProviderAgili::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    LerRetorno(Response, Forma::Rps);
}
void TZUDaNFSeProviderAgili::TratarRetornoConsultaNFSeporFaixa(TNFSeConsultaNFSeResponse& Response)
{
    LerRetorno(Response, Forma::Faixa);
}
void TZUDaNFSeProviderAgili::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    LerRetorno(Response, Forma::Cancelamento);
}
void TZUDaNFSeProviderAgili::TratarRetornoSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response)
{
    LerRetorno(Response, Forma::Substituicao);
}

} // namespace kiv::fiscal::nfse
