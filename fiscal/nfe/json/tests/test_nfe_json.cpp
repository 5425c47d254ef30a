/*
 * Checks the JSON form of an NF-e from both directions. Small helpers turn XML or JSON into
 * records and records into JSON, and the tests combine them: fixtures go through JSON and back,
 * hand-written texts are read and compared with what the writer gives, and broken texts must raise
 * a known message. The written JSON is parsed into ordered trees, because the order of members is
 * part of what is tested. Many cases start from one base note, read afresh, and change only the
 * fields that steer the group under test.
 */
#include "NFeFixtures.h"

#include "fiscal/base/EZUDaException.h"
#include "fiscal/nfe/document/TNFeXmlReader.h"
#include "fiscal/nfe/json/TNFeJSONReader.h"
#include "fiscal/nfe/json/TNFeJSONWriter.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QFile>
#include <QTemporaryDir>
#include <functional>

using namespace kiv::fiscal;
using namespace kiv::fiscal::nfe;
using namespace kiv::fiscal::nfe::testing;

namespace {

// The record is local and returned by value; the XML reader only points at it while this function
// runs. EXPECT is used because the ASSERT macros return without a value and cannot stand in a
// function that returns a record.
TNFe lerXml(const QByteArray& xml)
{
    TNFe nfe;
    TNFeXmlReader r(&nfe);
    r.Arquivo = QString::fromUtf8(xml);
    EXPECT_TRUE(r.LerXml());
    return nfe;
}

// No time-zone setting is given to the writer here, so the times in these tests go out with the
// offset they carry in the record.
QString gerar(const TNFe& nfe) { return TNFeJSONWriter(&nfe).GerarJSON(); }

// Reads into a fresh record and lets errors escape. An unexpected EZUDaException therefore fails
// the calling test, while tests that expect one go through falha.
TNFe lerJson(const QString& json)
{
    TNFe nfe;
    TNFeJSONReader(&nfe).LerJSON(json);
    return nfe;
}

// The fixture's name becomes part of the test's name, so names must be unique and made of letters,
// digits and underscores, as GoogleTest demands.
std::string nomeDoCaso(const ::testing::TestParamInfo<std::string>& i) { return i.param; }
class FixtureJson : public ::testing::TestWithParam<std::string> {};

// A golden NF-e through JSON and back: the same JSON text, and the same XML bytes.
TEST_P(FixtureJson, JsonDoRegistroVoltaAoMesmoRegistro)
{
    const QByteArray arquivo =
        LerArquivo(CaminhoDados(QString::fromStdString(GetParam()) + QStringLiteral(".xml"))).trimmed();
    // Stops at once when the fixture could not be loaded; otherwise an empty text would go on to
    // the XML reader and hide the real cause.
    ASSERT_FALSE(arquivo.isEmpty());
    TNFe origem = lerXml(arquivo);
    const QString json = gerar(origem);

    TNFe lido = lerJson(json);
    // The JSON reader strips the "NFe" prefix from "Id", so the original ID is put back before the
    // comparisons. Without this line a difference in the prefix alone could fail both of them.
    lido.infNFe.ID = origem.infNFe.ID;  // read without its prefix
    EXPECT_EQ(gerar(lido).toStdString(), json.toStdString());
    // Comparing JSON with JSON is not enough: a field that the JSON form does not carry is absent
    // from both texts and they still match. The XML of the two records shows such a loss.
    EXPECT_EQ(Escrever(lido).toStdString(), Escrever(origem).toStdString());
}
INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureJson, ::testing::ValuesIn(NomesDeFixture()), nomeDoCaso);

} // namespace

namespace {

using Json = nlohmann::ordered_json;

// Gives the message of an EZUDaException, or a marker text when nothing was raised, so that a
// missing failure shows up as a wrong message. Exceptions of another type are not caught here and
// fail the test by themselves.
QString falha(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EZUDaException& e) {
        return e.message();
    }
    return QStringLiteral("<sem falha>");
}

// A JSON text of one document whose "infNFe" holds `corpo`.
QString documento(const QString& corpo) { return QStringLiteral("{\"NFe\":{\"infNFe\":{%1}}}").arg(corpo); }

// Each call reads and parses the file again, so a test may change its note freely without
// affecting the next case.
TNFe notaBase() { return lerXml(LerArquivo(CaminhoDados(QStringLiteral("nfe_normal_st_ipi.xml"))).trimmed()); }

// The ordered tree keeps members in the order in which they appear in the text. With the plain
// nlohmann::json they would be sorted by name and the order checks would mean nothing.
Json arvore(const TNFe& nfe) { return Json::parse(gerar(nfe).toStdString()); }

// Every failure is an error with a message that names the problem; nothing crashes or loops.
TEST(NFeJson, EntradaHostilFalhaComMensagemClara)
{
    // Two hundred lists opened and closed in balance, so the text is valid JSON and only the bound
    // on depth can refuse it.
    const QString fundo = QString(QStringLiteral("[")).repeated(200) + QString(QStringLiteral("]")).repeated(200);
    // One object here and 10000 more from the loop make 10001 elements, one above the limit that
    // the expected message names.
    QString muitos = QStringLiteral("{}");
    for (int i = 0; i < 10000; ++i)
        muitos += QStringLiteral(",{}");
    struct Caso {
        QString entrada;
        QString mensagem;  // the message, or its start when it ends with "*"
    };
    // The first rows take different ways to the same message. The null text is not a file name and
    // is not JSON; 254 letters are short enough to count as a file name, but no such file exists;
    // the XML text is returned as it is and fails the bracket check. "[]" passes that check and
    // parses, and fails later because the root is not an object. A null "NFe" counts as absent,
    // while a list there is reported as the wrong kind.
    const Caso casos[] = {
        {QString(), QStringLiteral("String JSON informada não é válida")},
        {QString(254, u'a'), QStringLiteral("String JSON informada não é válida")},
        {QStringLiteral("<NFe/>"), QStringLiteral("String JSON informada não é válida")},
        {QStringLiteral("[]"), QStringLiteral("Objeto JSON incorreto ou inválido")},
        {QStringLiteral("{}"), QStringLiteral("Objeto JSON incorreto. Chave \"NFe\" não encontrada")},
        {QStringLiteral("{\"NFe\":{}}"), QStringLiteral("Objeto JSON incorreto. Chave \"infNFe\" não encontrada")},
        {QStringLiteral("{\"NFe\":null}"), QStringLiteral("Objeto JSON incorreto. Chave \"NFe\" não encontrada")},
        {QStringLiteral("{\"NFe\":[]}"), QStringLiteral("Objeto JSON incorreto. Membro \"NFe\": um objeto JSON era esperado")},
        {QStringLiteral("{\"NFe\":}"), QStringLiteral("String JSON inválida: *")},
        {documento(QStringLiteral("\"x\":") + fundo), QStringLiteral("Objeto JSON incorreto: mais de 24 níveis de objetos e listas")},
        {documento(QStringLiteral("\"autXML\":[") + muitos + u']'),
         QStringLiteral("Objeto JSON incorreto. Membro \"NFe.infNFe.autXML\": a lista tem mais de 10000 elementos")},
        {documento(QStringLiteral("\"det\":{}")),
         QStringLiteral("Objeto JSON incorreto. Membro \"NFe.infNFe.det\": uma lista JSON era esperada")},
        {documento(QStringLiteral("\"det\":[{},1]")),
         QStringLiteral("Objeto JSON incorreto. Membro \"NFe.infNFe.det[1]\": um objeto JSON era esperado")},
        {documento(QStringLiteral("\"det\":[{\"prod\":\"x\"}]")),
         QStringLiteral("Objeto JSON incorreto. Membro \"NFe.infNFe.det[0].prod\": um objeto JSON era esperado")},
        {documento(QStringLiteral("\"ide\":{\"cUF\":\"SP\"}")),
         QStringLiteral("Objeto JSON incorreto. Membro \"NFe.infNFe.ide.cUF\": o valor não é um número inteiro válido")},
        {documento(QStringLiteral("\"ide\":{\"nNF\":2.5}")),
         QStringLiteral("Objeto JSON incorreto. Membro \"NFe.infNFe.ide.nNF\": o valor não é um número inteiro válido")},
        {documento(QStringLiteral("\"ide\":{\"nNF\":1e12}")),
         QStringLiteral("Objeto JSON incorreto. Membro \"NFe.infNFe.ide.nNF\": o valor não é um número inteiro válido")},
        {documento(QStringLiteral("\"ide\":{\"natOp\":true}")),
         QStringLiteral("Objeto JSON incorreto. Membro \"NFe.infNFe.ide.natOp\": um texto era esperado")},
        {documento(QStringLiteral("\"avulsa\":{\"vDAR\":1e300}")),
         QStringLiteral("Objeto JSON incorreto. Membro \"NFe.infNFe.avulsa.vDAR\": o valor não é um número válido")},
        {documento(QStringLiteral("\"avulsa\":{\"vDAR\":{}}")),
         QStringLiteral("Objeto JSON incorreto. Membro \"NFe.infNFe.avulsa.vDAR\": um número era esperado")},
        {documento(QStringLiteral("\"ide\":{\"dhEmi\":\"07/03/2025\"}")),
         QStringLiteral("Objeto JSON incorreto. Membro \"NFe.infNFe.ide.dhEmi\": \"07/03/2025\" não é uma data no formato aaaa-mm-dd")},
        {documento(QStringLiteral("\"ide\":{\"dhEmi\":\"2025-02-30T10:00:00\"}")),
         QStringLiteral("Objeto JSON incorreto. Membro \"NFe.infNFe.ide.dhEmi\": \"2025-02-30T10:00:00\" não é uma data válida")},
        // strict codes
        {documento(QStringLiteral("\"ide\":{\"indPag\":\"5\"}")), QStringLiteral("Valor string inválido para TpcnIndicadorPagamento: 5")},
        {documento(QStringLiteral("\"ide\":{\"tpNFDebito\":\"99\"}")), QStringLiteral("Valor string inválido para TtpNFDebito: 99")},
        {documento(QStringLiteral("\"pag\":{\"detPag\":[{\"indPag\":\"7\"}]}")),
         QStringLiteral("Valor string inválido para TpcnIndicadorPagamento: 7")},
        {documento(QStringLiteral("\"agropecuario\":{\"guiaTransito\":{\"tpGuia\":\"9\"}}")),
         QStringLiteral("Valor string inválido para TtpGuia: 9")},
        {documento(QStringLiteral("\"det\":[{\"imposto\":{\"IBSCBS\":{\"CST\":\"999\"}}}]")),
         QStringLiteral("Valor string inválido para TCSTIBSCBS: 999")},
        {documento(QStringLiteral("\"det\":[{\"imposto\":{\"IBSCBS\":{\"CST\":\"000\",\"gIBSCBS\":{\"gCBS\":{\"gALCZFMCBS\":{}}}}}}]")),
         QStringLiteral("Valor string inválido para TtpALCZFMCBS: ")},
        {documento(QStringLiteral("\"det\":[{\"imposto\":{\"IBSCBS\":{\"gCredPresIBSZFM\":{\"tpCredPresIBSZFM\":\"5\"}}}}]")),
         QStringLiteral("Valor string inválido para TTpCredPresIBSZFM: 5")},
    };
    for (const Caso& c : casos) {
        // A new record for each case, since a failed reading keeps the values of the groups read
        // before the error.
        TNFe nfe;
        const QString m = falha([&] { TNFeJSONReader(&nfe).LerJSON(c.entrada); });
        // The text after the colon comes from the JSON library and may vary between its versions,
        // so rows that end with "*" compare only the start; chopped(1) takes the star off.
        if (c.mensagem.endsWith(u'*')) {
            EXPECT_TRUE(m.startsWith(c.mensagem.chopped(1)) && m != QStringLiteral("<sem falha>"))
                << m.toStdString() << " | " << c.entrada.left(80).toStdString();
        }
        else
            EXPECT_EQ(m.toStdString(), c.mensagem.toStdString()) << c.entrada.left(80).toStdString();
    }

    // a text too large is refused before it is parsed
    const QString grande = documento(QStringLiteral("\"x\":\"%1\"").arg(QString(33 * 1024 * 1024, u'a')));
    TNFe nfe;
    // The text holds 33 × 1024 × 1024 = 34,603,008 letters. It is far too long for a file name, so
    // it reaches the bound on UTF-8 bytes, and the message shows that this bound refused it and
    // not the parser.
    EXPECT_TRUE(falha([&] { TNFeJSONReader(&nfe).LerJSON(grande); }).startsWith(QStringLiteral("Texto JSON grande demais")));
}

