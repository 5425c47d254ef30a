/*
 * Connects the ISSCambe service: notes are issued one at a time and queried by number or date
 * range, with a login in the SOAP header. The provider prepares the message, the client wraps it
 * in the request element and unpacks the reply, and LerRetorno handles the replies of both
 * operations. There, messages are collected before success is judged, and the mirror is then
 * loaded into a note and saved. The code tables set in Configuracao serve the RPS writer and the
 * mirror reader alike.
 */
#include "fiscal/nfse/providers/isscambe/TZUDaNFSeProviderISSCambe.h"

#include "fiscal/base/ZADOdUVuDuriduvor.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASF.h"
#include "fiscal/nfse/providers/TabelaRps.h"
#include "fiscal/nfse/providers/isscambe/TNFSeISSCambe.h"
#include "fiscal/nfse/webservice/CorpoSoap.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebservice.h"

namespace kiv::fiscal::nfse {

using E = soap::Elemento;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using rps::Digitos;

namespace {

// ISSCambe's namespaces when the municipality's table gives none.
constexpr const char* kEsquema = "http://www.cambe.pr.gov.br/nfse-ws/xmlschema/v1_0";
// Used as it stands for the auth prefix of the login header; the schema namespace alone goes
// through NamespaceDoServico.
constexpr const char* kSeguranca = "http://www.cambe.pr.gov.br/nfse-ws/security";

using TP = TTipoPessoa;
// One code per person type, used in both directions: tpPF is written as "3" and "3" is read as
// tpPF.
constexpr detail::Linha<TP> kTipoPessoa[] = {{TP::tpPJdoMunicipio, "1"}, {TP::tpPJforaMunicipio, "2"}, {TP::tpPF, "3"},
                                             {TP::tpPFNaoIdentificada, "4"}, {TP::tpPJforaPais, "5"}};
using SI = TSituacaoTrib;
// Exempt and immune share "5", so the code alone cannot tell them apart on reading. The mirror
// reader expects tsIsenta for it and keeps tsImune when the note already has that, which makes the
// order of these two entries matter.
constexpr detail::Linha<SI> kSituacao[] = {{SI::tsTributadaNoPrestador, "1"}, {SI::tsFixo, "2"}, {SI::tsTibutadaNoTomador, "3"},
                                           {SI::tsOutroMunicipio, "4"},     {SI::tsIsenta, "5"}, {SI::tsImune, "5"},
                                           {SI::tsNaoTributada, "6"}};

// The message in its request element, the login in the SOAP header, written by the XML writer.
class TZUDaNFSeXWebserviceISSCambe : public TZUDaNFSeXWebserviceSoap11 {
public:
    // The namespace is settled once, at construction, and reads the component's provider, so the
    // provider must already exist.
    TZUDaNFSeXWebserviceISSCambe(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceSoap11(o, m, url, metodo), FEsquema(NamespaceDoServico(*o->Provider(), QString::fromLatin1(kEsquema)))
    {
    }

    QString GerarNFSe(const QString&, const QString& AMSG) override { return Chamar(QStringLiteral("GeracaoNFSeRequest"), AMSG); }
    QString ConsultarNFSePorFaixa(const QString&, const QString& AMSG) override
    {
        return Chamar(QStringLiteral("ConsultarNFSeRequest"), AMSG);
    }

protected:
    QString TratarXmlRetornado(const QString& aXML) override
    {
        // The HTML test runs on the raw reply, before the base class treats it as SOAP, so an
        // error page is reported by its title and not as a malformed envelope.
        if (soap::EhPaginaHtml(aXML))
            throw ZADOdUVuDuriduvor(QStringLiteral("O WebService respondeu com uma página HTML: ") + soap::TextoHtml(aXML, QStringLiteral("title")));
        // LerRetorno steps from EspelhoXML straight to its NFSe child, so the inner document has
        // to be opened as elements here.
        return soap::AbrirDocumentoInterno(TZUDaNFSeXWebserviceSoap11::TratarXmlRetornado(aXML), {QStringLiteral("EspelhoXML")});
    }

private:
    QString FEsquema;

    // Built anew for each call from the issuer's current settings, so a changed login takes effect
    // on the next request.
    QString MontarCabecalhoAutenticacao() const
    {
        const TEmitenteConfNFSe& e = FPDFeOwner->Configuracoes().Geral().Emitente;
        return soap::Montar(E::Grupo(QStringLiteral("auth:authentication"),
                                     {E::Com(QStringLiteral("auth:username"), e.WSUser), E::Com(QStringLiteral("auth:password"), e.WSSenha),
                                      E::Com(QStringLiteral("auth:CNPJ"), Digitos(e.CNPJ))},
                                     {Declaracao(QStringLiteral("auth"), QString::fromLatin1(kSeguranca))}));
    }
    // Keeps the bare message in FPMsgOrig, then wraps it in the named request element. AMSG is
    // already XML and so goes in as markup; as plain text its tags would be escaped.
    QString Chamar(const QString& elemento, const QString& AMSG)
    {
        FPMsgOrig = AMSG;
        const QString corpo = soap::Montar(E::Grupo(elemento, {E::Com({}, AMSG, soap::Forma::Marcacao)}, {Declaracao({}, FEsquema)}));
        return ExecutarServico({}, corpo, {}, {}, MontarCabecalhoAutenticacao());
    }
};

} // namespace

void TZUDaNFSeProviderISSCambe::Configuracao()
{
    TZUDaNFSeProviderProprio::Configuracao();
    TConfigGeral& g = FConfigGeral;
    g.Identificador.clear();
    g.UseCertificateHTTP = false;
    // Unit sending is also what LerRetorno counts on when it ties a reply to the single note held.
    g.ModoEnvio = TmodoEnvio::meUnitario;
    g.ConsultaNFSe = false;
    g.Autenticacao.RequerCertificado = false;
    g.Autenticacao.RequerLogin = true;
    g.ServicosDisponibilizados.EnviarUnitario = g.ServicosDisponibilizados.ConsultarFaixaNfse = true;
    SetSchema(QStringLiteral("nfse-cambe-schema-v1_0.xsd"));
    // The schema file is named above, but validation against it stays off.
    FConfigSchemas.Validar = false;
    // Writing and reading share one table, so a code added there works both ways.
    FCodigos.TipoPessoa.escrita = FCodigos.TipoPessoa.leitura = kTipoPessoa;
    FCodigos.SituacaoTrib.escrita = FCodigos.SituacaoTrib.leitura = kSituacao;
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderISSCambe, TNFSeW_ISSCambe, TNFSeR_ISSCambe)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderISSCambe::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceISSCambe>(*this, AMetodo);
}

void TZUDaNFSeProviderISSCambe::GerarMsgDadosEmitir(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params)
{
    // The RPS document is the whole message; the client adds the request element around it.
    Response.ArquivoEnvio = Params.Xml;
}

void TZUDaNFSeProviderISSCambe::PrepararConsultaNFSeporFaixa(TNFSeConsultaNFSeResponse& Response)
{
    const TInfConsultaNFSe& c = Response.InfConsultaNFSe;
    const bool porFaixa = c.tpConsulta == TtpConsulta::tcPorFaixa;
    // The range checks apply to a query by number only. A missing limit records its error and
    // returns before Metodo and ArquivoEnvio are set.
    if (porFaixa && c.NumeroIniNFSe.isEmpty()) {
        AdicionarErro(Response, "X105", QStringLiteral("Número Inicial da NFSe não informado."));
        return;
    }
    if (porFaixa && c.NumeroFinNFSe.isEmpty()) {
        AdicionarErro(Response, "X106", QStringLiteral("Número Final da NFSe não informado."));
        return;
    }
    // Date queries use this method too; the two kinds differ only in the group added below.
    Response.Metodo = TMetodo::tmConsultarNFSePorFaixa;
    QList<E> pedido{E::Com(QStringLiteral("servicosTomados"), QStringLiteral("2"))};
    // Numbers 10 to 20 give a faixaNumero with those limits. Any other kind of query gives a
    // faixaData if both dates are valid; with one of them missing, no range group is added.
    if (porFaixa)
        pedido << E::Grupo(QStringLiteral("faixaNumero"), {E::Com(QStringLiteral("numeroInicial"), c.NumeroIniNFSe),
                                                            E::Com(QStringLiteral("numeroFinal"), c.NumeroFinNFSe),
                                                            E::Com(QStringLiteral("tipoFaixa"), QStringLiteral("1"))});
    else if (c.DataInicial.isValid() && c.DataFinal.isValid())
        pedido << E::Grupo(QStringLiteral("faixaData"),
                           {E::Com(QStringLiteral("dataInicial"), c.DataInicial.toString(QStringLiteral("yyyy-MM-dd"))),
                            E::Com(QStringLiteral("dataFinal"), c.DataFinal.toString(QStringLiteral("yyyy-MM-dd"))),
                            E::Com(QStringLiteral("tipoFaixa"), QStringLiteral("1"))});
    // The provider's registration closes the request, whichever range was chosen.
    pedido << E::Grupo(QStringLiteral("dadosPrestador"),
                       {E::Com(QStringLiteral("prestadorCMC"), Digitos(Componente().Configuracoes().Geral().Emitente.InscMun))});
    Response.ArquivoEnvio = soap::Montar(pedido);
}

void TZUDaNFSeProviderISSCambe::ProcessarMensagemErros(const XmlNode& RootNode, TNFSeWebserviceResponse& Response,
                                                       const QString& AListTag, const QString& AMessageTag)
{
    const XmlNode l = RootNode.childByLocalName(AListTag);
    if (!l)
        return;
    for (const XmlNode& m : l.childElements(AMessageTag)) {
        // An entry without text is skipped even if it has a code, so it does not count as an error
        // when LerRetorno judges success.
        if (TextoFilho(m, "Mensagem").isEmpty())
            continue;
        TNFSeEventoCollectionItem& i = Response.Erros.New();
        i.Codigo = TextoFilho(m, "Codigo");
        i.Descricao = TextoFilho(m, "Mensagem");
        i.Correcao = TextoFilho(m, "Correcao");
    }
}

// The mirror of the note: stored in the note sent (a unit emission holds one) or found by its number.
void TZUDaNFSeProviderISSCambe::LerRetorno(TNFSeWebserviceResponse& Response, bool emissao)
{
    // The document is declared here so that it outlives the nodes read from it below.
    XmlDocument doc;
    const XmlNode raiz = AbrirRetorno(Response, doc);
    if (!raiz)
        return;
    ProcessarMensagemErros(raiz, Response, QStringLiteral("ListaMensagemRetorno"), QStringLiteral("MensagemRetorno"));
    // Provisional: a reply without messages still fails below if it brings no note identification.
    Response.Sucesso = Response.Erros.Count() == 0;
    XmlNode id = raiz;
    // A null step carries through to the end, so one test covers a break at any level.
    for (const char* p : {"ListaDadosNFSeInfo", "DadosNFSe", "EspelhoXML", "NFSe", "identificacaoNFSe"})
        id = id ? id.childByLocalName(QByteArrayView(p)) : XmlNode();
    if (!id) {
        // A reply that brings neither the note nor a message has not said what the town did.
        if (Response.Erros.Count() == 0)
            AdicionarErro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
        Response.Sucesso = false;
        return;
    }
    Response.NumeroNota = TextoFilho(id, "numero");
    Response.Link = TextoFilho(id, "linkImpressao");
    TNotasFiscais& notas = Componente().NotasFiscais();
    TNotaFiscal* nota = notas.FindByNFSe(Response.NumeroNota);
    // A note just issued has no number yet and cannot be found by it. It is matched only when it
    // is the single note held and still unnumbered: a reply with number 152 then belongs to it.
    // With two notes, or on a query, nota stays null.
    if (!nota && emissao && notas.Count() == 1 && notas.Items(0).NFSe().Numero.isEmpty())
        nota = &notas.Items(0);
    // The whole root is passed on, not just the note, because the reader recognises a mirror by
    // ListaDadosNFSeInfo at or directly under the root. Saving depends on a note coming back.
    if (TNotaFiscal* guardada = CarregarXmlNFSe(nota, QString::fromUtf8(XmlDocument::elementToXml(raiz))))
        SalvarXmlNfse(*guardada);
}

// Passing true permits the match with the single unnumbered note; the query passes false and
// matches by number alone.
void TZUDaNFSeProviderISSCambe::TratarRetornoEmitir(TNFSeEmiteResponse& Response) { LerRetorno(Response, true); }
void TZUDaNFSeProviderISSCambe::TratarRetornoConsultaNFSeporFaixa(TNFSeConsultaNFSeResponse& Response) { LerRetorno(Response, false); }

} // namespace kiv::fiscal::nfse
