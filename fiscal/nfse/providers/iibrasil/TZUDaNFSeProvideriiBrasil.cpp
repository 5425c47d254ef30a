#include "fiscal/nfse/providers/iibrasil/TZUDaNFSeProvideriiBrasil.h"

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/Abrasf2Limpo.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"
#include "fiscal/nfse/providers/TabelaRps.h"

#include <algorithm>
#include <array>

namespace kiv::fiscal::nfse {

using namespace abrasf;
using T = TZUDaTipoCampo;

namespace {

// The standard operations, the range query's answer under its own element.
constexpr auto kOperacoes = [] {
    std::array<LinhaOperacaoWS, std::size(kOperacoesAbrasf2)> t{};
    for (std::size_t i = 0; i < t.size(); ++i) {
        t[i] = kOperacoesAbrasf2[i];
        if (t[i].operacao == OperacaoWS::ConsultarNFSePorFaixa)
            t[i].resposta = {"outputXML", "ConsultarNfsePorFaixaResposta"};
    }
    return t;
}();

constexpr PassoLimpeza kPassos[] = {PassoLimpeza::Entidades, PassoLimpeza::CData, PassoLimpeza::Declaracao,
                                    PassoLimpeza::QuebrasLinha, PassoLimpeza::EspacosEntreTags};

// The text after a leading XML declaration.
QString semDeclaracao(const QString& s)
{
    const QString t = s.trimmed();
    if (!t.startsWith(QLatin1String("<?xml")))
        return t;
    const qsizetype fim = t.indexOf(QLatin1String("?>"));
    return fim < 0 ? t : t.mid(fim + 2).trimmed();
}

} // namespace

class TZUDaNFSeXWebserviceiiBrasil204 : public TZUDaNFSeXWebserviceAbrasf2<TZUDaNFSeXWebserviceSoap11> {
public:
    TZUDaNFSeXWebserviceiiBrasil204(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceAbrasf2(FormaAbrasfPadrao(*o->Provider()), kOperacoes, o, m, url, metodo)
    {
    }

protected:
    // A reply without markup (the server's own error text) is the town's one message, with no code; an
    // empty one stays empty (X201).
    QString TratarXmlRetornado(const QString& aXML) override
    {
        const QString texto = semDeclaracao(aXML);
        if (texto.isEmpty())
            return {};
        if (!texto.contains(QLatin1Char('<')) || !texto.contains(QLatin1Char('>')))
            return soap::ListaMensagem(QStringLiteral("a"), {}, texto);
        return LimparRetorno(TZUDaNFSeXWebserviceAbrasf2::TratarXmlRetornado(aXML), kPassos);
    }
};

class TNFSeW_iiBrasil204 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    using W = TNFSeW_iiBrasil204;

    void Configuracao() override
    {
        TNFSeW_ABRASFv2::Configuracao();
        FormatoAliq = T::tcDe2;
        TagTomador = QStringLiteral("TomadorServico");
        NrOcorrAtualizaTomador = NrOcorrTomadorExterior = 1;
        NrOcorrCodigoPaisServico = NrOcorrCodigoPaisTomador = NrOcorrExigibilidadeISS = NrOcorrMunIncid =
            NrOcorrRegimeEspecialTributacao = NrOcorrOptanteSimplesNacional = NrOcorrIncentCultural = -1;
        NrOcorrDiscriminacao_1 = NrOcorrCodigoMunic_1 = -1;
        NrOcorrDiscriminacao_2 = NrOcorrCodigoMunic_2 = 1;
    }

    // "Rps", the RPS's digits and its series, on the declaration.
    void DefinirIDRps() override
    {
        FNFSe.InfID.ID = QStringLiteral("Rps") + rps::Digitos(FNFSe.IdentificacaoRps.Numero) + FNFSe.IdentificacaoRps.Serie;
    }
    void DefinirIDDeclaracao() override { DefinirIDRps(); }

