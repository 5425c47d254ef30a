// The Infisc document in its two versions: a whole 1.00 invoice, then what each version does of its own.
#include "fiscal/nfse-legacy/pnfsNFSeW.h"
#include "fiscal/nfse-legacy/tests/XmlTeste.h"

#include <gtest/gtest.h>

using namespace kiv::fiscal;
using namespace kiv::fiscal::nfselegado;
using P = TnfseProvedor;

namespace {

using teste::dia;
using teste::Escrita;

TNFSe nota()
{
    TNFSe n = teste::notaAbrasf();
    // The blank and the slash are kept in nNFS-e and in InfID.ID, but the file name drops them
    // with the letters: "NF 77/1" gives 771.xml.
    n.Numero = "NF 77/1";
    // Seven digits of town code, 23 ones and nine final digits, 39 in all. The whole key is
    // written as refNF and its last nine digits, 000000077, as cNFS-e.
    n.ChaveNFSe = QStringLiteral("4305108") + QString(23, QLatin1Char('1')) + QStringLiteral("000000077");
    n.SeriePrestacao = "1";
    n.PrestadorServico.RazaoSocial = "Oficina Modelo";
    n.PrestadorServico.Endereco.Endereco = "Rua B";
    n.PrestadorServico.Endereco.Numero = "20";
    n.PrestadorServico.Endereco.Bairro = "Centro";
    n.PrestadorServico.Endereco.CodigoMunicipio = "4305108";
    n.PrestadorServico.Endereco.UF = "RS";
    n.PrestadorServico.Endereco.CEP = "95010000";
    n.PrestadorServico.Endereco.CodigoPais = 1058;
    n.PrestadorServico.Endereco.xPais = "Brasil";
    n.Tomador.Endereco.Bairro = "Centro";
    n.Tomador.Endereco.CEP = "01001000";
    n.Tomador.Endereco.CodigoPais = 1058;
    n.Tomador.Endereco.xPais = "Brasil";
    // Praca is made from this code: 4305108 gives "Caxias Do Sul/RS", and with zero the element is
    // left out.
    n.Servico.MunicipioIncidencia = 4305108;
    n.Servico.Valores.ValorServicos = Moeda(100);
    n.Servico.Valores.ValorLiquidoNfse = Moeda(100);
    auto& i = n.Servico.ItemServico.New();
    i.CodServ = "1";
    // Version 1.00 pads this to four digits and adds it to the description as "(Class.: 01.01)";
    // the 1.1 tree writes the description without it.
    i.CodLCServ = "101";
    i.Descricao = "Revisao & ajuste";
    i.Quantidade = Moeda(2);
    // The unit price is written with three decimals, 50.000, where the quantity and the other
    // amounts have two.
    i.ValorUnitario = Moeda::parse(u"50");
    i.ValorServicos = Moeda(100);
    i.BaseCalculo = Moeda(100);
    // The item's figures agree with one another: 3 percent of 100 is the ValorIss of 3 that
    // reappears in the total.
    i.Aliquota = 3;
    i.ValorIss = Moeda(3);
    return n;
}

Escrita escreve(TNFSe& n, TVersaoNFSe versao)
{
    // Version 2.00 takes the second branch as well: it uses the provider of 1.1, and the text then
    // says versao 1.1.
    return teste::escreve(n, versao == TVersaoNFSe::ve100 ? P::proInfisc : P::proInfiscv11,
                          [versao](TNFSeWClass& c) { c.VersaoNFSe = versao; });
}

TEST(NFSeLegadoInfisc, Version100WholeDocument)
{
    TNFSe n = nota();
    const Escrita e = escreve(n, TVersaoNFSe::ve100);
    const QString esperado = QStringLiteral(
        "<NFS-e><infNFSe versao=\"1.00\"><Id><cNFS-e>000000077</cNFS-e><natOp>1</natOp><mod>55</mod>"
        "<serie>1</serie><nNFS-e>NF 77/1</nNFS-e><dEmi>2024-03-05</dEmi><hEmi>14:30</hEmi><tpNF>1</tpNF>"
        "<cMunFG>3550308</cMunFG><refNF>430510811111111111111111111111000000077</refNF><tpEmis>N</tpEmis>"
        "<anulada>N</anulada></Id>"
        "<emit><CNPJ>12345678000195</CNPJ><xNome>Oficina Modelo</xNome><xFant/><IM>998877</IM><end>"
        "<xLgr>Rua B</xLgr><nro>20</nro><xCpl/><xBairro>Centro</xBairro><cMun>4305108</cMun>"
        "<xMun>Caxias Do Sul</xMun><UF>RS</UF><CEP>95010000</CEP><cPais>1058</cPais><xPais>Brasil</xPais><fone/>"
        "</end><regimeTrib>1</regimeTrib></emit>"
        "<TomS><CPF>12345678909</CPF><xNome>Maria D&#39;Avila</xNome><ender><xLgr>Rua A</xLgr><nro>10</nro>"
        "<xCpl/><xBairro>Centro</xBairro><cMun>3550308</cMun><xMun>Sao Paulo/SP</xMun><UF>SP</UF>"
        "<CEP>01001000</CEP><cPais>1058</cPais><xPais>Brasil</xPais><fone/></ender>"
        "<xEmail>maria@example.com</xEmail><IM/><Praca>Caxias Do Sul/RS</Praca></TomS>"
        "<det><nItem>1</nItem><serv><cServ>1</cServ><xServ>Revisao &amp; ajuste (Class.: 01.01)</xServ>"
        "<uTrib>UN</uTrib><qTrib>2.00</qTrib><vUnit>50.000</vUnit><vServ>100.00</vServ><vBCISS>100.00</vBCISS>"
        "<pISS>3.00</pISS><vISS>3.00</vISS></serv></det>"
        "<total><vServ>100.00</vServ><vtNF>100.00</vtNF><vtLiq>100.00</vtLiq>"
        "<ISS><vBCISS>100.00</vBCISS><vISS>3.00</vISS></ISS></total></infNFSe></NFS-e>");
    EXPECT_EQ(e.xml, esperado);
    EXPECT_TRUE(e.ok) << e.alertas.join('\n').toStdString();
    EXPECT_TRUE(teste::bemFormado(e.xml));
    // nota() leaves this field alone; writing the document sets it from Numero. This is why the
    // note is passed by non-const reference.
    EXPECT_EQ(n.InfID.ID, "NF 77/1");
    TNFSeW w(n);
    w.SetLayOutXML(TLayOutXML::loInfisc);
    // This writer has not generated anything: the name is available without a GerarXml() call on
    // it, for a note that was written once above.
    EXPECT_EQ(w.NFSeWClass().ObterNomeArquivo(), "771.xml");
}

// prepara may be empty, for rows that use the note as it is. The rows carry no expected verdict,
// so this table says nothing about alerts.
struct Caso {
    const char* nome;
    TVersaoNFSe versao;
    std::function<void(TNFSe&)> prepara;
    std::vector<const char*> contem;
    std::vector<const char*> naoContem;
};

TEST(NFSeLegadoInfisc, Forms)
{
    // Two rows capture this by reference, so it must outlive the table and the loop that calls
    // them.
    const std::string seiscentos(600, 'x');
    const Caso casos[] = {
        {"2.00 writes the 1.1 tree", TVersaoNFSe::ve200, {},
         {"<infNFSe versao=\"1.1\">", "<cancelada>N</cancelada>", "<ambienteEmi>1</ambienteEmi>", "<prest>",
          "<xServ>Revisao &amp; ajuste</xServ><localTributacao>4305108</localTributacao>",
          "<infAdicLT>4305108</infAdicLT>", "<xMun>Sao Paulo</xMun>"},
         {"natOp", "anulada", "(Class.:", "infAdic>"}},
        {"a punctuated CPF is a CPF", TVersaoNFSe::ve100, {}, {"<CPF>12345678909</CPF>"}, {"<CNPJ>123456789"}},
        {"no document: CNPJ", TVersaoNFSe::ve100, [](TNFSe& n) { n.Tomador.IdentificacaoTomador.CpfCnpj.clear(); },
         {"<TomS><CNPJ/>"}, {"<CPF"}},
        {"Campo Bom", TVersaoNFSe::ve100, [](TNFSe& n) { n.Servico.MunicipioIncidencia = 4303905; },
         {"<Praca>Campo Bom-RS</Praca>"}, {}},
        {"no incidence: no Praca", TVersaoNFSe::ve100, [](TNFSe& n) { n.Servico.MunicipioIncidencia = 0; }, {},
         {"Praca"}},
        {"4308607 leaves out the emission fields", TVersaoNFSe::ve110,
         [](TNFSe& n) { n.PrestadorServico.Endereco.CodigoMunicipio = "4308607"; }, {},
         {"ambienteEmi", "formaEmi", "empreitadaGlobal"}},
        {"no items: an empty ISS group", TVersaoNFSe::ve100, [](TNFSe& n) { n.Servico.ItemServico.Clear(); },
         {"<ISS></ISS>"}, {"<det>"}},
        {"Simples in 1.00: zero ISS written", TVersaoNFSe::ve100,
         [](TNFSe& n) {
             // The two versions are driven by different fields: this row sets
             // OptanteSimplesNacional for 1.00, the next one RegimeEspecialTributacao for 1.1. In
             // 1.00 zero base, rate and tax are still written as 0.00.
             n.OptanteSimplesNacional = TnfseSimNao::snSim;
             auto& i = n.Servico.ItemServico.Items(0);
             i.BaseCalculo = Moeda();
             i.ValorIss = Moeda();
             i.Aliquota = 0;
         },
         {"<vBCISS>0.00</vBCISS><pISS>0.00</pISS><vISS>0.00</vISS>"}, {}},
        {"Simples in 1.1: zero ISS left out", TVersaoNFSe::ve110,
         [](TNFSe& n) {
             n.RegimeEspecialTributacao = TnfseRegimeEspecialTributacao::retSimplesNacional;
             // Just the amount is cleared. The base stays at 100 and is still written, so it is
             // the zero vISS alone that disappears.
             n.Servico.ItemServico.Items(0).ValorIss = Moeda();
         },
         {"<vBCISS>100.00</vBCISS>"}, {"<vISS>"}},
        {"withheld ISS in 1.1: the substitution groups", TVersaoNFSe::ve110,
         [](TNFSe& n) {
             // The item moves to the ISSST group, with its rate and amount written as 0.00. The
             // 3.00 in the total's vSTISS comes from the invoice's ValorIssRetido, not from the
             // item. The row after this one, with stSubstituicao, expects no ISS group in either
             // place.
             n.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stRetencao;
             n.Servico.Valores.ValorIssRetido = Moeda(3);
         },
         {"<ISSST><vBCST>100.00</vBCST><pISSST>0.00</pISSST><vISSST>0.00</vISSST></ISSST>",
          "<ISS><vBCSTISS>100.00</vBCSTISS><vSTISS>3.00</vSTISS></ISS>"},
         {"<pISS>", "<vBCISS>"}},
        {"substitution in 1.1: no ISS at all", TVersaoNFSe::ve110,
         [](TNFSe& n) { n.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stSubstituicao; }, {},
         {"ISS>", "<pISS>", "ISSST"}},
        {"600 characters: three pieces", TVersaoNFSe::ve110,
         [&](TNFSe& n) { n.OutrasInformacoes = QString::fromStdString(seiscentos); },
         {"</infAdicLT><infAdic>", "</infAdic><infAdic>"}, {}},
        {"1.00: the first hundred characters", TVersaoNFSe::ve100,
         [&](TNFSe& n) { n.OutrasInformacoes = QString::fromStdString(seiscentos); },
         {"<Observacoes><xinf>"}, {"infAdic"}},
        {"blanks only: no observations", TVersaoNFSe::ve100, [](TNFSe& n) { n.OutrasInformacoes = "   "; }, {},
         {"Observacoes"}},
        {"instalments in 1.00", TVersaoNFSe::ve100,
         [](TNFSe& n) {
             // Version 1.00 writes an instalment as cobr and dup with the extra bBol field; the
             // 1.1 tree uses faturas and fat, numbers the entry, and adds vtLiqFaturas to the
             // total. Neither may show the other's names.
             auto& p = n.CondicaoPagamento.Parcelas.New();
             p.Parcela = 1;
             p.DataVencimento = dia(2024, 4, 5);
             p.Valor = Moeda(100);
         },
         {"<cobr><dup><nDup>1</nDup><dVenc>2024-04-05</dVenc><vDup>100.00</vDup><bBol>2</bBol></dup></cobr>"},
         {"faturas"}},
        {"instalments in 1.1", TVersaoNFSe::ve110,
         [](TNFSe& n) {
             auto& p = n.CondicaoPagamento.Parcelas.New();
             p.Parcela = 1;
             p.DataVencimento = dia(2024, 4, 5);
             p.Valor = Moeda(100);
         },
         {"<vtLiqFaturas>100.00</vtLiqFaturas>",
          "<faturas><fat><nItem>1</nItem><nFat>1</nFat><dVenc>2024-04-05</dVenc><vFat>100.00</vFat></fat></faturas>"},
         {"cobr"}},
        {"construction work in both versions", TVersaoNFSe::ve110,
         [](TNFSe& n) {
             // The dadosDaObra group is expected once the kind of contract is civil construction.
             // The row gives the town's code and no name; the name is written from the code.
             n.EmpreitadaGlobal = TnfseTEmpreitadaGlobal::EgConstrucaoCivil;
             n.ConstrucaoCivil.LogradouroObra = "Rua C";
             n.ConstrucaoCivil.CodigoMunicipioObra = "4305108";
         },
         {"<dadosDaObra><xLogObra>Rua C</xLogObra>", "<xCidadeObra>Caxias Do Sul</xCidadeObra>"}, {}},
        {"withholdings in 1.00 (accents off, as the generator is set)", TVersaoNFSe::ve100,
         [](TNFSe& n) {
             // One withholding sits on the invoice and one on the item: the income tax comes out
             // in the Ret group, and the item's PIS in fields with a text and a value of their
             // own.
             n.Servico.Valores.ValorIr = Moeda(1);
             n.Servico.ItemServico.Items(0).ValorPis = Moeda::parse(u"0.65");
         },
         {"<xRetLei10833-PIS-PASEP>Retencao PIS</xRetLei10833-PIS-PASEP>"
          "<vRetLei10833-PIS-PASEP>0.65</vRetLei10833-PIS-PASEP>",
          "<Ret><xRetIRF>Retencao IRRF</xRetIRF><vRetIRF>1.00</vRetIRF></Ret>"},
         {}},
        {"expenses in 1.1", TVersaoNFSe::ve110,
         [](TNFSe& n) {
             // The despesas group must stand directly before total, which is why the expected
             // fragment runs on into that tag.
             auto& d = n.Despesa.New();
             d.nItemDesp = "1";
             d.xDesp = "Frete";
             d.dDesp = dia(2024, 3, 4);
             d.vDesp = Moeda(10);
         },
         {"<despesas><despesa><nItemDesp>1</nItemDesp><xDesp>Frete</xDesp><dDesp>2024-03-04</dDesp>"
          "<vDesp>10.00</vDesp></despesa></despesas><total>"},
         {}},
    };
    for (const Caso& c : casos) {
        TNFSe n = nota();
        // Calling an empty std::function would throw std::bad_function_call.
        if (c.prepara)
            c.prepara(n);
        const Escrita e = escreve(n, c.versao);
        teste::confere(e, c.nome, c.contem, c.naoContem);
    }
}

TEST(NFSeLegadoInfisc, LongTextsAreSplitWhole)
{
    // Pieces hold up to 250 characters: 600 gives 250, 250 and 100; 500 gives exactly two with no
    // empty third; 30 gives one.
    for (int tamanho : {600, 500, 30}) {
        TNFSe n = nota();
        QString texto;
        // The alphabet repeats every 26 letters, and 250 is no multiple of 26, so a piece that is
        // repeated, lost or shifted changes the joined text. A run of one letter would hide a
        // shift.
        for (int i = 0; i < tamanho; ++i)
            texto += QChar(u'a' + i % 26);
        n.OutrasInformacoes = texto;
        const Escrita e = escreve(n, TVersaoNFSe::ve110);
        QString juntos;
        int pecas = 0;
        // The closing bracket in the search keeps infAdicLT from matching. Starting again at at +
        // 1 finds the next piece without stopping at this one.
        for (qsizetype at = e.xml.indexOf("<infAdic>"); at >= 0; at = e.xml.indexOf("<infAdic>", at + 1)) {
            const qsizetype fim = e.xml.indexOf("</infAdic>", at);
            // The opening tag is nine characters long, so the content begins at at + 9 and ends
            // before fim.
            juntos += e.xml.mid(at + 9, fim - at - 9);
            ++pecas;
        }
        // Division rounded up: (600 + 249) / 250 is 3, (500 + 249) / 250 is 2 and (30 + 249) / 250
        // is 1.
        EXPECT_EQ(pecas, (tamanho + 249) / 250) << tamanho;
        EXPECT_EQ(juntos, texto) << "nothing repeated, nothing lost";
    }
}

// Running totals are exact sums of the items' amounts, and a plain 1.1 invoice passes with its optional fields empty.
TEST(NFSeLegadoInfisc, TotalsAreExactAndPlainDocumentsPass)
{
    TNFSe n = nota();
    // Two more items beside the one of 100 and 3: the bases add up to 100.20, the tax to 3 + 0.105
    // + 0.105 = 3.21.
    for (int k = 0; k < 2; ++k) {
        auto& i = n.Servico.ItemServico.New();
        i.CodServ = "1";
        i.CodLCServ = "101";
        i.Descricao = "Item";
        i.Quantidade = Moeda(1);
        i.BaseCalculo = Moeda::parse(u"0.10");
        // Half a cent on purpose: rounding the items to 0.11 before adding them would give 3.22 in
        // the total.
        i.ValorIss = Moeda::parse(u"0.105");
    }
    const Escrita e = escreve(n, TVersaoNFSe::ve110);
    EXPECT_TRUE(e.ok) << e.alertas.join('\n').toStdString();
    EXPECT_TRUE(e.xml.contains("<ISS><vBCISS>100.20</vBCISS><vISS>3.21</vISS></ISS>")) << e.xml.toStdString();
}

} // namespace
