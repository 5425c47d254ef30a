/*
 * Talks to Governa's SOAP service for sending RPS batches, querying an RPS and cancelling notes.
 * On the way out, a message is built from the operation's own data, wrapped by Pedido with the
 * issuer's identification, and placed by the client in the envelope of the operation found in the
 * table. On the way back, Ler opens the reply and collects the validation messages, then the
 * handler of the operation reads the entries and settles the outcome. The error list of the
 * response is the shared state: it stops a request that lacks data and decides Sucesso.
 */
#include "fiscal/nfse/providers/governa/TZUDaNFSeProviderGoverna.h"

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASF.h"
#include "fiscal/nfse/providers/TabelaRps.h"
#include "fiscal/nfse/providers/governa/TNFSeGoverna.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebserviceTabela.h"

namespace kiv::fiscal::nfse {

using E = soap::Elemento;
using O = OperacaoWS;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using rps::Digitos;

namespace {

// Governa's service namespace when the municipality's table gives none (it ends in a slash: the actions follow it).
constexpr const char* kServico = "http://tempuri.org/";

// One row per operation the client can call. The element name serves both the body and the SOAP
// action, and the last column names the nested elements that hold the answer, outermost first. A
// new operation needs its row here.
constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::Recepcionar, "RecepcionarLoteRps", "", {"RecepcionarLoteRpsResult", "tcRetornoLoteRps"}},
    {O::ConsultarNFSePorRps, "RecepcionarConsultaRPS", "", {"RecepcionarConsultaRPSResult", "tcRetornoConsultaRPS"}},
    {O::Cancelar, "RecepcionarLoteNotasCanceladas", "", {"RecepcionarLoteNotasCanceladasResult", "tcRetornoLoteCancelamento"}},
};

// "tem:" + the operation holding the message, escaped, in "tem:pArquivoXML".
class TZUDaNFSeXWebserviceGoverna : public TZUDaNFSeXWebserviceTabela<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceGoverna(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceTabela(kOperacoes, o, m, url, metodo), FServico(NamespaceDoServico(*o->Provider(), QString::fromLatin1(kServico)))
    {
        // The outer answer element of every row is registered, not just that of the method this
        // client was created for.
        for (const LinhaOperacaoWS& l : kOperacoes)
            DocumentoInterno << QString::fromLatin1(l.resposta[0]);
    }

protected:
    QString Corpo(const LinhaOperacaoWS& l, const QString&, const QString& AMSG) override
    {
        return CorpoMensagem(QStringLiteral("tem:") + QString::fromLatin1(l.elemento), QStringLiteral("tem:pArquivoXML"), AMSG,
                             soap::Forma::Texto);
    }
    // Plain concatenation: nothing here puts a separator between namespace and operation.
    // Namespaces declares the prefix from the same FServico, so the action and the body stay in
    // agreement.
    QString Acao(const LinhaOperacaoWS& l) override { return FServico + QString::fromLatin1(l.elemento); }
    QStringList Namespaces(const LinhaOperacaoWS&) override { return {DeclaracaoNamespace(QStringLiteral("tem"), FServico)}; }

private:
    QString FServico;
};

} // namespace

void TZUDaNFSeProviderGoverna::Configuracao()
{
    // The inherited settings come first, so that the values below replace them and not the
    // reverse.
    TZUDaNFSeProviderProprio::Configuracao();
    TConfigGeral& g = FConfigGeral;
    g.Identificador.clear();
    g.UseCertificateHTTP = false;
    g.ModoEnvio = TmodoEnvio::meLoteAssincrono;
    g.ConsultaLote = g.ConsultaNFSe = false;
    g.DetalharServico = true;
    g.Autenticacao.RequerCertificado = false;
    // The access key identifies the issuer in place of a certificate; Pedido writes it into each
    // request.
    g.Autenticacao.RequerChaveAcesso = true;
    TZUDaNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
    s.EnviarLoteAssincrono = s.CancelarNfse = true;
    // Its RPS query wants the verification code, which a lost reply never gave: the core cannot ask about an RPS.
    s.ConsultarRps = false;
    g.Particularidades.PermiteTagOutrasInformacoes = g.Particularidades.PermiteMaisDeUmServico = true;
    // Read once and kept, since Pedido puts it in each request. This method must therefore have
    // run before a message is built.
    pVersaoArquivo = g.Params.ValorParametro(QStringLiteral("VersaoArquivo"));
    SetXmlNameSpace(NamespaceDoServico(*this, QString::fromLatin1(kServico)));
    FConfigSchemas.Validar = false;
}

