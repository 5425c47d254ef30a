#include "devices/TZUDaDeviceWinUSB.h"

#include "platform/ini/IniFile.h"
#include "platform/ini/LocalTextFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace kiv::devices {

namespace {

bool hexadecimal(const QString& s)
{
    for (const QChar c : s)
        if (!c.isDigit() && !(c >= u'a' && c <= u'f') && !(c >= u'A' && c <= u'F'))
            return false;
    return true;
}

QString codigoHex(int codigo)
{
    return QStringLiteral("%1").arg(uint(codigo), 8, 16, QLatin1Char('0')).toUpper();
}

QString leArquivo(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString s = QString::fromUtf8(f.readAll());
    const qsizetype nul = s.indexOf(QChar(0));
    if (nul >= 0)
        s.truncate(nul);
    return s.trimmed();
}

// The USB device folder above an entry of the device tree (the first with an idVendor file).
QString pastaDispositivoUSB(const QString& entrada, const QString& raiz)
{
    QString p = QFileInfo(entrada).canonicalFilePath();
    const QString limite = QFileInfo(raiz).canonicalFilePath();
    for (int i = 0; i < 6 && !p.isEmpty() && p.startsWith(limite) && p != limite; ++i) {
        if (QFile::exists(p + QStringLiteral("/idVendor")))
            return p;
        p = QFileInfo(p).path();
    }
    return {};
}

struct Encontrado {
    QString no;      // the device node to open
    QString pasta;   // the USB device folder of the device tree
    QString nome;    // the entry's own name (lp0, ttyUSB0)
    bool serial = false;
};

// The workstation's devices of one interface class: USB printers, serial adapters, or every USB device.
QList<Encontrado> dispositivosDaClasse(const QString& guid, const QString& sys, const QString& dev)
{
    QList<Encontrado> out;
    const auto daClasse = [&](const QString& classe, const QStringList& filtros, const QString& pastaNo, bool serial) {
        const QDir d(sys + QStringLiteral("/class/") + classe);
        for (const QString& nome : d.entryList(filtros, QDir::Dirs | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
            const QString pasta = pastaDispositivoUSB(d.filePath(nome) + QStringLiteral("/device"), sys);
            if (!pasta.isEmpty())
                out.append({pastaNo + nome, pasta, nome, serial});
        }
    };
    const QString g = guid.toUpper();
    if (g == QLatin1String(kGuidImpressoraUSB)) {
        daClasse(QStringLiteral("usbmisc"), {QStringLiteral("lp*")}, dev + QStringLiteral("/usb/"), false);
    } else if (g == QLatin1String(kGuidPortas)) {
        daClasse(QStringLiteral("tty"), {QStringLiteral("ttyUSB*"), QStringLiteral("ttyACM*")}, dev + QLatin1Char('/'), true);
    } else if (g == QLatin1String(kGuidTodosUSB)) {
        const QDir d(sys + QStringLiteral("/bus/usb/devices"));
        for (const QString& nome : d.entryList(QDir::Dirs | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
            const QString pasta = QFileInfo(d.filePath(nome)).canonicalFilePath();
            if (pasta.isEmpty() || !QFile::exists(pasta + QStringLiteral("/idVendor")))
                continue;
            const int bus = leArquivo(pasta + QStringLiteral("/busnum")).toInt();
            const int num = leArquivo(pasta + QStringLiteral("/devnum")).toInt();
            out.append({QStringLiteral("%1/bus/usb/%2/%3").arg(dev).arg(bus, 3, 10, QLatin1Char('0')).arg(num, 3, 10, QLatin1Char('0')),
                        pasta, nome, false});
        }
    }
    return out;
}

} // namespace

// ---- vendor and product table

TZUDaUSBIDDataBase::TZUDaUSBIDDataBase(const QString& ADataBaseFileName, const QString& AResourceName)
    : m_ini(std::make_unique<platform::IniFile>()),
      m_fileName(ADataBaseFileName.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/ZUDaUSBID.ini")
                                             : ADataBaseFileName),
      m_resourceName(AResourceName.isEmpty() ? QStringLiteral("ZUDaUSBID") : AResourceName)
{
}

TZUDaUSBIDDataBase::~TZUDaUSBIDDataBase() = default;

void TZUDaUSBIDDataBase::Clear()
{
    *m_ini = platform::IniFile();
    m_loaded = false;
}

bool TZUDaUSBIDDataBase::Load()
{
    Clear();
    if (!m_fileName.isEmpty() && QFile::exists(m_fileName)) {
        *m_ini = platform::IniFile(m_fileName);
    } else {
        QFile recurso(QStringLiteral(":/devices/") + m_resourceName);
        if (!recurso.open(QIODevice::ReadOnly))
            throw ErroDispositivo(QStringLiteral("Recurso %1 não encontrado").arg(m_resourceName));
        *m_ini = platform::IniFile::fromText(platform::decodeLocalText(recurso.readAll()));
    }
    m_loaded = true;
    return true;
}

void TZUDaUSBIDDataBase::setFileName(const QString& valor)
{
    if (valor == m_fileName)
        return;
    if (!valor.isEmpty() && !QFile::exists(valor))
        throw ErroDispositivo(QStringLiteral("Arquivo: %1 não encontrado").arg(valor));
    m_fileName = valor;
    Load();
}

bool TZUDaUSBIDDataBase::FindDeviceByID(const QString& AVendorID, const QString& AProductID, QString& AVendorName,
                                        QString& AProductModel, int& AZUDaProtocol, TZUDaUSBHardwareType& ADeviceKind)
{
    AVendorName.clear();
    AProductModel.clear();
    AZUDaProtocol = 0;
    ADeviceKind = TZUDaUSBHardwareType::htUnknown;
    if (!hexadecimal(AVendorID))
        throw ErroDispositivo(QStringLiteral("VendorID inválido [%1]").arg(AVendorID));
    if (!hexadecimal(AProductID))
        throw ErroDispositivo(QStringLiteral("ProductID inválido [%1]").arg(AProductID));
    if (!m_loaded)
        Load();
    AVendorName = m_ini->readString(u"Vendors", AVendorID);
    const QStringList partes = m_ini->readString(AVendorID, AProductID).split(QLatin1Char(';'));
    AProductModel = partes.value(0);
    if (partes.size() > 1) {
        const int k = partes.at(1).trimmed().toInt();
        ADeviceKind = k >= 0 && k <= 3 ? static_cast<TZUDaUSBHardwareType>(k) : TZUDaUSBHardwareType::htUnknown;
    }
    if (partes.size() > 2)
        AZUDaProtocol = partes.at(2).trimmed().toInt();
    return !AVendorName.isEmpty() || !AProductModel.isEmpty();
}

// ---- one device and the list

TZUDaUSBWinDevice::TZUDaUSBWinDevice(TZUDaUSBWinDeviceList* lista) : m_lista(lista) {}

void TZUDaUSBWinDevice::Clear()
{
    m_vendorId.clear();
    m_productId.clear();
    ClassGUID.clear();
    GUID.clear();
    DeviceInterface.clear();
    USBPort.clear();
    FrendlyName.clear();
    HardwareID.clear();
    m_vendorName.clear();
    m_productModel.clear();
    m_protocolo = 0;
    m_kind = TZUDaUSBHardwareType::htUnknown;
    m_descricoes = false;
}

void TZUDaUSBWinDevice::setVendorID(const QString& valor)
{
    if (!hexadecimal(valor))
        throw ErroDispositivo(QStringLiteral("VendorID inválido [%1]").arg(valor));
    m_vendorId = valor.toLower();
    m_descricoes = false;
}

void TZUDaUSBWinDevice::setProductID(const QString& valor)
{
    if (!hexadecimal(valor))
        throw ErroDispositivo(QStringLiteral("ProductID inválido [%1]").arg(valor));
    m_productId = valor.toLower();
    m_descricoes = false;
}

void TZUDaUSBWinDevice::carregaDescricoes()
{
    if (m_descricoes)
        return;
    m_descricoes = true;
    (void)m_lista->Database().FindDeviceByID(m_vendorId, m_productId, m_vendorName, m_productModel, m_protocolo, m_kind);
}

QString TZUDaUSBWinDevice::VendorName()
{
    carregaDescricoes();
    return m_vendorName;
}

QString TZUDaUSBWinDevice::ProductModel()
{
    carregaDescricoes();
    return m_productModel;
}

TZUDaUSBHardwareType TZUDaUSBWinDevice::DeviceKind()
{
    carregaDescricoes();
    return m_kind;
}

int TZUDaUSBWinDevice::ZUDaProtocol()
{
    carregaDescricoes();
    return m_protocolo;
}

QString TZUDaUSBWinDevice::DeviceZUDaName()
{
    const QString modelo = ProductModel();
    QString nome = modelo.contains(QLatin1Char(',')) ? QString() : VendorName();
    if (!modelo.trimmed().isEmpty())
        nome = nome.trimmed().isEmpty() ? modelo : nome + QStringLiteral(", ") + modelo;
    if (nome.isEmpty())
        nome = m_vendorId + QStringLiteral(", ") + m_productId;
    return nome;
}

QString TZUDaUSBWinDevice::DeviceName()
{
    const QString nome = DeviceZUDaName();
    const qsizetype virgula = nome.indexOf(QLatin1Char(','));
    if (FrendlyName.isEmpty() || virgula < 0)
        return nome;
    const QString a = nome.left(virgula).trimmed();
    const QString b = nome.mid(virgula + 1).trimmed();
    if ((virgula == 4 && hexadecimal(a) && hexadecimal(b)) || FrendlyName.startsWith(a))
        return FrendlyName;
    return nome;
}

TZUDaUSBWinDeviceList::TZUDaUSBWinDeviceList(const QString& ADataBaseFileName)
    : m_database(std::make_unique<TZUDaUSBIDDataBase>(ADataBaseFileName))
{
}

TZUDaUSBWinDeviceList::~TZUDaUSBWinDeviceList() = default;

TZUDaUSBWinDevice* TZUDaUSBWinDeviceList::New(const QString& AVendorID, const QString& AProductID)
{
    auto d = std::make_unique<TZUDaUSBWinDevice>(this);
    d->setVendorID(AVendorID);
    d->setProductID(AProductID);
    m_itens.push_back(std::move(d));
    return m_itens.back().get();
}

void TZUDaUSBWinDeviceList::Delete(int i)
{
    m_itens.erase(m_itens.begin() + i);
}

int TZUDaUSBWinDeviceList::FindDeviceByGUID(const QString& AGUID) const
{
    if (m_itens.empty() || AGUID.trimmed().isEmpty())
        return -1;
    const QString g = AGUID.toLower();
    for (int i = 0; i < Count(); ++i)
        if (m_itens[size_t(i)]->GUID == g)
            return i;
    return -1;
}

QString normalizaNomeUSB(const QString& nome)
{
    const qsizetype p = nome.indexOf(QStringLiteral("(COM"));
    if (p < 0)
        return nome;
    const qsizetype f = nome.indexOf(QLatin1Char(')'), p);
    if (f < 0)
        return nome;
    QString r = nome;
    return r.replace(nome.mid(p + 1, f - p - 1), QStringLiteral("VCOM"));
}

int TZUDaUSBWinDeviceList::FindDeviceByDescription(const QString& ADeviceName) const
{
    if (m_itens.empty())
        return -1;
    if (ADeviceName.isEmpty())
        return 0;
    const QString procurado = normalizaNomeUSB(ADeviceName).toUpper();
    for (int i = 0; i < Count(); ++i) {
        const QString nome = normalizaNomeUSB(m_itens[size_t(i)]->DeviceName()).toUpper();
        if (nome.left(procurado.size()) == procurado)
            return i;
    }
    return -1;
}

// ---- the device API

TZUDaUSBWinDeviceAPI::TZUDaUSBWinDeviceAPI() : m_lista(std::make_unique<TZUDaUSBWinDeviceList>())
{
    auto relogio = std::make_shared<QElapsedTimer>();
    relogio->start();
    Relogio = [relogio] { return relogio->elapsed(); };
}

TZUDaUSBWinDeviceAPI::~TZUDaUSBWinDeviceAPI()
{
    if (m_fd >= 0)
        ::close(m_fd);
    UnLoadAPI();
}

void TZUDaUSBWinDeviceAPI::LoadAPI()
{
    m_loaded = true;
}

void TZUDaUSBWinDeviceAPI::UnLoadAPI()
{
    m_loaded = false;
}

int TZUDaUSBWinDeviceAPI::FindUSBDevicesByGUID(const QString& AGUID, TZUDaUSBWinDeviceList* ADeviceList, const QString& DeviceSufix)
{
    if (!m_loaded)
        LoadAPI();
    if (!QDir(RaizSys).exists())
        return -1;
    TZUDaUSBWinDeviceList& l = lista(ADeviceList);
    int n = 0;
    for (const Encontrado& e : dispositivosDaClasse(AGUID, RaizSys, RaizDev)) {
        const QString vid = leArquivo(e.pasta + QStringLiteral("/idVendor"));
        const QString pid = leArquivo(e.pasta + QStringLiteral("/idProduct"));
        if (vid.isEmpty() || pid.isEmpty() || !hexadecimal(vid) || !hexadecimal(pid))
            continue;
        TZUDaUSBWinDevice* d = l.New(vid, pid);
        const QString local = QFileInfo(e.pasta).fileName();
        d->ClassGUID = AGUID.toLower();
        d->DeviceInterface = e.no + DeviceSufix;
        d->USBPort = local;
        // One physical device, whichever class found it.
        d->GUID = (QStringLiteral("usb:") + local).toLower();
        QString amigavel = QString(leArquivo(e.pasta + QStringLiteral("/manufacturer")) + QLatin1Char(' ')
                                   + leArquivo(e.pasta + QStringLiteral("/product"))).trimmed();
        if (e.serial)
            amigavel = QString(amigavel + QStringLiteral(" (") + e.nome + QLatin1Char(')')).trimmed();
        d->FrendlyName = amigavel;
        d->HardwareID = QStringLiteral("USB\\VID_%1&PID_%2").arg(vid.toUpper(), pid.toUpper());
        ++n;
    }
    return n;
}

int TZUDaUSBWinDeviceAPI::FindUSBKnownDevices(TZUDaUSBWinDeviceList* ADeviceList)
{
    TZUDaUSBWinDeviceList& l = lista(ADeviceList);
    const int S = l.Count();
    (void)FindUSBDevicesByGUID(QString::fromLatin1(kGuidTodosUSB), &l, {});
    int i = S;
    while (i < l.Count()) {
        TZUDaUSBWinDevice* d = l.Items(i);
        const bool fica = (HardwareType == TZUDaUSBHardwareType::htUnknown || d->DeviceKind() == HardwareType)
            && !d->VendorName().isEmpty() && l.FindDeviceByGUID(d->GUID) == i;
        if (fica)
            ++i;
        else
            l.Delete(i);
    }
    return l.Count() - S;
}

void TZUDaUSBWinDeviceAPI::FindUSBPrinters(TZUDaUSBWinDeviceList* ADeviceList)
{
    TZUDaUSBWinDeviceList& l = lista(ADeviceList);
    l.Clear();
    (void)FindUSBDevicesByGUID(QString::fromLatin1(kGuidImpressoraUSB), &l, {});
    (void)FindUSBDevicesByGUID(QString::fromLatin1(kGuidPortas), &l, {});
    (void)FindUSBDevicesByGUID(QString::fromLatin1(kGuidImpressoras), &l, {});
    (void)FindUSBDevicesByGUID(QString::fromLatin1(kGuidEpsonTM), &l, QStringLiteral("\\TM"));
    (void)FindUSBKnownDevices(&l);
}

void TZUDaUSBWinDeviceAPI::setDeviceIndex(int valor)
{
    if (valor >= m_lista->Count())
        throw ErroDispositivo(QStringLiteral("Dispositivo USB num: %1 não existe").arg(valor));
    if (valor != m_indice && Active())
        Close();
    m_indice = valor;
}

void TZUDaUSBWinDeviceAPI::Connect(const QString& AInterfaceName)
{
    if (Active())
        Close();
    const QString aparado = AInterfaceName.trimmed();
    const QString nome = aparado.startsWith(u"USB", Qt::CaseInsensitive) ? AInterfaceName.mid(4) : aparado;
    if (m_lista->Count() == 0)
        FindUSBPrinters();
    QString caminho;
    if (nome.startsWith(u"\\\\") || nome.startsWith(QLatin1Char('/'))) {
        setDeviceIndex(-1);
        caminho = nome;
    } else if (!nome.isEmpty()) {
        const int i = m_lista->FindDeviceByDescription(nome);
        if (i < 0)
            throw ErroDispositivo(QStringLiteral("Erro, dispositivo [%1] não encontrado").arg(AInterfaceName));
        setDeviceIndex(i);
    } else {
        if (m_lista->Count() == 0)
            throw ErroDispositivo(QStringLiteral("Nenhum dispositivo USB encontrado"));
        setDeviceIndex(0);
    }
    if (m_indice >= 0)
        caminho = m_lista->Items(m_indice)->DeviceInterface;
    const int fd = ::open(QFile::encodeName(caminho).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw ErroDispositivo(QStringLiteral("Erro %1 ao abrir o Porta USB %2").arg(codigoHex(errno), AInterfaceName));
    m_fd = fd;
    termios t {};
    m_tty = ::tcgetattr(fd, &t) == 0;
    if (m_tty) {
        // An adapter's terminal passes the bytes as they are.
        ::cfmakeraw(&t);
        (void)::tcsetattr(fd, TCSANOW, &t);
    }
    m_interfaceName = AInterfaceName;
}

void TZUDaUSBWinDeviceAPI::Close()
{
    if (Active()) {
        const int fd = m_fd;
        m_fd = -1;
        if (::close(fd) != 0) {
            const QString nome = m_interfaceName;
            m_interfaceName.clear();
            throw ErroDispositivo(QStringLiteral("Erro %1 ao fechar a Porta USB %2").arg(codigoHex(errno), nome));
        }
    }
    m_fd = -1;
    m_interfaceName.clear();
}

void TZUDaUSBWinDeviceAPI::Purge()
{
    DoLog("Purge");
    if (!Active())
        return;
    DoLog("  RX");
    if (m_tty)
        (void)::tcflush(m_fd, TCIFLUSH);
    DoLog("  TX");
    if (m_tty)
        (void)::tcflush(m_fd, TCOFLUSH);
}

void TZUDaUSBWinDeviceAPI::erroAberta() const
{
    throw ErroDispositivo(QStringLiteral("Dispositivo USB não está aberto"));
}

int TZUDaUSBWinDeviceAPI::SendData(const QByteArray& AData, int ATimeout)
{
    if (!Active())
        erroAberta();
    const int tempo = ATimeout == 0 ? TimeOut : ATimeout;
    const std::int64_t limite = Relogio() + tempo;
    qsizetype feitos = 0;
    while (feitos < AData.size()) {
        const ssize_t n = ::write(m_fd, AData.constData() + feitos, size_t(AData.size() - feitos));
        if (n > 0) {
            feitos += n;
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            throw ErroDispositivo(QStringLiteral("Erro %1, ao enviar %2 bytes para USB").arg(codigoHex(errno)).arg(AData.size()));
        pollfd p {m_fd, POLLOUT, 0};
        const int resta = int(std::max<std::int64_t>(limite - Relogio(), 0));
        if (resta <= 0 || ::poll(&p, 1, resta) <= 0)
            throw ErroDispositivo(QStringLiteral("Erro %1, ao enviar %2 bytes para USB").arg(QStringLiteral("TimeOut")).arg(AData.size()));
    }
    return int(feitos);
}

QByteArray TZUDaUSBWinDeviceAPI::ReceivePacket(int ATimeOut)
{
    if (!Active())
        erroAberta();
    const int tempo = ATimeOut == 0 ? TimeOut : ATimeOut;
    DoLog("ReceivePacket: TimeOut: " + QByteArray::number(tempo));
    QByteArray resposta;
    const std::int64_t limite = Relogio() + tempo;
    do {
        pollfd p {m_fd, POLLIN, 0};
        const int pronto = ::poll(&p, 1, int(std::max<std::int64_t>(limite - Relogio(), 0)));
        if (pronto <= 0) {
            DoLog("  ReadFile: TimeOut");
            break;
        }
        char buffer[1024];
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        const int erro = n < 0 ? errno : 0;
        DoLog("  ReadFile: Err: " + QByteArray::number(erro));
        DoLog("  Err: " + QByteArray::number(erro) + ", BytesReaded: " + QByteArray::number(std::max<ssize_t>(n, 0)));
        if (n > 0) {
            DoLog("  Buffer Lido: " + QByteArray(buffer, int(n)), true);
            resposta.append(buffer, int(n));
        } else if (n == 0 || (erro != EAGAIN && erro != EINTR)) {
            break;  // the device went away
        }
    } while (resposta.isEmpty() && Relogio() < limite);
    return resposta;
}

QByteArray TZUDaUSBWinDeviceAPI::ReceiveNumBytes(int BytesToRead, int ATimeout)
{
    if (BytesToRead <= 0)
        return {};
    const int tempo = ATimeout == 0 ? TimeOut : ATimeout;
    DoLog("ReceiveNumBytes: BytesToRead: " + QByteArray::number(BytesToRead) + ", TimeOut: " + QByteArray::number(tempo));
    const std::int64_t limite = Relogio() + tempo;
    while (m_buffer.size() < BytesToRead && Relogio() < limite)
        m_buffer.append(ReceivePacket(tempo));
    const QByteArray r = m_buffer.left(BytesToRead);
    m_buffer.remove(0, r.size());
    return r;
}

QByteArray TZUDaUSBWinDeviceAPI::ReceiveTerminated(const QByteArray& ATerminator, int ATimeOut)
{
    if (ATerminator.isEmpty())
        return {};
    const int tempo = ATimeOut == 0 ? TimeOut : ATimeOut;
    DoLog("ReceiveTerminated: Terminator: " + ATerminator + ", TimeOut: " + QByteArray::number(tempo), true);
    const std::int64_t limite = Relogio() + tempo;
    qsizetype p = m_buffer.indexOf(ATerminator);
    while (p < 0 && Relogio() < limite) {
        m_buffer.append(ReceivePacket(tempo));
        p = m_buffer.indexOf(ATerminator);
    }
    if (p < 0)
        return {};
    const QByteArray r = m_buffer.left(p);
    m_buffer.remove(0, p + ATerminator.size());
    return r;
}

void TZUDaUSBWinDeviceAPI::DoLog(const QByteArray& AMessage, bool Translate, bool AddTimeStamp)
{
    const QByteArray texto = Translate ? traduzControles(AMessage) : AMessage;
    bool tratado = false;
    if (OnLog)
        OnLog(texto, tratado);
    if (tratado || LogFile.isEmpty())
        return;
    anexaLinhaLog(LogFile, AddTimeStamp ? "-- " + carimboLog() + " - " + texto : texto);
}

// ---- the transport

TZUDaDeviceWinUSB::TZUDaDeviceWinUSB(TZUDaDevice* AOwner)
    : TZUDaDeviceClass(AOwner), fsWinUSB(std::make_unique<TZUDaUSBWinDeviceAPI>())
{
    fsWinUSB->LogFile = AOwner->ArqLOG();
    fsWinUSB->Relogio = [o = AOwner] { return o->Relogio(); };
}

TZUDaDeviceWinUSB::~TZUDaDeviceWinUSB() = default;

void TZUDaDeviceWinUSB::Conectar(const QString& APorta, int ATimeOutMilissegundos)
{
    TZUDaDeviceClass::Conectar(APorta, ATimeOutMilissegundos);
    fsWinUSB->Connect(APorta);
    fsWinUSB->TimeOut = ATimeOutMilissegundos;
}

void TZUDaDeviceWinUSB::Desconectar(bool IgnorarErros)
{
    TZUDaDeviceClass::Desconectar(IgnorarErros);
    fsWinUSB->Close();
}

void TZUDaDeviceWinUSB::EnviaString(const QByteArray& AString)
{
    GravaLog("  TZUDaDeviceWinUSB.EnviaString");
    enviaEmPartes(AString, [this](const QByteArray& parte) { (void)fsWinUSB->SendData(parte, 0); });
}

QByteArray TZUDaDeviceWinUSB::LeString(int ATimeOutMilissegundos, int NumBytes, const QByteArray& Terminador)
{
    if (NumBytes > 0)
        return fsWinUSB->ReceiveNumBytes(NumBytes, ATimeOutMilissegundos);
    if (!Terminador.isEmpty())
        return fsWinUSB->ReceiveTerminated(Terminador, ATimeOutMilissegundos);
    return fsWinUSB->ReceivePacket(ATimeOutMilissegundos);
}

void TZUDaDeviceWinUSB::Limpar()
{
    fsWinUSB->Purge();
}

void TZUDaDeviceWinUSB::AcharPortasUSB(QStringList& lista)
{
    GravaLog("AcharPortasUSB");
    fsWinUSB->FindUSBPrinters();
    for (int i = 0; i < fsWinUSB->DeviceList().Count(); ++i)
        lista.append(QStringLiteral("USB:") + fsWinUSB->DeviceList().Items(i)->DeviceName());
}

void TZUDaDeviceWinUSB::DetectarTipoEProtocoloDispositivoUSB(const QString& APorta, TZUDaUSBHardwareType& TipoHardware,
                                                               int& ProtocoloZUDa)
{
    TZUDaUSBWinDeviceList& l = fsWinUSB->DeviceList();
    if (l.Count() == 0)
        fsWinUSB->FindUSBPrinters();
    if (l.Count() == 0)
        return;
    const QString P = APorta.toUpper();
    const QString prefixo = P.left(3);
    const QString nome = normalizaNomeUSB(P.mid(4));
    for (int i = 0; i < l.Count(); ++i) {
        TZUDaUSBWinDevice* d = l.Items(i);
        bool casa = false;
        if (prefixo == u"COM")
            casa = d->FrendlyName.toUpper().contains(QLatin1Char('(') + P + QLatin1Char(')'));
        else if (prefixo == u"\\\\?")
            casa = d->DeviceInterface.left(P.size()).toUpper() == P;
        else if (prefixo == u"USB")
            casa = normalizaNomeUSB(d->DeviceName()).left(nome.size()).toUpper() == nome;
        if (!casa)
            continue;
        TipoHardware = d->DeviceKind();
        ProtocoloZUDa = d->ZUDaProtocol();
        static const QRegularExpression com(QStringLiteral("\\((COM\\d+)\\)"));
        const auto m = com.match(d->DeviceName());
        if (fpOwner->DeviceType() == TZUDaDeviceType::dtUSB && m.hasMatch())
            fpOwner->setPorta(m.captured(1));
        return;
    }
}

} // namespace kiv::devices
