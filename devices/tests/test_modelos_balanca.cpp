// The reply rules of the scale models, as the table holds them: reply bytes in, weight or status out.
#include "devices/ModelosBalanca.h"

#include <gtest/gtest.h>

using namespace kiv::devices;
using kiv::platform::Decimal;
using M = TZUDaBALModelo;

namespace {

// The frame bytes are byte arrays, so + joins them with literals into a new array; a plain char
// added to a literal would be pointer arithmetic. They must stay above kRegras, because objects at
// namespace scope are initialised in the order they are written and the table copies their
// contents.
const QByteArray STX("\x02");
const QByteArray ETX("\x03");
const QByteArray CR("\r");
const QByteArray LF("\n");

// Takes the weight as text, so no binary floating-point literal enters the exact comparisons
// below.
Decimal d(const char* texto)
{
    return Decimal::parse(QString::fromLatin1(texto));
}

// One table row: a reply, the model that reads it and the result it must give. The trailing
// members have defaults, so a row that names no format or positions can stop after esperado.
struct Regra {
    const char* nome;
    M modelo;
    // Raw bytes, not text. The Saturno row carries digits with the top bit set, 0xB1 being '1'
    // plus 0x80. Its literal is split before the E because a hex escape takes in every hex digit
    // that follows it.
    QByteArray resposta;
    // Either a weight or a status code. In these rows -1 goes with an unstable load, -2 with a
    // negative one, -10 with overload and -9 with a reply that gives no reading, while a fraction
    // such as -1.5 is a true negative weight.
    Decimal esperado;
    // Null means the format is not compared; it does not claim that the rule leaves it empty.
    const char* protocolo = nullptr;  // the format the rule names, when it names one
    // Counted from 1. Zero means the model's own default, so a row cannot ask for position zero.
    int posIni = 0;
    // Works as a byte count, not as an end position: with 3 and 5, "AB12.345XY" gives the five
    // bytes "12.34", whereas stopping at the fifth byte would give "12.". Zero again means the
    // model's default.
    int posFim = 0;
};

// googletest prints a failing parameter through this operator and would otherwise dump the bytes
// of the struct. It is found by argument-dependent lookup, so it has to stay in the namespace of
// Regra.
std::ostream& operator<<(std::ostream& os, const Regra& r)
{
    return os << r.nome;
}

// Holds no state; it only gives TEST_P its parameter type. The rows run in the suite
// Balanca/Regras, apart from the plain tests further down that also use the name Regras.
class Regras : public ::testing::TestWithParam<Regra> {};

TEST_P(Regras, ReplyToWeight)
{
    const Regra& r = GetParam();
    const ModeloBalanca& m = modeloBalanca(r.modelo);
    // A new state for each row, because rules leave a divisor and a format in it that would change
    // how the next reply is read.
    EstadoBalanca e;
    // The positions go in before the rule runs, since it receives them only through the state.
    e.posIni = r.posIni ? r.posIni : m.posIniPadrao;
    e.posFim = r.posFim ? r.posFim : m.posFimPadrao;
    // balLibratek is read by its own function and the other models through the table's rule.
    // balLibratekWT3000IR is a different model and takes the second way.
    const Decimal peso = m.modelo == M::balLibratek ? LeituraLibratek(r.resposta, e) : m.regra(r.resposta, e);
    EXPECT_EQ(peso, r.esperado) << peso.toString().toStdString();
    if (r.protocolo) {
        EXPECT_EQ(e.protocolo, QByteArray(r.protocolo));
    }
}

// 61 bytes: STX, two digits, three filler bytes, the six weight digits, 48 more bytes and ETX. The
// length matters to the narrowing test below, which expects the first 60 bytes back.
QByteArray ethernet()
{
    return STX + "02" + "XXX" + "001500" + QByteArray(48, 'F') + ETX;
}

// The parameter is the ninth byte of the frame, right after the weight digits, and it picks the
// divisor: with '0' the digits 001500 are divided by 1000 and give 1.5, with '8' by 100 and give
// 15.
QByteArray formatoA(char nono)
{
    return STX + "?" + "001500" + QByteArray(1, nono) + QByteArray(12, 'X') + CR;
}

// The frame length, counted without the closing CR, picks the divisor. At 16 bytes 0001500 is
// divided by 1000 and gives 1.5; at 17 bytes 0150000 is divided by 100 and gives 1500.
QByteArray toledo2090(char status, int tamanho)
{
    QByteArray l = STX + " " + QByteArray(1, status) + " " + (tamanho == 16 ? "0001500" : "0150000");
    // The line in front is part of a readable reply: the row Toledo2090UmaLinha has a 16-byte
    // frame but no earlier line, and gives -9. The fixed part of the frame takes 11 bytes, so
    // spaces fill the other 5 or 6.
    return "linha 1" + CR + l + QByteArray(tamanho - l.size(), ' ') + CR;
}

// Builds a 19-byte line before CR LF, with two spaces ahead of the unit. The row WT3000IRABS18 has
// one space and no line end, 18 bytes in all, and is read as -9.
QByteArray wt3000ir(const char* status, const char* tipo, char sinal)
{
    return QByteArray(status) + "," + tipo + "," + sinal + " 001.500  kg" + CR + LF;
}

const Regra kRegras[] = {
    // Toledo's five formats, its letters and its sign
    {"ToledoB", M::balToledo, STX + "001500" + ETX, d("1.5"), "Protocolo B"},
    {"ToledoC", M::balToledo, STX + "002,350" + CR, d("2.35"), "Protocolo C"},
    {"ToledoCComKg", M::balToledo, STX + "002,350kg" + CR, d("2.35"), "Protocolo C"},
    {"ToledoSemFimDeQuadro", M::balToledo, STX + "002,350", d("2.35"), "Não Definido"},
    {"ToledoA", M::balToledo, formatoA('0'), d("1.5"), "Protocolo A"},
    {"ToledoADivisor100", M::balToledo, formatoA('8'), d("15"), "Protocolo A"},
    {"ToledoEth", M::balToledo, ethernet(), d("1.5"), "Protocolo Eth"},
    {"ToledoP03", M::balToledo, STX + "0AB001500XXXXXX" + CR, d("1.5"), "Protocolo P03"},
    {"ToledoP03Divisor100", M::balToledo, STX + "8AB001500XXXXXX" + CR, d("15"), "Protocolo P03"},
    {"ToledoInstavel", M::balToledo, STX + "+III,III" + ETX, d("-1")},
    {"ToledoNegativo", M::balToledo, STX + "-III,III" + ETX, d("-2")},
    {"ToledoSobrecarga", M::balToledo, STX + "+SSS,SSS" + ETX, d("-10")},
    {"ToledoLetraC", M::balToledo, STX + "C" + ETX, d("-11")},
    {"ToledoLetraE", M::balToledo, STX + "E" + ETX, d("-12")},
    {"ToledoOutraLetra", M::balToledo, STX + "X" + ETX, d("0")},
    {"ToledoPesoNegativo", M::balToledo, STX + "-001,500" + ETX, d("-1.5")},
    {"ToledoVazia", M::balToledo, "", d("0")},
    {"RamuzaSOF06", M::balRamuza, STX + "000750" + CR, d("0.75"), "Protocolo SOF06"},
    {"RamuzaSOF5A", M::balRamuza, STX + "000750" + ETX, d("0.75"), "Protocolo SOF5A"},
    // the generic positions
    {"GenericaPosicoes", M::balGenerica, "AB12.345XY", d("12.34"), nullptr, 3, 5},
    {"GenericaInteiro", M::balGenerica, "AB001500XY", d("1.5"), nullptr, 3, 6},
    {"GenericaInstavel", M::balNenhum, "ABIXY", d("-1"), nullptr, 3, 1},
    {"GenericaSemPosicoes", M::balGenerica, "001500", d("-9")},
    // the single-reply models
    {"FilizolaDecimal", M::balFilizola, STX + "01.500" + ETX, d("1.5")},
    {"FilizolaInteiro", M::balFilizola, STX + "001500" + ETX, d("1.5")},
    {"FilizolaInstavel", M::balFilizola, STX + "I" + ETX, d("-1")},
    {"FilizolaLonga", M::balFilizola, STX + "001500ABCDE" + ETX, d("1.5")},
    {"Toledo2090", M::balToledo2090, toledo2090(' ', 16), d("1.5")},
    {"Toledo2090Divisor100", M::balToledo2090, toledo2090(' ', 17), d("1500")},
    {"Toledo2090Negativo", M::balToledo2090, toledo2090('R', 16), d("-1.5")},
    {"Toledo2090Sobrecarga", M::balToledo2090, toledo2090('s', 16), d("-10")},
    {"Toledo2090UmaLinha", M::balToledo2090, STX + " " + " " + " 0001500     " + CR, d("-9")},
    {"Toledo2090TamanhoErrado", M::balToledo2090, "x" + CR + STX + "   0001500" + CR, d("-9")},
    {"Toledo2090Vazia", M::balToledo2090, "", d("-9")},
    {"UranoInstavel", M::balUrano, "  PESO: 01.500kg", d("-1")},
    {"UranoNegativo", M::balUrano, "PESO:-01.500kg", d("-2")},
    {"UranoUDC", M::balUranoUDC, "PESO: 01.500kg", d("1.5")},
    {"MagnaNegativo", M::balMagna, "\t N kg\r", d("-2")},
    {"DigitronDivisor100", M::balDigitron, "001500", d("15")},
    {"DigitronVazia", M::balDigitron, "", d("-9")},
    {"DigitronIlegivel", M::balDigitron, "XYZ", d("-9")},
    {"MagellanCurta", M::balMagellan, STX + "01.500" + ETX, d("1.5")},
    {"MagellanLonga", M::balMagellan, "AB001500" + QByteArray(1, 0x08) + QByteArray(12, 'X'), d("15")},
    {"UranoPOPSemPesoComTara", M::balUranoPOP, "TARA: 0.100kg", d("0")},
    {"UranoPOPKg", M::balUranoPOP, "xx 01.500kg", d("1.5")},
    {"Lider", M::balLider, "12.5E" + STX, d("12.5")},
    {"LiderInstavel", M::balLider, "I" + STX, d("-1")},
    {"Rinnert", M::balRinnert, "+001.500" + ETX, d("1.5")},
    {"MullerSoDigitos", M::balMuller, "+1.5 kg", d("15")},
    {"Saturno", M::balSaturno, QByteArray("\xB0\xB1\xB2.\xB5\xB0\xB0" "E"), d("12.5")},
    {"AFTS", M::balAFTS, "X005.21", d("12.5")},
    {"Micheletti", M::balMicheletti, "ABC001.500", d("1.5")},
    {"MichelettiIlegivel", M::balMicheletti, "ABCxyz", d("0")},
    {"AlfaDigitosPor100", M::balAlfa, "ABCD00150", d("1.5")},
    {"Toledo9091", M::balToledo9091_8530_8540, STX + "xx001500", d("1500")},
    {"Toledo9091Branco", M::balToledo9091_8530_8540, STX + "xx 001500", d("1500")},
    {"Toledo9091SemSTX", M::balToledo9091_8530_8540, "xx001500", d("-9")},
    {"WT1000Instavel", M::balWeightechWT1000, LF + "1" + QByteArray(24, '0'), d("-1")},
    {"WT1000TamanhoErrado", M::balWeightechWT1000, LF + "0001.500", d("0")},
    {"WT3000ABS", M::balWeightechWT3000_ABS, "0000000001.50000", d("1.5")},
    {"MarelVazia", M::balMarelCG62XL, "", d("-9")},
    {"MarelInteiro", M::balMarelCG62XL, STX + "ABCDEFGHIJKLM" + "     1500", d("1500")},
    {"MarelIlegivel", M::balMarelCG62XL, STX + "ABCDEFGHIJKLM" + "     XXXX", d("-9")},
    {"Toledo2090NTaraZeroR", M::balToledo2090N, STX + " r " "001500" "000000" + ETX, d("-2")},
    {"Toledo2090NTaraZeroX", M::balToledo2090N, STX + " x " "001500" "000000" + ETX, d("-1")},
    {"Toledo2090NTaraS", M::balToledo2090N, STX + " s " "001500" "00.100" + ETX, d("0")},
    {"Toledo2090NTaraY", M::balToledo2090N, STX + " y " "001500" "00.100" + ETX, d("-1")},
    {"BCS21", M::balToledoBCS21, STX + "S+00012.50" + CR, d("12.5")},
    {"BCS21Negativo", M::balToledoBCS21, STX + "S-00012.50" + CR, d("-2")},
    {"BCS21Dinamico", M::balToledoBCS21, STX + "D+00012.50" + CR, d("-1")},
    {"BCS21Ilegivel", M::balToledoBCS21, STX + "S+XX" + CR, d("-9")},
    {"PrecisionInstavel", M::balPrecision, "A001500" + CR, d("-1")},
    {"PrecisionNegativo", M::balPrecision, "H001500" + CR, d("-2")},
    {"PrecisionBruto", M::balPrecision, "G001500" + CR, d("0")},
    {"DigitronUL", M::balDigitron_UL, "E01500", d("15")},
    {"DigitronULVazia", M::balDigitron_UL, "D", d("-9")},
    {"LibratekWT3000IRSobrecargaNegativa", M::balLibratekWT3000IR, "OL,GS,- 001.500kg", d("-2")},
    {"LibratekWT3000IRSobrecarga", M::balLibratekWT3000IR, "OL,GS,+ 001.500kg", d("-10")},
    {"LibratekWT3000IRInstavel", M::balLibratekWT3000IR, "US,GS,+ 001.500kg", d("-1")},
    {"LibratekWT3000IROutro", M::balLibratekWT3000IR, "XX,GS,+ 001.500kg", d("-9")},
    {"Ti420SemAcento", M::balToledoTi420, "001.50", d("0")},
    {"WT27RSobrecarga", M::balWeightechWT27R_ETH, "ABCg FGH+999999", d("-10")},
    {"WT27RGramas", M::balWeightechWT27R_ETH, "ABCg FGH+001500", d("1.5")},
    {"WT27RQuilos", M::balWeightechWT27R_ETH, "ABCkgFGH+001500", d("1500")},
    {"WT27RNegativo", M::balWeightechWT27R_ETH, "ABCkgFGH-001500", d("-2")},
    {"WT27RInstavel", M::balWeightechWT27R_ETH, "I BCkgFGH+001500", d("-1")},
    {"Capital", M::balCapital, "E001.500#" + CR, d("1.5")},
    {"LenkeInstavel", M::balLenkeLK2500, STX + "001.500" "MP" + CR, d("-1")},
    {"LenkeNegativo", M::balLenkeLK2500, STX + "001.500" "MN" + CR, d("-2")},
    {"SicilianoIP09Negativo", M::balSiciliano, STX + "ABC-01.500XXX" + ETX, d("-2"), "Protocolo IP09"},
    {"SicilianoIP10Liquido", M::balSiciliano, STX + "ABC" "02.000" "XXXXX" "00.500" + ETX, d("1.5"), "Protocolo IP10"},
    {"SicilianoIP10TaraMaior", M::balSiciliano, STX + "ABC" "02.000" "XXXXX" "03.500" + ETX, d("-2"), "Protocolo IP10"},
    {"SicilianoIP10Ilegivel", M::balSiciliano, STX + "ABC" "xx.000" "XXXXX" "00.500" + ETX, d("-9"), "Protocolo IP10"},
    // the models with their own reading
    {"LucasTec", M::balLucasTec, STX + " L 2.500 kg L 0.000 kg T 2.500 kg B ", d("2.5")},
    {"LucasTecTaraMaior", M::balLucasTec, STX + " L 0 kg L 3.000 kg T 2.500 kg B ", d("-2")},
    {"LucasTecSemB", M::balLucasTec, STX + " L 2.500 kg L", d("0")},
    {"Toledo2180", M::balToledo2180, "`001.50", d("1.5")},
    {"Libratek", M::balLibratek, "ST,GS,  001.500", d("1.5")},
    {"LibratekSobrecargaNegativa", M::balLibratek, "OL,GS,- 001.500", d("-2")},
    {"LibratekSobrecarga", M::balLibratek, "OL,GS,+ 001.500", d("-10")},
    {"LibratekInstavel", M::balLibratek, "US,GS,  001.500", d("-1")},
    {"LibratekOutro", M::balLibratek, "XX,GS,  001.500", d("0")},
    {"LibratekUltimaLinha", M::balLibratek, "ST,GS,  009.000\r\nUS,GS,  001.500\r\nST,GS,  001.500\r\nST,G", d("1.5")},
    {"WT3000IRABS", M::balWeightechWT3000IR_ABS, wt3000ir("ST", "GS", '+'), d("1.5")},
    {"WT3000IRABSDepoisDeLF", M::balWeightechWT3000IR_ABS, "lixo" + LF + wt3000ir("ST", "NT", '+'), d("1.5")},
    {"WT3000IRABS18", M::balWeightechWT3000IR_ABS, "ST,GS,+ 001.500 kg", d("-9")},
    {"WT3000IRABSTipoXX", M::balWeightechWT3000IR_ABS, wt3000ir("ST", "XX", '+'), d("-9")},
    {"WT3000IRABSSobrecarga", M::balWeightechWT3000IR_ABS, wt3000ir("OL", "GS", '+'), d("-10")},
    {"WT3000IRABSSobrecargaNegativa", M::balWeightechWT3000IR_ABS, wt3000ir("OL", "GS", '-'), d("-2")},
    {"WeighTRU", M::balWeighTRUTest, "[12.5]", d("12.5")},
    {"TrentinCondecMovendo", M::balTrentin, STX + "?MOVEND " + CR, d("-11"), "Protocolo Condec"},
    {"TrentinCondecM", M::balTrentin, STX + "?M" + CR, d("0"), "Protocolo Condec"},
    {"TrentinAntesDoCR", M::balTrentin, "abc001500" + CR, d("1.5")},
    {"TrentinCRCedo", M::balTrentin, "00150" + CR, d("0")},
};
// The row names become test names, so each must be unique and hold only letters, digits or
// underscores; googletest rejects the suite otherwise.
INSTANTIATE_TEST_SUITE_P(Balanca, Regras, ::testing::ValuesIn(kRegras), [](const auto& i) { return std::string(i.param.nome); });

// One state is passed to successive replies here, unlike in the table, to fix what a rule carries
// over.
TEST(Regras, ADivisorOf100StaysForLaterReplies)
{
    const ModeloBalanca& toledo = modeloBalanca(M::balToledo);
    EstadoBalanca e;
    // The 8 after STX selects the divisor 100, so 001500 gives 15.
    EXPECT_EQ(toledo.regra(STX + "8AB001500XXXXXX" + CR, e), d("15"));
    EXPECT_EQ(e.decimais, 100);
    // With a new state this same frame gives 1.5, as the row ToledoB shows; the divisor kept from
    // the previous reply makes it 15.
    EXPECT_EQ(toledo.regra(STX + "001500" + ETX, e), d("15"));
    // The format follows the latest reply even though the divisor does not.
    EXPECT_EQ(e.protocolo, QByteArray("Protocolo B"));

    const ModeloBalanca& magellan = modeloBalanca(M::balMagellan);
    EstadoBalanca m;
    EXPECT_EQ(magellan.regra("AB001500" + QByteArray(1, 0x08) + QByteArray(12, 'X'), m), d("15"));
    // The short frame has no decimal point, so the divisor kept from the long reply applies: 1500
    // / 100 = 15.
    EXPECT_EQ(magellan.regra(STX + "001500" + ETX, m), d("15"));
}

// Rules may also write back the part of the reply they used; these cases fix where that part
// starts and ends.
TEST(Regras, FramesThatNarrowTheLastReply)
{
    EstadoBalanca e;
    (void)modeloBalanca(M::balToledo).regra(ethernet(), e);
    // Checked first, because reading an empty optional is undefined.
    ASSERT_TRUE(e.resposta.has_value());
    // The 61-byte frame comes back without its ETX.
    EXPECT_EQ(*e.resposta, ethernet().left(60));
    EstadoBalanca m;
    (void)modeloBalanca(M::balMarelCG62XL).regra("lixo" + STX + "x" + STX + "ABCDEFGHIJKLM" + "    1.500", m);
    // The frame starts at the last STX, so the leading text and the earlier STX with its x are
    // both dropped.
    EXPECT_EQ(*m.resposta, STX + "ABCDEFGHIJKLM" + "    1.500");
    EstadoBalanca n;
    (void)modeloBalanca(M::balToledo2090N).regra("xx" + STX + " r 001500000000" + ETX + "yy", n);
    // Cut on both sides: it begins at STX and stops just before ETX.
    EXPECT_EQ(*n.resposta, STX + " r 001500000000");
}

// The decimal point is the protocol's: "," and "." read alike, whatever the workstation's settings.
TEST(Regras, WeightTextConversion)
{
    const struct {
        const char* texto;
        // Used only when the text has no separator: 001500 gives 1.5 with 1000 and 15 with 100,
        // while "1.5" stays 1.5.
        int divisor;
        // The status letters accepted in this call. "C" gives -11 when C is in the set and 0 when
        // it is not.
        const char* letras;
        const char* esperado;
    } casos[] = {
        {"1,5", 1000, "INS", "1.5"},   {"1.5", 1000, "INS", "1.5"},   {"001500", 1000, "INS", "1.5"},
        {"001500", 100, "INS", "15"},  {" 1.500 ", 1000, "INS", "1.5"}, {"I", 1000, "INS", "-1"},
        {"N", 1000, "INS", "-2"},      {"S", 1000, "INS", "-10"},     {"C", 1000, "CEINS", "-11"},
        {"C", 1000, "INS", "0"},       {"1.2.3", 1000, "INS", "0"},   {"1e3", 1000, "INS", "0"},
        {"", 1000, "INS", "0"},        {"-1,5", 1000, "INS", "-1.5"},
    };
    for (const auto& c : casos) {
        // Puts the input text in the failure message, since all cases share one assertion.
        SCOPED_TRACE(c.texto);
        // Empty text, two points or an exponent give 0 here rather than an error.
        EXPECT_EQ(converteTextoPeso(c.texto, c.divisor, c.letras, 0), d(c.esperado));
    }
    // Outer spaces and the plus sign go; the comma and the leading zeros stay.
    EXPECT_EQ(NormalizarPeso(" +001,500 "), QByteArray("001,500"));
    // The minus sign is kept, as it is part of the weight.
    EXPECT_EQ(NormalizarPeso("-001,500"), QByteArray("-001,500"));
    EXPECT_EQ(NormalizarPeso("+SSS,SSS"), QByteArray("SSSSS"));
    // What follows the last CR LF is a line still arriving, so the one before it is taken.
    EXPECT_EQ(ultimaLinhaCompleta("a\r\nb\r\nc"), QByteArray("b"));
    // Without a line end the whole text is returned.
    EXPECT_EQ(ultimaLinhaCompleta("abc"), QByteArray("abc"));
}

} // namespace
