/*
 * Issues one NFS-e at a time and cancels it through a single SOAP operation that takes a header
 * document and a message document. Configuracao prepares the header, namespaces and tax codes the
 * later steps rely on. To issue, AjustarTagRps strips the note's outer element,
 * GerarMsgDadosEmitir wraps the message with town code and token, the webservice class sends it,
 * and TratarRetornoEmitir copies the answer into Response and the loaded note. Cancelling goes
 * from PrepararCancelaNFSe to TratarRetornoCancelaNFSe. Both reply handlers share
 * ProcessarMensagemErros, and each has its own test for a reply that confirms nothing.
 */
#include "fiscal/nfse/providers/ctaconsult/TZUDaNFSeProviderCTAConsult.h"

#include "fiscal/base/EZUDaException.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/ZUDaNFSeXConversao.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/Abrasf2Municipal.h"
#include "fiscal/nfse/providers/ProprioComum.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/ctaconsult/TNFSeCTAConsult.h"
#include "fiscal/nfse/webservice/CorpoSoap.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebserviceTabela.h"
#include "platform/xml/XmlDocument.h"

namespace kiv::fiscal::nfse {

using abrasf::erro;
using abrasf::filho;
using abrasf::texto;
using E = soap::Elemento;
using platform::xml::XmlDocument;
using platform::xml::XmlNode;

namespace {

// The layout's and the service's namespaces when the municipality's table gives none.
constexpr const char* kLayout = "http://www.ctaconsult.com/nfse";
constexpr const char* kServico = "http://ws.nfse.ctaconsult.com/";

using TT = TTributacao;
// Each row pairs an enum value with its code and a label that repeats the code, so a changed code
// has to be changed in both strings: ttMEI is "9" and its label also starts with 9.
constexpr detail::Linha<TT> kTributacao[] = {
    {TT::ttIsentaISS, "1", "1 - Isenta de ISS"},
    {TT::ttImune, "2", "2 - Imune"},
    {TT::ttExigibilidadeSusp, "3", "3 - Exigibilidade Susp.Dec.J/Proc.A"},
    {TT::ttTributavel, "4", "4 - Tributável"},
    {TT::ttNaoIncidencianoMunic, "5", "5 - Não Incidência no Município"},
    {TT::ttTributavelSN, "6", "6 - Tributável S.N."},
    {TT::ttTributavelFixo, "7", "7 - Tributável Fixo"},
    {TT::ttNaoTributavel, "8", "8 - Não Tributável"},
    {TT::ttMEI, "9", "9 - Micro Empreendedor Individual(MEI)"}};

// Precision stops at the second, with no milliseconds and no UTC offset. An invalid QDateTime
// would give an empty string, so the cancellation checks its date before calling this.
QString dataHora(const QDateTime& d) { return d.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")); }

} // namespace

// Issuing and cancelling both go through the remote operation "executar"; they differ only in the
// documents carried and in the reply element looked for.
class TZUDaNFSeXWebserviceCTAConsult : public TZUDaNFSeXWebserviceSoap11 {
public:
    using TZUDaNFSeXWebserviceSoap11::TZUDaNFSeXWebserviceSoap11;

