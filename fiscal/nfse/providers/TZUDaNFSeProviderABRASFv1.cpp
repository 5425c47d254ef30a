/*
 * Writes the request XML and reads the reply XML for version 1 of the ABRASF NFS-e layout, on top
 * of the shared steps of its base provider. A service runs in two halves: a Preparar step checks
 * the input and leaves the request in Response.ArquivoEnvio, often through a GerarMsgDados step,
 * and a TratarRetorno step later moves the reply's nodes into the same Response and into the
 * component's notes. Tags, prefixes and signing switches come from the configuration members, so
 * Configuracao has to run before either half. Problems are gathered in Response.Erros, whose count
 * later steps test, which makes the order of reading matter; substitution is refused instead.
 */
#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASFv1.h"

#include "fiscal/nfse/providers/TNFSeR_ABRASFv1.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv1.h"
#include "fiscal/nfse/providers/ABRASFComum.h"

#include "fiscal/base/DFeTexto.h"
#include "fiscal/base/XmlTexto.h"
#include "fiscal/base/ZADOdUVuDuriduvor.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/webservice/CorpoSoap.h"
#include "platform/xml/XmlDocument.h"

namespace kiv::fiscal::nfse {

using namespace abrasf;

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderABRASFv1, TNFSeW_ABRASFv1, TNFSeR_ABRASFv1)

// Version 1 names the issuer by its CNPJ alone.
QString TZUDaNFSeProviderABRASFv1::DocumentoEmitente(const QString& p2) const
{
    // The prefix is joined to the tag as it stands, so p2 must bring its own separator: "tc:"
    // gives tc:Cnpj, and an empty p2 gives a plain Cnpj.
    return el(p2 + QStringLiteral("Cnpj"), soDigitos(Componente().Configuracoes().Geral().Emitente.CNPJ));
}

void TZUDaNFSeProviderABRASFv1::Configuracao()
{
    // The base class sets its values first so that the lines below have the last word; called
    // afterwards, it could undo them.
    TZUDaNFSeProviderABRASF::Configuracao();
    DefinirVersao(kNamespace, QStringLiteral("1.00"));
    FConfigMsgDados.ConsultarNFSePorFaixa.InfElemento.clear();
    FConfigMsgDados.ConsultarNFSePorFaixa.DocElemento = QStringLiteral("ConsultarNfseEnvio");
    // In this mode the send yields a protocol rather than notes, which is why TratarRetornoEmitir
    // insists on one and why the situation and batch queries are switched on here.
    FConfigGeral.ModoEnvio = TmodoEnvio::meLoteAssincrono;
    FConfigGeral.ConsultaSitLote = true;
    FConfigGeral.ConsultaPorFaixa = false;
    // A reference, so the assignments reach FConfigGeral itself. Services not named below keep
    // whatever the base class gave them.
    TZUDaNFSeXServicosDispobilizados& s = FConfigGeral.ServicosDisponibilizados;
    s.EnviarLoteAssincrono = s.ConsultarSituacao = s.ConsultarLote = s.ConsultarRps = s.ConsultarNfse = true;
    s.CancelarNfse = true;
}

// ---- the common reply steps ----

void TZUDaNFSeProviderABRASFv1::ProcessarMensagemErros(const XmlNode& raiz, TNFSeWebserviceResponse& Response,
                                                       const QString& AListTag, const QString& AMessageTag)
{
    // The list is sought under the caller's name, then under two other spellings, the first hit
    // winning. With none present the root itself serves as the list, so messages placed directly
    // under it are still found.
    XmlNode lista = raiz.childByLocalName(AListTag);
    for (const char* outra : {"ListaMensagemRetornoLote", "Listamensagemretorno"})
        if (!lista)
            lista = filho(raiz, outra);
    if (!lista)
        lista = raiz;
    // The messages by the given name, else by their type's name.
    QList<XmlNode> mensagens = lista.childElements(AMessageTag);
    if (mensagens.isEmpty())
        mensagens = lista.childElements(QStringLiteral("tcMensagemRetorno"));
    // An entry counts as an error only if it has text in Mensagem. One with a Codigo and an empty
    // Mensagem is passed over and leaves the error count as it was, so callers that judge success
    // by that count will not see it.
    for (const XmlNode& m : mensagens)
        if (const QString msg = texto(m, "Mensagem"); !msg.isEmpty())
            mensagem(Response.Erros, texto(m, "Codigo"), msg, texto(m, "Correcao"));
}


