// Two flat own layouts: the Assessor Publico NOTA record and the Lencois Nota document.
#include "fiscal/nfse-legacy/pnfsNFSeW.h"
#include "fiscal/nfse-legacy/tests/XmlTeste.h"

#include <gtest/gtest.h>

using namespace kiv::fiscal;
using namespace kiv::fiscal::nfselegado;
using P = TnfseProvedor;

namespace {

using teste::dia;
using teste::Escrita;

// The item is worth 2 times 50, or 100.00, while the note is worth 100.50, so a total built from
// the items instead of the note's own values would show. The incidence town equals the customer's,
// 3550308, until a case changes it.
TNFSe nota()
{
    TNFSe n = teste::notaAbrasf();
    n.NumeroLote = "7";
    n.Situacao = "1";
    n.Servico.MunicipioIncidencia = 3550308;
    n.Servico.Descricao = "Servicos gerais";
    n.Tomador.Endereco.Bairro = "Centro";
    auto& i = n.Servico.ItemServico.New();
    i.Descricao = "Revisao";
    i.ValorUnitario = Moeda(50);
    i.Quantidade = Moeda(2);
    return n;
}

TEST(NFSeLegadoAssessorPublico, RecordWithRealTextsPasses)
{
    TNFSe n = nota();
    // PIS gets a value and COFINS stays at 0.00: the record adds RETPIS with S after the first and
    // no RETCOFINS after the second, which is checked below the loop.
    n.Servico.Valores.ValorPis = Moeda::parse(u"0.65");
    const Escrita e = teste::escreve(n, P::proAssessorPublico);
    EXPECT_TRUE(e.ok) << e.alertas.join('\n').toStdString();
    for (const char* s : {"<NOTA><LOTE>7</LOTE><SEQUENCIA>A-12</SEQUENCIA><DATAEMISSAO>05/03/2024</DATAEMISSAO>"
                          "<HORAEMISSAO>14:30:15</HORAEMISSAO><LOCAL>D</LOCAL><SITUACAO>1</SITUACAO><RETIDO>N</RETIDO>",
                          "<NOMERAZAO>Maria D&#39;Avila</NOMERAZAO><NOMEFANTASIA>Maria D&#39;Avila</NOMEFANTASIA>",
                          "<PREFIXO>RUA</PREFIXO>", "<DENTROPAIS>S</DENTROPAIS><PIS>0.65</PIS><RETPIS>S</RETPIS>"
                          "<COFINS>0.00</COFINS><INSS>",
                          "<SERVICOS><SERVICO><DESCRICAO>Revisao</DESCRICAO><VALORUNIT>50.00</VALORUNIT>"
                          "<QUANTIDADE>2.0000</QUANTIDADE><DESCONTO>0.00</DESCONTO></SERVICO></SERVICOS></NOTA>"})
        EXPECT_TRUE(e.xml.contains(QLatin1String(s))) << s << "\n" << e.xml.toStdString();
    EXPECT_FALSE(e.xml.contains("RETCOFINS"));

    TNFSe fora = nota();
    // Another incidence town turns LOCAL from D to F, and the state and town of the service then
    // follow it. With the incidence that nota() sets, neither of these two elements is written.
    fora.Servico.MunicipioIncidencia = 3509502;
    fora.Servico.UFPrestacao = "SP";
    // With no items the list element is still written, as an open and close pair rather than left
    // out.
    fora.Servico.ItemServico.Clear();
    const Escrita f = teste::escreve(fora, P::proAssessorPublico);
    EXPECT_TRUE(f.xml.contains("<LOCAL>F</LOCAL><UFFORA>SP</UFFORA><MUNICIPIOFORA>3509502</MUNICIPIOFORA>"));
    EXPECT_TRUE(f.xml.contains("<SERVICOS></SERVICOS>"));
}

TEST(NFSeLegadoLencois, DocumentAndItsForms)
{
    TNFSe n = nota();
    n.Prestador.InscricaoMunicipal = "998";
    // The namespace expected below is the URL and the schema file name joined by a slash, so both
    // are set before writing.
    const Escrita e = teste::escreve(n, P::proLencois, [](TNFSeWClass& c) {
        c.URL = "http://lencois.exemplo/nfse";
        c.ServicoEnviar = "nota.xsd";
    });
    // The whole document is compared, so order, decimals and empty elements count: amounts take
    // two decimals and rates six, as in 5.000000.
    const QString esperado = QStringLiteral(
        "<Nota xmlns=\"http://lencois.exemplo/nfse/nota.xsd\"><Versao>1.1</Versao>"
        "<InscricaoMunicipal>998</InscricaoMunicipal><PASNF><Numero>0</Numero><Data>2024-03-05</Data></PASNF>"
        "<Tomador><CPF_CNPJ>12345678909</CPF_CNPJ><Nome>Maria D&#39;Avila</Nome><Endereco><Logradouro>Rua A"
        "</Logradouro><Numero>10</Numero><Complemento/><Bairro>Centro</Bairro><Municipio>3550308</Municipio>"
        "</Endereco><Email>maria@example.com</Email><Particular>0</Particular></Tomador>"
        "<CidadeExecucao>3550308</CidadeExecucao><Descricao>Servicos gerais</Descricao><ValorTotal>100.50</ValorTotal>"
        "<ValorDeducao>0.00</ValorDeducao><Aliquota>5.000000</Aliquota><ValorPIS>0.00</ValorPIS>"
        "<ValorCOFINS>0.00</ValorCOFINS><RetencaoIRRF>0.00</RetencaoIRRF><RetencaoINSS>0.00</RetencaoINSS>"
        "<RetencaoPIS>0.00</RetencaoPIS><RetencaoCOFINS>0.00</RetencaoCOFINS><RetencaoCSLL>0.00</RetencaoCSLL>"
        "<EnviarEmail>1</EnviarEmail><TributacaoISS>0</TributacaoISS><RecolhimentoFora><Aliquota>5.000000</Aliquota>"
        "<Obrigacao>1</Obrigacao></RecolhimentoFora></Nota>");
    EXPECT_EQ(e.xml, esperado);
    EXPECT_TRUE(e.ok) << e.alertas.join('\n').toStdString();

    // These rows are written with the prefix ns1:, so the required fragments carry it. Some
    // forbidden texts are bare names such as CPF_CNPJ, which match with or without a prefix. Under
    // Simples Nacional the PIS value goes but its retention stays, and an incidence of 0 drops
    // RecolhimentoFora.
    const teste::Caso casos[] = {
        {"prefixed", {}, {"<ns1:Nota xmlns:ns1=", "<ns1:Versao>"}, {}},
        {"no customer", [](TNFSe& n) { n.Tomador = TDadosTomador(); }, {"<ns1:Tomador/>"}, {"CPF_CNPJ"}},
        {"abroad", [](TNFSe& n) { n.Tomador.Endereco.UF = "EX"; }, {}, {"CPF_CNPJ"}},
        {"Simples Nacional", [](TNFSe& n) { n.OptanteSimplesNacional = TnfseSimNao::snSim; },
         {"<ns1:RetencaoPIS>"}, {"<ns1:ValorPIS>"}},
        {"no incidence", [](TNFSe& n) { n.Servico.MunicipioIncidencia = 0; }, {}, {"RecolhimentoFora"}},
    };
    for (const auto& c : casos) {
        TNFSe d = nota();
        if (c.prepara)
            c.prepara(d);
        const Escrita x = teste::escreve(d, P::proLencois, [](TNFSeWClass& w) {
            w.URL = "urn:l/";
            w.Prefixo4 = "ns1:";
        });
        teste::confere(x, c.nome, c.contem, c.naoContem);
    }
}

} // namespace
