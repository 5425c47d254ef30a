// Report engine: expressions, template errors, layout, totals, named objects, exports.
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportTemplate.h"
#include "platform/report/Barcode.h"
#include "platform/report/ReportBook.h"
#include "platform/report/TemplateLocator.h"
#include "ReportTestSupport.h"

#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <gtest/gtest.h>

using namespace kiv::platform::report;
using namespace kiv::platform::report::testing;

namespace {

// No dataset: literals and variables only.
class NoData : public ExpressionContext {
public:
    QVariant fieldValue(int, int) const override { return {}; }
    QVariant variableValue(int i) const override { return vars.value(i); }
    QVariant systemValue(SystemValue) const override { return {}; }
    QVariant aggregateValue(int) const override { return {}; }
    QVariantList vars;
};

class VarsOnly : public ExpressionResolver {
public:
    FieldRef field(const QString&, const QString& name) override
    {
        throw ReportError(QStringLiteral("campo %1").arg(name));
    }
    bool hasDefaultField(const QString&) override { return false; }
    int variable(const QString& name) override { return name.compare(u"nome", Qt::CaseInsensitive) == 0 ? 0 : -1; }
    int aggregate(AggregateKind, const ReportExpression&, const QString&) override { return -1; }
};

QString eval(const QString& text)
{
    ReportExpression e = ReportExpression::parse(text);
    VarsOnly r;
    e.bind(r);
    NoData ctx;
    ctx.vars = {QStringLiteral("O'BRIEN")};
    return value::toText(e.evaluate(ctx));
}

} // namespace