// ---- batch send ----

void TZUDaNFSeProviderABRASFv1::PrepararEmitir(TNFSeEmiteResponse& Response)
{
    if (Response.ModoEnvio == TmodoEnvio::meLoteSincrono || Response.ModoEnvio == TmodoEnvio::meUnitario
        || Response.ModoEnvio == TmodoEnvio::meTeste)
        erro(Response, "X001", QStringLiteral("Serviço não implementado pelo Provedor."));
    if (!ChecarLote(Response, true))
        return;
    const Moldura m = Emoldurar(FConfigMsgDados.LoteRps);
    const QString lista = RpsDasNotas(Response, m.Prefixo2, FConfigAssinar.Rps);
    // Covers both a refused mode recorded above and anything RpsDasNotas records while building
    // the list; past this point the request is written.
    if (Response.Erros.Count() > 0)
        return;
    TNFSeParamsResponse params = ParametrosLote(Response, FConfigMsgDados.LoteRps, m, lista);
    GerarMsgDadosEmitir(Response, params);
}

void TZUDaNFSeProviderABRASFv1::GerarMsgDadosEmitir(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params)
{
    Response.ArquivoEnvio =
        MensagemEmissao(Response, Params, Response.ModoEnvio == TmodoEnvio::meLoteAssincrono, Params.Prefixo2);
}

void TZUDaNFSeProviderABRASFv1::TratarRetornoEmitir(TNFSeEmiteResponse& Response)
{
    // Only a city that offers the unit call gets to read its reply.
    if (Response.ModoEnvio == TmodoEnvio::meUnitario) {
        TratarRetornoUnitario(Response);
        // A unit reply carries the notes themselves, so it must not reach the protocol test below.
        return;
    }
    comResposta(Response, [&](const XmlNode& raiz) {
        // Has to come before the test, which looks at the errors and the protocol taken from this
        // reply.
        LerRecepcao(raiz, Response);
        // A batch taken has a protocol: a reply with neither it nor a message is no receipt.
        if (Response.Erros.Count() == 0 && Response.Protocolo.isEmpty())
            erro(Response, "X212", QStringLiteral("Protocolo do lote não retornado."));
    });
}

// ---- the unit call ----

bool TZUDaNFSeProviderABRASFv1::ChecarUnitario(TNFSeEmiteResponse& Response)
{
    return ChecarQuantidade(Response, Response.MaxRps);
}

QString TZUDaNFSeProviderABRASFv1::ListaRpsUnitaria(TNFSeEmiteResponse& Response, const QString& prefixo2)
{
    // Signing follows the RpsGerarNFSe switch here, while the batch path follows Rps; changing one
    // does not affect the other.
    return semQuebras(RpsDasNotas(Response, prefixo2, FConfigAssinar.RpsGerarNFSe));
}

// Writes the unit request without the batch envelope: the RPS list goes straight under one root
// element. An empty raiz means the root configured for GerarNFSe, and the RPS elements get no
// prefix.
void TZUDaNFSeProviderABRASFv1::PrepararEmitirUnitario(TNFSeEmiteResponse& Response, const QString& raiz)
{
    if (!ChecarUnitario(Response))
        return;
    const TDocElement& g = FConfigMsgDados.GerarNFSe;
    const QString lista = ListaRpsUnitaria(Response, {});
    if (Response.Erros.Count() > 0)
        return;
    // The list is already XML, so it is passed as markup and not as text to be escaped.
    soap::Elemento e = soap::Elemento::Com(raiz.isEmpty() ? g.DocElemento : raiz, lista, soap::Forma::Marcacao);
    // Without a configured namespace the attribute is left out altogether, rather than written
    // empty.
    if (!g.xmlns.isEmpty())
        e.atributos.append({QStringLiteral("xmlns"), g.xmlns});
    Response.ArquivoEnvio = soap::Montar(e);
}

XmlNode TZUDaNFSeProviderABRASFv1::ListaUnitaria(const XmlNode& raiz) const { return filho(raiz, "ListaNfse"); }

