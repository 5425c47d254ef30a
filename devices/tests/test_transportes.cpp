// The links of the device port: the serial port over a pseudo-terminal, TCP against a local peer,
// the print server spoken to in IPP, and Bluetooth over a stand-in of the workstation's facility.
#include "devices/TZUDaDevice.h"
#include "devices/TZUDaDeviceBlueTooth.h"
#include "devices/TZUDaDeviceRaw.h"
#include "devices/TZUDaDeviceSerial.h"
#include "devices/TZUDaDeviceTCP.h"
#include "devices/testing/TerminalFalso.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace kiv::devices;
using kiv::devices::testing::TerminalFalso;

namespace {

// Gives the message of the device error that f throws, or a null string when nothing is thrown, so
// comparing with an expected text also fails if the error never came. Exceptions of other types
// pass through.
QString mensagem(const std::function<void()>& f)
{
    try {
        f();
    } catch (const ErroDispositivo& e) {
        return e.mensagem();
    }
    return {};
}

// Returns the log entries without their time stamps, which change from run to run. A file that
// cannot be opened gives an empty list, not a failure.
QStringList linhasLog(const QString& arquivo)
{
    QFile f(arquivo);
    QStringList out;
    if (!f.open(QIODevice::ReadOnly))
        return out;
    // The stamp is 22 characters long: 3 for the dashes and space, 6 for the date and space, 13
    // for the time and space. Trimming also removes a CR left by the split at LF.
    for (const QByteArray& l : f.readAll().split('\n'))
        if (!l.isEmpty())
            out << QString::fromLatin1(l.mid(22).trimmed());  // after "-- dd/mm hh:nn:ss:zzz "
    return out;
}

// One write of seven bytes is used up by three reads in a row, so each check depends on how much
// the previous one left behind.
TEST(Serial, ReadModesOverAPseudoTerminal)
{
    TerminalFalso t;
    TZUDaDevice d;
    d.setPorta(t.porta());
    // The port string alone selects the link; nothing else has told the device that it is serial.
    EXPECT_EQ(d.DeviceType(), TZUDaDeviceType::dtSerial);
    d.setBaud(19200);
    d.Ativar();
    EXPECT_TRUE(d.Ativo());
    EXPECT_TRUE(d.EmLinha(0));  // no handshake: on line at once

    // Read below as ABC by count, DE plus the dropped F by terminator, and then the single G.
    t.escreve("ABCDEFG");
    EXPECT_EQ(d.LeString(500, 3), QByteArray("ABC"));        // counted: the rest stays
    EXPECT_EQ(d.BytesParaLer(), 4);
    EXPECT_EQ(d.LeString(500, 0, "F"), QByteArray("DE"));    // to the terminator, which goes
    EXPECT_EQ(d.LeString(500), QByteArray("G"));             // a packet: what is there
    // The port is now empty, so a read of one byte has to wait out its 100 ms.
    EXPECT_THROW((void)d.LeByte(100), ErroTempoLink);
}

// Covers the time-out in all three read modes: packet, counted and terminated.
TEST(Serial, NothingInTimeIsThePortsTimeOut)
{
    TerminalFalso t;
    TZUDaDevice d;
    d.setPorta(t.porta());
    d.Ativar();
    EXPECT_THROW((void)d.LeString(100), ErroTempoLink);
    // Two bytes cannot satisfy a count of three, and no CR ever follows, so both reads below run
    // out of time despite having data.
    t.escreve("AB");
    EXPECT_THROW((void)d.LeString(100, 3), ErroTempoLink);
    EXPECT_THROW((void)d.LeString(100, 0, "\r"), ErroTempoLink);
    // Emptying drops what waits.
    t.escreve("lixo");
    d.Limpar();
    EXPECT_EQ(d.BytesParaLer(), 0);
}

TEST(Serial, SendsInChunksAndLogsThem)
{
    QTemporaryDir dir;
    TerminalFalso t;
    TZUDaDevice d;
    d.setArqLOG(dir.filePath(QStringLiteral("d.log")));
    d.setPorta(t.porta());
    d.Ativar();
    // Seven bytes leave in pieces of 3, 3 and 1. The log records the set piece size each time, so
    // it shows 3 three times.
    d.SendBytesCount = 3;
    d.EnviaString("ABCDEFG");
    EXPECT_EQ(t.recebido(), QByteArray("ABCDEFG"));
    EXPECT_EQ(linhasLog(dir.filePath(QStringLiteral("d.log"))).filter(QStringLiteral("BytesToSend:")),
              QStringList({QStringLiteral("BytesToSend:3"), QStringLiteral("BytesToSend:3"), QStringLiteral("BytesToSend:3")}));
    d.SendBytesCount = 0;
    d.EnviaString("");
    // An empty send writes its entry line and nothing after it: no BytesToSend line may follow.
    EXPECT_EQ(linhasLog(dir.filePath(QStringLiteral("d.log"))).last(), QStringLiteral("TZUDaDeviceSerial.EnviaString"));
}

TEST(Serial, PortThatDoesNotExist)
{
    TZUDaDevice d;
    d.setPorta(QStringLiteral("/dev/ttyKIV9"));
    EXPECT_EQ(mensagem([&] { d.Ativar(); }), QStringLiteral("Porta /dev/ttyKIV9 não encontrada"));
    EXPECT_FALSE(d.Ativo());
    // COM ports count from 1 and ttyS devices from 0, so COM1 is ttyS0 and com12 is ttyS11.
    EXPECT_EQ(caminhoSerial(QStringLiteral("COM1")), QStringLiteral("/dev/ttyS0"));
    // The device prefix is removed and the case of the letters does not matter.
    EXPECT_EQ(caminhoSerial(QStringLiteral("\\\\.\\com12")), QStringLiteral("/dev/ttyS11"));
    // A path that is already a device file passes through unchanged.
    EXPECT_EQ(caminhoSerial(QStringLiteral("/dev/ttyUSB0")), QStringLiteral("/dev/ttyUSB0"));
}

// A port whose writes take what the test says, and whose lines the test sets.
class PortaFalsa : public PortaSerial {
public:
    QList<int> aceita;   // bytes taken by each write, in order; then everything
    QByteArray escrito;
    bool cts = false;
    // When not zero, Abre throws with this code instead of opening.
    int codigoAbertura = 0;
    bool aberta = true;

