// The Siat RPS: the ISSDSF element with its own few elements, the same digest, and sizes a plain RPS passes.
#include "fiscal/nfse-legacy/pnfsNFSeW_ISSDSF.h"
#include "fiscal/nfse-legacy/tests/XmlTeste.h"

#include <gtest/gtest.h>

using namespace kiv::fiscal;
using namespace kiv::fiscal::nfselegado;
using P = TnfseProvedor;

namespace {

using teste::dia;
using teste::Escrita;

// The series is left empty to show its default, and the issuer has a different name in each of its
// two groups, so the document reveals which one is used.
TNFSe nota()
{
    TNFSe n = teste::notaAbrasf();
    n.IdentificacaoRps.Numero = "123";
    n.IdentificacaoRps.Serie = "";
    n.DataEmissaoRps = dia(2024, 3, 5, 10, 0, 0);
    n.PrestadorServico.RazaoSocial = "Oficina Modelo";
    n.Prestador.RazaoSocial = "Outro nome";
    n.Tomador.Endereco.Bairro = "Centro";
    n.Tomador.Contato.Telefone = "(11) 98765-4321";
    n.Tomador.IdentificacaoTomador.DocTomadorEstrangeiro = "X1";
    auto& i = n.Servico.ItemServico.New();
    i.Descricao = "Revisao";
    i.ValorUnitario = Moeda::parse(u"10.5");
    return n;
}

// Provider and attribute name have defaults, so a test names only what it varies.
Escrita escreve(TNFSe& n, P provedor = P::proSiat, const char* identificador = "Id")
{
    return teste::escreve(n, provedor, [&](TNFSeWClass& c) { c.Identificador = QLatin1String(identificador); });
}

TEST(NFSeLegadoSiat, OwnElementsAndThePlainRpsPasses)
{
    TNFSe n = nota();
    const Escrita e = escreve(n);
    EXPECT_TRUE(e.ok) << e.alertas.join('\n').toStdString();
    // Fragments worth tracing: the empty series becomes "NF", the Id is "rps:" and the number, the
    // name comes from PrestadorServico and not from Prestador, "(11) 98765-4321" is split into 11
    // and 987654321, and 10.5 is written with four decimals.
    for (const char* s : {"<RPS Id=\"rps:123\"><Assinatura>", "<RazaoSocialPrestador>Oficina Modelo</RazaoSocialPrestador>",
                          "<SerieRPS>NF</SerieRPS>", "<DocTomadorEstrangeiro>X1</DocTomadorEstrangeiro>",
                          "<InscricaoMunicipalTomador/>", "<DDDTomador>11</DDDTomador><TelefoneTomador>987654321</TelefoneTomador>",
                          "<ValorUnitario>10.5000</ValorUnitario>"})
        EXPECT_TRUE(e.xml.contains(QLatin1String(s))) << s << "\n" << e.xml.toStdString();
    EXPECT_FALSE(e.xml.contains("CodigoServico"));
    // The same digest as the ISSDSF element of the same RPS.
    EXPECT_TRUE(e.xml.contains(TNFSeW_ISSDSF::Assinatura(TNFSeW_ISSDSF::TextoAssinatura(n))));
    // A second writer, only to ask for the file name. The layout is set before NFSeWClass() is
    // called, and the name uses the RPS number without padding.
    TNFSeW w(n);
    w.SetLayOutXML(TLayOutXML::loSiat);
    EXPECT_EQ(w.NFSeWClass().ObterNomeArquivo(), "123.xml");

    TNFSe dsf = nota();
    // The record is the same and still holds the foreign document X1, so its absence comes from
    // the provider and not from missing data.
    const Escrita d = escreve(dsf, P::proCTA);
    EXPECT_FALSE(d.xml.contains("DocTomadorEstrangeiro")) << "only the Siat and proIssDSF write it";
}

TEST(NFSeLegadoSiat, ReplacedRpsPastTheNinetyNinthAndNoAttributeName)
{
    TNFSe n = nota();
    // Four digits, where a two-digit size would already raise an alert; the reading of e.ok below
    // shows that none of the element limits is exceeded.
    n.RpsSubstituido.Numero = "1234";
    const Escrita e = escreve(n);
    EXPECT_TRUE(e.ok) << e.alertas.join('\n').toStdString();
    EXPECT_TRUE(e.xml.contains("<NumeroNFSeSubstituida>1234</NumeroNFSeSubstituida>"));
    // With an empty attribute name the element must open as plain "<RPS>". Leaving the value
    // without its name would break the XML, hence the well-formedness check.
    const Escrita semNome = escreve(n, P::proSiat, "");
    EXPECT_TRUE(semNome.xml.startsWith("<RPS><Assinatura>"));
    EXPECT_TRUE(teste::bemFormado(semNome.xml));
}

} // namespace