// A short text names a file only when it is nothing else; a file that is not there gives no text.
TEST(NFeJson, ArquivoPeloNome)
{
    // The directory and the file in it are removed when this object goes out of scope, so it must
    // outlive both readings below.
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("nota.json"));
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(gerar(notaBase()).toUtf8());
    // Closing writes out what QFile still holds in its buffer. If the file were read before that,
    // the reader could find an incomplete text.
    f.close();
    TNFe lido;
    EXPECT_TRUE(TNFeJSONReader(&lido).LerJSON(caminho));
    EXPECT_EQ(lido.Emit.xNome, notaBase().Emit.xNome);
    TNFe outro;
    // The name has the form of a file name but nothing is there, so the reader gets an empty text
    // and reports it as invalid JSON, without a message about the file.
    EXPECT_EQ(falha([&] { TNFeJSONReader(&outro).LerJSON(dir.filePath(QStringLiteral("falta.json"))); }),
              QStringLiteral("String JSON informada não é válida"));
}

// What the reader makes of values and of absent members.
TEST(NFeJson, LeituraDeValoresEPadroes)
{
    // Here corpo is the inside of "infNFe", which documento wraps, and confere inspects the record
    // after the reading.
    struct Caso {
        const char* corpo;
        std::function<void(const TNFe&)> confere;
    };
    const Caso casos[] = {
        {"", [](const TNFe& n) {
             // An absent version is read as 4, and so is one that is not a number, such as "x"
             // further down. Both "4.00" and "4,00" are accepted as 4.
             EXPECT_DOUBLE_EQ(n.infNFe.Versao, 4);
             EXPECT_EQ(n.infNFe.ID, QString());
             // The recipient's indicator depends on whether the group is there: without "dest" it
             // is inNaoContribuinte, while an empty "dest":{} in a later case gives
             // inContribuinte.
             EXPECT_EQ(n.Dest.indIEDest, TindIEDest::inNaoContribuinte);
         }},
        {"\"versao\":\"4.00\"", [](const TNFe& n) { EXPECT_DOUBLE_EQ(n.infNFe.Versao, 4); }},
        {"\"versao\":\"4,00\"", [](const TNFe& n) { EXPECT_DOUBLE_EQ(n.infNFe.Versao, 4); }},
        {"\"versao\":\"x\"", [](const TNFe& n) { EXPECT_DOUBLE_EQ(n.infNFe.Versao, 4); }},
        {"\"versao\":\"3.10\"", [](const TNFe& n) { EXPECT_DOUBLE_EQ(n.infNFe.Versao, 3.1); }},
        {"\"Id\":\"NFe35260311222333000181550010000002011123456780\"",
         [](const TNFe& n) { EXPECT_EQ(n.infNFe.ID, QStringLiteral("35260311222333000181550010000002011123456780")); }},
        {"\"ide\":{\"cNF\":0}", [](const TNFe& n) {
             // A cNF of 0 in the text is stored as -2, not as 0. The codes that "ide" does not
             // give take the defaults checked in the next lines.
             EXPECT_EQ(n.Ide.cNF, -2);
             EXPECT_EQ(n.Ide.tpAmb, TZUDaTipoAmbiente::taProducao);
             EXPECT_EQ(n.Ide.indPag, TpcnIndicadorPagamento::ipNenhum);
             EXPECT_EQ(n.Ide.tpNF, TTipoNFe::tnEntrada);
         }},
        {"\"ide\":{\"dhEmi\":\"2025-03-07T14:05:09-03:00\",\"dhSaiEnt\":\"2025-03-07\"}", [](const TNFe& n) {
             // The clock time is kept as written and the offset is stored beside it: -3 × 3600 =
             // -10800 seconds. The second date has no time part and is read as midnight.
             EXPECT_EQ(n.Ide.dEmi.date(), QDate(2025, 3, 7));
             EXPECT_EQ(n.Ide.dEmi.time(), QTime(14, 5, 9));
             EXPECT_EQ(n.Ide.dEmi.offsetFromUtc(), -3 * 3600);
             EXPECT_EQ(n.Ide.dSaiEnt, QDateTime(QDate(2025, 3, 7), QTime(0, 0)));
         }},
        {"\"emit\":{\"CNPJ\":null,\"CPF\":\"12345678909\",\"enderEmit\":{\"cPais\":0,\"xPais\":\"\"}},"
         "\"retirada\":{\"cPais\":0,\"xPais\":\"\"},\"dest\":{}",
         [](const TNFe& n) {
             // The null "CNPJ" counts as absent, so the "CPF" fills the shared field. If null were
             // read as an empty text, the order of the two members could decide the result.
             EXPECT_EQ(n.Emit.CNPJCPF, QStringLiteral("12345678909"));
             // For the issuer, country 0 and an empty name turn into 1058 and "BRASIL". The
             // pick-up place has the same values in the text and keeps them, because the default
             // belongs to the issuer's address only in this comparison.
             EXPECT_EQ(n.Emit.EnderEmit.cPais, 1058);
             EXPECT_EQ(n.Emit.EnderEmit.xPais, QStringLiteral("BRASIL"));
             EXPECT_EQ(n.Retirada.cPais, 0);
             EXPECT_EQ(n.Retirada.xPais, QString());
             EXPECT_EQ(n.Dest.indIEDest, TindIEDest::inContribuinte);
         }},
        {"\"ide\":{\"NFref\":[{\"refNFe\":\"K1\",\"refNF\":{\"nNF\":1,\"cUF\":35}},{\"refNF\":{\"nNF\":2,\"cUF\":35},"
         "\"refECF\":{\"nECF\":\"9\"}}]}",
         [](const TNFe& n) {
             // One entry stands for one reference, and the first kind found in the reader's order
             // wins. In the first entry "refNFe" leaves the number of "refNF" at 0; in the second
             // "refNF" keeps 2 and "refECF" is passed over.
             ASSERT_EQ(n.Ide.NFref.size(), 2);
             EXPECT_EQ(n.Ide.NFref[0].refNFe, QStringLiteral("K1"));
             EXPECT_EQ(n.Ide.NFref[0].RefNF.nNF, 0);
             EXPECT_EQ(n.Ide.NFref[1].RefNF.nNF, 2);
             EXPECT_EQ(n.Ide.NFref[1].RefECF.nECF, QString());
         }},
        // text where a number goes, tied to the even neighbour at four places
        {"\"det\":[{\"prod\":{\"qCom\":\"1.23445\",\"qTrib\":1.5,\"vUnCom\":\"0,1234567891\"}}]", [](const TNFe& n) {
             ASSERT_EQ(n.Det.size(), 1);
             // The text 1.23445 lies exactly between 1.2344 and 1.2345, and the even last digit 4
             // wins. The unit price has a decimal comma and ten places, all of which are kept
             // because its row does not round to four.
             EXPECT_EQ(n.Det[0].Prod.qCom, Decimal::parse(u"1.2344"));
             EXPECT_EQ(n.Det[0].Prod.qTrib, Decimal::parse(u"1.5"));
             EXPECT_EQ(n.Det[0].Prod.vUnCom, Decimal::parse(u"0.1234567891"));
         }},
        // the IPI situation's default follows the operation type already read
        {"\"ide\":{\"tpNF\":\"0\"},\"det\":[{\"imposto\":{\"IPI\":{}}}]",
         [](const TNFe& n) { EXPECT_EQ(n.Det[0].Imposto.IPI.CST, TpcnCstIpi::ipi53); }},
        {"\"ide\":{\"tpNF\":\"1\"},\"det\":[{\"imposto\":{\"IPI\":{}}}]",
         [](const TNFe& n) { EXPECT_EQ(n.Det[0].Imposto.IPI.CST, TpcnCstIpi::ipi03); }},
        // two ICMS groups: the later one in the reader's order replaces every field
        {"\"det\":[{\"imposto\":{\"ICMS\":{\"ICMS20\":{\"CST\":\"20\",\"pRedBC\":10},\"ICMS00\":{\"CST\":\"00\",\"vBC\":5}}}}]",
         [](const TNFe& n) {
             // "ICMS20" comes first in the text and still wins, which shows that the order is that
             // of the reader and not that of the text. The base 5 read from "ICMS00" is gone,
             // since the later group replaces the whole set of fields.
             EXPECT_EQ(n.Det[0].Imposto.ICMS.CST, TCSTIcms::cst20);
             EXPECT_EQ(n.Det[0].Imposto.ICMS.vBC, Decimal());
             EXPECT_EQ(n.Det[0].Imposto.ICMS.pRedBC, Decimal(10));
         }},
        {"\"pag\":{\"vTroco\":2.5}", [](const TNFe& n) {
             // The change amount belongs to the payment list itself and not to one of its entries,
             // so it is read although the list stays empty.
             EXPECT_TRUE(n.pag.isEmpty());
             EXPECT_EQ(n.pag.vTroco, Decimal::parse(u"2.5"));
         }},
        {"\"det\":[{\"prod\":{\"med\":{\"cProdANVISA\":\"X\"},\"comb\":{\"UFcons\":\"PR\"}}}]", [](const TNFe& n) {
             ASSERT_EQ(n.Det[0].Prod.med.size(), 1);
             EXPECT_EQ(n.Det[0].Prod.med[0].cProdANVISA, QStringLiteral("X"));
             // The older spelling "UFcons" inside "comb" ends up in the consumption group,
             // although the text has no "ICMSCons" object.
             EXPECT_EQ(n.Det[0].Prod.comb.ICMSCons.UFcons, QStringLiteral("PR"));
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.corpo);
        TNFe nfe;
        // Puts one entry in the list before reading. The texts in this table never give "autXML",
        // so an empty list afterwards proves that the reader cleared it and did not merely leave
        // it alone.
        nfe.autXML.New();
        nfe.Emit.xNome = QStringLiteral("FICA");
        ASSERT_TRUE(TNFeJSONReader(&nfe).LerJSON(documento(QString::fromUtf8(c.corpo))));
        EXPECT_TRUE(nfe.autXML.isEmpty());  // a cleared list whose member is absent
        c.confere(nfe);
    }
}

TEST(NFeJson, ListasAcrescentadasOuRefeitasAoLerDeNovo)
{
    // The same text is read twice into one record. Items and taxpayer notes are added to what is
    // there, 1 + 1 = 2, while the process references are cleared first and stay at 1. A caller who
    // reuses a record has to allow for this difference.
    const QString texto = documento(QStringLiteral(
        "\"det\":[{}],\"infAdic\":{\"obsCont\":[{\"xCampo\":\"a\"}],\"procRef\":[{\"nProc\":\"1\"}]}"));
    TNFe nfe;
    TNFeJSONReader r(&nfe);
    r.LerJSON(texto);
    r.LerJSON(texto);
    EXPECT_EQ(nfe.Det.size(), 2);
    EXPECT_EQ(nfe.InfAdic.obsCont.size(), 2);
    EXPECT_EQ(nfe.InfAdic.procRef.size(), 1);
}

// The shape of the writer's text: compact, the version with ".", dates with their offset, and the
// groups written only under their conditions.
TEST(NFeJson, FormaDoTextoGravado)
{
    TNFe nfe = notaBase();
    // A fixed offset is set so that the expected text does not depend on the time zone of the
    // machine that runs the test.
    nfe.Ide.dEmi = QDateTime(QDate(2025, 3, 7), QTime(14, 5, 9), Qt::OffsetFromUTC, -3 * 3600);
    // An invalid date-time stands for an exit time that is not set. The member is still written,
    // as an empty text, which is checked below.
    nfe.Ide.dSaiEnt = QDateTime();
    // One blank is enough to test the condition: the supplement needs a QR code with something
    // other than blanks, so the group must be missing.
    nfe.infNFeSupl.qrCode = QStringLiteral(" ");
    nfe.Ide.NFref.New().RefNF.nNF = 10;  // without its UF: no element
    // Thirteen characters are neither a CPF of 11 nor a CNPJ of 14, so the issuer gets neither
    // member. The empty number of the pick-up place below behaves differently and gives "CNPJ":"".
    nfe.Emit.CNPJCPF = QStringLiteral("1234567890123");
    nfe.Retirada.xLgr = QStringLiteral("RUA A");
    nfe.Retirada.CNPJCPF.clear();
    const QString texto = gerar(nfe);
    const Json j = Json::parse(texto.toStdString());
    // Dumping the parsed tree again gives the most compact spelling of the same content. The two
    // texts match only if the writer added no blanks or breaks and kept the member order.
    EXPECT_EQ(QString::fromStdString(j.dump()), texto);  // no blanks or breaks outside the strings
    const Json& inf = j["NFe"]["infNFe"];
    EXPECT_EQ(inf["versao"], "4");
    EXPECT_EQ(inf["ide"]["dhEmi"], "2025-03-07T14:05:09.000-03:00");
    EXPECT_EQ(inf["ide"]["dhSaiEnt"], "");
    // The reference without a state gives no element, but the list itself is still written, as an
    // empty one.
    EXPECT_EQ(inf["ide"]["NFref"], Json::array());
    EXPECT_FALSE(inf["emit"].contains("CNPJ") || inf["emit"].contains("CPF"));
    EXPECT_EQ(inf["retirada"]["CNPJ"], "");
    EXPECT_FALSE(j["NFe"].contains("infNFeSupl"));
    std::vector<std::string> membros;
    for (const auto& [k, v] : inf.items())
        membros.push_back(k);
    const std::vector<std::string> ordem = {"Id", "versao", "ide", "emit", "dest", "retirada", "det", "total",
                                            "transp", "cobr", "pag", "infAdic", "infRespTec"};
    // The full list is compared, so both a group out of place and an unexpected extra group fail
    // the test.
    EXPECT_EQ(membros, ordem);
}

// The ICMS group the writer picks from the situation and the issuer's regime, with the members it writes.
TEST(NFeJson, GrupoDoICMS)
{
    // The issuer's regime, the two situation codes and a few amounts go in; the expected group
    // name and its members in order come out.
    struct Caso {
        TpcnCRT crt;
        TCSTIcms cst;
        TCSOSNIcms csosn;
        std::function<void(TICMS&)> valores;
        const char* grupo;
        std::vector<std::string> membros;
    };
    const auto nada = [](TICMS&) {};
    // Pairs of rows show what steers the choice. A normal regime goes by CST, while the simplified
    // regime and MEI go by CSOSN, except that CST 61 wins even with CSOSN 102 set. Optional
    // amounts come in blocks: pFCP 2 alone also brings "vFCP", and vBCFCPST 5 brings all three
    // members of its block. Situations without a group of their own are written under an empty
    // name, with only the origin and the code.
    const Caso casos[] = {
        {TpcnCRT::crtRegimeNormal, TCSTIcms::cst00, TCSOSNIcms::csosnVazio, nada, "ICMS00",
         {"orig", "CST", "modBC", "vBC", "pICMS", "vICMS"}},
        {TpcnCRT::crtRegimeNormal, TCSTIcms::cst00, TCSOSNIcms::csosnVazio, [](TICMS& i) { i.pFCP = 2; }, "ICMS00",
         {"orig", "CST", "modBC", "vBC", "pICMS", "vICMS", "pFCP", "vFCP"}},
        {TpcnCRT::crtSimplesNacional, TCSTIcms::cst00, TCSOSNIcms::csosnVazio, nada, "", {"orig", "CSOSN"}},
        {TpcnCRT::crtSimplesNacional, TCSTIcms::cst61, TCSOSNIcms::csosn102, nada, "ICMS61",
         {"orig", "CST", "qBCMonoRet", "adRemICMSRet", "vICMSMonoRet"}},
        {TpcnCRT::crtRegimeNormal, TCSTIcms::cst30, TCSOSNIcms::csosnVazio, [](TICMS& i) { i.vBCFCPST = 5; }, "ICMS30",
         {"orig", "CST", "modBCST", "pMVAST", "pRedBCST", "vBCST", "pICMSST", "vICMSST", "vBCFCPST", "pFCPST", "vFCPST"}},
        {TpcnCRT::crtRegimeNormal, TCSTIcms::cst20, TCSOSNIcms::csosnVazio, nada, "ICMS20",
         {"orig", "CST", "modBC", "pRedBC", "vBC", "pICMS", "vICMS"}},
        {TpcnCRT::crtMEI, TCSTIcms::cstVazio, TCSOSNIcms::csosn900, [](TICMS& i) { i.vFCPST = 3; }, "ICMSSN900",
         {"orig", "CSOSN", "vBCFCPST", "pFCPST", "vFCPST"}},
        {TpcnCRT::crtRegimeNormal, TCSTIcms::cstPart10, TCSOSNIcms::csosnVazio, nada, "ICMSPart",
         {"orig", "CST", "modBC", "vBC", "pRedBC", "pICMS", "vICMS", "modBCST", "pMVAST", "pRedBCST", "vBCST",
          "pICMSST", "vICMSST", "pBCOp", "UFST"}},
        {TpcnCRT::crtRegimeNormal, TCSTIcms::cst01, TCSOSNIcms::csosnVazio, nada, "", {"orig", "CST"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.grupo);
        TNFe nfe = notaBase();
        nfe.Emit.CRT = c.crt;
        // A fresh ICMS replaces the one of the base note, so that no amount from the fixture
        // brings in an optional member that the row does not expect.
        TICMS icms;
        icms.CST = c.cst;
        icms.CSOSN = c.csosn;
        c.valores(icms);
        nfe.Det[0].Imposto.ICMS = icms;
        const Json g = arvore(nfe)["NFe"]["infNFe"]["det"][0]["imposto"]["ICMS"];
        // The empty text is a valid member name in JSON, so this lookup also works for the rows
        // whose group is "". Without the check, reading a missing member of the constant tree
        // below would be undefined.
        ASSERT_TRUE(g.contains(c.grupo)) << g.dump();
        std::vector<std::string> membros;
        for (const auto& [k, v] : g[c.grupo].items())
            membros.push_back(k);
        EXPECT_EQ(membros, c.membros);
        // the sharing situation reads back as itself
        if (c.cst == TCSTIcms::cstPart10) {
            EXPECT_EQ(lerJson(gerar(nfe)).Det[0].Imposto.ICMS.CST, TCSTIcms::cstPart10);
        }
    }
}

// The sub-groups of the other item taxes and of the reform, by situation and model.
TEST(NFeJson, SubgruposDosOutrosImpostos)
{
    // Each case changes one item of the base note, then looks at one place below its "imposto".
    // The note itself is passed too, because some groups depend on the document's model.
    struct Caso {
        const char* nome;
        std::function<void(TNFe&, TDetCollectionItem&)> prepara;
        const char* caminho;  // a JSON pointer below the item's "imposto"
        std::vector<std::string> membros;  // empty: the member is not there
    };
    const Caso casos[] = {
        {"IPI por aliquota", [](TNFe&, TDetCollectionItem& d) { d.Imposto.IPI.CST = TpcnCstIpi::ipi50; },
         "/IPI/IPITrib", {"CST", "vBC", "pIPI", "vIPI"}},
        {"IPI por unidade", [](TNFe&, TDetCollectionItem& d) {
             // The quantity chooses between the two shapes of the taxed IPI: with qUnid 2 the unit
             // members replace "vBC" and "pIPI", which the previous row gets without a quantity.
             d.Imposto.IPI.CST = TpcnCstIpi::ipi50;
             d.Imposto.IPI.qUnid = 2;
         }, "/IPI/IPITrib", {"CST", "qUnid", "vUnid", "vIPI"}},
        {"PIS 99 com base", [](TNFe&, TDetCollectionItem& d) {
             // The contribution is emptied first, so that only the amounts set here decide the
             // members. With a base alone, PIS 99 gives its base and rate; the COFINS row also
             // sets the final amount and gets the quantity members as well.
             d.Imposto.PIS = {};
             d.Imposto.PIS.CST = TCSTPis::pis99;
             d.Imposto.PIS.vBC = 100;
         }, "/PIS/PISOutr", {"CST", "vBC", "pPIS"}},
        {"COFINS 99 com valor", [](TNFe&, TDetCollectionItem& d) {
             d.Imposto.COFINS = {};
             d.Imposto.COFINS.CST = TCSTCofins::cof99;
             d.Imposto.COFINS.vBC = 100;
             d.Imposto.COFINS.vCOFINS = Decimal::parse(u"7.6");
         }, "/COFINS/COFINSOutr", {"CST", "vBC", "pCOFINS", "qBCProd", "vAliqProd", "vCOFINS"}},
        {"PISST por quantidade", [](TNFe&, TDetCollectionItem& d) { d.Imposto.PISST.qBCProd = 10; },
         "/PISST", {"qBCProd", "vAliqProd", "vPIS"}},
        {"PISST sem base", [](TNFe&, TDetCollectionItem& d) { d.Imposto.PISST = {}; }, "/PISST", {}},
        {"CBS 550 na NF-e", [](TNFe&, TDetCollectionItem& d) {
             d.Imposto.IBSCBS.CST = TCSTIBSCBS::cst550;
             d.Imposto.IBSCBS.gIBSCBS.vBC = 100;
             d.Imposto.IBSCBS.gIBSCBS.gCBS.pCBS = 1;
         }, "/IBSCBS/gIBSCBS/gCBS", {"pCBS", "gALCZFMCBS", "vCBS"}},
        {"CBS 550 na NFC-e", [](TNFe& n, TDetCollectionItem& d) {
             // The same situation and base as in the row before, but under model 65. Only the two
             // codes remain and the whole "gIBSCBS" group disappears.
             n.Ide.modelo = 65;
             d.Imposto.IBSCBS.CST = TCSTIBSCBS::cst550;
             d.Imposto.IBSCBS.gIBSCBS.vBC = 100;
         }, "/IBSCBS", {"CST", "cClassTrib"}},
        {"sem situacao", [](TNFe&, TDetCollectionItem& d) {
             // Without a situation the whole "IBSCBS" object is missing, even though a base of 100
             // is filled in.
             d.Imposto.IBSCBS.CST = TCSTIBSCBS::cstNenhum;
             d.Imposto.IBSCBS.gIBSCBS.vBC = 100;
         }, "/IBSCBS", {}},
        {"monofasico so com totais", [](TNFe&, TDetCollectionItem& d) {
             // One nonzero total is enough for the single-phase group, which then holds both
             // totals. The next row has a quantity but no totals, and the group is not written.
             d.Imposto.IBSCBS.CST = TCSTIBSCBS::cst620;
             d.Imposto.IBSCBS.gIBSCBSMono.vTotCBSMonoItem = 4;
         }, "/IBSCBS/gIBSCBSMono", {"vTotIBSMonoItem", "vTotCBSMonoItem"}},
        {"monofasico so com quantidade", [](TNFe&, TDetCollectionItem& d) {
             d.Imposto.IBSCBS.CST = TCSTIBSCBS::cst620;
             d.Imposto.IBSCBS.gIBSCBSMono.gMonoPadrao.qBCMono = 4;
         }, "/IBSCBS/gIBSCBSMono", {}},
        {"transferencia sem valores", [](TNFe&, TDetCollectionItem& d) {
             d.Imposto.IBSCBS.CST = TCSTIBSCBS::cst800;
         }, "/IBSCBS/gTransfCred", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TNFe nfe = notaBase();
        c.prepara(nfe, nfe.Det[0]);
        const Json imposto = arvore(nfe)["NFe"]["infNFe"]["det"][0]["imposto"];
        // The path is a JSON pointer, so "/IPI/IPITrib" goes down two levels, and contains can
        // test the whole path without creating anything on the way.
        const Json::json_pointer p(c.caminho);
        // An empty member list means that the place must not exist. The case ends here, because
        // there is nothing below it to compare.
        if (c.membros.empty()) {
            EXPECT_FALSE(imposto.contains(p)) << imposto.dump();
            continue;
        }
        ASSERT_TRUE(imposto.contains(p)) << imposto.dump();
        std::vector<std::string> membros;
        for (const auto& [k, v] : imposto[p].items())
            membros.push_back(k);
        // The vectors are compared in order, so a member in the wrong position fails in the same
        // way as a missing one.
        EXPECT_EQ(membros, c.membros);
    }
}

} // namespace

namespace {

// Situations the plain writing conversion leaves without a text go out with their codes and read back.
TEST(NFeJson, SituacoesDoICMSSemTextoVoltamComoSaem)
{
    const std::pair<TCSTIcms, const char*> casos[] = {
        {TCSTIcms::cst01, "01"}, {TCSTIcms::cst12, "12"}, {TCSTIcms::cst13, "13"}, {TCSTIcms::cst14, "14"},
        {TCSTIcms::cst21, "21"}, {TCSTIcms::cst72, "72"}, {TCSTIcms::cst73, "73"}, {TCSTIcms::cst74, "74"}};
    for (const auto& [cst, codigo] : casos) {
        TNFe nfe = notaBase();
        // Only the situation is changed; the other ICMS fields keep the values of the base note,
        // which do not matter for the code being checked.
        nfe.Det[0].Imposto.ICMS.CST = cst;
        // These situations have no named group, so the code is found below the empty member name,
        // and the reader has to look there too for the check that follows.
        EXPECT_EQ(arvore(nfe)["NFe"]["infNFe"]["det"][0]["imposto"]["ICMS"][""]["CST"], codigo);
        EXPECT_EQ(lerJson(gerar(nfe)).Det[0].Imposto.ICMS.CST, cst) << codigo;
    }
}

} // namespace

namespace {

// Texts with breaks, quotes, backslashes, control and non-ASCII characters come back as they went.
TEST(NFeJson, TextosVoltamExatos)
{
    TNFe nfe = notaBase();
    // One text gathers what is hard to carry: a line break of two characters, quotes, a backslash
    // before "x41" that must not be decoded as a letter, a control character, accents, and an
    // emoji that takes two units in a QString. The closing tag at the end matters for XML and must
    // pass through JSON unchanged.
    nfe.Ide.natOp = QStringLiteral("VENDA\r\n\"A\"\\x41\t\u0001 ação € \U0001F600 </NFe>");
    // This text looks like a JSON document itself and must come back as a plain string, not as a
    // nested object.
    nfe.Det[0].infAdProd = QStringLiteral("{\"NFe\":[]}");
    const QString texto = gerar(nfe);
    // Breaks and tabs inside strings have to be escaped in JSON, and the writer adds none between
    // members, so none of these characters may appear in the text.
    EXPECT_FALSE(texto.contains(u'\n') || texto.contains(u'\r') || texto.contains(u'\t'));
    const TNFe lido = lerJson(texto);
    EXPECT_EQ(lido.Ide.natOp.toStdString(), nfe.Ide.natOp.toStdString());
    EXPECT_EQ(lido.Det[0].infAdProd, nfe.Det[0].infAdProd);
}

} // namespace

// Written by hand from the form's member list: names, order, kinds and the date-time form.
TEST(NFeJson, IdeComoOFormatoDiz)
{
    // The text lists the members in the writer's order and with their kinds: cUF is a number,
    // while tpNF is a code in quotes. Codes and dates that are not set are present as empty texts,
    // not left out.
    const std::string ide =
        R"({"cUF":35,"cNF":73918264,"natOp":"VENDA DE MERCADORIA","indPag":"","mod":55,"serie":1,"nNF":1234,)"
        R"("dhEmi":"2025-03-10T13:45:10.000Z","dhSaiEnt":"2025-03-11T08:00:00.250Z","tpNF":"1","idDest":"2",)"
        R"("cMunFG":3550308,"cMunFGIBS":0,"tpImp":"1","tpEmis":"1","cDV":7,"tpAmb":"2","finNFe":"1",)"
        R"("tpNFDebito":"","tpNFCredito":"","indFinal":"1","indPres":"1","indIntermed":"","procEmi":"0",)"
        R"("verProc":"KIV 1.0","dhCont":"","xJust":"","cIndOp":""})";
    const std::string texto = R"({"NFe":{"infNFe":{"Id":"","versao":"4","ide":)" + ide + "}}}";
    const TNFe lido = lerJson(QString::fromStdString(texto));
    const auto& i = lido.Ide;
    EXPECT_EQ(i.cNF, 73918264);
    EXPECT_EQ(i.modelo, 55);
    EXPECT_EQ(i.dEmi.date(), QDate(2025, 3, 10));
    EXPECT_EQ(i.dEmi.time(), QTime(13, 45, 10));
    // The fraction .250 has to survive as 250 milliseconds, since the writer gives three places
    // and the comparison below covers the text.
    EXPECT_EQ(i.dSaiEnt.time(), QTime(8, 0, 0, 250));
    // The empty date may come back either as an invalid date-time or as one in 1900 or earlier;
    // the check accepts both ways of saying that it is not set.
    EXPECT_FALSE(i.dhCont.isValid() && i.dhCont.date().year() > 1900);
    EXPECT_EQ(i.idDest, TpcnDestinoOperacao::doInterestadual);
    EXPECT_EQ(i.tpAmb, TZUDaTipoAmbiente::taHomologacao);
    EXPECT_EQ(i.cDV, 7);

    const auto gravado = nlohmann::ordered_json::parse(gerar(lido).toStdString());
    // Both sides are parsed and dumped in the same way, so spacing does not matter, but the order
    // of members and the kind of each value do.
    EXPECT_EQ(gravado["NFe"]["infNFe"]["ide"].dump(), nlohmann::ordered_json::parse(ide).dump());

    // The offset of an outside text is ignored: the clock time stays.
    const TNFe comFuso = lerJson(QStringLiteral(R"({"NFe":{"infNFe":{"ide":{"dhEmi":"2025-03-07T14:05:09-03:00"}}}})"));
    EXPECT_EQ(comFuso.Ide.dEmi.date(), QDate(2025, 3, 7));
    // The time stays 14:05:09. Converting it to UTC would give 17:05:09, three hours later.
    EXPECT_EQ(comFuso.Ide.dEmi.time(), QTime(14, 5, 9));
}

// Billing and payment by hand from the member lists: a date for the instalment, a date-time for the payment.
TEST(NFeJson, CobrancaEPagamentoComoOFormatoDiz)
{
    // The numbers agree with each other: 150.5 less 0.5 is 150, and the two instalments are 75
    // each. The payments below add up to 154.75, which less the change of 4.75 is again 150.
    const std::string cobr =
        R"({"fat":{"nFat":"001","vOrig":150.5,"vDesc":0.5,"vLiq":150},)"
        R"("dup":[{"nDup":"001","dVenc":"2025-04-10","vDup":75},{"nDup":"002","dVenc":"2025-05-12","vDup":75}]})";
    // The first payment has no "xPag" and no "dPag", while its empty "CNPJPag" and "UFPag" are
    // present. The comparison at the end requires the writer to make the same distinction.
    const std::string pag =
        R"({"vTroco":4.75,"detPag":[{"indPag":"0","tPag":"01","vPag":100,"CNPJPag":"","UFPag":""},)"
        R"({"indPag":"1","tPag":"99","xPag":"VALE DA CASA","vPag":54.75,"dPag":"2025-03-10T09:30:00.000Z",)"
        R"("CNPJPag":"","UFPag":""}]})";
    const std::string texto =
        R"({"NFe":{"infNFe":{"Id":"","versao":"4","cobr":)" + cobr + R"(,"pag":)" + pag + "}}}";
    const TNFe lido = lerJson(QString::fromStdString(texto));
    ASSERT_EQ(lido.Cobr.Dup.size(), 2);
    EXPECT_EQ(lido.Cobr.Dup[1].dVenc.date(), QDate(2025, 5, 12));
    EXPECT_EQ(lido.Cobr.Fat.vOrig, Decimal::parse(u"150.5"));
    // The JSON has an object with the change and a list, but the record has one list that also
    // carries the change, hence both size() and vTroco on pag.
    ASSERT_EQ(lido.pag.size(), 2);
    EXPECT_EQ(lido.pag.vTroco, Decimal::parse(u"4.75"));
    EXPECT_EQ(lido.pag[1].tPag, TpcnFormaPagamento::fpOutro);
    // The payment keeps its time of day, unlike the due date of the instalment above, which is
    // compared by its date alone.
    EXPECT_EQ(lido.pag[1].dPag.time(), QTime(9, 30));

    const auto gravado = nlohmann::ordered_json::parse(gerar(lido).toStdString());
    EXPECT_EQ(gravado["NFe"]["infNFe"]["cobr"].dump(), nlohmann::ordered_json::parse(cobr).dump());
    EXPECT_EQ(gravado["NFe"]["infNFe"]["pag"].dump(), nlohmann::ordered_json::parse(pag).dump());
}

// Batch dates are plain dates in the form, not date-times.
TEST(NFeJson, LoteComoOFormatoDiz)
{
    // The expected batch is a whole list, so the comparison also fails if the writer adds a second
    // entry or another member.
    const std::string lote = R"([{"nLote":"L1","qLote":2.5,"dFab":"2025-01-15","dVal":"2026-01-15","cAgreg":""}])";
    TNFe nfe;
    // The record is built by hand instead of being read, so this checks the writer without relying
    // on the reader. New appends an entry and gives access to it, first for the item and then for
    // its batch.
    auto& r = nfe.Det.New().Prod.rastro.New();
    r.nLote = QStringLiteral("L1");
    r.qLote = Decimal::parse(u"2.5");
    // The record holds a full date-time at midnight, and only its date may appear in the text.
    r.dFab = QDateTime(QDate(2025, 1, 15), QTime(0, 0));
    r.dVal = QDateTime(QDate(2026, 1, 15), QTime(0, 0));
    const auto gravado = nlohmann::ordered_json::parse(gerar(nfe).toStdString());
    EXPECT_EQ(gravado["NFe"]["infNFe"]["det"][0]["prod"]["rastro"].dump(), nlohmann::ordered_json::parse(lote).dump());

    // The tree just written is the input now, so the reader is checked on the writer's own form,
    // including a note that has little more than one item.
    const TNFe lido = lerJson(QString::fromStdString(gravado.dump()));
    ASSERT_EQ(lido.Det.size(), 1);
    ASSERT_EQ(lido.Det[0].Prod.rastro.size(), 1);
    EXPECT_EQ(lido.Det[0].Prod.rastro[0].dVal.date(), QDate(2026, 1, 15));
}

namespace {

// Each member of `golden` as the writer gives it back for the record read from it.
void comparaMembros(const nlohmann::ordered_json& gravado, const nlohmann::ordered_json& golden)
{
    // Walks through the expected members only, so extra members in the written text are allowed at
    // this level, and so is another order. Callers who care about the order check it separately.
    for (const auto& [nome, valor] : golden.items()) {
        SCOPED_TRACE(nome);
        // Ends this helper when a member is missing, but not the test that called it; the
        // remaining checks of that test still run.
        ASSERT_TRUE(gravado.contains(nome));
        // Comparing the dumped texts is stricter than comparing values: 1 and 1.0 are equal as
        // JSON values but differ as text, and nested members must be in the same order.
        EXPECT_EQ(gravado[nome].dump(), valor.dump());
    }
}

} // namespace

// Issuer, recipient, places and XML readers by hand from the member lists: CNPJ or CPF by the length, an
// empty CNPJ for a place without one, the place's country without a default.
TEST(NFeJson, PartesComoOFormatoDiz)
{
    // The parts cover the shapes of the tax number: 14 digits as "CNPJ", 11 as "CPF", and an empty
    // "CNPJ" for the pick-up place. That place also keeps country 0 and an empty country name,
    // where the issuer would receive the default.
    const auto golden = nlohmann::ordered_json::parse(R"({
"emit":{"CNPJ":"11222333000181","xNome":"PECAS E SERVICOS LTDA","xFant":"AUTO CENTRO","IE":"111222333444","IEST":"",
 "IM":"4455","CNAE":"4530703","CRT":"1","ISUFEmit":"","enderEmit":{"xLgr":"RUA DAS FLORES","nro":"100",
 "xCpl":"SALA 2","xBairro":"CENTRO","cMun":3550308,"xMun":"SAO PAULO","UF":"SP","CEP":1001000,"cPais":1058,
 "xPais":"BRASIL","fone":"1133334444"}},
"dest":{"CPF":"12345678909","idEstrangeiro":"","xNome":"MARIA","indIEDest":"9","IE":"","ISUF":"","IM":"",
 "email":"maria@example.com","enderDest":{"xLgr":"AV BRASIL","nro":"S/N","xCpl":"","xBairro":"JARDIM",
 "cMun":3304557,"xMun":"RIO DE JANEIRO","UF":"RJ","CEP":20040002,"cPais":1058,"xPais":"BRASIL","fone":""}},
"retirada":{"CNPJ":"","xNome":"","xLgr":"RUA D","nro":"1","xCpl":"","xBairro":"CENTRO","cMun":3550308,
 "xMun":"SAO PAULO","UF":"SP","CEP":0,"cPais":0,"xPais":"","fone":"","email":"","IE":""},
"entrega":{"CNPJ":"99888777000166","xNome":"DEPOSITO","xLgr":"RUA B","nro":"5","xCpl":"FUNDOS",
 "xBairro":"DISTRITO","cMun":3509502,"xMun":"CAMPINAS","UF":"SP","CEP":13010000,"cPais":1058,"xPais":"BRASIL",
 "fone":"1932323232","email":"deposito@example.com","IE":"244000111"},
"autXML":[{"CNPJ":"55666777000188"},{"CPF":"12345678909"}]})");
    nlohmann::ordered_json texto;
    // The two members here are the frame that the reader needs; the groups under test are then
    // copied into it one by one, in the order of the expected text.
    texto["NFe"]["infNFe"] = nlohmann::ordered_json::parse(R"({"Id":"","versao":"4"})");
    for (const auto& [nome, valor] : golden.items())
        texto["NFe"]["infNFe"][nome] = valor;
    const TNFe lido = lerJson(QString::fromStdString(texto.dump()));
    EXPECT_EQ(lido.Emit.CNPJCPF, QStringLiteral("11222333000181"));
    EXPECT_EQ(lido.Emit.CRT, TpcnCRT::crtSimplesNacional);
    // The postal code is a number in this form, so a leading zero cannot be kept: the value is
    // 1001000, with seven digits.
    EXPECT_EQ(lido.Emit.EnderEmit.CEP, 1001000);
    EXPECT_EQ(lido.Dest.CNPJCPF, QStringLiteral("12345678909"));
    EXPECT_EQ(lido.Dest.indIEDest, TindIEDest::inNaoContribuinte);
    EXPECT_EQ(lido.Dest.Email, QStringLiteral("maria@example.com"));
    EXPECT_EQ(lido.Retirada.xLgr, QStringLiteral("RUA D"));
    EXPECT_EQ(lido.Entrega.fone, QStringLiteral("1932323232"));
    ASSERT_EQ(lido.autXML.size(), 2);
    EXPECT_EQ(lido.autXML[1].CNPJCPF, QStringLiteral("12345678909"));
    const auto gravado = arvore(lido)["NFe"]["infNFe"];
    // The record read from the expected text is written again, and each group must come back with
    // the same text.
    comparaMembros(gravado, golden);

    // Defaults of absent members: the issuer's country, a recipient left out, a recipient without indicator.
    const TNFe semDest = lerJson(QStringLiteral(
        R"({"NFe":{"infNFe":{"emit":{"xNome":"A","enderEmit":{"cPais":0,"xPais":""}},"retirada":{"xLgr":"R","cPais":0}}}})"));
    // The issuer's country was given as 0 and empty and is replaced, while the pick-up place two
    // lines below keeps its 0. The recipient's indicator again differs between an absent group and
    // one that is present without the member.
    EXPECT_EQ(semDest.Emit.EnderEmit.cPais, 1058);
    EXPECT_EQ(semDest.Emit.EnderEmit.xPais, QStringLiteral("BRASIL"));
    EXPECT_EQ(semDest.Retirada.cPais, 0);
    EXPECT_EQ(semDest.Dest.indIEDest, TindIEDest::inNaoContribuinte);
    EXPECT_EQ(lerJson(QStringLiteral(R"({"NFe":{"infNFe":{"dest":{"xNome":"B"}}}})")).Dest.indIEDest,
              TindIEDest::inContribuinte);
    // a CNPJ of any other length gives neither member; a recipient without a name is not written
    TNFe outro = lido;
    // Thirteen digits, one short of a CNPJ, so neither member may be written. The name of the
    // recipient is set to blanks only, which counts as having no name and drops the whole group.
    outro.Emit.CNPJCPF = QStringLiteral("1122233300018");
    outro.Dest.xNome = QStringLiteral("  ");
    const auto outroGravado = arvore(outro)["NFe"]["infNFe"];
    EXPECT_FALSE(outroGravado["emit"].contains("CNPJ") || outroGravado["emit"].contains("CPF"));
    EXPECT_FALSE(outroGravado.contains("dest"));
}

// Totals, transport, intermediary and closing groups by hand from the member lists (the export group also
// carries the current layout's place of exit and of clearance, after the two members of the form).
TEST(NFeJson, TotaisTransporteEAdicionaisComoOFormatoDiz)
{
    // The invoice total follows from the other amounts: 120.5 of products plus 10 of freight, less
    // 0.5 of discount, plus 5.25 of IPI is 135.25. Amounts of zero are part of the text, since the
    // writer gives them as 0 inside a group that is written.
    const auto golden = nlohmann::ordered_json::parse(R"({
"total":{"ICMSTot":{"vBC":100,"vICMS":18,"vICMSDeson":0,"vFCPUFDest":0,"vICMSUFDest":0,"vICMSUFRemet":0,"vFCP":2,
 "vBCST":0,"vST":0,"vFCPST":0,"vFCPSTRet":0,"qBCMono":0,"vICMSMono":0,"qBCMonoReten":0,"vICMSMonoReten":0,
 "qBCMonoRet":0,"vICMSMonoRet":0,"vProd":120.5,"vFrete":10,"vSeg":0,"vDesc":0.5,"vII":0,"vIPI":5.25,"vIPIDevol":0,
 "vPIS":1.65,"vCOFINS":7.6,"vOutro":0,"vNF":135.25,"vTotTrib":30.1},
 "ISSQNtot":{"vServ":50,"vBC":50,"vISS":2.5,"vPIS":0,"vCOFINS":0,"dCompet":"2025-03-10","vDeducao":0,"vOutro":0,
 "vDescIncond":0,"vDescCond":0,"vISSRet":0,"cRegTrib":"1"},
 "retTrib":{"vRetPIS":0.65,"vRetCOFINS":3,"vRetCSLL":1,"vBCIRRF":100,"vIRRF":1.5,"vBCRetPrev":0,"vRetPrev":0},
 "vNFTot":135.25},
"transp":{"modFrete":"1","transporta":{"CNPJ":"44555666000177","xNome":"TRANSPORTES RAPIDOS","IE":"123456789",
 "xEnder":"ROD BR 116 KM 10","xMun":"GUARULHOS","UF":"SP"},"retTransp":{"vServ":80,"vBCRet":80,"pICMSRet":12,
 "vICMSRet":9.6,"CFOP":"5353","cMunFG":3518800},"veicTransp":{"placa":"ABC1D23","UF":"SP","RNTC":"12345678"},
 "reboque":[{"placa":"XYZ9K87","UF":"PR","RNTC":"87654321"}],"vagao":"","balsa":"",
 "vol":[{"qVol":3,"esp":"CAIXA","marca":"KIV","nVol":"1-3","pesoL":12.5,"pesoB":13.75,
  "lacres":[{"nLacre":"L100"},{"nLacre":"L101"}]}]},
"infIntermed":{"CNPJ":"33444555000199","idCadIntTran":"LOJA-XYZ"},
"infAdic":{"infAdFisco":"","infCpl":"PEDIDO 4321","obsCont":[{"xCampo":"Vendedor","xTexto":"ANA"}],
 "obsFisco":[{"xCampo":"Regime","xTexto":"ESPECIAL"}],"procRef":[{"nProc":"PROC-77","indProc":"9","tpAto":"08"}]},
"exporta":{"UFEmbarq":"SP","xLocEmbarq":"PORTO DE SANTOS","UFSaidaPais":"SP","xLocExporta":"SANTOS","xLocDespacho":""},
"compra":{"xNEmp":"","xPed":"PED-9","xCont":""}})");
    nlohmann::ordered_json texto;
    texto["NFe"]["infNFe"] = nlohmann::ordered_json::parse(R"({"Id":"","versao":"4"})");
    for (const auto& [nome, valor] : golden.items())
        texto["NFe"]["infNFe"][nome] = valor;
    const TNFe lido = lerJson(QString::fromStdString(texto.dump()));
    EXPECT_EQ(lido.Total.ICMSTot.vPIS, Decimal::parse(u"1.65"));
    EXPECT_EQ(lido.Total.ISSQNtot.dCompet.date(), QDate(2025, 3, 10));
    EXPECT_EQ(lido.Total.ISSQNtot.cRegTrib, TRegTribISSQN::RTISSMicroempresaMunicipal);
    EXPECT_EQ(lido.Total.retTrib.vIRRF, Decimal::parse(u"1.5"));
    EXPECT_EQ(lido.Transp.modFrete, TpcnModalidadeFrete::mfContaDestinatario);
    EXPECT_EQ(lido.Transp.retTransp.cMunFG, 3518800);
    ASSERT_EQ(lido.Transp.Vol.size(), 1);
    // The seals are a list inside a list, so the size is asserted before use at both levels;
    // indexing an empty list would break the test instead of failing it.
    ASSERT_EQ(lido.Transp.Vol[0].Lacres.size(), 2);
    EXPECT_EQ(lido.Transp.Vol[0].pesoL, Decimal::parse(u"12.5"));
    EXPECT_EQ(lido.infIntermed.idCadIntTran, QStringLiteral("LOJA-XYZ"));
    ASSERT_EQ(lido.InfAdic.procRef.size(), 1);
    EXPECT_EQ(lido.InfAdic.procRef[0].tpAto, TtpAto::taTermoAcordo);
    EXPECT_EQ(lido.exporta.UFembarq, QStringLiteral("SP"));
    EXPECT_EQ(lido.compra.xPed, QStringLiteral("PED-9"));
    const auto gravado = arvore(lido)["NFe"]["infNFe"];
    // The totals are compared member by member, which tolerates further members beside the
    // expected ones. The groups in the loop below must match as a whole, including their order.
    comparaMembros(gravado["total"], golden["total"]);
    for (const char* grupo : {"transp", "infIntermed", "infAdic", "exporta", "compra"}) {
        SCOPED_TRACE(grupo);
        EXPECT_EQ(gravado[grupo].dump(), golden[grupo].dump());
    }
    // the groups in the writer's order
    std::vector<std::string> ordem;
    // The writer also gives groups that the expected text does not have, so names outside it are
    // skipped and only the relative order of the others is checked.
    for (const auto& [nome, valor] : gravado.items())
        if (golden.contains(nome))
            ordem.push_back(nome);
    EXPECT_EQ(ordem, (std::vector<std::string> {"total", "transp", "infIntermed", "infAdic", "exporta", "compra"}));

    // left out when empty: ICMSTot without vNF, ISSQNtot without service, cRegTrib none, a carrier without name
    TNFe vazio;
    // A service amount of 1 keeps "ISSQNtot" in the text. Without it the group would be missing,
    // and the check that "cRegTrib" is left out would look into a member that does not exist.
    vazio.Total.ISSQNtot.vServ = Decimal(1);
    vazio.Total.ISSQNtot.cRegTrib = TRegTribISSQN::RTISSNenhum;
    // The carrier has a state registration but no name, and the name is what decides whether the
    // carrier is written.
    vazio.Transp.Transporta.IE = QStringLiteral("1");
    const auto v = arvore(vazio)["NFe"]["infNFe"];
    EXPECT_FALSE(v["total"].contains("ICMSTot"));
    EXPECT_FALSE(v["total"]["ISSQNtot"].contains("cRegTrib"));
    EXPECT_FALSE(v["total"].contains("retTrib"));
    // The overall total has no condition: even a nearly empty note gives it, as 0.
    EXPECT_EQ(v["total"]["vNFTot"].dump(), "0");
    EXPECT_FALSE(v["transp"].contains("transporta"));
    EXPECT_FALSE(v.contains("infAdic") || v.contains("exporta") || v.contains("compra") || v.contains("cobr"));
}

