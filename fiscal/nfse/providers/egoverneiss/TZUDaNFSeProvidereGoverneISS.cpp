/*
 * Drives the eGoverneISS web service: sending notes singly or in batches, querying by batch or by
 * RPS, and cancelling. For each operation a preparing method puts the request in the response
 * object's ArquivoEnvio, the client wraps it in the SOAP operation, and a matching method reads
 * the result element back into the response. Requests carry the issuer's access key instead of a
 * certificate. The batch code found after an emission is kept in FPCodigoLote for the next batch
 * query, which uses it up. Errors are collected in the response, which callers must inspect.
 */
#include "fiscal/nfse/providers/egoverneiss/TZUDaNFSeProvidereGoverneISS.h"

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/Abrasf2Municipal.h"
#include "fiscal/nfse/providers/ProprioComum.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/egoverneiss/TNFSeeGoverneISS.h"
#include "fiscal/nfse/webservice/CorpoSoap.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebserviceTabela.h"
#include "platform/text/Digits.h"

#include <libxml/tree.h>

namespace kiv::fiscal::nfse {

using abrasf::erro;
using abrasf::filho;
using abrasf::texto;
using E = soap::Elemento;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;
using namespace egoverneiss;

namespace {

using A = std::pair<QString, QString>;
// The data-contract prefixes declared where a request starts, so that it is a document of its own.
QList<A> declaracoes()
{
    return {{QStringLiteral("xmlns:eis"), QString::fromLatin1(kEis)},
            {QStringLiteral("xmlns:eis1"), QString::fromLatin1(kEis1)},
            {QStringLiteral("xmlns:eis2"), QString::fromLatin1(kEis2)}};
}
// The request of a query or a cancellation: its elements inside "request".
// The note's root renamed `prefixo`:`nome` (the prefix one its root declares).
QString renomear(const QString& xml, const char* prefixo, const char* nome)
{
    // The raw pointer below belongs to this document, so the text has to be produced before it
    // goes out of scope.
    XmlDocument d = XmlDocument::parse(xml);
    xmlNodePtr raiz = d.root().raw();
    // The namespace is found by prefix among the declarations on the note's root; if the prefix is
    // not declared, the root keeps the one it has. Only the root changes, its children keep their
    // names: eis:NotaFiscal becomes, for a batch, eis1:NotaFiscalLote_RTC_DTO.
    if (xmlNsPtr ns = xmlSearchNs(raiz->doc, raiz, reinterpret_cast<const xmlChar*>(prefixo)))
        xmlSetNs(raiz, ns);
    xmlNodeSetName(raiz, reinterpret_cast<const xmlChar*>(nome));
    return QString::fromUtf8(d.toXml());
}

// Wraps the fields of a query or cancellation in tem:request with all four prefixes declared. The
// client recognises this opening and does not wrap it a second time.
QString pedido(QList<E> filhos)
{
    QList<A> d = declaracoes();
    d.prepend({QStringLiteral("xmlns:tem"), QString::fromLatin1(kTem)});
    return soap::Montar(E::Grupo(QStringLiteral("tem:request"), std::move(filhos), d));
}

} // namespace

// Maps the generic operations to the service's own names. The header argument is ignored, since
// the access key travels inside the message.
class TZUDaNFSeXWebserviceeGoverneISS : public TZUDaNFSeXWebserviceSoap11 {
public:
    using TZUDaNFSeXWebserviceSoap11::TZUDaNFSeXWebserviceSoap11;

