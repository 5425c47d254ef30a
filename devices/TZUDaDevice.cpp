#include "devices/TZUDaDevice.h"

#include "devices/TZUDaDeviceBlueTooth.h"
#include "devices/TZUDaDeviceHook.h"
#include "devices/TZUDaDeviceLPT.h"
#include "devices/TZUDaDeviceRaw.h"
#include "devices/TZUDaDeviceSerial.h"
#include "devices/TZUDaDeviceTCP.h"
#include "devices/TZUDaDeviceWinUSB.h"
#include "platform/ini/LocalTextFile.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QStringDecoder>
#include <QThread>

namespace kiv::devices {

namespace {

const char* const kTipos[] = {"dtNenhum", "dtFile", "dtSerial", "dtParallel", "dtTCP", "dtRawPrinter", "dtHook", "dtUSB", "dtBlueTooth"};

QByteArray numero(qint64 n)
{
    return QByteArray::number(n);
}

QByteArray booleano(bool b)
{
    return b ? QByteArrayLiteral("True") : QByteArrayLiteral("False");
}

} // namespace

QString nomeTipo(TZUDaDeviceType tipo)
{
    return QString::fromLatin1(kTipos[int(tipo)]);
}

QString nomeParidade(TZUDaSerialParity p)
{
    static const char* const nomes[] = {"pNone", "pOdd", "pEven", "pMark", "pSpace"};
    return QString::fromLatin1(nomes[int(p)]);
}

QString nomeStop(TZUDaSerialStop s)
{
    static const char* const nomes[] = {"s1", "s1eMeio", "s2"};
    return QString::fromLatin1(nomes[int(s)]);
}

QString nomeHandShake(TZUDaHandShake h)
{
    static const char* const nomes[] = {"hsNenhum", "hsXON_XOFF", "hsRTS_CTS", "hsDTR_DSR"};
    return QString::fromLatin1(nomes[int(h)]);
}

ErroDispositivo::ErroDispositivo(const QString& mensagem) : std::runtime_error(mensagem.toStdString()), m_mensagem(mensagem) {}

ErroLink::ErroLink(QString classe, const QString& mensagem, int codigo)
    : std::runtime_error(mensagem.toStdString()), m_classe(std::move(classe)), m_mensagem(mensagem), m_codigo(codigo)
{
}

QByteArray traduzControles(const QByteArray& texto)
{
    QByteArray out;
    out.reserve(texto.size());
    for (const char c : texto) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 32 && b <= 126) {
            out.append(c);
            continue;
        }
        const char* nome = nullptr;
        switch (b) {
        case 0: nome = "NUL"; break;
        case 1: nome = "SOH"; break;
        case 2: nome = "STX"; break;
        case 3: nome = "ETX"; break;
        case 5: nome = "ENQ"; break;
        case 6: nome = "ACK"; break;
        case 8: nome = "BS"; break;
        case 9: nome = "TAB"; break;
        case 10: nome = "LF"; break;
        case 12: nome = "FF"; break;
        case 13: nome = "CR"; break;
        case 17: nome = "WAK"; break;
        case 21: nome = "NAK"; break;
        case 27: nome = "ESC"; break;
        case 28: nome = "FS"; break;
        case 29: nome = "GS"; break;
        default: break;
        }
        out.append('[');
        out.append(nome ? QByteArray(nome) : QByteArray::number(b));
        out.append(']');
    }
    return out;
}

QByteArray carimboLog()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("dd/MM hh:mm:ss:zzz")).toLatin1();
}

void anexaLinhaLog(const QString& arquivo, const QByteArray& linha)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    (void)f.write(linha + "\r\n");
}

QByteArray ansi(const QString& texto)
{
    return platform::encodeLocalText(texto);
}

QString deAnsi(const QByteArray& bytes)
{
    QStringDecoder d("windows-1252");
    return d.isValid() ? QString(d.decode(bytes)) : QString::fromLatin1(bytes);
}

// ---- transport base (the none transport)

TZUDaDeviceClass::TZUDaDeviceClass(TZUDaDevice* AOwner) : fpOwner(AOwner)
{
    if (!AOwner)
        throw ErroDispositivo(QStringLiteral("Dono de TZUDaDeviceClass deve ser TZUDaDevice"));
}

