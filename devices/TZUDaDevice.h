// The device port: one byte channel to a device chosen by a port string (serial, TCP, file or
// parallel port, printer queue, hooks, USB, Bluetooth), and the transport base every link derives from.
#pragma once

#include <QByteArray>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>

class QTcpSocket;

namespace kiv::devices {

// Ordinals are part of the contract: types are compared by them.
enum class TZUDaDeviceType { dtNenhum, dtFile, dtSerial, dtParallel, dtTCP, dtRawPrinter, dtHook, dtUSB, dtBlueTooth };
enum class TZUDaSerialParity { pNone, pOdd, pEven, pMark, pSpace };
enum class TZUDaSerialStop { s1, s1eMeio, s2 };
enum class TZUDaHandShake { hsNenhum, hsXON_XOFF, hsRTS_CTS, hsDTR_DSR };
enum class TZUDaUSBHardwareType { htUnknown, htPOSPrinter, htLabelPrinter, htFiscal };

// The enumeration identifiers, as the log lines write them ("dtSerial", "pEven", "hsRTS_CTS").
[[nodiscard]] QString nomeTipo(TZUDaDeviceType tipo);
[[nodiscard]] QString nomeParidade(TZUDaSerialParity paridade);
[[nodiscard]] QString nomeStop(TZUDaSerialStop stop);
[[nodiscard]] QString nomeHandShake(TZUDaHandShake handShake);

// The general exception of the device layer: what the device port and its transports detect
// themselves (their log lines name it "Exception").
class ErroDispositivo : public std::runtime_error {
public:
    explicit ErroDispositivo(const QString& mensagem);
    [[nodiscard]] const QString& mensagem() const { return m_mensagem; }

private:
    QString m_mensagem;
};

// An error of a link's own facility (serial port, socket, spooler, USB device): it reaches the
// caller as the facility raised it, unlogged.
class ErroLink : public std::runtime_error {
public:
    ErroLink(QString classe, const QString& mensagem, int codigo = 0);
    [[nodiscard]] const QString& classe() const { return m_classe; }
    [[nodiscard]] const QString& mensagem() const { return m_mensagem; }
    // The system's error code (2: not found, 5: in use or denied); 0 when there is none.
    [[nodiscard]] int codigo() const { return m_codigo; }

private:
    QString m_classe;
    QString m_mensagem;
    int m_codigo;
};

// A read that got nothing, or a write not finished, within its time-out.
class ErroTempoLink : public ErroLink {
public:
    using ErroLink::ErroLink;
};

// Log helpers shared by the device port, the USB device API and the scale.
// Bytes 32 to 126 kept, the named control bytes as "[STX]", "[CR]" ..., any other byte as "[" + code + "]".
[[nodiscard]] QByteArray traduzControles(const QByteArray& texto);
// "dd/mm hh:nn:ss:zzz" of the current time.
[[nodiscard]] QByteArray carimboLog();
// Appends `linha` and CR LF to `arquivo`; a missing file is made, a missing folder is not; errors are dropped.
void anexaLinhaLog(const QString& arquivo, const QByteArray& linha);
// Texts of the system in the workstation's single-byte code page, and back.
[[nodiscard]] QByteArray ansi(const QString& texto);
[[nodiscard]] QString deAnsi(const QByteArray& bytes);

class TZUDaDevice;
class TZUDaDeviceSerial;
class TZUDaDeviceTCP;
class TZUDaDeviceLPT;
class TZUDaDeviceRaw;
class TZUDaDeviceHook;
class TZUDaDeviceWinUSB;
class TZUDaDeviceBlueTooth;
class TZUDaUSBWinDeviceAPI;
class PortaSerial;
class PlataformaBluetooth;

// The transport base. Its own behaviour is the none transport's; every link overrides the slots it
// replaces. Texts sent and received are bytes of the single-byte code page.
class TZUDaDeviceClass {
public:
    explicit TZUDaDeviceClass(TZUDaDevice* AOwner);
    virtual ~TZUDaDeviceClass();
    TZUDaDeviceClass(const TZUDaDeviceClass&) = delete;
    TZUDaDeviceClass& operator=(const TZUDaDeviceClass&) = delete;

    [[nodiscard]] virtual QString ClassName() const { return QStringLiteral("TZUDaDeviceClass"); }

    [[nodiscard]] virtual int MaxSendBandwidth() const { return 0; }
    [[nodiscard]] virtual int TimeOutMilissegundos() const { return 100; }
    virtual void setMaxSendBandwidth(int) {}
    virtual void setTimeOutMilissegundos(int) {}
    virtual bool PedirPermissoes() { return true; }
    virtual void Conectar(const QString& APorta, int ATimeOutMilissegundos);
    virtual void Desconectar(bool IgnorarErros = false);
    virtual bool EmLinha(int ATimeOutMilissegundos);
    virtual int BytesParaLer() { return 0; }
    virtual void EnviaString(const QByteArray& AString);
    virtual void EnviaByte(std::uint8_t AByte);
    virtual QByteArray LeString(int ATimeOutMilissegundos = 0, int NumBytes = 0, const QByteArray& Terminador = {});
    virtual std::uint8_t LeByte(int ATimeOutMilissegundos);
    // Reads until a 100 ms read brings nothing; on a device that never falls silent it stops after
    // the owner's time-out, so a chatty device cannot hold the caller for ever.
    virtual void Limpar();

