/*
 * Builds SpeedGov's request messages and sends them through a table-driven SOAP 1.1 client.
 * Configuracao runs the version 1 setup and then replaces the namespaces, schemas, header and
 * signing choices. The GerarMsgDados methods take their prefixes and declarations from
 * TNFSeParamsResponse and leave the finished XML in Response.ArquivoEnvio, with the emission left
 * to the base method. The query by number or period is the exception: its Preparar step makes its
 * own parameters and calls the generator itself. The client then wraps header and message in the
 * operation that its table gives.
 */
#include "fiscal/nfse/providers/speedgov/TZUDaNFSeProviderSpeedGov.h"

#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/speedgov/TNFSeSpeedGov.h"
#include "fiscal/nfse/webservice/TZUDaNFSeXWebserviceTabela.h"

namespace kiv::fiscal::nfse {

using namespace abrasf;
using O = OperacaoWS;

namespace {

// Derives a row's request element and reply path from one name: "ConsultarNfse" gives
// "nfse:ConsultarNfse" and the path "return", "ConsultarNfseResposta".
#define KIV_SPEEDGOV_OPERACAO(op, nome) {O::op, "nfse:" nome, "", {"return", nome "Resposta"}}
// ConsultarNFSePorRps is written out because its reply is "ConsultarNfseRpsResposta", without the
// "Por"; the macro would look for "ConsultarNfsePorRpsResposta".
constexpr LinhaOperacaoWS kOperacoes[] = {
    KIV_SPEEDGOV_OPERACAO(Recepcionar, "RecepcionarLoteRps"),
    KIV_SPEEDGOV_OPERACAO(ConsultarLote, "ConsultarLoteRps"),
    KIV_SPEEDGOV_OPERACAO(ConsultarSituacao, "ConsultarSituacaoLoteRps"),
    {O::ConsultarNFSePorRps, "nfse:ConsultarNfsePorRps", "", {"return", "ConsultarNfseRpsResposta"}},
    KIV_SPEEDGOV_OPERACAO(ConsultarNFSe, "ConsultarNfse"),
    KIV_SPEEDGOV_OPERACAO(Cancelar, "CancelarNfse"),
};
#undef KIV_SPEEDGOV_OPERACAO


// The inner groups are in no namespace.
const QString kSemNamespace = QStringLiteral(" xmlns=\"\"");

// A namespace is kBase, a slash and the schema's file name, so the file names passed here are part
// of the protocol and not just local paths.
QString ns(const char* arquivo) { return QString::fromLatin1(TZUDaNFSeProviderSpeedGov::kBase) + QLatin1Char('/') + QLatin1String(arquivo); }

// Declares the "tipos" prefix; the two batch queries and the query by number or period append it
// to their root's own declaration.
QString tipos() { return declaracao(QStringLiteral("tipos"), ns("tipos_v1.xsd")); }

// `<tag atributos>conteudo</tag>`.
QString com(const QString& tag, const QString& atributos, const QString& conteudo)
{
    // The attributes follow the tag name directly, so a non-empty value must bring its own leading
    // space, as kSemNamespace does. The content goes in as it is: callers escape plain text first,
    // since nested XML passes through here too.
    return QLatin1Char('<') + tag + atributos + QLatin1Char('>') + conteudo + QStringLiteral("</") + tag + QLatin1Char('>');
}

} // namespace

class TZUDaNFSeXWebserviceSpeedGov : public TZUDaNFSeXWebserviceTabela<TZUDaNFSeXWebserviceSoap11> {
public:
    // The operation table goes to the base class, which hands the matching row to the overrides
    // below.
    TZUDaNFSeXWebserviceSpeedGov(TZUDaNFSeX* AOwner, TMetodo AMetodo, const QString& AURL, const QString& AMethod)
        : TZUDaNFSeXWebserviceTabela(kOperacoes, AOwner, AMetodo, AURL, AMethod)
    {
        DocumentoInterno = {QStringLiteral("return")};
    }

protected:
    QString Corpo(const LinhaOperacaoWS& l, const QString& ACabecalho, const QString& AMSG) override
    {
        // Both parts travel as CDATA, so their markup is text to the SOAP envelope and needs no
        // escaping there.
        return CorpoCabecalhoDados(QString::fromLatin1(l.elemento), QStringLiteral("header"), ACabecalho,
                                   QStringLiteral("parameters"), AMSG, soap::Forma::CData);
    }
    QString Acao(const LinhaOperacaoWS&) override { return {}; }
    QStringList Namespaces(const LinhaOperacaoWS&) override
    {
        // The table's elements are written with the "nfse:" prefix, so the envelope has to bind
        // it; without this declaration their names would not resolve.
        return {DeclaracaoNamespace(QStringLiteral("nfse"), QString::fromLatin1(TZUDaNFSeProviderABRASFv1::kNamespace))};
    }
};

void TZUDaNFSeProviderSpeedGov::Configuracao()
{
    // The version 1 settings come first, so that the assignments below override them and whatever
    // is not named here is inherited.
    TZUDaNFSeProviderABRASFv1::Configuracao();
    FConfigGeral.UseCertificateHTTP = false;
    TConfigMsgDados& m = FConfigMsgDados;
    m.GerarNSLoteRps = true;
    // Each request has a namespace ending in the same file name as its schema in FConfigSchemas
    // below. Change both together, or validation will meet a root element that the schema does not
    // declare.
    m.LoteRps.xmlns = ns("enviar_lote_rps_envio_v1.xsd");
    m.ConsultarSituacao.xmlns = ns("consultar_situacao_lote_rps_envio_v1.xsd");
    m.ConsultarLote.xmlns = ns("consultar_lote_rps_envio_v1.xsd");
    m.ConsultarNFSeRps.xmlns = ns("consultar_nfse_rps_envio_v1.xsd");
    m.ConsultarNFSe.xmlns = ns("consultar_nfse_envio_v1.xsd");
    m.CancelarNFSe.xmlns = ns("cancelar_nfse_envio_v1.xsd");
    // The header is fixed text made once: a "cabecalho" with versao="1" around a "versaoDados" of
    // 1, which kSemNamespace takes out of the default namespace.
    m.DadosCabecalho = com(QStringLiteral("cabecalho"), declaracao({}, ns("cabecalho_v1.xsd")) + QStringLiteral(" versao=\"1\""),
                           com(QStringLiteral("versaoDados"), kSemNamespace, QStringLiteral("1")));
    FConfigGeral.Particularidades.AtendeReformaTributaria = true;
    SetSchema(QStringLiteral("***"));
    TConfigSchemas& s = FConfigSchemas;
    s.Validar = true;
    s.Recepcionar = QStringLiteral("enviar_lote_rps_envio_v1.xsd");
    s.ConsultarSituacao = QStringLiteral("consultar_situacao_lote_rps_envio_v1.xsd");
    s.ConsultarLote = QStringLiteral("consultar_lote_rps_envio_v1.xsd");
    s.ConsultarNFSeRps = QStringLiteral("consultar_nfse_rps_envio_v1.xsd");
    s.ConsultarNFSe = QStringLiteral("consultar_nfse_envio_v1.xsd");
    s.CancelarNFSe = QStringLiteral("cancelar_nfse_envio_v1.xsd");
    TConfigAssinar& a = FConfigAssinar;
    a.Rps = false;
    // The batch is signed as a whole while the single RPS inside it is not.
    a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = a.SubstituirNFSe = true;
    // One table serves writing and reading, so a regime code read back from an NFS-e means the
    // same as the one sent.
    FCodigos.RegimeEspecialTributacao.escrita = kRegimesDeZeroASeis;
    FCodigos.RegimeEspecialTributacao.leitura = kRegimesDeZeroASeis;
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderSpeedGov, TNFSeW_SpeedGov, TNFSeR_SpeedGov)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderSpeedGov::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceSpeedGov>(*this, AMetodo);
}

