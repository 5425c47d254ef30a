/*
 * Tests TNFeXmlReader from three sides: documents made by the writer must survive reading and a
 * second writing byte for byte, small hand-written documents pin the reading conventions, and
 * malformed or oversized ones must end in EZUDaException. The text goes into the reader's Arquivo,
 * and LerXml then fills the TNFe passed to the constructor. The helper ler wraps these steps where
 * success is expected; tests that expect a refusal drive the reader themselves. Round trips
 * compare what Escrever returns, so they prove only what the writer emits, and direct checks on
 * fields cover the values themselves.
 */
#include "NFeFixtures.h"

#include "fiscal/base/DFeTexto.h"
#include "fiscal/nfe/document/TNFeXmlReader.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace kiv::fiscal;
using namespace kiv::fiscal::nfe;
using namespace kiv::fiscal::nfe::testing;

namespace {

// ASSERT_TRUE returns from this helper only, so after a false result the calling test goes on with
// whatever the record holds. An exception is not caught here and fails the test.
void ler(TNFe& nfe, const QByteArray& xml)
{
    TNFeXmlReader r(&nfe);
    r.Arquivo = QString::fromUtf8(xml);
    ASSERT_TRUE(r.LerXml());
}

// "<a>" -> "<ns0:a>" on every element, with the namespace declared on the root under that prefix.
QByteArray comPrefixo(QByteArray xml)
{
    // Works on the bytes, not on a parsed tree: "<ide>" becomes "<ns0:ide>", "</ide>" becomes
    // "</ns0:ide>", and "<!" is left alone. An XML declaration would get the prefix too, so the
    // caller has to put it in front afterwards.
    QByteArray out;
    for (qsizetype i = 0; i < xml.size(); ++i) {
        out += xml[i];
        if (xml[i] == '<' && i + 1 < xml.size()) {
            if (xml[i + 1] == '/') {
                out += "/ns0:";
                // The slash has just been written together with the prefix; without this step it
                // would be copied a second time.
                ++i;
            } else if (xml[i + 1] != '!') {
                out += "ns0:";
            }
        }
    }
    // The default namespace must turn into a prefixed one, or the renamed elements would use a
    // prefix that nothing declares.
    out.replace("xmlns=\"http://www.portalfiscal.inf.br/nfe\"", "xmlns:ns0=\"http://www.portalfiscal.inf.br/nfe\"");
    return out;
}

// The file name becomes the last part of the test's name, where GoogleTest takes only letters,
// digits and underscores; golden files have to be named accordingly.
std::string nomeDoCaso(const ::testing::TestParamInfo<std::string>& i) { return i.param; }

// The parameter is the name of a golden file without ".xml".
class FixtureLeitura : public ::testing::TestWithParam<std::string> {};

} // namespace

// Every golden file of the folder is read back and written again to the same bytes; so is what its record writes.
TEST_P(FixtureLeitura, EscreverLerEscreverDaOsMesmosBytes)
{
    // Blanks around the document, such as a final newline in the file, are not part of what the
    // writer returns and would break the byte comparison.
    const QByteArray arquivo =
        LerArquivo(CaminhoDados(QString::fromStdString(GetParam()) + QStringLiteral(".xml"))).trimmed();
    ASSERT_FALSE(arquivo.isEmpty());
    TNFe lido;
    ler(lido, arquivo);
    EXPECT_EQ(Escrever(lido).toStdString(), arquivo.toStdString());

    // A golden file needs a record of the same name in Fixtures(); one added to the folder alone
    // fails here.
    const Fixture* f = FixturePorNome(QString::fromStdString(GetParam()));
    ASSERT_NE(f, nullptr) << "no record fills " << GetParam() << ".xml";
    // The second round starts from the record instead of the file, so a difference here but not
    // above points to a record and a golden file that have drifted apart.
    TNFe origem;
    f->fill(origem);
    const QByteArray primeira = Escrever(origem);
    TNFe relido;
    ler(relido, primeira);
    EXPECT_EQ(relido.infNFe.ID, origem.infNFe.ID);
    EXPECT_EQ(Escrever(relido).toStdString(), primeira.toStdString());
}

// Each name returned by NomesDeFixture() becomes a test of its own, so a new golden file is picked
// up without a change here.
INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureLeitura, ::testing::ValuesIn(NomesDeFixture()), nomeDoCaso);

