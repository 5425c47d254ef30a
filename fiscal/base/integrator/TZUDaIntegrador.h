// File exchange with a state's fiscal integrator: a request XML goes into its input folder, the answer of the same
// session is awaited in its output folder.
#pragma once

#include "fiscal/base/EZUDaException.h"
#include "fiscal/base/TGerador.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

namespace kiv::fiscal {

class EIntegradorException : public EZUDaException {
public:
    using EZUDaException::EZUDaException;
};

class EComandoIntegradorException : public EZUDaException {
public:
    using EZUDaException::EZUDaException;
};

class TZUDaIntegrador;
class TEnviarPagamento;
class TStatusPagamento;
class TVerificarStatusValidador;
class TRespostaFiscal;
class TRespostaPagamento;
class TRespostaStatusPagamento;
class TRespostaVerificarStatusValidador;
class TRetornoRespostaFiscal;

class TIntegradorResposta {
public:
    void Clear();
    void LerResposta(const QString& XML);
    int Identificador = 0;
    QString Codigo;
    QString Valor;
};

class TComandoIntegrador {
public:
    explicit TComandoIntegrador(TZUDaIntegrador& owner) : m_owner(owner) {}

    QString EnviaComando(int numeroSessao, const QString& Nome, const QString& Comando, int TimeOutComando = 0);
    void Clear();

    [[nodiscard]] const QString& PastaInput() const { return m_pastaInput; }
    void setPastaInput(const QString& value);
    [[nodiscard]] const QString& PastaOutput() const { return m_pastaOutput; }
    void setPastaOutput(const QString& value);
    QString PastaBackup;
    int Timeout = 30;
    [[nodiscard]] bool ErroTimeout() const { return m_erroTimeout; }
    [[nodiscard]] const QString& Erro() const { return m_erro; }
    [[nodiscard]] const QString& Resposta() const { return m_resposta; }
    [[nodiscard]] const TIntegradorResposta& IntegradorResposta() const { return m_integradorResposta; }

    // Clock (milliseconds) and sleep of the wait; tests put a clock of their own here.
    std::function<std::int64_t()> Relogio;
    std::function<void(int ms)> Dormir;

private:
    [[nodiscard]] std::int64_t agora() const;
    void dormir(int ms) const;
    QString CriarArquivo(const QString& base, const QString& Comando);
    bool AguardarResposta(int numeroSessao, QString& resposta);
    void Backup(const QString& nome, const QString& conteudo) const;

    TZUDaIntegrador& m_owner;
    QString m_pastaInput = QStringLiteral("C:\\Integrador\\Input\\");
    QString m_pastaOutput = QStringLiteral("C:\\Integrador\\Output\\");
    QString m_erro;
    bool m_erroTimeout = false;
    QString m_resposta;
    TIntegradorResposta m_integradorResposta;
};

// A QObject so that the document components linked to it let go of it when it is destroyed.
class TZUDaIntegrador : public QObject {
public:
    TZUDaIntegrador();
    virtual ~TZUDaIntegrador() = default;

    void Clear();
    void SetNomeMetodo(const QString& NomeMetodo, bool Homologacao);
    int GerarNumeroSessao();
    QString Enviar(bool AdicionarNumeroSessao);
    QString ConsultarNumeroSessaoIntegrador(int ANumeroSessao);
    void DoLog(const QString& AString);

    // The payment validator's messages; the caller owns the answer.
    std::unique_ptr<TRespostaPagamento> EnviarPagamento(TEnviarPagamento& Pagamento);
    std::unique_ptr<TRespostaStatusPagamento> EnviarStatusPagamento(TStatusPagamento& StatusPagamento);
    std::unique_ptr<TRespostaVerificarStatusValidador>
    VerificarStatusValidador(TVerificarStatusValidador& AVerificarStatusValidador);
    std::unique_ptr<TRetornoRespostaFiscal> RespostaFiscal(TRespostaFiscal& ARespostaFiscal);

    QString ArqLOG;
    std::function<void(const QString& ALogLine, bool& Tratado)> OnGravarLog;
    std::function<void(int& NumeroSessao)> OnGetNumeroSessao;
    [[nodiscard]] TComandoIntegrador& ComandoIntegrador() { return m_comando; }
    [[nodiscard]] bool ErroTimeout() const { return m_comando.ErroTimeout(); }
    [[nodiscard]] QString ErroResposta() const { return m_comando.Erro(); }
    [[nodiscard]] QString UltimaResposta() const { return m_comando.Resposta(); }
    [[nodiscard]] int NumeroSessao() const { return m_numeroSessao; }

    QStringList Respostas;
    QString NomeComponente;
    QString NomeMetodo;
    QStringList Parametros;

    // The request XML of the current parameters (one line, no declaration).
    [[nodiscard]] QString MontarRequisicao(int numeroSessao) const;

private:
    TComandoIntegrador m_comando;
    int m_numeroSessao = 0;
};

} // namespace kiv::fiscal
