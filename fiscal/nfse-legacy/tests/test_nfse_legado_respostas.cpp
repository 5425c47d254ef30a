// A reply made readable by local names without touching its contents; the service-list file; the key.
#include "fiscal/nfse-legacy/pnfsRespostas.h"
#include "fiscal/nfse-legacy/tests/XmlTeste.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kiv::fiscal::nfselegado;
using namespace kiv::fiscal::nfselegado::pnfsConversao;

namespace {

using teste::bemFormado;

TEST(NFSeLegadoRespostas, CleanUpsByCase)
{
    using P = TnfseProvedor;
    // One table serves four clean-up functions with different parameters; each row wraps its own
    // in a function from text to text.
    struct Caso {
        const char* nome;
        std::function<QString(const QString&)> limpa;
        const char* entrada;
        const char* saida;
    };
    // Binds the provider to give the one-argument function a row needs. The inner lambda copies p,
    // because it is called after the outer one has returned.
    const auto prefixos = [](P p) { return [p](const QString& x) { return RemovePrefixosXml(x, p); }; };
    // Most rows pair what must change with something similar that must not. In the first, ns2 goes
    // from the tags while the x prefix and both declarations stay. For CDATA both provider and
    // content count: NFSeBrasil unwraps a document, SigCorp leaves "a < b" alone because it is no
    // markup, and Betha keeps even "<a/>" wrapped.
    const Caso casos[] = {
        {"prefix off the tags, the declaration stays", prefixos(P::proNenhum),
         R"(<ns2:R xmlns:ns2="urn:x"><ns2:Numero>1</ns2:Numero><x:Y xmlns:x="urn:y"/></ns2:R>)",
         R"(<R xmlns:ns2="urn:x"><Numero>1</Numero><x:Y xmlns:x="urn:y"/></R>)"},
        {"Governa: names lose tc/ts, contents keep them", prefixos(P::proGoverna),
         "<tcRetorno><tsNome>Otcavio Batista</tsNome></tcRetorno>",
         "<Retorno><Nome>Otcavio Batista</Nome></Retorno>"},
        {"CDATA holding a document becomes elements; R$ stays", prefixos(P::proNFSeBrasil),
         "<r><![CDATA[<Nota><Valor>R$ 10,00</Valor></Nota>]]></r>", "<r><Nota><Valor>R$ 10,00</Valor></Nota></r>"},
        {"CDATA of plain text stays CDATA", prefixos(P::proSigCorp), "<r><![CDATA[a < b]]></r>",
         "<r><![CDATA[a < b]]></r>"},
        {"other providers keep CDATA", prefixos(P::proBetha), "<r><![CDATA[<a/>]]></r>", "<r><![CDATA[<a/>]]></r>"},
        {"EgoverneISS link mended, a good link alone", prefixos(P::proEgoverneISS),
         "<r><L>http//a.b/c</L><M>https://a.b</M></r>", "<r><L>https://a.b/c</L><M>https://a.b</M></r>"},
        {"known default namespaces off", [](const QString& x) { return RemoveNamespacesXml(x); },
         R"(<a xmlns="http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd"><b xmlns=""/><c xmlns="FISS-LEX"/><d xmlns="urn:other"/></a>)",
         R"(<a><b/><c/><d xmlns="urn:other"/></a>)"},
        {"xml:lang pt-BR off, other languages stay", [](const QString& x) { return RemoveXmlLang(x, P::proNenhum); },
         R"(<a xml:lang="pt-BR"><b xml:lang="en"/></a>)", R"(<a><b xml:lang="en"/></a>)"},
        {"blanks and CR at tag ends; line feeds stay", [](const QString& x) { return RemoveEspacosEntreTags(x); },
         "<a>  \r\n  <b> x  y </b>\r\n</a>", "<a>\n<b>x  y</b>\n</a>"},
    };
    for (const Caso& c : casos) {
        const QString saida = c.limpa(QString::fromUtf8(c.entrada));
        EXPECT_EQ(saida, QString::fromUtf8(c.saida)) << c.nome;
        // Checked apart from the comparison, so a row whose expected text was itself not
        // well-formed would fail too.
        EXPECT_TRUE(bemFormado(saida)) << c.nome;
    }
}

TEST(NFSeLegadoRespostas, BrokenReplyComesBackWithAMessage)
{
    // The same string is handed to a failing call and then to a good one. The good call must empty
    // it, or a caller who reuses the variable would see the old error.
    QString erro;
    const QString quebrado = "<a><b></a>";
    // A text that cannot be parsed comes back exactly as it came in, so the caller still has the
    // original reply to show or store.
    EXPECT_EQ(RemovePrefixosXml(quebrado, TnfseProvedor::proNenhum, &erro), quebrado);
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_EQ(RemoveEspacosEntreTags("<a/>", &erro), "<a/>");
    EXPECT_TRUE(erro.isEmpty());
    EXPECT_EQ(RemoveEspacosEntreTags(""), "");
    // A Cidade element gives "1" even behind a prefix. The next line gives "2": CidadeX only
    // begins with that name, and the escaped "&lt;Cidade&gt;" is text, not an element, so a plain
    // substring search would be wrong.
    EXPECT_EQ(LayoutRetornoPorTagCidade("<r><ns2:Cidade xmlns:ns2=\"u\">x</ns2:Cidade></r>"), "1");
    EXPECT_EQ(LayoutRetornoPorTagCidade("<r><CidadeX/>&lt;Cidade&gt;</r>"), "2");
}

TEST(NFSeLegadoRespostas, ServiceListFileMatchesTheWholeCode)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    // Asked before the file is created: a missing list gives an empty description, not an error.
    EXPECT_EQ(ItemListaServicoToDescricaoArquivo("1.01", pasta.path()), "") << "no file";
    QFile f(pasta.filePath("TabServicos.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Each line is a trap for the code 1.01: "11.01" contains it, the second line has the code but
    // no text, and only the third, with its padding trimmed, is the answer. The CR at the line
    // ends must not reach the description.
    f.write("11.01 Guarda e estacionamento\r\n1.01\r\n1.01   Analise de sistemas  \r\n");
    // Written as Latin-1, where "ç" and "ã" take one byte each. Reading the file as UTF-8 would
    // spoil them and fail the check for 14.01.
    f.write(QString::fromUtf8("14.01 Lubrificação\n").toLatin1());
    // Closing flushes the text to disk; the function opens the file by its path and might
    // otherwise find it incomplete.
    f.close();
    EXPECT_EQ(ItemListaServicoToDescricaoArquivo("1.01", pasta.path()), "Analise de sistemas")
        << "11.01 holds 1.01 but is another code; a line without text goes on";
    EXPECT_EQ(ItemListaServicoToDescricaoArquivo("14.01", pasta.path()), QString::fromUtf8("Lubrificação"));
    // An empty code must not match a line by accident, and an unknown code gives the same empty
    // text.
    EXPECT_EQ(ItemListaServicoToDescricaoArquivo("", pasta.path()), "");
    EXPECT_EQ(ItemListaServicoToDescricaoArquivo("99.99", pasta.path()), "");
}

TEST(NFSeLegadoRespostas, KeyHasFixedWidthsAndIsNeverCut)
{
    // A date as a day count from 30 December 1899, the zero of Delphi's TDateTime, with 0.5 for
    // noon. The key takes only the year and month from it, here "2403".
    const double marco2024 = QDate(1899, 12, 30).daysTo(QDate(2024, 3, 15)) + 0.5;
    const QString chave = MontaChaveNFSe(35, "12345678000195", 56, marco2024, 123);
    // The pieces are state, year and month, CNPJ, model and number: 2 + 4 + 14 + 2 + 15 = 37
    // characters, with 123 zero-filled to fifteen digits.
    EXPECT_EQ(chave, "35" "2403" "12345678000195" "56" "000000000000123");
    EXPECT_EQ(chave.size(), 37);
    // A one-digit state is zero-filled, 5 to "05", so the year and month keep their position.
    EXPECT_TRUE(MontaChaveNFSe(5, "1", 56, marco2024, 1).startsWith("052403"));
    // The largest number that fits, fifteen nines. The CNPJ is written as given, not padded, which
    // is why "1" adds one character and the total is 24.
    EXPECT_EQ(MontaChaveNFSe(35, "1", 56, marco2024, 999999999999999).size(), 2 + 4 + 1 + 2 + 15);
    // One step past each limit: a three-digit state, a three-digit model, a sixteen-digit number,
    // and a negative one. A cut value could give the key of another note, so the result must be
    // empty.
    for (const QString& k : {MontaChaveNFSe(350, "1", 56, marco2024, 1), MontaChaveNFSe(35, "1", 560, marco2024, 1),
                             MontaChaveNFSe(35, "1", 56, marco2024, 1000000000000000),
                             MontaChaveNFSe(35, "1", 56, marco2024, -1)})
        EXPECT_EQ(k, "") << "a value wider than its field is refused, not cut";
}

} // namespace
