// The GeisWeb RPS element: its two prefixes, the provider's batch namespace and a document written twice.
#include "fiscal/nfse-legacy/pnfsNFSeW.h"
#include "fiscal/nfse-legacy/tests/XmlTeste.h"

#include <gtest/gtest.h>

using namespace kiv::fiscal;
using namespace kiv::fiscal::nfselegado;
using P = TnfseProvedor;

namespace {

using teste::Escrita;

// Checks the text written for proGeisWeb from the shared notaAbrasf(), with a few fields replaced
// in nota(). escreve() sets the URL and the two prefixes on the writer class. The single test
// writes the note without prefixes, then with them, and last drives a TNFSeW of its own to
// generate the same note twice.
TNFSe nota()
{
    TNFSe n = teste::notaAbrasf();
    n.IdentificacaoRps.Numero = "12";
    n.PrestadorServico.IdentificacaoPrestador.Cnpj = "12345678000195";
    n.PrestadorServico.IdentificacaoPrestador.InscricaoMunicipal = "998877";
    n.Servico.UFPrestacao = "SP";
    n.Servico.ItemListaServico = "0101";
    n.Tomador.Endereco.Bairro = "Centro";
    n.Tomador.Endereco.CEP = "01001-000";
    return n;
}

Escrita escreve(TNFSe& n, const char* p3, const char* p4)
{
    return teste::escreve(n, P::proGeisWeb, [&](TNFSeWClass& c) {
        // The root's xmlns is this address followed by xsd/envio_lote_rps.xsd, so the closing
        // slash belongs to the value.
        c.URL = "https://www.geisweb.exemplo/";
        c.Prefixo3 = QLatin1String(p3);
        c.Prefixo4 = QLatin1String(p4);
    });
}

TEST(NFSeLegadoGeisWeb, PrefixesNamespaceAndRepeatability)
{
    TNFSe n = nota();
    const Escrita plain = escreve(n, "", "");
    EXPECT_TRUE(plain.ok) << plain.alertas.join('\n').toStdString();
    EXPECT_TRUE(plain.xml.startsWith("<Rps xmlns=\"https://www.geisweb.exemplo/xsd/envio_lote_rps.xsd\">"
                                     "<IdentificacaoRps><NumeroRps>12</NumeroRps></IdentificacaoRps>"
                                     "<DataEmissao>05/03/2024</DataEmissao><Servico><Valores>"))
        << plain.xml.toStdString();
    // The two literals join into ":Rps": with empty prefixes not even the colon may remain.
    EXPECT_FALSE(plain.xml.contains(":"
                                    "Rps"));

    const Escrita dois = escreve(n, "ns3:", "ns4:");
    // ns4: goes on Rps, its identification, the date and Servico; ns3: goes on what Servico
    // contains and on the groups after it.
    for (const char* s : {"<ns4:Rps xmlns=", "<ns4:IdentificacaoRps><ns4:NumeroRps>12</ns4:NumeroRps></ns4:IdentificacaoRps>",
                          "<ns4:DataEmissao>05/03/2024</ns4:DataEmissao><ns4:Servico><ns3:Valores>",
                          "<ns3:Aliquota>5.00</ns3:Aliquota></ns3:Valores><ns3:CodigoServico>0101</ns3:CodigoServico>"
                          "<ns3:TipoLancamento>P</ns3:TipoLancamento>",
                          "</ns4:Servico><ns3:PrestadorServico>", "<ns3:Regime>6</ns3:Regime>",
                          "<ns3:OutrosImpostos><ns3:Pis>0.00</ns3:Pis>", "</ns3:OutrosImpostos></ns4:Rps>"})
        EXPECT_TRUE(dois.xml.contains(QLatin1String(s))) << s << "\n" << dois.xml.toStdString();
    // The fragment does not declare its prefixes, so it parses only inside an element that does.
    EXPECT_TRUE(teste::bemFormado(QStringLiteral("<e xmlns:ns3=\"urn:3\" xmlns:ns4=\"urn:4\">") + dois.xml +
                                  QStringLiteral("</e>")));

    TNFSeW w(n);
    w.SetLayOutXML(TLayOutXML::loGeisWeb);
    TNFSeWClass& c = w.NFSeWClass();
    c.Provedor = P::proGeisWeb;
    c.Prefixo3 = "ns3:";
    c.Prefixo4 = "ns4:";
    w.GerarXml();
    // A copy, so the second GerarXml() cannot change what it is compared with.
    const QString primeiro = c.Gerador.ArquivoFormatoXML;
    w.GerarXml();
    EXPECT_EQ(c.Gerador.ArquivoFormatoXML, primeiro) << "the same invoice twice, the same text";
}

} // namespace
