/*
 * Adapts ABRASF version 2 to a service that wants the issuer's credentials inside the message
 * itself. The provider builds the emission and cancellation messages, and the client's Corpo
 * finishes the body, so the two share the work of placing the credentials and have to be changed
 * together. Where the block goes depends on the operation: the provider puts it in the emission,
 * the client in the rest. The XML writer replaces the service group with its own table of fields,
 * while the reader keeps the base behaviour.
 */
#include "fiscal/nfse/providers/bwsistemas/TZUDaNFSeProviderBWSistemas.h"

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/Abrasf2Municipal.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"
#include "fiscal/nfse/providers/TabelaRps.h"

namespace kiv::fiscal::nfse {

using O = OperacaoWS;
using E = soap::Elemento;

namespace {

// The element the city puts around the credentials and the message, where it has one.
constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::GerarNFSe, "", "/GerarNfse", {"GerarNfseResposta"}},
    {O::ConsultarNFSePorFaixa, "", "/ConsultarNfseFaixa", {"ConsultarNfseFaixaResposta"}},
    {O::ConsultarNFSePorRps, "ConsultarNfseRpsEnvio", "/ConsultarNfsePorRps", {"ConsultarNfseRpsResposta"}},
    {O::Cancelar, "CancelarNfseEnvio", "/CancelarNfse", {"CancelarNfseResposta"}},
    {O::SubstituirNFSe, "SubstituirNfseEnvio", "/SubstituirNfse", {"SubstituirNfseResposta"}},
};

// Reads the user and password from the configuration at each call, so a change there reaches the
// next message. The provider uses it for the emission and the client for the other operations,
// which keeps the block identical in both.
E credenciais(TZUDaNFSeX& c)
{
    const TEmitenteConfNFSe& e = c.Configuracoes().Geral().Emitente;
    return E::Grupo(QStringLiteral("Credenciais"),
                    {E::Com(QStringLiteral("UserName"), e.WSUser), E::Com(QStringLiteral("Password"), e.WSSenha)});
}


} // namespace

class TZUDaNFSeXWebserviceBWSistemas200 : public TZUDaNFSeXWebserviceTabela<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceBWSistemas200(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceTabela(kOperacoes, o, m, url, metodo)
    {
        // The reply paths in kOperacoes name just the final element, such as "GerarNfseResposta";
        // the names that may wrap it are given here instead.
        DocumentoInterno = {QStringLiteral("return"), QStringLiteral("outputXML")};
    }

protected:
    // The emission already carries the credentials; the range query puts them beside the message; the
    // others put both in the element of the call.
    QString Corpo(const LinhaOperacaoWS& l, const QString&, const QString& AMSG) override
    {
        // GerarMsgDadosEmitir has already put the credentials in, so adding them here would send
        // the block twice.
        if (l.operacao == O::GerarNFSe)
            return AMSG;
        const QList<E> par{credenciais(Componente()), Trecho(AMSG)};
        // The credentials and the message become two siblings with no element around them, which
        // is why this row has an empty element name.
        if (l.operacao == O::ConsultarNFSePorFaixa)
            return soap::Montar(par);
        // Here the named element holds the message alone and the credentials stand before it,
        // outside: "Credenciais", then "ConsultarNfseRpsEnvio".
        if (l.operacao == O::ConsultarNFSePorRps)
            return soap::Montar(QList<E>{par[0], E::Com(QString::fromLatin1(l.elemento), AMSG, soap::Forma::Marcacao)});
        // Cancellation and substitution end up here, with both parts inside the named element:
        // "CancelarNfseEnvio" holds "Credenciais" and then "Pedido".
        return soap::Montar(E::Grupo(QString::fromLatin1(l.elemento), par));
    }
    // The action is the bare suffix, for example "/GerarNfse", with no namespace in front.
    QString Acao(const LinhaOperacaoWS& l) override { return QString::fromLatin1(l.acao); }
    QStringList Namespaces(const LinhaOperacaoWS&) override
    {
        QString ns = NamespaceDoServico(*Componente().Provider(), QString::fromLatin1(kServicoAbrasf));
        // Namespaces are compared character by character, so one ending in a slash would be a
        // different one. The loop removes every trailing slash, and an empty text ends it at once.
        while (ns.endsWith(QLatin1Char('/')))
            ns.chop(1);
        return {DeclaracaoNamespace(QStringLiteral("nfse"), ns)};
    }
};

