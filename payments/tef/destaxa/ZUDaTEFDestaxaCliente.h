// The exchange with the Destaxa service over one TCP connection: a request and its replies, the
// sequence numbers, the collection steps answered through the client's events, and the service
// requests as operations. Everything blocks the caller's thread.
#pragma once

#include "payments/tef/TZUDaTEFAPIClass.h"
#include "payments/tef/destaxa/ZUDaTEFDestaxaMensagens.h"

#include <functional>
#include <memory>

// A forward declaration is enough because the class is held only through a pointer here, which
// keeps the Qt network header out of the files that include this one.
class QTcpSocket;

namespace kiv::payments::tef::destaxa {

class TZUDaTEFDestaxaClient;

// Holds the connection together with the four records of the exchange, so request, reply and
// collection steps live exactly as long as this object. The mutual friend declarations let it and
// the client reach each other's private members.
class TZUDaTEFDestaxaSocket {
public:
    explicit TZUDaTEFDestaxaSocket(TZUDaTEFDestaxaClient* aOwner);
    // Has to be defined where QTcpSocket is a complete type, since destroying the unique_ptr
    // member deletes the socket.
    ~TZUDaTEFDestaxaSocket();
    TZUDaTEFDestaxaSocket(const TZUDaTEFDestaxaSocket&) = delete;
    TZUDaTEFDestaxaSocket& operator=(const TZUDaTEFDestaxaSocket&) = delete;

    bool ColetaAutomatica = true;
    [[nodiscard]] bool EmTransacao() const { return m_emTransacao; }
    // Empty until assigned. Calling an empty std::function throws std::bad_function_call, so it
    // has to be tested before the call.
    std::function<void(const QByteArray& aResposta)> OnQuandoReceberResposta;

    // These hand out the records themselves, not copies, so a change made through the reference is
    // seen by the next user of the same record.
    TZUDaTEFDestaxaTransacaoRequisicao& Requisicao() { return m_requisicao; }
    TZUDaTEFDestaxaTransacaoResposta& Resposta() { return m_resposta; }
    TZUDaTEFDestaxaAutomacaoColeta& ColetaRequisicao() { return m_coletaRequisicao; }
    TZUDaTEFDestaxaAutomacaoColeta& ColetaResposta() { return m_coletaResposta; }

    int Conectar();
    int Desconectar();
    void Reconectar();
    // `oculto`: the message carries a typed secret, kept out of the log.
    void Transmitir(const QByteArray& mensagem, bool oculto = false);
    void ExecutarTransacao();
    void AguardarResposta();
    void ExecutarColeta(bool aguardarResposta);

    bool Iniciar(int aSequencial);
    bool Finalizar();
    bool Consultar();
    bool Executar(const QString& aTransacao);
    bool Mostrar(TZUDaTEFDestaxaMensagem aMensagem);
    QByteArray Coletar(TZUDaTEFAPIDadoPinPad aSolicitacao, int aTamanhoMin, int aTamanhoMax, int aTempoEspera);

    [[nodiscard]] int LastError() const { return m_ultimoErro; }
    [[nodiscard]] QString LastErrorDesc() const;
    // Set when a reply broke off or never came after a request went out (cleared by the caller).
    bool RecepcaoInterrompida = false;

private:
    void enviar(const QByteArray& mensagem, bool oculto);
    int receber(QByteArray& texto);
    void TratarErro(int erro);
    void TratarErroColeta(int erro);
    // Control does not come back to the caller: the function can leave only by throwing or by
    // ending the program, so statements after a call to it do not run.
    [[noreturn]] void erroRecepcao(int erro);

    // Not owned. The client holds its socket object through a unique_ptr, so this pointer is good
    // only while that client exists.
    TZUDaTEFDestaxaClient* m_owner;
    std::unique_ptr<QTcpSocket> m_socket;
    QByteArray m_buffer;
    int m_ultimoErro = 0;
    QString m_ultimaDescricao;
    bool m_emTransacao = false;
    int m_reenviosSequencial = 0;
    // Clearing one of these records keeps its `sequencial` and the last text it read; those two
    // survive a Clear between requests.
    TZUDaTEFDestaxaTransacaoRequisicao m_requisicao;
    TZUDaTEFDestaxaTransacaoResposta m_resposta;
    TZUDaTEFDestaxaAutomacaoColeta m_coletaRequisicao;
    TZUDaTEFDestaxaAutomacaoColeta m_coletaResposta;

