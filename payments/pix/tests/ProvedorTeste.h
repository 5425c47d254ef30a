// A local provider over mutual TLS and a client bound to it, for the provider-client tests.
#pragma once

#include "payments/pix/TZUDaPSP.h"
#include "platform/crypto/testing/TestPki.h"
#include "platform/net/testing/FakeHttpsServer.h"

#include <QStringList>

namespace kiv::payments::pix::testes {

using kiv::platform::crypto::testing::IssuedCertificate;
using kiv::platform::crypto::testing::TlsTestPki;
using kiv::platform::net::testing::FakeHttpsServer;
using kiv::platform::net::testing::ScriptedReply;

// Built on first use and shared by the scenarios, so the server certificate, the client
// certificate and caFile come from one and the same set.
inline const TlsTestPki& pki()
{
    static const TlsTestPki instance(QStringLiteral("AC PSP TESTE"), QStringLiteral("LOJA TESTE LTDA:11222333000181"));
    return instance;
}

// Answers the client with fixed settings and keeps the log lines in linhas for a test to read. The
// "QR:" prefix shows which location was passed on.
class Host : public TZUDaPSPHost {
public:
    TZUDaPixCDAmbiente Ambiente() const override { return TZUDaPixCDAmbiente::ambTeste; }
    int TimeOut() const override { return 5; }
    int NivelLog() const override { return 4; }
    void RegistrarLog(const QString& linha) override { linhas << linha; }
    QString RecebedorNome() const override { return recebedorNome; }
    QString RecebedorCidade() const override { return recebedorCidade; }
    QString GerarQRCodeDinamico(const QString& location) override { return QStringLiteral("QR:") + location; }
    bool ValidarCopiaECola() const override { return validarCopiaECola; }
    QStringList linhas;
    QString recebedorNome;
    QString recebedorCidade;
    bool validarCopiaECola = false;
};

class Provedor : public TZUDaPSPCertificate {
public:
    // The URLs are asked once, here, so the server must exist before the provider does.
    explicit Provedor(const FakeHttpsServer& s)
        : base(s.url(QStringLiteral("/api/v2/"))), token(s.url(QStringLiteral("/oauth/token")))
    {
    }
    QString base;
    QString token;

protected:
    QString ObterURLAmbiente(TZUDaPixCDAmbiente) override { return base; }
    QString ObterURLToken(TZUDaPixCDAmbiente) override { return token; }
};

inline const QByteArray kSenhaPfx = "senha-pfx";
inline const QString kSegredo = QStringLiteral("segredo-do-cliente");
inline const QString kTxId = QStringLiteral("abcdefghijklmnopqrstuvwxyz123");

struct Cenario {
    // Wires the client as a shop would: host, authority file, client certificate with its
    // password, then credentials. A test can pass another server certificate to see how the client
    // reacts to it.
    explicit Cenario(const IssuedCertificate& cert = pki().server) : server(cert.certificate, cert.key, true), psp(server)
    {
        psp.SetZUDaPixCD(&host);
        psp.Http().options().caFile = pki().caFile;
        psp.SetPFX(pki().client.pfx(kSenhaPfx));
        psp.SetSenhaPFX(kSenhaPfx);
        psp.SetClientID(QStringLiteral("cliente-id"));
        psp.SetClientSecret(kSegredo);
        // The client's clock reads agora at the time of the call, so a test moves time by
        // assigning that field. The lambda holds this: the scenario must stay where it was built.
        psp.SetRelogio([this] { return agora; });
    }
    // One request as an end point makes it.
    bool pedir(const QString& metodo, const QString& ep, const QStringList& caminho, const QByteArray& corpo = {})
    {
        psp.PrepararHTTP();
        psp.PathParams() = caminho;
        // An empty body is left unset, so SetCorpo is not called at all.
        if (!corpo.isEmpty())
            psp.SetCorpo(corpo);
        // Cleared first, so that a failed call does not show the previous reply.
        resposta.clear();
        return psp.AcessarEndPoint(metodo, ep, resposta, codigo);
    }
    // What the server received, in its order, as method and path: "POST /oauth/token".
    QStringList caminhos() const
    {
        QStringList out;
        for (const auto& r : server.requests())
            out << QString::fromLatin1(r.method + ' ' + r.path);
        return out;
    }
    // Supplies the token through the callback. Its expiry counts from agora when the callback
    // runs: at the starting time of 12:00 it is 13:00.
    void manual()
    {
        psp.OnAntesAutenticar = [this](QString& t, QDateTime& v) {
            t = QStringLiteral("tok-manual");
            v = agora.addSecs(3600);
        };
    }

    Host host;
    // The order of these members matters: psp takes its URLs from server while being built, and
    // the host it is given is destroyed after it.
    FakeHttpsServer server;
    Provedor psp;
    QDateTime agora = QDateTime(QDate(2024, 5, 1), QTime(12, 0));
    QByteArray resposta;
    // -1 is no HTTP status, so a test can tell that no code was written.
    int codigo = -1;
};

// Builds a token reply with the lifetime in seconds as a JSON number; t goes in unescaped.
inline ScriptedReply token(const char* t, int segundos)
{
    return {200, QByteArray(R"({"access_token":")") + t + R"(","token_type":"Bearer","expires_in":)" +
                     QByteArray::number(segundos) + '}',
            {{"Content-Type", "application/json"}}};
}

} // namespace kiv::payments::pix::testes