TZUDaDeviceClass::~TZUDaDeviceClass() = default;

void TZUDaDeviceClass::Conectar(const QString& APorta, int ATimeOutMilissegundos)
{
    GravaLog("   " + ansi(ClassName()) + ".Conectar(" + ansi(APorta) + ", " + numero(ATimeOutMilissegundos) + ")");
    fpPorta = APorta;
}

void TZUDaDeviceClass::Desconectar(bool IgnorarErros)
{
    GravaLog("   " + ansi(ClassName()) + ".Desconectar(" + booleano(IgnorarErros) + ")");
}

bool TZUDaDeviceClass::EmLinha(int)
{
    return true;
}

void TZUDaDeviceClass::EnviaString(const QByteArray&) {}

void TZUDaDeviceClass::EnviaByte(std::uint8_t AByte)
{
    EnviaString(QByteArray(1, static_cast<char>(AByte)));
}

QByteArray TZUDaDeviceClass::LeString(int, int, const QByteArray&)
{
    return {};
}

std::uint8_t TZUDaDeviceClass::LeByte(int ATimeOutMilissegundos)
{
    const QByteArray s = LeString(ATimeOutMilissegundos, 1, {});
    return s.isEmpty() ? 0 : static_cast<std::uint8_t>(s.at(0));
}

void TZUDaDeviceClass::Limpar()
{
    const std::int64_t limite = fpOwner->Relogio() + std::max(fpOwner->TimeOutMilissegundos(), 100);
    while (!LeString(100, 0, {}).isEmpty()) {
        if (fpOwner->Relogio() >= limite)
            break;
    }
}

void TZUDaDeviceClass::GravaLog(const QByteArray& AString, bool Traduz) const
{
    fpOwner->GravaLog(AString, Traduz);
}

void TZUDaDeviceClass::DoException(const ErroDispositivo& erro) const
{
    fpOwner->DoException(erro);
}

void TZUDaDeviceClass::enviaEmPartes(const QByteArray& texto, const std::function<void(const QByteArray&)>& envia) const
{
    const int tamanho = fpOwner->SendBytesCount > 0 ? fpOwner->SendBytesCount : int(texto.size());
    for (qsizetype p = 0; p < texto.size(); p += tamanho) {
        GravaLog("  BytesToSend:" + numero(tamanho));
        envia(texto.mid(p, tamanho));
        if (fpOwner->SendBytesInterval > 0) {
            GravaLog("  Sleep(" + numero(fpOwner->SendBytesInterval) + ")");
            fpOwner->Dorme(fpOwner->SendBytesInterval);
        }
    }
}

// ---- the device port

TZUDaDevice::TZUDaDevice()
{
    auto relogio = std::make_shared<QElapsedTimer>();
    relogio->start();
    Relogio = [relogio] { return relogio->elapsed(); };
    Dorme = [](int ms) {
        if (ms > 0)
            QThread::msleep(static_cast<unsigned long>(ms));
    };
    m_nenhum = std::make_unique<TZUDaDeviceClass>(this);
    m_serial = std::make_unique<TZUDaDeviceSerial>(this);
    m_tcp = std::make_unique<TZUDaDeviceTCP>(this);
    m_lpt = std::make_unique<TZUDaDeviceLPT>(this);
    m_raw = std::make_unique<TZUDaDeviceRaw>(this);
    m_hook = std::make_unique<TZUDaDeviceHook>(this);
    m_usb = std::make_unique<TZUDaDeviceWinUSB>(this);
    m_bluetooth = std::make_unique<TZUDaDeviceBlueTooth>(this);
    m_ativoTransporte = m_nenhum.get();
    SetDefaultValues();
}

TZUDaDevice::~TZUDaDevice()
{
    GravaLog("Destroy");
    // Each transport releases its own link; Desativar is not called.
    m_bluetooth.reset();
    m_usb.reset();
    m_hook.reset();
    m_raw.reset();
    m_lpt.reset();
    m_tcp.reset();
    m_serial.reset();
    m_nenhum.reset();
}

