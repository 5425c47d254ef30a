// The USB transport: the devices plugged into the workstation found through the system's device
// tree, named from the vendor and product table shipped with the program, opened by their device
// node and read and written with time-outs.
#pragma once

#include "devices/TZUDaDevice.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace kiv::platform {
class IniFile;
}

namespace kiv::devices {

// The interface classes a search names (the device kinds of the workstation's device tree).
inline constexpr const char* kGuidTodosUSB = "{A5DCBF10-6530-11D2-901F-00C04FB951ED}";
inline constexpr const char* kGuidImpressoraUSB = "{28D78FAD-5A12-11D1-AE5B-0000F803A8C2}";
inline constexpr const char* kGuidPortas = "{4D36E978-E325-11CE-BFC1-08002BE10318}";
inline constexpr const char* kGuidImpressoras = "{4D36E979-E325-11CE-BFC1-08002BE10318}";
inline constexpr const char* kGuidEpsonTM = "{5DD901C0-BCF4-11D1-9738-008029E6A5B3}";

// The vendor and product table: the program's resource "ZUDaUSBID", or the file when it exists.
class TZUDaUSBIDDataBase {
public:
    TZUDaUSBIDDataBase(const QString& ADataBaseFileName = {}, const QString& AResourceName = {});
    ~TZUDaUSBIDDataBase();

    void Clear();
    bool Load();
    [[nodiscard]] const QString& FileName() const { return m_fileName; }
    void setFileName(const QString& valor);
    [[nodiscard]] const QString& ResourceName() const { return m_resourceName; }
    [[nodiscard]] bool Loaded() const { return m_loaded; }
    bool FindDeviceByID(const QString& AVendorID, const QString& AProductID, QString& AVendorName,
                        QString& AProductModel, int& AZUDaProtocol, TZUDaUSBHardwareType& ADeviceKind);

private:
    std::unique_ptr<platform::IniFile> m_ini;
    QString m_fileName;
    QString m_resourceName;
    bool m_loaded = false;
};

class TZUDaUSBWinDeviceList;

class TZUDaUSBWinDevice {
public:
    explicit TZUDaUSBWinDevice(TZUDaUSBWinDeviceList* lista);

    void Clear();
    [[nodiscard]] const QString& VendorID() const { return m_vendorId; }
    void setVendorID(const QString& valor);
    [[nodiscard]] const QString& ProductID() const { return m_productId; }
    void setProductID(const QString& valor);
    QString ClassGUID;
    QString GUID;
    QString DeviceInterface;
    QString USBPort;
    QString FrendlyName;
    QString HardwareID;
    [[nodiscard]] QString VendorName();
    [[nodiscard]] QString ProductModel();
    [[nodiscard]] TZUDaUSBHardwareType DeviceKind();
    [[nodiscard]] int ZUDaProtocol();
    [[nodiscard]] QString DeviceZUDaName();
    [[nodiscard]] QString DeviceName();

private:
    void carregaDescricoes();

    TZUDaUSBWinDeviceList* m_lista;
    QString m_vendorId;
    QString m_productId;
    QString m_vendorName;
    QString m_productModel;
    TZUDaUSBHardwareType m_kind = TZUDaUSBHardwareType::htUnknown;
    int m_protocolo = 0;
    bool m_descricoes = false;
};

class TZUDaUSBWinDeviceList {
public:
    explicit TZUDaUSBWinDeviceList(const QString& ADataBaseFileName = {});
    ~TZUDaUSBWinDeviceList();

    TZUDaUSBWinDevice* New(const QString& AVendorID, const QString& AProductID);
    [[nodiscard]] int Count() const { return int(m_itens.size()); }
    [[nodiscard]] TZUDaUSBWinDevice* Items(int i) const { return m_itens.at(i).get(); }
    void Delete(int i);
    void Clear() { m_itens.clear(); }
    [[nodiscard]] int FindDeviceByGUID(const QString& AGUID) const;
    [[nodiscard]] int FindDeviceByDescription(const QString& ADeviceName) const;
    [[nodiscard]] TZUDaUSBIDDataBase& Database() const { return *m_database; }

private:
    std::vector<std::unique_ptr<TZUDaUSBWinDevice>> m_itens;
    std::unique_ptr<TZUDaUSBIDDataBase> m_database;
};

// A device name for comparisons: "(COMn)" becomes "(VCOM)", so an adapter compares alike whatever
// serial number the system gave it.
[[nodiscard]] QString normalizaNomeUSB(const QString& nome);

class TZUDaUSBWinDeviceAPI {
public:
    TZUDaUSBWinDeviceAPI();
    ~TZUDaUSBWinDeviceAPI();

