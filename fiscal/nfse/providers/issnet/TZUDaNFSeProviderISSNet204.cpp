/*
 * Speaks ABRASF 2.04 to ISSNet: a table of operations drives the SOAP client, a writer subclass
 * adjusts how often single RPS fields occur, and the provider assembles the query and cancellation
 * messages. Configuracao runs the base's first and then fixes the settings that later steps read,
 * such as the versions, what is signed and the document elements. The message builders leave their
 * finished text in Response.ArquivoEnvio. The link query is handled here from end to end: its
 * preparation validates the request and fills the parameters, the builder picks one filter, and
 * the reply handler turns the link entries into summaries.
 */
#include "fiscal/nfse/providers/issnet/TZUDaNFSeProviderISSNet204.h"

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/Abrasf2Municipal.h"
#include "fiscal/nfse/providers/ProvedorMunicipal.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"

#include <QDate>

namespace kiv::fiscal::nfse {

using namespace abrasf;
using O = OperacaoWS;

namespace {

// The reply element under the operation's result.
#define KIV_ISSNET204(op, nome, resposta) {O::op, nome, nome, {nome "Result", resposta}}
// The last column is the path to the reply: ConsultarUrlNfse is answered under
// ConsultarUrlNfseResult, then ConsultarUrlNfseResposta. The reply's name has its own argument
// because it does not follow from the operation's: ConsultarNfsePorFaixa answers with
// ConsultarNfseFaixaResposta. The macro joins "Result" to the name by literal concatenation, so
// the name must be a string literal.
constexpr LinhaOperacaoWS kOperacoes[] = {
    KIV_ISSNET204(Recepcionar, "RecepcionarLoteRps", "EnviarLoteRpsResposta"),
    KIV_ISSNET204(RecepcionarSincrono, "RecepcionarLoteRpsSincrono", "EnviarLoteRpsSincronoResposta"),
    KIV_ISSNET204(GerarNFSe, "GerarNfse", "GerarNfseResposta"),
    KIV_ISSNET204(ConsultarLote, "ConsultarLoteRps", "ConsultarLoteRpsResposta"),
    KIV_ISSNET204(ConsultarNFSePorFaixa, "ConsultarNfsePorFaixa", "ConsultarNfseFaixaResposta"),
    KIV_ISSNET204(ConsultarNFSePorRps, "ConsultarNfsePorRps", "ConsultarNfseRpsResposta"),
    KIV_ISSNET204(ConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado", "ConsultarNfseServicoPrestadoResposta"),
    KIV_ISSNET204(ConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado", "ConsultarNfseServicoTomadoResposta"),
    KIV_ISSNET204(ConsultarLinkNFSe, "ConsultarUrlNfse", "ConsultarUrlNfseResposta"),
    KIV_ISSNET204(Cancelar, "CancelarNfse", "CancelarNfseResposta"),
    // the substitution's reply lies under its result element, not under a reply element
    {O::SubstituirNFSe, "SubstituirNfse", "SubstituirNfse", {"SubstituirNfseResult"}},
};
#undef KIV_ISSNET204

// "nfse:<operation>" holding header and message as markup; a reply escaped in the operation's result is
// opened as its own document.
FormaChamada forma(TZUDaNFSeX* o)
{
    const QString uri = NamespaceDoServico(*o->Provider(), QString::fromLatin1(kServicoAbrasf));
    FormaChamada f = FormaNfse(uri, uri + QLatin1Char('/'));
    f.forma = soap::Forma::Marcacao;
    // The list is emptied so that it holds only the result elements of the table above. They are
    // derived from its rows, RecepcionarLoteRps giving RecepcionarLoteRpsResult, so a new row
    // needs no change here.
    f.documentoInterno.clear();
    for (const LinhaOperacaoWS& l : kOperacoes)
        f.documentoInterno << QString::fromLatin1(l.elemento) + QStringLiteral("Result");
    return f;
}

// Defines the client that CriarClienteWebService creates. The `o` in forma(o) is not declared
// here: it is the name the macro's own body gives to the component.
KIV_NFSE_CLIENTE_ABRASF2(TZUDaNFSeXWebserviceISSNet204, forma(o), kOperacoes)

class TNFSeW_ISSNet204 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    // Runs the base's configuration first, since the assignments replace values it may have set.
    // It reads FNFSe, so the note must be filled in before this is called. The counts ending in _1
    // and _2 get opposite values for Discriminacao and CodigoMunic and have to be changed as
    // pairs.
    void Configuracao() override
    {
        TNFSeW_ABRASFv2::Configuracao();
        FormatoAliq = TZUDaTipoCampo::tcDe2;
        NrOcorrCodTribMun_1 = 0;
        NrOcorrDiscriminacao_1 = NrOcorrCodigoMunic_1 = -1;
        NrOcorrDiscriminacao_2 = NrOcorrCodigoMunic_2 = 1;
        NrOcorrInformacoesComplemetares = 0;
        NrOcorrCodigoPaisServico = NrOcorrCodigoPaisTomador = -1;
        TagTomador = QStringLiteral("TomadorServico");
        // the service's country for a taker abroad whose ISS is due or exported
        const TEndereco& e = FNFSe.Tomador.Endereco;
        const TnfseExigibilidadeISS x = FNFSe.Servico.ExigibilidadeISS;
        // Either mark is enough for an address abroad, the municipality 9999999 or the state EX. A
        // taker in EX with an exported service raises the count to 1; with any exigibility other
        // than these two, the -1 set above stays.
        if ((e.CodigoMunicipio == u"9999999" || e.UF == u"EX")
            && (x == TnfseExigibilidadeISS::exiExigivel || x == TnfseExigibilidadeISS::exiExportacao))
            NrOcorrCodigoPaisServico = 1;
        // For an issuer under Simples Nacional or the individual micro-entrepreneur regime, the
        // rate and the ISS value are made to occur only where the matching parameter is
        // configured. The two parameters are independent, and without them the counts keep what
        // was set before.
        if (FNFSe.OptanteSimplesNacional == TnfseSimNao::snSim
            || FNFSe.RegimeEspecialTributacao == TnfseRegimeEspecialTributacao::retMicroempresarioIndividual) {
            if (TemParametro(FpAOwner, "TagAliquotaObrigSN"))
                NrOcorrAliquota = 1;
            if (TemParametro(FpAOwner, "TagValorISSObrigSN"))
                NrOcorrValorIss = 1;
        }
    }
};

// Adds nothing to the base's reader; it gives the layout macro below a reader type of this
// provider's own.
class TNFSeR_ISSNet204 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

using N = TnfseNaturezaOperacao;
// There is no row for no3, so nothing here replaces its common text.
constexpr detail::Linha<N> kNaturezas[] = {
    {N::no1, {}, "1 - Exigível"},
    {N::no2, {}, "2 - Não Incidência"},
    {N::no4, {}, "4 - Exportação"},
    {N::no5, {}, "5 - Imunidade"},
    {N::no6, {}, "6 - Exigibilidade Suspensa por Decisão Judicial"},
    {N::no7, {}, "7 - Exigibilidade Suspensa por Processo Administrativo"},
};

// Gives 5 March 2024 as 2024-03-05. An invalid date would give an empty string, which is why the
// link query tests temData before it converts.
QString dataIso(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

} // namespace

void TZUDaNFSeProviderISSNet204::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    // These are four literal characters, backslash, s, backslash, n, and not a space with a line
    // feed: the doubled backslashes keep the compiler from turning them into control characters.
    FConfigGeral.QuebradeLinha = QStringLiteral("\\s\\n");
    FConfigGeral.ConsultaPorFaixaPreencherNumNfseFinal = true;
    FConfigGeral.ServicosDisponibilizados.ConsultarLinkNfse = true;
    TConfigAssinar& a = FConfigAssinar;
    a.Rps = a.LoteRps = a.ConsultarNFSeRps = a.ConsultarNFSePorFaixa = a.ConsultarNFSeServicoPrestado = true;
    a.ConsultarNFSeServicoTomado = a.ConsultarLinkNFSe = a.CancelarNFSe = a.RpsGerarNFSe = a.SubstituirNFSe = true;
    a.IncluirURI = false;
    FConfigWebServices.VersaoDados = QStringLiteral("2.04");
    FConfigWebServices.VersaoAtrib = QStringLiteral("1.00");
    // The header is generated once, after both versions are set, and stored as text. Changing a
    // version later would not by itself alter the stored header.
    FConfigMsgDados.DadosCabecalho = GerarCabecalho({});
    FConfigMsgDados.GerarPrestadorLoteRps = true;
    // PrepararConsultaLinkNFSe passes this name on as TagEnvio, while
    // GerarMsgDadosConsultaLinkNFSe spells the same name itself: a change has to be made in both
    // places.
    FConfigMsgDados.ConsultarLinkNFSe.DocElemento = QStringLiteral("ConsultarUrlNfseEnvio");
    // the vendor's texts over the common ones
    static const std::vector<detail::Linha<N>> naturezas = NaturezasCom(FCodigos.NaturezaOperacao.descricoes, kNaturezas);
    // The merged table is static: it is built at the first configuration, from the descriptions
    // the base had set by then, and reused by later instances. It therefore outlives every
    // provider that takes its descriptions from it.
    FCodigos.NaturezaOperacao.descricoes = naturezas;
}

// Defines CriarGeradorXml and CriarLeitorXml, declared in the header, with the writer and reader
// above.
KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderISSNet204, TNFSeW_ISSNet204, TNFSeR_ISSNet204)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderISSNet204::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceISSNet204>(*this, AMetodo);
}

