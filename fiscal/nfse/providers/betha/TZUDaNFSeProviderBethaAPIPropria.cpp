/*
 * Issues notes through Betha's own API for the national DPS layout, sending XML to the town for
 * issuing, status and events while other calls follow the national API. A Preparar method builds
 * the message and sets FPath and FMethod, CriarClienteWebService reads both to make the client,
 * and a TratarRetorno method reads the reply into the Response. Issuing may return a protocol in
 * place of a note, which the status query then takes up. Failures are gathered in Response.Erros,
 * and that count decides whether a reply told anything.
 */
#include "fiscal/nfse/providers/betha/TZUDaNFSeProviderBethaAPIPropria.h"

#include "fiscal/base/DFeCodigos.h"
#include "fiscal/base/XmlTexto.h"
#include "fiscal/base/ZADOdUVuDuriduvor.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/TNFSeW_PadraoNacional.h"
#include "fiscal/nfse/providers/pronim/TZUDaNFSeProviderPronimAPIPropria.h"
#include "fiscal/nfse/webservice/CorpoSoap.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebserviceTabela.h"

namespace kiv::fiscal::nfse {

using namespace abrasf;
using E = soap::Elemento;
using B = TZUDaNFSeProviderBethaAPIPropria;

namespace {

// The town's namespace, used for the wrappers and for the whole event. The DPS itself takes its
// namespace from XmlRps.xmlns, so the prefix "dps" on the wrapper and on the DPS inside are two
// separate declarations.
QString nsDps() { return QString::fromLatin1(B::kNamespaceDps); }

// The national DPS with its elements under the prefix "dps" (the national namespace declared for it).
class TNFSeW_BethaAPIPropria : public TNFSeW_PadraoNacional {
public:
    using TNFSeW_PadraoNacional::TNFSeW_PadraoNacional;

    bool GerarXml() override
    {
        // The default prefix is cleared while the document is started and the root is made with
        // "dps" by hand. It is set again before the content is generated, so the elements built by
        // the inherited methods carry it as well.
        setPrefixoPadrao({});
        IniciarDPS(FpAOwner.ConfigMsgDados().XmlRps.xmlns, true);
        XmlNode raiz = FDocument->createElement(QStringLiteral("DPS"), FpAOwner.ConfigMsgDados().XmlRps.xmlns,
                                                QStringLiteral("dps"));
        raiz.setAttribute(QStringLiteral("versao"), FpVersao);
        FDocument->setRoot(raiz);
        setPrefixoPadrao(QStringLiteral("dps"));
        // Comes before GerarInfDPS, so the description is already prepared when the content is
        // built.
        if (FormatoDiscriminacao != TFormatoDiscriminacao::fdNenhum)
            GerarDiscriminacao();
        raiz.appendChild(GerarInfDPS());
        return true;
    }
};

// The town's three operations wrap the message in its DPS namespace; the national calls go as the national API takes
// them (their message is the path, no body).
class TZUDaNFSeXWebserviceBethaAPIPropria : public TZUDaNFSeXWebserviceSoapNacional {
public:
    using TZUDaNFSeXWebserviceSoapNacional::TZUDaNFSeXWebserviceSoapNacional;

