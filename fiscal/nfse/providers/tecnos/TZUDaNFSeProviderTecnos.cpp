/*
 * Implements an ABRASF variant whose messages keep the usual fields but wrap them in extra
 * elements: tcDeclaracaoPrestacaoServico, tcDadosServico and tcCompNfse. The writer builds the
 * declaration from row tables and fills the INI form, and the reader takes both back. The provider
 * then adjusts the requests just before signing, the client cleans the reply and renames its
 * synchronous answer, and TratarRetornoEmitir reads the notes from it. Wrapper names, INI keys and
 * identifiers appear in several of these places and must change together.
 */
#include "fiscal/nfse/providers/tecnos/TZUDaNFSeProviderTecnos.h"

#include "fiscal/base/DFeTexto.h"
#include "fiscal/nfse/NFSeIniValores.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/TZUDaNFSeX.h"
#include "fiscal/nfse/ZUDaNFSeXConversao.h"
#include "fiscal/nfse/providers/ABRASFComum.h"
#include "fiscal/nfse/providers/Abrasf2Municipal.h"
#include "fiscal/nfse/providers/TNFSeR_ABRASFv2.h"
#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"
#include "fiscal/nfse/providers/TabelaRps.h"
#include "fiscal/nfse/webservice/LimpezaRetorno.h"
#include "platform/text/Numbers.h"
#include "platform/xml/XmlDocument.h"

#include <QDate>

#include <algorithm>

#include <libxml/tree.h>

namespace kiv::fiscal::nfse {

using namespace abrasf;
using O = OperacaoWS;
using T = TZUDaTipoCampo;

namespace {

// The operation, its action (after the namespace) and the reply's path.
constexpr LinhaOperacaoWS kOperacoes[] = {
    {O::Recepcionar, "mRecepcaoLoteRPS", "mRecepcaoLoteRPS", {"mRecepcaoLoteRPSResult", "RecepcaoLoteRPSResposta"}},
    {O::ConsultarLote, "mConsultaLoteRPS", "mConsultaLoteRPS", {"mConsultaLoteRPSResult", "ConsultarLoteRpsResposta"}},
    {O::ConsultarNFSePorRps, "mConsultaNFSePorRPS", "mConsultaNFSePorRPS",
     {"mConsultaNFSePorRPSResult", "ConsultarNfseRpsResposta"}},
    {O::ConsultarNFSePorFaixa, "mConsultaNFSePorFaixa", "mConsultaNFSePorFaixa",
     {"mConsultaNFSePorFaixaResult", "ConsultarNfseFaixaResposta"}},
    {O::ConsultarNFSeServicoPrestado, "mConsultaNFSeServicosPrestados", "mConsultaNFSeServicosPrestados",
     {"mConsultaNFSeServicoPrestadosResult", "ConsultarNfseServicoPrestadosResposta"}},
    {O::ConsultarNFSeServicoTomado, "mConsultaNFSeServicosTomadosIntermediados", "mConsultaNFSeServicosTomadosIntermediados",
     {"mConsultaNFSeServicosTomadosIntermediadosResult", "ConsultaNFSeServicosTomadosIntermediadosResposta"}},
    {O::Cancelar, "mCancelamentoNFSe", "mCancelamentoNFSe", {"mCancelamentoNFSeResult", "CancelarNfseResposta"}},
    {O::RecepcionarSincrono, "mEnvioLoteRPSSincronoComRetornoLista", "mEnvioLoteRPSSincronoComRetornoLista",
     {"mEnvioLoteRPSSincronoComRetornoListaResult", "EnviarLoteRpsSincronoComDadosResposta"}},
};

// Opening the entities comes first, because the reply's document arrives escaped and its XML
// declaration can only be seen afterwards.
constexpr PassoLimpeza kLimpeza[] = {PassoLimpeza::Entidades, PassoLimpeza::Declaracao};

// The service namespace is looked up for this provider, with kServico handed over as the fallback,
// and doubles as the start of the action.
FormaChamada forma(IZUDaNFSeXProvider& p)
{
    FormaChamada f;
    f.uri = NamespaceDoServico(p, QString::fromLatin1(TZUDaNFSeProviderTecnos201::kServico));
    f.declaracaoNoElemento = true;
    // The row's action follows the namespace directly, so the namespace has to end with its own
    // separator.
    f.acao = f.uri;
    f.tagCabecalho.clear();
    f.tagDados = QStringLiteral("remessa");
    f.documentoInterno.clear(); // the cleaning opens the escaped document
    return f;
}

// Every element named `de` renamed `para`, in the parsed reply.
void renomear(xmlNodePtr n, const QByteArray& de, const QByteArray& para)
{
    // Walks the siblings and goes down into each element. A null node ends the loop, so a leaf or
    // an empty document needs no test of its own.
    for (; n; n = n->next) {
        // Text and comments have no element name to compare and no elements below them.
        if (n->type != XML_ELEMENT_NODE)
            continue;
        // The name in libxml2 holds no prefix, so a prefixed element matches as well, and its
        // prefix and attributes stay as they are.
        if (de == reinterpret_cast<const char*>(n->name))
            xmlNodeSetName(n, reinterpret_cast<const xmlChar*>(para.constData()));
        // The children are visited whether or not this element was renamed, so nested matches are
        // found too.
        renomear(n->children, de, para);
    }
}

using R = TnfseRegimeEspecialTributacao;
// One row gives the value, its code and its description. Configuracao uses the table for writing,
// reading and describing, so a code added here works in all three directions.
constexpr detail::Linha<R> kRegimes[] = {
    {R::retNenhum, "0", "0 - Nenhum"},
    {R::retMicroempresaMunicipal, "1", "1 - Microempresa municipal"},
    {R::retEstimativa, "2", "2 - Estimativa"},
    {R::retSociedadeProfissionais, "3", "3 - Sociedade de profissionais"},
    {R::retCooperativa, "4", "4 - Cooperativa"},
    {R::retMicroempresarioIndividual, "5", "5 - Microempresário Individual (MEI)"},
    {R::retMicroempresarioEmpresaPP, "6", "6 - Microempresário e Empresa de Pequeno Porte (ME EPP)"},
};

using RR = TnfseResponsavelRetencao;
// The codes start at 1, with "no one" as 1 and not as 0 or an empty text.
constexpr detail::Linha<RR> kResponsaveis[] = {
    {RR::rtNenhum, "1", "1 - Nenhum"},
    {RR::rtTomador, "2", "2 - Tomador"},
    {RR::rtIntermediario, "3", "3 - Intermediário"},
};

QString zeros(const QString& digitos, int tamanho)
{
    // Pads on the left and then cuts to the width, so the result has exactly tamanho characters:
    // "123" in nine gives 000000123, and an empty text gives nine zeros. A longer text keeps its
    // first characters.
    return digitos.rightJustified(tamanho, QLatin1Char('0')).left(tamanho);
}

} // namespace

class TZUDaNFSeXWebserviceTecnos201 : public TZUDaNFSeXWebserviceAbrasf2<TZUDaNFSeXWebserviceSoap11> {
public:
    // The form is worked out before the base is built and needs the component's provider to be in
    // place.
    TZUDaNFSeXWebserviceTecnos201(TZUDaNFSeX* o, TMetodo m, const QString& url, const QString& metodo)
        : TZUDaNFSeXWebserviceAbrasf2(forma(*o->Provider()), kOperacoes, o, m, url, metodo)
    {
    }

protected:
    // The escaped document opened and the synchronous reply found under the name the call asks for.
    QString TratarXmlRetornado(const QString& aXML) override
    {
        // The base's handling comes first; from here on the text is the inner document and no
        // longer an escaped string.
        const QString limpo = LimparRetorno(TZUDaNFSeXWebserviceAbrasf2::TratarXmlRetornado(aXML), kLimpeza);
        // The other replies skip the parse. The name with "ComDados" does not contain this one, so
        // a reply that already has the expected name also returns here.
        if (!limpo.contains(QLatin1String("EnviarLoteRpsSincronoResposta")))
            return limpo;
        const XmlDocument doc = XmlDocument::parse(limpo);
        // The row for RecepcionarSincrono in kOperacoes looks for the name with "ComDados".
        // Without the renaming a synchronous answer under the shorter name would not be found on
        // that path.
        renomear(doc.root().raw(), "EnviarLoteRpsSincronoResposta", "EnviarLoteRpsSincronoComDadosResposta");
        return QString::fromUtf8(doc.toXml());
    }
};

// ---- the RPS ----

class TNFSeW_Tecnos201 : public TNFSeW_ABRASFv2 {
public:
    using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
    using W = TNFSeW_Tecnos201;

