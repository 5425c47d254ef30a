#include "devices/TZUDaDeviceSerial.h"

#include <QRegularExpression>
#include <QSerialPort>

namespace kiv::devices {

namespace {

QByteArray numero(qint64 n)
{
    return QByteArray::number(n);
}

QByteArray booleano(bool b)
{
    return b ? QByteArrayLiteral("True") : QByteArrayLiteral("False");
}

// The port of the workstation, over Qt's serial port in its blocking calls.
class PortaSerialQt final : public PortaSerial {
public:
    PortaSerialQt(std::function<void(int)> dorme, std::function<std::int64_t()> relogio)
        : m_dorme(std::move(dorme)), m_relogio(std::move(relogio))
    {
    }

    void Abre(const QString& nome) override
    {
        m_porta.setPortName(caminhoSerial(nome));
        if (m_porta.open(QIODevice::ReadWrite)) {
            m_porta.clearError();
            return;
        }
        const QSerialPort::SerialPortError e = m_porta.error();
        const QString texto = m_porta.errorString();
        m_porta.clearError();
        int codigo = 0;
        if (e == QSerialPort::DeviceNotFoundError)
            codigo = 2;
        else if (e == QSerialPort::PermissionError || e == QSerialPort::OpenError)
            codigo = 5;
        else
            codigo = 13;
        falha(texto, codigo);
    }

    void Fecha() override
    {
        if (!m_porta.isOpen())
            return;
        m_porta.close();
        if (m_porta.error() != QSerialPort::NoError) {
            const QString texto = m_porta.errorString();
            m_porta.clearError();
            falha(texto);
        }
    }

    [[nodiscard]] bool Aberta() const override { return m_porta.isOpen(); }

    void Configura(int baud, int dados, char paridade, int stop, bool softFlow, bool hardFlow) override
    {
        bool ok = m_porta.setBaudRate(baud);
        ok = m_porta.setDataBits(static_cast<QSerialPort::DataBits>(dados)) && ok;
        QSerialPort::Parity p = QSerialPort::NoParity;
        switch (paridade) {
        case 'O': p = QSerialPort::OddParity; break;
        case 'E': p = QSerialPort::EvenParity; break;
        case 'M': p = QSerialPort::MarkParity; break;
        case 'S': p = QSerialPort::SpaceParity; break;
        default: break;
        }
        ok = m_porta.setParity(p) && ok;
        const QSerialPort::StopBits s = stop == 1 ? QSerialPort::OneAndHalfStop
                                         : stop == 2 ? QSerialPort::TwoStop
                                                     : QSerialPort::OneStop;
        ok = m_porta.setStopBits(s) && ok;
        ok = m_porta.setFlowControl(hardFlow   ? QSerialPort::HardwareControl
                                    : softFlow ? QSerialPort::SoftwareControl
                                               : QSerialPort::NoFlowControl)
            && ok;
        if (!ok) {
            const QString texto = m_porta.errorString();
            m_porta.clearError();
            falha(texto);
        }
    }

    int Envia(const QByteArray& bytes) override
    {
        if (!m_porta.isOpen())
            falha(QStringLiteral("Porta serial não está aberta"));
        qsizetype enviados = 0;
        const std::int64_t inicio = m_relogio();
        // The bandwidth limit: pieces of a tenth of a second's worth of bytes.
        const qsizetype pedaco = LimiteBanda > 0 ? std::max<qsizetype>(1, LimiteBanda / 10) : bytes.size();
        while (enviados < bytes.size()) {
            const QByteArray parte = bytes.mid(enviados, pedaco);
            const qint64 n = m_porta.write(parte);
            if (n < 0) {
                const QString texto = m_porta.errorString();
                m_porta.clearError();
                falha(texto);
            }
            if (!m_porta.waitForBytesWritten(TempoOperacao) && m_porta.bytesToWrite() > 0) {
                m_porta.clear(QSerialPort::Output);
                m_porta.clearError();
                throw ErroTempoLink(QStringLiteral("ErroSerial"), QStringLiteral("Tempo esgotado ao enviar dados para a porta"), 10060);
            }
            enviados += n;
            if (LimiteBanda > 0 && enviados < bytes.size()) {
                const std::int64_t devido = inicio + enviados * 1000 / LimiteBanda;
                const std::int64_t agora = m_relogio();
                if (devido > agora)
                    m_dorme(int(devido - agora));
            }
        }
        return int(enviados);
    }