    // The one DPS in "dps:RecepcionarDpsEnvio", its version attribute "1.0" as the town asks; its namespace declaration
    // stays, so what was signed is what travels.
    QString GerarNFSe(const QString&, const QString& AMSG) override
    {
        XmlDocument doc = XmlDocument::parse(AMSG);
        XmlNode dps = doc.root();
        // Stops a message of another kind before its version is overwritten and it is sent as a
        // DPS.
        if (!dps.hasLocalName("DPS"))
            throw ZADOdUVuDuriduvor(QStringLiteral("A mensagem não é uma DPS"));
        dps.setAttribute(QStringLiteral("versao"), QStringLiteral("1.0"));
        const QString xml = QString::fromUtf8(doc.toXml());
        // Keeps the message as it is sent, with the version already changed, and not the text that
        // was passed in.
        FPMsgOrig = xml;
        return Executar(QString::fromLatin1(B::kServico) + QStringLiteral("RecepcionarDps"),
                        soap::Montar(E::Grupo(QStringLiteral("dps:RecepcionarDpsEnvio"), {E::Com({}, xml, soap::Forma::Marcacao)})),
                        {}, {DeclaracaoNamespace(QStringLiteral("dps"), nsDps())});
    }
    QString ConsultarSituacao(const QString&, const QString& AMSG) override
    {
        // PrepararConsultaSituacao has already built the full element with its namespace, so no
        // wrapper and no extra declaration are added.
        FPMsgOrig = AMSG;
        return Executar(QString::fromLatin1(B::kServico) + QStringLiteral("ConsultarStatusDpsEnvio"), AMSG, {}, {});
    }
    // The substitution's cancellation goes to its own operation: the event's element says which.
    QString EnviarEvento(const QString&, const QString& AMSG) override
    {
        FPMsgOrig = AMSG;
        const XmlDocument doc = XmlDocument::parse(AMSG);
        // The request lies inside the event, so it is searched for below the root.
        // PrepararEnviarEvento names the inner element after the event code: with "e105102"
        // present the substitution operation is used, otherwise the cancellation one. The chosen
        // name serves both as the SOAP action and as the wrapping element.
        const XmlNode pedido = filho(ElementoAbaixo(doc.root(), "pedRegEvento"), "infPedReg");
        const QString op = filho(pedido, "e105102") ? QStringLiteral("RecepcionarEventoSubstituicaoEnvio")
                                                    : QStringLiteral("RecepcionarEventoCancelamentoEnvio");
        return Executar(QString::fromLatin1(B::kServico) + op,
                        soap::Montar(E::Grupo(QStringLiteral("evt:") + op, {E::Com({}, AMSG, soap::Forma::Marcacao)})), {},
                        {DeclaracaoNamespace(QStringLiteral("evt"), nsDps())});
    }
    QString ConsultarNFSePorRps(const QString&, const QString& AMSG) override { return Nacional(AMSG); }
};

} // namespace

void TZUDaNFSeProviderBethaAPIPropria::Configuracao()
{
    // The national settings come first and are then adjusted for the town's XML service.
    TZUDaNFSeProviderPadraoNacional::Configuracao();
    FConsultaPelaDps = true;
    TConfigGeral& g = FConfigGeral;
    // The DPS keeps the national "Id" (the national schema takes no other); Betha's own event names it "id".
    g.QuebradeLinha = QStringLiteral("|");
    g.FormatoArqEnvio = g.FormatoArqRetorno = g.FormatoArqEnvioSoap = g.FormatoArqRetornoSoap = TFormatoArq::tfaXml;
    // The status query has to be enabled here because issuing can end with just a protocol.
    g.ServicosDisponibilizados.ConsultarSituacao = true;
    // These names match the elements PrepararEnviarEvento builds, apart from the "evt:" prefix.
    FConfigMsgDados.EnviarEvento.InfElemento = QStringLiteral("infEvento");
    FConfigMsgDados.EnviarEvento.DocElemento = QStringLiteral("evento");
    SetSchema(QStringLiteral("SchemaDPS.xsd"));
    // Schema validation is off, although a schema is named above. For issuing, the check before
    // sending is CriticarDPSNacional in PrepararEmitir.
    FConfigSchemas.Validar = false;
}

QString TZUDaNFSeProviderBethaAPIPropria::GetSchemaPath()
{
    // Joins schema folder, provider name and version, each trimmed and closed by one slash:
    // "Schemas" and "Betha" give "Schemas/Betha/", then the version. An empty part becomes a lone
    // slash.
    TConfiguracoesNFSe& conf = Componente().Configuracoes();
    const auto comBarra = [](QString s) {
        s = s.trimmed();
        return s.endsWith(QLatin1Char('/')) ? s : s + QLatin1Char('/');
    };
    return comBarra(conf.Arquivos().PathSchemas()) + comBarra(conf.Geral().xProvedor())
           + comBarra(VersaoNFSeToStr(conf.Geral().Versao()));
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderBethaAPIPropria::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeW_BethaAPIPropria>(ANFSe, *this);
}

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderBethaAPIPropria::CriarClienteWebService(TMetodo AMetodo)
{
    // These three methods are the ones sent as XML to the town; the others get the JSON content
    // type. The URL and verb come from FPath and FMethod, so the client must be created after the
    // matching preparation. An empty FMethod means POST.
    const bool xml = AMetodo == TMetodo::tmConsultarSituacao || AMetodo == TMetodo::tmGerar || AMetodo == TMetodo::tmEnviarEvento;
    return std::make_unique<TZUDaNFSeXWebserviceBethaAPIPropria>(
        &Componente(), AMetodo, UrlDoServico(*this, AMetodo) + FPath, FMethod.isEmpty() ? QStringLiteral("POST") : FMethod,
        xml ? QStringLiteral("text/xml") : QStringLiteral("application/json"));
}

QString TZUDaNFSeProviderBethaAPIPropria::AjustarMensagemEnvio(const QString& AMensagem, TMetodo aMetodo)
{
    // Only the DPS and the event have line breaks removed. A status query passes unchanged, as
    // does a national call, whose message is a path.
    if (aMetodo != TMetodo::tmGerar && aMetodo != TMetodo::tmEnviarEvento)
        return AMensagem;
    return semQuebras(AMensagem.trimmed());
}

// The town takes one DPS a call: more are refused, never sent in part.
void TZUDaNFSeProviderBethaAPIPropria::PrepararEmitir(TNFSeEmiteResponse& Response)
{
    // The count is checked before the first note is read, as the code below works on item 0 alone.
    if (!ValidarQuantidadeDps(Response, 1))
        return;
    const QString idAttr = IdAtributoDps();
    const bool assinar = AssinarDps(Response.ModoEnvio);
    TNotaFiscal& nota = Componente().NotasFiscais().Items(0);
    // Fills nota.XmlRps, which the check below reads, so it has to run first.
    nota.GerarXML();
    // What the national schema refuses stops here, before the signature, naming the field.
    const QStringList criticas = CriticarDPSNacional(nota.XmlRps, nota.NFSe());
    // Reports the whole list before stopping, so the user can correct several fields in one go.
    for (const QString& c : criticas)
        erro(Response, "X800", QStringLiteral("DPS %1: %2").arg(nota.NFSe().IdentificacaoRps.Numero, c));
    if (!criticas.isEmpty())
        return;
    Response.ArquivoEnvio = DpsAssinada(nota, assinar, idAttr);
    // Clears a path left by an earlier national call, which would otherwise be added to the town's
    // address.
    FPath.clear();
    FMethod = QStringLiteral("POST");
}

// The messages go into Response and the returned value is dropped on purpose; callers judge by
// Response.Erros.Count().
void TZUDaNFSeProviderBethaAPIPropria::LerMensagensXml(const XmlNode& no, TNFSeWebserviceResponse& Response,
                                                      const char* mensagem, const char* lista)
{
    (void)ListasDeMensagens(no, Response, mensagem, lista);
}

namespace {

// The note the town made, as its reply's "emissao" tells it.
void lerEmissao(const XmlNode& no, TNFSeWebserviceResponse& r)
{
    // Shared by the issuing reply and the status reply. Without "emissao", as when there is only a
    // protocol so far, the note's fields in Response stay as they were.
    const XmlNode e = filho(no, "emissao");
    if (!e)
        return;
    r.idRps = texto(e, "idDps");
    r.idNota = texto(e, "chaveAcesso");
    r.NumeroRps = texto(e, "numeroDps");
    r.SerieRps = texto(e, "serieDps");
    r.NumeroNota = texto(e, "numeroNotaFiscal");
    r.Link = texto(e, "linkPdf");
}

} // namespace

void TZUDaNFSeProviderBethaAPIPropria::TratarRetornoEmitir(TNFSeEmiteResponse& Response)
{
    comResposta(Response, [&](const XmlNode& raiz) {
        LerMensagensXml(raiz, Response, "mensagem", "listaMensagens");
        Response.Data = data(raiz, "dhRecebimento", TZUDaTipoCampo::tcDatHor);
        Response.Protocolo = texto(raiz, "protocolo");
        Response.Situacao = texto(raiz, "status");
        // Must come before the test below, which looks at the NumeroNota filled in here.
        lerEmissao(raiz, Response);
        // Neither refused nor taken under a protocol: the note's fate is not known.
        if (Response.Erros.Count() == 0 && Response.Protocolo.isEmpty() && Response.NumeroNota.isEmpty())
            semNfse(Response);
    });
}

void TZUDaNFSeProviderBethaAPIPropria::PrepararConsultaSituacao(TNFSeConsultaSituacaoResponse& Response)
{
    // Without a protocol there is nothing to ask about, so the step ends with no message built.
    if (!comProtocolo(Response, Response.Protocolo))
        return;
    FConfigMsgDados.Prefixo.clear();
    const bool homologacao = FConfigGeral.Ambiente == TZUDaTipoAmbiente::taHomologacao;
    // Emission is the default: an event type other than the two tested below is asked about as an
    // issued note.
    QString tipo = QStringLiteral("EMISSAO");
    if (Response.tpEvento == TtpEvento::teCancelamento)
        tipo = QStringLiteral("CANCELAMENTO");
    else if (Response.tpEvento == TtpEvento::teCancelamentoSubstituicao)
        tipo = QStringLiteral("CANCELAMENTO_POR_SUBSTICAO");
    const TGeralConfNFSe& g = Componente().Configuracoes().Geral();
    const auto c = [](const char* nome, const QString& valor) { return E::Com(QStringLiteral("dps:") + QLatin1String(nome), valor); };
    // The namespace is declared on this root because the client sends the message as it stands.
    // "tpAmb" is 2 for homologation and 1 otherwise.
    Response.ArquivoEnvio = soap::Montar(E::Grupo(
        QStringLiteral("dps:ConsultarStatusDpsEnvio"),
        {c("tpAmb", homologacao ? QStringLiteral("2") : QStringLiteral("1")), c("codigoIbge", QString::number(g.CodigoMunicipio())),
         c("cpfCnpjPrestador", g.Emitente.CNPJ), c("protocolo", Response.Protocolo), c("tipoIntegracao", tipo)},
        {{QStringLiteral("xmlns:dps"), nsDps()}}));
    FPath.clear();
    FMethod = QStringLiteral("POST");
}

void TZUDaNFSeProviderBethaAPIPropria::TratarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse& Response)
{
    comResposta(Response, [&](const XmlNode& raiz) {
        // The answer may be the root itself or a child of it, under either of two names. If
        // neither is found, X999 is recorded and no field of Response is filled.
        XmlNode no;
        if (raiz.hasLocalName("ConsultarStatusDpsResposta") || raiz.hasLocalName("ConsultarStatusDpsEmissaoResposta"))
            no = raiz;
        else
            no = filhoOu(raiz, "ConsultarStatusDpsEmissaoResposta", "ConsultarStatusDpsResposta");
        if (!no) {
            erro(Response, "X999", QStringLiteral("Resposta DPS fora do padrão esperado"));
            return;
        }
        LerMensagensXml(no, Response, "mensagem", "listaMensagens");
        Response.Protocolo = texto(no, "protocolo");
        // The status reply's DPS id is kept in NumeroLote; when "emissao" is present, lerEmissao
        // sets idRps from its own "idDps".
        Response.NumeroLote = texto(no, "idDps");
        Response.Situacao = texto(no, "statusProcessamento");
        Response.Data = data(no, "dataHoraRecebimento", TZUDaTipoCampo::tcDatHor);
        lerEmissao(no, Response);
    });
}

