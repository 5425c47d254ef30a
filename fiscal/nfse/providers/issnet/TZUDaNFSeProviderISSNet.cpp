/*
 * Adapts the ABRASF version 1 provider to a SOAP 1.1 service in which each message has its own XSD
 * as namespace. Configuracao ties messages to their XSDs and sets the "tc" prefix, which the
 * writer uses as well. The client places the finished message as text inside the operation's
 * element and opens the result of the reply as a separate document. The cancellation is the
 * message assembled by hand, because its "Pedido" must stay without a namespace under a prefixed
 * root.
 */
#include "fiscal/nfse/providers/issnet/TZUDaNFSeProviderISSNet.h"

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv1.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv1.h"
#include "fiscal/nfse/providers/TabelaRps.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebserviceTabela.h"

namespace kiv::fiscal::nfse {

using namespace abrasf;
using E = soap::Elemento;
using O = OperacaoWS;
using T = TZUDaTipoCampo;
using platform::xml::XmlNode;
using rps::Digitos;

namespace {

// Joins the schema folder and a file name. The result serves as an XML namespace, so it must match
// the service's own text exactly.
QString schema(const char* arquivo)
{
    return QString::fromLatin1(TZUDaNFSeProviderISSNet::kPastaSchemas) + QString::fromLatin1(arquivo);
}

// The operations keep the service's mixed spellings.
constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::Recepcionar, "RecepcionarLoteRps", "/RecepcionarLoteRps", {"RecepcionarLoteRpsResult", "EnviarLoteRpsResposta"}},
    {O::ConsultarLote, "ConsultarLoteRps", "/ConsultarLoteRps", {"ConsultarLoteRpsResult", "ConsultarLoteRpsResposta"}},
    {O::ConsultarSituacao, "ConsultaSituacaoLoteRPS", "/ConsultaSituacaoLoteRPS",
     {"ConsultaSituacaoLoteRPSResult", "ConsultarSituacaoLoteRpsResposta"}},
    {O::ConsultarNFSePorRps, "ConsultarNFSePorRPS", "/ConsultarNFSePorRPS",
     {"ConsultarNFSePorRPSResult", "ConsultarNfseRpsResposta"}},
    {O::ConsultarNFSe, "ConsultarNfse", "/ConsultarNfse", {"ConsultarNfseResult", "ConsultarNfseResposta"}},
    {O::Cancelar, "CancelarNfse", "/CancelarNfse", {"CancelarNfseResult", "CancelarNfseResposta"}},
};

// The message with its XML declaration, escaped in "xml" of the operation's element; the reply's result is its
// own document, parsed.
class TZUDaNFSeXWebserviceISSNet : public TZUDaNFSeXWebserviceTabela<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceISSNet(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceTabela(kOperacoes, o, m, url, metodo)
    {
        // Each operation has a result element with its own name, so the names are collected from
        // the first step of each reply path. A row added to the table is covered without a change
        // here.
        for (const LinhaOperacaoWS& l : kOperacoes)
            DocumentoInterno << QString::fromLatin1(l.resposta[0]);
    }

protected:
    // The header argument is ignored, since "xml" is the only child of the operation's element.
    // The declaration on that element has no prefix, so it makes the service's namespace the
    // default.
    QString Corpo(const LinhaOperacaoWS& l, const QString&, const QString& AMSG) override
    {
        return soap::Montar(E::Grupo(QString::fromLatin1(l.elemento),
                                     {E::Com(QStringLiteral("xml"),
                                             QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + AMSG)},
                                     {Declaracao({}, QString::fromLatin1(TZUDaNFSeProviderISSNet::kServico))}));
    }
    QString Acao(const LinhaOperacaoWS& l) override
    {
        // The actions in the table begin with a slash, so the two parts join without a separator.
        return QString::fromLatin1(TZUDaNFSeProviderISSNet::kServico) + QString::fromLatin1(l.acao);
    }
};