    void Configuracao() override
    {
        // Loads the base's counts and formats, which the lines below then replace.
        TNFSeW_ABRASFv2::Configuracao();
        // Both dates carry the time as well. The Competencia row of the table names a plain date
        // type but also points at FormatoCompetencia, so this is where its format is set.
        FormatoEmissao = FormatoCompetencia = T::tcDatHor;
        FormatoItemListaServico = TFormatoItemListaServico::filsComFormatacaoSemZeroEsquerda;
        FormatoAliq = T::tcDe2;
        // A loop over pointers to the base's counters sets each listed field to one occurrence. To
        // change a single field, set it after the loop, as is done for NrOcorrInscEstTomador_1.
        for (int* r : {&NrOcorrValorPis, &NrOcorrValorCofins, &NrOcorrValorInss, &NrOcorrValorIr, &NrOcorrValorCsll,
                       &NrOcorrValorIss, &NrOcorrAliquota, &NrOcorrTipoNota, &NrOcorrSiglaUF, &NrOcorrIdCidade,
                       &NrOcorrEspDoc, &NrOcorrSerieTal, &NrOcorrFormaPag, &NrOcorrCodigoPaisServico,
                       &NrOcorrCodigoPaisTomador, &NrOcorrDescIncond, &NrOcorrDescCond, &NrOcorrComplTomador,
                       &NrOcorrNaturezaOperacao, &NrOcorrBaseCalcCRS, &NrOcorrIrrfInd, &NrOcorrValorDeducoes,
                       &NrOcorrOutrasRet, &NrOcorrRespRetencao, &NrOcorrNumParcelas, &NrOcorrRazaoSocialPrest,
                       &NrOcorrPercCargaTrib, &NrOcorrValorCargaTrib, &NrOcorrPercCargaTribMun,
                       &NrOcorrValorCargaTribMun, &NrOcorrPercCargaTribEst, &NrOcorrValorCargaTribEst,
                       &NrOcorrOutrasInformacoes, &NrOcorrRegimeEspecialTributacao, &NrOcorrRazaoSocialInterm,
                       &NrOcorrInscEstInter, &NrOcorrInscMunTomador})
            *r = 1;
        // Has to follow the loop and the base, so that this count is the last one set.
        NrOcorrInscEstTomador_1 = 0;
        // GerarValores makes the service wrapper tcDadosServico itself.
        GerarTagServicos = false;
    }

    // "1", the provider's document and the RPS number in sixteen digits.
    void DefinirIDDeclaracao() override
    {
        // Provider 11222333000181 and RPS 57 give "1", then 11222333000181, then 0000000000000057:
        // 31 characters. Punctuation in either value is dropped first, and a provider with an
        // 11-digit CPF gives 28 characters.
        FNFSe.InfID.ID = QStringLiteral("1") + soDigitos(FNFSe.Prestador.IdentificacaoPrestador.CpfCnpj)
                         + zeros(soDigitos(FNFSe.IdentificacaoRps.Numero), 16);
    }

    // The declaration states the ABRASF namespace on its own element, so it can be signed as a
    // piece of its own.
    QString ObterNameSpaceDeclaracao() override { return QString::fromLatin1(TZUDaNFSeProviderABRASFv2::kNamespace); }

    // The declaration inside the element its signature goes in.
    XmlNode GerarInfDeclaracaoPrestacaoServico() override
    {
        // This name and the inner one are repeated in Configuracao as DocElemento and InfElemento;
        // signing depends on the pairs being equal.
        XmlNode r = CreateElement(QStringLiteral("tcDeclaracaoPrestacaoServico"));
        r.appendChild(MontarInfDeclaracaoPrestacaoServico());
        return r;
    }

