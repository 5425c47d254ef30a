/*
 * Turns NFS-e operations into signed ABRASF version 1 messages and SOAP calls. The provider's
 * Configuracao runs the inherited setup first, then lays its own signing flags, namespaces, header
 * and schema names over it. The two query builders fill Response.ArquivoEnvio, both opening with
 * the issuer block that Prestador returns as ready markup. The web service client works from the
 * kOperacoes row of the operation, which supplies the body element, the action and the way the
 * payload is wrapped. The writer's type prefix has to agree with the one in the provider's message
 * settings.
 */
#include "fiscal/nfse/providers/isssjp/TZUDaNFSeProviderISSSJP.h"

#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv1.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv1.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebserviceTabela.h"

namespace kiv::fiscal::nfse {

using namespace abrasf;
using E = soap::Elemento;
using F = soap::Forma;
using O = OperacaoWS;

namespace {

// A row holds the operation, the request element, the SOAP action, the reply element names and the
// payload form. The element carries the "nfse:" prefix and the action does not: cancelling uses
// "nfse:nfse_CancelarNfseV3" and "CancelarNfseV3". The reply names cannot be derived from the
// operation, since RecepcionarLoteRpsV3 answers with "EnviarLoteRpsResposta".
constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::Recepcionar, "nfse:nfse_RecepcionarLoteRpsV3", "RecepcionarLoteRpsV3", {"return", "EnviarLoteRpsResposta"}, F::CData},
    {O::ConsultarLote, "nfse:nfse_ConsultarLoteRpsV3", "ConsultarLoteRpsV3", {"return", "ConsultarLoteRpsResposta"}, F::Texto},
    {O::ConsultarSituacao, "nfse:nfse_ConsultarSituacaoLoteRpsV3", "ConsultarSituacaoLoteRpsV3",
     {"return", "ConsultarSituacaoLoteRpsResposta"}, F::Texto},
    {O::ConsultarNFSePorRps, "nfse:nfse_ConsultarNfsePorRpsV3", "ConsultarNfsePorRpsV3", {"return", "ConsultarNfseRpsResposta"},
     F::Texto},
    {O::ConsultarNFSe, "nfse:nfse_ConsultarNfseV3", "ConsultarNfseV3", {"return", "ConsultarNfseResposta"}, F::CData},
    {O::Cancelar, "nfse:nfse_CancelarNfseV3", "CancelarNfseV3", {"return", "CancelarNfseResposta"}, F::Texto},
};

// The path must bring its own leading slash, because kRaiz ends without one and nothing is
// inserted between them.
QString raiz(const char* caminho) { return QString::fromLatin1(TZUDaNFSeProviderISSSJP::kRaiz) + QLatin1String(caminho); }

} // namespace

class TZUDaNFSeXWebserviceISSSJP : public TZUDaNFSeXWebserviceTabela<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceISSSJP(TZUDaNFSeX* AOwner, TMetodo AMetodo, const QString& AURL, const QString& AMethod)
        : TZUDaNFSeXWebserviceTabela(kOperacoes, AOwner, AMetodo, AURL, AMethod)
    {
        DocumentoInterno = {QStringLiteral("return")};
    }

protected:
    // The row's form is handed on with both arguments, so changing how an operation wraps its
    // payload is an edit to kOperacoes, not to this method.
    QString Corpo(const LinhaOperacaoWS& l, const QString& ACabecalho, const QString& AMSG) override
    {
        return CorpoCabecalhoDados(QString::fromLatin1(l.elemento), QStringLiteral("arg0"), ACabecalho, QStringLiteral("arg1"),
                                   AMSG, l.forma);
    }
    QString Acao(const LinhaOperacaoWS& l) override { return QString::fromLatin1(l.acao); }
    // Binds the "nfse" prefix used by the elements in kOperacoes; without this declaration those
    // names would be unbound and the request would not be well-formed for a namespace-aware
    // parser.
    QStringList Namespaces(const LinhaOperacaoWS&) override
    {
        return {DeclaracaoNamespace(QStringLiteral("nfse"),
                                    NamespaceDoServico(*Componente().Provider(), QString::fromLatin1(TZUDaNFSeProviderISSSJP::kRaiz)))};
    }
};

class TNFSeW_ISSSJP : public TNFSeW_ABRASFv1 {
public:
    using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
    // The inherited setup runs first so that it cannot overwrite the two values set after it. The
    // prefix must stay equal to PrefixoTS in the provider's Configuracao, where the matching types
    // namespace is assigned.
    void Configuracao() override
    {
        TNFSeW_ABRASFv1::Configuracao();
        DivAliq100 = true;
        setPrefixoPadrao(QStringLiteral("tipos"));
    }
};

// Adds nothing to the version 1 reader; it gives CriarLeitorXml a type of its own where
// differences in the replies can be handled.
class TNFSeR_ISSSJP : public TNFSeR_ABRASFv1 {
public:
    using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
};

