/*
 * Connects the component to a SOAP 1.1 service that identifies the issuer by two keys in the body
 * of the call. The short calls travel in two steps: a message step saves the parameters as a small
 * XML document in ArquivoEnvio, and the web service class parses that document again, prefixes its
 * elements and adds the keys. The batch skips that second reading and goes in as markup. On the
 * way back a reply step looks for its operation's result element and sorts the answer by its
 * shape: a result without child elements is the service's plain text, one with them holds messages
 * or notes.
 */
#include "fiscal/nfse/providers/nfeletronica/TZUDaNFSeProviderNFEletronica.h"

#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebserviceTabela.h"
#include "platform/text/Numbers.h"

#include <limits>

namespace kiv::fiscal::nfse {

using namespace abrasf;
using E = soap::Elemento;
using O = OperacaoWS;

namespace {

// Belongs to the batch document and is set by Configuracao; the SOAP elements take theirs from
// kServico, so the two must not be swapped.
constexpr const char* kNamespaceProprio = "http://www.nfeletronica.com.br/nfse";
constexpr const char* kServico = "http://www.nfeletronica.com.br/ws_nf/WS_NF_Serv.asmx";

// The calls by their operation; the whole reply is read, its result element by each step.
constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::Recepcionar, "UploadArquivo", "UploadArquivo"},
    {O::ConsultarNFSePorRps, "Consulta_Ref_Detalhe", "Consulta_Ref_Detalhe"},
    {O::ConsultarNFSe, "ConsultaXmlNota", "ConsultaXmlNota"},
    {O::ConsultarLinkNFSe, "Consulta_Link", "Consulta_Link"},
    {O::Cancelar, "Cancela_NFe", "Cancela_NFe"},
};

// The parameters of a short call, as the message saved beside it: one element each, under the operation.
QString ParametrosCurtos(const char* operacao, QList<std::pair<const char*, QString>> valores)
{
    // The names stay without a prefix here because Corpo adds "ws:" later. The pair numNota and 15
    // under ConsultaXmlNota gives <ConsultaXmlNota><numNota>15</numNota></ConsultaXmlNota>.
    QList<E> filhos;
    for (const auto& [nome, valor] : valores)
        filhos.append(E::Com(QString::fromLatin1(nome), valor));
    return soap::Montar(E::Grupo(QString::fromLatin1(operacao), filhos));
}

// The result element's text: null without the element.
XmlNode Resultado(const XmlNode& raiz, const char* nome) { return filho(raiz, nome); }

// A result that holds no markup, the service's plain answer.
bool TextoSimples(const XmlNode& r) { return r && r.childElements().isEmpty(); }

// The service's plain answer as a message of the town: it has no code.
void MensagemDoServico(TNFSeWebserviceResponse& r, const QString& texto) { mensagem(r.Erros, {}, texto, {}); }

} // namespace

// Turns a row of kOperacoes and the saved message into the body of the call. The row decides the
// operation element, the place of the keys and whether the message goes in whole or is taken
// apart.
class TZUDaNFSeXWebserviceNFEletronica : public TZUDaNFSeXWebserviceTabela<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceNFEletronica(TZUDaNFSeX* AOwner, TMetodo AMetodo, const QString& AURL, const QString& AMethod)
        : TZUDaNFSeXWebserviceTabela(kOperacoes, AOwner, AMetodo, AURL, AMethod)
    {
        // One name for each row of kOperacoes, the same names that the reply steps look for below;
        // an operation added to the table needs its result element here and in its reply step.
        DocumentoInterno = {QStringLiteral("UploadArquivoResult"), QStringLiteral("Consulta_Ref_DetalheResult"),
                            QStringLiteral("ConsultaXmlNotaResult"), QStringLiteral("Consulta_LinkResult"),
                            QStringLiteral("Cancela_NFeResult")};
    }