    // Builds the inner element alone. It changes the note as well, since the identifier is stored
    // in it on the way.
    XmlNode MontarInfDeclaracaoPrestacaoServico()
    {
        XmlNode r = CreateElement(QStringLiteral("InfDeclaracaoPrestacaoServico"), ObterNameSpaceDeclaracao());
        // Must run before the attribute and the table, since both read InfID.ID; otherwise they
        // would carry the identifier the note had before.
        DefinirIDDeclaracao();
        const QString ident = FpAOwner.ConfigGeral().Identificador;
        // The attribute needs both a configured identifier name and the writer's switch; the Id
        // row of the table is separate and has its own count.
        if (!ident.isEmpty() && GerarIDDeclaracao)
            r.setAttribute(ident, FNFSe.InfID.ID);
        // The order of the rows is the order of the elements. A row with a group calls a member of
        // this writer, and its condition, where there is one, is tested for the note at hand: the
        // Rps group needs a number and GerarTagRps. IdCidade takes the provider's municipality and
        // falls back on that of the service when it is empty. The table is static, so nothing of a
        // particular note may be stored in it.
        static constexpr rps::Linha<W> tabela[] = {
            {"Id", T::tcStr, 1, 15, &W::NrOcorrID, 0, "#4", "", KIV_VALOR(n.InfID.ID)},
            {.grupo = &W::GerarRpsDaDeclaracao,
             .quando = [](W& w) { return !w.NFSe().IdentificacaoRps.Numero.isEmpty() && w.GerarTagRps; }},
            {"Competencia", T::tcDat, 10, 10, &W::NrOcorrCompetencia, 0, "#4", "", KIV_VALOR(n.Competencia),
             &W::FormatoCompetencia},
            {.grupo = &W::GerarServicoDaDeclaracao},
            {.grupo = &W::GerarPrestadorDaDeclaracao},
            {.grupo = &W::GerarTomadorDaDeclaracao},
            {"DataFatoGerador", T::tcDatHor, 10, 10, nullptr, 0, "#4", "", KIV_VALOR(n.DataFatoGerador)},
            {.grupo = &W::GerarIntermediarioDaDeclaracao},
            {.grupo = &W::GerarConstrucaoCivilDaDeclaracao},
            {"RegimeEspecialTributacao", T::tcStr, 1, 2, &W::NrOcorrRegimeEspecialTributacao, 0, "#6",
             "Regime Especial de Tributação do ISSQN",
             KIV_VALOR(w.Provider().RegimeEspecialTributacaoToStr(n.RegimeEspecialTributacao))},
            {"NaturezaOperacao", T::tcStr, 1, 3, &W::NrOcorrNaturezaOperacao, 0, "#7",
             "Indicador de Natureza de Operação", KIV_VALOR(NaturezaOperacaoToStr(n.NaturezaOperacao))},
            {"OptanteSimplesNacional", T::tcStr, 1, 1, &W::NrOcorrOptanteSimplesNacional, 0, "#7",
             "Indicador do Optante pelo Simples Nacional", KIV_VALOR(w.Provider().SimNaoToStr(n.OptanteSimplesNacional))},
            {"IncentivoFiscal", T::tcStr, 1, 1, &W::NrOcorrIncentCultural, 0, "#8", "Indicador de Incentivador Cultural",
             KIV_VALOR(w.Provider().SimNaoToStr(n.IncentivadorCultural))},
            // plain numbers with a point, whatever the machine's locale
            {"PercentualCargaTributaria", T::tcStr, 1, 5, nullptr, 1, "#9", "",
             KIV_VALOR(TextoDecimalGeral(n.PercentualCargaTributaria))},
            {"ValorCargaTributaria", T::tcStr, 1, 15, nullptr, 1, "#9", "", KIV_VALOR(TextoDecimalGeral(n.ValorCargaTributaria))},
            {"PercentualCargaTributariaMunicipal", T::tcStr, 1, 5, nullptr, 1, "#9", "",
             KIV_VALOR(TextoDecimalGeral(n.PercentualCargaTributariaMunicipal))},
            {"ValorCargaTributariaMunicipal", T::tcStr, 1, 15, nullptr, 1, "#9", "",
             KIV_VALOR(TextoDecimalGeral(n.ValorCargaTributariaMunicipal))},
            {"PercentualCargaTributariaEstadual", T::tcStr, 1, 5, nullptr, 1, "#9", "",
             KIV_VALOR(TextoDecimalGeral(n.PercentualCargaTributariaEstadual))},
            {"ValorCargaTributariaEstadual", T::tcStr, 1, 15, nullptr, 1, "#9", "",
             KIV_VALOR(TextoDecimalGeral(n.ValorCargaTributariaEstadual))},
            {"OutrasInformacoes", T::tcStr, 0, 255, nullptr, 1, "#9", "Outras Informações",
             KIV_VALOR(w.TextoMarcado(n.OutrasInformacoes))},
            {"TipoNota", T::tcInt, 1, 3, nullptr, 1, "#9", "", KIV_VALOR(n.TipoNota)},
            {"SiglaUF", T::tcStr, 2, 2, nullptr, 1, "#9", "", KIV_VALOR(n.SiglaUF)},
            {"IdCidade", T::tcStr, 7, 7, nullptr, 1, "#9", "Código IBGE do município",
             KIV_VALOR(!n.Prestador.Endereco.CodigoMunicipio.isEmpty() ? n.Prestador.Endereco.CodigoMunicipio
                                                                       : n.Servico.CodigoMunicipio)},
            {"EspecieDocumento", T::tcInt, 1, 3, nullptr, 1, "#9", "", KIV_VALOR(n.EspecieDocumento)},
            {"SerieTalonario", T::tcInt, 1, 3, nullptr, 1, "#9", "", KIV_VALOR(n.SerieTalonario)},
            {"FormaPagamento", T::tcInt, 1, 3, nullptr, 1, "#9", "", KIV_VALOR(n.FormaPagamento)},
            {"NumeroParcelas", T::tcInt, 1, 3, nullptr, 1, "#9", "", KIV_VALOR(n.NumeroParcelas)},
            {"CodigoSituacaoTributariaPisCofins", T::tcStr, 2, 2, nullptr, 0, "#9", "",
             KIV_VALOR(CSTToStr(n.Servico.Valores.tribFed.CST))},
            {"TipoRetencaoPisCofins", T::tcStr, 1, 1, nullptr, 1, "#9", "",
             KIV_VALOR(tpRetPisCofinsToStr(n.Servico.Valores.tribFed.tpRetPisCofins))},
        };
        // Appends the rows to the declaration one after the other, reading their values from the
        // note held by this writer.
        rps::Escrever<W>(*this, r, tabela);
        return r;
    }

    // The values with the IBS/CBS ones at their end, then the rest of the service, all in tcDadosServico.
    XmlNode GerarValores() override
    {
        // What comes back is the whole service content and not just the values, since the values
        // are only its first child.
        XmlNode r = CreateElement(QStringLiteral("tcDadosServico"));
        // The class name is needed here: an unqualified call would come back to this method
        // without end.
        XmlNode valores = TNFSeW_ABRASFv2::GerarValores();
        const Tvalorestrib& ibs = FNFSe.IBSCBS.valores;
        // These six are added to the base's values element before it is put in the wrapper, so
        // they follow the usual values and precede the service fields.
        Campo(valores, T::tcDe2, QStringLiteral("IbsMunicipal"), 1, 5, 0, rps::qv(ibs.IbsMunicipal));
        Campo(valores, T::tcDe2, QStringLiteral("ValorIbsMunicipal"), 1, 15, 0, rps::qv(ibs.ValorIbsMunicipal));
        Campo(valores, T::tcDe2, QStringLiteral("IbsEstadual"), 1, 5, 0, rps::qv(ibs.IbsEstadual));
        Campo(valores, T::tcDe2, QStringLiteral("ValorIbsEstadual"), 1, 15, 0, rps::qv(ibs.ValorIbsEstadual));
        Campo(valores, T::tcDe2, QStringLiteral("Cbs"), 1, 5, 0, rps::qv(ibs.Cbs));
        Campo(valores, T::tcDe2, QStringLiteral("ValorCbs"), 1, 15, 0, rps::qv(ibs.ValorCbs));
        r.appendChild(valores);
        // CodigoPaisPrestacao appears only when the country code is not 1058: with 1058 its row is
        // skipped, with 2496 it is written with that code. ComercioExterior needs a currency code
        // of 1 or more, so a note without foreign trade leaves the group out.
        static constexpr rps::Linha<W> tabela[] = {
            {"IssRetido", T::tcStr, 1, 1, nullptr, 1, "#20", "Indicador de ISS Retido",
             KIV_VALOR(w.Provider().SituacaoTributariaToStr(n.Servico.Valores.IssRetido))},
            {"ResponsavelRetencao", T::tcStr, 1, 1, &W::NrOcorrRespRetencao, 0, "#21",
             "Indicador de Responsável pela Retenção",
             KIV_VALOR(w.Provider().ResponsavelRetencaoToStr(n.Servico.ResponsavelRetencao))},
            {"ItemListaServico", T::tcStr, 1, 5, nullptr, 1, "#29", "Código do Item da Lista Prestação de Serviços",
             KIV_VALOR(W::FormatarItemServico(n.Servico.ItemListaServico, w.FormatoItemListaServico))},
            {"CodigoCnae", T::tcStr, 1, 7, nullptr, 1, "#30", "Classificação Nacional de Atividades Econômicas",
             KIV_VALOR(rps::Digitos(n.Servico.CodigoCnae))},
            {"CodigoTributacaoMunicipio", T::tcStr, 1, 20, nullptr, 0, "#31",
             "Codigo de tributação pelo ISSQN do municipio", KIV_VALOR(n.Servico.CodigoTributacaoMunicipio)},
            {"Discriminacao", T::tcStr, 1, 2000, nullptr, 1, "#32", "Discriminação do Serviço",
             KIV_VALOR(w.TextoMarcado(n.Servico.Discriminacao))},
            {"CodigoMunicipio", T::tcStr, 1, 7, nullptr, 1, "#33", "Código IBGE do município",
             KIV_VALOR(rps::Digitos(n.Servico.CodigoMunicipio))},
            {"CodigoPais", T::tcInt, 4, 4, &W::NrOcorrCodigoPaisServico, 0, "#35", "Código do País",
             KIV_VALOR(n.Servico.CodigoPais)},
            {"CodigoPaisPrestacao", T::tcInt, 4, 4, nullptr, 1, "#35", "Código do País", KIV_VALOR(n.Servico.CodigoPais),
             nullptr, nullptr, nullptr, nullptr, nullptr, [](W& w) { return w.NFSe().Servico.CodigoPais != 1058; }},
            {"ExigibilidadeISS", T::tcStr, 1, 1, nullptr, 1, "#36", "Indicador da Exigibilidade do ISS",
             KIV_VALOR(w.Provider().ExigibilidadeISSToStr(n.Servico.ExigibilidadeISS))},
            {"MunicipioIncidencia", T::tcInt, 7, 7, &W::NrOcorrMunIncid, 0, "#37", "Municipio de Incidencia",
             KIV_VALOR(n.Servico.MunicipioIncidencia)},
            {"NumeroProcesso", T::tcStr, 1, 30, nullptr, 1, "#38", "Número do Processo",
             KIV_VALOR(n.Servico.NumeroProcesso)},
            {"xPed", T::tcStr, 1, 999, nullptr, 0, "#39", "", KIV_VALOR(n.Servico.xPed)},
            {"nItemPed", T::tcStr, 1, 999, nullptr, 0, "#39", "", KIV_VALOR(n.Servico.nItemPed)},
            {"CodigoNBS", T::tcStr, 1, 30, nullptr, 0, "#39", "", KIV_VALOR(n.Servico.CodigoNBS)},
            {"CodigoServicoNacional", T::tcStr, 1, 30, nullptr, 0, "#39", "", KIV_VALOR(n.Servico.CodigoServicoNacional)},
            {.grupo = &W::GerarComercioExterior, .quando = [](W& w) { return w.NFSe().Servico.comExt.tpMoeda >= 1; }},
        };
        // The rows land after the values element, which was appended before them.
        rps::Escrever<W>(*this, r, tabela);
        return r;
    }

