/*
 * Builds the messages for an ABRASF 2 service that wants an access token next to the issuer's
 * data. The inherited classes do the general work, and the GerarMsgDados methods here replace the
 * request builders: they combine the ready-made fragments in Params with the identification and
 * token from the configuration and leave the result in Response.ArquivoEnvio. Configuracao sets
 * signing, version and the need for a key, while the operation table and forma tell the SOAP
 * client how to wrap a call. The elements go out in the order in which the lists are filled, so
 * that order is part of the layout.
 */
#include "fiscal/nfse/providers/asten/TZUDaNFSeProviderAsten.h"

#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/Abrasf2Municipal.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"

namespace kiv::fiscal::nfse {

using namespace abrasf;
using O = OperacaoWS;
using E = soap::Elemento;

namespace {

// One row per operation. The last name in a row cannot be derived from the operation's own:
// RecepcionarLoteRps goes with EnviarLoteRpsResposta, and ConsultarNfsePorFaixa with
// ConsultarNfseFaixaResposta. A new row has to spell it out.
constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::Recepcionar, "RecepcionarLoteRps", "RecepcionarLoteRps", {"return", "outputXML", "EnviarLoteRpsResposta"}},
    {O::RecepcionarSincrono, "RecepcionarLoteRpsSincrono", "RecepcionarLoteRpsSincrono",
     {"return", "outputXML", "EnviarLoteRpsSincronoResposta"}},
    {O::GerarNFSe, "GerarNfse", "GerarNfse", {"return", "outputXML", "GerarNfseResposta"}},
    {O::ConsultarLote, "ConsultarLoteRps", "ConsultarLoteRps", {"return", "outputXML", "ConsultarLoteRpsResposta"}},
    {O::ConsultarNFSePorRps, "ConsultarNfsePorRps", "ConsultarNfsePorRps", {"return", "outputXML", "ConsultarNfseRpsResposta"}},
    {O::ConsultarNFSePorFaixa, "ConsultarNfsePorFaixa", "ConsultarNfsePorFaixa",
     {"return", "outputXML", "ConsultarNfseFaixaResposta"}},
    {O::ConsultarNFSeServicoPrestado, "ConsultarNfseServicoPrestado", "ConsultarNfseServicoPrestado",
     {"return", "outputXML", "ConsultarNfseServicoPrestadoResposta"}},
    {O::ConsultarNFSeServicoTomado, "ConsultarNfseServicoTomado", "ConsultarNfseServicoTomado",
     {"return", "outputXML", "ConsultarNfseServicoTomadoResposta"}},
    {O::Cancelar, "CancelarNfse", "CancelarNfse", {"return", "outputXML", "CancelarNfseResposta"}},
    {O::SubstituirNFSe, "SubstituirNfse", "SubstituirNfse", {"return", "outputXML", "SubstituirNfseResposta"}},
};

FormaChamada forma(TZUDaNFSeX* o)
{
    // Describes how a call is wrapped. It is evaluated while the client is still being
    // constructed, so it works only from the component passed in, whose provider must already
    // exist.
    FormaChamada f;
    f.prefixo = QStringLiteral("nfse");
    f.uri = NamespaceDoServico(*o->Provider(), QString::fromLatin1(kServicoAbrasf));
    // The namespace must end in a slash, and one is added only when absent: "a/b" becomes "a/b/",
    // and "a/b/" stays. The action below copies the result, so it has to be set after this step.
    if (!f.uri.endsWith(QLatin1Char('/')))
        f.uri += QLatin1Char('/');
    f.declaracaoNoElemento = true;
    f.acao = f.uri;
    f.tagGrupo = QStringLiteral("parameters");
    return f;
}

} // namespace

// Joins the ABRASF 2 client over SOAP 1.1 to this provider's call form and operation table; the
// behaviour itself is inherited.
class TZUDaNFSeXWebserviceAsten202 : public TZUDaNFSeXWebserviceAbrasf2<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceAsten202(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceAbrasf2(forma(o), kOperacoes, o, m, url, metodo)
    {
    }
};

class TNFSeW_Asten202 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    void Configuracao() override
    {
        // The base's configuration runs first, so that it cannot overwrite the token setting made
        // after it.
        TNFSeW_ABRASFv2::Configuracao();
        NrOcorrToken = 1;
    }
};

// Reads with the ABRASF 2 reader unchanged; CriarLeitorXml builds it, and differences in reading
// would go here.
class TNFSeR_Asten202 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

