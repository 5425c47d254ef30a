// The scale component over a pseudo-terminal and TCP: every model reads its weight from a reply in its own
// format, a missing reply reads -9, a frame in pieces is read whole, the status letters give their
// codes and the price per kilogram is sent and acknowledged.
#include "devices/TZUDaBAL.h"
#include "devices/testing/TerminalFalso.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kiv::devices;
using kiv::devices::testing::TerminalFalso;
using kiv::platform::Decimal;
using M = TZUDaBALModelo;

namespace {

// These stand above the case tables because the tables build their frames from them at start-up,
// and objects in one file are initialised from top to bottom.
const QByteArray STX("\x02");
const QByteArray ETX("\x03");
const QByteArray CR("\r");
const QByteArray LF("\n");
const QByteArray ENQ("\x05");

Decimal d(const char* texto)
{
    return Decimal::parse(QString::fromLatin1(texto));
}

// A scale on its own pseudo-terminal whose pauses answer from the script.
struct Balanca {
    // Declared before the component so that it is destroyed after it: the component's Dorme keeps
    // a pointer to this terminal.
    TerminalFalso terminal;
    TZUDaBAL bal;

    explicit Balanca(M modelo)
    {
        bal.setModelo(modelo);
        bal.setPorta(terminal.porta());
        bal.Device().Dorme = terminal.pausa();
    }
};

// One reading as data: what the scale answers, what it must have been asked and the weight that
// must come out. le() runs it, and the three parameterised suites share it.
struct Caso {
    const char* nome;
    M modelo;
    // The outer list has one entry per pause, the inner one the pieces of that reply. {{"I" + CR},
    // {"001500" + CR}} is two replies of one piece each; {{STX + "001", "500" + ETX}} is one reply
    // in two pieces.
    QList<QList<QByteArray>> respostas;  // each reply in its pieces
    // Compared with everything sent during the case, so a repeated request shows up as ENQ + ENQ,
    // and an empty value demands that nothing was sent.
    QByteArray pedido;                   // what the scale is sent
    Decimal esperado;
    // Start of the weight, counted from 1, and in posFim the number of characters: 3 and 5 take
    // 12.34 out of AB12.345XY. Leaving both at 0 keeps the component's own values.
    int posIni = 0;
    int posFim = 0;
    QByteArray antes = {};  // written after activation, for the scales that send without being asked
};

// Lets a failing case print its name instead of a dump of the structure's bytes.
std::ostream& operator<<(std::ostream& os, const Caso& c)
{
    return os << c.nome;
}

// One reading of the case's model, the case's replies given at the scale's pauses.
void le(const Caso& c)
{
    Balanca b(c.modelo);
    if (c.posIni || c.posFim) {
        b.bal.setPosIni(c.posIni);
        b.bal.setPosFim(c.posFim);
    }
    b.terminal.roteiro(c.respostas);
    // The scale is opened first, so the bytes reach a port that is already in use. Such a case
    // also stays active after the reading, which the last check of this function expects.
    if (!c.antes.isEmpty()) {
        b.bal.Ativar();
        b.terminal.escreve(c.antes);
    }
    const Decimal peso = b.bal.LePeso(400);
    EXPECT_EQ(peso, c.esperado) << textoPeso(peso).toStdString() << " from " << b.bal.UltimaResposta().toHex().constData();
    EXPECT_EQ(b.terminal.todoRecebido(), c.pedido) << b.terminal.todoRecebido().toHex().constData();
    // A reading that gives up early, or asks fewer times than the script foresees, leaves replies
    // behind and fails here even if its weight happens to match.
    EXPECT_EQ(b.terminal.respostasPendentes(), 0);
    // An inactive scale is opened for the reading only.
    EXPECT_EQ(b.bal.Ativo(), !c.antes.isEmpty());
}

class PorModelo : public ::testing::TestWithParam<Caso> {};
TEST_P(PorModelo, LePesoThroughThePseudoTerminal)
{
    le(GetParam());
}

// A script of one reply that arrives in one piece.
QList<QList<QByteArray>> uma(const QByteArray& r)
{
    return {{r}};
}

QByteArray linhaWT1000()
{
    // Eighteen filler characters put the weight at the nineteenth place of the line, the twentieth
    // once the table has added the leading LF.
    return QByteArray(18, '0') + "001.500";
}

QByteArray toledo2090()
{
    // The reply opens with the tail of an earlier frame, ABC and a CR, so the reading has to find
    // the STX before it counts places. The digits 0001500 are thousandths: 1500 / 1000 = 1.5.
    return "ABC" + CR + STX + "   " + "0001500" + "     " + CR;
}

QByteArray lucasTec()
{
    // One line of a reply that holds four. With four equal lines the table expects 2.5;
    // LucasTecLeiturasDiferentes changes the last to 2.400 and expects -1, so a weight counts only
    // when the lines agree.
    return STX + " L 2.500 kg L 0.000 kg T 2.500 kg B " + CR;
}

// Row i must hold the model whose enumeration value is i; a new model goes in at its own place,
// not simply at the end. The same digits differ in scale by model: 001500 is 1.5 for Toledo, 15
// for Digitron and 1500 for Toledo9091. Saturno's digits have their top bit set, so B1 B2 . B5 is
// 12.5. AFTS sends its number backwards: 005.21 is 12.500. Libratek's unstable US line is passed
// over for the ST line after it.
const Caso kModelos[] = {
    {"Nenhum", M::balNenhum, uma("AB12.345XY"), ENQ, d("12.34"), 3, 5},
    {"Filizola", M::balFilizola, uma(STX + "01.500" + ETX), ENQ, d("1.5")},
    {"Toledo", M::balToledo, uma(STX + "001500" + ETX), ENQ, d("1.5")},
    {"Toledo2090", M::balToledo2090, uma(toledo2090()), ENQ, d("1.5")},
    {"Toledo2180", M::balToledo2180, uma(QByteArray("`001.50\r").repeated(5)), ENQ, d("1.5")},
    {"Urano", M::balUrano, uma("PESO: 01.500kg\r"), ENQ, d("1.5")},
    {"LucasTec", M::balLucasTec, uma(lucasTec().repeated(4)), ENQ, d("2.5")},
    {"Magna", M::balMagna, uma("\t 1.500 kg\r"), "P", d("1.5")},
    {"Digitron", M::balDigitron, uma("001500"), ENQ, d("15")},
    {"Magellan", M::balMagellan, uma(STX + "01.500" + CR), "W", d("1.5")},
    {"UranoPOP", M::balUranoPOP, uma("PESO L: 01,500kg\r"), ENQ, d("1.5")},
    {"Lider", M::balLider, {}, {}, d("12.5"), 0, 0, "\x01" "12.5E\x02"},
    {"Rinnert", M::balRinnert, uma("+001.500" + ETX), ENQ, d("1.5")},
    {"Muller", M::balMuller, uma("+01.500" + ETX), ENQ, d("1.5")},
    {"Saturno", M::balSaturno, uma(QByteArray("\xB0\xB1\xB2.\xB5\xB0\xB0" "E\r")), ENQ, d("12.5")},
    {"AFTS", M::balAFTS, uma("X005.21\r"), ENQ, d("12.5")},
    {"Generica", M::balGenerica, uma("AB12.345XY"), ENQ, d("12.34"), 3, 5},
    {"Libratek", M::balLibratek, {}, {}, d("1.5"), 0, 0, "US,GS,  000.900\r\nST,GS,  001.500\r\n"},
    {"Micheletti", M::balMicheletti, uma("ABC001.500\r"), ENQ, d("1.5")},
    {"Alfa", M::balAlfa, uma("ABCD01.500\r"), ENQ, d("1.5")},
    {"Toledo9091", M::balToledo9091_8530_8540, uma(STX + "xx001500" + CR), ENQ, d("1500")},
    {"WeightechWT1000", M::balWeightechWT1000, uma(LF + linhaWT1000() + CR), ENQ, d("1.5")},
    {"MarelCG62XL", M::balMarelCG62XL, uma(STX + "ABCDEFGHIJKLM" + "    1.500" + CR), ENQ, d("1.5")},
    {"WeightechWT3000_ABS", M::balWeightechWT3000_ABS, uma(LF + "0000000" "001.500" "00" + CR), ENQ, d("1.5")},
    {"Toledo2090N", M::balToledo2090N, uma(STX + "   " "001500" "000000" + ETX), ENQ, d("1.5")},
    {"ToledoBCS21", M::balToledoBCS21, uma(STX + "S+00012.50" + CR), ENQ, d("12.5")},
    {"Precision", M::balPrecision, uma(STX + "?001500" + CR), {}, d("1.5")},
    {"Digitron_UL", M::balDigitron_UL, uma("D01.500\r"), ENQ, d("1.5")},
    {"LibratekWT3000IR", M::balLibratekWT3000IR, uma("ST,GS,+ 001.500kg\r\n"), ENQ, d("1.5")},
    {"ToledoTi420", M::balToledoTi420, uma(QByteArray("`002.25\r").repeated(5)), ENQ, d("2.25")},
    {"WeightechWT27R_ETH", M::balWeightechWT27R_ETH, uma("ABCg FGH+001500\r"), ENQ, d("1.5")},
    {"Capital", M::balCapital, uma("E001.500#\r"), ENQ, d("1.5")},
    {"Marte", M::balMarte, uma("AB12.345XY"), ENQ + "D05", d("12.34"), 3, 5},
    {"LenkeLK2500", M::balLenkeLK2500, uma(STX + "001.500" "XX" + CR), {}, d("1.5")},
    {"WeighTRUTest", M::balWeighTRUTest, uma("[12.5]\r"), "{RW}", d("12.5")},
    {"UranoUDC", M::balUranoUDC, uma("PESO: 01.500kg\r"), "\x04", d("1.5")},
    {"Siciliano", M::balSiciliano, uma(STX + "ABC+01.500XXX" + ETX), ENQ, d("1.5")},
    {"Trentin", M::balTrentin, uma("abc001500\r"), ENQ, d("1.5")},
    {"WeightechWT3000IR_ABS", M::balWeightechWT3000IR_ABS, uma("ST,GS,+ 001.500  kg\r\n"), ENQ, d("1.5")},
    {"Ramuza", M::balRamuza, uma(STX + "000750" + CR), ENQ, d("0.75")},
};
// The case name becomes part of the test's name, so it may hold only letters, digits and
// underscores and must be unique within its table.
INSTANTIATE_TEST_SUITE_P(Modelos, PorModelo, ::testing::ValuesIn(kModelos),
                         [](const auto& i) { return std::string(i.param.nome); });

// Each member of the enumeration has its row, and the test above a case for it.
TEST(Modelos, EveryMemberHasItsRowAndACase)
{
    // An ASSERT rather than an EXPECT: with fewer cases than models, the loop below would read
    // past the end of the table.
    ASSERT_EQ(std::size(kModelos), size_t(kModelosBalanca));
    for (int i = 0; i < kModelosBalanca; ++i) {
        EXPECT_EQ(int(modeloBalanca(i).modelo), i) << i;
        EXPECT_EQ(int(kModelos[i].modelo), i);
    }
    EXPECT_STREQ(modeloBalanca(M::balWeightechWT27R_ETH).classe, "TZUDabalWeightechWT27R_ETH");
    EXPECT_STREQ(modeloBalanca(M::balUranoPOP).modeloStr, "Urano");
    // Indexes outside the table fall back to the generic row. With forty models the last index is
    // 39, so -1 and 40 test just beyond both ends.
    EXPECT_STREQ(modeloBalanca(-1).modeloStr, "Generica");
    EXPECT_STREQ(modeloBalanca(40).classe, "TZUDaBALClass");
}

// The pieces of a frame, the status letters, a sign and the waiting loop, over the terminal.
const Caso kRespostas[] = {
    {"ToledoEmPedacos", M::balToledo, {{STX + "001", "500" + ETX}}, ENQ, d("1.5")},
    {"FilizolaEmTresPedacos", M::balFilizola, {{STX, "01.5", "00" + ETX}}, ENQ, d("1.5")},
    {"ToledoC", M::balToledo, uma(STX + "C" + ETX), ENQ, d("-11")},
    {"ToledoE", M::balToledo, uma(STX + "E" + ETX), ENQ, d("-12")},
    {"ToledoInstavel", M::balToledo, uma(STX + "+III,III" + ETX), ENQ, d("-1")},
    {"ToledoNegativo", M::balToledo, uma(STX + "-III,III" + ETX), ENQ, d("-2")},
    {"ToledoSobrecarga", M::balToledo, uma(STX + "+SSS,SSS" + ETX), ENQ, d("-10")},
    {"ToledoPesoNegativoFicaNegativo", M::balToledo, uma(STX + "-001,500" + ETX), ENQ, d("-1.5")},
    {"RamuzaComSinal", M::balRamuza, uma(STX + "-000750" + CR), ENQ, d("-0.75")},
    {"GenericaEsperaOPesoEstavel", M::balGenerica, {{"I" + CR}, {"001500" + CR}}, ENQ + ENQ, d("1.5"), 1, 6},
    {"FilizolaInstavelDepoisPeso", M::balFilizola, {{STX + "I" + ETX}, {STX + "001500" + ETX}}, ENQ + ENQ, d("1.5")},
    {"UranoInstavel", M::balUrano, {{"  PESO: 01.500kg\r"}, {"PESO: 02.000kg\r"}}, ENQ + ENQ, d("2")},
    {"LucasTecLeiturasDiferentes", M::balLucasTec, uma(lucasTec() + lucasTec() + lucasTec() + STX + " L 2.400 kg L 0.000 kg T 2.400 kg B \r"),
     ENQ, d("-1")},
};
// Separate from PorModelo, whose table is tied to one case per model; here a model may appear many
// times. An unstable answer makes the scale ask again, so those cases need two replies and two
// ENQ. In UranoInstavel the two blanks before the first PESO mark it unstable: its 1.5 is dropped
// and the second reply gives 2.
class Respostas : public ::testing::TestWithParam<Caso> {};
TEST_P(Respostas, Read)
{
    le(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Balanca, Respostas, ::testing::ValuesIn(kRespostas), [](const auto& i) { return std::string(i.param.nome); });

// A frame whose bytes come apart, on a serial line or on TCP, is read whole within the time-out whatever the pause
// between its pieces; one the time-out cuts short is a failed reading, never the weight of its first digits.
TEST(Balanca, AFrameInPiecesIsReadWholeOnBothLinks)
{
    struct Pedacos {
        const char* nome;
        M modelo;
        QList<QByteArray> pedacos;
        // Either far longer than all the pieces take, or, for the cut frame, shorter than the wait
        // for its second piece.
        int tempo;  // of LePeso
        Decimal esperado;
    };
    const Pedacos casos[] = {
        {"Filizola", M::balFilizola, {STX + "01", ",5", "00" + ETX}, 1500, d("1.5")},
        {"Toledo", M::balToledo, {STX + "001", "500" + ETX}, 1500, d("1.5")},
        {"Toledo2090N", M::balToledo2090N, {STX + "   0015", "00000000" + ETX}, 1500, d("1.5")},
        {"ToledoCortado", M::balToledo, {STX + "001", "500" + ETX}, 100, d("-9")},
    };
    // With 200 ms the three Filizola pieces go out at about 0, 200 and 400 ms, well inside the
    // 1500 allowed. The cut frame ignores these values: its rest is due at 300 ms, but the reading
    // has only 100.
    for (const int intervalo : {0, 60, 200}) {
        for (const Pedacos& c : casos) {
            // Cut short: the rest comes after the time-out.
            const int pausa = c.esperado == d("-9") ? 300 : intervalo;
            SCOPED_TRACE(std::string(c.nome) + " " + std::to_string(pausa) + " ms");
            {
                // The block ends this scale before the TCP half starts, and with it the writer
                // thread that may still hold the late piece of the cut frame.
                Balanca b(c.modelo);
                b.terminal.roteiro({c.pedacos}, pausa);
                EXPECT_EQ(b.bal.LePeso(c.tempo), c.esperado) << b.bal.UltimaResposta().toHex().constData();
            }
            kiv::devices::testing::BalancaTcpFalsa tcp;
            TZUDaBAL bal;
            bal.setModelo(c.modelo);
            bal.setPorta(QStringLiteral("TCP:127.0.0.1:%1").arg(tcp.porta()));
            // The TCP fake answers when the request arrives, not when the port pauses, so a pause
            // has nothing to do here and returns at once.
            bal.Device().Dorme = [](int) {};
            tcp.roteiro({c.pedacos}, pausa);
            EXPECT_EQ(bal.LePeso(c.tempo), c.esperado) << bal.UltimaResposta().toHex().constData();
            // A single ENQ shows that the component went on waiting for the rest of the frame
            // instead of asking again after the first piece.
            EXPECT_EQ(tcp.recebido(), ENQ);
        }
    }
}

// Nothing comes back: every road of reading ends at -9 within its time.
const Caso kSemResposta[] = {
    {"Toledo", M::balToledo, {}, ENQ, d("-9")},
    {"FilizolaComLaco", M::balFilizola, {}, ENQ, d("-9")},
    {"Lider", M::balLider, {}, {}, d("-9")},
    {"LucasTec", M::balLucasTec, {}, ENQ, d("-9")},
    {"Trentin", M::balTrentin, {}, ENQ, d("-9")},
    {"WeighTRUTest", M::balWeighTRUTest, {}, "{RW}", d("-9")},
    {"Digitron", M::balDigitron, {}, ENQ, d("-9")},
};
// With an empty script the pauses return at once and write nothing, so the time-out has to end the
// reading. The expected request holds a single ENQ: silence, unlike an unstable reply, does not
// make Filizola ask a second time.
class SemResposta : public ::testing::TestWithParam<Caso> {};
TEST_P(SemResposta, ReadsMinus9)
{
    le(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Balanca, SemResposta, ::testing::ValuesIn(kSemResposta), [](const auto& i) { return std::string(i.param.nome); });

TEST(Balanca, LibratekListensUntilTheDeadlineAndReturnsTheLastReading)
{
    Balanca b(M::balLibratek);
    // Defaults that come with the model: from the seventh character, nine characters. In "US,GS,
    // 001.500" that is the two blanks and 001.500.
    EXPECT_EQ(b.bal.PosIni(), 7);
    EXPECT_EQ(b.bal.PosFim(), 9);
    b.bal.Ativar();
    b.terminal.escreve("US,GS,  001.500\r\n");
    // No request is ever sent: the reading goes on after the unstable line and ends without a weight.
    EXPECT_EQ(b.bal.LePeso(300), d("-9"));
    EXPECT_TRUE(b.terminal.todoRecebido().isEmpty());
    b.terminal.escreve("OL,GS,- 001.500\r\n");
    EXPECT_EQ(b.bal.BAL().LePeso(0), Decimal(0));  // no time: no reading
    // The OL line was left unread by the call with no time, so this one finds it still waiting.
    b.bal.BAL().LeSerial(300);
    // The line carries both OL and a minus sign, and reads as -2, the code ToledoNegativo expects,
    // not the -10 of ToledoSobrecarga.
    EXPECT_EQ(b.bal.UltimoPesoLido(), d("-2"));
}

TEST(Balanca, PricePerKilogramFrameAndItsAcknowledgement)
{
    for (const M modelo : {M::balToledo, M::balRamuza}) {
        Balanca b(modelo);
        // One answer per price sent: 06 is the acknowledgement and makes the first call true, 15
        // is the refusal and makes the second false.
        b.terminal.roteiro({{"\x06"}, {"\x15"}});
        EXPECT_TRUE(b.bal.EnviarPrecoKg(d("45.67"), 400));
        EXPECT_FALSE(b.bal.EnviarPrecoKg(d("9.999"), 400));  // NAK
        // The price travels as six digits of cents: 45.67 becomes 004567. 9.999 is rounded to
        // 10.00 and becomes 001000. A refused price has still been sent, so both frames are here.
        EXPECT_EQ(b.terminal.todoRecebido(), STX + "004567" + ETX + STX + "001000" + ETX);
        EXPECT_FALSE(b.bal.Ativo());
    }
    Balanca b(M::balToledo);
    // A price with more than six digits would reach the scale as another price: refused, nothing sent.
    try {
        (void)b.bal.EnviarPrecoKg(d("98765.43"), 400);
        ADD_FAILURE() << "no refusal";
    } catch (const ErroDispositivo& e) {
        EXPECT_EQ(e.mensagem(), QStringLiteral("Preço por quilo 98765,43 não cabe nos 6 dígitos do quadro da balança"));
    }
    EXPECT_TRUE(b.terminal.todoRecebido().isEmpty());
    EXPECT_FALSE(b.bal.Ativo());
    // No acknowledgement in time: the read's time-out reaches the caller, the scale is closed again.
    EXPECT_THROW((void)b.bal.EnviarPrecoKg(d("1"), 200), ErroTempoLink);
    EXPECT_FALSE(b.bal.Ativo());
    // A model without a price command refuses by an exception that names it, not by returning
    // false, which would look like a scale that said no.
    Balanca f(M::balFilizola);
    try {
        (void)f.bal.EnviarPrecoKg(d("1"), 200);
        ADD_FAILURE() << "no refusal";
    } catch (const ErroDispositivo& e) {
        EXPECT_EQ(e.mensagem(), QStringLiteral("Modelo Filizola não possui essa funcionalidade"));
    }
    EXPECT_FALSE(f.bal.Ativo());
}

TEST(Balanca, SelfCheckoutCommandsSendTheirLetters)
{
    Balanca b(M::balToledo);
    b.bal.Ativar();
    b.bal.BAL().AtivarTara();
    b.bal.BAL().DesativarTara();
    b.bal.BAL().ZerarDispositivo();
    b.bal.BAL().LigarDisplay();
    // One letter per command, in the order of the calls: both tare commands send T, then Z for
    // zero and L for the display.
    EXPECT_EQ(b.terminal.recebido(), "TTZL");
}

TEST(Balanca, NewComponentAndModelChanges)
{
    TZUDaBAL bal;
    EXPECT_EQ(bal.Modelo(), M::balNenhum);
    EXPECT_EQ(bal.ModeloStr(), QStringLiteral("Generica"));
    EXPECT_EQ(bal.BAL().ClassName(), QStringLiteral("TZUDaBALClass"));
    EXPECT_EQ(bal.Intervalo(), 200);
    EXPECT_EQ(bal.Porta(), QStringLiteral("COM1"));
    EXPECT_EQ(bal.Device().TimeOutMilissegundos(), 1000);
    EXPECT_FALSE(bal.Ativo());

    // A value other than the default, used as a marker: it survives when the same model is set
    // again, and gives way to 9600 once the model really changes.
    bal.Device().setBaud(19200);
    bal.setModelo(M::balNenhum);  // the same model: the serial settings stay
    EXPECT_EQ(bal.Device().Baud(), 19200);
    bal.setPosIni(3);
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("balanca.log"));
    bal.setArqLOG(log);
    bal.setModelo(M::balToledo);  // another: a fresh object, the serial defaults back, the settings kept
    EXPECT_EQ(bal.Device().Baud(), 9600);
    EXPECT_EQ(bal.ModeloStr(), QStringLiteral("Toledo"));
    EXPECT_EQ(bal.PosIni(), 3);
    EXPECT_EQ(bal.ArqLOG(), log);
    EXPECT_EQ(bal.BAL().Protocolo(), QByteArray("Não Definido"));
    EXPECT_EQ(bal.BAL().Decimais(), 1000);
    bal.setModelo(static_cast<M>(-1));  // no model chosen in the settings list: the generic protocol
    EXPECT_EQ(bal.BAL().ClassName(), QStringLiteral("TZUDaBALClass"));
    EXPECT_EQ(bal.ModeloStr(), QStringLiteral("Generica"));

    // Only an active scale refuses a new model, and activating needs a port that opens, hence the
    // terminal in this test.
    TerminalFalso t;
    bal.setPorta(t.porta());
    bal.Ativar();
    try {
        bal.setModelo(M::balFilizola);
        ADD_FAILURE() << "no refusal";
    } catch (const ErroDispositivo& e) {
        EXPECT_EQ(e.mensagem(), QStringLiteral("Não é possível mudar o Modelo com ZUDaBAL Ativo"));
    }
    // The refusal comes before anything is changed: the old model is still in place.
    EXPECT_EQ(bal.ModeloStr(), QStringLiteral("Generica"));
}

TEST(Balanca, PositionsNeverSetRefuseToReadInsteadOfZeroKilograms)
{
    TerminalFalso t;
    TZUDaBAL bal;
    bal.setPorta(t.porta());
    // Returns the refusal's text, or an empty string if the reading went through, so a missing
    // refusal fails the comparison.
    const auto mensagem = [&bal] {
        try {
            (void)bal.LePeso(300);
        } catch (const ErroDispositivo& e) {
            return e.mensagem();
        }
        return QString();
    };
    // No model has been set yet. What is refused is the lack of positions, not balNenhum itself,
    // which reads a weight in the Nenhum case once they are given.
    EXPECT_EQ(mensagem(), QStringLiteral("Nenhuma balança configurada"));
    bal.setModelo(M::balGenerica);
    EXPECT_EQ(mensagem(), QStringLiteral("Modelo de balança Generica sem as posições do peso na resposta (PosIni e PosFim)"));
    bal.setModelo(M::balMarte);
    EXPECT_EQ(mensagem(), QStringLiteral("Modelo de balança Marte sem as posições do peso na resposta (PosIni e PosFim)"));
    // The positions are checked before the port is touched: nothing was sent, and neither the
    // component nor its device was left open.
    EXPECT_TRUE(t.todoRecebido().isEmpty());
    EXPECT_FALSE(bal.Ativo());
    EXPECT_FALSE(bal.Device().Ativo());
    // A reply handed in directly reads as a failed reading, never as 0 kg.
    EXPECT_EQ(bal.InterpretarRepostaPeso("001500"), d("-9"));
    // An empty reply is the exception and gives zero.
    EXPECT_EQ(bal.InterpretarRepostaPeso(""), Decimal(0));
}

TEST(Balanca, LePesoKeepsTheStateItFound)
{
    Balanca b(M::balToledo);
    // Two replies for the two readings below: the first finds the scale closed, the second finds
    // it open and monitored.
    b.terminal.roteiro({{STX + "001500" + ETX}, {STX + "002000" + ETX}});
    Decimal avisado;
    QByteArray resposta;
    b.bal.OnLePeso = [&](const Decimal& p, const QByteArray& r) {
        avisado = p;
        resposta = r;
    };
    EXPECT_EQ(b.bal.LePeso(400), d("1.5"));
    EXPECT_EQ(avisado, d("1.5"));
    // The event receives the raw frame with its control bytes, not just the digits.
    EXPECT_EQ(resposta, STX + "001500" + ETX);
    EXPECT_FALSE(b.bal.Ativo());
    EXPECT_FALSE(b.bal.Device().Ativo());

    b.bal.setMonitorarBalanca(true);
    b.bal.Ativar();
    EXPECT_TRUE(b.bal.TimerAtivo());
    // A reading asked for by hand must leave monitoring as it was: the scale open, the setting on
    // and the timer running.
    EXPECT_EQ(b.bal.LePeso(400), d("2"));
    EXPECT_TRUE(b.bal.Ativo());
    EXPECT_TRUE(b.bal.MonitorarBalanca());
    EXPECT_TRUE(b.bal.TimerAtivo());

    // An error of the caller's event comes out after the state is back.
    b.bal.Desativar();
    b.terminal.roteiro({{STX + "001500" + ETX}});
    b.bal.OnLePeso = [](const Decimal&, const QByteArray&) { throw std::runtime_error("no evento"); };
    EXPECT_THROW((void)b.bal.LePeso(400), std::runtime_error);
    // The handler threw during the reading, yet the scale is closed again as it was found, and the
    // monitoring setting has survived.
    EXPECT_FALSE(b.bal.Ativo());
    EXPECT_TRUE(b.bal.MonitorarBalanca());

    // A port that cannot be opened: the device's error, the scale stays closed.
    TZUDaBAL outra;
    outra.setPorta(QStringLiteral("/dev/ttyKIV_inexistente"));
    EXPECT_THROW((void)outra.LePeso(200), ErroDispositivo);
    EXPECT_FALSE(outra.Ativo());
}

TEST(Balanca, MonitoringReadsWhatTheScaleSendsByItself)
{
    Balanca b(M::balToledo);
    // An interval of 0 keeps the timer off even with monitoring on and the scale active. Setting
    // 150 below starts it without activating again.
    b.bal.setIntervalo(0);
    b.bal.setMonitorarBalanca(true);
    b.bal.Ativar();
    EXPECT_FALSE(b.bal.TimerAtivo());
    b.bal.setIntervalo(150);
    EXPECT_TRUE(b.bal.TimerAtivo());
    int avisos = 0;
    Decimal ultimo;
    b.bal.OnLePeso = [&](const Decimal& p, const QByteArray&) {
        ++avisos;
        ultimo = p;
    };
    // The timer's work is called directly, so the test does not depend on 150 ms going by.
    b.bal.MonitorarBalancaTimer();  // nothing waiting: no reading
    EXPECT_EQ(avisos, 0);
    // Returns only when the whole frame can be read on the program's side, so the next call is
    // sure to find it.
    b.terminal.escreve(STX + "003250" + ETX);
    b.bal.MonitorarBalancaTimer();
    EXPECT_EQ(avisos, 1);
    EXPECT_EQ(ultimo, d("3.25"));
    // Handling a reading must not leave the timer stopped, or monitoring would end after the first
    // weight.
    EXPECT_TRUE(b.bal.TimerAtivo());
    EXPECT_TRUE(b.terminal.todoRecebido().isEmpty());  // monitoring never asks
    b.bal.Desativar();
    EXPECT_FALSE(b.bal.TimerAtivo());
}

TEST(Balanca, LogLines)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("balanca.log"));
    Balanca b(M::balToledo);
    b.bal.setArqLOG(arquivo);
    QStringList tratadas;
    // The handler sees each line before the file does, and setting tratado keeps that line out of
    // it. The ATIVAR line is therefore looked for in tratadas and must be absent from the file.
    b.bal.setOnGravarLog([&tratadas](const QByteArray& l, bool& tratado) {
        tratadas << QString::fromLatin1(l);
        tratado = l.contains("ATIVAR");  // kept out of the file
    });
    b.terminal.roteiro(uma(STX + "001500" + ETX));
    (void)b.bal.LePeso(400);
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray texto = f.readAll();
    EXPECT_FALSE(texto.contains("ATIVAR"));
    EXPECT_TRUE(tratadas.first().contains(QStringLiteral("ATIVAR - ")));
    EXPECT_TRUE(tratadas.first().contains(QStringLiteral(" - Modelo: Toledo - Porta: ") + b.terminal.porta() + QStringLiteral("         Device: BAUD=9600")));
    // Control bytes go in as they are.
    const QList<QByteArray> linhas = texto.split('\n');
    // Three lines, each closed by CR LF, split into four parts: the last is the empty one after
    // the final line feed. The CR stays at the end of the others.
    ASSERT_EQ(linhas.size(), 4) << texto.constData();
    EXPECT_TRUE(linhas[0].startsWith("-- ")) << linhas[0].constData();
    EXPECT_TRUE(linhas[0].endsWith(" TX -> \x05\r")) << linhas[0].toHex().constData();
    // The literal is cut after \x02 because a hex escape takes in every hex digit that follows,
    // and the zeros of the weight would become part of it.
    EXPECT_TRUE(linhas[1].endsWith(" RX <- \x02" "001500\x03\r"));
    EXPECT_TRUE(linhas[2].endsWith("              UltimoPesoLido: 1,5 - Resposta: \x02" "001500\x03 - Protocolo: Protocolo B\r"))
        << linhas[2].constData();
}

} // namespace