void TZUDaNFSeProviderABRASFv1::LerRetornoUnitario(const XmlNode& raiz, const XmlNode& lista,
                                                   TNFSeEmiteResponse& Response)
{
    LerRecepcao(raiz, Response);
    ProcessarMensagemErros(raiz, Response, QStringLiteral("ListaMensagemRetornoLote"), QStringLiteral("MensagemRetorno"));
    Response.CodigoVerificacao = texto(raiz, "CodigoVerificacao");
    // A reply without the list gives an empty set of notes, and ChecarListaNfse decides from both
    // whether reading goes on.
    const QList<XmlNode> comps = lista ? lista.childElements(QStringLiteral("CompNfse")) : QList<XmlNode>();
    if (!ChecarListaNfse(lista, comps, Response))
        return;
    for (const XmlNode& c : comps) {
        const XmlNode inf = filho(filho(c, "Nfse"), "InfNfse");
        // The RPS number is the only link between a returned NFS-e and the note it was sent from.
        // A note without it gets X203, naming the NFS-e by its own number, and the loop carries
        // on, so the other notes of the reply are still loaded.
        const QString rps = texto(filho(inf, "IdentificacaoRps"), "Numero");
        if (rps.isEmpty())
            erro(Response, "X203", QStringLiteral("NFS-e %1 retornada sem o número do RPS.").arg(texto(inf, "Numero")));
        else
            CarregarNota(Componente().NotasFiscais().FindByRps(rps), c);
    }
}

void TZUDaNFSeProviderABRASFv1::TratarRetornoUnitario(TNFSeEmiteResponse& Response)
{
    comResposta(Response, [&](const XmlNode& raiz) { LerRetornoUnitario(raiz, ListaUnitaria(raiz), Response); });
}

// ---- batch situation and batch query ----

void TZUDaNFSeProviderABRASFv1::PrepararConsultaSituacao(TNFSeConsultaSituacaoResponse& Response)
{
    PrepararCom(Response, comProtocolo(Response, Response.Protocolo), FConfigMsgDados.ConsultarSituacao,
                &TZUDaNFSeProviderABRASFv1::GerarMsgDadosConsultaSituacao);
}

// The two queries of a batch by its protocol: the request under `Tag` with the provider's group and
// the protocol.
#define KIV_NFSE_POR_PROTOCOLO(Servico, Resposta, Tag)                                                        \
    void TZUDaNFSeProviderABRASFv1::GerarMsgDados##Servico(Resposta& Response, TNFSeParamsResponse& Params)  \
    {                                                                                                         \
        const QString& p = Params.Prefixo;                                                                    \
        Response.ArquivoEnvio = Envelope(Params, QStringLiteral(Tag),                                         \
                                         GrupoPrestador(p, Params.Prefixo2)                                   \
                                             + el(p + QStringLiteral("Protocolo"), esc(Response.Protocolo))); \
    }
// Each use defines one method: ConsultaSituacao becomes GerarMsgDadosConsultaSituacao. The two
// requests differ only in their root tag, which must be a string literal because QStringLiteral
// accepts nothing else.
KIV_NFSE_POR_PROTOCOLO(ConsultaSituacao, TNFSeConsultaSituacaoResponse, "ConsultarSituacaoLoteRpsEnvio")
KIV_NFSE_POR_PROTOCOLO(ConsultaLoteRps, TNFSeConsultaLoteRpsResponse, "ConsultarLoteRpsEnvio")
#undef KIV_NFSE_POR_PROTOCOLO

void TZUDaNFSeProviderABRASFv1::TratarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse& Response)
{
    comResposta(Response, [&](const XmlNode& raiz) {
        MensagensRetorno(raiz, Response);
        // Success is first judged by the messages alone; a reply without messages can still lose
        // it below when it has no Situacao.
        Response.Sucesso = Response.Erros.Count() == 0;
        Response.NumeroLote = texto(raiz, "NumeroLote");
        Response.Situacao = texto(raiz, "Situacao");
        if (Response.Sucesso && Response.Situacao.isEmpty()) {
            erro(Response, "X213", QStringLiteral("Situação do lote não retornada."));
            Response.Sucesso = false;
        }
        // A failure replaces the situation, even one the reply did give: a message together with
        // Situacao 4 ends as "3". This must precede the description, which is made from the final
        // value.
        if (!Response.Sucesso)
            Response.Situacao = QStringLiteral("3");
        bool ok = false;
        Response.DescSituacao = SituacaoLoteRpsToDescr(StrToSituacaoLoteRps(ok, Response.Situacao));
    });
}

XmlNode TZUDaNFSeProviderABRASFv1::IdentificacaoRpsDe(const XmlNode& inf, bool, bool& achou) const
{
    // The identification has a single place in this layout, directly under inf, so achou is set
    // without a test and an absent group shows only as an empty node.
    achou = true;
    return filho(inf, "IdentificacaoRps");
}

