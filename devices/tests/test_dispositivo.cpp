// The device port: the port grammar, the type and time-out rules, the serial settings and their text
// form, the log, positioned printing, and the none, hook and file transports.
#include "devices/TZUDaDevice.h"
#include "devices/TZUDaDeviceHook.h"
#include "devices/TZUDaDeviceRaw.h"
#include "devices/TZUDaDeviceSerial.h"
#include "devices/testing/TerminalFalso.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kiv::devices;
using T = TZUDaDeviceType;

namespace {

// The printer queues of the workstation, as the tests want them.
class ImpressorasFalsas final : public ServicoImpressao {
public:
    // Without a second argument the default printer is an empty string, which stands for a
    // workstation that has none.
    explicit ImpressorasFalsas(QStringList nomes, QString padrao = {}) : m_nomes(std::move(nomes)), m_padrao(std::move(padrao)) {}
    // The interface allows for no answer at all; this fake always answers, possibly with an empty
    // list.
    std::optional<QStringList> Impressoras() override { return m_nomes; }
    QString Padrao() override { return m_padrao; }
    // Reports success and keeps every job in the order sent, so a test can read back the queue,
    // the document name and the bytes.
    bool Imprime(const QString& impressora, const QString& documento, const QByteArray& bytes) override
    {
        impressos.append({impressora, documento, bytes});
        return true;
    }
    struct Impresso {
        QString impressora, documento;
        QByteArray bytes;
    };
    QList<Impresso> impressos;

private:
    QStringList m_nomes;
    QString m_padrao;
};

// Gives a device whose printers are known, whatever the machine running the tests has. The second
// queue is named like a path so that the two readings of a port text compete. The service goes in
// before any port is set, because working out the port's type looks at the printer names.
std::unique_ptr<TZUDaDevice> dispositivo(QStringList impressoras = {QStringLiteral("Etiquetas"), QStringLiteral("C:\\fila")})
{
    auto d = std::make_unique<TZUDaDevice>();
    d->transporteRaw().setServico(std::make_unique<ImpressorasFalsas>(std::move(impressoras)));
    return d;
}

// Turns a refusal into its text; an empty string means that nothing was thrown. Exceptions other
// than ErroDispositivo pass through and fail the test.
QString mensagem(const std::function<void()>& f)
{
    try {
        f();
    } catch (const ErroDispositivo& e) {
        return e.mensagem();
    }
    return {};
}

TEST(Dispositivo, PortGrammar)
{
    // A queue name wins over the look of the text: C:\fila is an installed printer and so raw,
    // while c:\saida.txt is a file. Queue names match without regard to case, as etiquetas shows.
    // A network path that is no known queue is taken as a file, and xyz fits nothing.
    const struct {
        const char* porta;
        T tipo;
    } casos[] = {
        {"*", T::dtRawPrinter},          {"", T::dtNenhum},               {"null", T::dtNenhum},
        {"NULL:x", T::dtNenhum},         {"tcp:10.0.0.5:4001", T::dtTCP}, {"RAW:Etiquetas", T::dtRawPrinter},
        {"bth:Impressora", T::dtBlueTooth}, {"c:\\saida.txt", T::dtFile},  {"FILE:/tmp/x", T::dtFile},
        {"lpt1", T::dtParallel},         {"com3", T::dtSerial},           {"\\\\.\\COM12", T::dtSerial},
        {"/dev/ttyUSB0", T::dtSerial},   {"/dev/pts/3", T::dtSerial},     {"DLL:balanca", T::dtHook},
        {"USB", T::dtUSB},               {"\\\\?\\usb#vid_04b8", T::dtUSB}, {"etiquetas", T::dtRawPrinter},
        {"C:\\fila", T::dtRawPrinter},   {"\\\\servidor\\pasta", T::dtFile}, {"/tmp/saida", T::dtFile},
        {"xyz", T::dtNenhum},
    };
    auto d = dispositivo();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.porta);
        // Only asks for the type; the port of the device is not changed, so one device serves all
        // the cases.
        EXPECT_EQ(d->DeduzirTipoPorta(QString::fromLatin1(c.porta)), c.tipo);
    }
}