    void Abre(const QString&) override
    {
        if (codigoAbertura)
            throw ErroLink(QStringLiteral("ErroSerial"), QStringLiteral("erro"), codigoAbertura);
        aberta = true;
    }
    void Fecha() override { aberta = false; }
    bool Aberta() const override { return aberta; }
    void Configura(int, int, char, int, bool, bool) override {}
    // Takes at most the next quota from aceita and returns how many bytes it took, which may be
    // fewer than offered or none. Each call uses up one quota; once the list is empty everything
    // is taken.
    int Envia(const QByteArray& b) override
    {
        const int n = aceita.isEmpty() ? int(b.size()) : std::min(int(b.size()), aceita.takeFirst());
        escrito += b.left(n);
        return n;
    }
    int Disponiveis() override { return 0; }
    bool Aguarda(int) override { return false; }
    QByteArray Tira(int) override { return {}; }
    void Purga() override {}
    bool CTS() override { return cts; }
    bool DSR() override { return false; }
    void RTS(bool) override {}
    void DTR(bool) override {}
};

// Checks that the send loop moves on by the count the port returns, not by the size of the piece
// it offered.
TEST(Serial, SendLoopGoesOnFromWhatThePortTook)
{
    TZUDaDevice d;
    // The device owns the port from the next statement on; the raw pointer is kept only to set and
    // inspect it while the device lives.
    auto* p = new PortaFalsa;
    d.transporteSerial().setSerial(std::unique_ptr<PortaSerial>(p));
    d.setPorta(QStringLiteral("COM1"));
    d.Ativar();
    d.SendBytesCount = 3;
    // The first piece is ABC but only AB is taken. The loop has to resume at C; stepping on by
    // three would lose that byte.
    p->aceita = {2};
    d.EnviaString("ABCDEF");
    EXPECT_EQ(p->escrito, QByteArray("ABCDEF"));

    // Nine writes that take nothing, then one that takes: the send goes on.
    p->escrito.clear();
    // The nine quotas are used up by writes that take nothing, and the tenth write finds the list
    // empty and takes all.
    p->aceita = QList<int>(9, 0);
    d.EnviaString("XY");
    EXPECT_EQ(p->escrito, QByteArray("XY"));
    // Ten in a row: refused, naming the port.
    p->aceita = QList<int>(10, 0);
    EXPECT_EQ(mensagem([&] { d.EnviaString("XY"); }), QStringLiteral("Erro ao enviar dados para a porta: COM1"));
}

// Time is simulated: the clock moves only when the device sleeps, so a wait of one second costs no
// real time and the number of looks can be counted exactly.
TEST(Serial, OnLineWaitsForTheHandshakeLine)
{
    TZUDaDevice d;
    std::int64_t agora = 0;
    int pausas = 0;
    d.Relogio = [&agora] { return agora; };
    // Replaces the real sleep by moving the clock on and counting the pause. Without the advance
    // the wait would not reach its limit.
    d.Dorme = [&](int ms) {
        agora += ms;
        ++pausas;
    };
    auto* p = new PortaFalsa;
    d.transporteSerial().setSerial(std::unique_ptr<PortaSerial>(p));
    d.setPorta(QStringLiteral("COM1"));
    d.setHandShake(TZUDaHandShake::hsRTS_CTS);
    d.Ativar();
    EXPECT_FALSE(d.EmLinha(0));  // 0 is one second: 100 looks 10 ms apart
    // 1000 ms in steps of 10 ms.
    EXPECT_EQ(pausas, 100);
    p->cts = true;
    EXPECT_TRUE(d.EmLinha(1));
    // The CTS line is still raised here, so this shows that a closed port is off line whatever its
    // lines say.
    p->aberta = false;
    EXPECT_FALSE(d.EmLinha(1));
}

// The search asks for a new port object for each number it tries, so the factory can script a
// different result for every COM port.
TEST(Serial, PortsFoundAreThoseThatOpen)
{
    TZUDaDevice d;
    int n = 0;
    d.transporteSerial().NovaPortaTeste = [&n] {
        // COM1 opens, COM2 is in use, COM3 does not exist, COM4 fails in another way.
        struct Aberturas final : PortaFalsa {
            // A local class cannot use the automatic variables of the function around it, so the
            // counter reaches it through a pointer.
            int* n;
            void Abre(const QString&) override
            {
                const int codigos[] = {0, 5, 2, 31};
                // One code is used per opening, in order. Codes 5 and 2 keep a port off the list;
                // 31 does not, so COM4 is still reported.
                const int c = codigos[(*n)++ % 4];
                if (c)
                    throw ErroLink(QStringLiteral("ErroSerial"), QStringLiteral("erro"), c);
            }
        };
        auto a = std::make_unique<Aberturas>();
        a->n = &n;
        return std::unique_ptr<PortaSerial>(std::move(a));
    };
    QStringList portas;
    // A limit of zero tries no port. If it opened any, the counter would move and the codes below
    // would fall on the wrong ports.
    d.AcharPortasSeriais(portas, 0);
    EXPECT_TRUE(portas.isEmpty());
    d.AcharPortasSeriais(portas, 4);
    EXPECT_EQ(portas, (QStringList {QStringLiteral("COM1"), QStringLiteral("COM4")}));
}

// A TCP peer on 127.0.0.1 that answers each line it gets with the reply it was given, then closes.
class ParTcp {
public:
    // Listens before the thread starts and before the constructor returns, so a client can connect
    // at once. The thread serves one connection with one read and one reply.
    explicit ParTcp(QByteArray resposta) : m_resposta(std::move(resposta))
    {
        m_servidor = ::socket(AF_INET, SOCK_STREAM, 0);
        // Zeroed, so the port is 0 and the system picks a free one; getsockname then tells which.
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_servidor, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t t = sizeof a;
        ::getsockname(m_servidor, reinterpret_cast<sockaddr*>(&a), &t);
        m_porta = ntohs(a.sin_port);
        ::listen(m_servidor, 1);
        m_thread = std::thread([this] {
            const int c = ::accept(m_servidor, nullptr, nullptr);
            if (c < 0)
                return;
            char b[256];
            const ssize_t n = ::recv(c, b, sizeof b, 0);
            if (n > 0)
                m_recebido.append(b, int(n));
            ::send(c, m_resposta.constData(), size_t(m_resposta.size()), 0);
            ::shutdown(c, SHUT_RDWR);
            ::close(c);
        });
    }
    // The listening socket is shut down before the join, because the thread may still be blocked
    // in accept when no client came.
    ~ParTcp()
    {
        ::shutdown(m_servidor, SHUT_RDWR);
        ::close(m_servidor);
        m_thread.join();
    }
    [[nodiscard]] int porta() const { return m_porta; }
    // Joins the thread first, so the bytes are complete and no longer being written. By then the
    // peer has also closed its connection.
    [[nodiscard]] QByteArray recebido()
    {
        m_thread.join();
        // The destructor joins again, and joining a thread that is not joinable throws; an empty
        // thread takes the finished one's place.
        m_thread = std::thread([] {});
        return m_recebido;
    }

private:
    QByteArray m_resposta;
    QByteArray m_recebido;
    int m_servidor = -1;
    int m_porta = 0;
    std::thread m_thread;
};

// Splits the port string into host and port. A missing or empty port gives 9100, the prefix is
// matched in any case, and a port text is cut at five characters, so 400123 becomes 40012.
TEST(Tcp, HostAndPortOfThePortString)
{
    const struct {
        const char* porta;
        const char* host;
        const char* tcp;
    } casos[] = {
        {"TCP:192.168.0.9", "192.168.0.9", "9100"},
        {"TCP:192.168.0.9:4001", "192.168.0.9", "4001"},
        {"TCP:192.168.0.9:400123", "192.168.0.9", "40012"},
        {"tcp:impressora:", "impressora", "9100"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.porta);
        const auto [host, porta] = TZUDaDeviceTCP::hostEPorta(QString::fromLatin1(c.porta));
        EXPECT_EQ(host, QString::fromLatin1(c.host));
        EXPECT_EQ(porta, QString::fromLatin1(c.tcp));
    }
}

TEST(Tcp, TalksToALocalPeer)
{
    // The literal is split after \x02, since a hex escape would otherwise take in the digits
    // 001500.
    ParTcp par("\x02" "001500\x03");
    TZUDaDevice d;
    d.setPorta(QStringLiteral("TCP:127.0.0.1:%1").arg(par.porta()));
    d.Ativar();
    // The peer replies only after it has received something, so this send has to come before the
    // read.
    d.EnviaString("\x05");
    // The terminator is dropped from the result, but the STX in front stays.
    EXPECT_EQ(d.LeString(2000, 0, "\x03"), QByteArray("\x02" "001500"));
    // Waiting for the peer's thread here also makes sure that the connection is closed before the
    // next read.
    EXPECT_EQ(par.recebido(), QByteArray("\x05"));
    // The peer closed: a packet read fails with the connection's error, not as a time-out.
    try {
        (void)d.LeString(2000);
        ADD_FAILURE() << "read on a closed connection";
    } catch (const ErroTempoLink&) {
        // This handler stands before the one for ErroLink, so a time-out cannot be taken for the
        // expected connection error.
        ADD_FAILURE() << "a closed connection is not a time-out";
    } catch (const ErroLink&) {
    }
    d.Desativar();

    TZUDaDevice recusa;
    // Nothing is expected to listen on port 1, so the connection is refused and the device must
    // stay inactive.
    recusa.setPorta(QStringLiteral("TCP:127.0.0.1:1"));
    EXPECT_THROW(recusa.Ativar(), ErroLink);
    EXPECT_FALSE(recusa.Ativo());
}

// A print server on 127.0.0.1 that speaks IPP over HTTP: two printers, the second the default; it
// keeps the print jobs it gets.
class ServidorIpp {
public:
    // Binds to a free loopback port and listens before its thread starts, so clients may connect
    // as soon as the object exists.
    ServidorIpp()
    {
        m_servidor = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_servidor, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t t = sizeof a;
        ::getsockname(m_servidor, reinterpret_cast<sockaddr*>(&a), &t);
        m_porta = ntohs(a.sin_port);
        ::listen(m_servidor, 4);
        m_thread = std::thread([this] { atende(); });
    }
    // Shutting down the listening socket makes the blocked accept fail, which ends the loop in
    // atende; only then can the join return.
    ~ServidorIpp()
    {
        ::shutdown(m_servidor, SHUT_RDWR);
        ::close(m_servidor);
        m_thread.join();
    }
    [[nodiscard]] QString endereco() const { return QStringLiteral("127.0.0.1:%1").arg(m_porta); }
    // Filled by the server thread, which adds a request before answering it, so a client that has
    // its answer can count on its request being here.
    QList<QByteArray> pedidos;  // the HTTP requests as received

private:
    // Encodes one IPP attribute: a tag byte, then the name and the value, each after a two-byte
    // length with the high byte first. For printer-name and Termica the lengths are 00 0C and 00
    // 07.
    static QByteArray atributo(char tag, const QByteArray& nome, const QByteArray& valor)
    {
        QByteArray b(1, tag);
        b.append(char(nome.size() >> 8)).append(char(nome.size() & 0xff)).append(nome);
        b.append(char(valor.size() >> 8)).append(char(valor.size() & 0xff)).append(valor);
        return b;
    }