namespace {
// The CompNfse (or ComplNfse) elements of a list, each wrapper opened.
QList<XmlNode> notasDaLista(const XmlNode& lista)
{
    // The second spelling is tried only when the first finds nothing, so in a list mixing both
    // only the CompNfse elements are taken.
    QList<XmlNode> comp = lista.childElements(QStringLiteral("CompNfse"));
    if (comp.isEmpty())
        comp = lista.childElements(QStringLiteral("ComplNfse"));
    QList<XmlNode> r;
    for (const XmlNode& c : comp) {
        // A wrapper is replaced by all the notes inside it, and an element without one stands for
        // itself. Two CompNfse, the first holding three tcCompNfse and the second none, give four
        // entries in document order.
        const QList<XmlNode> tc = c.childElements(QStringLiteral("tcCompNfse"));
        if (tc.isEmpty())
            r << c;
        else
            r << tc;
    }
    return r;
}
} // namespace

// Shared by the batch query and the NFS-e query, whose Response types differ. The body lives in
// this .cpp, so the template can be instantiated implicitly only from here. The last callback lets
// CarregarListaNfse set the situation to "4".
template <typename R>
void TZUDaNFSeProviderABRASFv1::LerLista(const XmlNode& raiz, R& Response)
{
    const XmlNode lista = filho(raiz, "ListaNfse");
    CarregarListaNfse(
        lista, lista ? notasDaLista(lista) : QList<XmlNode>(), Response,
        [&](const XmlNode& n, const XmlNode& c) { return CarregarNfseRetorno(n, c, Response); }, false,
        [&] { Response.Situacao = QStringLiteral("4"); });
}

void TZUDaNFSeProviderABRASFv1::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response)
{
    LerRetornoLote(Response, [&](const XmlNode& raiz) {
        // The messages are not read in this callback, so the count relies on LerRetornoLote having
        // read them. With errors present, neither the situation nor the list is touched.
        Response.Sucesso = Response.Erros.Count() == 0;
        if (!Response.Sucesso)
            return;
        // Read before the list because LerLista may replace it with "4"; in the other order the
        // reply's value would overwrite that.
        Response.Situacao = texto(raiz, "SituacaoLoteRps");
        LerLista(raiz, Response);
    });
}

// ---- NFS-e by RPS ----

// The returned note goes into the note of its RPS (a new one when none has it): the notes still to be sent stay.
void TZUDaNFSeProviderABRASFv1::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    comResposta(Response, [&](const XmlNode& raiz) {
        MensagensRetorno(raiz, Response);
        Response.Sucesso = Response.Erros.Count() == 0;
        if (!Response.Sucesso)
            return;
        XmlNode c = filhoOu(raiz, "CompNfse", "ComplNfse");
        if (!c) {
            semNfse(Response);
            return;
        }
        // The wrapper is opened before anything else is read, since the cancellation, the
        // substitution and the note are all looked up from c.
        if (const XmlNode t = filho(c, "tcCompNfse"))
            c = t;
        // Both are read ahead of the InfNfse test, so their data reaches Response even when the
        // reply has no note body.
        LerRetornoCancelamento(c, Response);
        LerRetornoSubstituicao(c, Response);
        const XmlNode inf = filho(filho(c, "Nfse"), "InfNfse");
        if (!inf)
            return;
        // The attribute is optional; without it idNota becomes empty instead of keeping an older
        // value.
        Response.idNota = inf.attribute(QStringLiteral("Id")).value_or(QString());
        LerNumeroDaNota(inf, Response, Response.CodigoVerificacao);
        CarregarNota(notaDoRetorno(Componente().NotasFiscais(), inf), c);
    });
}

// ---- NFS-e query ----

bool TZUDaNFSeProviderABRASFv1::ConsultaPorNumeroOuPeriodo(TNFSeConsultaNFSeResponse& Response)
{
    // Metodo is filled in before the query is judged, so a refused one still tells which method
    // was asked for. A tcPorChave query sets tmConsultarNFSePorChave, then records X001 and
    // returns false; number and period queries take the default branch and return true.
    const TInfConsultaNFSe& q = Response.InfConsultaNFSe;
    switch (q.tpConsulta) {
    case TtpConsulta::tcPorFaixa: Response.Metodo = TMetodo::tmConsultarNFSePorFaixa; break;
    case TtpConsulta::tcServicoPrestado: Response.Metodo = TMetodo::tmConsultarNFSeServicoPrestado; break;
    case TtpConsulta::tcServicoTomado: Response.Metodo = TMetodo::tmConsultarNFSeServicoTomado; break;
    case TtpConsulta::tcPorChave: Response.Metodo = TMetodo::tmConsultarNFSePorChave; break;
    default: Response.Metodo = TMetodo::tmConsultarNFSe; break;
    }
    if (q.tpConsulta == TtpConsulta::tcPorNumero || q.tpConsulta == TtpConsulta::tcPorPeriodo)
        return true;
    erro(Response, "X001", QStringLiteral("Serviço não implementado pelo Provedor."));
    return false;
}