TEST(Dispositivo, SettingThePort)
{
    auto d = dispositivo();
    // Blanks around the port are removed and COM and LPT names are stored in capitals.
    d->setPorta(QStringLiteral(" com3 "));
    EXPECT_EQ(d->Porta(), QStringLiteral("COM3"));
    EXPECT_EQ(d->DeviceType(), T::dtSerial);
    d->setPorta(QStringLiteral("lpt1"));
    EXPECT_EQ(d->Porta(), QStringLiteral("LPT1"));
    EXPECT_EQ(d->DeviceType(), T::dtParallel);

    // An empty port, or one that names nothing: no device to open.
    for (const char* p : {"", "xyz"}) {
        // Both texts are accepted by setPorta; the refusal comes only from Ativar, which must
        // leave the device closed.
        d->setPorta(QString::fromLatin1(p));
        EXPECT_EQ(d->DeviceType(), T::dtNenhum);
        EXPECT_EQ(mensagem([&] { d->Ativar(); }), QStringLiteral("Porta não definida"));
        EXPECT_FALSE(d->Ativo());
    }
    // NULL opens and does nothing.
    d->setPorta(QStringLiteral("Null"));
    // NULL has the type dtNenhum, as the empty port does, yet it opens. The difference lies in the
    // port text, so the type alone cannot tell whether a device may be activated.
    d->Ativar();
    EXPECT_TRUE(d->Ativo());
    d->EnviaString("abc");
    // With nothing behind the port, a read gives an empty answer and no error, and the calls after
    // it must be just as harmless.
    EXPECT_TRUE(d->LeString(100).isEmpty());
    d->Limpar();
    EXPECT_EQ(d->BytesParaLer(), 0);
    d->setPorta(QStringLiteral("Null"));  // the same port again: nothing
    // The port is fixed while the device is active. The refused change leaves the old text in
    // place, in the letters it was given.
    EXPECT_EQ(mensagem([&] { d->setPorta(QStringLiteral("COM2")); }), QStringLiteral("Não é possível mudar a Porta com o Dispositivo Ativo"));
    EXPECT_EQ(d->Porta(), QStringLiteral("Null"));
    d->Desativar();
    EXPECT_FALSE(d->Ativo());
}

TEST(Dispositivo, DeviceTypeMustSuitThePort)
{
    // The rule is wider than the deduced type: COM1 may also be driven as a file, as a parallel
    // port or as none, but not as TCP or as a raw printer.
    const struct {
        const char* porta;
        T tipo;
        bool aceito;
    } casos[] = {
        {"saida.txt", T::dtSerial, true}, {"COM1", T::dtFile, true},      {"COM1", T::dtTCP, false},
        {"COM1", T::dtParallel, true},    {"COM1", T::dtNenhum, true},    {"TCP:1.2.3.4", T::dtTCP, true},
        {"COM1", T::dtRawPrinter, false}, {"USB", T::dtBlueTooth, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.porta) + " " + nomeTipo(c.tipo).toStdString());
        auto d = dispositivo();
        d->setPorta(QString::fromLatin1(c.porta));
        // The type deduced from the port is kept for comparison, because a refused change must
        // leave it in force.
        const T antes = d->DeviceType();
        const QString m = mensagem([&] { d->setDeviceType(c.tipo); });
        EXPECT_EQ(m.isEmpty(), c.aceito) << m.toStdString();
        EXPECT_EQ(d->DeviceType(), c.aceito ? c.tipo : antes);
        if (!c.aceito) {
            EXPECT_EQ(m, QStringLiteral("Tipo de dispositivo informado não condiz com o valor da Porta"));
        }
    }
}

TEST(Dispositivo, TimeOuts)
{
    TZUDaDevice d;
    // A new device starts with three seconds.
    EXPECT_EQ(d.TimeOutMilissegundos(), 3000);
    // Whole seconds go in and milliseconds come out. Less than one second is raised to one, so
    // both 0 and -5 give 1000.
    const struct {
        int segundos;
        int ms;
    } escritas[] = {{0, 1000}, {-5, 1000}, {2, 2000}};
    for (const auto& e : escritas) {
        d.setTimeOut(e.segundos);
        EXPECT_EQ(d.TimeOutMilissegundos(), e.ms);
    }
    // The other way round the fraction is dropped, 2500 giving 2, but the answer does not fall
    // below 1: 999 and 100 both read as 1 second.
    const struct {
        int ms;
        int segundos;
    } leituras[] = {{2500, 2}, {999, 1}, {100, 1}, {4000, 4}};
    for (const auto& l : leituras) {
        d.setTimeOutMilissegundos(l.ms);
        EXPECT_EQ(d.TimeOut(), l.segundos);
    }
}

