/*
 * Turns payment requests given as JSON into framed serial traffic over a POSIX port and turns the
 * terminal's answer back into JSON. A request runs through requisitar, which opens and configures
 * the port, checks the payload, sends it with SendData, waits in ReadSerialResponse and closes the
 * port again, on errors too. TDPSerialMessage unframes the answer, and a response class parses it
 * and writes it out anew for the caller. m_inTransaction ties the steps together: the wait runs
 * only while it is set, so clearing it from the progress callback cancels the request.
 */
#include "payments/tef/directpin/TDPAPI.h"

#include "payments/tef/TZUDaTEFResp.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <type_traits>

namespace kiv::payments::tef::directpin {

namespace {

// SYN and ETB delimit a frame, while ACK and NAK come alone as single bytes. All four are below
// 0x80, so they compare equal to the int from RecvByte whether char is signed or not.
constexpr char SYN = 0x16;
constexpr char ETB = 0x17;
constexpr char ACK = 0x06;
constexpr char NAK = 0x15;
// The longest frame the device sends (a transaction with its receipts); more is not read.
constexpr qsizetype kMaximoQuadro = 256 * 1024;

// A JSON text value with its quotes, escaped as JSON wants it.
QString textoJSON(const QString& s)
{
    // Qt does the escaping by writing an array of one string, and the outer brackets are then cut
    // off: ["a"] becomes "a" with its quotes kept.
    const QByteArray a = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(a.mid(1, a.size() - 2));
}

QString boolJSON(bool b)
{
    return b ? QStringLiteral("true") : QStringLiteral("false");
}

// The members are written in the terminal's order, which a JSON object would not keep.
class EscritorJSON {
public:
    // Text goes through textoJSON for quotes and escapes; numbers and booleans are already valid
    // JSON as they stand. Each call returns the writer, so the order of the chained calls is the
    // order of the members.
    EscritorJSON& texto(const char* nome, const QString& v) { return membro(nome, textoJSON(v)); }
    EscritorJSON& inteiro(const char* nome, qint64 v) { return membro(nome, QString::number(v)); }
    EscritorJSON& logico(const char* nome, bool v) { return membro(nome, boolJSON(v)); }
    [[nodiscard]] QString fim() const { return QLatin1Char('{') + m_membros.join(QLatin1Char(',')) + QLatin1Char('}'); }

private:
    // The value must already be JSON text, since only the name is quoted and escaped here.
    EscritorJSON& membro(const char* nome, const QString& valor)
    {
        m_membros << textoJSON(QString::fromLatin1(nome)) + QLatin1Char(':') + valor;
        return *this;
    }
    QStringList m_membros;
};

// Fills o only on success. Empty text, a syntax error and a top-level array all give false, and
// each caller decides whether that is an exception or a cleared payload.
bool objetoJSON(const QString& json, QJsonObject& o)
{
    QJsonParseError erro {};
    const QJsonDocument d = QJsonDocument::fromJson(json.toUtf8(), &erro);
    if (erro.error != QJsonParseError::NoError || !d.isObject())
        return false;
    o = d.object();
    return true;
}

// Cents, halves to the even cent.
qint64 centavos(const Decimal& valor)
{
    return (valor * Decimal(100)).round(0).toString().toLongLong();
}

// Reads whole cents, so 1234 becomes 12.34. A fraction of a cent is cut off by the cast, and a
// value that is not a JSON number counts as 0.
Decimal deCentavos(const QJsonValue& v)
{
    return Decimal(static_cast<std::int64_t>(v.toDouble())) * Decimal::parse(u"0.01");
}

// Framing errors are plain runtime_error, so a handler for EDPException alone does not catch them;
// one for std::runtime_error catches both.
[[noreturn]] void erroUnframe(const char* mensagem)
{
    throw std::runtime_error(mensagem);
}

// The first byte after SYN that cannot belong to the Base64 text, -1 when none came yet.
qsizetype fimBase64(const QByteArray& b)
{
    // Starts at 1 because byte 0 is the SYN, which quadroCompleto has already checked.
    for (qsizetype i = 1; i < b.size(); ++i) {
        const char c = b.at(i);
        const bool base64 = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+'
                            || c == '/' || c == '=';
        if (!base64)
            return i;
    }
    return -1;
}

// Whether the bytes hold a whole frame (or what cannot become one). The Base64 text is a
// multiple of four characters long, so CRC bytes that look like Base64 are told apart by the
// length of the run.
bool quadroCompleto(const QByteArray& b)
{
    if (b.isEmpty())
        return false;
    // Without SYN at the front no further byte can help, so reading stops and setMessage rejects
    // the bytes.
    if (b.at(0) != SYN)
        return true;
    const qsizetype fim = fimBase64(b);
    if (fim < 0)
        return false;
    // A whole frame is SYN, the body, two CRC bytes and ETB, or corpo + 4 bytes. With an
    // 8-character body whose first CRC byte happens to be 'A', the run is 9, corpo is 8 and 12
    // bytes are needed.
    const qsizetype corrida = fim - 1;
    const qsizetype corpo = corrida - corrida % 4;
    // The CRC can lengthen the run by two characters at most, because ETB is not Base64. A
    // remainder of 3 therefore means a broken body, which is reported as complete so that the
    // caller stops waiting for more.
    return corrida % 4 == 3 || b.size() >= corpo + 4;
}

// Capitalised form for log lines; JSON output uses boolJSON.
QString textoBool(bool b)
{
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

// Owns the file descriptor, with -1 meaning closed. The port is non-blocking, so the waiting is
// done with poll and every time limit is enforced there.
class SerialPosix : public TDPSerial {
public:
    ~SerialPosix() override { CloseSocket(); }

    void Connect(const QString& porta) override
    {
        // Closing first keeps a second Connect from leaking the earlier descriptor.
        CloseSocket();
        // O_NOCTTY keeps the device from becoming the process's controlling terminal, and
        // O_CLOEXEC keeps it from being inherited by programs the process starts.
        m_fd = ::open(QFile::encodeName(porta).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        m_erro = m_fd < 0 ? errno : 0;
    }

    // Needs an open port, otherwise LastError is EBADF. It starts from the device's current
    // settings, switches them to raw mode and then changes the flags named by the arguments.
    void Config(int baud, int bits, char parity, int stop, bool softflow, bool hardflow) override
    {
        termios t {};
        if (m_fd < 0 || ::tcgetattr(m_fd, &t) != 0) {
            m_erro = m_fd < 0 ? EBADF : errno;
            return;
        }
        ::cfmakeraw(&t);
        // A speed outside the cases below falls back to 9600 without an error.
        speed_t v = B9600;
        switch (baud) {
        case 1200: v = B1200; break;
        case 2400: v = B2400; break;
        case 4800: v = B4800; break;
        case 19200: v = B19200; break;
        case 38400: v = B38400; break;
        case 57600: v = B57600; break;
        case 115200: v = B115200; break;
        default: break;
        }
        ::cfsetispeed(&t, v);
        ::cfsetospeed(&t, v);
        // Size, parity, stop and hardware flow bits are cleared first, because the lines below
        // only set bits and would otherwise mix with the earlier settings.
        t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
        // CLOCAL ignores the modem control lines and CREAD enables the receiver.
        t.c_cflag |= CLOCAL | CREAD;
        t.c_cflag |= bits == 5 ? CS5 : bits == 6 ? CS6 : bits == 7 ? CS7 : CS8;
        switch (parity) {
        case 'O': t.c_cflag |= PARENB | PARODD; break;
        case 'E': t.c_cflag |= PARENB; break;
        // CMSPAR turns odd and even into fixed parity: with PARODD the bit is always 1 (mark),
        // without it always 0 (space).
        case 'M': t.c_cflag |= PARENB | PARODD | CMSPAR; break;
        case 'S': t.c_cflag |= PARENB | CMSPAR; break;
        default: break;
        }
        if (stop != 0)
            t.c_cflag |= CSTOPB; // one and a half is two on this system
        if (hardflow)
            t.c_cflag |= CRTSCTS;
        if (softflow)
            t.c_iflag |= IXON | IXOFF;
        m_erro = ::tcsetattr(m_fd, TCSANOW, &t) == 0 ? 0 : errno;
    }

    void CloseSocket() override
    {
        if (m_fd >= 0)
            ::close(m_fd);
        // The reset to -1 makes a repeated close harmless, which matters because the error paths
        // and the destructor may close an already closed port.
        m_fd = -1;
    }

    // Writes everything or sets LastError. A write may take only part of the data, so feitos marks
    // where the next one resumes. DeadlockTimeout limits the whole send, not each write.
    void SendString(const QByteArray& dados) override
    {
        m_erro = 0;
        qsizetype feitos = 0;
        QElapsedTimer relogio;
        relogio.start();
        while (feitos < dados.size()) {
            const ssize_t n = m_fd < 0 ? -1 : ::write(m_fd, dados.constData() + feitos, size_t(dados.size() - feitos));
            if (n > 0) {
                feitos += n;
                continue;
            }
            if (m_fd < 0 || (errno != EAGAIN && errno != EINTR)) {
                m_erro = m_fd < 0 ? EBADF : errno;
                return;
            }
            // Only the time left is waited for: with a limit of 2000 ms and 1500 ms gone, poll
            // gets 500 ms.
            const qint64 resta = DeadlockTimeout - relogio.elapsed();
            pollfd p {m_fd, POLLOUT, 0};
            if (resta <= 0 || ::poll(&p, 1, int(resta)) <= 0) {
                m_erro = ETIMEDOUT;
                return;
            }
        }
    }

    int RecvByte(int timeoutMs) override
    {
        if (!CanRead(timeoutMs))
            return -1;
        char c = 0;
        if (::read(m_fd, &c, 1) != 1) {
            m_erro = errno;
            return -1;
        }
        // Going through unsigned char keeps byte 0xFF at 255, apart from the -1 that means no
        // byte.
        return static_cast<unsigned char>(c);
    }

    bool CanRead(int timeoutMs) override
    {
        m_erro = 0;
        if (m_fd < 0) {
            m_erro = EBADF;
            return false;
        }
        pollfd p {m_fd, POLLIN, 0};
        // A negative time would make poll wait without limit, so it is raised to 0, which only
        // looks at the port.
        const int r = ::poll(&p, 1, std::max(0, timeoutMs));
        if (r < 0)
            m_erro = errno;
        else if (r == 0)
            m_erro = ETIMEDOUT;
        return r > 0 && (p.revents & POLLIN);
    }

    // Waits for the first bytes only, then drains what has already arrived. The result may be just
    // a piece of a frame, and ReadSerialResponse joins the pieces.
    QByteArray RecvPacket(int timeoutMs) override
    {
        QByteArray r;
        if (!CanRead(timeoutMs))
            return r;
        char b[1024];
        // What waits in the port, up to the longest frame the device sends.
        while (r.size() < kMaximoQuadro) {
            const ssize_t n = ::read(m_fd, b, sizeof b);
            // On the non-blocking port, read returns -1 once nothing is left, which is the normal
            // end of the loop and is not recorded as an error.
            if (n <= 0)
                break;
            r.append(b, qsizetype(n));
        }
        m_erro = 0;
        return r;
    }

    [[nodiscard]] int LastError() const override { return m_erro; }

private:
    int m_fd = -1;
    int m_erro = 0;
};

} // namespace

QString textoDe(TDPtypeTransaction v)
{
    // Indexed by the enum's value, so the names must stay in the order of TDPtypeTransaction.
    static const char* const t[] = {"NONE", "DEBIT", "CREDIT", "VOUCHER", "PIX"};
    return QString::fromLatin1(t[static_cast<int>(v)]);
}

QString textoDe(TDPcreditType v)
{
    return v == TDPcreditType::dpcINSTALLMENT ? QStringLiteral("INSTALLMENT") : QStringLiteral("NO_INSTALLMENT");
}

QString textoDe(TDPinterestType v)
{
    return v == TDPinterestType::dpiISSUER ? QStringLiteral("ISSUER") : QStringLiteral("MERCHANT");
}

// Ignores case and outer spaces, so " pix " gives dptPIX. Unknown or empty text gives dptNONE.
TDPtypeTransaction typeTransactionDe(const QString& texto)
{
    const QString t = texto.trimmed().toUpper();
    for (auto v : {TDPtypeTransaction::dptDEBIT, TDPtypeTransaction::dptCREDIT, TDPtypeTransaction::dptVOUCHER,
                   TDPtypeTransaction::dptPIX})
        if (textoDe(v) == t)
            return v;
    return TDPtypeTransaction::dptNONE;
}

quint16 crc16(const QByteArray& dados)
{
    quint16 crc = 0;
    for (char c : dados) {
        // Each byte enters at the top of the register and is shifted out bit by bit. For the
        // single byte 0x01 the register starts at 0x0100, reaches 0x8000 after seven shifts, and
        // the eighth drops the top bit and leaves 0x1021.
        crc ^= static_cast<quint16>(static_cast<unsigned char>(c) << 8);
        for (int i = 0; i < 8; ++i)
            crc = (crc & 0x8000) ? static_cast<quint16>((crc << 1) ^ 0x1021) : static_cast<quint16>(crc << 1);
    }
    return crc;
}

// The amount goes out in whole cents, so 12.34 is written as 1234.
QString TDPPayloadRequestTransaction::AsJSON() const
{
    return EscritorJSON()
        .texto("type", type)
        .inteiro("amount", centavos(amount))
        .texto("typeTransaction", textoDe(typeTransaction))
        .texto("creditType", textoDe(creditType))
        .inteiro("installment", installment)
        .logico("isTyped", isTyped)
        .logico("isPreAuth", isPreAuth)
        .texto("interestType", textoDe(interestType))
        .logico("printReceipt", printReceipt)
        .fim();
}

void TDPPayloadRequestTransaction::setAsJSON(const QString& json)
{
    // Clearing comes first, so no value of an earlier payload survives, even when the text is
    // rejected just below.
    Clear();
    QJsonObject o;
    if (!objetoJSON(json, o))
        throw EDPException(QStringLiteral("JSon inválido para %1").arg(QStringLiteral("Payload Request Transaction")));
    // A missing or empty type keeps the class's default, "transaction".
    if (!o.value(QLatin1String("type")).toString().isEmpty())
        type = o.value(QLatin1String("type")).toString();
    if (o.contains(QLatin1String("amount")))
        amount = deCentavos(o.value(QLatin1String("amount")));
    typeTransaction = typeTransactionDe(o.value(QLatin1String("typeTransaction")).toString());
    // Compared exactly, unlike typeTransaction: any text other than "INSTALLMENT" means no
    // instalments. interestType below works the same way, with MERCHANT as the fallback.
    creditType = o.value(QLatin1String("creditType")).toString() == QLatin1String("INSTALLMENT")
                     ? TDPcreditType::dpcINSTALLMENT
                     : TDPcreditType::dpcNO_INSTALLMENT;
    installment = o.value(QLatin1String("installment")).toInt();
    isTyped = o.value(QLatin1String("isTyped")).toBool();
    isPreAuth = o.value(QLatin1String("isPreAuth")).toBool();
    interestType = o.value(QLatin1String("interestType")).toString() == QLatin1String("ISSUER")
                       ? TDPinterestType::dpiISSUER
                       : TDPinterestType::dpiMERCHANT;
    printReceipt = o.value(QLatin1String("printReceipt")).toBool();
}

QString TDPPayloadResponseTransaction::AsJSON() const
{
    return EscritorJSON()
        .texto("type", type)
        .logico("result", result)
        .texto("message", message)
        .inteiro("amount", centavos(amount))
        .texto("nsu", nsu)
        .texto("nsuAcquirer", nsuAcquirer)
        .texto("panMasked", panMasked)
        .inteiro("date", date.isValid() ? date.toMSecsSinceEpoch() : 0)
        .texto("typeCard", typeCard)
        .texto("finalResult", finalResult)
        .inteiro("codeResult", codeResult)
        .texto("receiptContent", receiptContent)
        .fim();
}

void TDPPayloadResponseTransaction::setAsJSON(const QString& json)
{
    // With the payload cleared, an unreadable answer ends up with result false, so it cannot pass
    // for an approved sale.
    Clear();
    QJsonObject o;
    if (!objetoJSON(json, o))
        return;
    type = o.value(QLatin1String("type")).toString();
    result = o.value(QLatin1String("result")).toBool();
    message = o.value(QLatin1String("message")).toString();
    if (o.contains(QLatin1String("amount")))
        amount = deCentavos(o.value(QLatin1String("amount")));
    nsu = o.value(QLatin1String("nsu")).toString();
    nsuAcquirer = o.value(QLatin1String("nsuAcquirer")).toString();
    // Whatever the terminal sends, only the masked form is kept.
    panMasked = mascararPAN(o.value(QLatin1String("panMasked")).toString());
    // Read as a double because milliseconds since 1970 do not fit in an int; a double holds such
    // whole numbers exactly.
    const qint64 ms = static_cast<qint64>(o.value(QLatin1String("date")).toDouble());
    if (ms > 0)
        date = QDateTime::fromMSecsSinceEpoch(ms).toLocalTime();
    typeCard = o.value(QLatin1String("typeCard")).toString();
    finalResult = o.value(QLatin1String("finalResult")).toString();
    codeResult = o.value(QLatin1String("codeResult")).toInt();
    receiptContent = o.value(QLatin1String("receiptContent")).toString();
}

QString TDPPayLoadRequestReversal::AsJSON() const
{
    return EscritorJSON().texto("type", type).texto("nsu", nsu).fim();
}

void TDPPayLoadRequestReversal::setAsJSON(const QString& json)
{
    Clear();
    QJsonObject o;
    if (!objetoJSON(json, o))
        throw EDPException(QStringLiteral("JSon inválido para %1").arg(QStringLiteral("Payload Request Reversal")));
    // A missing or empty type keeps the default, "cancelTransaction". An empty nsu is accepted
    // here and refused later by requisitar.
    if (!o.value(QLatin1String("type")).toString().isEmpty())
        type = o.value(QLatin1String("type")).toString();
    nsu = o.value(QLatin1String("nsu")).toString();
}

QString TDPPayLoadResponseReversal::AsJSON() const
{
    return EscritorJSON()
        .texto("type", type)
        .logico("result", result)
        .texto("message", message)
        .texto("receiptContent", receiptContent)
        .fim();
}

void TDPPayLoadResponseReversal::setAsJSON(const QString& json)
{
    // As with a sale, text that is not a JSON object leaves result false.
    Clear();
    QJsonObject o;
    if (!objetoJSON(json, o))
        return;
    type = o.value(QLatin1String("type")).toString();
    result = o.value(QLatin1String("result")).toBool();
    message = o.value(QLatin1String("message")).toString();
    receiptContent = o.value(QLatin1String("receiptContent")).toString();
}

QByteArray TDPSerialMessage::message() const
{
    // The CRC covers the Base64 text, not the payload behind it, and leaves out SYN and ETB. The
    // payload "{}" becomes "e30=", which makes a frame of 8 bytes.
    const QByteArray corpo = m_payload.toLatin1().toBase64();
    const quint16 crc = crc16(corpo);
    QByteArray r;
    r.append(SYN);
    r.append(corpo);
    r.append(static_cast<char>(crc >> 8));
    r.append(static_cast<char>(crc & 0xFF));
    r.append(ETB);
    return r;
}

void TDPSerialMessage::setMessage(const QByteArray& bytes)
{
    // Cleared before the checks, so a rejected frame leaves an empty payload and not the previous
    // one.
    m_payload.clear();
    if (bytes.size() < 5)
        erroUnframe("invalid message ");
    if (bytes.front() != SYN)
        erroUnframe("the message does not start with SYN");
    if (bytes.back() != ETB)
        erroUnframe("the message does not end with ETB");
    // The four bytes left out are SYN, the two CRC bytes and ETB. The CRC is checked on the text
    // as received, before it is decoded.
    const QByteArray corpo = bytes.mid(1, bytes.size() - 4);
    const quint16 crc = crc16(corpo);
    const auto alto = static_cast<unsigned char>(bytes.at(bytes.size() - 3));
    const auto baixo = static_cast<unsigned char>(bytes.at(bytes.size() - 2));
    if (crc != ((alto << 8) | baixo))
        erroUnframe("message with wrong CRC");
    m_payload = QString::fromLatin1(QByteArray::fromBase64(corpo));
}

std::unique_ptr<TDPSerial> novaSerialDP()
{
    return std::make_unique<SerialPosix>();
}

// Bytes above 127 appear as their number, 0x80 as "[#128]", so a raw frame can be logged as
// readable text.
QString traduzirControles(const QByteArray& bytes)
{
    static const char* const nomes[] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",
                                        "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
                                        "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
    QString r;
    for (char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 32)
            r += QLatin1Char('[') + QLatin1String(nomes[u]) + QLatin1Char(']');
        else if (u == 127)
            r += QStringLiteral("[DEL]");
        else if (u > 127)
            r += QStringLiteral("[#%1]").arg(u);
        else
            r += QLatin1Char(c);
    }
    return r;
}

// Starts with the workstation's port; setSerial can replace it before use.
TDPAPI::TDPAPI() : m_serial(novaSerialDP()) {}

TDPAPI::~TDPAPI() = default;

void TDPAPI::setParity(char v)
{
    // A refused value throws before the assignment, so the parity in force is kept.
    if (!QByteArrayView("OEMSN").contains(v))
        throw EDPException(QStringLiteral("Valores válidos para Parity: O, E, M, S, N (padrão N)"));
    m_parity = v;
}

void TDPAPI::setStop(int v)
{
    // SerialPosix treats 1 and 2 alike, as two stop bits.
    if (v < 0 || v > 2)
        throw EDPException(QStringLiteral("Valores válidos para Stop: 0 = Stop 1; 1 = Stop 1,5; 2 = Stop 2 (padrão 0)"));
    m_stop = v;
}

void TDPAPI::setInitialized(bool v)
{
    if (v == m_initialized)
        return;
    WriteLog(QStringLiteral("TDPAPI.SetInicializada( ") + textoBool(v) + QStringLiteral(" )"));
    // Both calls set m_initialized themselves; when Initialize throws, the flag stays false.
    v ? Initialize() : Deinitialize();
}

// Does nothing without a handler. With traduz the text is taken back to Latin-1 bytes, which
// restores a frame that the caller turned into a string with fromLatin1.
void TDPAPI::WriteLog(const QString& linha, bool traduz)
{
    if (!OnWriteLog)
        return;
    bool tratado = false;
    OnWriteLog(traduz ? traduzirControles(linha.toLatin1()) : linha, tratado);
}

// Must run before ConfigureSerial, which needs the open port. Failures become an EDPException with
// the system's error number.
void TDPAPI::ConnectSerial()
{
    WriteLog(QStringLiteral("  ConnectSerial( %1 )").arg(m_port));
    if (m_port.isEmpty())
        throw EDPException(QStringLiteral("Porta Serial, não definida"));
    m_serial->Connect(m_port);
    WriteLog(QStringLiteral("    Serial.LastError: %1").arg(m_serial->LastError()));
    if (m_serial->LastError() != 0)
        throw EDPException(QStringLiteral("Erro %1 conectando na Porta %2").arg(m_serial->LastError()).arg(m_port));
}

void TDPAPI::ConfigureSerial()
{
    WriteLog(QStringLiteral("  ConfigureSerial: baud: %1, bits: %2, parity: %3, stop: %4, softflow: %5, hardflow: %6")
                 .arg(Baud)
                 .arg(Data)
                 .arg(QLatin1Char(m_parity))
                 .arg(m_stop)
                 .arg(textoBool(SoftFlow), textoBool(HardFlow)));
    m_serial->Config(Baud, Data, m_parity, m_stop, SoftFlow, HardFlow);
    WriteLog(QStringLiteral("    Serial.LastError: %1").arg(m_serial->LastError()));
    if (m_serial->LastError() != 0)
        throw EDPException(QStringLiteral("Erro %1 configurando a Porta %2").arg(m_serial->LastError()).arg(m_port));
}

void TDPAPI::DisconnectSerial()
{
    WriteLog(QStringLiteral("DisconnectSerial"));
    m_serial->CloseSocket();
}

void TDPAPI::Initialize()
{
    if (m_initialized)
        return;
    WriteLog(QStringLiteral("TDPAPI.Inicializar"));
    // Only a check that the port opens and takes the settings.
    try {
        ConnectSerial();
        ConfigureSerial();
    } catch (...) {
        DisconnectSerial();
        throw;
    }
    // The port is not held between operations: each request opens it for itself and closes it at
    // the end.
    DisconnectSerial();
    m_initialized = true;
    m_inTransaction = false;
}

void TDPAPI::Deinitialize()
{
    if (!m_initialized)
        return;
    WriteLog(QStringLiteral("TDPAPI.DesInicializar"));
    DisconnectSerial();
    m_initialized = false;
    // Clearing this also ends a wait in ReadSerialResponse when the call comes from the progress
    // callback.
    m_inTransaction = false;
}

// Returns true once the terminal has acknowledged the frame and false when the port failed to send
// it. A NAK, any other byte or silence raises EDPException.
bool TDPAPI::SendData(const QString& json)
{
    TDPSerialMessage m;
    m.setPayLoad(json);
    const QByteArray quadro = m.message();
    // With the default TimeWait of 1000 ms, both the send and the wait for the ACK get 2000 ms.
    m_serial->DeadlockTimeout = 2 * TimeWait;
    WriteLog(QStringLiteral("  Serial.SendString( ") + QString::fromLatin1(quadro) + QStringLiteral(" )"), true);
    m_serial->SendString(quadro);
    WriteLog(QStringLiteral("    Serial.LastError: %1").arg(m_serial->LastError()));
    if (m_serial->LastError() != 0)
        return false;
    WriteLog(QStringLiteral("  fSerial.RecvByte( %1 )").arg(2 * TimeWait));
    const int b = m_serial->RecvByte(2 * TimeWait);
    if (b == NAK) {
        WriteLog(QStringLiteral("    ret: NAK"));
        throw EDPException(QStringLiteral("DirectPin não reconheceu o comando (NAK)"));
    }
    if (b == ACK) {
        WriteLog(QStringLiteral("    ret: ACK"));
        return m_serial->LastError() == 0;
    }
    // A time-out arrives here as -1 and is treated like any unexpected byte.
    WriteLog(QStringLiteral("    ret: %1").arg(b));
    throw EDPException(QStringLiteral("DirectPin não enviou ACK"));
}

// Waits for the first data in steps of TimeWait, then collects the rest of the frame.
// m_inTransaction must already be true, otherwise the loop does not run and the call ends as
// cancelled.
QString TDPAPI::ReadSerialResponse(int timeOut)
{
    if (timeOut == 0)
        timeOut = TimeOut;
    WriteLog(QStringLiteral("  ReadSerialResponse( %1 )").arg(timeOut));
    // At least 1, because the divisions below would fail with a TimeWait of 0.
    const int passo = std::max(1, TimeWait);
    int passos = timeOut / passo;
    const int resto = timeOut % passo;
    // Rounds the number of steps to the nearest, halves to even: with steps of 1000 ms, 2500 gives
    // 2, 2600 gives 3 and 3500 gives 4.
    if (2 * resto > passo || (2 * resto == passo && (passos % 2) != 0))
        ++passos;
    passos = std::max(1, passos);

    bool cancelar = false;
    bool dados = false;
    for (int i = 1; m_inTransaction && !cancelar && !dados && i <= passos; ++i) {
        dados = m_serial->CanRead(TimeWait);
        WriteLog(QStringLiteral("    %1/%2").arg(i).arg(passos));
        // Called after each step, including the one that found data, so the operator can cancel
        // about once per TimeWait.
        if (TransactionInProgress)
            TransactionInProgress(TDPOperation::dpeRespSerial, cancelar);
    }
    // Cancelling wins even when data came in the same step; that data is left unread.
    if (!m_inTransaction || cancelar)
        throw EDPException(QStringLiteral("Cancelado pelo usuário"));

    QByteArray lido;
    if (dados) {
        WriteLog(QStringLiteral("  Serial.RecvPacket(%1)").arg(timeOut));
        // A frame may come in pieces: read on until it is whole or the time is up.
        QElapsedTimer relogio;
        // The clock starts only when data is there, so the rest of the frame has a full timeOut of
        // its own, apart from the time already spent waiting.
        relogio.start();
        lido = m_serial->RecvPacket(timeOut);
        while (!lido.isEmpty() && !quadroCompleto(lido) && relogio.elapsed() < timeOut && lido.size() < kMaximoQuadro) {
            // Time may run out between the loop's check and this subtraction; SerialPosix takes a
            // negative rest as 0.
            const QByteArray mais = m_serial->RecvPacket(int(timeOut - relogio.elapsed()));
            if (mais.isEmpty())
                break;
            lido += mais;
        }
        WriteLog(QStringLiteral("    ret: ") + QString::fromLatin1(lido), true);
    }
    if (lido.isEmpty())
        throw EDPException(QStringLiteral("Sem resposta do DirectPin"));
    TDPSerialMessage m;
    m.setMessage(lido);
    static const QRegularExpression pan(QStringLiteral("(\"panMasked\"\\s*:\\s*\")([^\"]*)\""));
    QString registro = m.PayLoad();
    // The replacement is made in registro, the copy for this log line. The payload is returned as
    // received, and the sale response's setAsJSON masks the number there.
    for (auto it = pan.globalMatch(m.PayLoad()); it.hasNext();) {
        const QRegularExpressionMatch c = it.next();
        registro.replace(c.captured(0), c.captured(1) + mascararPAN(c.captured(2)) + QLatin1Char('"'));
    }
    WriteLog(QStringLiteral("  Payload: ") + registro);
    return m.PayLoad();
}

// Shared course of a sale and a reversal. Req decides which field is mandatory, and campo only
// names it in the error message.
template <class Req, class Resp>
QString TDPAPI::requisitar(const char* nome, const QString& json, const char* campo)
{
    WriteLog(QStringLiteral("TDPAPI.%1( ").arg(QLatin1String(nome)) + json + QStringLiteral(" )"));
    // Set before anything else because ReadSerialResponse takes a false flag as a cancellation.
    m_inTransaction = true;
    QString resultado;
    try {
        ConnectSerial();
        ConfigureSerial();
        Req req;
        req.setAsJSON(json);
        if constexpr (std::is_same_v<Req, TDPPayloadRequestTransaction>) {
            if (req.amount <= Decimal(0))
                throw EDPException(QStringLiteral("Erro no Payload. Campo: %1 não informado").arg(QLatin1String(campo)));
            // A missing printReceipt parses as false, just like an explicit one, so the caller's
            // text is consulted to tell whether the API's own default applies.
            if (!json.contains(QLatin1String("printReceipt")))
                req.printReceipt = printReceipt;
        } else {
            if (req.nsu.isEmpty())
                throw EDPException(QStringLiteral("Erro no Payload. Campo: %1 não informado").arg(QLatin1String(campo)));
        }
        const QString pedido = req.AsJSON();
        // When the send fails, the request takes the place of the answer. It has no result member,
        // so the caller gets JSON with result false.
        const QString resposta = SendData(pedido) ? ReadSerialResponse(0) : pedido;
        Resp r;
        r.setAsJSON(resposta);
        // Writing the parsed answer out again gives the caller a fixed set of members in a fixed
        // order; members the class does not know are dropped.
        resultado = r.AsJSON();
    } catch (...) {
        // The port is closed and the flag cleared before the exception goes on, so the next
        // request can start afresh.
        DisconnectSerial();
        m_inTransaction = false;
        throw;
    }
    DisconnectSerial();
    m_inTransaction = false;
    return resultado;
}

QString TDPAPI::RequestTransaction(const QString& json)
{
    return requisitar<TDPPayloadRequestTransaction, TDPPayloadResponseTransaction>("RequestTransaction", json, "amount");
}

QString TDPAPI::RequestReversal(const QString& json)
{
    return requisitar<TDPPayLoadRequestReversal, TDPPayLoadResponseReversal>("RequestReversal", json, "nsu");
}

QStringList TDPAPI::SerialPortsList()
{
    WriteLog(QStringLiteral("TDPAPI.SerialPortsList"));
    QStringList r;
    const QDir dev(QStringLiteral("/dev"));
    // QDir::System is needed because device nodes are not regular files and would otherwise be
    // left out. Ports the user cannot read are not listed.
    for (const QString& n : dev.entryList({QStringLiteral("ttyS*"), QStringLiteral("ttyUSB*"), QStringLiteral("ttyACM*")},
                                          QDir::System | QDir::Files | QDir::Readable, QDir::Name))
        r << dev.filePath(n);
    return r;
}

} // namespace kiv::payments::tef::directpin