    XmlNode GerarServico() override
    {
        static constexpr rps::Linha<W> tabela[] = {
            {.grupo = &W::GerarValores},
            {"IssRetido", T::tcStr, 1, 1, nullptr, 1, "#20", "Indicador de ISS Retido",
             KIV_VALOR(w.Provider().SituacaoTributariaToStr(n.Servico.Valores.IssRetido))},
            {"ResponsavelRetencao", T::tcStr, 1, 1, nullptr, 0, "#21", "Indicador de Responsável pela Retenção",
             KIV_VALOR(w.Provider().ResponsavelRetencaoToStr(n.Servico.ResponsavelRetencao))},
            {"ItemListaServico", T::tcStr, 1, 8, nullptr, 1, "#29", "Código do Item da Lista Prestação de Serviços",
             KIV_VALOR(W::FormatarItemServico(n.Servico.ItemListaServico, w.FormatoItemListaServico))},
            {"CodigoCnae", T::tcStr, 1, 9, nullptr, 0, "#30", "Classificação Nacional de Atividades Econômicas",
             KIV_VALOR(rps::Digitos(n.Servico.CodigoCnae))},
            {"CodigoTributacaoMunicipio", T::tcStr, 1, 20, nullptr, 0, "#31",
             "Codigo de tributação pelo ISSQN do municipio", KIV_VALOR(n.Servico.CodigoTributacaoMunicipio)},
            {"CodigoTributacaoNacional", T::tcStr, 1, 20, nullptr, 1, "#31", "Código de tributação nacional",
             KIV_VALOR(n.Servico.CodigoTributacaoNacional)},
            {"CodigoNbs", T::tcStr, 1, 9, nullptr, 0, "#32", "", KIV_VALOR(n.Servico.CodigoNBS)},
            {"Discriminacao", T::tcStr, 1, 2000, nullptr, 1, "#33", "Discriminação do Serviço",
             KIV_VALOR(w.TextoMarcado(n.Servico.Discriminacao))},
            {"CodigoMunicipio", T::tcStr, 1, 7, nullptr, 1, "#34", "Código IBGE do município",
             KIV_VALOR(rps::Digitos(n.Servico.CodigoMunicipio))},
            {"MunicipioIncidencia", T::tcInt, 7, 7, nullptr, 0, "#37", "Municipio de Incidencia",
             KIV_VALOR(n.Servico.MunicipioIncidencia)},
            {"NumeroProcesso", T::tcStr, 1, 30, nullptr, 0, "#38", "Número do Processo",
             KIV_VALOR(n.Servico.NumeroProcesso)},
        };
        return rps::Grupo<W>(*this, CreateElement(QStringLiteral("Servico")), tabela);
    }

    // The values with the reform's CBS and municipal IBS beside the usual ones.
    XmlNode GerarValores() override
    {
#define KIV_V(campo) KIV_VALOR(n.Servico.Valores.campo)
        static constexpr rps::Linha<W> tabela[] = {
            {"ValorServicos", T::tcDe2, 1, 15, nullptr, 1, "#13", "Valor do Serviço", KIV_V(ValorServicos)},
            {"ValorDeducoes", T::tcDe2, 1, 15, nullptr, 0, "#14", "Valor das deduções para ISSQN", KIV_V(ValorDeducoes)},
            {"ValorPis", T::tcDe2, 1, 15, nullptr, 0, "#15", "Valor do PIS", KIV_V(ValorPis)},
            {"ValorCofins", T::tcDe2, 1, 15, nullptr, 0, "#16", "Valor do COFINS", KIV_V(ValorCofins)},
            {"ValorInss", T::tcDe2, 1, 15, nullptr, 0, "#17", "Valor do INSS", KIV_V(ValorInss)},
            {"ValorIr", T::tcDe2, 1, 15, nullptr, 0, "#18", "Valor do IR", KIV_V(ValorIr)},
            {"ValorCsll", T::tcDe2, 1, 15, nullptr, 0, "#19", "Valor do CSLL", KIV_V(ValorCsll)},
            {"ValorCbs", T::tcDe2, 1, 15, nullptr, 0, "#19", "Valor da CBS", KIV_VALOR(n.IBSCBS.valores.Cbs)},
            {"ValorIbs", T::tcDe2, 1, 15, nullptr, 0, "#19", "Valor do IBS", KIV_VALOR(n.IBSCBS.valores.IbsMunicipal)},
            {"OutrasRetencoes", T::tcDe2, 1, 15, nullptr, 0, "#23", "Valor de Outras Retenções", KIV_V(OutrasRetencoes)},
            {"ValTotTributos", T::tcDe2, 1, 15, nullptr, 0, "#23", "", KIV_V(ValorTotalTributos)},
            {"ValorIss", T::tcDe2, 1, 15, nullptr, 0, "#21", "Valor do Imposto sobre Serviço", KIV_V(ValorIss)},
            {"Aliquota", T::tcDe2, 1, 5, nullptr, 0, "#25", "Alíquota",
             KIV_VALOR(W::NormatizarAliquota(n.Servico.Valores.Aliquota, w.DivAliq100)), &TNFSeWClass::FormatoAliq},
            {"AliquotaCbs", T::tcDe2, 1, 5, nullptr, 0, "#25", "Alíquota da CBS",
             KIV_VALOR(n.infNFSe.IBSCBS.valores.fed.pCBS), &TNFSeWClass::FormatoAliq},
            {"AliquotaIbs", T::tcDe2, 1, 5, nullptr, 0, "#25", "Alíquota do IBS",
             KIV_VALOR(n.infNFSe.IBSCBS.valores.mun.pIBSMun), &TNFSeWClass::FormatoAliq},
            {.lista = &W::GerarDescontos},
        };
#undef KIV_V
        return rps::Grupo<W>(*this, CreateElement(QStringLiteral("Valores")), tabela);
    }