// Supplies the two factory methods the header declares, pairing this provider with its writer and
// its reader.
KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderGoverna, TNFSeW_Governa, TNFSeR_Governa)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderGoverna::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceGoverna>(*this, AMetodo);
}

// Inside the batch the RPS goes without its namespace declaration.
QString TZUDaNFSeProviderGoverna::AjustarTagRps(const QString& AXml)
{
    // The writer may have put a namespace on the root, so the content is taken out and set under a
    // fresh tcRps that has none.
    return soap::Montar(E::Com(QStringLiteral("tcRps"), soap::ConteudoSemNamespace(AXml), soap::Forma::Marcacao));
}

// The request: the issuer's registration, the file version and the access key, then `conteudo` (markup).
QString TZUDaNFSeProviderGoverna::Pedido(const QString& raiz, const QString& conteudo) const
{
    const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
    // Only the digits of the registration are sent: 12.345-6 becomes 123456. The last entry has no
    // name, so its markup follows the access key directly as a sibling, without an element around
    // it.
    return soap::Montar(E::Grupo(raiz, {E::Com(QStringLiteral("tsCodCadBic"), Digitos(e.InscMun)),
                                        E::Com(QStringLiteral("tsVrsArq"), pVersaoArquivo),
                                        E::Com(QStringLiteral("tsChvAcs"), e.WSChaveAcesso),
                                        E::Com({}, conteudo, soap::Forma::Marcacao)}));
}

// The RPS markup stands right beside the three identification fields, with no group of its own
// inside tcLoteRps.
void TZUDaNFSeProviderGoverna::GerarMsgDadosEmitir(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params)
{
    Response.ArquivoEnvio = Pedido(QStringLiteral("tcLoteRps"), Params.Xml);
}

void TZUDaNFSeProviderGoverna::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    // The checks are chained, so only the first missing field is reported: with both empty, the
    // caller sees X102 and not X117.
    if (Response.NumeroRps.isEmpty())
        AdicionarErro(Response, "X102", QStringLiteral("Número do RPS/DPS não informado."));
    else if (Response.CodigoVerificacao.isEmpty())
        AdicionarErro(Response, "X117", QStringLiteral("Código de Verificação/Validação não informado."));
    // The whole list is tested, so an error that was already there before this method also keeps
    // the request from being built.
    if (Response.Erros.Count() > 0)
        return;
    Response.ArquivoEnvio = Pedido(QStringLiteral("tcConsultaRPS"),
                                   soap::Montar(E::Grupo(QStringLiteral("tcInfConsultaRPS"),
                                                         {E::Com(QStringLiteral("tsNumRPS"), Response.NumeroRps),
                                                          E::Com(QStringLiteral("tsCodVer"), Response.CodigoVerificacao)})));
}

void TZUDaNFSeProviderGoverna::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    const TInfCancelamento& c = Response.InfCancelamento;
    // The order is number, verification code, reason, and again only the first gap is reported.
    if (c.NumeroNFSe.isEmpty())
        AdicionarErro(Response, "X108", QStringLiteral("Número da NFSe não informado."));
    else if (c.CodVerificacao.isEmpty())
        AdicionarErro(Response, "X117", QStringLiteral("Código de Verificação/Validação não informado."));
    else if (c.MotCancelamento.isEmpty())
        AdicionarErro(Response, "X110", QStringLiteral("Motivo do Cancelamento não informado."));
    if (Response.Erros.Count() > 0)
        return;
    // One request cancels one note: the identification fields are followed by a single tcNotCan
    // holding a single tcInfNotCan.
    Response.ArquivoEnvio = Pedido(
        QStringLiteral("tcLoteCancelamento"),
        soap::Montar(E::Grupo(QStringLiteral("tcNotCan"),
                              {E::Grupo(QStringLiteral("tcInfNotCan"), {E::Com(QStringLiteral("tsNumNot"), c.NumeroNFSe),
                                                                        E::Com(QStringLiteral("tsCodVer"), c.CodVerificacao),
                                                                        E::Com(QStringLiteral("tsDesMotCan"), c.MotCancelamento)})})));
}