void TZUDaNFSeProviderAsten202::Configuracao()
{
    // The base's configuration comes first, so that the settings below stand over its own.
    TZUDaNFSeProviderABRASFv2::Configuracao();
    FConfigGeral.UseCertificateHTTP = false;
    // The token goes in every message: a call without it is refused before anything is sent.
    FConfigGeral.Autenticacao.RequerChaveAutorizacao = true;
    TConfigAssinar& a = FConfigAssinar;
    // Signing is switched on for the RPS, the batch, the single emission, the cancellation and the
    // substitution; the queries are not in this list.
    a.Rps = a.LoteRps = a.CancelarNFSe = a.RpsGerarNFSe = a.RpsSubstituirNFSe = a.SubstituirNFSe = true;
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("2.02");
    // Comes after the versions are set, so that what the header takes from the configuration is
    // already in place.
    FConfigMsgDados.DadosCabecalho = GerarCabecalho({});
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderAsten202::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeW_Asten202>(ANFSe, *this);
}

std::unique_ptr<TNFSeRClass> TZUDaNFSeProviderAsten202::CriarLeitorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeR_Asten202>(ANFSe, *this);
}

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderAsten202::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceAsten202>(*this, AMetodo);
}

namespace {

const TEmitenteConfNFSe& emitente(TZUDaNFSeXProvider& p) { return p.Componente().Configuracoes().Geral().Emitente; }

// The key is not checked here: RequerChaveAutorizacao, set in Configuracao, is what stops a call
// without one.
E token(TZUDaNFSeXProvider& p) { return E::Com(QStringLiteral("Token"), emitente(p).WSChaveAutoriz); }

// The provider's identification with the token after it.
E prestadorComToken(TZUDaNFSeXProvider& p)
{
    // The token is the last child inside Prestador. The batch and the cancellation do not use this
    // helper, because there the token stands outside such a group.
    const TEmitenteConfNFSe& e = emitente(p);
    QList<E> filhos = CpfCnpjEInscricao(e.CNPJ, e.InscMun);
    filhos << token(p);
    return E::Grupo(QStringLiteral("Prestador"), filhos);
}

E pagina(const TNFSeConsultaNFSeResponse& r)
{
    // The page goes out as given, with no default or lower limit: 0 is written as "0".
    return E::Com(QStringLiteral("Pagina"), QString::number(r.InfConsultaNFSe.Pagina));
}

} // namespace

void TZUDaNFSeProviderAsten202::GerarMsgDadosEmitir(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params)
{
    // Outside the two batch modes the message is just Params.Xml inside the sending tag; no
    // identification, token or count is added here.
    const TmodoEnvio modo = Response.ModoEnvio;
    if (modo != TmodoEnvio::meLoteAssincrono && modo != TmodoEnvio::meLoteSincrono) {
        Response.ArquivoEnvio =
            soap::Montar(ElementoCom(Params.TagEnvio, Params.NameSpace, {Trecho(Params.Xml)}));
        return;
    }
    const TEmitenteConfNFSe& e = emitente(*this);
    // The issuer's data goes loose in the batch, or inside a Prestador group when
    // GerarPrestadorLoteRps asks for it. In both cases the token follows as a sibling, not inside
    // the group.
    QList<E> identificacao = CpfCnpjEInscricao(e.CNPJ, e.InscMun);
    if (FConfigMsgDados.GerarPrestadorLoteRps)
        identificacao = {E::Grupo(QStringLiteral("Prestador"), identificacao)};
    // QuantidadeRps is counted from the component's list of notes, while ListaRps takes the markup
    // in Params.Xml, so the two must describe the same notes. The identifier and version
    // attributes go on LoteRps, not on the outer tag.
    QList<E> lote{E::Com(QStringLiteral("NumeroLote"), Response.NumeroLote)};
    lote << identificacao << token(*this)
         << E::Com(QStringLiteral("QuantidadeRps"), QString::number(Componente().NotasFiscais().Count()))
         << E::Com(QStringLiteral("ListaRps"), Params.Xml, soap::Forma::Marcacao);
    Response.ArquivoEnvio = soap::Montar(ElementoCom(
        Params.TagEnvio, Params.NameSpace, {ElementoCom(QStringLiteral("LoteRps"), Params.NameSpace2 + Params.IdAttr + Params.Versao, lote)}));
}

void TZUDaNFSeProviderAsten202::GerarMsgDadosConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response,
                                                            TNFSeParamsResponse& Params)
{
    // The protocol is part of the query in any case; the batch number follows it only when
    // UsarNumLoteConsLote is set.
    QList<E> filhos{prestadorComToken(*this), E::Com(QStringLiteral("Protocolo"), Response.Protocolo)};
    if (FConfigMsgDados.UsarNumLoteConsLote)
        filhos << E::Com(QStringLiteral("NumeroLote"), Response.NumeroLote);
    Response.ArquivoEnvio = soap::Montar(ElementoCom(Params.TagEnvio, Params.NameSpace, filhos));
}