    QString Recepcionar(const QString&, const QString& AMSG) override { return Chamar("RTC_EmitirNFELote", AMSG); }
    QString GerarNFSe(const QString&, const QString& AMSG) override { return Chamar("RTC_EmitirNFE", AMSG); }
    QString ConsultarLote(const QString&, const QString& AMSG) override { return Chamar("RTC_ConsultarLote", AMSG); }
    QString ConsultarNFSePorRps(const QString&, const QString& AMSG) override { return Chamar("RTC_ConsultarNFE", AMSG); }
    QString Cancelar(const QString&, const QString& AMSG) override { return Chamar("Cancelar", AMSG); }

private:
    // The operation holds "request", which the message is (its own element) or holds (the emission).
    QString Chamar(const char* operacao, const QString& AMSG)
    {
        // Keeps the message as it was before the envelope is built around it.
        FPMsgOrig = AMSG;
        const QString op = QString::fromLatin1(operacao);
        const QString tem = QString::fromLatin1(kTem);
        // Queries and cancellation come from pedido already wrapped, while the emission messages
        // start with an eis element. The test is on the literal prefix, so pedido and this line
        // must agree on tem.
        const bool request = AMSG.trimmed().startsWith(QLatin1String("<tem:request"));
        // The message is inserted as markup, not as escaped text or CDATA, so it must be
        // well-formed on its own.
        const QString corpo = soap::Montar(E::Grupo(
            QStringLiteral("tem:") + op,
            {request ? E::Com({}, AMSG, soap::Forma::Marcacao)
                     : E::Grupo(QStringLiteral("tem:request"), {E::Com({}, AMSG, soap::Forma::Marcacao)}, declaracoes())}));
        // The action is the service namespace, the contract name and the operation joined, ending
        // for a single note in INotaFiscalEletronicaServico/RTC_EmitirNFE. The prefixes are
        // declared on the envelope as well.
        return Executar(tem + QStringLiteral("INotaFiscalEletronicaServico/") + op, corpo, {},
                        {DeclaracaoNamespace(QStringLiteral("tem"), tem), DeclaracaoNamespace(QStringLiteral("eis"), QString::fromLatin1(kEis)),
                         DeclaracaoNamespace(QStringLiteral("eis1"), QString::fromLatin1(kEis1)),
                         DeclaracaoNamespace(QStringLiteral("eis2"), QString::fromLatin1(kEis2))});
    }
};

// Starts from the base provider's settings and overrides them, so the base call has to stay first.
void TZUDaNFSeProvidereGoverneISS::Configuracao()
{
    TZUDaNFSeProviderProprio::Configuracao();
    TConfigGeral& g = FConfigGeral;
    g.UseCertificateHTTP = false;
    g.Identificador.clear();
    // Batch is the default mode; single sending is offered too, and GerarMsgDadosEmitir and
    // TratarRetornoEmitir each branch on the mode in use.
    g.ModoEnvio = TmodoEnvio::meLoteAssincrono;
    g.ConsultaNFSe = false;
    g.Autenticacao.RequerCertificado = false;
    // The key replaces the certificate as the credential; the request builders in this file read
    // it from the issuer's settings, and the note's writer puts it in the RPS.
    g.Autenticacao.RequerChaveAcesso = true;
    TZUDaNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
    // Only these services are switched on here; each has its counterpart in the client above.
    s.EnviarLoteAssincrono = s.EnviarUnitario = s.ConsultarLote = s.ConsultarRps = s.CancelarNfse = true;
    g.Particularidades.PermiteTagOutrasInformacoes = true;
    // The documents declare their own prefixes, so no common namespace is added to them.
    SetXmlNameSpace({});
    FConfigMsgDados.Prefixo = QStringLiteral("eis");
    FConfigMsgDados.UsarNumLoteConsLote = true;
    // The messages go out without being checked against a schema, so mistakes in layout show up
    // only in the service's reply.
    FConfigSchemas.Validar = false;
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProvidereGoverneISS::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeW_eGoverneISS>(ANFSe, *this);
}
std::unique_ptr<TNFSeRClass> TZUDaNFSeProvidereGoverneISS::CriarLeitorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeR_eGoverneISS>(ANFSe, *this);
}
std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProvidereGoverneISS::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceeGoverneISS>(*this, AMetodo);
}

// The batch: the notes renamed on the tree inside "eis:Notas"; a single note: the note renamed.
void TZUDaNFSeProvidereGoverneISS::GerarMsgDadosEmitir(TNFSeEmiteResponse& Response, TNFSeParamsResponse&)
{
    const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
    TNotasFiscais& notas = Componente().NotasFiscais();
    // Any mode other than the asynchronous batch takes this path and sends the first note alone,
    // whatever the number loaded.
    if (Response.ModoEnvio != TmodoEnvio::meLoteAssincrono) {
        Response.ArquivoEnvio = renomear(notas.Items(0).XmlRps, "eis", "NotaFiscal_RTC");
        return;
    }
    QList<E> lista;
    // Each note is renamed separately and inserted as markup, because the batch expects a
    // different element name and prefix from a single emission.
    for (int i = 0; i < notas.Count(); ++i)
        lista << E::Com({}, renomear(notas.Items(i).XmlRps, "eis1", "NotaFiscalLote_RTC_DTO"),
                        soap::Forma::Marcacao);
    // The access key and contact e-mail are given once for the batch, ahead of the notes; each
    // note also carries its own key from the writer.
    Response.ArquivoEnvio = soap::Montar(E::Grupo(
        QStringLiteral("eis:Notas"),
        {Campo("eis1:ChaveAutenticacao", e.WSChaveAcesso), Campo("eis1:EmailContato", e.DadosEmitente.Email),
         E::Grupo(QStringLiteral("eis1:Notas"), lista)},
        declaracoes()));
}