    // The hotel's rooms last in the declaration; more than the town takes is said, and each still written.
    XmlNode GerarQuartos() override
    {
        if (FNFSe.Quartos.Count() == 0)
            return {};
        XmlNode r = CreateElement(QStringLiteral("Quartos"));
        for (XmlNode& q : GerarQuarto())
            r.appendChild(q);
        if (FNFSe.Quartos.Count() > 999)
            AdicionarAlerta(QStringLiteral("#54"), QStringLiteral("Quarto"),
                            QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo 999"), {});
        return r;
    }

    QList<XmlNode> GerarQuarto() override
    {
        QList<XmlNode> r;
        for (int i = 0; i < FNFSe.Quartos.Count(); ++i) {
            const TQuartoCollectionItem& q = FNFSe.Quartos[i];
            XmlNode e = CreateElement(QStringLiteral("Quarto"));
            Campo(e, T::tcInt, QStringLiteral("CodigoInternoQuarto"), 1, 9, 1, q.CodigoInternoQuarto);
            Campo(e, T::tcInt, QStringLiteral("QtdHospedes"), 1, 9, 1, q.QtdHospedes);
            Campo(e, T::tcDat, QStringLiteral("CheckIn"), 10, 10, 1, q.CheckIn);
            Campo(e, T::tcInt, QStringLiteral("QtdDiaria"), 1, 9, 1, q.QtdDiarias);
            Campo(e, T::tcDe2, QStringLiteral("ValorDiaria"), 1, 15, 1, QVariant::fromValue(q.ValorDiaria));
            r << e;
        }
        return r;
    }
};

class TNFSeR_iiBrasil204 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
    // the rooms after the layout's last section
    void LerINIExtra17(const platform::IniFile& Ini) override { LerIniQuartos(Ini); }
};

void TZUDaNFSeProvideriiBrasil204::Configuracao()
{
    TZUDaNFSeProviderABRASFv2::Configuracao();
    TConfigGeral& g = FConfigGeral;
    g.UseCertificateHTTP = false;
    g.ModoEnvio = TmodoEnvio::meUnitario;
    g.CancPreencherSerieNfse = true;
    g.ConsultaPorFaixaPreencherNumNfseFinal = true;
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("2.04");
    FConfigMsgDados.GerarPrestadorLoteRps = true;
    FConfigMsgDados.DadosCabecalho = GerarCabecalho({});
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProvideriiBrasil204, TNFSeW_iiBrasil204, TNFSeR_iiBrasil204)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProvideriiBrasil204::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceiiBrasil204>(*this, AMetodo);
}

