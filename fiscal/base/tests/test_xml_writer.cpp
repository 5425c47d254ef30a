/*
 * Exercises the writing and reading of fiscal XML with small fixtures derived from the abstract
 * writer and reader. On the writing side, typed values become elements while a list on the writer
 * collects alerts, and most defects in a value are reported there without stopping the output. On
 * the reading side, bytes are first decoded to text under a size limit and are parsed in a later
 * step, so each kind of refusal belongs to its own stage. A signature is taken through both sides,
 * and the text helpers are checked on their own.
 */
#include "fiscal/base/DFeTexto.h"
#include "fiscal/base/TSignature.h"
#include "fiscal/base/TZUDaXmlReader.h"
#include "fiscal/base/TZUDaXmlWriter.h"
#include "fiscal/base/XmlTexto.h"
#include "platform/decimal/Decimal.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

using namespace kiv::fiscal;
using kiv::platform::Decimal;
using T = TZUDaTipoCampo;

namespace {

// The least that makes the writer concrete. The tests call the node methods directly and don't go
// through GerarXml; the using declaration makes AddNode reachable from them.
class Writer : public TZUDaXmlWriter {
public:
    bool GerarXml() override { return true; }
    using TZUDaXmlWriter::AddNode;

protected:
    std::unique_ptr<TZUDaXmlWriterOptions> CreateOptions() override
    {
        return std::make_unique<TZUDaXmlWriterOptions>();
    }
};

// LerXml only parses the text that CarregarArquivo has loaded, so loading must come first. A parse
// failure leaves as an exception and the true is not reached.
class Reader : public TZUDaXmlReader {
public:
    bool LerXml() override
    {
        ParsearArquivo();
        return true;
    }
};

QString xml(const XmlNode& n)
{
    // A value that was left out gives a null node. The marker can't be mistaken for an element,
    // since serialised elements begin with "<".
    return n.isNull() ? QStringLiteral("(none)") : QString::fromUtf8(XmlDocument::elementToXml(n));
}

// Goes from text to Decimal without passing through a double. As a double, 2.675 lies slightly
// below the half, and the rounding rows would then test the wrong number.
QVariant dec(const char* s) { return QVariant::fromValue(Decimal::parse(QString::fromLatin1(s))); }

} // namespace