namespace {

// A message flagged other than "V": its code and text (the element itself when it has no text).
void mensagem(const XmlNode& m, const char* flag, TNFSeWebserviceResponse& Response)
{
    // The caller names the flag because validation messages use tsFlgEtt and the entries of a
    // result use tsFlgRet. A flag with any other value, an empty one included, counts as an error.
    const QString codigo = TZUDaNFSeProviderProprio::TextoFilho(m, flag);
    if (codigo == u"V")
        return;
    QString texto = TZUDaNFSeProviderProprio::TextoFilho(m, "tsDesOco");
    if (texto.isEmpty())
        texto = QString::fromUtf8(XmlDocument::elementToXml(m));
    TNFSeEventoCollectionItem& i = Response.Erros.New();
    i.Codigo = codigo;
    i.Descricao = texto;
}

} // namespace

void TZUDaNFSeProviderGoverna::ProcessarMensagemErros(const XmlNode& RootNode, TNFSeWebserviceResponse& Response,
                                                      const QString& AListTag, const QString& AMessageTag)
{
    // Without a list tag, or when the list is absent, the messages are looked for directly under
    // the root. Ler relies on this by passing an empty list tag.
    const XmlNode l = AListTag.isEmpty() ? XmlNode() : RootNode.childByLocalName(AListTag);
    for (const XmlNode& m : (l ? l : RootNode).childElements(AMessageTag))
        mensagem(m, "tsFlgEtt", Response);
}

// Common start of the three reply handlers. The caller owns doc, so the parsed tree outlives this
// call and the returned node can still be walked. An empty node means there is nothing more to
// read, and the handlers then return at once.
XmlNode TZUDaNFSeProviderGoverna::Ler(TNFSeWebserviceResponse& Response, XmlDocument& doc, const QString& item)
{
    const XmlNode raiz = AbrirRetorno(Response, doc);
    if (!raiz)
        return {};
    ProcessarMensagemErros(raiz, Response, {}, item);
    // Provisional: it reflects the validation messages only, and the handlers correct it when they
    // find further errors.
    Response.Sucesso = Response.Erros.Count() == 0;
    return raiz;
}