    // Called only through the service table, whose condition has already checked the currency; it
    // makes no test itself and would write the group for an empty record.
    XmlNode GerarComercioExterior()
    {
        const TComExterior& c = FNFSe.Servico.comExt;
        XmlNode r = CreateElement(QStringLiteral("ComercioExterior"));
        // The enumerated fields go through their conversion functions, so the XML holds the codes
        // and not the positions in the enumeration.
        Campo(r, T::tcStr, QStringLiteral("ModoPrestacao"), 1, 1, 1, mdPrestacaoToStr(c.mdPrestacao));
        Campo(r, T::tcStr, QStringLiteral("VinculoPrestacao"), 1, 1, 1, vincPrestToStr(c.vincPrest));
        Campo(r, T::tcInt, QStringLiteral("TipoMoeda"), 3, 3, 1, c.tpMoeda);
        Campo(r, T::tcDe2, QStringLiteral("ValorServicoMoeda"), 1, 15, 1, rps::qv(c.vServMoeda));
        Campo(r, T::tcStr, QStringLiteral("MecanismoApoioPrestador"), 2, 2, 1, mecAFComexPToStr(c.mecAFComexP));
        Campo(r, T::tcStr, QStringLiteral("MecanismoApoioTomador"), 2, 2, 1, mecAFComexTToStr(c.mecAFComexT));
        Campo(r, T::tcStr, QStringLiteral("MovimentacaoTemporariaBens"), 1, 1, 1, MovTempBensToStr(c.movTempBens));
        // The import and export numbers are the two optional fields here, with occurrence 0; the
        // rest of the group has 1.
        Campo(r, T::tcStr, QStringLiteral("NumeroDeclaracaoImportacao"), 1, 12, 0, c.nDI);
        Campo(r, T::tcStr, QStringLiteral("NumeroRegistroExportacao"), 1, 12, 0, c.nRE);
        Campo(r, T::tcInt, QStringLiteral("EnviarMdic"), 1, 1, 1, c.mdic);
        return r;
    }

    // Replaces the base's address because the fields, their order and their sizes differ.
    XmlNode GerarEnderecoTomador() override
    {
        const TEndereco& e = FNFSe.Tomador.Endereco;
        // An address counts as missing when these six are all empty. The complement, the kind of
        // street and the country are not looked at, so an address with nothing but a complement is
        // left out, and the empty node tells the caller to write no group.
        if (e.Endereco.isEmpty() && e.Numero.isEmpty() && e.Bairro.isEmpty() && e.CodigoMunicipio.isEmpty()
            && e.UF.isEmpty() && e.CEP.isEmpty())
            return {};
        XmlNode r = CreateElement(QStringLiteral("Endereco"));
        // The same street text feeds Endereco here and Logradouro two lines down; their separate
        // counts decide which of the two tags appears.
        Campo(r, T::tcStr, QStringLiteral("Endereco"), 1, 125, NrOcorrEndereco, e.Endereco);
        Campo(r, T::tcStr, QStringLiteral("TipoLogradouro"), 1, 50, NrOcorrTipoLogradouro, e.TipoLogradouro);
        Campo(r, T::tcStr, QStringLiteral("Logradouro"), 1, 125, NrOcorrLogradouro, e.Endereco);
        Campo(r, T::tcStr, QStringLiteral("Numero"), 1, 10, 0, e.Numero);
        Campo(r, T::tcStr, QStringLiteral("Complemento"), 1, 60, NrOcorrComplTomador, e.Complemento);
        Campo(r, T::tcStr, QStringLiteral("Bairro"), 1, 60, 0, e.Bairro);
        // Only the digits are sent, for the postal code below as well, so a stored mask such as a
        // hyphen does no harm.
        Campo(r, T::tcStr, QStringLiteral("CodigoMunicipio"), 7, 7, 0, rps::Digitos(e.CodigoMunicipio));
        Campo(r, T::tcStr, QStringLiteral("Uf"), 2, 2, NrOcorrUFTomador, e.UF);
        Campo(r, T::tcInt, QStringLiteral("CodigoPais"), 4, 4, NrOcorrCodigoPaisTomador, e.CodigoPais);
        Campo(r, T::tcStr, QStringLiteral("Cep"), 8, 8, NrOcorrCepTomador, rps::Digitos(e.CEP));
        return r;
    }

    XmlNode GerarConstrucaoCivil() override
    {
        const TDadosConstrucaoCivil& c = FNFSe.ConstrucaoCivil;
        // One of the three fields is enough to write the group. Blanks do not count as content,
        // and GerarINIConstrucaoCivil makes the same test, so both forms agree on whether there is
        // building work.
        if (c.LocalConstrucao.trimmed().isEmpty() && c.CodigoObra.trimmed().isEmpty() && c.Art.trimmed().isEmpty())
            return {};
        const TEndereco& e = c.Endereco;
        XmlNode r = CreateElement(QStringLiteral("ConstrucaoCivil"));
        Campo(r, T::tcStr, QStringLiteral("LocalConstrucao"), 1, 50, 1, c.LocalConstrucao);
        Campo(r, T::tcStr, QStringLiteral("CodigoObra"), 1, 15, 1, c.CodigoObra);
        Campo(r, T::tcStr, QStringLiteral("Art"), 1, 15, 1, c.Art);
        // The yes or no passes through the provider's own code and then becomes an integer; a code
        // that is not a number would give 0.
        Campo(r, T::tcInt, QStringLiteral("ReformaCivil"), 1, 15, 1, Provider().SimNaoToStr(c.ReformaCivil).toInt());
        Campo(r, T::tcInt, QStringLiteral("Cib"), 1, 50, 0, c.Cib);
        // From here on the address goes under names ending in "Obra"; LerConstrucaoCivil maps the
        // same names back to the address fields.
        Campo(r, T::tcStr, QStringLiteral("EstadoObra"), 1, 2, 1, e.UF);
        Campo(r, T::tcStr, QStringLiteral("CidadeObra"), 1, 7, 1, e.CodigoMunicipio);
        Campo(r, T::tcStr, QStringLiteral("EnderecoObra"), 1, 125, 0, e.Endereco);
        // The element is numeric, so letters are lost: "120A" goes as 120 and "S/N", which has no
        // digits, as 0.
        Campo(r, T::tcInt, QStringLiteral("NumeroObra"), 1, 10, 1, rps::Digitos(e.Numero).toInt());
        Campo(r, T::tcStr, QStringLiteral("BairroObra"), 1, 60, 1, e.Bairro);
        Campo(r, T::tcInt, QStringLiteral("CepObra"), 1, 8, 1, rps::Digitos(e.CEP).toInt());
        Campo(r, T::tcStr, QStringLiteral("ComplementoObra"), 1, 60, 1, e.Complemento);
        return r;
    }

