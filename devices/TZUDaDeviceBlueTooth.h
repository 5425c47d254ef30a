// The Bluetooth transport: a paired device reached over the serial port profile, and the
// workstation's Bluetooth facility it uses.
#pragma once

#include "devices/TZUDaDevice.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace kiv::devices {

struct DispositivoBluetooth {
    QString nome;
    QString endereco;       // "AA:BB:CC:DD:EE:FF"
    quint32 classe = 0;     // class of device
};

// A client socket to a paired device. A failed send raises ErroLink; a message that holds
// "IOException" marks a broken link that a new socket may mend.
class SocketBluetooth {
public:
    virtual ~SocketBluetooth() = default;
    [[nodiscard]] virtual bool Conectado() const = 0;
    virtual void Envia(const QByteArray& bytes) = 0;
    // What arrived within `ms`; empty when nothing did.
    virtual QByteArray Recebe(int ms) = 0;
    virtual void Fecha() = 0;
};

// The workstation's Bluetooth component: permission, the adapter's state, the paired devices, the
// manager's socket time-out and the client sockets.
class PlataformaBluetooth {
public:
    virtual ~PlataformaBluetooth() = default;
    virtual bool PedePermissao() = 0;
    [[nodiscard]] virtual bool Ligado() = 0;
    virtual void Liga() = 0;
    [[nodiscard]] virtual bool Conectado() = 0;
    // The paired devices; none when the component has no such list.
    [[nodiscard]] virtual std::optional<QList<DispositivoBluetooth>> Pareados() = 0;
    [[nodiscard]] virtual bool TemGerente() = 0;
    [[nodiscard]] virtual int TempoSocket() = 0;
    virtual void setTempoSocket(int ms) = 0;
    // A client socket for the service `uuid`, connected; none when it cannot be made.
    virtual std::unique_ptr<SocketBluetooth> CriaSocket(const DispositivoBluetooth& dispositivo, const QString& uuid,
                                                        bool seguro) = 0;
};

// The workstation's Bluetooth: the adapters of /sys/class/bluetooth, the paired devices the
// Bluetooth service keeps under /var/lib/bluetooth, and RFCOMM sockets on the serial port profile's
// usual channel 1. `raizSys` and `raizDados` stand in for those folders in tests.
[[nodiscard]] std::unique_ptr<PlataformaBluetooth> plataformaBluetooth(const QString& raizSys = QStringLiteral("/sys"),
                                                                         const QString& raizDados = QStringLiteral("/var/lib/bluetooth"));

class TZUDaDeviceBlueTooth : public TZUDaDeviceClass {
public:
    static constexpr const char* kUuidSerial = "00001101-0000-1000-8000-00805F9B34FB";

    explicit TZUDaDeviceBlueTooth(TZUDaDevice* AOwner);
    ~TZUDaDeviceBlueTooth() override;

    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TZUDaDeviceBlueTooth"); }
    [[nodiscard]] int TimeOutMilissegundos() const override;
    void setTimeOutMilissegundos(int valor) override;
    bool PedirPermissoes() override;
    void Conectar(const QString& APorta, int ATimeOutMilissegundos) override;
    void Desconectar(bool IgnorarErros = false) override;
    void EnviaString(const QByteArray& AString) override;
    QByteArray LeString(int ATimeOutMilissegundos = 0, int NumBytes = 0, const QByteArray& Terminador = {}) override;

    void AcharPortasBlueTooth(QStringList& AStringList, bool TodasPortas);
    [[nodiscard]] static bool IsPrinterDevice(const DispositivoBluetooth& ABluetoothDevice);
    [[nodiscard]] std::optional<DispositivoBluetooth> GetBluetoothDevice(const QString& AName);

    [[nodiscard]] PlataformaBluetooth& BlueTooth() const { return *fsBluetooth; }
    void setBlueTooth(std::unique_ptr<PlataformaBluetooth> plataforma);
    [[nodiscard]] SocketBluetooth* BlueToothSocket() const { return fsBlueToothSocket.get(); }
    [[nodiscard]] const std::optional<DispositivoBluetooth>& BlueToothDevice() const { return fsBlueToothDevice; }

private:
    void preparaBluetooth();
    void abreSocket();
    QByteArray lePacote(int tempoMs);

    std::unique_ptr<PlataformaBluetooth> fsBluetooth;
    std::unique_ptr<SocketBluetooth> fsBlueToothSocket;
    std::optional<DispositivoBluetooth> fsBlueToothDevice;
    QByteArray fsInternalBuffer;
    bool fsTemPermissao = false;
};

} // namespace kiv::devices