int TZUDaDevice::Baud() const { return m_serial->Baud(); }
void TZUDaDevice::setBaud(int v) { m_serial->setBaud(v); }
int TZUDaDevice::Data() const { return m_serial->Data(); }
void TZUDaDevice::setData(int v) { m_serial->setData(v); }
TZUDaSerialParity TZUDaDevice::Parity() const { return m_serial->Parity(); }
void TZUDaDevice::setParity(TZUDaSerialParity v) { m_serial->setParity(v); }
TZUDaSerialStop TZUDaDevice::Stop() const { return m_serial->Stop(); }
void TZUDaDevice::setStop(TZUDaSerialStop v) { m_serial->setStop(v); }
TZUDaHandShake TZUDaDevice::HandShake() const { return m_serial->HandShake(); }
void TZUDaDevice::setHandShake(TZUDaHandShake v) { m_serial->setHandShake(v); }
bool TZUDaDevice::SoftFlow() const { return m_serial->SoftFlow(); }
void TZUDaDevice::setSoftFlow(bool v) { m_serial->setSoftFlow(v); }
bool TZUDaDevice::HardFlow() const { return m_serial->HardFlow(); }
void TZUDaDevice::setHardFlow(bool v) { m_serial->setHardFlow(v); }
QString TZUDaDevice::ParamsString() const { return m_serial->ParamsString(); }
void TZUDaDevice::setParamsString(const QString& v) { m_serial->setParamsString(v); }

int TZUDaDevice::MaxBandwidth() const
{
    return m_ativoTransporte->MaxSendBandwidth();
}

void TZUDaDevice::setMaxBandwidth(int valor)
{
    GravaLog("SetMaxBandwidth(" + numero(valor) + ")");
    m_ativoTransporte->setMaxSendBandwidth(valor);
}

QString TZUDaDevice::NomeDocumento()
{
    if (m_nomeDocumento.isEmpty())
        m_nomeDocumento = QStringLiteral("TZUDaDevice");
    return m_nomeDocumento;
}

void TZUDaDevice::setNomeDocumento(const QString& valor)
{
    GravaLog("SetNomeDocumento(" + ansi(valor) + ")");
    m_nomeDocumento = valor.trimmed();
}

void TZUDaDevice::setArqLOG(const QString& valor)
{
    m_arqLog = valor;
    m_usb->WinUSB().LogFile = valor;
}

void TZUDaDevice::setPorta(const QString& valor)
{
    if (valor == m_porta)
        return;
    GravaLog("SetPorta(" + ansi(valor) + ")");
    if (m_ativo)
        DoException(ErroDispositivo(QStringLiteral("Não é possível mudar a Porta com o Dispositivo Ativo")));
    QString p = valor.trimmed();
    const QString u = p.toUpper();
    if (u.startsWith(u"LPT") || u.startsWith(u"COM"))
        p = u;
    m_porta = p;
    setDeviceType(DeduzirTipoPorta(m_porta));
}

void TZUDaDevice::setDeviceType(TZUDaDeviceType valor)
{
    if (valor == m_tipo)
        return;
    GravaLog("SetDeviceType(" + nomeTipo(valor).toLatin1() + ")");
    const TZUDaDeviceType deduzido = DeduzirTipoPorta(m_porta);
    using T = TZUDaDeviceType;
    bool ok = true;
    switch (valor) {
    case T::dtTCP:
    case T::dtRawPrinter:
    case T::dtHook:
    case T::dtUSB:
    case T::dtBlueTooth:
        ok = valor == deduzido;
        break;
    case T::dtFile:
    case T::dtSerial:
        ok = deduzido == T::dtFile || deduzido == T::dtSerial;
        break;
    case T::dtNenhum:
    case T::dtParallel:
        break;
    }
    if (!ok)
        DoException(ErroDispositivo(QStringLiteral("Tipo de dispositivo informado não condiz com o valor da Porta")));
    m_tipo = valor;
    escolheTransporte();
}