    // ---- the INI form: its service and building-work sections, and of the IBS/CBS only its six values ----

    void GerarINIDadosServico(platform::IniFile& Ini) override
    {
        const TDadosServico& s = FNFSe.Servico;
        const QString sec = QStringLiteral("Servico");
        // Binds the section once and turns the literal key into a QString, leaving key and value
        // at each call.
        const auto t = [&](const char* chave, const QString& valor) { Ini.writeString(sec, QString::fromLatin1(chave), valor); };
        // The file holds the provider's code, such as 2 for the taker, and the reader needs the
        // same code table to turn it back.
        t("ResponsavelRetencao", Provider().ResponsavelRetencaoToStr(s.ResponsavelRetencao));
        t("ItemListaServico", s.ItemListaServico);
        t("xItemListaServico", s.xItemListaServico);
        t("CodigoCnae", s.CodigoCnae);
        t("CodigoTributacaoMunicipio", s.CodigoTributacaoMunicipio);
        t("xCodigoTributacaoMunicipio", s.xCodigoTributacaoMunicipio);
        // An INI value fits on one line, so the breaks become the configured mark, which
        // LerINIServico changes back into breaks.
        t("Discriminacao", semQuebrasDeLinha(s.Discriminacao));
        t("CodigoMunicipio", s.CodigoMunicipio);
        Ini.writeInteger(sec, u"CodigoPais", s.CodigoPais);
        t("ExigibilidadeISS", Provider().ExigibilidadeISSToStr(s.ExigibilidadeISS));
        Ini.writeInteger(sec, u"MunicipioIncidencia", s.MunicipioIncidencia);
        t("xMunicipioIncidencia", s.xMunicipioIncidencia);
        t("NumeroProcesso", s.NumeroProcesso);
        t("xPed", s.xPed);
        t("nItemPed", s.nItemPed);
        t("CodigoNBS", s.CodigoNBS);
        t("CodigoServicoNacional", s.CodigoServicoNacional);
    }

    void GerarINIConstrucaoCivil(platform::IniFile& Ini) override
    {
        const TDadosConstrucaoCivil& c = FNFSe.ConstrucaoCivil;
        // With none of the three filled the section is not written at all, and the reader then
        // leaves the note's building work alone.
        if (c.CodigoObra.trimmed().isEmpty() && c.Art.trimmed().isEmpty() && c.LocalConstrucao.trimmed().isEmpty())
            return;
        const QString sec = QStringLiteral("ConstrucaoCivil");
        const auto t = [&](const char* chave, const QString& valor) { Ini.writeString(sec, QString::fromLatin1(chave), valor); };
        t("LocalConstrucao", c.LocalConstrucao);
        t("CodigoObra", c.CodigoObra);
        t("Art", c.Art);
        t("ReformaCivil", Provider().SimNaoToStr(c.ReformaCivil));
        Ini.writeInteger(sec, u"Cib", c.Cib);
        // The address keys are not the XML names: UF here is EstadoObra there, and Logradouro is
        // EnderecoObra. LerINIConstrucaoCivil expects these.
        t("UF", c.Endereco.UF);
        t("CodigoMunicipio", c.Endereco.CodigoMunicipio);
        t("Logradouro", c.Endereco.Endereco);
        t("Numero", c.Endereco.Numero);
        t("Bairro", c.Endereco.Bairro);
        t("CEP", c.Endereco.CEP);
        t("Complemento", c.Endereco.Complemento);
    }

    // Cuts the IBS/CBS group down to its values; its other data does not reach the file.
    void GerarIniIBSCBS(platform::IniFile& Ini, const TIBSCBSDPS& IBSCBS) override { GerarIniValoresIBSCBS(Ini, IBSCBS.valores); }

    // Written only when one of them is above zero; numbers with a point.
    void GerarIniValoresIBSCBS(platform::IniFile& Ini, const Tvalorestrib& v) override
    {
        // The order has to match the keys listed below, since the two arrays are joined by
        // position.
        const Decimal valores[] = {v.IbsMunicipal, v.ValorIbsMunicipal, v.IbsEstadual, v.ValorIbsEstadual, v.Cbs, v.ValorCbs};
        // Zero and negative values count as nothing to write. One positive value is enough for all
        // six keys: with Cbs at 0.9 and the others at 0, the section holds five zeros and Cbs.
        if (std::none_of(std::begin(valores), std::end(valores), [](const Decimal& d) { return d > Decimal(); }))
            return;
        const char* chaves[] = {"IbsMunicipal", "ValorIbsMunicipal", "IbsEstadual", "ValorIbsEstadual", "Cbs", "ValorCbs"};
        // The bound 6 is the length of both arrays and must grow with them.
        for (int i = 0; i < 6; ++i)
            Ini.writeString(u"IBSCBSValores", QString::fromLatin1(chaves[i]), TextoDecimalGeral(valores[i]));
    }

private:
    // Works on its own copy of the text, so the note keeps its line breaks.
    [[nodiscard]] QString semQuebrasDeLinha(QString s) const
    {
        const QString marca = FpAOwner.ConfigGeral().QuebradeLinha;
        // The pair goes first: with the mark "|", a break of two characters gives one "|", whereas
        // replacing the single characters first would give two.
        s.replace(QLatin1String("\r\n"), marca);
        s.replace(QLatin1Char('\r'), marca);
        s.replace(QLatin1Char('\n'), marca);
        return s;
    }

    // The base's groups, as members of this writer's table.
    XmlNode GerarRpsDaDeclaracao() { return GerarRps(); }
    XmlNode GerarServicoDaDeclaracao() { return GerarServico(); }
    XmlNode GerarPrestadorDaDeclaracao() { return GerarPrestador(); }
    XmlNode GerarTomadorDaDeclaracao() { return GerarTomador(); }
    XmlNode GerarIntermediarioDaDeclaracao() { return GerarIntermediario(); }
    // The call is virtual and ends in this class's own GerarConstrucaoCivil, whose empty node
    // leaves the group out.
    XmlNode GerarConstrucaoCivilDaDeclaracao() { return GerarConstrucaoCivil(); }
};

// The reader takes the returned NFS-e inside tcCompNfse and the service inside tcDadosServico as the base
// does; only the building work is its own. `OptanteSimplesNacional` is read as it is written.
class TNFSeR_Tecnos201 : public TNFSeR_ABRASFv2 {
public:
    using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;

    // Reads the XML group that GerarConstrucaoCivil writes, where the address lies flat beside the
    // work's own fields.
    void LerConstrucaoCivil(const XmlNode& no) override
    {
        const XmlNode g = Filho(no, "ConstrucaoCivil");
        // Without the group the note keeps the values it had.
        if (!g)
            return;
        TDadosConstrucaoCivil& c = FNFSe.ConstrucaoCivil;
        bool ok = false;
        c.LocalConstrucao = Texto(g, "LocalConstrucao");
        c.CodigoObra = Texto(g, "CodigoObra");
        c.Art = Texto(g, "Art");
        // The success flag is required by the conversion but not looked at, so the result is
        // whatever the provider gives for the text.
        c.ReformaCivil = FpAOwner.StrToSimNao(ok, Texto(g, "ReformaCivil"));
        // A missing or non-numeric text gives 0 and no error.
        c.Cib = platform::intOrZero(Texto(g, "Cib"));
        c.Endereco.UF = Texto(g, "EstadoObra");
        // Despite its name CidadeObra carries the municipality's code and not its name, as in the
        // writer.
        c.Endereco.CodigoMunicipio = Texto(g, "CidadeObra");
        c.Endereco.Endereco = Texto(g, "EnderecoObra");
        c.Endereco.Numero = Texto(g, "NumeroObra");
        c.Endereco.Bairro = Texto(g, "BairroObra");
        c.Endereco.CEP = Texto(g, "CepObra");
        c.Endereco.Complemento = Texto(g, "ComplementoObra");
    }