    void GravaLog(const QByteArray& AString, bool Traduz = false) const;
    [[noreturn]] void DoException(const ErroDispositivo& erro) const;

    [[nodiscard]] TZUDaDevice& owner() const { return *fpOwner; }
    [[nodiscard]] const QString& Porta() const { return fpPorta; }

protected:
    // Sends `texto` in chunks of the owner's SendBytesCount (all at once when 0), each through `envia`,
    // logging "  BytesToSend:" and pausing SendBytesInterval after each.
    void enviaEmPartes(const QByteArray& texto, const std::function<void(const QByteArray&)>& envia) const;

    TZUDaDevice* fpOwner;
    QString fpPorta;
};

// The hooks of a device whose owner does the talking (ports beginning with "DLL").
using TZUDaDeviceHookAtivar = std::function<void(const QString& APort, const QString& Params)>;
using TZUDaDeviceHookDesativar = std::function<void(const QString& APort)>;
using TZUDaDeviceHookEnviaString = std::function<void(const QByteArray& cmd)>;
using TZUDaDeviceHookLeString = std::function<void(int NumBytes, int ATimeOut, QByteArray& Retorno)>;

class TZUDaDevice {
public:
    TZUDaDevice();
    ~TZUDaDevice();
    TZUDaDevice(const TZUDaDevice&) = delete;
    TZUDaDevice& operator=(const TZUDaDevice&) = delete;

    // Serial settings, held by the serial transport whatever transport is active.
    [[nodiscard]] int Baud() const;
    void setBaud(int valor);
    [[nodiscard]] int Data() const;
    void setData(int valor);
    [[nodiscard]] TZUDaSerialParity Parity() const;
    void setParity(TZUDaSerialParity valor);
    [[nodiscard]] TZUDaSerialStop Stop() const;
    void setStop(TZUDaSerialStop valor);
    [[nodiscard]] TZUDaHandShake HandShake() const;
    void setHandShake(TZUDaHandShake valor);
    [[nodiscard]] bool SoftFlow() const;
    void setSoftFlow(bool valor);
    [[nodiscard]] bool HardFlow() const;
    void setHardFlow(bool valor);
    [[nodiscard]] QString ParamsString() const;
    void setParamsString(const QString& valor);

    [[nodiscard]] int MaxBandwidth() const;
    void setMaxBandwidth(int valor);
    int SendBytesCount = 0;     // chunk size for sending; 0 sends the whole text at once
    int SendBytesInterval = 0;  // pause in ms after each chunk; 0 or less: none
    bool ProcessMessages = true;
    [[nodiscard]] QString NomeDocumento();
    void setNomeDocumento(const QString& valor);
    [[nodiscard]] const QString& ArqLOG() const { return m_arqLog; }
    void setArqLOG(const QString& valor);

    [[nodiscard]] const QString& Porta() const { return m_porta; }
    void setPorta(const QString& valor);
    [[nodiscard]] TZUDaDeviceType DeviceType() const { return m_tipo; }
    void setDeviceType(TZUDaDeviceType valor);
    [[nodiscard]] bool Ativo() const { return m_ativo; }
    void setAtivo(bool valor);
    [[nodiscard]] int TimeOut() const;
    void setTimeOut(int segundos);
    [[nodiscard]] int TimeOutMilissegundos() const { return m_timeOutMs; }
    void setTimeOutMilissegundos(int valor);
    [[nodiscard]] QPoint PosImp() const { return m_posImp; }

    // The hooks, held by the hook transport.
    [[nodiscard]] const TZUDaDeviceHookAtivar& HookAtivar() const;
    void setHookAtivar(TZUDaDeviceHookAtivar hook);
    [[nodiscard]] const TZUDaDeviceHookDesativar& HookDesativar() const;
    void setHookDesativar(TZUDaDeviceHookDesativar hook);
    [[nodiscard]] const TZUDaDeviceHookEnviaString& HookEnviaString() const;
    void setHookEnviaString(TZUDaDeviceHookEnviaString hook);
    [[nodiscard]] const TZUDaDeviceHookLeString& HookLeString() const;
    void setHookLeString(TZUDaDeviceHookLeString hook);
    // The serial port's status callback.
    [[nodiscard]] const std::function<void(int motivo, const QString& valor)>& OnStatus() const;
    void setOnStatus(std::function<void(int motivo, const QString& valor)> callback);

