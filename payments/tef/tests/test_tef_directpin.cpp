// The DirectPin client through the TEF component against a terminal played on a pseudo-terminal:
// the frames and their CRC, ACK and NAK, the wait for the answer with its time-out and the
// operator's cancel, what a payment sends, what the answer gives, and a charge left by a stopped
// program settled at the next start.
#include "payments/tef/TZUDaTEFAPI.h"
#include "payments/tef/directpin/TDPAPI.h"
#include "payments/tef/directpin/TZUDaTEFAPIDirectPin.h"
#include "payments/tef/tests/ImprimeQString.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <atomic>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

using namespace kiv::payments::tef;
using namespace kiv::payments::tef::directpin;
using kiv::platform::Decimal;

namespace {

// SYN opens a frame and ETB closes it. ACK and NAK travel as single bytes outside any frame.
constexpr char SYN = 0x16, ETB = 0x17, ACK = 0x06, NAK = 0x15;

// The CRC the terminal checks (CRC-16/XMODEM), written here on its own.
quint16 crcTerminal(const QByteArray& b)
{
    // Starts at zero and takes each byte into the high half. For each of its eight bits the value
    // moves left, and 0x1021 is mixed in when the bit moving out was set. The mask keeps the wider
    // variable to sixteen bits. Being separate from the client's crc16, it would expose an error
    // there instead of repeating it.
    quint32 crc = 0;
    for (unsigned char c : b) {
        crc ^= quint32(c) << 8;
        for (int i = 0; i < 8; ++i)
            crc = (crc & 0x8000) ? ((crc << 1) ^ 0x1021) & 0xFFFF : (crc << 1) & 0xFFFF;
    }
    return quint16(crc);
}

// Builds a frame as SYN, Base64 text, CRC with the high byte first, ETB. The CRC covers the Base64
// text, not the JSON or the control bytes. A non-zero estragarCrc is added to the right CRC to
// give a frame that is whole but fails the check. The seven bytes of {"a":1} become twelve Base64
// characters and a frame of sixteen bytes.
QByteArray quadro(const QByteArray& json, int estragarCrc = 0)
{
    const QByteArray corpo = json.toBase64();
    const quint16 crc = quint16(crcTerminal(corpo) + estragarCrc);
    return QByteArray(1, SYN) + corpo + char(crc >> 8) + char(crc & 0xFF) + QByteArray(1, ETB);
}

// What the terminal answers to one request: the bytes to write (ACK, NAK, a framed answer).
using Roteiro = std::function<QByteArray(const QJsonObject& pedido)>;

// A DirectPin terminal on the master side of a pseudo-terminal, answering in its own thread.
class TerminalDirectPin {
public:
    explicit TerminalDirectPin(Roteiro roteiro) : m_roteiro(std::move(roteiro))
    {
        m_mestre = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (m_mestre < 0 || ::grantpt(m_mestre) != 0 || ::unlockpt(m_mestre) != 0)
            throw std::runtime_error("no pseudo-terminal");
        // Copied at once, because ptsname returns a pointer to storage that a later call may
        // overwrite.
        m_porta = QString::fromLatin1(::ptsname(m_mestre));
        // Held open so that the program closing its side between requests loses nothing.
        m_escravo = ::open(::ptsname(m_mestre), O_RDWR | O_NOCTTY | O_CLOEXEC);
        // Raw mode keeps the line discipline from echoing, translating or interpreting bytes. With
        // the usual terminal settings SYN, ETB and NAK are editing keys (Ctrl-V, Ctrl-W and
        // Ctrl-U), and a CRC byte may happen to be a carriage return, so frames would arrive
        // damaged or not at all.
        termios t {};
        ::tcgetattr(m_escravo, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(m_escravo, TCSANOW, &t);
        // The reading thread waits without a time limit. A byte in this pipe is what wakes it up
        // when the terminal is to stop.
        if (::pipe(m_parar) != 0)
            throw std::runtime_error("no pipe");
        // Started last, since the thread uses the master descriptor and the pipe from its first
        // step.
        m_thread = std::thread([this] { atender(); });
    }
    ~TerminalDirectPin()
    {
        (void)!::write(m_parar[1], "x", 1);
        // The descriptors are closed only after the thread has ended. Closed earlier, their
        // numbers could be reused while the thread was still polling or reading them.
        m_thread.join();
        ::close(m_parar[0]);
        ::close(m_parar[1]);
        ::close(m_escravo);
        ::close(m_mestre);
    }
    [[nodiscard]] const QString& porta() const { return m_porta; }
    // The requests that came with a right frame, decoded.
    QList<QJsonObject> pedidos()
    {
        std::lock_guard<std::mutex> l(m_mutex);
        return m_pedidos;
    }
    int quadrosRuins()
    {
        std::lock_guard<std::mutex> l(m_mutex);
        return m_ruins;
    }

private:
    // Body of the terminal's thread. It gathers bytes until a frame is complete, checks it, notes
    // the request and writes back what the script returns. A frame that fails the check is counted
    // and answered with NAK without asking the script.
    void atender()
    {
        QByteArray buffer;
        for (;;) {
            // Waits for the program's bytes and for the stop byte together, with no time limit.
            pollfd p[2] = {{m_mestre, POLLIN, 0}, {m_parar[0], POLLIN, 0}};
            if (::poll(p, 2, -1) <= 0 || (p[1].revents & POLLIN))
                return;
            char b[1024];
            const ssize_t n = ::read(m_mestre, b, sizeof b);
            if (n <= 0)
                continue;
            // A read may bring only part of a frame, so the bytes are collected across reads.
            buffer.append(b, n);
            // SYN, Base64 text, two CRC bytes, ETB.
            if (buffer.front() != SYN) {
                // Bytes that do not begin with SYN are dropped without an answer and are not
                // counted as a bad frame.
                buffer.clear();
                continue;
            }
            // Measures the run of Base64 characters after SYN. With twelve characters of text and
            // a CRC that reads as "AB" the run is fourteen long, and cutting it down to a multiple
            // of four gives twelve again.
            qsizetype fim = 1;
            const auto base64 = [](char c) {
                return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/'
                       || c == '=';
            };
            while (fim < buffer.size() && base64(buffer.at(fim)))
                ++fim;
            // The Base64 text is a multiple of four long: CRC bytes that look like Base64 follow it.
            const qsizetype tamanho = (fim - 1) - (fim - 1) % 4;
            // SYN, the two CRC bytes and ETB add four to the length of the text. With fewer bytes
            // than that the loop goes back to reading.
            if (buffer.size() < tamanho + 4)
                continue;
            const QByteArray corpo = buffer.mid(1, tamanho);
            // The casts matter where char is signed: a low byte of 0x80 or more would be extended
            // with ones and spoil the high half.
            const quint16 crc = quint16((uchar(buffer.at(tamanho + 1)) << 8) | uchar(buffer.at(tamanho + 2)));
            const bool certo = crc == crcTerminal(corpo) && buffer.at(tamanho + 3) == ETB;
            // Removes just this frame; bytes that came after it stay in the buffer.
            buffer.remove(0, tamanho + 4);
            QByteArray resposta;
            if (!certo) {
                std::lock_guard<std::mutex> l(m_mutex);
                ++m_ruins;
                resposta = QByteArray(1, NAK);
            } else {
                const QJsonObject pedido = QJsonDocument::fromJson(QByteArray::fromBase64(corpo)).object();
                {
                    // Noted before the answer is written, so once the program has its answer the
                    // test is sure to find the request. The lock ends with this block and is not
                    // held while the script runs.
                    std::lock_guard<std::mutex> l(m_mutex);
                    m_pedidos << pedido;
                }
                resposta = m_roteiro(pedido);
            }
            // A script that returns nothing plays a terminal that stays silent.
            if (!resposta.isEmpty())
                (void)!::write(m_mestre, resposta.constData(), size_t(resposta.size()));
        }
    }

    Roteiro m_roteiro;
    int m_mestre = -1, m_escravo = -1;
    int m_parar[2] = {-1, -1};
    QString m_porta;
    std::thread m_thread;
    // Guards m_pedidos and m_ruins, which the terminal's thread writes and the test's thread
    // reads.
    std::mutex m_mutex;
    QList<QJsonObject> m_pedidos;
    int m_ruins = 0;
};

// The amount is in cents, so 1050 is 10.50. The card number comes whole in panMasked in spite of
// that name, which lets the tests look for it in the files. The @ in the receipt separates its
// lines.
const QByteArray kAprovada = R"({"type":"transaction","result":true,"message":"APROVADA","amount":1050,"nsu":"000777",)"
                             R"("nsuAcquirer":"AUT123","panMasked":"4761731234560010","date":1704890400000,)"
                             R"("typeCard":"credit","finalResult":"00","codeResult":0,)"
                             R"("receiptContent":"VIA LOJA@CARTAO 476173******0010"})";

// The script of a terminal that accepts what it is asked: a cancelTransaction gets a cancellation
// answer and any other type gets the approved sale. ACK and the answer leave in one write, so the
// client must part them itself.
QByteArray aprovar(const QJsonObject& pedido)
{
    if (pedido.value(QLatin1String("type")).toString() == QLatin1String("cancelTransaction"))
        return QByteArray(1, ACK)
               + quadro(R"({"type":"cancelTransaction","result":true,"message":"CANCELADA","receiptContent":"CANCELAMENTO"})");
    return QByteArray(1, ACK) + quadro(kAprovada);
}

// The program's TEF component with the DirectPin model on the fake terminal's port.
struct Caixa {
    // Prepares the component but does not initialise it. The tests call Inicializar themselves,
    // after changing time-outs, receipt defaults or events where a case needs that.
    Caixa(const QString& pasta, const QString& porta) : tef(pasta)
    {
        tef.setModelo(TZUDaTEFAPITipo::tefDirectPin);
        tef.setDiretorioTrabalho(pasta + QStringLiteral("/tef"));
        tef.ArqLOG = pasta + QStringLiteral("/log_tef.txt");
        tef.DadosTerminal.PortaPinPad = porta;
        // Keeps the outcome of each finished operation, so a test can check both how often the
        // event came and with what result.
        tef.QuandoFinalizarOperacao = [this](TZUDaTEFResp& r) { finalizadas << r.Sucesso; };
        tef.QuandoExibirMensagem = [](const QString&, TZUDaTEFAPITela, int) {};
        tef.QuandoPerguntarMenu = [](const QString&, const QStringList&, int&) {};
        tef.QuandoPerguntarCampo = [](const TZUDaTEFAPIDefinicaoCampo&, QString&, bool&, bool&) {};
        tef.QuandoEsperarOperacao = [this](TZUDaTEFAPIOperacaoAPI, bool& cancelar) {
            ++esperas;
            // Calling an empty std::function would throw, and only the test of the operator's
            // cancel sets this one.
            if (aoEsperar)
                aoEsperar(cancelar);
        };
        // Long enough for a busy machine to answer the ACK; a time-out still ends in one step.
        cliente().TimeOut = 5000;
        cliente().DPAPI().TimeWait = 400;
    }
    // The cast is right only because the constructor has chosen tefDirectPin. With another model
    // it would treat an unrelated client as this class.
    TZUDaTEFAPIDirectPin& cliente() { return static_cast<TZUDaTEFAPIDirectPin&>(tef.TEF()); }
    bool pagar(const char* valor = "10.50", const TZUDaTEFTiposCartao& cartoes = {TZUDaTEFTipoCartao::teftcCredito},
               const QString& adicionais = {},
               TZUDaTEFModalidadeFinanciamento fin = TZUDaTEFModalidadeFinanciamento::tefmfAVista, quint8 parcelas = 0,
               TZUDaTEFModalidadePagamento modalidade = TZUDaTEFModalidadePagamento::tefmpCartao)
    {
        return tef.EfetuarPagamento(QStringLiteral("VENDA-1"), Decimal::parse(QString::fromLatin1(valor)), modalidade,
                                    cartoes, fin, parcelas, {}, adicionais);
    }

