/*
 * Connects the note component to the GeisWeb service, which takes synchronous batches, queries by
 * batch and by note, PDF links and cancellations. The Preparar and GerarMsg methods check their
 * input and build a request with pedido, and the client escapes it into the parameter of a SOAP
 * call whose namespace depends on environment, version and city. Replies enter through Ler, which
 * opens the document, collects the messages and sets Sucesso. The TratarRetorno methods then store
 * notes through GuardarNotas or Guardar, and set Sucesso to false themselves when they add an
 * error of their own.
 */
#include "fiscal/nfse/providers/geisweb/TZUDaNFSeProviderGeisWeb.h"

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASF.h"
#include "fiscal/nfse/providers/TabelaRps.h"
#include "fiscal/nfse/providers/geisweb/TNFSeGeisWeb.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebserviceTabela.h"

namespace kiv::fiscal::nfse {

using E = soap::Elemento;
using O = OperacaoWS;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using rps::Digitos;

namespace {

// The GeisWeb site: its schemas name the messages' namespace, its web service the calls'.
constexpr const char* kSite = "https://www.geisweb.net.br";
// Value of the encodingStyle attribute that Corpo puts on each call element.
constexpr const char* kCodificacao = "http://schemas.xmlsoap.org/soap/encoding/";
constexpr const char* kXsi = "http://www.w3.org/2001/XMLSchema-instance";
constexpr const char* kXsd = "http://www.w3.org/2001/XMLSchema";

using RE = TnfseRegimeEspecialTributacao;
// Each row joins a regime to the code sent and the text shown. The codes are not consecutive: 3
// and 5 have no row, so a position in the table must not be taken for a code.
constexpr detail::Linha<RE> kRegime[] = {{RE::retSimplesNacional, "1", "1 - Simples Nacional"},
                                         {RE::retMicroempresarioIndividual, "2", "2 - Microempresário Individual (MEI)"},
                                         {RE::retImune, "4", "4 - Imune"},
                                         {RE::retOutros, "6", "6 - Outros/Sem Vinculo"}};

// elemento: the call ("geis:" + it), acao: its action name, parametro: the element holding the message, resposta:
// the reply element, which holds the town's document of the same name.
constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::RecepcionarSincrono, "EnviaLoteRps", "EnviaLoteRps", {"EnviaLoteRpsResposta", "EnviaLoteRpsResposta"}, soap::Forma::Texto, "EnviaLoteRps"},
    {O::ConsultarLote, "ConsultaLoteRpsRequest", "ConsultaLoteRps", {"ConsultaLoteRpsResposta", "ConsultaLoteRpsResposta"}, soap::Forma::Texto, "ConsultaLoteRps"},
    {O::ConsultarNFSe, "ConsultaNfseRequest", "ConsultaNfse", {"ConsultaNfseResposta", "ConsultaNfseResposta"}, soap::Forma::Texto, "ConsultaNfse"},
    {O::ConsultarLinkNFSe, "GeraPDFNFSeRequest", "GeraPDFNFSe", {"GeraPDFNFSeResposta", "GeraPDFNFSeResposta"}, soap::Forma::Texto, "GeraPDFNFSe"},
    {O::Cancelar, "CancelaNfseRequest", "CancelaNfse", {"CancelaNfseResposta", "CancelaNfseResposta"}, soap::Forma::Texto, "CancelaNfse"},
};

