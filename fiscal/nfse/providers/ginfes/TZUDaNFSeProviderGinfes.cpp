/*
 * Sets up the ABRASF version 1 provider for the Ginfes service and replaces the steps where that
 * service differs. Configuracao fills the prefixes, namespaces, signature flags and schema names
 * kept in the provider's shared configuration, and the web service client wraps header and message
 * as text in one operation element whose namespace depends on the environment. Cancellation takes
 * a path of its own: the shared prefixes are emptied while the base prepares it, the message is
 * built here in a fixed layout, and the signature is placed by element names without prefix.
 */
#include "fiscal/nfse/providers/ginfes/TZUDaNFSeProviderGinfes.h"

#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/ginfes/TNFSeGinfes.h"
#include "fiscal/nfse/providers/issfortaleza/TZUDaNFSeProviderISSFortaleza.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebserviceTabela.h"

namespace kiv::fiscal::nfse {

using namespace abrasf;
using E = soap::Elemento;
using O = OperacaoWS;

namespace {

// The service's namespaces, when the municipality's table gives none.
constexpr const char* kServicoProducao = "http://producao.ginfes.com.br";
constexpr const char* kServicoHomologacao = "http://homologacao.ginfes.com.br";

// The "ns1:" prefix is part of each element name, so the client must declare exactly that prefix
// for every row. The names in braces are those of the reply elements.
constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::Recepcionar, "ns1:RecepcionarLoteRpsV3", "", {"return", "EnviarLoteRpsResposta"}},
    {O::ConsultarLote, "ns1:ConsultarLoteRpsV3", "", {"return", "ConsultarLoteRpsResposta"}},
    {O::ConsultarSituacao, "ns1:ConsultarSituacaoLoteRpsV3", "", {"return", "ConsultarSituacaoLoteRpsResposta"}},
    // The service answers this one under the name of the NFS-e query's reply too: what "return" holds is read.
    {O::ConsultarNFSePorRps, "ns1:ConsultarNfsePorRpsV3", "", {"return"}},
    {O::ConsultarNFSe, "ns1:ConsultarNfseV3", "", {"return", "ConsultarNfseResposta"}},
    {O::Cancelar, "ns1:CancelarNfseV3", "", {"return", "CancelarNfseResposta"}},
};

// The path must bring its own leading slash, since nothing is put between it and the root.
QString raiz(const char* caminho) { return QString::fromLatin1(TZUDaNFSeProviderISSFortaleza::kRaizGinfes) + QLatin1String(caminho); }

// Writing needs one code per value; the reading table is wider.
const detail::Linha<TnfseSimNao> kSimNaoEscrita[] = {{TnfseSimNao::snSim, "1"}, {TnfseSimNao::snNao, "2"}};
// An empty text and "0" read as no, besides the "2" that is written.
const detail::Linha<TnfseSimNao> kSimNaoLeitura[] = {
    {TnfseSimNao::snSim, "1"}, {TnfseSimNao::snNao, "2"}, {TnfseSimNao::snNao, ""}, {TnfseSimNao::snNao, "0"}};
// Only the yes has a row; the text for no is given apart, in Configuracao.
const detail::Linha<TnfseSimNao> kSimNaoDescricoes[] = {{TnfseSimNao::snSim, {}, "Sim"}};

} // namespace

