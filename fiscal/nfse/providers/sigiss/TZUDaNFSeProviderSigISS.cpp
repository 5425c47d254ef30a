/*
 * Connects the SigISS web service to the common NFS-e flow for issuing, querying by number and
 * cancelling. Each operation is a pair: a Preparar or GerarMsg method builds the message in
 * ArquivoEnvio, and a TratarRetorno method reads the reply, which the SOAP client below carries.
 * Replies pass through Ler, which sorts their messages into errors and alerts before anything else
 * is read, and the later steps depend on the error count. The 1.01 code changes the shape of the
 * cancellation; the 1.03 code has its own query, cancellation and namespace.
 */
#include "fiscal/nfse/providers/sigiss/TZUDaNFSeProviderSigISS.h"

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/TZUDaNFSeProviderABRASF.h"
#include "fiscal/nfse/providers/sigiss/TNFSeSigISS.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebserviceTabela.h"

#include <QUrl>

namespace kiv::fiscal::nfse {

using E = soap::Elemento;
using O = OperacaoWS;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

// The namespace of the messages of versions 1.00 and 1.01 and of the RPS of every version.
constexpr const char* kNamespace = "urn:sigiss_ws";
// Declared by Namespaces below for all the operations, together with kXsd.
constexpr const char* kXsi = "http://www.w3.org/2001/XMLSchema-instance";
constexpr const char* kXsd = "http://www.w3.org/2001/XMLSchema";

// elemento: the message's root (the whole body), acao: what follows "#" in the SOAPAction, resposta: the reply's
// element.
constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::GerarNFSe, "GerarNota", "GerarNota", {"GerarNotaResponse"}, soap::Forma::Marcacao},
    {O::ConsultarNFSe, "ConsultarNotaPrestador", "ConsultarNotaPrestador", {"ConsultarNotaPrestadorResponse"}, soap::Forma::Marcacao},
    {O::Cancelar, "CancelarNota", "CancelarNota", {"CancelarNotaResponse"}, soap::Forma::Marcacao},
};
// Differs from the table above in the query alone, whose element, action and reply have other
// names; issuing and cancelling keep theirs.
constexpr LinhaOperacaoWS kOperacoes103[] = {
    {O::GerarNFSe, "GerarNota", "GerarNota", {"GerarNotaResponse"}, soap::Forma::Marcacao},
    {O::ConsultarNFSe, "ConsultarNfseServicoPrestado", "ConsultarNfseServicoPrestado", {"ConsultarNfseServicoPrestadoResponse"},
     soap::Forma::Marcacao},
    {O::Cancelar, "CancelarNota", "CancelarNota", {"CancelarNotaResponse"}, soap::Forma::Marcacao},
};

// The message is the body itself; the action and the "urn" prefix are the environment's action base.
class TZUDaNFSeXWebserviceSigISS : public TZUDaNFSeXWebserviceTabela<TZUDaNFSeXWebserviceSoap11> {
public:
    // The span only points at the rows. The tables passed in are constexpr arrays at namespace
    // scope, so they outlive any client.
    TZUDaNFSeXWebserviceSigISS(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo,
                               std::span<const LinhaOperacaoWS> tabela)
        : TZUDaNFSeXWebserviceTabela(tabela, o, m, url, metodo)
    {
    }