void TZUDaNFSeProviderSpeedGov::GerarMsgDadosEmitir(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params)
{
    // The batch element leaves the batch namespace its document declares.
    Params.NameSpace2 = kSemNamespace;
    // NameSpace2 has to be set before this call, because the base method builds the message from
    // Params.
    TZUDaNFSeProviderABRASFv1::GerarMsgDadosEmitir(Response, Params);
}

QString TZUDaNFSeProviderSpeedGov::ConsultaDeLote(const TNFSeParamsResponse& Params, const char* elemento,
                                                  const QString& protocolo) const
{
    const QString& p = Params.Prefixo;
    // Both batch queries differ only in the root name, so "ConsultarLoteRpsEnvio" and
    // "ConsultarSituacaoLoteRpsEnvio" share this body: the issuer first, then the escaped
    // protocol.
    return com(p + QLatin1String(elemento), Params.NameSpace + tipos(),
               com(p + QStringLiteral("Prestador"), kSemNamespace, EmitenteComInscricao(Params.Prefixo2))
                   + com(p + QStringLiteral("Protocolo"), kSemNamespace, esc(protocolo)));
}

void TZUDaNFSeProviderSpeedGov::GerarMsgDadosConsultaSituacao(TNFSeConsultaSituacaoResponse& Response,
                                                              TNFSeParamsResponse& Params)
{
    Response.ArquivoEnvio = ConsultaDeLote(Params, "ConsultarSituacaoLoteRpsEnvio", Response.Protocolo);
}

void TZUDaNFSeProviderSpeedGov::GerarMsgDadosConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response,
                                                             TNFSeParamsResponse& Params)
{
    Response.ArquivoEnvio = ConsultaDeLote(Params, "ConsultarLoteRpsEnvio", Response.Protocolo);
}