TEST(Dispositivo, SerialSettingsAndTheirTextForm)
{
    TZUDaDevice d;
    // This form lists only what differs from the defaults, so a new device gives an empty text.
    // DeviceToString(false) writes every setting.
    EXPECT_EQ(d.ParamsString(), QString());
    EXPECT_EQ(d.DeviceToString(false), QStringLiteral("BAUD=9600 DATA=8 PARITY=N STOP=1 HANDSHAKE= MAXBANDWIDTH=0 SENDBYTESCOUNT=0 SENDBYTESINTERVAL=0"));

    // Keys and values are read in either case and in any order; when written back they take
    // capitals and a fixed order.
    d.setParamsString(QStringLiteral("baud=19200 parity=e data=7 stop=2 handshake=rts/cts"));
    EXPECT_EQ(d.Baud(), 19200);
    EXPECT_EQ(d.Parity(), TZUDaSerialParity::pEven);
    EXPECT_EQ(d.Data(), 7);
    EXPECT_EQ(d.Stop(), TZUDaSerialStop::s2);
    EXPECT_EQ(d.HandShake(), TZUDaHandShake::hsRTS_CTS);
    // The text did not mention HARDFLOW. It follows from the RTS/CTS handshake, and the short form
    // then writes both.
    EXPECT_TRUE(d.HardFlow());
    EXPECT_EQ(d.ParamsString(), QStringLiteral("BAUD=19200 DATA=7 PARITY=E STOP=2 HANDSHAKE=RTS/CTS HARDFLOW"));

    // An unknown parity, stop or byte count is ignored and the default stays, so the text read
    // back is empty. Blanks around the equals sign are allowed, and the sign itself may be left
    // out. With both flow words present, the result is XON/XOFF.
    const struct {
        const char* texto;
        const char* lido;  // the exceptions-only form after the write
    } casos[] = {
        {"HARDFLOW SOFTFLOW", "HANDSHAKE=XON/XOFF SOFTFLOW"},
        {"PARITY=X", ""},
        {"STOP=3", ""},
        {"STOP = 1,5", "STOP=1,5"},
        {"BAUD 4800", "BAUD=4800"},
        {"BAUD = 4800 DATA=5", "BAUD=4800 DATA=5"},
        {"SENDBYTESCOUNT=abc", ""},
        {"SENDBYTESCOUNT=16 SENDBYTESINTERVAL=5", "SENDBYTESCOUNT=16 SENDBYTESINTERVAL=5"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        TZUDaDevice n;
        n.setParamsString(QString::fromLatin1(c.texto));
        EXPECT_EQ(n.ParamsString(), QString::fromLatin1(c.lido));
    }
    // The full form reads back to the same settings.
    TZUDaDevice volta;
    // The source device has settings other than the defaults, so a field lost in writing or
    // reading would show in the comparison.
    volta.setParamsString(d.DeviceToString(false));
    EXPECT_EQ(volta.DeviceToString(false), d.DeviceToString(false));

    TZUDaDevice ruim;
    // A baud rate outside the range is refused with an error, unlike the unknown words above, and
    // the former 9600 remains.
    EXPECT_EQ(mensagem([&] { ruim.setParamsString(QStringLiteral("BAUD=10")); }),
              QStringLiteral("Valor deve estar na faixa de 50 a 4000000.\nNormalmente os equipamentos Seriais utilizam: 9600"));
    EXPECT_EQ(ruim.Baud(), 9600);
}

TEST(Dispositivo, BaudAndDataBounds)
{
    // Both ends belong to the range: 50 and 4000000 are taken, 49 and 4000001 are not.
    const struct {
        int valor;
        bool aceito;
    } bauds[] = {{4000000, true}, {4000001, false}, {49, false}, {50, true}};
    for (const auto& b : bauds) {
        TZUDaDevice d;
        EXPECT_EQ(mensagem([&] { d.setBaud(b.valor); }).isEmpty(), b.aceito) << b.valor;
        EXPECT_EQ(d.Baud(), b.aceito ? b.valor : 9600);
    }
    const struct {
        int valor;
        bool aceito;
    } dados[] = {{5, true}, {8, true}, {4, false}, {9, false}};
    for (const auto& b : dados) {
        TZUDaDevice d;
        // Starts from 6, which is not the default of 8, so the last check can tell a value left
        // alone from one put back to the default.
        d.setData(6);
        const QString m = mensagem([&] { d.setData(b.valor); });
        EXPECT_EQ(m.isEmpty(), b.aceito) << b.valor;
        if (!b.aceito) {
            EXPECT_EQ(m, QStringLiteral("Valor deve estar na faixa de 5 a 8.\nNormalmente os equipamentos Seriais utilizam: 7 ou 8"));
        }
        EXPECT_EQ(d.Data(), b.aceito ? b.valor : 6);
    }
}

TEST(Dispositivo, FlowSwitchesFollowTheHandshake)
{
    TZUDaDevice d;
    d.setHandShake(TZUDaHandShake::hsXON_XOFF);
    // Both switches are views of the one handshake setting, so turning hardware flow on replaces
    // XON/XOFF and software flow then reads as off.
    d.setHardFlow(true);
    EXPECT_EQ(d.HandShake(), TZUDaHandShake::hsRTS_CTS);
    EXPECT_TRUE(d.HardFlow());
    EXPECT_FALSE(d.SoftFlow());
    d.setSoftFlow(false);  // not XON/XOFF: nothing changes
    EXPECT_EQ(d.HandShake(), TZUDaHandShake::hsRTS_CTS);
    // Clearing the switch that is in force does act: the handshake goes back to none.
    d.setHardFlow(false);
    EXPECT_EQ(d.HandShake(), TZUDaHandShake::hsNenhum);
}

TEST(Dispositivo, AssignCopiesTheSettingsButNotThePort)
{
    TZUDaDevice a;
    a.setBaud(4800);
    a.setParity(TZUDaSerialParity::pOdd);
    a.SendBytesCount = 7;
    int ativados = 0;
    a.setHookAtivar([&ativados](const QString&, const QString&) { ++ativados; });
    // The source has a port, so an empty port in the copy shows that it was left out on purpose.
    a.setPorta(QStringLiteral("COM5"));
    TZUDaDevice b;
    b.Assign(a);
    EXPECT_EQ(b.Baud(), 4800);
    EXPECT_EQ(b.Parity(), TZUDaSerialParity::pOdd);
    EXPECT_EQ(b.SendBytesCount, 7);
    // Hooks count as settings and are copied. The device is never activated here, so the hook is
    // only tested for being set.
    EXPECT_TRUE(bool(b.HookAtivar()));
    EXPECT_TRUE(b.Porta().isEmpty());
}

// What the hook transport is sent, for the checks of the bytes themselves.
struct Ganchos {
    TZUDaDevice d;
    QList<QByteArray> enviados;
    QList<QByteArray> respostas;
    QString parametros;
    // Milliseconds of a pretended clock. It moves only when the read hook is called, which keeps
    // the time-out tests exact and without waiting.
    std::int64_t agora = 0;

    // The hooks capture this, so the object must stay where it was built. They are set before the
    // DLL: port is activated, since activation already calls one of them, which stores the
    // settings text in parametros.
    Ganchos()
    {
        d.setHookEnviaString([this](const QByteArray& b) { enviados << b; });
        d.setHookLeString([this](int, int, QByteArray& r) {
            agora += 100;  // each read takes the time it is given
            // With no reply left, the hook returns an empty piece, which stands for a silent
            // device.
            r = respostas.isEmpty() ? QByteArray() : respostas.takeFirst();
        });
        d.setHookAtivar([this](const QString&, const QString& p) { parametros = p; });
        d.Relogio = [this] { return agora; };
        d.setPorta(QStringLiteral("DLL:teste"));
        d.Ativar();
    }
};

TEST(Dispositivo, PositionedPrinting)
{
    Ganchos g;
    g.d.ImprimePos(2, 5, "A");
    EXPECT_EQ(g.enviados, QList<QByteArray> {"\n\n     A"});
    // The point holds the line in x and the column in y; the column has moved past the printed
    // letter, from 5 to 6.
    EXPECT_EQ(g.d.PosImp(), QPoint(2, 6));
    g.enviados.clear();
    g.d.ImprimePos(1, 0, "B");
    EXPECT_EQ(g.enviados, (QList<QByteArray> {"\f", "\n\rB"}));
    EXPECT_EQ(g.d.PosImp(), QPoint(1, 1));
    g.enviados.clear();
    g.d.ImprimePos(-1, 0, "C");
    g.d.ImprimePos(3, 0, "");
    EXPECT_TRUE(g.enviados.isEmpty());
    // The activation hook gets the full form of the settings, although all of them are still at
    // their defaults.
    EXPECT_EQ(g.parametros, QStringLiteral("BAUD=9600 DATA=8 PARITY=N STOP=1 HANDSHAKE= MAXBANDWIDTH=0 SENDBYTESCOUNT=0 SENDBYTESINTERVAL=0"));
}

TEST(Dispositivo, HookReadsAndABoundedClean)
{
    Ganchos g;
    g.respostas = {"linha\r", "resto"};
    // The terminator is removed from what the caller gets.
    EXPECT_EQ(g.d.LeString(1000, 0, "\r"), QByteArray("linha"));
    EXPECT_EQ(g.d.LeString(1000, 0, "\r"), QByteArray("resto"));  // the first piece ends the read, terminator or not
    // A device that never falls silent: the clean stops after the port's time-out.
    g.d.setTimeOutMilissegundos(1000);
    // Each read moves the clock 100 ms, so a limit of 1000 ms allows about ten reads. The two
    // bounds accept from 9 to 12, leaving room for where the clock is checked.
    g.respostas = QList<QByteArray>(1000, "x");
    g.d.Limpar();
    EXPECT_LE(g.respostas.size(), 1000 - 9);
    EXPECT_GE(g.respostas.size(), 1000 - 12);
    // Two replies take only 200 ms, well inside the limit, so here it is the empty answer that
    // ends the clean.
    g.respostas = {"a", "b"};
    g.d.Limpar();  // one that falls silent is read to the end
    EXPECT_TRUE(g.respostas.isEmpty());
}

TEST(Dispositivo, FilePort)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("saida.txt"));
    {
        // The inner block closes this file and so writes out its contents before the port opens
        // the same path.
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("antigo");
    }
    auto d = dispositivo();
    d->setPorta(QStringLiteral("FILE:") + arquivo);
    d->Ativar();
    // Activation empties an existing file.
    EXPECT_EQ(QFile(arquivo).size(), 0);
    d->EnviaString("AB");
    d->EnviaString("CD");
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Read while the port is still active: both sends must already be in the file, one after the
    // other, without waiting for Desativar.
    EXPECT_EQ(f.readAll(), QByteArray("ABCD"));
    d->Desativar();

    auto lpt = dispositivo();
    // Counts on the machine having no LPT9. The message starts with the name of the transport that
    // failed, and the device must not be left active.
    lpt->setPorta(QStringLiteral("LPT9"));
    const QString m = mensagem([&] { lpt->Ativar(); });
    EXPECT_TRUE(m.startsWith(QStringLiteral("TZUDaDeviceLPT: "))) << m.toStdString();
    EXPECT_FALSE(lpt->Ativo());
}

