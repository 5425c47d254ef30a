// The Governa LoteRps document: the whole of it once, then its two taxation forms and the items.
#include "fiscal/nfse-legacy/pnfsNFSeW.h"
#include "fiscal/nfse-legacy/tests/XmlTeste.h"

#include <QDate>

#include <gtest/gtest.h>

using namespace kiv::fiscal;
using namespace kiv::fiscal::nfselegado;
using teste::Escrita;

namespace {

// Checks the LoteRps text written for proGoverna. nota() holds the plain form, which the first
// test compares whole; the table then switches the town, the taxation form, the competence and the
// items. The last test covers what could leak between documents: prefixes, text left from an
// earlier run, and the decimal comma, which must be gone when the same writer moves on to another
// layout.
TNFSe nota()
{
    TNFSe n;
    n.IdentificacaoRps.Numero = "15";
    // A whole number of days, so no time of day. The leap day must come out as 20240229.
    n.DataEmissao = QDate(1899, 12, 30).daysTo(QDate(2024, 2, 29));
    n.Prestador.InscricaoMunicipal = "4455";
    // ChvAcs is expected empty in the text, and the test looks for the start of this value to show
    // that the key is not written elsewhere either.
    n.Prestador.ChaveAcesso = "CHAVE-SECRETA-0123456789ABCDEF";
    n.Tomador.IdentificacaoTomador.CpfCnpj = "12345678909";
    n.Tomador.IdentificacaoTomador.InscricaoEstadual = "ISENTO";
    n.Tomador.IdentificacaoTomador.InscricaoMunicipal = "1";
    n.Tomador.Contato.Telefone = "3133334444";
    n.Tomador.Contato.Email = "c@example.com";
    n.Tomador.RazaoSocial = "Carlos Silva";
    n.Tomador.Endereco.Endereco = "Rua das Flores";
    n.Tomador.Endereco.Bairro = "Centro";
    n.Tomador.Endereco.xMunicipio = "Contagem";
    n.Tomador.Endereco.UF = "MG";
    n.Tomador.Endereco.CEP = "32000000";
    n.Tomador.Endereco.CodigoMunicipio = "3118601";
    n.Servico.CodigoTributacaoMunicipio = "0701";
    n.Servico.Valores.Aliquota = 3;
    n.Servico.Valores.ValorPis = Moeda::parse(u"987.6");
    // Written as TipRec in the plain form; once RegRec is set, neither TipRec nor FrmTrb may
    // appear.
    n.TipoRecolhimento = "A";
    return n;
}

Escrita escreve(TNFSe& n, const char* prefixo3 = "", const char* prefixo4 = "")
{
    return teste::escreve(n, TnfseProvedor::proGoverna, [&](TNFSeWClass& c) {
        c.Prefixo3 = prefixo3;
        c.Prefixo4 = prefixo4;
    });
}

TEST(NFSeLegadoGoverna, WholeDocumentPassesWithoutAlerts)
{
    TNFSe n = nota();
    const Escrita e = escreve(n);
    // Decimals have a comma here, so 987.6 becomes 987,60. An empty item list keeps its opening
    // and closing tags, unlike the empty single fields, which close themselves.
    EXPECT_EQ(e.xml.toStdString(),
              "<LoteRps><CodCadBic>4455</CodCadBic><VrsArq>1</VrsArq><ChvAcs/><Rps><InfRps><NumRps>15</NumRps>"
              "<CodVer/><VrsImp>3</VrsImp><NumDocTmd>12345678909</NumDocTmd><InsEstTmd>ISENTO</InsEstTmd>"
              "<TlfTmd>3133334444</TlfTmd><InsMunTmd>1</InsMunTmd><NomTmd>Carlos Silva</NomTmd>"
              "<DesEndTmd>Rua das Flores</DesEndTmd><NomBaiTmd>Centro</NomBaiTmd><NomCidTmd>Contagem</NomCidTmd>"
              "<CodEstTmd>MG</CodEstTmd><CEPTmd>32000000</CEPTmd><EmlTmd>c@example.com</EmlTmd><CodAti>0701</CodAti>"
              "<PerAlq>3,00</PerAlq><FrmTrb>11</FrmTrb><TipRec>A</TipRec><DatEmsRps>20240229</DatEmsRps>"
              "<DatEmsNFSe/><VlrDed>0,00</VlrDed><VlrDsc>0,00</VlrDsc><VlrPIS>987,60</VlrPIS><VlrINSS>0,00</VlrINSS>"
              "<VlrCofins>0,00</VlrCofins><VlrIR>0,00</VlrIR><VlrCSLL>0,00</VlrCSLL><VlrOtrRtn>0,00</VlrOtrRtn>"
              "<DesOtrRtn/><Obs/><ItensRps></ItensRps></InfRps></Rps></LoteRps>");
    EXPECT_TRUE(e.ok) << e.alertas.join('\n').toStdString();
    EXPECT_TRUE(teste::bemFormado(e.xml));
    EXPECT_FALSE(e.xml.contains("CHAVE-SECRETA"));
}

TEST(NFSeLegadoGoverna, Forms)
{
    using teste::Caso;
    // The provider's town chooses the version numbers: 3104007 gives VrsArq 4 and VrsImp 5 where
    // the plain note has 1 and 3.
    const Caso casos[] = {
        {"the town 3104007", [](TNFSe& n) { n.PrestadorServico.Endereco.CodigoMunicipio = "3104007"; },
         {"<VrsArq>4</VrsArq>", "<VrsImp>5</VrsImp>"}, {}},
        {"collection regime: competence, place of service from the customer",
         [](TNFSe& n) {
             // Setting RegRec switches to the other taxation form. EstServ and MunSvc then take MG
             // and 3118601 from the customer's address in nota().
             n.RegRec = TnfseRegRec::regSimplesNacional;
             n.FrmRec = TnfseFrmRec::frmRetidoNaFonte;
             n.Competencia = "2023-11-01";
         },
         {"<RegRec>11</RegRec><FrmRec>01</FrmRec><AnoCpt>2023</AnoCpt><MesCpt>11</MesCpt>",
          "<EstServ>MG</EstServ><MunSvc>3118601</MunSvc><VlrRep>0,00</VlrRep>"},
         {"FrmTrb", "TipRec"}},
        {"a competence that is no date: the issue date",
         [](TNFSe& n) {
             n.RegRec = TnfseRegRec::regMovimento;
             // No year or month can be read from this, so both come from the issue date, 29
             // February 2024, as 2024 and 02.
             n.Competencia = "novembro";
         },
         {"<AnoCpt>2024</AnoCpt><MesCpt>02</MesCpt>"}, {}},
        {"items in order", [](TNFSe& n) {
             auto& a = n.Servico.ItemServico.New();
             a.Quantidade = Moeda(2);
             a.ValorUnitario = Moeda::parse(u"10.5");
             a.Descricao = "Revisao";
             // Given a description alone: SeqItem counts the position in the list from 1, whatever
             // else an item holds.
             n.Servico.ItemServico.New().Descricao = "Peca";
         },
         {"<ItensRps><ItemRps><SeqItem>1</SeqItem><QdeSvc>2,00</QdeSvc><VlrUnt>10,50</VlrUnt><DesSvc>Revisao</DesSvc>"
          "</ItemRps><ItemRps><SeqItem>2</SeqItem>"},
         {}},
    };
    for (const Caso& c : casos) {
        TNFSe n = nota();
        c.prepara(n);
        const Escrita e = escreve(n);
        teste::confere(e, c.nome, c.contem, c.naoContem);
    }
}

TEST(NFSeLegadoGoverna, PrefixesAndTheCommaStayInTheirDocument)
{
    TNFSe n = nota();
    n.Servico.ItemServico.New().Descricao = "Item";
    const Escrita e = escreve(n, "tc:", "ts:");
    // ts: goes on the groups and on CodCadBic, tc: on the fields inside InfRps and ItemRps.
    // Swapping the two would still be well-formed, which is why the fragments are checked as well.
    EXPECT_TRUE(e.xml.startsWith("<ts:LoteRps><ts:CodCadBic>4455</ts:CodCadBic>"));
    EXPECT_TRUE(e.xml.contains("<ts:InfRps><tc:NumRps>15</tc:NumRps>"));
    EXPECT_TRUE(e.xml.contains("<ts:ItemRps><tc:SeqItem>1</tc:SeqItem>"));
    EXPECT_TRUE(e.xml.endsWith("</ts:ItemRps></ts:ItensRps></ts:InfRps></ts:Rps></ts:LoteRps>"));
    EXPECT_TRUE(teste::bemFormado("<e xmlns:tc=\"urn:c\" xmlns:ts=\"urn:s\">" + e.xml + "</e>"));

    // The same writer for another family's document afterwards: its decimals have their point again.
    TNFSeW w(n);
    w.SetLayOutXML(TLayOutXML::loGoverna);
    ASSERT_TRUE(w.GerarXml());
    // Run twice on purpose: the second run must replace the text and not append to it, hence a
    // single LoteRps below.
    ASSERT_TRUE(w.GerarXml());
    EXPECT_EQ(w.NFSeWClass().Gerador.ArquivoFormatoXML.count("<LoteRps>"), 1);
    w.SetLayOutXML(TLayOutXML::loEquiplano);
    // The result is not asserted; what counts is that 987.6 is written with a point again after
    // the comma of the layout before.
    w.GerarXml();
    EXPECT_TRUE(w.NFSeWClass().Gerador.ArquivoFormatoXML.contains("<vlPis>987.60</vlPis>"));
}

} // namespace