// An item and its product group by hand from the member lists: "indEscala" left out for none, the returned tax
// with its IPI, the item note with its taxpayer part only, the item value when positive.
TEST(NFeJson, ItemComoOFormatoDiz)
{
    // The commercial and the taxable quantities lead to the same value, 2 × 60.25 = 120.5 and 4 ×
    // 30.125 = 120.5. The three places of 30.125 also show that the unit price is not cut to two.
    const auto golden = nlohmann::ordered_json::parse(R"({"nItem":1,
"prod":{"cProd":"P100","cEAN":"7891234567895","cBarra":"","xProd":"PASTILHA DE FREIO DIANTEIRA","NCM":"87083090",
 "CEST":"0100100","indEscala":"S","CNPJFab":"","cBenef":"","EXTIPI":"","CFOP":"5102","uCom":"JG","qCom":2,
 "vUnCom":60.25,"vProd":120.5,"cEANTrib":"7891234567895","cBarraTrib":"","uTrib":"UN","qTrib":4,"vUnTrib":30.125,
 "vFrete":10,"vSeg":0,"vDesc":0.5,"vOutro":0,"indTot":"1","xPed":"PED-9","nItemPed":"3","nRECOPI":"","nFCI":"",
 "indBemMovelUsado":""},
"infAdProd":"LADO ESQUERDO E DIREITO",
"impostoDevol":{"pDevol":10,"IPI":{"vIPIDevol":1.5}},
"obsItem":{"obsCont":{"xCampo":"Lote","xTexto":"A1"}},
"vItem":120})");
    nlohmann::ordered_json texto;
    texto["NFe"]["infNFe"] = nlohmann::ordered_json::parse(R"({"Id":"","versao":"4"})");
    // array() with braces makes a list that holds the one expected item, which is the shape the
    // reader requires for "det".
    texto["NFe"]["infNFe"]["det"] = nlohmann::ordered_json::array({golden});
    const TNFe lido = lerJson(QString::fromStdString(texto.dump()));
    ASSERT_EQ(lido.Det.size(), 1);
    const auto& d = lido.Det[0];
    EXPECT_EQ(d.Prod.indEscala, TpcnIndEscala::ieRelevante);
    EXPECT_EQ(d.Prod.vUnTrib, Decimal::parse(u"30.125"));
    EXPECT_EQ(d.Prod.nItemPed, QStringLiteral("3"));
    EXPECT_EQ(d.pDevol, Decimal(10));
    // In the text this amount sits two levels down, in "impostoDevol" and "IPI", but the record
    // keeps it directly in the item, next to pDevol.
    EXPECT_EQ(d.vIPIDevol, Decimal::parse(u"1.5"));
    EXPECT_EQ(d.obsCont.xTexto, QStringLiteral("A1"));
    EXPECT_EQ(d.vItem, Decimal(120));
    const auto gravado = arvore(lido)["NFe"]["infNFe"]["det"][0];
    comparaMembros(gravado, golden);
    std::vector<std::string> ordem;
    // The writer adds an "imposto" group that the expected item does not have, so it is left out
    // of the order check.
    for (const auto& [nome, valor] : gravado.items())
        if (nome != "imposto")
            ordem.push_back(nome);
    EXPECT_EQ(ordem, (std::vector<std::string> {"nItem", "prod", "infAdProd", "impostoDevol", "obsItem", "vItem"}));

    TNFe sem = lido;
    sem.Det[0].Prod.indEscala = TpcnIndEscala::ieNenhum;
    // Only the IPI amount is cleared and pDevol stays 10, so "impostoDevol" must remain and lose
    // just its inner object.
    sem.Det[0].vIPIDevol = Decimal(0);
    sem.Det[0].vItem = Decimal(0);
    const auto s = arvore(sem)["NFe"]["infNFe"]["det"][0];
    EXPECT_FALSE(s["prod"].contains("indEscala"));
    EXPECT_FALSE(s["impostoDevol"].contains("IPI"));
    EXPECT_FALSE(s.contains("vItem"));
}