TEST(NFeXmlReader, NotaDeFornecedorComPrefixosEProtocolo)
{
    TNFe origem;
    NormalComSTeIPI(origem);
    // With the protocol filled in, the writer is expected to wrap the NFe in nfeProc; the
    // assertion on "<ns0:nfeProc" below relies on it.
    origem.procNFe.nProt = QStringLiteral("135260000012345");
    origem.procNFe.cStat = 100;
    origem.procNFe.chNFe = QStringLiteral("35260311222333000181550010000012341123456785");
    origem.procNFe.dhRecbto = DataHora(QDate(2026, 3, 15), QTime(10, 31, 2));
    const QByteArray xml = Escrever(origem);
    const QByteArray prefixado = QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + comPrefixo(xml);
    // These two checks are on the test's own input: if the prefixes were missing, everything after
    // them would pass without having tested prefixed names.
    ASSERT_TRUE(prefixado.contains("<ns0:nfeProc xmlns:ns0="));
    ASSERT_TRUE(prefixado.contains("<ns0:ide><ns0:cUF>35</ns0:cUF>"));

    TNFe lido;
    ler(lido, prefixado);
    EXPECT_EQ(lido.procNFe.nProt, QStringLiteral("135260000012345"));
    EXPECT_EQ(lido.procNFe.cStat, 100);
    EXPECT_EQ(lido.Emit.CNPJCPF, QStringLiteral("11222333000181"));
    EXPECT_EQ(lido.Dest.CNPJCPF, QStringLiteral("99888777000100"));
    ASSERT_EQ(lido.Det.Count(), 2);
    EXPECT_EQ(lido.Det[0].Imposto.ICMS.vICMSST, Decimal::parse(u"47.95"));
    EXPECT_EQ(lido.Det[1].Imposto.IPI.CST, TpcnCstIpi::ipi53);
    EXPECT_EQ(lido.Cobr.Dup.Count(), 1);
    EXPECT_EQ(lido.Transp.Transporta.CNPJCPF, QStringLiteral("12345678000195"));
    // Compared with the text before the prefixes were added: neither the prefix nor the XML
    // declaration may leave a trace in the record.
    EXPECT_EQ(Escrever(lido).toStdString(), xml.toStdString());
}

// The messages are compared whole, including the name of the enumeration and the value refused. A
// missing type counts as empty text, so the gALCZFMCBS message ends right after the colon and its
// space. The enviNFe batch is refused although it holds an NFe with an infNFe inside.
TEST(NFeXmlReader, EntradasQuebradasDaoAsMensagens)
{
    const QByteArray ns = "xmlns=\"http://www.portalfiscal.inf.br/nfe\"";
    // Left open on purpose: the cases that use it add their own content and the closing
    // "</infNFe></NFe>".
    const QByteArray inf = "<infNFe Id=\"NFe1\" versao=\"4.00\">";
    const struct {
        const char* nome;
        QByteArray xml;
        const char* mensagem;
    } casos[] = {
        {"arquivo vazio", "", "Arquivo xml da Nfe não carregado."},
        {"NFe sem infNFe", "<NFe " + ns + "><outro/></NFe>", "Arquivo xml incorreto."},
        {"lote enviNFe", "<enviNFe " + ns + "><NFe><infNFe/></NFe></enviNFe>", "Arquivo xml incorreto."},
        {"sem Id", "<NFe " + ns + "><infNFe versao=\"4.00\"/></NFe>", "Não encontrei o atributo: Id"},
        {"sem versao", "<NFe " + ns + "><infNFe Id=\"NFe1\"/></NFe>", "Não encontrei o atributo: versao"},
        {"indPag fora da tabela", "<NFe " + ns + ">" + inf + "<ide><indPag>5</indPag></ide></infNFe></NFe>",
         "Valor string inválido para TpcnIndicadorPagamento: 5"},
        {"tpCredPresIBSZFM fora da tabela",
         "<NFe " + ns + ">" + inf + "<det nItem=\"1\"><prod><tpCredPresIBSZFM>9</tpCredPresIBSZFM></prod></det></infNFe></NFe>",
         "Valor string inválido para TTpCredPresIBSZFM: 9"},
        {"CST do IBSCBS fora da tabela",
         "<NFe " + ns + ">" + inf + "<det nItem=\"1\"><imposto><IBSCBS><CST>999</CST></IBSCBS></imposto></det></infNFe></NFe>",
         "Valor string inválido para TCSTIBSCBS: 999"},
        {"gALCZFMCBS sem tipo",
         "<NFe " + ns + ">" + inf +
             "<det nItem=\"1\"><imposto><IBSCBS><gIBSCBS><gCBS><gALCZFMCBS/></gCBS></gIBSCBS></IBSCBS></imposto></det>"
             "</infNFe></NFe>",
         "Valor string inválido para TtpALCZFMCBS: "},
        {"tpGuia fora da tabela",
         "<NFe " + ns + ">" + inf + "<agropecuario><guiaTransito><tpGuia>9</tpGuia></guiaTransito></agropecuario></infNFe></NFe>",
         "Valor string inválido para TtpGuia: 9"},
        {"cCredPres fora da tabela",
         "<NFe " + ns + ">" + inf +
             "<det nItem=\"1\"><imposto><IBSCBS><gCredPresOper><cCredPres>77</cCredPres></gCredPresOper></IBSCBS></imposto>"
             "</det></infNFe></NFe>",
         "Valor string inválido para TcCredPres: 77"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TNFe nfe;
        TNFeXmlReader r(&nfe);
        r.Arquivo = QString::fromUtf8(c.xml);
        try {
            r.LerXml();
            // ADD_FAILURE notes the failure and lets the loop go on, so the remaining cases are
            // still tried.
            ADD_FAILURE() << "no exception";
        } catch (const EZUDaException& e) {
            EXPECT_EQ(e.message().toStdString(), c.mensagem);
        }
    }
    // The constructor takes a null destination without complaint; the error comes only when LerXml
    // is called.
    TNFeXmlReader semDestino(nullptr);
    semDestino.Arquivo = QStringLiteral("<NFe/>");
    try {
        semDestino.LerXml();
        ADD_FAILURE() << "no exception";
    } catch (const EZUDaException& e) {
        EXPECT_EQ(e.message().toStdString(), "Destino não informado, informe a classe [TNFe] de destino.");
    }
}

// A hostile file must not make the record grow past what the layout allows, nor keep the parser
// busy for minutes on one element.
TEST(NFeXmlReader, RecusaMaisGruposQueOLeiautePermite)
{
    const QByteArray abre = "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe1\" versao=\"4.00\">";
    const QByteArray fecha = "</infNFe></NFe>";
    const auto repetido = [](const QByteArray& grupo, int vezes) {
        QByteArray out;
        for (int i = 0; i < vezes; ++i)
            out += grupo;
        return out;
    };
    // 990 items are the most that may pass and 991, in the table below, the fewest that must fail;
    // the two together pin the limit on both sides.
    const QByteArray det = "<det nItem=\"1\"><prod><cProd>1</cProd></prod></det>";
    {
        TNFe nfe;
        TNFeXmlReader r(&nfe);
        r.Arquivo = QString::fromUtf8(abre + repetido(det, 990) + fecha);
        ASSERT_TRUE(r.LerXml());
        EXPECT_EQ(nfe.Det.Count(), 990);
    }
    // The names a0 to a199999 are all different, so the refusal cannot come from the rule against
    // repeated attributes. Comparing each name with every other would take about 20 billion
    // comparisons, which is why the limit has to act early.
    QByteArray atributos = "<prod";
    for (int i = 0; i < 200000; ++i)
        atributos += " a" + QByteArray::number(i) + "=\"1\"";
    atributos += "/>";
    const struct {
        const char* nome;
        QByteArray xml;
        const char* mensagem;
    } casos[] = {
        {"991 itens", abre + repetido(det, 991) + fecha, "Arquivo xml incorreto: mais de 990 grupos det em infNFe"},
        {"11 autXML", abre + repetido("<autXML><CNPJ>11222333000181</CNPJ></autXML>", 11) + fecha,
         "Arquivo xml incorreto: mais de 10 grupos autXML em infNFe"},
        {"101 detPag", abre + "<pag>" + repetido("<detPag><tPag>01</tPag></detPag>", 101) + "</pag>" + fecha,
         "Arquivo xml incorreto: mais de 100 grupos detPag em pag"},
        {"200000 atributos num elemento", abre + "<det nItem=\"1\">" + atributos + "</det>" + fecha, "atributos"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TNFe nfe;
        TNFeXmlReader r(&nfe);
        r.Arquivo = QString::fromUtf8(c.xml);
        try {
            r.LerXml();
            ADD_FAILURE() << "no exception";
        } catch (const EZUDaException& e) {
            // Only a part of the message is required here, which lets the attribute case ask for
            // no more than the word "atributos".
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.mensagem))) << e.message().toStdString();
        }
    }
}

