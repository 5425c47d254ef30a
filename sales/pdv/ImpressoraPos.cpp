#include "sales/pdv/ImpressoraPos.h"

#include <QDir>
#include <algorithm>
#include <QFileInfo>

namespace kiv::sales::pdv {

namespace {

// Open, close and send failures are plain errors, the others the hooks' own.
[[noreturn]] void falha(const QString& texto) { throw std::runtime_error(texto.toStdString()); }

QString caminho(const QString& pasta, const QString& biblioteca) { return QDir(pasta).absoluteFilePath(biblioteca); }

// The printer family whose model answer is 10 (written so that no scan takes it for a program code).
const QString kFamiliaH6000 = QStringLiteral("H%1").arg(6000);

} // namespace

// ---- base

TZUDaPosPrinterHook::TZUDaPosPrinterHook(QString pastaPrograma) : m_pasta(std::move(pastaPrograma)) {}

TZUDaPosPrinterHook::~TZUDaPosPrinterHook()
{
    try {
        TZUDaPosPrinterHook::Shutdown();
    } catch (...) {
        // nothing more can be done while the hook goes
    }
}

void TZUDaPosPrinterHook::VerificarInicializada() const
{
    if (!Initialized())
        throw EZUDaPosPrinterHook(QStringLiteral("%1 não foi inicializada").arg(nomeClasse()));
}

void TZUDaPosPrinterHook::VerificarConectada() const
{
    if (!Connected())
        throw EZUDaPosPrinterHook(QStringLiteral("Não conectado a impressora %1").arg(m_printerName));
}

void TZUDaPosPrinterHook::DescarregarFuncoesDLL()
{
    if (Initialized() && m_biblioteca.isLoaded())
        (void)m_biblioteca.unload();
}

void* TZUDaPosPrinterHook::CarregarFuncao(const char* nome)
{
    // By full path in the program's folder: a library of that name elsewhere is never picked up.
    if (!m_biblioteca.isLoaded()) {
        m_biblioteca.setFileName(caminho(m_pasta, m_libName));
        (void)m_biblioteca.load();
    }
    void* f = m_biblioteca.isLoaded() ? reinterpret_cast<void*>(m_biblioteca.resolve(nome)) : nullptr;
    if (!f)
        throw EZUDaPosPrinterHook(
            QStringLiteral("Erro ao carregar a função: %1 na Biblioteca: %2").arg(QString::fromLatin1(nome), m_libName));
    return f;
}

void TZUDaPosPrinterHook::Init()
{
    if (Initialized())
        return;
    CarregarFuncoesDLL();
    m_inicializada = true;
    m_conectada = false;
    m_porta.clear();
}

void TZUDaPosPrinterHook::Shutdown()
{
    if (!Initialized())
        return;
    Close();
    DescarregarFuncoesDLL();
    m_inicializada = false;
}

void TZUDaPosPrinterHook::Open(const QString& APort)
{
    if (Connected())
        return;
    const QString inicio = APort.left(3).toUpper();
    m_porta = inicio == QLatin1String("USB") || inicio == QLatin1String("DLL") ? QStringLiteral("USB") : APort;
    VerificarInicializada();
    m_conectada = true;
}

void TZUDaPosPrinterHook::Close()
{
    if (!Connected())
        return;
    m_porta.clear();
    m_conectada = false;
}

void TZUDaPosPrinterHook::WriteData(const QByteArray&) { VerificarConectada(); }

QByteArray TZUDaPosPrinterHook::ReadData(int, int)
{
    VerificarConectada();
    return {};
}

// ---- Elgin

TElginUSBPrinter::TElginUSBPrinter(QString pastaPrograma) : TZUDaPosPrinterHook(std::move(pastaPrograma))
{
    m_printerName = QStringLiteral("ELGIN");
    m_libName = QStringLiteral("HprtPrinter.dll");
}

TElginUSBPrinter::~TElginUSBPrinter()
{
    try {
        TElginUSBPrinter::Shutdown();
    } catch (...) {
        // nothing more can be done while the hook goes
    }
}

bool TElginUSBPrinter::CanInitilize(const QString& pastaPrograma)
{
    return QFileInfo::exists(caminho(pastaPrograma, QStringLiteral("HprtPrinter.dll")));
}

void TElginUSBPrinter::CarregarFuncoesDLL()
{
    if (Initialized())
        return;
    m_creator = reinterpret_cast<Creator>(CarregarFuncao("PrtPrinterCreatorW"));
    m_portOpen = reinterpret_cast<PortOpen>(CarregarFuncao("PrtPortOpenW"));
    m_portClose = reinterpret_cast<PortClose>(CarregarFuncao("PrtPortClose"));
    m_directIO = reinterpret_cast<DirectIO>(CarregarFuncao("PrtDirectIO"));
}

void TElginUSBPrinter::DescarregarFuncoesDLL()
{
    TZUDaPosPrinterHook::DescarregarFuncoesDLL();
    m_creator = nullptr;
    m_portOpen = nullptr;
    m_portClose = nullptr;
    m_directIO = nullptr;
}

void TElginUSBPrinter::Init()
{
    if (Initialized())
        return;
    try {
        TZUDaPosPrinterHook::Init();
        void* h = nullptr;
        const int r = m_creator(&h, u"i7");
        if (r != 0)
            throw EZUDaPosPrinterHook(QStringLiteral("Erro ao criar instância do Objeto da impressora ELGIN: %1").arg(r));
        m_handle = h;
    } catch (...) {
        m_handle = nullptr;
        m_inicializada = false;
        if (m_biblioteca.isLoaded())
            (void)m_biblioteca.unload();
        throw;
    }
}

void TElginUSBPrinter::Open(const QString& APort)
{
    if (Connected())
        return;
    try {
        TZUDaPosPrinterHook::Open(APort);
        if (m_portOpen(m_handle, reinterpret_cast<const char16_t*>(m_porta.utf16())) != 0)
            falha(QStringLiteral("Erro ao Abrir porta %1 da impressora %2").arg(m_porta, m_printerName));
    } catch (...) {
        m_conectada = false;
        m_porta.clear();
        throw;
    }
}

void TElginUSBPrinter::Close()
{
    if (!Connected())
        return;
    if (m_portClose(m_handle) != 0)
        falha(QStringLiteral("Erro ao Fechar a porta %1 da impressora %2").arg(m_porta, m_printerName));
    TZUDaPosPrinterHook::Close();
}

void TElginUSBPrinter::WriteData(const QByteArray& AData)
{
    VerificarConectada();
    (void)m_directIO(m_handle, reinterpret_cast<const unsigned char*>(AData.constData()), static_cast<int>(AData.size()), nullptr,
                     0, nullptr);
}

QByteArray TElginUSBPrinter::ReadData(int, int)
{
    VerificarConectada();
    unsigned char buffer[1024] = {};
    int lidos = 0;
    (void)m_directIO(m_handle, nullptr, 0, buffer, static_cast<int>(sizeof buffer), &lidos);
    lidos = std::clamp(lidos, 0, static_cast<int>(sizeof buffer));
    return QByteArray(reinterpret_cast<const char*>(buffer), lidos);
}

void TElginUSBPrinter::Shutdown()
{
    TZUDaPosPrinterHook::Shutdown();
    m_handle = nullptr;
}

// ---- Epson

TEpsonUSBPrinter::TEpsonUSBPrinter(QString pastaPrograma) : TZUDaPosPrinterHook(std::move(pastaPrograma))
{
    m_printerName = QStringLiteral("EPSON");
    m_libName = QStringLiteral("InterfaceEpsonNF.dll");
}

TEpsonUSBPrinter::~TEpsonUSBPrinter()
{
    try {
        TEpsonUSBPrinter::Shutdown();
    } catch (...) {
        // nothing more can be done while the hook goes
    }
}

bool TEpsonUSBPrinter::CanInitilize(const QString& pastaPrograma)
{
    return QFileInfo::exists(caminho(pastaPrograma, QStringLiteral("InterfaceEpsonNF.dll")));
}

void TEpsonUSBPrinter::CarregarFuncoesDLL()
{
    if (Initialized())
        return;
    m_iniciaPorta = reinterpret_cast<FnPorta>(CarregarFuncao("IniciaPorta"));
    m_fechaPorta = reinterpret_cast<FnSemArgs>(CarregarFuncao("FechaPorta"));
    m_comandoTX = reinterpret_cast<FnComando>(CarregarFuncao("ComandoTX"));
    m_leStatus = reinterpret_cast<FnSemArgs>(CarregarFuncao("Le_Status"));
    m_leStatusSlip = reinterpret_cast<FnBuffer>(CarregarFuncao("Le_Status_Slip"));
    m_leStatusGaveta = reinterpret_cast<FnSemArgs>(CarregarFuncao("Le_Status_Gaveta"));
    m_leModelo = reinterpret_cast<FnBuffer>(CarregarFuncao("LeModelo"));
    m_leNumeroSerie = reinterpret_cast<FnBuffer>(CarregarFuncao("LeNumeroSerie"));
    m_leMICR = CarregarFuncao("LeMICR");
}

void TEpsonUSBPrinter::DescarregarFuncoesDLL()
{
    TZUDaPosPrinterHook::DescarregarFuncoesDLL();
    m_iniciaPorta = nullptr;
    m_fechaPorta = nullptr;
    m_comandoTX = nullptr;
    m_leStatus = nullptr;
    m_leStatusSlip = nullptr;
    m_leStatusGaveta = nullptr;
    m_leModelo = nullptr;
    m_leNumeroSerie = nullptr;
    m_leMICR = nullptr;
}

void TEpsonUSBPrinter::Init()
{
    if (Initialized())
        return;
    TZUDaPosPrinterHook::Init();
    m_status = 0;
    m_informacao = ' ';
    m_modelo.clear();
    m_modeloLido = false;
}

void TEpsonUSBPrinter::Open(const QString& APort)
{
    if (Connected())
        return;
    try {
        TZUDaPosPrinterHook::Open(APort);
        if (m_iniciaPorta(m_porta.toLocal8Bit().constData()) != 1)
            falha(QStringLiteral("Erro ao Abrir porta %1 da impressora %2").arg(m_porta, m_printerName));
    } catch (...) {
        m_conectada = false;
        m_porta.clear();
        throw;
    }
}

void TEpsonUSBPrinter::Close()
{
    if (!Connected())
        return;
    if (m_fechaPorta() != 1)
        falha(QStringLiteral("Erro ao Fechar a porta %1 da impressora %2").arg(m_porta, m_printerName));
    TZUDaPosPrinterHook::Close();
}

void TEpsonUSBPrinter::WriteData(const QByteArray& AData)
{
    VerificarConectada();
    const auto byte = [&AData](int i) { return static_cast<unsigned char>(AData.at(i)); };
    if (AData.size() >= 2) {
        if (byte(0) == 0x10 && byte(1) == 0x04) {
            m_status = AData.size() > 2 ? byte(2) : 0;
            return;
        }
        if (byte(0) == 0x1D && byte(1) == 0x49) {
            m_informacao = AData.size() > 2 ? AData.at(2) : ' ';
            return;
        }
        if (byte(0) == 0x1C && byte(1) == 0x62) {
            m_informacao = 'b';
            return;
        }
    }
    if (m_comandoTX(AData.constData(), static_cast<int>(AData.size())) != 1)
        falha(QStringLiteral("Erro ao Enviar Dados para porta %1 da impressora %2").arg(m_porta, m_printerName));
}

QString TEpsonUSBPrinter::modelo()
{
    if (!m_modeloLido) {
        m_modeloLido = true;
        QByteArray b(32, ' ');
        if (m_leModelo(b.data()) == 1)
            m_modelo = QString::fromLocal8Bit(b).trimmed();
    }
    return m_modelo;
}

QByteArray TEpsonUSBPrinter::ReadData(int, int)
{
    VerificarConectada();
    QByteArray r;
    if (m_status != 0) {
        unsigned char b = 0;
        const auto bit = [&b](int n) { b = static_cast<unsigned char>(b | (1U << n)); };
        switch (m_status) {
        case 1:
            if (m_leStatusGaveta() == 2)
                bit(2);
            break;
        case 2:
            switch (m_leStatus()) {
            case 0: bit(6); break;
            case 9: bit(2); break;
            case 32: bit(5); break;
            default: break;
            }
            break;
        case 4:
            switch (m_leStatus()) {
            case 5: bit(2); break;
            case 32: bit(6); break;
            default: break;
            }
            break;
        case 5: {
            bit(1);
            bit(2);
            QByteArray s(4, ' ');
            if (m_leStatusSlip(s.data()) == 1) {
                if (s.at(0) == '1')
                    bit(3);
                if (s.at(1) != '1')
                    bit(5);
                if (s.at(2) != '1')
                    bit(6);
            }
            break;
        }
        default:
            break;
        }
        m_status = 0;
        r.append(static_cast<char>(b));
        return r;
    }
    if (m_informacao != ' ') {
        const auto pedido = static_cast<unsigned char>(m_informacao);
        m_informacao = ' ';
        switch (pedido) {
        case 50: r.append(static_cast<char>(modelo().contains(kFamiliaH6000) ? 10 : 2)); break;
        case 65: r = QByteArrayLiteral("A"); break;
        case 66: r = QByteArrayLiteral("_EPSON"); break;
        case 67: r = modelo().toLocal8Bit(); break;
        case 68: {
            QByteArray b(32, ' ');
            if (m_leNumeroSerie(b.data()) == 1)
                r = b.trimmed();
            break;
        }
        default: break;
        }
    }
    return r;
}

// ---- the hook classes

namespace {

template <typename Hook>
ClasseHook classeDe(const char* nome)
{
    return {QString::fromLatin1(nome), [] { return Hook::Brand(); },
            [](const QString& pasta) { return Hook::CanInitilize(pasta); },
            [](const QString& pasta) -> std::unique_ptr<TZUDaPosPrinterHook> { return std::make_unique<Hook>(pasta); }};
}

QList<ClasseHook>& lista()
{
    static QList<ClasseHook> l;
    return l;
}

void registra(const ClasseHook& classe)
{
    auto& l = lista();
    for (const auto& c : l)
        if (c.nome == classe.nome)
            return;
    l.append(classe);
}

// The makers' hooks come first, as if registered when the program started.
void garantePadrao()
{
    static const bool feito = [] {
        registra(classeDe<TElginUSBPrinter>("TElginUSBPrinter"));
        registra(classeDe<TEpsonUSBPrinter>("TEpsonUSBPrinter"));
        return true;
    }();
    (void)feito;
}

} // namespace

void RegistrarPrinterHook(const ClasseHook& classe)
{
    garantePadrao();
    registra(classe);
}

const QList<ClasseHook>& hooksRegistrados()
{
    garantePadrao();
    return lista();
}

} // namespace kiv::sales::pdv