    // Asked of the provider at each call, so the action and the "urn" prefix follow the
    // environment in use at that moment.
    [[nodiscard]] QString ObterSoapActionAmbiente() const { return InfoDoAmbiente(*this->FPDFeOwner->Provider()).SoapAction; }

protected:
    QString Corpo(const LinhaOperacaoWS&, const QString&, const QString& AMSG) override
    {
        // The unnamed element adds no wrapper, and Forma::Marcacao hands the message over as
        // markup, so the message's own root is what stands in the body.
        return soap::Montar(E::Com({}, AMSG, soap::Forma::Marcacao));
    }
    // With "urn:sigiss_ws" as the base, issuing gives "urn:sigiss_ws#GerarNota".
    QString Acao(const LinhaOperacaoWS& l) override { return ObterSoapActionAmbiente() + QLatin1Char('#') + QString::fromLatin1(l.acao); }
    QStringList Namespaces(const LinhaOperacaoWS&) override
    {
        QStringList r{DeclaracaoNamespace(QStringLiteral("xsi"), QString::fromLatin1(kXsi)),
                      DeclaracaoNamespace(QStringLiteral("xsd"), QString::fromLatin1(kXsd))};
        // A prefix cannot be bound to the empty text: without an action base there is nothing to declare.
        const QString base = ObterSoapActionAmbiente();
        if (!base.isEmpty())
            r << DeclaracaoNamespace(QStringLiteral("urn"), base);
        return r;
    }
};

// The issuer's identification and login as the messages need them. The cpf member holds the
// configured user, which only the 1.03 messages send.
struct Credenciais {
    QString ccm, cnpj, cpf, senha;
};

Credenciais credenciais(TZUDaNFSeX& nfse)
{
    const TEmitenteConfNFSe& e = nfse.Configuracoes().Geral().Emitente;
    // Filled by position, and the four members are all texts: changing their order in the struct
    // without changing it here would still compile and send the password in another element.
    // Trimming removes blanks typed around the settings.
    return {e.InscMun.trimmed(), e.CNPJ.trimmed(), e.WSUser.trimmed(), e.WSSenha.trimmed()};
}

QString texto(const XmlNode& pai, const char* nome) { return TZUDaNFSeProviderProprio::TextoFilho(pai, nome); }

// Same treatment as in the reader, so the link in the response and the one in the note are equal.
QString link(const XmlNode& pai) { return texto(pai, "LinkImpressao").replace(QLatin1String("&amp;"), QLatin1String("&")); }

} // namespace

// ---- 1.00 --------------------------------------------------------------------------------------------------------

void TZUDaNFSeProviderSigISS::Configuracao()
{
    // The inherited settings come first; those below have to override them.
    TZUDaNFSeProviderProprio::Configuracao();
    TConfigGeral& g = FConfigGeral;
    // The marker that stands for a line end in free text; the writer's Discriminacao puts it into
    // the description.
    g.QuebradeLinha = QStringLiteral("|");
    // The service takes one RPS per message. TratarRetornoEmitir relies on this when it gives the
    // returned number to the only note loaded.
    g.ModoEnvio = TmodoEnvio::meUnitario;
    g.NumMaxRpsEnviar = 1;
    // The issuer is identified by the login sent inside the messages, so no certificate is used
    // for the connection.
    g.UseCertificateHTTP = false;
    g.Autenticacao.RequerLogin = true;
    TZUDaNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
    // Only the operations with a row in the tables above are switched on here.
    s.EnviarUnitario = s.ConsultarNfse = s.CancelarNfse = true;
    // The service has no query by RPS: a lost reply is left to the user (the core asks, naming the provider).
    s.ConsultarRps = false;
    SetXmlNameSpace(QString::fromLatin1(kNamespace));
    FConfigSchemas.Validar = false;
}

// Ties each version to its own writer and reader. Only the 1.03 writer differs in behaviour; the
// other derived classes add nothing to their bases and give the versions distinct types.
KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderSigISS, TNFSeW_SigISS, TNFSeR_SigISS)
KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderSigISS101, TNFSeW_SigISS101, TNFSeR_SigISS101)
KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderSigISS103, TNFSeW_SigISS103, TNFSeR_SigISS103)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderSigISS::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceSigISS>(*this, AMetodo, std::span<const LinhaOperacaoWS>(kOperacoes));
}

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderSigISS103::CriarClienteWebService(TMetodo AMetodo)
{
    // Same client class as above: the table alone makes it a 1.03 client.
    return ClienteMunicipal<TZUDaNFSeXWebserviceSigISS>(*this, AMetodo, std::span<const LinhaOperacaoWS>(kOperacoes103));
}