    // ---- the INI form ----

    void LerINIServico(const platform::IniFile& Ini) override
    {
        const QString sec = QStringLiteral("Servico");
        // A file without this section leaves the service untouched.
        if (!Ini.sectionExists(sec))
            return;
        TDadosServico& s = FNFSe.Servico;
        // The field's present value is the default, so a missing key keeps it. The file can
        // therefore change some fields of a loaded note and leave the rest.
        const auto t = [&](const char* chave, QString& campo) { campo = Ini.readString(sec, QString::fromLatin1(chave), campo); };
        bool ok = false;
        // The current value is turned into its code to serve as default, then the result is turned
        // back, so a missing key comes out as the same value.
        const QString resp = Ini.readString(sec, u"ResponsavelRetencao", FpAOwner.ResponsavelRetencaoToStr(s.ResponsavelRetencao));
        s.ResponsavelRetencao = FpAOwner.StrToResponsavelRetencao(ok, resp);
        t("ItemListaServico", s.ItemListaServico);
        t("xItemListaServico", s.xItemListaServico);
        t("CodigoCnae", s.CodigoCnae);
        t("CodigoTributacaoMunicipio", s.CodigoTributacaoMunicipio);
        t("xCodigoTributacaoMunicipio", s.xCodigoTributacaoMunicipio);
        t("Discriminacao", s.Discriminacao);
        const QString marca = FpAOwner.ConfigGeral().QuebradeLinha;
        // The test is needed because replacing an empty text in a QString would insert a line
        // break around every character.
        if (!marca.isEmpty())
            s.Discriminacao.replace(marca, QStringLiteral("\r\n"));
        t("CodigoMunicipio", s.CodigoMunicipio);
        s.CodigoPais = Ini.readInteger(sec, u"CodigoPais", s.CodigoPais);
        // The same round trip through the code as for the withholding party, so an absent key
        // changes nothing.
        const QString exig = Ini.readString(sec, u"ExigibilidadeISS", FpAOwner.ExigibilidadeISSToStr(s.ExigibilidadeISS));
        s.ExigibilidadeISS = FpAOwner.StrToExigibilidadeISS(ok, exig);
        s.MunicipioIncidencia = Ini.readInteger(sec, u"MunicipioIncidencia", s.MunicipioIncidencia);
        t("xMunicipioIncidencia", s.xMunicipioIncidencia);
        t("NumeroProcesso", s.NumeroProcesso);
        t("xPed", s.xPed);
        t("nItemPed", s.nItemPed);
        t("CodigoNBS", s.CodigoNBS);
        t("CodigoServicoNacional", s.CodigoServicoNacional);
    }

    // Differs from LerINIServico in how it treats gaps: once the section exists, its fields are
    // replaced as a whole.
    void LerINIConstrucaoCivil(const platform::IniFile& Ini) override
    {
        const QString sec = QStringLiteral("ConstrucaoCivil");
        if (!Ini.sectionExists(sec))
            return;
        TDadosConstrucaoCivil& c = FNFSe.ConstrucaoCivil;
        // A missing key gives the default passed in, normally an empty text, and not the value the
        // note had.
        const auto t = [&](const char* chave, const QString& padrao = {}) {
            return Ini.readString(sec, QString::fromLatin1(chave), padrao);
        };
        bool ok = false;
        c.LocalConstrucao = t("LocalConstrucao");
        c.CodigoObra = t("CodigoObra");
        c.Art = t("Art");
        c.ReformaCivil = FpAOwner.StrToSimNao(ok, t("ReformaCivil"));
        c.Cib = Ini.readInteger(sec, u"Cib", 0);
        c.Endereco.UF = t("UF");
        c.Endereco.CodigoMunicipio = t("CodigoMunicipio");
        c.Endereco.Endereco = t("Logradouro");
        // The one text with a default of its own: an absent number becomes "0".
        c.Endereco.Numero = t("Numero", QStringLiteral("0"));
        c.Endereco.Bairro = t("Bairro");
        c.Endereco.CEP = t("CEP");
        c.Endereco.Complemento = t("Complemento");
    }

    // Only the values are taken from the file, as only they are written to it.
    void LerIniIBSCBSDPS(const platform::IniFile& Ini, TIBSCBSDPS& IBSCBS) override { LerIniValoresIBSCBS(Ini, IBSCBS.valores); }

