// The CONAM record: a whole plain record, then its customer key, e-mails and federal tax records.
#include "fiscal/nfse-legacy/pnfsNFSeW_CONAM.h"
#include "fiscal/nfse-legacy/tests/XmlTeste.h"

#include <gtest/gtest.h>

using namespace kiv::fiscal;
using namespace kiv::fiscal::nfselegado;
using P = TnfseProvedor;

namespace {

using teste::dia;
using teste::Escrita;

// Starts from the shared note and overrides the fields whose rewriting the expected record shows.
// With the series cleared, SerRps is expected as 001; the apostrophe in Olho d'Agua becomes a
// space, giving OLHO D AGUA; and 11 98765-4321 is cut to its last eight digits, 87654321.
TNFSe nota()
{
    TNFSe n = teste::notaAbrasf();
    n.IdentificacaoRps.Serie.clear();
    n.DataEmissaoRps = dia(2024, 3, 5);
    n.Tomador.Endereco.Bairro = "Centro";
    n.Tomador.Endereco.xMunicipio = "Olho d'Agua";
    n.Tomador.Contato.Telefone = "11 98765-4321";
    // The issuer's town differs from the customer's, so a case that must switch from one to the
    // other shows it in MunTom or MunLocPre.
    n.PrestadorServico.Endereco.xMunicipio = "Sao Paulo";
    n.PrestadorServico.Endereco.UF = "SP";
    return n;
}

TEST(NFSeLegadoCONAM, WholePlainRecord)
{
    TNFSe n = nota();
    const Escrita e = teste::escreve(n, P::proCONAM);
    // Equality over the full text fixes the order of the tags and the ones written empty, such as
    // DiscrDed, TipoLogtom and InscricaoMunicipal. The amounts agree with each other: 5% of 100,50
    // is 5,025, shown as 5,03.
    const QString esperado = QStringLiteral(
        "<Reg20Item><TipoNFS>RPS</TipoNFS><NumRps>A-12</NumRps><SerRps>001</SerRps><DtEmi>05/03/2024</DtEmi>"
        "<RetFonte>NAO</RetFonte><CodSrv>01.01</CodSrv><DiscrSrv>Analise &amp; projeto &lt;fase 1&gt;</DiscrSrv>"
        "<VlNFS>100,50</VlNFS><VlDed>0,00</VlDed><DiscrDed/><VlBasCalc>100,50</VlBasCalc><AlqIss>5,00</AlqIss>"
        "<VlIss>5,03</VlIss><VlIssRet>0,00</VlIssRet><CpfCnpTom>12345678909</CpfCnpTom>"
        "<RazSocTom>Maria D&#39;Avila</RazSocTom><TipoLogtom/><LogTom>Rua A</LogTom><NumEndTom>10</NumEndTom>"
        "<BairroTom>Centro</BairroTom><MunTom>OLHO D AGUA</MunTom><SiglaUFTom>SP</SiglaUFTom>"
        "<CepTom>01001000</CepTom><Telefone>87654321</Telefone><InscricaoMunicipal/>"
        "<Email1>maria@example.com</Email1></Reg20Item>");
    EXPECT_EQ(e.xml, esperado);
    EXPECT_TRUE(e.ok) << e.alertas.join('\n').toStdString();
}

TEST(NFSeLegadoCONAM, CustomerKeyEmailsAndTaxRecords)
{
    const teste::Caso casos[] = {
        {"the final consumer takes the issuer's town",
         [](TNFSe& n) { n.Tomador.IdentificacaoTomador.CpfCnpj = "consumidor"; },
         {"<CpfCnpTom>CONSUMIDOR</CpfCnpTom>", "<MunTom>SAO PAULO</MunTom><SiglaUFTom>SP</SiglaUFTom>"}, {}},
        {"a coupon", [](TNFSe& n) { n.IdentificacaoRps.Tipo = TnfseTipoRPS::trCupom; }, {"<TipoNFS>RPC</TipoNFS>"},
         {}},
        {"more e-mails",
         [](TNFSe& n) {
             // The note already has its own address, which fills Email1, so the three added here
             // must land in Email2 to Email4 in the order of insertion.
             for (const char* m : {"a@x", "b@x", "c@x"})
                 n.email.New().emailCC = QLatin1String(m);
         },
         {"<Email1>maria@example.com</Email1><Email2>a@x</Email2><Email3>b@x</Email3><Email4>c@x</Email4>"}, {}},
        {"the place of service at the issuer",
         [](TNFSe& n) {
             // The issuer gets Rua B because the customer lives in Rua A; LogLocPre then shows
             // which of the two addresses was read.
             n.LogradouLocalPrestacaoServico = TnfseLogradouroLocalPrestacaoServico::llpPrestador;
             n.PrestadorServico.Endereco.Endereco = "Rua B";
         },
         {"<LogLocPre>Rua B</LogLocPre>", "<MunLocPre>SAO PAULO</MunLocPre>"}, {}},
    };
    for (const auto& c : casos) {
        // A new note for each case keeps one case's changes out of the next.
        TNFSe n = nota();
        c.prepara(n);
        teste::confere(teste::escreve(n, P::proCONAM), c.nome, c.contem, c.naoContem);
    }

    // These records need the writer object itself, because the test reads its totals after the
    // run. IR has a rate but no value and still gets a record with 0,00, so the count is 3 and the
    // sum 6,50 + 30,00 + 0,00 = 36,50.
    TNFSe n = nota();
    n.Servico.Valores.AliquotaPis = 0.65;
    n.Servico.Valores.ValorPis = Moeda::parse(u"6.50");
    n.Servico.Valores.AliquotaCofins = 3;
    n.Servico.Valores.ValorCofins = Moeda(30);
    n.Servico.Valores.AliquotaIr = 1.5;
    TNFSeW w(n);
    // The layout must be chosen before NFSeWClass() is cast: static_cast checks nothing at run
    // time, so it is valid only when the writer held is the CONAM one.
    w.SetLayOutXML(TLayOutXML::loCONAM);
    auto& c = static_cast<TNFSeW_CONAM&>(w.NFSeWClass());
    c.Provedor = P::proCONAM;
    w.GerarXml();
    EXPECT_TRUE(c.Gerador.ArquivoFormatoXML.contains(
        "<Reg30><Reg30Item><TributoSigla>PIS</TributoSigla><TributoAliquota>0,65</TributoAliquota>"
        "<TributoValor>6,50</TributoValor></Reg30Item><Reg30Item><TributoSigla>COFINS</TributoSigla>"
        "<TributoAliquota>3,00</TributoAliquota><TributoValor>30,00</TributoValor></Reg30Item><Reg30Item>"
        "<TributoSigla>IR</TributoSigla><TributoAliquota>1,50</TributoAliquota><TributoValor>0,00</TributoValor>"
        "</Reg30Item></Reg30>"))
        << c.Gerador.ArquivoFormatoXML.toStdString();
    EXPECT_EQ(c.QtdReg30, 3);
    EXPECT_EQ(c.ValReg30, Moeda::parse(u"36.5"));
    TNFSe semTaxas = nota();
    TNFSeW outro(semTaxas);
    outro.SetLayOutXML(TLayOutXML::loCONAM);
    auto& d = static_cast<TNFSeW_CONAM&>(outro.NFSeWClass());
    // Totals are preset by hand to stand for an earlier run. A note without taxes writes no Reg30
    // block and does not reset the count, so these fields describe a note only when that note
    // produced the block.
    d.QtdReg30 = 3;
    d.ValReg30 = Moeda::parse(u"36.5");
    outro.GerarXml();
    EXPECT_FALSE(d.Gerador.ArquivoFormatoXML.contains("Reg30"));
    EXPECT_EQ(d.QtdReg30, 3) << "the previous document's totals stay";
}

} // namespace