    // Serves one connection at a time and one request per connection, then closes it.
    void atende()
    {
        for (;;) {
            const int c = ::accept(m_servidor, nullptr, nullptr);
            if (c < 0)
                return;
            QByteArray pedido;
            char b[4096];
            // -1 until the end of the HTTP header has been seen; from then on the full size of the
            // request.
            qsizetype esperado = -1;
            while (esperado < 0 || pedido.size() < esperado) {
                const ssize_t n = ::recv(c, b, sizeof b, 0);
                if (n <= 0)
                    break;
                pedido.append(b, int(n));
                const qsizetype fim = pedido.indexOf("\r\n\r\n");
                if (fim >= 0 && esperado < 0) {
                    // Header names may come in any case, so the search runs on a lower-case copy.
                    // Its positions hold for the original too, as both have the same length.
                    const qsizetype p = pedido.toLower().indexOf("content-length: ");
                    // Header, blank line and body together: a header ending at 200 with a length
                    // of 50 makes 254 bytes. The 16 skips "content-length: ".
                    esperado = fim + 4 + pedido.mid(p + 16, pedido.indexOf("\r\n", p) - p - 16).toLongLong();
                }
            }
            pedidos.append(pedido);
            const QByteArray ipp = pedido.mid(pedido.indexOf("\r\n\r\n") + 4);
            // The operation is in bytes 2 and 3 of the IPP message, after the version. The casts
            // stop a byte above 0x7F from being sign-extended.
            const int operacao = (static_cast<unsigned char>(ipp.at(2)) << 8) | static_cast<unsigned char>(ipp.at(3));
            // Version 1.1, status zero, the request's own four-byte id and the operation
            // attributes. The explicit length is needed because the literal holds zero bytes.
            QByteArray corpo = QByteArray("\x01\x01\x00\x00", 4) + ipp.mid(4, 4) + '\x01'
                + atributo('\x47', "attributes-charset", "utf-8") + atributo('\x48', "attributes-natural-language", "en");
            // 0x4002 lists the printers, each in its own group opened by 0x04, and 0x4001 names
            // the default. Laser carries one more attribute, which the reader has to step over to
            // find the next name. Other operations, the print job among them, get the bare success
            // reply.
            if (operacao == 0x4002)
                corpo += '\x04' + atributo('\x42', "printer-name", "Laser") + atributo('\x21', "printer-state", QByteArray("\0\0\0\x03", 4))
                    + '\x04' + atributo('\x42', "printer-name", "Termica");
            else if (operacao == 0x4001)
                corpo += '\x04' + atributo('\x42', "printer-name", "Termica");
            corpo += '\x03';
            // Sent in chunked form, so the client has to undo it: the size goes ahead in
            // hexadecimal, 100 bytes as 64, and a chunk of size zero ends the body.
            const QByteArray resposta = "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nTransfer-Encoding: chunked\r\n\r\n"
                + QByteArray::number(corpo.size(), 16) + "\r\n" + corpo + "\r\n0\r\n\r\n";
            ::send(c, resposta.constData(), size_t(resposta.size()), 0);
            ::close(c);
        }
    }

