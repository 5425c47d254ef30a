// The EGoverneISS "NotaFiscal" document: the whole of it once, then the customer's forms.
#include "fiscal/nfse-legacy/pnfsNFSeW.h"
#include "fiscal/nfse-legacy/tests/XmlTeste.h"

#include <gtest/gtest.h>

using namespace kiv::fiscal;
using namespace kiv::fiscal::nfselegado;

namespace {

// The envelope binds the document's three prefixes.
const QString kPrefixos = QStringLiteral("xmlns:rgm=\"urn:r\" xmlns:rgm1=\"urn:r1\" xmlns:rgm2=\"urn:r2\"");

// The customer's CPF, CEP and telephone carry punctuation that the document must not have, while
// the service address is already in plain digits. Producao is not set here; the whole-document
// test takes it as it comes, and the forms test sets it.
TNFSe nota()
{
    TNFSe n;
    // The leading zeros must survive: number and series joined give the identifier 0042U.
    n.IdentificacaoRps.Numero = "0042";
    n.IdentificacaoRps.Serie = "U";
    // Written with four decimals, 2.5000, whereas the amounts have two.
    n.Servico.Valores.Aliquota = 2.5;
    n.Servico.Valores.ValorServicos = Moeda(300);
    n.Servico.Valores.ValorPis = Moeda::parse(u"1.95");
    n.Servico.CodigoTributacaoMunicipio = "0107";
    n.PrestadorServico.Endereco.CEP = "80000000";
    n.PrestadorServico.Endereco.xMunicipio = "Curitiba";
    n.PrestadorServico.Endereco.Endereco = "Rua XV";
    n.PrestadorServico.Endereco.UF = "PR";
    // Key and password are filled in so that the test can prove neither appears in the document;
    // ChaveAutenticacao is expected as an empty element even with a key present.
    n.Prestador.ChaveAcesso = "CHAVE-SECRETA-9";
    n.Prestador.Senha = "SENHA-SECRETA-1";
    n.Tomador.IdentificacaoTomador.CpfCnpj = "123.456.789-09";
    n.Tomador.RazaoSocial = "Ana";
    n.Tomador.Contato.Email = "ana@example.com";
    // Reduced to 4133334444 and then split: the last eight digits are the number and those before
    // them, 41, the DDD.
    n.Tomador.Contato.Telefone = "(41) 3333-4444";
    n.Tomador.Endereco.Bairro = "Centro";
    n.Tomador.Endereco.CEP = "80010-000";
    n.Tomador.Endereco.xMunicipio = "Curitiba";
    n.Tomador.Endereco.UF = "PR";
    n.Tomador.Endereco.Endereco = "Rua A";
    n.Tomador.Endereco.Numero = "1";
    n.Tomador.Endereco.xPais = "Brasil";
    return n;
}

using teste::Escrita;

// Takes the note by reference that is not const because writing also stores the identifier in
// InfID.ID. The check sits here so each document written in these tests passes it; a case that
// changes the RPS number or series would fail.
Escrita escreve(TNFSe& n)
{
    Escrita e = teste::escreve(n, TnfseProvedor::proEgoverneISS);
    EXPECT_EQ(n.InfID.ID, "0042U");
    return e;
}

// The document is compared as one string, so the order of the elements, the empty ones and the
// zero values all count. An 11-digit document fills CPF and leaves CNPJ empty, and a deduction of
// zero is still written as 0.00.
TEST(NFSeLegadoEGoverneISS, WholeDocumentPassesWithoutAlerts)
{
    TNFSe n = nota();
    const Escrita e = escreve(n);
    EXPECT_EQ(e.xml.toStdString(),
              "<rgm:NotaFiscal><rgm1:Aliquota>2.5000</rgm1:Aliquota><rgm1:Atividade>0107</rgm1:Atividade>"
              "<rgm1:CEPPrestacaoServico>80000000</rgm1:CEPPrestacaoServico><rgm1:ChaveAutenticacao/>"
              "<rgm1:CidadePrestacaoServico>Curitiba</rgm1:CidadePrestacaoServico>"
              "<rgm1:EnderecoPrestacaoServico>Rua XV</rgm1:EnderecoPrestacaoServico>"
              "<rgm1:EstadoPrestacaoServico>PR</rgm1:EstadoPrestacaoServico><rgm1:Homologacao>false</rgm1:Homologacao>"
              "<rgm1:NotificarTomadorPorEmail>true</rgm1:NotificarTomadorPorEmail>"
              "<rgm1:SubstituicaoTributaria>false</rgm1:SubstituicaoTributaria><rgm1:Tomador><rgm2:CNPJ/>"
              "<rgm2:CPF>12345678909</rgm2:CPF><rgm2:DDD>41</rgm2:DDD><rgm2:Email>ana@example.com</rgm2:Email>"
              "<rgm2:Endereco><rgm2:Bairro>Centro</rgm2:Bairro><rgm2:CEP>80010000</rgm2:CEP>"
              "<rgm2:Cidade>Curitiba</rgm2:Cidade><rgm2:Estado>PR</rgm2:Estado><rgm2:Logradouro>Rua A</rgm2:Logradouro>"
              "<rgm2:Numero>1</rgm2:Numero><rgm2:Pais>Brasil</rgm2:Pais><rgm2:TipoLogradouro/></rgm2:Endereco>"
              "<rgm2:Nome>Ana</rgm2:Nome><rgm2:Telefone>33334444</rgm2:Telefone></rgm1:Tomador>"
              "<rgm1:TomadorEstrangeiro>false</rgm1:TomadorEstrangeiro><rgm1:Valor>300.00</rgm1:Valor>"
              "<rgm1:ValorDeducao>0.00</rgm1:ValorDeducao><rgm1:ValorPisPasep>1.95</rgm1:ValorPisPasep>"
              "</rgm:NotaFiscal>");
    // Prints the alerts when it fails, since they tell which field was refused.
    EXPECT_TRUE(e.ok) << e.alertas.join('\n').toStdString();
    // The list of required fragments is empty because the whole text was compared above; this call
    // is for the two texts that must be absent and for the prefixes.
    teste::confere(e, "whole document", {}, {"CHAVE-SECRETA", "SENHA-SECRETA"}, kPrefixos);
}

TEST(NFSeLegadoEGoverneISS, CustomerForms)
{
    using teste::Caso;
    // Each case gives a change to the note, the fragments that must appear and those that must
    // not. "rgm1:Tomador>" keeps its closing bracket so that it does not match TomadorEstrangeiro,
    // which stays when the group goes. For telephones the last eight digits are the number:
    // 04133334444 leaves 041 as the DDD, while 933334444 has nine digits, so the DDD is empty and
    // the first 9 is not written.
    const Caso casos[] = {
        {"no document: no customer group, the flag still there",
         [](TNFSe& n) { n.Tomador.IdentificacaoTomador.CpfCnpj.clear(); },
         {"</rgm1:SubstituicaoTributaria><rgm1:TomadorEstrangeiro>false</rgm1:TomadorEstrangeiro>"}, {"rgm1:Tomador>"}},
        {"abroad", [](TNFSe& n) { n.Tomador.Endereco.xPais = "Argentina"; },
         {"<rgm1:TomadorEstrangeiro>true</rgm1:TomadorEstrangeiro>"}, {}},
        {"blank country", [](TNFSe& n) { n.Tomador.Endereco.xPais = "  "; },
         {"<rgm1:TomadorEstrangeiro>false</rgm1:TomadorEstrangeiro>"}, {}},
        {"CNPJ with punctuation", [](TNFSe& n) { n.Tomador.IdentificacaoTomador.CpfCnpj = "12.345.678/0001-95"; },
         {"<rgm2:CNPJ>12345678000195</rgm2:CNPJ><rgm2:CPF/>"}, {}},
        {"11-digit telephone", [](TNFSe& n) { n.Tomador.Contato.Telefone = "04133334444"; },
         {"<rgm2:DDD>041</rgm2:DDD>", "<rgm2:Telefone>33334444</rgm2:Telefone>"}, {}},
        {"9-digit telephone", [](TNFSe& n) { n.Tomador.Contato.Telefone = "933334444"; },
         {"<rgm2:DDD/>", "<rgm2:Telefone>33334444</rgm2:Telefone>"}, {}},
        {"no e-mail: no notice", [](TNFSe& n) { n.Tomador.Contato.Email.clear(); },
         {"<rgm1:NotificarTomadorPorEmail>false</rgm1:NotificarTomadorPorEmail>"}, {}},
        {"production", [](TNFSe& n) { n.Producao = TnfseSimNao::snSim; },
         {"<rgm1:Homologacao>false</rgm1:Homologacao>"}, {}},
        {"test environment", [](TNFSe&) {}, {"<rgm1:Homologacao>true</rgm1:Homologacao>"}, {}},
    };
    for (const Caso& c : casos) {
        // A new note for each case, so one case's change never reaches the next.
        TNFSe n = nota();
        // Set before the case's own change, so the production case can override it and the test
        // environment case, which changes nothing, shows Homologacao as true.
        n.Producao = TnfseSimNao::snNao;
        c.prepara(n);
        const Escrita e = escreve(n);
        teste::confere(e, c.nome, c.contem, c.naoContem, kPrefixos);
    }
}

} // namespace