protected:
    // The batch goes as markup in "ws:doc"; a short call's parameters as "ws:" elements; the issuer's two
    // keys in every call (last, but first in the NFS-e query).
    QString Corpo(const LinhaOperacaoWS& l, const QString&, const QString& AMSG) override
    {
        QList<E> filhos;
        if (l.operacao == O::Recepcionar) {
            filhos.append(E::Com(QStringLiteral("ws:doc"), AMSG, soap::Forma::Marcacao));
        } else {
            // Reads back what ParametrosCurtos built: the root is dropped, and its direct children
            // keep their order and text. A saved Consulta_Link with referencia 12 and num_NF 34
            // gives ws:referencia 12 and ws:num_NF 34.
            const XmlDocument doc = XmlDocument::parse(AMSG);
            for (const XmlNode& p : doc.root().childElements())
                filhos.append(E::Com(QStringLiteral("ws:") + p.localName(), p.text()));
        }
        const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
        const QList<E> token = {E::Com(QStringLiteral("ws:token_nick"), e.WSChaveAcesso),
                                E::Com(QStringLiteral("ws:token_pass"), e.WSChaveAutoriz)};
        // The cancellation therefore goes out as nNF, motivo, token_nick, token_pass, while the
        // query by number goes out as token_nick, token_pass, numNota.
        filhos = l.operacao == O::ConsultarNFSe ? token + filhos : filhos + token;
        return soap::Montar(E::Grupo(QStringLiteral("ws:") + QString::fromLatin1(l.elemento), filhos));
    }
    // The action is the service namespace, a slash and the row's action, so a cancellation ends in
    // "/Cancela_NFe".
    QString Acao(const LinhaOperacaoWS& l) override { return servico() + QLatin1Char('/') + QString::fromLatin1(l.acao); }
    QStringList Namespaces(const LinhaOperacaoWS&) override { return {DeclaracaoNamespace(QStringLiteral("ws"), servico())}; }

private:
    // The action and the "ws" declaration both take the namespace from here, which keeps them in
    // agreement within a call.
    QString servico() { return NamespaceDoServico(*Componente().Provider(), QString::fromLatin1(kServico)); }
};

void TZUDaNFSeProviderNFEletronica::Configuracao()
{
    // The base settings come first and the lines below replace those that differ for this service;
    // called later, the base could overwrite them.
    TZUDaNFSeProviderABRASFv1::Configuracao();
    TConfigGeral& g = FConfigGeral;
    g.UseCertificateHTTP = false;
    g.ConsultaSitLote = g.ConsultaLote = g.ConsultaNFSe = false;
    g.Autenticacao.RequerCertificado = false;
    // These are the two keys that Corpo sends as token_nick and token_pass, the identification
    // used in place of a certificate.
    g.Autenticacao.RequerChaveAcesso = g.Autenticacao.RequerChaveAutorizacao = true;
    g.ServicosDisponibilizados.ConsultarSituacao = g.ServicosDisponibilizados.ConsultarLote = false;
    g.ServicosDisponibilizados.ConsultarLinkNfse = true;
    SetXmlNameSpace(QString::fromLatin1(kNamespaceProprio));
    SetSchema(QStringLiteral("***"));
    TConfigSchemas& s = FConfigSchemas;
    s.Recepcionar = s.ConsultarNFSeRps = s.ConsultarNFSe = s.ConsultarLinkNFSe = s.CancelarNFSe = QStringLiteral("nfse.xsd");
    s.Validar = false;
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderNFEletronica, TNFSeW_NFEletronica, TNFSeR_NFEletronica)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderNFEletronica::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceNFEletronica>(*this, AMetodo);
}

// The batch's Id is its bare number, under the layout's attribute ("Id" where the configuration names none,
// so the element stays well-formed).
QString TZUDaNFSeProviderNFEletronica::GerarIdLote(const QString& ANumeroLote)
{
    const QString nome = FConfigGeral.Identificador.isEmpty() ? QStringLiteral("Id") : FConfigGeral.Identificador;
    // Batch 25 without a configured name gives Id="25" with a blank in front; the blank separates
    // the attribute from whatever stands before it in the tag.
    return QLatin1Char(' ') + nome + QStringLiteral("=\"") + esc(ANumeroLote) + QLatin1Char('"');
}

// What its writer always writes, empty when the note has nothing for it.
QStringList TZUDaNFSeProviderNFEletronica::VaziosAceitos() const
{
    return {QStringLiteral("OutrasInformacoes"), QStringLiteral("InscricaoMunicipal"), QStringLiteral("InscricaoEstadual"),
            QStringLiteral("DataVencimento"), QStringLiteral("InstrucaoPagamento")};
}

