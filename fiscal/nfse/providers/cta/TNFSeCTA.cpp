#include "fiscal/nfse/providers/cta/TNFSeCTA.h"

#include "fiscal/nfse/TNFSe.h"
#include "fiscal/nfse/providers/TZUDaNFSeXProvider.h"
#include "fiscal/nfse/providers/TabelaRps.h"

namespace kiv::fiscal::nfse {

using T = TZUDaTipoCampo;
using rps::Digitos;
using rps::qv;

bool TNFSeW_CTA200::GerarXml()
{
    Configuracao();
    ListaDeAlertas().clear();
    FDocument = std::make_unique<XmlDocument>();
    XmlNode raiz = CreateElement(QStringLiteral("Rps"));
    FDocument->setRoot(raiz);
    raiz.appendChild(GerarIdentificacaoRps());
    Decimal total;
    const TItemServicoCollection& itens = FNFSe.Servico.ItemServico;
    for (int n = 1; n <= kMaxServicos; ++n) {
        XmlNode s = Grupo(QStringLiteral("Servico") + QString::number(n));
        const bool tem = n <= itens.Count();
        const Decimal q = tem ? itens[n - 1].Quantidade : Decimal();
        const Decimal u = tem ? itens[n - 1].ValorUnitario : Decimal();
        const Decimal linha = q * u;
        Campo(s, T::tcInt, QStringLiteral("QuantidadeDoItem"), 1, 10, 1, qv(q.round(0)));
        Campo(s, T::tcStr, QStringLiteral("DescritivoDoItem"), 1, 60, 1, tem ? itens[n - 1].Descricao : QString());
        Campo(s, T::tcDe2, QStringLiteral("ValorUnitarioDoItem"), 1, 15, 1, qv(u));
        Campo(s, T::tcDe2, QStringLiteral("ValorTotalDoItem"), 1, 15, 1, qv(linha));
        total = total + linha;
        raiz.appendChild(s);
    }
    if (itens.Count() > kMaxServicos)
        AdicionarAlerta(QStringLiteral("#1"), QStringLiteral("Servico"),
                        QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo 5"), {});
    raiz.appendChild(GerarValores(total));
    raiz.appendChild(GerarInformacoes());
    raiz.appendChild(GerarValoresRetencoes());
    Campo(raiz, T::tcStr, QStringLiteral("Observacoes"), 1, 190, 1, FNFSe.OutrasInformacoes);
    raiz.appendChild(GerarTomador());
    raiz.appendChild(GerarEndereco());
    return true;
}

XmlNode TNFSeW_CTA200::GerarIdentificacaoRps()
{
    const TNFSe& n = FNFSe;
    XmlNode r = Grupo(QStringLiteral("IdentificacaoRps"));
    Campo(r, T::tcStr, QStringLiteral("Numero"), 1, 15, 1, Digitos(n.IdentificacaoRps.Numero), QStringLiteral("Numero do RPS"));
    Campo(r, T::tcDatHor, QStringLiteral("DataDeEmissao"), 19, 19, 1, n.DataEmissaoRps, QStringLiteral("Data e Hora de Emissão"));
    Campo(r, T::tcStr, QStringLiteral("Competencia"), 7, 7, 1,
          n.Competencia.isValid() ? n.Competencia.toString(QStringLiteral("MM-yyyy")) : QString(), QStringLiteral("Competencia"));
    Campo(r, T::tcStr, QStringLiteral("LocalDaPrestacao"), 7, 7, 1, n.Servico.CodigoMunicipio, QStringLiteral("LocalDaPrestacao"));
    Campo(r, T::tcInt, QStringLiteral("LocalDoRecolhimento"), 7, 7, 1, qv(n.Servico.MunicipioIncidencia),
          QStringLiteral("LocalDoRecolhimento"));
    Campo(r, T::tcStr, QStringLiteral("CodigoDaObra"), 6, 6, 1, n.ConstrucaoCivil.CodigoObra, QStringLiteral("CodigoDaObra"));
    Campo(r, T::tcStr, QStringLiteral("TipoDeTributacao"), 1, 1, 1, FpAOwner.TipoTributacaoRPSToStr(n.TipoTributacaoRPS));
    return r;
}

XmlNode TNFSeW_CTA200::GerarValores(const Decimal& totalServicos)
{
    const TValores& v = FNFSe.Servico.Valores;
    XmlNode r = Grupo(QStringLiteral("Valores"));
    const Decimal carga = v.ValorLiquidoNfse > Decimal() ? v.ValorTotalTributos / v.ValorLiquidoNfse * Decimal(100) : Decimal();
    Campo(r, T::tcDe2, QStringLiteral("ValorTotalDosServicos"), 1, 15, 1, qv(totalServicos));
    Campo(r, T::tcDe2, QStringLiteral("ValorDeducoes"), 1, 15, 1, qv(v.ValorDeducoes));
    Campo(r, T::tcDe2, QStringLiteral("DescontoIncondicionado"), 1, 15, 1, qv(v.DescontoIncondicionado),
          QStringLiteral("Valor Desconto Incondicionado"));
    Campo(r, T::tcDe2, QStringLiteral("DescontoCondicionado"), 1, 15, 1, qv(v.DescontoCondicionado),
          QStringLiteral("Valor Desconto Condicionado"));
    Campo(r, T::tcDe2, QStringLiteral("BaseDeCalculoDoISS"), 1, 15, 1, qv(v.BaseCalculo));
    Campo(r, T::tcDe2, QStringLiteral("Aliquota"), 1, 5, 1, qv(v.Aliquota), QStringLiteral("Alíquota"));
    Campo(r, T::tcDe2, QStringLiteral("ValorIss"), 1, 15, 1, qv(v.ValorIss), QStringLiteral("Valor do Imposto sobre Serviço"));
    Campo(r, T::tcDe2, QStringLiteral("ValorLiquidoNota"), 1, 15, 1, qv(v.ValorLiquidoNfse), QStringLiteral("ValorLiquidoNota"));
    Campo(r, T::tcDe2, QStringLiteral("CargaTributariaTotal"), 1, 15, 1, qv(carga), QStringLiteral("CargaTributariaTotal"));
    Campo(r, T::tcDe2, QStringLiteral("ValorCargaTributariaTotal"), 1, 15, 1, qv(v.ValorTotalTributos),
          QStringLiteral("ValorCargaTributariaTotal"));
    return r;
}

XmlNode TNFSeW_CTA200::GerarInformacoes()
{
    const TDadosServico& s = FNFSe.Servico;
    XmlNode r = Grupo(QStringLiteral("Informacoes"));
    Campo(r, T::tcStr, QStringLiteral("IssRetido"), 1, 1, 1, FpAOwner.SituacaoTributariaToStr(s.Valores.IssRetido),
          QStringLiteral("Indicador de ISS Retido"));
    Campo(r, T::tcStr, QStringLiteral("ResponsavelRecolhimento"), 1, 1, 1, FpAOwner.ResponsavelRetencaoToStr(s.ResponsavelRetencao),
          QStringLiteral("Indicador de Responsável pela Retenção"));
    Campo(r, T::tcStr, QStringLiteral("ItemListaServico"), 1, 8, NrOcorrItemListaServico,
          FormatarItemServico(s.ItemListaServico, FormatoItemListaServico),
          QStringLiteral("Código do Item da Lista Prestação de Serviços"));
    Campo(r, T::tcStr, QStringLiteral("ClassificacaoCNAE"), 1, 9, 1, Digitos(s.CodigoCnae),
          QStringLiteral("Classificação Nacional de Atividades Econômicas"));
    Anexar(r, AddNode(T::tcStr, QStringLiteral("#31"), QStringLiteral("CodigoTributacaoMunicipio"), 1, 20, 1,
                      s.CodigoTributacaoMunicipio, QStringLiteral("Codigo de tributação pelo ISSQN do municipio")));
    return r;
}

XmlNode TNFSeW_CTA200::GerarValoresRetencoes()
{
    const TValores& v = FNFSe.Servico.Valores;
    XmlNode r = Grupo(QStringLiteral("ValoresRetencoes"));
    const QString aliq = QStringLiteral("Alíquota");
    const std::tuple<const char*, const Decimal*, QString> campos[] = {
        {"AliquotaPIS", &v.AliquotaPis, aliq},         {"ValorPIS", &v.ValorPis, QStringLiteral("Valor do PIS")},
        {"AliquotaCOFINS", &v.AliquotaCofins, aliq},   {"ValorCOFINS", &v.ValorCofins, QStringLiteral("Valor do COFINS")},
        {"AliquotaCSLL", &v.AliquotaCsll, aliq},       {"ValorCSLL", &v.ValorCsll, QStringLiteral("Valor do CSLL")},
        {"BaseCalculoINSS", &v.BaseCalculo, QString()}, {"AliquotaINSS", &v.AliquotaInss, aliq},
        {"ValorINSS", &v.ValorInss, QStringLiteral("Valor do INSS")}, {"AliquotaIR", &v.AliquotaIr, aliq},
        {"ValorIR", &v.ValorIr, QStringLiteral("Valor do IR")}};
    for (const auto& [nome, valor, rotulo] : campos)
        Campo(r, T::tcDe2, QString::fromLatin1(nome), 1, 15, 1, qv(*valor), rotulo);
    return r;
}

XmlNode TNFSeW_CTA200::GerarTomador()
{
    const TDadosTomador& t = FNFSe.Tomador;
    XmlNode r = Grupo(QStringLiteral("Tomador"));
    const TTipoPessoa tipo = t.IdentificacaoTomador.Tipo;
    Campo(r, T::tcStr, QStringLiteral("Tipo"), 1, 1, 1,
          QString(tipo == TTipoPessoa::tpPF ? QStringLiteral("2") : tipo == TTipoPessoa::tpPFNaoIdentificada ? QString() : QStringLiteral("1")));
    Campo(r, T::tcStr, QStringLiteral("CpfCnpj"), 1, 14, 1, t.IdentificacaoTomador.CpfCnpj);
    Campo(r, T::tcStr, QStringLiteral("InscricaoMunicipal"), 1, 15, 1, t.IdentificacaoTomador.InscricaoMunicipal,
          QStringLiteral("Inscrição Municipal"));
    Campo(r, T::tcStr, QStringLiteral("InscricaoEstadual"), 1, 20, 1, t.IdentificacaoTomador.InscricaoEstadual,
          QStringLiteral("Inscrição Estadual"));
    Campo(r, T::tcStr, QStringLiteral("RazaoSocial"), 1, 115, 0, t.RazaoSocial, QStringLiteral("Razão social ou Nome"));
    return r;
}

XmlNode TNFSeW_CTA200::GerarEndereco()
{
    const TDadosTomador& t = FNFSe.Tomador;
    const TEndereco& e = t.Endereco;
    XmlNode r = Grupo(QStringLiteral("Endereco"));
    Campo(r, T::tcStr, QStringLiteral("TipoLogradouro"), 1, 50, 1, e.TipoLogradouro, QStringLiteral("Logradouro"));
    Campo(r, T::tcStr, QStringLiteral("Logradouro"), 1, 125, 1, e.Endereco, QStringLiteral("Logradouro"));
    Campo(r, T::tcStr, QStringLiteral("Numero"), 1, 10, 1, e.Numero, QStringLiteral("Número do Logradouro"));
    Campo(r, T::tcStr, QStringLiteral("Complemento"), 1, 60, 1, e.Complemento, QStringLiteral("Complemento"));
    Campo(r, T::tcStr, QStringLiteral("Bairro"), 1, 60, 1, e.Bairro, QStringLiteral("Bairro"));
    Campo(r, T::tcStr, QStringLiteral("CodigoMunicipio"), 7, 7, 1, Digitos(e.CodigoMunicipio), QStringLiteral("Código IBGE do município"));
    Campo(r, T::tcStr, QStringLiteral("Uf"), 2, 2, 1, e.UF, QStringLiteral("Sigla da UF"));
    Campo(r, T::tcInt, QStringLiteral("CodigoPais"), 4, 4, 1, qv(e.CodigoPais), QStringLiteral("Código do País"));
    Campo(r, T::tcStr, QStringLiteral("Cep"), 8, 8, 1, Digitos(e.CEP), QStringLiteral("CEP"));
    Campo(r, T::tcStr, QStringLiteral("TelefoneContatoTomador"), 1, 11, 1, Digitos(t.Contato.Telefone), QStringLiteral("Telefone"));
    Campo(r, T::tcStr, QStringLiteral("EmailTomador"), 1, 80, 1, t.Contato.Email, QStringLiteral("Endereço de E-mail"));
    return r;
}

} // namespace kiv::fiscal::nfse