TEST(NFeXmlReader, ConvencoesDeLeitura)
{
    // One document carries many conventions at once, and the checks below take them one by one.
    // The root is procNFe and the protocol stands before the NFe, so neither that name nor that
    // order may matter.
    const QByteArray xml =
        "<procNFe><protNFe><infProt><nProt>1</nProt></infProt></protNFe><NFe><infNFe Id=\"NFe9\" versao=\"4,00\">"
        "<ide><cNF>00000000</cNF><dhEmi>2024-01-15T10:30:00Z</dhEmi><idDest>7</idDest><dEmi>2020-01-01</dEmi></ide>"
        "<dest><xNome>A&amp;ccedil;o &amp;#231; &amp;#xE7; Ltda &amp;xyz;</xNome><enderDest><xLgr>R</xLgr></enderDest></dest>"
        "<emit><xNome>A&amp;ccedil;o</xNome></emit>"
        "<entrega><xLgr>R</xLgr></entrega>"
        "<det nItem=\"5\"><prod><qCom>2.5000</qCom><vUnCom>10.9876543210</vUnCom><NVE>AA0001</NVE><NVE>AB0002</NVE>"
        "<comb><pMixGN>12.3400</pMixGN><UFCons>SP</UFCons><ICMSCons><UFCons>RS</UFCons></ICMSCons></comb></prod>"
        "<imposto><ICMS><ICMSPart><CST>90</CST></ICMSPart></ICMS><IPI><cEnq>999</cEnq></IPI>"
        "<IBSCBS><CST>811</CST><cClassTrib>811001</cClassTrib><gAjusteCompet><competApur>2026-03</competApur>"
        "</gAjusteCompet></IBSCBS></imposto></det>"
        "<det nItem=\"2\"/>"
        "<pag><detPag><tPag>01</tPag><vPag>1,00</vPag></detPag><detPag><indPag>1</indPag></detPag><vTroco>5.00</vTroco></pag>"
        "<cana><forDia dia=\"15\"><qtde>1.5</qtde></forDia></cana>"
        "<agropecuario><guiaTransito><nGuia>000456</nGuia></guiaTransito></agropecuario>"
        "</infNFe></NFe></procNFe>";
    TNFe nfe;
    ler(nfe, xml);
    EXPECT_EQ(nfe.procNFe.nProt, QStringLiteral("1"));
    // The version is written "4,00": a decimal comma is read like a point.
    EXPECT_EQ(nfe.infNFe.Versao, 4.0);
    // A written cNF of eight zeros reads as -2 and not as 0, while "00001234" in RaizesAceitas
    // gives plain 1234.
    EXPECT_EQ(nfe.Ide.cNF, -2);
    // Both dhEmi and dEmi are present. The 2020 date in dEmi must not replace the one from dhEmi,
    // even though it comes later in the text.
    EXPECT_EQ(nfe.Ide.dEmi, DataHora(QDate(2024, 1, 15), QTime(10, 30)));
    // An idDest of 7 falls back to doInterna without an exception, unlike an indPag of 5, which
    // EntradasQuebradasDaoAsMensagens expects to be refused.
    EXPECT_EQ(nfe.Ide.idDest, TpcnDestinoOperacao::doInterna);
    EXPECT_EQ(nfe.Ide.indPag, TpcnIndicadorPagamento::ipNenhum);
    // The recipient's name is decoded twice: XML turns "&amp;ccedil;" into "&ccedil;", and a
    // second pass turns that into "ç", likewise for the decimal and hexadecimal forms. An unknown
    // name such as "&xyz;" stays as text. The issuer's name gets only the first pass.
    EXPECT_EQ(nfe.Dest.xNome, QStringLiteral("Aço ç ç Ltda &xyz;"));
    EXPECT_EQ(nfe.Emit.xNome, QStringLiteral("A&ccedil;o"));
    // Neither address states a country, so each keeps the value a new record starts with: 1058 for
    // the recipient and 0 for the delivery place.
    EXPECT_EQ(nfe.Dest.EnderDest.cPais, 1058);
    EXPECT_EQ(nfe.Entrega.cPais, 0);
    ASSERT_EQ(nfe.Det.Count(), 2);
    const TDetCollectionItem& it = nfe.Det[0];
    // The number comes from the item's position and not from its attribute: the items written as 5
    // and 2 become 1 and 2.
    EXPECT_EQ(it.Prod.nItem, 1);
    EXPECT_EQ(nfe.Det[1].Prod.nItem, 2);
    // Decimals compare by value, so "2.5000" equals 2.5; DecimaisComoEscritos checks the places
    // that are kept.
    EXPECT_EQ(it.Prod.qCom, Decimal::parse(u"2.5"));
    EXPECT_EQ(it.Prod.vUnCom, Decimal::parse(u"10.987654321"));
    ASSERT_EQ(it.Prod.NVE.Count(), 2);
    EXPECT_EQ(it.Prod.NVE[1].NVE, QStringLiteral("AB0002"));
    // UFCons occurs both directly in comb and inside its ICMSCons. Each must reach its own field,
    // so a search through all descendants could pick the wrong one.
    EXPECT_EQ(it.Prod.comb.UFcons, QStringLiteral("SP"));
    EXPECT_EQ(it.Prod.comb.pMixGN, Decimal::parse(u"12.34"));
    EXPECT_EQ(it.Prod.comb.ICMSCons.UFcons, QStringLiteral("RS"));
    // The code 90 alone does not decide the value: the enclosing ICMSPart group makes it
    // cstPart90.
    EXPECT_EQ(it.Imposto.ICMS.CST, TCSTIcms::cstPart90);
    EXPECT_EQ(it.Imposto.IPI.CST, TpcnCstIpi::ipi53);  // entry note by default: tpNF absent
    // The period is written as year and month only and is stored as the first day of that month.
    EXPECT_EQ(it.Imposto.IBSCBS.gAjusteCompet.competApur, DataHora(QDate(2026, 3, 1)));
    ASSERT_EQ(nfe.pag.Count(), 2);
    EXPECT_EQ(nfe.pag[0].vPag, Decimal(1));
    EXPECT_EQ(nfe.pag[1].indPag, TpcnIndicadorPagamento::ipPrazo);
    // The change stands after the two detPag elements and belongs to the payment list as a whole,
    // not to one of its entries.
    EXPECT_EQ(nfe.pag.vTroco, Decimal(5));
    ASSERT_EQ(nfe.cana.fordia.Count(), 1);
    EXPECT_EQ(nfe.cana.fordia[0].dia, 15);
    // The field is text, yet the leading zeros of "000456" are dropped on reading.
    EXPECT_EQ(nfe.agropecuario.guiaTransito.nGuia, QStringLiteral("456"));
}