void TZUDaNFSeProviderNFEletronica::TratarRetornoEmitir(TNFSeEmiteResponse& Response)
{
    comResposta(Response, [&](const XmlNode& raiz) {
        // A missing result element is recorded as X202, so a reply that lacks it is not mistaken
        // for a batch that was taken.
        const XmlNode r = Resultado(raiz, "UploadArquivoResult");
        if (!presente(r, Response, "X202", QStringLiteral("Retorno do envio não encontrado. (UploadArquivoResult)")))
            return;
        if (!TextoSimples(r)) {
            // A result with markup is read for its message list alone; NumeroNota keeps the value
            // it had.
            ProcessarMensagemErros(r, Response, QStringLiteral("ListaMensagemRetorno"), QStringLiteral("MensagemRetorno"));
            return;
        }
        // A positive number is the note the service made of the batch; anything else is its message.
        const QString t = r.text().trimmed();
        // The answer "1523" sets NumeroNota to "1523" and records no message. An answer in words
        // counts as 0, so NumeroNota becomes "0" and the words go into Erros.
        const qint64 n = platform::longOrZero(t);
        Response.NumeroNota = QString::number(n);
        if (n <= 0)
            MensagemDoServico(Response, t);
    });
}

void TZUDaNFSeProviderNFEletronica::GerarMsgDadosConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response,
                                                                    TNFSeParamsResponse&)
{
    // The service's "referencia" is the RPS number, here and in the link query.
    Response.ArquivoEnvio = ParametrosCurtos("Consulta_Ref_Detalhe", {{"referencia", Response.NumeroRps}});
}

void TZUDaNFSeProviderNFEletronica::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    comResposta(Response, [&](const XmlNode& raiz) {
        const XmlNode r = Resultado(raiz, "Consulta_Ref_DetalheResult");
        if (!presente(r, Response, "X202", QStringLiteral("Retorno da consulta não encontrado. (Consulta_Ref_DetalheResult)")))
            return;
        if (!TextoSimples(r)) {
            ProcessarMensagemErros(r, Response, QStringLiteral("ListaMensagemRetorno"), QStringLiteral("MensagemRetorno"));
            return;
        }
        const QString t = r.text().trimmed();
        // The comparison is case-sensitive. An answer without this word is recorded as a message,
        // and the note's number and situation are left as they were.
        if (!t.contains(QLatin1String("EMITIDA"))) {
            MensagemDoServico(Response, t);
            return;
        }
        // The answer "EMITIDA 123" gives NumeroNota "123", while Situacao keeps the full text.
        Response.NumeroNota = soDigitos(t);
        Response.Situacao = t;
    });
}

void TZUDaNFSeProviderNFEletronica::GerarMsgDadosConsultaNFSe(TNFSeConsultaNFSeResponse& Response, TNFSeParamsResponse&)
{
    // The service finds a note by its number only.
    const QString numero = soDigitos(Response.InfConsultaNFSe.NumeroIniNFSe);
    // The check runs on the digits alone, so a value such as "abc" counts as not informed: X105 is
    // recorded and no message is built.
    if (informado(Response, numero, "X105", QStringLiteral("Número Inicial da NFSe não informado.")))
        Response.ArquivoEnvio = ParametrosCurtos("ConsultaXmlNota", {{"numNota", numero}});
}

void TZUDaNFSeProviderNFEletronica::TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& Response)
{
    comResposta(Response, [&](const XmlNode& raiz) {
        // Messages are collected before the result element is looked for, so they are kept even
        // when the reply has no result.
        MensagensRetorno(raiz, Response);
        const XmlNode r = Resultado(raiz, "ConsultaXmlNotaResult");
        if (!r)
            return;
        // A plain text in place of the notes is the service's message.
        if (TextoSimples(r) && !r.text().trimmed().isEmpty()) {
            MensagemDoServico(Response, r.text().trimmed());
            return;
        }
        const XmlNode xml = filho(r, "XML");
        // A result without "XML", an empty result and an "XML" without "NFSE" all end in the same
        // empty list, and so in the same answer of no NFS-e found.
        const QList<XmlNode> notas = xml ? xml.childElements(QStringLiteral("NFSE")) : QList<XmlNode>();
        if (notas.isEmpty()) {
            semNfse(Response);
            return;
        }
        for (const XmlNode& n : notas) {
            const QString numero = texto(filho(n, "NF"), "Numero");
            if (numero.isEmpty()) {
                // A note without a number cannot be matched to one in the component. It is
                // recorded as an error and passed over, and the notes after it are still loaded.
                erro(Response, "X203", QStringLiteral("NFS-e retornada sem o seu número."));
                continue;
            }
            // The note is looked up by its number first, so the reply can be read into the one
            // already held, over the data of its RPS.
            CarregarNota(Componente().NotasFiscais().FindByNFSe(numero), n);
        }
    });
}

