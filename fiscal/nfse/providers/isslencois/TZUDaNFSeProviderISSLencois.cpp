/*
 * Issues and cancels notes one at a time over SOAP 1.2, with the issuer's registration and
 * password inside the body of each call. Configuracao fixes the mode, the login and the schemas;
 * the web service class wraps a finished message for either operation. On the way back both
 * replies pass through Nota, which collects the errors and finds the returned note. That note is
 * then loaded over the first one in the component, so the caller's list must still hold it when
 * the reply is handled.
 */
#include "fiscal/nfse/providers/isslencois/TZUDaNFSeProviderISSLencois.h"

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASF.h"
#include "fiscal/nfse/providers/isslencois/TNFSeISSLencois.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebserviceTabela.h"

namespace kiv::fiscal::nfse {

using E = soap::Elemento;
using O = OperacaoWS;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

// The service namespace (it ends in a slash: the actions follow it) when the municipality's table gives none.
constexpr const char* kServico = "http://tempuri.org/";
// Serves both as the XML namespace of the RPS and as the name of its schema, so a change here
// alters the message and its validation together.
constexpr const char* kGeracao = "NotaFiscal-Geracao.xsd";
// Used in three places: the namespace and the schema in Configuracao, and the declaration on the
// cancellation message.
constexpr const char* kCancelamento = "NotaFiscal-Cancelamento.xsd";

// The third column is not a SOAP action here: Corpo uses it as the tag of the registration, which
// differs between the two operations. The SOAP action is built from the second column in Acao.
constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::GerarNFSe, "GerarNotaFiscal", "apl2:inscricaoMunicipal", {"GerarNotaFiscalResult"}},
    {O::Cancelar, "CancelarNotaFiscal", "apl2:inscricao", {"CancelarNotaFiscalResult"}},
};

// "apl2:" + the operation holding the registration, the password and the message, escaped, in "apl2:xml".
class TZUDaNFSeXWebserviceISSLencois : public TZUDaNFSeXWebserviceTabela<TZUDaNFSeXWebserviceSoap12> {
public:
    TZUDaNFSeXWebserviceISSLencois(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceTabela(kOperacoes, o, m, url, metodo, QStringLiteral("application/soap+xml")),
          FServico(NamespaceDoServico(*o->Provider(), QString::fromLatin1(kServico)))
    {
        // These names repeat the result column of kOperacoes, so a renamed result has to change in
        // both places.
        DocumentoInterno << QStringLiteral("GerarNotaFiscalResult") << QStringLiteral("CancelarNotaFiscalResult");
    }

protected:
    QString Corpo(const LinhaOperacaoWS& l, const QString&, const QString& AMSG) override
    {
        const TEmitenteConfNFSe& e = FPDFeOwner->Configuracoes().Geral().Emitente;
        return soap::Montar(E::Grupo(QStringLiteral("apl2:") + QString::fromLatin1(l.elemento),
                                     {E::Com(QString::fromLatin1(l.acao), e.InscMun), E::Com(QStringLiteral("apl2:validacao"), e.WSSenha),
                                      E::Com(QStringLiteral("apl2:xml"), AMSG)}));
    }
    // Nothing is put between the namespace and the operation name, so a namespace from the
    // municipality's table also has to end in its separator.
    QString Acao(const LinhaOperacaoWS& l) override { return FServico + QString::fromLatin1(l.elemento); }
    QStringList Namespaces(const LinhaOperacaoWS&) override { return {DeclaracaoNamespace(QStringLiteral("apl2"), FServico)}; }

private:
    QString FServico;
};

} // namespace

// The base configuration runs first so that the values below are the last ones written. The same
// holds further down: the general namespace and schema are set before the ones that belong to a
// single operation, because the cancellation uses its own.
void TZUDaNFSeProviderISSLencois::Configuracao()
{
    TZUDaNFSeProviderProprio::Configuracao();
    TConfigGeral& g = FConfigGeral;
    g.Identificador.clear();
    g.UseCertificateHTTP = false;
    g.ModoEnvio = TmodoEnvio::meUnitario;
    g.ConsultaNFSe = false;
    g.Autenticacao.RequerCertificado = false;
    g.Autenticacao.RequerLogin = true;
    g.ServicosDisponibilizados.EnviarUnitario = g.ServicosDisponibilizados.CancelarNfse = true;
    SetXmlNameSpace(QString::fromLatin1(kGeracao));
    FConfigMsgDados.LoteRps.InfElemento = QStringLiteral("InfDeclaracaoPrestacaoServico");
    FConfigMsgDados.LoteRps.DocElemento = QStringLiteral("Rps");
    FConfigMsgDados.CancelarNFSe.xmlns = QString::fromLatin1(kCancelamento);
    SetSchema(QStringLiteral("***"));
    FConfigSchemas.CancelarNFSe = QString::fromLatin1(kCancelamento);
    FConfigSchemas.GerarNFSe = QString::fromLatin1(kGeracao);
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderISSLencois, TNFSeW_ISSLencois, TNFSeR_ISSLencois)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderISSLencois::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceISSLencois>(*this, AMetodo);
}