// Each RPS of the reply: a refused one is an error; a note the town numbered is adopted by its RPS.
void TZUDaNFSeProviderGoverna::TratarRetornoEmitir(TNFSeEmiteResponse& Response)
{
    XmlDocument doc;
    const XmlNode raiz = Ler(Response, doc, QStringLiteral("tcValidaLoteRps"));
    if (!raiz)
        return;
    const XmlNode ret = raiz.childByLocalName(QByteArrayView("tcRetRps"));
    if (!ret) {
        // A reply that neither refuses the batch nor answers for its RPS has not said what the town did.
        if (Response.Erros.Count() == 0)
            AdicionarErro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
        // Ler may have left this true. When there were no messages, X203 has just been added after
        // that evaluation, so the flag has to be lowered by hand.
        Response.Sucesso = false;
        return;
    }
    const QList<XmlNode> itens = ret.childElements(QStringLiteral("tcInfRetRps"));
    // A result group without entries is treated as no answer for the batch.
    if (itens.isEmpty()) {
        AdicionarErro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
        Response.Sucesso = false;
        return;
    }
    for (const XmlNode& i : itens) {
        // Remembering the count isolates this entry from earlier refusals. If the first RPS is
        // refused, the list goes from 0 to 1; the second starts at 1, stays at 1 and its note is
        // still adopted.
        const int antes = Response.Erros.Count();
        mensagem(i, "tsFlgRet", Response);
        // Each entry gets its own summary, refused ones too. The single fields of Response are
        // overwritten in each round and end up describing the last entry.
        TNFSeResumoCollectionItem& r = Response.Resumos.New();
        r.NumeroRps = Response.NumeroRps = TextoFilho(i, "tsNumRps");
        r.NumeroNota = Response.NumeroNota = TextoFilho(i, "tsNumNot");
        r.CodigoVerificacao = Response.CodigoVerificacao = TextoFilho(i, "tsCodVer");
        r.Situacao = Response.Situacao = TextoFilho(i, "tsFlgRet");
        r.DescSituacao = Response.DescSituacao = TextoFilho(i, "tsDesOco");
        if (Response.Erros.Count() > antes || r.NumeroNota.isEmpty())
            continue;
        // When no loaded note has this RPS number, the data remains only in the summary.
        if (TNotaFiscal* nota = Componente().NotasFiscais().FindByRps(r.NumeroRps)) {
            nota->NFSe().Numero = r.NumeroNota;
            nota->NFSe().CodigoVerificacao = r.CodigoVerificacao;
        }
    }
    // Evaluated again because the loop may have added errors. One refusal among three entries
    // makes the whole batch unsuccessful, although the other two notes keep the numbers they
    // received.
    Response.Sucesso = Response.Erros.Count() == 0;
}

void TZUDaNFSeProviderGoverna::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    XmlDocument doc;
    const XmlNode raiz = Ler(Response, doc, QStringLiteral("tcValidaConsultaRPS"));
    if (!raiz)
        return;
    // The test below covers both levels, relying on a search from an empty node giving an empty
    // node again.
    const XmlNode i = raiz.childByLocalName(QByteArrayView("tcRetConsultaRPS")).childByLocalName(QByteArrayView("tcInfRetConsultaRPS"));
    if (!i) {
        if (Response.Erros.Count() == 0)
            AdicionarErro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
        Response.Sucesso = false;
        return;
    }
    // Only the response is filled here; unlike the batch reply, no loaded note is changed.
    Response.NumeroRps = TextoFilho(i, "tsNumRps");
    Response.NumeroNota = TextoFilho(i, "tsNumNot");
    Response.CodigoVerificacao = TextoFilho(i, "tsCodVer");
    Response.Situacao = TextoFilho(i, "tsFlgRet");
    Response.DescSituacao = TextoFilho(i, "tsDesOco");
}

void TZUDaNFSeProviderGoverna::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    XmlDocument doc;
    const XmlNode raiz = Ler(Response, doc, QStringLiteral("tcValidaLoteCancelamento"));
    if (!raiz)
        return;
    const XmlNode ret = raiz.childByLocalName(QByteArrayView("tcRetNotCan"));
    // A missing tcRetNotCan becomes an empty list, so it is handled exactly like one without
    // entries.
    const QList<XmlNode> itens = ret ? ret.childElements(QStringLiteral("tcInfRetNotCan")) : QList<XmlNode>{};
    if (itens.isEmpty()) {
        if (Response.Erros.Count() == 0)
            AdicionarErro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
        Response.Sucesso = false;
        return;
    }
    for (const XmlNode& i : itens) {
        // A refused cancellation is added to the errors, yet its summary is still written below,
        // so the caller can tell which note it concerns.
        mensagem(i, "tsFlgRet", Response);
        TNFSeResumoCollectionItem& r = Response.Resumos.New();
        r.NumeroNota = Response.NumeroNota = TextoFilho(i, "tsNumNot");
        r.CodigoVerificacao = Response.CodigoVerificacao = TextoFilho(i, "tsCodVer");
        r.Situacao = Response.Situacao = TextoFilho(i, "tsFlgRet");
        r.DescSituacao = Response.DescSituacao = TextoFilho(i, "tsDesOco");
    }
    // Refusals found in the loop came after Ler set the flag, so it is worked out once more.
    Response.Sucesso = Response.Erros.Count() == 0;
}

} // namespace kiv::fiscal::nfse