// An item's IPI, import tax, PIS and COFINS by hand from the member lists: the taxed IPI by rate, the PIS
// sub-group of its situation, the COFINS "others" group with its amounts.
TEST(NFeJson, ImpostosDoItemComoOFormatoDiz)
{
    // The amounts follow from the base 120.5: 5 % is 6.025, given as 6.02; 1.65 % is 1.98825,
    // given as 1.99; 7.6 % is 9.158, given as 9.16. The reader and the writer carry these values
    // and do not calculate them.
    const auto golden = nlohmann::ordered_json::parse(R"({
"IPI":{"CNPJProd":"","cSelo":"","qSelo":0,"cEnq":"999","IPITrib":{"CST":"50","vBC":120.5,"pIPI":5,"vIPI":6.02}},
"II":{"vBC":100,"vDespAdu":5,"vII":10,"vIOF":1.5},
"PIS":{"PISAliq":{"CST":"01","vBC":120.5,"pPIS":1.65,"vPIS":1.99}},
"COFINS":{"COFINSOutr":{"CST":"99","vBC":120.5,"pCOFINS":7.6,"qBCProd":0,"vAliqProd":0,"vCOFINS":9.16}}})");
    nlohmann::ordered_json texto;
    // The operation type is given because the IPI situation's default depends on it; the last
    // check of this test relies on "tpNF":"1".
    texto["NFe"]["infNFe"] = nlohmann::ordered_json::parse(R"({"Id":"","versao":"4","ide":{"tpNF":"1"}})");
    nlohmann::ordered_json item = {{"nItem", 1}, {"prod", {{"cProd", "P100"}}}, {"imposto", golden}};
    texto["NFe"]["infNFe"]["det"] = nlohmann::ordered_json::array({item});
    const TNFe lido = lerJson(QString::fromStdString(texto.dump()));
    ASSERT_EQ(lido.Det.size(), 1);
    const auto& i = lido.Det[0].Imposto;
    EXPECT_EQ(i.IPI.CST, TpcnCstIpi::ipi50);
    EXPECT_EQ(i.IPI.vBC, Decimal::parse(u"120.5"));
    EXPECT_EQ(i.II.vBc, Decimal(100));
    EXPECT_EQ(i.PIS.CST, TCSTPis::pis01);
    EXPECT_EQ(i.COFINS.CST, TCSTCofins::cof99);
    EXPECT_EQ(i.COFINS.vCOFINS, Decimal::parse(u"9.16"));
    const auto gravado = arvore(lido)["NFe"]["infNFe"]["det"][0]["imposto"];
    // The read record has to choose the same sub-groups again, from the situation codes alone,
    // since it does not remember under which name the amounts were found.
    comparaMembros(gravado, golden);

    // by quantity: the IPI by unit, the PIS by quantity; an IPI read without its group takes the exit's "03"
    TNFe outro = lido;
    // A quantity turns the group to its unit form, although the base and rate are still filled.
    // The amount stays consistent, as 2 × 3.01 = 6.02.
    outro.Det[0].Imposto.IPI.qUnid = Decimal(2);
    outro.Det[0].Imposto.IPI.vUnid = Decimal::parse(u"3.01");
    outro.Det[0].Imposto.PIS.CST = TCSTPis::pis03;
    outro.Det[0].Imposto.PIS.qBCProd = Decimal(2);
    outro.Det[0].Imposto.PIS.vAliqProd = Decimal::parse(u"0.5");
    const auto o = arvore(outro)["NFe"]["infNFe"]["det"][0]["imposto"];
    EXPECT_EQ(o["IPI"]["IPITrib"].dump(), R"({"CST":"50","qUnid":2,"vUnid":3.01,"vIPI":6.02})");
    // The amount remains 1.99 although 2 × 0.5 would be 1, which shows that the writer gives out
    // what the record holds without recalculating it.
    EXPECT_EQ(o["PIS"].dump(), R"({"PISQtde":{"CST":"03","qBCProd":2,"vAliqProd":0.5,"vPIS":1.99}})");
    // The item's taxes are replaced by an IPI that has no sub-group, so no situation is given.
    // With the exit type read earlier from "ide", the default is "03"; for an entry it would be
    // "53".
    texto["NFe"]["infNFe"]["det"][0]["imposto"] = nlohmann::ordered_json::parse(R"({"IPI":{"cEnq":"999"}})");
    EXPECT_EQ(lerJson(QString::fromStdString(texto.dump())).Det[0].Imposto.IPI.CST, TpcnCstIpi::ipi03);
}