class TNFSeW_ISSNet : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
    void Configuracao() override
    {
        TNFSeW_ABRASFv1::Configuracao();
        // Both switches come from the provider's parameters and work by negation: when they are
        // absent, the service item loses its formatting and leading zero, and DivAliq100 stays on.
        FormatoItemListaServico = TemParametro(FpAOwner, "NaoFormatarItemServico")
                                      ? TFormatoItemListaServico::filsNaoSeAplica
                                      : TFormatoItemListaServico::filsSemFormatacaoSemZeroEsquerda;
        DivAliq100 = !TemParametro(FpAOwner, "NaoDividir100");
        // An occurrence of 1 makes these taxes and the rate required elements, instead of optional
        // ones.
        NrOcorrValorPis = NrOcorrValorCofins = NrOcorrValorInss = NrOcorrValorIr = NrOcorrValorCsll = 1;
        NrOcorrValorIss = NrOcorrAliquota = 1;
        // Must agree with PrefixoTS in the provider's Configuracao and with the "tc" namespace
        // declared on the messages.
        setPrefixoPadrao(QStringLiteral("tc"));
    }

    // The document comes first, in the group that GerarCPFCNPJ builds; the municipal registration
    // follows as an optional element, with a minimum occurrence of 0.
    XmlNode GerarPrestador() override
    {
        XmlNode r = CreateElement(QStringLiteral("Prestador"));
        r.appendChild(GerarCPFCNPJ(FNFSe.Prestador.IdentificacaoPrestador.CpfCnpj));
        Anexar(r, AddNode(T::tcStr, QStringLiteral("#35"), QStringLiteral("InscricaoMunicipal"), 1, 15, 0,
                          FNFSe.Prestador.IdentificacaoPrestador.InscricaoMunicipal, QStringLiteral("Inscrição Municipal")));
        return r;
    }
    XmlNode GerarCodigoMunicipioServico() override
    {
        return AddNode(T::tcStr, QStringLiteral("#33"), QStringLiteral("MunicipioPrestacaoServico"), 1, 7, 1,
                       Digitos(FNFSe.Servico.CodigoMunicipio), QStringLiteral("Código IBGE do município"));
    }
    // City and state only: no country, not even for a taker abroad.
    QList<XmlNode> GerarCodigoMunicipioUF() override
    {
        const TEndereco& e = FNFSe.Tomador.Endereco;
        QList<XmlNode> l;
        const XmlNode cidade = AddNode(T::tcStr, QStringLiteral("#43"), QStringLiteral("Cidade"), 7, 7, 0,
                                       Digitos(e.CodigoMunicipio), QStringLiteral("Código IBGE do município"));
        const XmlNode estado = AddNode(T::tcStr, QStringLiteral("#44"), QStringLiteral("Estado"), 2, 2, 0, e.UF,
                                       QStringLiteral("Sigla da UF"));
        // Both fields are optional and AddNode can return a null node, so only real nodes enter
        // the list. City always precedes state.
        for (const XmlNode& n : {cidade, estado})
            if (n)
                l << n;
        return l;
    }
};

class TNFSeR_ISSNet : public TNFSeR_ABRASFv1 {
public:
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};

} // namespace

