// The USB transport: the vendor and product table, the names it gives, the devices found in a
// stand-in device tree, and reads and writes on a device node (a pseudo-terminal here).
#include "devices/TZUDaDeviceWinUSB.h"
#include "devices/testing/TerminalFalso.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kiv::devices;
using kiv::devices::testing::TerminalFalso;
using H = TZUDaUSBHardwareType;

namespace {

// Runs f and gives back the text of the ErroDispositivo it throws, or an empty string when it
// throws nothing. Comparing the result with a message therefore checks that the error was raised
// as well as its wording. An exception of another type passes through and fails the test.
QString mensagem(const std::function<void()>& f)
{
    try {
        f();
    } catch (const ErroDispositivo& e) {
        return e.mensagem();
    }
    return {};
}

TEST(UsbTabela, VendorsAndProducts)
{
    // A missing file is accepted by the constructor, and the lookups below are answered by the
    // built-in table. setFileName is stricter: with a missing file it throws.
    TZUDaUSBIDDataBase tabela(QStringLiteral("/nao/existe.ini"));
    // Being found and having a known kind are separate answers: 1753:0b00 is found with htUnknown
    // and protocol 0, while ffff:0001 is not found and gives empty names. 067B checks that
    // upper-case digits match too.
    const struct {
        const char* vid;
        const char* pid;
        const char* vendedor;
        const char* modelo;
        H tipo;
        int protocolo;
        bool achou;
    } casos[] = {
        {"04b8", "0e03", "Epson", "TM-T20", H::htPOSPrinter, 1, true},
        {"0483", "5742", "STMicroelectronics", "Tec Toy,Q4", H::htPOSPrinter, 10, true},
        {"1753", "0b00", "Gertec", "G250", H::htUnknown, 0, true},
        {"067B", "2303", "Prolific", "USB-to-Serial Comm Port", H::htUnknown, 0, true},
        {"0525", "a4a7", "PLX Technology", "Tanca, TS-1000", H::htFiscal, 2, true},
        {"ffff", "0001", "", "", H::htUnknown, 0, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.vid);
        QString vendedor, modelo;
        // No row expects -1 or htLabelPrinter, so a lookup that leaves its outputs untouched fails
        // here, even for the vendor that is not found.
        int protocolo = -1;
        H tipo = H::htLabelPrinter;
        EXPECT_EQ(tabela.FindDeviceByID(QString::fromLatin1(c.vid), QString::fromLatin1(c.pid), vendedor, modelo, protocolo, tipo), c.achou);
        EXPECT_EQ(vendedor, QString::fromLatin1(c.vendedor));
        EXPECT_EQ(modelo, QString::fromLatin1(c.modelo));
        EXPECT_EQ(tipo, c.tipo);
        EXPECT_EQ(protocolo, c.protocolo);
    }
    QString v, m;
    int p = 0;
    H t = H::htUnknown;
    // The g is no hexadecimal digit, so the id is refused with an error instead of being reported
    // as not found.
    EXPECT_EQ(mensagem([&] { tabela.FindDeviceByID(QStringLiteral("04g8"), QStringLiteral("0e03"), v, m, p, t); }),
              QStringLiteral("VendorID inválido [04g8]"));
    EXPECT_EQ(mensagem([&] { tabela.setFileName(QStringLiteral("/nao/existe/outra.ini")); }),
              QStringLiteral("Arquivo: /nao/existe/outra.ini não encontrado"));

    // A table file beside the program takes the place of the built-in one.
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("ZUDaUSBID.ini")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // [Vendors] maps a vendor id to its name, and the section named after that id maps product ids
    // to models. The model is the text before the first semicolon; the fields after it, neither of
    // them a number, leave the protocol at 0.
    f.write("; local\r\n[Vendors]\r\nabcd=Loja\r\n[abcd]\r\n0001=Balanca;x;y\r\n");
    // Closing flushes the buffered text to disk; without it the table could read an empty file.
    f.close();
    tabela.setFileName(f.fileName());
    EXPECT_TRUE(tabela.FindDeviceByID(QStringLiteral("abcd"), QStringLiteral("0001"), v, m, p, t));
    EXPECT_EQ(v, QStringLiteral("Loja"));
    EXPECT_EQ(m, QStringLiteral("Balanca"));
    EXPECT_EQ(p, 0);
    // 04b8:0e03 was found in the loop above and no longer is: the file replaces the table, it is
    // not merged into it.
    EXPECT_FALSE(tabela.FindDeviceByID(QStringLiteral("04b8"), QStringLiteral("0e03"), v, m, p, t));
}

TEST(UsbTabela, DeviceNames)
{
    TZUDaUSBWinDeviceList lista(QStringLiteral("/nao/existe.ini"));
    // Without a friendly name the name is vendor and model, but the model "Tec Toy,Q4" stands
    // alone, without STMicroelectronics. An unknown pair shows its two ids. A friendly name
    // normally wins, yet the one with EPSON in capitals gives way to the table's name, while the
    // same text with "Epson" is kept.
    const struct {
        const char* vid;
        const char* pid;
        const char* amigavel;
        const char* nome;
    } casos[] = {
        {"04B8", "0E03", "", "Epson, TM-T20"},
        {"0483", "5742", "", "Tec Toy,Q4"},
        {"04b9", "0001", "", "04b9, 0001"},
        {"04b9", "0001", "Balança da loja", "Balança da loja"},
        {"04b8", "0e03", "EPSON TM-T20 Receipt", "Epson, TM-T20"},
        {"04b8", "0e03", "Epson TM-T20 Receipt", "Epson TM-T20 Receipt"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.amigavel);
        // New adds an entry on each call, even for a pair of ids already listed, so the loop
        // leaves six entries.
        TZUDaUSBWinDevice* d = lista.New(QString::fromLatin1(c.vid), QString::fromLatin1(c.pid));
        d->FrendlyName = QString::fromUtf8(c.amigavel);
        EXPECT_EQ(d->DeviceName(), QString::fromUtf8(c.nome));
    }
    // The id was given as 04B8 and is read back in lower case.
    EXPECT_EQ(lista.Items(0)->VendorID(), QStringLiteral("04b8"));
    EXPECT_EQ(mensagem([&] { lista.New(QStringLiteral("zz"), QStringLiteral("0001")); }), QStringLiteral("VendorID inválido [zz]"));
    EXPECT_EQ(mensagem([&] { lista.New(QStringLiteral("0001"), QStringLiteral("xyz1")); }), QStringLiteral("ProductID inválido [xyz1]"));
    // The two refused ids added nothing, so the next device gets index 6.
    EXPECT_EQ(lista.Count(), 6);

    // Each COM number becomes VCOM, with or without parentheses. A saved description thus still
    // matches after the adapter moves to another port, as COM3 matches COM7 below.
    EXPECT_EQ(normalizaNomeUSB(QStringLiteral("Prolific (COM5) porta COM5")), QStringLiteral("Prolific (VCOM) porta VCOM"));
    TZUDaUSBWinDevice* serial = lista.New(QStringLiteral("067b"), QStringLiteral("2303"));
    serial->FrendlyName = QStringLiteral("Prolific USB-to-Serial Comm Port (COM7)");
    EXPECT_EQ(lista.FindDeviceByDescription(QStringLiteral("prolific usb-to-serial comm port (COM3)")), 6);
    // An empty description yields the first entry, whereas a text that matches nothing yields -1.
    EXPECT_EQ(lista.FindDeviceByDescription(QString()), 0);
    EXPECT_EQ(lista.FindDeviceByDescription(QStringLiteral("Nada")), -1);
}

// A device tree with a USB printer, a USB-to-serial adapter and an unknown device; the printer's
// node is a pseudo-terminal.
struct Arvore {
    // Must stay declared before sys and dev: members are initialised in declaration order, and
    // both paths are built from raiz.
    QTemporaryDir raiz;
    TerminalFalso terminal;
    QString sys;
    QString dev;