// The product's sub-groups by hand from the member lists: a presumed credit, NVE codes, an import
// declaration with two additions, an export detail, a batch, vehicle, medicine, weapon and fuel with its
// CIDE, pump meter, origin and fuel ICMS groups.
TEST(NFeJson, SubgruposDoProdutoComoOFormatoDiz)
{
    // The text fills every conditional sub-group with the field that lets it be written, such as a
    // chassis, a nozzle number and the bases of the fuel taxes. Members left empty inside those
    // groups are still listed, because the writer gives them.
    const auto golden = nlohmann::ordered_json::parse(R"({"cProd":"P100","cEAN":"SEM GTIN","cBarra":"","xProd":"ITEM",
"NCM":"27111910","CEST":"","CNPJFab":"","cBenef":"","EXTIPI":"","CFOP":"5102","uCom":"UN","qCom":1,"vUnCom":10,
"vProd":10,"cEANTrib":"SEM GTIN","cBarraTrib":"","uTrib":"UN","qTrib":1,"vUnTrib":10,"vFrete":0,"vSeg":0,"vDesc":0,
"vOutro":0,"indTot":"1","xPed":"","nItemPed":"","nRECOPI":"","nFCI":"","indBemMovelUsado":"",
"gCred":[{"cCredPresumido":"SP000001","pCredPresumido":2.5,"vCredPresumido":10}],
"NVE":[{"NVE":"AA0001"},{"NVE":"AB0002"}],
"DI":[{"nDI":"2501234567","dDI":"2025-02-05","xLocDesemb":"SANTOS","UFDesemb":"SP","dDesemb":"2025-02-07",
 "tpViaTransp":"1","vAFRMM":12.5,"tpIntermedio":"2","CNPJ":"11222333000181","UFTerceiro":"RJ","cExportador":"EXP-9",
 "adi":[{"nAdicao":1,"nSeqAdic":1,"cFabricante":"FAB-1","vDescDI":0,"nDraw":""},
        {"nAdicao":1,"nSeqAdic":2,"cFabricante":"FAB-2","vDescDI":3.25,"nDraw":"20250000001"}]}],
"detExport":[{"nDraw":"20250000002","exportInd":{"nRE":"123456789012","chNFe":"","qExport":1}}],
"rastro":[{"nLote":"L-77","qLote":1.5,"dFab":"2025-02-01","dVal":"2027-02-01","cAgreg":"AG1"}],
"veicProd":{"tpOp":"1","chassi":"9BWZZZ377VT004251","cCor":"01","xCor":"PRETO","pot":"75","cilin":"1000",
 "pesoL":"900","pesoB":"950","nSerie":"SER1","tpComb":"16","nMotor":"MOT123","CMT":"1500","dist":"2400",
 "anoMod":2025,"anoFab":2024,"tpPint":"S","tpVeic":6,"espVeic":1,"VIN":"N","condVeic":"1","cMod":"012345",
 "cCorDENATRAN":"01","lota":5,"tpRest":0},
"med":{"cProdANVISA":"1234567890123","xMotivoIsencao":"","nLote":"","qLote":0,"dFab":"","dVal":"","vPMC":45.9},
"arma":[{"tpArma":"1","nSerie":"AR-55","nCano":"CN-55","descr":"PISTOLA"}],
"comb":{"cProdANP":210203001,"qMixGN":0,"descANP":"GLP","pGLP":100,"pGNn":0,"pGNi":0,"vPart":0,"CODIF":"",
 "qTemp":0,"UFCons":"SP","pBio":0,
 "CIDE":{"qBCProd":2,"vAliqProd":0.5,"vCIDE":1},
 "encerrante":{"nBico":2,"nBomba":1,"nTanque":3,"vEncIni":1000.5,"vEncFin":1010.5},
 "origComb":[{"indImport":"1","cUFOrig":35,"pOrig":100}],
 "ICMSComb":{"vBCICMS":10,"vICMS":1.8,"vBCICMSST":0,"vICMSST":0},
 "ICMSInter":{"vBCICMSSTDest":50,"vICMSSTDest":9},
 "ICMSCons":{"vBCICMSSTCons":40,"vICMSSTCons":7.2,"UFCons":"MG"}}})");
    nlohmann::ordered_json texto;
    texto["NFe"]["infNFe"] = nlohmann::ordered_json::parse(R"({"Id":"","versao":"4"})");
    nlohmann::ordered_json item = {{"nItem", 1}, {"prod", golden}};
    texto["NFe"]["infNFe"]["det"] = nlohmann::ordered_json::array({item});
    const TNFe lido = lerJson(QString::fromStdString(texto.dump()));
    ASSERT_EQ(lido.Det.size(), 1);
    const auto& p = lido.Det[0].Prod;
    ASSERT_EQ(p.CredPresumido.size(), 1);
    EXPECT_EQ(p.CredPresumido[0].pCredPresumido, Decimal::parse(u"2.5"));
    ASSERT_EQ(p.NVE.size(), 2);
    EXPECT_EQ(p.NVE[1].NVE, QStringLiteral("AB0002"));
    // List sizes are asserted before their entries are used, so that a list that was not read ends
    // the test with a clear message.
    ASSERT_EQ(p.DI.size(), 1);
    EXPECT_EQ(p.DI[0].dDi.date(), QDate(2025, 2, 5));
    EXPECT_EQ(p.DI[0].tpIntermedio, TpcnTipoIntermedio::tiContaOrdem);
    EXPECT_EQ(p.DI[0].CNPJ, QStringLiteral("11222333000181"));
    ASSERT_EQ(p.DI[0].adi.size(), 2);
    EXPECT_EQ(p.DI[0].adi[1].nSeqAdi, 2);
    ASSERT_EQ(p.detExport.size(), 1);
    EXPECT_EQ(p.detExport[0].nRE, QStringLiteral("123456789012"));
    ASSERT_EQ(p.rastro.size(), 1);
    EXPECT_EQ(p.rastro[0].dFab.date(), QDate(2025, 2, 1));
    EXPECT_EQ(p.veicProd.Cilin, QStringLiteral("1000"));
    EXPECT_EQ(p.veicProd.tpOP, TpcnTipoOperacao::toVendaConcessionaria);
    ASSERT_EQ(p.med.size(), 1);
    EXPECT_EQ(p.med[0].vPMC, Decimal::parse(u"45.9"));
    ASSERT_EQ(p.arma.size(), 1);
    EXPECT_EQ(p.arma[0].tpArma, TpcnTipoArma::taUsoRestrito);
    // The JSON name is "qMixGN" and the field pMixGN, one of the few places where the two differ
    // by more than upper and lower case.
    EXPECT_EQ(p.comb.pMixGN, Decimal(0));
    EXPECT_EQ(p.comb.UFcons, QStringLiteral("SP"));
    // The fuel group and its consumption group both have a "UFCons". The values SP and MG are
    // different so that a mix-up of the two fields would show.
    EXPECT_EQ(p.comb.ICMSCons.UFcons, QStringLiteral("MG"));
    ASSERT_EQ(p.comb.origComb.size(), 1);
    EXPECT_EQ(p.comb.origComb[0].cUFOrig, 35);
    EXPECT_EQ(p.comb.encerrante.nTanque, 3);
    // The whole product is compared in one piece, so names, kinds, order and the absence of
    // further members are all covered.
    EXPECT_EQ(arvore(lido)["NFe"]["infNFe"]["det"][0]["prod"].dump(), golden.dump());

    // Left out as the lists say: a CPF by its length, a 12-character number neither; the fuel groups
    // without their amount; no vehicle without a chassis; the first medicine only.
    TNFe outro = lido;
    // Eleven characters now, so the same field has to go out as "CPF", and the "CNPJ" member must
    // disappear.
    outro.Det[0].Prod.DI[0].CNPJ = QStringLiteral("12345678909");
    // Each of the five fuel sub-groups loses just the field that its condition looks at. The other
    // amounts stay filled, which shows that they do not keep a group in the text.
    outro.Det[0].Prod.comb.CIDE.qBCProd = Decimal(0);
    outro.Det[0].Prod.comb.encerrante.nBico = 0;
    outro.Det[0].Prod.comb.ICMS.vBCICMS = Decimal(0);
    outro.Det[0].Prod.comb.ICMSInter.vBCICMSSTDest = Decimal(0);
    outro.Det[0].Prod.comb.ICMSCons.vBCICMSSTCons = Decimal(0);
    // Blanks only, so the test also covers that a chassis of spaces counts as none, although the
    // rest of the vehicle is filled.
    outro.Det[0].Prod.veicProd.chassi = QStringLiteral("  ");
    // Adds a second medicine behind the first. The form has room for one object, so the first must
    // still be the one written.
    outro.Det[0].Prod.med.New().cProdANVISA = QStringLiteral("999");
    auto o = arvore(outro)["NFe"]["infNFe"]["det"][0]["prod"];
    EXPECT_EQ(o["DI"][0]["CPF"], "12345678909");
    EXPECT_FALSE(o["DI"][0].contains("CNPJ"));
    for (const char* g : {"CIDE", "encerrante", "ICMSComb", "ICMSInter", "ICMSCons"})
        EXPECT_FALSE(o["comb"].contains(g)) << g;
    EXPECT_FALSE(o.contains("veicProd"));
    EXPECT_EQ(o["med"]["cProdANVISA"], "1234567890123");
    outro.Det[0].Prod.DI[0].CNPJ = QStringLiteral("123456789012");
    // Without the product code the entire fuel group goes, whatever else it holds, including the
    // origin list that is still filled.
    outro.Det[0].Prod.comb.cProdANP = 0;
    o = arvore(outro)["NFe"]["infNFe"]["det"][0]["prod"];
    EXPECT_FALSE(o["DI"][0].contains("CNPJ") || o["DI"][0].contains("CPF"));
    EXPECT_FALSE(o.contains("comb"));
}