class TNFSeW_BWSistemas200 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    using W = TNFSeW_BWSistemas200;

    void Configuracao() override
    {
        // The base assigns its own occurrences, so it has to run before the amounts, the rate and
        // the special regime are set to 1.
        TNFSeW_ABRASFv2::Configuracao();
        NrOcorrValorDeducoes = NrOcorrValorPis = NrOcorrValorCofins = NrOcorrValorInss = NrOcorrValorCsll = 1;
        NrOcorrOutrasRet = NrOcorrValorIss = NrOcorrAliquota = NrOcorrDescIncond = NrOcorrDescCond = NrOcorrValorIr = 1;
        NrOcorrRegimeEspecialTributacao = 1;
    }

    // Builds the group from scratch instead of editing the base's one: first the amounts, when
    // GerarValores returns a node, then the fields of the table. With GerarTagServicos off, the
    // group ends after the amounts.
    XmlNode GerarServico() override
    {
        XmlNode r = CreateElement(QStringLiteral("Servico"));
        if (XmlNode v = GerarValores())
            r.appendChild(v);
        if (!GerarTagServicos)
            return r;
        using T = TZUDaTipoCampo;
        using rps::Digitos;
        // A row points to the writer's occurrence member rather than copying its value, so what
        // Configuracao sets still counts when the table is used, although the table itself is
        // constant. The two PIS/COFINS rows have no such member and keep a fixed 1. The
        // exigibility code goes through toInt, which gives 0 for a text that is not a number. The
        // CNAE is cut to its digits: "6201-5/01" becomes "6201501".
        static constexpr rps::Linha<W> tabela[] = {
            {"CodSitTribPisCofins", T::tcStr, 1, 2, nullptr, 1, "#20", "Situação Tributária do PIS/COFINS",
             KIV_VALOR(NFSeCSTPisToStr(n.Servico.Valores.CSTPis))},
            {"TipoRetPisCofins", T::tcStr, 1, 1, nullptr, 1, "#20", "Tipo de Retenção do PIS/COFINS",
             KIV_VALOR(tpRetPisCofinsToStr(n.Servico.Valores.tpRetPisCofins))},
            {"IssRetido", T::tcStr, 1, 1, &W::NrOcorrIssRetido, 0, "#20", "Indicador de ISS Retido",
             KIV_VALOR(w.Provider().SituacaoTributariaToStr(n.Servico.Valores.IssRetido))},
            {"ResponsavelRetencao", T::tcStr, 1, 1, &W::NrOcorrRespRetencao, 0, "#21",
             "Indicador de Responsável pela Retenção",
             KIV_VALOR(w.Provider().ResponsavelRetencaoToStr(n.Servico.ResponsavelRetencao))},
            {"ItemListaServico", T::tcStr, 1, 8, &W::NrOcorrItemListaServico, 0, "#29",
             "Código do Item da Lista Prestação de Serviços",
             KIV_VALOR(W::FormatarItemServico(n.Servico.ItemListaServico, w.FormatoItemListaServico))},
            {"CodigoCnae", T::tcStr, 1, 9, &W::NrOcorrCodigoCNAE, 0, "#30",
             "Classificação Nacional de Atividades Econômicas", KIV_VALOR(Digitos(n.Servico.CodigoCnae))},
            {"CodigoTributacaoMunicipio", T::tcStr, 1, 20, &W::NrOcorrCodTribMun_1, 0, "#31",
             "Codigo de tributação pelo ISSQN do municipio", KIV_VALOR(n.Servico.CodigoTributacaoMunicipio)},
            {"CodigoNbs", T::tcStr, 1, 9, &W::NrOcorrCodigoNBS, 0, "#32", "", KIV_VALOR(n.Servico.CodigoNBS)},
            {"Discriminacao", T::tcStr, 1, 2000, &W::NrOcorrDiscriminacao_1, 0, "#32", "Discriminação do Serviço",
             KIV_VALOR(w.TextoMarcado(n.Servico.Discriminacao))},
            {"CodigoMunicipio", T::tcStr, 1, 7, &W::NrOcorrCodigoMunic_1, 0, "#33", "Código IBGE do município",
             KIV_VALOR(Digitos(n.Servico.CodigoMunicipio))},
            {.grupo = &W::GerarCodigoPaisServico},
            {"ExigibilidadeISS", T::tcInt, 0, 0, &W::NrOcorrExigibilidadeISS, 0, "#36",
             "Indicador da Exigibilidade do ISS", KIV_VALOR(w.Provider().ExigibilidadeISSToStr(n.Servico.ExigibilidadeISS).toInt()),
             nullptr, &W::NrMinExigISS, &W::NrMaxExigISS},
            {"MunicipioIncidencia", T::tcInt, 7, 7, &W::NrOcorrMunIncid, 0, "#37", "Municipio de Incidencia",
             KIV_VALOR(n.Servico.MunicipioIncidencia)},
            {"NumeroProcesso", T::tcStr, 1, 30, &W::NrOcorrNumProcesso, 0, "#38", "Número do Processo",
             KIV_VALOR(n.Servico.NumeroProcesso)},
        };
        rps::Escrever<W>(*this, r, tabela);
        return r;
    }
};