    int m_servidor = -1;
    int m_porta = 0;
    std::thread m_thread;
};

// Follows a print job from the printer list to the bytes the server received.
TEST(Raw, PrintServerListsAndSpools)
{
    ServidorIpp servidor;
    {
        auto servico = servicoIpp(servidor.endereco(), 2000);
        const auto lista = servico->Impressoras();
        ASSERT_TRUE(lista.has_value());
        EXPECT_EQ(*lista, (QStringList {QStringLiteral("Laser"), QStringLiteral("Termica")}));
        EXPECT_EQ(servico->Padrao(), QStringLiteral("Termica"));
    }
    TZUDaDevice d;
    d.transporteRaw().setServico(servicoIpp(servidor.endereco(), 2000));
    QStringList portas;
    d.AcharPortasRAW(portas);
    EXPECT_EQ(portas, (QStringList {QStringLiteral("RAW:Laser"), QStringLiteral("RAW:Termica")}));
    // The asterisk means the default printer, so the job must arrive at Termica, the server's
    // default, although Laser is listed first.
    d.setPorta(QStringLiteral("*"));
    d.setNomeDocumento(QStringLiteral("Etiquetas"));
    d.Ativar();
    d.EnviaString("^XA^FDQUEIJO^XZ");
    d.Desativar();
    // The job is looked up only after the port has been closed.
    const QByteArray job = servidor.pedidos.last();
    EXPECT_TRUE(job.startsWith("POST /printers/Termica HTTP/1.1\r\n")) << job.left(60).constData();
    EXPECT_TRUE(job.contains("application/vnd.cups-raw"));
    EXPECT_TRUE(job.contains("Etiquetas"));
    // The document follows the byte that ends the IPP attributes and reaches the server unchanged.
    EXPECT_TRUE(job.endsWith("\x03^XA^FDQUEIJO^XZ"));
    // No print server: no printer list.
    EXPECT_FALSE(servicoIpp(QStringLiteral("127.0.0.1:1"), 500)->Impressoras().has_value());
}

// The workstation's Bluetooth as the test wants it: paired devices, and sockets whose sends may break.
class BluetoothFalso final : public PlataformaBluetooth {
public:
    // Keeps its data in the outer object, so the failure count and the sent bytes outlive a socket
    // that the device replaces.
    class Socket final : public SocketBluetooth {
    public:
        explicit Socket(BluetoothFalso& b) : m_b(b) {}
        bool Conectado() const override { return true; }
        void Envia(const QByteArray& bytes) override
        {
            // Each failing send uses up one planned failure and records nothing, so enviado holds
            // only what went through.
            if (m_b.falhas > 0) {
                --m_b.falhas;
                throw ErroLink(QStringLiteral("ErroBluetooth"), QStringLiteral("java.io.IOException: broken pipe"));
            }
            m_b.enviado += bytes;
        }
        // Gives one queued piece per call, or nothing. Each call moves the simulated clock by at
        // most 100 ms, which lets a read reach its time-out without real waiting.
        QByteArray Recebe(int ms) override
        {
            m_b.agora += ms > 0 ? std::min(ms, 100) : 0;
            return m_b.chegando.isEmpty() ? QByteArray() : m_b.chegando.takeFirst();
        }
        void Fecha() override {}