void TZUDaNFSeProviderSigISS::GerarMsgDadosEmitir(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params)
{
    // The RPS is already a whole "GerarNota" message with the credentials in it, so it is sent as
    // the writer produced it, without a batch around it.
    Response.ArquivoEnvio = Params.Xml;
}

void TZUDaNFSeProviderSigISS::ProcessarMensagemErros(const XmlNode& RootNode, TNFSeWebserviceResponse& Response,
                                                     const QString& AListTag, const QString& AMessageTag)
{
    // Replies keep their messages in different places: the list named by the caller, then
    // "Mensagens", then the root itself. The first that exists is used, and only its direct
    // children are examined.
    XmlNode lista = RootNode.childByLocalName(AListTag);
    if (!lista)
        lista = RootNode.childByLocalName(QStringLiteral("Mensagens"));
    if (!lista)
        lista = RootNode;
    // The service also fills its error field when all went well, so an empty text, "Sem erros" or
    // one containing "sucesso" does not count as an error. The comparison is case-sensitive.
    const auto semErro = [](const QString& t) {
        return t.isEmpty() || t == u"Sem erros" || t.contains(QLatin1String("sucesso"));
    };
    for (const XmlNode& m : lista.childElements(AMessageTag)) {
        const QString codigo = texto(m, "id");
        const QString erro = texto(m, "DescricaoErro");
        const QString processo = texto(m, "DescricaoProcesso");
        // One of the three signs is enough for an alert. With "Sem erros" and the process text
        // "Nota gerada" the message is an alert; with id "5", "CNPJ inválido" and the process text
        // "Falha na geração" no sign holds and it is an error.
        const bool mensagemSemErro = semErro(erro) || codigo.startsWith(QLatin1Char('A')) || semErro(processo);
        if (mensagemSemErro && processo.isEmpty())
            continue;
        // The choice of list matters beyond display: the methods below test Erros.Count() to
        // decide whether to store a note or report a missing answer.
        TNFSeEventoCollectionItem& i = mensagemSemErro ? Response.Alertas.New() : Response.Erros.New();
        i.Codigo = codigo;
        i.Descricao = processo;
        i.Correcao = erro;
    }
}

// The document belongs to the caller because the returned node points into it: doc must live as
// long as raiz or anything reached from it. A null root means that there is nothing to read, and
// the callers stop there.
XmlNode TZUDaNFSeProviderSigISS::Ler(TNFSeWebserviceResponse& Response, XmlDocument& doc)
{
    const XmlNode raiz = AbrirRetorno(Response, doc);
    if (raiz)
        ProcessarMensagemErros(raiz, Response, QStringLiteral("DescricaoErros"), QStringLiteral("item"));
    return raiz;
}

void TZUDaNFSeProviderSigISS::TratarRetornoEmitir(TNFSeEmiteResponse& Response)
{
    XmlDocument doc;
    const XmlNode raiz = Ler(Response, doc);
    if (!raiz)
        return;
    // Looked up after Ler, so a refusal that comes without this group is already in Erros and gets
    // no second error on top.
    const XmlNode ret = raiz.childByLocalName(QByteArrayView("RetornoNota"));
    if (!ret) {
        // A reply that neither refuses the RPS nor answers for it has not said what the town did.
        if (Response.Erros.Count() == 0)
            AdicionarErro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
        return;
    }
    Response.Situacao = texto(ret, "Resultado");
    // The authenticity code doubles as the protocol, since no other receipt is read from this
    // reply.
    Response.Protocolo = texto(ret, "autenticidade");
    Response.NumeroNota = texto(ret, "Nota");
    Response.Link = link(ret);
    // The note the town numbered keeps its number and its authenticity code: they are what records the issue.
    TNotasFiscais& notas = Componente().NotasFiscais();
    // With several notes loaded nothing here tells which one the number answers, so the copy is
    // made only when there is exactly one, no error was reported and a number came back.
    if (Response.Erros.Count() == 0 && !Response.NumeroNota.isEmpty() && notas.Count() == 1) {
        TNFSe& n = notas.Items(0).NFSe();
        n.Numero = Response.NumeroNota;
        n.CodigoVerificacao = Response.Protocolo;
        n.Link = Response.Link;
    }
}