TEST(ReportExpression, EvaluatesWithoutScript)
{
    struct Case {
        const char* name;
        const char* expr;
        const char* expected;
    } cases[] = {
        {"decimal sum exact", "0.1 + 0.2", "0,3"},
        {"precedence", "2 + 3 * 4", "14"},
        {"integer division", "25 - 10 div 2", "20"},
        {"negative stays negative", "25 - 60 div 2", "-5"},
        {"text concatenation", "'A' + 'B' + 1", "AB1"},
        {"variable", "nome + '!'", "O'BRIEN!"},
        {"quote inside text", "'d''agua'", "d'agua"},
        {"spaces", "'[' + Spaces(3) + ']'", "[   ]"},
        {"spaces of a negative count", "'[' + Spaces(-2) + ']'", "[]"},
        {"pad left short", "PadLeft('1,5', 4)", " 1,5"},
        {"pad left long", "PadLeft('12345', 4)", "12345"},
        {"left cuts", "Left('ABCDEFGHIJ', 4)", "ABCD"},
        {"copy", "Copy('12345', 3, 2)", "34"},
        {"iif", "IIF(2 > 1, 'sim', 'nao')", "sim"},
        {"comparison of numbers", "10 > 9", "SIM"},
        {"and or not", "not (1 = 1 and 2 = 3)", "SIM"},
        {"format", "Format(1234.5, '#,##0.00')", "1.234,50"},
        {"division by zero is empty", "1 / 0", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(eval(QString::fromUtf8(c.expr)), QString::fromUtf8(c.expected));
    }
}

TEST(ReportExpression, RefusesBadText)
{
    for (const char* bad : {"1 +", "Left('a'", "'open", "Unknown(1)", "system('rm')"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW((void)eval(QString::fromUtf8(bad)), ReportError);
    }
}

namespace {

// A 100 mm page: 80 mm between the margins, header 10, footer 10, rows 10 -> 6 rows a page.
const char* kListTemplate = R"(<?xml version="1.0" encoding="UTF-8"?>
<report title="Lista">
  <page size="A4" width="100" height="100" margins="10 10 10 10"/>
  <variable name="titulo" value="LISTA DE TESTE"/>
  <pageHeader name="PageHeader1" height="10">
    <text name="memo12" x="0" y="0" w="80" h="5">[titulo]</text>
    <text name="memPagina" x="0" y="5" w="80" h="5">Página [Page] de [TotalPages]</text>
  </pageHeader>
  <masterData name="MasterData1" dataset="dados" height="10" stripe="#EBEBEB">
    <group condition="uf">
      <groupHeader name="GroupHeader1" height="10">
        <text name="memUF" x="0" y="0" w="80" h="10">Estado [uf]</text>
      </groupHeader>
      <groupFooter name="GroupFooter1" height="10">
        <text name="memTotalUF" x="0" y="0" w="80" h="10">Total [uf]: [SUM(valor)|#,##0.00]</text>
      </groupFooter>
    </group>
    <text name="memNome" x="0" y="0" w="50" h="10">[nome]</text>
    <text name="memValor" x="50" y="0" w="30" h="10" align="right" format="#,##0.00">[valor]</text>
  </masterData>
  <summary name="Summary1" height="10">
    <text name="memTotal" x="0" y="0" w="80" h="10">Geral: [SUM(valor)|#,##0.00] em [COUNT()] linhas</text>
  </summary>
  <pageFooter name="PageFooter1" height="10">
    <text name="memSecreto" x="0" y="0" w="40" h="10">CONFIDENCIAL</text>
    <text name="memSubtotal" x="40" y="0" w="40" h="10">Subtotal [SUM(valor)|#,##0.00]</text>
  </pageFooter>
</report>
)";

MemoryDataSource listData(int rowsPerState)
{
    MemoryDataSource d({QStringLiteral("uf"), QStringLiteral("nome"), QStringLiteral("valor")});
    for (const char* uf : {"RS", "SC"}) {
        for (int i = 1; i <= rowsPerState; ++i)
            d.addRow({QString::fromLatin1(uf), QStringLiteral("Cliente %1 %2").arg(QString::fromLatin1(uf)).arg(i),
                      dec("1000.25")});
    }
    return d;
}

class ReportFiles : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(ReportFiles, ListWithGroupsPagesAndTotals)
{
    MemoryDataSource data = listData(2);
    Report report(ReportTemplate::parse(QString::fromUtf8(kListTemplate)));
    report.setDataSource(QStringLiteral("dados"), &data);
    report.setVisible(QStringLiteral("memSecreto"), false);
    // header 10 + [RS header, 2 rows, RS footer, SC header, 2 rows] on page 1 would be 70 > 60:
    // page 1 takes header + 6 bands, page 2 the rest with the summary.
    exportPdf(report, path(QStringLiteral("lista.pdf")));
    EXPECT_EQ(pdfPages(path(QStringLiteral("lista.pdf"))), 2);
    const QString text = pdfText(path(QStringLiteral("lista.pdf")));
    EXPECT_TRUE(text.contains(u"Página 1 de 2"));
    EXPECT_TRUE(text.contains(u"Página 2 de 2"));
    EXPECT_TRUE(text.contains(u"Total RS: 2.000,50"));
    EXPECT_TRUE(text.contains(u"Total SC: 2.000,50"));
    EXPECT_TRUE(text.contains(u"Geral: 4.001,00 em 4 linhas"));
    EXPECT_FALSE(text.contains(u"CONFIDENCIAL"));
    // page totals: RS 1, RS 2 and SC 1 on the first page, SC 2 on the second
    const qsizetype page2 = text.indexOf(u"Página 2 de 2");
    EXPECT_GT(text.indexOf(u"Subtotal 3.000,75"), 0);
    EXPECT_LT(text.indexOf(u"Subtotal 3.000,75"), page2);
    EXPECT_GT(text.indexOf(u"Subtotal 1.000,25"), page2);
    // reading order
    const QStringList order = {QStringLiteral("Estado RS"), QStringLiteral("Cliente RS 1"), QStringLiteral("Cliente RS 2"),
                               QStringLiteral("Total RS"), QStringLiteral("Estado SC"), QStringLiteral("Cliente SC 2"),
                               QStringLiteral("Total SC"), QStringLiteral("Geral")};
    qsizetype at = -1;
    for (const QString& s : order) {
        SCOPED_TRACE(s.toStdString());
        const qsizetype next = text.indexOf(s);
        ASSERT_GT(next, at);
        at = next;
    }
}

TEST(ReportLayout, GroupFooterAtTheTopOfAPageKeepsItsTotal)
{
    // header 10 + RS header 10 + five rows fill page 1 exactly; the RS footer opens page 2
    MemoryDataSource data = listData(5);
    Report report(ReportTemplate::parse(QString::fromUtf8(kListTemplate)));
    report.setDataSource(QStringLiteral("dados"), &data);
    ASSERT_GE(report.pageCount(), 2);
    QStringList page2;
    for (const RenderedItem& it : report.renderPage(1).items)
        page2.append(it.text);
    EXPECT_EQ(page2.value(2), QStringLiteral("Total RS: 5.001,25")) << page2.join(u'|').toStdString();
}

TEST_F(ReportFiles, PageCountFollowsBandHeights)
{
    // no groups: 6 rows a page; 13 rows -> 3 pages (the summary fits beside the 13th row)
    const QString tpl = QString::fromUtf8(kListTemplate)
                            .replace(QRegularExpression(QStringLiteral("<group .*</group>"),
                                                        QRegularExpression::DotMatchesEverythingOption),
                                     QString());
    MemoryDataSource data({QStringLiteral("uf"), QStringLiteral("nome"), QStringLiteral("valor")});
    for (int i = 0; i < 13; ++i)
        data.addRow({QStringLiteral("RS"), QStringLiteral("N%1").arg(i), i});
    Report report(ReportTemplate::parse(tpl));
    report.setDataSource(QStringLiteral("dados"), &data);
    EXPECT_EQ(report.pageCount(), 3);
    exportPdf(report, path(QStringLiteral("p.pdf")));
    EXPECT_EQ(pdfPages(path(QStringLiteral("p.pdf"))), 3);
    EXPECT_TRUE(pdfText(path(QStringLiteral("p.pdf"))).contains(u"Página 3 de 3"));
}

TEST(ReportErrors, UnknownFieldOrDatasetIsAClearError)
{
    struct Case {
        const char* name;
        QString replaceFrom;
        QString replaceTo;
        bool giveData;
        const char* mustMention;
    } cases[] = {
        {"unknown field", QStringLiteral("[nome]"), QStringLiteral("[nomee]"), true, "nomee"},
        {"unknown qualified field", QStringLiteral("[nome]"), QStringLiteral("[dados.cidade]"), true, "cidade"},
        {"dataset not given", QString(), QString(), false, "dados"},
        {"unknown band in a total", QStringLiteral("SUM(valor)|"), QStringLiteral("SUM(valor, Outra)|"), true, "Outra"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString tpl = QString::fromUtf8(kListTemplate);
        if (!c.replaceFrom.isEmpty())
            tpl.replace(c.replaceFrom, c.replaceTo);
        MemoryDataSource data = listData(1);
        Report report(ReportTemplate::parse(tpl, QStringLiteral("lista.fr3")));
        if (c.giveData)
            report.setDataSource(QStringLiteral("dados"), &data);
        try {
            report.prepare();
            ADD_FAILURE() << "no error";
        } catch (const ReportError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.mustMention))) << e.what();
        }
    }
}

TEST(ReportErrors, TemplateFaultsNameTheLine)
{
    struct Case {
        const char* name;
        const char* xml;
    } cases[] = {
        {"not xml", "<report><page></report>"},
        {"entity declarations", "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"x\">]><report/>"},
        {"unknown element", "<report>\n<script>x</script></report>"},
        {"data band without dataset", "<report><masterData height=\"5\"/></report>"},
        {"bad number", "<report><pageHeader height=\"abc\"/></report>"},
        {"unclosed bracket", "<report><pageHeader height=\"5\"><text>[nome</text></pageHeader></report>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Report r(ReportTemplate::parse(QString::fromUtf8(c.xml), QStringLiteral("x.fr3")));
            r.prepare();
            ADD_FAILURE() << "accepted";
        } catch (const ReportError& e) {
            EXPECT_TRUE(e.message().contains(u"x.fr3") || e.message().contains(u"\"[\"")) << e.what();
        }
    }
}

TEST(ReportObjects, NamedObjectsAreFilledHiddenAndAskedBeforePrint)
{
    MemoryDataSource data = listData(1);
    Report report(ReportTemplate::parse(QString::fromUtf8(kListTemplate)));
    report.setDataSource(QStringLiteral("dados"), &data);
    report.setText(QStringLiteral("MEMO12"), QStringLiteral("RELAÇÃO DE MARCAS"));
    int asked = 0;
    report.onBeforePrint(QStringLiteral("memNome"), [&](PrintedObject& o) {
        ++asked;
        if (o.text.endsWith(u'1') && o.text.contains(u"SC"))
            o.visible = false;
    });
    report.onBeforePrint(QStringLiteral("GroupHeader1"), [](PrintedObject& o) { o.visible = false; });
    EXPECT_THROW(report.setText(QStringLiteral("memo99"), QString()), ReportError);
    QStringList texts;
    for (int p = 0; p < report.pageCount(); ++p) {
        for (const RenderedItem& it : report.renderPage(p).items)
            texts.append(it.text);
    }
    EXPECT_TRUE(texts.contains(QStringLiteral("RELAÇÃO DE MARCAS")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Cliente RS 1")));
    EXPECT_FALSE(texts.contains(QStringLiteral("Cliente SC 1")));
    EXPECT_FALSE(texts.contains(QStringLiteral("Estado RS")));
    EXPECT_EQ(asked, 2);
}

TEST(ReportObjects, AutoWidthTitleAndMarginsSetByCode)
{
    MemoryDataSource data = listData(1);
    Report report(ReportTemplate::parse(QString::fromUtf8(kListTemplate)));
    report.setDataSource(QStringLiteral("dados"), &data);
    const QString title = QStringLiteral("RELAÇÃO DE CLIENTES POR CIDADE E ESTADO COM LIMITE DE CRÉDITO");
    report.setText(QStringLiteral("memo12"), title);
    report.setAutoWidth(QStringLiteral("memo12"), true);
    report.setMargins(QMarginsF(5, 0, 0, 0)); // 0 keeps the template's margin
    const auto find = [&](const QString& name) {
        for (const RenderedItem& it : report.renderPage(0).items) {
            if (it.objectName == name)
                return it;
        }
        return RenderedItem();
    };
    const RenderedItem t = find(QStringLiteral("memo12"));
    EXPECT_EQ(t.text, title);
    EXPECT_GT(t.rect.width(), 80); // wider than the object: the title is printed whole
    EXPECT_DOUBLE_EQ(t.rect.left(), 5);
    EXPECT_DOUBLE_EQ(t.rect.top(), 10);
}

TEST_F(ReportFiles, PicturesFedByCodeDecode)
{
    const char* xml = R"(<report><reportTitle height="60">
        <picture name="ImgLogo" x="0" y="0" w="30" h="15"/>
        <picture name="ImgQrCode1" x="0" y="20" w="35" h="35" keepAspect="true"/>
      </reportTitle></report>)";
    Report report(ReportTemplate::parse(QString::fromUtf8(xml)));
    QImage logo(60, 30, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    report.setPicture(QStringLiteral("ImgLogo"), logo);
    const QString qr = QStringLiteral("http://www.fazenda.pr.gov.br/nfce/qrcode?p=41250112345678000195650010000000011000000019|2|1|1|HASH");
    report.onBeforePrint(QStringLiteral("ImgQrCode1"), [&](PrintedObject& o) { o.picture = qrCodeImage(qr); });
    const RenderedPage page = report.renderPage(0);
    ASSERT_EQ(page.items.size(), 2);
    EXPECT_EQ(page.items.at(1).image.width(), page.items.at(1).image.height());
    exportPdf(report, path(QStringLiteral("q.pdf")));
    EXPECT_TRUE(decodeSymbols(path(QStringLiteral("q.pdf")), dir.path()).contains(QStringLiteral("QR-Code:") + qr));
}

TEST(ReportObjects, VariablesSetByCode)
{
    const char* xml = R"(<report><variable name="PossuiNFe" value="N"/>
      <reportTitle height="10"><text name="t" x="0" y="0" w="50" h="5">[IIF(PossuiNFe = 'S', 'COM NOTA', 'SEM NOTA')]</text></reportTitle></report>)";
    Report report(ReportTemplate::parse(QString::fromUtf8(xml)));
    EXPECT_EQ(report.renderPage(0).items.value(0).text, QStringLiteral("SEM NOTA"));
    report.setVariable(QStringLiteral("PossuiNFe"), QStringLiteral("S"));
    EXPECT_EQ(report.renderPage(0).items.value(0).text, QStringLiteral("COM NOTA"));
}

TEST_F(ReportFiles, MasterDetailFollowsTheLinkField)
{
    MemoryDataSource g1({QStringLiteral("codigo_grupo1"), QStringLiteral("grupo1")});
    g1.addRow({1, QStringLiteral("FERRAGENS")});
    g1.addRow({2, QStringLiteral("TINTAS")});
    MemoryDataSource g2({QStringLiteral("codigo_grupo2"), QStringLiteral("grupo2"), QStringLiteral("codigo_grupo1")});
    g2.addRow({10, QStringLiteral("PARAFUSOS"), 1});
    g2.addRow({20, QStringLiteral("ESMALTES"), 2});
    g2.addRow({11, QStringLiteral("PREGOS"), 1});
    MemoryDataSource g3({QStringLiteral("codigo_grupo3"), QStringLiteral("grupo3"), QStringLiteral("codigo_grupo2")});
    g3.addRow({100, QStringLiteral("SEXTAVADOS"), 10});
    TemplateLocator locator(QString::fromLocal8Bit(qgetenv("KIV_SOURCE_DIR")) + QStringLiteral("/resources"));
    Report report = Report::fromFile(locator.find(QStringLiteral("relatorios\\tabelas\\grupos.fr3")));
    report.setDataSource(QStringLiteral("frxDBRel_Tabelas"), &g1);
    report.setDataSource(QStringLiteral("frxDBRel_Tabelas2"), &g2);
    report.setDataSource(QStringLiteral("frxDBRel_Tabelas3"), &g3);
    exportPdf(report, path(QStringLiteral("g.pdf")));
    const QString text = pdfText(path(QStringLiteral("g.pdf")));
    const QStringList order = {QStringLiteral("FERRAGENS"), QStringLiteral("PARAFUSOS"), QStringLiteral("SEXTAVADOS"),
                               QStringLiteral("PREGOS"), QStringLiteral("TINTAS"), QStringLiteral("ESMALTES")};
    qsizetype at = -1;
    for (const QString& s : order) {
        SCOPED_TRACE(s.toStdString());
        const qsizetype next = text.indexOf(s);
        ASSERT_GT(next, at);
        at = next;
    }
}

TEST(ReportObjects, DetailLinkSetByCode)
{
    const char* xml = R"(<report><masterData dataset="m" height="5"><text x="0" y="0" w="50" h="5">[nome]</text>
        <detailData name="DetailData1" dataset="d" height="5"><text x="5" y="0" w="50" h="5">[item]</text></detailData>
      </masterData></report>)";
    MemoryDataSource m({QStringLiteral("id"), QStringLiteral("nome")});
    m.addRow({1, QStringLiteral("A")});
    m.addRow({2, QStringLiteral("B")});
    MemoryDataSource d({QStringLiteral("id_master"), QStringLiteral("item")});
    d.addRow({2, QStringLiteral("b1")});
    d.addRow({1, QStringLiteral("a1")});
    Report report(ReportTemplate::parse(QString::fromUtf8(xml)));
    report.setDataSource(QStringLiteral("m"), &m);
    report.setDataSource(QStringLiteral("d"), &d);
    const auto texts = [&] {
        QStringList out;
        for (const RenderedItem& it : report.renderPage(0).items)
            out.append(it.text);
        return out.join(u',');
    };
    EXPECT_EQ(texts(), QStringLiteral("A,b1,a1,B,b1,a1")); // no link: every detail row
    report.setDetailLink(QStringLiteral("DetailData1"), QStringLiteral("id"), QStringLiteral("id_master"));
    EXPECT_EQ(texts(), QStringLiteral("A,a1,B,b1"));
    EXPECT_THROW(report.setDetailLink(QStringLiteral("Nada"), QStringLiteral("id"), QStringLiteral("id")), ReportError);
}

TEST_F(ReportFiles, TemplateLocatorPrefersTheCustomisedCopy)
{
    QDir base(dir.path());
    ASSERT_TRUE(base.mkpath(QStringLiteral("relatorios/Tabelas")));
    ASSERT_TRUE(base.mkpath(QStringLiteral("relatorios/personalizados")));
    const auto write = [&](const QString& rel, const QString& word) {
        QFile f(base.filePath(rel));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("<report><reportTitle height=\"10\"><text x=\"0\" y=\"0\" w=\"80\" h=\"6\">%1</text>"
                               "</reportTitle></report>").arg(word).toUtf8());
    };
    write(QStringLiteral("relatorios/Tabelas/status_cliente.fr3"), QStringLiteral("PADRAO"));
    TemplateLocator locator(dir.path());
    const QString custom = QStringLiteral("relatorios\\personalizados\\status_cliente.fr3");
    const QString standard = QStringLiteral("relatorios\\TABELAS\\status_cliente.fr3");
    EXPECT_TRUE(locator.choose(custom, standard).endsWith(u"relatorios/Tabelas/status_cliente.fr3"));
    // the program folder ends with a separator and the name starts with one: both are accepted
    EXPECT_FALSE(locator.find(dir.path() + QStringLiteral("//relatorios/TABELAS/status_cliente.fr3")).isEmpty());
    write(QStringLiteral("relatorios/personalizados/status_cliente.fr3"), QStringLiteral("PERSONALIZADO"));
    const QString chosen = locator.choose(custom, standard);
    Report report = Report::fromFile(chosen);
    exportPdf(report, path(QStringLiteral("s.pdf")));
    EXPECT_TRUE(pdfText(path(QStringLiteral("s.pdf"))).contains(u"PERSONALIZADO"));
    EXPECT_TRUE(locator.chooseByName(QStringLiteral("tabelas"), QStringLiteral("status_cliente")).contains(u"personalizados"));
    try {
        (void)locator.choose(QString(), QStringLiteral("relatorios\\tabelas\\nao_existe.fr3"));
        ADD_FAILURE();
    } catch (const ReportError& e) {
        EXPECT_TRUE(e.message().contains(u"nao_existe.fr3"));
    }
}

TEST_F(ReportFiles, BarcodesAndQrCodesDecodeBack)
{
    const char* xml = R"(<report><page size="A4"/>
      <reportTitle height="120">
        <barcode name="bcChave" x="0" y="0" w="120" h="15" type="code128">[chave]</barcode>
        <barcode name="bcBoleto" x="0" y="30" w="130" h="15" type="i2of5">[linha]</barcode>
        <qrcode name="ImgQrCode" x="0" y="60" w="40" h="40">[url]</qrcode>
      </reportTitle></report>)";
    Report report(ReportTemplate::parse(QString::fromUtf8(xml)));
    const QString key = QStringLiteral("43250112345678000195550010000012341000012345");
    const QString boleto = QStringLiteral("23793381286000782713695000063305975520000370000");
    const QString url = QStringLiteral("https://www.sefaz.rs.gov.br/NFCE/NFCE-COM.aspx?p=4325011234|2|1|1|ABCDEF");
    report.setVariable(QStringLiteral("chave"), key);
    report.setVariable(QStringLiteral("linha"), boleto.left(44));
    report.setVariable(QStringLiteral("url"), url);
    exportPdf(report, path(QStringLiteral("b.pdf")));
    const QStringList symbols = decodeSymbols(path(QStringLiteral("b.pdf")), dir.path());
    EXPECT_TRUE(symbols.contains(QStringLiteral("CODE-128:") + key)) << symbols.join(u',').toStdString();
    EXPECT_TRUE(symbols.contains(QStringLiteral("I2/5:") + boleto.left(44))) << symbols.join(u',').toStdString();
    EXPECT_TRUE(symbols.contains(QStringLiteral("QR-Code:") + url)) << symbols.join(u',').toStdString();
    // bars are vectors: no image inside the PDF
    EXPECT_TRUE(run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path(QStringLiteral("b.pdf"))})
                    .split(u'\n', Qt::SkipEmptyParts).size() <= 2);
    // a letter cannot go into an interleaved 2 of 5
    // and a failed export leaves the earlier file as it was
    report.setVariable(QStringLiteral("linha"), QStringLiteral("12AB"));
    for (const QString& name : {QStringLiteral("bad.pdf"), QStringLiteral("bad.xlsx"), QStringLiteral("bad.csv")}) {
        SCOPED_TRACE(name.toStdString());
        QFile old(path(name));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("OLD");
        old.close();
        if (name.endsWith(u"pdf"))
            EXPECT_THROW(exportPdf(report, path(name)), ReportError);
        else if (name.endsWith(u"xlsx"))
            EXPECT_THROW(exportXlsx(report, path(name)), ReportError);
        else
            EXPECT_THROW(exportCsv(report, path(name)), ReportError);
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), QByteArray("OLD"));
    }
}

