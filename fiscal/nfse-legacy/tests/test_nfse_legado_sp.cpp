// The SP RPS element: a whole plain RPS, the rate text of each provider, and the optional parties.
#include "fiscal/nfse-legacy/pnfsNFSeW_SP.h"
#include "fiscal/nfse-legacy/tests/XmlTeste.h"

#include <gtest/gtest.h>

using namespace kiv::fiscal;
using namespace kiv::fiscal::nfselegado;
using P = TnfseProvedor;

namespace {

using teste::Escrita;

TNFSe nota()
{
    TNFSe n = teste::notaAbrasf();
    n.IdentificacaoRps.Numero = "4105";
    n.IdentificacaoRps.Serie = "A";
    n.Assinatura = "c2lnbmF0dXJl";
    n.Servico.Valores.ValorServicos = Moeda(1500);
    n.Servico.Valores.ValorPis = Moeda::parse(u"9.75");
    n.Servico.Valores.Aliquota = 2.5;
    n.Servico.ItemListaServico = "07.02";
    return n;
}

// SP is the default provider; a test passes another one to see where the same invoice is written
// differently.
Escrita escreve(TNFSe& n, P provedor = P::proSP) { return teste::escreve(n, provedor); }

TEST(NFSeLegadoSP, WholePlainRps)
{
    TNFSe n = nota();
    const Escrita e = escreve(n);
    // Zero deductions are still written, as 0, while of the federal taxes only the PIS that nota()
    // sets appears. The signature is carried over unchanged, the date is year first, and markup
    // characters in the description come out escaped.
    const QString esperado = QStringLiteral(
        "<RPS><Assinatura>c2lnbmF0dXJl</Assinatura><ChaveRPS><InscricaoPrestador>998877</InscricaoPrestador>"
        "<SerieRPS>A</SerieRPS><NumeroRPS>4105</NumeroRPS></ChaveRPS><TipoRPS>RPS</TipoRPS>"
        "<DataEmissao>2024-03-05</DataEmissao><StatusRPS>N</StatusRPS><TributacaoRPS>T</TributacaoRPS>"
        "<ValorServicos>1500</ValorServicos><ValorDeducoes>0</ValorDeducoes><ValorPIS>9.75</ValorPIS>"
        "<CodigoServico>0702</CodigoServico><AliquotaServicos>0.025</AliquotaServicos><ISSRetido>false</ISSRetido>"
        "<CPFCNPJTomador><CPF>12345678909</CPF></CPFCNPJTomador><RazaoSocialTomador>Maria D&#39;Avila"
        "</RazaoSocialTomador><EnderecoTomador><Logradouro>Rua A</Logradouro><NumeroEndereco>10</NumeroEndereco>"
        "<Cidade>3550308</Cidade><UF>SP</UF><CEP>01001000</CEP></EnderecoTomador>"
        "<EmailTomador>maria@example.com</EmailTomador><Discriminacao>Analise &amp; projeto &lt;fase 1&gt;"
        "</Discriminacao></RPS>");
    EXPECT_EQ(e.xml, esperado);
    EXPECT_TRUE(e.ok) << e.alertas.join('\n').toStdString();
    EXPECT_TRUE(teste::bemFormado(e.xml));
}

TEST(NFSeLegadoSP, RatesAndParties)
{
    // SP wants a fraction, so the percentage is divided by 100 and loses its trailing zeros: 2.5
    // gives 0.025 and 5 gives 0.05. NotaBlu keeps the percentage with two decimals, 2.50. A zero
    // rate is a bare 0 for both, not 0.00.
    EXPECT_EQ(pnfsNFSeW_SP::AliquotaServicos(2.5, P::proSP), "0.025");
    EXPECT_EQ(pnfsNFSeW_SP::AliquotaServicos(2.5, P::proNotaBlu), "2.50");
    EXPECT_EQ(pnfsNFSeW_SP::AliquotaServicos(5, P::proSP), "0.05");
    EXPECT_EQ(pnfsNFSeW_SP::AliquotaServicos(0, P::proSP), "0");
    EXPECT_EQ(pnfsNFSeW_SP::AliquotaServicos(0, P::proNotaBlu), "0");

    const teste::Caso casos[] = {
        {"no customer document: no group, the address still there",
         [](TNFSe& n) { n.Tomador.IdentificacaoTomador.CpfCnpj.clear(); }, {"<EnderecoTomador><Logradouro>"},
         {"CPFCNPJTomador"}},
        {"an intermediary",
         [](TNFSe& n) {
             // The punctuation is dropped, and the 14 digits that remain select the CNPJ tag; the
             // customer's 11 digits select CPF in the plain document.
             n.IntermediarioServico.CpfCnpj = "12.345.678/0001-95";
             n.IntermediarioServico.EMail = "a@b.c";
         },
         {"<CPFCNPJIntermediario><CNPJ>12345678000195</CNPJ></CPFCNPJIntermediario>"
          "<ISSRetidoIntermediario>true</ISSRetidoIntermediario><EmailIntermediario>a@b.c</EmailIntermediario>"},
         {}},
        {"no intermediary document: none of its elements", [](TNFSe& n) { n.IntermediarioServico.EMail = "a@b.c"; },
         {}, {"Intermediario"}},
        {"taxed elsewhere: the town of the service",
         [](TNFSe& n) {
             // The tax type F brings in MunicipioPrestacao, which takes its town from
             // MunicipioIncidencia. The plain RPS, taxed as T, has no such element.
             n.TipoTributacaoRPS = TnfseTTributacaoRPS::ttTribforaMun;
             n.Servico.MunicipioIncidencia = 3509502;
         },
         {"<TributacaoRPS>F</TributacaoRPS>", "<MunicipioPrestacao>3509502</MunicipioPrestacao>"}, {}},
        {"cents kept", [](TNFSe& n) { n.Servico.Valores.ValorServicos = Moeda::parse(u"100.5"); },
         {"<ValorServicos>100.50</ValorServicos>"}, {}},
    };
    for (const auto& c : casos) {
        // Each case changes its own copy, so the order of the table does not matter.
        TNFSe n = nota();
        c.prepara(n);
        teste::confere(escreve(n), c.nome, c.contem, c.naoContem);
    }
    TNFSe blu = nota();
    blu.TipoTributacaoRPS = TnfseTTributacaoRPS::ttTribforaMun;
    // The search is for the bare element name, so an empty MunicipioPrestacao would fail here as
    // well as a filled one.
    EXPECT_FALSE(escreve(blu, P::proNotaBlu).xml.contains("MunicipioPrestacao"));

    TNFSe semTipo = nota();
    // A missing type and a missing signature do not remove their elements: both are written empty,
    // and each adds one "Nenhum valor informado" alert, which makes the two counted below. The
    // filter ignores alerts with other texts.
    semTipo.IdentificacaoRps.Tipo = TnfseTipoRPS::trNone;
    semTipo.Assinatura.clear();
    const Escrita e = escreve(semTipo);
    EXPECT_TRUE(e.xml.contains("<TipoRPS/>"));
    EXPECT_TRUE(e.xml.contains("<Assinatura/>"));
    EXPECT_EQ(e.alertas.filter("Nenhum valor informado").size(), 2);
}

} // namespace