    private:
        BluetoothFalso& m_b;
    };

    bool PedePermissao() override { return permite; }
    bool Ligado() override { return ligado; }
    void Liga() override { ligado = true; }
    bool Conectado() override { return ligado; }
    std::optional<QList<DispositivoBluetooth>> Pareados() override { return pareados; }
    bool TemGerente() override { return true; }
    int TempoSocket() override { return tempo; }
    void setTempoSocket(int ms) override { tempo = ms; }
    // Counts the sockets and keeps the UUID asked for. The port must ask for an insecure socket,
    // and the device called Recusa gets none at all, which stands for a connection that fails.
    std::unique_ptr<SocketBluetooth> CriaSocket(const DispositivoBluetooth& d, const QString& uuid, bool seguro) override
    {
        ++sockets;
        ultimoUuid = uuid;
        EXPECT_FALSE(seguro);
        if (d.nome == u"Recusa")
            return nullptr;
        return std::make_unique<Socket>(*this);
    }

    bool permite = true;
    // Starts switched off, and Conectado follows it.
    bool ligado = false;
    // The two devices of class 0x0680 count as printers and the one of class 0x0404 does not.
    QList<DispositivoBluetooth> pareados {{QStringLiteral("Impressora MP"), QStringLiteral("00:11:22:33:44:55"), 0x0680},
                                          {QStringLiteral("Fone"), QStringLiteral("00:11:22:33:44:66"), 0x0404},
                                          {QStringLiteral("Recusa"), QStringLiteral("00:11:22:33:44:77"), 0x0680}};
    // How many of the next sends will fail.
    int falhas = 0;
    int sockets = 0;
    int tempo = 5000;
    QString ultimoUuid;
    QByteArray enviado;
    QList<QByteArray> chegando;
    std::int64_t agora = 0;
};

// Joins a device to the simulated Bluetooth and to its clock. Pauses are recorded instead of
// slept, so tests can check their length.
struct Bluetooth {
    TZUDaDevice d;
    // Owned by the device once the constructor has passed it on; kept here for the tests to steer.
    BluetoothFalso* b = new BluetoothFalso;
    QList<int> pausas;