// The single RPS, the query by RPS, the cancellation and the replacement end with the digest of what
// their document holds and the access key.
void TZUDaNFSeProvideriiBrasil204::ValidarSchema(TNFSeWebserviceResponse& Response, TMetodo aMetodo)
{
    static constexpr std::pair<TMetodo, const char*> kRaizes[] = {
        {TMetodo::tmConsultarNFSePorRps, "ConsultarNfseRpsEnvio"},
        {TMetodo::tmCancelarNFSe, "CancelarNfseEnvio"},
        {TMetodo::tmGerar, "GerarNfseEnvio"},
        {TMetodo::tmSubstituirNFSe, "SubstituirNfseEnvio"},
    };
    const auto* l = std::find_if(std::begin(kRaizes), std::end(kRaizes), [&](const auto& p) { return p.first == aMetodo; });
    if (l != std::end(kRaizes)) {
        try {
            const XmlDocument doc = XmlDocument::parse(Response.ArquivoEnvio);
            if (doc.root().localName().compare(QLatin1String(l->second), Qt::CaseInsensitive) != 0)
                throw ZADOdUVuDuriduvor(QStringLiteral("A mensagem não é um ") + QLatin1String(l->second));
            const QString digest = Componente().GerarIntegridade(arvore::ConteudoDaRaiz(Response.ArquivoEnvio));
            Response.ArquivoEnvio = arvore::InserirNoFim(
                Response.ArquivoEnvio, doc.root().localName(),
                soap::Montar(soap::Elemento::Com(QStringLiteral("Integridade"), digest)));
        } catch (const std::exception& ex) {
            erro(Response, "X999", QStringLiteral("Erro de Conexão: ") + textoDoErro(ex));
            return;
        }
    }
    TZUDaNFSeProviderABRASFv2::ValidarSchema(Response, aMetodo);
}

void TZUDaNFSeProvideriiBrasil204::LerInformacoesNfse(TNFSeWebserviceResponse& Response, QString& codigoVerificacao,
                                                       TNotaFiscal* nota)
{
    try {
        const XmlDocument doc = XmlDocument::parse(Response.ArquivoRetorno);
        const XmlNode raiz = doc.root();
        MensagensRetorno(raiz, Response);
        const XmlNode inf = filho(raiz, "InformacoesNfse");
        if (!inf) {
            erro(Response, "X202", QStringLiteral("Lista de NFSe não encontrada! (ListaNfse)"));
        } else {
            Response.NumeroNota = texto(inf, "NumeroNfse");
            Response.SerieNota = texto(inf, "SerieNfse");
            codigoVerificacao = texto(inf, "CodigoVerificacao");
            const auto link = QByteArray::fromBase64Encoding(texto(inf, "LinkNfse").toLatin1(),
                                                             QByteArray::AbortOnBase64DecodingErrors);
            if (link)
                Response.Link = QString::fromUtf8(*link);
            else // the note stands; only its link is unreadable
                mensagem(Response.Alertas, {}, QStringLiteral("O link da NFS-e não veio em Base64."), {});
            // the note of the RPS takes what the town made of it
            if (nota && !Response.NumeroNota.isEmpty()) {
                nota->NFSe().Numero = Response.NumeroNota;
                nota->NFSe().CodigoVerificacao = codigoVerificacao;
                nota->NFSe().Link = Response.Link;
            }
        }
    } catch (const std::exception& ex) {
        erro(Response, "X999", QStringLiteral("Erro de Conexão: ") + textoDoErro(ex));
    }
    Response.Sucesso = Response.Erros.Count() == 0;
}

void TZUDaNFSeProvideriiBrasil204::TratarRetornoEmitir(TNFSeEmiteResponse& Response)
{
    if (Response.ModoEnvio != TmodoEnvio::meUnitario) {
        TZUDaNFSeProviderABRASFv2::TratarRetornoEmitir(Response);
        return;
    }
    if (Response.ArquivoRetorno.isEmpty()) {
        erro(Response, "X201", QStringLiteral("WebService retornou um XML vazio."));
        return;
    }
    TNotasFiscais& notas = Componente().NotasFiscais();
    LerInformacoesNfse(Response, Response.CodigoVerificacao, notas.Count() == 1 ? &notas.Items(0) : nullptr);
}

void TZUDaNFSeProvideriiBrasil204::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    if (Response.ArquivoRetorno.isEmpty()) {
        erro(Response, "X201", QStringLiteral("WebService retornou um XML vazio."));
        return;
    }
    LerInformacoesNfse(Response, Response.CodigoVerificacao, Componente().NotasFiscais().FindByRps(Response.NumeroRps));
}

} // namespace kiv::fiscal::nfse