class TZUDaNFSeXWebserviceGinfes : public TZUDaNFSeXWebserviceTabela<TZUDaNFSeXWebserviceSoap11> {
public:
    // The table of operations is fixed here, so the caller gives only the method, the address and
    // the operation's name.
    TZUDaNFSeXWebserviceGinfes(TZUDaNFSeX* AOwner, TMetodo AMetodo, const QString& AURL, const QString& AMethod)
        : TZUDaNFSeXWebserviceTabela(kOperacoes, AOwner, AMetodo, AURL, AMethod)
    {
        DocumentoInterno = {QStringLiteral("return")};
        // False only for the query by RPS, whose row names "return" alone and no reply element
        // inside it.
        FUseOuterXml = AMetodo != TMetodo::tmConsultarNFSePorRps;
    }

protected:
    // The header goes in "arg0" and the message in "arg1", both as text and not as child elements.
    QString Corpo(const LinhaOperacaoWS& l, const QString& ACabecalho, const QString& AMSG) override
    {
        QList<std::pair<QString, QString>> ns;
        // The ns1 declaration travels with the body for every operation but the cancellation,
        // which gets it from Namespaces. The two conditions must stay opposites, so that each
        // request declares the prefix once.
        if (l.operacao != O::Cancelar)
            ns.append({QStringLiteral("xmlns:ns1"), servico()});
        return CorpoCabecalhoDados(QString::fromLatin1(l.elemento), QStringLiteral("arg0"), ACabecalho,
                                   QStringLiteral("arg1"), AMSG, soap::Forma::Texto, ns);
    }
    // The action is empty for every operation, whatever its row holds.
    QString Acao(const LinhaOperacaoWS&) override { return {}; }
    QStringList Namespaces(const LinhaOperacaoWS& l) override
    {
        if (l.operacao == O::Cancelar)
            return {DeclaracaoNamespace(QStringLiteral("ns1"), servico())};
        return {};
    }

private:
    // The environment is read at each call. Homologation picks its own fallback and any other
    // value the production one; the fallback counts only when the municipality's table has no
    // namespace.
    QString servico()
    {
        IZUDaNFSeXProvider& p = *Componente().Provider();
        const bool homologacao = p.ConfigGeral().Ambiente == TZUDaTipoAmbiente::taHomologacao;
        return NamespaceDoServico(p, QString::fromLatin1(homologacao ? kServicoHomologacao : kServicoProducao));
    }
};

void TZUDaNFSeProviderGinfes::Configuracao()
{
    // The base goes first, so that the values set below replace its own.
    TZUDaNFSeProviderABRASFv1::Configuracao();
    // The value is two characters, a backslash and an "n", and not a real line break.
    FConfigGeral.QuebradeLinha = QStringLiteral("\\n");
    TConfigMsgDados& m = FConfigMsgDados;
    m.Prefixo = QStringLiteral("ns3");
    m.PrefixoTS = QStringLiteral("ns4");
    // The range query shares the plain query's element, and so also its namespace and schema
    // further down.
    m.ConsultarNFSePorFaixa.DocElemento = QStringLiteral("ConsultarNfseEnvio");
    m.DadosCabecalho = soap::Montar(E::Grupo(QStringLiteral("ns2:cabecalho"), {E::Com(QStringLiteral("versaoDados"), QStringLiteral("3"))},
                                             {{QStringLiteral("versao"), QStringLiteral("3")},
                                              {QStringLiteral("xmlns:ns2"), raiz("/cabecalho_v03.xsd")}}));
    m.XmlRps.xmlns = raiz("/tipos_v03.xsd");
    m.LoteRps.xmlns = raiz("/servico_enviar_lote_rps_envio_v03.xsd");
    m.ConsultarSituacao.xmlns = raiz("/servico_consultar_situacao_lote_rps_envio_v03.xsd");
    m.ConsultarLote.xmlns = raiz("/servico_consultar_lote_rps_envio_v03.xsd");
    m.ConsultarNFSeRps.xmlns = raiz("/servico_consultar_nfse_rps_envio_v03.xsd");
    m.ConsultarNFSe.xmlns = m.ConsultarNFSePorFaixa.xmlns = raiz("/servico_consultar_nfse_envio_v03.xsd");
    m.CancelarNFSe.xmlns = raiz("/servico_cancelar_nfse_envio_v03.xsd");
    TConfigAssinar& a = FConfigAssinar;
    // The single RPS has no flag here, so it keeps the setting the base gave it.
    a.LoteRps = a.ConsultarSituacao = a.ConsultarLote = a.ConsultarNFSeRps = a.ConsultarNFSe = true;
    a.ConsultarNFSePorFaixa = a.CancelarNFSe = true;
    SetSchema(QStringLiteral("***"));
    TConfigSchemas& s = FConfigSchemas;
    // The names are assigned after SetSchema, so that they stand whatever that call put in the
    // same fields.
    s.Recepcionar = QStringLiteral("servico_enviar_lote_rps_envio_v03.xsd");
    s.ConsultarSituacao = QStringLiteral("servico_consultar_situacao_lote_rps_envio_v03.xsd");
    s.ConsultarLote = QStringLiteral("servico_consultar_lote_rps_envio_v03.xsd");
    s.ConsultarNFSeRps = QStringLiteral("servico_consultar_nfse_rps_envio_v03.xsd");
    s.ConsultarNFSe = s.ConsultarNFSePorFaixa = QStringLiteral("servico_consultar_nfse_envio_v03.xsd");
    s.CancelarNFSe = QStringLiteral("servico_cancelar_nfse_envio_v03.xsd");
    // The towns' schemas are named: a request is checked against its own when the folder holds it.
    s.Validar = false;
    s.ValidarSeHouver = true;
    FCodigos.SimNao = {kSimNaoEscrita, kSimNaoLeitura, kSimNaoDescricoes, "Não"};
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderGinfes::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeW_Ginfes>(ANFSe, *this);
}