TEST(Dispositivo, LogFile)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("device.log"));
    Ganchos g;
    // The log is set after Ganchos has opened the port, so the first line belongs to the read
    // below.
    g.d.setArqLOG(arquivo);
    g.respostas = {"ok\r"};
    (void)g.d.LeString(3000, 0, "\r");
    // The literal is split because a hexadecimal escape takes in every hexadecimal digit that
    // follows: joined, the A would become part of the first escape.
    g.d.EnviaString(QByteArray("\x02" "A\x04\xC8"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Log lines end in CR LF, so each piece keeps its CR, and the checks below include it.
    const QList<QByteArray> linhas = f.readAll().split('\n');
    ASSERT_GE(linhas.size(), 3);
    const QRegularExpression carimbo(QStringLiteral("^-- \\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d:\\d\\d\\d "));
    EXPECT_TRUE(carimbo.match(QString::fromLatin1(linhas[0])).hasMatch()) << linhas[0].constData();
    // Control characters are made readable in the log: some by name, as CR and STX, others by
    // their decimal value in brackets, as 4 and 200 (C8).
    EXPECT_TRUE(linhas[0].endsWith("LeString(3000, 0, [CR])\r")) << linhas[0].constData();
    // The answer is logged after the terminator is cut; otherwise a [CR] would stand between ok
    // and the line end.
    EXPECT_TRUE(linhas[1].endsWith("  ok\r"));
    EXPECT_TRUE(linhas[2].endsWith("EnviaString[STX]A[4][200])\r")) << linhas[2].constData();

    // Without a log file nothing is written; a folder that does not exist is no error.
    TZUDaDevice semLog;
    EXPECT_FALSE(semLog.TemArqLog());
    semLog.GravaLog("x");
    semLog.setArqLOG(dir.filePath(QStringLiteral("nao/existe/device.log")));
    semLog.GravaLog("x");
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("nao/existe/device.log"))));
}