// The inherited settings are loaded first and then narrowed to this service.
void TZUDaNFSeProviderISSNet::Configuracao()
{
    TZUDaNFSeProviderABRASFv1::Configuracao();
    FConfigGeral.Identificador.clear();
    TConfigMsgDados& m = FConfigMsgDados;
    m.PrefixoTS = QStringLiteral("tc");
    m.XmlRps.xmlns = schema("tipos_complexos.xsd");
    // Each row joins a message, its XSD and the schema setting that goes with it, using pointers
    // to members. Keeping the three in one row stops a message from being given one file's
    // namespace and another file's schema.
    const struct {
        TDocElement TConfigMsgDados::*mensagem;
        const char* arquivo;
        QString TConfigSchemas::*schema;
    } mensagens[] = {
        {&TConfigMsgDados::LoteRps, "servico_enviar_lote_rps_envio.xsd", &TConfigSchemas::Recepcionar},
        {&TConfigMsgDados::ConsultarSituacao, "servico_consultar_situacao_lote_rps_envio.xsd", &TConfigSchemas::ConsultarSituacao},
        {&TConfigMsgDados::ConsultarLote, "servico_consultar_lote_rps_envio.xsd", &TConfigSchemas::ConsultarLote},
        {&TConfigMsgDados::ConsultarNFSeRps, "servico_consultar_nfse_rps_envio.xsd", &TConfigSchemas::ConsultarNFSeRps},
        {&TConfigMsgDados::ConsultarNFSe, "servico_consultar_nfse_envio.xsd", &TConfigSchemas::ConsultarNFSe},
        {&TConfigMsgDados::CancelarNFSe, "servico_cancelar_nfse_envio.xsd", &TConfigSchemas::CancelarNFSe},
        {&TConfigMsgDados::ConsultarLinkNFSe, "servico_consultar_url_visualizacao_nfse_serie_envio.xsd",
         &TConfigSchemas::ConsultarLinkNFSe},
    };
    // Comes before the loop, so that the file names set message by message have the last word.
    SetSchema(QStringLiteral("***"));
    for (const auto& k : mensagens) {
        (m.*k.mensagem).xmlns = schema(k.arquivo);
        // The same file name is used in two forms: the namespace gets it with the folder in front,
        // the schema setting gets it bare. The batch, for example, ends with
        // "servico_enviar_lote_rps_envio.xsd" alone in Recepcionar.
        FConfigSchemas.*k.schema = QString::fromLatin1(k.arquivo);
    }
    // Signing is switched on here for the batch and the cancellation only.
    FConfigAssinar.LoteRps = FConfigAssinar.CancelarNFSe = true;
}

// Supplies the factories for the writer and reader defined above.
KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderISSNet, TNFSeW_ISSNet, TNFSeR_ISSNet)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderISSNet::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceISSNet>(*this, AMetodo);
}

// The issuer's CNPJ in a CpfCnpj group, written so before anything is signed.
QString TZUDaNFSeProviderISSNet::DocumentoEmitente(const QString& p2) const
{
    // The qualified name calls the inherited method, whose result is wrapped; without it the call
    // would return to this override without end.
    return el(p2 + QStringLiteral("CpfCnpj"), TZUDaNFSeProviderABRASFv1::DocumentoEmitente(p2));
}

// Pedido without prefix under "p1:CancelarNfseEnvio", which declares the three namespaces; made whole before it
// is signed, so its signature holds as it travels.
void TZUDaNFSeProviderISSNet::GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& Response, TNFSeParamsResponse& Params)
{
    const QString& p2 = Params.Prefixo2;
    // Calls the inherited DocumentoEmitente on purpose, so the issuer's document stands here
    // without the CpfCnpj group that the override adds. The pieces are joined as plain text, which
    // is why the note number and the city code pass through esc first.
    const QString nota = el(p2 + QStringLiteral("Numero"), esc(Response.InfCancelamento.NumeroNFSe))
                         + TZUDaNFSeProviderABRASFv1::DocumentoEmitente(p2)
                         + GetInscMunic(Componente().Configuracoes().Geral().Emitente.InscMun, p2)
                         + el(p2 + QStringLiteral("CodigoMunicipio"), esc(FConfigGeral.CodIBGE));
    // Works on a copy, so the caller's Params keep their namespace and prefix. Prefixo2 is left in
    // place, because the fields inside the request still need it.
    TNFSeParamsResponse p = Params;
    p.NameSpace.clear();
    p.Prefixo.clear();
    const QString pedido = PedidoCancelamento(Response, p, {}, nota);
    const QString conteudo = soap::ConteudoForaDoNamespace(pedido);
    // The root declares the prefixes for everything below it. The request is inserted as Marcacao,
    // so it stays a tree of elements that can be signed; as escaped text it would be a mere
    // string.
    Response.ArquivoEnvio = soap::Montar(E::Grupo(QStringLiteral("p1:CancelarNfseEnvio"), {E::Com({}, conteudo, soap::Forma::Marcacao)},
                                                  {Declaracao(QStringLiteral("ts"), schema("tipos_simples.xsd")),
                                                   Declaracao(QStringLiteral("tc"), schema("tipos_complexos.xsd")),
                                                   Declaracao(QStringLiteral("p1"), schema("servico_cancelar_nfse_envio.xsd"))}));
}

} // namespace kiv::fiscal::nfse