void TZUDaNFSeProviderBethaAPIPropria::PrepararEnviarEvento(TNFSeEnviarEventoResponse& Response)
{
    TpedRegEvento& p = Response.InfEvento.pedRegEvento;
    if (!informado(Response, p.chNFSe, "X004", QStringLiteral("Nenhum Evento adicionado ao componente")))
        return;
    QString autor;
    // Drops punctuation but keeps letters, so a CNPJ containing letters stays whole.
    // "12.345.678/0001-95" becomes 14 characters and is sent as "CNPJAutor"; a CPF of 11 falls
    // under the limit of 13 and is sent as "CPFAutor".
    for (const QChar ch : Componente().Configuracoes().Geral().Emitente.CNPJ)
        if (ch.isLetterOrNumber())
            autor.append(ch);
    const QString codigo = tpEventoToStr(p.tpEvento);
    // The note's key followed by the digits of the event code: "e105102" adds 105102. The same
    // value, behind "PRE" and "EVT", identifies the request and the event around it, and it also
    // names the saved file.
    p.ID = p.chNFSe + soDigitos(codigo);
    const auto c = [](const char* nome, const QString& valor) { return E::Com(QStringLiteral("evt:") + QLatin1String(nome), valor); };
    const QList<E> motivo{c("cMotivo", QString::number(p.cMotivo)), c("xMotivo", p.xMotivo)};
    QList<E> evento{c("xDesc", tpEventoToDescr(p.tpEvento))};
    // The description comes first and the rest depends on the event. Cancellations add code and
    // reason directly, rejections put them inside "evt:infRej", and a type without a case sends
    // the description alone.
    switch (p.tpEvento) {
    case TtpEvento::teCancelamento:
    case TtpEvento::teAnaliseParaCancelamento: evento += motivo; break;
    case TtpEvento::teCancelamentoSubstituicao:
        // Substitution writes the reason code with two digits, so 1 goes as "01", where the shared
        // motivo list would give "1". It also names the note that takes the place of the cancelled
        // one.
        evento += {c("cMotivo", QStringLiteral("%1").arg(p.cMotivo, 2, 10, QLatin1Char('0'))), c("xMotivo", p.xMotivo),
                   c("chSubstituta", p.chSubstituta)};
        break;
    case TtpEvento::teRejeicaoPrestador:
    case TtpEvento::teRejeicaoTomador:
    case TtpEvento::teRejeicaoIntermediario: evento += E::Grupo(QStringLiteral("evt:infRej"), motivo); break;
    default: break;
    }
    // Computed once and used for both "dhEvento" and "dhProc", so the two times in the message
    // cannot differ.
    const QString dh = DataHoraEventoNacional(Componente(), p.dhEvento);
    const QString versao = FConfigWebServices.VersaoAtrib;
    const E pedido = E::Grupo(
        QStringLiteral("evt:pedRegEvento"),
        {E::Grupo(QStringLiteral("evt:infPedReg"),
                  {c("chNFSe", p.chNFSe), c(autor.size() > 13 ? "CNPJAutor" : "CPFAutor", autor), c("dhEvento", dh),
                   c("tpAmb", QString::number(p.tpAmb)), c("verAplic", p.verAplic), E::Grupo(QStringLiteral("evt:") + codigo, evento)},
                  {{QStringLiteral("id"), QStringLiteral("PRE") + p.ID}})},
        {{QStringLiteral("versao"), versao}});
    const QString xml = soap::Montar(E::Grupo(
        QStringLiteral("evt:evento"),
        {E::Grupo(QStringLiteral("evt:infEvento"),
                  {c("verAplic", p.verAplic), c("ambGer", QStringLiteral("1")), c("nSeqEvento", QStringLiteral("001")),
                   c("dhProc", dh), c("nDFe", QStringLiteral("0")), pedido},
                  {{QStringLiteral("id"), QStringLiteral("EVT") + p.ID}})},
        {{QStringLiteral("xmlns:evt"), nsDps()}, {QStringLiteral("versao"), versao}}));
    // Line breaks go before signing, because removing them afterwards would alter the signed text.
    // The file saved next is therefore the event without its signature.
    Response.ArquivoEnvio = semQuebras(xml);
    Response.PathNome = SalvarXmlEvento(p.ID + QStringLiteral("-pedRegEvento"), Response.ArquivoEnvio);
    FPath.clear();
    FMethod = QStringLiteral("POST");
}