    void LerIniValoresIBSCBS(const platform::IniFile& Ini, Tvalorestrib& v) override
    {
        const QString sec = QStringLiteral("IBSCBSValores");
        // The writer leaves the section out when no value is positive, so its absence is normal
        // and the note's values stay as they are.
        if (!Ini.sectionExists(sec))
            return;
        // These keys are the ones listed in GerarIniValoresIBSCBS, and the section name is the
        // same too.
        v.IbsMunicipal = ini::LerDecimal(Ini, sec, u"IbsMunicipal");
        v.ValorIbsMunicipal = ini::LerDecimal(Ini, sec, u"ValorIbsMunicipal");
        v.IbsEstadual = ini::LerDecimal(Ini, sec, u"IbsEstadual");
        v.ValorIbsEstadual = ini::LerDecimal(Ini, sec, u"ValorIbsEstadual");
        v.Cbs = ini::LerDecimal(Ini, sec, u"Cbs");
        v.ValorCbs = ini::LerDecimal(Ini, sec, u"ValorCbs");
    }
};

// ---- the provider ----

void TZUDaNFSeProviderTecnos201::Configuracao()
{
    // Everything below adjusts the base's setup and so has to come after it.
    TZUDaNFSeProviderABRASFv2::Configuracao();
    TConfigGeral& g = FConfigGeral;
    g.CancPreencherMotivo = true;
    g.ConsultaPorFaixaPreencherNumNfseFinal = true;
    // Sending a single RPS and replacing a note are not offered.
    g.ServicosDisponibilizados.EnviarUnitario = false;
    g.ServicosDisponibilizados.SubstituirNfse = false;
    g.Particularidades.PermiteTagOutrasInformacoes = true;
    TConfigAssinar& a = FConfigAssinar;
    // Signs the RPS, the single sending and the cancellation; the batch flag stays as the base
    // left it.
    a.Rps = a.RpsGerarNFSe = a.CancelarNFSe = true;
    FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = QStringLiteral("20.01");
    TConfigMsgDados& m = FConfigMsgDados;
    // The pair tells signing which element is signed and which one holds it. Both names must equal
    // those made by GerarInfDeclaracaoPrestacaoServico, for a single RPS and inside a batch alike.
    m.XmlRps.InfElemento = m.LoteRps.InfElemento = QStringLiteral("InfDeclaracaoPrestacaoServico");
    m.XmlRps.DocElemento = m.LoteRps.DocElemento = QStringLiteral("tcDeclaracaoPrestacaoServico");
    // Also read by GerarMsgDadosConsultaNFSeServicoTomado, which gives the request's root this
    // name.
    m.ConsultarNFSeServicoTomado.DocElemento = QStringLiteral("ConsultarNfseServicosTomadosIntermediadosEnvio");
    m.DadosCabecalho = GerarCabecalho(QString::fromLatin1(kNamespace));
    // Comes before the names of the single schemas, so that those set below are the ones that
    // remain.
    SetSchema(QStringLiteral("***"));
    TConfigSchemas& s = FConfigSchemas;
    s.ConsultarLote = QStringLiteral("ConsultarLoteRpsEnvio.xsd");
    s.ConsultarNFSeRps = QStringLiteral("ConsultarNfseRpsEnvio.xsd");
    s.ConsultarNFSePorFaixa = QStringLiteral("ConsultarNfseFaixaEnvio.xsd");
    s.ConsultarNFSeServicoPrestado = QStringLiteral("ConsultarNfseServicoPrestadoEnvio.xsd");
    s.ConsultarNFSeServicoTomado = QStringLiteral("ConsultarNfseServicosTomadosIntermediadosEnvio.xsd");
    s.CancelarNFSe = QStringLiteral("CancelarNfseEnvio.xsd");
    s.GerarNFSe = QStringLiteral("GeracaoNFSe.xsd");
    s.RecepcionarSincrono = QStringLiteral("EnviarLoteRpsSincronoEnvio.xsd");
    s.SubstituirNFSe = QStringLiteral("SubstituicaoNFSe.xsd");
    // The same table for writing and reading makes a code come back as the value it was written
    // from; changing one of them alone would break that.
    FCodigos.RegimeEspecialTributacao.escrita = kRegimes;
    FCodigos.RegimeEspecialTributacao.leitura = kRegimes;
    FCodigos.RegimeEspecialTributacao.descricoes = kRegimes;
    FCodigos.RegimeEspecialTributacao.descricaoOutros = {};
    FCodigos.ResponsavelRetencao.escrita = kResponsaveis;
    FCodigos.ResponsavelRetencao.leitura = kResponsaveis;
    FCodigos.ResponsavelRetencao.descricoes = kResponsaveis;
    // No description is kept for values outside the table, here and for the tax regime above.
    FCodigos.ResponsavelRetencao.descricaoOutros = {};
}

KIV_NFSE_CRIAR_LAYOUT(TZUDaNFSeProviderTecnos201, TNFSeW_Tecnos201, TNFSeR_Tecnos201)

std::unique_ptr<TZUDaNFSeXWebservice> TZUDaNFSeProviderTecnos201::CriarClienteWebService(TMetodo AMetodo)
{
    return ClienteMunicipal<TZUDaNFSeXWebserviceTecnos201>(*this, AMetodo);
}

// "1", the year, the issuer's CNPJ and the batch number in sixteen digits.
QString TZUDaNFSeProviderTecnos201::GerarIdLote(const QString& ANumeroLote)
{
    // Without a configured identifier name there is no attribute to write, and the batch element
    // goes without one.
    if (FConfigGeral.Identificador.isEmpty())
        return {};
    // In 2025, issuer 11222333000181 and batch 42 give "1", 2025, 11222333000181 and
    // 0000000000000042: 35 characters. The year is that of the machine's clock at the call and not
    // of the notes, so the same batch built again after New Year gets another identifier.
    const QString valor = QStringLiteral("1") + QString::number(QDate::currentDate().year())
                          + soDigitos(Componente().Configuracoes().Geral().Emitente.CNPJ)
                          + zeros(soDigitos(ANumeroLote), 16);
    // The result is a ready attribute with a leading space, to be put straight after an element's
    // name.
    return QLatin1Char(' ') + FConfigGeral.Identificador + QStringLiteral("=\"") + esc(valor) + QLatin1Char('"');
}

// The CNPJ and the NFS-e number in nine digits.
QString TZUDaNFSeProviderTecnos201::GerarIdCancelamento(const QString& ACNPJ, const QString&, const QString& ANumeroNFSe)
{
    // The same rule as for the batch: no identifier name, no attribute.
    if (FConfigGeral.Identificador.isEmpty())
        return {};
    // The CNPJ goes in as it was passed, so the caller has to give it without punctuation; only
    // the note's number is reduced to digits. Note 123 of 11222333000181 gives
    // 11222333000181000000123.
    return QLatin1Char(' ') + FConfigGeral.Identificador + QStringLiteral("=\"") + esc(ACNPJ + zeros(soDigitos(ANumeroNFSe), 9))
           + QLatin1Char('"');
}

// Tells the shared reading code where the note lies in an entry of the list.
XmlNode TZUDaNFSeProviderTecnos201::NfseDe(const XmlNode& comp) const
{
    const XmlNode tc = filho(comp, "tcCompNfse");
    // The wrapper is optional: an entry with Nfse directly under it is read as well, and one with
    // neither gives an empty node.
    return filho(tc ? tc : comp, "Nfse");
}

// Adds the issuer's name to a query. The parsed tree only shows where it belongs; the insertion
// works on the message text, which is returned as a new string.
QString TZUDaNFSeProviderTecnos201::ComRazaoSocial(const QString& mensagem) const
{
    // Accents are removed before escaping, so the entities that escaping makes are left alone.
    const QString razao = el(QStringLiteral("RazaoSocial"),
                             esc(RemoverAcentos(Componente().Configuracoes().Geral().Emitente.RazSocial)));
    const XmlDocument doc = XmlDocument::parse(mensagem);
    // Without a registration the name closes the issuer's identification.
    const XmlNode prestador = filho(doc.root(), "Prestador");
    // With a registration under the root's Prestador, the name goes right before it, which leaves
    // it between the document number and the registration.
    if (filho(prestador, "InscricaoMunicipal"))
        return arvore::InserirAntes(mensagem, QStringLiteral("InscricaoMunicipal"), razao);
    if (prestador)
        return arvore::InserirNoFim(mensagem, QStringLiteral("Prestador"), razao);
    // Reached when the root has no Prestador of its own; the registration, wherever it stands, is
    // then the only landmark.
    return arvore::InserirAntes(mensagem, QStringLiteral("InscricaoMunicipal"), razao);
}

void TZUDaNFSeProviderTecnos201::AssinarConsultaLoteRps(TNFSeConsultaLoteRpsResponse& Response)
{
    // The name has to be in place before the base signs: text added to a signed message would no
    // longer match its signature.
    Response.ArquivoEnvio = ComRazaoSocial(Response.ArquivoEnvio);
    TZUDaNFSeProviderABRASFv2::AssinarConsultaLoteRps(Response);
}

void TZUDaNFSeProviderTecnos201::AssinarConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& Response)
{
    // As in the batch query, the message is completed first and signed second.
    Response.ArquivoEnvio = ComRazaoSocial(Response.ArquivoEnvio);
    TZUDaNFSeProviderABRASFv2::AssinarConsultaNFSeporRps(Response);
}

// The base's request but for the identifier on InfPedidoCancelamento (no second declaration) and the
// municipality configured in the component.
void TZUDaNFSeProviderTecnos201::GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& Response, TNFSeParamsResponse& Params)
{
    // A reference and not a copy, so it follows Params; clearing NameSpace2 below does not touch
    // it.
    const QString& q = Params.Prefixo2;
    const TInfCancelamento& c = Response.InfCancelamento;
    const TEmitenteConfNFSe& e = Componente().Configuracoes().Geral().Emitente;
    // Identifies the note to cancel, in the fixed order number, series, issuer's document,
    // registration, municipality and verification code. The series and the verification code are
    // joined as they are because Params holds them as finished elements, while the number is
    // escaped and wrapped here.
    const QString nota = el(q + QStringLiteral("Numero"), esc(c.NumeroNFSe)) + Params.Serie
                         + el(q + QStringLiteral("CpfCnpj"), GetCpfCnpj(e.CNPJ, q)) + GetInscMunic(e.InscMun, q)
                         + el(q + QStringLiteral("CodigoMunicipio"),
                              QString::number(Componente().Configuracoes().Geral().CodigoMunicipio()))
                         + Params.CodigoVerificacao;
    // Must happen before PedidoCancelamento reads Params, or the namespace would be declared a
    // second time on the inner element.
    Params.NameSpace2.clear();
    Response.ArquivoEnvio = PedidoCancelamento(Response, Params, q, nota);
}