// The generated "Nota" is already the whole message: no batch or envelope element is added, and
// AjustarTagRps leaves the XML untouched for the same reason.
void TZUDaNFSeProviderISSLencois::GerarMsgDadosEmitir(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params)
{
    Response.ArquivoEnvio = Params.Xml;
}

// Checks the data the cancellation message needs, then builds it. The checks form one chain, so
// only the first missing item is reported: without a note number and without a reason, the caller
// sees X108 alone and meets X110 on the next try. An RPS number of 0 counts as missing.
void TZUDaNFSeProviderISSLencois::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    const TInfCancelamento& c = Response.InfCancelamento;
    if (c.NumeroNFSe.isEmpty())
        AdicionarErro(Response, "X108", QStringLiteral("Número da NFSe não informado."));
    else if (c.NumeroRps == 0)
        AdicionarErro(Response, "X102", QStringLiteral("Número do RPS/DPS não informado. - PAS"));
    else if (!c.DataEmissaoNFSe.isValid())
        AdicionarErro(Response, "X122", QStringLiteral("Data Emissão da NFSe não informada."));
    else if (c.MotCancelamento.isEmpty())
        AdicionarErro(Response, "X110", QStringLiteral("Motivo do Cancelamento não informado."));
    else if (c.CodCancelamento.isEmpty())
        AdicionarErro(Response, "X109", QStringLiteral("Código de Cancelamento não informado."));
    else if (c.CodVerificacao.isEmpty())
        AdicionarErro(Response, "X117", QStringLiteral("Código de Verificação/Validação não informado."));
    // Any error in the list stops here, including one recorded before this method ran, and no
    // message is built.
    if (Response.Erros.Count() > 0)
        return;
    const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
    Response.ArquivoEnvio = soap::Montar(E::Grupo(
        QStringLiteral("Nota"),
        {E::Com(QStringLiteral("Versao"), QStringLiteral("1.1")), E::Com(QStringLiteral("InscricaoMunicipal"), e.InscMun.trimmed()),
         E::Grupo(QStringLiteral("PASNF"), {E::Com(QStringLiteral("Numero"), QString::number(c.NumeroRps)),
                                            E::Com(QStringLiteral("Data"), c.DataEmissaoNFSe.toString(QStringLiteral("yyyy-MM-dd")))}),
         E::Com(QStringLiteral("NotaNumero"), c.NumeroNFSe), E::Com(QStringLiteral("CodigoValidacao"), c.CodVerificacao),
         E::Com(QStringLiteral("DescricaoCancelamento"), c.MotCancelamento), E::Com(QStringLiteral("CodigoCancelamento"), c.CodCancelamento)},
        {Declaracao({}, QString::fromLatin1(kCancelamento))}));
}

// Takes the errors from inside the list element when there is one, and otherwise from directly
// under the node given. An error with no "Descricao" child uses its own whole text, so a reply
// that holds plain words still gives a readable message with a blank code.
void TZUDaNFSeProviderISSLencois::ProcessarMensagemErros(const XmlNode& RootNode, TNFSeWebserviceResponse& Response,
                                                         const QString& AListTag, const QString& AMessageTag)
{
    const XmlNode l = RootNode.childByLocalName(AListTag);
    for (const XmlNode& m : (l ? l : RootNode).childElements(AMessageTag)) {
        TNFSeEventoCollectionItem& i = Response.Erros.New();
        i.Codigo = TextoFilho(m, "Codigo");
        i.Descricao = TextoFilho(m, "Descricao");
        if (i.Descricao.isEmpty())
            i.Descricao = m.text().trimmed();
        i.Correcao = TextoFilho(m, "AvisoTecnico");
    }
}

