#include "fiscal/nfse/providers/TNFSeW_ABRASFv2.h"

#include "fiscal/base/EZUDaException.h"
#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "fiscal/nfse/providers/TabelaRps.h"
#include "platform/text/Numbers.h"

namespace kiv::fiscal::nfse {

using T = TZUDaTipoCampo;
using W = TNFSeW_ABRASFv2;
using rps::Digitos;
using rps::qv;


namespace {

// Plain number text with a point, whatever the machine's locale.
QString numero(const Decimal& d) { return TextoDecimalGeral(d); }

// A taker abroad has a country other than Brazil; a country left unset (0) is no country abroad.
bool TomadorNoExterior(W& w)
{
    const int pais = w.NFSe().Tomador.Endereco.CodigoPais;
    return w.GerarTagEnderecoExterior && pais != 0 && pais != 1058;
}

} // namespace

void TNFSeW_ABRASFv2::Configuracao()
{
    TNFSeW_ABRASF::Configuracao();
    FormatoEmissao = T::tcDat;
    FormatoCompetencia = T::tcDat;
    NrOcorrRazaoSocialPrest = NrOcorrInscEstTomador_1 = NrOcorrInscEstTomador_2 = NrOcorrOutrasInformacoes_2 = -1;
    NrOcorrPercCargaTrib = NrOcorrValorCargaTrib = NrOcorrPercCargaTribMun = NrOcorrValorCargaTribMun = -1;
    NrOcorrValorCargaTribEst = NrOcorrPercCargaTribEst = -1;
    NrOcorrTipoNota = NrOcorrSiglaUF = NrOcorrEspDoc = NrOcorrSerieTal = NrOcorrFormaPag = NrOcorrNumParcelas = -1;
    NrOcorrIrrfInd = NrOcorrBaseCalcCRS = NrOcorrInformacoesComplemetares = -1;
    GerarTagServicos = true;
    NrOcorrValTotTrib = -1;
    NrOcorrCodTribMun_1 = 0;
    NrOcorrCodTribMun_2 = -1;
    NrOcorrIssRetido = NrOcorrOptanteSimplesNacional = NrOcorrIncentCultural = 1;
    GerarIDDeclaracao = true;
    NrOcorrInscEstInter = 0;
    NrOcorrCompetencia = 1;
    NrOcorrEndereco = 0;
    NrOcorrTipoLogradouro = NrOcorrLogradouro = -1;
    NrOcorrUFTomador = NrOcorrCepTomador = 0;
    NrOcorrCepTomador_2 = -1;
    NrOcorrCodigoCNAE = 0;
    NrOcorrDiscriminacao_1 = 1;
    NrOcorrDiscriminacao_2 = -1;
    NrOcorrExigibilidadeISS = 1;
    NrOcorrNumProcesso = 0;
    NrOcorrProducao = NrOcorrAtualizaTomador = NrOcorrTomadorExterior = -1;
    NrOcorrCodigoMunic_1 = 1;
    NrOcorrCodigoMunic_2 = NrOcorrCodigoMunicInterm = -1;
    GerarTagNifTomador = GerarTagEnderecoExterior = false;
    NrOcorrID = NrOcorrToken = -1;
    NrOcorrValorCpp = -1;
    NrOcorrCodigoPaisServico = 0;
    NrOcorrSenha = NrOcorrFraseSecreta = -1;
    TagTomador = QStringLiteral("Tomador");
    TagIntermediario = QStringLiteral("Intermediario");
    NrOcorrAliquotaPis = NrOcorrRetidoPis = NrOcorrAliquotaCofins = NrOcorrRetidoCofins = -1;
    NrOcorrAliquotaInss = NrOcorrRetidoInss = NrOcorrAliquotaIr = NrOcorrRetidoIr = -1;
    NrOcorrAliquotaCsll = NrOcorrAliquotaCpp = NrOcorrRetidoCsll = NrOcorrRetidoCpp = -1;
    NrOcorrValorTTS = NrOcorrQuantDiarias = -1;
    NrOcorrCodigoNBS = 0;
    GerarTagRps = true;
    NrOcorrDataPagamento = NrOcorrInfAdicional = NrOcorrCidadeNome = -1;
}

bool TNFSeW_ABRASFv2::GerarXml()
{
    Configuracao();
    CarregarIniParamsTab(true);
    ListaDeAlertas().clear();
    // The version decides these three, whatever a layout's Configuracao gave them.
    if (VersaoNFSe == TVersaoNFSe::ve203) {
        GerarTagNifTomador = true;
        NrOcorrCodigoMunicInterm = 1;
    } else if (VersaoNFSe == TVersaoNFSe::ve204) {
        GerarTagNifTomador = GerarTagEnderecoExterior = true;
        NrOcorrCodigoMunicInterm = 1;
    } else {
        GerarTagNifTomador = GerarTagEnderecoExterior = false;
        NrOcorrCodigoMunicInterm = -1;
    }
    XmlNode raiz = IniciarRps(GerarNSRps, true);
    raiz.appendChild(GerarInfDeclaracaoPrestacaoServico());
    return true;
}

// ---- the declaration ----

XmlNode TNFSeW_ABRASFv2::GerarInfDeclaracaoPrestacaoServico()
{
    const QString ns = ObterNameSpaceDeclaracao();
    XmlNode r = CreateElement(QStringLiteral("InfDeclaracaoPrestacaoServico"), ns);
    DefinirIDDeclaracao();
    const QString ident = FpAOwner.ConfigGeral().Identificador;
    if (!ident.isEmpty() && GerarIDDeclaracao)
        r.setAttribute(ident, FNFSe.InfID.ID);
    static constexpr rps::Linha<W> tabela[] = {
        {"Id", T::tcStr, 1, 15, &W::NrOcorrID, 0, "#4", "", KIV_VALOR(n.InfID.ID)},
        {.grupo = &W::GerarRps,
         .quando = [](W& w) { return !w.NFSe().IdentificacaoRps.Numero.isEmpty() && w.GerarTagRps; }},
        {.grupo = &W::GerarListaServicos},
        {"Competencia", T::tcDat, 10, 10, &W::NrOcorrCompetencia, 0, "#4", "", KIV_VALOR(n.Competencia),
         &W::FormatoCompetencia},
        {.grupo = &W::GerarServico},
        {.lista = &W::GerarServicos},
        {.grupo = &W::GerarPrestador},
        {.grupo = &W::GerarTomador},
        {.grupo = &W::GerarIntermediario},
        {.grupo = &W::GerarConstrucaoCivil},
        {.grupo = &W::GerarAtividadeEvento, .quando = [](W& w) { return w.GerarAtividadeEventoAposConstrucaoCivil; }},
        {"RegimeEspecialTributacao", T::tcStr, 1, 2, &W::NrOcorrRegimeEspecialTributacao, 0, "#6",
         "Regime Especial de Tributação do ISSQN",
         KIV_VALOR(w.Provider().RegimeEspecialTributacaoToStr(n.RegimeEspecialTributacao))},
        {"NaturezaOperacao", T::tcStr, 1, 3, &W::NrOcorrNaturezaOperacao, 0, "#7",
         "Indicador de Natureza de Operação", KIV_VALOR(NaturezaOperacaoToStr(n.NaturezaOperacao))},
        {"OptanteSimplesNacional", T::tcStr, 1, 1, &W::NrOcorrOptanteSimplesNacional, 0, "#7",
         "Indicador do Optante pelo Simples Nacional", KIV_VALOR(w.Provider().SimNaoToStr(n.OptanteSimplesNacional))},
        {"IncentivoFiscal", T::tcStr, 1, 1, &W::NrOcorrIncentCultural, 0, "#8", "Indicador de Incentivador Cultural",
         KIV_VALOR(w.Provider().SimNaoToStr(n.IncentivadorCultural))},
        {.grupo = &W::GerarAtividadeEvento, .quando = [](W& w) { return w.GerarAtividadeEventoAposIncentivoFiscal; }},
        {"PercentualCargaTributaria", T::tcStr, 1, 5, &W::NrOcorrPercCargaTrib, 0, "#9", "",
         KIV_VALOR(numero(n.PercentualCargaTributaria))},
        {"ValorCargaTributaria", T::tcStr, 1, 15, &W::NrOcorrValorCargaTrib, 0, "#9", "",
         KIV_VALOR(numero(n.ValorCargaTributaria))},
        {"PercentualCargaTributariaMunicipal", T::tcStr, 1, 5, &W::NrOcorrPercCargaTribMun, 0, "#9", "",
         KIV_VALOR(numero(n.PercentualCargaTributariaMunicipal))},
        {"ValorCargaTributariaMunicipal", T::tcStr, 1, 15, &W::NrOcorrValorCargaTribMun, 0, "#9", "",
         KIV_VALOR(numero(n.ValorCargaTributariaMunicipal))},
        {"PercentualCargaTributariaEstadual", T::tcStr, 1, 5, &W::NrOcorrPercCargaTribEst, 0, "#9", "",
         KIV_VALOR(numero(n.PercentualCargaTributariaEstadual))},
        {"ValorCargaTributariaEstadual", T::tcStr, 1, 15, &W::NrOcorrValorCargaTribEst, 0, "#9", "",
         KIV_VALOR(numero(n.ValorCargaTributariaEstadual))},
        {"OutrasInformacoes", T::tcStr, 0, 255, &W::NrOcorrOutrasInformacoes, 0, "#9", "Outras Informações",
         KIV_VALOR(w.TextoMarcado(n.OutrasInformacoes))},
        {"InformacoesComplementares", T::tcStr, 0, 2000, &W::NrOcorrInformacoesComplemetares, 0, "#9", "",
         KIV_VALOR(w.TextoMarcado(n.InformacoesComplementares))},
        {"TipoNota", T::tcInt, 1, 3, &W::NrOcorrTipoNota, 0, "#9", "", KIV_VALOR(n.TipoNota)},
        {"SiglaUF", T::tcStr, 2, 2, &W::NrOcorrSiglaUF, 0, "#9", "", KIV_VALOR(n.SiglaUF)},
        {"IdCidade", T::tcStr, 7, 7, &W::NrOcorrIdCidade, 0, "#9", "Código IBGE do município",
         KIV_VALOR(!n.Prestador.Endereco.CodigoMunicipio.isEmpty() ? n.Prestador.Endereco.CodigoMunicipio
                                                                   : n.Servico.CodigoMunicipio)},
        {"EspecieDocumento", T::tcInt, 1, 3, &W::NrOcorrEspDoc, 0, "#9", "", KIV_VALOR(n.EspecieDocumento)},
        {"SerieTalonario", T::tcInt, 1, 3, &W::NrOcorrSerieTal, 0, "#9", "", KIV_VALOR(n.SerieTalonario)},
        {"FormaPagamento", T::tcInt, 1, 3, &W::NrOcorrFormaPag, 0, "#9", "", KIV_VALOR(n.FormaPagamento)},
        {"NumeroParcelas", T::tcInt, 1, 3, &W::NrOcorrNumParcelas, 0, "#9", "", KIV_VALOR(n.NumeroParcelas)},
        {"Producao", T::tcStr, 1, 1, &W::NrOcorrProducao, 0, "#9", "Identificação do Ambiente",
         KIV_VALOR(w.Provider().SimNaoToStr(n.Producao))},
        {"DataPagamento", T::tcDat, 10, 10, &W::NrOcorrDataPagamento, 0, "#9", "", KIV_VALOR(n.DataPagamento)},
        {.grupo = &W::GerarValoresServico},
        {.grupo = &W::GerarQuartos},
    };
    rps::Escrever<W>(*this, r, tabela);
    return r;
}

XmlNode TNFSeW_ABRASFv2::DeclaracaoComIBSCBS()
{
    XmlNode r = TNFSeW_ABRASFv2::GerarInfDeclaracaoPrestacaoServico();
    if (TemIBSCBS())
        r.appendChild(GerarIBSCBSDPS(FNFSe.IBSCBS));
    return r;
}

XmlNode TNFSeW_ABRASFv2::GerarRps()
{
    XmlNode r = CreateElement(QStringLiteral("Rps"));
    DefinirIDRps();
    const QString ident = FpAOwner.ConfigGeral().Identificador;
    if (!ident.isEmpty() && GerarIDRps)
        r.setAttribute(ident, FNFSe.InfID.ID);
    if (XmlNode n = GerarIdentificacaoRPS())
        r.appendChild(n);
    if (!FNFSe.DataEmissaoRps.isValid())
        FNFSe.DataEmissaoRps = FNFSe.DataEmissao;
    static constexpr rps::Linha<W> tabela[] = {
        {"DataEmissao", T::tcDat, 10, 10, nullptr, 1, "#4", "Data e Hora de Emissão", KIV_VALOR(n.DataEmissaoRps),
         &W::FormatoEmissao},
        {.grupo = &W::GerarStatus},
        {.grupo = &W::GerarRPSSubstituido},
    };
    rps::Escrever<W>(*this, r, tabela);
    return r;
}

// ---- the service ----

int TNFSeW_ABRASFv2::ExigibilidadeNumerica()
{
    const QString s = Provider().ExigibilidadeISSToStr(FNFSe.Servico.ExigibilidadeISS);
    bool ok = false;
    const int v = s.toInt(&ok);
    if (!ok)
        throw EZUDaException(QStringLiteral("'%1' is not a valid integer value").arg(s));
    return v;
}

XmlNode TNFSeW_ABRASFv2::GerarServico()
{
    XmlNode r = CreateElement(QStringLiteral("Servico"));
    if (XmlNode v = GerarValores())
        r.appendChild(v);
    if (!GerarTagServicos)
        return r;
    static constexpr rps::Linha<W> tabela[] = {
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
        {"Discriminacao", T::tcStr, 1, 2000, &W::NrOcorrDiscriminacao_1, 0, "#32", "Discriminação do Serviço",
         KIV_VALOR(w.TextoMarcado(n.Servico.Discriminacao))},
        {"CodigoMunicipio", T::tcStr, 1, 7, &W::NrOcorrCodigoMunic_1, 0, "#33", "Código IBGE do município",
         KIV_VALOR(Digitos(n.Servico.CodigoMunicipio))},
        {"CodigoTributacaoMunicipio", T::tcStr, 1, 20, &W::NrOcorrCodTribMun_2, 0, "#31",
         "Codigo de tributação pelo ISSQN do municipio", KIV_VALOR(n.Servico.CodigoTributacaoMunicipio)},
        {"CodigoServicoNacional", T::tcStr, 1, 20, nullptr, 0, "#31", "", KIV_VALOR(n.Servico.CodigoServicoNacional)},
        {"CodigoNbs", T::tcStr, 1, 9, &W::NrOcorrCodigoNBS, 0, "#32", "", KIV_VALOR(n.Servico.CodigoNBS)},
        {"Discriminacao", T::tcStr, 1, 2000, &W::NrOcorrDiscriminacao_2, 0, "#33", "Discriminação do Serviço",
         KIV_VALOR(w.TextoMarcado(n.Servico.Discriminacao))},
        {"CodigoMunicipio", T::tcStr, 1, 7, &W::NrOcorrCodigoMunic_2, 0, "#34", "Código IBGE do município",
         KIV_VALOR(Digitos(n.Servico.CodigoMunicipio))},
        {.grupo = &W::GerarCodigoPaisServico},
        {"ExigibilidadeISS", T::tcInt, 0, 0, &W::NrOcorrExigibilidadeISS, 0, "#36",
         "Indicador da Exigibilidade do ISS", KIV_VALOR(w.ExigibilidadeNumerica()), nullptr, &W::NrMinExigISS, &W::NrMaxExigISS},
        {"OutrasInformacoes", T::tcStr, 0, 255, &W::NrOcorrOutrasInformacoes_2, 0, "#9", "Outras Informações",
         KIV_VALOR(w.TextoMarcado(n.OutrasInformacoes))},
        {"MunicipioIncidencia", T::tcInt, 7, 7, &W::NrOcorrMunIncid, 0, "#37", "Municipio de Incidencia",
         KIV_VALOR(n.Servico.MunicipioIncidencia)},
        {"NumeroProcesso", T::tcStr, 1, 30, &W::NrOcorrNumProcesso, 0, "#38", "Número do Processo",
         KIV_VALOR(n.Servico.NumeroProcesso)},
        {"InfAdicional", T::tcStr, 1, 255, &W::NrOcorrInfAdicional, 0, "#39", "Informação Adicional",
         KIV_VALOR(n.Servico.InfAdicional)},
        {.grupo = &W::GerarListaItensServico},
    };
    rps::Escrever<W>(*this, r, tabela);
    return r;
}

XmlNode TNFSeW_ABRASFv2::GerarCodigoPaisServico()
{
    return AddNode(T::tcInt, QStringLiteral("#35"), QStringLiteral("CodigoPais"), 4, 4, qint16(NrOcorrCodigoPaisServico),
                   FNFSe.Servico.CodigoPais, QStringLiteral("Código do País"));
}

// ---- the parties ----

XmlNode TNFSeW_ABRASFv2::GerarPrestador()
{
    XmlNode r = CreateElement(QStringLiteral("Prestador"));
    r.appendChild(GerarCPFCNPJ(FNFSe.Prestador.IdentificacaoPrestador.CpfCnpj));
    static constexpr rps::Linha<W> tabela[] = {
        {"RazaoSocial", T::tcStr, 1, 115, &W::NrOcorrRazaoSocialPrest, 0, "#48", "Razão social ou Nome",
         KIV_VALOR(n.Prestador.RazaoSocial)},
        {"InscricaoMunicipal", T::tcStr, 1, 15, nullptr, 0, "#35", "Inscrição Municipal",
         KIV_VALOR(n.Prestador.IdentificacaoPrestador.InscricaoMunicipal)},
        {"Token", T::tcStr, 1, 255, &W::NrOcorrToken, 0, "#35", "Chave de segurança", KIV_VALOR(w.ChaveAutoriz)},
        {"Senha", T::tcStr, 1, 255, &W::NrOcorrSenha, 0, "#36", "Senha", KIV_VALOR(w.Senha)},
        {"FraseSecreta", T::tcStr, 1, 255, &W::NrOcorrFraseSecreta, 0, "#37", "Frase Secreta",
         KIV_VALOR(w.FraseSecreta)},
    };
    rps::Escrever<W>(*this, r, tabela);
    return r;
}

XmlNode TNFSeW_ABRASFv2::GerarValores()
{
    XmlNode r = CreateElement(QStringLiteral("Valores"));
#define KIV_V(campo) KIV_VALOR(n.Servico.Valores.campo)
#define KIV_SN(campo) KIV_VALOR(w.Provider().SimNaoToStr(n.Servico.Valores.campo))
    static constexpr rps::Linha<W> tabela[] = {
        {"BaseCalculoCRS", T::tcDe2, 1, 15, &W::NrOcorrBaseCalcCRS, 0, "#13", "", KIV_V(BaseCalculo)},
        {"IrrfIndenizacao", T::tcDe2, 1, 15, &W::NrOcorrIrrfInd, 0, "#13", "", KIV_V(IrrfIndenizacao)},
        {"ValorServicos", T::tcDe2, 1, 15, nullptr, 1, "#13", "Valor do Serviço", KIV_V(ValorServicos)},
        {"ValorDeducoes", T::tcDe2, 1, 15, &W::NrOcorrValorDeducoes, 0, "#14", "Valor das deduções para ISSQN",
         KIV_V(ValorDeducoes)},
        {"AliquotaPis", T::tcDe4, 1, 15, &W::NrOcorrAliquotaPis, 0, "#15", "Alíquota", KIV_V(AliquotaPis),
         &W::FormatoAliq},
        {"RetidoPis", T::tcStr, 1, 1, &W::NrOcorrRetidoPis, 0, "#15", "Valor do PIS", KIV_SN(RetidoPis)},
        {"ValorPis", T::tcDe2, 1, 15, &W::NrOcorrValorPis, 0, "#15", "Valor do PIS", KIV_V(ValorPis)},
        {"AliquotaCofins", T::tcDe4, 1, 15, &W::NrOcorrAliquotaCofins, 0, "#15", "Alíquota", KIV_V(AliquotaCofins),
         &W::FormatoAliq},
        {"RetidoCofins", T::tcStr, 1, 1, &W::NrOcorrRetidoCofins, 0, "#15", "", KIV_SN(RetidoCofins)},
        {"ValorCofins", T::tcDe2, 1, 15, &W::NrOcorrValorCofins, 0, "#16", "Valor do COFINS", KIV_V(ValorCofins)},
        {"AliquotaInss", T::tcDe4, 1, 15, &W::NrOcorrAliquotaInss, 0, "#15", "Alíquota", KIV_V(AliquotaInss),
         &W::FormatoAliq},
        {"RetidoInss", T::tcStr, 1, 1, &W::NrOcorrRetidoInss, 0, "#15", "", KIV_SN(RetidoInss)},
        {"ValorInss", T::tcDe2, 1, 15, &W::NrOcorrValorInss, 0, "#17", "Valor do INSS", KIV_V(ValorInss)},
        {"AliquotaIr", T::tcDe4, 1, 15, &W::NrOcorrAliquotaIr, 0, "#15", "Alíquota", KIV_V(AliquotaIr), &W::FormatoAliq},
        {"RetidoIr", T::tcStr, 1, 1, &W::NrOcorrRetidoIr, 0, "#15", "", KIV_SN(RetidoIr)},
        {"ValorIr", T::tcDe2, 1, 15, &W::NrOcorrValorIr, 0, "#18", "Valor do IR", KIV_V(ValorIr)},
        {"AliquotaCsll", T::tcDe4, 1, 15, &W::NrOcorrAliquotaCsll, 0, "#15", "Alíquota", KIV_V(AliquotaCsll),
         &W::FormatoAliq},
        {"RetidoCsll", T::tcStr, 1, 1, &W::NrOcorrRetidoCsll, 0, "#15", "", KIV_SN(RetidoCsll)},
        {"ValorCsll", T::tcDe2, 1, 15, &W::NrOcorrValorCsll, 0, "#19", "Valor do CSLL", KIV_V(ValorCsll)},
        {"AliquotaCpp", T::tcDe4, 1, 15, &W::NrOcorrAliquotaCpp, 0, "#15", "Alíquota", KIV_V(AliquotaCpp),
         &W::FormatoAliq},
        {"RetidoCpp", T::tcStr, 1, 1, &W::NrOcorrRetidoCpp, 0, "#15", "", KIV_SN(RetidoCpp)},
        {"ValorCpp", T::tcDe2, 1, 15, &W::NrOcorrValorCpp, 0, "#19", "", KIV_V(ValorCpp)},
        {"OutrasRetencoes", T::tcDe2, 1, 15, &W::NrOcorrOutrasRet, 0, "#23", "Valor de Outras Retenções",
         KIV_V(OutrasRetencoes)},
        {"ValTotTributos", T::tcDe2, 1, 15, &W::NrOcorrValTotTrib, 0, "#23", "", KIV_V(ValorTotalTributos)},
        {"ValorIss", T::tcDe2, 1, 15, &W::NrOcorrValorIss, 0, "#21", "Valor do Imposto sobre Serviço", KIV_V(ValorIss)},
        {"ValorTTS", T::tcDe2, 1, 15, &W::NrOcorrValorTTS, 0, "#21", "Valor Taxa Turismo", KIV_V(ValorTaxaTurismo)},
        {"QuantDiarias", T::tcDe2, 1, 15, &W::NrOcorrQuantDiarias, 0, "#21", "Quantidade Diaria", KIV_V(QtdeDiaria)},
        {"Aliquota", T::tcDe4, 1, 5, &W::NrOcorrAliquota, 0, "#25", "Alíquota",
         KIV_VALOR(W::NormatizarAliquota(n.Servico.Valores.Aliquota, w.DivAliq100)), &W::FormatoAliq},
        {.lista = &W::GerarDescontos},
    };
#undef KIV_V
#undef KIV_SN
    rps::Escrever<W>(*this, r, tabela);
    return r;
}

XmlNode TNFSeW_ABRASFv2::GerarTomador()
{
    if (!TemTomador())
        return {};
    static constexpr rps::Linha<W> tabela[] = {
        {.grupo = &W::GerarIdentificacaoTomador},
        {.tag = "NifTomador", .tipo = T::tcStr, .min = 1, .max = 40, .fixa = 1, .id = "#38",
         .valor = KIV_VALOR(n.Tomador.IdentificacaoTomador.Nif),
         .quando =
             [](W& w) {
                 const TDadosTomador& tom = w.NFSe().Tomador;
                 return w.GerarTagNifTomador && tom.Endereco.UF == QLatin1String("EX")
                        && !tom.IdentificacaoTomador.Nif.isEmpty();
             }},
        {"RazaoSocial", T::tcStr, 1, 115, nullptr, 0, "#38", "Razão social ou Nome", KIV_VALOR(n.Tomador.RazaoSocial)},
        {.grupo = &W::GerarEnderecoExterior, .quando = [](W& w) { return TomadorNoExterior(w); }},
        {.grupo = &W::GerarEnderecoTomador, .quando = [](W& w) { return !TomadorNoExterior(w); }},
        {.grupo = &W::GerarContatoTomador},
        {"InscricaoEstadual", T::tcStr, 1, 20, &W::NrOcorrInscEstTomador_2, 0, "#38", "Inscrição Estadual",
         KIV_VALOR(n.Tomador.IdentificacaoTomador.InscricaoEstadual)},
        {"AtualizaTomador", T::tcStr, 1, 1, &W::NrOcorrAtualizaTomador, 0, "#", "****",
         KIV_VALOR(w.Provider().SimNaoToStr(n.Tomador.AtualizaTomador))},
        {"TomadorExterior", T::tcStr, 1, 1, &W::NrOcorrTomadorExterior, 0, "#", "****",
         KIV_VALOR(w.Provider().SimNaoToStr(n.Tomador.TomadorExterior))},
    };
    return rps::Grupo<W>(*this, CreateElement(TagTomador), tabela);
}

XmlNode TNFSeW_ABRASFv2::GerarIdentificacaoTomador()
{
    const TIdentificacao& id = FNFSe.Tomador.IdentificacaoTomador;
    if (id.CpfCnpj.isEmpty() && id.InscricaoMunicipal.isEmpty())
        return {};
    return IdentificacaoTomador(NrOcorrInscEstTomador_1);
}

XmlNode TNFSeW_ABRASFv2::GerarEnderecoExterior()
{
    if (FNFSe.Tomador.Endereco.Endereco.isEmpty())
        return {};
    XmlNode r = CreateElement(QStringLiteral("EnderecoExterior"));
    if (XmlNode n = GerarCodigoPaisTomadorExterior())
        r.appendChild(n);
    if (XmlNode n = AddNode(T::tcStr, QStringLiteral("#39"), QStringLiteral("EnderecoCompletoExterior"), 1, 255, 0,
                            FNFSe.Tomador.Endereco.Endereco, QStringLiteral("Logradouro")))
        r.appendChild(n);
    return r;
}

XmlNode TNFSeW_ABRASFv2::GerarCodigoPaisTomadorExterior()
{
    return AddNode(T::tcInt, QStringLiteral("#38"), QStringLiteral("CodigoPais"), 4, 4, 0,
                   FNFSe.Tomador.Endereco.CodigoPais, QStringLiteral("Código do País"));
}

XmlNode TNFSeW_ABRASFv2::GerarCodigoPaisTomador()
{
    if (Digitos(FNFSe.Tomador.Endereco.CodigoMunicipio) != QLatin1String("9999999") && NrOcorrCodigoPaisTomador != 1)
        return {};
    return AddNode(T::tcInt, QStringLiteral("#44"), QStringLiteral("CodigoPais"), 4, 4, qint16(NrOcorrCodigoPaisTomador),
                   FNFSe.Tomador.Endereco.CodigoPais, QStringLiteral("Código do País"));
}

namespace {

QString nomeCidade(W& w)
{
    QString uf, nome;
    w.ObterCidadeUF(platform::intOrZero(w.NFSe().Tomador.Endereco.CodigoMunicipio), uf, nome);
    return nome;
}

} // namespace

XmlNode TNFSeW_ABRASFv2::GerarEnderecoTomador()
{
    if (SemEnderecoTomador())
        return {};
    XmlNode r = CreateElement(QStringLiteral("Endereco"));
#define KIV_E(...) KIV_VALOR(n.Tomador.Endereco.__VA_ARGS__)
    static constexpr rps::Linha<W> tabela[] = {
        {"Endereco", T::tcStr, 1, 125, &W::NrOcorrEndereco, 0, "#39", "Logradouro", KIV_E(Endereco)},
        {"TipoLogradouro", T::tcStr, 1, 50, &W::NrOcorrTipoLogradouro, 0, "#39", "Logradouro", KIV_E(TipoLogradouro)},
        {"Logradouro", T::tcStr, 1, 125, &W::NrOcorrLogradouro, 0, "#39", "Logradouro", KIV_E(Endereco)},
        {"Numero", T::tcStr, 1, 10, nullptr, 0, "#40", "Número do Logradouro", KIV_E(Numero)},
        {"Complemento", T::tcStr, 1, 60, &W::NrOcorrComplTomador, 0, "#41", "Complemento", KIV_E(Complemento)},
        {"Bairro", T::tcStr, 1, 60, nullptr, 0, "#42", "Bairro", KIV_E(Bairro)},
        {"Cep", T::tcStr, 8, 8, &W::NrOcorrCepTomador_2, 0, "#45", "CEP", KIV_VALOR(Digitos(n.Tomador.Endereco.CEP))},
        {"CodigoMunicipio", T::tcStr, 7, 7, nullptr, 0, "#43", "Código IBGE do município",
         KIV_VALOR(Digitos(n.Tomador.Endereco.CodigoMunicipio))},
        {"CidadeNome", T::tcStr, 1, 50, &W::NrOcorrCidadeNome, 0, "#46", "", KIV_VALOR(nomeCidade(w))},
        {"Uf", T::tcStr, 2, 2, &W::NrOcorrUFTomador, 0, "#44", "Sigla da UF", KIV_E(UF)},
        {.grupo = &W::GerarCodigoPaisTomador},
        {"Cep", T::tcStr, 8, 8, &W::NrOcorrCepTomador, 0, "#45", "CEP", KIV_VALOR(Digitos(n.Tomador.Endereco.CEP))},
    };
#undef KIV_E
    rps::Escrever<W>(*this, r, tabela);
    return r;
}

XmlNode TNFSeW_ABRASFv2::GerarIntermediario()
{
    const TDadosIntermediario& i = FNFSe.Intermediario;
    if (i.RazaoSocial.isEmpty() && i.Identificacao.CpfCnpj.isEmpty())
        return {};
    static constexpr rps::Linha<W> tabela[] = {
        {.grupo = &W::GerarIdentificacaoIntermediario},
        {"RazaoSocial", T::tcStr, 1, 115, &W::NrOcorrRazaoSocialInterm, 0, "#48", "Razão social ou Nome",
         KIV_VALOR(n.Intermediario.RazaoSocial)},
        {"CodigoMunicipio", T::tcStr, 7, 7, &W::NrOcorrCodigoMunicInterm, 0, "#49", "Código IBGE do município",
         KIV_VALOR(n.Intermediario.CodigoMunicipio)},
    };
    return rps::Grupo<W>(*this, CreateElement(TagIntermediario), tabela);
}

XmlNode TNFSeW_ABRASFv2::GerarIdentificacaoIntermediario()
{
    const TIdentificacao& id = FNFSe.Intermediario.Identificacao;
    if (id.CpfCnpj.isEmpty())
        return {};
    XmlNode r = CreateElement(QStringLiteral("IdentificacaoIntermediario"));
    r.appendChild(GerarCPFCNPJ(id.CpfCnpj));
    if (XmlNode n = AddNode(T::tcStr, QStringLiteral("#50"), QStringLiteral("InscricaoMunicipal"), 1, 15,
                            qint16(NrOcorrInscEstInter), id.InscricaoMunicipal, QStringLiteral("Inscrição Municipal")))
        r.appendChild(n);
    return r;
}

XmlNode TNFSeW_ABRASFv2::GerarConstrucaoCivil()
{
    const TDadosConstrucaoCivil& c = FNFSe.ConstrucaoCivil;
    if (c.CodigoObra.isEmpty() && c.Art.isEmpty())
        return {};
    // Each is written when it has a value; the one that stands alone is mandatory.
    return c.CodigoObra.isEmpty() ? GrupoConstrucaoCivil(0, 1) : GrupoConstrucaoCivil(1, 0);
}

#undef KIV_VALOR

} // namespace kiv::fiscal::nfse
