/*
 * Checks the XML and alerts that TNFeXmlWriter makes from a TNFe record, first against golden
 * files and then rule by rule. A test fills a record from a fixture function, changes a few
 * fields, writes it, and looks at the text, the alerts or the schema verdict. Escrever does the
 * writing in one call; tests that need options or a second run build the writer themselves,
 * prepare it with PrepararWriter or AplicarConfiguracao, set options, and only then call GerarXml.
 * Writing also changes the record, since the access key ends up in infNFe.ID, so key checks must
 * come after it.
 */
#include "NFeFixtures.h"

#include "fiscal/base/DFeTexto.h"
#include "fiscal/nfe/document/TNFeXmlWriterConfiguracao.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

using namespace kiv::fiscal;
using namespace kiv::fiscal::nfe;
using namespace kiv::fiscal::nfe::testing;

namespace {

// Turns Qt text into std::string so that a failed gtest comparison prints readable text.
std::string s(const QString& q) { return q.toStdString(); }

// Golden files are named "<name>.xml"; gtest names allow letters, digits and "_" only.
std::string nomeDoCaso(const ::testing::TestParamInfo<std::string>& i) { return i.param; }

// Holds no state; it only ties the string parameter, a golden file name without ".xml", to the
// TEST_P below.
class FixtureEscrita : public ::testing::TestWithParam<std::string> {};

} // namespace

// Every golden file of the folder: the record that fills it writes exactly its bytes, valid against the official
// schema and without alerts.
TEST_P(FixtureEscrita, ValidaNoSchemaEIgualAoArquivoRevisado)
{
    // The assertion must stay fatal: a golden file without a record gives null here, and the fill
    // call would dereference it.
    const Fixture* f = FixturePorNome(QString::fromStdString(GetParam()));
    ASSERT_NE(f, nullptr) << "no record fills " << GetParam() << ".xml";
    TNFe nfe;
    f->fill(nfe);
    QStringList alertas;
    const QByteArray xml = Escrever(nfe, &alertas);
    // When KIV_NFE_DUMP names a folder, the written XML is saved there under the golden file's
    // name. This happens before the comparisons, so the output of a failing case is kept too. The
    // folder must already exist, because QFile creates the file but not its directory.
    const QString dump = qEnvironmentVariable("KIV_NFE_DUMP");
    if (!dump.isEmpty()) {
        QFile out(dump + QLatin1Char('/') + QString::fromStdString(GetParam()) + QStringLiteral(".xml"));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(xml);
    }
    // ErrosSchema gives the schema errors as text, so an empty string means valid; comparing with
    // "" makes a failure print the errors themselves.
    EXPECT_EQ(s(ErrosSchema(xml)), "");
    EXPECT_EQ(s(alertas.join(QLatin1Char('\n'))), "");
    // Only the golden side is trimmed, so a final newline in the file does no harm, while a stray
    // blank at either end of the writer's output still fails.
    const QByteArray golden = LerArquivo(CaminhoDados(QString::fromStdString(GetParam()) + QStringLiteral(".xml")));
    EXPECT_EQ(xml.toStdString(), golden.trimmed().toStdString());
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureEscrita, ::testing::ValuesIn(NomesDeFixture()), nomeDoCaso);

// A record without its golden file would never be compared.
TEST(NFeXmlWriter, TodoRegistroDeFixtureTemSeuArquivo)
{
    // The reverse of the parameterized test, which starts from the files and would not notice a
    // record that has none.
    const QStringList arquivos = ArquivosDeFixture();
    for (const Fixture& f : Fixtures())
        EXPECT_TRUE(arquivos.contains(QString::fromLatin1(f.name))) << f.name;
}

namespace {

// The writer's bytes are UTF-8; decoding them lets the tests search for text with accents.
QString texto(const QByteArray& b) { return QString::fromUtf8(b); }

// Returns a new record by value, so a test may change or write it without touching another test's
// data.
TNFe normal()
{
    TNFe nfe;
    NormalComSTeIPI(nfe);
    return nfe;
}

} // namespace

TEST(NFeXmlWriter, CodigoNumericoSorteadoFicaNoRegistroEDaAMesmaChave)
{
    TNFe nfe = normal();
    // Zero means that the record has no numeric code yet. The ID set next carries code 00000001
    // and number 9999, so leaving it as it stands beside a newly drawn code would break the
    // comparison below.
    nfe.Ide.cNF = 0;
    nfe.infNFe.ID = QStringLiteral("NFe35260311222333000181550010000099991000000011");
    TNFeXmlWriter w(nfe);
    PrepararWriter(w);
    w.GerarXml();
    const QString id = nfe.infNFe.ID;
    // 47 characters are the "NFe" prefix plus the 44 digits of the key. The check is fatal because
    // the offsets below depend on this length.
    ASSERT_EQ(id.size(), 47);
    EXPECT_NE(nfe.Ide.cNF, 0);
    // The code starts at 38: 3 for "NFe", 2 for the state, 4 for year and month, 14 for the CNPJ,
    // 2 for the model, 3 for the series, 9 for the number and 1 for the emission type. It takes 8
    // digits padded with zeros, so 1234567 must appear as 01234567.
    EXPECT_EQ(id.mid(38, 8), QString::number(nfe.Ide.cNF).rightJustified(8, QLatin1Char('0')));
    // The check digit is the last digit of the key, and the writer must put the same one in the
    // record.
    EXPECT_EQ(QString::number(nfe.Ide.cDV), id.right(1));
    const QByteArray primeira = w.Document().toXml();
    // The second run finds a code other than zero in the record and must keep it. Drawing again
    // would change the key and give two different documents for one invoice.
    w.GerarXml();
    EXPECT_EQ(nfe.infNFe.ID, id);
    EXPECT_EQ(w.Document().toXml(), primeira);
    EXPECT_EQ(w.ObterNomeArquivo(), id.mid(3) + QStringLiteral("-nfe.xml"));
}