// Shared first step of both replies. The caller owns doc and must keep it alive while it uses the
// returned node, which belongs to that document. With pararNosErros an error in the reply ends the
// search; without it the note is still looked for, but Sucesso stays false.
XmlNode TZUDaNFSeProviderISSLencois::Nota(TNFSeWebserviceResponse& Response, XmlDocument& doc, bool pararNosErros)
{
    const XmlNode raiz = AbrirRetorno(Response, doc);
    if (!raiz)
        return {};
    ProcessarMensagemErros(raiz, Response, QStringLiteral("Erros"), QStringLiteral("Erro"));
    Response.Sucesso = Response.Erros.Count() == 0;
    if (pararNosErros && !Response.Sucesso)
        return {};
    // The reply may have "Retorno" as its root or one level below it; both are accepted.
    const XmlNode ret = raiz.localName() == u"Retorno" ? raiz : raiz.childByLocalName(QByteArrayView("Retorno"));
    if (!ret) {
        AdicionarErro(Response, "X201", QStringLiteral("WebService retornou um XML vazio."));
        Response.Sucesso = false;
        return {};
    }
    Response.Link = TextoFilho(ret, "url");
    const XmlNode nota = ret.childByLocalName(QByteArrayView("Nota"));
    if (!nota) {
        AdicionarErro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
        Response.Sucesso = false;
    }
    return nota;
}

void TZUDaNFSeProviderISSLencois::TratarRetornoEmitir(TNFSeEmiteResponse& Response)
{
    XmlDocument doc;
    const XmlNode n = Nota(Response, doc, true);
    // There has to be a note in the component to receive the data, as the result is written over
    // the first one.
    if (!n || Componente().NotasFiscais().Count() == 0)
        return;
    // Only the first note is used because each call sends a single RPS. The fields of Response are
    // copied after this load, so they show what the service returned.
    TNotaFiscal* nota = CarregarXmlNFSe(&Componente().NotasFiscais().Items(0), QString::fromUtf8(XmlDocument::elementToXml(n)));
    const TNFSe& m = nota->NFSe();
    Response.CodigoVerificacao = m.CodigoVerificacao;
    Response.NumeroNota = m.Numero;
    Response.NumeroLote = m.NumeroLote;
    Response.Data = m.DataEmissao;
    Response.DataCanc = m.NfseCancelamento.DataHora;
    Response.NumeroRps = m.IdentificacaoRps.Numero;
    // The link stands beside "Nota" in the reply, not inside it, so the reader never saw it. It is
    // set after the load and before the save.
    nota->NFSe().Link = Response.Link;
    SalvarXmlNfse(*nota);
}

// Reads the note even when the reply lists errors, so its number and validation code still reach
// Response. A note without a "Cancelamento" group is reported as X209 and marks the call as
// failed.
void TZUDaNFSeProviderISSLencois::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    XmlDocument doc;
    const XmlNode n = Nota(Response, doc, false);
    if (!n)
        return;
    Response.CodigoVerificacao = TextoFilho(n, "CodigoValidacao");
    Response.NumeroNota = Response.RetCancelamento.NumeroNota = TextoFilho(n, "Numero");
    const XmlNode c = n.childByLocalName(QByteArrayView("Cancelamento"));
    if (!c) {
        AdicionarErro(Response, "X209", QStringLiteral("Retorno do Cancelamento não encontrado."));
        Response.Sucesso = false;
    } else if (const XmlNode pas = c.childByLocalName(QByteArrayView("PAS"))) {
        // The first 10 characters are the date alone, kept at midnight. For the processing time
        // the first 19 are taken, up to the seconds, which cuts off any fraction or zone offset;
        // the time is then read as local.
        Response.Data = Response.DataCanc = QDateTime(QDate::fromString(TextoFilho(pas, "DataGeracao").left(10), QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
        Response.RetCancelamento.DataHora = QDateTime::fromString(TextoFilho(pas, "DataProcessamento").left(19), Qt::ISODate);
        Response.RetCancelamento.Situacao = QStringLiteral("Nota Cancelada");
        Response.RetCancelamento.Sucesso = Response.RetCancelamento.MsgCanc = QStringLiteral("NFS-e Cancelada com Sucesso");
    }
    // Runs whether or not the cancellation was found, so the stored note follows the state the
    // service returned.
    if (Componente().NotasFiscais().Count() > 0)
        CarregarXmlNFSe(&Componente().NotasFiscais().Items(0), QString::fromUtf8(XmlDocument::elementToXml(n)));
}

} // namespace kiv::fiscal::nfse
