// A bank's API on 127.0.0.1 for the boleto web-service tests: HTTPS with a throwaway authority,
// OAuth token routes, REST and SOAP end points with scripted answers per route, every request
// recorded, a route that registers and then answers too late, and a wrong-host certificate.
// While it lives, every bank host the clients resolve points at it.
#pragma once

#include "finance/boleto/ws/BoletoWSTipos.h"
#include "platform/crypto/testing/TestPki.h"
#include "platform/net/testing/FakeHttpsServer.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>

namespace kiv::finance::boleto {
class TZUDaBoleto;
}

namespace kiv::finance::boleto {
struct TZUDaSacado;
}

namespace kiv::finance::boleto::testing {

using platform::net::testing::RecordedRequest;
using platform::net::testing::ScriptedReply;

class FakeBankApi {
public:
    enum class Certificado {
        Valido,    // issued for 127.0.0.1 by the authority of caFile()
        OutroHost  // issued by the same authority for another host name
    };
    // With `exigirCertificadoCliente` a client without a certificate is refused at the handshake.
    explicit FakeBankApi(Certificado certificado = Certificado::Valido, bool exigirCertificadoCliente = false);
    ~FakeBankApi();
    FakeBankApi(const FakeBankApi&) = delete;
    FakeBankApi& operator=(const FakeBankApi&) = delete;

    // The authority to trust (a PEM file) and the shop's certificate it issued (for mutual TLS).
    [[nodiscard]] static QString caFile();
    [[nodiscard]] static const platform::crypto::testing::IssuedCertificate& certificadoLoja();
    [[nodiscard]] QString origem() const;  // "https://127.0.0.1:port"

    // Token routes: POST to `caminho` with grant_type client_credentials (Basic header or
    // client_id/client_secret fields), password (username/password) or the JWT-bearer grant
    // (an assertion of three parts). Accepted: 200 with a new "tok-N" valid for an hour; else 401.
    void rotaToken(const QByteArray& caminho);
    void aceitarCliente(const QString& clientId, const QString& clientSecret);
    void aceitarUsuario(const QString& usuario, const QString& senha);
    // Answers of the token routes in order, instead of the grant check (a refusal, a reply that
    // is no JSON); when they run out the grant check answers again.
    void roteiroToken(const ScriptedReply& resposta);
    [[nodiscard]] QStringList tokensEmitidos() const;

    // Scripted answers of a route: method, path without its query and, for SOAP, the SOAPAction
    // (empty: any). Queued answers go in order and the last one repeats.
    void responder(const QByteArray& metodo, const QByteArray& caminho, const ScriptedReply& resposta,
                   const QByteArray& soapAction = {});
    void responder(const QByteArray& metodo, const QByteArray& caminho,
                   std::function<ScriptedReply(const RecordedRequest&)> resposta, const QByteArray& soapAction = {});
    // Time-out mode of a route: the request is recorded (the bank registered it) and the answer
    // comes after `ms`, later than the client waits.
    void demorar(const QByteArray& metodo, const QByteArray& caminho, int ms, const QByteArray& soapAction = {});

    // Every request in order of arrival; or those of one route.
    [[nodiscard]] QList<RecordedRequest> pedidos() const;
    [[nodiscard]] QList<RecordedRequest> pedidos(const QByteArray& metodo, const QByteArray& caminho,
                                                 const QByteArray& soapAction = {}) const;
    // Failed TLS handshakes (a client that refused the certificate, or had none when required).
    [[nodiscard]] int handshakesRecusados() const;

    [[nodiscard]] static ScriptedReply json(int status, const QByteArray& corpo);
    [[nodiscard]] static ScriptedReply xml(int status, const QByteArray& corpo);

private:
    struct Rota {
        QList<ScriptedReply> fila;
        std::function<ScriptedReply(const RecordedRequest&)> funcao;
        int demoraMs = 0;
    };
    [[nodiscard]] ScriptedReply atender(const RecordedRequest& r);
    [[nodiscard]] ScriptedReply token(const RecordedRequest& r);
    [[nodiscard]] static QByteArray chave(const QByteArray& metodo, const QByteArray& caminho, const QByteArray& acao);

    std::unique_ptr<platform::net::testing::FakeHttpsServer> m_servidor;
    mutable std::mutex m_mutex;
    QList<QByteArray> m_rotasToken;
    QHash<QString, QString> m_clientes, m_usuarios;
    QList<ScriptedReply> m_roteiroToken;
    QStringList m_tokens;
    QHash<QByteArray, Rota> m_rotas;
    QString m_hostAnterior;  // the redirection in force before this one
};

// A payer of the tests: MARIA, CPF 123.456.789-09, RUA B 5, CENTRO, CANOAS-RS, CEP 92000-000.
void PagadorDeTeste(TZUDaSacado& sacado);

// Sends the component's titles (or its list query) as `op` through one dispatcher.
bool EnviarOperacao(TZUDaBoleto& boleto, TOperacao op);
// The body the selected bank's writer builds for the first title as `op`, nothing sent.
[[nodiscard]] QByteArray CorpoDoPrimeiro(TZUDaBoleto& boleto, TOperacao op);

} // namespace kiv::finance::boleto::testing