    // The platform objects of the transports.
    [[nodiscard]] PortaSerial& Serial() const;
    [[nodiscard]] QTcpSocket& Socket() const;
    [[nodiscard]] TZUDaUSBWinDeviceAPI& WinUSB() const;
    [[nodiscard]] PlataformaBluetooth& BlueTooth() const;

    void SetDefaultValues();
    void Ativar();
    void Desativar();
    void Assign(const TZUDaDevice& Source);
    [[nodiscard]] TZUDaDeviceType DeduzirTipoPorta(const QString& APorta) const;
    bool EmLinha(int ATimeOutSegundos = 1);
    [[nodiscard]] bool IsSerialPort() const { return m_tipo == TZUDaDeviceType::dtSerial; }
    [[nodiscard]] bool IsParallelPort() const { return m_tipo == TZUDaDeviceType::dtParallel; }
    [[nodiscard]] bool IsTCPPort() const { return m_tipo == TZUDaDeviceType::dtTCP; }
    [[nodiscard]] bool IsRawPort() const { return m_tipo == TZUDaDeviceType::dtRawPrinter; }
    [[nodiscard]] bool IsTXTFilePort() const { return m_tipo == TZUDaDeviceType::dtFile; }
    [[nodiscard]] bool IsDLLPort() const { return m_tipo == TZUDaDeviceType::dtHook; }
    [[nodiscard]] bool IsUSBPort() const { return m_tipo == TZUDaDeviceType::dtUSB; }
    void AcharPortas(QStringList& AStringList);
    void AcharPortasSeriais(QStringList& AStringList, int UltimaPorta = 64);
    void AcharPortasRAW(QStringList& AStringList);
    void AcharPortasUSB(QStringList& AStringList);
    void AcharPortasBlueTooth(QStringList& AStringList, bool TodasPortas = false);
    void DetectarTipoEProtocoloDispositivoUSB(TZUDaUSBHardwareType& TipoHardware, int& ProtocoloZUDa);
    bool PedirPermissoes();
    bool PedirPermissoesBlueTooth();
    [[nodiscard]] QString DeviceToString(bool OnlyException);
    void GravaLog(const QByteArray& AString, bool Traduz = false) const;
    [[nodiscard]] bool TemArqLog() const { return !m_arqLog.isEmpty(); }
    [[noreturn]] void DoException(const ErroDispositivo& erro) const;

    void EnviaString(const QByteArray& AString);
    void EnviaByte(std::uint8_t AByte);
    QByteArray LeString(int ATimeOutMilissegundos = 0, int NumBytes = 0, const QByteArray& Terminador = {});
    std::uint8_t LeByte(int ATimeOutMilissegundos = 0);
    void Limpar();
    int BytesParaLer();
    void ImprimePos(int Linha, int Coluna, const QByteArray& AString);
    void Eject();

    // The transports, by kind.
    [[nodiscard]] TZUDaDeviceSerial& transporteSerial() const { return *m_serial; }
    [[nodiscard]] TZUDaDeviceTCP& transporteTCP() const { return *m_tcp; }
    [[nodiscard]] TZUDaDeviceLPT& transporteLPT() const { return *m_lpt; }
    [[nodiscard]] TZUDaDeviceRaw& transporteRaw() const { return *m_raw; }
    [[nodiscard]] TZUDaDeviceHook& transporteHook() const { return *m_hook; }
    [[nodiscard]] TZUDaDeviceWinUSB& transporteUSB() const { return *m_usb; }
    [[nodiscard]] TZUDaDeviceBlueTooth& transporteBlueTooth() const { return *m_bluetooth; }
    [[nodiscard]] TZUDaDeviceClass& transporteAtivo() const { return *m_ativoTransporte; }

    // The clock (monotonic milliseconds) and the pause every wait of the layer uses; tests put in their own.
    std::function<std::int64_t()> Relogio;
    std::function<void(int ms)> Dorme;

private:
    void escolheTransporte();

    std::unique_ptr<TZUDaDeviceClass> m_nenhum;
    std::unique_ptr<TZUDaDeviceSerial> m_serial;
    std::unique_ptr<TZUDaDeviceTCP> m_tcp;
    std::unique_ptr<TZUDaDeviceLPT> m_lpt;
    std::unique_ptr<TZUDaDeviceRaw> m_raw;
    std::unique_ptr<TZUDaDeviceHook> m_hook;
    std::unique_ptr<TZUDaDeviceWinUSB> m_usb;
    std::unique_ptr<TZUDaDeviceBlueTooth> m_bluetooth;
    TZUDaDeviceClass* m_ativoTransporte = nullptr;
    bool m_ativo = false;
    TZUDaDeviceType m_tipo = TZUDaDeviceType::dtNenhum;
    QString m_porta;
    QString m_nomeDocumento;
    QString m_arqLog;
    int m_timeOutMs = 3000;
    QPoint m_posImp;
};

} // namespace kiv::devices
