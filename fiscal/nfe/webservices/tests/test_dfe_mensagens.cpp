// Request messages shared by the document families.
#include "NFeWebServicesTeste.h"

using namespace kiv::fiscal;
using namespace kiv::fiscal::nfe;
using namespace kiv::fiscal::nfe::testing;

namespace {

const QString kNsNFe = QStringLiteral("xmlns=\"http://www.portalfiscal.inf.br/nfe\"");

TEST(DFeMensagens, StatusRequestByFamily)
{
    // This request passes true as last argument and carries cUF; the MDF-e one below passes false
    // and must leave cUF out although it is given the same 35.
    TConsStatServ nfe(QStringLiteral("4.00"), kNsNFe, {}, true);
    nfe.tpAmb = TZUDaTipoAmbiente::taHomologacao;
    nfe.cUF = 35;
    EXPECT_EQ(nfe.GerarXML(), QStringLiteral("<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
                                             "<tpAmb>2</tpAmb><cUF>35</cUF><xServ>STATUS</xServ></consStatServ>"));
    EXPECT_EQ(ErrosContraEsquema(nfe.GerarXML(), QStringLiteral("consStatServ_v4.00.xsd")), QString());

    // The family name ends up in the root element, consStatServMDFe. The environment is left
    // untouched here and is written as 1, against the 2 of homologation above.
    TConsStatServ mdfe(QStringLiteral("3.00"), QStringLiteral("xmlns=\"http://www.portalfiscal.inf.br/mdfe\""),
                       QStringLiteral("MDFe"), false);
    mdfe.cUF = 35;
    EXPECT_EQ(mdfe.GerarXML(), QStringLiteral("<consStatServMDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\" "
                                              "versao=\"3.00\"><tpAmb>1</tpAmb><xServ>STATUS</xServ></consStatServMDFe>"));
    EXPECT_TRUE(TConsStatServ::ObterNomeArquivo().endsWith(QStringLiteral("-ped-sta.xml")));
}

TEST(DFeMensagens, KeyAndReceiptQueries)
{
    TConsSitDFe sit(QStringLiteral("4.00"), kNsNFe, QStringLiteral("NFe"));
    sit.tpAmb = TZUDaTipoAmbiente::taHomologacao;
    sit.Chave = QStringLiteral("35260311222333000181550010000000011123456780");
    EXPECT_EQ(ErrosContraEsquema(sit.GerarXML(), QStringLiteral("consSitNFe_v4.00.xsd")), QString());
    // Reassigned only after the schema check, which needs the bare key. With the three letters in
    // front, the file name must still hold the 44 digits alone.
    sit.Chave = QStringLiteral("NFe") + sit.Chave;
    EXPECT_EQ(sit.ObterNomeArquivo(), QStringLiteral("35260311222333000181550010000000011123456780-ped-sit.xml"));
    TConsSitDFe mdfe(QStringLiteral("3.00"), QStringLiteral("xmlns=\"http://www.portalfiscal.inf.br/mdfe\""), QStringLiteral("MDFe"));
    mdfe.Chave = QStringLiteral("43260311222333000181580010000000211000000011");
    EXPECT_EQ(mdfe.GerarXML(), QStringLiteral("<consSitMDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"3.00\"><tpAmb>1</tpAmb>"
                                              "<xServ>CONSULTAR</xServ><chMDFe>43260311222333000181580010000000211000000011</chMDFe>"
                                              "</consSitMDFe>"));

    struct Caso {
        const char* nRec;
        bool semAlerta;
    };
    // A receipt number is accepted with exactly 15 digits: 351000000012345 passes, 35100000001234
    // has 14, and 3510000000123AB has the right length but ends in two letters.
    for (const Caso& c : {Caso{"351000000012345", true}, Caso{"35100000001234", false}, Caso{"3510000000123AB", false}}) {
        SCOPED_TRACE(c.nRec);
        TConsReciDFe rec(QStringLiteral("4.00"), kNsNFe, QStringLiteral("NFe"));
        rec.tpAmb = TZUDaTipoAmbiente::taHomologacao;
        rec.nRec = QString::fromLatin1(c.nRec);
        EXPECT_EQ(rec.GerarXML(), c.semAlerta);
        // A refused number is written all the same: false from GerarXML reports an alert and does
        // not withhold the text, so a caller has to look at the result. Only the accepted number
        // goes on to the schema check.
        EXPECT_TRUE(rec.Gerador.ArquivoFormatoXML.contains(QStringLiteral("<nRec>") + rec.nRec + QStringLiteral("</nRec>")));
        if (c.semAlerta) {
            EXPECT_EQ(ErrosContraEsquema(rec.Gerador.ArquivoFormatoXML, QStringLiteral("consReciNFe_v4.00.xsd")),
                      QString());
        }
    }
    TConsReciDFe rec(QStringLiteral("4.00"), kNsNFe, QStringLiteral("NFe"));
    // The dash must vanish from the file name, which leaves the 15 digits.
    rec.nRec = QStringLiteral("351-000000012345");
    EXPECT_EQ(rec.ObterNomeArquivo(), QStringLiteral("351000000012345-ped-rec.xml"));
}

} // namespace