    QString GerarNFSe(const QString& ACabecalho, const QString& AMSG) override
    {
        return Executar_(ACabecalho, AMSG, QStringLiteral("retornoNfseLote"));
    }
    // The cancellation's header names its own document.
    QString Cancelar(const QString& ACabecalho, const QString& AMSG) override
    {
        // The configured header has the root used for issuing, so only the root is renamed here
        // and its "versao" and "ambiente" children serve both operations.
        return Executar_(arvore::RenomearRaiz(ACabecalho, QStringLiteral("cabecalhoCancelamentoNfseLote")), AMSG,
                         QStringLiteral("retornoCancelamentoNfseLote"));
    }

protected:
    // The body's content; the answer the service sends escaped in "return" read as its own document.
    QString TratarXmlRetornado(const QString& aXML) override
    {
        // The base class has to run first: the document inside "return" can be opened only after
        // the SOAP envelope around it has been dealt with.
        return soap::AbrirDocumentoInterno(TZUDaNFSeXWebserviceSoap11::TratarXmlRetornado(aXML), {QStringLiteral("return")});
    }

private:
    // Both arguments travel as escaped text.
    QString Executar_(const QString& cabecalho, const QString& AMSG, const QString& resposta)
    {
        FPMsgOrig = AMSG;
        // The order matters: arg0 is the header and arg1 the message, and nothing else in the call
        // tells the two apart.
        const QString corpo = soap::Montar(E::Grupo(QStringLiteral("wsn:executar"),
                                                    {E::Com(QStringLiteral("arg0"), cabecalho), E::Com(QStringLiteral("arg1"), AMSG)}));
        const QString ns = QString::fromLatin1(kServico);
        return Executar({}, corpo, {QStringLiteral("return"), resposta}, {DeclaracaoNamespace(QStringLiteral("wsn"), ns)});
    }
};

void TZUDaNFSeProviderCTAConsult::Configuracao()
{
    // The base settings come first so that the assignments below override them.
    TZUDaNFSeProviderProprio::Configuracao();
    TConfigGeral& g = FConfigGeral;
    SemCertificadoNemConsultas(g, TmodoEnvio::meUnitario);
    g.Autenticacao.RequerChaveAutorizacao = true;
    // Switched on after SemCertificadoNemConsultas, so that whatever the helper sets for the
    // services cannot undo these two.
    g.ServicosDisponibilizados.EnviarUnitario = g.ServicosDisponibilizados.CancelarNfse = true;
    FConfigMsgDados.UsarNumLoteConsLote = true;
    const QString ns = NamespaceDoServico(*this, QString::fromLatin1(kLayout));
    SetXmlNameSpace(ns);
    // Built once, during configuration, with the environment of that moment: production gives "1"
    // and every other value gives "2". A later change of environment needs the configuration to
    // run again.
    FConfigMsgDados.DadosCabecalho = soap::Montar(E::Grupo(
        QStringLiteral("cabecalhoNfseLote"),
        {E::Com(QStringLiteral("versao"), QStringLiteral("1.00")),
         E::Com(QStringLiteral("ambiente"), g.Ambiente == TZUDaTipoAmbiente::taProducao ? QStringLiteral("1") : QStringLiteral("2"))},
        {{QStringLiteral("xmlns"), ns}}));
    // The town's schemas are not part of the project: nothing is validated against them.
    FConfigSchemas.Validar = false;
    // One table fills all three slots, so a code has the same meaning in each of them.
    FCodigos.Tributacao = {kTributacao, kTributacao, kTributacao, {}};
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderCTAConsult::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeW_CTAConsult>(ANFSe, *this);
}
std::unique_ptr<TNFSeRClass> TZUDaNFSeProviderCTAConsult::CriarLeitorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeR_CTAConsult>(ANFSe, *this);
}

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderCTAConsult::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceCTAConsult>(*this, AMetodo);
}

// The note's children, without its "nfse".
QString TZUDaNFSeProviderCTAConsult::AjustarTagRps(const QString& AXml)
{
    // Each child element is written back as ready markup with no name of its own, so it is not
    // escaped a second time. A note "<nfse><a/><b/></nfse>" becomes "<a/><b/>", which has no
    // single root and needs a parent element before it can be parsed again.
    const XmlDocument d = XmlDocument::parse(AXml);
    QList<E> filhos;
    for (const XmlNode& c : d.root().childElements())
        filhos << E::Com({}, QString::fromUtf8(XmlDocument::elementToXml(c)), soap::Forma::Marcacao);
    return soap::Montar(filhos);
}

void TZUDaNFSeProviderCTAConsult::GerarMsgDadosEmitir(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params)
{
    const TConfiguracoesNFSe& conf = Componente().Configuracoes();
    // "dtEmissao" is the clock time at which the message is built, not a date taken from the note.
    // The notes' XML goes in last, as markup, after the token group.
    Response.ArquivoEnvio = soap::Montar(E::Grupo(
        QStringLiteral("nfseLote"),
        {E::Com(QStringLiteral("codigoMunicipio"), CodIBGEToCodCidade(conf.Geral().CodigoMunicipio())),
         E::Com(QStringLiteral("dtEmissao"), dataHora(QDateTime::currentDateTime())),
         E::Com(QStringLiteral("notaIntermediada"), QStringLiteral("2")),
         E::Grupo(QStringLiteral("autenticacao"), {E::Com(QStringLiteral("token"), conf.Geral().Emitente.WSChaveAutoriz)}),
         E::Com({}, Params.Xml, soap::Forma::Marcacao)},
        {{QStringLiteral("xmlns"), FConfigMsgDados.GerarNFSe.xmlns}}));
}

