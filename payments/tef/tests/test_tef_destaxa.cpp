// The Destaxa client through the TEF component against a service played on 127.0.0.1: the
// exchange of a payment on the wire, the collection steps answered through the operator events,
// declines, cancels, time-outs, a dropped connection, sequence numbers, confirmation later, and a
// charge left by a stopped program resolved through the service's pending list.
#include "payments/tef/EZUDaTEFErro.h"
#include "payments/tef/TZUDaTEFAPI.h"
#include "payments/tef/destaxa/TZUDaTEFAPIClassDestaxa.h"
#include "payments/tef/tests/ImprimeQString.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <atomic>
#include <future>
#include <mutex>
#include <semaphore>
#include <thread>

using namespace kiv::payments::tef;
using namespace kiv::payments::tef::destaxa;
using kiv::platform::Decimal;

namespace {

// Written after each ordinary reply in atender() so the program can tell where a message ends. The
// program's own requests end in a plain CR LF, which is why the service looks only for that when
// it reads.
const QByteArray kTerminador("\r\n\t\t\r\n\t\t\t\r\n\t\t\r\n\t");
// Goes out in full in the final reply of a sale and nowhere else, so tests can search the log and
// the stored responses for it: a single hit means a card number was written to disk.
const char* const kPAN = "5432101234561234";

// One message the service received, read on its own terms.
struct Pedido {
    // Kept because lerPedido strips the outer quotes of each value, so a line that holds two
    // quoted values can only be checked exactly against the raw text.
    QByteArray bruto;
    QList<std::pair<QString, QString>> campos; // in the order sent
    // Returns the first field with that key, and an empty string when there is none. An absent key
    // and an empty value therefore look alike here; use tem() or chaves() where the difference
    // matters.
    [[nodiscard]] QString v(const char* chave) const
    {
        for (const auto& [k, valor] : campos)
            if (k == QLatin1String(chave))
                return valor;
        return {};
    }
    [[nodiscard]] bool tem(const char* chave) const
    {
        for (const auto& c : campos)
            if (c.first == QLatin1String(chave))
                return true;
        return false;
    }
    // Keeps the order of the wire and any repeated key, so comparing it with a list checks which
    // fields were sent, which were left out and their order, all at once.
    [[nodiscard]] QStringList chaves() const
    {
        QStringList r;
        for (const auto& c : campos)
            r << c.first;
        return r;
    }
    [[nodiscard]] bool coleta() const { return tem("automacao_coleta_sequencial"); }
    // "executar Cartao Vender", "coleta 2", "finalizar"...
    [[nodiscard]] QString resumo() const
    {
        // Step answers are told apart first, by their own key. The second number is the step's
        // return code: "coleta 1 0" is step 1 answered and "coleta 1 9" is step 1 cancelled.
        if (coleta())
            return QStringLiteral("coleta ") + v("automacao_coleta_sequencial") + QLatin1Char(' ')
                   + v("automacao_coleta_retorno");
        QString r = v("servico");
        if (!v("transacao").isEmpty())
            r += QLatin1Char(' ') + v("transacao");
        // Return code 1 is the ordinary request and is left out to keep the summaries short, so
        // only a confirmation (0) or an undo (9) shows. The tem() check matters for messages
        // without the field, which would otherwise gain a dangling " retorno ".
        if (tem("retorno") && v("retorno") != QLatin1String("1"))
            r += QStringLiteral(" retorno ") + v("retorno");
        return r;
    }
};

Pedido lerPedido(const QByteArray& texto)
{
    Pedido p;
    p.bruto = texto;
    // Splitting on LF leaves a CR at the end of each piece, which trimmed() removes. Pieces
    // without "=", such as the empty one after the last line break, are skipped.
    for (const QByteArray& l : texto.split('\n')) {
        const QByteArray linha = l.trimmed();
        // Only the first "=" separates key from value, so a value may contain more of them.
        const qsizetype igual = linha.indexOf('=');
        if (igual < 0)
            continue;
        QByteArray valor = linha.mid(igual + 1);
        // Only one outer pair of quotes is removed, so a line with the value "a";"b" is stored as
        // a";"b. The size check leaves a lone quote as it is, since that character both starts and
        // ends the value.
        if (valor.startsWith('"') && valor.endsWith('"') && valor.size() >= 2)
            valor = valor.mid(1, valor.size() - 2);
        p.campos.append({QString::fromLatin1(linha.left(igual)), QString::fromLatin1(valor)});
    }
    return p;
}

// Builds one message body, each field as key="value" with CR LF. Values are not escaped. Latin-1
// is used here and in lerPedido, so accented text survives in both directions. The terminator is
// not added here but by atender(), which lets a scenario join more lines to the result.
QByteArray msg(std::initializer_list<std::pair<const char*, QString>> campos)
{
    QByteArray r;
    for (const auto& [k, v] : campos)
        r += QByteArray(k) + "=\"" + v.toLatin1() + "\"\r\n";
    return r;
}

// What the service writes back: messages, or these markers.
const QByteArray kEsperar("@ESPERAR"); // hold the rest until the test lets it go
const QByteArray kFechar("@FECHAR");   // drop the connection
const QByteArray kSemFim("@SEMFIM");   // prefix: sent as it is, without the terminator

using Roteiro = std::function<QList<QByteArray>(const Pedido&)>;

// A Destaxa service on 127.0.0.1 answering in its own thread, one connection at a time.
class ServicoDestaxa {
public:
    // Blocks until the thread is listening and has handed over its port, so a client built on the
    // next line can connect at once. The thread is started in the body and not in the initialiser
    // list because atender() uses members declared after m_thread, which must exist by then.
    explicit ServicoDestaxa(Roteiro roteiro) : m_roteiro(std::move(roteiro))
    {
        std::promise<quint16> porta;
        auto pronta = porta.get_future();
        m_thread = std::thread([this, &porta] { atender(porta); });
        m_porta = pronta.get();
    }
    ~ServicoDestaxa()
    {
        // The flag is set before the semaphore is released: a service held at kEsperar then wakes,
        // sees m_parar and returns. In the opposite order it could wake, miss the flag and go on
        // writing. The join makes sure nothing is listening on the port once the destructor
        // returns.
        m_parar = true;
        m_liberar.release();
        m_thread.join();
    }
    [[nodiscard]] quint16 porta() const { return m_porta; }
    // Hands out a copy taken under the lock, because the service thread may be appending at the
    // same time. resumo() goes through here and takes no lock of its own, as the mutex is not
    // recursive.
    QList<Pedido> pedidos()
    {
        std::lock_guard<std::mutex> l(m_mutex);
        return m_pedidos;
    }
    QStringList resumo()
    {
        QStringList r;
        for (const Pedido& p : pedidos())
            r << p.resumo();
        return r;
    }
    int conexoes() const { return m_conexoes; }
    // Lets one kEsperar go. The semaphore is binary, so a second call before the first permit is
    // taken breaks its precondition; a test must release once for each wait.
    void liberar() { m_liberar.release(); }
    // Forgets the requests recorded so far, so a test can check the next exchange from index 0.
    // The scenario's own state, such as its NSU counter and pending list, is not touched.
    void limpar()
    {
        std::lock_guard<std::mutex> l(m_mutex);
        m_pedidos.clear();
    }

private:
    // The service loop: accept a connection, gather bytes until a message is complete, record it,
    // then play what m_roteiro answers. The server and socket are created here because Qt sockets
    // belong to the thread that uses them. m_roteiro also runs on this thread and without the
    // lock, so a test should change its scenario only while no request is under way.
    void atender(std::promise<quint16>& porta)
    {
        QTcpServer servidor;
        servidor.listen(QHostAddress::LocalHost, 0);
        porta.set_value(servidor.serverPort());
        std::unique_ptr<QTcpSocket> cliente;
        QByteArray buffer;
        // The waits in this loop last about 20 ms when idle, so m_parar is noticed quickly. With a
        // client connected the wait for a new connection is zero, which keeps the polling from
        // delaying its messages.
        while (!m_parar) {
            // A program that connects again has left the earlier connection.
            if (servidor.hasPendingConnections() || servidor.waitForNewConnection(cliente ? 0 : 20)) {
                cliente.reset(servidor.nextPendingConnection());
                // The socket comes as a child of the server. Taking it out of that tree leaves the
                // unique_ptr as its one owner.
                cliente->setParent(nullptr);
                // Half a message left by the earlier connection must not be joined to the first
                // message of the new one.
                buffer.clear();
                ++m_conexoes;
                continue;
            }
            if (!cliente)
                continue;
            // A closed connection is dropped only once its bytes are used up. A program that
            // writes its last message and disconnects at once still has that message read and
            // recorded.
            if (cliente->state() != QAbstractSocket::ConnectedState && cliente->bytesAvailable() == 0) {
                cliente.reset();
                continue;
            }
            cliente->waitForReadyRead(20);
            buffer += cliente->readAll();
            // The program writes each message whole, its last line ending in CR LF.
            if (buffer.isEmpty() || !buffer.endsWith("\r\n"))
                continue;
            const Pedido pedido = lerPedido(buffer);
            buffer.clear();
            {
                // Recorded before it is answered, so by the time the program has its reply the
                // request is already visible to pedidos() in the test.
                std::lock_guard<std::mutex> l(m_mutex);
                m_pedidos << pedido;
            }
            for (const QByteArray& r : m_roteiro(pedido)) {
                if (r == kEsperar) {
                    // Blocks the whole service thread, so neither reads nor new connections are
                    // served until liberar() or the destructor releases it. The replies that
                    // follow in the list are sent afterwards.
                    m_liberar.acquire();
                    if (m_parar)
                        return;
                    continue;
                }
                // Whatever follows this marker in the list is discarded, since there is no
                // connection left to write it to. The outer loop then accepts the program's next
                // connection.
                if (r == kFechar) {
                    cliente->disconnectFromHost();
                    cliente.reset();
                    break;
                }
                if (r.startsWith(kSemFim)) {
                    cliente->write(r.mid(kSemFim.size()));
                    // A large payload does not leave in one write, so this repeats until the
                    // socket's queue is empty. It also ends when a wait fails, as when the program
                    // gives up on the reply and closes its side before all of it has been sent.
                    while (cliente->bytesToWrite() > 0 && cliente->waitForBytesWritten(2000)) {
                    }
                    continue;
                }
                cliente->write(r + kTerminador);
                cliente->waitForBytesWritten(2000);
            }
        }
    }

