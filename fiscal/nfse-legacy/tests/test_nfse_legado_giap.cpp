// The Giap document: a whole plain invoice passes, then numbering, customers abroad and descriptions.
#include "fiscal/nfse-legacy/pnfsNFSeW.h"
#include "fiscal/nfse-legacy/tests/XmlTeste.h"

#include <gtest/gtest.h>

using namespace kiv::fiscal;
using namespace kiv::fiscal::nfselegado;
using P = TnfseProvedor;

namespace {

using teste::dia;
using teste::Escrita;

// Checks the text and the verdict that the writer gives for proGiap. nota() completes the shared
// notaAbrasf() with the provider's address, and the first test compares the whole document made
// from it. The table then changes one aspect at a time and looks for fragments, and the last lines
// try the line-break setting and a link by themselves.
TNFSe nota()
{
    TNFSe n = teste::notaAbrasf();
    n.DataEmissaoRps = dia(2024, 3, 5);
    auto& e = n.PrestadorServico.Endereco;
    e.Endereco = "Rua B";
    e.Numero = "20";
    e.Bairro = "Centro";
    e.CEP = "95010-000";
    e.xMunicipio = "Caxias do Sul";
    e.xPais = "Brasil";
    e.UF = "RS";
    n.Tomador.Endereco.Bairro = "Centro";
    n.Tomador.Endereco.xPais = "Brasil";
    // The semicolon serves the line-break setting: it stays in the whole document below and turns
    // into a blank once QuebradeLinha is set to one.
    n.Servico.Discriminacao = "Revisao;geral";
    return n;
}

TEST(NFSeLegadoGiap, WholePlainInvoicePasses)
{
    TNFSe n = nota();
    const Escrita e = teste::escreve(n, P::proGiap);
    const QString esperado = QStringLiteral(
        "<notaFiscal><dadosPrestador><dataEmissao>05/03/2024</dataEmissao><im>998877</im><numeroRps>A-12</numeroRps>"
        "</dadosPrestador><dadosServico><bairro>Centro</bairro><cep>95010000</cep><cidade>Caxias do Sul</cidade>"
        "<complemento/><logradouro>Rua B</logradouro><numero>20</numero><pais>Brasil</pais><uf>RS</uf></dadosServico>"
        "<dadosTomador><bairro>Centro</bairro><cep>01001000</cep><cidade>Sao Paulo/SP</cidade><complemento/>"
        "<documento>12345678909</documento><email>maria@example.com</email><ie/><logradouro>Rua A</logradouro>"
        "<nomeTomador>Maria D&#39;Avila</nomeTomador><numero>10</numero><pais>Brasil</pais><tipoDoc>F</tipoDoc>"
        "<uf>SP</uf></dadosTomador><detalheServico><cofins>0.00</cofins><csll>0.00</csll>"
        "<deducaoMaterial>0.00</deducaoMaterial><descontoIncondicional>0.00</descontoIncondicional><inss>0.00</inss>"
        "<ir>0.00</ir><issRetido>0.00</issRetido><item><aliquota>5.00</aliquota><cnae>6201501</cnae>"
        "<codigo>0101</codigo><descricao>Revisao;geral</descricao><valor>100.50</valor></item><obs/>"
        "<pisPasep>0.00</pisPasep></detalheServico></notaFiscal>");
    EXPECT_EQ(e.xml, esperado);
    EXPECT_TRUE(e.ok) << e.alertas.join('\n').toStdString();
    // The id does not appear in the text, so it is read from the note itself.
    EXPECT_EQ(n.InfID.ID, "12S1");
}

TEST(NFSeLegadoGiap, Forms)
{
    const teste::Caso casos[] = {
        {"a numbered invoice with its link",
         [](TNFSe& n) {
             // Neither numeroNota nor link appears in the plain document. The ampersand in the
             // link must come out escaped, or the XML would break at it.
             n.Numero = "501";
             n.CodigoVerificacao = "AB12";
             n.Link = "https://nfse.exemplo.gov.br/consulta?n=501&c=AB12";
         },
         {"<numeroNota>501</numeroNota><codigoVerificacao>AB12</codigoVerificacao>"
          "<link>https://nfse.exemplo.gov.br/consulta?n=501&amp;c=AB12</link>"},
         {}},
        {"abroad", 
         [](TNFSe& n) {
             // With the code 9999999 the city written is the note's own xMunicipio. In the next
             // row a code that is no number leaves cidade empty and the document is still written.
             n.Tomador.Endereco.CodigoMunicipio = "9999999";
             n.Tomador.Endereco.xMunicipio = "Lisboa";
         },
         {"<cidade>Lisboa</cidade>"}, {}},
        {"a town code that is no number", [](TNFSe& n) { n.Tomador.Endereco.CodigoMunicipio = "SP"; },
         {"<dadosTomador><bairro>Centro</bairro><cep>01001000</cep><cidade/>"}, {}},
        {"a company", [](TNFSe& n) { n.Tomador.IdentificacaoTomador.CpfCnpj = "12.345.678/0001-95"; },
         {"<tipoDoc>J</tipoDoc>"}, {}},
    };
    for (const auto& c : casos) {
        TNFSe n = nota();
        c.prepara(n);
        // The rows state no expected verdict; ok is asserted for the plain invoice and for the
        // link below.
        teste::confere(teste::escreve(n, P::proGiap), c.nome, c.contem, c.naoContem);
    }
    TNFSe n = nota();
    const Escrita e = teste::escreve(n, P::proGiap, [](TNFSeWClass& c) { c.QuebradeLinha = " "; });
    EXPECT_TRUE(e.xml.contains("<descricao>Revisao geral</descricao>"));
    TNFSe link = nota();
    // A fresh note that differs from the plain one by its link alone, so an alert here could come
    // from nothing else.
    link.Link = "https://nfse.exemplo.gov.br/consulta?n=501";
    EXPECT_TRUE(teste::escreve(link, P::proGiap).ok) << "a link is sized for an address";
}

} // namespace