// Puts the RPS's identification before the provider group inside Pedido. The three values pass
// through esc because they are joined into markup as text. The prefix is cleared on a copy, so the
// caller's Params keeps its own.
void TZUDaNFSeProviderISSNet204::GerarMsgDadosConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response,
                                                                 TNFSeParamsResponse& Params)
{
    const QString id = el(QStringLiteral("IdentificacaoRps"), el(QStringLiteral("Numero"), esc(Response.NumeroRps))
                                                                  + el(QStringLiteral("Serie"), esc(Response.SerieRps))
                                                                  + el(QStringLiteral("Tipo"), esc(Response.TipoRps)));
    TNFSeParamsResponse p = Params;
    p.Prefixo.clear();
    Response.ArquivoEnvio = Envelope(p, Params.TagEnvio, el(QStringLiteral("Pedido"), id + GrupoPrestador({}, {})));
}

// Shared by the range, provided-service and taken-service queries, which differ only in the tag
// and in the group that identifies the issuer. The order inside Pedido is fixed: identification,
// filters, page. Params.Xml goes in as it is, so it must already be markup or empty.
QString TZUDaNFSeProviderISSNet204::PedidoPaginado(const TNFSeConsultaNFSeResponse& Response, const TNFSeParamsResponse& Params,
                                                   const QString& tag, const QString& identificacao) const
{
    TNFSeParamsResponse p = Params;
    p.Prefixo.clear();
    return Envelope(p, tag, el(QStringLiteral("Pedido"), identificacao + Params.Xml
                                                             + el(QStringLiteral("Pagina"),
                                                                  QString::number(Response.InfConsultaNFSe.Pagina))));
}