// Goes through the result elements named by AListTag directly under the root and sorts their
// messages into errors and alerts. The last parameter is not used.
void TZUDaNFSeProvidereGoverneISS::ProcessarMensagemErros(const XmlNode& RootNode, TNFSeWebserviceResponse& Response,
                                                          const QString& AListTag, const QString&)
{
    for (const XmlNode& r : RootNode.childElements(AListTag)) {
        // Anything but the exact word false counts as an error, including an empty value.
        // MensagemErro is preferred, then Mensagem, then a fixed text, so that a failure never
        // passes without a message.
        if (texto(r, "Erro") != u"false") {
            QString m = texto(r, "MensagemErro");
            if (m.isEmpty())
                m = texto(r, "Mensagem");
            erro(Response, "", m.isEmpty() ? QStringLiteral("Ocorreu um erro, sem retorno do provedor") : m);
        } else if (const QString m = texto(r, "Mensagem"); !m.isEmpty()) {
            TNFSeEventoCollectionItem& a = Response.Alertas.New();
            a.Descricao = m;
        }
    }
}

namespace {

// The reply as parsed: the body's content, whose root is the operation's response.
template <class F>
void lerResultado(TNFSeWebserviceResponse& Response, F&& ler)
{
    LerRespostaXml(Response, [&](const XmlNode& raiz) { ler(raiz); });
}

} // namespace

// Reads the reply to an emission; the result element's name depends on the mode in which the notes
// were sent.
void TZUDaNFSeProvidereGoverneISS::TratarRetornoEmitir(TNFSeEmiteResponse& Response)
{
    // A code left from an earlier batch would otherwise make a reply that says nothing look like
    // an accepted one in the last check.
    FPCodigoLote.clear();
    const bool lote = Response.ModoEnvio == TmodoEnvio::meLoteAssincrono;
    const QString tag = lote ? QStringLiteral("RTC_EmitirNFELoteResult") : QStringLiteral("RTC_EmitirNFEResult");
    lerResultado(Response, [&](const XmlNode& raiz) {
        // Has to run first: it creates the alert from which the batch code is taken just below.
        ProcessarMensagemErros(raiz, Response, tag, {});
        if (Response.Alertas.Count() > 0) {
            // Only the digits in the last 20 characters of the first alert are taken, so numbers
            // earlier in a long text are ignored. A text ending in lote: 4821 gives 4821.
            QString codigo = platform::digitsOf(Response.Alertas[0].Descricao.right(20));
            Response.NumeroLote = FPCodigoLote = codigo;
        }
        const XmlNode r = raiz.childByLocalName(tag);
        bool algumaNota = false;
        for (const XmlNode& n : r.childElements(QStringLiteral("NotaFiscalGerada"))) {
            algumaNota = true;
            // The response keeps the values of the last note read, while Resumos gets one entry
            // per note.
            Response.NumeroNota = texto(n, "Numero");
            Response.CodigoVerificacao = texto(n, "Autenticador");
            Response.Link = texto(n, "Link");
            TNFSeResumoCollectionItem& s = Response.Resumos.New();
            s.NumeroNota = Response.NumeroNota;
            s.CodigoVerificacao = Response.CodigoVerificacao;
            s.Link = Response.Link;
        }
        // A batch taken names its code; a single note its number: a reply with neither has said nothing.
        if (Response.Erros.Count() == 0 && !algumaNota && FPCodigoLote.isEmpty())
            erro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
    });
}

void TZUDaNFSeProvidereGoverneISS::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response)
{
    // The code from the last emission takes precedence over the number given by the caller, which
    // is used when no code is held.
    const QString codigo = FPCodigoLote.isEmpty() ? Response.NumeroLote : FPCodigoLote;
    if (codigo.isEmpty()) {
        // Returning here leaves ArquivoEnvio unset and the reason in the errors; the other
        // preparing methods do the same when their key field is missing.
        erro(Response, "X111", QStringLiteral("Número do Lote não informado."));
        return;
    }
    Response.ArquivoEnvio = pedido({Campo("eis:ChaveAutenticacao", Componente().Configuracoes().Geral().Emitente.WSChaveAcesso),
                                    Campo("eis:CodigoLote", codigo)});
    // Used once: the next query takes the caller's number unless another batch is sent in between.
    FPCodigoLote.clear();
}

