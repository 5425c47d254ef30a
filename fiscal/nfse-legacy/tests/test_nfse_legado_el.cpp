// The EL Rps: its identifier, the parties' forms, the items and the values.
#include "fiscal/nfse-legacy/pnfsNFSeW.h"
#include "fiscal/nfse-legacy/tests/XmlTeste.h"

#include <gtest/gtest.h>

using namespace kiv::fiscal;
using namespace kiv::fiscal::nfselegado;
using teste::Escrita;

namespace {

// The smallest note these tests start from: no items and no intermediary, so the forms below can
// add them one at a time. The RPS number has a letter and a hyphen on purpose, to show that only
// its digits enter the identifier.
TNFSe nota()
{
    TNFSe n;
    n.IdentificacaoRps.Numero = "N-12";
    n.IdentificacaoRps.Serie = "S1";
    // Counted in days from 30 December 1899, this is 15 March 2023 at 06:00.
    n.DataEmissao = 45000.25;
    n.Prestador.Cnpj = "12.345.678/0001-95";
    n.Prestador.Senha = "SENHA-SECRETA-1";
    // A code the town table holds; the document must show its name, GUARAPARI, although the note
    // gives none.
    n.PrestadorServico.Endereco.CodigoMunicipio = "3202405";
    n.PrestadorServico.Contato.Email = "p@example.com";
    n.Tomador.IdentificacaoTomador.CpfCnpj = "123.456.789-09";
    n.Tomador.RazaoSocial = "Rita";
    n.Tomador.Contato.Email = "r@example.com";
    n.Servico.Valores.ValorServicos = Moeda(100);
    return n;
}

// The note is not const because writing stores the identifier in its InfID.ID, which the tests
// read afterwards.
Escrita escreve(TNFSe& n) { return teste::escreve(n, TnfseProvedor::proEL); }

TEST(NFSeLegadoEL, IdentifierAndDocument)
{
    TNFSe n = nota();
    const Escrita e = escreve(n);
    // N-12 keeps the digits 12, is padded with zeros to 13 places and then takes the series S1, 15
    // characters in all.
    EXPECT_EQ(n.InfID.ID, "0000000000012S1");
    // IndicacaoCpfCnpj follows the document, 1 for the customer's CPF and 2 for the provider's
    // CNPJ. Without items the Servicos element is still written, empty, but without an
    // intermediary its group is left out.
    teste::confere(e, "plain RPS",
                   {"<Rps><Id>0000000000012S1</Id><LocalPrestacao>2</LocalPrestacao><IssRetido>1</IssRetido>",
                    "<IdentificacaoPrestador><CpfCnpj>12345678000195</CpfCnpj><IndicacaoCpfCnpj>2</IndicacaoCpfCnpj>",
                    "<CodigoMunicipio>3202405</CodigoMunicipio><Municipio>GUARAPARI</Municipio>",
                    "<IdentificacaoTomador><CpfCnpj>12345678909</CpfCnpj><IndicacaoCpfCnpj>1</IndicacaoCpfCnpj>",
                    "<Servicos></Servicos><Valores><ValorServicos>100.00</ValorServicos></Valores>",
                    "<Status>1</Status><CodigoMunicipioPrestacao>3202405</CodigoMunicipioPrestacao></Rps>"},
                   {"IntermediarioServico", "SENHA-SECRETA", "RpsSubstituido"});
    EXPECT_TRUE(e.ok) << e.alertas.join(QLatin1Char(10)).toStdString();
    // A second writer over the same note, whose identifier is already filled in. The file name
    // keeps only the digits of that identifier, so 0000000000012S1 loses the S and ends in 121.
    TNFSeW w(n);
    w.SetLayOutXML(TLayOutXML::loEL);
    EXPECT_EQ(w.NFSeWClass().ObterNomeArquivo(), "00000000000121.xml");
}

TEST(NFSeLegadoEL, Forms)
{
    using teste::Caso;
    // The first two cases turn the plain note's values around: LocalPrestacao from 2 to 1 and
    // IssRetido from 1 to 2. A code the table does not hold leaves the Municipio element out
    // altogether, while a name given in the address is written as it is.
    const Caso casos[] = {
        {"nature 2: service elsewhere", [](TNFSe& n) { n.NaturezaOperacao = TnfseNaturezaOperacao::no2; },
         {"<LocalPrestacao>1</LocalPrestacao>"}, {}},
        {"ISS withheld", [](TNFSe& n) { n.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stRetencao; },
         {"<IssRetido>2</IssRetido>"}, {}},
        {"a town the table does not hold: no name",
         [](TNFSe& n) { n.PrestadorServico.Endereco.CodigoMunicipio = "9999999"; }, {}, {"<Municipio>"}},
        {"the address's own name", [](TNFSe& n) { n.Tomador.Endereco.xMunicipio = "Vila Velha"; },
         {"<Municipio>Vila Velha</Municipio>"}, {}},
        {"an item: rate as a fraction", [](TNFSe& n) {
             // A reference to the item inside the note's list, so the lines below fill the stored
             // item. The rate of 5 is written divided by 100, as 0.0500, and the unit, which is
             // not set here, comes out as UN.
             auto& i = n.Servico.ItemServico.New();
             i.Aliquota = 5;
             i.Quantidade = Moeda(1);
             i.CodLCServ = "1401";
             i.CodServ = "77";
             i.Discriminacao = "Servico";
         },
         {"<Servico><CodigoServico116>1401</CodigoServico116><CodigoServicoMunicipal>77</CodigoServicoMunicipal>"
          "<Quantidade>1.0000</Quantidade><Unidade>UN</Unidade><Descricao>Servico</Descricao>"
          "<Aliquota>0.0500</Aliquota>"},
         {}},
        {"an intermediary with a CNPJ", [](TNFSe& n) { n.IntermediarioServico.CpfCnpj = "11.222.333/0001-81"; },
         {"<IntermediarioServico><CpfCnpj>11222333000181</CpfCnpj><IndicacaoCpfCnpj>2</IndicacaoCpfCnpj>"}, {}},
    };
    for (const Caso& c : casos) {
        // Built again for each case, because both the case and the writing change the note.
        TNFSe n = nota();
        c.prepara(n);
        teste::confere(escreve(n), c.nome, c.contem, c.naoContem);
    }
}

// The two numbers have 14 digits and differ only in the first. Cut to the last 13, both would
// become 2345678901234 and the two RPS would share one identifier.
TEST(NFSeLegadoEL, LongIdentifierIsRefusedNotCut)
{
    TNFSe a = nota();
    a.IdentificacaoRps.Numero = "12345678901234";
    TNFSe b = nota();
    b.IdentificacaoRps.Numero = "92345678901234";
    const Escrita ea = escreve(a);
    // The returned document is not needed; the call is made for the identifier it stores in b.
    escreve(b);
    EXPECT_FALSE(ea.ok);
    EXPECT_TRUE(ea.alertas.join('\n').contains(QString::fromUtf8("Tamanho maior que o máximo permitido")));
    EXPECT_NE(a.InfID.ID, b.InfID.ID) << "two RPS never share an identifier or a file name";
    // The refusal is reported by ok and the alert, while the document and the note keep the full
    // 16 characters, one more than the 15 of a padded identifier.
    EXPECT_TRUE(ea.xml.contains("<Id>12345678901234S1</Id>"));
    EXPECT_EQ(a.InfID.ID, "12345678901234S1");
}

} // namespace