    Roteiro m_roteiro;
    std::thread m_thread;
    quint16 m_porta = 0;
    // Set by the test's thread and read by the service's, hence atomic.
    std::atomic<bool> m_parar {false};
    std::atomic<int> m_conexoes {0};
    // Starts with no permit, so the first kEsperar really waits.
    std::binary_semaphore m_liberar {0};
    std::mutex m_mutex;
    QList<Pedido> m_pedidos;
};

// The service as a shop has it: opening and closing, card sales with their collection steps,
// confirmation, cancellation and the list of transactions still pending.
struct Servico {
    // Each entry is a complete message built by passoOpcao, passoValor or msg. The first is sent
    // in reply to the sale and the next ones in reply to the answers; with the list empty the
    // final reply comes at once.
    QList<QByteArray> passos;         // the collection steps of a sale, in order
    // Appended to the fixed fields by vendaFinal(). The decline scenario uses it to carry the text
    // shown to the operator.
    QByteArray finalVenda;            // extra lines of the sale's final reply
    QString retornoVenda = QStringLiteral("0");
    QString respostaVenda = QStringLiteral("0");
    // vendaFinal() adds each approved sale. Only an answer given through the pending list takes
    // one out; a direct confirmation or undo is noted in acoes but leaves this list as it is.
    QStringList pendentes;            // NSUs waiting at the service
    // The number before the colon depends on the route. A sale confirmed directly is noted under
    // its sequence number, as "2:Confirmar"; one settled through the pending list is noted under
    // its NSU, as "101:Confirmar".
    QStringList acoes;                // "NSU:Confirmar" ... as the pending list was answered
    // Incremented before use, so the first sale of a fresh service gets NSU 101. Declined sales
    // and cancellations use up a number too.
    int nsu = 100;
    // Serves both walks. During a sale it is the zero-based index of the current entry in passos;
    // in the pending list it is the one-based number of the step last shown. Each walk sets it
    // back to 0 when it starts.
    int passo = 0;
    bool estadoConectado = true;
    // An empty list means "no answer of my own" and the normal service replies. A scenario that
    // wants silence must therefore return something that is not empty and have it filtered out
    // before the socket.
    std::function<QList<QByteArray>(const Pedido&)> antes; // a scenario's own answer, when it gives one
    // Consulted only for a sale without collection steps; after steps, coleta() sends vendaFinal()
    // as it is. The sale has been queued in pendentes by the time this runs, so a spoiled reply
    // still leaves a charge waiting at the service.
    std::function<QList<QByteArray>(const QByteArray&)> final; // what goes out instead of the sale's final reply

    // Picks the reply for one request, and the order of the tests matters: the scenario's own
    // answer first, then step answers, then the named services, then confirmations, and only then
    // the transactions. Any transaction not recognised on the way down is treated as a sale, which
    // is how "Digital Pagar" is served.
    QList<QByteArray> operator()(const Pedido& p)
    {
        if (antes) {
            QList<QByteArray> r = antes(p);
            if (!r.isEmpty())
                return r;
        }
        const QString seq = p.v("sequencial");
        if (p.coleta())
            return coleta(p);
        const QString servico = p.v("servico");
        if (servico == QLatin1String("iniciar"))
            return {msg({{"sequencial", seq}, {"servico", QStringLiteral("iniciar")}, {"retorno", QStringLiteral("1")},
                         {"estado", estadoConectado ? QStringLiteral("3") : QStringLiteral("2")}})};
        if (servico == QLatin1String("finalizar"))
            return {msg({{"sequencial", seq}, {"servico", QStringLiteral("finalizar")}, {"retorno", QStringLiteral("1")}})};
        if (servico == QLatin1String("consultar"))
            return {msg({{"sequencial", seq}, {"servico", QStringLiteral("consultar")}, {"retorno", QStringLiteral("1")},
                         {"transacao", QStringLiteral("Cartao Vender;Administracao Cancelar")}})};
        const QString transacao = p.v("transacao");
        const QString retorno = p.v("retorno");
        // Must come before the transaction is looked at. A confirmation carries the same "Cartao
        // Vender" as the sale it refers to and would otherwise start a second sale with a new NSU.
        if (retorno == QLatin1String("0") || retorno == QLatin1String("9")) {
            // the confirmation or the undo of a sale, addressed by its own number
            acoes << QStringLiteral("%1:%2").arg(seq, retorno == QLatin1String("0") ? QStringLiteral("Confirmar")
                                                                                     : QStringLiteral("Desfazer"));
            return {msg({{"sequencial", seq}, {"servico", QStringLiteral("executar")}, {"retorno", QStringLiteral("1")},
                         {"transacao", transacao}})};
        }
        if (transacao == QLatin1String("Administracao Pendente")) {
            // Remembered because the answers to steps arrive in coleta(), which needs to know
            // whether they belong to this list or to a sale.
            m_listaPendentes = true;
            // With nothing pending the reply carries no collection step, which ends the operation
            // at once. The check also protects passoPendente(), which divides by the size of the
            // list.
            if (pendentes.isEmpty())
                return {msg({{"sequencial", seq}, {"servico", QStringLiteral("executar")}, {"retorno", QStringLiteral("1")},
                             {"transacao", transacao}})};
            passo = 0;
            return {passoPendente(seq)};
        }
        // Answered with return code 1, which asks for no confirmation, unlike the 0 of an approved
        // sale.
        if (transacao == QLatin1String("Administracao Cancelar"))
            return {msg({{"sequencial", seq}, {"servico", QStringLiteral("executar")}, {"retorno", QStringLiteral("1")},
                         {"transacao", transacao}, {"transacao_nsu", QString::number(++nsu)}, {"transacao_resposta", QStringLiteral("0")},
                         {"transacao_comprovante_1via", QStringLiteral("CANCELAMENTO")}})};
        // a sale
        m_listaPendentes = false;
        passo = 0;
        // The final reply may come several messages later and still has to go out under the number
        // and name of the request that opened the sale.
        m_seqVenda = seq;
        m_transacao = transacao;
        if (!passos.isEmpty())
            return {passos.front()};
        return final ? final(vendaFinal()) : QList<QByteArray>{vendaFinal()};
    }

    // Shows one pending NSU and needs a list that is not empty. The position wraps around: with
    // 055 and 101 pending, step 1 shows 055, step 2 shows 101 and step 3 would show 055 again.
    QByteArray passoPendente(const QString& seq)
    {
        ++passo;
        return msg({{"sequencial", seq}, {"servico", QStringLiteral("executar")}, {"transacao", QStringLiteral("Administracao Pendente")},
                    {"transacao_nsu", pendentes.at((passo - 1) % pendentes.size())}, {"retorno", QStringLiteral("1")},
                    {"automacao_coleta_sequencial", QString::number(passo)}, {"automacao_coleta_retorno", QStringLiteral("0")},
                    {"automacao_coleta_opcao", QStringLiteral("Confirmar;Desfazer;Anterior;Fechar")}});
    }