void TZUDaNFSeProviderSigISS::PrepararConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& Response)
{
    // Only the first number of the query's range is used: the message asks for a single note.
    const QString numero = Response.InfConsultaNFSe.NumeroIniNFSe;
    if (numero.isEmpty()) {
        AdicionarErro(Response, "X108", QStringLiteral("Número da NFSe não informado."));
        return;
    }
    const Credenciais c = credenciais(Componente());
    Response.Metodo = TMetodo::tmConsultarNFSe;
    // Credentials in a group of their own, then the number. The declaration without a prefix makes
    // the service's namespace the default one for the whole message.
    Response.ArquivoEnvio = soap::Montar(E::Grupo(
        QStringLiteral("ConsultarNotaPrestador"),
        {E::Grupo(QStringLiteral("DadosPrestador"),
                  {E::Com(QStringLiteral("ccm"), c.ccm), E::Com(QStringLiteral("cnpj"), c.cnpj), E::Com(QStringLiteral("senha"), c.senha)}),
         E::Com(QStringLiteral("Nota"), numero)},
        {Declaracao({}, QString::fromLatin1(kNamespace))}));
}

void TZUDaNFSeProviderSigISS::TratarRetornoConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& Response)
{
    XmlDocument doc;
    const XmlNode raiz = Ler(Response, doc);
    if (!raiz)
        return;
    const XmlNode d = raiz.childByLocalName(QByteArrayView("DadosNota"));
    if (!d) {
        if (Response.Erros.Count() == 0)
            AdicionarErro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
        return;
    }
    // The note's own "num_rps" is what links the reply to a note already loaded.
    const QString rps = texto(d, "num_rps");
    Response.Situacao = texto(d, "StatusNFe");
    Response.NumeroNota = texto(d, "nota");
    Response.CodigoVerificacao = Response.Protocolo = texto(d, "autenticidade");
    Response.Link = link(d);
    Response.NumeroRps = rps;
    // The whole root is handed on, not just "DadosNota": the reader tells the kind of document by
    // the root's name and finds the group under it. The file is saved only when a note comes back
    // from the loading.
    if (TNotaFiscal* nota = CarregarXmlNFSe(Componente().NotasFiscais().FindByRps(rps),
                                            QString::fromUtf8(XmlDocument::elementToXml(raiz))))
        SalvarXmlNfse(*nota);
}

// The checks the three cancellation messages share. The second is made only if the first passes,
// so one missing field is reported at a time.
bool TZUDaNFSeProviderSigISS::CancelamentoCompleto(TNFSeCancelaNFSeResponse& Response)
{
    const TInfCancelamento& c = Response.InfCancelamento;
    if (c.NumeroNFSe.isEmpty())
        AdicionarErro(Response, "X108", QStringLiteral("Número da NFSe não informado."));
    else if (c.CodCancelamento.isEmpty())
        AdicionarErro(Response, "X109", QStringLiteral("Código de Cancelamento não informado."));
    // Counts all the errors of the response, so one recorded earlier also stops the cancellation.
    return Response.Erros.Count() == 0;
}

void TZUDaNFSeProviderSigISS::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    const TInfCancelamento& i = Response.InfCancelamento;
    if (!CancelamentoCompleto(Response))
        return;
    // The reason is demanded here and not in the shared check because the 1.03 message has no
    // element for it.
    if (i.MotCancelamento.isEmpty()) {
        AdicionarErro(Response, "X110", QStringLiteral("Motivo do Cancelamento não informado."));
        return;
    }
    const Credenciais c = credenciais(Componente());
    // In this version a single group holds both the credentials and the data of the cancellation.
    Response.ArquivoEnvio = soap::Montar(E::Grupo(
        QStringLiteral("CancelarNota"),
        {E::Grupo(QStringLiteral("DadosCancelaNota"),
                  {E::Com(QStringLiteral("ccm"), c.ccm), E::Com(QStringLiteral("cnpj"), c.cnpj), E::Com(QStringLiteral("senha"), c.senha),
                   E::Com(QStringLiteral("nota"), i.NumeroNFSe), E::Com(QStringLiteral("cMotivo"), i.CodCancelamento),
                   E::Com(QStringLiteral("xMotivo"), i.MotCancelamento), E::Com(QStringLiteral("email"), i.email)})},
        {Declaracao({}, QString::fromLatin1(kNamespace))}));
}