// The base's request under the name of Tecnos' query of services taken or intermediated.
void TZUDaNFSeProviderTecnos201::GerarMsgDadosConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& Response,
                                                                       TNFSeParamsResponse& Params)
{
    TZUDaNFSeProviderABRASFv2::GerarMsgDadosConsultaNFSeServicoTomado(Response, Params);
    // An empty request means the base built none, and there is no root to rename. With a prefix
    // configured, the new name carries it too, so the root stays in its namespace.
    if (!Response.ArquivoEnvio.isEmpty())
        Response.ArquivoEnvio = arvore::RenomearRaiz(Response.ArquivoEnvio, FConfigMsgDados.Prefixo.isEmpty()
                                                                                ? FConfigMsgDados.ConsultarNFSeServicoTomado.DocElemento
                                                                                : FConfigMsgDados.Prefixo + QLatin1Char(':') + FConfigMsgDados.ConsultarNFSeServicoTomado.DocElemento);
}

// One list of messages: the return list, else the batch's, else a single message; then the alerts.
void TZUDaNFSeProviderTecnos201::ProcessarMensagemErros(const XmlNode& raiz, TNFSeWebserviceResponse& Response,
                                                        const QString& AListTag, const QString& AMessageTag)
{
    // A reply that could not be read has no root and adds no message here.
    if (!raiz)
        return;
    // The next name is tried only when the previous element is absent. A list that is present but
    // empty ends the search, and the batch's list is then not looked at.
    XmlNode lista = raiz.childByLocalName(AListTag);
    if (!lista)
        lista = raiz.childByLocalName(QStringLiteral("ListaMensagemRetornoLote"));
    if (!lista)
        lista = raiz.childByLocalName(QStringLiteral("MensagemRetorno"));
    // Reads one list into the response. The flag sends all of its messages to the alerts; a
    // missing list is skipped.
    const auto ler = [&](const XmlNode& l, bool soAlertas) {
        if (!l)
            return;
        QList<XmlNode> mensagens = l.childElements(AMessageTag);
        // A lone MensagemRetorno has no message elements inside, so the node itself is read as the
        // message.
        if (mensagens.isEmpty())
            mensagens << l;
        for (const XmlNode& m : mensagens) {
            const QString codigo = texto(m, "Codigo");
            const QString descricao = texto(m, "Mensagem");
            // An entry without a text is dropped, even if it has a code. This also covers an empty
            // list, which the step above treats as a message.
            if (descricao.isEmpty())
                continue;
            // The code A0000 marks a notice and not a failure, so it goes to the alerts even from
            // the error list and does not raise the error count.
            mensagem(soAlertas || codigo == QLatin1String("A0000") ? Response.Alertas : Response.Erros, codigo,
                     descricao, texto(m, "Correcao"));
        }
    };
    ler(lista, false);
    // The alerts are read in addition to the list above and not instead of it.
    ler(raiz.childByLocalName(QStringLiteral("ListaMensagemAlertaRetorno")), true);
}

// Every NFS-e of the list (inside tcCompNfse) read; an incomplete entry is reported and the others still
// read and saved.
void TZUDaNFSeProviderTecnos201::TratarRetornoEmitir(TNFSeEmiteResponse& Response)
{
    comResposta(Response, [&](const XmlNode& raiz) {
        // The messages come first because the protocol check below relies on the number of errors
        // found.
        MensagensRetorno(raiz, Response);
        Response.Data = data(raiz, "DataRecebimento", T::tcDatHor);
        // Kept in the other modes too, but only the asynchronous batch requires it.
        Response.Protocolo = texto(raiz, "Protocolo");
        // A batch taken has a protocol: a reply with neither it nor a message is no receipt.
        if (Response.ModoEnvio == TmodoEnvio::meLoteAssincrono && Response.Erros.Count() == 0 && Response.Protocolo.isEmpty())
            erro(Response, "X212", QStringLiteral("Protocolo do lote não retornado."));
        // Only these two modes answer with the notes themselves; an asynchronous batch stops at
        // its protocol.
        if (Response.ModoEnvio == TmodoEnvio::meLoteSincrono || Response.ModoEnvio == TmodoEnvio::meUnitario) {
            const XmlNode lista = filho(raiz, "ListaNfse");
            // The list may hold messages of its own, which the call on the root does not reach.
            if (lista)
                MensagensRetorno(lista, Response);
            const QList<XmlNode> comps = lista ? lista.childElements(QStringLiteral("CompNfse")) : QList<XmlNode>();
            // A list that fails this check ends the handling here, with the messages and protocol
            // read so far kept.
            if (!ChecarListaNfse(lista, comps, Response))
                return;
            TNotasFiscais& notas = Componente().NotasFiscais();
            int ordem = 0;
            for (const XmlNode& c : comps) {
                // Counted from 1 and raised before the checks, so an error names the entry's place
                // in the list even when earlier ones were skipped.
                ++ordem;
                const auto incompleta = [&](const char* falta) {
                    erro(Response, "X203",
                         QStringLiteral("A NFSe %1 da lista veio incompleta (sem %2).").arg(ordem).arg(QLatin1String(falta)));
                };
                const XmlNode tc = filho(c, "tcCompNfse");
                // A missing level gives an empty node that the next lookup passes on, so one test
                // at the end covers the whole path.
                const XmlNode inf = filho(filho(tc, "Nfse"), "InfNfse");
                if (!inf) {
                    // Names the outermost missing level: without the wrapper it is tcCompNfse,
                    // with a wrapper but no Nfse it is Nfse, and InfNfse otherwise.
                    incompleta(!tc ? "tcCompNfse" : filho(tc, "Nfse") ? "InfNfse" : "Nfse");
                    continue;
                }
                // Held in local variables until the entry has passed its checks, so an incomplete
                // one leaves nothing of itself in the response.
                const QString numero = texto(inf, "Numero");
                const QString codigo = texto(inf, "CodigoVerificacao");
                const QDateTime emissao = data(inf, "DataEmissao", T::tcDatHor);
                const XmlNode decl = filho(filho(inf, "DeclaracaoPrestacaoServico"), "InfDeclaracaoPrestacaoServico");
                if (!decl) {
                    incompleta("InfDeclaracaoPrestacaoServico");
                    continue;
                }
                QString numRps, serieRps;
                // A note may come without an RPS, and both texts then stay empty. If the RPS is
                // there, its identification is required.
                if (const XmlNode rps = filho(decl, "Rps")) {
                    const XmlNode id = filho(rps, "IdentificacaoRps");
                    if (!id) {
                        incompleta("IdentificacaoRps");
                        continue;
                    }
                    numRps = texto(id, "Numero");
                    serieRps = texto(id, "Serie");
                }
                // The response has room for one note, so after several it holds the last complete
                // one; the full set is in Resumos. The date of receipt read earlier is replaced by
                // the note's date of issue.
                Response.NumeroNota = numero;
                Response.CodigoVerificacao = codigo;
                Response.Data = emissao;
                // The RPS number is the better key, as a note just issued may not have its NFS-e
                // number in the component yet; that number serves only when no RPS came back.
                TNotaFiscal* nota = !numRps.isEmpty() ? notas.FindByRps(numRps) : notas.FindByNFSe(numero);
                TNFSeResumoCollectionItem& r = Response.Resumos.New();
                // The summary is filled before the note is loaded, so its numbers are there even
                // if loading gives nothing.
                r.NumeroNota = numero;
                r.CodigoVerificacao = codigo;
                r.NumeroRps = numRps;
                r.SerieRps = serieRps;
                // The whole entry is handed over, wrapper included. A null result leaves the
                // summary without a file name.
                if (const TNotaFiscal* carregada = CarregarNota(nota, c))
                    r.NomeArq = carregada->NomeArq;
            }
        }
    });
}

} // namespace kiv::fiscal::nfse
