// The serial transport, its settings and their one-line text form, over the platform serial port.
#pragma once

#include "devices/TZUDaDevice.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

namespace kiv::devices {

// The platform serial port as the serial transport uses it. With the raise-on-error switch on,
// its failures raise ErroLink (code 2 for a port that does not exist, 5 for one in use or denied).
class PortaSerial {
public:
    virtual ~PortaSerial() = default;

    virtual void Abre(const QString& nome) = 0;
    virtual void Fecha() = 0;
    [[nodiscard]] virtual bool Aberta() const = 0;
    // Baud, data bits, parity letter ("N", "O", "E", "M", "S"), stop code (0, 1, 2), the two flows.
    virtual void Configura(int baud, int dados, char paridade, int stop, bool softFlow, bool hardFlow) = 0;
    // Writes the bytes; the count the port took. A write not finished within TempoOperacao raises.
    virtual int Envia(const QByteArray& bytes) = 0;
    // Bytes held from earlier reads or waiting in the driver, without waiting.
    [[nodiscard]] virtual int Disponiveis() = 0;
    // Waits up to `ms` for more bytes; false when none came.
    virtual bool Aguarda(int ms) = 0;
    // Up to `n` of the bytes held (all of them with n < 0).
    virtual QByteArray Tira(int n) = 0;
    // Discards the input waiting in the driver and the bytes held; what was written still goes out.
    virtual void Purga() = 0;
    [[nodiscard]] virtual bool CTS() = 0;
    [[nodiscard]] virtual bool DSR() = 0;
    virtual void RTS(bool ligado) = 0;
    virtual void DTR(bool ligado) = 0;

    int TempoOperacao = 3000;   // ms that bound each write
    int LimiteBanda = 0;        // bytes per second when sending; 0: no limit
    bool LevantaErros = true;
    std::function<void(int motivo, const QString& valor)> OnStatus;
};

// The workstation's serial device for a port string: "COM1" is the first serial port (/dev/ttyS0),
// "\\.\COM12" the twelfth; a device path ("/dev/ttyUSB0") stays as it is.
[[nodiscard]] QString caminhoSerial(const QString& porta);

// The serial port of the workstation (Qt's serial port).
[[nodiscard]] std::unique_ptr<PortaSerial> novaPortaSerial(std::function<void(int)> dorme, std::function<std::int64_t()> relogio);

class TZUDaDeviceSerial : public TZUDaDeviceClass {
public:
    explicit TZUDaDeviceSerial(TZUDaDevice* AOwner);
    ~TZUDaDeviceSerial() override;

    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TZUDaDeviceSerial"); }
    [[nodiscard]] int MaxSendBandwidth() const override;
    [[nodiscard]] int TimeOutMilissegundos() const override;
    void setMaxSendBandwidth(int valor) override;
    void setTimeOutMilissegundos(int valor) override;
    void Conectar(const QString& APorta, int ATimeOutMilissegundos) override;
    void Desconectar(bool IgnorarErros = false) override;
    bool EmLinha(int ATimeOutMilissegundos) override;
    int BytesParaLer() override;
    void EnviaString(const QByteArray& AString) override;
    void EnviaByte(std::uint8_t AByte) override;
    QByteArray LeString(int ATimeOutMilissegundos = 0, int NumBytes = 0, const QByteArray& Terminador = {}) override;
    std::uint8_t LeByte(int ATimeOutMilissegundos) override;
    void Limpar() override;

    [[nodiscard]] int Baud() const { return fsBaud; }
    void setBaud(int valor);
    [[nodiscard]] int Data() const { return fsData; }
    void setData(int valor);
    [[nodiscard]] TZUDaSerialParity Parity() const;
    void setParity(TZUDaSerialParity valor);
    [[nodiscard]] TZUDaSerialStop Stop() const;
    void setStop(TZUDaSerialStop valor);
    [[nodiscard]] TZUDaHandShake HandShake() const { return fsHandShake; }
    void setHandShake(TZUDaHandShake valor);
    [[nodiscard]] bool SoftFlow() const { return fsSoftFlow; }
    void setSoftFlow(bool valor);
    [[nodiscard]] bool HardFlow() const { return fsHardFlow; }
    void setHardFlow(bool valor);
    [[nodiscard]] QString ParamsString() const;
    void setParamsString(const QString& valor);

    [[nodiscard]] PortaSerial& Serial() const { return *fsSerial; }
    // In place of the workstation's port (tests hand in a port that refuses writes, for example).
    void setSerial(std::unique_ptr<PortaSerial> porta);

    void ConfigurarSerial();
    [[nodiscard]] QString ParametrosSerial(bool ApenasExcecoes) const;
    void AcharPortasSeriais(QStringList& AStringList, int UltimaPorta);
    void ValoresPadroes();
    // Opens a port only to see whether it is there; tests list their own.
    std::function<std::unique_ptr<PortaSerial>()> NovaPortaTeste;

private:
    std::unique_ptr<PortaSerial> fsSerial;
    bool fsHardFlow = false;
    bool fsSoftFlow = false;
    TZUDaHandShake fsHandShake = TZUDaHandShake::hsNenhum;
    char fsParity = 'N';
    int fsData = 8;
    int fsBaud = 9600;
    int fsStop = 0;
};

} // namespace kiv::devices