// Decimals keep the places written; the plain form and the others read alike.
TEST(NFeXmlReader, DecimaisComoEscritos)
{
    // The check goes through toString, where the written places show: "2.50" and "0.000" keep
    // their zeros. Blanks around the number go, a comma becomes a point, ".5" gains its zero,
    // "007" loses two, and empty text gives "0". The 21 digits of "12345678901234567890.5" do not
    // fit a 64-bit integer, so that value needs a wider path.
    const struct {
        const char* texto;
        const char* valor;
    } casos[] = {
        {"2.50", "2.50"},     {" 2.50 ", "2.50"}, {"-0.10", "-0.10"},  {"1,5", "1.5"},     {".5", "0.5"},
        {"007", "7"},         {"0", "0"},         {"0.000", "0.000"},  {"10.9876543210", "10.9876543210"},
        {"123456789012345678", "123456789012345678"}, {"12345678901234567890.5", "12345678901234567890.5"},
        {"", "0"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        TNFe nfe;
        ler(nfe, QByteArray("<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe1\" versao=\"4.00\">"
                            "<det nItem=\"1\"><prod><vProd>") +
                     c.texto + "</vProd></prod></det></infNFe></NFe>");
        ASSERT_EQ(nfe.Det.Count(), 1);
        EXPECT_EQ(nfe.Det[0].Prod.vProd.toString().toStdString(), c.valor);
    }
}

TEST(NFeXmlReader, RaizesAceitas)
{
    {
        TNFe nfe;
        // A protocol without any NFe is still a readable document; the record's ID simply stays
        // empty.
        ler(nfe, "<nfeProc versao=\"4.00\"><protNFe><infProt><cStat>100</cStat><dhRecbto>2026-03-15T10:31:02-03:00"
                 "</dhRecbto></infProt></protNFe></nfeProc>");
        EXPECT_EQ(nfe.procNFe.cStat, 100);
        // QDateTime compares moments in time, so this proves that the offset of -03:00 was
        // applied, whatever zone the record keeps.
        EXPECT_EQ(nfe.procNFe.dhRecbto, QDateTime(QDate(2026, 3, 15), QTime(10, 31, 2), QTimeZone(-3 * 3600)));
        EXPECT_TRUE(nfe.infNFe.ID.isEmpty());
    }
    {
        TNFe nfe;
        // The name of the root is free as long as infNFe is its direct child. Here the payments
        // are repeated pag elements with tPag directly inside, without detPag, and each pag
        // becomes one entry.
        ler(nfe, "<qualquer><infNFe Id=\"NFe123\" versao=\"3.10\"><ide><cNF>00001234</cNF><indPag>1</indPag></ide>"
                 "<pag><tPag>01</tPag></pag><pag><tPag>03</tPag></pag></infNFe></qualquer>");
        EXPECT_EQ(nfe.infNFe.ID, QStringLiteral("NFe123"));
        EXPECT_EQ(nfe.infNFe.Versao, 3.10);
        EXPECT_EQ(nfe.Ide.cNF, 1234);
        EXPECT_EQ(nfe.Ide.indPag, TpcnIndicadorPagamento::ipPrazo);
        ASSERT_EQ(nfe.pag.Count(), 2);
        EXPECT_EQ(nfe.pag[1].tPag, TpcnFormaPagamento::fpCartaoCredito);
        // There is no dest in this document, so this is the value the field has when nothing was
        // read for it.
        EXPECT_EQ(nfe.Dest.indIEDest, TindIEDest::inNaoContribuinte);
    }
}

// A document that passed through a signature and authorisation provider carries its data last inside infNFe.
TEST(NFeXmlReader, DadosDoProvedorDeAssinaturaDentroDoInfNFe)
{
    QByteArray xml = LerArquivo(CaminhoDados(QStringLiteral("nfe_normal_st_ipi.xml"))).trimmed();
    ASSERT_TRUE(xml.contains("</infNFe>"));
    // Inserting before the closing tag makes infPAA the last child of infNFe.
    xml.replace("</infNFe>", "<infPAA><CNPJPAA>01027058000191</CNPJPAA><PAASignature><SignatureValue>c2lnbmF0dXJl"
                             "</SignatureValue><RSAKeyValue><Modulus>bW9kdWx1cw==</Modulus><Exponent>AQAB</Exponent>"
                             "</RSAKeyValue></PAASignature></infPAA></infNFe>");
    // Shows that the edited document still fits the schema, so the reader is tested on a layout
    // that can really occur.
    ASSERT_EQ(ErrosSchema(xml).toStdString(), "");
    TNFe nfe;
    ler(nfe, xml);
    EXPECT_EQ(nfe.infPAA.CNPJPAA, QStringLiteral("01027058000191"));
    // The base64 texts must reach the record exactly as written, without being decoded.
    EXPECT_EQ(nfe.infPAA.SignatureValue, QStringLiteral("c2lnbmF0dXJl"));
    EXPECT_EQ(nfe.infPAA.Modulus, QStringLiteral("bW9kdWx1cw=="));
    EXPECT_EQ(nfe.infPAA.Exponent, QStringLiteral("AQAB"));
}

// The reader reads the text itself: what XML 1.0 makes of line ends, references, CDATA, comments and blanks in
// attribute values must reach the record, and text that is not well-formed XML must be refused.
TEST(NFeXmlReader, LeituraSegueAsRegrasDoXml)
{
    const QByteArray abre = "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe1\" versao=\"4.00\">";
    const QByteArray fecha = "</infNFe></NFe>";
    // A CR LF pair gives one LF and a lone CR another, while inside CDATA "&amp;" stays five
    // characters. The wrong end tags differ from natOp in case, by one letter more and by one
    // letter less, so neither a comparison that ignores case nor one that stops at the shorter
    // name would pass. The no-break space in "brancos a aparar" is trimmed like the other blanks.
    const struct {
        const char* nome;
        QByteArray ide;    // inside infNFe
        const char* natOp; // as read, or null when the text must be refused
    } casos[] = {
        {"CR LF vira LF", "<ide><natOp>a\r\nb\rc</natOp></ide>", "a\nb\nc"},
        {"referencias", "<ide><natOp>&lt;&amp;&gt;&quot;&apos;&#65;&#x42;&#13;</natOp></ide>", "<&>\"'AB"},
        {"CDATA e comentario", "<ide><natOp>a<!-- x -->b<![CDATA[<c>&amp;]]></natOp></ide>", "ab<c>&amp;"},
        {"brancos nas marcas", "<ide ><natOp >x</natOp ></ide>", "x"},
        {"fim trocado", "<ide><natOp>x</natop></ide>", nullptr},
        {"fim mais longo", "<ide><natOp>x</natOpX></ide>", nullptr},
        {"fim mais curto", "<ide><natOp>x</natO></ide>", nullptr},
        {"brancos a aparar", "<ide><natOp>\t x y \xC2\xA0</natOp></ide>", "x y"},
        {"texto fora do ASCII", "<ide><natOp>a\xC3\xA7\xC3\xA3o \xF0\x9F\x98\x80</natOp></ide>",
         "a\xC3\xA7\xC3\xA3o \xF0\x9F\x98\x80"},
        {"]]> no texto", "<ide><natOp>a]]>b</natOp></ide>", nullptr},
        {"entidade desconhecida", "<ide><natOp>&nada;</natOp></ide>", nullptr},
        {"caractere de controle", "<ide><natOp>a\x01</natOp></ide>", nullptr},
        {"referencia a caractere proibido", "<ide><natOp>&#0;</natOp></ide>", nullptr},
        {"atributo repetido", "<ide a=\"1\" a=\"2\"><natOp>x</natOp></ide>", nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TNFe nfe;
        TNFeXmlReader r(&nfe);
        r.Arquivo = QString::fromUtf8(abre + c.ide + fecha);
        // No expected text means that the document must be refused; nothing is then checked in the
        // record.
        if (!c.natOp) {
            EXPECT_THROW(r.LerXml(), EZUDaException);
            continue;
        }
        ASSERT_NO_THROW(r.LerXml());
        // natOp is trimmed on reading: the CR of "&#13;" at the end goes with it
        EXPECT_EQ(nfe.Ide.natOp.toStdString(), c.natOp);
    }
    // Blanks in an attribute value become spaces; a reference to one stays what it names.
    const QByteArray obs = abre + "<infAdic><obsCont xCampo='a\tb\r\nc&#9;d'><xTexto>t</xTexto></obsCont></infAdic>" + fecha;
    TNFe nfe;
    ler(nfe, obs);
    ASSERT_EQ(nfe.InfAdic.obsCont.size(), 1);
    // The tab gives one space, and CR LF gives one and not two, because line ends are unified
    // before blanks are replaced. The "&#9;" remains a tab.
    EXPECT_EQ(nfe.InfAdic.obsCont[0].xCampo.toStdString(), "a b c\td");
}

// Names and values are scanned several units at a time: what a text holds must be read or refused by XML's
// rules wherever it falls, near the start of a value, across any block of units or at the end of the text.
TEST(NFeXmlReader, VarreduraEmQualquerPosicao)
{
    const QString abre = QStringLiteral("<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe1\" versao=\"4.00\">");
    const QString fecha = QStringLiteral("</infNFe></NFe>");
    // Takes the text as a QString, so single UTF-16 units can be placed in it. The outcome is the
    // value read, or no value when the reader refuses the text.
    const auto lerNatOp = [&](const QString& ide, std::optional<QString>& natOp) {
        TNFe nfe;
        TNFeXmlReader r(&nfe);
        r.Arquivo = abre + ide + fecha;
        try {
            r.LerXml();
            natOp = nfe.Ide.natOp;
        } catch (const EZUDaException&) {
            // Clears what an earlier call left: the loops below reuse one variable, and an old
            // value would look like a successful reading.
            natOp.reset();
        }
    };
    // XML 1.0, 2.2 (Char) and 2.4 (character data); null: refused
    const struct {
        const char* nome;
        QString escrito;
        std::optional<QString> lido;
    } unidades[] = {
        {"referencia", QStringLiteral("&amp;"), QStringLiteral("&")},
        {"CR LF", QStringLiteral("\r\n"), QStringLiteral("\n")},
        {"tabulacao", QStringLiteral("\t"), QStringLiteral("\t")},
        {"colchete", QStringLiteral("]"), QStringLiteral("]")},
        {"maior", QStringLiteral(">"), QStringLiteral(">")},
        {"latino", QString(QChar(0xE7)), QString(QChar(0xE7))},
        {"U+0100", QString(QChar(0x100)), QString(QChar(0x100))},
        {"U+D7FF", QString(QChar(0xD7FF)), QString(QChar(0xD7FF))},
        {"U+E000", QString(QChar(0xE000)), QString(QChar(0xE000))},
        {"U+FFFD", QString(QChar(0xFFFD)), QString(QChar(0xFFFD))},
        {"par substituto", QString::fromUtf8("\xF0\x9F\x98\x80"), QString::fromUtf8("\xF0\x9F\x98\x80")},
        {"]]>", QStringLiteral("]]>"), std::nullopt},
        {"controle", QString(QChar(0x1)), std::nullopt},
        {"U+FFFE", QString(QChar(0xFFFE)), std::nullopt},
        {"menor", QStringLiteral("<"), std::nullopt},
    };
    // Behind the "z" and 0 to 17 letters the unit starts at offset 1 to 18 of the value, so it
    // meets every position in a block of 4, 8 or 16 units, and the longer ones also straddle a
    // block's edge.
    for (const auto& u : unidades)
        for (int antes = 0; antes <= 17; ++antes) {
            SCOPED_TRACE(std::string(u.nome) + " after " + std::to_string(antes));
            // not first nor last in the value, which is trimmed
            const QString a = QLatin1Char('z') + QString(antes, QLatin1Char('a'));
            std::optional<QString> natOp;
            lerNatOp(QStringLiteral("<ide><natOp>") + a + u.escrito + QStringLiteral("bcd</natOp></ide>"), natOp);
            if (!u.lido)
                EXPECT_FALSE(natOp.has_value());
            else
                EXPECT_EQ(natOp.value_or(QStringLiteral("(refused)")).toStdString(),
                          QString(a + *u.lido + QStringLiteral("bcd")).toStdString());
        }

    // Names of every length up to three blocks, with every kind of name character; the end tag must repeat the
    // name exactly (XML 1.0, 3.1), a unit changed anywhere in it, or one more or one less, is refused.
    const QString caracteres = QStringLiteral("xA9_-.bZ");
    // The eight characters repeat, so a name of ten is "xA9_-.bZxA". It must begin with the "x": a
    // digit, "-" or "." may not start an XML name.
    for (int tamanho = 1; tamanho <= 24; ++tamanho) {
        QString nome;
        for (int k = 0; k < tamanho; ++k)
            nome += caracteres[k % caracteres.size()];
        // Puts an element the layout does not know in front of natOp. The reader has to skip it
        // and still read "ok", and only the end tag varies between the calls.
        const auto comFim = [&](const QString& fim) -> QString {
            return QStringLiteral("<ide><") + nome + QStringLiteral(">1</") + fim + QStringLiteral("><natOp>ok</natOp></ide>");
        };
        SCOPED_TRACE("name of " + std::to_string(tamanho));
        std::optional<QString> natOp;
        lerNatOp(comFim(nome), natOp);
        // The substitute text makes an unexpected refusal show up as a readable difference instead
        // of an exception from an empty optional.
        EXPECT_EQ(natOp.value_or(QStringLiteral("(refused)")).toStdString(), "ok");
        for (int k = 0; k < tamanho; ++k) {
            QString trocado = nome;
            // A "b" turns into "c" and anything else into "b", so the result always differs from
            // the name and is still a valid one; the refusal can then come only from the mismatch.
            trocado[k] = trocado[k] == u'b' ? u'c' : u'b';
            lerNatOp(comFim(trocado), natOp);
            EXPECT_FALSE(natOp.has_value()) << "unit " << k << " changed";
        }
        lerNatOp(comFim(nome + u'b'), natOp);
        EXPECT_FALSE(natOp.has_value()) << "longer";
        // Shortening a name of one unit would leave "</>", which is an empty name and a different
        // error.
        if (tamanho > 1) {
            lerNatOp(comFim(nome.chopped(1)), natOp);
            EXPECT_FALSE(natOp.has_value()) << "shorter";
        }
    }
    // A name with a letter outside ASCII is a name all the same (XML 1.0, 2.3).
    std::optional<QString> natOp;
    lerNatOp(QStringLiteral("<ide><x") + QChar(0xE7) + QStringLiteral("a>1</x") + QChar(0xE7) +
                 QStringLiteral("a><natOp>ok</natOp></ide>"),
             natOp);
    EXPECT_EQ(natOp.value_or(QStringLiteral("(refused)")).toStdString(), "ok");

    // The end of the text: blanks after the root are allowed, a text cut anywhere in the last tags is not.
    const QString inteiro = abre + QStringLiteral("<ide><natOp>ok</natOp></ide>") + fecha;
    // Odd counts append spaces and even ones line feeds, from no blank at all up to one more than
    // a block of eight.
    for (int brancos = 0; brancos <= 9; ++brancos) {
        TNFe nfe;
        TNFeXmlReader r(&nfe);
        r.Arquivo = inteiro + QString(brancos, QLatin1Char(brancos % 2 ? ' ' : '\n'));
        ASSERT_NO_THROW(r.LerXml()) << brancos << " blanks";
        EXPECT_EQ(nfe.Ide.natOp.toStdString(), "ok");
    }
    // The two closing tags are 15 units long, so cuts of 1 to 15 end inside or just before them,
    // and the cut of 16 also takes the last ">" of "</ide>".
    for (int corte = 1; corte <= 16; ++corte) {
        TNFe nfe;
        TNFeXmlReader r(&nfe);
        r.Arquivo = inteiro.chopped(corte);
        EXPECT_THROW(r.LerXml(), EZUDaException) << corte << " units cut";
    }
}

TEST(NFeXmlReader, VeiculoDeLeiauteAntigoLeOsNomesDeEntao)
{
    // Layout 1.10 called the engine size and the towing capacity CM3 and CMKG.
    TNFe nfe;
    // Neither document in this test declares a namespace, and the reader has to accept that as
    // well.
    ler(nfe, "<NFe><infNFe Id=\"NFe1\" versao=\"1.10\"><det nItem=\"1\"><prod><veicProd><CM3>1600</CM3>"
             "<CMKG>1500</CMKG></veicProd></prod></det></infNFe></NFe>");
    ASSERT_EQ(nfe.Det.Count(), 1);
    EXPECT_EQ(nfe.Det[0].Prod.veicProd.Cilin, QStringLiteral("1600"));
    EXPECT_EQ(nfe.Det[0].Prod.veicProd.CMT, QStringLiteral("1500"));
    // Under the current names as well.
    TNFe novo;
    ler(novo, "<NFe><infNFe Id=\"NFe1\" versao=\"4.00\"><det nItem=\"1\"><prod><veicProd><cilin>2000</cilin>"
              "<CMT>1800</CMT></veicProd></prod></det></infNFe></NFe>");
    EXPECT_EQ(novo.Det[0].Prod.veicProd.Cilin, QStringLiteral("2000"));
    EXPECT_EQ(novo.Det[0].Prod.veicProd.CMT, QStringLiteral("1800"));
}

// Every group the fixtures fill, in every layout the writer knows, plus the fields no fixture sets:
// what the writer writes, the reader reads back (a field lost on reading is missing from the second
// document), and the values set come back as set.
TEST(NFeXmlReader, CadaGrupoVoltaDaLeituraEmCadaLeiaute)
{
    // Appends to the first item, which must exist; the groups a fixture already filled stay in
    // place. Both the exemption reason and the lot are set for the medicine so that one record
    // serves all four layouts.
    const auto completar = [](TNFe& nfe) {
        nfe.Emit.ISUFEmit = QStringLiteral("123456789");
        TDetCollectionItem& item = nfe.Det[0];
        TMedCollectionItem& med = item.Prod.med.New();
        med.cProdANVISA = QStringLiteral("ISENTO");
        med.xMotivoIsencao = QStringLiteral("Uso hospitalar");
        med.nLote = QStringLiteral("L1");
        med.vPMC = Decimal::parse(u"9.99");
        TdetExportCollectionItem& ex = item.Prod.detExport.New();
        ex.nDraw = QStringLiteral("20200000001");
        TDICollectionItem& di = item.Prod.DI.New();
        di.nDi = QStringLiteral("DI1");
        TAdiCollectionItem& adi = di.adi.New();
        adi.nAdicao = 1;
        adi.nSeqAdi = 1;
        adi.cFabricante = QStringLiteral("FAB");
        adi.nDraw = QStringLiteral("20200000002");
    };
    for (const Fixture& f : Fixtures()) {
        for (const double versao : {2.00, 3.00, 3.10, 4.00}) {
            SCOPED_TRACE(std::string(f.name) + " " + std::to_string(versao));
            TNFe origem;
            f.fill(origem);
            ASSERT_FALSE(origem.Det.isEmpty());
            completar(origem);
            // Set after the fixture has filled the record, so that the version from the loop is
            // the one the writer sees.
            origem.infNFe.Versao = versao;
            const QByteArray primeira = Escrever(origem);
            TNFe lido;
            ler(lido, primeira);
            // A field the writer leaves out is missing from both texts and goes unnoticed here,
            // hence the direct checks that follow.
            EXPECT_EQ(Escrever(lido).toStdString(), primeira.toStdString());
            EXPECT_EQ(lido.Emit.ISUFEmit, QStringLiteral("123456789"));
            const TProd& p = lido.Det[0].Prod;
            ASSERT_FALSE(p.med.isEmpty());
            // The added group is the last in its list, after any the fixture brought along; the
            // same holds for the other uses of back() below.
            EXPECT_EQ(p.med.back().vPMC, Decimal::parse(u"9.99"));
            // The exemption reason is expected back only from 4.00 on; for the earlier layouts the
            // lot is checked in its place.
            if (versao >= 4.00)
                EXPECT_EQ(p.med.back().xMotivoIsencao, QStringLiteral("Uso hospitalar"));
            else
                EXPECT_EQ(p.med.back().nLote, QStringLiteral("L1"));
            ASSERT_FALSE(p.detExport.isEmpty());
            EXPECT_EQ(p.detExport.back().nDraw, QStringLiteral("20200000001"));
            ASSERT_FALSE(p.DI.isEmpty());
            ASSERT_FALSE(p.DI.back().adi.isEmpty());
            EXPECT_EQ(p.DI.back().adi.back().nDraw, QStringLiteral("20200000002"));
        }
    }
}