void TZUDaDevice::escolheTransporte()
{
    using T = TZUDaDeviceType;
    switch (m_tipo) {
    case T::dtFile:
    case T::dtParallel: m_ativoTransporte = m_lpt.get(); break;
    case T::dtSerial: m_ativoTransporte = m_serial.get(); break;
    case T::dtTCP: m_ativoTransporte = m_tcp.get(); break;
    case T::dtRawPrinter: m_ativoTransporte = m_raw.get(); break;
    case T::dtHook: m_ativoTransporte = m_hook.get(); break;
    case T::dtUSB: m_ativoTransporte = m_usb.get(); break;
    case T::dtBlueTooth: m_ativoTransporte = m_bluetooth.get(); break;
    case T::dtNenhum: m_ativoTransporte = m_nenhum.get(); break;
    }
}

void TZUDaDevice::setAtivo(bool valor)
{
    if (valor)
        Ativar();
    else
        Desativar();
}

int TZUDaDevice::TimeOut() const
{
    return std::max(1, m_timeOutMs / 1000);
}

void TZUDaDevice::setTimeOut(int segundos)
{
    const int ms = std::max(segundos, 1) * 1000;
    if (ms == m_timeOutMs)
        return;
    GravaLog("SetTimeOut(" + numero(segundos) + ")");
    m_timeOutMs = ms;
    m_ativoTransporte->setTimeOutMilissegundos(ms);
}

void TZUDaDevice::setTimeOutMilissegundos(int valor)
{
    if (valor == m_timeOutMs)
        return;
    GravaLog("SetTimeOutMilissegundos(" + numero(valor) + ")");
    m_timeOutMs = valor;
    m_ativoTransporte->setTimeOutMilissegundos(valor);
}

const TZUDaDeviceHookAtivar& TZUDaDevice::HookAtivar() const { return m_hook->HookAtivar; }
void TZUDaDevice::setHookAtivar(TZUDaDeviceHookAtivar h) { m_hook->HookAtivar = std::move(h); }
const TZUDaDeviceHookDesativar& TZUDaDevice::HookDesativar() const { return m_hook->HookDesativar; }
void TZUDaDevice::setHookDesativar(TZUDaDeviceHookDesativar h) { m_hook->HookDesativar = std::move(h); }
const TZUDaDeviceHookEnviaString& TZUDaDevice::HookEnviaString() const { return m_hook->HookEnviaString; }
void TZUDaDevice::setHookEnviaString(TZUDaDeviceHookEnviaString h) { m_hook->HookEnviaString = std::move(h); }
const TZUDaDeviceHookLeString& TZUDaDevice::HookLeString() const { return m_hook->HookLeString; }
void TZUDaDevice::setHookLeString(TZUDaDeviceHookLeString h) { m_hook->HookLeString = std::move(h); }

const std::function<void(int, const QString&)>& TZUDaDevice::OnStatus() const
{
    return m_serial->Serial().OnStatus;
}

void TZUDaDevice::setOnStatus(std::function<void(int, const QString&)> callback)
{
    m_serial->Serial().OnStatus = std::move(callback);
}

PortaSerial& TZUDaDevice::Serial() const { return m_serial->Serial(); }
QTcpSocket& TZUDaDevice::Socket() const { return m_tcp->Socket(); }
TZUDaUSBWinDeviceAPI& TZUDaDevice::WinUSB() const { return m_usb->WinUSB(); }
PlataformaBluetooth& TZUDaDevice::BlueTooth() const { return m_bluetooth->BlueTooth(); }

void TZUDaDevice::SetDefaultValues()
{
    GravaLog("SetDefaultValues");
    m_serial->ValoresPadroes();
    m_posImp = QPoint(0, 0);
}

void TZUDaDevice::Ativar()
{
    if (m_ativo)
        return;
    GravaLog("Ativar - Porta " + nomeTipo(m_tipo).mid(2).toLatin1() + ": " + ansi(m_porta));
    if (m_porta.isEmpty() || (m_tipo == TZUDaDeviceType::dtNenhum && !m_porta.toUpper().startsWith(u"NULL")))
        DoException(ErroDispositivo(QStringLiteral("Porta não definida")));
    m_ativoTransporte->Conectar(m_porta, m_timeOutMs);
    m_ativo = true;
}

void TZUDaDevice::Desativar()
{
    if (!m_ativo)
        return;
    GravaLog("Desativar");
    m_ativoTransporte->Desconectar(true);
    m_ativo = false;
}

