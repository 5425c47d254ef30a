// Country codes of the central bank against ISO 3166-1, and currency codes against ISO 4217.
#include "fiscal/nfse/ZUDaNFSeXConversao.h"

#include <gtest/gtest.h>

using namespace kiv::fiscal::nfse;

namespace {

TEST(NFSePaises, TellingRows)
{
    // Rows that are easy to get wrong: territories that carry the code of the country they belong
    // to (the Canaries give ES, Madeira gives PT), two rows for one country (6781 and 6955 both
    // give KN), and names whose punctuation has to match exactly, such as a comma with no space
    // after it.
    const struct {
        int codigo;
        const char* nome;
        const char* sigla;
    } linhas[] = {
        {1058, "BRASIL", "BR"},
        {2496, "ESTADOS UNIDOS", "US"},
        {175, "ALBANIA, REPUBLICA DA", "AL"},
        {477, "ANTILHAS HOLANDESAS", "NL"},
        {1511, "CANARIAS, ILHAS", "ES"},
        {3964, "JOHNSTON, ILHAS", "US"},
        {4235, "LEBUAN,ILHAS", "MY"},
        {4525, "MADEIRA, ILHA DA", "PT"},
        {4901, "MIDWAY, ILHAS", "US"},
        {8737, "WAKE, ILHA", "US"},
        {8958, "ZONA DO CANAL DO PANAMA", "PA"},
        {6781, "SAINT KITTS E NEVIS", "KN"},
        {6955, "SAO CRISTOVAO E NEVES,ILHAS", "KN"},
        {1988, "COVEITE", "KW"},
        {1619, "FORMOSA (TAIWAN)", "TW"},
        {4499, "MACEDONIA, ANT.REP.IUGOSLAVA", "MK"},
        {7544, "ESWATINI", "SZ"},
        {6980, "SAO MARTINHO, ILHA DE (PARTE FRANCESA)", "MF"},
        {6998, "SAO MARTINHO, ILHA DE (PARTE HOLANDESA)", "SX"},
        {1651, "COCOS(KEELING),ILHAS", "CC"},
        {4200, "LAOS, REP.POP.DEMOCR.DO", "LA"},
    };
    for (const auto& l : linhas) {
        SCOPED_TRACE(l.codigo);
        EXPECT_EQ(CodPaisToNomePais(l.codigo), QString::fromLatin1(l.nome));
        EXPECT_EQ(CodPaisToSiglaISO(l.codigo), QString::fromLatin1(l.sigla));
    }
    EXPECT_EQ(CodPaisToSiglaISO(0), "");
    EXPECT_EQ(CodPaisToNomePais(0), "");
}

TEST(NFSePaises, IsoTableHoldsEachCodeOnce)
{
    // The lookup is exact: lower case, a trailing space or an empty text gives 0, the value for
    // "not found".
    EXPECT_EQ(SiglaISOToCodPais("BR"), 1058);
    EXPECT_EQ(SiglaISOToCodPais("br"), 0);
    EXPECT_EQ(SiglaISOToCodPais("BR "), 0);
    EXPECT_EQ(SiglaISOToCodPais(""), 0);
    // Codes shared by several rows lead back to one of them. NL belongs to 477 and 5738 and
    // returns 5738; KN belongs to 6781 and 6955 and returns 6955.
    EXPECT_EQ(SiglaISOToCodPais("NL"), 5738);
    EXPECT_EQ(SiglaISOToCodPais("KN"), 6955);
    EXPECT_EQ(SiglaISOToCodPais("US"), 2496);
    EXPECT_EQ(SiglaISOToCodPais("ES"), 2453);
    EXPECT_EQ(SiglaISOToCodPais("MY"), 4553);
    EXPECT_EQ(SiglaISOToCodPais("PA"), 5800);
    EXPECT_EQ(SiglaISOToCodPais("PT"), 6076);
    EXPECT_EQ(SiglaISOToCodPais("MF"), 6980);

    EXPECT_EQ(CodPaisToSiglaISO(477), "NL");
    EXPECT_EQ(CodPaisToCodISONum(477), 0) << "the second row of a country is not in the ISO table";
    // The two tables do not cover the same codes: 200 has a number but no letters, 2003 has
    // letters but no number. A caller can't infer one from the other.
    EXPECT_EQ(CodPaisToCodISONum(200), 531);
    EXPECT_EQ(CodPaisToSiglaISO(200), "");
    EXPECT_EQ(CodPaisToSiglaISO(2003), "CW");
    EXPECT_EQ(CodPaisToCodISONum(2003), 0);
    EXPECT_EQ(CodPaisToCodISONum(6980), 663);
    EXPECT_EQ(CodPaisToCodISONum(6998), 534);

    // Numeric codes of the official ISO 3166-1 list.
    const std::pair<int, int> numericos[] = {
        {1058, 76}, {2496, 840}, {5738, 528}, {132, 4}, {230, 276}, {6289, 826}, {2755, 250}, {639, 32},
        {3212, 831}, {3930, 832}, {4898, 175}, {420, 10}, {8753, 876}, {1600, 156}, {3999, 392},
    };
    // Each pair is checked in both directions, so a number assigned to two rows would fail on the
    // way back.
    for (const auto& [codigo, numerico] : numericos) {
        SCOPED_TRACE(codigo);
        EXPECT_EQ(CodPaisToCodISONum(codigo), numerico);
        EXPECT_EQ(CodISONumToCodPais(numerico), codigo);
    }
    EXPECT_EQ(CodISONumToCodPais(0), 0);
    EXPECT_EQ(CodISONumToCodPais(999), 0);
}

// Both tables carry the same alpha-2 code for every code they share.
TEST(NFSePaises, SharedCodesAgree)
{
    int comuns = 0;
    // Walks every code of up to four digits and skips those missing from either table, such as
    // 477, 200 and 2003.
    for (int codigo = 1; codigo < 10000; ++codigo) {
        const QString sigla = CodPaisToSiglaISO(codigo);
        if (sigla.isEmpty() || CodPaisToCodISONum(codigo) == 0)
            continue;
        ++comuns;
        EXPECT_EQ(SiglaISOToCodPais(sigla), codigo) << sigla.toStdString();
    }
    // 235 shared codes. Without this count the loop would also pass if it skipped everything.
    EXPECT_EQ(comuns, 248 - 13);
}

TEST(NFSeMoedas, IsoNumbers)
{
    EXPECT_EQ(CodMoedaToCodISONum(790), 986);
    EXPECT_EQ(CodMoedaToCodISONum(715), 152);
    EXPECT_EQ(CodMoedaToCodISONum(721), 970);
    EXPECT_EQ(CodMoedaToCodISONum(220), 0) << "the US dollar has no row";
    EXPECT_EQ(CodMoedaToCodISONum(978), 0) << "nor the euro";
    EXPECT_EQ(CodMoedaToCodISONum(831), 974);
    // Two currency codes may share one ISO number, so this conversion can't be inverted without
    // choosing between them.
    EXPECT_EQ(CodMoedaToCodISONum(670), 478);
    EXPECT_EQ(CodMoedaToCodISONum(671), 478);
    EXPECT_EQ(CodMoedaToCodISONum(218), 932);
    EXPECT_EQ(CodMoedaToCodISONum(0), 0);
}

} // namespace