    QList<QByteArray> coleta(const Pedido& p)
    {
        const QString resposta = p.v("automacao_coleta_informacao");
        // The NSU being answered is worked out with the same formula as passoPendente() and before
        // anything is removed, so the answer applies to the entry last shown. "Anterior" moves to
        // the next entry; any other answer closes the list, so one walk settles at most one
        // transaction.
        if (m_listaPendentes) {
            // the pending list
            const QString nsuAtual = pendentes.isEmpty() ? QString() : pendentes.at((passo - 1) % pendentes.size());
            if (resposta == QLatin1String("Confirmar") || resposta == QLatin1String("Desfazer")) {
                acoes << nsuAtual + QLatin1Char(':') + resposta;
                pendentes.removeAll(nsuAtual);
            }
            if (resposta == QLatin1String("Anterior") && !pendentes.isEmpty())
                return {passoPendente(QStringLiteral("0"))};
            return {msg({{"servico", QStringLiteral("executar")}, {"retorno", QStringLiteral("1")},
                         {"transacao", QStringLiteral("Administracao Pendente")}})};
        }
        // The program cancelled the step. The reply is a refusal without an NSU and nothing goes
        // into pendentes, so no charge is left to settle.
        if (p.v("automacao_coleta_retorno") == QLatin1String("9"))
            return {msg({{"sequencial", m_seqVenda}, {"servico", QStringLiteral("executar")}, {"retorno", QStringLiteral("3")},
                         {"transacao", m_transacao}, {"mensagem", QStringLiteral("OPERACAO CANCELADA")},
                         {"transacao_resposta", QStringLiteral("99")}})};
        // With four steps, the answers to the first three bring passo to 1, 2 and 3 and send those
        // entries; the fourth brings it to 4, past the list, and the final reply goes out.
        ++passo;
        if (passo < passos.size())
            return {passos.at(passo)};
        return {vendaFinal()};
    }

    // Each call issues a new NSU and may queue a pending charge, so it must run once per sale. The
    // sale counts as approved, and is queued, only when both codes are "0". The amount in the
    // reply is 10.50 whatever was asked. The receipt's value spans two lines and shows the card
    // number masked.
    QByteArray vendaFinal()
    {
        const QString n = QString::number(++nsu);
        if (retornoVenda == QLatin1String("0") && respostaVenda == QLatin1String("0"))
            pendentes << n;
        return msg({{"sequencial", m_seqVenda}, {"servico", QStringLiteral("executar")}, {"transacao", m_transacao},
                    {"transacao_data", QStringLiteral("10/03/2024 14:00:00")}, {"transacao_nsu", n},
                    {"transacao_rede", QStringLiteral("REDECARD")}, {"transacao_valor", QStringLiteral("10.50")},
                    {"transacao_autorizacao", QStringLiteral("AUT") + n}, {"transacao_cartao_numero", QString::fromLatin1(kPAN)},
                    {"transacao_administradora", QStringLiteral("MASTERCARD")}, {"retorno", retornoVenda},
                    {"transacao_resposta", respostaVenda}})
               + finalVenda
               + "transacao_comprovante_1via=\"VIA CLIENTE\r\n" + QByteArray(kPAN).left(6) + "******1234\"\r\n";
    }

private:
    QString m_seqVenda, m_transacao;
    bool m_listaPendentes = false;
};

// The program's TEF component with the Destaxa model on the fake service.
struct Caixa {
    // The model is chosen first because cliente() casts the component to the Destaxa class and is
    // used further down. The events capture this, so a Caixa must stay where it was built. The
    // operator's part is played from the lists below, which a test fills before it pays.
    Caixa(const QString& pasta, quint16 porta, bool confirmarAutomaticamente = true) : tef(pasta)
    {
        tef.setModelo(TZUDaTEFAPITipo::tefDestaxaAPI);
        tef.setDiretorioTrabalho(pasta + QStringLiteral("/tef"));
        tef.ArqLOG = pasta + QStringLiteral("/log_tef.txt");
        tef.ConfirmarTransacaoAutomaticamente = confirmarAutomaticamente;
        tef.DadosTerminal.EnderecoServidor = QStringLiteral("127.0.0.1:%1").arg(porta);
        tef.DadosTerminal.CodEmpresa = QStringLiteral("LOJA1");
        tef.DadosTerminal.CodTerminal = QStringLiteral("PDV01");
        tef.DadosAutomacao.setNomeAplicacao(QStringLiteral("Kiv"));
        tef.DadosAutomacao.setVersaoAplicacao(QStringLiteral("1.0"));
        tef.DadosEstabelecimento.CNPJ = QStringLiteral("11222333000181");
        tef.QuandoFinalizarOperacao = [this](TZUDaTEFResp& r) { finalizadas << r.Sucesso; };
        tef.QuandoExibirMensagem = [this](const QString& m, TZUDaTEFAPITela, int ms) {
            mensagens << QStringLiteral("%1 (%2)").arg(m).arg(ms);
        };
        tef.QuandoPerguntarMenu = [this](const QString& titulo, const QStringList& opcoes, int& item) {
            menus << titulo + QStringLiteral(": ") + opcoes.join(QLatin1Char('|'));
            // An empty escolhas stands for an operator who leaves the menu: -1 is taken as a
            // cancel. A test that forgets to queue a choice will therefore see a cancelled sale,
            // not a hang.
            item = escolhas.isEmpty() ? -1 : escolhas.takeFirst();
        };
        tef.QuandoPerguntarCampo = [this](const TZUDaTEFAPIDefinicaoCampo& d, QString& r, bool&, bool& cancelado) {
            campos << d;
            if (respostas.isEmpty())
                cancelado = true;
            else
                r = respostas.takeFirst();
        };
        tef.QuandoExibirQRCode = [this](const QString& dados) { qrcodes << dados; };
        tef.QuandoEsperarOperacao = [this](TZUDaTEFAPIOperacaoAPI, bool& cancelar) {
            ++esperas;
            // With the default of false the program goes on waiting after each time-out. Set to
            // true, the first call of this event cancels the operation.
            cancelar = cancelarEspera;
        };
        tef.QuandoGravarLog = [this](const QString& linha, bool&) {
            if (aoLogar)
                aoLogar(linha);
        };
        // Replaced by an empty function so that nothing the client does through it costs the tests
        // real time.
        cliente().DestaxaClient().Aguardar = [](int) {};
        // Long enough for a local reply on a busy machine. The tests about silence lower it to 30
        // so that the time-outs come quickly.
        cliente().DestaxaClient().TimeOut = 2000;
    }
    // The cast is unchecked and holds only while the component has the Destaxa model selected, as
    // the constructor leaves it.
    TZUDaTEFAPIClassDestaxa& cliente() { return static_cast<TZUDaTEFAPIClassDestaxa&>(tef.TEF()); }
    // Defaults to a one-payment credit sale of 10.50, the same amount that the service's final
    // reply carries.
    bool pagar(const char* venda = "VENDA-1", const char* valor = "10.50",
               TZUDaTEFModalidadeFinanciamento fin = TZUDaTEFModalidadeFinanciamento::tefmfAVista, quint8 parcelas = 0,
               const TZUDaTEFTiposCartao& cartoes = {TZUDaTEFTipoCartao::teftcCredito})
    {
        return tef.EfetuarPagamento(QString::fromLatin1(venda), Decimal::parse(QString::fromLatin1(valor)),
                                    TZUDaTEFModalidadePagamento::tefmpCartao, cartoes, fin, parcelas);
    }

    TZUDaTEFAPI tef;
    QList<bool> finalizadas;
    QStringList mensagens, menus, respostas, qrcodes;
    QList<TZUDaTEFAPIDefinicaoCampo> campos;
    QList<int> escolhas;
    int esperas = 0;
    bool cancelarEspera = false;
    std::function<void(const QString&)> aoLogar;
};

// Turns a raised error into its text so it can be compared directly; an empty result means nothing
// was raised. Exceptions of other types pass through and fail the test.
QString erroDe(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EZUDaTEFDestaxaErro& e) {
        return e.mensagem();
    } catch (const EZUDaTEFErro& e) {
        return e.mensagem();
    }
    return {};
}

// Searches the subfolders too, so passing the test's root covers both the log and the stored
// responses. An empty result is also what a missing folder gives, so a test that expects no hits
// should prove elsewhere that files were written.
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

// Lists the responses the component keeps on disk under its working folder. A file here after a
// sale is what lets a later start find a charge that was never confirmed.
QStringList respostasGravadas(const QString& pasta)
{
    return QDir(pasta + QStringLiteral("/tef")).entryList({QStringLiteral("ZUDa_*.tef")}, QDir::Files);
}

// A step that offers options separated by ";". Codes 1 and 0 say that the sale goes on and that
// the step expects an answer.
QByteArray passoOpcao(int n, const char* opcoes)
{
    return msg({{"servico", QStringLiteral("executar")}, {"retorno", QStringLiteral("1")},
                {"automacao_coleta_sequencial", QString::number(n)}, {"automacao_coleta_retorno", QStringLiteral("0")},
                {"automacao_coleta_mensagem", QStringLiteral("FORMA DE PAGAMENTO")},
                {"automacao_coleta_opcao", QString::fromLatin1(opcoes)}});
}

// A step that asks for typed data, with the type and mask the program must turn into a field
// definition for the operator.
QByteArray passoValor(int n, const char* tipo, const char* mascara, const char* mensagem)
{
    return msg({{"servico", QStringLiteral("executar")}, {"retorno", QStringLiteral("1")},
                {"automacao_coleta_sequencial", QString::number(n)}, {"automacao_coleta_retorno", QStringLiteral("0")},
                {"automacao_coleta_tipo", QString::fromLatin1(tipo)}, {"automacao_coleta_mascara", QString::fromLatin1(mascara)},
                {"automacao_coleta_mensagem", QString::fromLatin1(mensagem)}});
}

} // namespace