    TZUDaTEFAPI tef;
    QList<bool> finalizadas;
    int esperas = 0;
    std::function<void(bool&)> aoEsperar;
};

// Runs f and returns the text of what it threw, or an empty string when it threw nothing. Tables
// of cases can thus hold an empty text for "no error" and compare both outcomes in the same way.
QString erroDe(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EDPException& e) {
        return e.mensagem();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

// Names the files under the folder, subfolders included, whose raw bytes contain the text. A file
// that cannot be opened is passed over. An empty list means that the text was found nowhere.
QStringList arquivosCom(const QString& pasta, const QByteArray& texto)
{
    QStringList r;
    QDirIterator it(pasta, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains(texto))
            r << f.fileName();
    }
    return r;
}

// Lists the stored replies by their file name pattern in the work folder, which is where a payment
// leaves its file for the next start.
QStringList respostasGravadas(const QString& pasta)
{
    return QDir(pasta + QStringLiteral("/tef")).entryList({QStringLiteral("ZUDa_*.tef")}, QDir::Files);
}

} // namespace

TEST(DirectPinQuadro, CrcAndFraming)
{
    // The standard check value of CRC-16/XMODEM.
    EXPECT_EQ(crc16("123456789"), 0x31C3);
    // A CRC below 0x100 still travels as two bytes (0x0039 for this Base64 text).
    TDPSerialMessage m;
    m.setPayLoad(QStringLiteral(R"({"type":"cancelTransaction","nsu":"179"})"));
    const QByteArray q = m.message();
    // The length is given because the frame holds a zero byte, where a plain C string would end: 1
    // + 56 + 2 + 1 = 60. The literal is split after \x16 because the following "e" is a
    // hexadecimal digit and would be read as part of the escape.
    EXPECT_EQ(q, QByteArray("\x16" "eyJ0eXBlIjoiY2FuY2VsVHJhbnNhY3Rpb24iLCJuc3UiOiIxNzkifQ==" "\x00\x39\x17", 60));

    struct Caso {
        const char* nome;
        QByteArray bytes;
        const char* erro;
    };
    // A good frame from which the damaged ones are made, each spoiled in one place. The case
    // without ETB keeps its full length, so the closing byte is what gets refused and not the
    // size.
    const QByteArray bom = quadro(R"({"a":1})");
    const Caso casos[] = {
        {"whole", bom, ""},
        {"too short", QByteArray("\x16" "AB\x17", 4), "invalid message "},
        {"no SYN", QByteArray(1, 'X') + bom.mid(1), "the message does not start with SYN"},
        {"no ETB", bom.left(bom.size() - 1) + 'X', "the message does not end with ETB"},
        {"wrong CRC", quadro(R"({"a":1})", 1), "message with wrong CRC"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TDPSerialMessage r;
        EXPECT_EQ(erroDe([&] { r.setMessage(c.bytes); }), QString::fromLatin1(c.erro));
        // The payload is looked at only for the whole frame; the others must have thrown.
        if (!*c.erro) {
            EXPECT_EQ(r.PayLoad(), QStringLiteral(R"({"a":1})"));
        }
    }
}

TEST(DirectPinQuadro, PayloadsAndSettings)
{
    // "[1]" is valid JSON but not an object, and a request refuses it just like text that is no
    // JSON at all.
    TDPPayloadRequestTransaction req;
    EXPECT_EQ(erroDe([&] { req.setAsJSON(QStringLiteral("[1]")); }),
              QStringLiteral("JSon inválido para Payload Request Transaction"));
    TDPPayLoadRequestReversal rev;
    EXPECT_EQ(erroDe([&] { rev.setAsJSON(QStringLiteral("nada")); }),
              QStringLiteral("JSon inválido para Payload Request Reversal"));
    // An empty type keeps the default; amounts come back from cents, halves going to the even cent.
    req.setAsJSON(QStringLiteral(R"({"type":"","amount":1234,"typeTransaction":" debit ","creditType":"INSTALLMENT"})"));
    EXPECT_EQ(req.type, QStringLiteral("transaction"));
    EXPECT_EQ(req.amount, Decimal::parse(u"12.34"));
    // The spaces around the word and its lower case do not matter: " debit " is read as DEBIT.
    EXPECT_EQ(req.typeTransaction, TDPtypeTransaction::dptDEBIT);
    EXPECT_EQ(req.creditType, TDPcreditType::dpcINSTALLMENT);
    req.amount = Decimal::parse(u"0.125");
    // 0.125 is 12.5 cents, halfway between 12 and 13, and goes to the even 12.
    EXPECT_TRUE(req.AsJSON().contains(QStringLiteral("\"amount\":12,")));
    TDPPayloadResponseTransaction resp;
    // An answer does not throw on unreadable text as the requests do. Its fields stay at their
    // defaults with result false, so a garbled answer cannot pass for an approval.
    resp.setAsJSON(QStringLiteral("não é JSON"));
    EXPECT_FALSE(resp.result);
    EXPECT_EQ(resp.AsJSON(), QStringLiteral(R"({"type":"","result":false,"message":"","amount":0,"nsu":"",)"
                                            R"("nsuAcquirer":"","panMasked":"","date":0,"typeCard":"",)"
                                            R"("finalResult":"","codeResult":0,"receiptContent":""})"));

    TDPAPI api;
    EXPECT_EQ(erroDe([&] { api.setParity('X'); }), QStringLiteral("Valores válidos para Parity: O, E, M, S, N (padrão N)"));
    // The refused value must not have replaced the setting in force; the same goes for Stop below.
    EXPECT_EQ(api.Parity(), 'N');
    EXPECT_EQ(erroDe([&] { api.setStop(3); }),
              QStringLiteral("Valores válidos para Stop: 0 = Stop 1; 1 = Stop 1,5; 2 = Stop 2 (padrão 0)"));
    EXPECT_EQ(api.Stop(), 0);
    EXPECT_EQ(erroDe([&] { api.Initialize(); }), QStringLiteral("Porta Serial, não definida"));
    // The spaces are taken off the port name, as the error text shows. Error 2 is the system's "no
    // such file or directory".
    api.setPort(QStringLiteral("  /dev/nao-existe-kiv  "));
    EXPECT_EQ(erroDe([&] { api.Initialize(); }), QStringLiteral("Erro 2 conectando na Porta /dev/nao-existe-kiv"));
    EXPECT_FALSE(api.Initialized());
}

TEST(DirectPinCliente, WhatAPaymentSends)
{
    struct Caso {
        const char* nome;
        const char* valor;
        TZUDaTEFTiposCartao cartoes;
        QString adicionais;
        TZUDaTEFModalidadeFinanciamento fin;
        quint8 parcelas;
        TZUDaTEFModalidadePagamento modalidade;
        bool imprimir; // the port settings' receipt default
        const char* enviado;
    };
    using C = TZUDaTEFTipoCartao;
    using F = TZUDaTEFModalidadeFinanciamento;
    using M = TZUDaTEFModalidadePagamento;
    // The amount of 500 in the extra data is already in cents and replaces the 1050 worked out
    // from 10.50. Zero instalments are sent as installment 1. For a wallet the payment mode
    // decides, so PIX is sent although the card type given is a voucher.
    const Caso casos[] = {
        {"credit and debit accepted sends credit", "10.50", {C::teftcCredito, C::teftcDebito}, {}, F::tefmfAVista, 0,
         M::tefmpCartao, false,
         R"({"type":"transaction","amount":1050,"typeTransaction":"CREDIT","creditType":"NO_INSTALLMENT",)"
         R"("installment":1,"isTyped":false,"isPreAuth":false,"interestType":"MERCHANT","printReceipt":false})"},
        {"the extra data's amount wins", "10.50", {C::teftcDebito}, QStringLiteral(R"({"amount": 500})"), F::tefmfAVista, 0,
         M::tefmpCartao, true,
         R"({"type":"transaction","amount":500,"typeTransaction":"DEBIT","creditType":"NO_INSTALLMENT",)"
         R"("installment":1,"isTyped":false,"isPreAuth":false,"interestType":"MERCHANT","printReceipt":true})"},
        {"instalments by the issuer", "300", {C::teftcCredito}, {}, F::tefmfParceladoEmissor, 3, M::tefmpCartao, false,
         R"({"type":"transaction","amount":30000,"typeTransaction":"CREDIT","creditType":"INSTALLMENT",)"
         R"("installment":3,"isTyped":false,"isPreAuth":false,"interestType":"ISSUER","printReceipt":false})"},
        {"wallet is PIX, typed and receipt from the extra data", "1", {C::teftcVoucher},
         QStringLiteral(R"({"isTyped":true,"printReceipt":true})"), F::tefmfNaoDefinido, 0, M::tefmpCarteiraVirtual, false,
         R"({"type":"transaction","amount":100,"typeTransaction":"PIX","creditType":"NO_INSTALLMENT",)"
         R"("installment":1,"isTyped":true,"isPreAuth":false,"interestType":"MERCHANT","printReceipt":true})"},
        {"extra data that is not JSON is ignored", "2", {C::teftcVoucher}, QStringLiteral("amount=9"),
         F::tefmfParceladoEstabelecimento, 2, M::tefmpCartao, false,
         R"({"type":"transaction","amount":200,"typeTransaction":"VOUCHER","creditType":"INSTALLMENT",)"
         R"("installment":2,"isTyped":false,"isPreAuth":false,"interestType":"MERCHANT","printReceipt":false})"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir pasta;
        TerminalDirectPin terminal(aprovar);
        Caixa caixa(pasta.path(), terminal.porta());
        // Set before the payment because this default fills printReceipt when the extra data does
        // not name it. In the wallet case the extra data's true wins over the default false.
        caixa.cliente().DPAPI().printReceipt = c.imprimir;
        caixa.tef.Inicializar();
        EXPECT_TRUE(caixa.pagar(c.valor, c.cartoes, c.adicionais, c.fin, c.parcelas, c.modalidade));
        // Stops the case here when the count is wrong, since front() on an empty list is not
        // allowed.
        ASSERT_EQ(terminal.pedidos().size(), 1);
        // Both sides go through QJsonDocument, which orders the keys, so the comparison looks at
        // names and values and not at the order in the text.
        EXPECT_EQ(QString::fromUtf8(QJsonDocument(terminal.pedidos().front()).toJson(QJsonDocument::Compact)),
                  QString::fromUtf8(QJsonDocument::fromJson(c.enviado).toJson(QJsonDocument::Compact)));
    }
}

TEST(DirectPinCliente, ApprovedAnswerBecomesTheStoredResponse)
{
    // Folder, terminal and component are declared in this order so that they end in reverse: the
    // component goes while its port and its folder still exist.
    QTemporaryDir pasta;
    TerminalDirectPin terminal(aprovar);
    Caixa caixa(pasta.path(), terminal.porta());
    caixa.tef.Inicializar();
    ASSERT_TRUE(caixa.pagar());
    EXPECT_EQ(caixa.finalizadas, QList<bool>{true});
    TZUDaTEFResp& r = caixa.tef.UltimaRespostaTEF();
    EXPECT_TRUE(r.Sucesso);
    // Nothing is left to confirm with the terminal after an approval, so the stored response
    // already counts as confirmed.
    EXPECT_FALSE(r.Confirmar);
    EXPECT_TRUE(r.CNFEnviado());
    EXPECT_EQ(r.Header(), QStringLiteral("CRT"));
    EXPECT_EQ(r.DocumentoVinculado, QStringLiteral("VENDA-1"));
    EXPECT_EQ(r.ValorTotal, Decimal::parse(u"10.50"));
    EXPECT_EQ(r.NSU, QStringLiteral("000777"));
    // Comes from nsuAcquirer, while the NSU above comes from nsu. Only the latter is sent back in
    // a cancellation.
    EXPECT_EQ(r.CodigoAutorizacaoTransacao, QStringLiteral("AUT123"));
    EXPECT_EQ(r.Finalizacao, QStringLiteral("CREDIT"));
    EXPECT_EQ(r.StatusTransacao, QStringLiteral("00"));
    EXPECT_EQ(r.TextoEspecialOperador, QStringLiteral("APROVADA"));
    // First six digits of 4761731234560010. They and the last four are what the response keeps of
    // the card number.
    EXPECT_EQ(r.BIN, QStringLiteral("476173"));
    EXPECT_EQ(r.NFCeSAT.UltimosQuatroDigitos, QStringLiteral("0010"));
    // 1704890400000 ms is 10 January 2024, 12:40 UTC.
    EXPECT_EQ(r.DataHoraTransacaoLocal.toUTC(), QDateTime::fromString(QStringLiteral("2024-01-10T12:40:00Z"), Qt::ISODate));
    // The receipt is split at the @, and as the answer brings a single receipt text both copies
    // get the same lines.
    const QStringList vias{QStringLiteral("VIA LOJA"), QStringLiteral("CARTAO 476173******0010")};
    EXPECT_EQ(r.ImagemComprovante1aVia, vias);
    EXPECT_EQ(r.ImagemComprovante2aVia, vias);
    ASSERT_EQ(caixa.tef.RespostasTEF().Count(), 1);
    EXPECT_EQ(respostasGravadas(pasta.path()).size(), 1);
    // The log shows the frame with its control characters named.
    QFile log(caixa.tef.ArqLOG);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray texto = log.readAll();
    // A JSON text that begins with a brace and a quote always starts with "ey" in Base64, so this
    // finds the start of the request's frame.
    EXPECT_TRUE(texto.contains("Serial.SendString( [SYN]ey")) << texto.constData();
    EXPECT_TRUE(texto.contains("    ret: ACK"));
    EXPECT_TRUE(texto.contains("\"panMasked\":\"476173******0010\"")) << texto.constData();
    // A terminal that sends the whole card number leaves it in no file.
    EXPECT_EQ(arquivosCom(pasta.path(), "4761731234560010"), QStringList());
    EXPECT_FALSE(arquivosCom(pasta.path() + QStringLiteral("/tef"), "476173******0010").isEmpty());
}

TEST(DirectPinCliente, DeclineNakTimeOutAndBrokenAnswers)
{
    struct Caso {
        const char* nome;
        Roteiro roteiro;
        const char* erro; // empty: the call returns false without raising
    };
    // Each script breaks the exchange at a different point: before the ACK, in place of it, after
    // it, or inside the answer. A refusal by the terminal is an ordinary result and returns false,
    // while a broken exchange raises an error.
    const Caso casos[] = {
        {"declined", [](const QJsonObject&) -> QByteArray {
             return QByteArray(1, ACK) + quadro(R"({"type":"transaction","result":false,"message":"NEGADA","amount":1050})");
         }, ""},
        {"NAK", [](const QJsonObject&) -> QByteArray { return QByteArray(1, NAK); }, "DirectPin não reconheceu o comando (NAK)"},
        {"no ACK", [](const QJsonObject&) -> QByteArray { return QByteArray(); }, "DirectPin não enviou ACK"},
        {"something else than ACK", [](const QJsonObject&) -> QByteArray { return QByteArray("?"); }, "DirectPin não enviou ACK"},
        {"no answer in time", [](const QJsonObject&) -> QByteArray { return QByteArray(1, ACK); }, "Sem resposta do DirectPin"},
        {"answer with a wrong CRC", [](const QJsonObject&) -> QByteArray { return QByteArray(1, ACK) + quadro(kAprovada, 7); },
         "message with wrong CRC"},
        {"answer without SYN", [](const QJsonObject&) -> QByteArray { return QByteArray(1, ACK) + quadro(kAprovada).mid(1); },
         "the message does not start with SYN"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir pasta;
        TerminalDirectPin terminal(c.roteiro);
        Caixa caixa(pasta.path(), terminal.porta());
        // Replaces the five seconds set by Caixa, so the cases without an ACK end quickly.
        caixa.cliente().TimeOut = 100;
        caixa.tef.Inicializar();
        // Starts as true, so the check for false below can pass only if the call really returned
        // false.
        bool resultado = true;
        EXPECT_EQ(erroDe([&] { resultado = caixa.pagar(); }), QString::fromUtf8(c.erro));
        if (!*c.erro) {
            EXPECT_FALSE(resultado);
        }
        // After a failure of any of these kinds no transaction is left open and no reply is
        // stored. A leftover would block the next payment or be taken at the next start for a
        // charge to settle.
        EXPECT_FALSE(caixa.tef.UltimaRespostaTEF().Sucesso);
        EXPECT_FALSE(caixa.tef.EmTransacao());
        EXPECT_FALSE(caixa.cliente().DPAPI().InTransaction());
        EXPECT_EQ(caixa.tef.RespostasTEF().Count(), 0);
        EXPECT_EQ(respostasGravadas(pasta.path()), QStringList());
    }

    // After a NAK the operator tries again and the terminal takes the repeated request.
    QTemporaryDir pasta;
    // Declared before the terminal so that it outlives the thread that counts in it.
    int pedidos = 0;
    TerminalDirectPin terminal([&pedidos](const QJsonObject& p) -> QByteArray { return ++pedidos == 1 ? QByteArray(1, NAK) : aprovar(p); });
    Caixa caixa(pasta.path(), terminal.porta());
    caixa.tef.Inicializar();
    EXPECT_EQ(erroDe([&] { caixa.pagar(); }), QStringLiteral("DirectPin não reconheceu o comando (NAK)"));
    EXPECT_TRUE(caixa.pagar());
    EXPECT_TRUE(caixa.tef.UltimaRespostaTEF().Sucesso);
    // The NAK came from the script, not from a damaged frame: both requests arrived with a right
    // CRC.
    EXPECT_EQ(terminal.quadrosRuins(), 0);
}

TEST(DirectPinCliente, OperatorCancelsTheWait)
{
    struct Caso {
        const char* nome;
        bool abortar; // through the component's abort, or by answering the waiting event
    };
    for (const Caso& c : {Caso{"abort", true}, Caso{"cancel from the waiting event", false}}) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir pasta;
        // Sends the ACK and then nothing, which brings the client to the wait for the answer,
        // where the operator can cancel.
        TerminalDirectPin terminal([](const QJsonObject&) -> QByteArray { return QByteArray(1, ACK); });
        Caixa caixa(pasta.path(), terminal.porta());
        // Runs inside the waiting event, on the thread that is busy with the payment. One case
        // calls the component's abort from there and the other sets the event's own flag; both
        // must end with the same error.
        caixa.aoEsperar = [&](bool& cancelar) {
            if (c.abortar)
                caixa.tef.AbortarTransacaoEmAndamento();
            else
                cancelar = true;
        };
        caixa.tef.Inicializar();
        EXPECT_EQ(erroDe([&] { caixa.pagar(); }), QStringLiteral("Cancelado pelo usuário"));
        // The first request to cancel is enough: the client does not go round and wait a second
        // time.
        EXPECT_EQ(caixa.esperas, 1);
        EXPECT_FALSE(caixa.tef.UltimaRespostaTEF().Sucesso);
    }
}

TEST(DirectPinCliente, CancellationSendsOnlyTheNsu)
{
    struct Caso {
        const char* nome;
        const char* resposta;
        bool cancelada;
    };
    const Caso casos[] = {
        {"accepted", R"({"type":"cancelTransaction","result":true,"message":"OK","receiptContent":"ESTORNO@VIA 2"})", true},
        {"refused", R"({"type":"cancelTransaction","result":false,"message":"NSU INEXISTENTE"})", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir pasta;
        TerminalDirectPin terminal([&c](const QJsonObject&) -> QByteArray { return QByteArray(1, ACK) + quadro(c.resposta); });
        Caixa caixa(pasta.path(), terminal.porta());
        caixa.tef.Inicializar();
        // The authorisation, date, amount, card type and network are handed over as well, but the
        // request checked below holds the NSU and the type alone.
        EXPECT_EQ(caixa.tef.CancelarTransacao(QStringLiteral("000777"), QStringLiteral("AUT"), QDateTime::currentDateTime(),
                                              Decimal(10), QStringLiteral("CREDIT"), QStringLiteral("REDE")),
                  c.cancelada);
        ASSERT_EQ(terminal.pedidos().size(), 1);
        EXPECT_EQ(QJsonDocument(terminal.pedidos().front()).toJson(QJsonDocument::Compact),
                  QByteArray(R"({"nsu":"000777","type":"cancelTransaction"})"));
        EXPECT_EQ(caixa.tef.UltimaRespostaTEF().Sucesso, c.cancelada);
        // The response is marked as a cancellation, CNC, whether the terminal accepted it or
        // refused it.
        EXPECT_EQ(caixa.tef.UltimaRespostaTEF().Header(), QStringLiteral("CNC"));
    }
    QTemporaryDir pasta;
    TerminalDirectPin terminal(aprovar);
    Caixa caixa(pasta.path(), terminal.porta());
    caixa.tef.Inicializar();
    // Without an NSU the request is stopped while its payload is built, before a frame goes out.
    EXPECT_EQ(erroDe([&] { caixa.tef.CancelarTransacao({}, {}, {}, Decimal(0)); }),
              QStringLiteral("Erro no Payload. Campo: nsu não informado"));
    // Nothing of zero reaches the terminal: the component refuses it first.
    EXPECT_EQ(erroDe([&] { caixa.pagar("0"); }), QStringLiteral("Valor do Pagamento inválido"));
    // Covers both refusals above: neither the cancellation without NSU nor the payment of zero was
    // sent.
    EXPECT_TRUE(terminal.pedidos().isEmpty());
}

TEST(DirectPinCliente, StoppedAfterTheApprovalIsSettledAtTheNextStart)
{
    struct Caso {
        const char* nome;
        bool verificaVenda;   // the program tells whether the sale was recorded
        bool vendaGravada;
        TZUDaTEFTratamentoTransacaoInicializacao inicializacao;
        bool estorno;         // a reversal reaches the terminal at the start
        bool arquivoFica;
    };
    using I = TZUDaTEFTratamentoTransacaoInicializacao;
    // Whether the charge is reversed depends on the start mode and on what the program says about
    // the sale. With the event answering false the pending charge is reversed, and with true it is
    // kept and its file removed. Without the event nothing is asked and the file stays. The
    // cancelling mode reverses without asking.
    const Caso casos[] = {
        {"sale not recorded: reversed", true, false, I::tefopiProcessarPendentes, true, false},
        {"sale recorded: kept as it is", true, true, I::tefopiProcessarPendentes, false, false},
        {"nothing to confirm at the terminal", false, false, I::tefopiProcessarPendentes, false, true},
        {"cancel everything at the start", false, false, I::tefopiCancelarOuEstornar, true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir pasta;
        TerminalDirectPin terminal(aprovar);
        {
            // The inner block ends this component right after the approval, with its file still on
            // disk. The terminal lives outside the block, so its list holds the requests of both
            // starts.
            Caixa caixa(pasta.path(), terminal.porta());
            caixa.tef.Inicializar();
            ASSERT_TRUE(caixa.pagar());
        } // the program stops before the sale is written
        ASSERT_EQ(respostasGravadas(pasta.path()).size(), 1);
        // A second component on the same folder and port, which knows of the charge only through
        // the stored file.
        Caixa caixa(pasta.path(), terminal.porta());
        caixa.tef.setTratamentoTransacaoInicializacao(c.inicializacao);
        if (c.verificaVenda)
            caixa.tef.QuandoVerificarVendaGravada = [&c](const QString& doc) {
                // The document is the one given to the payment, so the event must be asked about
                // VENDA-1 for the sale to count as recorded.
                return c.vendaGravada && doc == QLatin1String("VENDA-1");
            };
        caixa.tef.Inicializar();
        const QList<QJsonObject> pedidos = terminal.pedidos();
        // The first request is the payment itself; a second one appears only when the start
        // reverses it.
        ASSERT_EQ(pedidos.size(), c.estorno ? 2 : 1);
        if (c.estorno) {
            EXPECT_EQ(pedidos.back().value(QLatin1String("type")).toString(), QStringLiteral("cancelTransaction"));
            // The NSU had to be read back from the stored file, since the component that made the
            // payment no longer exists.
            EXPECT_EQ(pedidos.back().value(QLatin1String("nsu")).toString(), QStringLiteral("000777"));
        }
        // What the start may leave is the cancellation's receipt, never the charge.
        EXPECT_EQ(arquivosCom(pasta.path() + QStringLiteral("/tef"), "899-100 = CRT").isEmpty(), !c.arquivoFica);
        // Nothing of the card but its masked form in the log or the work folder.
        EXPECT_EQ(arquivosCom(pasta.path(), "4761731234560010"), QStringList());
    }
}