TEST_F(ReportFiles, PdfCarriesItsMetadataAndEmbedsFonts)
{
    MemoryDataSource data = listData(1);
    Report report(ReportTemplate::parse(QString::fromUtf8(kListTemplate)));
    report.setDataSource(QStringLiteral("dados"), &data);
    PdfOptions o;
    o.title = QStringLiteral("Nota Fiscal Eletrônica");
    o.author = QStringLiteral("KIV Sistemas");
    o.subject = QStringLiteral("Nota Fiscal Eletrônica");
    o.keywords = QStringLiteral("Nota Fiscal Eletrônica");
    o.creator = QStringLiteral("KIV Sistemas");
    const QString pdf = path(QStringLiteral("sub/dir/m.pdf"));
    exportPdf(report, pdf, o);
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(u"Nota Fiscal Eletrônica")) << info.toStdString();
    EXPECT_TRUE(info.contains(u"KIV Sistemas"));
    EXPECT_TRUE(run(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), pdf}).contains(u"<rdf:li>KIV Sistemas</rdf:li>"));
    const QString fonts = run(QStringLiteral("pdffonts"), {pdf});
    const QStringList lines = fonts.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GT(lines.size(), 2);
    for (int i = 2; i < lines.size(); ++i)
        EXPECT_TRUE(lines.at(i).contains(u" yes ")) << lines.at(i).toStdString(); // emb column
}

