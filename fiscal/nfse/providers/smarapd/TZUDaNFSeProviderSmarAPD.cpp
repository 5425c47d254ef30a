/*
 * Talks to the SmarAPD service: sends a batch of RPS, queries it by its receipt, obtains a note's
 * link and cancels a note. For each service a preparing method checks the input and fills
 * ArquivoEnvio, the client wraps it in a "sil:" operation and opens the reply, and a handling
 * method reads the result into the response. Sending yields only a receipt number; the notes come
 * with the later batch query, which needs that number. The handling methods collect the service's
 * errors first, so that their own message is added only when the service gave none.
 */
#include "fiscal/nfse/providers/smarapd/TZUDaNFSeProviderSmarAPD.h"

#include "fiscal/base/ZADOdUVuDuriduvor.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/ProprioComum.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/TabelaRps.h"
#include "fiscal/nfse/providers/smarapd/TNFSeSmarAPD.h"
#include "fiscal/nfse/webservice/CorpoSoap.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebservice.h"
#include "platform/ini/LocalTextFile.h"
#include "platform/xml/XmlDocument.h"

#include <QCryptographicHash>

namespace kiv::fiscal::nfse {

using abrasf::erro;
using abrasf::filho;
using abrasf::texto;
using E = soap::Elemento;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

// Shared by the "sil" prefix of each call and the namespace of the documents, so that the two
// cannot drift apart.
const QString kNs = QString::fromLatin1(TZUDaNFSeProviderSmarAPD::kNamespace);

} // namespace

// The order of the steps fixes the result: capitals, then Windows-1252 bytes, then SHA-1, then
// Base64, which makes 28 characters. "Abc" and "ABC" give the same hash. The encoding matters for
// accented letters: "Ã" is one byte here and two in UTF-8, which would give another hash.
QString TZUDaNFSeProviderSmarAPD::HashSenha(const QString& senha)
{
    const QByteArray bytes = platform::encodeLocalText(senha.toUpper(), platform::TextEncoding::Windows1252);
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toBase64());
}

// Maps each service to its operation. The header argument is ignored throughout, and all calls
// leave through Chamar.
class TZUDaNFSeXWebserviceSmarAPD : public TZUDaNFSeXWebserviceSoap11 {
public:
    using TZUDaNFSeXWebserviceSoap11::TZUDaNFSeXWebserviceSoap11;

    QString Recepcionar(const QString&, const QString& AMSG) override
    {
        // The user's data comes before the message, and the batch goes as escaped text inside
        // "nfd", not as child elements.
        QList<E> f = MontarBlocoUsuario();
        f << E::Com(QStringLiteral("nfd"), AMSG);
        return Chamar("nfdEntrada", f, AMSG);
    }
    QString ConsultarLote(const QString&, const QString& AMSG) override
    {
        QList<E> f = MontarBlocoUsuario();
        // The query also names the issuer by the registration in the settings; the message is the
        // small "recibo" document made by PrepararConsultaLoteRps.
        f << Campo("inscricaoMunicipal", Componente().Configuracoes().Geral().Emitente.InscMun) << E::Com(QStringLiteral("recibo"), AMSG);
        return Chamar("nfdSaida", f, AMSG);
    }
    QString ConsultarLinkNFSe(const QString&, const QString& AMSG) override
    {
        // The one call without the user's data. Its message is a row of sibling elements with no
        // root, so it goes in as markup, directly under the operation and without an element of
        // its own.
        return Chamar("urlNfd", {E::Com({}, AMSG, soap::Forma::Marcacao)}, AMSG);
    }
    QString Cancelar(const QString&, const QString& AMSG) override
    {
        QList<E> f = MontarBlocoUsuario();
        f << E::Com(QStringLiteral("nfd"), AMSG);
        return Chamar("nfdEntradaCancelar", f, AMSG);
    }

protected:
    // The body's content with the reply the service sends escaped inside "return" parsed as its own document.
    QString TratarXmlRetornado(const QString& aXML) override
    {
        // Tested before the envelope is removed, since a web page has none: the caller gets an
        // exception with a clear text instead of an empty reply.
        if (soap::EhPaginaHtml(aXML.trimmed()))
            throw ZADOdUVuDuriduvor(QStringLiteral("O WebService respondeu com uma página HTML"));
        return soap::AbrirDocumentoInterno(RetirarEnvelope(aXML), {QStringLiteral("return")});
    }

private:
    // The login and the hashed password that open three of the four calls; the password itself
    // does not go into the message.
    QList<E> MontarBlocoUsuario() const
    {
        const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
        return {Campo("cpfUsuario", e.WSUser), Campo("hashSenha", TZUDaNFSeProviderSmarAPD::HashSenha(e.WSSenha))};
    }
    // Builds the operation's element, which declares the "sil" prefix itself, so the children can
    // stay without one. The message as prepared is kept in FPMsgOrig before the call is made.
    QString Chamar(const char* operacao, const QList<E>& filhos, const QString& AMSG)
    {
        FPMsgOrig = AMSG;
        return Executar({}, soap::Montar(E::Grupo(QStringLiteral("sil:") + QLatin1String(operacao), filhos,
                                                  {{QStringLiteral("xmlns:sil"), kNs}})),
                        {}, {});
    }
};