TEST(NFeXmlWriter, AvulsaUsaOCNPJDaRepartição)
{
    TNFe nfe = normal();
    nfe.Avulsa.CNPJ = QStringLiteral("46377222000129");
    nfe.Avulsa.xOrgao = QStringLiteral("SEFAZ");
    // The returned XML is dropped on purpose; the call is made for the key it leaves in the
    // record.
    Escrever(nfe);
    // The CNPJ begins at 9, after "NFe", the two state digits and the four of year and month, and
    // the Avulsa one must stand there in place of the issuer's.
    EXPECT_EQ(nfe.infNFe.ID.mid(9, 14), QStringLiteral("46377222000129"));
}

TEST(NFeXmlWriter, ProtocoloFazNfeProcEAssinaturaSegueARegra)
{
    TNFe nfe = normal();
    // With the protocol fields filled, the root becomes nfeProc, holding NFe and then protNFe.
    nfe.procNFe.nProt = QStringLiteral("135260000012345");
    nfe.procNFe.cStat = 100;
    nfe.procNFe.xMotivo = QStringLiteral("Autorizado o uso da NF-e");
    nfe.procNFe.dhRecbto = DataHora(QDate(2026, 3, 15), QTime(10, 31, 2));
    nfe.signature.DigestValue = QStringLiteral("ZGlnZXN0");
    const QString xml = texto(Escrever(nfe));
    EXPECT_TRUE(xml.startsWith(QStringLiteral("<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><NFe")));
    EXPECT_TRUE(xml.contains(QStringLiteral("</NFe><protNFe versao=\"4.00\"><infProt><tpAmb>1</tpAmb>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<dhRecbto>2026-03-15T10:31:02-03:00</dhRecbto>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<cStat>100</cStat>")));
    // only DigestValue filled: taSomenteSeAssinada writes no Signature
    EXPECT_FALSE(xml.contains(QStringLiteral("Signature")));

    // The signature value and the certificate complete the group, and the same record written
    // again must now carry the Signature.
    nfe.signature.SignatureValue = QStringLiteral("c2ln");
    nfe.signature.X509Certificate = QStringLiteral("Y2VydA==");
    const QString assinado = texto(Escrever(nfe));
    // The reference must point at the Id of infNFe. ID.mid(3) drops the "NFe" that the searched
    // text already contains.
    EXPECT_TRUE(assinado.contains(QStringLiteral("<Reference URI=\"#NFe") + nfe.infNFe.ID.mid(3) + QLatin1Char('"')));
    // Signature has to follow the end of infNFe directly and declare its own namespace.
    EXPECT_TRUE(assinado.contains(QStringLiteral("</infNFe><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">")));
}

TEST(NFeXmlWriter, NotaProcessadaValidaNoSchemaDoProcesso)
{
    TNFe nfe = normal();
    Escrever(nfe);  // the key the protocol names
    const QString chave = nfe.infNFe.ID.mid(3);
    // A reference into the record, so the fields set through it are what the second write sees.
    TProcNFe& p = nfe.procNFe;
    p.tpAmb = TZUDaTipoAmbiente::taProducao;
    p.verAplic = QStringLiteral("SP_NFE_PL009_V4");
    p.chNFe = chave;
    p.dhRecbto = DataHora(QDate(2026, 3, 15), QTime(10, 31, 2));
    p.nProt = QStringLiteral("135260000012345");
    p.digVal = QStringLiteral("AAAAAAAAAAAAAAAAAAAAAAAAAAA=");
    p.cStat = 100;
    p.xMotivo = QStringLiteral("Autorizado o uso da NF-e");
    const QByteArray xml = Escrever(nfe);
    // The schema named below describes the nfeProc root; without the protocol wrapper its verdict
    // would say nothing about this case.
    ASSERT_TRUE(xml.startsWith("<nfeProc"));
    EXPECT_EQ(s(ErrosSchema(xml, "procNFe_v4.00.xsd")), "");
}

TEST(NFeXmlWriter, QrCodeAntigoVaiComoCDATA)
{
    TNFe nfe;
    NFCeSimplesComTroco(nfe);
    // Inside CDATA the "&" stays as it is; in ordinary element text it would have to be written as
    // "&amp;".
    nfe.infNFeSupl.qrCode = QStringLiteral("https://nfce.fazenda.sp.gov.br/qrcode?chNFe=3526&nVersao=100&tpAmb=2");
    const QString xml = texto(Escrever(nfe));
    EXPECT_TRUE(xml.contains(QStringLiteral("<qrCode><![CDATA[https://nfce.fazenda.sp.gov.br/qrcode?chNFe=3526&nVersao="
                                            "100&tpAmb=2]]></qrCode>")));
}

TEST(NFeXmlWriter, NFCeSemConsumidorIdentificadoNaoTemDest)
{
    TNFe nfe;
    NFCeSimplesComTroco(nfe);
    EXPECT_FALSE(texto(Escrever(nfe)).contains(QStringLiteral("<dest>")));
    // The consumer is still the same; only the model changes. Model 55 writes dest even so, which
    // shows that the omission belongs to the NFC-e alone.
    nfe.Ide.modelo = 55;
    EXPECT_TRUE(texto(Escrever(nfe)).contains(QStringLiteral("<dest>")));
}

TEST(NFeXmlWriter, Versao310SemPagamentoEmNFeSemRespTec)
{
    TNFe nfe = normal();
    // One record is written under three layouts in turn. In 3.10 the payment and technical
    // responsible groups are absent, indPag is present and pICMS has four decimals; in 3.00 pICMS
    // has two, so 18 goes from 18.0000 to 18.00.
    nfe.infNFe.Versao = 3.10;
    const QString xml = texto(Escrever(nfe));
    EXPECT_FALSE(xml.contains(QStringLiteral("<pag>")));
    EXPECT_FALSE(xml.contains(QStringLiteral("<infRespTec>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<indPag>0</indPag>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<pICMS>18.0000</pICMS>")));
    nfe.infNFe.Versao = 3.00;
    EXPECT_TRUE(texto(Escrever(nfe)).contains(QStringLiteral("<pICMS>18.00</pICMS>")));
    nfe.infNFe.Versao = 2.00;
    // 1899-12-30 is day zero of the Delphi date type, used here for a time with no date. Layout
    // 2.00 must write just 14:00:00 from it, while dEmi and dSaiEnt carry just the date.
    nfe.Ide.hSaiEnt = DataHora(QDate(1899, 12, 30), QTime(14, 0));
    const QString v200 = texto(Escrever(nfe));
    EXPECT_TRUE(v200.contains(QStringLiteral("<nNF>1234</nNF><dEmi>2026-03-15</dEmi><dSaiEnt>2026-03-15</dSaiEnt>"
                                             "<hSaiEnt>14:00:00</hSaiEnt><tpNF>1</tpNF><cMunFG>")));
    // Layout 2.00 has neither idDest nor indFinal, so values in the record must not bring them
    // out.
    EXPECT_FALSE(v200.contains(QStringLiteral("<idDest>")));
    EXPECT_FALSE(v200.contains(QStringLiteral("<indFinal>")));
}

TEST(NFeXmlWriter, AlertasDosGruposDaReforma)
{
    TNFe nfe;
    CompraGovernamental(nfe);
    TDetCollectionItem& it = nfe.Det[0];
    // The value is too long for its field. It must raise an alert and still be written whole, not
    // cut; vCBSEstCred, left unset, comes out as 0.00 beside it.
    it.Imposto.IBSCBS.gEstornoCred.vIBSEstCred = Decimal::parse(u"987654.32");
    // The check digit is wrong on purpose. The weighted sum of the first 43 digits is 512, which
    // leaves 6 when divided by 11, so the digit would be 11 - 6 = 5 and not 0. The key is written
    // all the same and an alert reports it.
    it.DFeReferenciado.chaveAcesso = QStringLiteral("35260311222333000181550010000012341123456780");
    // A zero item number is left out, so DFeReferenciado closes right after the key.
    it.DFeReferenciado.nItem = 0;
    QStringList alertas;
    const QString xml = texto(Escrever(nfe, &alertas));
    EXPECT_TRUE(xml.contains(QStringLiteral("<gEstornoCred><vIBSEstCred>987654.32</vIBSEstCred><vCBSEstCred>0.00</vCBSEstCred>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<DFeReferenciado><chaveAcesso>35260311222333000181550010000012341123456780"
                                            "</chaveAcesso></DFeReferenciado></det>")));
    // The whole list is compared, so an extra alert or another order fails too. %TAGNIVEL% is part
    // of the expected text and stays unreplaced.
    EXPECT_EQ(alertas,
              QStringList({QStringLiteral("TAG:%TAGNIVEL% ID:#1/vIBSEstCred(Valor do IBS a ser estornado) - Tamanho maior "
                                          "que o máximo permitido [987654.32]."),
                           QStringLiteral("TAG:%TAGNIVEL% ID:VB02/chaveAcesso(Chave de acesso do DF-e referenciado) - "
                                          "Conteúdo inválido.")}));
}

TEST(NFeXmlWriter, SemGrupoIBSCBSNoItemNaoHaTotalIBSCBS)
{
    TNFe nfe;
    CompraGovernamental(nfe);
    // Without its classification code the item writes no IBSCBS group at all. The search for
    // "IBSCBS" below also matches longer tag names that contain it, so it covers the totals group
    // as well.
    nfe.Det[0].Imposto.IBSCBS.cClassTrib.clear();
    const QString xml = texto(Escrever(nfe));
    EXPECT_FALSE(xml.contains(QStringLiteral("IBSCBS")));
    // The invoice total of the reform does not depend on that group and must remain.
    EXPECT_TRUE(xml.contains(QStringLiteral("<vNFTot>1009.00</vNFTot>")));
}

// Each row breaks one rule of the layout; the official schema must refuse it.
TEST(NFeXmlWriter, MutacoesRecusadasPeloSchema)
{
    TNFe nfe = normal();
    const QByteArray base = Escrever(nfe);
    // The untouched document must be valid first; otherwise a refusal below could come from an
    // error that was already there.
    ASSERT_EQ(ErrosSchema(base).toStdString(), "");
    // "de" is the text looked for in the valid XML and "para" what takes its place; an empty
    // "para" removes the element.
    const struct {
        const char* nome;
        const char* de;
        const char* para;
    } casos[] = {
        {"tag obrigatória retirada", "<natOp>VENDA DE MERCADORIA</natOp>", ""},
        {"cUF inexistente", "<cUF>35</cUF>", "<cUF>99</cUF>"},
        {"série com zeros à esquerda", "<serie>1</serie>", "<serie>001</serie>"},
        {"valor com três casas", "<vProd>340.00</vProd>", "<vProd>340.001</vProd>"},
        {"grupo fora de ordem", "<cEAN>7891000315507</cEAN><xProd>PASTILHA DE FREIO DIANTEIRA</xProd>",
         "<xProd>PASTILHA DE FREIO DIANTEIRA</xProd><cEAN>7891000315507</cEAN>"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        QByteArray xml = base;
        // If a fixture changes and the text is no longer found, the replacement would do nothing;
        // stopping here says so, instead of letting the row fail as if the schema had accepted the
        // mutation.
        ASSERT_TRUE(xml.contains(c.de));
        xml.replace(c.de, c.para);
        EXPECT_NE(ErrosSchema(xml).toStdString(), "");
    }
}

namespace {

// Gives the first stretch from "inicio" to "fim", both included, or an empty string when either is
// missing. In "<a><ICMS>x</ICMS>" the marks are found at 3 and 10, so 10 - 3 + 7 = 14 characters
// are taken: "<ICMS>x</ICMS>".
QString fragmento(const QString& xml, const QString& inicio, const QString& fim)
{
    const qsizetype a = xml.indexOf(inicio);
    const qsizetype b = xml.indexOf(fim, a);
    return a < 0 || b < 0 ? QString() : xml.mid(a, b - a + fim.size());
}

} // namespace

TEST(NFeXmlWriter, GruposDeICMS)
{
    using C = TCSTIcms;
    // "preparar" gets the invoice and the ICMS of its first item, which is part of that same
    // invoice. The rows start by resetting the ICMS, so the expected text shows just what the
    // writer does with the few fields they set.
    const struct {
        const char* nome;
        std::function<void(TNFe&, TICMS&)> preparar;
        const char* esperado;
    } casos[] = {
        {"CST 15 de emitente do Simples vai como monofásico",
         [](TNFe& n, TICMS& i) {
             // An issuer under Simples Nacional normally reports a CSOSN; CST 15 must still come
             // out as a CST in group ICMS15.
             n.Emit.CRT = TpcnCRT::crtSimplesNacional;
             i = TICMS();
             i.CST = C::cst15;
             // A reduction percentage without the other reduction data does not reach the XML: the
             // expected group has no pRedAdRem.
             i.pRedAdRem = Decimal(10);
         },
         "<ICMS><ICMS15><orig>0</orig><CST>15</CST><qBCMono>0.0000</qBCMono><adRemICMS>0.0000</adRemICMS><vICMSMono>0.00"
         "</vICMSMono><qBCMonoReten>0.0000</qBCMonoReten><adRemICMSReten>0.0000</adRemICMSReten><vICMSMonoReten>0.00"
         "</vICMSMonoReten></ICMS15></ICMS>"},
        {"repasse 60 em 4.00 é ICMSST",
         [](TNFe&, TICMS& i) {
             i = TICMS();
             // cstRep60 and cst60 both write CST 60, but the first goes in ICMSST and the second,
             // further down, in ICMS60.
             i.CST = C::cstRep60;
         },
         "<ICMS><ICMSST><orig>0</orig><CST>60</CST><vBCSTRet>0.00</vBCSTRet><vICMSSTRet>0.00</vICMSSTRet><vBCSTDest>0.00"
         "</vBCSTDest><vICMSSTDest>0.00</vICMSSTDest></ICMSST></ICMS>"},
        {"CST 50 vai no grupo 40",
         [](TNFe&, TICMS& i) {
             i = TICMS();
             // The group name and the code differ here: CST 50 keeps its own number inside ICMS40.
             i.CST = C::cst50;
         },
         "<ICMS><ICMS40><orig>0</orig><CST>50</CST></ICMS40></ICMS>"},
        {"partilha 10 sem UF escreve pBCOp zero e UFST vazio",
         [](TNFe&, TICMS& i) {
             i = TICMS();
             // The missing state does not drop UFST; the tag is written empty, and pBCOp is
             // written as zero.
             i.CST = C::cstPart10;
         },
         "<ICMS><ICMSPart><orig>0</orig><CST>10</CST><modBC>0</modBC><vBC>0.00</vBC><pICMS>0.0000</pICMS><vICMS>0.00"
         "</vICMS><modBCST>0</modBCST><vBCST>0.00</vBCST><pICMSST>0.0000</pICMSST><vICMSST>0.00</vICMSST><pBCOp>0.0000"
         "</pBCOp><UFST></UFST></ICMSPart></ICMS>"},
        {"diferimento 51 em SP escreve os zeros",
         [](TNFe&, TICMS& i) {
             i = TICMS();
             i.CST = C::cst51;
             i.modBC = TpcnDeterminacaoBaseIcms::dbiValorOperacao;
         },
         "<ICMS><ICMS51><orig>0</orig><CST>51</CST><modBC>3</modBC><pRedBC>0.0000</pRedBC><vBC>0.00</vBC><pICMS>0.0000"
         "</pICMS><vICMSOp>0.00</vICMSOp><pDif>0.0000</pDif><vICMSDif>0.00</vICMSDif><vICMS>0.00</vICMS></ICMS51></ICMS>"},
        {"diferimento 51 em MG deixa os zeros de fora",
         [](TNFe& n, TICMS& i) {
             // The only difference from the row before is the issuer's state, 31 for MG, and it
             // alone removes the zero fields after modBC.
             n.Ide.cUF = 31;
             i = TICMS();
             i.CST = C::cst51;
             i.modBC = TpcnDeterminacaoBaseIcms::dbiValorOperacao;
         },
         "<ICMS><ICMS51><orig>0</orig><CST>51</CST><modBC>3</modBC></ICMS51></ICMS>"},
        {"60 com rejeição 938 forçada",
         [](TNFe&, TICMS& i) {
             i = TICMS();
             i.CST = C::cst60;
         },
         "<ICMS><ICMS60><orig>0</orig><CST>60</CST><vBCSTRet>0.00</vBCSTRet><pST>0.0000</pST><vICMSSubstituto>0.00"
         "</vICMSSubstituto><vICMSSTRet>0.00</vICMSSTRet></ICMS60></ICMS>"},
        {"53 com diferimento de 100 por cento",
         [](TNFe&, TICMS& i) {
             i = TICMS();
             i.CST = C::cst53;
             // A full deferral is written with two decimals, 100.00, while the partial one in the
             // next row takes four, 12.5000.
             i.pDif = Decimal(100);
         },
         "<ICMS><ICMS53><orig>0</orig><CST>53</CST><qBCMono>0.0000</qBCMono><pDif>100.00</pDif></ICMS53></ICMS>"},
        {"53 com diferimento parcial",
         [](TNFe&, TICMS& i) {
             i = TICMS();
             i.CST = C::cst53;
             i.pDif = Decimal::parse(u"12.5");
         },
         "<ICMS><ICMS53><orig>0</orig><CST>53</CST><qBCMono>0.0000</qBCMono><pDif>12.5000</pDif></ICMS53></ICMS>"},
        {"Simples 900 sem valores",
         [](TNFe& n, TICMS& i) {
             n.Emit.CRT = TpcnCRT::crtSimplesNacional;
             i = TICMS();
             i.CSOSN = TCSOSNIcms::csosn900;
         },
         "<ICMS><ICMSSN900><orig>0</orig><CSOSN>900</CSOSN></ICMSSN900></ICMS>"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TNFe nfe = normal();
        // The reference passed here points into nfe, so the row's changes are in the record before
        // the writer runs.
        c.preparar(nfe, nfe.Det[0].Imposto.ICMS);
        TNFeXmlWriter w(nfe);
        PrepararWriter(w);
        // The option is switched on by the "938" in the case name, so renaming that row would
        // change what it tests.
        if (QString::fromUtf8(c.nome).contains(QLatin1String("938")))
            w.Opcoes().ForcarGerarTagRejeicao938 = TForcarGeracaoTag::fgtSempre;
        w.GerarXml();
        const QString xml = texto(w.Document().toXml());
        // fragmento takes the first ICMS group, that of the item just changed. A missing group
        // gives an empty string and fails against the expected text.
        EXPECT_EQ(fragmento(xml, QStringLiteral("<ICMS>"), QStringLiteral("</ICMS>")).toStdString(), c.esperado);
    }
}

TEST(NFeXmlWriter, PISOutrasComConflitoEIPINaoTributado)
{
    TNFe nfe = normal();
    TPIS& pis = nfe.Det[0].Imposto.PIS;
    pis.CST = TCSTPis::pis99;
    // Both ways of calculating are filled: base with percentage, and quantity with value per unit.
    // The writer keeps the quantity pair, leaves vBC and pPIS out, and raises an alert about the
    // conflict.
    pis.vBC = Decimal(100);
    pis.pPIS = Decimal::parse(u"1.65");
    pis.qBCProd = Decimal(10);
    pis.vAliqProd = Decimal::parse(u"0.5");
    pis.vPIS = Decimal(5);
    nfe.Det[1].Imposto.IPI.CST = TpcnCstIpi::ipi53;
    TNFeXmlWriter w(nfe);
    PrepararWriter(w);
    // With this off, an item whose IPI is not taxed gets no IPI group; it has to be set before
    // GerarXml.
    w.Opcoes().GerarTagIPIparaNaoTributado = false;
    w.GerarXml();
    const QString xml = texto(w.Document().toXml());
    EXPECT_TRUE(xml.contains(QStringLiteral("<PIS><PISOutr><CST>99</CST><qBCProd>10.0000</qBCProd><vAliqProd>0.5000"
                                            "</vAliqProd><vPIS>5.00</vPIS></PISOutr></PIS>")));
    EXPECT_TRUE(w.ListaDeAlertas().contains(
        QStringLiteral("TAG:%TAGNIVEL% ID:Q05/PISOutr(Grupo PIS outras operações) - As TAG <vBC> e <pPIS> não podem ser "
                       "informadas em conjunto com as TAG <qBCProd> e <vAliqProd>.")));
    EXPECT_EQ(xml.count(QStringLiteral("<IPI>")), 1);  // item 2 (CST 53) has none
}

TEST(NFeXmlWriter, RegrasDosGruposDeCabecalhoEFechamento)
{
    // Every text in "contem" must be somewhere in the XML, while "alertas" is the complete list in
    // order, so an empty one demands that no alert was raised.
    const struct {
        const char* nome;
        std::function<void(TNFe&)> preparar;
        std::vector<const char*> contem;
        std::vector<const char*> alertas;
    } casos[] = {
        {"homologação troca o nome do destinatário",
         [](TNFe& n) { n.Ide.tpAmb = TZUDaTipoAmbiente::taHomologacao; },
         {"<xNome>NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL</xNome>"},
         {}},
        {"estrangeiro sem identificação",
         [](TNFe& n) {
             n.Dest.CNPJCPF.clear();
             // Only the country is changed in the address. The city code 9999999, EXTERIOR and EX
             // come from the writer, which puts them in place of the city and state for an address
             // abroad.
             n.Dest.EnderDest.cPais = 1063;
             n.Dest.EnderDest.xPais = QStringLiteral("ARGENTINA");
             n.Dest.indIEDest = TindIEDest::inNaoContribuinte;
             n.Dest.IE.clear();
         },
         {"<dest><idEstrangeiro></idEstrangeiro>", "<cMun>9999999</cMun><xMun>EXTERIOR</xMun><UF>EX</UF>"},
         {}},
        {"consumidor de NFC-e sem endereço",
         [](TNFe& n) {
             n.Ide.modelo = 65;
             n.Dest.CNPJCPF = QStringLiteral("12345678909");
             // An NFC-e consumer without a street gets no address group; the expected dest goes
             // from the name straight to indIEDest.
             n.Dest.EnderDest.xLgr.clear();
             n.Dest.indIEDest = TindIEDest::inNaoContribuinte;
             n.Dest.IE.clear();
             n.Dest.Email.clear();
         },
         {"<dest><CPF>12345678909</CPF><xNome>COMERCIO CLIENTE SA</xNome><indIEDest>9</indIEDest></dest>"},
         {}},
        {"referência com NF-e e CT-e no mesmo NFref",
         [](TNFe& n) {
             TNFrefCollectionItem& r = n.Ide.NFref.New();
             r.refNFe = QStringLiteral("35260311222333000181550010000012341123456785");
             // This key ends in 0 where its digits call for 6 (the weighted sum is 335, which
             // leaves 5, and 11 - 5 = 6), hence the alert. The NF-e key above it is correct and
             // raises none.
             r.refCTe = QStringLiteral("35260311222333000181570010000000011000000010");
         },
         {"<NFref><refNFe>35260311222333000181550010000012341123456785</refNFe><refCTe>"},
         {"TAG:%TAGNIVEL% ID:B20i/refCTe() - Conteúdo inválido."}},
        {"contingência sem justificativa",
         [](TNFe& n) { n.Ide.dhCont = DataHora(QDate(2026, 3, 15), QTime(9, 0)); },
         {"<dhCont>2026-03-15T09:00:00-03:00</dhCont><xJust></xJust>"},
         {"TAG:%TAGNIVEL% ID:B29/xJust(Justificativa da entrada em contingência) - Nenhum valor informado."}},
        {"serviços sem data de competência",
         [](TNFe& n) { n.Total.ISSQNtot.vServ = Decimal(50); },
         {"<ISSQNtot><vServ>50.00</vServ><dCompet></dCompet><cRegTrib>1</cRegTrib></ISSQNtot>"},
         {"TAG:%TAGNIVEL% ID:W22a/dCompet(Data da Prestação do Serviço) - Nenhum valor informado."}},
        {"CSRT gera idCSRT e hash",
         [](TNFe&) {},
         {"<idCSRT>01</idCSRT><hashCSRT>"},
         {}},
        {"observação com campo longo",
         [](TNFe& n) { n.InfAdic.obsCont[0].xCampo = QStringLiteral("CAMPO-COM-VINTE-E-CINCO-X"); },
         {"<obsCont xCampo=\"CAMPO-COM-VINTE-E-CINCO-X\">"},
         {"TAG:%TAGNIVEL% ID:ZO5/xCampo(Identificação do Campo) - Tamanho maior que o máximo permitido."}},
        {"seis reboques",
         [](TNFe& n) {
             // The plates run from XYZ0A23 to XYZ5A23. Finding the last one shows that the sixth
             // trailer is still written; going over the limit of five only raises an alert.
             for (int i = 0; i < 6; ++i)
                 n.Transp.Reboque.New().placa = QStringLiteral("XYZ%1A23").arg(i);
         },
         {"<reboque><placa>XYZ5A23</placa></reboque>"},
         {"TAG:%TAGNIVEL% ID:X22/reboque(Reboque) - Número de ocorrências maior que o máximo permitido - Máximo 5."}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TNFe nfe = normal();
        c.preparar(nfe);
        TNFeXmlWriter w(nfe);
        PrepararWriter(w);
        // These values belong to the writer and not to the record, so a row's "preparar" cannot
        // set them; the case name selects the row instead, here and in the hash check below.
        if (QString::fromUtf8(c.nome).contains(QLatin1String("CSRT"))) {
            w.IdCSRT = 1;
            w.CSRT = QStringLiteral("G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO");
        }
        w.GerarXml();
        const QString xml = texto(w.Document().toXml());
        for (const char* trecho : c.contem)
            EXPECT_TRUE(xml.contains(QString::fromUtf8(trecho))) << trecho;
        QStringList esperados;
        for (const char* a : c.alertas)
            esperados << QString::fromUtf8(a);
        // Compared as a whole list, so an unexpected alert fails the row as much as a missing one.
        EXPECT_EQ(w.ListaDeAlertas(), esperados);
        if (QString::fromUtf8(c.nome).contains(QLatin1String("CSRT"))) {
            // SHA-1 of the CSRT followed by the 44-digit key, in Base64
            const QByteArray esperado =
                QCryptographicHash::hash((w.CSRT + nfe.infNFe.ID.mid(3)).toUtf8(), QCryptographicHash::Sha1).toBase64();
            // The hash depends on the access key, so the expected value can only be worked out
            // after GerarXml has put the key in the record.
            EXPECT_EQ(fragmento(xml, QStringLiteral("<hashCSRT>"), QStringLiteral("</hashCSRT>")).toStdString(),
                      "<hashCSRT>" + esperado.toStdString() + "</hashCSRT>");
            EXPECT_EQ(s(ErrosSchema(xml.toUtf8())), "");
        }
    }
}

// The offset of dhEmi and dhSaiEnt comes from the configuration the component hands to the writer; with none set,
// a clock time without its own offset is the state's clock (the program's sessions work in the company's state's
// zone), never the machine's.
TEST(NFeXmlWriter, FusoHorarioDaConfiguracao)
{
    using M = TTimeZoneModoDeteccao;
    // The state is given twice, as a code for the record and as letters for the configuration, and
    // the two must name the same state in a row. "informado" is filled only for the manual mode.
    const struct {
        const char* nome;
        int cUF;
        const char* uf;
        M modo;
        const char* informado;
        QString esperado;
    } casos[] = {
        {"emitente no AM", 13, "AM", M::tzPCN, "", QStringLiteral("-04:00")},
        {"emitente no AC", 12, "AC", M::tzPCN, "", QStringLiteral("-05:00")},
        {"emitente em SP", 35, "SP", M::tzPCN, "", QStringLiteral("-03:00")},
        {"emitente no MS, sem horário de verão", 50, "MS", M::tzPCN, "", QStringLiteral("-04:00")},
        {"fuso informado", 13, "AM", M::tzManual, "-02:00", QStringLiteral("-02:00")},
        {"sem fuso configurado, o do estado", 13, "AM", M::tzSistema, "", QStringLiteral("-04:00")},
        {"sem fuso configurado, no AC", 12, "AC", M::tzSistema, "", QStringLiteral("-05:00")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TConfiguracoesNFe conf(nullptr);
        conf.WebServices().setUF(QString::fromLatin1(c.uf));
        conf.WebServices().TimeZoneConf.setModoDeteccao(c.modo);
        // Tests the first character: an empty string means that the row sets no offset of its own.
        if (*c.informado)
            conf.WebServices().TimeZoneConf.setTimeZoneStr(QString::fromLatin1(c.informado));
        TNFe nfe = normal();
        nfe.Ide.cUF = c.cUF;
        TNFeXmlWriter w(nfe);
        // Takes the place of PrepararWriter here, since the point is what the configuration itself
        // passes to the writer.
        AplicarConfiguracao(w, conf);
        w.GerarXml();
        const QString xml = texto(w.Document().toXml());
        // The clock time stays 10:30:00 in every row and just the offset after it changes: the
        // writer labels the time with the zone and does not convert it.
        EXPECT_TRUE(xml.contains(QStringLiteral("<dhEmi>2026-03-15T10:30:00") + c.esperado + QStringLiteral("</dhEmi>")))
            << fragmento(xml, QStringLiteral("<dhEmi>"), QStringLiteral("</dhEmi>")).toStdString();
        EXPECT_TRUE(
            xml.contains(QStringLiteral("<dhSaiEnt>2026-03-15T14:00:00") + c.esperado + QStringLiteral("</dhSaiEnt>")));
    }
}

TEST(NFeXmlWriter, ConfiguracaoChegaAsOpcoes)
{
    TConfiguracoesNFe conf(nullptr);
    // Without this the writer would strip the accents and "Peça" would not match below.
    conf.Geral().RetirarAcentos = false;
    conf.Geral().CamposFatObrigatorios = false;
    conf.Geral().ForcarGerarTagRejeicao938 = TForcarGeracaoTag::fgtSempre;
    // The line break in infCpl must come out as this mark, giving "conferida|entregue".
    conf.WebServices().QuebradeLinha = QStringLiteral("|");
    TNFe nfe = normal();
    nfe.InfAdic.infCpl = QStringLiteral("Peça conferida\nentregue");
    nfe.Cobr.Fat.vDesc = Decimal();
    TNFeXmlWriter w(nfe);
    AplicarConfiguracao(w, conf);
    w.GerarXml();
    const QString xml = texto(w.Document().toXml());
    EXPECT_TRUE(xml.contains(QStringLiteral("<infCpl>Peça conferida|entregue</infCpl>")));
    // optional invoice fields: a zero discount is left out
    EXPECT_TRUE(xml.contains(QStringLiteral("<fat><nFat>1234</nFat><vOrig>413.95</vOrig><vLiq>413.95</vLiq></fat>")));
}

// Where the published schema (PL_010_V1.30) and the layout's field tables disagree, the XML follows the schema, since
// the authority refuses anything else; the record keeps every field.
TEST(NFeXmlWriter, GruposComoOSchemaPublicadoDefine)
{
    // "esperado" must be in the XML and "ausente" must not be found anywhere in it; the schema
    // check in the loop shows that the form expected is one it accepts.
    const struct {
        const char* nome;
        std::function<void(TNFe&)> preparar;
        const char* esperado;
        const char* ausente;
    } casos[] = {
        {"devolução de tributo só com o valor",
         [](TNFe& n) {
             TgIBSUF& uf = n.Det[0].Imposto.IBSCBS.gIBSCBS.gIBSUF;
             // The percentage is filled in the record but must not be written; only the returned
             // value goes out.
             uf.gDevTrib.pDevTrib = Decimal::parse(u"10.0000");
             uf.gDevTrib.vDevTrib = Decimal::parse(u"0.09");
         },
         "<gDevTrib><vDevTrib>0.09</vDevTrib></gDevTrib>", "pDevTrib"},
        {"alíquota zero da CBS nas áreas de livre comércio fora do gCBS",
         [](TNFe& n) {
             TgALCZFMCBS& z = n.Det[0].Imposto.IBSCBS.gIBSCBS.gCBS.gALCZFMCBS;
             z.tpALCZFMCBS = TtpALCZFMCBS::tpALCZFMCBSOpInd;
             z.pAliqEfetRegCBS = Decimal::parse(u"0.9000");
             z.vTribRegCBS = Decimal::parse(u"9.00");
         },
         "<gCBS><pCBS>0.9000</pCBS><gRed>", "gALCZFMCBS"},
        {"alíquota específica do imposto seletivo como pISEspec",
         [](TNFe& n) {
             TgIS& is = n.Det[0].Imposto.ISel;
             is.CSTIS = QStringLiteral("000");
             is.cClassTribIS = QStringLiteral("000001");
             is.vBCIS = Decimal(1000);
             is.pIS = Decimal(1);
             // The record's adRemIS goes out under the schema's name pISEspec, between pIS and
             // vIS.
             is.adRemIS = Decimal::parse(u"0.25");
             is.vIS = Decimal(10);
         },
         "<pIS>1.00</pIS><pISEspec>0.25</pISEspec><vIS>10.00</vIS>", "adRemIS"},
        {"compra governamental sem documentos anteriores",
         [](TNFe& n) {
             // The earlier document is in the record, yet gCompraGov must close right after
             // tpOperGov.
             n.Ide.gCompraGov.refDFeAnt.New().refDFEChave =
                 QStringLiteral("35260311222333000181550010000012341123456785");
         },
         "<tpOperGov>1</tpOperGov></gCompraGov>", "refDFeAnt"},
        {"monofásico com quantidade zero ainda a escreve",
         [](TNFe& n) {
             TIBSCBS& r = n.Det[0].Imposto.IBSCBS;
             r.CST = TCSTIBSCBS::cst620;
             r.cClassTrib = QStringLiteral("620001");
             // No quantity is set, but the rate and value make the group necessary, so qBCMono has
             // to be written as 0.0000 in front of them.
             r.gIBSCBSMono.gMonoPadrao.adRemIBS = Decimal::parse(u"0.0100");
             r.gIBSCBSMono.gMonoPadrao.vIBSMono = Decimal(1);
             // Only one value of the retained group is filled. The absent text makes sure that the
             // group does not open directly with its rate.
             r.gIBSCBSMono.gMonoRet.vCBSMonoRet = Decimal(2);
         },
         "<gMonoPadrao><qBCMono>0.0000</qBCMono><adRemIBS>0.0100</adRemIBS>", "<gMonoRet><adRemIBSRet>"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TNFe nfe;
        CompraGovernamental(nfe);
        c.preparar(nfe);
        const QByteArray xml = Escrever(nfe);
        EXPECT_EQ(s(ErrosSchema(xml)), "");
        EXPECT_TRUE(xml.contains(c.esperado)) << xml.toStdString();
        EXPECT_FALSE(xml.contains(c.ausente));
    }
}

// The writer writes its text itself: markup characters in texts and attributes must come back from an XML parser
// as they were given, and a "]]>" inside an old-style QR code must not end its CDATA section early.
TEST(NFeXmlWriter, CaracteresDeMarcacaoVoltamIguaisDoParser)
{
    using kiv::platform::xml::XmlDocument;
    TNFe nfe;
    NFCeSimplesComTroco(nfe);
    nfe.InfAdic.infCpl = QStringLiteral("A & B <c> \"d\" 'e' > f");
    nfe.Det[0].Prod.xProd = QStringLiteral("Caf\u00e9 & <p\u00e3o>");
    // The "]]>" in the middle would close a plain CDATA section, and the "&c=<2>" after it would
    // then be read as markup.
    nfe.infNFeSupl.qrCode = QStringLiteral("https://x/qr?a=1&b=]]>&c=<2>");
    TobsContCollectionItem& o = nfe.InfAdic.obsCont.New();
    // The tab matters as much as the quotes: an XML parser turns a raw tab in an attribute into a
    // space, so it comes back unchanged only if written as a character reference.
    o.xCampo = QStringLiteral("C\"1\"\t<&>");
    o.xTexto = QStringLiteral("t");
    TNFeXmlWriter w(nfe);
    PrepararWriter(w);
    // Texts are compared with the record as given, so the accents in xProd must not be stripped.
    w.Opcoes().RetirarAcentos = false;
    w.GerarXml();
    // Parses the bytes the writer produced itself, so the comparison covers its own escaping.
    const XmlDocument doc = XmlDocument::parse(w.Xml());
    const XmlNode inf = doc.root().childByLocalName(QByteArrayView("infNFe"));
    const XmlNode adic = inf.childByLocalName(QByteArrayView("infAdic"));
    EXPECT_EQ(s(adic.childByLocalName(QByteArrayView("infCpl")).text()), s(nfe.InfAdic.infCpl));
    const XmlNode obs = adic.childByLocalName(QByteArrayView("obsCont"));
    // A missing attribute becomes an empty string, which cannot equal the xCampo set above, so the
    // check fails instead of reading an absent value.
    EXPECT_EQ(s(obs.attribute(QStringLiteral("xCampo")).value_or(QString())), s(o.xCampo));
    const XmlNode prod =
        inf.childByLocalName(QByteArrayView("det")).childByLocalName(QByteArrayView("prod"));
    EXPECT_EQ(s(prod.childByLocalName(QByteArrayView("xProd")).text()), s(nfe.Det[0].Prod.xProd));
    const XmlNode supl = doc.root().childByLocalName(QByteArrayView("infNFeSupl"));
    EXPECT_EQ(s(supl.childByLocalName(QByteArrayView("qrCode")).text()), s(nfe.infNFeSupl.qrCode));
}
