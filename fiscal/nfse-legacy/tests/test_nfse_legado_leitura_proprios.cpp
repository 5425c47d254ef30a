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

Moeda M(const char16_t* s) { return Moeda::parse(s); }

struct Leitura {
    bool ok = false;
    QString erro;
};

Leitura le(TNFSe& n, const QString& xml, P provedor)
{
    TNFSeR r(n);
    r.Leitor.setArquivo(xml);
    r.Provedor = provedor;
    Leitura l;
    l.ok = r.LerXml();
    l.erro = r.Erro();
    return l;
}

// A note as the writers send it: plain digits, one service item, access data that never travel.
TNFSe nota()
{
    TNFSe n = teste::notaAbrasf();
    n.IdentificacaoRps.Numero = "57";
    n.IdentificacaoRps.Serie = "A";
    n.DataEmissao = dia(2024, 3, 5);
    n.DataEmissaoRps = dia(2024, 3, 5);
    n.Servico.Valores.ValorPis = M(u"1.10");
    n.Servico.Valores.IssRetido = ST::stNormal;
    n.Servico.Valores.ValorLiquidoNfse = M(u"99.40");
    n.Tomador.IdentificacaoTomador.CpfCnpj = "12345678909";
    n.Tomador.Endereco.CEP = "01001000";
    n.Tomador.RazaoSocial = "Maria D'Avila & Filhos <ME>";
    n.PrestadorServico.Endereco.CodigoMunicipio = "3550308";
    n.PrestadorServico.Endereco.UF = "SP";
    auto& i = n.Servico.ItemServico.New();
    i.Descricao = "Revisao geral";
    i.Discriminacao = i.Descricao;
    i.CodLCServ = "1401";
    i.Quantidade = Moeda(2);
    i.ValorUnitario = M(u"50.25");
    i.ValorTotal = M(u"100.50");
    i.ValorServicos = M(u"100.50");
    i.Aliquota = 5;
    return n;
}

struct IdaVolta {
    const char* nome;
    P provedor;
    std::function<void(const TNFSe& ida, const TNFSe& volta)> confere;
};

void comum(const TNFSe& a, const TNFSe& b, const char* caso)
{
    EXPECT_EQ(b.Tomador.RazaoSocial, a.Tomador.RazaoSocial) << caso << ": escaped characters come back as one value";
}

