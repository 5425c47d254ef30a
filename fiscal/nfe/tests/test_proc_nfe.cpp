/*
 * These tests drive TProcNFe::GerarXML through its sources of a protocol: ready texts, a batch
 * receipt, a situation reply and single fields. Each test fills a new TProcNFe, calls GerarXML
 * once and then reads XML_prot, the text in Gerador().ArquivoFormatoXML or the alerts in
 * Gerador().ListaDeAlertas. The path-based tests first write their input with gravar into a
 * QTemporaryDir, which must stay in scope until GerarXML has read it. The key and document below
 * are shared, so the expected values depend on their exact text.
 */
#include "fiscal/nfe/TProcNFe.h"

#include "fiscal/base/DFeTexto.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace kiv::fiscal;
using namespace kiv::fiscal::nfe;

namespace {

// Starts with 35, the same state as cUF in kNFe; two tests swap these two digits to get a key of
// another state.
const QString kChave = QStringLiteral("35240312345678000195550010000045671876543210");
// Built from kChave, so it must stay below it: objects at namespace scope in one file are
// initialised in the order they are written.
const QString kNFe = QStringLiteral("<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe") + kChave +
                     QStringLiteral("\" versao=\"4.00\"><ide><cUF>35</cUF></ide></infNFe><Signature/></NFe>");

// Returns void because ASSERT_TRUE needs it; a failed open ends this helper, not the calling test.
// QFile closes on return, so the text is on disk before GerarXML opens the path.
void gravar(const QString& path, const QString& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
}

// Makes one protocol group without an Id on infProt, so an Id found in the result was added by
// GerarXML.
QString prot(const QString& chave, const QString& nProt)
{
    return QStringLiteral("<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><chNFe>") + chave +
           QStringLiteral("</chNFe><nProt>") + nProt + QStringLiteral("</nProt><cStat>100</cStat></infProt></protNFe>");
}

} // namespace

TEST(TProcNFe, WrapsTheSignedDocumentAndProtocolAsReceived)
{
    const QString protocolo = QStringLiteral(
        "<protNFe versao=\"4.00\"><infProt Id=\"ID135240000012345\"><nProt>135240000012345</nProt></infProt></protNFe>");
    // The same output is expected with and without an XML declaration on the document: the wrapper
    // has one of its own, and a second one inside nfeProc would make the XML malformed.
    for (const QString& decl : {QString(), QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")}) {
        TProcNFe p;
        p.Versao = QStringLiteral("4.00");
        p.XML_NFe = decl + kNFe;
        p.XML_prot = protocolo;
        ASSERT_TRUE(p.GerarXML());
        // Compares the whole text, not parts of it, because the signature covers the document as
        // it was signed and even a changed space could break it.
        EXPECT_EQ(p.Gerador().ArquivoFormatoXML,
                  QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc versao=\"4.00\" "
                                 "xmlns=\"http://www.portalfiscal.inf.br/nfe\">") +
                      kNFe + protocolo + QStringLiteral("</nfeProc>"));
    }
}

TEST(TProcNFe, OnlyOneTextGiven_WritesNothingAndSucceeds)
{
    TProcNFe p;
    p.XML_NFe = kNFe;
    // The marker text shows that the earlier output is left alone, not replaced by an empty one,
    // when the document comes without a protocol.
    p.Gerador().ArquivoFormatoXML = QStringLiteral("antes");
    EXPECT_TRUE(p.GerarXML());
    EXPECT_EQ(p.Gerador().ArquivoFormatoXML, QStringLiteral("antes"));
}

TEST(TProcNFe, TakesTheMatchingGroupOfABatchReceipt)
{
    QTemporaryDir dir;
    const QString nfe = dir.filePath("nfe.xml");
    const QString recibo = dir.filePath("ret.xml");
    gravar(nfe, kNFe);
    // Replaces two characters from position 0, so this key differs from kChave only in its state
    // digits, 41 in place of 35.
    const QString outra = QString(kChave).replace(0, 2, QStringLiteral("41"));
    // The wanted group stands between two others, so taking simply the first (111) or the last
    // (333) would fail the checks below.
    gravar(recibo, QStringLiteral("<retConsReciNFe>") + prot(outra, "111") + prot(kChave, "135240000099999") +
                       prot(outra, "333") + QStringLiteral("</retConsReciNFe>"));
    TProcNFe p;
    p.Versao = QStringLiteral("4.00");
    p.PathNFe = nfe;
    p.PathRetConsReciNFe = recibo;
    ASSERT_TRUE(p.GerarXML()) << p.Gerador().ListaDeAlertas.join('\n').toStdString();
    EXPECT_EQ(p.chNFe, kChave);
    EXPECT_EQ(p.nProt, QStringLiteral("135240000099999"));
    // The Id is "ID" followed by the group's nProt, since prot writes none.
    EXPECT_TRUE(p.XML_prot.startsWith(QStringLiteral("<protNFe versao=\"4.00\"><infProt Id=\"ID135240000099999\">")));
    EXPECT_TRUE(p.Gerador().ArquivoFormatoXML.contains(kChave));
}