TEST(Dispositivo, RawPrinterChoice)
{
    const auto escolhe = [](QStringList lista, QString padrao, const QString& porta) {
        TZUDaDevice d;
        // The plain pointer is kept to read the jobs after the device has taken ownership. It is
        // valid only while d lives, so the lambda returns a copy of the list.
        auto* falso = new ImpressorasFalsas(std::move(lista), std::move(padrao));
        d.transporteRaw().setServico(std::unique_ptr<ServicoImpressao>(falso));
        d.setPorta(porta);
        // The blanks around the document name are trimmed before it reaches the print service.
        d.setNomeDocumento(QStringLiteral("  Etiqueta 1  "));
        d.Ativar();
        d.EnviaString("^XA^XZ");
        return falso->impressos;
    };
    // "*" with no default printer: the first of the list.
    auto i = escolhe({QStringLiteral("Laser"), QStringLiteral("Termica")}, {}, QStringLiteral("*"));
    ASSERT_EQ(i.size(), 1);
    EXPECT_EQ(i[0].impressora, QStringLiteral("Laser"));
    EXPECT_EQ(i[0].documento, QStringLiteral("Etiqueta 1"));
    EXPECT_EQ(i[0].bytes, QByteArray("^XA^XZ"));
    // A default printer is preferred to the first of the list.
    EXPECT_EQ(escolhe({QStringLiteral("Laser"), QStringLiteral("Termica")}, QStringLiteral("Termica"), QStringLiteral("*"))[0].impressora,
              QStringLiteral("Termica"));
    // A network printer by its share.
    EXPECT_EQ(escolhe({QStringLiteral("Laser"), QStringLiteral("\\\\servidor\\Zebra")}, {}, QStringLiteral("RAW:zebra"))[0].impressora,
              QStringLiteral("\\\\servidor\\Zebra"));

    TZUDaDevice d;
    d.transporteRaw().setServico(std::make_unique<ImpressorasFalsas>(QStringList {}));
    d.setPorta(QStringLiteral("*"));
    EXPECT_EQ(mensagem([&] { d.Ativar(); }), QStringLiteral("Erro Nenhuma impressora Padrão foi detectada"));
    // The port can be changed here because the failed activation left the device inactive.
    d.setPorta(QStringLiteral("RAW:Nenhuma"));
    EXPECT_EQ(mensagem([&] { d.Ativar(); }), QStringLiteral("Impressora não encontrada [Nenhuma]"));
    // Without a name of its own, the document takes the name of the class.
    EXPECT_EQ(d.NomeDocumento(), QStringLiteral("TZUDaDevice"));
}

TEST(Dispositivo, TransportOwnerMustBeADevicePort)
{
    // A transport cannot exist without its device: the constructor itself refuses a null owner,
    // with the same error type as the port.
    EXPECT_EQ(mensagem([] { TZUDaDeviceHook h(nullptr); }), QStringLiteral("Dono de TZUDaDeviceClass deve ser TZUDaDevice"));
}

} // namespace
