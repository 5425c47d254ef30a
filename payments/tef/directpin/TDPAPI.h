// The DirectPin terminal's serial protocol: the JSON payloads of a sale and of a reversal, the
// frame around them (SYN, Base64 text, CRC-16, ETB), the ACK/NAK of a request and the wait for
// the answer, which the operator can cancel.
#pragma once

#include "platform/decimal/Decimal.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <stdexcept>

namespace kiv::payments::tef::directpin {

using platform::Decimal;

class EDPException : public std::runtime_error {
public:
    explicit EDPException(const QString& mensagem)
        : std::runtime_error(mensagem.toStdString()), m_mensagem(mensagem) {}
    [[nodiscard]] const QString& mensagem() const { return m_mensagem; }

private:
    QString m_mensagem;
};

enum class TDPOperation { dpeRespSerial };
enum class TDPtypeTransaction { dptNONE, dptDEBIT, dptCREDIT, dptVOUCHER, dptPIX };
enum class TDPcreditType { dpcNO_INSTALLMENT, dpcINSTALLMENT };
enum class TDPinterestType { dpiMERCHANT, dpiISSUER };

[[nodiscard]] QString textoDe(TDPtypeTransaction v);
[[nodiscard]] QString textoDe(TDPcreditType v);
[[nodiscard]] QString textoDe(TDPinterestType v);
[[nodiscard]] TDPtypeTransaction typeTransactionDe(const QString& texto);

// CRC-16/XMODEM: polynomial 0x1021, initial 0, no reflection, no final XOR.
[[nodiscard]] quint16 crc16(const QByteArray& dados);

class TDPPayloadRequestTransaction {
public:
    void Clear() { *this = {}; }
    [[nodiscard]] QString AsJSON() const;
    // Raises EDPException for a text that is not a JSON object.
    void setAsJSON(const QString& json);

    QString type = QStringLiteral("transaction");
    Decimal amount;
    TDPtypeTransaction typeTransaction = TDPtypeTransaction::dptNONE;
    TDPcreditType creditType = TDPcreditType::dpcNO_INSTALLMENT;
    int installment = 0;
    bool isTyped = false, isPreAuth = false;
    TDPinterestType interestType = TDPinterestType::dpiMERCHANT;
    bool printReceipt = false;
};

class TDPPayloadResponseTransaction {
public:
    void Clear() { *this = {}; }
    [[nodiscard]] QString AsJSON() const;
    // A text that is not a JSON object leaves the payload cleared.
    void setAsJSON(const QString& json);

    QString type;
    bool result = false;
    QString message;
    Decimal amount;
    QString nsu, nsuAcquirer, panMasked;
    QDateTime date;
    QString typeCard, finalResult;
    int codeResult = 0;
    QString receiptContent;
};

class TDPPayLoadRequestReversal {
public:
    void Clear() { *this = {}; }
    [[nodiscard]] QString AsJSON() const;
    // Raises EDPException for a text that is not a JSON object.
    void setAsJSON(const QString& json);

    QString type = QStringLiteral("cancelTransaction");
    QString nsu;
};

class TDPPayLoadResponseReversal {
public:
    void Clear() { *this = {}; }
    [[nodiscard]] QString AsJSON() const;
    void setAsJSON(const QString& json);

    QString type;
    bool result = false;
    QString message;
    QString receiptContent;
};

// One framed message: SYN, the payload in Base64, its CRC-16 (high byte first), ETB.
class TDPSerialMessage {
public:
    [[nodiscard]] const QString& PayLoad() const { return m_payload; }
    void setPayLoad(const QString& payload) { m_payload = payload; }
    [[nodiscard]] QByteArray message() const;
    // Raises a plain error ("invalid message ", "the message does not start with SYN", ...) for
    // a frame that is not whole.
    void setMessage(const QByteArray& bytes);

private:
    QString m_payload;
};

// The serial port as the protocol uses it: synchronous, every call leaves a last-error code.
class TDPSerial {
public:
    virtual ~TDPSerial() = default;
    virtual void Connect(const QString& porta) = 0;
    virtual void Config(int baud, int bits, char parity, int stop, bool softflow, bool hardflow) = 0;
    virtual void CloseSocket() = 0;
    virtual void SendString(const QByteArray& dados) = 0;
    // -1 on a time-out.
    virtual int RecvByte(int timeoutMs) = 0;
    virtual bool CanRead(int timeoutMs) = 0;
    virtual QByteArray RecvPacket(int timeoutMs) = 0;
    [[nodiscard]] virtual int LastError() const = 0;
    int DeadlockTimeout = 1000;
};

// The workstation's serial device ("/dev/ttyUSB0", or a pseudo-terminal in the tests).
[[nodiscard]] std::unique_ptr<TDPSerial> novaSerialDP();

// Control characters shown as their names ("[SYN]", "[ETB]", "[ACK]").
[[nodiscard]] QString traduzirControles(const QByteArray& bytes);

class TDPAPI {
public:
    TDPAPI();
    ~TDPAPI();
    TDPAPI(const TDPAPI&) = delete;
    TDPAPI& operator=(const TDPAPI&) = delete;

    [[nodiscard]] const QString& Port() const { return m_port; }
    void setPort(const QString& v) { m_port = v.trimmed(); }
    int Baud = 9600;
    int Data = 8;
    [[nodiscard]] char Parity() const { return m_parity; }
    void setParity(char v);
    [[nodiscard]] int Stop() const { return m_stop; }
    void setStop(int v);
    bool SoftFlow = false, HardFlow = false;
    bool printReceipt = false;
    int TimeOut = 90000;
    int TimeWait = 1000;
    std::function<void(const QString& linha, bool& tratado)> OnWriteLog;
    std::function<void(TDPOperation operacao, bool& cancelar)> TransactionInProgress;

    [[nodiscard]] bool Initialized() const { return m_initialized; }
    void setInitialized(bool v);
    [[nodiscard]] bool InTransaction() const { return m_inTransaction; }

    void Initialize();
    void Deinitialize();
    QString RequestTransaction(const QString& json);
    QString RequestReversal(const QString& json);
    void AbortTransaction() { m_inTransaction = false; }
    bool SendData(const QString& json);
    QString ReadSerialResponse(int timeOut = 0);
    QStringList SerialPortsList();
    void WriteLog(const QString& linha, bool traduz = false);

    // In place of the workstation's port.
    void setSerial(std::unique_ptr<TDPSerial> serial) { m_serial = std::move(serial); }

private:
    void ConnectSerial();
    void ConfigureSerial();
    void DisconnectSerial();
    template <class Req, class Resp>
    QString requisitar(const char* nome, const QString& json, const char* campo);

    QString m_port;
    char m_parity = 'N';
    int m_stop = 0;
    bool m_initialized = false;
    bool m_inTransaction = false;
    std::unique_ptr<TDPSerial> m_serial;
};

} // namespace kiv::payments::tef::directpin
