/*
 * Finds paired Bluetooth devices on Linux and exchanges bytes with them over RFCOMM stream
 * sockets. The device class works through two abstract interfaces, whose Linux versions are
 * private here and come from plataformaBluetooth. Conectar turns a port name into a paired device,
 * stores it and opens a socket; EnviaString writes through that socket and reopens it from the
 * stored device when the link breaks. LeString gathers incoming packets in a buffer that outlives
 * the call, so surplus bytes wait for the next read. Without a socket EnviaString sends nothing,
 * so Conectar has to come first.
 */
#include "devices/TZUDaDeviceBlueTooth.h"

#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kiv::devices {

namespace {

// RFCOMM over the kernel's Bluetooth sockets; the constants and address layout of its interface.
constexpr int kAfBluetooth = 31;
constexpr int kBtProtoRfcomm = 3;
// Handed to connect as raw memory, so the order and width of the fields must match the kernel's
// RFCOMM address.
struct EnderecoRfcomm {
    sa_family_t familia;
    unsigned char endereco[6];  // least significant byte first
    unsigned char canal;
};

class SocketRfcomm final : public SocketBluetooth {
public:
    // Takes ownership of the descriptor: Fecha or the destructor closes it, so no other code may.
    explicit SocketRfcomm(int fd) : m_fd(fd) {}
    ~SocketRfcomm() override { Fecha(); }

    bool Conectado() const override { return m_fd >= 0; }

    void Envia(const QByteArray& bytes) override
    {
        qsizetype feitos = 0;
        while (feitos < bytes.size()) {
            // send may accept only part of the data, so the loop goes on from what was taken.
            // MSG_NOSIGNAL turns a closed peer into an error return; otherwise SIGPIPE would by
            // default end the process.
            const ssize_t n = ::send(m_fd, bytes.constData() + feitos, size_t(bytes.size() - feitos), MSG_NOSIGNAL);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                // The broken-link mark that a new socket may mend.
                throw ErroLink(QStringLiteral("ErroBluetooth"), QStringLiteral("IOException: ") + QString::fromLocal8Bit(std::strerror(errno)),
                               errno);
            }
            feitos += n;
        }
    }

    QByteArray Recebe(int ms) override
    {
        pollfd p {m_fd, POLLIN, 0};
        // poll takes a negative time as "wait for ever", hence the floor of 0. A time-out, a poll
        // error and a closed link all come back as an empty array.
        if (m_fd < 0 || ::poll(&p, 1, std::max(ms, 0)) <= 0)
            return {};
        char b[1024];
        const ssize_t n = ::recv(m_fd, b, sizeof b, 0);
        return n > 0 ? QByteArray(b, int(n)) : QByteArray();
    }

    void Fecha() override
    {
        if (m_fd >= 0)
            ::close(m_fd);
        // The -1 makes a second Fecha harmless: without it the destructor could close a number the
        // system has since given to another file.
        m_fd = -1;
    }

private:
    int m_fd;
};

class PlataformaLinux final : public PlataformaBluetooth {
public:
    PlataformaLinux(QString raizSys, QString raizDados) : m_sys(std::move(raizSys)), m_dados(std::move(raizDados)) {}

    bool PedePermissao() override { return true; }
    bool Ligado() override { return !adaptadores().isEmpty(); }
    void Liga() override {}
    bool Conectado() override { return Ligado(); }

