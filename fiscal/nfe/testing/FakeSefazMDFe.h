// The national MDF-e authoriser for the tests: HTTPS with client certificates on 127.0.0.1, one address per service,
// SOAP 1.2 envelopes in and out (the manifest compressed in the body, as the synchronous reception takes it) and
// replies scripted per service.
#pragma once

#include "fiscal/base/TZUDaDFe.h"
#include "fiscal/nfe/testing/FakeSefaz.h"
#include "platform/net/testing/FakeHttpsServer.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <mutex>

namespace kiv::fiscal::nfe::testing {

class FakeSefazMDFe {
public:
    using Roteiro = std::function<QString(const PedidoSefaz&)>;

    FakeSefazMDFe();
    FakeSefazMDFe(const FakeSefazMDFe&) = delete;
    FakeSefazMDFe& operator=(const FakeSefazMDFe&) = delete;

    // Points the component at this authoriser: the test certificate (CNPJ 11222333000181) with its password, the
    // authority's CA, a short time-out and a services table whose state sections, in both environments, lead to
    // the national authoriser's, which sends every service here.
    void configurar(TZUDaDFe& dfe) const;
    [[nodiscard]] QStringList tabelaServicos() const;
    [[nodiscard]] QString url(const QString& servico) const;

    // Replies for the service's next requests, in order; a request with nothing queued gets HTTP 500. `atraso`
    // holds the answer back that long (a time-out test).
    void responder(const QString& servico, const QString& resposta, int atraso = 0);
    void responder(const QString& servico, Roteiro roteiro, int atraso = 0);
    [[nodiscard]] QList<PedidoSefaz> pedidos(const QString& servico = {}) const;

    // Reply pieces with the authoriser's layout (namespace of the MDF-e).
    static QString retConsStatServMDFe(int cStat, const QString& xMotivo, int tMed = 1);
    static QString protMDFe(const QString& chave, int cStat, const QString& xMotivo, const QString& nProt,
                            const QString& digVal);
    // The synchronous reception's answer; `protocolo` a protMDFe.
    static QString retMDFe(int cStat, const QString& xMotivo, const QString& protocolo = {});
    static QString retConsSitMDFe(const QString& chave, int cStat, const QString& xMotivo,
                                  const QString& protocolo = {}, const QString& eventos = {});
    static QString retEventoMDFe(const QString& chave, const QString& tpEvento, int nSeqEvento, int cStat,
                                 const QString& xMotivo, const QString& nProt);
    // A registered event as the consultation lists it.
    static QString procEventoMDFe(const QString& chave, const QString& tpEvento, int nSeqEvento, int cStat,
                                  const QString& xMotivo, const QString& nProt, const QString& detEvento);
    // `abertos` are pairs of key and protocol of the manifests not closed.
    static QString retConsMDFeNaoEnc(int cStat, const QString& xMotivo,
                                     const QList<std::pair<QString, QString>>& abertos = {});

    // Scripts built from the request: the sent manifest's own key and digest in an authorisation (cStat 100) or
    // a rejection of it; the event's key, type and sequence in its registration (cStat 135) or refusal.
    static Roteiro autorizar(const QString& nProt = QStringLiteral("958260000000001"));
    static Roteiro rejeitarManifesto(int cStat, const QString& xMotivo);
    static Roteiro registrarEvento(const QString& nProt = QStringLiteral("958260000000099"), int cStat = 135,
                                   const QString& xMotivo = QStringLiteral("Evento registrado e vinculado a MDF-e"));

private:
    struct Passo {
        Roteiro roteiro;
        int atraso = 0;
    };
    platform::net::testing::ScriptedReply atender(const platform::net::testing::RecordedRequest& req);

    platform::net::testing::FakeHttpsServer m_servidor;
    mutable std::mutex m_mutex;
    QHash<QString, std::deque<Passo>> m_roteiros;
    QList<PedidoSefaz> m_pedidos;
};

} // namespace kiv::fiscal::nfe::testing
