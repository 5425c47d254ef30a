// The constant tables: municipality names and TOM codes by IBGE code, and the service-list descriptions.
#include "fiscal/nfse-legacy/TabelasLegado_p.h"
#include "fiscal/nfse-legacy/pnfsConversao.h"

#include <gtest/gtest.h>

#include <set>

using namespace kiv::fiscal::nfselegado;
using namespace kiv::fiscal::nfselegado::pnfsConversao;

namespace {

// A number and a text, used in both directions: which one is the input depends on the test. In the
// service test the number is only a label for the expected description.
struct Par {
    int codigo;
    const char* texto;
};

// A known municipality gives its TOM code as four digits with leading zeros, for example 1100015
// gives 0033.
TEST(NFSeLegadoMunicipios, TomByIbge)
{
    // The unknown codes include direct neighbours of known ones, such as 5300107 and 5300109
    // around 5300108, so a search that settles for the nearest entry would fail. Some of them,
    // like 4314548, do have a name and lack only the TOM code. The limit for codes returned as
    // themselves lies between 9999 and 10000.
    for (const Par& c : {Par{1100015, "0033"}, Par{1100106, "0001"}, Par{5003157, "9997"}, Par{5204557, "0031"},
                         Par{5103379, "0089"}, Par{5000252, "0141"}, Par{3201159, "0758"}, Par{5300108, "9701"},
                         Par{3550308, "7107"}, Par{3304557, "6001"}, Par{4314902, "8801"}, Par{1302603, "0255"},
                         Par{3125507, "5238"}, Par{5218052, "1060"}, Par{5218102, "9557"}, Par{2605459, "3001"},
                         Par{2900108, "3301"}, Par{2933604, "3971"}, Par{3200102, "5601"}, Par{3205309, "5705"},
                         Par{4219853, "0950"}, Par{5222302, "1068"},
                         // not municipalities the table holds
                         Par{5300107, ""}, Par{5300109, ""}, Par{3200101, ""}, Par{3205310, ""}, Par{5222303, ""},
                         Par{4314548, ""}, Par{1504752, ""}, Par{2206720, ""}, Par{4212650, ""}, Par{5101837, ""},
                         Par{4220000, ""}, Par{25300, ""}, Par{28800, ""}, Par{33800, ""}, Par{530020, ""},
                         Par{1100016, ""}, Par{1150000, ""}, Par{6000000, ""}, Par{9999999, ""}, Par{10000, ""},
                         // a code up to 9999 comes back as itself
                         Par{0, "0"}, Par{33, "33"}, Par{9999, "9999"}, Par{-1, "-1"}})
        EXPECT_EQ(CodIBGEToCodTOM(c.codigo), c.texto) << c.codigo;
}

// The reverse direction answers with the text -1 whenever it finds nothing, including for text
// that is not a number.
TEST(NFSeLegadoMunicipios, IbgeByTomNeverRaises)
{
    for (const Par& c : {Par{7107, "3550308"}, Par{255, "1302603"}, Par{1, "1100106"}, Par{6001, "3304557"},
                         Par{9701, "5300108"}})
        EXPECT_EQ(CodTOMToCodIBGE(QString::number(c.codigo)), c.texto) << c.codigo;
    // The table above passes 255 without its zero; the padded form must find the same
    // municipality.
    EXPECT_EQ(CodTOMToCodIBGE("0255"), "1302603");
    // The inputs cover codes next to or beyond the known range, negative numbers, empty text, a
    // letter O in place of a zero, and a decimal point.
    for (const char* s : {"0", "9998", "10000", "-1", "-7107", "", "abc", "71O7", "01.01"})
        EXPECT_EQ(CodTOMToCodIBGE(s), "-1") << s;
}

// Goes through the whole table, so an entry missed by the samples is still checked in both
// directions.
TEST(NFSeLegadoMunicipios, EveryTomPairRoundTrips)
{
    std::set<int> toms;
    // The ASSERT macros end the test at the first bad entry, which keeps a systematic error from
    // printing one message per municipality.
    for (const auto& p : tabelas::kTom) {
        const QString tom = CodIBGEToCodTOM(p.ibge);
        ASSERT_EQ(tom.size(), 4) << p.ibge;
        ASSERT_EQ(CodTOMToCodIBGE(tom), QString::number(p.ibge)) << p.ibge;
        // A set drops repeated codes; its final size is what proves that there were none.
        toms.insert(p.tom);
        ASSERT_FALSE(CodIBGEToCidade(p.ibge).isEmpty()) << p.ibge << " has a TOM code and no name";
    }
    EXPECT_EQ(toms.size(), std::size_t(tabelas::kTotalTom)) << "no TOM code belongs to two municipalities";
}

// Names are compared to the letter, including the double space in Sant  Ana and forms such as
// Pedro Ii. The short codes 25300, 28800 and 33800 have entries beside the seven-digit ones, and
// two of those differ in spelling: Goiânia under 25300, Goiania under 5208707.
TEST(NFSeLegadoMunicipios, NamesByIbge)
{
    for (const Par& c :
         {Par{0, ""}, Par{-1, ""}, Par{1100014, ""}, Par{1100015, "Alta Floresta D Oeste/RO"},
          Par{1101807, "Vale Do Paraiso/RO"}, Par{1100016, ""}, Par{1101808, ""}, Par{25300, "Goiânia/GO"},
          Par{5208707, "Goiania/GO"}, Par{33800, "Aparecida de Goiânia/GO"}, Par{5201405, "Aparecida De Goiania/GO"},
          Par{28800, "Trindade/GO"}, Par{5221403, "Trindade/GO"}, Par{530020, "Brazlandia/DF"}, Par{25301, ""},
          Par{5300108, "Brasilia/DF"}, Par{5300109, ""}, Par{9999999, ""}, Par{4212650, ""}, Par{4220000, ""},
          Par{5008404, "Vicentina/MS"}, Par{4317103, "Sant  Ana Do Livramento/RS"}, Par{3515004, "Embu/SP"},
          Par{1100130, "Machadinho Doeste/RO"}, Par{2513653, "Santarem/PB"}, Par{4305871, "Coronel Barros/RS"},
          Par{2201919, "Bom Principio Do Piaui/PI"}, Par{2207900, "Pedro Ii/PI"}, Par{2208205, "Pio Ix/PI"},
          Par{4314548, "Pinto Bandeira/RS"}, Par{3202405, "Guarapari/ES"}, Par{2933604, "Xique-Xique/BA"},
          Par{4312658, "Nao-Me-Toque/RS"}, Par{2404309, "Governador Dix-Sept Rosado/RN"},
          Par{2408409, "Olho-D Agua Do Borges/RN"}, Par{2910057, "Dias D Avila/BA"},
          Par{3550308, "Sao Paulo/SP"}, Par{3304557, "Rio De Janeiro/RJ"}})
        EXPECT_EQ(CodIBGEToCidade(c.codigo), QString::fromUtf8(c.texto)) << c.codigo;
}

// The sub-item is looked up by its numeric value: 0101, 101 and 00101 are the same entry. A dot is
// not accepted, so 01.01 finds nothing and a caller must remove it first.
TEST(NFSeLegadoServicos, DescriptionsBySubItem)
{
    // The number selects the expected description in the switch below, which lets several
    // spellings share one expectation. Group 1 collects the inputs that must give an empty text.
    for (const Par& c :
         {Par{0, "0101"}, Par{0, "101"}, Par{0, "00101"}, Par{1, "01.01"}, Par{1, ""}, Par{1, "1"}, Par{1, "1726"},
          Par{1, "110"}, Par{1, "1519"}, Par{1, "9999"}, Par{1, "1105"}, Par{2, "0714"}, Par{3, "1102"},
          Par{4, "4030"}, Par{5, "6491"}, Par{6, "1725"}, Par{7, "0606"}, Par{8, "2798"}}) {
        const QString d = ItemListaServicoToDescricao(QString::fromLatin1(c.texto));
        switch (c.codigo) {
        case 0: EXPECT_EQ(d, "Analise e desenvolvimento de sistemas.") << c.texto; break;
        case 1: EXPECT_EQ(d, "") << c.texto; break;
        case 2: EXPECT_EQ(d, "(VETADO)"); break;
        case 3: EXPECT_EQ(d, "Vigilancia, seguranca ou monitoramento de bens, pessoas e semoventes"); break;
        case 4: EXPECT_EQ(d, "Medicina e biomedicina"); break;
        case 5:
            EXPECT_EQ(d, QString::fromUtf8("Fornecimento de mão-de-obra, mesmo em caráter temporário, inclusive de "
                                           "empregados ou trabalhadores, avulsos ou temporários, contratados pelo "
                                           "prestador de serviço."));
            break;
        case 6: EXPECT_TRUE(d.startsWith("Insercao de textos, desenhos e outros materiais de propaganda")) << d.toStdString(); break;
        case 7: EXPECT_EQ(d, "Aplicacao de tatuagens, piercings e congeneres."); break;
        case 8: EXPECT_TRUE(d.contains(QString::fromUtf8("cessão de direito"))); break;
        }
    }
    // The descriptions are plain ASCII except for three entries. An accent that slips into another
    // one would change the bytes written for it, so the whole table is scanned.
    for (const auto& s : tabelas::kServicos) {
        const QString d = QString::fromUtf8(s.descricao);
        const bool acentuado = s.chave == 1520 || s.chave == 2798 || s.chave == 6491;
        for (const QChar ch : d)
            ASSERT_TRUE(acentuado || ch.unicode() < 0x80) << s.chave;
        // Latin-1 and UTF-8 give the same bytes only for ASCII text, so this confirms the
        // character check by way of the encoders.
        ASSERT_TRUE(d.toLatin1() == d.toUtf8() || acentuado) << s.chave;
    }
}

} // namespace