void TZUDaNFSeProviderSigISS::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    XmlDocument doc;
    const XmlNode raiz = Ler(Response, doc);
    if (!raiz)
        return;
    const XmlNode ret = raiz.childByLocalName(QByteArrayView("RetornoNota"));
    // Without the group and without an error the outcome is unknown; recording an error keeps the
    // note from being taken as cancelled.
    if (!ret) {
        if (Response.Erros.Count() == 0)
            AdicionarErro(Response, "X999", QStringLiteral("Erro de Conexão: o retorno não trouxe o resultado do cancelamento."));
        return;
    }
    Response.Situacao = texto(ret, "Resultado");
    Response.NumeroNota = texto(ret, "Nota");
    Response.Link = link(ret);
}

// ---- 1.01 --------------------------------------------------------------------------------------------------------

void TZUDaNFSeProviderSigISS101::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    const TInfCancelamento& i = Response.InfCancelamento;
    if (!CancelamentoCompleto(Response))
        return;
    if (i.MotCancelamento.isEmpty()) {
        AdicionarErro(Response, "X110", QStringLiteral("Motivo do Cancelamento não informado."));
        return;
    }
    const Credenciais c = credenciais(Componente());
    // Same data as in the 1.00 message, but split into two groups: the issuer's credentials first,
    // then the note, the code, the reason and the e-mail.
    Response.ArquivoEnvio = soap::Montar(E::Grupo(
        QStringLiteral("CancelarNota"),
        {E::Grupo(QStringLiteral("DadosPrestador"),
                  {E::Com(QStringLiteral("ccm"), c.ccm), E::Com(QStringLiteral("cnpj"), c.cnpj), E::Com(QStringLiteral("senha"), c.senha)}),
         E::Grupo(QStringLiteral("DescricaoCancelaNota"),
                  {E::Com(QStringLiteral("nota"), i.NumeroNFSe), E::Com(QStringLiteral("cMotivo"), i.CodCancelamento),
                   E::Com(QStringLiteral("xMotivo"), i.MotCancelamento), E::Com(QStringLiteral("email"), i.email)})},
        {Declaracao({}, QString::fromLatin1(kNamespace))}));
}

// ---- 1.03 --------------------------------------------------------------------------------------------------------

QString TZUDaNFSeProviderSigISS103::NameSpace103()
{
    // The namespace set for the municipality wins; an address is derived only when there is none.
    const QString ns = NamespaceDoServico(*this);
    if (!ns.isEmpty())
        return ns;
    // Keeps the scheme, host and port of the query address and replaces the rest with the fixed
    // path, so each town's server gets its own namespace. Removing the user part keeps a login in
    // the address out of the messages.
    const QUrl url(GetWebServiceURL(TMetodo::tmConsultarNFSe));
    return url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toString()
           + QStringLiteral("/ws/v1_03");
}