TEST(TProcNFe, CancelledSituationReadsTheCancellationPart)
{
    QTemporaryDir dir;
    const QString nfe = dir.filePath("nfe.xml");
    const QString sit = dir.filePath("sit.xml");
    gravar(nfe, kNFe);
    // Both groups carry a date and a number: 111 for the authorisation and 222 for the
    // cancellation. With cStat 101 the protocol must be made from infCanc, so 111 showing up would
    // mean the wrong group was read.
    gravar(sit, QStringLiteral("<retConsSitNFe><cStat>101</cStat><chNFe>") + kChave +
                    QStringLiteral("</chNFe><protNFe><infProt><dhRecbto>2024-03-01T10:00:00-03:00</dhRecbto>"
                                   "<nProt>111</nProt></infProt></protNFe><retCancNFe><infCanc><tpAmb>1</tpAmb>"
                                   "<dhRecbto>2024-03-02T11:00:00-03:00</dhRecbto><nProt>222</nProt>"
                                   "<cStat>101</cStat></infCanc></retCancNFe></retConsSitNFe>"));
    TProcNFe p;
    p.Versao = QStringLiteral("4.00");
    p.PathNFe = nfe;
    p.PathRetConsSitNFe = sit;
    ASSERT_TRUE(p.GerarXML());
    EXPECT_TRUE(p.XML_prot.contains(QStringLiteral("<infProt Id=\"ID222\">")));
    EXPECT_TRUE(p.XML_prot.contains(QStringLiteral("<dhRecbto>2024-03-02T11:00:00-03:00</dhRecbto><nProt>222</nProt>")));
    // infCanc has no verAplic here, and the element is still expected, empty.
    EXPECT_TRUE(p.XML_prot.contains(QStringLiteral("<verAplic></verAplic>")));
}

TEST(TProcNFe, ProtocolFromFieldsWithTheAuthorisersOffset)
{
    // Handed over by address, so it is declared outside the loop and outlives every p that uses
    // it.
    TTimeZoneConf tz;
    tz.setModoDeteccao(TTimeZoneModoDeteccao::tzPCN);
    // The same local time is used in both cases, so only verAplic and the state of the key can
    // change the expected offset: -03:00 for the first and -04:00 for the second.
    struct Caso {
        const char* verAplic;
        const char* chave;
        const char* esperado;
    } casos[] = {
        {"SP_NFE_PL_009", "35", "<dhRecbto>2024-03-01T10:20:30-03:00</dhRecbto>"},
        // Contingency authorisers take the state of the key (51: MT).
        {"SVRS202401", "51", "<dhRecbto>2024-03-01T10:20:30-04:00</dhRecbto>"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.verAplic);
        QTemporaryDir dir;
        const QString nfe = dir.filePath("nfe.xml");
        // "NFe35" occurs once in kNFe, in the Id, so only the key's state changes; cUF stays 35 in
        // both cases.
        gravar(nfe, QString(kNFe).replace(QStringLiteral("NFe35"), QStringLiteral("NFe") + QLatin1String(c.chave)));
        TProcNFe p;
        p.setTimeZoneConf(&tz);
        p.Versao = QStringLiteral("4.00");
        p.PathNFe = nfe;
        p.verAplic = QString::fromLatin1(c.verAplic);
        // Given with the "ID" prefix on purpose: the result must hold it once, as
        // ID135240000012345, not IDID135240000012345.
        p.nProt = QStringLiteral("ID135240000012345");
        p.dhRecbto = DataHora(QDate(2024, 3, 1), QTime(10, 20, 30));
        p.cStat = 100;
        p.xMotivo = QStringLiteral("Autorizado o uso da NF-e");
        p.digVal = QStringLiteral("vF4e6bVgM0nL3Qv9m3jt8aG9yXc=");
        ASSERT_TRUE(p.GerarXML()) << p.Gerador().ListaDeAlertas.join('\n').toStdString();
        // The test sets no tpAmb, so the 1 expected here is what an untouched object gives.
        EXPECT_TRUE(p.XML_prot.startsWith(QStringLiteral("<protNFe versao=\"4.00\"><infProt Id=\"ID135240000012345\">"
                                                         "<tpAmb>1</tpAmb>")));
        EXPECT_TRUE(p.XML_prot.contains(QLatin1String(c.esperado))) << p.XML_prot.toStdString();
        EXPECT_TRUE(p.XML_prot.contains(QStringLiteral("<cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo>")));
    }
}

TEST(TProcNFe, MissingFilesBecomeAlerts)
{
    // No protocol source is set either, so two alerts are due, first for the document and then for
    // the receipt or situation.
    TProcNFe p;
    p.PathNFe = QStringLiteral("/nonexistent/nfe.xml");
    EXPECT_FALSE(p.GerarXML());
    // An assertion that stops the test, because the next lines index the list and need both
    // entries to exist.
    ASSERT_EQ(p.Gerador().ListaDeAlertas.size(), 2);
    EXPECT_TRUE(p.Gerador().ListaDeAlertas[0].contains(QStringLiteral("ID:XR04/NFE(NFE) - Arquivo não encontrado.")));
    EXPECT_TRUE(p.Gerador().ListaDeAlertas[1].contains(QStringLiteral("XR06/RECIBO/SITUAÇÃO")));
    EXPECT_TRUE(p.Gerador().ArquivoFormatoXML.isEmpty());
}