    // Lays out one device as sysfs does: a folder with one attribute per file, a subfolder for its
    // interface, and a link to it under bus/usb/devices.
    void dispositivoUsb(const QString& nome, const char* vid, const char* pid, const char* fabricante, const char* produto)
    {
        const QString pasta = sys + QStringLiteral("/devices/pci0000:00/usb1/") + nome;
        // This also creates the device folder, which the files below need. The ":1.0" folder is
        // the target of the link made by classe().
        QDir().mkpath(pasta + QLatin1Char('/') + nome + QStringLiteral(":1.0"));
        const auto escreve = [&](const char* arquivo, const char* valor) {
            QFile f(pasta + QLatin1Char('/') + QLatin1String(arquivo));
            (void)f.open(QIODevice::WriteOnly);
            // The value ends in a newline, as sysfs attributes do. The names and ids expected by
            // the tests have none, so the reader has to strip it.
            f.write(QByteArray(valor) + "\n");
        };
        escreve("idVendor", vid);
        escreve("idProduct", pid);
        escreve("manufacturer", fabricante);
        escreve("product", produto);
        // Bus 1 and device 7 give the node bus/usb/001/007, each number padded to three digits.
        escreve("busnum", "1");
        escreve("devnum", "7");
        QDir().mkpath(sys + QStringLiteral("/bus/usb/devices"));
        QFile::link(pasta, sys + QStringLiteral("/bus/usb/devices/") + nome);
    }