void TZUDaNFSeProviderSigISS103::PrepararConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& Response)
{
    const QString numero = Response.InfConsultaNFSe.NumeroIniNFSe;
    const Credenciais c = credenciais(Componente());
    // This version identifies the caller by user and password, so both are checked before sending.
    // The chain stops at the first gap, and the count below also catches errors recorded earlier.
    if (numero.isEmpty())
        AdicionarErro(Response, "X108", QStringLiteral("Número da NFSe não informado."));
    else if (c.cpf.isEmpty())
        AdicionarErro(Response, "X119", QStringLiteral("Emitente.WSUser não informado."));
    else if (c.senha.isEmpty())
        AdicionarErro(Response, "X120", QStringLiteral("Emitente.WSSenha não informada."));
    if (Response.Erros.Count() > 0)
        return;
    Response.Metodo = TMetodo::tmConsultarNFSe;
    // The operation's element wraps a second one ending in "Envio", which carries the credentials
    // and the number side by side.
    Response.ArquivoEnvio = soap::Montar(E::Grupo(
        QStringLiteral("ConsultarNfseServicoPrestado"),
        {E::Grupo(QStringLiteral("ConsultarNfseServicoPrestadoEnvio"),
                  {E::Com(QStringLiteral("ccm"), c.ccm), E::Com(QStringLiteral("cnpj"), c.cnpj), E::Com(QStringLiteral("cpf"), c.cpf),
                   E::Com(QStringLiteral("senha"), c.senha), E::Com(QStringLiteral("numero_nfse"), numero)})},
        {Declaracao({}, NameSpace103())}));
}

void TZUDaNFSeProviderSigISS103::TratarRetornoConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& Response)
{
    XmlDocument doc;
    const XmlNode raiz = Ler(Response, doc);
    if (!raiz)
        return;
    // The mirror lies two levels down and its data one further; the test on the innermost group
    // stands for the whole path. The mirror is kept in a variable because it is loaded below as a
    // document of its own.
    const XmlNode espelho = raiz.childByLocalName(QByteArrayView("RetornoNota")).childByLocalName(QByteArrayView("EspelhoNfse"));
    const XmlNode nfse = espelho.childByLocalName(QByteArrayView("Nfse"));
    if (!nfse) {
        if (Response.Erros.Count() == 0)
            AdicionarErro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
        return;
    }
    // The two groups are independent: a mirror without this one can still be loaded from the
    // other, with the response's own number and code left unset.
    if (const XmlNode id = nfse.childByLocalName(QByteArrayView("IdentificacaoNfse"))) {
        Response.NumeroNota = texto(id, "Numero");
        Response.CodigoVerificacao = Response.Protocolo = texto(id, "CodigoVerificacao");
        Response.Link = link(id);
        Response.Situacao = texto(id, "StatusNfse");
    }
    // The RPS number that finds the loaded note is in this group, so without it no note is loaded
    // or saved.
    if (const XmlNode dados = nfse.childByLocalName(QByteArrayView("DadosNfse"))) {
        Response.NumeroRps = texto(dados, "RpsNumero");
        // The mirror itself, parsed: the reader takes it by its root.
        if (TNotaFiscal* nota = CarregarXmlNFSe(Componente().NotasFiscais().FindByRps(Response.NumeroRps),
                                                QString::fromUtf8(XmlDocument::elementToXml(espelho))))
            SalvarXmlNfse(*nota);
    }
}

void TZUDaNFSeProviderSigISS103::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    const TInfCancelamento& i = Response.InfCancelamento;
    if (!CancelamentoCompleto(Response))
        return;
    const Credenciais c = credenciais(Componente());
    // The code goes in "cod_cancelamento" instead of "cMotivo", and no reason text is sent, so a
    // reason given by the user is not used. The user joins the credentials, and the namespace is
    // the one worked out for the town.
    Response.ArquivoEnvio = soap::Montar(E::Grupo(
        QStringLiteral("CancelarNota"),
        {E::Grupo(QStringLiteral("DescricaoCancelaNota"),
                  {E::Com(QStringLiteral("ccm"), c.ccm), E::Com(QStringLiteral("cnpj"), c.cnpj), E::Com(QStringLiteral("cpf"), c.cpf),
                   E::Com(QStringLiteral("senha"), c.senha), E::Com(QStringLiteral("nota"), i.NumeroNFSe),
                   E::Com(QStringLiteral("cod_cancelamento"), i.CodCancelamento), E::Com(QStringLiteral("email"), i.email)})},
        {Declaracao({}, NameSpace103())}));
}

} // namespace kiv::fiscal::nfse