    std::optional<QList<DispositivoBluetooth>> Pareados() override
    {
        const QStringList lista = adaptadores();
        // No adapter gives no list at all; an adapter with nothing paired gives an empty list.
        if (lista.isEmpty())
            return std::nullopt;
        QList<DispositivoBluetooth> out;
        for (const QString& adaptador : lista) {
            // The service keeps one folder per adapter address, one per device under it.
            const QDir pasta(m_dados + QLatin1Char('/') + enderecoAdaptador(adaptador));
            for (const QString& d : pasta.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
                // Keeps only folders named like an address, 17 characters with 5 colons; the
                // service stores other folders beside them.
                if (d.size() != 17 || d.count(QLatin1Char(':')) != 5)
                    continue;
                const platform::IniFile info(pasta.filePath(d) + QStringLiteral("/info"));
                // A stored link key is what marks a device as paired; one that was merely seen has
                // none.
                if (!info.sectionExists(u"LinkKey"))
                    continue;
                DispositivoBluetooth b;
                b.endereco = d;
                b.nome = info.readString(u"General", u"Name", d);
                bool ok = false;
                // Base 0 lets the prefix choose the base, so "0x600" reads as hexadecimal. A
                // missing or unreadable class becomes 0, which IsPrinterDevice rejects.
                b.classe = info.readString(u"General", u"Class").toUInt(&ok, 0);
                out.append(b);
            }
        }
        return out;
    }

    bool TemGerente() override { return Ligado(); }
    int TempoSocket() override { return m_tempo; }
    void setTempoSocket(int ms) override { m_tempo = ms; }

    std::unique_ptr<SocketBluetooth> CriaSocket(const DispositivoBluetooth& dispositivo, const QString&, bool) override
    {
        const QStringList partes = dispositivo.endereco.split(QLatin1Char(':'));
        if (partes.size() != 6)
            return nullptr;
        EnderecoRfcomm a {};
        a.familia = kAfBluetooth;
        // Reverses the text order: for "AA:BB:CC:DD:EE:FF" byte 0 becomes 0xFF and byte 5 becomes
        // 0xAA.
        for (int i = 0; i < 6; ++i)
            a.endereco[i] = static_cast<unsigned char>(partes.at(5 - i).toUInt(nullptr, 16));
        a.canal = 1;
        const int fd = ::socket(kAfBluetooth, SOCK_STREAM, kBtProtoRfcomm);
        if (fd < 0)
            return nullptr;
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
            ::close(fd);
            return nullptr;
        }
        return std::make_unique<SocketRfcomm>(fd);
    }