    // Adds a class entry such as usbmisc/lp0 whose "device" link leads to the interface folder.
    // The folder above that one holds idVendor and idProduct, which is how a node name is tied to
    // a device.
    void classe(const QString& classe, const QString& nome, const QString& dispositivo)
    {
        const QString pasta = sys + QStringLiteral("/class/") + classe + QLatin1Char('/') + nome;
        QDir().mkpath(pasta);
        QFile::link(sys + QStringLiteral("/devices/pci0000:00/usb1/") + dispositivo + QLatin1Char('/') + dispositivo
                        + QStringLiteral(":1.0"),
                    pasta + QStringLiteral("/device"));
    }

    Arvore() : sys(raiz.filePath(QStringLiteral("sys"))), dev(raiz.filePath(QStringLiteral("dev")))
    {
        dispositivoUsb(QStringLiteral("1-1"), "04b8", "0e03", "EPSON", "TM-T20");
        dispositivoUsb(QStringLiteral("1-2"), "067b", "2303", "Prolific Technology Inc.", "USB-Serial Controller");
        dispositivoUsb(QStringLiteral("1-3"), "abcd", "1234", "Outro", "Desconhecido");
        classe(QStringLiteral("usbmisc"), QStringLiteral("lp0"), QStringLiteral("1-1"));
        classe(QStringLiteral("tty"), QStringLiteral("ttyUSB0"), QStringLiteral("1-2"));
        // QFile::link creates no folders, so dev/usb has to exist first. No node is made for
        // ttyUSB0: the adapter is found from the sys tree alone.
        QDir().mkpath(dev + QStringLiteral("/usb"));
        QFile::link(terminal.porta(), dev + QStringLiteral("/usb/lp0"));
    }