TEST(AddNode, FormatsAndAlertsByKind)
{
    struct Caso {
        const char* nome;
        T tipo;
        // The occurrence decides what happens to an empty or zero value: 0 leaves the element out,
        // 1 writes it anyway, and the row with -1 writes nothing even though it has a value.
        int min, max, ocorrencia;
        QVariant valor;
        QChar separador;
        bool suprimir;
        const char* esperado;
        // An alert doesn't hold back the element: "123.45" against a maximum of 4 is reported and
        // still written whole.
        const char* alerta;  // message part of the alert line, "" for none, "*" checked elsewhere
    };
    // One character over the maximum of 60 used in its row, so the limit is tested right at its
    // edge.
    const QString longo(61, QLatin1Char('x'));
    const std::vector<Caso> casos{
        {"int zero optional", T::tcInt, 1, 6, 0, 0, '.', false, "(none)", ""},
        {"int zero mandatory", T::tcInt, 1, 6, 1, 0, '.', false, "<t>0</t>", ""},
        {"int min fill", T::tcInt, 8, 8, 1, 42, '.', false, "<t>00000042</t>", ""},
        {"int from text", T::tcInt, 1, 9, 1, QStringLiteral("abc"), '.', false, "<t>0</t>", ""},
        {"de2 zero mandatory", T::tcDe2, 1, 15, 1, dec("0"), '.', false, "<t>0.00</t>", ""},
        {"de2 zero optional", T::tcDe2, 1, 15, 0, dec("0"), '.', false, "(none)", ""},
        {"de2 comma", T::tcDe2, 1, 15, 1, dec("4567.5"), ',', false, "<t>4567,50</t>", ""},
        {"de2 halves away from zero", T::tcDe2, 1, 15, 1, dec("2.675"), '.', false, "<t>2.68</t>", ""},
        {"de2 negative half", T::tcDe2, 1, 15, 1, dec("-2.675"), '.', false, "<t>-2.68</t>", ""},
        {"de4 from int", T::tcDe4, 1, 15, 1, 3, '.', false, "<t>3.0000</t>", ""},
        {"de10", T::tcDe10, 1, 30, 1, dec("1.23456789012"), '.', false, "<t>1.2345678901</t>", ""},
        {"de2 suppress whole", T::tcDe2, 1, 15, 1, dec("7"), '.', true, "<t>7</t>", ""},
        {"de2 suppress keeps fraction", T::tcDe2, 1, 15, 1, dec("7.5"), '.', true, "<t>7.50</t>", ""},
        {"de2 too long", T::tcDe2, 1, 4, 1, dec("123.45"), '.', false, "<t>123.45</t>",
         "Tamanho maior que o máximo permitido [123.45]"},
        {"str empty mandatory", T::tcStr, 2, 60, 1, QString(), '.', false, "<t></t>", "Nenhum valor informado"},
        {"str too long", T::tcStr, 2, 60, 1, longo, '.', false, "(long)", "*"},
        {"str one char under min", T::tcStr, 2, 60, 1, QStringLiteral("A"), '.', false, "<t>A</t>", ""},
        {"str short", T::tcStr, 5, 60, 1, QStringLiteral("AB"), '.', false, "<t>AB</t>",
         "Tamanho menor que o mínimo permitido [AB]"},
        {"str trims", T::tcStr, 1, 60, 1, QStringLiteral("  a  b  "), '.', false, "<t>a b</t>", ""},
        {"str accents and escapes", T::tcStr, 1, 60, 1, QStringLiteral("Pão & Cia <x>"), '.', false,
         "<t>Pao &amp; Cia &lt;x&gt;</t>", ""},
        {"numstr fill", T::tcNumStr, 3, 9, 1, QStringLiteral("7"), '.', false, "<t>007</t>", ""},
        {"esp not digits", T::tcEsp, 1, 9, 1, QStringLiteral("12a"), '.', false, "<t>12a</t>", "Conteúdo inválido"},
        {"max 0 is a maximum", T::tcStr, 0, 0, 0, QStringLiteral("x"), '.', false, "<t>x</t>",
         "Tamanho maior que o máximo permitido [x]"},
        {"date", T::tcDat, 10, 10, 1, QDate(2024, 5, 31), '.', false, "<t>2024-05-31</t>", ""},
        {"date-time", T::tcDatHor, 19, 19, 1, QDateTime(QDate(2024, 5, 3), QTime(7, 8, 9)), '.', false,
         "<t>2024-05-03T07:08:09</t>", ""},
        {"zero date optional", T::tcDat, 10, 10, 0, QDateTime(), '.', false, "(none)", ""},
        {"vcto", T::tcDatVcto, 10, 10, 1, QDate(2024, 1, 2), '.', false, "<t>02/01/2024</t>", ""},
        {"time", T::tcHor, 8, 8, 1, QTime(9, 5, 0), '.', false, "<t>09:05:00</t>", ""},
        {"bool", T::tcBool, 4, 5, 1, false, '.', false, "<t>false</t>", ""},
        {"negative occurrence", T::tcStr, 1, 9, -1, QStringLiteral("x"), '.', false, "(none)", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Alerts pile up in the writer, so a new one for each row lets the checks below count from
        // zero.
        Writer w;
        w.Opcoes().DecimalChar = c.separador;
        w.Opcoes().SuprimirDecimais = c.suprimir;
        // The columns are plain int to keep the table readable, and are narrowed here to the type
        // that AddNode takes.
        const XmlNode n = w.AddNode(c.tipo, "X01", "t", qint16(c.min), qint16(c.max), qint16(c.ocorrencia), c.valor,
                                    "Campo");
        // The row can't hold text built at run time in its const char* column, so a marker stands
        // in for it and the element is put together here.
        if (QLatin1String(c.esperado) == QLatin1String("(long)"))
            EXPECT_EQ(xml(n), QStringLiteral("<t>") + longo + QStringLiteral("</t>"));
        else
            EXPECT_EQ(xml(n), QString::fromUtf8(c.esperado));
        if (*c.alerta == '*') {
            // Here only the number of alerts is checked; the quoted text of such an alert has its
            // own test below.
            EXPECT_EQ(w.ListaDeAlertas().size(), 1);
        } else if (*c.alerta == 0) {
            EXPECT_TRUE(w.ListaDeAlertas().isEmpty()) << w.ListaDeAlertas().join('|').toStdString();
        } else {
            // ASSERT and not EXPECT, because first() on an empty list is not allowed.
            ASSERT_EQ(w.ListaDeAlertas().size(), 1);
            // The alert keeps the literal %TAGNIVEL% placeholder, so a plain AddNode call does not
            // fill in the level. The closing full stop is part of the line and not of the message
            // in the table.
            EXPECT_EQ(w.ListaDeAlertas().first(),
                      QStringLiteral("TAG:%TAGNIVEL% ID:X01/t(Campo) - ") + QString::fromUtf8(c.alerta) +
                          QLatin1Char('.'))
                << w.ListaDeAlertas().first().toStdString();
        }
    }
}

TEST(AddNode, TooLongTextAlertQuotesTheValue)
{
    Writer w;
    const QString texto(61, QLatin1Char('y'));
    (void)w.AddNode(T::tcStr, "C03", "xNome", 2, 60, 1, texto);
    ASSERT_EQ(w.ListaDeAlertas().size(), 1);
    // The whole value of 61 characters is quoted, not a shortened form.
    EXPECT_TRUE(w.ListaDeAlertas().first().endsWith(
        QStringLiteral("Tamanho maior que o máximo permitido [") + texto + QStringLiteral("].")));
}

TEST(AddNode, OnlyValidateRecordsAlertsAndCreatesNothing)
{
    Writer w;
    // In this mode the rules still run and record their alerts, but the returned node is null, so
    // callers must not build on it.
    w.Opcoes().SomenteValidar = true;
    EXPECT_TRUE(w.AddNode(T::tcStr, "C03", "xNome", 2, 60, 1, QString()).isNull());
    EXPECT_EQ(w.ListaDeAlertas().size(), 1);
}

TEST(AddNode, AttributeAndPrefix)
{
    Writer w;
    w.setPrefixoPadrao("nfe");
    // The attribute is passed as one text, "name = value". The blanks around the equals sign go
    // and quotes are added. The default prefix is put on the element but not on the attribute.
    const XmlNode n = w.AddNode(T::tcStr, "X", "obsCont", 1, 60, 1, QStringLiteral("v"), "", true, "xCampo = abc");
    EXPECT_EQ(xml(n), QStringLiteral("<nfe:obsCont xCampo=\"abc\">v</nfe:obsCont>"));
}

TEST(AddNodeCNPJCPF, PaddingAndAlerts)
{
    {
        Writer w;
        // Thirteen digits are filled up with a leading zero to the 14 of a CNPJ.
        const XmlNode n = w.AddNodeCNPJCPF("C02", "C02a", "1222333000181", true, true);
        EXPECT_EQ(xml(n), QStringLiteral("<CNPJ>01222333000181</CNPJ>"));
    }
    {
        Writer w;
        // With the last argument false, these 12 digits are written as they came and without
        // padding. The wrong length is reported twice, once for the CNPJ and once for the pair of
        // fields under their joint ID.
        const XmlNode n = w.AddNodeCNPJCPF("C02", "C02a", "122233300018", true, false);
        EXPECT_EQ(xml(n), QStringLiteral("<CNPJ>122233300018</CNPJ>"));
        ASSERT_EQ(w.ListaDeAlertas().size(), 2);
        EXPECT_TRUE(w.ListaDeAlertas()[0].contains(QStringLiteral("ID:C02/CNPJ(CNPJ) - Conteúdo inválido")));
        EXPECT_TRUE(w.ListaDeAlertas()[1].contains(QStringLiteral("ID:C02-C02a/CNPJ-CPF(CNPJ/CPF) - Conteúdo inválido")));
    }
    {
        Writer w;
        // Eleven digits are taken as a CPF, and the mask doesn't count towards the length or reach
        // the XML.
        const XmlNode n = w.AddNodeCNPJCPF("C02", "C02a", "111.444.777-35", true, true);
        EXPECT_EQ(xml(n), QStringLiteral("<CPF>11144477735</CPF>"));
        EXPECT_TRUE(w.ListaDeAlertas().isEmpty());
    }
    {
        Writer w;
        EXPECT_EQ(xml(w.AddNodeCNPJ("C02", "11.222.333/0001-81", 1058, true)), QStringLiteral("<CNPJ>11222333000181</CNPJ>"));
        EXPECT_TRUE(w.ListaDeAlertas().isEmpty());
        // The same short number would be malformed as a CNPJ, but with this code it is left out:
        // the element is written empty and no alert is added. The list must still be empty after
        // both calls on this writer.
        EXPECT_EQ(xml(w.AddNodeCNPJ("C02", "123", 2496, true)), QStringLiteral("<CNPJ></CNPJ>"));
        EXPECT_TRUE(w.ListaDeAlertas().isEmpty());
    }
}

TEST(Signature, TextFormAndElementForm)
{
    TSignature s;
    s.URI = "#NFe1";
    s.DigestValue = "DV=";
    s.SignatureValue = "SV=";
    s.X509Certificate = "CERT";
    // The four values are filled first so that one which Clear failed to empty would show up in
    // the text below. That comparison is exact, down to the blank before "/>", which DigestMethod
    // doesn't have and the other empty elements do.
    s.Clear();
    EXPECT_EQ(s.GerarXML(),
              QStringLiteral(
                  "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo><CanonicalizationMethod "
                  "Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" /><SignatureMethod "
                  "Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\" /><Reference URI=\"\"><Transforms>"
                  "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\" /><Transform "
                  "Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" /></Transforms><DigestMethod "
                  "Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/><DigestValue></DigestValue></Reference>"
                  "</SignedInfo><SignatureValue></SignatureValue><KeyInfo><X509Data><X509Certificate>"
                  "</X509Certificate></X509Data></KeyInfo></Signature>"));

    // The element written by the writer reads back into the same values.
    s.URI = "#NFe1";
    s.DigestValue = "DV=";
    s.SignatureValue = "SV=";
    s.X509Certificate = "CERT";
    Writer w;
    w.Document().setRoot(w.GerarSignature(s));
    // Goes through the serialised bytes instead of handing over the node in memory, so escaping,
    // the namespace and the element order are tested too.
    const auto doc = XmlDocument::parse(w.Document().toXml());
    TSignature lida;
    LerAssinaturaNo(doc.root(), lida);
    EXPECT_EQ(lida.URI, s.URI);
    EXPECT_EQ(lida.DigestValue, s.DigestValue);
    EXPECT_EQ(lida.SignatureValue, s.SignatureValue);
    EXPECT_EQ(lida.X509Certificate, s.X509Certificate);
}

TEST(XmlTexto, TextRoutines)
{
    const QString t = QStringLiteral("a<b>&\"c'");
    // Only the angle brackets are escaped; the ampersand and the quotes stay as they are. The way
    // back below therefore holds for this text, but a text that already contains "&lt;" would come
    // back as "<".
    EXPECT_EQ(EscaparMaiorMenor(t), QStringLiteral("a&lt;b&gt;&\"c'"));
    EXPECT_EQ(DesescaparEntidadesXml(EscaparMaiorMenor(t)), t);
    // The prefix is removed from element names only. The same "ns2:" in an attribute value or in
    // the text is content and stays.
    EXPECT_EQ(RemoverPrefixosNamespacePadrao(QStringLiteral("<ns2:Nfse a=\"ns2:x\">ns2:y</ns2:Nfse>")),
              QStringLiteral("<Nfse a=\"ns2:x\">ns2:y</Nfse>"));
    // Blanks at the edges of a text are removed as well, not just those between tags, so "  x  "
    // becomes "x".
    EXPECT_EQ(RemoverEspacosEntreTags(QStringLiteral("<a>   <b>  x  </b>\r\n   </a>")),
              QStringLiteral("<a><b>x</b></a>"));
    // Line breaks, tabs and the carriage-return entity vanish, while <br> turns into a semicolon.
    EXPECT_EQ(RemoverQuebrasLinhaXml(QStringLiteral("a\r\n\tb&#13;c<br>d")), QStringLiteral("abc;d"));
    EXPECT_EQ(RemoverCDATA(EnvolverCDATA("x")), "x");
    // The last argument replaces the line break. The accents go, the ends are trimmed and the
    // double blank shrinks to one.
    EXPECT_EQ(NormalizarConteudoXml(QStringLiteral(" Ação\r\nlinha  dois "), true, true, true, ";"),
              QStringLiteral("Acao;linha dois"));
    EXPECT_EQ(NormalizarTextoBooleano("TRUE"), "True");
    // Only the word itself counts as true; the digit 1 is read as false, both here and when a node
    // is read as tcBool.
    EXPECT_EQ(NormalizarTextoBooleano("1"), "False");
}

TEST(XmlTexto, TypedContent)
{
    const auto doc = XmlDocument::parse(QByteArray(
        "<r><a>4x5</a><b>-7</b><c>1,5</c><d>9.876,54</d><e>2024-05-31T10:20:30-03:00</e><f>TRUE</f><g>1</g>"
        "<h>31/05/2024</h><i>10:20:xx</i><j>0000-00-00</j><k></k><l>2024/05/31 10:20+09:00</l><m>10000-01-01</m><CNPJ> </CNPJ><CPF>11144477735</CPF></r>"));
    const XmlNode r = doc.root();
    // Looks up a child of the root by tag and converts its content to the requested kind.
    const auto v = [&](const char* tag, T tipo) { return ObterConteudoNo(r.child(QLatin1String(tag)), tipo); };
    // Characters that are not digits are skipped and don't end the number, so "4x5" reads as 45. A
    // leading minus is kept.
    EXPECT_EQ(v("a", T::tcInt).toInt(), 45);
    EXPECT_EQ(v("b", T::tcInt).toInt(), -7);
    EXPECT_EQ(v("b", T::tcInt64).toLongLong(), -7);
    EXPECT_EQ(v("c", T::tcDe2).value<Decimal>(), Decimal::parse(u"1.5"));
    // With a comma as the decimal mark, the dot is a thousands separator and is dropped.
    EXPECT_EQ(v("d", T::tcDe2).value<Decimal>(), Decimal::parse(u"9876.54"));
    // the clock time as written, with its own offset, so it is written back the same
    const QDateTime e = v("e", T::tcDat).toDateTime();
    EXPECT_EQ(e.date(), QDate(2024, 5, 31));
    EXPECT_EQ(e.time(), QTime(10, 20, 30));
    EXPECT_EQ(e.offsetFromUtc(), -3 * 3600);
    EXPECT_EQ(FusoProprio(e), std::optional<int>(-3 * 3600));
    EXPECT_EQ(v("h", T::tcDatVcto).toDateTime(), DataHora(QDate(2024, 5, 31)));
    // A part of the time that can't be read counts as zero instead of spoiling the hours and
    // minutes.
    EXPECT_EQ(v("i", T::tcHor).toTime(), QTime(10, 20, 0));
    EXPECT_TRUE(v("j", T::tcDat).toDateTime().isNull());
    EXPECT_TRUE(v("k", T::tcDatHor).toDateTime().isNull());
    // slashes and a blank as separators, the offset kept; "0000" inside a longer year is no empty date
    const QDateTime l = v("l", T::tcDatHor).toDateTime();
    EXPECT_EQ(l.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")), QStringLiteral("2024-05-31T10:20:00"));
    EXPECT_EQ(l.offsetFromUtc(), 9 * 3600);
    // a value without offset stays a naive clock time
    EXPECT_FALSE(FusoProprio(v("h", T::tcDatVcto).toDateTime()));
    EXPECT_EQ(v("m", T::tcDat).toDateTime(), DataHora(QDate(10000, 1, 1)));
    EXPECT_EQ(v("k", T::tcDe2).value<Decimal>(), Decimal());
    EXPECT_TRUE(v("f", T::tcBool).toBool());
    EXPECT_FALSE(v("g", T::tcBool).toBool());
    // An absent element reads as empty text, so callers can ask for optional tags without testing
    // for them first.
    EXPECT_EQ(v("missing", T::tcStr).toString(), QString());
    // The CNPJ element is present but blank, so the CPF is returned; the mere presence of a tag
    // doesn't decide.
    EXPECT_EQ(ObterCNPJCPFNo(r), QStringLiteral("11144477735"));
    // This kind can't be read from a node and throws, where the other kinds above fall back to an
    // empty or zero value.
    EXPECT_THROW((void)ObterConteudoNo(r.child("a"), T::tcDatBol), EConvertError);
}

TEST(TZUDaXmlReader, LoadsFilesAndRefusesEntities)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("nfe.xml");
    {
        // The inner block closes the file, so its content is written out before the reader opens
        // it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // UTF-8 without a byte-order mark, as the tax authorities deliver it.
        f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>S\xC3\xA3o Paulo</a>\n");
    }
    Reader r;
    ASSERT_TRUE(r.CarregarArquivo(path));
    // The line feeds of the file become CR LF in the loaded text, so Arquivo can be longer than
    // the bytes on disk.
    EXPECT_EQ(r.Arquivo, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<a>São Paulo</a>\r\n"));
    ASSERT_TRUE(r.LerXml());
    EXPECT_EQ(r.Document().root().text(), QStringLiteral("São Paulo"));

    QByteArray xxe("<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY x SYSTEM \"file:///etc/hostname\">]><a>&x;</a>");
    QBuffer buf(&xxe);
    ASSERT_TRUE(buf.open(QIODevice::ReadOnly));
    Reader r2;
    // Loading only decodes the text and succeeds even with an entity declaration in it. The
    // refusal comes from the parse in LerXml, so a successful load says nothing about the content.
    ASSERT_TRUE(r2.CarregarArquivo(buf));
    EXPECT_THROW(r2.LerXml(), EZUDaException);
}

// A supplier's invoice declared UTF-8 with one stray byte used to be read whole in the code page,
// every accented name garbled and no word said.
TEST(DecodificarXml, HonoursTheDeclaredEncoding)
{
    const QString nome = QStringLiteral("AÇÚCAR E CAFÉ");
    struct Row {
        const char* name;
        QByteArray bytes;
        QString text; // empty: refused
        // Has to be set for refused rows: an empty search text is contained in any message, and
        // the check would then pass whatever the error said.
        const char* words = nullptr;
    };
    // Positions count bytes from 1: the declaration takes 38 bytes and <a> three more, so the
    // first content byte is number 42. A byte-order mark outranks the declared encoding and is
    // dropped. With nothing declared, bytes that are not valid UTF-8 are read in the code page.
    // The literals are split before "CAR" because C and A would otherwise be taken into the hex
    // escape.
    const Row rows[] = {
        {"UTF-8 declared", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>A\xC3\x87\xC3\x9A" "CAR E CAF\xC3\x89</a>",
         QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>") + nome + QStringLiteral("</a>")},
        {"UTF-8 declared, one stray byte", "<?xml version=\"1.0\" encoding=\"utf-8\"?><a>A\xC3\x87\xC3\x9A" "CAR\x96 CAF\xC3\x89</a>",
         {}, "posição 50"},
        {"UTF-8 declared, cut sequence", "<?xml version='1.0' encoding='UTF-8'?><a>\xC3</a>", {}, "posição 42"},
        {"UTF-8 declared, overlong form", "<?xml version='1.0' encoding='UTF-8'?><a>\xC0\xAF</a>", {}, "posição 42"},
        {"ISO-8859-1 declared", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>A\xC7\xDA" "CAR E CAF\xC9</a>",
         QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>") + nome + QStringLiteral("</a>")},
        {"windows-1252 declared", "<?xml version=\"1.0\" encoding=\"windows-1252\"?><a>\x93x\x94</a>",
         QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1252\"?><a>\u201Cx\u201D</a>")},
        {"unknown encoding", "<?xml version=\"1.0\" encoding=\"x-nada\"?><a/>", {}, "x-nada"},
        {"nothing declared, UTF-8", "<a>S\xC3\xA3o</a>", QStringLiteral("<a>São</a>")},
        {"nothing declared, code page", "<a>S\xE3o</a>", QStringLiteral("<a>São</a>")},
        {"byte-order mark", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xC3\xA3</a>",
         QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>ã</a>")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // An empty expected text marks a refused row, so a document that decodes to nothing can't
        // be listed here as a success.
        if (!row.text.isEmpty()) {
            EXPECT_EQ(DecodificarXml(row.bytes), row.text);
            continue;
        }
        try {
            (void)DecodificarXml(row.bytes);
            ADD_FAILURE() << "decoded";
        } catch (const EZUDaException& e) {
            // The message has to name the byte position or the unknown encoding, so that the
            // sender's file can be corrected.
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(row.words))) << e.message().toStdString();
        }
    }
}

// The size limit holds before anything is decoded, for files and streams alike.
TEST(TZUDaXmlReader, RefusesAFileOverTheLimitBeforeReadingIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("grande.xml");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<a>");
        ASSERT_TRUE(f.resize(kTamanhoMaximoXml + 1)); // sparse: no memory, no disk
    }
    Reader r;
    EXPECT_THROW(r.CarregarArquivo(path), EZUDaException);

    // One byte over the limit and made of blanks only. CarregarArquivo doesn't parse, so the
    // exception can't come from malformed XML.
    QByteArray big(kTamanhoMaximoXml + 1, ' ');
    QBuffer buf(&big);
    ASSERT_TRUE(buf.open(QIODevice::ReadOnly));
    // The same reader is used after the first refusal, so a failed load must leave it able to take
    // the next call.
    EXPECT_THROW(r.CarregarArquivo(buf), EZUDaException);
}
