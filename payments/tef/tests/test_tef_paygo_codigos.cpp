// PayGo Web codes and conversions, the acquirer network table and the typed-data checks.
#include "payments/tef/EZUDaTEFErro.h"
#include "payments/tef/paygo/TZUDaTEFPayGoTabelaRedes.h"
#include "payments/tef/paygo/ZUDaPayGoCodigos.h"
#include "payments/tef/paygo/ZUDaPayGoValidacao.h"
#include "payments/tef/tests/ImprimeQString.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace kiv::payments::tef;
using namespace kiv::payments::tef::paygo;

// NomePWRET and its siblings give the known name of a code, or the prefix followed by the plain
// decimal number when there is none, sign included: -2476 comes out as "PWRET_-2476" and field 1
// as "PWINFO_1".
TEST(PayGoCodigos, Names)
{
    // The field obtido is filled while the table is being built, so all the conversions have run
    // before the first check, and one table can mix functions that take different kinds of code.
    struct Caso {
        const char* nome;
        QString obtido;
        const char* esperado;
    };
    const Caso casos[] = {
        {"cancel", NomePWRET(-2491), "PWRET_CANCEL"},
        {"the one name with another prefix", NomePWRET(-2448), "PWOFF_OFFMAXTABERR"},
        {"ok", NomePWRET(0), "PWRET_OK"},
        {"unnamed return code", NomePWRET(-2476), "PWRET_-2476"},
        {"first of the host range", NomePWRET(-2599), "PWRET_FROMHOSTPENDTRN"},
        {"handler raised", NomePWRET(-2497), "PWRET_MOREDATA"},
        {"display", NomePWRET(-2494), "PWRET_INVCALL"},
        {"pin-pad info", NomePWINFO(32533), "PWINFO_PPINFO"},
        {"unnamed field", NomePWINFO(1), "PWINFO_1"},
        {"last field", NomePWINFO(65500), "PWINFO_CONFTRANSIDENT"},
        {"undo by hand", NomePWCNF(12849), "PWCNF_REV_MANU_AUT"},
        {"version", NomePWOPER(252), "PWOPER_VERSION"},
        {"capture", NomePWDAT(20), "PWDAT_DSPQRCODE"},
        {"validation", NomePWVAL(2), "PWVAL_Modulo10"},
        {"entry", NomePWTYP(7), "PWTYP_AlfaNumEsp"},
        {"pin-pad message", NomePWDPIN(14), "PWDPIN_REDIGITE_O_CNPJ"},
        {"unnamed capture", NomePWDAT(4), "PWDAT_4"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(c.obtido, QString::fromLatin1(c.esperado));
    }
}

TEST(PayGoCodigos, Conversions)
{
    EXPECT_EQ(MoedaDeCodigoISO4217(986), 0);
    EXPECT_EQ(MoedaDeCodigoISO4217(840), 1);
    EXPECT_EQ(MoedaDeCodigoISO4217(978), 2);
    // The result is an internal currency number and not the ISO one: 32 happens to stay 32, while
    // 826 becomes 58 and the three codes above become 0, 1 and 2.
    EXPECT_EQ(MoedaDeCodigoISO4217(32), 32);
    EXPECT_EQ(MoedaDeCodigoISO4217(826), 58);

    using S = TZUDaTEFStatusTransacao;
    const std::pair<S, quint32> status[] = {
        {S::tefstsSucessoAutomatico, 289}, {S::tefstsSucessoManual, 12833}, {S::tefstsErroImpressao, 78129},
        {S::tefstsErroDispesador, 143665}, {S::tefstsErroEnergia, 536881}, {S::tefstsErroDiverso, 12849}};
    for (const auto& [s, cnf] : status) {
        EXPECT_EQ(StatusParaPWCNF(s), cnf) << nomeStatus(s).toStdString();
    }

    using O = TZUDaTEFOperacao;
    // An operation without a code of its own still gets a number: tefopNenhuma shares 32 with
    // tefopAdministrativo, and tefopTesteComunicacao gives 0.
    const std::pair<O, int> operacoes[] = {{O::tefopAdministrativo, 32}, {O::tefopVersao, 252},
                                           {O::tefopPagamento, 0x21}, {O::tefopCancelamento, 0x22},
                                           {O::tefopTesteComunicacao, 0}, {O::tefopNenhuma, 32}};
    for (const auto& [o, codigo] : operacoes) {
        EXPECT_EQ(OperacaoParaPWOPER(o), codigo) << nomeEnum(o).toStdString();
    }
}

TEST(PayGoCodigos, SepararChaveValor)
{
    struct Caso {
        const char* texto;
        bool ok;
        const char* chave;
        const char* valor;
    };
    // The split is made at the first equals sign, so "8=a=b" keeps "a=b" as its value. An empty
    // key or a text without the sign is refused.
    const Caso casos[] = {{"60=3", true, "60", "3"}, {"=5", false, "", ""}, {"sem igual", false, "", ""},
                          {"8=a=b", true, "8", "a=b"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        QString chave, valor;
        EXPECT_EQ(SepararChaveValor(QString::fromLatin1(c.texto), chave, valor), c.ok);
        // What the two strings hold after a refusal is not fixed by this test, so callers have to
        // look at the result first.
        if (c.ok) {
            EXPECT_EQ(chave, QString::fromLatin1(c.chave));
            EXPECT_EQ(valor, QString::fromLatin1(c.valor));
        }
    }
}

TEST(PayGoValidacao, Modulo10WithWeightsTwoToNine)
{
    // Weights start at 2 on the digit left of the check digit, and the digits of each product are
    // added. For 4321: 1x2=2, 2x3=6, 3x4=12 gives 3, 4x5=20 gives 2, in all 13, and 7 more reach
    // the next ten. An empty text or a letter makes the number invalid.
    const std::pair<const char*, bool> casos[] = {
        {"43217", true}, {"43218", false}, {"18", true}, {"", false}, {"4321a", false},
        // nine ones: weights 2..9 then 2 again sum to 46, digit 4 (a weight of 10 would give 5)
        {"1111111114", true}, {"1111111115", false}};
    for (const auto& [texto, valido] : casos) {
        SCOPED_TRACE(texto);
        EXPECT_EQ(ValidarModulo10(QString::fromLatin1(texto)), valido);
    }
}

TEST(PayGoRedes, BuiltInTable)
{
    QTemporaryDir dir;
    // The folder is empty, so the rows can only come from the built-in table, and they can be
    // searched without calling Load first.
    TZUDaTEFPayGoTabelaRedes t(QString(), QString(), dir.path());
    EXPECT_EQ(t.FileName(), dir.path() + QStringLiteral("/RedesPayGo.txt"));
    const TZUDaTEFPayGoRede* r = t.Find(0);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->NomeTrad, QStringLiteral("VISANET"));
    EXPECT_EQ(r->CodSATCFe, 12);
    EXPECT_EQ(r->CNPJ, QStringLiteral("01.027.058/0001-91"));
    EXPECT_EQ(t.Count(), 97);

    r = t.Find(113);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->NomeTrad, QStringLiteral("SIPAG"));
    EXPECT_FALSE(t.Find(999));

    // The search ignores case and surrounding blanks and compares NomePGWeb, which may differ from
    // the NomeTrad of the row it finds.
    r = t.FindPGWeb(QStringLiteral(" rede "));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Codigo, 52);
    EXPECT_EQ(r->NomeTrad, QStringLiteral("REDECARD"));
    EXPECT_EQ(r->CodSATCFe, 25);
    ASSERT_TRUE(t.FindPGWeb(QStringLiteral("vero")));
    EXPECT_EQ(t.FindPGWeb(QStringLiteral("vero"))->Codigo, 57);
    // An empty name gives the row with code 0 instead of a null pointer, although the last row of
    // the table has an empty NomePGWeb too.
    ASSERT_TRUE(t.FindPGWeb(QString()));
    EXPECT_EQ(t.FindPGWeb(QString())->Codigo, 0);

    EXPECT_EQ(t.Find(4)->CodSATCFe, 999);
    // The text comes back exactly as the table holds it, inner and trailing blanks included.
    EXPECT_EQ(t.Find(18)->CNPJ, QStringLiteral("12.815.827 /0001-32"));
    EXPECT_EQ(t.Find(90)->CNPJ, QStringLiteral("24.734.420/0001-60 "));
    const TZUDaTEFPayGoRede& ultima = t.GetObject(t.Count() - 1);
    EXPECT_EQ(ultima.NomeTrad, QStringLiteral("MERCADO PAGO"));
    EXPECT_TRUE(ultima.NomePGWeb.isEmpty());
    EXPECT_EQ(ultima.CodSATCFe, 999);
    EXPECT_TRUE(ultima.CNPJ.isEmpty());
}