TEST(NFSeLegadoLeituraPropria, WriterToReaderGivesTheSameRecord)
{
    const std::vector<IdaVolta> casos = {
        {"Agili 1.00", P::proAgili,
         [](const TNFSe& a, const TNFSe& b) {
             EXPECT_EQ(b.IdentificacaoRps.Numero, "57");
             EXPECT_EQ(b.IdentificacaoRps.Serie, "A");
             EXPECT_EQ(b.IdentificacaoRps.Tipo, TnfseTipoRPS::trRPS);
             EXPECT_EQ(b.InfID.ID, "57A");
             EXPECT_EQ(b.DataEmissaoRps, a.DataEmissaoRps);
             EXPECT_EQ(b.Servico.Valores.ValorServicos, a.Servico.Valores.ValorServicos);
             EXPECT_EQ(b.Servico.Valores.ValorIss, a.Servico.Valores.ValorIss);
             EXPECT_EQ(b.Servico.Valores.ValorPis, a.Servico.Valores.ValorPis);
             EXPECT_EQ(b.Servico.Valores.BaseCalculo, a.Servico.Valores.BaseCalculo);
             EXPECT_EQ(b.Servico.Valores.ValorLiquidoNfse, a.Servico.Valores.ValorLiquidoNfse);
             EXPECT_DOUBLE_EQ(b.Servico.Valores.Aliquota, 5);
             EXPECT_EQ(b.Servico.Valores.IssRetido, ST::stNormal);
             EXPECT_EQ(b.Servico.Valores.ValorIssRetido, Moeda());
             ASSERT_EQ(b.Servico.ItemServico.Count(), 1);
             EXPECT_EQ(b.Servico.ItemServico.Items(0).CodLCServ, "14.01");
             EXPECT_EQ(b.Servico.ItemServico.Items(0).Quantidade, Moeda(2));
             EXPECT_EQ(b.Servico.ItemListaServico, "14.01");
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
             EXPECT_EQ(b.Servico.CodigoTributacaoMunicipio, a.Servico.CodigoCnae);
             EXPECT_EQ(b.Tomador.Endereco.CodigoMunicipio, "3550308");
             EXPECT_EQ(b.Tomador.IdentificacaoTomador.CpfCnpj, "12345678909");
         }},
        {"ISSDSF", P::proIssDSF,
         [](const TNFSe& a, const TNFSe& b) {
             EXPECT_EQ(b.IdentificacaoRps.Numero, "57");
             EXPECT_EQ(b.InfID.ID, "57");
             EXPECT_EQ(b.Status, TnfseStatusRPS::srNormal) << "read from the writer's SituacaoRPS";
             EXPECT_EQ(b.DataEmissaoRps, a.DataEmissaoRps);
             EXPECT_EQ(b.Tomador.Endereco.CodigoMunicipio, "3550308") << "TOM 7107 back to IBGE";
             EXPECT_EQ(b.Servico.CodigoMunicipio, "3550308");
             EXPECT_DOUBLE_EQ(b.Servico.Valores.Aliquota, 5);
             EXPECT_EQ(b.Servico.Valores.ValorServicos, M(u"100.50")) << "the sum of the items";
             EXPECT_EQ(b.Servico.Valores.ValorIss, M(u"5.025")) << "from the rate: the RPS carries no ISS";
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
             EXPECT_EQ(b.Servico.Valores.ValorServicos, M(u"100.50")) << "unit value times quantity";
             EXPECT_EQ(b.Servico.Valores.ValorIss, M(u"5.025")) << "at the item's rate";
             EXPECT_EQ(b.Servico.Valores.ValorPis, a.Servico.Valores.ValorPis) << "a comma decimal";
             ASSERT_EQ(b.Servico.ItemServico.Count(), 1);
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
             EXPECT_EQ(b.InfID.ID, "00000000000057A");
             EXPECT_EQ(b.PrestadorServico.IdentificacaoPrestador.Cnpj, "12345678000195");
             EXPECT_EQ(b.Tomador.IdentificacaoTomador.CpfCnpj, "12345678909");
             EXPECT_EQ(b.Tomador.Endereco.Endereco, "Rua A");
             EXPECT_EQ(b.Tomador.Endereco.CodigoMunicipio, "3550308");
             EXPECT_EQ(b.Servico.Valores.ValorServicos, a.Servico.Valores.ValorServicos);
             EXPECT_EQ(b.Servico.Valores.ValorIss, a.Servico.Valores.ValorIss);
             EXPECT_EQ(b.Servico.Valores.ValorLiquidoNfse, a.Servico.Valores.ValorLiquidoNfse);
             EXPECT_EQ(b.Servico.Valores.BaseCalculo, M(u"100.50"));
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
             EXPECT_TRUE(b.Prestador.ChaveAcesso.isEmpty());
             EXPECT_NE(b.dhRecebimento, 0.0);
             // The RPS reader reads only the batch's keys; the rest of the RPS is the town's to return.
         }},
    };
    for (const IdaVolta& c : casos) {
        TNFSe a = nota();
        const teste::Escrita e = teste::escreve(a, c.provedor, [&](TNFSeWClass& w) {
            w.VersaoNFSe = pnfsConversao::ProvedorToVersaoNFSe(c.provedor);
            w.Identificador = "Id";
        });
        ASSERT_FALSE(e.xml.isEmpty()) << c.nome;
        TNFSe b;
        const Leitura l = le(b, e.xml, c.provedor);
        EXPECT_TRUE(l.ok) << c.nome << ": " << l.erro.toStdString() << "\n" << e.xml.toStdString();
        SCOPED_TRACE(c.nome);
        if (c.provedor != P::proGoverna)
            comum(a, b, c.nome);
        c.confere(a, b);
    }
}

// The layouts that send the note itself read it back with their NFS-e reader.
TEST(NFSeLegadoLeituraPropria, NoteWrittenAndReadByTheNFSeReader)
{
    const std::vector<IdaVolta> casos = {
        {"Infisc 1.00", P::proInfisc,
         [](const TNFSe& a, const TNFSe& b) {
             EXPECT_EQ(b.DataEmissao, dia(2024, 3, 5)) << "dEmi with hEmi";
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
             EXPECT_EQ(b.Servico.Valores.ValorIss, M(u"5.025"));
             EXPECT_EQ(b.Servico.Valores.ValorPis, a.Servico.Valores.ValorPis);
             EXPECT_EQ(b.Servico.ItemListaServico, "0101");
             EXPECT_EQ(b.Tomador.IdentificacaoTomador.CpfCnpj, "12345678909");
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
             EXPECT_EQ(b.Servico.ItemServico.Items(0).ValorIss, M(u"5.025"));
             EXPECT_EQ(b.Servico.Valores.BaseCalculo, M(u"100.50"));
         }},
    };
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

} // namespace
} // namespace kiv::fiscal::nfselegado