TEST(DestaxaCliente, ApprovedSaleOnTheWire)
{
    QTemporaryDir pasta;
    Servico s;
    s.passos = {passoOpcao(1, "Credito;Debito"), passoValor(2, "N", "dd/MM/yyyy", "DATA DO CHEQUE"),
                passoValor(3, "*", "", "SENHA DO LOJISTA"), passoOpcao(4, "Cartao")};
    // std::function would copy the scenario. Passing a reference keeps the service working on s
    // itself, so the test can change it between exchanges and read acoes afterwards.
    ServicoDestaxa servico(std::ref(s));
    Caixa caixa(pasta.path(), servico.porta());
    // One choice is enough for two option steps, because the second offers a single option and is
    // not asked. Index 1 picks "Debito".
    caixa.escolhas = {1};
    caixa.respostas = {QStringLiteral("01022024"), QStringLiteral("9876")};
    caixa.tef.Inicializar();
    ASSERT_TRUE(caixa.pagar());

    // iniciar, the sale with its steps, its confirmation under its own number, finalizar
    EXPECT_EQ(servico.resumo(), (QStringList{QStringLiteral("iniciar"), QStringLiteral("executar Cartao Vender"),
                                             QStringLiteral("coleta 1 0"), QStringLiteral("coleta 2 0"),
                                             QStringLiteral("coleta 3 0"), QStringLiteral("coleta 4 0"),
                                             QStringLiteral("executar Cartao Vender retorno 0"), QStringLiteral("finalizar")}));
    const QList<Pedido> p = servico.pedidos();
    EXPECT_EQ(p.at(0).v("sequencial"), QStringLiteral("1"));
    EXPECT_EQ(p.at(0).v("loja"), QStringLiteral("LOJA1"));
    EXPECT_EQ(p.at(0).v("terminal"), QStringLiteral("PDV01"));
    EXPECT_EQ(p.at(0).v("aplicacao"), QStringLiteral("Kiv"));
    EXPECT_EQ(p.at(0).v("versao"), QStringLiteral("1.0"));
    EXPECT_EQ(p.at(0).v("estabelecimento"), QStringLiteral("11222333000181"));
    EXPECT_EQ(p.at(1).v("sequencial"), QStringLiteral("2"));
    EXPECT_EQ(p.at(2).v("automacao_coleta_informacao"), QStringLiteral("Debito"));
    // The operator typed 01022024; the client puts the digits into the service's dd/MM/yyyy mask
    // before sending them.
    EXPECT_EQ(p.at(3).v("automacao_coleta_informacao"), QStringLiteral("01/02/2024"));
    EXPECT_EQ(p.at(4).v("automacao_coleta_informacao"), QStringLiteral("9876"));
    // a single option is answered without asking
    EXPECT_EQ(p.at(5).v("automacao_coleta_informacao"), QStringLiteral("Cartao"));
    EXPECT_EQ(caixa.menus, QStringList{QStringLiteral("FORMA DE PAGAMENTO: Credito|Debito")});
    ASSERT_EQ(caixa.campos.size(), 2);
    // Each letter of the service's mask becomes a "*" for the operator's field while the slashes
    // stay in place.
    EXPECT_EQ(caixa.campos.at(0).MascaraDeCaptura, QStringLiteral("**/**/****"));
    EXPECT_EQ(caixa.campos.at(0).TipoDeEntrada, TZUDaTEFAPITiposEntrada::tedNumerico);
    // Type "*" marks a password, so the field must hide what is typed.
    EXPECT_TRUE(caixa.campos.at(1).OcultarDadosDigitados);
    EXPECT_EQ(p.at(6).v("sequencial"), p.at(1).v("sequencial"));
    // The answers to steps do not advance the count, and neither does a confirmation: iniciar
    // takes 1, the sale and its confirmation share 2, and finalizar takes 3.
    EXPECT_EQ(p.at(7).v("sequencial"), QStringLiteral("3"));
    EXPECT_EQ(s.acoes, QStringList{QStringLiteral("2:Confirmar")});

    TZUDaTEFResp& r = caixa.tef.UltimaRespostaTEF();
    EXPECT_TRUE(r.Sucesso);
    EXPECT_EQ(r.NSU, QStringLiteral("101"));
    EXPECT_EQ(r.Rede, QStringLiteral("REDECARD"));
    EXPECT_EQ(r.ValorTotal, Decimal::parse(u"10.50"));
    // The receipt is one quoted value with a line break inside, so the reader must not stop at the
    // first CR LF.
    EXPECT_EQ(r.ImagemComprovante1aVia.size(), 2);
    EXPECT_EQ(caixa.finalizadas, QList<bool>{true});
    EXPECT_TRUE(caixa.tef.RespostasTEF().Items(0).CNFEnviado());
    EXPECT_FALSE(caixa.tef.EmTransacao());
    // The card number and the typed password never reach the log or the stored response.
    EXPECT_EQ(arquivosCom(pasta.path(), kPAN), QStringList());
    EXPECT_EQ(arquivosCom(pasta.path(), "9876"), QStringList());
    // Shows that the two searches above mean something: the response was stored, with the number
    // masked.
    EXPECT_FALSE(arquivosCom(pasta.path() + QStringLiteral("/tef"), "543210******1234").isEmpty());
}

