// The Equiplano "rps" document: the whole of it once, then the customer, the service list and the codes.
#include "fiscal/nfse-legacy/pnfsNFSeW_Equiplano.h"
#include "fiscal/nfse-legacy/tests/XmlTeste.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace kiv::fiscal;
using namespace kiv::fiscal::nfselegado;

namespace {

// Builds one valid invoice in nota() and checks the XML text that the Equiplano writer makes of
// it. A case starts from a fresh nota(), changes a field or two, passes it to escreve() and looks
// at the Escrita that comes back: xml holds the text, ok and alertas the writer's verdict. The
// first test pins the whole text, so a change in element order, decimals or the form of an empty
// element shows there, while the last test compares fragments. ServiceCodes stands apart: it calls
// the static ObterItemSubItem and needs no invoice.
TNFSe nota()
{
    TNFSe n;
    n.IdentificacaoRps.Numero = "77";
    n.IdentificacaoRps.Serie = "1";
    // The date is a count of days from 30 December 1899 with the time as its fraction, so the
    // added 0.5 is twelve hours and comes out as 2024-01-02T12:00:00.
    n.DataEmissao = QDate(1899, 12, 30).daysTo(QDate(2024, 1, 2)) + 0.5;
    n.Servico.ItemListaServico = "14.01";
    n.Servico.Discriminacao = "Troca de oleo";
    n.Servico.Valores.ValorServicos = Moeda(200);
    n.Servico.Valores.ValorLiquidoNfse = Moeda(200);
    n.Servico.Valores.BaseCalculo = Moeda(200);
    n.Servico.Valores.ValorIss = Moeda(10);
    n.Servico.Valores.Aliquota = 5;
    n.Servico.Valores.AliquotaPis = 0.65;
    // The punctuation is dropped on writing: nrDocumento is 12345678000195, and tpDocumento is 2
    // for a CNPJ against 1 for a CPF.
    n.Tomador.IdentificacaoTomador.CpfCnpj = "12.345.678/0001-95";
    n.Tomador.RazaoSocial = "Oficina Ltda";
    n.Tomador.Endereco.xPais = "Brasil";
    // A text that occurs nowhere else in the note, so that finding it in the XML would mean the
    // password had been written.
    n.Prestador.Senha = "SENHA-SECRETA-1";
    return n;
}

using teste::Escrita;

Escrita escreve(TNFSe& n) { return teste::escreve(n, TnfseProvedor::proEquiplano); }

TEST(NFSeLegadoEquiplano, WholeDocumentPassesWithoutAlerts)
{
    TNFSe n = nota();
    const Escrita e = escreve(n);
    // Compared as std::string, which gtest prints as readable text when the two differ. Empty
    // texts are written as self-closing elements, while amounts without a value are written as
    // 0.00.
    EXPECT_EQ(e.xml.toStdString(),
              "<rps><nrRps>77</nrRps><nrEmissorRps>1</nrEmissorRps><dtEmissaoRps>2024-01-02T12:00:00</dtEmissaoRps>"
              "<stRps>1</stRps><tpTributacao>1</tpTributacao><isIssRetido>2</isIssRetido><tomador><documento>"
              "<nrDocumento>12345678000195</nrDocumento><tpDocumento>2</tpDocumento><dsDocumentoEstrangeiro/>"
              "</documento><nmTomador>Oficina Ltda</nmTomador><dsEndereco/><nrEndereco/><dsComplemento/><nmBairro/>"
              "<nrCidadeIbge/><nmUf/><nmPais>Brasil</nmPais><nrCep/><nrTelefone/></tomador><listaServicos><servico>"
              "<nrServicoItem>14</nrServicoItem><nrServicoSubItem>1</nrServicoSubItem><vlServico>200.00</vlServico>"
              "<vlAliquota>5.00</vlAliquota><vlBaseCalculo>200.00</vlBaseCalculo><vlIssServico>10.00</vlIssServico>"
              "<dsDiscriminacaoServico>Troca de oleo</dsDiscriminacaoServico></servico></listaServicos>"
              "<vlTotalRps>200.00</vlTotalRps><vlLiquidoRps>200.00</vlLiquidoRps><retencoes><vlCofins>0.00</vlCofins>"
              "<vlCsll>0.00</vlCsll><vlInss>0.00</vlInss><vlIrrf>0.00</vlIrrf><vlPis>0.00</vlPis><vlIss>0.00</vlIss>"
              "<vlAliquotaCofins>0.00</vlAliquotaCofins><vlAliquotaCsll>0.00</vlAliquotaCsll>"
              "<vlAliquotaInss>0.00</vlAliquotaInss><vlAliquotaIrrf>0.00</vlAliquotaIrrf>"
              "<vlAliquotaPis>0.65</vlAliquotaPis></retencoes></rps>");
    EXPECT_TRUE(e.ok) << "rates sized so a valid document passes: " << e.alertas.join('\n').toStdString();
    EXPECT_TRUE(teste::bemFormado(e.xml));
    EXPECT_FALSE(e.xml.contains("SENHA-SECRETA"));
}

TEST(NFSeLegadoEquiplano, ServiceCodes)
{
    struct Caso {
        const char* codigo;
        int item;
        int subItem;
    };
    // With a point the two halves are read as numbers, so "01.05" gives 1 and 5. Without one,
    // "1401" must still give 14 and 1, and the two-digit "10" gives 1 and 0, not item 10.
    for (const Caso& c : {Caso{"14.01", 14, 1}, Caso{"01.05", 1, 5}, Caso{"7.02", 7, 2}, Caso{"1401", 14, 1},
                          Caso{"10", 1, 0}}) {
        const auto r = TNFSeW_Equiplano::ObterItemSubItem(c.codigo);
        // ASSERT rather than EXPECT, because the next lines dereference the result and must not
        // run on an empty one.
        ASSERT_TRUE(r) << c.codigo;
        EXPECT_EQ(r->first, c.item) << c.codigo;
        EXPECT_EQ(r->second, c.subItem) << c.codigo;
    }
    // No pair comes back for an empty text, a letter, a single digit without a point, or eleven
    // nines, which exceed a 32-bit int.
    for (const char* c : {"", "x", "7", "99999999999"})
        EXPECT_FALSE(TNFSeW_Equiplano::ObterItemSubItem(c)) << c;
}

TEST(NFSeLegadoEquiplano, Forms)
{
    // ok is stated apart from the fragments because a document can be written and still be
    // refused: the unreadable service code gives an empty nrServicoItem and ok false.
    struct Caso {
        const char* nome;
        std::function<void(TNFSe&)> prepara;
        std::vector<const char*> contem;
        std::vector<const char*> naoContem;
        bool ok;
    };
    const Caso casos[] = {
        {"a document without a name: no customer", [](TNFSe& n) { n.Tomador.RazaoSocial.clear(); }, {}, {"<tomador>"},
         true},
        {"foreign document", [](TNFSe& n) { n.Tomador.IdentificacaoTomador.DocTomadorEstrangeiro = "P123"; },
         {"<tpDocumento>3</tpDocumento><dsDocumentoEstrangeiro>P123</dsDocumentoEstrangeiro>"}, {}, true},
        {"a CPF", [](TNFSe& n) { n.Tomador.IdentificacaoTomador.CpfCnpj = "123.456.789-09"; },
         {"<nrDocumento>12345678909</nrDocumento><tpDocumento>1</tpDocumento>"}, {}, true},
        {"two entries: two services from the entries",
         [](TNFSe& n) {
             // The first entry is filled completely before the second New(), so nothing here
             // relies on the reference a staying valid once the list grows.
             auto& a = n.Servico.ItemServico.New();
             a.CodServ = "01.05";
             a.ValorUnitario = Moeda(50);
             a.Discriminacao = "A";
             auto& b = n.Servico.ItemServico.New();
             // No CodServ on this entry: it falls back to the invoice's ItemListaServico, "14.01",
             // hence the expected 14 and 1.
             b.ValorUnitario = Moeda(150);
             b.Discriminacao = "B";
         },
         {"<nrServicoItem>1</nrServicoItem><nrServicoSubItem>5</nrServicoSubItem><vlServico>50.00</vlServico>",
          "<nrServicoItem>14</nrServicoItem><nrServicoSubItem>1</nrServicoSubItem><vlServico>150.00</vlServico>"},
         {},
         true},
        {"a deduction, in the service", [](TNFSe& n) {
             n.Servico.Valores.ValorDeducoes = Moeda(20);
             n.Servico.Valores.JustificativaDeducao = "Material";
         },
         {"<deducao><vlDeducao>20.00</vlDeducao><dsJustificativaDeducao>Material</dsJustificativaDeducao></deducao>"},
         {}, true},
        {"no deduction: no group", [](TNFSe&) {}, {}, {"<deducao>"}, true},
        {"an unreadable service code: an alert, never an exception", [](TNFSe& n) { n.Servico.ItemListaServico = "x"; },
         {"<nrServicoItem/>"}, {}, false},
        {"a long RPS number is written whole", [](TNFSe& n) { n.IdentificacaoRps.Numero = "123456789012"; },
         {"<nrRps>123456789012</nrRps>"}, {}, true},
    };
    for (const Caso& c : casos) {
        TNFSe n = nota();
        c.prepara(n);
        // Declared outside the macro, because ASSERT_NO_THROW runs its statement in a scope of its
        // own and the result is needed afterwards.
        Escrita e;
        ASSERT_NO_THROW(e = escreve(n)) << c.nome;
        teste::confere(e, c.nome, c.contem, c.naoContem);
        EXPECT_EQ(e.ok, c.ok) << c.nome << ": " << e.alertas.join('\n').toStdString();
    }
}

} // namespace