void TZUDaNFSeProviderABRASFv1::PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& Response)
{
    const TInfConsultaNFSe& q = Response.InfConsultaNFSe;
    if (!ConsultaPorNumeroOuPeriodo(Response))
        return;
    TNFSeParamsResponse params = ParametrosDe(FConfigMsgDados.ConsultarNFSe);
    // These refer to fields inside params, so they stay valid while params.Xml is assigned but
    // must not outlive it.
    const QString& p = params.Prefixo;
    const QString& p2 = params.Prefixo2;
    const QString razao = q.RazaoInter.isEmpty() ? QString() : el(p2 + QStringLiteral("RazaoSocial"), esc(q.RazaoInter));
    // The parts are joined in the order they will have in the request, and
    // GerarMsgDadosConsultaNFSe puts the provider's group in front of them. The name of the
    // intermediary is added only when one was given.
    params.Xml = FiltroNumeroPeriodo(q, p, QStringLiteral("PeriodoEmissao"))
                 + FiltroParte(p, p2, QStringLiteral("Tomador"), q.CNPJTomador, q.IMTomador)
                 + FiltroParte(p, p2, QStringLiteral("IntermediarioServico"), q.CNPJInter, q.IMInter, razao);
    GerarMsgDadosConsultaNFSe(Response, params);
}

void TZUDaNFSeProviderABRASFv1::GerarMsgDadosConsultaNFSe(TNFSeConsultaNFSeResponse& Response,
                                                          TNFSeParamsResponse& Params)
{
    Response.ArquivoEnvio = Envelope(Params, Params.TagEnvio, GrupoPrestador(Params.Prefixo, Params.Prefixo2) + Params.Xml);
}

void TZUDaNFSeProviderABRASFv1::TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& Response)
{
    // The notes are emptied before the reply is looked at, so a failed query also leaves none of
    // the earlier ones. The query by RPS, in contrast, keeps them.
    Componente().NotasFiscais().Clear();
    comResposta(Response, [&](const XmlNode& raiz) {
        // Messages do not stop the reading here: the list is examined even when the reply brought
        // errors.
        MensagensRetorno(raiz, Response);
        LerLista(raiz, Response);
    });
}

// ---- cancellation ----

void TZUDaNFSeProviderABRASFv1::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    const Moldura m = Emoldurar(FConfigMsgDados.CancelarNFSe);
    TNFSeParamsResponse params = Parametros(m);
    // The reason is examined only if the first check passes, and the request is written only if
    // both do; otherwise ArquivoEnvio is not set here.
    if (ChecarCancelamento(Response, params) && MotivoCancelamento(Response, params, m.Prefixo2))
        GerarMsgDadosCancelaNFSe(Response, params);
}

void TZUDaNFSeProviderABRASFv1::GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& Response,
                                                         TNFSeParamsResponse& Params)
{
    const QString& p2 = Params.Prefixo2;
    const QString nota = el(p2 + QStringLiteral("Numero"), esc(Response.InfCancelamento.NumeroNFSe))
                         + EmitenteComInscricao(p2) + el(p2 + QStringLiteral("CodigoMunicipio"), esc(FConfigGeral.CodIBGE));
    Response.ArquivoEnvio = PedidoCancelamento(Response, Params, Params.Prefixo, nota);
}

