// Receipt-printer hooks: the ESC/POS bytes of a printer driver go through a printer maker's USB
// library instead of a serial or network port. The libraries are loaded from the program's
// folder by their full path, never through the system's search order.
#pragma once

#include <QByteArray>
#include <QLibrary>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>

namespace kiv::sales::pdv {

class EZUDaPosPrinterHook : public std::runtime_error {
public:
    explicit EZUDaPosPrinterHook(const QString& mensagem) : std::runtime_error(mensagem.toStdString()), m_mensagem(mensagem) {}
    [[nodiscard]] const QString& mensagem() const { return m_mensagem; }

private:
    QString m_mensagem;
};

class TZUDaPosPrinterHook {
public:
    // `pastaPrograma`: the folder the maker's library is loaded from.
    explicit TZUDaPosPrinterHook(QString pastaPrograma);
    virtual ~TZUDaPosPrinterHook();
    TZUDaPosPrinterHook(const TZUDaPosPrinterHook&) = delete;
    TZUDaPosPrinterHook& operator=(const TZUDaPosPrinterHook&) = delete;

    [[nodiscard]] virtual bool Initialized() const { return m_inicializada; }
    [[nodiscard]] virtual bool Connected() const { return m_conectada; }
    virtual void VerificarInicializada() const;
    virtual void VerificarConectada() const;
    virtual void CarregarFuncoesDLL() {}
    virtual void DescarregarFuncoesDLL();
    virtual void Init();
    virtual void Shutdown();
    virtual void Open(const QString& APort);
    virtual void Close();
    virtual void WriteData(const QByteArray& AData);
    [[nodiscard]] virtual QByteArray ReadData(int NumBytes, int ATimeOut);

    [[nodiscard]] static bool CanInitilize(const QString&) { return true; }
    [[nodiscard]] static QString Brand() { return QStringLiteral("NONE"); }

    [[nodiscard]] const QString& PrinterName() const { return m_printerName; }
    [[nodiscard]] const QString& LibName() const { return m_libName; }
    [[nodiscard]] int PosPrinterModel() const { return 1; }
    [[nodiscard]] const QString& Porta() const { return m_porta; }

protected:
    [[nodiscard]] virtual QString nomeClasse() const { return QStringLiteral("TZUDaPosPrinterHook"); }
    // CarregarFuncao: the library by its full path and the function in it; raises when either fails.
    void* CarregarFuncao(const char* nome);

    QString m_pasta;
    QString m_printerName = QStringLiteral("NONE");
    QString m_libName;
    QString m_porta;
    bool m_inicializada = false;
    bool m_conectada = false;
    QLibrary m_biblioteca;
};

class TElginUSBPrinter final : public TZUDaPosPrinterHook {
public:
    explicit TElginUSBPrinter(QString pastaPrograma);
    ~TElginUSBPrinter() override;

    [[nodiscard]] bool Initialized() const override { return m_handle != nullptr; }
    void CarregarFuncoesDLL() override;
    void DescarregarFuncoesDLL() override;
    void Init() override;
    void Open(const QString& APort) override;
    void Close() override;
    void WriteData(const QByteArray& AData) override;
    [[nodiscard]] QByteArray ReadData(int NumBytes, int ATimeOut) override;
    void Shutdown() override;

    [[nodiscard]] static bool CanInitilize(const QString& pastaPrograma);
    [[nodiscard]] static QString Brand() { return QStringLiteral("ELGIN"); }

protected:
    [[nodiscard]] QString nomeClasse() const override { return QStringLiteral("TElginUSBPrinter"); }

private:
    using Creator = int (*)(void** handle, const char16_t* modelo);
    using PortOpen = int (*)(void* handle, const char16_t* porta);
    using PortClose = int (*)(void* handle);
    using DirectIO = int (*)(void* handle, const unsigned char* escreve, int tamanho, unsigned char* leitura, int capacidade,
                             int* lidos);
    void* m_handle = nullptr;
    Creator m_creator = nullptr;
    PortOpen m_portOpen = nullptr;
    PortClose m_portClose = nullptr;
    DirectIO m_directIO = nullptr;
};

#if defined(_WIN32)
#define KIV_STDCALL __stdcall
#else
#define KIV_STDCALL
#endif

class TEpsonUSBPrinter final : public TZUDaPosPrinterHook {
public:
    explicit TEpsonUSBPrinter(QString pastaPrograma);
    ~TEpsonUSBPrinter() override;

    void CarregarFuncoesDLL() override;
    void DescarregarFuncoesDLL() override;
    void Init() override;
    void Open(const QString& APort) override;
    void Close() override;
    void WriteData(const QByteArray& AData) override;
    [[nodiscard]] QByteArray ReadData(int NumBytes, int ATimeOut) override;

    [[nodiscard]] static bool CanInitilize(const QString& pastaPrograma);
    [[nodiscard]] static QString Brand() { return QStringLiteral("EPSON"); }

protected:
    [[nodiscard]] QString nomeClasse() const override { return QStringLiteral("TEpsonUSBPrinter"); }

private:
    [[nodiscard]] QString modelo();
    using FnPorta = int(KIV_STDCALL*)(const char* porta);
    using FnSemArgs = int(KIV_STDCALL*)();
    using FnComando = int(KIV_STDCALL*)(const char* dados, int tamanho);
    using FnBuffer = int(KIV_STDCALL*)(char* buffer);
    FnPorta m_iniciaPorta = nullptr;
    FnSemArgs m_fechaPorta = nullptr;
    FnComando m_comandoTX = nullptr;
    FnSemArgs m_leStatus = nullptr;
    FnBuffer m_leStatusSlip = nullptr;
    FnSemArgs m_leStatusGaveta = nullptr;
    FnBuffer m_leModelo = nullptr;
    FnBuffer m_leNumeroSerie = nullptr;
    void* m_leMICR = nullptr;
    int m_status = 0;              // pending status request, 0 none
    char m_informacao = ' ';       // pending information request, blank none
    QString m_modelo;
    bool m_modeloLido = false;
};

// The process's hook classes, by brand, for a receipt-printer driver to choose from.
struct ClasseHook {
    QString nome;    // class name: one entry per class
    std::function<QString()> brand;
    std::function<bool(const QString& pastaPrograma)> canInitilize;
    std::function<std::unique_ptr<TZUDaPosPrinterHook>(const QString& pastaPrograma)> cria;
};

// Appends a class that is not in the list yet.
void RegistrarPrinterHook(const ClasseHook& classe);
// The list, with the Elgin and Epson hooks registered on first use.
[[nodiscard]] const QList<ClasseHook>& hooksRegistrados();

} // namespace kiv::sales::pdv