    int Disponiveis() override
    {
        if (!m_porta.isOpen())
            return 0;
        if (m_porta.bytesAvailable() == 0)
            (void)m_porta.waitForReadyRead(0);
        m_porta.clearError();
        return int(m_porta.bytesAvailable());
    }

    bool Aguarda(int ms) override
    {
        if (!m_porta.isOpen())
            falha(QStringLiteral("Porta serial não está aberta"));
        if (m_porta.waitForReadyRead(std::max(ms, 0))) {
            m_porta.clearError();
            return true;
        }
        const QSerialPort::SerialPortError e = m_porta.error();
        const QString texto = m_porta.errorString();
        m_porta.clearError();
        if (e != QSerialPort::TimeoutError && e != QSerialPort::NoError)
            throw ErroLink(QStringLiteral("ErroSerial"), texto);
        return false;
    }

    QByteArray Tira(int n) override { return n < 0 ? m_porta.readAll() : m_porta.read(n); }

    void Purga() override
    {
        if (!m_porta.isOpen())
            return;
        (void)m_porta.readAll();
        // The input only: a request just written must still leave (Marte sends ENQ, empties, then "D05").
        m_porta.clear(QSerialPort::Input);
        m_porta.clearError();
    }

    bool CTS() override { return m_porta.pinoutSignals().testFlag(QSerialPort::ClearToSendSignal); }
    bool DSR() override { return m_porta.pinoutSignals().testFlag(QSerialPort::DataSetReadySignal); }

    void RTS(bool ligado) override
    {
        if (!m_porta.setRequestToSend(ligado)) {
            const QString texto = m_porta.errorString();
            m_porta.clearError();
            falha(texto);
        }
    }

    void DTR(bool ligado) override
    {
        if (!m_porta.setDataTerminalReady(ligado)) {
            const QString texto = m_porta.errorString();
            m_porta.clearError();
            falha(texto);
        }
    }

private:
    void falha(const QString& texto, int codigo = 0)
    {
        if (LevantaErros)
            throw ErroLink(QStringLiteral("ErroSerial"), texto, codigo);
    }