    void LoadAPI();
    void UnLoadAPI();
    [[nodiscard]] bool Loaded() const { return m_loaded; }
    int FindUSBDevicesByGUID(const QString& AGUID, TZUDaUSBWinDeviceList* ADeviceList = nullptr, const QString& DeviceSufix = {});
    int FindUSBKnownDevices(TZUDaUSBWinDeviceList* ADeviceList = nullptr);
    void FindUSBPrinters(TZUDaUSBWinDeviceList* ADeviceList = nullptr);
    void Connect(const QString& AInterfaceName);
    void Close();
    void Purge();
    int SendData(const QByteArray& AData, int ATimeout = 0);
    QByteArray ReceivePacket(int ATimeOut = 0);
    QByteArray ReceiveNumBytes(int BytesToRead, int ATimeout = 0);
    QByteArray ReceiveTerminated(const QByteArray& ATerminator, int ATimeOut = 0);
    void DoLog(const QByteArray& AMessage, bool Translate = false, bool AddTimeStamp = true);

    [[nodiscard]] TZUDaUSBWinDeviceList& DeviceList() const { return *m_lista; }
    [[nodiscard]] int DeviceIndex() const { return m_indice; }
    void setDeviceIndex(int valor);
    [[nodiscard]] bool Active() const { return m_fd >= 0; }
    [[nodiscard]] int USBHandle() const { return m_fd; }
    [[nodiscard]] const QString& InterfaceName() const { return m_interfaceName; }
    [[nodiscard]] TZUDaUSBIDDataBase& DataBase() const { return m_lista->Database(); }
    int TimeOut = 1000;
    TZUDaUSBHardwareType HardwareType = TZUDaUSBHardwareType::htUnknown;
    std::function<void(const QByteArray& ALogLine, bool& Tratado)> OnLog;
    QString LogFile;
    // The roots of the device tree and of the device nodes (/sys and /dev); tests give their own.
    QString RaizSys = QStringLiteral("/sys");
    QString RaizDev = QStringLiteral("/dev");
    std::function<std::int64_t()> Relogio;

private:
    [[nodiscard]] TZUDaUSBWinDeviceList& lista(TZUDaUSBWinDeviceList* l) const { return l ? *l : *m_lista; }
    [[noreturn]] void erroAberta() const;

    std::unique_ptr<TZUDaUSBWinDeviceList> m_lista;
    int m_indice = -1;
    int m_fd = -1;
    bool m_tty = false;
    bool m_loaded = false;
    QString m_interfaceName;
    QByteArray m_buffer;
};

class TZUDaDeviceWinUSB : public TZUDaDeviceClass {
public:
    explicit TZUDaDeviceWinUSB(TZUDaDevice* AOwner);
    ~TZUDaDeviceWinUSB() override;

    [[nodiscard]] QString ClassName() const override { return QStringLiteral("TZUDaDeviceWinUSB"); }
    [[nodiscard]] int TimeOutMilissegundos() const override { return fsWinUSB->TimeOut; }
    void setTimeOutMilissegundos(int valor) override { fsWinUSB->TimeOut = valor; }
    void Conectar(const QString& APorta, int ATimeOutMilissegundos) override;
    void Desconectar(bool IgnorarErros = false) override;
    void EnviaString(const QByteArray& AString) override;
    QByteArray LeString(int ATimeOutMilissegundos = 0, int NumBytes = 0, const QByteArray& Terminador = {}) override;
    void Limpar() override;

    void AcharPortasUSB(QStringList& AStringList);
    void DetectarTipoEProtocoloDispositivoUSB(const QString& APorta, TZUDaUSBHardwareType& TipoHardware, int& ProtocoloZUDa);
    [[nodiscard]] TZUDaUSBWinDeviceAPI& WinUSB() const { return *fsWinUSB; }

private:
    std::unique_ptr<TZUDaUSBWinDeviceAPI> fsWinUSB;
};

} // namespace kiv::devices
