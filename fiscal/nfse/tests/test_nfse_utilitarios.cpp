// The helpers of the layouts: service descriptions from the outside file, the long key, element extraction.
#include "fiscal/nfse/ZUDaNFSeXConversao.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

using namespace kiv::fiscal::nfse;

namespace {

// The googletest runner builds a new fixture object for each test, so a test starts with an empty
// folder of its own. QTemporaryDir removes the folder with the file in it when the test ends.
class DescricaoServicoExterna : public ::testing::Test {
protected:
    // Opening with WriteOnly truncates, so a second call in one test replaces the earlier content.
    // QFile closes when it leaves scope, which puts the bytes on disk before the lookup reads
    // them.
    void escrever(const QByteArray& conteudo)
    {
        QFile f(m_pasta.filePath(QStringLiteral("TabServicos.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }
    QString descricao(const QString& codigo) { return ObterDescricaoServicoExterna(codigo, m_pasta.path()); }

    QTemporaryDir m_pasta;
};

// The first lookup runs before the file exists; the last two run with it in place, so there the
// empty result comes from the code asked for.
TEST_F(DescricaoServicoExterna, NoFileOrNoCodeGivesNothing)
{
    EXPECT_EQ(descricao("0101"), "");
    escrever("0101 Analise de sistemas\r\n");
    EXPECT_EQ(descricao(""), "");
    EXPECT_EQ(descricao("0202"), "");
}

TEST_F(DescricaoServicoExterna, FirstLineHoldingTheCodeWins)
{
    escrever("105 Servico cento e cinco\r\n05 Servico cinco\r\n");
    // "05" occurs inside "105" on the earlier line, and only that occurrence is taken out.
    EXPECT_EQ(descricao("05"), "1 Servico cento e cinco");
    EXPECT_EQ(descricao("105"), "Servico cento e cinco");
}

TEST_F(DescricaoServicoExterna, InnerBlanksStayAndOuterOnesGo)
{
    escrever("Limpeza 0701 predial\n");
    // Taking out "0701" leaves the blank before it and the blank after it, hence two in a row.
    EXPECT_EQ(descricao("0701"), "Limpeza  predial");
}

TEST_F(DescricaoServicoExterna, ALineWithTheCodeAloneIsPassedOver)
{
    // A lone "\r" ends a line here as "\n" does. The first two lines are blank once the code is
    // out, so the search goes on to the third.
    escrever("  1401 \r1401\t\n1401 Conserto de maquinas\n");
    EXPECT_EQ(descricao("1401"), "Conserto de maquinas");
}

TEST_F(DescricaoServicoExterna, LetterCaseCounts)
{
    escrever("ab Primeira\nAB Segunda\n");
    EXPECT_EQ(descricao("AB"), "Segunda");
}

TEST_F(DescricaoServicoExterna, EncodingsOfTheFile)
{
    // The literal is split because the digits after \xBF would otherwise be read as part of the
    // hex escape.
    escrever("\xEF\xBB\xBF" "0101 Análise\n"); // UTF-8 with its mark
    EXPECT_EQ(descricao("0101"), QString::fromUtf8("Análise"));
    escrever("0101 An\xE1lise\r\n"); // the workstation's code page
    EXPECT_EQ(descricao("0101"), QString::fromUtf8("Análise"));
    QByteArray utf16("\xFF\xFE", 2);
    const QString linha = QString::fromUtf8("0101 Análise\r\n");
    // The utf16() call gives code units in host order, which agrees with the FF FE mark on a
    // little-endian machine. The length is in bytes, two for each unit.
    utf16.append(reinterpret_cast<const char*>(linha.utf16()), linha.size() * 2);
    escrever(utf16);
    EXPECT_EQ(descricao("0101"), QString::fromUtf8("Análise"));
}

TEST(GerarChaveNFSe, PartsAndWidths)
{
    const QDateTime emissao(QDate(2025, 3, 5), QTime(14, 30));
    const QString chave = GerarChaveNFSe(35, "12345678000195", 56, emissao, 123);
    // State, year and month, issuer, model and number: 2 + 4 + 14 + 2 + 15 = 37. An 11-digit
    // issuer gives 34, so the total follows the issuer's length.
    EXPECT_EQ(chave, "35" "2503" "12345678000195" "56" "000000000000123");
    EXPECT_EQ(chave.size(), 37);
    EXPECT_EQ(chave.mid(2, 4), "2503");

    const QString cpf = GerarChaveNFSe(5, "12345678909", 56, emissao, 1234567890123456);
    EXPECT_EQ(cpf.size(), 34);
    EXPECT_TRUE(cpf.startsWith("052503"));
    EXPECT_TRUE(cpf.endsWith("56123456789012345")) << "16 digits keep their first 15";

    // The issuer's text goes in as given: neither padded nor filtered.
    EXPECT_EQ(GerarChaveNFSe(41, "12.345", 1, emissao, 0), "41" "2503" "12.345" "01" "000000000000000");
    EXPECT_EQ(GerarChaveNFSe(123, "", 56, emissao, 1).left(2), "12");
    // An invalid date still fills its four places, so the parts after it do not shift.
    EXPECT_EQ(GerarChaveNFSe(35, "1", 56, QDateTime(), 1).mid(2, 4), "9912");
}

TEST(ExtrairTagXml, ContentAndWholeElement)
{
    const QString xml = QStringLiteral("<a><b>1</b></a>");
    EXPECT_EQ(ExtrairTagXml(xml, "b", false, false), "1");
    EXPECT_EQ(ExtrairTagXml(xml, "b", true, false), "<b>1</b>");
    EXPECT_EQ(ExtrairTagXml(xml, "c", false, false), "");
    EXPECT_EQ(ExtrairTagXml(xml, "c", true, false), "");
    EXPECT_EQ(ExtrairTagXml(xml, "B", false, false), "") << "letter case counts";
    EXPECT_EQ(ExtrairTagXml("<b></b>", "b", false, false), "");
}

TEST(ExtrairTagXml, ThroughTheNamespacePrefix)
{
    const QString xml = QStringLiteral("<ns2:Resposta><ns2:b>1</ns2:b></ns2:Resposta>");
    EXPECT_EQ(ExtrairTagXml(xml, "b", false, true), "1");
    EXPECT_EQ(ExtrairTagXml(xml, "b", true, true), "<ns2:b>1</ns2:b>");
    EXPECT_EQ(ExtrairTagXml(xml, "b", false, false), "");
    // The prefixed extraction ignores letter case but wants the name to end at a blank or ">".
    EXPECT_EQ(ExtrairTagXml("<NS2:B attr=\"x\">7</ns2:b>", "B", false, true), "7");
    // With the prefix route "b" does not match "bc", unlike the plain route tested below.
    EXPECT_EQ(ExtrairTagXml("<ns2:bc>7</ns2:bc>", "b", false, true), "");
    EXPECT_EQ(ExtrairTagXml(":b", "b", false, true), "") << "a colon at the start is no prefix";
}

TEST(ExtrairTagXml, ALongerNameWithTheSameStartMatches)
{
    // The layouts were written against this: the opening found is NumeroLote's.
    const QString xml = QStringLiteral("<NumeroLote>5</NumeroLote><Numero>7</Numero>");
    // The content starts after the ">" of NumeroLote and runs to the first "</Numero>", which
    // "</NumeroLote>" is not.
    EXPECT_EQ(ExtrairTagXml(xml, "Numero", false, false), "5</NumeroLote><Numero>7");
    EXPECT_EQ(ExtrairTagXml(xml, "NumeroLote", false, false), "5");
}

} // namespace