void TZUDaNFSeProviderISSNet204::GerarMsgDadosConsultaNFSeporFaixa(TNFSeConsultaNFSeResponse& Response,
                                                                   TNFSeParamsResponse& Params)
{
    Response.ArquivoEnvio = PedidoPaginado(Response, Params, QStringLiteral("ConsultarNfseFaixaEnvio"), GrupoPrestador({}, {}));
}

void TZUDaNFSeProviderISSNet204::GerarMsgDadosConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& Response,
                                                                          TNFSeParamsResponse& Params)
{
    Response.ArquivoEnvio =
        PedidoPaginado(Response, Params, QStringLiteral("ConsultarNfseServicoPrestadoEnvio"), GrupoPrestador({}, {}));
}

// For services taken the issuer is the one asking and not the provider, so its identification goes
// under Consulente instead of the provider group.
void TZUDaNFSeProviderISSNet204::GerarMsgDadosConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& Response,
                                                                        TNFSeParamsResponse& Params)
{
    Response.ArquivoEnvio = PedidoPaginado(Response, Params, QStringLiteral("ConsultarNfseServicoTomadoEnvio"),
                                           el(QStringLiteral("Consulente"), EmitenteComInscricao({})));
}

// The configured municipality in production; in homologation the service takes only its test town.
void TZUDaNFSeProviderISSNet204::GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& Response, TNFSeParamsResponse& Params)
{
    // Any environment code other than 1 counts as homologation and sends kMunicipioHomologacao,
    // whatever municipality is configured.
    const bool producao = Componente().Configuracoes().WebServices().AmbienteCodigo() == 1;
    const int municipio = producao ? Componente().Configuracoes().Geral().CodigoMunicipio() : kMunicipioHomologacao;
    // Serie and CodigoVerificacao are joined without el or esc, so they must arrive as finished
    // elements or empty; only the number is wrapped and escaped here.
    const QString nota = el(QStringLiteral("Numero"), esc(Response.InfCancelamento.NumeroNFSe)) + Params.Serie
                         + EmitenteComInscricao({}) + el(QStringLiteral("CodigoMunicipio"), QString::number(municipio))
                         + Params.CodigoVerificacao;
    TNFSeParamsResponse p = Params;
    p.Prefixo.clear();
    p.Prefixo2.clear();
    Response.ArquivoEnvio = PedidoCancelamento(Response, p, {}, nota);
}