void TZUDaNFSeProviderNFEletronica::PrepararConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response)
{
    const TInfConsultaLinkNFSe& q = Response.InfConsultaLinkNFSe;
    // The message needs both the note's number and the RPS number. The checks stop at the first
    // one missing, so the caller gets one error at a time and no message is built.
    if (!informado(Response, q.NumeroNFSe, "X108", QStringLiteral("Número da NFSe não informado.")))
        return;
    // The RPS number is numeric in this query, so zero stands for "not informed".
    if (q.NumeroRps == 0) {
        erro(Response, "X102", QStringLiteral("Número do RPS/DPS não informado."));
        return;
    }
    // An empty holder is enough, because the message step takes its data from Response and ignores
    // this argument.
    TNFSeParamsResponse params;
    GerarMsgDadosConsultaLinkNFSe(Response, params);
}

void TZUDaNFSeProviderNFEletronica::GerarMsgDadosConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response,
                                                                  TNFSeParamsResponse&)
{
    const TInfConsultaLinkNFSe& q = Response.InfConsultaLinkNFSe;
    Response.ArquivoEnvio = ParametrosCurtos("Consulta_Link", {{"referencia", QString::number(q.NumeroRps)}, {"num_NF", q.NumeroNFSe}});
}

void TZUDaNFSeProviderNFEletronica::TratarRetornoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response)
{
    comResposta(Response, [&](const XmlNode& raiz) {
        const XmlNode r = Resultado(raiz, "Consulta_LinkResult");
        if (!presente(r, Response, "X202", QStringLiteral("Retorno da consulta não encontrado. (Consulta_LinkResult)")))
            return;
        const QString t = r.text().trimmed();
        // The text is kept here before it is examined, so Link also holds a number or a message
        // when the answer is not a link.
        Response.Link = t;
        if (t.contains(QLatin1String(kSite)))
            return;
        // Not a link: a number the service answers with, or its message.
        bool ok = false;
        const QString digitos = soDigitos(t);
        (void)digitos.toLongLong(&ok);
        // The conversion also fails on a run of digits too long for 64 bits, and such an answer is
        // then recorded as a message.
        if (digitos.isEmpty() || !ok)
            MensagemDoServico(Response, t);
    });
}

void TZUDaNFSeProviderNFEletronica::GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& Response, TNFSeParamsResponse&)
{
    const TInfCancelamento& c = Response.InfCancelamento;
    Response.ArquivoEnvio = ParametrosCurtos("Cancela_NFe", {{"nNF", c.NumeroNFSe}, {"motivo", c.MotCancelamento}});
}

void TZUDaNFSeProviderNFEletronica::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    comResposta(Response, [&](const XmlNode& raiz) {
        const XmlNode r = Resultado(raiz, "Cancela_NFeResult");
        if (!presente(r, Response, "X209", QStringLiteral("Retorno do Cancelamento não encontrado.")))
            return;
        // The service answers the cancellation in words only, and words decide nothing: its text is its
        // message, and the note is not taken as cancelled until the town's own record says so.
        if (TextoSimples(r)) {
            MensagemDoServico(Response, r.text().trimmed());
            return;
        }
        // The count taken beforehand shows whether this list added a message, whatever errors were
        // already there. Markup that yields none is reported as X209, so it does not pass in
        // silence.
        const qsizetype antes = Response.Erros.Count();
        ProcessarMensagemErros(r, Response, QStringLiteral("ListaMensagemRetorno"), QStringLiteral("MensagemRetorno"));
        if (Response.Erros.Count() == antes)
            erro(Response, "X209", QStringLiteral("Retorno do Cancelamento não encontrado."));
    });
}

} // namespace kiv::fiscal::nfse