void TZUDaNFSeProviderAsten202::GerarMsgDadosConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response,
                                                               TNFSeParamsResponse& Params)
{
    // The RPS is named by number, series and type together, and this group comes before the
    // provider's.
    const E id = E::Grupo(QStringLiteral("IdentificacaoRps"), {E::Com(QStringLiteral("Numero"), Response.NumeroRps),
                                                               E::Com(QStringLiteral("Serie"), Response.SerieRps),
                                                               E::Com(QStringLiteral("Tipo"), Response.TipoRps)});
    Response.ArquivoEnvio = soap::Montar(ElementoCom(Params.TagEnvio, Params.NameSpace, {id, prestadorComToken(*this)}));
}

void TZUDaNFSeProviderAsten202::GerarMsgDadosConsultaNFSeporFaixa(TNFSeConsultaNFSeResponse& Response,
                                                                 TNFSeParamsResponse& Params)
{
    // The root tag is fixed here and not taken from Params.TagEnvio. The criteria in Params.Xml go
    // between the provider and the page.
    Response.ArquivoEnvio = soap::Montar(ElementoCom(QStringLiteral("ConsultarNfseFaixaEnvio"), Params.NameSpace,
                                                     {prestadorComToken(*this), Trecho(Params.Xml), pagina(Response)}));
}

void TZUDaNFSeProviderAsten202::GerarMsgDadosConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& Response,
                                                                        TNFSeParamsResponse& Params)
{
    // Same layout as the query by range, under its own root tag.
    Response.ArquivoEnvio = soap::Montar(ElementoCom(QStringLiteral("ConsultarNfseServicoPrestadoEnvio"), Params.NameSpace,
                                                     {prestadorComToken(*this), Trecho(Params.Xml), pagina(Response)}));
}

// The token goes in the criteria's provider group, when they have one; the consulting party has none.
void TZUDaNFSeProviderAsten202::GerarMsgDadosConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& Response,
                                                                      TNFSeParamsResponse& Params)
{
    // The criteria are a fragment that may have several elements side by side, so they are put
    // under a temporary root "c" for the insertion to work on one tree. ConteudoDaRaiz takes that
    // root off again below.
    const QString criterios = arvore::InserirNoFim(QStringLiteral("<c>") + Params.Xml + QStringLiteral("</c>"),
                                                         QStringLiteral("Prestador"), soap::Montar(token(*this)));
    const TEmitenteConfNFSe& e = emitente(*this);
    // Consulente is the issuer acting as the taker of the service, so it is built from the same
    // CNPJ and registration but without prestadorComToken.
    Response.ArquivoEnvio = soap::Montar(ElementoCom(
        QStringLiteral("ConsultarNfseServicoTomadoEnvio"), Params.NameSpace,
        {E::Grupo(QStringLiteral("Consulente"), CpfCnpjEInscricao(e.CNPJ, e.InscMun)),
         Trecho(arvore::ConteudoDaRaiz(criterios)), pagina(Response)}));
}

void TZUDaNFSeProviderAsten202::GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& Response, TNFSeParamsResponse& Params)
{
    const TInfCancelamento& c = Response.InfCancelamento;
    const TEmitenteConfNFSe& e = emitente(*this);
    // Here the issuer's data and the token stand directly in IdentificacaoNfse, between the note's
    // number and series and the town's code. Serie and CodigoVerificacao arrive as ready-made
    // fragments, and so go through Trecho and not E::Com.
    QList<E> ident{E::Com(QStringLiteral("Numero"), c.NumeroNFSe), Trecho(Params.Serie)};
    ident << CpfCnpjEInscricao(e.CNPJ, e.InscMun) << token(*this)
          << E::Com(QStringLiteral("CodigoMunicipio"),
                    QString::number(Componente().Configuracoes().Geral().CodigoMunicipio()))
          << Trecho(Params.CodigoVerificacao);
    // The identifier attribute belongs to InfPedidoCancelamento, the inner element, and not to
    // Pedido or the outer tag.
    const E inf = ElementoCom(QStringLiteral("InfPedidoCancelamento"), Params.IdAttr,
                              {E::Grupo(QStringLiteral("IdentificacaoNfse"), ident),
                               E::Com(QStringLiteral("CodigoCancelamento"), c.CodCancelamento), Trecho(Params.Motivo)});
    Response.ArquivoEnvio = soap::Montar(
        ElementoCom(QStringLiteral("CancelarNfseEnvio"), Params.NameSpace, {E::Grupo(QStringLiteral("Pedido"), {inf})}));
}

} // namespace kiv::fiscal::nfse