void TZUDaNFSeProviderSmarAPD::Configuracao()
{
    // The base's settings come first; everything below replaces or completes them.
    TZUDaNFSeProviderProprio::Configuracao();
    TConfigGeral& g = FConfigGeral;
    g.Identificador = QStringLiteral("id");
    // Sending is asynchronous only, which is why the batch query below is enabled along with it.
    g.ModoEnvio = TmodoEnvio::meLoteAssincrono;
    g.ConsultaNFSe = false;
    g.DetalharServico = true;
    g.Autenticacao.RequerLogin = true;
    TZUDaNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
    s.EnviarLoteAssincrono = s.ConsultarLote = s.ConsultarLinkNfse = s.CancelarNfse = true;
    s.ConsultarRps = false;
    // Allowing several services for each RPS matches the writer, which makes one "servico" for
    // each item and alerts above ten.
    g.Particularidades.PermiteTagOutrasInformacoes = g.Particularidades.PermiteMaisDeUmServico = true;
    FConfigAssinar.LoteRps = FConfigAssinar.CancelarNFSe = true;
    FConfigAssinar.IncluirURI = false;
    // Comes before the cancellation's namespace is cleared below, so that the clearing is what
    // stands.
    SetXmlNameSpace(kNs);
    // These names have to match the documents: GerarMsgDadosEmitir makes the "tbnfd" root and
    // AjustarTagRps the "nfd" elements within it.
    FConfigMsgDados.LoteRps.InfElemento = QStringLiteral("nfd");
    FConfigMsgDados.LoteRps.DocElemento = QStringLiteral("tbnfd");
    // The cancellation document is an "nfd": signed on itself (the call's element is not part of it).
    FConfigMsgDados.CancelarNFSe.xmlns.clear();
    FConfigMsgDados.CancelarNFSe.InfElemento = QStringLiteral("nfd");
    FConfigMsgDados.CancelarNFSe.DocElemento = QStringLiteral("nfd");
    FConfigSchemas.Validar = false;
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderSmarAPD::CriarGeradorXml(TNFSe& ANFSe) { return std::make_unique<TNFSeW_SmarAPD>(ANFSe, *this); }
std::unique_ptr<TNFSeRClass> TZUDaNFSeProviderSmarAPD::CriarLeitorXml(TNFSe& ANFSe) { return std::make_unique<TNFSeR_SmarAPD>(ANFSe, *this); }
std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderSmarAPD::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceSmarAPD>(*this, AMetodo);
}

// Each RPS as a bare "nfd" (no namespace, no prefix).
QString TZUDaNFSeProviderSmarAPD::AjustarTagRps(const QString& AXml)
{
    return soap::Montar(E::Grupo(QStringLiteral("nfd"), {E::Com({}, soap::ConteudoSemNamespace(AXml), soap::Forma::Marcacao)}));
}

// A retention the note does not state is not sent as withheld.
void TZUDaNFSeProviderSmarAPD::PrepararEmitir(TNFSeEmiteResponse& Response)
{
    TNotasFiscais& notas = Componente().NotasFiscais();
    // All notes are checked before anything is decided, so one attempt reports each RPS that lacks
    // the information. Nature 400 is let through because the writer gives "i" for it without
    // looking at the retention; for other natures stNenhum would be written as "true".
    for (int i = 0; i < notas.Count(); ++i) {
        const TNFSe& n = notas.Items(i).NFSe();
        if (n.Servico.Valores.IssRetido == TnfseSituacaoTributaria::stNenhum && n.NaturezaOperacao != TnfseNaturezaOperacao::no400)
            erro(Response, "X999", QStringLiteral("RPS %1 sem a situação de retenção do ISS: informe se o ISS é retido.")
                                       .arg(n.IdentificacaoRps.Numero));
    }
    // One faulty RPS stops the whole batch: the base method, which carries on with the sending, is
    // not reached.
    if (Response.Erros.Count() > 0)
        return;
    TZUDaNFSeProviderProprio::PrepararEmitir(Response);
}