TEST(DestaxaCliente, WhatAPaymentSends)
{
    using F = TZUDaTEFModalidadeFinanciamento;
    using C = TZUDaTEFTipoCartao;
    struct Caso {
        const char* nome;
        const char* valor;
        F fin;
        quint8 parcelas;
        TZUDaTEFTiposCartao cartoes;
        QStringList chaves;
        const char* tipoCartao;
    };
    // The first case allows both credit and debit, so no card type is sent and the service is left
    // to ask; its amount "150" goes out as "150.00". The second asks for a single payment with 2
    // instalments, and the instalment field must be missing because the financing mode decides,
    // not the count.
    const Caso casos[] = {
        {"150.00 in three by the issuer", "150", F::tefmfParceladoEmissor, 3, {C::teftcCredito, C::teftcDebito},
         {QStringLiteral("sequencial"), QStringLiteral("servico"), QStringLiteral("transacao"),
          QStringLiteral("transacao_parcela"), QStringLiteral("transacao_valor"), QStringLiteral("transacao_financiado"),
          QStringLiteral("transacao_pagamento"), QStringLiteral("retorno")},
         ""},
        {"debit in cash", "5", F::tefmfAVista, 2, {C::teftcDebito},
         {QStringLiteral("sequencial"), QStringLiteral("servico"), QStringLiteral("transacao"),
          QStringLiteral("transacao_valor"), QStringLiteral("transacao_tipo_cartao"), QStringLiteral("transacao_pagamento"),
          QStringLiteral("retorno")},
         "Debito"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir pasta;
        Servico s;
        ServicoDestaxa servico(std::ref(s));
        Caixa caixa(pasta.path(), servico.porta());
        caixa.tef.Inicializar();
        ASSERT_TRUE(caixa.pagar("V", c.valor, c.fin, c.parcelas, c.cartoes));
        // Index 0 is iniciar, so the sale is at 1.
        const Pedido venda = servico.pedidos().at(1);
        EXPECT_EQ(venda.chaves(), c.chaves);
        EXPECT_EQ(venda.v("transacao_tipo_cartao"), QString::fromLatin1(c.tipoCartao));
        if (c.fin == F::tefmfParceladoEmissor) {
            EXPECT_EQ(venda.v("transacao_parcela"), QStringLiteral("3"));
            EXPECT_EQ(venda.v("transacao_valor"), QStringLiteral("150.00"));
            EXPECT_EQ(venda.v("transacao_financiado"), QStringLiteral("Administradora"));
            EXPECT_EQ(venda.v("transacao_pagamento"), QStringLiteral("Parcelado"));
        }
    }
}

TEST(DestaxaCliente, DeclineCancelTimeOutAndBrokenReplies)
{
    struct Caso {
        const char* nome;
        // Runs once the Caixa exists but before Inicializar(), so it can set both the service's
        // behaviour and the client's time-out.
        std::function<void(Servico&, Caixa&)> prepara;
        const char* erro;
        // Written as the message event records it, with the event's time argument in brackets. An
        // empty text skips the check.
        const char* mensagem; // shown to the operator
        // The return value does not tell whether the sale was approved: a declined sale returns
        // true with Sucesso false. Callers have to look at the response.
        bool resultado;       // what the component returns when nothing was raised
    };
    const Caso casos[] = {
        {"declined", [](Servico& s, Caixa&) {
             // Return code 1 ends the sale without asking for a confirmation, and the answer code
             // other than "0" marks it as refused. vendaFinal() therefore queues nothing at the
             // service.
             s.retornoVenda = QStringLiteral("1");
             s.respostaVenda = QStringLiteral("51");
             s.finalVenda = msg({{"mensagem", QStringLiteral("SALDO INSUFICIENTE")}});
         }, "", "SALDO INSUFICIENTE (-1)", true},
        {"operator cancels the menu", [](Servico& s, Caixa&) { s.passos = {passoOpcao(1, "Credito;Debito")}; }, "",
         "OPERACAO CANCELADA (0)", false},
        {"operator gives up while the service is silent", [](Servico& s, Caixa& c) {
             s.passos = {passoOpcao(1, "Credito;Debito")};
             // the answer to the step gets no reply until the operator's cancel comes
             s.antes = [](const Pedido& p) -> QList<QByteArray> {
                 // Only the ordinary answer to a step is met with silence. The cancel that follows
                 // carries code 9, falls through to the normal service and gets its reply, so the
                 // exchange can end.
                 if (p.coleta() && p.v("automacao_coleta_retorno") == QLatin1String("0"))
                     return {QByteArray("@NADA")};
                 return {};
             };
             c.escolhas = {0};
             c.cancelarEspera = true;
             // The silence has to outlast the time-out before the program asks whether to go on
             // waiting.
             c.cliente().DestaxaClient().TimeOut = 30;
         }, "", "OPERACAO CANCELADA (0)", false},
        {"service times the step out", [](Servico& s, Caixa&) {
             s.passos = {msg({{"servico", QStringLiteral("executar")}, {"retorno", QStringLiteral("1")},
                              {"automacao_coleta_sequencial", QStringLiteral("1")},
                              {"automacao_coleta_retorno", QStringLiteral("8")},
                              {"automacao_coleta_mensagem", QStringLiteral("TEMPO ESGOTADO")}})};
         }, "", "TEMPO ESGOTADO (0)", false},
        {"service cancels the step", [](Servico& s, Caixa&) {
             // the answer to its own cancel is not awaited: it comes while "finalizar" waits
             s.passos = {msg({{"servico", QStringLiteral("executar")}, {"retorno", QStringLiteral("1")},
                              {"automacao_coleta_sequencial", QStringLiteral("1")},
                              {"automacao_coleta_retorno", QStringLiteral("9")},
                              {"automacao_coleta_mensagem", QStringLiteral("CANCELADA NO PINPAD")}})};
         }, "", "CANCELADA NO PINPAD (0)", true},
        {"service drops the connection", [](Servico& s, Caixa&) {
             bool primeira = true;
             // The flag lives inside the lambda, hence mutable, and spoils the first sale request
             // only. The messages that close the exchange are served normally, so the test can
             // still find "finalizar" at the end.
             s.antes = [primeira](const Pedido& p) mutable -> QList<QByteArray> {
                 if (p.v("transacao") == QLatin1String("Cartao Vender") && primeira) {
                     primeira = false;
                     return {kFechar};
                 }
                 return {};
             };
         }, "Erro ao Receber resposta do V&SPague\r\nEndereço: 127.0.0.1\r\nPorta: %1\r\nErro: 10054-Connection reset by peer", "", false},
        {"service sends past the longest message without its terminator", [](Servico& s, Caixa&) {
             bool primeira = true;
             s.antes = [primeira](const Pedido& p) mutable -> QList<QByteArray> {
                 if (p.v("transacao") == QLatin1String("Cartao Vender") && primeira) {
                     primeira = false;
                     // 3 * 512 * 1024 is 1,572,864 bytes, past the 1,048,576 the client accepts,
                     // and no terminator is sent. The client has to stop by size, as the end of
                     // the message never comes.
                     return {kSemFim + QByteArray(3 * 512 * 1024, 'x')};
                 }
                 return {};
             };
         }, "Erro ao Receber resposta do V&SPague\r\nEndereço: 127.0.0.1\r\nPorta: %1\r\nErro: 10040-Mensagem maior que 1048576 bytes sem o terminador", "", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir pasta;
        Servico s;
        std::unique_ptr<ServicoDestaxa> servico;
        // Removes the "@NADA" placeholder. The scenario has to return something to keep the normal
        // service from answering, and the empty list left here makes atender() write nothing.
        servico = std::make_unique<ServicoDestaxa>([&s](const Pedido& p) {
            QList<QByteArray> r = s(p);
            r.removeAll(QByteArray("@NADA"));
            return r;
        });
        Caixa caixa(pasta.path(), servico->porta());
        c.prepara(s, caixa);
        caixa.tef.Inicializar();
        bool aprovado = true;
        // The %1 in the expected text is the port the system gave this run. An empty expected text
        // requires that nothing was raised.
        EXPECT_EQ(erroDe([&] { aprovado = caixa.pagar(); }), QString::fromUtf8(c.erro).arg(servico->porta()));
        // When an error is raised the assignment never happens and aprovado keeps its initial
        // true, so it is compared only in the other cases.
        if (!*c.erro) {
            EXPECT_EQ(aprovado, c.resultado);
        }
        EXPECT_FALSE(caixa.tef.UltimaRespostaTEF().Sucesso);
        if (*c.mensagem) {
            EXPECT_TRUE(caixa.mensagens.contains(QString::fromUtf8(c.mensagem))) << caixa.mensagens.join(QLatin1Char('/')).toStdString();
        }
        // A sale that was not approved must leave nothing behind: no response in memory, no file
        // that a later start would try to settle, and no confirmation or undo sent to the service.
        EXPECT_EQ(caixa.tef.RespostasTEF().Count(), 0);
        EXPECT_EQ(respostasGravadas(pasta.path()), QStringList());
        EXPECT_EQ(s.acoes, QStringList());
        // The exchange is closed whatever happened.
        EXPECT_EQ(servico->resumo().back(), QStringLiteral("finalizar"));
        EXPECT_FALSE(caixa.cliente().DestaxaClient().Socket().EmTransacao());
        if (QString::fromLatin1(c.nome) == QLatin1String("operator gives up while the service is silent")) {
            EXPECT_GE(caixa.esperas, 1);
            const QStringList r = servico->resumo();
            // The menu step was 1 and its answer went out, so the cancel sent while waiting for
            // the next step carries number 2 and code 9.
            EXPECT_TRUE(r.contains(QStringLiteral("coleta 2 9"))) << r.join(QLatin1Char('/')).toStdString();
        }
        const QString nome = QString::fromLatin1(c.nome);
        if (nome == QLatin1String("service times the step out") || nome == QLatin1String("service cancels the step")) {
            const QStringList r = servico->resumo();
            // The program acknowledges a step ended by the service with a single code 9 and goes
            // straight to closing; no menu or field is answered in between. mid(1) skips iniciar.
            EXPECT_EQ(r.mid(1), (QStringList{QStringLiteral("executar Cartao Vender"), QStringLiteral("coleta 1 9"),
                                             QStringLiteral("finalizar")}))
                << r.join(QLatin1Char('/')).toStdString();
        }
        if (QString::fromLatin1(c.nome) == QLatin1String("operator cancels the menu")) {
            EXPECT_TRUE(servico->resumo().contains(QStringLiteral("coleta 1 9")));
        }
    }
}

TEST(DestaxaCliente, SequenceNumbers)
{
    // The service refuses the first number and names the one it expects.
    QTemporaryDir pasta;
    Servico s;
    int recusas = 0;
    s.antes = [&recusas](const Pedido& p) -> QList<QByteArray> {
        // The test on retorno leaves the confirmation alone, as it repeats the transaction name
        // with code 0. The counter comes last in the condition, so it counts only sale requests
        // and just the first is refused.
        if (p.v("transacao") == QLatin1String("Cartao Vender") && p.v("retorno") == QLatin1String("1") && recusas++ == 0)
            return {msg({{"sequencial", QStringLiteral("9")}, {"servico", QStringLiteral("executar")},
                         {"retorno", QStringLiteral("2")}})};
        return {};
    };
    ServicoDestaxa servico(std::ref(s));
    Caixa caixa(pasta.path(), servico.porta());
    caixa.tef.Inicializar();
    ASSERT_TRUE(caixa.pagar());
    const QList<Pedido> enviados = servico.pedidos();
    // Stops here if the exchange was shorter, since the indexes below would run past the end of
    // the list.
    ASSERT_GE(enviados.size(), 5);
    EXPECT_EQ(enviados.at(1).v("sequencial"), QStringLiteral("2"));
    EXPECT_EQ(enviados.at(2).resumo(), QStringLiteral("executar Cartao Vender"));
    // The refused 2 is replaced by the number the service named. The confirmation then reuses 9
    // and finalizar goes on from it with 10.
    EXPECT_EQ(enviados.at(2).v("sequencial"), QStringLiteral("9"));
    EXPECT_EQ(enviados.at(3).v("sequencial"), QStringLiteral("9")); // the confirmation
    EXPECT_EQ(enviados.at(4).v("sequencial"), QStringLiteral("10"));
    EXPECT_EQ(caixa.cliente().DestaxaClient().UltimoSequencial(), 10);

    // A reply without a number leaves the last one sent.
    servico.limpar();
    s.antes = [](const Pedido& p) -> QList<QByteArray> {
        if (p.v("servico") == QLatin1String("mostrar"))
            return {msg({{"servico", QStringLiteral("mostrar")}, {"retorno", QStringLiteral("1")}})};
        return {};
    };
    caixa.tef.ExibirMensagemPinPad(QStringLiteral("WAIT"));
    EXPECT_EQ(servico.resumo(), (QStringList{QStringLiteral("iniciar"), QStringLiteral("mostrar"), QStringLiteral("finalizar")}));
    EXPECT_EQ(servico.pedidos().at(1).v("mensagem"), QStringLiteral("WAIT"));
    // The count carries over from the sale, which ended at 10: iniciar takes 11, mostrar 12 and
    // finalizar 13. The reply to mostrar has no number and must not reset the count to zero.
    EXPECT_EQ(servico.pedidos().at(1).v("sequencial"), QStringLiteral("12"));
    EXPECT_EQ(caixa.cliente().DestaxaClient().UltimoSequencial(), 13);

    // A service that never takes the number is given up on.
    servico.limpar();
    // Each refusal names 50, including when 50 is what was sent. Without a limit on repeats the
    // client would resend forever.
    s.antes = [](const Pedido& p) -> QList<QByteArray> {
        if (p.v("transacao") == QLatin1String("Cartao Vender"))
            return {msg({{"sequencial", QStringLiteral("50")}, {"retorno", QStringLiteral("2")}})};
        return {};
    };
    EXPECT_EQ(erroDe([&] { caixa.pagar("V2"); }), QStringLiteral("O servidor recusou o sequencial 50 repetidas vezes"));
    EXPECT_EQ(servico.resumo().back(), QStringLiteral("finalizar"));
}

TEST(DestaxaCliente, ReplyAwaitedPastTheTimeOut)
{
    QTemporaryDir pasta;
    Servico s;
    s.antes = [](const Pedido& p) -> QList<QByteArray> {
        if (p.v("transacao") == QLatin1String("Cartao Vender") && p.v("retorno") == QLatin1String("1"))
            return {kEsperar};
        return {};
    };
    // Turns the bare marker into "wait, then the real reply". A copy without antes builds the
    // sale's answer, which is added after kEsperar, and the copy is stored back so that the NSU,
    // the pending list and the sale's number move on as in a normal sale.
    ServicoDestaxa servico([&s](const Pedido& p) {
        QList<QByteArray> r = s(p);
        if (r == QList<QByteArray>{kEsperar}) {
            Servico semEspera = s;
            semEspera.antes = nullptr;
            r << semEspera(p);
            s = semEspera;
        }
        return r;
    });
    Caixa caixa(pasta.path(), servico.porta());
    caixa.cliente().DestaxaClient().TimeOut = 30;
    int tempos = 0;
    // The reply comes once the program has waited past its time-out twice.
    caixa.aoLogar = [&](const QString& linha) {
        if (linha.startsWith(QLatin1String("TZUDaTEFDestaxaSocket.TratarErro: 10060")) && ++tempos == 2)
            servico.liberar();
    };
    caixa.tef.Inicializar();
    EXPECT_TRUE(caixa.pagar());
    EXPECT_GE(tempos, 2);
    EXPECT_TRUE(caixa.tef.UltimaRespostaTEF().Sucesso);
}

TEST(DestaxaCliente, ConfirmedLaterOrUndone)
{
    struct Caso {
        const char* nome;
        TZUDaTEFStatusTransacao status;
        const char* acao;
    };
    for (const Caso& c : {Caso{"confirmed", TZUDaTEFStatusTransacao::tefstsSucessoManual, "Confirmar"},
                          Caso{"undone", TZUDaTEFStatusTransacao::tefstsErroDiverso, "Desfazer"}}) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir pasta;
        Servico s;
        ServicoDestaxa servico(std::ref(s));
        // With the automatic confirmation off, the approved sale stays stored and unconfirmed
        // until the program decides its fate.
        Caixa caixa(pasta.path(), servico.porta(), false);
        caixa.tef.Inicializar();
        ASSERT_TRUE(caixa.pagar());
        EXPECT_EQ(s.acoes, QStringList());
        EXPECT_EQ(respostasGravadas(pasta.path()).size(), 1);
        servico.limpar();
        caixa.tef.FinalizarTransacoesPendentes(c.status);
        EXPECT_EQ(servico.resumo(), (QStringList{QStringLiteral("iniciar"),
                                                 QStringLiteral("executar Cartao Vender retorno %1")
                                                     .arg(statusConfirma(c.status) ? 0 : 9),
                                                 QStringLiteral("finalizar")}));
        // addressed by the sale's own number
        EXPECT_EQ(s.acoes, QStringList{QStringLiteral("2:%1").arg(QLatin1String(c.acao))});
        EXPECT_TRUE(caixa.tef.RespostasTEF().Items(0).CNFEnviado());
    }

    {
        // Confirmed after another operation replaced the last response: the exchange opened for
        // the confirmation is closed again.
        QTemporaryDir pasta;
        Servico s;
        ServicoDestaxa servico(std::ref(s));
        Caixa caixa(pasta.path(), servico.porta(), false);
        caixa.tef.Inicializar();
        ASSERT_TRUE(caixa.pagar());
        // A communication test becomes the last response, so the confirmation has to find the sale
        // among the stored ones.
        ASSERT_TRUE(caixa.tef.EfetuarAdministrativa(TZUDaTEFOperacao::tefopTesteComunicacao, QStringLiteral("VENDA-1")));
        servico.limpar();
        caixa.tef.FinalizarTransacoesPendentes(TZUDaTEFStatusTransacao::tefstsSucessoManual);
        EXPECT_EQ(servico.resumo(), (QStringList{QStringLiteral("iniciar"), QStringLiteral("executar Cartao Vender retorno 0"),
                                                 QStringLiteral("finalizar")}));
        EXPECT_FALSE(caixa.cliente().DestaxaClient().Socket().EmTransacao());
    }

    // With the automatic confirmation on, nothing is sent outside an exchange.
    QTemporaryDir pasta;
    Servico s;
    ServicoDestaxa servico(std::ref(s));
    Caixa caixa(pasta.path(), servico.porta());
    caixa.tef.Inicializar();
    // Called directly with no exchange open. The client must send nothing, not even iniciar.
    caixa.cliente().FinalizarTransacao(QStringLiteral("REDECARD"), QStringLiteral("1"), {},
                                       TZUDaTEFStatusTransacao::tefstsSucessoManual);
    EXPECT_EQ(servico.pedidos().size(), 0);
}

TEST(DestaxaCliente, StoppedAfterTheApprovalIsResolvedAtTheNextStart)
{
    struct Caso {
        const char* nome;
        // Says whether the program installs the event that tells if a sale was recorded. When it
        // does, its answer decides and the pending rule is ignored.
        bool verificaVenda;
        bool vendaGravada;
        TZUDaTEFTratamentoTransacaoPendente pendente;
        QStringList outrasPendentes; // shown by the service before ours
        const char* acao;
    };
    using P = TZUDaTEFTratamentoTransacaoPendente;
    // The last two cases set the pending rule against the sale's fate on purpose: a recorded sale
    // is confirmed although the rule says undo, and an unrecorded one is undone although the rule
    // says confirm.
    const Caso casos[] = {
        {"pending rule confirms", false, false, P::tefpenConfirmar, {}, "Confirmar"},
        {"pending rule undoes", false, false, P::tefpenEstornar, {}, "Desfazer"},
        {"sale recorded", true, true, P::tefpenEstornar, {}, "Confirmar"},
        {"sale not recorded, another pending first", true, false, P::tefpenConfirmar, {QStringLiteral("055")}, "Desfazer"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir pasta;
        Servico s;
        ServicoDestaxa servico(std::ref(s));
        {
            // Confirmation is off, so destroying this Caixa leaves a stored response on disk and
            // NSU 101 pending at the service, as a stopped program would.
            Caixa caixa(pasta.path(), servico.porta(), false);
            caixa.tef.Inicializar();
            ASSERT_TRUE(caixa.pagar());
        } // the program stops before confirming
        // Placed in front, so the service shows the other charge first and the program has to pass
        // over it to reach its own.
        s.pendentes = c.outrasPendentes + s.pendentes;
        servico.limpar();
        Caixa caixa(pasta.path(), servico.porta());
        caixa.tef.setTratamentoTransacaoPendente(c.pendente);
        if (c.verificaVenda)
            caixa.tef.QuandoVerificarVendaGravada = [&c](const QString& d) { return c.vendaGravada && d == QLatin1String("VENDA-1"); };
        // The pending charge is settled inside this call, so the rule and the event have to be set
        // before it.
        caixa.tef.Inicializar();
        EXPECT_EQ(s.acoes, QStringList{QStringLiteral("101:%1").arg(QLatin1String(c.acao))});
        // A charge that is not the program's own must be left as it was found, neither confirmed
        // nor undone.
        EXPECT_EQ(s.pendentes, c.outrasPendentes);
        QStringList esperado{QStringLiteral("iniciar"), QStringLiteral("executar Administracao Pendente")};
        for (int i = 0; i < c.outrasPendentes.size(); ++i)
            esperado << QStringLiteral("coleta %1 0").arg(i + 1);
        // With 055 in front, the program answers step 1 with "Anterior" and settles 101 at step 2.
        // Without it, step 1 is already its own charge.
        esperado << QStringLiteral("coleta %1 0").arg(c.outrasPendentes.size() + 1) << QStringLiteral("finalizar");
        EXPECT_EQ(servico.resumo(), esperado);
        // Settled by the sale's fate, the charge leaves the folder; settled by the pending rule,
        // it stays, marked as sent, until the next sale clears it.
        if (c.verificaVenda) {
            EXPECT_EQ(respostasGravadas(pasta.path()), QStringList());
        } else {
            EXPECT_EQ(arquivosCom(pasta.path() + QStringLiteral("/tef"), "899-001 = S").size(), 1);
        }
        // Nothing is shown to the operator while the list is walked.
        EXPECT_TRUE(caixa.mensagens.isEmpty());
        EXPECT_EQ(arquivosCom(pasta.path(), kPAN), QStringList());
    }
}

TEST(DestaxaCliente, SettingsMenuAndPinPad)
{
    struct Endereco {
        const char* servidor;
        const char* ip;
        const char* porta;
    };
    // The server setting is "host:port". A missing port becomes 60906, and an empty setting means
    // localhost on that same port.
    for (const Endereco& e : {Endereco{"caixa2:60907", "caixa2", "60907"}, Endereco{"", "localhost", "60906"},
                              Endereco{"caixa3", "caixa3", "60906"}}) {
        SCOPED_TRACE(e.servidor);
        TZUDaTEFAPI tef(QDir::tempPath());
        tef.setModelo(TZUDaTEFAPITipo::tefDestaxaAPI);
        tef.DadosTerminal.EnderecoServidor = QString::fromLatin1(e.servidor);
        auto& c = static_cast<TZUDaTEFAPIClassDestaxa&>(tef.TEF()).DestaxaClient();
        EXPECT_EQ(c.EnderecoIP, QString::fromLatin1(e.ip));
        EXPECT_EQ(c.Porta, QString::fromLatin1(e.porta));
    }

    QTemporaryDir pasta;
    Servico s;
    ServicoDestaxa servico(std::ref(s));
    Caixa caixa(pasta.path(), servico.porta());
    caixa.tef.Inicializar();
    EXPECT_EQ(caixa.tef.VerificarPresencaPinPad(), 99);
    EXPECT_TRUE(caixa.cliente().TesteComunicacao());
    // From here on iniciar is answered with state 2 instead of 3. The service still replies, so it
    // is the state and not the connection that makes the test fail.
    s.estadoConectado = false;
    EXPECT_FALSE(caixa.cliente().TesteComunicacao());

    // The administrative menu: the service's transactions, then the three of the program.
    servico.limpar();
    // Index 1 is the second name from the service's consultar reply, "Administracao Cancelar". The
    // program's own entries are added after the service's.
    caixa.escolhas = {1};
    EXPECT_TRUE(caixa.tef.EfetuarAdministrativa(TZUDaTEFOperacao::tefopAdministrativo, QStringLiteral("ADM")));
    EXPECT_EQ(caixa.menus.back(), QStringLiteral("Menu Administrativo: Cartao Vender|Administracao Cancelar|Coleta CPF|"
                                                 "Extrato por Periodo|Consulta do Saldo do Cartao"));
    EXPECT_TRUE(servico.resumo().contains(QStringLiteral("executar Administracao Cancelar")));

    // The pin-pad asks for a CPF of eleven digits.
    servico.limpar();
    s.antes = [](const Pedido& p) -> QList<QByteArray> {
        if (p.v("servico") == QLatin1String("coletar"))
            return {msg({{"servico", QStringLiteral("coletar")}, {"retorno", QStringLiteral("1")},
                         {"transacao_informacao", QStringLiteral("12345678909")}})};
        return {};
    };
    EXPECT_EQ(caixa.tef.ObterDadoPinPad(TZUDaTEFAPIDadoPinPad::dpCPF, 0, 11, 11), QStringLiteral("12345678909"));
    // The data code comes first, then the minimum and maximum lengths. The time-out of 0 is left
    // out altogether.
    EXPECT_EQ(servico.pedidos().at(1).v("mensagem"), QStringLiteral("7;11;11"));
    servico.limpar();
    (void)caixa.tef.ObterDadoPinPad(TZUDaTEFAPIDadoPinPad::dpDDD, 30, 0, 0);
    // Zero lengths leave their places empty, so that the time-out of 30 still falls in the fourth
    // position.
    EXPECT_EQ(servico.pedidos().at(1).v("mensagem"), QStringLiteral("1;;;30"));
    // Typed data stays out of the log.
    EXPECT_EQ(arquivosCom(pasta.path(), "12345678909").size(), 0);

    // A message that is not one of the pin-pad's codes sends nothing between the two.
    servico.limpar();
    caixa.tef.ExibirMensagemPinPad(QStringLiteral("OLA"));
    EXPECT_EQ(servico.resumo(), (QStringList{QStringLiteral("iniciar"), QStringLiteral("finalizar")}));

    // No service: the start says where it looked.
    QTemporaryDir outra;
    // Listening and closing again yields a port that nothing serves, so the connection is refused
    // at once and does not have to time out.
    quint16 livre = 0;
    {
        QTcpServer t;
        t.listen(QHostAddress::LocalHost, 0);
        livre = t.serverPort();
    }
    Caixa semServico(outra.path(), livre);
    const QString erro = erroDe([&] { semServico.tef.Inicializar(); });
    EXPECT_TRUE(erro.startsWith(QStringLiteral("Erro ao conectar Destaxa Client\r\nEndereço: 127.0.0.1\r\nPorta: %1\r\nErro: 10061-")
                                    .arg(livre)))
        << erro.toStdString();
    EXPECT_FALSE(semServico.tef.Inicializado());
}

TEST(DestaxaCliente, WalletShowsItsQrCode)
{
    // The code travels as a step message with three parts separated by ";". Only the third, the
    // payload, is handed to the event.
    const QByteArray passoQr = msg({{"servico", QStringLiteral("executar")}, {"retorno", QStringLiteral("1")},
                                    {"automacao_coleta_sequencial", QStringLiteral("1")},
                                    {"automacao_coleta_retorno", QStringLiteral("0")},
                                    {"automacao_coleta_mensagem", QStringLiteral("QRCODE;PIX;00020126580014BR.GOV")}});
    for (bool comEvento : {true, false}) {
        SCOPED_TRACE(comEvento);
        QTemporaryDir pasta;
        Servico s;
        s.passos = {passoQr};
        ServicoDestaxa servico(std::ref(s));
        Caixa caixa(pasta.path(), servico.porta());
        if (!comEvento)
            caixa.tef.QuandoExibirQRCode = nullptr;
        caixa.tef.Inicializar();
        const auto pagar = [&] {
            return caixa.tef.EfetuarPagamento(QStringLiteral("V"), Decimal(20), TZUDaTEFModalidadePagamento::tefmpCarteiraVirtual);
        };
        if (!comEvento) {
            // Without the event there is no way to show the code, so the sale stops with an error
            // that names it. The exchange already open must still be closed.
            EXPECT_EQ(erroDe([&] { pagar(); }), QStringLiteral("Evento QuandoExibirQRCode não foi implementado na sua aplicação"));
            EXPECT_EQ(servico.resumo().back(), QStringLiteral("finalizar"));
            continue;
        }
        EXPECT_TRUE(pagar());
        EXPECT_EQ(servico.pedidos().at(1).v("transacao"), QStringLiteral("Digital Pagar"));
        // shown while the customer pays, taken down with the next reply
        EXPECT_EQ(caixa.qrcodes, (QStringList{QStringLiteral("00020126580014BR.GOV"), QString()}));
        EXPECT_TRUE(caixa.tef.UltimaRespostaTEF().Sucesso);
    }
}

TEST(DestaxaCliente, StatementForAPeriod)
{
    QTemporaryDir pasta;
    Servico s;
    // Echoes the request's number and returns code 1, so the statement needs no confirmation.
    s.antes = [](const Pedido& p) -> QList<QByteArray> {
        if (p.v("transacao") == QLatin1String("Administracao Extrato Transacao"))
            return {msg({{"sequencial", p.v("sequencial")}, {"servico", QStringLiteral("executar")},
                         {"retorno", QStringLiteral("1")}, {"transacao_comprovante_1via", QStringLiteral("EXTRATO")}})};
        return {};
    };
    ServicoDestaxa servico(std::ref(s));
    Caixa caixa(pasta.path(), servico.porta());
    // Both ends of the period are typed in one field, separated by ";".
    caixa.respostas = {QStringLiteral("01/03/2024 00:00;10/03/2024 23:59")};
    caixa.tef.Inicializar();
    EXPECT_TRUE(caixa.tef.EfetuarAdministrativa(QStringLiteral("Extrato por Periodo"), QStringLiteral("ADM")));
    ASSERT_EQ(caixa.campos.size(), 1);
    EXPECT_EQ(caixa.campos.front().TituloPergunta, QStringLiteral("Informe o periodo \r(dd/MM/yyyy HH:mm;dd/MM/yyyy HH:mm)"));
    const Pedido extrato = servico.pedidos().at(1);
    EXPECT_EQ(extrato.v("tipo_extrato"), QStringLiteral("Periodo"));
    // Checked on the raw text because each date must have its own quotes on the wire. lerPedido
    // strips the first and last quote of the line and would hide a mistake there.
    EXPECT_TRUE(extrato.bruto.contains("transacao_data=\"01/03/2024 00:00\";\"10/03/2024 23:59\"\r\n"))
        << extrato.bruto.constData();
    EXPECT_EQ(caixa.tef.UltimaRespostaTEF().ImagemComprovante1aVia, QStringList{QStringLiteral("EXTRATO")});
}

TEST(DestaxaCliente, AdministrativeExchangesAndEarlierNumbers)
{
    struct Caso {
        const char* nome;
        std::function<bool(TZUDaTEFDestaxaClient&)> operacao;
        // Both operations start at 4 and get a reply numbered 7. The cancellation is confirmed
        // under 7, while the reprint takes the next number, 8.
        QStringList sequenciais; // of the first request and of its confirmation
    };
    const Caso casos[] = {
        {"cancellation confirmed under the reply's number", [](TZUDaTEFDestaxaClient& c) { return c.AdministracaoCancelar(); },
         {QStringLiteral("4"), QStringLiteral("7")}},
        {"reprint confirmed under the next number", [](TZUDaTEFDestaxaClient& c) { return c.AdministracaoReimprimir(); },
         {QStringLiteral("4"), QStringLiteral("8")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Servico s;
        s.antes = [](const Pedido& p) -> QList<QByteArray> {
            // Only the administrative requests are answered here. Opening and closing the exchange
            // fall through to the normal service.
            if (!p.v("transacao").startsWith(QLatin1String("Administracao")))
                return {};
            // the first request needs a confirmation; the confirmation is final
            const bool confirmacao = p.v("retorno") == QLatin1String("0");
            return {msg({{"sequencial", confirmacao ? p.v("sequencial") : QStringLiteral("7")},
                         {"servico", QStringLiteral("executar")},
                         {"retorno", confirmacao ? QStringLiteral("1") : QStringLiteral("0")}})};
        };
        ServicoDestaxa servico(std::ref(s));
        TZUDaTEFDestaxaClient cliente;
        cliente.EnderecoIP = QStringLiteral("127.0.0.1");
        cliente.Porta = QString::number(servico.porta());
        cliente.Aguardar = [](int) {};
        ASSERT_TRUE(cliente.IniciarRequisicao());
        (void)cliente.FinalizarRequisicao();
        ASSERT_TRUE(cliente.IniciarRequisicao());
        // One full exchange and a new opening have used 1, 2 and 3, which is why the operation
        // below starts at 4.
        EXPECT_EQ(cliente.UltimoSequencial(), 3);
        servico.limpar();
        EXPECT_TRUE(c.operacao(cliente));
        const QList<Pedido> enviados = servico.pedidos();
        ASSERT_EQ(enviados.size(), 2);
        EXPECT_EQ(enviados.at(0).v("sequencial"), c.sequenciais.at(0));
        EXPECT_EQ(enviados.at(1).v("sequencial"), c.sequenciais.at(1));
        EXPECT_EQ(enviados.at(1).v("retorno"), QStringLiteral("0"));

        // An earlier transaction addressed by its own number leaves the count where it was.
        const int antes = cliente.UltimoSequencial();
        s.antes = [](const Pedido&) -> QList<QByteArray> {
            return {msg({{"sequencial", QStringLiteral("40")}, {"servico", QStringLiteral("executar")},
                         {"retorno", QStringLiteral("1")}})};
        };
        // The number and return code have to be set before the call, as they name the earlier sale
        // and say that it is being confirmed.
        cliente.Requisicao().sequencial = 2;
        cliente.Requisicao().retorno = TZUDaTEFDestaxaRetornoRequisicao::drqConfirmarTransacao;
        EXPECT_TRUE(cliente.ExecutarTransacaoAnterior(QStringLiteral("Cartao Vender")));
        // The reply was numbered 40. Had the client taken it over, the next request would be out
        // of step with the running exchange.
        EXPECT_EQ(cliente.UltimoSequencial(), antes);
        // The scenario above answers any request as an "executar", so it is removed to let
        // finalizar get its own reply.
        s.antes = nullptr;
        EXPECT_TRUE(cliente.FinalizarRequisicao());
    }
}

TEST(DestaxaCliente, ServiceGoneBeforeThePayment)
{
    QTemporaryDir pasta;
    Servico s;
    auto servico = std::make_unique<ServicoDestaxa>(std::ref(s));
    const quint16 porta = servico->porta();
    Caixa caixa(pasta.path(), porta);
    caixa.tef.Inicializar();
    // Returns only after the service thread has ended and its server is closed, so the sale below
    // is certain to find the port shut.
    servico.reset(); // the service stops between the start and the sale
    const QString erro = erroDe([&] { caixa.pagar(); });
    EXPECT_TRUE(erro.startsWith(QStringLiteral("Erro ao conectar Destaxa Client\r\nEndereço: 127.0.0.1\r\nPorta: %1\r\nErro: 10061-")
                                    .arg(porta)))
        << erro.toStdString();
    // No operation is left open: the next one is refused for the same reason, not as busy.
    EXPECT_FALSE(caixa.tef.EmTransacao());
    // The operation never reached the service, so the program is told through the error alone and
    // no end of operation is reported.
    EXPECT_TRUE(caixa.finalizadas.isEmpty());
    EXPECT_EQ(respostasGravadas(pasta.path()), QStringList());
}

// An approval whose amount is not a number, or whose instalments pass the bound, is not taken by the
// sale and is undone once at the next start through the service's pending list; one cut before its
// end is the operator's, told once. No file holds the card number.
TEST(DestaxaCliente, CutOrMistypedApprovalIsSettledOnceAtTheNextStart)
{
    struct Caso {
        const char* nome;
        // Receives the complete approval and returns what goes out in its place. The service has
        // counted the sale as approved by then, whatever the program makes of the reply.
        std::function<QList<QByteArray>(const QByteArray&)> final;
        QStringList acoes; // what the pending list was answered at the first restart
        int avisos;
    };
    const Caso casos[] = {
        {"amount not a number",
         [](QByteArray m) { return QList<QByteArray>{m.replace("transacao_valor=\"10.50\"", "transacao_valor=\"dez\"")}; },
         {QStringLiteral("101:Desfazer")}, 0},
        {"instalments past the bound",
         [](QByteArray m) { return QList<QByteArray>{m + "transacao_parcela=\"3000000\"\r\n"}; },
         {QStringLiteral("101:Desfazer")}, 0},
        {"cut before its end",
         [](const QByteArray& m) { return QList<QByteArray>{kSemFim + m.left(m.size() / 2), kFechar}; }, {}, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir pasta;
        Servico s;
        s.final = c.final;
        ServicoDestaxa servico(std::ref(s));
        {
            Caixa caixa(pasta.path(), servico.porta(), false);
            caixa.tef.Inicializar();
            (void)erroDe([&] { (void)caixa.pagar(); });
            EXPECT_FALSE(caixa.tef.UltimaRespostaTEF().Sucesso);
            EXPECT_EQ(caixa.tef.RespostasTEF().Count(), 0);
        }
        // The first restart settles the charge or gives the notice. The second proves it was
        // remembered: no answer to the pending list and no notice again.
        for (int reinicio = 1; reinicio <= 2; ++reinicio) {
            SCOPED_TRACE(reinicio);
            // Cleared on each round so the expected values are those of one restart, not the sum
            // of both.
            s.acoes.clear();
            servico.limpar();
            Caixa caixa(pasta.path(), servico.porta());
            QStringList avisos;
            caixa.tef.QuandoAvisoOperador = [&](const QString& m) { avisos << m; };
            // Even with its sale recorded (paid another way), a refused approval is never confirmed.
            caixa.tef.QuandoVerificarVendaGravada = [](const QString&) { return true; };
            caixa.tef.Inicializar();
            EXPECT_EQ(s.acoes, reinicio == 1 ? c.acoes : QStringList());
            EXPECT_EQ(avisos.size(), reinicio == 1 ? c.avisos : 0) << avisos.join(u'|').toStdString();
            if (!avisos.isEmpty()) {
                // The notice has to name the sale's document, as the operator needs it to find the
                // charge.
                EXPECT_TRUE(avisos.first().contains(QStringLiteral("VENDA-1"))) << avisos.first().toStdString();
            }
        }
        EXPECT_EQ(arquivosCom(pasta.path(), kPAN), QStringList());
    }
}