void TZUDaNFSeProviderABRASFv1::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    comResposta(Response, [&](const XmlNode& raiz) {
        MensagensRetorno(raiz, Response);
        TRetCancelamento& ret = Response.RetCancelamento;
        XmlNode r = filhoOu(raiz, "Cancelamento", "RetCancelamento");
        if (!presente(r, Response, "X209", QStringLiteral("Retorno do Cancelamento não encontrado.")))
            return;
        // Some replies have one more level around the confirmation; r moves down into it when
        // present, so the lookup below works for both shapes.
        if (const XmlNode n = filho(r, "NfseCancelamento"))
            r = n;
        const XmlNode c = filho(r, "Confirmacao");
        if (!presente(c, Response, "X204", QStringLiteral("Confirmação do Cancelamento não encontrada.")))
            return;
        // The date may stand under either name; DataHora is tried only when DataHoraCancelamento
        // gives no usable date.
        ret.DataHora = DataDaResposta(c, "DataHoraCancelamento", FpFormatoDataHora, Response);
        if (!ret.DataHora.isValid() || ret.DataHora.isNull())
            ret.DataHora = DataDaResposta(c, "DataHora", FpFormatoDataHora, Response);
        // The situation depends on the date alone. From here on, a missing group ends the reading
        // and leaves what was set so far, so a dated confirmation without its Pedido still counts
        // as Cancelado.
        ret.Situacao = ret.DataHora.isValid() && !ret.DataHora.isNull() ? QStringLiteral("Cancelado") : QString();
        const XmlNode inf = filho(filho(c, "Pedido"), "InfPedidoCancelamento");
        if (!inf)
            return;
        LerPedidoCancelamento(inf, ret);
        if (!filho(inf, "IdentificacaoNfse"))
            return;
        const XmlNode conf = filho(c, "InfConfirmacaoCancelamento");
        if (!conf)
            return;
        ret.Sucesso = texto(conf, "Sucesso");
        // This inner date replaces the one read from Confirmacao and has the final say. If the
        // outer date was good but this one is missing, the Cancelado set above is withdrawn and no
        // document is saved.
        ret.DataHora = DataDaResposta(conf, "DataHora", FpFormatoDataHora, Response);
        if (!ret.DataHora.isValid() || ret.DataHora.isNull()) {
            ret.Situacao.clear();
            return;
        }
        ret.Situacao = QStringLiteral("Cancelado");
        // The cancellation document: the request sent and the confirmation received, as elements.
        const QString documento = DocumentoCancelamento(Response, conf);
        // The file is named after the request's ID, so an ID of C15 gives C15-procCancNFSe.
        // LerPedidoCancelamento must therefore have run before this.
        Response.PathNome = SalvarXmlCancelamento(ret.Pedido.InfID.ID + QStringLiteral("-procCancNFSe"), documento);
    });
}

void TZUDaNFSeProviderABRASFv1::LerRetornoCancelamento(const XmlNode& E, TNFSeWebserviceResponse& Response)
{
    SituacaoCancelamento(E, Response, [&](const XmlNode& c) {
        const XmlNode inf = filho(c, "InfConfirmacaoCancelamento");
        // The two date names are tried in the opposite order to TratarRetornoCancelaNFSe: here
        // DataHora wins when both are filled in.
        Response.DataCanc = DataDaResposta(inf, "DataHora", FpFormatoDataHora, Response);
        if (!temData(Response.DataCanc))
            Response.DataCanc = DataDaResposta(inf, "DataHoraCancelamento", FpFormatoDataHora, Response);
        // Only the word true counts, in upper or lower case. An absent Sucesso, or a value such as
        // 1, gives false.
        Response.SucessoCanc = texto(inf, "Sucesso").compare(u"true", Qt::CaseInsensitive) == 0;
    });
}

// ---- services of other layouts ----

void TZUDaNFSeProviderABRASFv1::PrepararSubstituiNFSe(TNFSeSubstituiNFSeResponse& Response)
{
    // Recorded before Recusar is called, so Response holds X001 however that call ends.
    erro(Response, "X001", QStringLiteral("Serviço não implementado pelo Provedor."));
    Recusar("Preparar Substituir NFSe");
}
void TZUDaNFSeProviderABRASFv1::GerarMsgDadosSubstituiNFSe(TNFSeSubstituiNFSeResponse&, TNFSeParamsResponse&)
{
    // This step and the next leave their arguments unused and report by exception alone, so a
    // caller finds nothing new in Response.Erros and has to catch it.
    throw ZADOdUVuDuriduvor(QStringLiteral("Serviço Gerar MSG Dados Substituir NFSe não implementado para este provedor."));
}
void TZUDaNFSeProviderABRASFv1::TratarRetornoSubstituiNFSe(TNFSeSubstituiNFSeResponse&)
{
    throw ZADOdUVuDuriduvor(QStringLiteral("Serviço Tratar Retorno Substitui NFSe não implementado para este provedor."));
}

} // namespace kiv::fiscal::nfse
