// The receipt-printer hooks against stand-in maker libraries that record what they are sent.
#include "sales/pdv/ImpressoraPos.h"

#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kiv::sales::pdv;

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
// Google Test finds these printers by the argument's namespace, hence the Qt namespace macros
// around them. Bytes are shown in hex, as most are not printable.
inline void PrintTo(const QByteArray& s, std::ostream* os) { *os << s.toHex(' ').toStdString(); }
QT_END_NAMESPACE

namespace {

// The stand-in library of the hook's folder, loaded beside the hook so its record stays while
// the hook loads and frees it (under another spelling of its path: a handle of its own).
struct Falsa {
    QLibrary lib;
    explicit Falsa(const QString& arquivo) : lib(pasta() + QStringLiteral("/./") + arquivo)
    {
        // A failed load does not stop here; the next line then throws from fn, which ends the
        // test.
        EXPECT_TRUE(lib.load()) << lib.errorString().toStdString();
        // The library may still be loaded with an earlier record, so it starts empty.
        fn<void (*)()>("KivFake_Limpa")();
    }
    static QString pasta() { return qEnvironmentVariable("KIV_IMPRESSORAS_FALSAS"); }
    template <typename F>
    F fn(const char* nome)
    {
        auto f = reinterpret_cast<F>(lib.resolve(nome));
        // Throws with the function's name rather than calling through a null pointer.
        if (!f)
            throw std::runtime_error(std::string(nome) + ": " + lib.errorString().toStdString());
        return f;
    }
    void responde(const char* funcao, int valor) { fn<void (*)(const char*, int)>("KivFake_Responde")(funcao, valor); }
    void texto(int qual, const char* t) { fn<void (*)(int, const char*)>("KivFake_Texto")(qual, t); }
    void leitura(const QByteArray& b) { fn<void (*)(const char*, int)>("KivFake_Leitura")(b.constData(), static_cast<int>(b.size())); }
    QByteArray enviado()
    {
        // Asked twice: first for the size alone, then for the bytes into a buffer of that size.
        auto f = fn<int (*)(char*, int)>("KivFake_Enviado");
        QByteArray b(f(nullptr, 0), '\0');
        (void)f(b.data(), static_cast<int>(b.size()));
        return b;
    }
    QString porta() { return QString::fromLatin1(fn<const char* (*)()>("KivFake_Porta")()); }
    QString modelo() { return QString::fromLatin1(fn<const char* (*)()>("KivFake_Modelo")()); }
};

// The receipt a driver writes, one write per line of the golden file.
QList<QByteArray> escritasDoRecibo()
{
    QFile f(qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/sales/pdv/ui/tests/data/recibo_escpos.hex"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QList<QByteArray> partes;
    // Each line stays a separate write, and blank ones are dropped, so the final line break adds
    // no empty part.
    for (const QByteArray& linha : f.readAll().split('\n'))
        if (!linha.trimmed().isEmpty())
            partes << QByteArray::fromHex(linha.simplified().replace(' ', ""));
    return partes;
}

// Joined, because the library records one stream and does not keep where a write ended.
QByteArray recibo() { return escritasDoRecibo().join(); }

// Gives an empty text when nothing is thrown, so comparing with an expected message also fails if
// the error never came.
std::string mensagem(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

TEST(ImpressoraPos, PortaUsadaPeloNomeDado)
{
    // Names such as usb, Usb001 and dll all open USB, while others pass unchanged. /dev/usb/lp0
    // shows that having usb somewhere inside is not enough.
    struct Caso {
        const char* dada;
        const char* usada;
    };
    for (const Caso c : {Caso {"usb", "USB"}, Caso {"Usb001", "USB"}, Caso {"dll", "USB"}, Caso {"COM1", "COM1"},
                         Caso {"/dev/usb/lp0", "/dev/usb/lp0"}}) {
        // Made anew for each case, which clears the port and model of the case before.
        Falsa falsa(QStringLiteral("HprtPrinter.dll"));
        TElginUSBPrinter h(Falsa::pasta());
        h.Init();
        h.Open(QString::fromLatin1(c.dada));
        EXPECT_EQ(h.Porta(), QString::fromLatin1(c.usada)) << c.dada;
        EXPECT_EQ(falsa.porta(), QString::fromLatin1(c.usada)) << c.dada;
        EXPECT_EQ(falsa.modelo(), QStringLiteral("i7"));
    }
}

TEST(ImpressoraPos, ElginEnviaOsBytesDoReciboEDevolveALeitura)
{
    Falsa falsa(QStringLiteral("HprtPrinter.dll"));
    TElginUSBPrinter h(Falsa::pasta());
    // The order is enforced: Open needs Init, and WriteData needs Open, each with its own message.
    EXPECT_EQ(mensagem([&] { h.Open(QStringLiteral("USB")); }), "TElginUSBPrinter não foi inicializada");
    EXPECT_FALSE(h.Connected());
    EXPECT_EQ(mensagem([&] { h.WriteData("x"); }), "Não conectado a impressora ELGIN");
    h.Init();
    ASSERT_TRUE(h.Initialized());
    h.Open(QStringLiteral("USB"));
    for (const QByteArray& parte : escritasDoRecibo())
        h.WriteData(parte);
    EXPECT_EQ(falsa.enviado(), recibo());
    // The zero in the middle shows that a reading is carried by length and not cut as a C string.
    falsa.leitura(QByteArray("\x12\x00\x7f", 3));
    EXPECT_EQ(h.ReadData(1, 100), QByteArray("\x12\x00\x7f", 3));
    // A close the printer refuses leaves the hook connected.
    falsa.responde("PrtPortClose", 3);
    EXPECT_EQ(mensagem([&] { h.Close(); }), "Erro ao Fechar a porta USB da impressora ELGIN");
    EXPECT_TRUE(h.Connected());
    falsa.responde("PrtPortClose", 0);
    // Called while still connected, it must clear both states without a Close before it.
    h.Shutdown();
    EXPECT_FALSE(h.Initialized());
    EXPECT_FALSE(h.Connected());
}

TEST(ImpressoraPos, ElginFalhasDeCriacaoEDeAbertura)
{
    Falsa falsa(QStringLiteral("HprtPrinter.dll"));
    TElginUSBPrinter h(Falsa::pasta());
    falsa.responde("PrtPrinterCreatorW", 7);
    // The maker's code, 7 here, ends the message.
    EXPECT_EQ(mensagem([&] { h.Init(); }), "Erro ao criar instância do Objeto da impressora ELGIN: 7");
    EXPECT_FALSE(h.Initialized());
    falsa.responde("PrtPrinterCreatorW", 0);
    // A failed creation does not spoil the hook: the same object can be initialized again.
    h.Init();
    falsa.responde("PrtPortOpenW", 1);
    EXPECT_EQ(mensagem([&] { h.Open(QStringLiteral("usb")); }), "Erro ao Abrir porta USB da impressora ELGIN");
    EXPECT_FALSE(h.Connected());
    // The port name is kept only after a successful opening.
    EXPECT_EQ(h.Porta(), QString());
}

TEST(ImpressoraPos, EpsonGuardaOsPedidosDeEstadoEEnviaOResto)
{
    Falsa falsa(QStringLiteral("InterfaceEpsonNF.dll"));
    TEpsonUSBPrinter h(Falsa::pasta());
    h.Init();
    h.Open(QStringLiteral("USB"));
    // The status and information requests print nothing; the receipt's lines go through.
    const auto partes = escritasDoRecibo();
    h.WriteData(partes.at(0));
    // Answered from Le_Status and never sent on, so it must be missing from the record below.
    h.WriteData(QByteArray("\x10\x04\x02", 3));
    EXPECT_EQ(h.ReadData(1, 100), QByteArray(1, '\x40'));   // Le_Status 0: bit 6
    // A request follows every remaining line, so one that slipped through would break the
    // comparison with the receipt.
    for (qsizetype i = 1; i < partes.size(); ++i) {
        h.WriteData(partes.at(i));
        h.WriteData(QByteArray("\x1d\x49\x43", 3));
        h.WriteData(QByteArray("\x1c\x62", 2));
    }
    EXPECT_EQ(falsa.enviado(), recibo());
    // FS "b" left the request "b" pending, which answers nothing.
    EXPECT_EQ(h.ReadData(1, 100), QByteArray());
}

TEST(ImpressoraPos, EpsonRespostasDeEstado)
{
    // resultado is what funcao returns, slip is the slip status text, and resposta is what the
    // hook must then give to ReadData.
    struct Caso {
        QByteArray pedido;
        const char* funcao;
        int resultado;
        const char* slip;
        QByteArray resposta;
    };
    // The same status is translated by request: Le_Status 32 gives 0x20 for 10 04 02 but 0x40 for
    // 10 04 04. One zero byte is an answer, whereas an empty array means no answer, as when
    // LeModelo or LeNumeroSerie returns 0.
    const Caso casos[] = {
        {QByteArray("\x10\x04\x01", 3), "Le_Status_Gaveta", 2, "", QByteArray(1, '\x04')},
        {QByteArray("\x10\x04\x01", 3), "Le_Status_Gaveta", 0, "", QByteArray(1, '\x00')},
        {QByteArray("\x10\x04\x02", 3), "Le_Status", 9, "", QByteArray(1, '\x04')},
        {QByteArray("\x10\x04\x02", 3), "Le_Status", 32, "", QByteArray(1, '\x20')},
        {QByteArray("\x10\x04\x04", 3), "Le_Status", 5, "", QByteArray(1, '\x04')},
        {QByteArray("\x10\x04\x04", 3), "Le_Status", 32, "", QByteArray(1, '\x40')},
        {QByteArray("\x10\x04\x05", 3), "Le_Status_Slip", 1, "1111", QByteArray(1, '\x0e')},
        {QByteArray("\x10\x04\x05", 3), "Le_Status_Slip", 1, "0000", QByteArray(1, '\x66')},
        {QByteArray("\x10\x04\x07", 3), "Le_Status", 0, "", QByteArray(1, '\x00')},
        {QByteArray("\x1d\x49\x32", 3), "LeModelo", 1, "", QByteArray(1, '\x02')},
        {QByteArray("\x1d\x49\x41", 3), "LeModelo", 1, "", QByteArrayLiteral("A")},
        {QByteArray("\x1d\x49\x42", 3), "LeModelo", 1, "", QByteArrayLiteral("_EPSON")},
        {QByteArray("\x1d\x49\x43", 3), "LeModelo", 1, "", QByteArrayLiteral("TM-T20")},
        {QByteArray("\x1d\x49\x43", 3), "LeModelo", 0, "", QByteArray()},
        {QByteArray("\x1d\x49\x44", 3), "LeNumeroSerie", 1, "", QByteArrayLiteral("X5QF012345")},
        {QByteArray("\x1d\x49\x44", 3), "LeNumeroSerie", 0, "", QByteArray()},
        {QByteArray("\x1c\x62", 2), "LeModelo", 1, "", QByteArray()},
    };
    for (const Caso& c : casos) {
        // Names the request, function and result in a failure, as all cases share the same checks.
        SCOPED_TRACE(c.pedido.toHex(' ').toStdString() + " " + c.funcao + " " + std::to_string(c.resultado));
        Falsa falsa(QStringLiteral("InterfaceEpsonNF.dll"));
        // The padding is deliberate: the answers expected above are TM-T20 and X5QF012345 without
        // spaces.
        falsa.texto(0, "TM-T20    ");
        falsa.texto(1, "  X5QF012345  ");
        falsa.texto(2, c.slip);
        falsa.responde(c.funcao, c.resultado);
        TEpsonUSBPrinter h(Falsa::pasta());
        h.Init();
        h.Open(QStringLiteral("USB"));
        h.WriteData(c.pedido);
        EXPECT_EQ(h.ReadData(1, 100), c.resposta);
        EXPECT_EQ(h.ReadData(1, 100), QByteArray());   // answered once
        // None of these requests may reach the printer as data.
        EXPECT_EQ(falsa.enviado(), QByteArray());
    }
}

TEST(ImpressoraPos, EpsonFalhaDeEnvioEModeloH6000)
{
    Falsa falsa(QStringLiteral("InterfaceEpsonNF.dll"));
    falsa.texto(0, "TM-H6000IV");
    TEpsonUSBPrinter h(Falsa::pasta());
    h.Init();
    h.Open(QStringLiteral("usb"));
    h.WriteData(QByteArray("\x1d\x49\x32", 3));
    // The model decides this byte: 0x0a here, against 0x02 for the TM-T20 in the table above.
    EXPECT_EQ(h.ReadData(1, 100), QByteArray(1, '\x0a'));
    falsa.responde("ComandoTX", 0);
    EXPECT_EQ(mensagem([&] { h.WriteData("abc"); }), "Erro ao Enviar Dados para porta USB da impressora EPSON");
    falsa.responde("IniciaPorta", 0);
    // A second hook is needed because the first opened its port before the refusal was set.
    TEpsonUSBPrinter outra(Falsa::pasta());
    outra.Init();
    EXPECT_EQ(mensagem([&] { outra.Open(QStringLiteral("COM3")); }), "Erro ao Abrir porta COM3 da impressora EPSON");
    EXPECT_FALSE(outra.Connected());
}

TEST(ImpressoraPos, BibliotecaSoDaPastaDoPrograma)
{
    QTemporaryDir vazia;
    TElginUSBPrinter elgin(vazia.path());
    // With the library absent, the message still names the first function sought.
    EXPECT_EQ(mensagem([&] { elgin.Init(); }), "Erro ao carregar a função: PrtPrinterCreatorW na Biblioteca: HprtPrinter.dll");
    EXPECT_FALSE(elgin.Initialized());
    EXPECT_FALSE(TElginUSBPrinter::CanInitilize(vazia.path()));
    EXPECT_FALSE(TEpsonUSBPrinter::CanInitilize(vazia.path()));
    EXPECT_TRUE(TElginUSBPrinter::CanInitilize(Falsa::pasta()));
    EXPECT_TRUE(TEpsonUSBPrinter::CanInitilize(Falsa::pasta()));
    // The Epson stand-in lacks the Elgin functions.
    QDir(vazia.path()).mkpath(QStringLiteral("."));
    // A library that loads but lacks the function must give the same message as one that is
    // absent.
    ASSERT_TRUE(QFile::copy(QDir(Falsa::pasta()).absoluteFilePath(QStringLiteral("InterfaceEpsonNF.dll")),
                            QDir(vazia.path()).absoluteFilePath(QStringLiteral("HprtPrinter.dll"))));
    TElginUSBPrinter trocada(vazia.path());
    EXPECT_EQ(mensagem([&] { trocada.Init(); }), "Erro ao carregar a função: PrtPrinterCreatorW na Biblioteca: HprtPrinter.dll");
}

TEST(ImpressoraPos, RegistroDeClasses)
{
    const auto& l = hooksRegistrados();
    // An assertion that stops the test, since the next lines index the first two entries.
    ASSERT_GE(l.size(), 2);
    EXPECT_EQ(l.at(0).brand(), QStringLiteral("ELGIN"));
    EXPECT_EQ(l.at(1).brand(), QStringLiteral("EPSON"));
    const qsizetype antes = l.size();
    // Name, brand, availability check and factory; the factory makes the base hook, so its default
    // behaviour can be checked below.
    ClasseHook outra {QStringLiteral("TOutraImpressora"), [] { return QStringLiteral("OUTRA"); }, [](const QString&) { return true; },
                      [](const QString& p) -> std::unique_ptr<TZUDaPosPrinterHook> { return std::make_unique<TZUDaPosPrinterHook>(p); }};
    RegistrarPrinterHook(outra);
    // Registering a class again, whether the new one or a built-in one, adds nothing: three calls,
    // one more entry.
    RegistrarPrinterHook(outra);
    RegistrarPrinterHook(l.at(0));
    EXPECT_EQ(hooksRegistrados().size(), antes + 1);
    auto base = hooksRegistrados().last().cria(QString());
    EXPECT_EQ(base->PrinterName(), QStringLiteral("NONE"));
    EXPECT_EQ(base->PosPrinterModel(), 1);
    // The base hook needs no library: Open alone connects it, and reading gives nothing.
    base->Init();
    base->Open(QStringLiteral("COM1"));
    EXPECT_TRUE(base->Connected());
    EXPECT_EQ(base->ReadData(1, 1), QByteArray());
}

} // namespace