// Checks the request in a fixed order and returns at the first failure, leaving ArquivoEnvio
// unfilled. With both CNPJ and municipal registration missing, the short circuit means that only
// X130 is raised.
void TZUDaNFSeProviderISSNet204::PrepararConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response)
{
    const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
    const TInfConsultaLinkNFSe& q = Response.InfConsultaLinkNFSe;
    if (!informado(Response, e.CNPJ, "X130", QStringLiteral("Emitente.CNPJ não informado."))
        || !informado(Response, e.InscMun, "X129", QStringLiteral("Emitente.InscMun não informada.")))
        return;
    if (q.NumeroNFSe.isEmpty()) {
        // A note number makes the other filters needless. Without it, an RPS number or one of the
        // two dates must be there.
        if (q.NumeroRps == 0 && !temData(q.Competencia) && !temData(q.DtEmissao)) {
            erro(Response, "X108", QStringLiteral("Número da NFSe não informado."));
            return;
        }
        // An RPS number needs its series and type even when a date is given too, because the
        // builder prefers the RPS to the dates.
        if (q.NumeroRps != 0
            && (!informado(Response, q.SerieRps, "X103", QStringLiteral("Série do Rps não informada."))
                || !informado(Response, q.TipoRps, "X104", QStringLiteral("Tipo do Rps não informado."))))
            return;
    }
    if (q.Pagina == 0) {
        erro(Response, "X132", QStringLiteral("Página de retorno da consulta não informada."));
        return;
    }
    TNFSeParamsResponse params;
    // The namespace configured for this query wins; the provider's constant serves only when none
    // is set.
    const QString ns = FConfigMsgDados.ConsultarLinkNFSe.xmlns.isEmpty() ? QString::fromLatin1(kNamespace)
                                                                        : FConfigMsgDados.ConsultarLinkNFSe.xmlns;
    params.NameSpace = declaracao({}, ns);
    params.TagEnvio = FConfigMsgDados.ConsultarLinkNFSe.DocElemento;
    GerarMsgDadosConsultaLinkNFSe(Response, params);
}