    // Points both roots at the temporary tree. Call it before any search or activation, or the
    // devices of the real machine would be looked at.
    void prepara(TZUDaUSBWinDeviceAPI& api) const
    {
        api.RaizSys = sys;
        api.RaizDev = dev;
        api.DeviceList().Database().setFileName(QString());
    }
};

TEST(Usb, DevicesOfTheTree)
{
    Arvore a;
    TZUDaUSBWinDeviceAPI api;
    a.prepara(api);
    api.FindUSBPrinters();
    TZUDaUSBWinDeviceList& l = api.DeviceList();
    // The printer and the adapter, each once; the unknown device is not in the table.
    ASSERT_EQ(l.Count(), 2);
    EXPECT_EQ(l.Items(0)->DeviceName(), QStringLiteral("Epson, TM-T20"));
    EXPECT_EQ(l.Items(0)->DeviceInterface, a.dev + QStringLiteral("/usb/lp0"));
    EXPECT_EQ(l.Items(0)->DeviceKind(), H::htPOSPrinter);
    // The ids are in upper case here, although the tree holds them in lower case.
    EXPECT_EQ(l.Items(0)->HardwareID, QStringLiteral("USB\\VID_04B8&PID_0E03"));
    // Manufacturer, product and, in parentheses, the node name.
    EXPECT_EQ(l.Items(1)->FrendlyName, QStringLiteral("Prolific Technology Inc. USB-Serial Controller (ttyUSB0)"));
    EXPECT_EQ(l.Items(1)->DeviceInterface, a.dev + QStringLiteral("/ttyUSB0"));

    // Every known device of the tree, and only those of one kind when asked.
    TZUDaUSBWinDeviceList conhecidos;
    EXPECT_EQ(api.FindUSBKnownDevices(&conhecidos), 2);
    // The table gives the adapter the kind htUnknown, so asking for POS printers leaves only the
    // Epson.
    api.HardwareType = H::htPOSPrinter;
    TZUDaUSBWinDeviceList impressoras;
    EXPECT_EQ(api.FindUSBKnownDevices(&impressoras), 1);
    // This search gives the raw bus node, not the usb/lp0 node that FindUSBPrinters reported for
    // the same printer.
    EXPECT_EQ(impressoras.Items(0)->DeviceInterface, a.dev + QStringLiteral("/bus/usb/001/007"));

    api.RaizSys = a.raiz.filePath(QStringLiteral("nada"));
    // A missing sys root is reported as -1, which keeps it apart from a count of devices.
    EXPECT_EQ(api.FindUSBDevicesByGUID(QString::fromLatin1(kGuidTodosUSB)), -1);
}

TEST(Usb, PortsConnectSendAndReceive)
{
    Arvore a;
    TZUDaDevice d;
    a.prepara(d.WinUSB());
    QStringList portas;
    d.AcharPortasUSB(portas);
    EXPECT_EQ(portas, (QStringList {QStringLiteral("USB:Epson, TM-T20"),
                                    QStringLiteral("USB:Prolific Technology Inc. USB-Serial Controller (ttyUSB0)")}));
    // "USB" alone: the first device.
    d.setPorta(QStringLiteral("USB"));
    d.Ativar();
    EXPECT_EQ(d.WinUSB().DeviceIndex(), 0);
    // The hexadecimal escape ends at the @, which is no hex digit, so ESC and @ go out as two
    // bytes.
    d.EnviaString("\x1b@TESTE");
    EXPECT_EQ(a.terminal.recebido(), QByteArray("\x1b@TESTE"));
    // One write feeds several reads. The first stops at the carriage return and drops it, leaving
    // "resto"; the second takes two bytes, leaving "sto"; the third finds no terminator in 500 ms
    // and returns nothing, but "sto" stays buffered and comes out joined to the "!" written later.
    a.terminal.escreve("OK\rresto");
    EXPECT_EQ(d.LeString(500, 0, "\r"), QByteArray("OK"));
    EXPECT_EQ(d.LeString(500, 2), QByteArray("re"));
    EXPECT_EQ(d.LeString(500, 0, "\r"), QByteArray());  // nothing more: empty after the time-out, kept
    a.terminal.escreve("!\r");
    EXPECT_EQ(d.LeString(500, 0, "\r"), QByteArray("sto!"));
    EXPECT_EQ(d.WinUSB().ReceiveNumBytes(0), QByteArray());
    EXPECT_EQ(d.LeString(200), QByteArray());  // a packet with nothing there: empty, no error
    d.Desativar();
    EXPECT_EQ(mensagem([&] { (void)d.WinUSB().SendData("x"); }), QStringLiteral("Dispositivo USB não está aberto"));

    TZUDaDevice outro;
    a.prepara(outro.WinUSB());
    outro.setPorta(QStringLiteral("USB:Epson, TM-T20"));
    outro.Ativar();
    EXPECT_EQ(outro.WinUSB().InterfaceName(), QStringLiteral("USB:Epson, TM-T20"));
    outro.Desativar();
    outro.setPorta(QStringLiteral("USB:Bematech"));
    EXPECT_EQ(mensagem([&] { outro.Ativar(); }), QStringLiteral("Erro, dispositivo [USB:Bematech] não encontrado"));

    TZUDaDevice vazio;
    vazio.WinUSB().RaizSys = a.raiz.filePath(QStringLiteral("vazio"));
    // The folder has to exist, so that this case is a tree without devices and not a missing root.
    QDir().mkpath(vazio.WinUSB().RaizSys);
    vazio.setPorta(QStringLiteral("USB"));
    EXPECT_EQ(mensagem([&] { vazio.Ativar(); }), QStringLiteral("Nenhum dispositivo USB encontrado"));
}

TEST(Usb, KindAndProtocolOfAPort)
{
    Arvore a;
    TZUDaDevice d;
    a.prepara(d.WinUSB());
    // Part of the name is enough to pick "Epson, TM-T20", and the device is not activated. Its ids
    // 04b8:0e03 then give the kind and protocol 1 from the table.
    d.setPorta(QStringLiteral("USB:Epson"));
    H tipo = H::htUnknown;
    int protocolo = -1;
    d.DetectarTipoEProtocoloDispositivoUSB(tipo, protocolo);
    EXPECT_EQ(tipo, H::htPOSPrinter);
    EXPECT_EQ(protocolo, 1);
    d.setPorta(QStringLiteral("TCP:1.2.3.4"));  // neither serial nor USB: nothing asked
    // Both variables still hold the printer's answers, so this also shows that they are reset and
    // not left alone.
    d.DetectarTipoEProtocoloDispositivoUSB(tipo, protocolo);
    EXPECT_EQ(tipo, H::htUnknown);
    EXPECT_EQ(protocolo, 0);
}

} // namespace