TEST_F(ReportFiles, TableExportsKeepRowsAndNumbers)
{
    MemoryDataSource data = listData(1);
    Report report(ReportTemplate::parse(QString::fromUtf8(kListTemplate)));
    report.setDataSource(QStringLiteral("dados"), &data);
    exportCsv(report, path(QStringLiteral("l.csv")));
    QFile csv(path(QStringLiteral("l.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QString content = QString::fromUtf8(csv.readAll());
    EXPECT_TRUE(content.contains(u"Cliente RS 1;1.000,25\r\n")) << content.toStdString();
    EXPECT_TRUE(content.contains(u"Geral: 2.000,50 em 2 linhas"));

    exportXlsx(report, path(QStringLiteral("l.xlsx")));
    const QString sheet = run(QStringLiteral("unzip"), {QStringLiteral("-p"), path(QStringLiteral("l.xlsx")),
                                                         QStringLiteral("xl/worksheets/sheet1.xml")});
    EXPECT_TRUE(sheet.contains(u"<v>1000.25</v>")) << sheet.toStdString();

    // grid export: labels in row 1, rows from row 2 in field order
    MemoryDataSource grid({QStringLiteral("codigo"), QStringLiteral("descricao")},
                          {QStringLiteral("Código"), QStringLiteral("Descrição")});
    for (int i = 1; i <= 3; ++i)
        grid.addRow({i, QStringLiteral("ITEM %1").arg(i)});
    exportDataSourceXlsx(grid, path(QStringLiteral("g.xlsx")));
    const QString g = run(QStringLiteral("unzip"), {QStringLiteral("-p"), path(QStringLiteral("g.xlsx")),
                                                     QStringLiteral("xl/worksheets/sheet1.xml")});
    const QString strings = run(QStringLiteral("unzip"), {QStringLiteral("-p"), path(QStringLiteral("g.xlsx")),
                                                           QStringLiteral("xl/sharedStrings.xml")});
    EXPECT_TRUE(g.contains(u"<row r=\"1\"") && g.contains(u"<row r=\"4\"") && !g.contains(u"<row r=\"5\""));
    EXPECT_TRUE(g.contains(u"<c r=\"A2\"><v>1</v></c>")) << g.toStdString();
    EXPECT_TRUE(strings.contains(u"Descrição") && strings.contains(u"ITEM 3"));
    EXPECT_TRUE(g.contains(u"<cols>"));
}

TEST_F(ReportFiles, PngPageLooksLikePaper)
{
    MemoryDataSource data = listData(1);
    Report report(ReportTemplate::parse(QString::fromUtf8(kListTemplate)));
    report.setDataSource(QStringLiteral("dados"), &data);
    const QImage img = renderImage(report, 0, 100);
    EXPECT_EQ(img.width(), 394); // 100 mm at 100 dpi
    exportPng(report, 0, path(QStringLiteral("p.png")));
    EXPECT_FALSE(QImage(path(QStringLiteral("p.png"))).isNull());
}

TEST_F(ReportFiles, ABookPrintsSeveralReportsOneAfterTheOther)
{
    MemoryDataSource first = listData(2);  // two pages
    MemoryDataSource second = listData(1); // two pages as well: the summary goes over
    ReportBook book;
    for (MemoryDataSource* data : {&first, &second}) {
        Report r(ReportTemplate::parse(QString::fromUtf8(kListTemplate)));
        r.setDataSource(QStringLiteral("dados"), data);
        book.append(std::move(r));
    }
    EXPECT_EQ(book.pageCount(), 4);
    exportPdf(book, path(QStringLiteral("book.pdf")));
    EXPECT_EQ(pdfPages(path(QStringLiteral("book.pdf"))), 4);
    EXPECT_TRUE(pdfPageText(path(QStringLiteral("book.pdf")), 2).contains(u"Geral: 4.001,00 em 4 linhas"));
    EXPECT_TRUE(pdfPageText(path(QStringLiteral("book.pdf")), 3).contains(u"Página 1 de 2"));
    EXPECT_TRUE(pdfPageText(path(QStringLiteral("book.pdf")), 4).contains(u"Geral: 2.000,50 em 2 linhas"));
    EXPECT_THROW((void)book.renderPage(4), ReportError);
}