// Shared by the batch and the RPS queries, whose replies differ only in the item name and in the
// tags for verification code and link, passed in as item, codigo and link.
void TZUDaNFSeProvidereGoverneISS::LerNotas(const XmlNode& resultado, TNFSeWebserviceResponse& Response, const char* item,
                                             const char* codigo, const char* link)
{
    TNotasFiscais& notas = Componente().NotasFiscais();
    for (const XmlNode& n : filho(resultado, "NotasGeradas").childElements(QString::fromLatin1(item))) {
        // An error on one note is recorded without stopping the loop, so the remaining notes are
        // still read.
        if (const QString m = texto(n, "MensagemErro"); !m.isEmpty())
            erro(Response, "", m);
        // With several notes in the reply these fields end up describing the last one; the full
        // set is in Resumos.
        Response.NumeroNota = texto(n, "Numero");
        Response.CodigoVerificacao = texto(n, codigo);
        Response.Link = texto(n, link);
        TNFSeResumoCollectionItem& s = Response.Resumos.New();
        s.NumeroNota = Response.NumeroNota;
        s.CodigoVerificacao = Response.CodigoVerificacao;
        s.Link = Response.Link;
        s.NumeroRps = texto(n, "NumeroRecibo");
        // The receipt number in the reply is the RPS number that was sent, and it leads back to
        // the loaded note.
        TNotaFiscal* nota = s.NumeroRps.isEmpty() ? nullptr : notas.FindByRps(s.NumeroRps);
        // If the number finds nothing and a single note is loaded, that note is taken as the
        // match.
        if (!nota && notas.Count() == 1)
            nota = &notas.Items(0);
        // Without a number the loaded note is left as it was, so an earlier result is not
        // overwritten by blanks.
        if (nota && !Response.NumeroNota.isEmpty()) {
            nota->NFSe().Numero = Response.NumeroNota;
            nota->NFSe().CodigoVerificacao = Response.CodigoVerificacao;
            nota->NFSe().Link = Response.Link;
        }
    }
}

// Messages are read first, then the notes under the same result element. A reply holding neither
// raises no error here.
void TZUDaNFSeProvidereGoverneISS::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response)
{
    lerResultado(Response, [&](const XmlNode& raiz) {
        ProcessarMensagemErros(raiz, Response, QStringLiteral("RTC_ConsultarLoteResult"), {});
        LerNotas(raiz.childByLocalName(QStringLiteral("RTC_ConsultarLoteResult")), Response, "NotaFiscalLoteGeradaDTO",
                 "Autenticador", "Link");
    });
}

void TZUDaNFSeProvidereGoverneISS::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    if (Response.NumeroRps.isEmpty()) {
        erro(Response, "X102", QStringLiteral("Número do RPS/DPS não informado."));
        return;
    }
    // The query goes by the RPS number alone; no series is sent.
    Response.ArquivoEnvio = pedido({Campo("eis:ChaveAutenticacao", Componente().Configuracoes().Geral().Emitente.WSChaveAcesso),
                                    Campo("eis:NumeroReciboUnico", Response.NumeroRps)});
}

// Differs from the batch query in its tags, CodigoAutenticidade and LinkNFE, and in treating an
// empty answer as an error.
void TZUDaNFSeProvidereGoverneISS::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    lerResultado(Response, [&](const XmlNode& raiz) {
        ProcessarMensagemErros(raiz, Response, QStringLiteral("RTC_ConsultarNFEResult"), {});
        LerNotas(raiz.childByLocalName(QStringLiteral("RTC_ConsultarNFEResult")), Response, "NotaFiscalConsultaDTO",
                 "CodigoAutenticidade", "LinkNFE");
        // No note for this RPS: the town holds nothing for it.
        if (Response.Erros.Count() == 0 && Response.NumeroNota.isEmpty())
            erro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
    });
}

void TZUDaNFSeProvidereGoverneISS::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    if (Response.InfCancelamento.NumeroNFSe.isEmpty()) {
        erro(Response, "X108", QStringLiteral("Número da NFSe não informado."));
        return;
    }
    // The environment comes from the component's settings, not from the note, because a
    // cancellation may be made from the number alone.
    const bool homologacao = Componente().Configuracoes().WebServices().Ambiente == TZUDaTipoAmbiente::taHomologacao;
    Response.ArquivoEnvio = pedido({Campo("eis:ChaveAutenticacao", Componente().Configuracoes().Geral().Emitente.WSChaveAcesso),
                                    Campo("eis:Homologacao", homologacao ? QStringLiteral("true") : QStringLiteral("false")),
                                    Campo("eis:NumeroNota", Response.InfCancelamento.NumeroNFSe)});
}

// Success here means that the result element is present and reported no error. If it is missing,
// X209 is raised, so an unrelated reply is not taken for a cancellation.
void TZUDaNFSeProvidereGoverneISS::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    lerResultado(Response, [&](const XmlNode& raiz) {
        ProcessarMensagemErros(raiz, Response, QStringLiteral("CancelarResult"), {});
        // Nothing says the note was cancelled.
        if (Response.Erros.Count() == 0 && !raiz.childByLocalName(QStringLiteral("CancelarResult")))
            erro(Response, "X209", QStringLiteral("Retorno do Cancelamento não encontrado."));
    });
}

} // namespace kiv::fiscal::nfse