void TZUDaNFSeProviderCTAConsult::ProcessarMensagemErros(const XmlNode& RootNode, TNFSeWebserviceResponse& Response,
                                                         const QString& AListTag, const QString& AMessageTag)
{
    // The wrapper is optional: with "erros" present its "erro" children are read, and without it
    // the "erro" elements directly under the root are. A reply with neither adds nothing, and
    // callers take the unchanged count to mean that the town reported no error.
    const XmlNode m = RootNode.childByLocalName(AMessageTag);
    for (const XmlNode& e : (m ? m : RootNode).childElements(AListTag)) {
        TNFSeEventoCollectionItem& i = Response.Erros.New();
        i.Codigo = texto(e, "codigo");
        i.Descricao = texto(e, "descricao");
    }
}


void TZUDaNFSeProviderCTAConsult::TratarRetornoEmitir(TNFSeEmiteResponse& Response)
{
    // The reply's fields are copied before the errors are looked at, so protocol and status stay
    // available in Response even when the town refuses the note.
    LerRespostaXml(Response, [&](const XmlNode& raiz) {
        Response.Protocolo = texto(raiz, "protocolo");
        Response.Situacao = texto(raiz, "codigoStatus");
        Response.NumeroNota = texto(raiz, "numeroNota");
        Response.Link = texto(raiz, "linkPdfNota");
        Response.CodigoVerificacao = texto(raiz, "chaveSeguranca");
        ProcessarMensagemErros(raiz, Response, QStringLiteral("erro"), QStringLiteral("erros"));
        // Leaving here keeps the loaded note untouched on a refusal and avoids adding X203 on top
        // of the town's own message.
        if (Response.Erros.Count() > 0)
            return;
        // A reply that names no note has not said the note was made.
        if (Response.NumeroNota.isEmpty()) {
            erro(Response, "X203", QStringLiteral("Não foi retornado nenhuma NFSe."));
            return;
        }
        // Only the first loaded note is updated, which fits the one note per request. With no note
        // loaded, the result lives in Response alone.
        if (Componente().NotasFiscais().Count() > 0) {
            TNFSe& n = Componente().NotasFiscais().Items(0).NFSe();
            n.Numero = Response.NumeroNota;
            n.CodigoVerificacao = Response.CodigoVerificacao;
            n.Link = Response.Link;
        }
    });
}

void TZUDaNFSeProviderCTAConsult::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    const TInfCancelamento& c = Response.InfCancelamento;
    // The checks form one chain, so only the first missing item is reported: with both number and
    // key empty, the caller sees X108 and not X118.
    if (c.NumeroNFSe.isEmpty())
        erro(Response, "X108", QStringLiteral("Número da NFSe não informado."));
    else if (c.ChaveNFSe.isEmpty())
        erro(Response, "X118", QStringLiteral("Chave da NFSe não informada."));
    else if (!c.DataEmissaoNFSe.isValid())
        erro(Response, "X122", QStringLiteral("Data Emissão da NFSe não informada."));
    // This also stops when Response already held errors on entry; ArquivoEnvio is then not
    // assigned here.
    if (Response.Erros.Count() > 0)
        return;
    const TConfiguracoesNFSe& conf = Componente().Configuracoes();
    // Unlike the issuing message, "dtEmissao" here is the issue date of the note being cancelled,
    // which the caller supplies together with its number and security key.
    Response.ArquivoEnvio = soap::Montar(E::Grupo(
        QStringLiteral("cancelamentoNfseLote"),
        {E::Com(QStringLiteral("codigoMunicipio"), CodIBGEToCodCidade(conf.Geral().CodigoMunicipio())),
         E::Com(QStringLiteral("dtEmissao"), dataHora(c.DataEmissaoNFSe)),
         E::Grupo(QStringLiteral("autenticacao"), {E::Com(QStringLiteral("token"), conf.Geral().Emitente.WSChaveAutoriz)}),
         E::Com(QStringLiteral("numeroNota"), c.NumeroNFSe), E::Com(QStringLiteral("chaveSeguranca"), c.ChaveNFSe)},
        {{QStringLiteral("xmlns"), FConfigMsgDados.CancelarNFSe.xmlns}}));
}

void TZUDaNFSeProviderCTAConsult::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    // The protocol is the only proof of cancellation accepted: without it X209 is added, unless
    // the town's own errors already explain the failure.
    LerRespostaXml(Response, [&](const XmlNode& raiz) {
        Response.Protocolo = texto(raiz, "protocolo");
        Response.Situacao = texto(raiz, "codigoStatus");
        ProcessarMensagemErros(raiz, Response, QStringLiteral("erro"), QStringLiteral("erros"));
        // Nothing says the note was cancelled.
        if (Response.Erros.Count() == 0 && Response.Protocolo.isEmpty())
            erro(Response, "X209", QStringLiteral("Retorno do Cancelamento não encontrado."));
    });
}

} // namespace kiv::fiscal::nfse