// Adds nothing to the version 2 reading; it is the type CriarLeitorXml creates.
class TNFSeR_BWSistemas200 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
};

void TZUDaNFSeProviderBWSistemas200::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    TConfigGeral& g = FConfigGeral;
    TZUDaNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
    // Both batch modes are switched off together with the batch query, and ModoEnvio below is
    // fixed to the unit call to match.
    s.EnviarLoteAssincrono = s.EnviarLoteSincrono = false;
    s.EnviarUnitario = s.ConsultarFaixaNfse = s.ConsultarRps = true;
    // What the city's service does not answer is not offered.
    s.ConsultarLote = s.ConsultarServicoPrestado = s.ConsultarServicoTomado = false;
    g.ModoEnvio = TmodoEnvio::meUnitario;
    g.ConsultaLote = false;
    // The user and the password travel in every request: none may be missing.
    g.Autenticacao.RequerLogin = true;
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("2.00");
    // Names the attribute that carries the version on the batch element.
    FConfigWebServices.AtribVerLote = QStringLiteral("versao");
    // With schema validation off, the order and names of the elements rest on the code that builds
    // them.
    FConfigSchemas.Validar = false;
    // Writing and reading share one table, so changing a code there changes both directions.
    FCodigos.RegimeEspecialTributacao.escrita = kRegimesDeZeroASeis;
    FCodigos.RegimeEspecialTributacao.leitura = kRegimesDeZeroASeis;
}

std::unique_ptr<TNFSeWClass> TZUDaNFSeProviderBWSistemas200::CriarGeradorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeW_BWSistemas200>(ANFSe, *this);
}

std::unique_ptr<TNFSeRClass> TZUDaNFSeProviderBWSistemas200::CriarLeitorXml(TNFSe& ANFSe)
{
    return std::make_unique<TNFSeR_BWSistemas200>(ANFSe, *this);
}

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderBWSistemas200::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceBWSistemas200>(*this, AMetodo);
}

// Whatever the mode, the send element holding the credentials and the RPS, without a namespace.
void TZUDaNFSeProviderBWSistemas200::GerarMsgDadosEmitir(TNFSeEmiteResponse& Response, TNFSeParamsResponse& Params)
{
    // The credentials come before the RPS, and Corpo passes this text on as it is.
    Response.ArquivoEnvio =
        soap::Montar(E::Grupo(Params.Prefixo + Params.TagEnvio, {credenciais(Componente()), Trecho(Params.Xml)}));
}

// The cancellation request without its outer element: the client puts it there with the credentials.
void TZUDaNFSeProviderBWSistemas200::GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& Response,
                                                              TNFSeParamsResponse& Params)
{
    const QString& p = Params.Prefixo2;
    const TInfCancelamento& c = Response.InfCancelamento;
    const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
    // The series, like the verification code and the reason further down, arrives in Params as
    // ready XML and is inserted as a fragment; the other values are wrapped here with the prefix.
    QList<E> ident{E::Com(p + QStringLiteral("Numero"), c.NumeroNFSe), Trecho(Params.Serie)};
    ident << CpfCnpjEInscricao(e.CNPJ, e.InscMun, p) << E::Com(p + QStringLiteral("CodigoMunicipio"), QString::number(c.CodMunicipio))
          << Trecho(Params.CodigoVerificacao);
    // The identifier and the namespace are joined into one attribute text for this element, the
    // inner part of the request.
    const E inf = ElementoCom(p + QStringLiteral("InfPedidoCancelamento"), Params.IdAttr + Params.NameSpace2,
                              {E::Grupo(p + QStringLiteral("IdentificacaoNfse"), ident),
                               E::Com(p + QStringLiteral("CodigoCancelamento"), c.CodCancelamento), Trecho(Params.Motivo)});
    // Ends at "Pedido", because Corpo adds "CancelarNfseEnvio" from its table; adding it here too
    // would nest it twice.
    Response.ArquivoEnvio = soap::Montar(E::Grupo(p + QStringLiteral("Pedido"), {inf}));
}

} // namespace kiv::fiscal::nfse