void TZUDaDevice::Assign(const TZUDaDevice& s)
{
    setBaud(s.Baud());
    setData(s.Data());
    setParity(s.Parity());
    setStop(s.Stop());
    setMaxBandwidth(s.MaxBandwidth());
    SendBytesCount = s.SendBytesCount;
    SendBytesInterval = s.SendBytesInterval;
    setHandShake(s.HandShake());
    setSoftFlow(s.SoftFlow());
    setHardFlow(s.HardFlow());
    ProcessMessages = s.ProcessMessages;
    setOnStatus(s.OnStatus());
    setHookEnviaString(s.HookEnviaString());
    setHookLeString(s.HookLeString());
    setHookAtivar(s.HookAtivar());
    setHookDesativar(s.HookDesativar());
}

TZUDaDeviceType TZUDaDevice::DeduzirTipoPorta(const QString& APorta) const
{
    GravaLog("DeduzirTipoPorta(" + ansi(APorta) + ")");
    using T = TZUDaDeviceType;
    const QString u = APorta.toUpper();
    const T tipo = [&] {
        if (APorta == u"*")
            return T::dtRawPrinter;
        if (APorta.isEmpty() || u.startsWith(u"NULL"))
            return T::dtNenhum;
        if (u.startsWith(u"TCP:"))
            return T::dtTCP;
        if (u.startsWith(u"RAW:"))
            return T::dtRawPrinter;
        if (u.startsWith(u"BTH:"))
            return T::dtBlueTooth;
        if (u.endsWith(u".TXT") || u.startsWith(u"FILE:"))
            return T::dtFile;
        if (u.startsWith(u"LPT"))
            return T::dtParallel;
        // "\\.\" device paths, and their counterparts here: the terminals under /dev.
        if (u.startsWith(u"COM") || APorta.startsWith(u"\\\\.\\") || APorta.startsWith(u"/dev/tty")
            || APorta.startsWith(u"/dev/pts/"))
            return T::dtSerial;
        if (u.startsWith(u"DLL"))
            return T::dtHook;
        if (u.startsWith(u"USB") || APorta.toLower().startsWith(u"\\\\?\\usb"))
            return T::dtUSB;
        // The printer list is asked here, so a printer named like a path is a printer.
        if (m_raw->GetLabelPrinterIndex(APorta) >= 0)
            return T::dtRawPrinter;
        if (APorta.contains(QLatin1Char('\\')) || APorta.contains(QLatin1Char('/')))
            return T::dtFile;
        return T::dtNenhum;
    }();
    GravaLog("  " + nomeTipo(tipo).toLatin1());
    return tipo;
}

bool TZUDaDevice::EmLinha(int ATimeOutSegundos)
{
    GravaLog("EmLinha(" + numero(ATimeOutSegundos) + ")");
    const bool r = m_ativoTransporte->EmLinha(std::max(ATimeOutSegundos, 1) * 1000);
    GravaLog("  " + booleano(r));
    return r;
}

void TZUDaDevice::AcharPortas(QStringList& lista)
{
    AcharPortasUSB(lista);
    AcharPortasSeriais(lista, 64);
    AcharPortasRAW(lista);
    AcharPortasBlueTooth(lista, true);
}

void TZUDaDevice::AcharPortasSeriais(QStringList& lista, int UltimaPorta)
{
    m_serial->AcharPortasSeriais(lista, UltimaPorta);
}

void TZUDaDevice::AcharPortasRAW(QStringList& lista)
{
    m_raw->AcharPortasRAW(lista);
}

void TZUDaDevice::AcharPortasUSB(QStringList& lista)
{
    m_usb->AcharPortasUSB(lista);
}

void TZUDaDevice::AcharPortasBlueTooth(QStringList& lista, bool TodasPortas)
{
    m_bluetooth->AcharPortasBlueTooth(lista, TodasPortas);
}