std::unique_ptr<TNFSeRClass> TZUDaNFSeProviderGinfes::CriarLeitorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeR_Ginfes>(ANFSe, *this);
}

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderGinfes::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceGinfes>(*this, AMetodo);
}

// The cancellation built below has no identifier attribute, so there is none to generate.
QString TZUDaNFSeProviderGinfes::GerarIdCancelamento(const QString&, const QString&, const QString&) { return {}; }

void TZUDaNFSeProviderGinfes::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    // The cancellation's layout carries no prefix.
    FConfigMsgDados.Prefixo.clear();
    // The configuration is shared by all messages, so the prefixes are put back after the base's
    // call; the values must match those set in Configuracao.
    FConfigMsgDados.PrefixoTS.clear();
    TZUDaNFSeProviderABRASFv1::PrepararCancelaNFSe(Response);
    FConfigMsgDados.Prefixo = QStringLiteral("ns3");
    FConfigMsgDados.PrefixoTS = QStringLiteral("ns4");
}

void TZUDaNFSeProviderGinfes::GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& Response, TNFSeParamsResponse& Params)
{
    const TInfCancelamento& c = Response.InfCancelamento;
    const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
    QList<E> ident = {E::Com(QStringLiteral("Numero"), c.NumeroNFSe), E::Com(QStringLiteral("Cnpj"), soDigitos(e.CNPJ))};
    // Without a municipal registration the element is left out and not written empty.
    if (!e.InscMun.isEmpty())
        ident << E::Com(QStringLiteral("InscricaoMunicipal"), e.InscMun);
    ident << E::Com(QStringLiteral("CodigoMunicipio"), FConfigGeral.CodIBGE);
    bool ok = false;
    // The code is padded to four digits: "2" gives "0002". A text that is not a number, or an
    // empty one, counts as 1 and gives "0001".
    const int codigo = c.CodCancelamento.trimmed().toInt(&ok);
    QList<E> inf = {E::Grupo(QStringLiteral("IdentificacaoNfse"), ident),
                    E::Com(QStringLiteral("CodigoCancelamento"), QStringLiteral("%1").arg(ok ? codigo : 1, 4, 10, QLatin1Char('0')))};
    // Params.Motivo only decides whether the element is written; its text comes from the request's
    // own data.
    if (!Params.Motivo.isEmpty())
        inf << E::Com(QStringLiteral("MotivoCancelamento"), c.MotCancelamento.trimmed());
    // Three namespaces are nested: the message in the service's, "Pedido" in none through an empty
    // xmlns, and its content in the types'. Without the empty declaration "Pedido" would inherit
    // the message's namespace.
    const E pedido = E::Grupo(QStringLiteral("Pedido"),
                              {E::Grupo(QStringLiteral("InfPedidoCancelamento"), inf,
                                        {{QStringLiteral("xmlns"), raiz("/tipos_v03.xsd")}})},
                              {{QStringLiteral("xmlns"), QString()}});
    Response.ArquivoEnvio = soap::Montar(E::Grupo(QStringLiteral("CancelarNfseEnvio"), {pedido},
                                                  {{QStringLiteral("xmlns"), raiz("/servico_cancelar_nfse_envio_v03.xsd")},
                                                   {QStringLiteral("xmlns:xsd"), QStringLiteral("http://www.w3.org/2001/XMLSchema")},
                                                   {QStringLiteral("xmlns:xsi"),
                                                    QStringLiteral("http://www.w3.org/2001/XMLSchema-instance")}}));
}

void TZUDaNFSeProviderGinfes::AssinarCancelaNFSe(TNFSeCancelaNFSeResponse& Response)
{
    // The request's "Pedido" carries no prefix: the signature goes on that element as the request has it.
    const TDocElement& e = FConfigMsgDados.CancelarNFSe;
    AssinarMensagem(Response, FConfigAssinar.CancelarNFSe, e, e.DocElemento, e.InfElemento);
}

} // namespace kiv::fiscal::nfse