namespace {

// An item's ICMS with its ST and FCP amounts, the destination-state share, the retained PIS and COFINS and
// the ISSQN by hand from the member lists, with the groups in the writer's order.
TEST(NFeJson, IcmsRetidosEIssqnComoOFormatoDiz)
{
    // The amounts belong together: 18 % of 120.5 is 21.69, and a margin of 40 % gives the ST base
    // 168.7. Of that, 18 % is 30.366, less 21.69 makes 8.68. The FCP works the same way: 2 % of
    // 168.7 is 3.374, less 2.41 makes 0.96. The share for the destination state is 18 less 12, so
    // 6 % of 120.5, or 7.23.
    const auto golden = nlohmann::ordered_json::parse(R"({"vTotTrib":30.1,
"ICMS":{"ICMS10":{"orig":"0","CST":"10","modBC":"3","vBC":120.5,"pICMS":18,"vICMS":21.69,"vBCFCP":120.5,"pFCP":2,
 "vFCP":2.41,"modBCST":"4","pMVAST":40,"pRedBCST":0,"vBCST":168.7,"pICMSST":18,"vICMSST":8.68,"vBCFCPST":168.7,
 "pFCPST":2,"vFCPST":0.96,"vICMSSTDeson":0,"motDesICMSST":"9"}},
"ICMSUFDest":{"vBCUFDest":120.5,"vBCFCPUFDest":120.5,"pFCPUFDest":2,"pICMSUFDest":18,"pICMSInter":12,
 "pICMSInterPart":100,"vFCPUFDest":2.41,"vICMSUFDest":7.23,"vICMSUFRemet":0},
"IPI":{"CNPJProd":"","cSelo":"","qSelo":0,"cEnq":"999","IPINT":{"CST":"53"}},
"PIS":{"PISNT":{"CST":"04"}},
"PISST":{"vBC":120.5,"pPIS":1.65,"vPIS":1.99,"indSomaPISST":"1"},
"COFINS":{"COFINSNT":{"CST":"04"}},
"COFINSST":{"vBC":120.5,"pCOFINS":7.6,"vCOFINS":9.16,"indSomaCOFINSST":"0"},
"ISSQN":{"vBC":100,"vAliq":5,"vISSQN":5,"cMunFG":3550308,"cListServ":"14.01","cSitTrib":"N","vDeducao":0,
 "vOutro":0,"vDescIncond":0,"vDescCond":0,"vISSRet":0,"indISS":"1","cServico":"1401","cMun":3550308,"cPais":1058,
 "nProcesso":"","indIncentivo":"2"}})");
    nlohmann::ordered_json texto;
    // The issuer's regime "3" makes the writer choose the ICMS group by CST, so the item can come
    // back as "ICMS10".
    texto["NFe"]["infNFe"] = nlohmann::ordered_json::parse(R"({"Id":"","versao":"4","ide":{"tpNF":"1"},"emit":{"CRT":"3"}})");
    nlohmann::ordered_json item = {{"nItem", 1}, {"prod", {{"cProd", "P100"}}}, {"imposto", golden}};
    texto["NFe"]["infNFe"]["det"] = nlohmann::ordered_json::array({item});
    const TNFe lido = lerJson(QString::fromStdString(texto.dump()));
    ASSERT_EQ(lido.Det.size(), 1);
    const auto& i = lido.Det[0].Imposto;
    EXPECT_EQ(i.ICMS.CST, TCSTIcms::cst10);
    EXPECT_EQ(i.ICMS.vBCST, Decimal::parse(u"168.7"));
    EXPECT_EQ(i.ICMS.vFCPST, Decimal::parse(u"0.96"));
    EXPECT_EQ(i.ICMSUFDest.pICMSInter, Decimal(12));
    EXPECT_EQ(i.ICMSUFDest.vICMSUFDest, Decimal::parse(u"7.23"));
    EXPECT_EQ(i.IPI.CST, TpcnCstIpi::ipi53);
    EXPECT_EQ(i.PISST.vBc, Decimal::parse(u"120.5"));
    EXPECT_EQ(i.PISST.indSomaPISST, TIndSomaPISST::ispPISSTCompoe);
    EXPECT_EQ(i.COFINSST.vCOFINS, Decimal::parse(u"9.16"));
    EXPECT_EQ(i.ISSQN.cMunFG, 3550308);
    EXPECT_EQ(i.ISSQN.cListServ, QStringLiteral("14.01"));
    EXPECT_EQ(i.ISSQN.cPais, 1058);
    const auto gravado = arvore(lido)["NFe"]["infNFe"]["det"][0]["imposto"];
    // Checks the content of each tax, while the list of names below checks their order; the helper
    // by itself would accept the taxes in another order.
    comparaMembros(gravado, golden);
    std::vector<std::string> ordem;
    for (const auto& [nome, valor] : gravado.items())
        if (golden.contains(nome))
            ordem.push_back(nome);
    EXPECT_EQ(ordem, (std::vector<std::string>{"vTotTrib", "ICMS", "ICMSUFDest", "IPI", "PIS", "PISST", "COFINS", "COFINSST",
                                               "ISSQN"}));

