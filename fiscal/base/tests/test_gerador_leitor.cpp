/*
 * Checks TGerador, which appends XML elements to a growing string, and TLeitor, which finds values
 * in XML text by tag name. The writer tests compare the text and the alert list together, because
 * content that breaks a rule is still written and only reported in the list. The reader test is
 * one sequence on a single object: rExtrai replaces Grupo, the text that the following rCampo
 * calls search, so its statements cannot be reordered freely.
 */
#include "fiscal/base/DFeTexto.h"
#include "fiscal/base/TGerador.h"
#include "fiscal/base/TLeitor.h"
#include "platform/decimal/Decimal.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace kiv::fiscal;
using kiv::platform::Decimal;
using T = TZUDaTipoCampo;

namespace {
// Wraps an exact Decimal in a QVariant, so amounts reach wCampo without passing through a binary
// double.
QVariant dec(const char* s) { return QVariant::fromValue(Decimal::parse(QString::fromLatin1(s))); }
} // namespace

TEST(TGerador, FieldsByKind)
{
    struct Caso {
        const char* nome;
        T tipo;
        // ocorrencias decides what happens to empty content. With 0, empty text and a zero amount
        // are both left out. With 1, the empty element is written and an alert raised. With 2, a
        // zero is written as a value, but missing text is still left out silently. min also sets
        // the zero padding of integers: 42 with min 8 gives 00000042.
        int min, max, ocorrencias;
        QVariant valor;
        QChar separador;
        bool suprimir;
        const char* xml;
        const char* alerta;
    } casos[] = {
        {"de2", T::tcDe2, 1, 15, 1, dec("9876.5"), '.', false, "<v>9876.50</v>", ""},
        {"de2 comma", T::tcDe2, 1, 15, 1, dec("9876.5"), ',', false, "<v>9876,50</v>", ""},
        {"de2 suppress", T::tcDe2, 1, 15, 1, dec("12.0"), '.', true, "<v>12</v>", ""},
        {"int fill", T::tcInt, 8, 8, 1, 42, '.', false, "<v>00000042</v>", ""},
        {"optional empty", T::tcStr, 1, 60, 0, QString(), '.', false, "", ""},
        {"optional zero amount", T::tcDe2, 1, 15, 0, dec("0"), '.', false, "", ""},
        {"zero counts as content", T::tcDe2, 1, 15, 2, dec("0"), ',', false, "<v>0,00</v>", ""},
        {"zero integer counts as content", T::tcInt, 1, 3, 2, 0, '.', false, "<v>0</v>", ""},
        {"no text is still no content", T::tcStr, 1, 60, 2, QString(), '.', false, "", ""},
        {"mandatory empty", T::tcStr, 1, 60, 1, QString(), '.', false, "<v/>", "Nenhum valor informado"},
        {"too long", T::tcStr, 1, 3, 1, QStringLiteral("abcd"), '.', false, "<v>abcd</v>",
         "Tamanho maior que o máximo permitido [abcd]"},
        {"escaped", T::tcStr, 1, 60, 1, QStringLiteral("a&b'c"), '.', false, "<v>a&amp;b&#39;c</v>", ""},
        {"bool str", T::tcBoolStr, 1, 5, 1, true, '.', false, "<v>true</v>", ""},
        {"date", T::tcDatHorCFe, 14, 14, 1, QDateTime(QDate(2024, 5, 31), QTime(1, 2, 3)), '.', false,
         "<v>20240531010203</v>", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // A new writer for each row keeps text, alerts and options from leaking into the next one.
        TGerador g;
        g.Opcoes.DecimalChar = c.separador;
        g.Opcoes.SuprimirDecimais = c.suprimir;
        g.wCampo(c.tipo, "W01", "v", c.min, c.max, c.ocorrencias, c.valor, "Valor");
        EXPECT_EQ(g.ArquivoFormatoXML, QString::fromUtf8(c.xml));
        // An empty alerta means that no alert at all may be raised; otherwise there must be
        // exactly one.
        if (*c.alerta) {
            ASSERT_EQ(g.ListaDeAlertas.size(), 1);
            EXPECT_EQ(g.ListaDeAlertas.first(), QStringLiteral("TAG: ID:W01/v(Valor) - ") + QString::fromUtf8(c.alerta) +
                                                    QLatin1Char('.'));
        } else {
            EXPECT_TRUE(g.ListaDeAlertas.isEmpty()) << g.ListaDeAlertas.join('|').toStdString();
        }
    }
}

TEST(TGerador, GroupsIndentationAndDocuments)
{
    TGerador g;
    g.Opcoes.IdentarXML = true;
    // The text given to wGrupo goes into the opening tag as it stands, attributes included, and a
    // leading slash closes the group. Each open group indents its content by three more spaces.
    g.wGrupo("NFe", "A01");
    g.wGrupo("infNFe Id=\"NFe1\" versao=\"4.00\"", "A02");
    g.wCampo(T::tcStr, "B01", "x", 1, 9, 1, QStringLiteral("1"));
    g.wCampo(T::tcStr, "B02", "y", 2, 9, 1, QStringLiteral(""), "Y");
    g.wGrupo("/infNFe");
    g.wGrupo("/NFe");
    EXPECT_EQ(g.ArquivoFormatoXML, QStringLiteral("<NFe>\r\n   <infNFe Id=\"NFe1\" versao=\"4.00\">\r\n      <x>1</x>\r\n"
                                                  "      <y/>\r\n   </infNFe>\r\n</NFe>\r\n"));
    ASSERT_EQ(g.ListaDeAlertas.size(), 1);
    // An alert begins with the path of the groups open at that moment, so it tells apart equal
    // tags in different groups.
    EXPECT_TRUE(g.ListaDeAlertas.first().startsWith(QStringLiteral("TAG:<NFe><infNFe Id=\"NFe1\" versao=\"4.00\"> ID:B02/y")));

    TGerador d;
    // The punctuation is removed before the element is chosen, and the 11 remaining digits select
    // CPF.
    d.wCampoCNPJCPF("C02", "C02a", "111.444.777-35");
    EXPECT_EQ(d.ArquivoFormatoXML, QStringLiteral("<CPF>11144477735</CPF>"));
    TGerador e;
    e.wCampoCNPJCPF("C02", "C02a", "", false);
    EXPECT_EQ(e.ArquivoFormatoXML, QString());
    EXPECT_TRUE(e.ListaDeAlertas.isEmpty());

    QTemporaryDir dir;
    const QString path = dir.filePath("g.xml");
    TGerador s;
    s.wCampo(T::tcStr, "X", "n", 1, 20, 1, QStringLiteral("Ação"), "", false);
    ASSERT_TRUE(s.SalvarArquivo(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file holds one byte per accented letter, E7 and E3, where UTF-8 would need two, and ends
    // with a line break that ArquivoFormatoXML does not need to contain.
    EXPECT_EQ(f.readAll(), QByteArray("<n>A\xE7\xE3o</n>\r\n"));
}

TEST(TLeitor, GroupsFieldsAndAttributes)
{
    TLeitor l;
    // The sample mixes forms the reader must accept: both quote styles, NNF against a look-up of
    // nNF, decimal and hexadecimal character references, and two date layouts.
    l.Arquivo = QStringLiteral(
        "<NFe><infNFe Id='NFe123' versao=\"4.00\"><ide><NNF>10</NNF><dhEmi>2024-05-31T10:20:30-03:00</dhEmi>"
        "<dSaida>31/05/2024 10:20:30</dSaida></ide><det nItem=\"1\"><xProd>Caf&#233; &amp; P&#xE3;o</xProd></det>"
        "<det nItem=\"2\"><xProd>Leite</xProd><vProd>1.234,50</vProd><qCom>-3</qCom></det>"
        "<emit><xNome>A</xNome><CNPJ/><CPF>11144477735</CPF></emit>"
        "<dest><xNome>B</xNome><ender><xLgr>R</xLgr></ender><CNPJ>11222333000181</CNPJ></dest></infNFe></NFe>");
    l.Grupo = l.Arquivo;
    EXPECT_EQ(l.rAtributo("Id", "infNFe").toString(), QStringLiteral("NFe123"));
    EXPECT_EQ(l.rAtributo("versao").toString(), QStringLiteral("4.00"));

    ASSERT_FALSE(l.rExtrai(1, "ide").isEmpty());
    EXPECT_EQ(l.rCampo(T::tcInt, "nNF").toInt(), 10);
    EXPECT_EQ(l.rCampo(T::tcDatHor, "dhEmi").toDateTime(), DataHora(QDate(2024, 5, 31), QTime(10, 20, 30)));
    EXPECT_EQ(l.rCampo(T::tcDatHor, "dSaida").toDateTime(), DataHora(QDate(2024, 5, 31), QTime(10, 20, 30)));

    // At level 1 det is found although Grupo was just narrowed to ide, its sibling. The last
    // argument picks the occurrence, counted from 1.
    EXPECT_EQ(l.rExtrai(1, "det", "", 1).contains("Caf"), true);
    EXPECT_EQ(l.rCampo(T::tcStr, "xProd").toString(), QStringLiteral("Café & Pão"));
    l.rExtrai(1, "det", "", 2);
    EXPECT_EQ(l.rCampo(T::tcStr, "xProd").toString(), QStringLiteral("Leite"));
    // The point is read as a thousands separator and the comma as the decimal one.
    EXPECT_EQ(l.rCampo(T::tcDe2, "vProd").value<Decimal>(), Decimal::parse(u"1234.5"));
    EXPECT_EQ(l.rCampo(T::tcInt, "qCom").toInt(), -3);

    l.rExtrai(1, "emit");
    // The CNPJ element exists but is empty, so the result comes from CPF.
    EXPECT_EQ(l.rCampoCNPJCPF(), QStringLiteral("11144477735"));
    l.rExtrai(1, "dest");
    // With ender as third argument the look-up gives empty text, although dest has a CNPJ after
    // ender; without it the value is found.
    EXPECT_EQ(l.rCampo(T::tcStr, "CNPJ", "ender").toString(), QString());
    EXPECT_EQ(l.rCampo(T::tcStr, "CNPJ").toString(), QStringLiteral("11222333000181"));
    EXPECT_THROW((void)l.rCampo(T::tcBool, "xNome"), EZUDaException);

    // There is one store but two restores: the first brings dest back, and the second, with no
    // stored group left, returns to the whole Arquivo.
    l.GroupStore();
    l.Grupo.clear();
    l.GroupRestore(true);
    EXPECT_TRUE(l.Grupo.startsWith(QStringLiteral("<dest>")));
    l.GroupRestore(true);
    EXPECT_EQ(l.Grupo, l.Arquivo);

    // With this flag the digits carry no separator and the field type places it: 12345 as tcDe2 is
    // 123.45, and 5 as tcDe3 is 0.005.
    l.FloatIsIntString = true;
    l.Grupo = QStringLiteral("<v>12345</v><w>5</w>");
    EXPECT_EQ(l.rCampo(T::tcDe2, "v").value<Decimal>(), Decimal::parse(u"123.45"));
    EXPECT_EQ(l.rCampo(T::tcDe3, "w").value<Decimal>(), Decimal::parse(u"0.005"));
    EXPECT_EQ(TLeitor::PosLast("a", "banana"), 6);
}