private:
    QStringList adaptadores() const
    {
        return QDir(m_sys + QStringLiteral("/class/bluetooth")).entryList({QStringLiteral("hci*")}, QDir::Dirs | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

    QString enderecoAdaptador(const QString& adaptador) const
    {
        QFile f(m_sys + QStringLiteral("/class/bluetooth/") + adaptador + QStringLiteral("/address"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // The file ends in a line break and may hold lower-case digits, while the service's
        // folders are named in upper case; Pareados needs an exact match on a case-sensitive disk.
        return QString::fromLatin1(f.readAll()).trimmed().toUpper();
    }

    QString m_sys;
    QString m_dados;
    int m_tempo = 5000;
};

} // namespace

std::unique_ptr<PlataformaBluetooth> plataformaBluetooth(const QString& raizSys, const QString& raizDados)
{
    return std::make_unique<PlataformaLinux>(raizSys, raizDados);
}

TZUDaDeviceBlueTooth::TZUDaDeviceBlueTooth(TZUDaDevice* AOwner) : TZUDaDeviceClass(AOwner), fsBluetooth(plataformaBluetooth()) {}

TZUDaDeviceBlueTooth::~TZUDaDeviceBlueTooth()
{
    try {
        Desconectar(true);
    } catch (...) {
        // Closing a socket that is already gone changes nothing.
    }
}

void TZUDaDeviceBlueTooth::setBlueTooth(std::unique_ptr<PlataformaBluetooth> plataforma)
{
    // The socket came from the platform about to be replaced, so it is dropped first.
    fsBlueToothSocket.reset();
    fsBluetooth = std::move(plataforma);
}

bool TZUDaDeviceBlueTooth::PedirPermissoes()
{
    // The answer is kept in the field, not in the return value, which is true even on refusal.
    // Callers therefore test both.
    fsTemPermissao = fsBluetooth->PedePermissao();
    return true;
}

void TZUDaDeviceBlueTooth::preparaBluetooth()
{
    if (!PedirPermissoes() || !fsTemPermissao)
        DoException(ErroDispositivo(QStringLiteral("Sem Permissão para acesso a Dispositivos BlueTooth")));
    if (!fsBluetooth->Ligado())
        fsBluetooth->Liga();
}

int TZUDaDeviceBlueTooth::TimeOutMilissegundos() const
{
    // Preparing stores the permission answer, which a const method could not do without the cast.
    // Reading the time-out can therefore raise the permission error.
    const_cast<TZUDaDeviceBlueTooth*>(this)->preparaBluetooth();
    return fsBluetooth->TemGerente() ? fsBluetooth->TempoSocket() : 5000;
}

void TZUDaDeviceBlueTooth::setTimeOutMilissegundos(int valor)
{
    preparaBluetooth();
    if (fsBluetooth->TemGerente())
        fsBluetooth->setTempoSocket(valor);
}

void TZUDaDeviceBlueTooth::AcharPortasBlueTooth(QStringList& lista, bool TodasPortas)
{
    GravaLog("AcharPortasBlueTooth");
    preparaBluetooth();
    const bool conectado = fsBluetooth->Conectado();
    GravaLog(conectado ? "BlueTooth Conectado!" : "BlueTooth Desconetado!");
    if (!conectado)
        return;
    const auto pareados = fsBluetooth->Pareados();
    if (!pareados)
        return;
    for (const DispositivoBluetooth& d : *pareados)
        if (TodasPortas || IsPrinterDevice(d))
            lista.append(QStringLiteral("BTH:") + d.nome);
}

bool TZUDaDeviceBlueTooth::IsPrinterDevice(const DispositivoBluetooth& d)
{
    // Both bits 9 and 10 must be set: 0x040680 gives 0x600 and passes, 0x5A020C gives 0x200 and
    // does not.
    return (d.classe & 0x600) == 0x600;
}

std::optional<DispositivoBluetooth> TZUDaDeviceBlueTooth::GetBluetoothDevice(const QString& AName)
{
    preparaBluetooth();
    const auto pareados = fsBluetooth->Pareados();
    if (!pareados)
        return std::nullopt;
    // A prefix is enough and the first match in list order wins: "mpt" finds "MPT-II". An empty
    // name matches the first paired device.
    for (const DispositivoBluetooth& d : *pareados)
        if (d.nome.startsWith(AName, Qt::CaseInsensitive))
            return d;
    return std::nullopt;
}

void TZUDaDeviceBlueTooth::Conectar(const QString& APorta, int ATimeOutMilissegundos)
{
    TZUDaDeviceClass::Conectar(APorta, ATimeOutMilissegundos);
    if (!PedirPermissoes() || !fsTemPermissao)
        DoException(ErroDispositivo(QStringLiteral("Sem Permissão para acesso a Dispositivos BlueTooth")));
    preparaBluetooth();
    QString nome = APorta;
    if (nome.startsWith(u"BTH:", Qt::CaseInsensitive))
        nome.remove(0, 4);
    nome = nome.trimmed();
    fsBlueToothDevice = GetBluetoothDevice(nome);
    if (!fsBlueToothDevice)
        DoException(ErroDispositivo(QStringLiteral("Dispositivo [%1] não encontrado ou não pareado").arg(APorta)));
    // Needs the manager that preparaBluetooth has made ready, and comes before the socket is
    // opened.
    setTimeOutMilissegundos(ATimeOutMilissegundos);
    abreSocket();
}

void TZUDaDeviceBlueTooth::abreSocket()
{
    if (!fsBlueToothDevice)
        return;
    // Closed by hand because the assignment below destroys the old socket only after CriaSocket
    // returns, so the old link would still hold the channel during the new connect.
    if (fsBlueToothSocket)
        fsBlueToothSocket->Fecha();
    fsBlueToothSocket = fsBluetooth->CriaSocket(*fsBlueToothDevice, QString::fromLatin1(kUuidSerial), false);
    if (!fsBlueToothSocket || !fsBlueToothSocket->Conectado()) {
        // Leaves no half-open socket behind the error, so a null pointer reliably means "not
        // connected".
        fsBlueToothSocket.reset();
        DoException(ErroDispositivo(QStringLiteral("Erro ao conectar com Dispositivo [%1]").arg(fsBlueToothDevice->nome)));
    }
}

void TZUDaDeviceBlueTooth::Desconectar(bool)
{
    if (fsBlueToothSocket)
        fsBlueToothSocket->Fecha();
    fsBlueToothSocket.reset();
    fsTemPermissao = false;
}

void TZUDaDeviceBlueTooth::EnviaString(const QByteArray& AString)
{
    GravaLog("  TZUDaDeviceBlueTooth.EnviaString");
    if (!fsBlueToothSocket)
        return;
    int tentativas = 0;
    // One first send and at most five more, each on a fresh socket and each with the whole string
    // from its start. The pause after a success is a millisecond per 9.6 bytes, at least 100: 1920
    // bytes wait 200 ms, 480 bytes wait 100.
    for (;;) {
        try {
            fsBlueToothSocket->Envia(AString);
            // The device takes 9600 bytes a second; the pause lets it print before the next send.
            fpOwner->Dorme(std::max<int>(100, int(AString.size() * 1000 / 9600)));
            return;
        } catch (const std::exception& e) {
            // The decision rests on the message text, so the "IOException" wording in
            // SocketRfcomm::Envia must stay in step with this test.
            if (!QString::fromUtf8(e.what()).toLower().contains(u"ioexception") || tentativas >= 5)
                throw;
        }
        fsBlueToothSocket->Fecha();
        fpOwner->Dorme(100);
        // Runs outside the try block: if the device cannot be reached again, that error leaves the
        // method at once and uses up no further attempts.
        abreSocket();
        ++tentativas;
    }
}

QByteArray TZUDaDeviceBlueTooth::lePacote(int tempoMs)
{
    QByteArray r;
    if (!fsBlueToothSocket)
        return r;
    const std::int64_t limite = fpOwner->Relogio() + tempoMs;
    // Reads at least once, so a time of 0 still picks up bytes that have already arrived. The
    // first non-empty packet ends the wait.
    do {
        r.append(fsBlueToothSocket->Recebe(int(std::max<std::int64_t>(limite - fpOwner->Relogio(), 0))));
    } while (r.isEmpty() && fpOwner->Relogio() < limite);
    return r;
}

QByteArray TZUDaDeviceBlueTooth::LeString(int ATimeOutMilissegundos, int NumBytes, const QByteArray& Terminador)
{
    const int tempo = ATimeOutMilissegundos == 0 ? 5000 : ATimeOutMilissegundos;
    const std::int64_t limite = fpOwner->Relogio() + tempo;
    // One deadline covers the whole call; each packet gets only the time still left.
    const auto resta = [&] { return int(std::max<std::int64_t>(limite - fpOwner->Relogio(), 0)); };
    if (NumBytes > 0) {
        // A byte count takes precedence over a terminator. With 4 wanted, "AB" buffered and "CDEF"
        // arriving, the result is "ABCD" and "EF" stays. On time-out the shorter part is returned
        // and removed.
        while (fsInternalBuffer.size() < NumBytes && resta() > 0)
            fsInternalBuffer.append(lePacote(resta()));
        const QByteArray r = fsInternalBuffer.left(NumBytes);
        fsInternalBuffer.remove(0, r.size());
        return r;
    }
    if (!Terminador.isEmpty()) {
        qsizetype p = fsInternalBuffer.indexOf(Terminador);
        while (p < 0 && resta() > 0) {
            fsInternalBuffer.append(lePacote(resta()));
            // Searches the whole buffer again, so a terminator split across two packets is found.
            // On time-out the result is empty and the bytes stay for the next call.
            p = fsInternalBuffer.indexOf(Terminador);
        }
        if (p < 0)
            return {};
        const QByteArray r = fsInternalBuffer.left(p);
        // The terminator is removed but not returned: "OK\r\nX" with "\r\n" gives "OK" and leaves
        // "X".
        fsInternalBuffer.remove(0, p + Terminador.size());
        return r;
    }
    return lePacote(tempo);
}

} // namespace kiv::devices