    friend class TZUDaTEFDestaxaClient;
};

class TZUDaTEFDestaxaClient {
public:
    TZUDaTEFDestaxaClient();
    ~TZUDaTEFDestaxaClient();
    // No copy, and therefore no implicit move: the socket object keeps a raw pointer to its
    // client, which would go on pointing at the old one.
    TZUDaTEFDestaxaClient(const TZUDaTEFDestaxaClient&) = delete;
    TZUDaTEFDestaxaClient& operator=(const TZUDaTEFDestaxaClient&) = delete;

    void Clear();

    QString EnderecoIP = QStringLiteral("localhost");
    QString Porta = QStringLiteral("60906");
    int TimeOut = 1000;
    QByteArray Terminador = terminadorDestaxa();
    // AplicacaoTela has no limit here, but the request's setAplicacao_tela keeps only the first 32
    // characters.
    QString Loja, Terminal, Aplicacao, AplicacaoTela, AplicacaoVersao, Estabelecimento;
    [[nodiscard]] int UltimoSequencial() const { return m_ultimoSequencial; }

    TZUDaTEFDestaxaSocket& Socket();
    // Each shortcut goes through Socket() again and refers into a record of that socket object, so
    // the reference must not be kept past the object's life.
    TZUDaTEFDestaxaTransacaoRequisicao& Requisicao() { return Socket().Requisicao(); }
    TZUDaTEFDestaxaTransacaoResposta& Resposta() { return Socket().Resposta(); }
    TZUDaTEFDestaxaAutomacaoColeta& ColetaRequisicao() { return Socket().ColetaRequisicao(); }
    TZUDaTEFDestaxaAutomacaoColeta& ColetaResposta() { return Socket().ColetaResposta(); }

    // Handlers answer through the reference parameters and have to set them before returning; one
    // that a handler leaves alone keeps the value the caller gave it.
    std::function<void(const QString& linha, bool& tratado)> OnGravarLog;
    std::function<void(TZUDaTEFAPIOperacaoAPI operacao, bool& cancelar)> OnAguardarResposta;
    std::function<void(const QString& aMensagem, const QStringList& aOpcoes, int& opcaoSelecionada, bool& cancelar)>
        OnColetarOpcao;
    std::function<void(const QString& aMensagem, const QString& aMascara, TZUDaTEFDestaxaColetaTipo aTipo,
                       QString& resposta, bool& cancelar)>
        OnColetarInformacao;
    std::function<void(const QString& aMensagem, int milissegundosExibicao, bool& cancelar)> OnExibirMensagem;
    std::function<void(const QString& dadosQRCode)> OnExibirQRCode;
    // The pauses of the exchange (after a send, before a reconnect); tests make them instant.
    std::function<void(int ms)> Aguardar;

    void GravarLog(const QString& aString, bool traduz = false);

    bool IniciarRequisicao();
    bool FinalizarRequisicao();
    bool CartaoVender();
    bool DigitalPagar();
    bool AdministracaoCancelar();
    bool AdministracaoPendente();
    bool AdministracaoReimprimir();
    bool ExecutarTransacao(const QString& aTransacao);
    bool ExecutarTransacaoAnterior(const QString& aTransacao);
    bool ExecutarTransacaoSilenciosa(const QString& aTransacao);

private:
    void TratarResposta(const QByteArray& aResposta);
    void ProcessarColeta();
    QString ColetarPeriodo();
    bool sucessoExecutar();
    bool administracao(const QString& nome, bool retornoExecutar, bool sequencialDaResposta);
    void exibirMensagem(const QString& texto, int ms, bool& cancelar);
    void pausar(int ms);

    // Readable through UltimoSequencial() but without a public setter; the socket can change it as
    // a friend.
    int m_ultimoSequencial = 0;
    std::unique_ptr<TZUDaTEFDestaxaSocket> m_socket;
    bool fExibirMensagem = true;
    bool fAguardandoQRCode = false;

    friend class TZUDaTEFDestaxaSocket;
};

} // namespace kiv::payments::tef::destaxa