// Produces the call for a row of kOperacoes. Unlike clients with a fixed namespace, it works the
// namespace out from the provider's configuration each time, and both body and action use the
// result, so the two always agree.
class TZUDaNFSeXWebserviceGeisWeb : public TZUDaNFSeXWebserviceTabela<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceGeisWeb(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceTabela(kOperacoes, o, m, url, metodo)
    {
        // The document names are taken from the table, so a new row brings its own. The first
        // reply name of each row is enough, since the second repeats it.
        for (const LinhaOperacaoWS& l : kOperacoes)
            DocumentoInterno << QString::fromLatin1(l.resposta[0]);
    }

    // "producao/" [+ "reforma/"] + the city's alias, or "homologacao/" [+ "reforma/"] + "modelo"; "reforma/" for
    // version 1.00, as the service names its paths.
    [[nodiscard]] QString NameSpace() const
    {
        // Read at the time of the call, so a change of environment or version takes effect on the
        // next request. Production in version 1.00 with alias "cidade" gives
        // "producao/reforma/cidade"; any other environment in version 1.01 gives
        // "homologacao/modelo", without the alias.
        const TConfigGeral& g = this->FPDFeOwner->Provider()->ConfigGeral();
        const QString r = g.Versao == TVersaoNFSe::ve100 ? QStringLiteral("reforma/") : QString();
        const QString alias = g.Params.ValorParametro(QStringLiteral("AliasCidade"));
        const QString caminho = g.Ambiente == TZUDaTipoAmbiente::taProducao ? QStringLiteral("producao/") + r + alias
                                                                             : QStringLiteral("homologacao/") + r + QStringLiteral("modelo");
        return QStringLiteral("urn:") + QString::fromLatin1(kSite) + QLatin1Char('/') + caminho
               + QStringLiteral("/webservice/GeisWebServiceImpl.php");
    }

protected:
    QString Corpo(const LinhaOperacaoWS& l, const QString&, const QString& AMSG) override
    {
        // The "geis" prefix is declared on the call element itself, where it is first used, so
        // Namespaces need not list it.
        return CorpoMensagem(QStringLiteral("geis:") + QString::fromLatin1(l.elemento), QString::fromLatin1(l.parametro), AMSG,
                             soap::Forma::Texto,
                             {Declaracao(QStringLiteral("geis"), NameSpace()),
                              {QStringLiteral("soapenv:encodingStyle"), QString::fromLatin1(kCodificacao)}});
    }
    // The action is the call's namespace, a "#" and the row's action name, which for the queries
    // and the cancellation lacks the "Request" ending of the element.
    QString Acao(const LinhaOperacaoWS& l) override { return NameSpace() + QLatin1Char('#') + QString::fromLatin1(l.acao); }
    QStringList Namespaces(const LinhaOperacaoWS&) override
    {
        return {DeclaracaoNamespace(QStringLiteral("xsi"), QString::fromLatin1(kXsi)),
                DeclaracaoNamespace(QStringLiteral("xsd"), QString::fromLatin1(kXsd))};
    }
};

} // namespace

// Applies the layout's settings over those of the base. Configured version 1.01 changes two things
// together, the message namespace and the batch schema, and they must stay a pair.
void TZUDaNFSeProviderGeisWeb::Configuracao()
{
    TZUDaNFSeProviderProprio::Configuracao();
    TConfigGeral& g = FConfigGeral;
    g.Identificador.clear();
    // Synchronous sending matches kOperacoes, which has no row for an asynchronous batch. The
    // services switched on below likewise have one row each.
    g.ModoEnvio = TmodoEnvio::meLoteSincrono;
    TZUDaNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
    s.EnviarLoteSincrono = s.ConsultarLote = s.ConsultarNfse = s.ConsultarLinkNfse = s.CancelarNfse = true;
    // No query by RPS: a lost reply is left to the user (the core asks, naming the provider).
    s.ConsultarRps = false;
    FConfigAssinar.Rps = true;
    const bool v101 = g.Versao == TVersaoNFSe::ve101;
    SetXmlNameSpace(NamespaceDoServico(*this, QString::fromLatin1(kSite)
                                                  + (v101 ? QStringLiteral("/xsd/envio_lote_rps_reforma.xsd")
                                                          : QStringLiteral("/xsd/envio_lote_rps.xsd"))));
    // Goes with PrepararConsultaLoteRps, which identifies the batch by its number and refuses to
    // go on without it.
    FConfigMsgDados.UsarNumLoteConsLote = true;
    FConfigMsgDados.XmlRps.InfElemento = FConfigMsgDados.XmlRps.DocElemento = QStringLiteral("Rps");
    // The general value is set first, and the specific schema names that follow then replace it
    // for the operations offered.
    SetSchema(QStringLiteral("***"));
    TConfigSchemas& sc = FConfigSchemas;
    sc.RecepcionarSincrono = v101 ? QStringLiteral("envio_lote_rps_reforma.xsd") : QStringLiteral("envio_lote_rps.xsd");
    sc.ConsultarLote = QStringLiteral("consulta_lote_rps.xsd");
    sc.ConsultarNFSe = QStringLiteral("consulta_nfse.xsd");
    sc.CancelarNFSe = QStringLiteral("cancela_nfse.xsd");
    sc.ConsultarLinkNFSe = QStringLiteral("baixa_nfse_pdf.xsd");
    FCodigos.RegimeEspecialTributacao = {kRegime, kRegime, kRegime, {}};
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderGeisWeb, TNFSeW_GeisWeb, TNFSeR_GeisWeb)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderGeisWeb::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceGeisWeb>(*this, AMetodo);
}

// The signed RPS goes as it was signed: its root already "Rps" in the message's namespace.
QString TZUDaNFSeProviderGeisWeb::AjustarTagRps(const QString& AXml) { return AXml; }

