// The SMARAPD document: a whole plain invoice passes, then what its customers, deductions and lists do.
#include "fiscal/nfse-legacy/pnfsNFSeW.h"
#include "fiscal/nfse-legacy/tests/XmlTeste.h"

#include <gtest/gtest.h>

using namespace kiv::fiscal;
using namespace kiv::fiscal::nfselegado;
using P = TnfseProvedor;

namespace {

using teste::dia;
using teste::Escrita;

// Every case starts from this invoice and changes only what it tests. The customer's town comes
// from the shared fixture and differs from the provider's 3205309, so the plain document says
// tributadonomunicipio false.
TNFSe nota()
{
    TNFSe n = teste::notaAbrasf();
    n.IdentificacaoRps.Numero = "1234";
    n.DataEmissaoRps = dia(2024, 3, 5);
    n.PrestadorServico.Endereco.CodigoMunicipio = "3205309";
    n.Tomador.Endereco.Bairro = "Centro";
    // New() hands back the entry inside the list, so the reference matters: with a plain auto the
    // texts and values would go into a copy and the listed item would stay blank.
    auto& i = n.Servico.ItemServico.New();
    i.Descricao = "Revisao";
    i.CodLCServ = "1401";
    i.Quantidade = Moeda(2);
    i.ValorUnitario = Moeda::parse(u"50.25");
    i.Aliquota = 3;
    return n;
}

// The callback sets the prefix on the writer before the document is produced. The default empty
// text leaves the root as plain tbnfd.
Escrita escreve(TNFSe& n, const char* prefixo = "")
{
    return teste::escreve(n, P::proSMARAPD, [&](TNFSeWClass& c) { c.Prefixo4 = QLatin1String(prefixo); });
}

TEST(NFSeLegadoSMARAPD, WholePlainInvoicePasses)
{
    TNFSe n = nota();
    // This first document is written while Competencia is still unset; it serves only the check
    // that fatorgerador is missing. It has to stay above the assignment further down.
    const Escrita e = escreve(n);
    // The text is compared whole, so element order counts as much as content. Amounts carry a
    // decimal comma and two places (50.25 gives 50,25), and elements without a value stay as empty
    // tags. The deduction pair appears twice: with nothing to deduct, the first total is 0,00 and
    // the second is an empty element.
    const QString esperado = QStringLiteral(
        "<tbnfd><nfd><numeronfd>0</numeronfd><codseriedocumento>S1</codseriedocumento>"
        "<codnaturezaoperacao>1</codnaturezaoperacao><codigocidade>3</codigocidade>"
        "<inscricaomunicipalemissor>998877</inscricaomunicipalemissor><dataemissao>05/03/2024</dataemissao>"
        "<razaotomador>Maria D&#39;Avila</razaotomador><tppessoa>F</tppessoa>"
        "<nomefantasiatomador>Maria D&#39;Avila</nomefantasiatomador><enderecotomador>Rua A</enderecotomador>"
        "<numeroendereco>10</numeroendereco><cidadetomador>Sao Paulo/SP</cidadetomador>"
        "<estadotomador>SP</estadotomador><paistomador/><fonetomador/><faxtomador/><ceptomador>01001000</ceptomador>"
        "<bairrotomador>Centro</bairrotomador><emailtomador>maria@example.com</emailtomador>"
        "<cpfcnpjtomador>12345678909</cpfcnpjtomador><inscricaoestadualtomador/><inscricaomunicipaltomador/>"
        "<observacao/><tbfatura></tbfatura><tbservico><servico><quantidade>2,00</quantidade>"
        "<descricao>Revisao</descricao><codatividade>1401</codatividade><valorunitario>50,25</valorunitario>"
        "<aliquota>3,00</aliquota><impostoretido>false</impostoretido></servico></tbservico>"
        "<razaotransportadora/><cpfcnpjtransportadora/><enderecotransportadora/><tipofrete>2</tipofrete>"
        "<quantidade/><especie/><pesoliquido>0</pesoliquido><pesobruto>0</pesobruto><pis>0,00</pis>"
        "<cofins>0,00</cofins><csll>0,00</csll><irrf>0,00</irrf><inss>0,00</inss><descdeducoesconstrucao/>"
        "<totaldeducoesconstrucao>0,00</totaldeducoesconstrucao><descdeducoesconstrucao/><totaldeducoesconstrucao/>"
        "<tributadonomunicipio>false</tributadonomunicipio><numerort>1234</numerort>"
        "<codigoseriert>17</codigoseriert><dataemissaort>05/03/2024</dataemissaort>"
        "<fatorgerador>2024-03-01</fatorgerador></nfd></tbnfd>");
    // The competence goes out exactly as typed, 2024-03-01, while the issue date is turned into
    // 05/03/2024.
    n.Competencia = "2024-03-01";
    const Escrita comCompetencia = escreve(n);
    EXPECT_EQ(comCompetencia.xml, esperado);
    EXPECT_TRUE(comCompetencia.ok) << comCompetencia.alertas.join('\n').toStdString();
    EXPECT_FALSE(e.xml.contains("fatorgerador")) << "no competence, no element";
    // The layout is chosen before the writer is asked for. The expected name is the RPS number
    // 1234 followed directly by a 1, with no separator.
    TNFSeW w(n);
    w.SetLayOutXML(TLayOutXML::loSMARAPD);
    EXPECT_EQ(w.NFSeWClass().ObterNomeArquivo(), "12341.xml");
}

TEST(NFSeLegadoSMARAPD, Forms)
{
    // Each entry gives a name, a change to the plain invoice, the texts that must appear and those
    // that must not. An empty last list forbids nothing.
    const teste::Caso casos[] = {
        {"a foreign customer: two person types, the typed city",
         [](TNFSe& n) {
             // With this town code the document carries tppessoa twice, F and then O, and the city
             // is the typed name alone, without the "/SP" style suffix of a Brazilian town.
             n.Tomador.Endereco.CodigoMunicipio = "9999999";
             n.Tomador.Endereco.xMunicipio = "Lisboa";
         },
         {"<tppessoa>F</tppessoa><tppessoa>O</tppessoa><nomefantasiatomador>", "<cidadetomador>Lisboa</cidadetomador>"},
         {}},
        {"a town code that is no number: no town named", [](TNFSe& n) { n.Tomador.Endereco.CodigoMunicipio = "SP"; },
         {"<cidadetomador/>"}, {"Guarapari"}},
        {"deductions twice", 
         [](TNFSe& n) {
             // One amount and one reason feed both deduction pairs, so 12.5 must come out as 12,50
             // twice.
             n.Servico.Valores.ValorDeducoes = Moeda::parse(u"12.5");
             n.Servico.Valores.JustificativaDeducao = "Materiais";
         },
         {"<descdeducoesconstrucao>Materiais</descdeducoesconstrucao><totaldeducoesconstrucao>12,50"
          "</totaldeducoesconstrucao><descdeducoesconstrucao>Materiais</descdeducoesconstrucao>"
          "<totaldeducoesconstrucao>12,50</totaldeducoesconstrucao>"},
         {}},
        {"the towns compared as typed", [](TNFSe& n) { n.Tomador.Endereco.CodigoMunicipio = "3205309"; },
         {"<tributadonomunicipio>true</tributadonomunicipio>"}, {}},
        {"instalments and no services",
         [](TNFSe& n) {
             // Removing the item that nota() added shows that tbservico is still written, opened
             // and closed with nothing inside.
             n.Servico.ItemServico.Clear();
             // Instalment 2, due on 5 April 2024 for 10, becomes numfatura 2, vencimentofatura
             // 05/04/2024 and valorfatura 10,00.
             auto& p = n.CondicaoPagamento.Parcelas.New();
             p.Parcela = 2;
             p.DataVencimento = dia(2024, 4, 5);
             p.Valor = Moeda(10);
         },
         {"<tbfatura><fatura><numfatura>2</numfatura><vencimentofatura>05/04/2024</vencimentofatura>"
          "<valorfatura>10,00</valorfatura></fatura></tbfatura><tbservico></tbservico>"},
         {}},
        {"withheld ISS", [](TNFSe& n) { n.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stRetencao; },
         {"<impostoretido>true</impostoretido>"}, {}},
    };
    for (const auto& c : casos) {
        // A fresh invoice for each case keeps one case's change from reaching the next.
        TNFSe n = nota();
        c.prepara(n);
        teste::confere(escreve(n), c.nome, c.contem, c.naoContem);
    }
}

// The prefix belongs to the root alone: nfd inside it stays bare, and the closing tag must repeat
// the prefix or the document would not parse.
TEST(NFSeLegadoSMARAPD, RootOpensAndClosesWithTheSamePrefix)
{
    TNFSe n = nota();
    const Escrita e = escreve(n, "ns1:");
    EXPECT_TRUE(e.xml.startsWith("<ns1:tbnfd><nfd>")) << e.xml.toStdString();
    EXPECT_TRUE(e.xml.endsWith("</nfd></ns1:tbnfd>")) << e.xml.toStdString();
    // The document uses ns1 without declaring it, so a wrapper element binds the prefix before the
    // parser sees it.
    EXPECT_TRUE(teste::bemFormado(QStringLiteral("<e xmlns:ns1=\"urn:s\">") + e.xml + QStringLiteral("</e>")));
}

} // namespace