    // Retained PIS by quantity; no sum indicator when none is set; the share and ISSQN left out without a base.
    TNFe outro = lido;
    // Base and rate are set to zero and a quantity is given, so the retained PIS changes to its
    // quantity form. The amount 1.99 is left as it was and must come out unchanged.
    outro.Det[0].Imposto.PISST.vBc = Decimal(0);
    outro.Det[0].Imposto.PISST.pPis = Decimal(0);
    outro.Det[0].Imposto.PISST.qBCProd = Decimal(3);
    outro.Det[0].Imposto.PISST.vAliqProd = Decimal::parse(u"0.5");
    outro.Det[0].Imposto.PISST.indSomaPISST = TIndSomaPISST::ispNenhum;
    // A base of zero leaves out the whole share, although its other amounts are still filled. The
    // next line does the same for the ISSQN.
    outro.Det[0].Imposto.ICMSUFDest.vBCUFDest = Decimal(0);
    outro.Det[0].Imposto.ISSQN.vBC = Decimal(0);
    const auto o = arvore(outro)["NFe"]["infNFe"]["det"][0]["imposto"];
    EXPECT_EQ(o["PISST"].dump(), R"({"qBCProd":3,"vAliqProd":0.5,"vPIS":1.99})");
    EXPECT_FALSE(o.contains("ICMSUFDest"));
    EXPECT_FALSE(o.contains("ISSQN"));
}

} // namespace

