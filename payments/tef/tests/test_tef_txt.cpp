// The file exchange with a TEF manager program and the two managers' commands and responses,
// against a manager played in a pair of folders: the field file, the settings, the request,
// status and response cycle with its failures, and what each command writes and reads.
#include "payments/tef/EZUDaTEFErro.h"
#include "payments/tef/tests/GerenteTxtFalso.h"
#include "payments/tef/tests/ImprimeQString.h"
#include "payments/tef/txt/TZUDaTEFTXTGerenciadores.h"

#include <gtest/gtest.h>

#include <QTime>

using namespace kiv::payments::tef;
using namespace kiv::payments::tef::txt;
using kiv::platform::Decimal;

namespace {

// Turns the outcome of a call into text, so one comparison covers success and failure alike. Only
// EZUDaTEFErro is caught; another exception type leaves the helper and fails the test by itself. A
// call that doesn't throw gives "(nenhum erro)", a value the tables below also compare against.
QString erroDe(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EZUDaTEFErro& e) {
        return e.mensagem();
    }
    return QStringLiteral("(nenhum erro)");
}

// Opened without text mode and decoded as Latin-1, one character per byte, so the CR LF line ends
// reach the comparison untouched. A file that can't be opened reads as an empty string.
QString conteudo(const QString& arquivo)
{
    QFile f(arquivo);
    f.open(QIODevice::ReadOnly);
    return QString::fromLatin1(f.readAll());
}

// A manager object pointed at the fake's folders, on the fake's clock.
template <class G>
struct Troca {
    Troca()
    {
        g.Config().setDirReq(gerente.req());
        g.Config().setDirResp(gerente.resp());
        // With 100 ms per round of waiting, the simulated times asserted below come out exact.
        g.Config().TempoEsperaLacoVerificacaoArquivo = 100;
        g.Config().NivelLog = 3;
        // The handlers capture this, so a Troca has to stay where it was built; the table test
        // further down keeps its instances behind unique_ptr for the same reason that it must
        // outlive an if block.
        g.QuandoGravarLog = [this](const QString& l, bool& tratado) {
            log << l;
            tratado = true;
        };
        g.Relogio = [this] { return agora; };
        // Time moves only here: nothing really sleeps, the counter jumps by the requested pause
        // and the fake then gets its turn to look at the folders. Without the increment a timed
        // wait would never run out, and without the call to olhar no request would be noticed
        // during the wait.
        g.Pausar = [this](int ms) {
            agora += ms;
            gerente.olhar();
        };
    }
    // Declared before g, so it is built first and destroyed last: the fake's folders are there for
    // as long as the object that uses them.
    GerenteTxtFalso gerente;
    G g;
    qint64 agora = 0;
    QStringList log;
};

} // namespace