void TZUDaNFSeProviderSmarAPD::GerarMsgDadosEmitir(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params)
{
    // The RPS are already XML and go in as markup; as text their tags would be escaped and the
    // batch would hold no "nfd" element.
    Response.ArquivoEnvio = soap::Montar(E::Grupo(QStringLiteral("tbnfd"), {E::Com({}, Params.Xml, soap::Forma::Marcacao)}));
}

// Turns the service's messages into response errors. The handling methods pass no list name and
// "return" as the message name, so the direct "return" children of the root are examined.
void TZUDaNFSeProviderSmarAPD::ProcessarMensagemErros(const XmlNode& RootNode, TNFSeWebserviceResponse& Response,
                                                      const QString& AListTag, const QString& AMessageTag)
{
    // Without a list name, or when the list is not there, the messages are looked for directly
    // under the root.
    XmlNode lista = AListTag.isEmpty() ? XmlNode() : RootNode.childByLocalName(AListTag);
    if (!lista)
        lista = RootNode;
    for (const XmlNode& m : lista.childElements(AMessageTag)) {
        // The whole element is turned into text so that "Erro:" is found at any depth. Such an
        // error has no code; its message is the inner "return" or, failing that, the element's own
        // text.
        const QString todo = QString::fromUtf8(XmlDocument::elementToXml(m));
        if (todo.contains(QLatin1String("Erro:"))) {
            const QString t = texto(m, "return");
            erro(Response, "", t.isEmpty() ? m.text().trimmed() : t);
            continue;
        }
        const QString codigo = texto(m, "Codigo");
        const QString descricao = texto(m, "Descricao");
        // Both parts are required, so an ordinary reply, which lacks them, passes without adding
        // an error.
        if (!codigo.isEmpty() && !descricao.isEmpty())
            erro(Response, codigo.toUtf8().constData(), descricao);
    }
}

namespace {
const QString kReturn = QStringLiteral("return");
} // namespace

// Reads the receipt under return, nfd, recibo. Its number becomes the Protocolo that
// PrepararConsultaLoteRps demands later.
void TZUDaNFSeProviderSmarAPD::TratarRetornoEmitir(TNFSeEmiteResponse& Response)
{
    LerRespostaXml(Response, [&](const XmlNode& raiz) {
        ProcessarMensagemErros(raiz, Response, {}, kReturn);
        const XmlNode recibo = filho(filho(filho(raiz, "return"), "nfd"), "recibo");
        Response.Protocolo = texto(recibo, "codrecibo");
        // Only the day is kept: "05/03/2024 10:20:00" becomes 5 March 2024 at midnight, and an
        // unreadable date leaves a null one.
        const QDate d = QDate::fromString(texto(recibo, "datahora").left(10), QStringLiteral("dd/MM/yyyy"));
        Response.Data = d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
        // A reply without a receipt has not taken the batch.
        if (Response.Erros.Count() == 0 && Response.Protocolo.isEmpty())
            erro(Response, "X212", QStringLiteral("Protocolo do lote não retornado."));
    });
}

void TZUDaNFSeProviderSmarAPD::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response)
{
    // Without the receipt number no document is made and ArquivoEnvio is left as it was.
    if (Response.Protocolo.isEmpty()) {
        erro(Response, "X101", QStringLiteral("Número do Protocolo não informado."));
        return;
    }
    Response.ArquivoEnvio = soap::Montar(E::Grupo(QStringLiteral("recibo"), {Campo("codrecibo", Response.Protocolo)}));
}

void TZUDaNFSeProviderSmarAPD::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response)
{
    LerRespostaXml(Response, [&](const XmlNode& raiz) {
        ProcessarMensagemErros(raiz, Response, {}, kReturn);
        // One reply may bring several notes, each in its own "tbnfd".
        const QList<XmlNode> lista = filho(raiz, "return").childElements(QStringLiteral("tbnfd"));
        if (lista.isEmpty()) {
            // The general message is added only when the service has not already explained why
            // there are no notes.
            if (Response.Erros.Count() == 0)
                erro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
            return;
        }
        TNotasFiscais& notas = Componente().NotasFiscais();
        for (const XmlNode& t : lista) {
            const XmlNode nf = filho(filho(filho(t, "nfdok"), "NewDataSet"), "NOTA_FISCAL");
            // An entry without its note is told and the others still read.
            if (!nf) {
                TNFSeEventoCollectionItem& a = Response.Alertas.New();
                a.Codigo = QStringLiteral("X203");
                a.Descricao = QStringLiteral("Registro da resposta sem NOTA_FISCAL.");
                continue;
            }
            // Set again for each entry, so after several notes the response holds the number of
            // the last one.
            Response.NumeroNota = texto(nf, "NumeroNota");
            const QString rps = texto(nf, "NumeroRps");
            // An entry without an RPS number is not searched for and goes with a null note. The
            // whole "tbnfd" is handed over, not just "NOTA_FISCAL", because the reader finds its
            // way down from that root. Only a note that comes back from the loading is saved.
            if (TNotaFiscal* n = CarregarXmlNFSe(rps.isEmpty() ? nullptr : notas.FindByRps(rps),
                                                 QString::fromUtf8(XmlDocument::elementToXml(t))))
                SalvarXmlNfse(*n);
        }
    });
}