// Writes exactly one filter, the first one filled in this order: note number, RPS, emission date,
// competence. A query with both a note number and an emission date therefore ignores the date.
// PrepararConsultaLinkNFSe has already refused a request with none of them.
void TZUDaNFSeProviderISSNet204::GerarMsgDadosConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response,
                                                               TNFSeParamsResponse& Params)
{
    const TInfConsultaLinkNFSe& q = Response.InfConsultaLinkNFSe;
    QString escolha;
    if (!q.NumeroNFSe.isEmpty()) {
        escolha = el(QStringLiteral("NumeroNfse"), esc(q.NumeroNFSe));
    } else if (q.NumeroRps != 0) {
        escolha = el(QStringLiteral("IdentificacaoRps"), el(QStringLiteral("Numero"), QString::number(q.NumeroRps))
                                                             + el(QStringLiteral("Serie"), esc(q.SerieRps))
                                                             + el(QStringLiteral("Tipo"), esc(q.TipoRps)));
    } else if (temData(q.DtEmissao)) {
        // The service takes a period, so a single emission day is sent as both its start and its
        // end.
        const QString d = dataIso(q.DtEmissao.date());
        escolha = el(QStringLiteral("PeriodoEmissao"), el(QStringLiteral("DataInicial"), d) + el(QStringLiteral("DataFinal"), d));
    } else if (temData(q.Competencia)) {
        const QDate c = q.Competencia.date();
        // The competence stands for its whole month, cut at today: any day of February 2024 gives
        // 2024-02-01 to 2024-02-29, but asked on 15 February it ends on 2024-02-15.
        const QDate inicio(c.year(), c.month(), 1);
        const QDate hoje = QDate::currentDate();
        const QDate fim = std::min(QDate(c.year(), c.month(), c.daysInMonth()), hoje);
        escolha = el(QStringLiteral("PeriodoCompetencia"),
                     el(QStringLiteral("DataInicial"), dataIso(inicio)) + el(QStringLiteral("DataFinal"), dataIso(fim)));
    }
    const QString pedido = el(QStringLiteral("Pedido"), GrupoPrestador({}, {}) + escolha
                                                            + el(QStringLiteral("Pagina"), QString::number(q.Pagina)));
    Response.ArquivoEnvio = Envelope(Params, QStringLiteral("ConsultarUrlNfseEnvio"), pedido);
}

void TZUDaNFSeProviderISSNet204::TratarRetornoConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse& Response)
{
    comResposta(Response, [&](const XmlNode& raiz) {
        const XmlNode lista = filho(raiz, "ListaLinks");
        if (!lista) {
            MensagensRetorno(raiz, Response);
            // a reply with neither links nor a message of the town is no answer
            if (Response.Erros.Count() == 0)
                erro(Response, "X202", QStringLiteral("Lista de links não encontrada! (ListaLinks)"));
            return;
        }
        const QList<XmlNode> links = lista.childElements(QStringLiteral("Links"));
        // A list that is present but empty means that no note was found, which is told apart from
        // the missing list reported as X202.
        if (links.isEmpty()) {
            semNfse(Response);
            return;
        }
        for (const XmlNode& l : links) {
            const XmlNode id = filho(l, "IdentificacaoNfse");
            // an entry without its note is reported and the others still read
            if (!id) {
                mensagem(Response.Alertas, QStringLiteral("X203"), QStringLiteral("Link retornado sem a identificação da NFSe."), {});
                continue;
            }
            TNFSeResumoCollectionItem& r = Response.Resumos.New();
            const XmlNode rps = filho(l, "IdentificacaoRps");
            r.NumeroNota = texto(id, "Numero");
            r.NumeroRps = texto(rps, "Numero");
            r.SerieRps = texto(rps, "Serie");
            r.Link = texto(l, "UrlVisualizacaoNfse");
            r.LinkVerificacao = texto(l, "UrlVerificaAutenticidade");
            // Resumos keeps every identified entry, while the fields of Response itself hold one:
            // the last entry with a viewing link. With links in the first and second entries but
            // not in the third, the second one remains.
            if (!r.Link.isEmpty()) {
                Response.NumeroNota = r.NumeroNota;
                Response.NumeroRps = r.NumeroRps;
                Response.SerieRps = r.SerieRps;
                Response.Link = r.Link;
                Response.LinkVerificacao = r.LinkVerificacao;
            }
        }
    });
}

} // namespace kiv::fiscal::nfse
