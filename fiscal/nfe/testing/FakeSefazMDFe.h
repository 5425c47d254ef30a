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

    // The authority's own books: once on, a service with no reply queued answers from what it authorised and
    // registered before, as the authoriser does: one key per number ("Duplicidade de MDF-e" for the same key or
    // the same number under another), each event once ("Duplicidade de evento"), the consultation with the
    // protocol and the events of the key, and the manifests of an issuer not closed.
    void usarMemoria();
    // The next request of the service is served in full (the authority acts) and its reply is lost: held back
    // `atraso` ms, past the client's time-out, or with 0 the connection dropped.
    void perderResposta(const QString& servico, int atraso = 0);
    // The keys the authority holds for a number of the issuer, in the order it authorised them.
    [[nodiscard]] QStringList chavesDoNumero(int nMDF) const;
    // What the consultation of the key would answer (217 for an unknown key).
    [[nodiscard]] int situacao(const QString& chave) const;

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
    struct EventoGuardado {
        QString tpEvento;
        int nSeqEvento = 0;
        QString nProt;
        QString detEvento;
    };
    struct Guardado {
        QString chave;
        QString nProt;
        QString digVal;
        int situacao = 100;  // 100 authorised, 132 closed, 101 cancelled
        QList<EventoGuardado> eventos;
    };
    platform::net::testing::ScriptedReply atender(const platform::net::testing::RecordedRequest& req);
    // The reply of the books to the request; empty when the service has none.
    QString daMemoria(const PedidoSefaz& p);
    QString protocoloNovo();

    platform::net::testing::FakeHttpsServer m_servidor;
    mutable std::mutex m_mutex;
    QHash<QString, std::deque<Passo>> m_roteiros;
    QList<PedidoSefaz> m_pedidos;
    bool m_memoria = false;
    QList<Guardado> m_guardados;
    QHash<QString, std::deque<int>> m_perdas;
    int m_protocolos = 0;
};

} // namespace kiv::fiscal::nfe::testing