void TZUDaDevice::DetectarTipoEProtocoloDispositivoUSB(TZUDaUSBHardwareType& TipoHardware, int& ProtocoloZUDa)
{
    ProtocoloZUDa = 0;
    TipoHardware = TZUDaUSBHardwareType::htUnknown;
    if (m_tipo == TZUDaDeviceType::dtSerial || m_tipo == TZUDaDeviceType::dtUSB)
        m_usb->DetectarTipoEProtocoloDispositivoUSB(m_porta, TipoHardware, ProtocoloZUDa);
}

bool TZUDaDevice::PedirPermissoes()
{
    GravaLog("PedirPermissoes");
    const bool r = m_ativoTransporte->PedirPermissoes();
    GravaLog("  " + booleano(r));
    return r;
}

bool TZUDaDevice::PedirPermissoesBlueTooth()
{
    GravaLog("PedirPermissoesBlueTooth");
    const bool r = m_bluetooth->PedirPermissoes();
    GravaLog("  " + booleano(r));
    return r;
}

QString TZUDaDevice::DeviceToString(bool OnlyException)
{
    const QString texto = m_serial->ParametrosSerial(OnlyException);
    GravaLog("  DeviceToString: " + ansi(texto));
    return texto;
}

void TZUDaDevice::GravaLog(const QByteArray& AString, bool Traduz) const
{
    if (m_arqLog.isEmpty())
        return;
    anexaLinhaLog(m_arqLog, "-- " + carimboLog() + " " + (Traduz ? traduzControles(AString) : AString));
}

void TZUDaDevice::DoException(const ErroDispositivo& erro) const
{
    GravaLog("Exception: " + ansi(erro.mensagem()));
    throw erro;
}

void TZUDaDevice::EnviaString(const QByteArray& AString)
{
    GravaLog("EnviaString" + AString + ")", true);
    m_ativoTransporte->EnviaString(AString);
}

void TZUDaDevice::EnviaByte(std::uint8_t AByte)
{
    GravaLog("EnviaByte(" + numero(AByte) + ")");
    m_ativoTransporte->EnviaByte(AByte);
}

QByteArray TZUDaDevice::LeString(int ATimeOutMilissegundos, int NumBytes, const QByteArray& Terminador)
{
    const int tempo = ATimeOutMilissegundos <= 0 ? m_timeOutMs : ATimeOutMilissegundos;
    GravaLog("LeString(" + numero(tempo) + ", " + numero(NumBytes) + ", " + Terminador + ")", true);
    const QByteArray r = m_ativoTransporte->LeString(tempo, NumBytes, Terminador);
    GravaLog("  " + r, true);
    return r;
}

std::uint8_t TZUDaDevice::LeByte(int ATimeOutMilissegundos)
{
    const int tempo = ATimeOutMilissegundos < 1 ? m_timeOutMs : ATimeOutMilissegundos;
    GravaLog("LeByte(" + numero(tempo) + ")");
    const std::uint8_t r = m_ativoTransporte->LeByte(tempo);
    GravaLog("  " + numero(r));
    return r;
}

void TZUDaDevice::Limpar()
{
    GravaLog("Limpar");
    m_ativoTransporte->Limpar();
}

int TZUDaDevice::BytesParaLer()
{
    const int r = m_ativoTransporte->BytesParaLer();
    GravaLog("BytesParaLer: " + numero(r));
    return r;
}

void TZUDaDevice::ImprimePos(int Linha, int Coluna, const QByteArray& AString)
{
    if (AString.isEmpty() || Linha < 0 || Coluna < 0)
        return;
    if (Linha < m_posImp.x())
        Eject();
    QByteArray envio;
    if (m_posImp.x() < Linha) {
        envio.append(QByteArray(Linha - m_posImp.x(), '\n'));
        m_posImp.setX(Linha);
    }
    if (Coluna < m_posImp.y()) {
        envio.append('\r');
        m_posImp.setY(0);
    }
    if (m_posImp.y() < Coluna) {
        envio.append(QByteArray(Coluna - m_posImp.y(), ' '));
        m_posImp.setY(Coluna);
    }
    EnviaString(envio + AString);
    m_posImp.setY(m_posImp.y() + int(AString.size()));
}

void TZUDaDevice::Eject()
{
    EnviaString(QByteArray(1, '\f'));
    m_posImp.setX(0);
}

} // namespace kiv::devices
