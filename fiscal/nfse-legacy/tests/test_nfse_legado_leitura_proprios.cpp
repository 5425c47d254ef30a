// The readers of the towns' own layouts: an RPS written by each layout's writer reads back into the same
// record (what a layout does not carry back is listed in its case), the RPS and the NFS-e reader of one
// layout decide alike, the towns' notes read whole, and a value a note cannot hold is a failed reading.
#include "XmlTeste.h"

#include "fiscal/nfse-legacy/readers/pnfsNFSeR.h"

#include <gtest/gtest.h>

#include <functional>

namespace kiv::fiscal::nfselegado {
namespace {

using P = TnfseProvedor;
using ST = TnfseSituacaoTributaria;
using teste::dia;

// Expected amounts are given as decimal text rather than as a double literal, so a value such as
// 5.025, which has no exact binary form, reaches the comparison as written.
Moeda M(const char16_t* s) { return Moeda::parse(s); }

// The outcome of one reading. It starts as a failure with no reason, so a default-built value
// can't pass for a successful reading.
struct Leitura {
    bool ok = false;
    QString erro;
};

// Reads a document into the caller's record and returns whether it worked and why not. The caller
// passes only the provider, not the kind of document: the tests send an RPS and a note with the
// same provider, so what the text holds has to decide which reader runs.
Leitura le(TNFSe& n, const QString& xml, P provedor)
{
    TNFSeR r(n);
    r.Leitor.setArquivo(xml);
    // The text and the provider must both be in place before LerXml is called, because the layout
    // rules depend on the provider and not on the document alone.
    r.Provedor = provedor;
    Leitura l;
    l.ok = r.LerXml();
    // The reason is copied into the result here because the reader is a local object and is gone
    // once the function returns.
    l.erro = r.Erro();
    return l;
}

// A note as the writers send it: plain digits, one service item, access data that never travel.
TNFSe nota()
{
    // The shared base note is narrowed here to values the town layouts can carry. Values that the
    // cases expect but that are not set below, such as the registration 998877 and the street Rua
    // A, come from the shared test helpers, so a change there shows up as failures in this
    // document.
    TNFSe n = teste::notaAbrasf();
    n.IdentificacaoRps.Numero = "57";
    n.IdentificacaoRps.Serie = "A";
    // Both dates are set to the same day with no time. Some layouts bring back the note's date and
    // others the RPS's, and either can then be compared with 5 March 2024.
    n.DataEmissao = dia(2024, 3, 5);
    n.DataEmissaoRps = dia(2024, 3, 5);
    n.Servico.Valores.ValorPis = M(u"1.10");
    n.Servico.Valores.IssRetido = ST::stNormal;
    // The net value agrees with the other amounts: 100.50 of services less 1.10 of PIS gives
    // 99.40. The ISS is not taken off because it is not withheld. Readers that work the net out
    // themselves must reach this same figure, so the three amounts have to change together.
    n.Servico.Valores.ValorLiquidoNfse = M(u"99.40");
    n.Tomador.IdentificacaoTomador.CpfCnpj = "12345678909";
    n.Tomador.Endereco.CEP = "01001000";
    // The apostrophe, the ampersand and the angle brackets are there for the XML escaping. A
    // writer that left them raw, or a reader that split the text at an entity, would break the
    // comparison made in comum.
    n.Tomador.RazaoSocial = "Maria D'Avila & Filhos <ME>";
    n.PrestadorServico.Endereco.CodigoMunicipio = "3550308";
    n.PrestadorServico.Endereco.UF = "SP";
    // New adds the item to the note's own list and the reference is used to fill it in place. A
    // copy taken with plain auto would leave the item in the list empty.
    auto& i = n.Servico.ItemServico.New();
    i.Descricao = "Revisao geral";
    i.Discriminacao = i.Descricao;
    // This code differs on purpose from the service-level code, which comes back as 01.01. A
    // layout that returns 14.01 or 1401 took the code from the item, and one that returns 01.01
    // took it from the service.
    i.CodLCServ = "1401";
    i.Quantidade = Moeda(2);
    i.ValorUnitario = M(u"50.25");
    // Two units at 50.25 make 100.50, and 5 per cent of that is 5.025. The layouts that carry no
    // ISS, or only unit values, are checked against these products, so quantity, unit value, total
    // and rate must stay consistent.
    i.ValorTotal = M(u"100.50");
    i.ValorServicos = M(u"100.50");
    i.Aliquota = 5;
    return n;
}

// One row of a round-trip table: the layout, the name shown in failure messages and the checks for
// that layout. The checks receive the record as written first and the record as read second, so a
// value can be compared with its source or with a fixed text.
struct IdaVolta {
    const char* nome;
    P provedor;
    std::function<void(const TNFSe& ida, const TNFSe& volta)> confere;
};

// Holds the check shared by the layouts that carry the customer's name. The loops call it apart
// from the per-layout checks, so a new row gets the escaping test without asking for it.
void comum(const TNFSe& a, const TNFSe& b, const char* caso)
{
    EXPECT_EQ(b.Tomador.RazaoSocial, a.Tomador.RazaoSocial) << caso << ": escaped characters come back as one value";
}

// Each row writes the same sample note with the provider's writer and reads the text back with the
// same provider. The expected values differ between rows because layouts punctuate codes, build
// identifiers and leave out amounts in their own ways, so an expectation can't be copied from one
// row to another.
TEST(NFSeLegadoLeituraPropria, WriterToReaderGivesTheSameRecord)
{
    const std::vector<IdaVolta> casos = {
        {"Agili 1.00", P::proAgili,
         [](const TNFSe& a, const TNFSe& b) {
             EXPECT_EQ(b.IdentificacaoRps.Numero, "57");
             EXPECT_EQ(b.IdentificacaoRps.Serie, "A");
             EXPECT_EQ(b.IdentificacaoRps.Tipo, TnfseTipoRPS::trRPS);
             // The identifier is rebuilt from the number and the series, 57 and A. Other layouts,
             // such as ISSDSF and SP, use the number alone and expect 57.
             EXPECT_EQ(b.InfID.ID, "57A");
             EXPECT_EQ(b.DataEmissaoRps, a.DataEmissaoRps);
             EXPECT_EQ(b.Servico.Valores.ValorServicos, a.Servico.Valores.ValorServicos);
             EXPECT_EQ(b.Servico.Valores.ValorIss, a.Servico.Valores.ValorIss);
             EXPECT_EQ(b.Servico.Valores.ValorPis, a.Servico.Valores.ValorPis);
             EXPECT_EQ(b.Servico.Valores.BaseCalculo, a.Servico.Valores.BaseCalculo);
             EXPECT_EQ(b.Servico.Valores.ValorLiquidoNfse, a.Servico.Valores.ValorLiquidoNfse);
             EXPECT_DOUBLE_EQ(b.Servico.Valores.Aliquota, 5);
             EXPECT_EQ(b.Servico.Valores.IssRetido, ST::stNormal);
             // The ISS itself is not zero, but it is not withheld, so the withheld amount has to
             // come back as zero rather than as a copy of the ISS.
             EXPECT_EQ(b.Servico.Valores.ValorIssRetido, Moeda());
             ASSERT_EQ(b.Servico.ItemServico.Count(), 1);
             // The item was written as 1401 and comes back with the dot, and the same dotted code
             // becomes the service's own code two lines below.
             EXPECT_EQ(b.Servico.ItemServico.Items(0).CodLCServ, "14.01");
             EXPECT_EQ(b.Servico.ItemServico.Items(0).Quantidade, Moeda(2));
             EXPECT_EQ(b.Servico.ItemListaServico, "14.01");
             // Only the presence of a description is checked, so its wording can change without
             // breaking the test.
             EXPECT_FALSE(b.Servico.xItemListaServico.isEmpty());
             EXPECT_EQ(b.Prestador.Cnpj, "12345678000195");
             EXPECT_EQ(b.Prestador.InscricaoMunicipal, "998877");
             EXPECT_EQ(b.Tomador.IdentificacaoTomador.CpfCnpj, "12345678909");
             EXPECT_EQ(b.Tomador.Endereco.CodigoMunicipio, "3550308");
             EXPECT_EQ(b.Tomador.Endereco.UF, "SP");
             EXPECT_EQ(b.Tomador.Contato.Email, a.Tomador.Contato.Email);
             // Differences: the item's unit value is not read back (the layout carries the line's value);
             // the CNAE code is written punctuated by the town's mask.
         }},
        {"Agili 2.00", P::proAgiliv2,
         [](const TNFSe& a, const TNFSe& b) {
             EXPECT_EQ(b.InfID.ID, "57A");
             EXPECT_EQ(b.Servico.Valores.ValorIss, a.Servico.Valores.ValorIss);
             EXPECT_EQ(b.Servico.Valores.ValorLiquidoNfse, a.Servico.Valores.ValorLiquidoNfse);
             EXPECT_EQ(b.Servico.ExigibilidadeISS, TnfseExigibilidadeISS::exiExigivel);
             EXPECT_EQ(b.Servico.ItemListaServico, "14.01");
             // The comparison crosses two fields on purpose. In this layout the CNAE code of the
             // written note comes back as the town's taxation code.
             EXPECT_EQ(b.Servico.CodigoTributacaoMunicipio, a.Servico.CodigoCnae);
             EXPECT_EQ(b.Tomador.Endereco.CodigoMunicipio, "3550308");
             EXPECT_EQ(b.Tomador.IdentificacaoTomador.CpfCnpj, "12345678909");
         }},
        {"ISSDSF", P::proIssDSF,
         [](const TNFSe& a, const TNFSe& b) {
             EXPECT_EQ(b.IdentificacaoRps.Numero, "57");
             // The series A is left out of the identifier here, unlike the Agili rows.
             EXPECT_EQ(b.InfID.ID, "57");
             EXPECT_EQ(b.Status, TnfseStatusRPS::srNormal) << "read from the writer's SituacaoRPS";
             EXPECT_EQ(b.DataEmissaoRps, a.DataEmissaoRps);
             EXPECT_EQ(b.Tomador.Endereco.CodigoMunicipio, "3550308") << "TOM 7107 back to IBGE";
             EXPECT_EQ(b.Servico.CodigoMunicipio, "3550308");
             EXPECT_DOUBLE_EQ(b.Servico.Valores.Aliquota, 5);
             EXPECT_EQ(b.Servico.Valores.ValorServicos, M(u"100.50")) << "the sum of the items";
             // The amount is 5 per cent of 100.50, which is 5.025 and keeps its third decimal
             // place. Rounding to cents inside the reader would make this fail.
             EXPECT_EQ(b.Servico.Valores.ValorIss, M(u"5.025")) << "from the rate: the RPS carries no ISS";
             // The net is 100.50 less the PIS of 1.10. The calculated ISS of 5.025 stays in,
             // because the note does not withhold it.
             EXPECT_EQ(b.Servico.Valores.ValorLiquidoNfse, M(u"99.40"));
             EXPECT_EQ(b.Servico.Valores.BaseCalculo, M(u"100.50"));
             ASSERT_EQ(b.Servico.ItemServico.Count(), 1);
             EXPECT_EQ(b.Servico.ItemServico.Items(0).ValorUnitario, M(u"50.25"));
             EXPECT_EQ(b.Servico.ItemServico.Items(0).Tributavel, TnfseSimNao::snSim);
             EXPECT_EQ(b.Tomador.IdentificacaoTomador.CpfCnpj, "12345678909");
         }},
        {"Siat", P::proSiat,
         [](const TNFSe& a, const TNFSe& b) {
             EXPECT_EQ(b.InfID.ID, "57");
             EXPECT_EQ(b.Tomador.Endereco.CodigoMunicipio, "3550308");
             EXPECT_EQ(b.Servico.Valores.ValorServicos, M(u"100.50"));
             EXPECT_EQ(b.Servico.Valores.ValorLiquidoNfse, a.Servico.Valores.ValorLiquidoNfse);
             EXPECT_EQ(b.Servico.Valores.BaseCalculo, M(u"100.50"));
             EXPECT_EQ(b.Servico.Valores.ValorPis, a.Servico.Valores.ValorPis);
         }},
        {"SP", P::proSP,
         [](const TNFSe& a, const TNFSe& b) {
             EXPECT_EQ(b.IdentificacaoRps.Numero, "57");
             EXPECT_EQ(b.IdentificacaoRps.Serie, "A");
             EXPECT_EQ(b.InfID.ID, "57");
             EXPECT_EQ(b.DataEmissaoRps, a.DataEmissaoRps);
             EXPECT_EQ(b.Servico.Valores.ValorServicos, a.Servico.Valores.ValorServicos);
             EXPECT_DOUBLE_EQ(b.Servico.Valores.Aliquota, 5) << "the town's fraction as the record's percentage";
             EXPECT_EQ(b.Servico.Valores.IssRetido, ST::stNormal);
             // This is the code of the service and not the item's 1401: the layout does not bring
             // the item's code back here.
             EXPECT_EQ(b.Servico.ItemListaServico, "01.01");
             EXPECT_EQ(b.Servico.Discriminacao, a.Servico.Discriminacao);
             EXPECT_EQ(b.Prestador.InscricaoMunicipal, "998877");
             EXPECT_EQ(b.Tomador.IdentificacaoTomador.CpfCnpj, "12345678909");
             EXPECT_EQ(b.Tomador.Endereco.Endereco, "Rua A");
             EXPECT_EQ(b.Tomador.Endereco.CodigoMunicipio, "3550308");
         }},
        {"Equiplano", P::proEquiplano,
         [](const TNFSe& a, const TNFSe& b) {
             EXPECT_EQ(b.IdentificacaoRps.Numero, "57");
             EXPECT_EQ(b.IdentificacaoRps.Serie, "A");
             EXPECT_EQ(b.DataEmissaoRps, dia(2024, 3, 5)) << "the date of a date-time";
             EXPECT_EQ(b.Servico.Valores.IssRetido, ST::stNormal);
             EXPECT_EQ(b.Servico.ItemListaServico, "01.01");
             EXPECT_EQ(b.Servico.Valores.ValorServicos, a.Servico.Valores.ValorServicos);
             EXPECT_EQ(b.Servico.Valores.ValorIss, a.Servico.Valores.ValorIss);
             EXPECT_EQ(b.Servico.Valores.ValorPis, a.Servico.Valores.ValorPis);
             EXPECT_EQ(b.Servico.Valores.ValorLiquidoNfse, a.Servico.Valores.ValorLiquidoNfse);
             EXPECT_EQ(b.Servico.Discriminacao, a.Servico.Discriminacao);
             EXPECT_EQ(b.Tomador.IdentificacaoTomador.CpfCnpj, "12345678909");
             EXPECT_EQ(b.Tomador.Endereco.CodigoMunicipio, "3550308");
             EXPECT_EQ(b.Tomador.Contato.Email, a.Tomador.Contato.Email);
         }},
        {"SMARAPD", P::proSMARAPD,
         [](const TNFSe& a, const TNFSe& b) {
             EXPECT_EQ(b.IdentificacaoRps.Numero, "57");
             EXPECT_EQ(b.IdentificacaoRps.Serie, "A");
             EXPECT_EQ(b.DataEmissaoRps, a.DataEmissaoRps);
             // The layout gives no ready total to compare with, so the sum is rebuilt from the
             // line: 2 times 50.25 is 100.50.
             EXPECT_EQ(b.Servico.Valores.ValorServicos, M(u"100.50")) << "unit value times quantity";
             EXPECT_EQ(b.Servico.Valores.ValorIss, M(u"5.025")) << "at the item's rate";
             EXPECT_EQ(b.Servico.Valores.ValorPis, a.Servico.Valores.ValorPis) << "a comma decimal";
             ASSERT_EQ(b.Servico.ItemServico.Count(), 1);
             // Here the code keeps its plain four digits, where Agili puts the dot in. Code that
             // compares service codes across layouts has to allow for both forms.
             EXPECT_EQ(b.Servico.ItemServico.Items(0).CodLCServ, "1401");
             EXPECT_DOUBLE_EQ(b.Servico.ItemServico.Items(0).Aliquota, 5);
             EXPECT_EQ(b.Tomador.IdentificacaoTomador.CpfCnpj, "12345678909");
             EXPECT_EQ(b.Prestador.InscricaoMunicipal, "998877");
             // Difference: the customer's town is written by name, so CodigoMunicipio holds the name.
         }},
        {"EL", P::proEL,
         [](const TNFSe& a, const TNFSe& b) {
             EXPECT_EQ(b.IdentificacaoRps.Numero, "57");
             EXPECT_EQ(b.IdentificacaoRps.Serie, "A");
             // The number is padded with zeros on the left before the series is added, so the
             // identifier can't be matched with the 57A of other layouts by plain comparison.
             EXPECT_EQ(b.InfID.ID, "00000000000057A");
             EXPECT_EQ(b.PrestadorServico.IdentificacaoPrestador.Cnpj, "12345678000195");
             EXPECT_EQ(b.Tomador.IdentificacaoTomador.CpfCnpj, "12345678909");
             EXPECT_EQ(b.Tomador.Endereco.Endereco, "Rua A");
             EXPECT_EQ(b.Tomador.Endereco.CodigoMunicipio, "3550308");
             EXPECT_EQ(b.Servico.Valores.ValorServicos, a.Servico.Valores.ValorServicos);
             EXPECT_EQ(b.Servico.Valores.ValorIss, a.Servico.Valores.ValorIss);
             EXPECT_EQ(b.Servico.Valores.ValorLiquidoNfse, a.Servico.Valores.ValorLiquidoNfse);
             EXPECT_EQ(b.Servico.Valores.BaseCalculo, M(u"100.50"));
             // The code comes from the item, without a dot, and replaces the service-level code
             // that the SP and Equiplano rows bring back.
             EXPECT_EQ(b.Servico.ItemListaServico, "1401");
             ASSERT_EQ(b.Servico.ItemServico.Count(), 1);
             EXPECT_EQ(b.Servico.ItemServico.Items(0).Descricao, "Revisao geral");
             // Difference: the writer puts the line's value in ValorServico, which comes back as the unit
             // value; the rate travels as a fraction.
         }},
        {"Governa", P::proGoverna,
         [](const TNFSe&, const TNFSe& b) {
             EXPECT_EQ(b.IdentificacaoRps.Numero, "57");
             EXPECT_EQ(b.Prestador.InscricaoMunicipal, "998877");
             // The record read into is new and has no key of its own, so a key found here could
             // only have come from the document. The test on access data further down checks the
             // same rule with a key already in the record.
             EXPECT_TRUE(b.Prestador.ChaveAcesso.isEmpty());
             // Zero stands for a date that was not set. The exact moment is not compared, only
             // that the reading filled the field.
             EXPECT_NE(b.dhRecebimento, 0.0);
             // The RPS reader reads only the batch's keys; the rest of the RPS is the town's to return.
         }},
    };
    // Both records are built anew in each turn, so a value left by one layout can't make the next
    // one pass.
    for (const IdaVolta& c : casos) {
        TNFSe a = nota();
        // The callback sets up the writer before it produces the text. The layout version is
        // derived from the provider, so Agili 1.00 and 2.00 are told apart by their provider
        // values and the table needs no version column.
        const teste::Escrita e = teste::escreve(a, c.provedor, [&](TNFSeWClass& w) {
            w.VersaoNFSe = pnfsConversao::ProvedorToVersaoNFSe(c.provedor);
            w.Identificador = "Id";
        });
        // An assertion here ends the whole test and the later layouts are not tried. With no text
        // there is nothing to read, and the checks below would report only follow-on failures.
        ASSERT_FALSE(e.xml.isEmpty()) << c.nome;
        TNFSe b;
        const Leitura l = le(b, e.xml, c.provedor);
        EXPECT_TRUE(l.ok) << c.nome << ": " << l.erro.toStdString() << "\n" << e.xml.toStdString();
        // The checks inside the rows mostly carry no layout name of their own, so this trace adds
        // it to their failures. It has to stand before they are called.
        SCOPED_TRACE(c.nome);
        // The Governa RPS reader returns only the batch's keys, so the customer's name would be
        // empty and the shared comparison would fail.
        if (c.provedor != P::proGoverna)
            comum(a, b, c.nome);
        // An ASSERT inside one of these lambdas returns from that lambda only. It stops the rest
        // of that row's checks, such as access to an item that is missing, while the loop goes on
        // to the next layout.
        c.confere(a, b);
    }
}

// The layouts that send the note itself read it back with their NFS-e reader.
TEST(NFSeLegadoLeituraPropria, NoteWrittenAndReadByTheNFSeReader)
{
    // The rows have the same form as in the previous test and are read through the same helper.
    // What differs is that these writers produce the note's own structure, so the text is
    // recognised as a note and not as an RPS.
    const std::vector<IdaVolta> casos = {
        {"Infisc 1.00", P::proInfisc,
         [](const TNFSe& a, const TNFSe& b) {
             EXPECT_EQ(b.DataEmissao, dia(2024, 3, 5)) << "dEmi with hEmi";
             // The period is kept as text in the form each layout gives it: a full date here,
             // 03/2024 for CONAM and Giap, and 202403 for ISSDSF further down. Code that uses the
             // field can't assume one form.
             EXPECT_EQ(b.Competencia, "2024-03-05");
             EXPECT_EQ(b.Servico.CodigoMunicipio, "3550308");
             EXPECT_EQ(b.Prestador.Cnpj, "12345678000195");
             EXPECT_EQ(b.Prestador.InscricaoMunicipal, "998877");
             EXPECT_EQ(b.Tomador.IdentificacaoTomador.CpfCnpj, "12345678909");
             EXPECT_EQ(b.Tomador.Endereco.Endereco, "Rua A");
             EXPECT_EQ(b.Servico.Valores.ValorServicos, M(u"100.50"));
             EXPECT_EQ(b.Servico.Valores.ValorLiquidoNfse, a.Servico.Valores.ValorLiquidoNfse);
             ASSERT_EQ(b.Servico.ItemServico.Count(), 1);
             EXPECT_EQ(b.Servico.ItemServico.Items(0).ValorUnitario, M(u"50.25"));
             EXPECT_DOUBLE_EQ(b.Servico.ItemServico.Items(0).Aliquota, 5);
         }},
        {"Infisc 1.1", P::proInfiscv11,
         [](const TNFSe& a, const TNFSe& b) {
             EXPECT_EQ(b.DataEmissao, dia(2024, 3, 5));
             EXPECT_EQ(b.Prestador.Cnpj, "12345678000195");
             EXPECT_EQ(b.Tomador.Contato.Email, a.Tomador.Contato.Email);
             ASSERT_EQ(b.Servico.ItemServico.Count(), 1);
             EXPECT_EQ(b.Servico.ItemServico.Items(0).CodLCServ, "1401");
             EXPECT_EQ(b.Servico.ItemServico.Items(0).ValorTotal, M(u"100.50"));
             EXPECT_EQ(b.Servico.Valores.ValorPis, a.Servico.Valores.ValorPis);
             EXPECT_EQ(b.Servico.Valores.ValorLiquidoNfse, a.Servico.Valores.ValorLiquidoNfse);
             EXPECT_EQ(b.Producao, TnfseSimNao::snSim);
         }},
        {"CONAM", P::proCONAM,
         [](const TNFSe& a, const TNFSe& b) {
             EXPECT_EQ(b.IdentificacaoRps.Numero, "57");
             // The number and the series are joined, as in the Agili rows.
             EXPECT_EQ(b.InfID.ID, "57A");
             EXPECT_EQ(b.DataEmissao, dia(2024, 3, 5)) << "dd/mm/yyyy on every workstation";
             EXPECT_EQ(b.Competencia, "03/2024");
             EXPECT_EQ(b.Servico.Valores.ValorServicos, M(u"100.50")) << "a comma decimal";
             EXPECT_EQ(b.Servico.Valores.ValorIss, a.Servico.Valores.ValorIss);
             EXPECT_DOUBLE_EQ(b.Servico.Valores.Aliquota, 5);
             EXPECT_EQ(b.Servico.Valores.IssRetido, ST::stNormal);
             EXPECT_EQ(b.Servico.ItemListaServico, "01.01");
             EXPECT_EQ(b.Servico.Discriminacao, a.Servico.Discriminacao);
             // Difference: the writer names the customer's document CpfCnpTom, the town's note CpfCnpjTom.
         }},
        {"Giap", P::proGiap,
         [](const TNFSe& a, const TNFSe& b) {
             EXPECT_EQ(b.IdentificacaoRps.Numero, "57");
             EXPECT_EQ(b.DataEmissao, dia(2024, 3, 5));
             EXPECT_EQ(b.Competencia, "03/2024");
             EXPECT_EQ(b.Servico.Valores.ValorServicos, M(u"100.50"));
             // The amount is again 5 per cent of 100.50, kept to three decimal places.
             EXPECT_EQ(b.Servico.Valores.ValorIss, M(u"5.025"));
             EXPECT_EQ(b.Servico.Valores.ValorPis, a.Servico.Valores.ValorPis);
             // The same service-level code that CONAM returns as 01.01 stays without the dot in
             // this layout.
             EXPECT_EQ(b.Servico.ItemListaServico, "0101");
             EXPECT_EQ(b.Tomador.IdentificacaoTomador.CpfCnpj, "12345678909");
             // The written note has the town 3550308, but this layout does not bring the code back
             // and the field holds the text 0. It is not empty, so a test for an empty string
             // would miss it.
             EXPECT_EQ(b.Tomador.Endereco.CodigoMunicipio, "0");
         }},
        {"IPM", P::proIPM,
         [](const TNFSe& a, const TNFSe& b) {
             EXPECT_EQ(b.IdentificacaoRps.Numero, "57");
             EXPECT_EQ(b.IdentificacaoRps.Serie, "A");
             EXPECT_EQ(b.DataEmissaoRps, dia(2024, 3, 5));
             EXPECT_EQ(b.Servico.Valores.ValorServicos, M(u"100.50"));
             EXPECT_EQ(b.Servico.Valores.ValorLiquidoNfse, a.Servico.Valores.ValorLiquidoNfse);
             EXPECT_EQ(b.Prestador.Cnpj, "12345678000195");
             EXPECT_EQ(b.Tomador.IdentificacaoTomador.CpfCnpj, "12345678909");
             ASSERT_EQ(b.Servico.ItemServico.Count(), 1);
             // The ISS is checked on the item, where the rate applies: 5 per cent of 100.50.
             EXPECT_EQ(b.Servico.ItemServico.Items(0).ValorIss, M(u"5.025"));
             EXPECT_EQ(b.Servico.Valores.BaseCalculo, M(u"100.50"));
         }},
    };
    // Each layout in this table carries the customer's name, so the shared check runs here without
    // the exception made for Governa.
    for (const IdaVolta& c : casos) {
        TNFSe a = nota();
        const teste::Escrita e = teste::escreve(a, c.provedor, [&](TNFSeWClass& w) {
            w.VersaoNFSe = pnfsConversao::ProvedorToVersaoNFSe(c.provedor);
            w.Identificador = "Id";
        });
        TNFSe b;
        const Leitura l = le(b, e.xml, c.provedor);
        EXPECT_TRUE(l.ok) << c.nome << ": " << l.erro.toStdString() << "\n" << e.xml.toStdString();
        SCOPED_TRACE(c.nome);
        comum(a, b, c.nome);
        c.confere(a, b);
    }
}


// A made-up document read into a fresh record.
struct Lido {
    // The outcome travels with the record so that a test can look at both. After a failed reading,
    // test the outcome first, because the record may be incomplete.
    Leitura l;
    TNFSe n;
};

// Reads a literal document into a new record. The optional callback changes the record before the
// reading, which lets a test see whether a value that was already there is kept or overwritten.
Lido leTexto(const QString& xml, P provedor, const std::function<void(TNFSe&)>& antes = {})
{
    Lido r;
    // The default argument is an empty function, and calling an empty std::function throws, so the
    // callback must be tested first.
    if (antes)
        antes(r.n);
    r.l = le(r.n, xml, provedor);
    return r;
}

// The RPS and the NFS-e reader of one layout decide alike: the service item, the rate and where the ISS
// comes from, the withheld-ISS fallback.
TEST(NFSeLegadoLeituraPropria, AgiliRpsAndNFSeAgree)
{
    // The two items differ in code and quantity so the tests can tell which one decides. The
    // second code is the short 7, which has to come back as the full 07.01, and the first is 1401,
    // which becomes 14.01.
    const QString itens = QStringLiteral(
        "<ListaServico><DadosServico><Discriminacao>A</Discriminacao><ItemLei116>1401</ItemLei116>"
        "<Quantidade>2</Quantidade><ValorServico>100.00</ValorServico></DadosServico>"
        "<DadosServico><Discriminacao>B</Discriminacao><ItemLei116>7</ItemLei116><Quantidade>1</Quantidade>"
        "<ValorServico>100.00</ValorServico></DadosServico></ListaServico>");
    // The two builders wrap the same declaration and the same items, one as an RPS and one as a
    // note. A difference between the results can then only come from the reader chosen.
    const auto rps = [&](const QString& declaracao) {
        // The explicit QString matters when Qt's fast string concatenation is on: the plus
        // operator then returns a builder that refers to its operands, and a lambda with a deduced
        // return type would hand out references to temporaries that are gone.
        return QString(QStringLiteral("<Rps><InfDeclaracaoPrestacaoServico>") + declaracao + itens +
                       QStringLiteral("</InfDeclaracaoPrestacaoServico></Rps>"));
    };
    const auto nfse = [&](const QString& declaracao) {
        return QString(QStringLiteral("<CompNfse><Nfse><Numero>9</Numero><DataEmissao>2024-03-15T10:00:00</DataEmissao></Nfse>"
                                      "<InfDeclaracaoPrestacaoServico>") +
                       declaracao + itens + QStringLiteral("</InfDeclaracaoPrestacaoServico></CompNfse>"));
    };
    const struct {
        const char* nome;
        P provedor;
        QString declaracao;
        // The check receives only the record, because the same function runs on the result of the
        // RPS and on that of the note. This is what makes the test one of agreement between the
        // two readers.
        std::function<void(const TNFSe&)> confere;
    } casos[] = {
        {"1.00, withheld by default", P::proAgili,
         QStringLiteral("<ValorServicos>300.00</ValorServicos><AliquotaISSQN>2.5</AliquotaISSQN>"
                        "<ValorISSQNCalculado>25.00</ValorISSQNCalculado><ValorOutrasRetencoes>3.00</ValorOutrasRetencoes>"),
         [](const TNFSe& n) {
             EXPECT_EQ(n.Servico.ItemListaServico, "07.01") << "the last item's code, dotted";
             ASSERT_EQ(n.Servico.ItemServico.Count(), 2);
             EXPECT_EQ(n.Servico.ItemServico.Items(0).CodLCServ, "14.01");
             EXPECT_EQ(n.Servico.ItemServico.Items(1).CodLCServ, "07.01");
             EXPECT_DOUBLE_EQ(n.Servico.Valores.Aliquota, 2.5);
             // The amount in the document wins over the rate. Worked out from 300.00 at 2.5 per
             // cent the ISS would be 7.50, but the town sent 25.00 and that is kept.
             EXPECT_EQ(n.Servico.Valores.ValorIss, M(u"25.00"));
             EXPECT_EQ(n.Servico.Valores.ValorIssRetido, M(u"25.00")) << "no flag: withheld";
             EXPECT_EQ(n.Servico.Valores.IssRetido, ST::stRetencao) << "the flag follows the amount";
             EXPECT_EQ(n.Servico.Valores.OutrasRetencoes, M(u"3.00"));
         }},
        {"1.00, not withheld", P::proAgili,
         QStringLiteral("<ValorISSQNCalculado>25.00</ValorISSQNCalculado><ISSQNRetido>0</ISSQNRetido>"
                        "<ExigibilidadeISSQN><Codigo>-3</Codigo></ExigibilidadeISSQN>"),
         [](const TNFSe& n) {
             // The flag is 0, so the withheld amount is zero although the ISS is 25.00. Together
             // with the row above this fixes the rule: a missing flag means withheld and an
             // explicit 0 means not withheld.
             EXPECT_EQ(n.Servico.Valores.ValorIssRetido, Moeda());
             EXPECT_EQ(n.Servico.Valores.IssRetido, ST::stNormal);
         }},
        {"2.00, standard codes", P::proAgiliv2,
         QStringLiteral("<ExigibilidadeIss>3</ExigibilidadeIss><Aliquota>2.75</Aliquota><ValorIss>8.25</ValorIss>"
                        "<IssRetido>1</IssRetido><RegimeEspecialTributacao>5</RegimeEspecialTributacao>"),
         [](const TNFSe& n) {
             EXPECT_EQ(n.Servico.ExigibilidadeISS, TnfseExigibilidadeISS::exiIsencao);
             EXPECT_DOUBLE_EQ(n.Servico.Valores.Aliquota, 2.75);
             // The document has no withheld amount of its own. The flag 1 makes the reader take
             // the ISS of 8.25 as the withheld value.
             EXPECT_EQ(n.Servico.Valores.ValorIssRetido, M(u"8.25"));
             EXPECT_EQ(n.Servico.ItemListaServico, "07.01");
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each declaration is read twice, first as an RPS and then as a note, and both must pass
        // the same checks.
        for (const QString& xml : {rps(c.declaracao), nfse(c.declaracao)}) {
            const Lido r = leTexto(xml, c.provedor);
            EXPECT_TRUE(r.l.ok) << r.l.erro.toStdString();
            c.confere(r.n);
        }
    }
    // What only the 1.00 codes give: the town's own list.
    const Lido r = leTexto(rps(QStringLiteral("<x/>")).replace(
                               QStringLiteral("<x/>"),
                               QStringLiteral("<RegimeEspecialTributacao><Codigo>-5</Codigo></RegimeEspecialTributacao>"
                                              "<ResponsavelISSQN><Codigo>-3</Codigo></ResponsavelISSQN>")),
                           P::proAgili);
    // The 1.00 layout sends these codes as negative numbers inside a nested Codigo element: -5 is
    // the individual micro-entrepreneur and -3 makes the provider responsible. The 2.00 row above
    // sends a plain 5 directly in the element, so the two forms need separate tables.
    EXPECT_EQ(r.n.RegimeEspecialTributacao, TnfseRegimeEspecialTributacao::retMicroempresarioIndividual);
    EXPECT_EQ(r.n.Servico.ResponsavelRetencao, TnfseResponsavelRetencao::rtPrestador);
}

TEST(NFSeLegadoLeituraPropria, AgiliNFSeValues)
{
    // This lambda hides the sample-note function of the same name for the rest of the test. The
    // third argument is placed between the note and its declaration, which is where the
    // cancellation group goes. The stated return type turns the concatenation into a real QString
    // before the temporaries end.
    const auto nota = [](const QString& declaracao, const QString& itens, const QString& resto = QString()) -> QString {
        return QString() + QStringLiteral("<CompNfse><Nfse><Numero>9</Numero><CodigoAutenticidade>AB12</CodigoAutenticidade>"
                              "<DataEmissao>2024-03-15T10:00:00</DataEmissao></Nfse>") +
               resto + QStringLiteral("<InfDeclaracaoPrestacaoServico>") + declaracao +
               QStringLiteral("<ListaServico>") + itens + QStringLiteral("</ListaServico></InfDeclaracaoPrestacaoServico></CompNfse>");
    };
    // The first marker is the service value and the second the quantity. The value is ambiguous in
    // this layout, as it may be a unit or a line value, and the next two blocks cover both
    // readings.
    const QString item = QStringLiteral("<DadosServico><ValorServico>%1</ValorServico><Quantidade>%2</Quantidade></DadosServico>");
    {
        // The item values add up to 200.00 while the note declares 300.00, so they are taken as
        // unit values. The first line is then 2 times 100.00, or 200.00, and with the second line
        // of 100.00 the note's total is reached.
        const Lido r = leTexto(nota(QStringLiteral("<ValorServicos>300.00</ValorServicos>"),
                                    item.arg("100.00", "2") + item.arg("100.00", "1")),
                               P::proAgili);
        ASSERT_EQ(r.n.Servico.ItemServico.Count(), 2);
        EXPECT_EQ(r.n.Servico.ItemServico.Items(0).ValorUnitario, M(u"100.00")) << "the sum differs: a unit value";
        EXPECT_EQ(r.n.Servico.ItemServico.Items(0).ValorTotal, M(u"200.00"));
        // The declaration has no period, so it is derived from the issue date, 15 March 2024.
        EXPECT_EQ(r.n.Competencia, "03/2024");
        EXPECT_EQ(r.n.Numero, "9");
        EXPECT_EQ(r.n.CodigoVerificacao, "AB12");
    }
    {
        // Now the item values add up to the declared 300.00, so they are line values and the unit
        // value is found by division: 200.00 over 4 gives 50.00.
        const Lido r = leTexto(nota(QStringLiteral("<ValorServicos>300.00</ValorServicos>"),
                                    item.arg("200.00", "4") + item.arg("100.00", "0")),
                               P::proAgili);
        ASSERT_EQ(r.n.Servico.ItemServico.Count(), 2);
        EXPECT_EQ(r.n.Servico.ItemServico.Items(0).ValorUnitario, M(u"50.00")) << "the sum matches: a line value";
        // The quantity is zero, so there is no division to make. The unit value stays zero and the
        // line still keeps its total of 100.00.
        EXPECT_EQ(r.n.Servico.ItemServico.Items(1).ValorUnitario, Moeda());
        EXPECT_EQ(r.n.Servico.ItemServico.Items(1).ValorTotal, M(u"100.00"));
    }
    {
        const Lido r = leTexto(
            nota(QStringLiteral("<ValorServicos>1000.00</ValorServicos><ValorDescontos>50.00</ValorDescontos>"
                                "<ValorPis>6.50</ValorPis><ValorCofins>30.00</ValorCofins>"
                                "<ValorISSQNCalculado>20.00</ValorISSQNCalculado><ValorLiquido>0</ValorLiquido>"),
                 QString(), QStringLiteral("<SituacaoNfse><Codigo>-2</Codigo><MotivoCancelamento>erro</MotivoCancelamento></SituacaoNfse>")),
            P::proAgili);
        // A net value of zero in the document counts as not given and is worked out: 1000.00 less
        // 50.00 of discount, 6.50 of PIS, 30.00 of COFINS and 20.00 of ISS is 893.50. The ISS
        // comes off because a 1.00 document without the flag is read as withheld.
        EXPECT_EQ(r.n.Servico.Valores.ValorLiquidoNfse, M(u"893.50"));
        // The base takes off the discount alone: 1000.00 less 50.00. The taxes reduce the net
        // value but not the base.
        EXPECT_EQ(r.n.Servico.Valores.BaseCalculo, M(u"950.00"));
        // The situation code -2 means cancelled in this layout, and the reason is read from the
        // same group.
        EXPECT_EQ(r.n.Cancelada, TnfseSimNao::snSim);
        EXPECT_EQ(r.n.MotivoCancelamento, "erro");
    }
}

// The access data of the record come from the protected settings at call time, never from a document.
TEST(NFSeLegadoLeituraPropria, NoSecretIsTakenFromADocument)
{
    // The access data are placed in the record before the reading, as they would be when the
    // settings have been loaded. The documents then try to replace them or to leave them blank.
    const auto comSegredos = [](TNFSe& n) {
        n.Prestador.Senha = "SENHA";
        n.Prestador.ChaveAcesso = "CHAVE";
        n.Prestador.FraseSecreta = "FRASE";
    };
    // Checks two things: the record's access data are exactly what they were before the reading,
    // and a key that stood in a document has not landed in the copy of the provider's
    // identification either.
    const auto confere = [](const TNFSe& n, const char* caso) {
        EXPECT_EQ(n.Prestador.Senha, "SENHA") << caso;
        EXPECT_EQ(n.Prestador.ChaveAcesso, "CHAVE") << caso;
        EXPECT_EQ(n.Prestador.FraseSecreta, "FRASE") << caso;
        EXPECT_FALSE(n.PrestadorServico.IdentificacaoPrestador.ChaveAcesso.contains(QLatin1String("SEGREDO"))) << caso;
    };
    {
        const Lido r = leTexto(QStringLiteral("<CompNfse><Nfse><Numero>1</Numero></Nfse><IdentificacaoPrestador>"
                                              "<Cnpj>12345678000195</Cnpj><InscricaoMunicipal>55</InscricaoMunicipal>"
                                              "</IdentificacaoPrestador></CompNfse>"),
                               P::proAgili, comSegredos);
        confere(r.n, "Agili NFS-e");
        EXPECT_EQ(r.n.Prestador.Cnpj, "12345678000195") << "the identification is copied";
        // The identification is copied into the service provider's group, but the key becomes 32
        // asterisks. The key in the record has five characters, so the mask does not show the real
        // length.
        EXPECT_EQ(r.n.PrestadorServico.IdentificacaoPrestador.ChaveAcesso, QString(32, QLatin1Char('*')));
    }
    {
        // This document has a key element of its own. The record must keep the key it had, and the
        // element's text must not appear in the copied identification.
        const Lido r = leTexto(QStringLiteral("<Rps><InfDeclaracaoPrestacaoServico><IdentificacaoPrestador>"
                                              "<ChaveDigital>SEGREDO</ChaveDigital><Cnpj>1</Cnpj></IdentificacaoPrestador>"
                                              "</InfDeclaracaoPrestacaoServico></Rps>"),
                               P::proAgili, comSegredos);
        confere(r.n, "Agili RPS");
    }
    {
        const Lido r = leTexto(QStringLiteral("<LoteRps><CodCadBic>9</CodCadBic><ChvAcs>SEGREDO</ChvAcs><Rps><NumRps>1</NumRps>"
                                              "</Rps></LoteRps>"),
                               P::proGoverna, comSegredos);
        confere(r.n, "Governa RPS");
        // The batch's registration is still read, so the rule leaves out the key alone and not the
        // whole header in which it stands.
        EXPECT_EQ(r.n.Prestador.InscricaoMunicipal, "9");
    }
}

TEST(NFSeLegadoLeituraPropria, SpRpsAndNFSeAgree)
{
    // Each row gives the fields that vary and the two results they lead to. A missing flag means
    // not withheld here, which is the opposite of Agili 1.00, and the flag's letter case does not
    // matter.
    const struct {
        const char* nome;
        QString campos;
        ST retido;
        double aliquota;
    } casos[] = {
        {"no flag: not withheld", QStringLiteral("<AliquotaServicos>0.0275</AliquotaServicos>"), ST::stNormal, 2.75},
        {"true", QStringLiteral("<ISSRetido>true</ISSRetido><AliquotaServicos>0.05</AliquotaServicos>"), ST::stRetencao, 5},
        {"TRUE", QStringLiteral("<ISSRetido>TRUE</ISSRetido>"), ST::stRetencao, 0},
        {"false", QStringLiteral("<ISSRetido>false</ISSRetido>"), ST::stNormal, 0},
    };
    for (const auto& c : casos) {
        // The same fields are read under an RPS root and under a note root with one provider, so
        // both readers must apply the same rules.
        const Lido rps = leTexto(QStringLiteral("<RPS><CodigoServico>1401</CodigoServico>") + c.campos + QStringLiteral("</RPS>"), P::proSP);
        const Lido nfe = leTexto(QStringLiteral("<NFe><CodigoServico>1401</CodigoServico>") + c.campos + QStringLiteral("</NFe>"), P::proSP);
        for (const Lido* r : {&rps, &nfe}) {
            EXPECT_TRUE(r->l.ok) << c.nome;
            EXPECT_EQ(r->n.Servico.Valores.IssRetido, c.retido) << c.nome;
            // The town sends the rate as a fraction and the record holds a percentage, so 0.0275
            // becomes 2.75. Rows without a rate must give zero and not a failure.
            EXPECT_DOUBLE_EQ(r->n.Servico.Valores.Aliquota, c.aliquota) << c.nome;
            // The one code fills two fields: dotted as the item of the service list, and untouched
            // as the town's taxation code.
            EXPECT_EQ(r->n.Servico.ItemListaServico, "14.01") << c.nome;
            EXPECT_EQ(r->n.Servico.CodigoTributacaoMunicipio, "1401") << c.nome;
        }
    }
    // NotaBlu shares the document form but not the unit of the rate. Its 0.05 is already a
    // percentage, so multiplying it by 100 as for SP would be wrong.
    const Lido blu = leTexto(QStringLiteral("<RPS><AliquotaServicos>0.05</AliquotaServicos></RPS>"), P::proNotaBlu);
    EXPECT_DOUBLE_EQ(blu.n.Servico.Valores.Aliquota, 0.05) << "NotaBlu writes the percentage";

    const Lido n = leTexto(QStringLiteral(
                               "<NFe><ChaveNFe><InscricaoPrestador>1</InscricaoPrestador><NumeroNFe>77</NumeroNFe>"
                               "<CodigoVerificacao>XY</CodigoVerificacao></ChaveNFe><ChaveRPS><NumeroRPS>00457</NumeroRPS>"
                               "<SerieRPS>B</SerieRPS></ChaveRPS><StatusNFe>C</StatusNFe><ValorServicos>1000.00</ValorServicos>"
                               "<ValorPis>6.50</ValorPis><ValorCofins>30.00</ValorCofins></NFe>"),
                           P::proSP);
    // The identifier uses the RPS number exactly as sent, with its leading zeros, followed by the
    // series. The note's own number, 77, plays no part in it.
    EXPECT_EQ(n.n.InfID.ID, "00457B");
    EXPECT_EQ(n.n.Numero, "77");
    // The single letter C sets both the status and the cancellation flag, so code that looks at
    // either one sees the note as cancelled.
    EXPECT_EQ(n.n.Status, TnfseStatusRPS::srCancelado);
    EXPECT_EQ(n.n.Cancelada, TnfseSimNao::snSim);
    // The service's net is worked out as 1000.00 less 6.50 and 30.00. The net in the note's own
    // values stays at the full 1000.00, so the two fields are not interchangeable.
    EXPECT_EQ(n.n.Servico.Valores.ValorLiquidoNfse, M(u"963.50"));
    EXPECT_EQ(n.n.ValoresNfse.ValorLiquidoNfse, M(u"1000.00"));
    EXPECT_FALSE(leTexto(QStringLiteral("<Nfse><x/></Nfse>"), P::proSP).l.ok) << "neither NFe nor CompNfse";
}

// ISSDSF and Siat: the same values in an RPS and in the town's note give the same ISS and totals.
TEST(NFSeLegadoLeituraPropria, IssdsfAndSiatRpsAndNFSeAgree)
{
    // One set of fields for both kinds of document, with the awkward forms included: an RPS number
    // with letters, a lower-case letter for the withholding and for the taxable mark, and items
    // but no declared total.
    const QString campos = QStringLiteral(
        "<NumeroRPS>R-12</NumeroRPS><AliquotaAtividade>5.000</AliquotaAtividade><TipoRecolhimento>r</TipoRecolhimento>"
        "<ValorPIS>1.00</ValorPIS><CidadeTomador>7107</CidadeTomador><Operacao>C</Operacao><Tributacao>K</Tributacao>"
        "<Itens><Item><DiscriminacaoServico>a</DiscriminacaoServico><ValorTotal>150.00</ValorTotal></Item>"
        "<Item><ValorTotal>50.00</ValorTotal><Tributavel>s</Tributavel></Item></Itens>");
    for (P p : {P::proIssDSF, P::proSiat}) {
        // The provider's name goes into the trace together with the kind of document, since four
        // readings run through the same checks.
        const QString nome = pnfsConversao::ProvedorToStr(p);
        const Lido rps = leTexto(QStringLiteral("<Lote><RPS>") + campos + QStringLiteral("</RPS></Lote>"), p);
        const Lido nota = leTexto(QStringLiteral("<Notas><Nota>") + campos + QStringLiteral("</Nota></Notas>"), p);
        for (const Lido* r : {&rps, &nota}) {
            SCOPED_TRACE(nome.toStdString() + (r == &rps ? " RPS" : " NFS-e"));
            EXPECT_TRUE(r->l.ok) << r->l.erro.toStdString();
            const TValores& v = r->n.Servico.Valores;
            // The total is the sum of the items, 150.00 and 50.00. From it follow the ISS, 5 per
            // cent or 10.00, and the net value, 200.00 less 1.00 of PIS and 10.00 of withheld ISS,
            // which is 189.00.
            EXPECT_EQ(v.ValorServicos, M(u"200.00"));
            // The lower-case r in the document is enough to mark the ISS as withheld.
            EXPECT_EQ(v.IssRetido, ST::stRetencao);
            EXPECT_EQ(v.ValorIss, M(u"10.00"));
            EXPECT_EQ(v.ValorIssRetido, M(u"10.00"));
            EXPECT_EQ(v.ValorLiquidoNfse, M(u"189.00"));
            EXPECT_EQ(v.BaseCalculo, M(u"200.00"));
            EXPECT_EQ(r->n.NaturezaOperacao, TnfseNaturezaOperacao::no5);
            // Only the digits of R-12 are kept for the identifier.
            EXPECT_EQ(r->n.InfID.ID, "12");
            EXPECT_EQ(r->n.Tomador.Endereco.CodigoMunicipio, "3550308");
            ASSERT_EQ(r->n.Servico.ItemServico.Count(), 2);
            EXPECT_EQ(r->n.Servico.ItemServico.Items(1).Tributavel, TnfseSimNao::snSim);
        }
        // The document gives the town's code but no state, so SP has to come from the town. This
        // is asserted for the note only.
        EXPECT_EQ(nota.n.Tomador.Endereco.UF, "SP") << nome.toStdString();
    }
    // The nature of the operation: the RPS by the letters, the note by where the service was rendered.
    const struct {
        // The pairs cover different outcomes of the two letters taken together. C with C and C
        // with F show that the first letter alone does not decide, and the lower-case first row
        // shows that the case of the letters does not matter.
        const char* o;
        const char* t;
        TnfseNaturezaOperacao rps;
    } letras[] = {{"a", "n", TnfseNaturezaOperacao::no7}, {"B", "G", TnfseNaturezaOperacao::no2},
                  {"C", "C", TnfseNaturezaOperacao::no3}, {"C", "F", TnfseNaturezaOperacao::no4},
                  {"D", "T", TnfseNaturezaOperacao::no1}};
    for (const auto& c : letras) {
        // Passing both values to one arg call fills the two markers in a single pass, so text put
        // in for the first is not searched for the second.
        const Lido r = leTexto(QStringLiteral("<RPS><Operacao>%1</Operacao><Tributacao>%2</Tributacao></RPS>").arg(c.o, c.t), P::proIssDSF);
        EXPECT_EQ(r.n.NaturezaOperacao, c.rps) << c.o << c.t;
    }
    const Lido h = leTexto(QStringLiteral("<RPS><Operacao>B</Operacao><Tributacao>H</Tributacao></RPS>"), P::proSiat);
    // The letters B and H set two flags besides the nature of the operation: the provider is in
    // the Simples scheme, and materials are deducted.
    EXPECT_EQ(h.n.OptanteSimplesNacional, TnfseSimNao::snSim);
    EXPECT_EQ(h.n.DeducaoMateriais, TnfseSimNao::snSim);
    const Lido fora = leTexto(QStringLiteral("<Notas><Nota><Operacao>A</Operacao><MunicipioPrestacao>7107</MunicipioPrestacao>"
                                             "<NumeroNFe>987</NumeroNFe><CodigoVerificao>CV</CodigoVerificao>"
                                             "<DataEmissaoRPS>2024-03-15T08:00:00</DataEmissaoRPS>"
                                             "<Deducoes><Deducao><DeducaoPor>percentual</DeducaoPor>"
                                             "<TipoDeducao>Despesas com Materiais</TipoDeducao></Deducao></Deducoes></Nota></Notas>"),
                              P::proIssDSF);
    // The note names the town where the service was rendered but has no provider town to match it
    // with, so it counts as rendered elsewhere.
    EXPECT_EQ(fora.n.NaturezaOperacao, TnfseNaturezaOperacao::no2) << "no provider address: elsewhere";
    EXPECT_EQ(fora.n.Numero, "987");
    EXPECT_EQ(fora.n.CodigoVerificacao, "CV");
    // The period is derived from the same RPS date that fills the issue date, written as year and
    // month with no separator.
    EXPECT_EQ(fora.n.Competencia, "202403");
    EXPECT_EQ(fora.n.DataEmissao, dia(2024, 3, 15, 8)) << "no processing date: the RPS's";
    // The count is asserted before the item is used, because the two checks after it read position
    // 0.
    ASSERT_EQ(fora.n.Servico.Deducao.Count(), 1);
    EXPECT_EQ(fora.n.Servico.Deducao.Items(0).DeducaoPor, TnfseDeducaoPor::dpPercentual);
    EXPECT_EQ(fora.n.Servico.Deducao.Items(0).TipoDeducao, TnfseTipoDeducao::tdMateriais);
    // Each kind read back as the layout's writer names it, and the hyphenated spelling.
    const struct {
        const char* texto;
        // The last row expects tdNenhum: a text that stands for no deduction kind leaves the entry
        // in the list without a kind, and does not drop it.
        TnfseTipoDeducao tipo;
    } deducoes[] = {{"Despesas com Subempreitada", TnfseTipoDeducao::tdSubEmpreitada},
                    {"Despesas com Sub-empreitada", TnfseTipoDeducao::tdSubEmpreitada},
                    {"Deducao de Valor", TnfseTipoDeducao::tdValor},
                    {"Servicos de Veiculacao e Divulgacao", TnfseTipoDeducao::tdNenhum}};
    for (const auto& d : deducoes) {
        const Lido r = leTexto(QStringLiteral("<Notas><Nota><NumeroNFe>1</NumeroNFe><Deducoes><Deducao><TipoDeducao>%1</TipoDeducao>"
                                              "</Deducao></Deducoes></Nota></Notas>")
                                   .arg(QLatin1String(d.texto)),
                               P::proIssDSF);
        ASSERT_EQ(r.n.Servico.Deducao.Count(), 1) << d.texto;
        EXPECT_EQ(r.n.Servico.Deducao.Items(0).TipoDeducao, d.tipo) << d.texto;
    }
    // A TOM code no table holds, or one that is not a number, is "not found".
    const Lido tom = leTexto(QStringLiteral("<RPS><CidadeTomador>abc</CidadeTomador></RPS>"), P::proSiat);
    // An unknown town does not fail the reading, unlike an amount that isn't a number. The code
    // becomes -1, which callers have to tell apart from a real town code.
    EXPECT_TRUE(tom.l.ok);
    EXPECT_EQ(tom.n.Tomador.Endereco.CodigoMunicipio, "-1");
}

TEST(NFSeLegadoLeituraPropria, SmarapdRpsAndNFSeTakeTheSameRate)
{
    // Two services with comma decimals: 3 times 100,00 and 2 times 50,00 give 400.00, and 2,5 per
    // cent of that is 10.00. Their withholding flags differ on purpose, to show which one counts.
    const Lido rps = leTexto(QStringLiteral(
                                 "<tbnfd><nfd><numerort>5</numerort><tbservico>"
                                 "<servico><quantidade>3</quantidade><valorunitario>100,00</valorunitario><aliquota>2,5</aliquota>"
                                 "<impostoretido>true</impostoretido></servico>"
                                 "<servico><quantidade>2</quantidade><valorunitario>50,00</valorunitario><aliquota>2,5</aliquota>"
                                 "<impostoretido>false</impostoretido></servico></tbservico>"
                                 "<tbfatura><fatura><numfatura>1</numfatura><vencimentofatura>10/04/2024</vencimentofatura></fatura>"
                                 "<fatura><numfatura>2</numfatura><vencimentofatura>10/05/2024</vencimentofatura></fatura></tbfatura>"
                                 "</nfd></tbnfd>"),
                             P::proSMARAPD);
    // The town's note for the same amounts has another form: points as decimals, one rate for the
    // whole note, and line totals of 300.00 and 100.00. It must lead to the same 400.00 and 10.00.
    const Lido nota = leTexto(QStringLiteral(
                                  "<nfdok><NumeroNota>33</NumeroNota><DataEmissao>2024-03-15T09:00:00</DataEmissao>"
                                  "<SituacaoNf>Cancelada</SituacaoNf><Aliquota>2.5</Aliquota>"
                                  "<TimbreContribuinteLinha2>Rua A, 100 - Centro</TimbreContribuinteLinha2>"
                                  "<TimbreContribuinteLinha3>CEP 00000 - Cidade X - SP</TimbreContribuinteLinha3>"
                                  "<ITENS><Servico>x</Servico><ValorTotal>300.00</ValorTotal></ITENS>"
                                  "<ITENS><Servico>y</Servico><ValorTotal>100.00</ValorTotal></ITENS></nfdok>"),
                              P::proSMARAPD);
    ASSERT_TRUE(rps.l.ok) << rps.l.erro.toStdString();
    ASSERT_TRUE(nota.l.ok) << nota.l.erro.toStdString();
    EXPECT_EQ(rps.n.Servico.Valores.ValorServicos, M(u"400.00"));
    EXPECT_EQ(nota.n.Servico.Valores.ValorServicos, M(u"400.00"));
    EXPECT_EQ(rps.n.Servico.Valores.ValorIss, M(u"10.00")) << "the RPS's rate is its items'";
    EXPECT_EQ(nota.n.Servico.Valores.ValorIss, M(u"10.00"));
    // The first service is marked as withheld and the second is not. The flag is set again for
    // each service, so the order of the services matters to the result.
    EXPECT_EQ(rps.n.Servico.Valores.IssRetido, ST::stNormal) << "the last service decides";
    ASSERT_EQ(rps.n.CondicaoPagamento.Parcelas.Count(), 2);
    // The due date is read as day, month and year: 10/05/2024 is 10 May and not 5 October.
    EXPECT_EQ(rps.n.CondicaoPagamento.Parcelas.Items(1).DataVencimento, dia(2024, 5, 10));
    EXPECT_EQ(nota.n.Status, TnfseStatusRPS::srCancelado);
    // The document has no separate cancellation time, so the issue date and time are used for it.
    EXPECT_EQ(nota.n.NfseCancelamento.DataHora, dia(2024, 3, 15, 9));
    // The provider's address arrives as two printed lines. The first is cut at the comma and the
    // dash into street, number and district, and the second at its dashes into postal code, town
    // and state, so the result depends on those separators.
    EXPECT_EQ(nota.n.PrestadorServico.Endereco.Endereco, "Rua A");
    EXPECT_EQ(nota.n.PrestadorServico.Endereco.Numero, "100");
    EXPECT_EQ(nota.n.PrestadorServico.Endereco.Bairro, "Centro");
    EXPECT_EQ(nota.n.PrestadorServico.Endereco.xMunicipio, "Cidade X");
    EXPECT_EQ(nota.n.PrestadorServico.Endereco.UF, "SP");
}

TEST(NFSeLegadoLeituraPropria, EquiplanoRpsAndNFSeReadTheFlagAlike)
{
    // The flag is written differently in the two documents: a number or a word such as true in the
    // RPS, and Sim or Nao in the note. Each row pairs two texts with the same meaning, and an
    // empty flag means not withheld.
    const struct {
        const char* rps;
        const char* nfs;
        ST esperado;
    } casos[] = {{"1", "Sim", ST::stRetencao}, {"2", "Nao", ST::stNormal}, {"true", "sim", ST::stRetencao},
                 {"", "", ST::stNormal}};
    for (const auto& c : casos) {
        const Lido r = leTexto(QStringLiteral("<rps><nrRps>1</nrRps><isIssRetido>%1</isIssRetido></rps>").arg(c.rps), P::proEquiplano);
        const Lido n = leTexto(QStringLiteral("<nfs><nrNfs>8</nrNfs><vlImposto>40.00</vlImposto><isIssRetido>%1</isIssRetido></nfs>").arg(c.nfs),
                               P::proEquiplano);
        EXPECT_EQ(r.n.Servico.Valores.IssRetido, c.esperado) << c.rps;
        EXPECT_EQ(n.n.Servico.Valores.IssRetido, c.esperado) << c.nfs;
        // The tax of 40.00 becomes the withheld amount only when the flag says so. The ISS itself
        // is 40.00 in either case, as the next check shows.
        EXPECT_EQ(n.n.Servico.Valores.ValorIssRetido, c.esperado == ST::stRetencao ? M(u"40.00") : Moeda()) << c.nfs;
        EXPECT_EQ(n.n.Servico.Valores.ValorIss, M(u"40.00"));
    }
    const Lido item = leTexto(QStringLiteral("<rps><listaServicos><servico><nrServicoItem>14</nrServicoItem>"
                                             "<nrServicoSubItem>456</nrServicoSubItem></servico></listaServicos></rps>"),
                              P::proEquiplano);
    // The list item and the sub-item come in separate elements and are joined with a dot. The
    // sub-item is cut to its first two digits, so 456 gives 45.
    EXPECT_EQ(item.n.Servico.ItemListaServico, "14.45");
    // The note may come under either root. The text carries the number under both element names,
    // so one literal serves both roots, and arg replaces each occurrence of the marker, in the
    // opening and the closing tag alike.
    for (const char* raiz : {"nfse", "nfs"}) {
        const Lido c = leTexto(QStringLiteral("<%1><nrNfse>3</nrNfse><nrNfs>3</nrNfs><cancelamento><dtCancelamento>2024-03-15T10:00:00"
                                              "</dtCancelamento><dsCancelamento>erro</dsCancelamento></cancelamento></%1>")
                                   .arg(QLatin1String(raiz)),
                               P::proEquiplano);
        EXPECT_EQ(c.n.Numero, "3") << raiz;
        EXPECT_EQ(c.n.Status, TnfseStatusRPS::srCancelado) << raiz;
        EXPECT_EQ(c.n.Cancelada, TnfseSimNao::snSim) << raiz << ": status and flag agree";
        EXPECT_EQ(c.n.MotivoCancelamento, "erro") << raiz;
    }
}

// A value the note cannot hold is a failed reading with its reason, never an exception.
TEST(NFSeLegadoLeituraPropria, FaultsAreAFailedReading)
{
    const struct {
        const char* nome;
        P provedor;
        QString xml;
        // A part of the message that must appear: the element that could not be read, or the word
        // for the layout when the expected root is missing. The full wording is left open.
        const char* erro;
    } casos[] = {
        {"Agili situation not a number", P::proAgili,
         QStringLiteral("<CompNfse><SituacaoNfse><Codigo>x</Codigo></SituacaoNfse></CompNfse>"), "Codigo"},
        {"Infisc without the time", P::proInfisc,
         QStringLiteral("<NFS-e><infNFSe versao=\"1.00\"><Id><dEmi>2024-03-05</dEmi></Id></infNFSe></NFS-e>"), "hEmi"},
        {"Infisc 1.1 place of taxation empty", P::proInfiscv11,
         QStringLiteral("<NFS-e><infNFSe versao=\"1.1\"><det><serv><cServ>1</cServ></serv></det></infNFSe></NFS-e>"),
         "localTributacao"},
        {"Governa amount not a number", P::proGoverna,
         QStringLiteral("<RetornoConsultaRPS><Nfse><NumNot>1</NumNot><VlrUnt>abc</VlrUnt></Nfse></RetornoConsultaRPS>"), "VlrUnt"},
        {"CONAM date in another form", P::proCONAM, QStringLiteral("<Reg20Item><DtEmi>2024-03-05</DtEmi></Reg20Item>"), "DtEmi"},
        {"SMARAPD instalment without number", P::proSMARAPD,
         QStringLiteral("<tbnfd><nfd><fatura><numfatura></numfatura></fatura></nfd></tbnfd>"), "numfatura"},
        {"AssessorPublico date", P::proAssessorPublico, QStringLiteral("<NOTA><RPS>1</RPS><DATA>2024-03-05</DATA><HORA>10:00:00</HORA></NOTA>"),
         "DATA"},
        {"Equiplano without its roots", P::proEquiplano, QStringLiteral("<Nfse><x/></Nfse>"), "leiaute"},
        {"Giap without notaFiscal", P::proGiap, QStringLiteral("<nota><x/></nota>"), "leiaute"},
        {"SigIss without DadosNota", P::proSigIss, QStringLiteral("<nota><x/></nota>"), "leiaute"},
        {"Governa RPS without Rps", P::proGoverna, QStringLiteral("<Rps><LoteRps><CodCadBic>9</CodCadBic></LoteRps></Rps>"), "leiaute"},
    };
    for (const auto& c : casos) {
        // The result is declared outside the macro so that the checks below can see it. If the
        // reading threw, it would still hold its default failure, so the no-throw check is the one
        // that tells an exception from a reported fault.
        Lido r;
        EXPECT_NO_THROW(r = leTexto(c.xml, c.provedor)) << c.nome;
        EXPECT_FALSE(r.l.ok) << c.nome;
        EXPECT_TRUE(r.l.erro.contains(QLatin1String(c.erro))) << c.nome << ": " << r.l.erro.toStdString();
    }
}

TEST(NFSeLegadoLeituraPropria, InfiscNotes)
{
    // The second det has no serv and stands between two that do, so the count shows that it is
    // skipped without stopping the loop. The identifiers carry letters and a dash, and the
    // cancellation mark is in lower case.
    const QString v10 = QStringLiteral(
        "<NFS-e><infNFSe versao=\"1.00\"><Id><cNFS-e>AB-12</cNFS-e><nNFS-e>44</nNFS-e><dEmi>2017-03-05</dEmi><hEmi>14:30</hEmi>"
        "<anulada>s</anulada></Id><TomS><ender><cMun>4314902</cMun></ender></TomS>"
        "<det><serv><cServ>1</cServ><xServ>a</xServ></serv></det><det><x/></det><det><serv><cServ>2</cServ></serv></det>"
        "<total><vServ>10.00</vServ><ISS><vSTISS>1.50</vSTISS></ISS></total></infNFSe></NFS-e>");
    const Lido a = leTexto(v10, P::proInfisc);
    ASSERT_TRUE(a.l.ok) << a.l.erro.toStdString();
    EXPECT_EQ(a.n.DataEmissao, dia(2017, 3, 5, 14, 30));
    EXPECT_EQ(a.n.Competencia, "2017-03-05");
    EXPECT_EQ(a.n.Status, TnfseStatusRPS::srCancelado);
    // The digits of the code AB-12 are used, not the note number 44.
    EXPECT_EQ(a.n.InfID.ID, "12");
    ASSERT_EQ(a.n.Servico.ItemServico.Count(), 2) << "a det without serv adds no item";
    // The item's text is put together from its code and its description with a dash between them.
    EXPECT_EQ(a.n.Servico.ItemServico.Items(0).Discriminacao, "1 - a");
    // The document has no withholding flag. A withheld amount of 1.50 in the totals is enough to
    // set it.
    EXPECT_EQ(a.n.Servico.Valores.IssRetido, ST::stRetencao);
    // The customer's town is the one town code in this document, so it is what the place of
    // incidence falls back on.
    EXPECT_EQ(a.n.Servico.MunicipioIncidencia, 4314902);

    const QString v11 = QStringLiteral(
        "<NFS-e><infNFSe versao=\"1.1\"><Id><dEmi>2017-03-05</dEmi><hEmi>09:00</hEmi><cancelada>S</cancelada></Id>"
        "<prest><regimeTrib>4</regimeTrib></prest>"
        "<det><serv><localTributacao>0</localTributacao></serv></det>"
        "<det><serv><localTributacao>4314902</localTributacao></serv><ISSST><vISSST>2.00</vISSST></ISSST></det>"
        "<faturas><fat><nFat>1</nFat><dVenc>2017-04-05</dVenc><vFat>5.00</vFat></fat></faturas>"
        "<infAdic><infAdic>A</infAdic></infAdic><infAdic><infAdic>B</infAdic></infAdic></infNFSe></NFS-e>");
    // The regime is set before the reading to see what the document's code 4 does to it. A record
    // in its default state could not show that an unrecognised code leaves the value alone.
    const Lido b = leTexto(v11, P::proInfiscv11, [](TNFSe& n) {
        n.RegimeEspecialTributacao = TnfseRegimeEspecialTributacao::retCooperativa;
    });
    ASSERT_TRUE(b.l.ok) << b.l.erro.toStdString();
    // The first item's place is 0, so the search goes on to the second. A zero is a valid number
    // here, while the empty element among the faulty documents above fails the reading.
    EXPECT_EQ(b.n.Servico.MunicipioIncidencia, 4314902) << "the first item whose place is not zero";
    EXPECT_EQ(b.n.RegimeEspecialTributacao, TnfseRegimeEspecialTributacao::retCooperativa) << "regime 4: unchanged";
    EXPECT_EQ(b.n.Cancelada, TnfseSimNao::snSim);
    ASSERT_EQ(b.n.Servico.ItemServico.Count(), 2);
    EXPECT_EQ(b.n.Servico.ItemServico.Items(1).ValorISSST, M(u"2.00"));
    ASSERT_EQ(b.n.CondicaoPagamento.Parcelas.Count(), 1);
    EXPECT_EQ(b.n.CondicaoPagamento.Parcelas.Items(0).DataVencimento, dia(2017, 4, 5));
    // The text comes from two repeated groups and is joined in document order with nothing between
    // the parts.
    EXPECT_EQ(b.n.OutrasInformacoes, "AB");

    // The 1.1 layout accepts a root without its inner groups and returns a nearly empty record as
    // a success. Callers can't take a successful reading as proof that a note was present.
    const Lido c = leTexto(QStringLiteral("<NFS-e><x/></NFS-e>"), P::proInfiscv11);
    EXPECT_TRUE(c.l.ok) << "a 1.1 reading of a document with no groups";
    EXPECT_FALSE(leTexto(QStringLiteral("<NFe><x/></NFe>"), P::proInfisc).l.ok) << "no Infisc marker";
}

TEST(NFSeLegadoLeituraPropria, ElNotes)
{
    // The short list form has no idNota, so the RPS identifier R1 serves as the verification code.
    // The situation letter A leaves the note not cancelled.
    const Lido curta = leTexto(QStringLiteral("<notasFiscais><numero>5</numero><idRps>R1</idRps><situacao>A</situacao>"
                                              "<dataProcessamento>2024-03-05T10:00:00</dataProcessamento></notasFiscais>"),
                               P::proEL);
    EXPECT_TRUE(curta.l.ok);
    EXPECT_EQ(curta.n.Numero, "5");
    EXPECT_EQ(curta.n.CodigoVerificacao, "R1");
    EXPECT_EQ(curta.n.Cancelada, TnfseSimNao::snNao);
    const Lido cancelada = leTexto(QStringLiteral("<nfeRpsNotaFiscal><idNota>N9</idNota><idRps>R1</idRps><situacao>C</situacao>"
                                                  "<Nfse><x/></Nfse></nfeRpsNotaFiscal>"),
                                   P::proEL);
    // With both identifiers present the note's own, N9, goes before the RPS's. The nested Nfse
    // element in this text must not make the reader take the document for a full note.
    EXPECT_EQ(cancelada.n.CodigoVerificacao, "N9");
    EXPECT_EQ(cancelada.n.Cancelada, TnfseSimNao::snSim);
    EXPECT_EQ(cancelada.n.Status, TnfseStatusRPS::srCancelado);

    // The services are nested in an element of the same name, and the base of 1 does not fit the
    // other amounts, so the test shows both that the inner list is walked and that the base is not
    // simply copied.
    const Lido cheia = leTexto(QStringLiteral(
                                   "<Nfse><Id>CH1</Id><IdentificacaoNfse><Numero>12</Numero></IdentificacaoNfse>"
                                   "<Servicos><Servicos><CodigoServico116>1401</CodigoServico116><Descricao>a</Descricao>"
                                   "<ValorServico>10.01</ValorServico><Quantidade>3</Quantidade></Servicos>"
                                   "<Servicos><CodigoServico116>1402</CodigoServico116><Descricao>b</Descricao>"
                                   "<ValorServico>0.333</ValorServico><Quantidade>3</Quantidade></Servicos></Servicos>"
                                   "<Valores><ValorServicos>100.00</ValorServicos><ValorDeducoes>30.00</ValorDeducoes>"
                                   "<BaseCalculo>1</BaseCalculo></Valores></Nfse>"),
                               P::proEL);
    ASSERT_TRUE(cheia.l.ok) << cheia.l.erro.toStdString();
    EXPECT_EQ(cheia.n.ChaveNFSe, "CH1");
    EXPECT_EQ(cheia.n.Link, "CH1");
    EXPECT_EQ(cheia.n.InfID.ID, "12");
    ASSERT_EQ(cheia.n.Servico.ItemServico.Count(), 2) << "every service of the note";
    EXPECT_EQ(cheia.n.Servico.ItemServico.Items(0).ValorTotal, M(u"30.03"));
    // Three times 0.333 is 0.999, which is rounded to 1.00, so line totals in this reader are kept
    // to cents.
    EXPECT_EQ(cheia.n.Servico.ItemServico.Items(1).ValorTotal, M(u"1.00"));
    // Each service overwrites the code and the description of the note, so the last one, 1402 with
    // the text b, is what remains.
    EXPECT_EQ(cheia.n.Servico.ItemListaServico, "1402");
    EXPECT_EQ(cheia.n.Servico.Discriminacao, "b");
    // The base is worked out as 100.00 less 30.00 of deductions, and the 1 in the document is
    // ignored.
    EXPECT_EQ(cheia.n.Servico.Valores.BaseCalculo, M(u"70.00"));
}

TEST(NFSeLegadoLeituraPropria, TownNotesOfTheSmallLayouts)
{
    {
        const Lido r = leTexto(QStringLiteral(
                                   "<nfse><nf><numero>15</numero><numero_nfse>99</numero_nfse><situacao>C</situacao>"
                                   "<valor_total>150,00</valor_total></nf><tomador><tipo>F</tipo><cpfcnpj>1234567890</cpfcnpj></tomador>"
                                   "<itens><lista><valor_tributavel>100,00</valor_tributavel><aliquota_item_lista_servico>2"
                                   "</aliquota_item_lista_servico><valor_issrf>1,00</valor_issrf><situacao_tributaria>0</situacao_tributaria>"
                                   "<codigo_item_lista_servico>701</codigo_item_lista_servico></lista>"
                                   "<lista><valor_tributavel>50,00</valor_tributavel><aliquota_item_lista_servico>5"
                                   "</aliquota_item_lista_servico><situacao_tributaria>1</situacao_tributaria></lista></itens></nfse>"),
                               P::proIPM);
        EXPECT_TRUE(r.l.ok);
        EXPECT_EQ(r.n.Numero, "15") << "numero wins over numero_nfse";
        EXPECT_EQ(r.n.Cancelada, TnfseSimNao::snSim);
        // The customer is of type F, so the ten digits are padded on the left to the eleven of a
        // CPF. This restores a leading zero that was lost on the way.
        EXPECT_EQ(r.n.Tomador.IdentificacaoTomador.CpfCnpj, "01234567890");
        ASSERT_EQ(r.n.Servico.ItemServico.Count(), 2);
        // The code 701 is likewise padded to four digits, here without a dot.
        EXPECT_EQ(r.n.Servico.ItemServico.Items(0).ItemListaServico, "0701");
        EXPECT_EQ(r.n.Servico.ItemServico.Items(1).ValorIss, M(u"2.50"));
        // The ISS is worked out for each item and added up: 2 per cent of 100.00 is 2.00 and 5 per
        // cent of 50.00 is 2.50. The base is the sum of the two taxable values.
        EXPECT_EQ(r.n.Servico.Valores.ValorIss, M(u"4.50"));
        EXPECT_EQ(r.n.Servico.Valores.BaseCalculo, M(u"150.00"));
        EXPECT_EQ(r.n.Servico.Valores.ValorIssRetido, M(u"1.00"));
        // The withheld 1.00 is known only once the items have been read, so it is not in the net
        // value. Moving the calculation after the items would turn this into 149.00.
        EXPECT_EQ(r.n.Servico.Valores.ValorLiquidoNfse, M(u"150.00")) << "computed before the items";
        EXPECT_EQ(r.n.Servico.Valores.IssRetido, ST::stRetencao) << "the last item decides";
    }
    {
        const Lido r = leTexto(QStringLiteral(
                                   "<DadosNota><id_sis_legado></id_sis_legado><nota>7</nota><StatusNFe>cancelada</StatusNFe>"
                                   "<valor>500.00</valor><ISSRetido>12.34</ISSRetido><OpcaoSimples>NAO</OpcaoSimples>"
                                   "<LinkImpressao>http://x/7</LinkImpressao></DadosNota>"),
                               P::proSigIss);
        EXPECT_TRUE(r.l.ok);
        // An empty number is read as zero here and does not fail the reading.
        EXPECT_EQ(r.n.id_sis_legado, 0);
        // The document says cancelada in lower case and the comparison is exact, so the note
        // counts as not cancelled.
        EXPECT_EQ(r.n.Cancelada, TnfseSimNao::snNao) << "only the exact word";
        EXPECT_EQ(r.n.ValoresNfse.ValorLiquidoNfse, M(u"500.00"));
        EXPECT_EQ(r.n.ValoresNfse.BaseCalculo, M(u"500.00"));
        EXPECT_EQ(r.n.Servico.Valores.BaseCalculo, M(u"500.00"));
        EXPECT_EQ(r.n.Servico.Valores.ValorIssRetido, M(u"12.34"));
        // The withheld ISS comes off the service's net, 500.00 less 12.34, while the net in the
        // note's own values stays at 500.00.
        EXPECT_EQ(r.n.Servico.Valores.ValorLiquidoNfse, M(u"487.66"));
        EXPECT_EQ(r.n.OptanteSimplesNacional, TnfseSimNao::snNao);
        EXPECT_EQ(r.n.Link, "http://x/7");
    }
    {
        const Lido r = leTexto(QStringLiteral(
                                   "<Reg20><Reg20Item><DtEmiNf>05/03/2017</DtEmiNf><NumRps>12-A</NumRps><SerRps>B</SerRps>"
                                   "<VlNFS>100,00</VlNFS><VlIss>5,00</VlIss><VlIssRet>1,50</VlIssRet><DtAdeSN>/  /</DtAdeSN>"
                                   "<Reg30><Reg30Item><TributoSigla>pis</TributoSigla><TributoValor>9</TributoValor></Reg30Item>"
                                   "<Reg30Item><TributoSigla>COFINS</TributoSigla><TributoValor>3,00</TributoValor></Reg30Item>"
                                   "</Reg30></Reg20Item></Reg20>"),
                               P::proCONAM);
        ASSERT_TRUE(r.l.ok) << r.l.erro.toStdString();
        EXPECT_EQ(r.n.DataEmissao, dia(2017, 3, 5));
        EXPECT_EQ(r.n.Competencia, "03/2017");
        // The digits of 12-A are followed by the separate series B, so the letter inside the
        // number is dropped.
        EXPECT_EQ(r.n.InfID.ID, "12B");
        // A date made only of slashes and blanks is how this layout sends an empty one. It gives
        // zero, whereas a filled date in another form fails the reading.
        EXPECT_EQ(r.n.DataOptanteSimplesNacional, 0.0);
        EXPECT_EQ(r.n.Servico.Valores.IssRetido, ST::stRetencao);
        EXPECT_EQ(r.n.Servico.Valores.ValorIssRetido, M(u"1.50"));
        // The document gives an ISS of 5,00, but with a withheld amount present the ISS field
        // stays at zero and only the 1,50 is kept, as withheld.
        EXPECT_EQ(r.n.Servico.Valores.ValorIss, Moeda());
        // The net takes off the withheld ISS alone: 100.00 less 1.50. The COFINS of 3.00, which
        // comes from a separate list, is read but not subtracted.
        EXPECT_EQ(r.n.Servico.Valores.ValorLiquidoNfse, M(u"98.50"));
        EXPECT_EQ(r.n.ValoresNfse.ValorLiquidoNfse, M(u"98.50"));
        EXPECT_EQ(r.n.Servico.Valores.ValorPis, Moeda()) << "the tax name's case counts";
        EXPECT_EQ(r.n.Servico.Valores.ValorCofins, M(u"3.00"));
    }
    {
        const Lido r = leTexto(QStringLiteral(
                                   "<RetornoConsultaRPS><NumNot>1</NumNot><Nfse><NumNot>2</NumNot><VlrUnt>1.234,50</VlrUnt>"
                                   "<DtemiNfse>2024-03-05</DtemiNfse><ItemNfse><QdeSvc>2,00</QdeSvc><VlrUnt>10,00</VlrUnt></ItemNfse>"
                                   "<ItemNfse><QdeSvc>1</QdeSvc><VlrUnt>5.00</VlrUnt></ItemNfse></Nfse></RetornoConsultaRPS>"),
                               P::proGoverna);
        ASSERT_TRUE(r.l.ok) << r.l.erro.toStdString();
        // The number inside the note goes before the one at the head of the reply, which is 1.
        EXPECT_EQ(r.n.Numero, "2");
        // With a comma present the point separates thousands, so 1.234,50 is 1234.50. The second
        // item's 5.00 has no comma, and there the point is the decimal mark.
        EXPECT_EQ(r.n.Servico.Valores.ValorServicos, M(u"1234.50")) << "the town's comma on every workstation";
        // The net comes from the items, 2 times 10.00 plus 1 times 5.00, and not from the note's
        // own amount of 1234.50.
        EXPECT_EQ(r.n.Servico.Valores.ValorLiquidoNfse, M(u"25.00"));
        EXPECT_EQ(r.n.DataEmissao, dia(2024, 3, 5));
        EXPECT_NE(r.n.dhRecebimento, 0.0);
    }
    {
        const Lido r = leTexto(QStringLiteral(
                                   "<notaFiscal><dadosPrestador><dataEmissao>05/03/2017</dataEmissao><numeroNota>N-8</numeroNota>"
                                   "</dadosPrestador><dadosTomador><documento>1</documento></dadosTomador><detalheServico>"
                                   "<issRetido>5.00</issRetido><item><aliquota>2.5</aliquota><valor>200.00</valor></item>"
                                   "<item><valor>900.00</valor></item></detalheServico></notaFiscal>"),
                               P::proGiap);
        ASSERT_TRUE(r.l.ok) << r.l.erro.toStdString();
        EXPECT_EQ(r.n.DataEmissaoRps, dia(2017, 3, 5));
        EXPECT_EQ(r.n.InfID.ID, "8");
        // The second item, of 900.00, must not enter the total. The ISS follows from the first
        // item alone: 2.5 per cent of 200.00 is 5.00.
        EXPECT_EQ(r.n.Servico.Valores.ValorServicos, M(u"200.00")) << "the first item only";
        EXPECT_EQ(r.n.Servico.Valores.ValorIss, M(u"5.00"));
        EXPECT_EQ(r.n.Servico.Valores.ValorLiquidoNfse, M(u"195.00"));
        // The withheld 5.00 lowers the base as well as the net value, unlike in the layouts above
        // that keep the base at the full amount.
        EXPECT_EQ(r.n.Servico.Valores.BaseCalculo, M(u"195.00"));
        EXPECT_EQ(r.n.Servico.Valores.IssRetido, ST::stRetencao);
        EXPECT_EQ(r.n.Tomador.Endereco.CodigoMunicipio, "0");
    }
    {
        const Lido r = leTexto(QStringLiteral(
                                   "<NOTA><RPS>31</RPS><MESCOMP>03</MESCOMP><ANOCOMP>2024</ANOCOMP><DATA>05/03/2024</DATA>"
                                   "<HORA>10:20:30</HORA><RETIDO>S</RETIDO><ICMS>1.00</ICMS><IOF>2.00</IOF><IPI>3.00</IPI>"
                                   "<RETENCAO>4.00</RETENCAO><PRESTSUPERSIMP>s</PRESTSUPERSIMP><PRESTPREFIXODESC>Rua</PRESTPREFIXODESC>"
                                   "<PRESTLOGDESC>das Flores</PRESTLOGDESC><PRESTNUMERO>10</PRESTNUMERO><VALORTOTALSERVICOS>50.00"
                                   "</VALORTOTALSERVICOS><SERVICOS><SERVICO><QUANTIDADE>3</QUANTIDADE><VALOR>12.50</VALOR></SERVICO>"
                                   "</SERVICOS></NOTA>"),
                               P::proAssessorPublico);
        ASSERT_TRUE(r.l.ok) << r.l.erro.toStdString();
        // The period is put together from its own month and year elements and not from the issue
        // date.
        EXPECT_EQ(r.n.Competencia, "03/2024");
        // The date and the time come in separate elements and are combined, with the seconds kept.
        EXPECT_EQ(r.n.DataEmissao, dia(2024, 3, 5, 10, 20, 30));
        // The note has no verification code, so the RPS number takes its place.
        EXPECT_EQ(r.n.CodigoVerificacao, "31");
        EXPECT_EQ(r.n.Servico.Valores.IssRetido, ST::stNormal) << "S keeps the record's value";
        // Three taxes with no field of their own here are added together: 1.00 of ICMS, 2.00 of
        // IOF and 3.00 of IPI. The general withholding of 4.00 goes to a field whose name differs
        // only in its first letter, so the two are easy to mix up.
        EXPECT_EQ(r.n.Servico.Valores.OutrasRetencoes, M(u"6.00"));
        EXPECT_EQ(r.n.Servico.Valores.valorOutrasRetencoes, M(u"4.00"));
        // The document has a lower-case s, which is not taken as a yes in this layout.
        EXPECT_EQ(r.n.OptanteSimplesNacional, TnfseSimNao::snNao);
        // The prefix, the street name and the number are joined into the one address text, with
        // the comma before the number.
        EXPECT_EQ(r.n.PrestadorServico.Endereco.Endereco, "Rua das Flores, 10");
        ASSERT_EQ(r.n.Servico.ItemServico.Count(), 1);
        // The line total is worked out as 3 times 12.50. It does not feed the net value below,
        // which follows the declared total of 50.00 with no withholding taken off.
        EXPECT_EQ(r.n.Servico.ItemServico.Items(0).ValorTotal, M(u"37.50"));
        EXPECT_EQ(r.n.Servico.Valores.ValorLiquidoNfse, M(u"50.00"));
    }
}

} // namespace
} // namespace kiv::fiscal::nfselegado