TEST(PayGoRedes, FileBesideTheProgramReplacesTheBuiltInTable)
{
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("RedesPayGo.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Of the five lines two survive: the comment, the line with three fields and the one whose
    // code is not a number are skipped. Quotes around a field are removed, and an empty fourth
    // field reads as 999.
    f.write("#comentario\r\n7|X|Y\r\nABC|X|Y|1|Z\r\n\"500\"|NOVA|\"NOVA WEB\"|7|11.111.111/0001-11\r\n501|OUTRA|W|\r\n");
    f.close();
    TZUDaTEFPayGoTabelaRedes t(QString(), QString(), dir.path());
    t.Load();
    ASSERT_EQ(t.Count(), 2);
    EXPECT_FALSE(t.Find(0));
    const TZUDaTEFPayGoRede* r = t.FindPGWeb(QStringLiteral("nova web"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Codigo, 500);
    EXPECT_EQ(r->CodSATCFe, 7);
    EXPECT_EQ(r->CNPJ, QStringLiteral("11.111.111/0001-11"));
    EXPECT_EQ(t.Find(501)->CodSATCFe, 999);

    try {
        t.setFileName(dir.filePath(QStringLiteral("nada.txt")));
        FAIL() << "no error";
    } catch (const EZUDaTEFErro& e) {
        EXPECT_EQ(e.mensagem(), QStringLiteral("Arquivo: %1 não encontrado").arg(dir.filePath(QStringLiteral("nada.txt"))));
    }
    // The failed change of file left the two loaded rows in place. An empty name then brings the
    // built-in rows back, even though the folder still holds its own file.
    EXPECT_EQ(t.Count(), 2);
    t.setFileName(QString());
    EXPECT_EQ(t.Find(0)->NomeTrad, QStringLiteral("VISANET"));
}
