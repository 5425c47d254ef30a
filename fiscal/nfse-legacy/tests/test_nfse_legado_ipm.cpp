// The IPM request document: a whole normal invoice, then cancellation, test mark, customers and items.
#include "fiscal/nfse-legacy/pnfsNFSeW.h"
#include "fiscal/nfse-legacy/tests/XmlTeste.h"

#include <gtest/gtest.h>

using namespace kiv::fiscal;
using namespace kiv::fiscal::nfselegado;
using P = TnfseProvedor;

namespace {

using teste::dia;
using teste::Escrita;

// Base record that both the whole-document test and the table of forms start from. It takes
// notaAbrasf() and sets what the expected IPM text depends on, so a changed value here changes the
// literal in WholeNormalInvoice and may change fragments in Forms as well.
TNFSe nota()
{
    TNFSe n = teste::notaAbrasf();
    // Digits alone, so the rps group is written. The case that puts "A1" here loses the group and
    // keeps the text in the root's Id.
    n.IdentificacaoRps.Numero = "12";
    // Day, month, hour, minute and second are single digits on purpose of the format: they must
    // come out padded, as 05/03/2024 and 09:05:07.
    n.DataEmissaoRps = dia(2024, 3, 5, 9, 5, 7);
    n.PrestadorServico.Endereco.CodigoMunicipio = "4205407";
    // Same code as MunicipioIncidencia below. With both at 4205407 the item carries
    // tributa_municipio_prestador 1; the case that moves the incidence to 3550308 gets 0.
    n.Servico.MunicipioIncidencia = 4205407;
    // One decimal here, but the number of places in the document depends on the tag: 12,50 in
    // valor_total and 12,500000 in unidade_valor_unitario.
    n.Servico.Valores.ValorServicos = Moeda::parse(u"12.5");
    n.Tomador.Endereco.EnderecoInformado = true;
    // New() hands back the added item by reference, so the lines below fill the record itself. No
    // rate or description is set on it: the 5,0000 and the descritivo expected in the document
    // come from the service as a whole.
    auto& i = n.Servico.ItemServico.New();
    // The dot is dropped on writing, so 01.07 becomes 0107.
    i.ItemListaServico = "01.07";
    i.Quantidade = Moeda(1);
    i.ValorUnitario = Moeda::parse(u"12.5");
    i.ValorServicos = Moeda::parse(u"12.5");
    return n;
}

// Writes the record as IPM and returns the text with its result and alerts. The identifier is the
// name of the root's attribute: "Id" gives <nfse Id="12">, an empty one gives a plain <nfse>.
Escrita escreve(TNFSe& n, const char* identificador = "Id")
{
    return teste::escreve(n, P::proIPM, [&](TNFSeWClass& c) { c.Identificador = QLatin1String(identificador); });
}

TEST(NFSeLegadoIPM, WholeNormalInvoice)
{
    TNFSe n = nota();
    const Escrita e = escreve(n);
    // The full document on purpose: fragments would not notice a moved group, a lost empty tag
    // such as <ie/>, or a wrong number of decimals. The quantity 1 is 1,000, the rate is 5,0000,
    // and the apostrophe, ampersand and angle brackets of the texts are escaped.
    const QString esperado = QStringLiteral(
        "<nfse Id=\"12\"><rps><nro_recibo_provisorio>12</nro_recibo_provisorio>"
        "<serie_recibo_provisorio>S1</serie_recibo_provisorio>"
        "<data_emissao_recibo_provisorio>05/03/2024</data_emissao_recibo_provisorio>"
        "<hora_emissao_recibo_provisorio>09:05:07</hora_emissao_recibo_provisorio></rps>"
        "<nf><valor_total>12,50</valor_total></nf><prestador><cpfcnpj>12345678000195</cpfcnpj>"
        "<cidade>4205407</cidade></prestador><tomador><endereco_informado>S</endereco_informado><tipo>F</tipo>"
        "<cpfcnpj>12345678909</cpfcnpj><ie/><nome_razao_social>Maria D&#39;Avila</nome_razao_social>"
        "<sobrenome_nome_fantasia/><logradouro>Rua A</logradouro><email>maria@example.com</email>"
        "<numero_residencia>10</numero_residencia><cidade>3550308</cidade><cep>01001000</cep></tomador>"
        "<itens><lista><tributa_municipio_prestador>1</tributa_municipio_prestador>"
        "<codigo_local_prestacao_servico>3550308</codigo_local_prestacao_servico><unidade_codigo>1</unidade_codigo>"
        "<unidade_quantidade>1,000</unidade_quantidade><unidade_valor_unitario>12,500000</unidade_valor_unitario>"
        "<codigo_item_lista_servico>0107</codigo_item_lista_servico>"
        "<descritivo>Analise &amp; projeto &lt;fase 1&gt;</descritivo>"
        "<aliquota_item_lista_servico>5,0000</aliquota_item_lista_servico><situacao_tributaria>1</situacao_tributaria>"
        "<valor_tributavel>12,50</valor_tributavel></lista></itens>"
        "<forma_pagamento><tipo_pagamento>1</tipo_pagamento></forma_pagamento></nfse>");
    EXPECT_EQ(e.xml, esperado);
    // The alerts are joined into the failure message, so a refused field is named in the test
    // output.
    EXPECT_TRUE(e.ok) << e.alertas.join('\n').toStdString();
    EXPECT_TRUE(teste::bemFormado(e.xml));
}

TEST(NFSeLegadoIPM, Forms)
{
    // Each row holds a name, a change to the base record, fragments that must appear and fragments
    // that must not. A row states just what its change affects; the rest of the document is held
    // by WholeNormalInvoice.
    const teste::Caso casos[] = {
        {"a test invoice starts with its mark", [](TNFSe& n) { n.Producao = TnfseSimNao::snNao; },
         {"<nfse Id=\"12\"><nfse_teste>1</nfse_teste><rps>"}, {}},
        {"a cancelled invoice", 
         [](TNFSe& n) {
             // Cancelling adds situacao C and the number to the nf group, and leaves out the
             // address mark and the payment group.
             n.Status = TnfseStatusRPS::srCancelado;
             // The number of the issued invoice, apart from the RPS number 12 that stays in
             // IdentificacaoRps.
             n.Numero = "501";
         },
         {"<nf><situacao>C</situacao><numero>501</numero><valor_total>"}, {"endereco_informado", "forma_pagamento"}},
        {"no RPS number: no rps group, the text in the root", [](TNFSe& n) { n.IdentificacaoRps.Numero = "A1"; },
         {"<nfse Id=\"A1\"><nf>"}, {"<rps>"}},
        {"a foreign customer", [](TNFSe& n) { n.Tomador.IdentificacaoTomador.DocTomadorEstrangeiro = " P-77 "; },
         {"<identificador>P-77</identificador><tipo>E</tipo><estado>SP</estado><pais/>"}, {"<tipo>F</tipo>"}},
        {"a company customer", [](TNFSe& n) { n.Tomador.IdentificacaoTomador.CpfCnpj = "12.345.678/0001-95"; },
         {"<tipo>J</tipo><cpfcnpj>12345678000195</cpfcnpj>"}, {}},
        {"an item without its rate or description takes the document's",
         [](TNFSe& n) { n.Servico.ItemServico.Items(0).Descricao.clear(); },
         {"<descritivo>Analise &amp; projeto", "<aliquota_item_lista_servico>5,0000"}, {}},
        {"withheld ISS: the item's amount", 
         [](TNFSe& n) {
             // The document's amount (1) and the item's (0.63) differ so that the output shows its
             // source: valor_issrf must be 0,6300, not 1,0000.
             n.Servico.Valores.ValorIssRetido = Moeda(1);
             n.Servico.ItemServico.Items(0).ValorIss = Moeda::parse(u"0.63");
         },
         {"<valor_issrf>0,6300</valor_issrf>"}, {}},
        {"instalments only with a count",
         [](TNFSe& n) {
             // An instalment is added but QtdParcela is left alone. The payment type becomes 2 and
             // the parcelas group stays out, so the list by itself does not bring it in.
             n.CondicaoPagamento.Condicao = TnfseCondicaoPagamento::cpAPrazo;
             auto& p = n.CondicaoPagamento.Parcelas.New();
             p.Parcela = 1;
             p.DataVencimento = dia(2024, 4, 5);
             p.Valor = Moeda(10);
         },
         {"<tipo_pagamento>2</tipo_pagamento></forma_pagamento>"}, {"parcelas"}},
        {"instalments",
         [](TNFSe& n) {
             // The counterpart of the case above: the same instalment with a count of 1, and the
             // parcelas group is written with its date as 05/04/2024 and its value as 10,00.
             n.CondicaoPagamento.QtdParcela = 1;
             auto& p = n.CondicaoPagamento.Parcelas.New();
             p.Parcela = 1;
             p.DataVencimento = dia(2024, 4, 5);
             p.Valor = Moeda(10);
         },
         {"<parcelas><parcela><numero>1</numero><data_vencimento>05/04/2024</data_vencimento><valor>10,00</valor>"
          "</parcela></parcelas>"},
         {}},
        {"the town's own tax code", [](TNFSe& n) { n.Servico.CodigoTributacaoMunicipio = "2"; },
         {"<tributa_municipio_prestador>2</tributa_municipio_prestador>"}, {}},
        {"another town of incidence", [](TNFSe& n) { n.Servico.MunicipioIncidencia = 3550308; },
         {"<tributa_municipio_prestador>0</tributa_municipio_prestador>"}, {}},
    };
    for (const auto& c : casos) {
        // A fresh record for each row, because prepara changes it in place and one case must not
        // leak into the next.
        TNFSe n = nota();
        c.prepara(n);
        teste::confere(escreve(n), c.nome, c.contem, c.naoContem);
    }
}

TEST(NFSeLegadoIPM, RootStaysXmlAndTheCommaStaysInItsDocument)
{
    TNFSe n = nota();
    // With no attribute name the root must still be closed properly before <rps>, which the two
    // checks below hold.
    const Escrita e = escreve(n, "");
    EXPECT_TRUE(e.xml.startsWith("<nfse><rps>")) << e.xml.toStdString();
    EXPECT_TRUE(teste::bemFormado(e.xml));

    // One writer object produces both documents in turn. IPM writes decimals with a comma and
    // ABRASF with a point, so a separator kept from the first run would show in the second.
    TNFSeW w(n);
    w.SetLayOutXML(TLayOutXML::loIPM);
    w.NFSeWClass().Provedor = P::proIPM;
    w.GerarXml();
    w.SetLayOutXML(TLayOutXML::loABRASFv2);
    w.NFSeWClass().Provedor = P::proABRASFv2;
    w.GerarXml();
    // The same 12.5 that IPM writes as 12,50 must be 12.50 here.
    EXPECT_TRUE(w.NFSeWClass().Gerador.ArquivoFormatoXML.contains("<ValorServicos>12.50</ValorServicos>"));
}

} // namespace