    QSerialPort m_porta;
    std::function<void(int)> m_dorme;
    std::function<std::int64_t()> m_relogio;
};

// The value of a key in a settings text: after the key's first occurrence, up to 200
// characters, trimmed, a leading "=" dropped, cut at the first blank.
QString valorChave(const QString& texto, const QString& chave)
{
    const qsizetype p = texto.indexOf(chave);
    if (p < 0)
        return {};
    QString v = texto.mid(p + chave.size(), 200).trimmed();
    if (v.startsWith(QLatin1Char('='))) {
        v.remove(0, 1);
        v = v.trimmed();
    }
    const qsizetype b = v.indexOf(QLatin1Char(' '));
    if (b >= 0)
        v.truncate(b);
    return v.trimmed();
}

} // namespace

QString caminhoSerial(const QString& porta)
{
    static const QRegularExpression com(QStringLiteral("^(?:\\\\\\\\\\.\\\\)?COM(\\d+)$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const auto m = com.match(porta.trimmed());
    if (m.hasMatch()) {
        const int n = m.captured(1).toInt();
        if (n >= 1)
            return QStringLiteral("/dev/ttyS%1").arg(n - 1);
    }
    return porta;
}

std::unique_ptr<PortaSerial> novaPortaSerial(std::function<void(int)> dorme, std::function<std::int64_t()> relogio)
{
    return std::make_unique<PortaSerialQt>(std::move(dorme), std::move(relogio));
}

TZUDaDeviceSerial::TZUDaDeviceSerial(TZUDaDevice* AOwner) : TZUDaDeviceClass(AOwner)
{
    // The owner's clock and pause are read at each call, so tests may swap them later.
    fsSerial = novaPortaSerial([o = AOwner](int ms) { o->Dorme(ms); }, [o = AOwner] { return o->Relogio(); });
}

TZUDaDeviceSerial::~TZUDaDeviceSerial() = default;

void TZUDaDeviceSerial::setSerial(std::unique_ptr<PortaSerial> porta)
{
    porta->OnStatus = std::move(fsSerial->OnStatus);
    fsSerial = std::move(porta);
}

int TZUDaDeviceSerial::MaxSendBandwidth() const { return fsSerial->LimiteBanda; }
int TZUDaDeviceSerial::TimeOutMilissegundos() const { return fsSerial->TempoOperacao; }
void TZUDaDeviceSerial::setMaxSendBandwidth(int valor) { fsSerial->LimiteBanda = valor; }
void TZUDaDeviceSerial::setTimeOutMilissegundos(int valor) { fsSerial->TempoOperacao = valor; }

void TZUDaDeviceSerial::Conectar(const QString& APorta, int ATimeOutMilissegundos)
{
    TZUDaDeviceClass::Conectar(APorta, ATimeOutMilissegundos);
    try {
        Desconectar(true);
        fsSerial->TempoOperacao = ATimeOutMilissegundos;
        fsSerial->Abre(APorta);
        ConfigurarSerial();
        Limpar();
    } catch (const ErroLink& e) {
        const QString mensagem = e.codigo() == 2 ? QStringLiteral("Porta %1 não encontrada").arg(APorta) : e.mensagem();
        Desconectar(true);
        DoException(ErroDispositivo(mensagem));
    } catch (const std::exception& e) {
        DoException(ErroDispositivo(QStringLiteral("Exception: ") + QString::fromUtf8(e.what())));
    }
}

void TZUDaDeviceSerial::Desconectar(bool IgnorarErros)
{
    TZUDaDeviceClass::Desconectar(IgnorarErros);
    fsSerial->LevantaErros = !IgnorarErros;
    try {
        fsSerial->Fecha();
    } catch (...) {
        fsSerial->LevantaErros = true;
        throw;
    }
    fsSerial->LevantaErros = true;
}

bool TZUDaDeviceSerial::EmLinha(int ATimeOutMilissegundos)
{
    if (!fsSerial->Aberta())
        return false;
    const std::int64_t limite = fpOwner->Relogio() + ATimeOutMilissegundos;
    bool r = false;
    while (!r && fpOwner->Relogio() < limite) {
        switch (fsHandShake) {
        case TZUDaHandShake::hsRTS_CTS: r = fsSerial->CTS(); break;
        case TZUDaHandShake::hsDTR_DSR: r = fsSerial->DSR(); break;
        default: r = true; break;
        }
        if (!r)
            fpOwner->Dorme(10);
    }
    return r;
}

int TZUDaDeviceSerial::BytesParaLer()
{
    return fsSerial->Disponiveis();
}

void TZUDaDeviceSerial::EnviaString(const QByteArray& AString)
{
    GravaLog("  TZUDaDeviceSerial.EnviaString");
    const qsizetype L = AString.size();
    qsizetype P = 0;
    int F = 0;
    while (P < L && F < 10) {
        const int C = fpOwner->SendBytesCount > 0 ? fpOwner->SendBytesCount : int(L);
        GravaLog("  BytesToSend:" + numero(C));
        const int tomados = fsSerial->Envia(AString.mid(P, C));
        if (tomados <= 0) {
            ++F;
            GravaLog("  FailCount:" + numero(F));
        } else {
            F = 0;
        }
        if (fpOwner->SendBytesInterval > 0) {
            GravaLog("  Sleep(" + numero(fpOwner->SendBytesInterval) + ")");
            fpOwner->Dorme(fpOwner->SendBytesInterval);
        }
        P += std::max(tomados, 0);
    }
    if (F >= 10)
        DoException(ErroDispositivo(QStringLiteral("Erro ao enviar dados para a porta: %1").arg(fpPorta)));
}

void TZUDaDeviceSerial::EnviaByte(std::uint8_t AByte)
{
    (void)fsSerial->Envia(QByteArray(1, static_cast<char>(AByte)));
}

QByteArray TZUDaDeviceSerial::LeString(int ATimeOutMilissegundos, int NumBytes, const QByteArray& Terminador)
{
    const auto esgotado = [] {
        throw ErroTempoLink(QStringLiteral("ErroSerial"), QStringLiteral("Tempo esgotado na leitura da porta"), 10060);
    };
    if (!fsSerial->Aberta())
        throw ErroLink(QStringLiteral("ErroSerial"), QStringLiteral("Porta serial não está aberta"));
    const std::int64_t limite = fpOwner->Relogio() + ATimeOutMilissegundos;
    const auto resta = [&] { return int(std::max<std::int64_t>(limite - fpOwner->Relogio(), 0)); };
    if (NumBytes >= 1) {
        while (fsSerial->Disponiveis() < NumBytes) {
            if (resta() <= 0 || !fsSerial->Aguarda(resta()))
                esgotado();
        }
        return fsSerial->Tira(NumBytes);
    }
    if (!Terminador.isEmpty()) {
        // Reads byte by byte past what is held, so what follows the terminator stays held.
        QByteArray lido;
        while (!lido.endsWith(Terminador)) {
            if (fsSerial->Disponiveis() == 0 && (resta() <= 0 || !fsSerial->Aguarda(resta())))
                esgotado();
            lido.append(fsSerial->Tira(1));
        }
        lido.chop(Terminador.size());
        return lido;
    }
    if (fsSerial->Disponiveis() == 0 && !fsSerial->Aguarda(ATimeOutMilissegundos))
        esgotado();
    return fsSerial->Tira(-1);
}

std::uint8_t TZUDaDeviceSerial::LeByte(int ATimeOutMilissegundos)
{
    return static_cast<std::uint8_t>(LeString(ATimeOutMilissegundos, 1, {}).at(0));
}

void TZUDaDeviceSerial::Limpar()
{
    fsSerial->Purga();
}

TZUDaSerialParity TZUDaDeviceSerial::Parity() const
{
    switch (fsParity) {
    case 'O': return TZUDaSerialParity::pOdd;
    case 'E': return TZUDaSerialParity::pEven;
    case 'M': return TZUDaSerialParity::pMark;
    case 'S': return TZUDaSerialParity::pSpace;
    default: return TZUDaSerialParity::pNone;
    }
}

TZUDaSerialStop TZUDaDeviceSerial::Stop() const
{
    return fsStop == 1 ? TZUDaSerialStop::s1eMeio : fsStop == 2 ? TZUDaSerialStop::s2 : TZUDaSerialStop::s1;
}

void TZUDaDeviceSerial::setBaud(int valor)
{
    if (valor == fsBaud)
        return;
    GravaLog("SetBaud(" + numero(valor) + ")");
    if (valor < 50 || valor > 4000000)
        DoException(ErroDispositivo(QStringLiteral("Valor deve estar na faixa de 50 a 4000000.\n"
                                                   "Normalmente os equipamentos Seriais utilizam: 9600")));
    fsBaud = valor;
    ConfigurarSerial();
}

void TZUDaDeviceSerial::setData(int valor)
{
    if (valor == fsData)
        return;
    GravaLog("SetData(" + numero(valor) + ")");
    if (valor < 5 || valor > 8)
        DoException(ErroDispositivo(QStringLiteral("Valor deve estar na faixa de 5 a 8.\n"
                                                   "Normalmente os equipamentos Seriais utilizam: 7 ou 8")));
    fsData = valor;
    ConfigurarSerial();
}

void TZUDaDeviceSerial::setParity(TZUDaSerialParity valor)
{
    if (valor == Parity())
        return;
    GravaLog("SetParity(" + nomeParidade(valor).toLatin1() + ")");
    static const char letras[] = {'N', 'O', 'E', 'M', 'S'};
    fsParity = letras[int(valor)];
    ConfigurarSerial();
}

void TZUDaDeviceSerial::setStop(TZUDaSerialStop valor)
{
    if (valor == Stop())
        return;
    GravaLog("SetStop(" + nomeStop(valor).toLatin1() + ")");
    fsStop = int(valor);
    ConfigurarSerial();
}

void TZUDaDeviceSerial::setHandShake(TZUDaHandShake valor)
{
    GravaLog("SetHandShake(" + nomeHandShake(valor).toLatin1() + ")");
    fsHardFlow = valor == TZUDaHandShake::hsRTS_CTS;
    fsSoftFlow = valor == TZUDaHandShake::hsXON_XOFF;
    fsHandShake = valor;
    ConfigurarSerial();
}

void TZUDaDeviceSerial::setHardFlow(bool valor)
{
    GravaLog("SetHardFlow(" + booleano(valor) + ")");
    if (valor)
        setHandShake(TZUDaHandShake::hsRTS_CTS);
    else if (fsHandShake == TZUDaHandShake::hsRTS_CTS)
        setHandShake(TZUDaHandShake::hsNenhum);
}

void TZUDaDeviceSerial::setSoftFlow(bool valor)
{
    GravaLog("SetSoftFlow(" + booleano(valor) + ")");
    if (valor)
        setHandShake(TZUDaHandShake::hsXON_XOFF);
    else if (fsHandShake == TZUDaHandShake::hsXON_XOFF)
        setHandShake(TZUDaHandShake::hsNenhum);
}

void TZUDaDeviceSerial::ValoresPadroes()
{
    fsHardFlow = false;
    fsSoftFlow = false;
    fsHandShake = TZUDaHandShake::hsNenhum;
    fsParity = 'N';
    fsData = 8;
    fsBaud = 9600;
    fsStop = 0;
}

void TZUDaDeviceSerial::ConfigurarSerial()
{
    if (!fsSerial->Aberta())
        return;
    GravaLog("  ConfigurarSerial");
    fsSerial->Configura(fsBaud, fsData, fsParity, fsStop, fsSoftFlow, fsHardFlow);
    if (fsHandShake == TZUDaHandShake::hsRTS_CTS) {
        GravaLog("  Serial.RTS");
        fsSerial->RTS(true);
    } else if (fsHandShake == TZUDaHandShake::hsDTR_DSR) {
        GravaLog("  Serial.DTR");
        fsSerial->DTR(true);
    }
}

QString TZUDaDeviceSerial::ParametrosSerial(bool ApenasExcecoes) const
{
    QString s;
    if (!ApenasExcecoes || fsBaud != 9600)
        s += QStringLiteral(" BAUD=%1").arg(fsBaud);
    if (!ApenasExcecoes || fsData != 8)
        s += QStringLiteral(" DATA=%1").arg(fsData);
    if (!ApenasExcecoes || fsParity != 'N')
        s += QStringLiteral(" PARITY=") + QLatin1Char(fsParity);
    if (!ApenasExcecoes || fsStop != 0)
        s += QStringLiteral(" STOP=") + (fsStop == 1 ? QStringLiteral("1,5") : fsStop == 2 ? QStringLiteral("2") : QStringLiteral("1"));
    if (!ApenasExcecoes || fsHandShake != TZUDaHandShake::hsNenhum) {
        s += QStringLiteral(" HANDSHAKE=");
        switch (fsHandShake) {
        case TZUDaHandShake::hsXON_XOFF: s += QStringLiteral("XON/XOFF"); break;
        case TZUDaHandShake::hsRTS_CTS: s += QStringLiteral("RTS/CTS"); break;
        case TZUDaHandShake::hsDTR_DSR: s += QStringLiteral("DTR/DSR"); break;
        case TZUDaHandShake::hsNenhum: break;
        }
    }
    if (fsHardFlow)
        s += QStringLiteral(" HARDFLOW");
    if (fsSoftFlow)
        s += QStringLiteral(" SOFTFLOW");
    const TZUDaDevice& o = *fpOwner;
    if (!ApenasExcecoes || o.MaxBandwidth() > 0)
        s += QStringLiteral(" MAXBANDWIDTH=%1").arg(o.MaxBandwidth());
    if (!ApenasExcecoes || o.SendBytesCount > 0)
        s += QStringLiteral(" SENDBYTESCOUNT=%1").arg(o.SendBytesCount);
    if (!ApenasExcecoes || o.SendBytesInterval > 0)
        s += QStringLiteral(" SENDBYTESINTERVAL=%1").arg(o.SendBytesInterval);
    s = s.trimmed();
    GravaLog("  DeviceToString: " + ansi(s));
    return s;
}

QString TZUDaDeviceSerial::ParamsString() const
{
    return ParametrosSerial(true);
}

void TZUDaDeviceSerial::setParamsString(const QString& valor)
{
    GravaLog("SetParamsString(" + ansi(valor) + ")");
    ValoresPadroes();
    const QString texto = valor.toUpper().trimmed();
    const auto inteiro = [&](const char* chave, int atual) {
        bool ok = false;
        const int v = valorChave(texto, QString::fromLatin1(chave)).toInt(&ok);
        return ok ? v : atual;
    };
    setBaud(inteiro("BAUD", fsBaud));
    const QString paridade = valorChave(texto, QStringLiteral("PARITY"));
    if (!paridade.isEmpty() && QStringLiteral("EMNOS").contains(paridade.at(0)))
        fsParity = paridade.at(0).toLatin1();
    setData(inteiro("DATA", fsData));
    const QString stop = valorChave(texto, QStringLiteral("STOP"));
    if (stop == u"1")
        setStop(TZUDaSerialStop::s1);
    else if (stop == u"1,5")
        setStop(TZUDaSerialStop::s1eMeio);
    else if (stop == u"2")
        setStop(TZUDaSerialStop::s2);
    setHardFlow(texto.contains(u"HARDFLOW"));
    setSoftFlow(texto.contains(u"SOFTFLOW"));
    const QString hs = valorChave(texto, QStringLiteral("HANDSHAKE"));
    if (hs == u"XON/XOFF")
        setHandShake(TZUDaHandShake::hsXON_XOFF);
    else if (hs == u"DTR/DSR")
        setHandShake(TZUDaHandShake::hsDTR_DSR);
    else if (hs == u"RTS/CTS")
        setHandShake(TZUDaHandShake::hsRTS_CTS);
    fpOwner->setMaxBandwidth(inteiro("MAXBANDWIDTH", fpOwner->MaxBandwidth()));
    fpOwner->SendBytesCount = inteiro("SENDBYTESCOUNT", fpOwner->SendBytesCount);
    fpOwner->SendBytesInterval = inteiro("SENDBYTESINTERVAL", fpOwner->SendBytesInterval);
}

void TZUDaDeviceSerial::AcharPortasSeriais(QStringList& lista, int UltimaPorta)
{
    GravaLog("AcharPortasSeriais(" + numero(UltimaPorta) + ")");
    std::unique_ptr<PortaSerial> teste = NovaPortaTeste ? NovaPortaTeste() : novaPortaSerial(fpOwner->Dorme, fpOwner->Relogio);
    for (int n = 1; n <= UltimaPorta; ++n) {
        const QString nome = QStringLiteral("COM%1").arg(n);
        int codigo = 0;
        try {
            teste->Abre(nome);
        } catch (const ErroLink& e) {
            codigo = e.codigo();
        } catch (const std::exception&) {
            continue;
        }
        if (codigo != 2 && codigo != 5 && codigo != 13)
            lista.append(nome);
        try {
            teste->Fecha();
        } catch (const std::exception&) {
        }
    }
}

} // namespace kiv::devices
