#include "fiscal/nfse/providers/TNFSeW_ABRASFv1.h"

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "fiscal/nfse/providers/TabelaRps.h"

namespace kiv::fiscal::nfse {

using T = TZUDaTipoCampo;
using W = TNFSeW_ABRASFv1;
using rps::Digitos;
using rps::qv;


void TNFSeW_ABRASFv1::Configuracao()
{
    TNFSeW_ABRASF::Configuracao();
    NrOcorrBaseCalc = NrOcorrValLiq = NrOcorrCodigoCnae = NrOcorrCodTribMun = NrOcorrValorISSRetido_1 = 0;
    NrOcorrOptanteSN = NrOcorrIncentCult = NrOcorrNaturezaOperacao = 1;
    NrOcorrValorISSRetido_2 = NrOcorrInscEstTomador = NrOcorrRespRetencao = -1;
    GerarTagTomadorMesmoVazia = false;
}

bool TNFSeW_ABRASFv1::GerarXml()
{
    Configuracao();
    CarregarIniParamsTab(true);
    ListaDeAlertas().clear();
    XmlNode raiz = IniciarRps(true, false);
    raiz.appendChild(GerarInfRps());
    return true;
}

XmlNode TNFSeW_ABRASFv1::GerarInfRps()
{
    XmlNode r = CreateElement(QStringLiteral("InfRps"));
    DefinirIDRps();
    const QString ident = FpAOwner.ConfigGeral().Identificador;
    if (!ident.isEmpty())
        r.setAttribute(ident, FNFSe.InfID.ID);
    static constexpr rps::Linha<W> tabela[] = {
        {.grupo = &W::GerarIdentificacaoRPS},
        {"DataEmissao", T::tcDatHor, 19, 19, nullptr, 1, "#4", "Data e Hora de Emissão", KIV_VALOR(n.DataEmissao),
         &W::FormatoEmissao},
        {"NaturezaOperacao", T::tcStr, 1, 3, &W::NrOcorrNaturezaOperacao, 0, "#5",
         "Indicador de Natureza de Operação", KIV_VALOR(NaturezaOperacaoToStr(n.NaturezaOperacao))},
        {.tag = "RegimeEspecialTributacao", .tipo = T::tcStr, .min = 1, .max = 1,
         .regra = &W::NrOcorrRegimeEspecialTributacao, .id = "#6", .descricao = "Regime Especial de Tributação do ISSQN",
         .valor = KIV_VALOR(w.Provider().RegimeEspecialTributacaoToStr(n.RegimeEspecialTributacao)),
         .quando = [](W& w) { return w.NFSe().RegimeEspecialTributacao != TnfseRegimeEspecialTributacao::retNenhum; }},
        {"OptanteSimplesNacional", T::tcStr, 1, 1, &W::NrOcorrOptanteSN, 0, "#7",
         "Indicador do Optante pelo Simples Nacional", KIV_VALOR(w.Provider().SimNaoToStr(n.OptanteSimplesNacional))},
        {"IncentivadorCultural", T::tcStr, 1, 1, &W::NrOcorrIncentCult, 0, "#8", "Indicador de Incentivador Cultural",
         KIV_VALOR(w.Provider().SimNaoToStr(n.IncentivadorCultural))},
        {"Status", T::tcStr, 1, 1, &W::NrOcorrStatus, 0, "#9", "Indicador de Status",
         KIV_VALOR(w.Provider().StatusRPSToStr(n.StatusRps))},
        {"OutrasInformacoes", T::tcStr, 1, 255, &W::NrOcorrOutrasInformacoes, 0, "#11", "Outras Informações",
         KIV_VALOR(w.TextoMarcado(n.OutrasInformacoes))},
        {.grupo = &W::GerarRPSSubstituido},
        {.grupo = &W::GerarServico},
        {.grupo = &W::GerarPrestador},
        {.grupo = &W::GerarTomador},
        {.grupo = &W::GerarIntermediarioServico},
        {.grupo = &W::GerarDestinatario},
        {.grupo = &W::GerarImovel},
        {.grupo = &W::GerarCondicaoPagamento},
        {.grupo = &W::GerarConstrucaoCivil},
        {.grupo = &W::GerarAtividadeEvento, .quando = [](W& w) { return w.GerarAtividadeEventoAposConstrucaoCivil; }},
        {.grupo = &W::GerarComercioExterior},
    };
    rps::Escrever<W>(*this, r, tabela);
    return r;
}

XmlNode TNFSeW_ABRASFv1::GerarServico()
{
    static constexpr rps::Linha<W> tabela[] = {
        {.grupo = &W::GerarValores},
        {"ItemListaServico", T::tcStr, 1, 5, &W::NrOcorrItemListaServico, 0, "#29",
         "Código do Item da Lista Prestação de Serviços",
         KIV_VALOR(W::FormatarItemServico(n.Servico.ItemListaServico, w.FormatoItemListaServico))},
        {"CodigoCnae", T::tcStr, 1, 7, &W::NrOcorrCodigoCnae, 0, "#30",
         "Classificação Nacional de Atividades Econômicas", KIV_VALOR(Digitos(n.Servico.CodigoCnae))},
        {"CodigoTributacaoMunicipio", T::tcStr, 1, 20, &W::NrOcorrCodTribMun, 0, "#31",
         "Codigo de tributação pelo ISSQN do municipio", KIV_VALOR(n.Servico.CodigoTributacaoMunicipio)},
        {"Discriminacao", T::tcStr, 1, 2000, nullptr, 1, "#32", "Discriminação do Serviço",
         KIV_VALOR(w.TextoMarcado(n.Servico.Discriminacao))},
        {"InformacoesComplementares", T::tcStr, 1, 255, &W::NrOcorrInformacoesComplemetares, 0, "#", "",
         KIV_VALOR(w.TextoMarcado(n.InformacoesComplementares))},
        {.grupo = &W::GerarCodigoMunicipioServico},
        {.lista = &W::GerarItensServico},
    };
    return rps::Grupo<W>(*this, CreateElement(QStringLiteral("Servico")), tabela);
}

XmlNode TNFSeW_ABRASFv1::GerarCodigoMunicipioServico()
{
    return AddNode(T::tcStr, QStringLiteral("#33"), QStringLiteral("CodigoMunicipio"), 1, 7, 1,
                   Digitos(FNFSe.Servico.CodigoMunicipio), QStringLiteral("Código IBGE do município"));
}

XmlNode TNFSeW_ABRASFv1::GerarValores()
{
    XmlNode r = CreateElement(QStringLiteral("Valores"));
#define KIV_V(campo) KIV_VALOR(n.Servico.Valores.campo)
    static constexpr rps::Linha<W> tabela[] = {
        {"ValorServicos", T::tcDe2, 1, 15, nullptr, 1, "#13", "Valor do Serviço", KIV_V(ValorServicos)},
        {"ValorDeducoes", T::tcDe2, 1, 15, &W::NrOcorrValorDeducoes, 0, "#14", "Valor das deduções para ISSQN",
         KIV_V(ValorDeducoes)},
        {"ValorTotalRecebido", T::tcDe2, 1, 15, &W::NrOcorrValorTotalRecebido, 0, "#14", "Valor Total Recebido",
         KIV_V(ValorTotalRecebido)},
        {"ValorPis", T::tcDe2, 1, 15, &W::NrOcorrValorPis, 0, "#15", "Valor do PIS", KIV_V(ValorPis)},
        {"ValorCofins", T::tcDe2, 1, 15, &W::NrOcorrValorCofins, 0, "#16", "Valor do COFINS", KIV_V(ValorCofins)},
        {"ValorInss", T::tcDe2, 1, 15, &W::NrOcorrValorInss, 0, "#17", "Valor do INSS", KIV_V(ValorInss)},
        {"ValorIr", T::tcDe2, 1, 15, &W::NrOcorrValorIr, 0, "#18", "Valor do IR", KIV_V(ValorIr)},
        {"ValorCsll", T::tcDe2, 1, 15, &W::NrOcorrValorCsll, 0, "#19", "Valor do CSLL", KIV_V(ValorCsll)},
        {"IssRetido", T::tcStr, 1, 1, nullptr, 1, "#20", "Indicador de ISS Retido",
         KIV_VALOR(w.Provider().SituacaoTributariaToStr(n.Servico.Valores.IssRetido))},
        {"ValorIss", T::tcDe2, 1, 15, &W::NrOcorrValorIss, 0, "#21", "Valor do Imposto sobre Serviço", KIV_V(ValorIss)},
        {"ValorIssRetido", T::tcDe2, 1, 15, &W::NrOcorrValorISSRetido_1, 0, "#22", "", KIV_V(ValorIssRetido)},
        {"OutrasRetencoes", T::tcDe2, 1, 15, &W::NrOcorrOutrasRet, 0, "#23", "Valor de Outras Retenções",
         KIV_V(OutrasRetencoes)},
        {"BaseCalculo", T::tcDe2, 1, 15, &W::NrOcorrBaseCalc, 0, "#24", "Valor da Base de Cálculo do ISSQN",
         KIV_V(BaseCalculo)},
        {"Aliquota", T::tcDe4, 1, 5, &W::NrOcorrAliquota, 0, "#25", "Alíquota",
         KIV_VALOR(W::NormatizarAliquota(n.Servico.Valores.Aliquota, w.DivAliq100)), &W::FormatoAliq},
        {"ValorLiquidoNfse", T::tcDe2, 1, 15, &W::NrOcorrValLiq, 0, "#26", "Valor Liquido da NFS-e",
         KIV_V(ValorLiquidoNfse)},
        {"ValorIssRetido", T::tcDe2, 1, 15, &W::NrOcorrValorISSRetido_2, 0, "#22", "", KIV_V(ValorIssRetido)},
        {.lista = &W::GerarDescontos},
    };
#undef KIV_V
    rps::Escrever<W>(*this, r, tabela);
    return r;
}

XmlNode TNFSeW_ABRASFv1::GerarPrestador()
{
    XmlNode r = CreateElement(QStringLiteral("Prestador"));
    r.appendChild(GerarCNPJ(FNFSe.Prestador.IdentificacaoPrestador.CpfCnpj));
    if (XmlNode n = AddNode(T::tcStr, QStringLiteral("#35"), QStringLiteral("InscricaoMunicipal"), 1, 15, 0,
                            FNFSe.Prestador.IdentificacaoPrestador.InscricaoMunicipal,
                            QStringLiteral("Inscrição Municipal")))
        r.appendChild(n);
    return r;
}

XmlNode TNFSeW_ABRASFv1::GerarTomador()
{
    XmlNode r;
    if (GerarTagTomadorMesmoVazia)
        r = CreateElement(QStringLiteral("Tomador"));
    if (!TemTomador())
        return r;
    if (!r)
        r = CreateElement(QStringLiteral("Tomador"));
    static constexpr rps::Linha<W> tabela[] = {
        {.grupo = &W::GerarIdentificacaoTomador,
         .quando =
             [](W& w) {
                 const TIdentificacao& id = w.NFSe().Tomador.IdentificacaoTomador;
                 return !id.CpfCnpj.isEmpty() || !id.InscricaoMunicipal.isEmpty();
             }},
        {"RazaoSocial", T::tcStr, 1, 115, nullptr, 0, "#38", "Razão social ou Nome", KIV_VALOR(n.Tomador.RazaoSocial)},
        {.grupo = &W::GerarEnderecoTomador},
        {.grupo = &W::GerarContatoTomador},
    };
    rps::Escrever<W>(*this, r, tabela);
    return r;
}

XmlNode TNFSeW_ABRASFv1::GerarIdentificacaoTomador()
{
    XmlNode r = IdentificacaoTomador(NrOcorrInscEstTomador);
    if (XmlNode n = AddNode(T::tcStr, QStringLiteral("#39"), QStringLiteral("Nif"), 1, 40, 0,
                            FNFSe.Tomador.IdentificacaoTomador.Nif, QStringLiteral("NIF")))
        r.appendChild(n);
    return r;
}

XmlNode TNFSeW_ABRASFv1::GerarEnderecoTomador()
{
    if (SemEnderecoTomador())
        return {};
    static constexpr rps::Linha<W> tabela[] = {
        {"Endereco", T::tcStr, 1, 125, nullptr, 0, "#39", "Logradouro", KIV_VALOR(n.Tomador.Endereco.Endereco)},
        {"Numero", T::tcStr, 1, 10, nullptr, 0, "#40", "Número do Logradouro", KIV_VALOR(n.Tomador.Endereco.Numero)},
        {"Complemento", T::tcStr, 1, 60, &W::NrOcorrComplTomador, 0, "#41", "Complemento",
         KIV_VALOR(n.Tomador.Endereco.Complemento)},
        {"Bairro", T::tcStr, 1, 60, nullptr, 0, "#42", "Bairro", KIV_VALOR(n.Tomador.Endereco.Bairro)},
        {.lista = &W::GerarCodigoMunicipioUF},
        {"Cep", T::tcStr, 8, 8, nullptr, 0, "#45", "CEP", KIV_VALOR(Digitos(n.Tomador.Endereco.CEP))},
    };
    return rps::Grupo<W>(*this, CreateElement(QStringLiteral("Endereco")), tabela);
}

QList<XmlNode> TNFSeW_ABRASFv1::GerarCodigoMunicipioUF()
{
    const TEndereco& e = FNFSe.Tomador.Endereco;
    QList<XmlNode> l;
    auto anexar = [&l](XmlNode n) {
        if (n)
            l << n;
    };
    const QString mun = Digitos(e.CodigoMunicipio);
    anexar(AddNode(T::tcStr, QStringLiteral("#43"), QStringLiteral("CodigoMunicipio"), 7, 7, 0, mun,
                   QStringLiteral("Código IBGE do município")));
    anexar(AddNode(T::tcStr, QStringLiteral("#44"), QStringLiteral("Uf"), 2, 2, 0, e.UF, QStringLiteral("Sigla da UF")));
    if (mun == QLatin1String("9999999") || NrOcorrCodigoPaisTomador == 1)
        anexar(AddNode(T::tcInt, QStringLiteral("#45"), QStringLiteral("CodigoPais"), 4, 4,
                       qint16(NrOcorrCodigoPaisTomador), e.CodigoPais, QStringLiteral("Código do País")));
    return l;
}

XmlNode TNFSeW_ABRASFv1::GerarIntermediarioServico()
{
    const TDadosIntermediario& i = FNFSe.Intermediario;
    if (i.RazaoSocial.isEmpty() && i.Identificacao.CpfCnpj.isEmpty())
        return {};
    XmlNode r = CreateElement(QStringLiteral("IntermediarioServico"));
    if (XmlNode n = AddNode(T::tcStr, QStringLiteral("#48"), QStringLiteral("RazaoSocial"), 1, 115, 1, i.RazaoSocial,
                            QStringLiteral("Razão social ou Nome")))
        r.appendChild(n);
    // written also without a document: the empty Cpf is alerted
    r.appendChild(GerarCPFCNPJ(i.Identificacao.CpfCnpj));
    if (XmlNode n = AddNode(T::tcStr, QStringLiteral("#50"), QStringLiteral("InscricaoMunicipal"), 1, 15, 0,
                            i.Identificacao.InscricaoMunicipal, QStringLiteral("Inscrição Municipal")))
        r.appendChild(n);
    return r;
}

XmlNode TNFSeW_ABRASFv1::GerarConstrucaoCivil()
{
    return FNFSe.ConstrucaoCivil.CodigoObra.isEmpty() ? XmlNode() : GrupoConstrucaoCivil(1, 1);
}

#undef KIV_VALOR

} // namespace kiv::fiscal::nfse
