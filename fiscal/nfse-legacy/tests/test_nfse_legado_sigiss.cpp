// The SigISS document: the login group and its Governador Valadares variant, customer types, decimals.
#include "fiscal/nfse-legacy/pnfsNFSeW.h"
#include "fiscal/nfse-legacy/tests/XmlTeste.h"

#include <gtest/gtest.h>

using namespace kiv::fiscal;
using namespace kiv::fiscal::nfselegado;
using P = TnfseProvedor;

namespace {

using teste::dia;
using teste::Escrita;

// The issuer's town, 3106200, differs from the customer's 3550308, so customers count as from
// elsewhere unless a case changes that. User 0 is kept to show that ccm is still written as "0".
TNFSe nota()
{
    TNFSe n = teste::notaAbrasf();
    n.IdentificacaoRps.Numero = "12";
    n.IdentificacaoRps.Serie = "A";
    n.DataEmissaoRps = dia(2024, 3, 5);
    n.Prestador.Usuario = 0;
    n.Prestador.Endereco.CodigoMunicipio = "3106200";
    n.Situacao = "tp";
    n.Servico.CodigoTributacaoMunicipio = "01.07";
    n.Servico.Valores.ValorServicos = Moeda(100);
    n.Servico.Discriminacao = "linha 1;linha 2";
    n.Tomador.Endereco.Bairro = "Centro";
    return n;
}

TEST(NFSeLegadoSigISS, WholeDocument)
{
    TNFSe n = nota();
    const Escrita e = teste::escreve(n, P::proSigIss);
    // The whole text is compared, so order counts as well as values. Service "01.07" loses its
    // dot, amounts have a decimal comma and four places, the semicolon stays as it is, and the
    // date is split into "05", "03" and "2024". Service value and base differ, so swapping them
    // would be noticed.
    const QString esperado = QStringLiteral(
        "<GerarNota><DadosPrestador><ccm>0</ccm><cnpj>12345678000195</cnpj><senha/></DadosPrestador>"
        "<DescricaoRps><servico>0107</servico><situacao>tp</situacao><valor>100,0000</valor><base>100,5000</base>"
        "<descricaoNF>linha 1;linha 2</descricaoNF><tomador_tipo>2</tomador_tipo>"
        "<tomador_cnpj>12345678909</tomador_cnpj><tomador_email>maria@example.com</tomador_email>"
        "<tomador_razao>Maria D&#39;Avila</tomador_razao><tomador_endereco>Rua A</tomador_endereco>"
        "<tomador_numero>10</tomador_numero><tomador_bairro>Centro</tomador_bairro><tomador_CEP>01001000</tomador_CEP>"
        "<tomador_cod_cidade>3550308</tomador_cod_cidade><rps_num>12</rps_num><rps_serie>A</rps_serie>"
        "<rps_dia>05</rps_dia><rps_mes>03</rps_mes><rps_ano>2024</rps_ano></DescricaoRps></GerarNota>");
    EXPECT_EQ(e.xml, esperado);
    EXPECT_TRUE(e.ok) << e.alertas.join('\n').toStdString();
    // Writing also fills the ID in the caller's record: the number padded with zeros, then the
    // series. The file name further down uses the same padded number without the series.
    EXPECT_EQ(n.InfID.ID, "00000000000012A");
    TNFSeW w(n);
    w.SetLayOutXML(TLayOutXML::loSigIss);
    EXPECT_EQ(w.NFSeWClass().ObterNomeArquivo(), "00000000000012.xml");
}

TEST(NFSeLegadoSigISS, ValadaresCustomersAndLongNumbers)
{
    const teste::Caso casos[] = {
        {"3127701: the login inside the description, line breaks as CR LF",
         [](TNFSe& n) {
             // For this town ccm, cnpj and senha open DescricaoRps and no DadosPrestador may
             // appear anywhere. A line feed in the description must come out as CR LF.
             n.Prestador.Endereco.CodigoMunicipio = "3127701";
             n.Servico.Discriminacao = "linha 1\nlinha 2";
         },
         {"<GerarNota><DescricaoRps><ccm>0</ccm><cnpj>12345678000195</cnpj><senha/><servico>",
          "<descricaoNF>linha 1\r\nlinha 2</descricaoNF>"},
         {"DadosPrestador"}},
        {"a CPF with its dots is a person", [](TNFSe& n) { n.Tomador.IdentificacaoTomador.CpfCnpj = "123.456.789-09"; },
         {"<tomador_tipo>2</tomador_tipo>"}, {}},
        {"a company in the issuer's town",
         [](TNFSe& n) {
             // Fourteen digits once the punctuation is removed make a company, and the same town
             // as the issuer makes it type 3. The next case keeps the customer's 3550308 and gets
             // 4; eleven digits give 2 and no document gives 1.
             n.Tomador.IdentificacaoTomador.CpfCnpj = "12.345.678/0001-95";
             n.Tomador.Endereco.CodigoMunicipio = "3106200";
         },
         {"<tomador_tipo>3</tomador_tipo>"}, {}},
        {"a company elsewhere", [](TNFSe& n) { n.Tomador.IdentificacaoTomador.CpfCnpj = "12345678000195"; },
         {"<tomador_tipo>4</tomador_tipo>"}, {}},
        {"no document", [](TNFSe& n) { n.Tomador.IdentificacaoTomador.CpfCnpj.clear(); },
         {"<tomador_tipo>1</tomador_tipo>"}, {}},
        {"a legacy id", [](TNFSe& n) { n.id_sis_legado = 77; }, {"<DescricaoRps><id_sis_legado>77</id_sis_legado>"},
         {}},
    };
    for (const auto& c : casos) {
        TNFSe n = nota();
        c.prepara(n);
        teste::confere(teste::escreve(n, P::proSigIss), c.nome, c.contem, c.naoContem);
    }
    // The two numbers differ only in the first of their sixteen digits. Keeping just the last
    // fourteen would turn both into 34567890123456 and give two notes the same ID.
    TNFSe a = nota();
    a.IdentificacaoRps.Numero = "1234567890123456";
    // Called only for its effect on a.InfID.ID; the document it returns is not needed here.
    teste::escreve(a, P::proSigIss);
    TNFSe b = nota();
    b.IdentificacaoRps.Numero = "9234567890123456";
    teste::escreve(b, P::proSigIss);
    EXPECT_EQ(a.InfID.ID, "1234567890123456A") << "kept whole, not cut";
    EXPECT_NE(a.InfID.ID, b.InfID.ID) << "two long numbers keep two names";
}

} // namespace