void TZUDaNFSeProviderSmarAPD::PrepararConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response)
{
    const TInfConsultaLinkNFSe& i = Response.InfConsultaLinkNFSe;
    // The tests are chained, so one missing item is reported at a time, the number before the
    // series.
    if (i.NumeroNFSe.isEmpty())
        erro(Response, "X108", QStringLiteral("Número da NFSe não informado."));
    else if (i.SerieNFSe.isEmpty())
        erro(Response, "X112", QStringLiteral("Série da NFSe não informada."));
    if (Response.Erros.Count() > 0)
        return;
    const TGeralConfNFSe& g = Componente().Configuracoes().Geral();
    // A list without a root element: the four fields become direct children of "urlNfd" when
    // ConsultarLinkNFSe inserts them as markup.
    Response.ArquivoEnvio = soap::Montar(QList<E>{Campo("codigoMunicipio", QString::number(g.CodigoMunicipio())),
                                                  Campo("numeroNfd", i.NumeroNFSe), Campo("serieNfd", i.SerieNFSe),
                                                  Campo("inscricaoMunicipal", rps::Digitos(g.Emitente.InscMun))});
}

void TZUDaNFSeProviderSmarAPD::TratarRetornoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response)
{
    LerRespostaXml(Response, [&](const XmlNode& raiz) {
        ProcessarMensagemErros(raiz, Response, {}, kReturn);
        const XmlNode util = filho(filho(raiz, "return"), "util");
        // A missing "util" means that no link came; the general message is again held back when
        // the service gave its own.
        if (!util) {
            if (Response.Erros.Count() == 0)
                erro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
            return;
        }
        Response.Link = texto(util, "urlAutenticidade");
        Response.Protocolo.clear();
        // Searching in capitals finds the parameter however it is written. The 7 skips "&CHAVE="
        // and at most 12 characters follow: "?nf=5&chave=ABCD12345678&x=1" gives "ABCD12345678".
        // Without the parameter Protocolo stays empty, as cleared just above.
        const qsizetype p = Response.Link.toUpper().indexOf(QLatin1String("&CHAVE="));
        if (p >= 0)
            Response.Protocolo = Response.Link.mid(p + 7, 12).trimmed();
    });
}

void TZUDaNFSeProviderSmarAPD::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    const TInfCancelamento& c = Response.InfCancelamento;
    // The number is asked for first and the reason only when the number is there, so a single
    // error is reported.
    if (c.NumeroNFSe.isEmpty())
        erro(Response, "X108", QStringLiteral("Número da NFSe não informado."));
    else if (c.MotCancelamento.isEmpty())
        erro(Response, "X110", QStringLiteral("Motivo do Cancelamento não informado."));
    if (Response.Erros.Count() > 0)
        return;
    // The root's name must stay the one set for signing the cancellation in Configuracao. The date
    // is the current day of the machine's clock, not one supplied by the caller.
    Response.ArquivoEnvio = soap::Montar(E::Grupo(
        QStringLiteral("nfd"),
        {Campo("inscricaomunicipalemissor", rps::Digitos(Componente().Configuracoes().Geral().Emitente.InscMun)),
         Campo("numeronf", c.NumeroNFSe), Campo("motivocancelamento", c.MotCancelamento),
         Campo("datacancelamento", QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")))}));
}

void TZUDaNFSeProviderSmarAPD::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    LerRespostaXml(Response, [&](const XmlNode& raiz) {
        // Success is the absence of errors: a reply with a "return" and no message in it is
        // accepted as it is.
        ProcessarMensagemErros(raiz, Response, {}, kReturn);
        // A reply without the service's answer says nothing of the note.
        if (Response.Erros.Count() == 0 && !filho(raiz, "return"))
            erro(Response, "X209", QStringLiteral("Retorno do Cancelamento não encontrado."));
    });
}

} // namespace kiv::fiscal::nfse