    Bluetooth()
    {
        d.transporteBlueTooth().setBlueTooth(std::unique_ptr<PlataformaBluetooth>(b));
        d.Relogio = [this] { return b->agora; };
        d.Dorme = [this](int ms) {
            pausas << ms;
            b->agora += ms;
        };
    }
};

TEST(Bluetooth, PortsConnectionAndItsFailures)
{
    Bluetooth t;
    QStringList portas;
    // With false only printers are listed; with true, below, the headset comes as well.
    t.d.AcharPortasBlueTooth(portas, false);
    EXPECT_EQ(portas, (QStringList {QStringLiteral("BTH:Impressora MP"), QStringLiteral("BTH:Recusa")}));
    portas.clear();
    t.d.AcharPortasBlueTooth(portas, true);
    EXPECT_EQ(portas.size(), 3);

    // Part of the name in lower case is enough to find "Impressora MP".
    t.d.setPorta(QStringLiteral("BTH:impressora"));
    t.d.Ativar();
    // The standard UUID of the Bluetooth Serial Port Profile.
    EXPECT_EQ(t.b->ultimoUuid, QStringLiteral("00001101-0000-1000-8000-00805F9B34FB"));
    EXPECT_EQ(t.b->tempo, 3000);  // the port's time-out became the socket's
    t.d.Desativar();

    t.d.setPorta(QStringLiteral("BTH:Ninguem"));
    EXPECT_EQ(mensagem([&] { t.d.Ativar(); }), QStringLiteral("Dispositivo [BTH:Ninguem] não encontrado ou não pareado"));
    // This device is paired and found, but gets no socket, so the message differs from that of an
    // unknown name.
    t.d.setPorta(QStringLiteral("BTH:Recusa"));
    EXPECT_EQ(mensagem([&] { t.d.Ativar(); }), QStringLiteral("Erro ao conectar com Dispositivo [Recusa]"));
    // The name set next would match a paired device, so the refusal can only come from the missing
    // permission.
    t.b->permite = false;
    t.d.setPorta(QStringLiteral("BTH:Impressora"));
    EXPECT_EQ(mensagem([&] { t.d.Ativar(); }), QStringLiteral("Sem Permissão para acesso a Dispositivos BlueTooth"));
    EXPECT_FALSE(t.d.Ativo());
}

TEST(Bluetooth, SendPausesAndRetries)
{
    Bluetooth t;
    t.d.setPorta(QStringLiteral("BTH:Impressora MP"));
    t.d.Ativar();
    t.d.EnviaString(QByteArray(9600, 'x'));
    t.d.EnviaString(QByteArray(10, 'y'));
    // The pause depends on the size: 9600 bytes give 1000 ms, and ten bytes still give 100.
    EXPECT_EQ(t.pausas, (QList<int> {1000, 100}));
    // A broken link is mended with a new socket, up to five times.
    t.pausas.clear();
    // Two sends fail and the third goes through, with one pause of 100 ms recorded for each of the
    // three.
    t.b->falhas = 2;
    t.d.EnviaString("ok");
    EXPECT_TRUE(t.b->enviado.endsWith("ok"));
    EXPECT_EQ(t.pausas, (QList<int> {100, 100, 100}));
    // The first attempt and its five repeats use up all six failures, so the error reaches the
    // caller.
    t.b->falhas = 6;
    EXPECT_THROW(t.d.EnviaString("nunca"), ErroLink);
    EXPECT_FALSE(t.b->enviado.endsWith("nunca"));
}

TEST(Bluetooth, Reads)
{
    Bluetooth t;
    t.d.setPorta(QStringLiteral("BTH:Impressora MP"));
    t.d.Ativar();
    // Only three of the five bytes come. Unlike the serial port, this link returns them instead of
    // throwing a time-out.
    t.b->chegando = {"abc"};
    EXPECT_EQ(t.d.LeString(500, 5), QByteArray("abc"));  // counted: what came before the time-out
    // The read stops at the CR inside the first piece and keeps "re". The second piece is still in
    // the queue and is replaced by the next assignment.
    t.b->chegando = {"linha\rre", "sto"};
    EXPECT_EQ(t.d.LeString(500, 0, "\r"), QByteArray("linha"));
    // A packet read looks only at what arrives, not at what a terminated read left.
    t.b->chegando = {"novo"};
    EXPECT_EQ(t.d.LeString(500), QByteArray("novo"));
    EXPECT_EQ(t.d.LeString(500, 0, "\r"), QByteArray());  // "re" never got its terminator: nothing, kept
    // The kept "re" is joined with this piece, and the terminator completes "resto".
    t.b->chegando = {"sto\r"};
    EXPECT_EQ(t.d.LeString(500, 0, "\r"), QByteArray("resto"));
}

// Builds the two folder trees that the real platform reads, one for the adapters and one for the
// devices they know, inside temporary folders, so the result does not depend on the machine.
TEST(Bluetooth, PairedDevicesOfTheWorkstation)
{
    QTemporaryDir sys;
    QTemporaryDir dados;
    ASSERT_TRUE(QDir().mkpath(sys.filePath(QStringLiteral("class/bluetooth/hci0"))));
    QFile a(sys.filePath(QStringLiteral("class/bluetooth/hci0/address")));
    ASSERT_TRUE(a.open(QIODevice::WriteOnly));
    // Written in lower case with a line end, while the data folder below is named in upper case;
    // the reader has to bridge both differences to find the devices.
    a.write("aa:bb:cc:dd:ee:ff\n");
    // Closing writes the buffered address to disk before the platform reads it.
    a.close();
    // Writes the info file of one device in the folder of the adapter.
    const auto dispositivo = [&](const char* endereco, const QByteArray& info) {
        const QString pasta = dados.filePath(QStringLiteral("AA:BB:CC:DD:EE:FF/") + QString::fromLatin1(endereco));
        QDir().mkpath(pasta);
        QFile f(pasta + QStringLiteral("/info"));
        (void)f.open(QIODevice::WriteOnly);
        f.write(info);
    };
    // The LinkKey section is what marks a device as paired; the next one has none and must be left
    // out.
    dispositivo("00:11:22:33:44:55", "[General]\nName=Impressora MP\nClass=0x000680\n\n[LinkKey]\nKey=ABC\n");
    dispositivo("00:11:22:33:44:66", "[General]\nName=Visto uma vez\n");  // seen, not paired
    const auto p = plataformaBluetooth(sys.path(), dados.path());
    EXPECT_TRUE(p->Ligado());
    const auto pareados = p->Pareados();
    ASSERT_TRUE(pareados.has_value());
    // Stops the test here if the list has another size, before its first element is read.
    ASSERT_EQ(pareados->size(), 1);
    EXPECT_EQ(pareados->at(0).nome, QStringLiteral("Impressora MP"));
    EXPECT_EQ(pareados->at(0).classe, 0x680u);
    EXPECT_TRUE(TZUDaDeviceBlueTooth::IsPrinterDevice(pareados->at(0)));
    // Without an adapter folder there is no list at all, which differs from an empty list of
    // paired devices.
    EXPECT_FALSE(plataformaBluetooth(sys.filePath(QStringLiteral("nada")), dados.path())->Pareados().has_value());
}

} // namespace