void TZUDaNFSeProviderISSSJP::Configuracao()
{
    TZUDaNFSeProviderABRASFv1::Configuracao();
    TConfigAssinar& a = FConfigAssinar;
    // Cancellation and the single RPS are not in this chain, so they keep whatever the inherited
    // setup chose.
    a.LoteRps = a.ConsultarSituacao = a.ConsultarLote = a.ConsultarNFSeRps = a.ConsultarNFSe = a.ConsultarNFSePorFaixa = true;
    TConfigMsgDados& m = FConfigMsgDados;
    m.PrefixoTS = QStringLiteral("tipos");
    m.XmlRps.xmlns = raiz("/tipos_v03.xsd");
    m.LoteRps.xmlns = raiz("/servico_enviar_lote_rps_envio_v03.xsd");
    m.ConsultarSituacao.xmlns = raiz("/servico_consultar_situacao_lote_rps_envio_v03.xsd");
    m.ConsultarLote.xmlns = raiz("/servico_consultar_lote_rps_envio_v03.xsd");
    m.ConsultarNFSeRps.xmlns = raiz("/servico_consultar_nfse_rps_envio_v03.xsd");
    m.ConsultarNFSe.xmlns = m.ConsultarNFSePorFaixa.xmlns = raiz("/servico_consultar_nfse_envio_v03.xsd");
    m.CancelarNFSe.xmlns = raiz("/servico_cancelar_nfse_envio_v03.xsd");
    // The header declares "ns2" on its own root element, so the fragment stays complete when it
    // travels as a separate argument. The version appears twice, as the "versao" attribute and as
    // the versaoDados element, and both read 3.
    m.DadosCabecalho = soap::Montar(E::Grupo(QStringLiteral("ns2:cabecalho"), {E::Com(QStringLiteral("versaoDados"), QStringLiteral("3"))},
                                             {{QStringLiteral("versao"), QStringLiteral("3")},
                                              {QStringLiteral("xmlns:ns2"), raiz("/cabecalho_v03.xsd")}}));
    SetSchema(QStringLiteral("***"));
    // These file names repeat the last part of the namespaces assigned above, so a move to another
    // schema version has to change both lists.
    TConfigSchemas& s = FConfigSchemas;
    s.Recepcionar = QStringLiteral("servico_enviar_lote_rps_envio_v03.xsd");
    s.ConsultarSituacao = QStringLiteral("servico_consultar_situacao_lote_rps_envio_v03.xsd");
    s.ConsultarLote = QStringLiteral("servico_consultar_lote_rps_envio_v03.xsd");
    s.ConsultarNFSeRps = QStringLiteral("servico_consultar_nfse_rps_envio_v03.xsd");
    s.ConsultarNFSe = QStringLiteral("servico_consultar_nfse_envio_v03.xsd");
    s.CancelarNFSe = QStringLiteral("servico_cancelar_nfse_envio_v03.xsd");
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderISSSJP::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeW_ISSSJP>(ANFSe, *this);
}

std::unique_ptr<TNFSeRClass> TZUDaNFSeProviderISSSJP::CriarLeitorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeR_ISSSJP>(ANFSe, *this);
}

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderISSSJP::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceISSSJP>(*this, AMetodo);
}

// The group takes Prefixo and its children take Prefixo2, so the two levels may belong to
// different namespaces. An empty municipal registration leaves its element out instead of sending
// it blank. The result is finished markup, and callers must insert it as such.
QString TZUDaNFSeProviderISSSJP::Prestador(const TNFSeParamsResponse& Params) const
{
    const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
    QList<E> filhos = {E::Com(Params.Prefixo2 + QStringLiteral("Cnpj"), soDigitos(e.CNPJ))};
    if (!e.InscMun.isEmpty())
        filhos << E::Com(Params.Prefixo2 + QStringLiteral("InscricaoMunicipal"), e.InscMun);
    return soap::Montar(E::Grupo(Params.Prefixo + QStringLiteral("Prestador"), filhos));
}

void TZUDaNFSeProviderISSSJP::GerarMsgDadosConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response,
                                                           TNFSeParamsResponse& Params)
{
    // IdAttr is raw attribute text, so the batch number is escaped while it is written; number 12
    // gives Id="12" with a space on either side. The root element's Id below comes from the same
    // number, which keeps the two in step.
    Params.IdAttr = QStringLiteral(" Id=\"%1\" ").arg(Response.NumeroLote.toHtmlEscaped());
    QList<std::pair<QString, QString>> atributos = {{QStringLiteral("Id"), Response.NumeroLote}};
    atributos << Declaracoes(Params.NameSpace);
    // The nameless element with the Marcacao form places the issuer block directly under the root,
    // unescaped; as plain text its tags would turn into character data.
    Response.ArquivoEnvio = soap::Montar(E::Grupo(QStringLiteral("ConsultarLoteRpsEnvio"),
                                                  {E::Com({}, Prestador(Params), soap::Forma::Marcacao),
                                                   E::Com(Params.Prefixo + QStringLiteral("Protocolo"), Response.Protocolo)},
                                                  atributos));
}

// The Id here is the issuer's CNPJ, passed through soDigitos just as Prestador does, so the
// attribute and the Cnpj element agree. Params.Xml must already hold the query's filters as
// markup, because it is appended unescaped after the issuer block.
void TZUDaNFSeProviderISSSJP::GerarMsgDadosConsultaNFSe(TNFSeConsultaNFSeResponse& Response, TNFSeParamsResponse& Params)
{
    const QString cnpj = soDigitos(Componente().Configuracoes().Geral().Emitente.CNPJ);
    Params.IdAttr = QStringLiteral(" Id=\"%1\" ").arg(cnpj);
    QList<std::pair<QString, QString>> atributos = {{QStringLiteral("Id"), cnpj}};
    atributos << Declaracoes(Params.NameSpace);
    Response.ArquivoEnvio = soap::Montar(E::Grupo(Params.TagEnvio, {E::Com({}, Prestador(Params) + Params.Xml, soap::Forma::Marcacao)},
                                                  atributos));
}

} // namespace kiv::fiscal::nfse