namespace {

// The reform's groups by hand from the member lists: the selective tax, IBS and CBS with their rate,
// deferral, return and reduction groups, the regular and government-purchase groups, the single-phase
// and credit-transfer groups of their situations, and the two totals.
TEST(NFeJson, ReformaComoOFormatoDiz)
{
    // The state part of the IBS can be followed by hand: 0.1 % of 100 is 0.1, less 0.01 deferred
    // and 0.02 returned makes 0.07. With 0.05 for the municipality, vIBS is 0.12. The reduction of
    // 20 % brings the rate 0.1 down to 0.08.
    const auto imposto1 = nlohmann::ordered_json::parse(R"({
"IS":{"CSTIS":"000","cClassTribIS":"000001","vBCIS":100,"pIS":1.5,"adRemIS":0,"uTrib":"UN","qTrib":2,"vIS":1.5},
"IBSCBS":{"CST":"000","cClassTrib":"000001","gIBSCBS":{"vBC":100,"vIBS":0.12,
 "gIBSUF":{"pIBSUF":0.1,"gDif":{"pDif":10,"vDif":0.01},"gDevTrib":{"pDevTrib":0,"vDevTrib":0.02},
  "gRed":{"pRedAliq":20,"pAliqEfet":0.08},"vIBSUF":0.07},
 "gIBSMun":{"pIBSMun":0.05,"vIBSMun":0.05},
 "gCBS":{"pCBS":0.9,"gALCZFMCBS":{"tpALCZFMCBS":"1","nProcSuframa":"","pAliqEfetRegCBS":0,"vTribRegCBS":0},"vCBS":0.9},
 "gTribRegular":{"CSTReg":"200","cClassTribReg":"200001","pAliqEfetRegIBSUF":0.1,"vTribRegIBSUF":0.1,
  "pAliqEfetRegIBSMun":0.05,"vTribRegIBSMun":0.05,"pAliqEfetRegCBS":0.9,"vTribRegCBS":0.9},
 "gTribCompraGov":{"pAliqIBSUF":0.1,"vTribIBSUF":0.1,"pAliqIBSMun":0.05,"vTribIBSMun":0.05,"pAliqCBS":0.9,
  "vTribCBS":0.9}}}})");
    // Ten units at 0.1 and 0.2 give 1 and 2; deferring 10 % of each leaves the totals 0.9 and 1.8.
    // These totals are what makes the writer give the group.
    const auto imposto2 = nlohmann::ordered_json::parse(R"({"IBSCBS":{"CST":"620","cClassTrib":"620001","gIBSCBSMono":{
 "gMonoPadrao":{"qBCMono":10,"adRemIBS":0.1,"adRemCBS":0.2,"vIBSMono":1,"vCBSMono":2},
 "gMonoDif":{"pDifIBS":10,"vIBSMonoDif":0.1,"pDifCBS":10,"vCBSMonoDif":0.2},
 "vTotIBSMonoItem":0.9,"vTotCBSMonoItem":1.8}}})");
    const auto imposto3 = nlohmann::ordered_json::parse(R"({"IBSCBS":{"CST":"800","cClassTrib":"800001",
 "gTransfCred":{"vIBS":3,"vCBS":4},"gCredPresIBSZFM":{"tpCredPresIBSZFM":"1","vCredPresIBSZFM":2}}})");
    const auto total = nlohmann::ordered_json::parse(R"({"ISTot":{"vIS":1.5},"IBSCBSTot":{"vBCIBSCBS":100,
 "gIBS":{"gIBSUFTot":{"vDif":0.01,"vDevTrib":0.02,"vIBSUF":0.07},"gIBSMunTot":{"vDif":0,"vDevTrib":0,"vIBSMun":0.05},
  "vIBS":0.12,"vCredPres":0,"vCredPresCondSus":0},
 "gCBS":{"vDif":0,"vDevTrib":0,"vCBS":0.9,"vCredPres":0,"vCredPresCondSus":0},
 "gMono":{"vIBSMono":1,"vCBSMono":2,"vIBSMonoReten":0,"vCBSMonoReten":0,"vIBSMonoRet":0,"vCBSMonoRet":0}}})");
    nlohmann::ordered_json texto;
    texto["NFe"]["infNFe"] = nlohmann::ordered_json::parse(R"({"Id":"","versao":"4","ide":{"mod":55,"tpNF":"1"}})");
    // The reference points into an ordered tree, which keeps its members in a vector, so adding a
    // sibling may invalidate it. The totals are therefore added only after the last item has been
    // appended.
    auto& det = texto["NFe"]["infNFe"]["det"];
    int n = 0;
    // The values in the braces are evaluated from left to right, so n is raised before it is used
    // in the product code: the first item gets number 1 and code "P1". The first push_back turns
    // the still empty member into a list.
    for (const auto* imposto : {&imposto1, &imposto2, &imposto3})
        det.push_back({{"nItem", ++n}, {"prod", {{"cProd", "P" + std::to_string(n)}}}, {"imposto", *imposto}});
    texto["NFe"]["infNFe"]["total"] = total;
    const TNFe lido = lerJson(QString::fromStdString(texto.dump()));
    ASSERT_EQ(lido.Det.size(), 3);
    const auto& a = lido.Det[0].Imposto;
    EXPECT_EQ(a.ISel.vIS, Decimal::parse(u"1.5"));
    EXPECT_EQ(a.IBSCBS.CST, TCSTIBSCBS::cst000);
    EXPECT_EQ(a.IBSCBS.gIBSCBS.gIBSUF.gDif.pDif, Decimal(10));
    EXPECT_EQ(a.IBSCBS.gIBSCBS.gIBSUF.gDevTrib.vDevTrib, Decimal::parse(u"0.02"));
    EXPECT_EQ(a.IBSCBS.gIBSCBS.gCBS.gALCZFMCBS.tpALCZFMCBS, TtpALCZFMCBS::tpALCZFMCBSnOpInd);
    EXPECT_EQ(a.IBSCBS.gIBSCBS.gTribRegular.CSTReg, TCSTIBSCBS::cst200);
    EXPECT_EQ(a.IBSCBS.gIBSCBS.gTribCompraGov.pAliqCBS, Decimal::parse(u"0.9"));
    EXPECT_EQ(lido.Det[1].Imposto.IBSCBS.gIBSCBSMono.gMonoDif.vCBSMonoDif, Decimal::parse(u"0.2"));
    EXPECT_EQ(lido.Det[2].Imposto.IBSCBS.gTransfCred.vCBS, Decimal(4));
    EXPECT_EQ(lido.Det[2].Imposto.IBSCBS.gCredPresIBSZFM.vCredPresIBSZFM, Decimal(2));
    EXPECT_EQ(lido.Total.IBSCBSTot.gMono.vCBSMono, Decimal(2));

    const auto gravado = arvore(lido)["NFe"]["infNFe"];
    // Members compared as sets where the lists name several in one row.
    const auto igual = [](const nlohmann::ordered_json& x, const nlohmann::ordered_json& y) {
        // Parsing into the plain json type sorts the members by name, so two objects with the same
        // members in a different order count as equal, at each depth.
        return nlohmann::json::parse(x.dump()) == nlohmann::json::parse(y.dump());
    };
    auto semCredito = imposto3;
    // The credit group of the third item was checked in the record above, but it is taken out of
    // the expected members, so the loop does not look for it in the written text.
    semCredito["IBSCBS"].erase("gCredPresIBSZFM");
    const nlohmann::ordered_json* esperados[] = {&imposto1, &imposto2, &semCredito};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto& escrito = gravado["det"][i]["imposto"];
        // The second and third items have no selective tax on the expected side. The null default
        // stands for an absent group, so the comparison then also requires the writer to leave it
        // out.
        EXPECT_TRUE(igual(escrito.value("IS", nlohmann::ordered_json()), esperados[i]->value("IS", nlohmann::ordered_json())));
        for (const auto& [nome, valor] : (*esperados[i])["IBSCBS"].items())
            EXPECT_TRUE(igual(escrito["IBSCBS"].value(nome, nlohmann::ordered_json()), valor)) << nome;
    }
    for (const char* g : {"ISTot", "IBSCBSTot"})
        EXPECT_TRUE(igual(gravado["total"].value(g, nlohmann::ordered_json()), total[g])) << g;

    // An NFC-e gives the credit transfer no group; the totals without their base are not written.
    TNFe outro = lido;
    // The model alone removes the credit transfer, whose amounts 3 and 4 are still in the record,
    // and a zero base alone removes the IBS and CBS totals, although their inner amounts are still
    // filled.
    outro.Ide.modelo = 65;
    outro.Total.IBSCBSTot.vBCIBSCBS = Decimal(0);
    const auto o = arvore(outro)["NFe"]["infNFe"];
    EXPECT_FALSE(o["det"][2]["imposto"]["IBSCBS"].contains("gTransfCred"));
    EXPECT_FALSE(o["total"].contains("IBSCBSTot"));
}

} // namespace
