// IBGE and SIAFI municipality codes, judged by the IBGE list and the SIAFI pair list as published.
#include "fiscal/nfse/ZUDaNFSeXConversao.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QMap>
#include <QProcessEnvironment>
#include <QStringList>

using namespace kiv::fiscal::nfse;

namespace {

// Compares the look-ups between IBGE and SIAFI municipality codes with two tab-separated lists
// from the source tree, then with fixed rows and odd inputs. The lists are found under
// KIV_SOURCE_DIR; the header and empty lines are dropped and the rest is split at tabs. A list
// that cannot be opened comes back empty, which the callers' size assertions turn into a failure.
// The plain look-ups answer some odd inputs with a value all the same, while the checked forms
// tested at the end refuse them with a message.
QList<QStringList> lerTsv(const QString& relativo)
{
    const QString base = QProcessEnvironment::systemEnvironment().value(QStringLiteral("KIV_SOURCE_DIR"));
    QFile f(base + u'/' + relativo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QList<QStringList> linhas;
    const QList<QByteArray> todas = f.readAll().split('\n');
    for (qsizetype i = 1; i < todas.size(); ++i) // the header line
        if (!todas[i].isEmpty())
            linhas.append(QString::fromUtf8(todas[i]).split(u'\t'));
    return linhas;
}

// The one pair the source gives twice (9557): the way back answers with Portelândia.
constexpr int kPorteirao = 5218052;

TEST(NFSeMunicipios, StateRangesAndCountsOfTheIbgeList)
{
    const auto ibge = lerTsv(QStringLiteral("fiscal/base/data/ibge-municipios.tsv"));
    ASSERT_EQ(ibge.size(), 5571);
    struct Faixa {
        int estado;
        int primeiro;
        int ultimo;
        int quantidade;
    };
    // The columns are state, lowest code, highest code and number of municipalities. The state is
    // the first two of a code's seven digits, so 3550308 / 100000 files São Paulo's code under 35.
    const Faixa faixas[] = {
        {11, 1100015, 1101807, 52}, {12, 1200013, 1200807, 22}, {13, 1300029, 1304401, 62},
        {14, 1400027, 1400704, 15}, {15, 1500107, 1508407, 144}, {16, 1600055, 1600808, 16},
        {17, 1700251, 1722107, 139}, {21, 2100055, 2114007, 217}, {22, 2200053, 2211704, 224},
        {23, 2300101, 2314102, 184}, {24, 2400109, 2415008, 167}, {25, 2500106, 2517407, 223},
        {26, 2600054, 2616506, 185}, {27, 2700102, 2709400, 102}, {28, 2800100, 2807600, 75},
        {29, 2900108, 2933604, 417}, {31, 3100104, 3172202, 853}, {32, 3200102, 3205309, 78},
        {33, 3300100, 3306305, 92}, {35, 3500105, 3557303, 645}, {41, 4100103, 4128807, 399},
        {42, 4200051, 4220000, 295}, {43, 4300034, 4323804, 497}, {50, 5000203, 5008404, 79},
        {51, 5100102, 5108956, 142}, {52, 5200050, 5222302, 246}, {53, 5300108, 5300108, 1},
    };
    QMap<int, QList<int>> porEstado;
    for (const auto& l : ibge)
        porEstado[l.at(0).toInt() / 100000].append(l.at(0).toInt());
    ASSERT_EQ(porEstado.size(), 27);
    for (const Faixa& f : faixas) {
        SCOPED_TRACE(f.estado);
        const QList<int>& codigos = porEstado.value(f.estado);
        // This has to stop the test before the minimum and maximum are dereferenced: a state
        // missing from the list gives an empty QList, and reading through its end iterator is
        // undefined.
        ASSERT_EQ(codigos.size(), f.quantidade);
        EXPECT_EQ(*std::min_element(codigos.begin(), codigos.end()), f.primeiro);
        EXPECT_EQ(*std::max_element(codigos.begin(), codigos.end()), f.ultimo);
        for (const int c : codigos)
            ASSERT_EQ(CodIBGEToCodCidade(c).size(), 4) << c << " has no four-digit code";
        // Right outside a state's range there is nothing (the ranges are what the look-up tests).
        EXPECT_EQ(CodIBGEToCodCidade(f.primeiro - 1), "");
        EXPECT_EQ(CodIBGEToCodCidade(f.ultimo + 1), "");
    }
}

TEST(NFSeMunicipios, EveryPublishedPairBothWays)
{
    const auto pares = lerTsv(QStringLiteral("fiscal/nfse/data/siafi-municipios.tsv"));
    ASSERT_EQ(pares.size(), 5571);
    for (const auto& l : pares) {
        const int ibge = l.at(0).toInt();
        const QString& siafi = l.at(1);
        ASSERT_EQ(CodIBGEToCodCidade(ibge), siafi) << ibge;
        // Both 5218052 and 5218102 lead to 9557, and one code can lead back to only one of them,
        // so the general comparison below would fail for this row.
        if (ibge == kPorteirao) {
            EXPECT_EQ(CodCidadeToCodIBGE(siafi), "5218102");
            continue;
        }
        ASSERT_EQ(CodCidadeToCodIBGE(siafi), QString::number(ibge)) << siafi.toStdString();
    }
    // Every filled slot leads back to a municipality whose code leads to the slot.
    int preenchidos = 0;
    // Walks all 10000 four-digit codes, so a reverse entry that no row of the list accounts for is
    // caught as well. Slot 33 is asked as 0033, the form the forward look-up answers with.
    for (int slot = 0; slot <= 9999; ++slot) {
        const QString quatro = QStringLiteral("%1").arg(slot, 4, 10, QLatin1Char('0'));
        const QString ibge = CodCidadeToCodIBGE(quatro);
        if (ibge == "-1")
            continue;
        ++preenchidos;
        ASSERT_EQ(CodIBGEToCodCidade(ibge.toInt()), quatro);
    }
    // The 5571 municipalities fill 5570 slots, since two of them share 9557.
    EXPECT_EQ(preenchidos, 5571 - 1);
}

TEST(NFSeMunicipios, TellingRows)
{
    // These pairs are written out here, so they still judge the look-ups if the list file and the
    // tables change together. The 0000 of 5101837 shows that zero cannot stand for "no entry".
    const std::pair<int, const char*> linhas[] = {
        {1100015, "0033"}, {1100106, "0001"}, {2201919, "2287"}, {3304557, "6001"}, {3550308, "7107"},
        {4220000, "1192"}, {5003157, "9997"}, {5101837, "0000"}, {5222302, "1068"}, {5300108, "9701"},
    };
    for (const auto& [ibge, siafi] : linhas) {
        SCOPED_TRACE(ibge);
        EXPECT_EQ(CodIBGEToCodCidade(ibge), QString::fromLatin1(siafi));
        EXPECT_EQ(CodCidadeToCodIBGE(QString::fromLatin1(siafi)), QString::number(ibge));
    }
}

TEST(NFSeMunicipios, IbgeCodesWithoutAnEntry)
{
    // 3550307 lies inside São Paulo's range, one below a real code, and 1900000 falls in a state
    // number the list does not have, so a gap and an absent state both give no code. 10000 is the
    // first number too large to pass as a four-digit code.
    for (const int codigo : {0, -1, -5300108, 10000, 1100014, 3550307, 1900000, 9999999, 5222303, 5300109}) {
        SCOPED_TRACE(codigo);
        EXPECT_EQ(CodIBGEToCodCidade(codigo), "");
    }
    // What is already a four-digit code comes back as its own text, without leading zeros.
    EXPECT_EQ(CodIBGEToCodCidade(33), "33");
    EXPECT_EQ(CodIBGEToCodCidade(1), "1");
    EXPECT_EQ(CodIBGEToCodCidade(9999), "9999");
    EXPECT_EQ(CodIBGEToCodCidade(7107), "7107");
}

TEST(NFSeMunicipios, OddFourDigitTexts)
{
    // A blank or a plus sign in front is accepted, a blank behind is not. 0x1BC3 is 7107 in
    // hexadecimal but is not read that way. 4294974403 less 2 to the 32nd (4294967296) leaves
    // 7107, hence 3550308, while twenty nines do not fit even 64 bits and count as unreadable.
    const std::pair<const char*, const char*> casos[] = {
        {"7107", "3550308"}, {"07107", "3550308"}, {" 7107", "3550308"}, {"+7107", "3550308"},
        {"33", "1100015"}, {"0033", "1100015"},
        {"9998", "-1"}, {"9999", "-1"}, {"10000", "-1"}, {"-1", "-1"}, {"9706", "-1"},
        // Unreadable texts read as 0000, which is Boa Esperança do Norte's.
        {"", "5101837"}, {"abc", "5101837"}, {"7107 ", "5101837"}, {"71 07", "5101837"}, {"0", "5101837"},
        {"0x1BC3", "5101837"}, {"99999999999999999999", "5101837"},
        // Beyond 32 bits only the low 32 count.
        {"4294967296", "5101837"}, {"4294974403", "3550308"},
    };
    for (const auto& [texto, ibge] : casos) {
        SCOPED_TRACE(texto);
        EXPECT_EQ(CodCidadeToCodIBGE(QString::fromLatin1(texto)), QString::fromLatin1(ibge));
    }
}

// The checked forms never hand a layout a blank or made-up municipality.
TEST(NFSeMunicipios, CheckedFormsRefuseWhatThePlainLookUpsPassOn)
{
    const auto siafi = codigoSiafiDoMunicipio("3550308");
    EXPECT_TRUE(siafi.ok());
    EXPECT_EQ(siafi.codigo, "7107");
    EXPECT_EQ(codigoSiafiDoMunicipio("5101837").codigo, "0000");
    // 33 passes unchanged through CodIBGEToCodCidade but is refused here, because it is no IBGE
    // code. A refusal leaves codigo empty and fills msgErro, so a caller that skips ok() still
    // gets no made-up code.
    for (const char* ruim : {"", "  ", "abc", "0", "33", "3550307", "-1"}) {
        SCOPED_TRACE(ruim);
        const auto r = codigoSiafiDoMunicipio(QString::fromLatin1(ruim));
        EXPECT_FALSE(r.ok());
        EXPECT_TRUE(r.codigo.isEmpty());
        EXPECT_FALSE(r.msgErro.isEmpty());
    }
    EXPECT_EQ(codigoSiafiDoMunicipio("").msgErro, QString::fromUtf8("Código IBGE do município não informado."));

    // The plain look-up reads 7107 with a blank behind it as 0000 and answers 5101837; the checked
    // form has to give the municipality the digits name.
    const auto ibge = municipioDoCodigoSiafi(" 7107 ");
    EXPECT_TRUE(ibge.ok());
    EXPECT_EQ(ibge.codigo, "3550308");
    EXPECT_EQ(municipioDoCodigoSiafi("0000").codigo, "5101837") << "a real 0000 is still that municipality";
    // In the plain look-up 4294967296 wraps to zero and the unreadable texts count as zero, so
    // both would name a real municipality; here each must be an error.
    for (const char* ruim : {"", " ", "abc", "71 07", "9706", "9998", "-1", "4294967296"}) {
        SCOPED_TRACE(ruim);
        const auto r = municipioDoCodigoSiafi(QString::fromLatin1(ruim));
        EXPECT_FALSE(r.ok());
        EXPECT_TRUE(r.codigo.isEmpty());
    }
    EXPECT_EQ(municipioDoCodigoSiafi("").msgErro, QString::fromUtf8("Código SIAFI do município não informado."));
    EXPECT_EQ(municipioDoCodigoSiafi("abc").msgErro,
              QString::fromUtf8("Código SIAFI do município inválido ou desconhecido: \"abc\"."));
}

} // namespace