// The event signed at its "evt:infEvento", by its "id".
void TZUDaNFSeProviderBethaAPIPropria::AssinarEnviarEvento(TNFSeEnviarEventoResponse& Response)
{
    try {
        // The attribute name is given as lowercase "id", the way the event is built, unlike the
        // "Id" of the DPS. If signing throws, the assignment does not happen: ArquivoEnvio keeps
        // the unsigned event and X801 records the failure.
        Response.ArquivoEnvio = Componente().SSL().Assinar(Response.ArquivoEnvio, QStringLiteral("evt:evento"),
                                                           QStringLiteral("evt:infEvento"), {}, {}, {},
                                                           QStringLiteral("id"));
    } catch (const std::exception& e) {
        erro(Response, "X801", QStringLiteral("Erro ao Assinar: ") + textoDoErro(e));
    }
}

void TZUDaNFSeProviderBethaAPIPropria::TratarRetornoEnviarEvento(TNFSeEnviarEventoResponse& Response)
{
    comResposta(Response, [&](const XmlNode& raiz) {
        LerMensagensXml(raiz, Response, "mensagem", "listaMensagens");
        Response.Data = data(raiz, "dhRecebimento", TZUDaTipoCampo::tcDatHor);
        Response.Protocolo = texto(raiz, "protocolo");
        Response.Situacao = texto(raiz, "status");
        // X211 is raised only when the reply brings no error, no protocol and no status. One of
        // the three is enough to count as an answer.
        if (Response.Erros.Count() == 0 && Response.Protocolo.isEmpty() && Response.Situacao.isEmpty())
            erro(Response, "X211", QStringLiteral("Não foi retornado nenhum Evento."));
    });
}

} // namespace kiv::fiscal::nfse