namespace {

// Makes the text of a request from its root name and contents. Only the batch passes a namespace;
// the other requests have an unqualified root.
QString pedido(const QString& raiz, QList<E> conteudo, QList<std::pair<QString, QString>> ns = {})
{
    return soap::Montar(E::Grupo(raiz, std::move(conteudo), std::move(ns)));
}

} // namespace

// Wraps the RPS already generated in the batch root, after the issuer's document and the batch
// number. The root declares as default the same LoteRps namespace that the writer gave to each
// Rps.
void TZUDaNFSeProviderGeisWeb::GerarMsgDadosEmitir(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params)
{
    const QString cnpj = Digitos(Componente().Configuracoes().Geral().Emitente.CNPJ);
    // The RPS text enters as markup with no element name of its own, since escaping it here would
    // turn the signed elements into plain characters. The finished batch is escaped later, as a
    // whole, by the client.
    Response.ArquivoEnvio = pedido(QStringLiteral("EnviaLoteRps"),
                                   {E::Com(QStringLiteral("CnpjCpf"), cnpj), E::Com(QStringLiteral("NumeroLote"), Response.NumeroLote),
                                    E::Com({}, Params.Xml, soap::Forma::Marcacao)},
                                   {Declaracao({}, FConfigMsgDados.LoteRps.xmlns)});
}

void TZUDaNFSeProviderGeisWeb::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response)
{
    // On an empty number the method leaves before ArquivoEnvio is assigned, with the error as its
    // only effect.
    if (Response.NumeroLote.isEmpty()) {
        AdicionarErro(Response, "X111", QStringLiteral("Número do Lote não informado."));
        return;
    }
    const QString cnpj = Digitos(Componente().Configuracoes().Geral().Emitente.CNPJ);
    // The issuer's document appears twice, once as the sender and once inside Consulta as the
    // provider being queried.
    Response.ArquivoEnvio = pedido(QStringLiteral("ConsultaLoteRps"),
                                   {E::Com(QStringLiteral("CnpjCpf"), cnpj),
                                    E::Grupo(QStringLiteral("Consulta"), {E::Com(QStringLiteral("CnpjCpfPrestador"), cnpj),
                                                                          E::Com(QStringLiteral("NumeroLote"), Response.NumeroLote)})});
}

// Builds a query by one number, by a range of numbers or by a period, depending on which fields
// are filled. It changes InfConsultaNFSe along the way when both ends of the range are equal.
void TZUDaNFSeProviderGeisWeb::PrepararConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& Response)
{
    TInfConsultaNFSe& c = Response.InfConsultaNFSe;
    if (c.NumeroIniNFSe.isEmpty()) {
        AdicionarErro(Response, "X108", QStringLiteral("Número da NFSe não informado."));
        return;
    }
    Response.Metodo = TMetodo::tmConsultarNFSe;
    const QString ini = Digitos(c.NumeroIniNFSe);
    // A range with equal ends is one note: 10 to 10 loses its final number here and is then sent
    // as NumeroNfse 10. The comparison uses digits only, so punctuation makes no difference.
    if (ini == Digitos(c.NumeroFinNFSe))
        c.NumeroFinNFSe.clear();
    // Computed after the clearing above, so that an equal pair reaches the tests below with an
    // empty end.
    const QString fim = Digitos(c.NumeroFinNFSe);
    const bool semDatas = !c.DataInicial.isValid() && !c.DataFinal.isValid();
    const bool comDatas = c.DataInicial.isValid() && c.DataFinal.isValid();
    // All five criteria are always supplied, in this order, with empty text for those not in use.
    // A range from 10 to 20 fills NumeroInicial and NumeroFinal and leaves the number and both
    // dates empty.
    const auto criterios = [](const QString& numero, const QString& dtIni, const QString& dtFim, const QString& nIni,
                              const QString& nFim) {
        return QList<E>{E::Com(QStringLiteral("NumeroNfse"), numero), E::Com(QStringLiteral("DtInicial"), dtIni),
                        E::Com(QStringLiteral("DtFinal"), dtFim), E::Com(QStringLiteral("NumeroInicial"), nIni),
                        E::Com(QStringLiteral("NumeroFinal"), nFim)};
    };
    const QString cnpj = Digitos(Componente().Configuracoes().Geral().Emitente.CNPJ);
    QList<E> consulta{E::Com(QStringLiteral("CnpjCpfPrestador"), cnpj)};
    // The three cases exclude one another. Any other mixture, such as a number together with a
    // date, adds no criteria, and the query goes with the issuer and the page alone.
    if (!ini.isEmpty() && fim.isEmpty() && semDatas)
        consulta << criterios(ini, {}, {}, {}, {});
    else if (!ini.isEmpty() && !fim.isEmpty() && semDatas)
        consulta << criterios({}, {}, {}, ini, fim);
    else if (ini.isEmpty() && fim.isEmpty() && comDatas)
        consulta << criterios({}, c.DataInicial.toString(QStringLiteral("yyyy-MM-dd")),
                              c.DataFinal.toString(QStringLiteral("yyyy-MM-dd")), {}, {});
    consulta << E::Com(QStringLiteral("Pagina"), QString::number(c.Pagina));
    Response.ArquivoEnvio = pedido(QStringLiteral("ConsultaNfse"),
                                   {E::Com(QStringLiteral("CnpjCpf"), cnpj), E::Grupo(QStringLiteral("Consulta"), consulta)});
}