void TZUDaNFSeProviderSpeedGov::GerarMsgDadosConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response,
                                                                TNFSeParamsResponse& Params)
{
    const QString& p = Params.Prefixo;
    const QString& p2 = Params.Prefixo2;
    // The RPS is identified by number, series and type, in that order, under the inner prefix
    // Prefixo2; the groups around them take Prefixo.
    const QString id = el(p2 + QStringLiteral("Numero"), esc(Response.NumeroRps)) + el(p2 + QStringLiteral("Serie"), esc(Response.SerieRps))
                       + el(p2 + QStringLiteral("Tipo"), esc(Response.TipoRps));
    Response.ArquivoEnvio = com(p + Params.TagEnvio, Params.NameSpace,
                                com(p + QStringLiteral("IdentificacaoRps"), kSemNamespace, id)
                                    + com(p + QStringLiteral("Prestador"), kSemNamespace, EmitenteComInscricao(p2)));
}

void TZUDaNFSeProviderSpeedGov::PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& Response)
{
    const TInfConsultaNFSe& q = Response.InfConsultaNFSe;
    // Without a usable number or period no message is built and ArquivoEnvio is left untouched.
    if (!ConsultaPorNumeroOuPeriodo(Response))
        return;
    TNFSeParamsResponse params = ParametrosDe(FConfigMsgDados.ConsultarNFSe);
    params.NameSpace += tipos();
    // The filter's elements carry no prefix and are in no namespace.
    QString filtro;
    // Only the initial number is used, reduced to its digits: "12.345" is sent as 12345, and a
    // value with no digits adds no element.
    if (const QString n = soDigitos(q.NumeroIniNFSe); !n.isEmpty())
        filtro += com(QStringLiteral("NumeroNfse"), kSemNamespace, n);
    // The period needs both dates; one alone is left out. Number and period can go together, the
    // number first.
    if (temData(q.DataInicial) && temData(q.DataFinal))
        filtro += com(QStringLiteral("PeriodoEmissao"), kSemNamespace,
                      el(QStringLiteral("DataInicial"), q.DataInicial.toString(QStringLiteral("yyyy-MM-dd")))
                          + el(QStringLiteral("DataFinal"), q.DataFinal.toString(QStringLiteral("yyyy-MM-dd"))));
    // Appends one party to the filter. An empty CNPJ drops the whole group, even when a municipal
    // registration or a name was given.
    const auto parte = [&](const char* nome, const QString& cnpj, const QString& im, const QString& antes) {
        if (cnpj.isEmpty())
            return;
        filtro += com(QLatin1String(nome), kSemNamespace,
                      antes + el(QStringLiteral("CpfCnpj"), GetCpfCnpj(cnpj, {})) + GetInscMunic(im, {}));
    };
    parte("Tomador", q.CNPJTomador, q.IMTomador, {});
    // The intermediary's name, when there is one, goes ahead of its CpfCnpj.
    parte("IntermediarioServico", q.CNPJInter, q.IMInter,
          q.RazaoInter.isEmpty() ? QString() : el(QStringLiteral("RazaoSocial"), esc(q.RazaoInter)));
    params.Xml = filtro;
    params.TagEnvio = FConfigMsgDados.ConsultarNFSe.DocElemento;
    // The parameters are local to this method, so the generator is called from here with the
    // filter already in Xml.
    GerarMsgDadosConsultaNFSe(Response, params);
}

void TZUDaNFSeProviderSpeedGov::GerarMsgDadosConsultaNFSe(TNFSeConsultaNFSeResponse& Response, TNFSeParamsResponse& Params)
{
    // The issuer goes before the filter, and no element here takes a prefix.
    Response.ArquivoEnvio = com(Params.TagEnvio, Params.NameSpace,
                                com(QStringLiteral("Prestador"), kSemNamespace, EmitenteComInscricao({})) + Params.Xml);
}

void TZUDaNFSeProviderSpeedGov::GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& Response, TNFSeParamsResponse& Params)
{
    const QString& p = Params.Prefixo;
    const QString& p2 = Params.Prefixo2;
    const TInfCancelamento& c = Response.InfCancelamento;
    // The note to cancel is identified by its number, the issuer and the configured town's IBGE
    // code.
    const QString nota = el(p2 + QStringLiteral("Numero"), esc(c.NumeroNFSe)) + EmitenteComInscricao(p2)
                         + el(p2 + QStringLiteral("CodigoMunicipio"), esc(FConfigGeral.CodIBGE));
    // IdAttr puts the identifier on the group that holds the cancellation's data. Motivo is
    // appended unescaped, so it must arrive as finished XML or empty.
    const QString inf = com(p2 + QStringLiteral("InfPedidoCancelamento"), Params.IdAttr,
                            el(p2 + QStringLiteral("IdentificacaoNfse"), nota)
                                + el(p2 + QStringLiteral("CodigoCancelamento"), esc(c.CodCancelamento)) + Params.Motivo);
    Response.ArquivoEnvio = com(p + QStringLiteral("CancelarNfseEnvio"), Params.NameSpace,
                                com(p + QStringLiteral("Pedido"), kSemNamespace, inf));
}

} // namespace kiv::fiscal::nfse