TEST(TefTxtArquivo, FieldsAreWrittenSortedAndReadBack)
{
    GerenteTxtFalso pastas;
    const QString nome = pastas.req() + QStringLiteral("x.001");
    TZUDaTEFTXTArquivo a;
    // The trailer is set first yet expected on the last line, which shows that the order of
    // writing comes from the keys and not from the order of the calls.
    a.GetCampoIdSeq(999, 999).setTexto(QStringLiteral("0"));
    // Amounts are written in cents without a separator and with at least three digits: 45.67
    // becomes 4567 and 0.05 becomes 005.
    a.GetCampoIdSeq(3, 0).setValor(Decimal::parse(u"45.67"));
    a.GetCampoIdSeq(5, 0).setValor(Decimal::parse(u"0.05"));
    // A zero amount and a zero integer leave no line at all, so 006-000 and 007-000 are absent
    // from the expected file. The text "0" of 999-999 is still written.
    a.GetCampoIdSeq(6, 0).setValor(Decimal());
    a.GetCampoIdSeq(7, 0).setInteiro(0);
    a.GetCampoIdSeq(8, 0).setData(QDate(2026, 12, 28));
    a.GetCampoIdSeq(23, 0).setHora(QTime(9, 5, 7));
    a.GetCampoIdSeq(29, 1).setTexto(QStringLiteral("\"LINHA 1\""));
    a.SalvarArquivo(nome);
    // Dates go out as day, month and four-digit year (28122026), times as hours, minutes and
    // seconds padded to two digits (090507). The quotes of a receipt line are kept as they are.
    EXPECT_EQ(conteudo(nome), QStringLiteral("003-000 = 4567\r\n005-000 = 005\r\n008-000 = 28122026\r\n"
                                             "023-000 = 090507\r\n029-001 = \"LINHA 1\"\r\n999-999 = 0\r\n"));

    // An empty erro stands for a successful read. campos is compared in both cases, so it also
    // pins what remains in the object after a failed read.
    struct Caso {
        const char* nome;
        QStringList linhas;
        QString erro;
        QStringList campos; // "key=value" of what was read
    };
    // Reading stops at the first bad line but keeps the fields before it: "010-000 = A" followed
    // by "lixo" raises the error and still leaves 010-000=A. In the negative case the second dash
    // belongs to the sequence, which is then -1.
    const Caso casos[] = {
        {"values trimmed, empty skipped, Nil empty",
         {QStringLiteral(" 010-000 =  REDE "), QStringLiteral("011-000 = "), QStringLiteral("012-000 = Nil")}, {},
         {QStringLiteral("010-000=REDE"), QStringLiteral("012-000=")}},
        {"line without a dash", {QStringLiteral("010-000 = A"), QStringLiteral("lixo")},
         QStringLiteral("Linha inválida para Arquivo TEF"), {QStringLiteral("010-000=A")}},
        {"negative sequence", {QStringLiteral("010--1 = A")}, QStringLiteral("Linha inválida para Arquivo TEF"), {}},
        {"no equals sign", {QStringLiteral("010-000 A")}, QStringLiteral("Linha inválida para Arquivo TEF"), {}},
        {"letters for the number", {QStringLiteral("0x0-000 = A")}, QStringLiteral("Linha inválida para Arquivo TEF"), {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // A new object for each row, so fields left by a failed read can't leak into the next
        // comparison.
        TZUDaTEFTXTArquivo l;
        EXPECT_EQ(erroDe([&] { l.LerArquivo(c.linhas); }), c.erro.isEmpty() ? QStringLiteral("(nenhum erro)") : c.erro);
        QStringList lidos;
        for (int i = 0; i < l.Count(); ++i)
            lidos << l.GetItem(i).Nome + QLatin1Char('=') + l.GetItem(i).AsString();
        EXPECT_EQ(lidos, c.campos);
    }
    TZUDaTEFTXTArquivo l;
    // Reads back the file saved at the top of the test: 4567 has to return as 45.67 and 28122026
    // as the same date, so the reader must undo the writer's formats.
    l.LerArquivo(nome);
    EXPECT_EQ(l.Valor(3, 0).AsFloat(), Decimal::parse(u"45.67"));
    EXPECT_EQ(l.Valor(8, 0).AsDate(), QDate(2026, 12, 28));
    // The message carries the full path that was asked for, not just the file name.
    EXPECT_EQ(erroDe([&] { l.LerArquivo(pastas.req() + QStringLiteral("nada.001")); }),
              QStringLiteral("Arquivo %1nada.001 não existe").arg(pastas.req()));
}

TEST(TefTxtArquivo, SettingsFoldersNamesAndLimits)
{
    TZUDaTEFTXTConfig c;
    EXPECT_EQ(c.TempoLimiteEsperaStatus(), 7000);
    // The limit is clamped to 1000 to 30000 ms instead of being refused: 500 is stored as 1000 and
    // 60000 as 30000.
    c.setTempoLimiteEsperaStatus(500);
    EXPECT_EQ(c.TempoLimiteEsperaStatus(), 1000);
    c.setTempoLimiteEsperaStatus(60000);
    EXPECT_EQ(c.TempoLimiteEsperaStatus(), 30000);
    struct Pasta {
        const char* valor;
        const char* esperado;
    };
    // Four spellings lead to a folder with forward slashes and exactly one at the end. A trailing
    // file name such as x.txt is dropped, while a last part without an extension counts as a
    // folder.
    for (const Pasta& p : {Pasta{"/dados/TEF/Req", "/dados/TEF/Req/"}, Pasta{"/dados/TEF/Req/x.txt", "/dados/TEF/Req/"},
                           Pasta{"/dados/TEF/Req/", "/dados/TEF/Req/"}, Pasta{"C:\\TEF\\Req", "C:/TEF/Req/"}}) {
        c.setDirReq(QString::fromLatin1(p.valor));
        EXPECT_EQ(c.DirReq(), QString::fromLatin1(p.esperado)) << p.valor;
    }
    // A bare name with no folder part is refused, and the refused call must leave the previous
    // value in place, as the next check shows.
    EXPECT_EQ(erroDe([&] { c.setDirResp(QStringLiteral("Resp")); }), QStringLiteral("Diretório de DirResp não pode ser vazio"));
    EXPECT_EQ(c.DirResp(), QStringLiteral("/TEF_Dial/Resp/"));
    // Only the name survives; the folder in the argument is discarded because the folder is a
    // setting of its own.
    c.setArqReq(QStringLiteral("/outra/IntPos.002"));
    EXPECT_EQ(c.ArqReq(), QStringLiteral("IntPos.002"));
    c.NivelLog = 3;
    TZUDaTEFTXTConfig d;
    d.Assign(c);
    EXPECT_EQ(d.DirReq(), c.DirReq());
    EXPECT_EQ(d.TempoLimiteEsperaStatus(), 30000);
    // Assign takes over the folder and the limit but not the log level: c was set to 3 and d still
    // has 2.
    EXPECT_EQ(d.NivelLog, 2);
    TZUDaTEFTXTGerenciadorPadrao g;
    // Only the request folder is changed. The request and temporary files follow it, while the
    // status file stays under the default response folder.
    g.Config().setDirReq(QStringLiteral("/x/Req"));
    EXPECT_EQ(g.ArqReq(), QStringLiteral("/x/Req/IntPos.001"));
    EXPECT_EQ(g.ArqTemp(), QStringLiteral("/x/Req/IntPos.tmp"));
    EXPECT_EQ(g.ArqSts(), QStringLiteral("/TEF_Dial/Resp/IntPos.sts"));
}

TEST(TefTxtTroca, CycleFailuresAndIdentificationNumbers)
{
    struct Caso {
        const char* nome;
        // Run on the fake before the command is sent, to put it into the failure of the row.
        std::function<void(GerenteTxtFalso&)> preparar;
        QString erro;
        bool requisicaoFica; // the request file is left for the manager
    };
    // The request stays on disk only in the row where the fake doesn't answer with a status; in
    // the others it must be gone by the time the error reaches the caller.
    const Caso casos[] = {
        {"manager not running", [](GerenteTxtFalso& g) { g.semStatus = true; },
         QStringLiteral("Gerenciador Padrão não está respondendo"), true},
        {"status of another request", [](GerenteTxtFalso& g) { g.idDoStatus = QStringLiteral("1"); },
         QStringLiteral("Resposta do Gerenciador Padrão, inválida"), false},
        {"response without trailer",
         [](GerenteTxtFalso& g) { g.respostaBruta = {QStringLiteral("000-000 = ADM"), QStringLiteral("009-000 = 0")}; },
         QStringLiteral("Resposta do Gerenciador Padrão, inválida"), false},
        {"broken response line", [](GerenteTxtFalso& g) { g.respostaBruta = {QStringLiteral("000-000 = ADM"), QStringLiteral("???")}; },
         QStringLiteral("Linha inválida para Arquivo TEF"), false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Troca<TZUDaTEFTXTGerenciadorPadrao> t;
        // With the activation off, the ADM itself meets the failure, rather than an ATV sent ahead
        // of it.
        t.g.Enviar_ATV_Antes = false;
        c.preparar(t.gerente);
        EXPECT_EQ(erroDe([&] { t.g.ADM(); }), c.erro);
        // Whatever the failure, the object has to return to the free state and leave no temporary
        // file behind, so a later command starts from a clean exchange.
        EXPECT_EQ(t.g.Status(), TZUDaTEFTXTStatus::tefstLivre);
        EXPECT_EQ(QFileInfo::exists(t.g.ArqReq()), c.requisicaoFica);
        EXPECT_FALSE(QFileInfo::exists(t.g.ArqTemp()));
    }
    {
        // the status wait is bounded by its limit on the exchange's clock
        Troca<TZUDaTEFTXTGerenciadorPadrao> t;
        t.gerente.semStatus = true;
        t.g.Config().setTempoLimiteEsperaStatus(2000);
        QList<double> restantes;
        // Collects the seconds left that are reported on each round of the wait.
        t.g.QuandoAguardarArquivo = [&](const QString&, double s, bool&) { restantes << s; };
        EXPECT_EQ(erroDe([&] { t.g.ATV(); }), QStringLiteral("Gerenciador Padrão não está respondendo"));
        // The clock starts at 0, so the wait ends after 20 pauses of 100 ms, exactly on the limit.
        EXPECT_EQ(t.agora, 2000);
        ASSERT_FALSE(restantes.isEmpty());
        // The first report comes after one pause: (2000 - 100) / 1000 = 1.9 seconds left.
        EXPECT_DOUBLE_EQ(restantes.first(), 1.9);
    }
    {
        // the response wait has no limit: only an interruption ends it
        Troca<TZUDaTEFTXTGerenciadorPadrao> t;
        t.g.Enviar_ATV_Antes = false;
        t.gerente.semResposta = true;
        int voltas = 0;
        // The callback also serves the wait for the status file, hence the test on the name. For
        // the response the seconds are negative, which marks a wait without a limit. 500 rounds of
        // 100 ms are 50 simulated seconds, past the 30 second maximum of the status limit, so no
        // timeout of that kind can be what ends it.
        t.g.QuandoAguardarArquivo = [&](const QString& arq, double s, bool& interromper) {
            if (arq == t.g.ArqResp()) {
                EXPECT_LT(s, 0);
                interromper = ++voltas == 500;
            }
        };
        EXPECT_EQ(erroDe([&] { t.g.ADM(); }), QStringLiteral("Espera de Resposta interrompida pelo usuário"));
        // The count stops at 500, so the interruption takes effect in the round that asks for it.
        EXPECT_EQ(voltas, 500);
        EXPECT_EQ(t.g.Status(), TZUDaTEFTXTStatus::tefstLivre);
    }
    // consecutive numbers from the seconds of the day; the application's own when it gives one
    Troca<TZUDaTEFTXTGerenciadorPadrao> t;
    // Without activations each ADM adds one entry to recebidas, so the indexes below match the
    // order of the calls.
    t.g.Enviar_ATV_Antes = false;
    const int antes = QTime(0, 0).secsTo(QTime::currentTime());
    t.g.ADM();
    t.g.ADM();
    const qint64 primeiro = t.gerente.recebidas[0]["001-000"].toLongLong();
    // The number is taken from the real clock and not from the simulated one, so it can only be
    // held to a range: up to two seconds after the reading made before the first command.
    EXPECT_GE(primeiro, antes);
    EXPECT_LE(primeiro, antes + 2);
    EXPECT_EQ(t.gerente.recebidas[1]["001-000"].toLongLong(), primeiro + 1);
    // A zero from the handler means it gives no number, and the object's own sequence goes on: the
    // third command gets primeiro + 2.
    t.g.QuandoObterID = [](const QString&, qint64& id) { id = 0; };
    t.g.ADM();
    EXPECT_EQ(t.gerente.recebidas[2]["001-000"].toLongLong(), primeiro + 2);
    // The handler receives the command's header and can choose by it; here only ADM gets 777,
    // which is sent as it is.
    t.g.QuandoObterID = [](const QString& h, qint64& id) { id = h == QLatin1String("ADM") ? 777 : 0; };
    t.g.ADM();
    EXPECT_EQ(t.gerente.recebidas[3]["001-000"], QStringLiteral("777"));
    // a file of an earlier exchange is removed before the next request
    GerenteTxtFalso::escrever(t.g.ArqResp(), {QStringLiteral("000-000 = CRT")});
    // With the fake writing no response, a file found at ArqResp after the call could only be the
    // one planted above. The ATV still completes, as it needs no more than the status.
    t.gerente.semResposta = true;
    t.g.ATV();
    EXPECT_FALSE(QFileInfo::exists(t.g.ArqResp()));
    EXPECT_TRUE(t.log.contains(QStringLiteral("    AVISO: Arquivo %1 já existe").arg(t.g.ArqResp())));
}

TEST(TefTxtGerenciadores, WhatEachCommandWrites)
{
    // comando takes the base class so that one table serves both managers. The paygo flag decides
    // which object is built, and rows that cast down to TZUDaTEFTXTPayGo depend on it being true.
    struct Caso {
        const char* nome;
        bool paygo;
        bool atvAntes;
        std::function<void(TZUDaTEFTXTGerenciadorPadrao&)> comando;
        QStringList cabecalhos;
        QStringList linhas; // of the last request, without 001-000
    };
    // A fixed moment, declared before the table because some of its lambdas capture it by
    // reference.
    const QDateTime quando(QDate(2026, 12, 28), QTime(10, 30, 15));
    const Caso casos[] = {
        {"CRT with the ATV before", false, true,
         [](TZUDaTEFTXTGerenciadorPadrao& g) { g.CRT(Decimal::parse(u"45.67"), QStringLiteral("VENDA-1")); },
         {QStringLiteral("ATV"), QStringLiteral("CRT")},
         {QStringLiteral("000-000 = CRT"), QStringLiteral("002-000 = VENDA-1"), QStringLiteral("003-000 = 4567"),
          QStringLiteral("999-999 = 0")}},
        {"CRT alone in dollars", false, false,
         [](TZUDaTEFTXTGerenciadorPadrao& g) { g.CRT(Decimal::parse(u"0.5"), {}, 1); }, {QStringLiteral("CRT")},
         {QStringLiteral("000-000 = CRT"), QStringLiteral("003-000 = 050"), QStringLiteral("004-000 = 1"),
          QStringLiteral("999-999 = 0")}},
        {"CNC", false, true,
         [&](TZUDaTEFTXTGerenciadorPadrao& g) {
             // The one QDateTime is split over two fields, date in 022-000 and time in 023-000;
             // the amount 10 goes out as 1000 cents.
             g.CNC(Decimal::parse(u"10"), QStringLiteral("REDE"), QStringLiteral("123"), quando);
         },
         {QStringLiteral("ATV"), QStringLiteral("CNC")},
         {QStringLiteral("000-000 = CNC"), QStringLiteral("003-000 = 1000"), QStringLiteral("010-000 = REDE"),
          QStringLiteral("012-000 = 123"), QStringLiteral("022-000 = 28122026"), QStringLiteral("023-000 = 103015"),
          QStringLiteral("999-999 = 0")}},
        {"CNF never has an ATV before", false, true,
         [](TZUDaTEFTXTGerenciadorPadrao& g) { g.CNF(QStringLiteral("REDE"), QStringLiteral("123"), QStringLiteral("F1")); },
         {QStringLiteral("CNF")},
         {QStringLiteral("000-000 = CNF"), QStringLiteral("010-000 = REDE"), QStringLiteral("012-000 = 123"),
          QStringLiteral("027-000 = F1"), QStringLiteral("999-999 = 0")}},
        {"CHQ", false, false,
         [](TZUDaTEFTXTGerenciadorPadrao& g) {
             // The date 5 January 2027 is written as 05012027, so the leading zero of the day must
             // not be lost.
             g.CHQ(Decimal::parse(u"80"), QStringLiteral("V2"), QStringLiteral("CMC7X"), QLatin1Char('J'),
                   QStringLiteral("11222333000181"), QDate(2027, 1, 5), QStringLiteral("001"), QStringLiteral("1234"));
         },
         {QStringLiteral("CHQ")},
         {QStringLiteral("000-000 = CHQ"), QStringLiteral("002-000 = V2"), QStringLiteral("003-000 = 8000"),
          QStringLiteral("005-000 = CMC7X"), QStringLiteral("006-000 = J"), QStringLiteral("007-000 = 11222333000181"),
          QStringLiteral("008-000 = 05012027"), QStringLiteral("033-000 = 001"), QStringLiteral("034-000 = 1234"),
          QStringLiteral("999-999 = 0")}},
        {"PayGo NCN carries only its own fields", true, true,
         [](TZUDaTEFTXTGerenciadorPadrao& g) {
             // The cast is valid because this row sets paygo. NCN is then called through the base
             // reference and still has to write the PayGo fields: 738-000 carries the register set
             // here, while 706, 725 and 726 stay out.
             static_cast<TZUDaTEFTXTPayGo&>(g).RegistroCertificacao = QStringLiteral("REG9");
             g.NCN(QStringLiteral("REDE"), QStringLiteral("5"), {});
         },
         {QStringLiteral("NCN")},
         {QStringLiteral("000-000 = NCN"), QStringLiteral("010-000 = REDE"), QStringLiteral("012-000 = 5"),
          QStringLiteral("733-000 = 225"), QStringLiteral("738-000 = REG9"), QStringLiteral("999-999 = 0")}},
        {"PayGo CRT with the defaults", true, true,
         [&](TZUDaTEFTXTGerenciadorPadrao& g) {
             // Here the moment goes into a single field with a two-digit year, 261228103015,
             // unlike the CNC above. 1.5 becomes 150 in 727-000, and the empty text and the zero
             // amount produce no line.
             static_cast<TZUDaTEFTXTPayGo&>(g).CRT(Decimal::parse(u"12.34"), QStringLiteral("V3"), quando, 1, 2, 1,
                                                   QLatin1Char('F'), QStringLiteral("12345678909"), 3, {},
                                                   Decimal::parse(u"1.5"), Decimal(), QStringLiteral("CIELO"));
         },
         {QStringLiteral("ATV"), QStringLiteral("CRT")},
         {QStringLiteral("000-000 = CRT"), QStringLiteral("002-000 = V3"), QStringLiteral("003-000 = 1234"),
          QStringLiteral("006-000 = F"), QStringLiteral("007-000 = 12345678909"), QStringLiteral("010-000 = CIELO"),
          QStringLiteral("018-000 = 3"), QStringLiteral("706-000 = 495"), QStringLiteral("717-000 = 261228103015"),
          QStringLiteral("725-000 = ZUDaTEFTXTPayGo"), QStringLiteral("726-000 = pt"), QStringLiteral("727-000 = 150"),
          QStringLiteral("731-000 = 1"), QStringLiteral("732-000 = 2"), QStringLiteral("733-000 = 225"),
          QStringLiteral("749-000 = 1"), QStringLiteral("999-999 = 0")}},
        {"PayGo MNU", true, false,
         [](TZUDaTEFTXTGerenciadorPadrao& g) {
             // The options are sent as a count in 761-000 and one 762 field each, with the
             // sequence starting at 1.
             static_cast<TZUDaTEFTXTPayGo&>(g).MNU(QStringLiteral("Escolha"), {QStringLiteral("A"), QStringLiteral("B")});
         },
         {QStringLiteral("MNU")},
         {QStringLiteral("000-000 = MNU"), QStringLiteral("706-000 = 495"), QStringLiteral("725-000 = ZUDaTEFTXTPayGo"),
          QStringLiteral("726-000 = pt"), QStringLiteral("733-000 = 225"), QStringLiteral("760-000 = Escolha"),
          QStringLiteral("761-000 = 2"), QStringLiteral("762-001 = A"), QStringLiteral("762-002 = B"),
          QStringLiteral("999-999 = 0")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The two Troca instantiations are unrelated types, so each has its own holder, and the
        // rest of the loop works through g and gerente. The holders are declared outside the if,
        // otherwise the objects would be gone before the command runs.
        std::unique_ptr<Troca<TZUDaTEFTXTGerenciadorPadrao>> padrao;
        std::unique_ptr<Troca<TZUDaTEFTXTPayGo>> paygo;
        TZUDaTEFTXTGerenciadorPadrao* g = nullptr;
        GerenteTxtFalso* gerente = nullptr;
        if (c.paygo) {
            paygo = std::make_unique<Troca<TZUDaTEFTXTPayGo>>();
            g = &paygo->g;
            gerente = &paygo->gerente;
        } else {
            padrao = std::make_unique<Troca<TZUDaTEFTXTGerenciadorPadrao>>();
            g = &padrao->g;
            gerente = &padrao->gerente;
        }
        g->Enviar_ATV_Antes = c.atvAntes;
        c.comando(*g);
        EXPECT_EQ(gerente->cabecalhos(), c.cabecalhos);
        // An activation may come first, so the command under test is the last request received.
        QStringList linhas = gerente->recebidas.last().linhas;
        // The identification number derives from the time of day and changes between runs, so it
        // can't be part of a fixed expectation.
        linhas.removeIf([](const QString& l) { return l.startsWith(QLatin1String("001-000")); });
        EXPECT_EQ(linhas, c.linhas);
        // Two headers in a PayGo row mean that an ATV went first. It must carry 733-000 and none
        // of the other PayGo fields of the command that follows.
        if (c.cabecalhos.size() == 2 && c.paygo) {
            QStringList atv = gerente->recebidas.first().linhas;
            atv.removeIf([](const QString& l) { return l.startsWith(QLatin1String("001-000")); });
            EXPECT_EQ(atv, (QStringList{QStringLiteral("000-000 = ATV"), QStringLiteral("733-000 = 225"),
                                        QStringLiteral("999-999 = 0")}));
        }
    }
    TZUDaTEFTXTPayGo p;
    // With these five switches off the sum falls from the 495 seen in 706-000 above to 388, a
    // difference of 107.
    p.SuportaTroco = p.SuportaDesconto = p.SuportaViasDiferentes = p.UsarCupomReduzido = p.SuportaReajusteValor = false;
    EXPECT_EQ(p.Capacidades(), 388);
    // p isn't connected to a fake. CHQ is refused with its own message, and a menu without options
    // returns -1.
    EXPECT_EQ(erroDe([&] { p.CHQ(Decimal(1)); }), QStringLiteral("Comando CHQ não existe no TEF PayGo"));
    EXPECT_EQ(p.MNU(QStringLiteral("T"), {}), -1);
}

TEST(TefTxtGerenciadores, ExtraFieldsGoWithTheCommandNotTheActivation)
{
    Troca<TZUDaTEFTXTGerenciadorPadrao> t;
    // ParamReq is filled through the same line parser as a file, so its entries follow the "key =
    // value" form.
    t.g.ParamReq.LerArquivo(QStringList{QStringLiteral("700-000 = EXTRA")});
    t.g.CRT(Decimal(5));
    // An assertion that stops the test, because the lines below index two requests.
    ASSERT_EQ(t.gerente.cabecalhos(), (QStringList{QStringLiteral("ATV"), QStringLiteral("CRT")}));
    EXPECT_EQ(t.gerente.recebidas[0]["700-000"], QString());
    EXPECT_EQ(t.gerente.recebidas[1]["700-000"], QStringLiteral("EXTRA"));
}

TEST(TefTxtGerenciadores, AnswersOfMenuDocumentAndApproval)
{
    // menu is the expected return value: the position of the chosen option counted from 1, or -1
    // when there is no valid choice.
    struct Caso {
        const char* nome;
        QStringList resposta;
        int menu;
    };
    // The answer may come in 763-000 or in 762-000 and is matched by the option's text: "b" finds
    // B and gives 2, "C" gives 3. A declined response gives -1 even though its text A is a valid
    // option.
    for (const Caso& c : {Caso{"answer by text, case ignored", {QStringLiteral("009-000 = 0"), QStringLiteral("763-000 = b")}, 2},
                          Caso{"answer in 762", {QStringLiteral("009-000 = 0"), QStringLiteral("762-000 = C")}, 3},
                          Caso{"not an option", {QStringLiteral("009-000 = 0"), QStringLiteral("763-000 = Z")}, -1},
                          Caso{"declined", {QStringLiteral("009-000 = 5"), QStringLiteral("763-000 = A")}, -1}}) {
        SCOPED_TRACE(c.nome);
        Troca<TZUDaTEFTXTPayGo> t;
        t.gerente.responder = [&](const RequisicaoTxt&) { return c.resposta; };
        EXPECT_EQ(t.g.MNU(QStringLiteral("T"), {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}), c.menu);
    }
    Troca<TZUDaTEFTXTPayGo> t;
    // Echoes 006-000 of the request in the answer, so the result J123 proves both that the letter
    // was sent and that 007-000 was read.
    t.gerente.responder = [](const RequisicaoTxt& q) {
        return QStringList{QStringLiteral("009-000 = 0"), QStringLiteral("007-000 = ") + q["006-000"] + QStringLiteral("123")};
    };
    EXPECT_EQ(t.g.CPD(QLatin1Char('J')), QStringLiteral("J123"));
    // The header on file is CDP, although the method is called CPD.
    EXPECT_EQ(t.gerente.cabecalhos().last(), QStringLiteral("CDP"));
    // Any status but 0 in these answers means refusal: CPD then returns an empty string and QRP
    // false.
    t.gerente.responder = [](const RequisicaoTxt&) { return QStringList{QStringLiteral("009-000 = 1")}; };
    EXPECT_EQ(t.g.CPD(QLatin1Char('F')), QString());
    EXPECT_FALSE(t.g.QRP(QStringLiteral("qr")));
    // The refusal comes from the response, so the text had already been sent to the manager.
    EXPECT_EQ(t.gerente.recebidas.last()["764-000"], QStringLiteral("qr"));
}

TEST(TefTxtGerenciadores, ResponsesOfBothManagers)
{
    struct Caso {
        const char* nome;
        bool paygo;
        bool viaReduzida;
        QStringList linhas;
        std::function<void(const TZUDaTEFResp&)> conferir;
    };
    // Two lines are quoted and the third isn't, so the removal of quotes has to cope with both
    // forms. 028-000 holds the number of lines.
    const QStringList via{QStringLiteral("028-000 = 3"), QStringLiteral("029-001 = \"LINHA 1\""),
                          QStringLiteral("029-002 = \"LINHA 2\""), QStringLiteral("029-003 = LINHA 3")};
    const Caso casos[] = {
        {"standard receipt unquoted in both copies", false, false,
         via + QStringList{QStringLiteral("009-000 = 0"), QStringLiteral("011-000 = 10"), QStringLiteral("003-000 = 4567")},
         [](const TZUDaTEFResp& r) {
             // A single image in the 029 fields fills both copies.
             const QStringList l{QStringLiteral("LINHA 1"), QStringLiteral("LINHA 2"), QStringLiteral("LINHA 3")};
             EXPECT_EQ(r.ImagemComprovante1aVia, l);
             EXPECT_EQ(r.ImagemComprovante2aVia, l);
             EXPECT_TRUE(r.Confirmar);
             EXPECT_TRUE(r.Sucesso);
             // The 10 in 011-000 is read as credit, and with no 018-000 the sale counts as a
             // single payment.
             EXPECT_TRUE(r.Credito);
             EXPECT_EQ(r.TipoOperacao, TZUDaTEFRespTipoOperacao::opAvista);
             EXPECT_EQ(r.ValorTotal, Decimal::parse(u"45.67"));
         }},
        {"debit by the administrator", false, false,
         {QStringLiteral("009-000 = 0"), QStringLiteral("011-000 = 40"), QStringLiteral("017-000 = 0"),
          QStringLiteral("018-000 = 2"), QStringLiteral("019-001 = 28012027"), QStringLiteral("020-001 = 5000"),
          QStringLiteral("021-001 = P1")},
         [](const TZUDaTEFResp& r) {
             EXPECT_TRUE(r.Debito);
             EXPECT_EQ(r.TipoOperacao, TZUDaTEFRespTipoOperacao::opParcelado);
             // 017-000 = 0 puts the instalments on the administrator.
             EXPECT_EQ(r.ParceladoPor, TZUDaTEFRespParceladoPor::parcADM);
             // The size follows 018-000, so there are two entries although only the first has its
             // 019, 020 and 021 fields. The assertion guards the indexing below.
             ASSERT_EQ(r.Parcelas.size(), 2);
             EXPECT_EQ(r.Parcelas[0].Vencimento, QDate(2027, 1, 28));
             EXPECT_EQ(r.Parcelas[0].Valor, Decimal(50));
             EXPECT_EQ(r.Parcelas[0].NSUParcela, QStringLiteral("P1"));
             // No receipt lines in this row and no confirmation wanted, in contrast to the row
             // before it.
             EXPECT_FALSE(r.Confirmar);
         }},
        {"declined with its texts", false, false,
         {QStringLiteral("009-000 = FF"), QStringLiteral("030-000 = NEGADA"), QStringLiteral("031-000 = CARTAO INVALIDO")},
         [](const TZUDaTEFResp& r) {
             // The status is compared as something other than success even when it isn't a decimal
             // number, as FF here.
             EXPECT_FALSE(r.Sucesso);
             EXPECT_EQ(r.TextoEspecialOperador, QStringLiteral("NEGADA"));
             EXPECT_EQ(r.TextoEspecialCliente, QStringLiteral("CARTAO INVALIDO"));
         }},
        {"PayGo customer copy only", true, false, via + QStringList{QStringLiteral("737-000 = 1")},
         [](const TZUDaTEFResp& r) {
             // With no 713 lines the image falls back to 029, and 737-000 = 1 leaves the second
             // copy empty.
             EXPECT_EQ(r.ImagemComprovante1aVia.size(), 3);
             EXPECT_TRUE(r.ImagemComprovante2aVia.isEmpty());
         }},
        {"PayGo own copies", true, false,
         via + QStringList{QStringLiteral("737-000 = 3"), QStringLiteral("712-000 = 5"), QStringLiteral("713-001 = C1"),
                           QStringLiteral("713-002 = C2"), QStringLiteral("713-003 = C3"), QStringLiteral("713-004 = C4"),
                           QStringLiteral("713-005 = C5"), QStringLiteral("714-000 = 2"), QStringLiteral("715-001 = E1"),
                           QStringLiteral("715-002 = E2")},
         [](const TZUDaTEFResp& r) {
             // The 713 and 715 lines take the place of the common image in 029, each in its own
             // copy. The line count follows the 5 of 712-000, not the 3 of 028-000.
             EXPECT_EQ(r.ImagemComprovante1aVia.size(), 5);
             EXPECT_EQ(r.ImagemComprovante2aVia, (QStringList{QStringLiteral("E1"), QStringLiteral("E2")}));
             EXPECT_EQ(r.QtdLinhasComprovante, 5);
         }},
        {"PayGo reduced copy", true, true,
         via + QStringList{QStringLiteral("710-000 = 1"), QStringLiteral("711-001 = CURTA"), QStringLiteral("712-000 = 5"),
                           QStringLiteral("713-001 = C1")},
         [](const TZUDaTEFResp& r) { EXPECT_EQ(r.ImagemComprovante1aVia, QStringList{QStringLiteral("CURTA")}); }},
        {"PayGo card, plan and confirmation fields", true, false,
         {QStringLiteral("009-000 = 0"), QStringLiteral("011-000 = 10"), QStringLiteral("731-000 = 2"),
          QStringLiteral("732-000 = 3"), QStringLiteral("729-000 = 1"), QStringLiteral("730-000 = 22"),
          QStringLiteral("740-000 = 5555666677778884"), QStringLiteral("748-000 = MASTER"), QStringLiteral("012-000 = 99")},
         [](const TZUDaTEFResp& r) {
             // 731-000 = 2 decides for debit although 011-000 = 10 alone means credit in the
             // standard manager's row.
             EXPECT_TRUE(r.Debito);
             EXPECT_FALSE(r.Credito);
             EXPECT_EQ(r.TipoOperacao, TZUDaTEFRespTipoOperacao::opParcelado);
             EXPECT_EQ(r.ParceladoPor, TZUDaTEFRespParceladoPor::parcLoja);
             // 729-000 = 1 turns the confirmation off even though the transaction was approved.
             EXPECT_FALSE(r.Confirmar);
             EXPECT_EQ(r.TipoTransacao, 22);
             // The first six and last four digits stay visible and the six between them become
             // asterisks.
             EXPECT_EQ(r.PAN(), QStringLiteral("555566******8884"));
             EXPECT_EQ(r.NFCeSAT.Bandeira, QStringLiteral("MASTER"));
             EXPECT_EQ(r.NFCeSAT.Autorizacao, QStringLiteral("99"));
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        std::unique_ptr<TZUDaTEFResp> r;
        if (c.paygo)
            r = std::make_unique<TZUDaTEFRespTXTPayGo>();
        else
            r = std::make_unique<TZUDaTEFRespTXTGerenciadorPadrao>();
        // The fields go straight into Conteudo without passing through a file, so nothing is
        // trimmed: the key is what precedes " = " and the value starts three characters after it.
        for (const QString& l : c.linhas) {
            const int p = l.indexOf(QStringLiteral(" = "));
            r->Conteudo().GravaInformacao(l.left(p), l.mid(p + 3));
        }
        // Has to be set before the conversion, which consults it: with the flag on, the 711 line
        // CURTA wins over the 713 line that is also present.
        r->ViaClienteReduzida = c.viaReduzida;
        // Derives the properties from the fields stored so far, so it runs once all lines are in
        // and before the row's checks.
        r->ConteudoToProperty();
        c.conferir(*r);
    }
}