// The issuer's CNPJ in digits, as in every other request of the service.
void TZUDaNFSeProviderGeisWeb::PrepararConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response)
{
    // Kept as configured for the test below and reduced to digits only when the request is built.
    const QString cnpj = Componente().Configuracoes().Geral().Emitente.CNPJ;
    const TInfConsultaLinkNFSe& c = Response.InfConsultaLinkNFSe;
    if (cnpj.isEmpty())
        AdicionarErro(Response, "X130", QStringLiteral("Emitente.CNPJ não informado."));
    else if (c.NumeroNFSe.isEmpty())
        AdicionarErro(Response, "X108", QStringLiteral("Número da NFSe não informado."));
    else if (c.CnpjCpfToma.isEmpty())
        AdicionarErro(Response, "X127", QStringLiteral("CNPJ do Tomador não informado."));
    // The checks form one chain, so it adds at most one error. This test looks at the whole list,
    // so an error recorded earlier also stops the request.
    if (Response.Erros.Count() > 0)
        return;
    Response.ArquivoEnvio = pedido(QStringLiteral("GeraPDFNFSe"),
                                   {E::Com(QStringLiteral("CnpjCpf"), Digitos(cnpj)),
                                    E::Grupo(QStringLiteral("Baixa"), {E::Com(QStringLiteral("NumeroNfse"), c.NumeroNFSe),
                                                                       E::Com(QStringLiteral("Tomador"), c.CnpjCpfToma)})});
}

// A cancellation is asked for by the note's number alone; no reason is sent with it.
void TZUDaNFSeProviderGeisWeb::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    if (Response.InfCancelamento.NumeroNFSe.isEmpty()) {
        AdicionarErro(Response, "X108", QStringLiteral("Número da NFSe não informado."));
        return;
    }
    const QString cnpj = Digitos(Componente().Configuracoes().Geral().Emitente.CNPJ);
    Response.ArquivoEnvio = pedido(QStringLiteral("CancelaNfse"),
                                   {E::Com(QStringLiteral("CnpjCpf"), cnpj),
                                    E::Grupo(QStringLiteral("Cancela"), {E::Com(QStringLiteral("CnpjCpfPrestador"), cnpj),
                                                                         E::Com(QStringLiteral("NumeroNfse"), Response.InfCancelamento.NumeroNFSe)})});
}

void TZUDaNFSeProviderGeisWeb::ProcessarMensagemErros(const XmlNode& RootNode, TNFSeWebserviceResponse& Response,
                                                      const QString&, const QString& AMessageTag)
{
    // The list tag passed by a caller is ignored and an empty one is used instead; only the
    // message tag has any effect.
    MensagensDaLista(RootNode, Response, {}, AMessageTag, "Erro", "Status");
}

// Common entry for the replies. The document belongs to the caller because the returned node
// points into it, so it must live as long as any node is in use. An empty node means there is
// nothing to read and the caller has to stop.
XmlNode TZUDaNFSeProviderGeisWeb::Ler(TNFSeWebserviceResponse& Response, XmlDocument& doc)
{
    const XmlNode raiz = AbrirRetorno(Response, doc);
    if (!raiz)
        return {};
    ProcessarMensagemErros(raiz, Response, {}, QStringLiteral("Msg"));
    // Reflects only the errors known so far. A caller that adds one later must lower Sucesso
    // again, as GuardarNotas does.
    Response.Sucesso = Response.Erros.Count() == 0;
    return raiz;
}

