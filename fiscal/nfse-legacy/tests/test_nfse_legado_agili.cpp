// The Agili RPS: a whole version 2.00 document, then what version 1.00 and the towns change.
#include "fiscal/nfse-legacy/pnfsNFSeW_Agili.h"
#include "fiscal/nfse-legacy/tests/XmlTeste.h"

#include <gtest/gtest.h>

using namespace kiv::fiscal;
using namespace kiv::fiscal::nfselegado;
using P = TnfseProvedor;

namespace {

using teste::Escrita;

// Starts from the shared ABRASF note and overrides the fields this layout prints. It is returned
// by value, so a case can edit its note without touching another's. The issuer's town and the
// incidence town are both 5103403 while the customer lives in 3550308, so a mix-up of issuer and
// customer shows in the output. The single item, 1 at 100.50, matches the net value.
TNFSe nota()
{
    TNFSe n = teste::notaAbrasf();
    n.IdentificacaoRps.Numero = "57";
    n.IdentificacaoRps.Serie = "A";
    n.PrestadorServico.Endereco.CodigoMunicipio = "5103403";
    n.Tomador.Endereco.TipoLogradouro = "Rua";
    n.Tomador.Endereco.CodigoPais = 1058;
    n.Servico.MunicipioIncidencia = 5103403;
    n.Servico.Valores.ValorLiquidoNfse = Moeda::parse(u"100.50");
    // The item is filled through the reference that New() returns; taking it by value would fill a
    // copy and leave the one in the list blank.
    auto& i = n.Servico.ItemServico.New();
    i.Discriminacao = "Revisao;geral";
    i.CodLCServ = "1401";
    i.Quantidade = Moeda(1);
    i.ValorUnitario = Moeda::parse(u"100.50");
    return n;
}

// The version picks the provider: ve100 goes to proAgili and other versions to proAgiliv2. The
// adjuster runs after the fixed settings, so it can override them; an empty one is skipped,
// because calling an empty std::function throws. Identificador becomes the attribute name, as in
// Id="rps57A", whose value joins the number 57 and the series A.
Escrita escreve(TNFSe& n, TVersaoNFSe versao, const std::function<void(TNFSeWClass&)>& ajusta = {})
{
    return teste::escreve(n, versao == TVersaoNFSe::ve100 ? P::proAgili : P::proAgiliv2, [&](TNFSeWClass& c) {
        c.VersaoNFSe = versao;
        c.URL = "http://www.agili.com.br/nfse_v_1.00.xsd";
        c.Identificador = "Id";
        if (ajusta)
            ajusta(c);
    });
}

TEST(NFSeLegadoAgili, Version200WholeDocument)
{
    TNFSe n = nota();
    const Escrita e = escreve(n, TVersaoNFSe::ve200);
    const QString esperado = QStringLiteral(
        "<Rps xmlns=\"http://www.agili.com.br/nfse_v_1.00.xsd\"><InfDeclaracaoPrestacaoServico><Rps Id=\"rps57A\">"
        "<IdentificacaoRps><Numero>57</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps>"
        "<DataEmissao>2024-03-05</DataEmissao></Rps><IdentificacaoPrestador><ChaveDigital/><CpfCnpj>"
        "<Cnpj>12345678000195</Cnpj></CpfCnpj><InscricaoMunicipal>998877</InscricaoMunicipal></IdentificacaoPrestador>"
        "<DadosTomador><IdentificacaoTomador><CpfCnpj><Cpf>12345678909</Cpf></CpfCnpj></IdentificacaoTomador>"
        "<RazaoSocial>Maria D&#39;Avila</RazaoSocial><LocalEndereco>1</LocalEndereco><Endereco>"
        "<TipoLogradouro>Rua</TipoLogradouro><Logradouro>Rua A</Logradouro><Numero>10</Numero>"
        "<CodigoMunicipio>3550308</CodigoMunicipio><Uf>SP</Uf><CodigoPais>1058</CodigoPais><Cep>01001000</Cep>"
        "</Endereco><Contato><Email>maria@example.com</Email></Contato></DadosTomador>"
        "<RegimeEspecialTributacao>0</RegimeEspecialTributacao><OptanteSimplesNacional>0</OptanteSimplesNacional>"
        "<IssRetido>0</IssRetido><CodigoAtividadeEconomica>6201-5/01</CodigoAtividadeEconomica>"
        "<CodigoCnae>6201501</CodigoCnae><ExigibilidadeIss>1</ExigibilidadeIss>"
        "<MunicipioIncidencia>5103403</MunicipioIncidencia><ValorServicos>100.50</ValorServicos>"
        "<ValorDescontos>0.00</ValorDescontos><ValorPis>0.00</ValorPis><ValorCofins>0.00</ValorCofins>"
        "<ValorInss>0.00</ValorInss><ValorIr>0.00</ValorIr><ValorCsll>0.00</ValorCsll>"
        "<ValorOutrasRetencoes>0.00</ValorOutrasRetencoes><ValorBaseCalculoIss>100.50</ValorBaseCalculoIss>"
        "<Aliquota>5.00</Aliquota><ValorIss>5.03</ValorIss><ValorDeducaoConstCivil>0.00</ValorDeducaoConstCivil>"
        "<ValorLiquido>100.50</ValorLiquido><ListaServico><DadosServico><Discriminacao>Revisao;geral</Discriminacao>"
        "<ItemLei116>14.01</ItemLei116><Quantidade>1.00</Quantidade><ValorServico>100.50</ValorServico>"
        "<ValorDesconto>0.00</ValorDesconto></DadosServico></ListaServico></InfDeclaracaoPrestacaoServico></Rps>");
    // Exact comparison fixes the order of the elements, the decimal places and which elements are
    // written empty. The activity 6201-5/01 is written as typed in one element and as the bare
    // digits 6201501 in the CNAE, and the ISS of 5.03 is 5 % of 100.50, 5.025, rounded to cents.
    EXPECT_EQ(e.xml, esperado);
    EXPECT_TRUE(e.ok) << e.alertas.join('\n').toStdString();
    // Equality alone would also accept an expected text that was itself malformed, so the result
    // is parsed as well.
    EXPECT_TRUE(teste::bemFormado(e.xml));
    // A second writer is told its layout before NFSeWClass() is asked for, and the file name it
    // gives uses the RPS number alone, without the series A.
    TNFSeW w(n);
    w.SetLayOutXML(TLayOutXML::loAgili);
    EXPECT_EQ(w.NFSeWClass().ObterNomeArquivo(), "57.xml");
}

TEST(NFSeLegadoAgili, VersionsAndTowns)
{
    // Rows hold a name, an optional edit of the note, the fragments that must appear and those
    // that must not. A fragment spanning several elements also pins their order. In 1.00 the
    // regime, the responsible and the exigibility travel as code groups, NF-9 is reduced to 9, and
    // the digits 6201501 are punctuated as 62.0.1-5.01; quantities take four decimals, against two
    // in 2.00.
    const teste::Caso casos100[] = {
        {"1.00: the issuer first, code groups, its own names",
         [](TNFSe& n) {
             n.RegimeEspecialTributacao = TnfseRegimeEspecialTributacao::retEstimativa;
             n.NfseSubstituida = "NF-9";
         },
         {"<InfDeclaracaoPrestacaoServico><IdentificacaoPrestador>", "</IdentificacaoPrestador><NfseSubstituida>9"
          "</NfseSubstituida><Rps Id=\"rps57A\">",
          "<Tipo>-2</Tipo>", "<RegimeEspecialTributacao><Codigo>-2</Codigo></RegimeEspecialTributacao>",
          "<OptanteMEISimei>0</OptanteMEISimei><ISSQNRetido>0</ISSQNRetido>",
          "<ResponsavelISSQN><Codigo>-1</Codigo></ResponsavelISSQN>",
          "<CodigoAtividadeEconomica>62.0.1-5.01</CodigoAtividadeEconomica>",
          "<ExigibilidadeISSQN><Codigo>-1</Codigo></ExigibilidadeISSQN>",
          "<MunicipioIncidencia><CodigoMunicipioIBGE>5103403</CodigoMunicipioIBGE></MunicipioIncidencia>",
          "<ValorIrrf>0.00</ValorIrrf>", "<ValorISSQNCalculado>5.03</ValorISSQNCalculado>"
          "<ValorISSQNRecolher>5.03</ValorISSQNRecolher>",
          "<CodigoCnae>62.0.1-5.01</CodigoCnae><ItemLei116>14.01</ItemLei116><Quantidade>1.0000</Quantidade>",
          "<Versao>1.00</Versao>", "<Municipio><CodigoMunicipioIBGE>3550308</CodigoMunicipioIBGE>"},
         {"<IssRetido>", "ChaveDigital>"}},
        {"1.00 without a regime writes none", {}, {}, {"RegimeEspecialTributacao"}},
        {"a customer with nothing: one empty element", [](TNFSe& n) { n.Tomador = TDadosTomador(); }, {"<Tomador/>"},
         {"DadosTomador"}},
        {"a foreign customer", [](TNFSe& n) { n.Tomador.Endereco.UF = "EX"; },
         {"<LocalEndereco>2</LocalEndereco><EnderecoExterior><Descricao>Rua A</Descricao><Pais>"
          "<CodigoPaisBacen>1058</CodigoPaisBacen></Pais></EnderecoExterior>"},
         {"IdentificacaoTomador", "<Endereco>"}},
        {"Sorriso: its activity element and no CNAE in the items",
         [](TNFSe& n) { n.PrestadorServico.Endereco.CodigoMunicipio = "5104526"; },
         {"<CodigoCnaeAtividadeEconomica>"}, {"<CodigoCnae>"}},
    };
    for (const auto& c : casos100) {
        TNFSe n = nota();
        // Rows that need no edit leave the function empty; calling it then would throw
        // std::bad_function_call.
        if (c.prepara)
            c.prepara(n);
        teste::confere(escreve(n, TVersaoNFSe::ve100), c.nome, c.contem, c.naoContem);
    }
    // The ISS rows separate two facts: retention writes 1 and substitution writes 0 in IssRetido,
    // yet both name who withholds. A town activity code, when given, takes the place of 6201-5/01.
    // For the access key the forbidden text is a run of four K, so even a shortened copy of the 32
    // would be caught.
    const teste::Caso casos200[] = {
        {"5105150: no list item nor CNAE", [](TNFSe& n) { n.PrestadorServico.Endereco.CodigoMunicipio = "5105150"; },
         {"<ItemLei116AtividadeEconomica>"}, {"<ItemLei116>", "<CodigoCnae>"}},
        {"withheld ISS: who withholds", [](TNFSe& n) { n.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stRetencao; },
         {"<IssRetido>1</IssRetido><ResponsavelRetencao>1</ResponsavelRetencao>"}, {}},
        {"substitution: who withholds, not withheld",
         [](TNFSe& n) { n.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stSubstituicao; },
         {"<IssRetido>0</IssRetido><ResponsavelRetencao>"}, {}},
        {"the town's activity code first", [](TNFSe& n) { n.Servico.CodigoTributacaoMunicipio = "0107"; },
         {"<CodigoAtividadeEconomica>0107</CodigoAtividadeEconomica>"}, {}},
        {"no items: an empty list", [](TNFSe& n) { n.Servico.ItemServico.Clear(); }, {"<ListaServico></ListaServico>"},
         {}},
        {"the access key stays out", [](TNFSe& n) { n.Prestador.ChaveAcesso = QString(32, QLatin1Char('K')); },
         {"<ChaveDigital/>"}, {"KKKK"}},
    };
    for (const auto& c : casos200) {
        TNFSe n = nota();
        if (c.prepara)
            c.prepara(n);
        teste::confere(escreve(n, TVersaoNFSe::ve200), c.nome, c.contem, c.naoContem);
    }
}

TEST(NFSeLegadoAgili, CodesAndTheIssuersTown)
{
    // The last two digits go after the point and leading zeros before it are dropped: 0105 gives
    // 1.05 and 105 gives the same. Two digits have no point, so 07 gives 7, and an empty code
    // gives 0.
    for (const auto& [codigo, esperado] : std::initializer_list<std::pair<const char*, const char*>>{
             {"1401", "14.01"}, {"0105", "1.05"}, {"0702", "7.02"}, {"07", "7"}, {"", "0"}, {"105", "1.05"}})
        EXPECT_EQ(pnfsNFSeW_Agili::CodigoItem(QLatin1String(codigo)), QLatin1String(esperado)) << codigo;

    TNFSe n = nota();
    n.PrestadorServico.Endereco.CodigoMunicipio = "Cuiaba";
    const Escrita e = escreve(n, TVersaoNFSe::ve200);
    EXPECT_FALSE(e.ok) << "a town code that is no number is named, not guessed";
    EXPECT_TRUE(e.alertas.join('\n').contains(QString::fromUtf8("Conteúdo inválido [Cuiaba]")));
    EXPECT_TRUE(teste::bemFormado(e.xml)) << "and the document is still written whole";

    TNFSe plain = nota();
    const Escrita v100 = escreve(plain, TVersaoNFSe::ve100);
    EXPECT_TRUE(v100.ok) << "the two-character 1.00 codes pass: " << v100.alertas.join('\n').toStdString();

    TNFSe t = nota();
    // A type with no code in the layout leaves the element empty and raises an alert, whereas 1.00
    // codes such as -2 pass without one.
    t.IdentificacaoRps.Tipo = TnfseTipoRPS::trNone;
    const Escrita semTipo = escreve(t, TVersaoNFSe::ve100);
    EXPECT_TRUE(semTipo.xml.contains("<Tipo/>"));
    EXPECT_TRUE(semTipo.alertas.join('\n').contains("Nenhum valor informado"));
}

} // namespace