// Matches the element to a note by its RPS number, loads the element's XML into the list and saves
// it if a note came back. The result may be null.
TNotaFiscal* TZUDaNFSeProviderGeisWeb::Guardar(const XmlNode& elemento, const QString& numeroRps)
{
    TNotaFiscal* nota = CarregarXmlNFSe(Componente().NotasFiscais().FindByRps(numeroRps),
                                        QString::fromUtf8(XmlDocument::elementToXml(elemento)));
    if (nota)
        SalvarXmlNfse(*nota);
    return nota;
}

// Shared by sending, query by number and cancellation. A reply without Nfse elements counts as a
// failure, and X203 is then added after any messages from the town.
void TZUDaNFSeProviderGeisWeb::GuardarNotas(TNFSeWebserviceResponse& Response, const XmlNode& raiz)
{
    const QList<XmlNode> notas = raiz.childElements(QStringLiteral("Nfse"));
    if (notas.isEmpty()) {
        AdicionarErro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
        Response.Sucesso = false;
        return;
    }
    for (const XmlNode& n : notas) {
        const XmlNode id = n.childByLocalName(QByteArrayView("IdentificacaoNfse"));
        // These fields hold a single note, so with several in the reply the last one remains. The
        // full set is found in the component's list.
        Response.NumeroNota = TextoFilho(id, "NumeroNfse");
        Response.CodigoVerificacao = TextoFilho(id, "CodigoVerificacao");
        Response.Link = TextoFilho(n, "LinkConsulta");
        const QDate d = QDate::fromString(TextoFilho(n, "DataLancamento"), QStringLiteral("dd/MM/yyyy"));
        // An unreadable launch date leaves Response.Data as it was, possibly with the date of the
        // previous note.
        if (d.isValid())
            Response.Data = QDateTime(d, QTime(0, 0));
        Guardar(n, TextoFilho(id, "NumeroRps"));
    }
}

void TZUDaNFSeProviderGeisWeb::TratarRetornoEmitir(TNFSeEmiteResponse& Response)
{
    XmlDocument doc;
    if (const XmlNode raiz = Ler(Response, doc))
        GuardarNotas(Response, raiz);
}

void TZUDaNFSeProviderGeisWeb::TratarRetornoConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& Response)
{
    XmlDocument doc;
    if (const XmlNode raiz = Ler(Response, doc))
        GuardarNotas(Response, raiz);
}

// Treats the cancelled note like any returned one: it is loaded and saved again, and the reader
// marks it as cancelled from its TipoLancamento. A reply with no note fails, even if it holds no
// message.
void TZUDaNFSeProviderGeisWeb::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    XmlDocument doc;
    const XmlNode raiz = Ler(Response, doc);
    if (!raiz)
        return;
    Response.NumeroLote = TextoFilho(raiz, "NumeroLote");
    GuardarNotas(Response, raiz);
}

void TZUDaNFSeProviderGeisWeb::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response)
{
    XmlDocument doc;
    const XmlNode raiz = Ler(Response, doc);
    if (!raiz)
        return;
    // The batch query returns Rps elements and not Nfse, which is why GuardarNotas does not serve
    // here. The note fields of the response are not filled either.
    const QList<XmlNode> lista = raiz.childElements(QStringLiteral("Rps"));
    if (lista.isEmpty()) {
        AdicionarErro(Response, "X208", QStringLiteral("Não foi retornado nenhum Rps."));
        Response.Sucesso = false;
        return;
    }
    for (const XmlNode& r : lista) {
        // The RPS number may stand in either identification group; the one in IdentificacaoNfse is
        // preferred. It is the key by which Guardar finds the note.
        QString numero = TextoFilho(r.childByLocalName(QByteArrayView("IdentificacaoNfse")), "NumeroRps");
        if (numero.isEmpty())
            numero = TextoFilho(r.childByLocalName(QByteArrayView("IdentificacaoRps")), "NumeroRps");
        Guardar(r, numero);
    }
}

void TZUDaNFSeProviderGeisWeb::TratarRetornoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response)
{
    XmlDocument doc;
    const XmlNode raiz = Ler(Response, doc);
    if (!raiz)
        return;
    Response.NumeroNota = TextoFilho(raiz, "NumeroNfse");
    Response.Link = TextoFilho(raiz, "Link");
    // The missing link is reported only if the town gave no error, so its own message is not
    // followed by a misleading one.
    if (Response.Sucesso && Response.Link.isEmpty()) {
        AdicionarErro(Response, "X999", QStringLiteral("Erro de Conexão: o retorno não trouxe o link da NFSe."));
        Response.Sucesso = false;
    }
}

} // namespace kiv::fiscal::nfse
