// A local tax authority for the NF-e tests: HTTPS with client certificates on 127.0.0.1, one address per service,
// SOAP 1.2 envelopes in and out, and replies scripted per service (fixed texts or built from the request).
#pragma once

#include "fiscal/base/TZUDaDFe.h"
#include "platform/net/testing/FakeHttpsServer.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <mutex>

namespace kiv::fiscal::nfe::testing {

// One request as the authority saw it.
struct PedidoSefaz {
    QString modelo;          // "NFe" or "NFCe", from the address
    QString servico;         // name in the services table ("NfeAutorizacao")
    QByteArray soapAction;
    QString elementoCorpo;   // "nfeDadosMsg" or "nfeDadosMsgZip"
    QString corpo;           // the message inside the body element, unzipped when it came zipped
    QString cUFCabecalho;    // cUF of the SOAP header; empty when the request had no header
    QByteArray envelope;
    QByteArray certificadoCliente;

    // Text of the first element of that name in the message; empty when absent.
    [[nodiscard]] QString valor(const QString& tag) const;
    // Every value of that element, in order.
    [[nodiscard]] QStringList valores(const QString& tag) const;
    // Access keys of the NF-e in a batch (from their Id attributes), in order.
    [[nodiscard]] QStringList chavesNFe() const;
};

class FakeSefaz {
public:
    // Builds the reply element (retConsStatServ, retEnviNFe ...) from the request.
    using Roteiro = std::function<QString(const PedidoSefaz&)>;

    FakeSefaz();
    FakeSefaz(const FakeSefaz&) = delete;
    FakeSefaz& operator=(const FakeSefaz&) = delete;

    // Points the component at this authority: the test certificate (CNPJ 11222333000181) with its password, the
    // authority's CA, a short time-out and a services table whose sections for these UFs, both models and both
    // environments send every service here. The shared sections ("SVRS", "SVC-AN", "SVC-RS", "AN") are included.
    void configurar(TZUDaDFe& dfe, const QStringList& ufs = {QStringLiteral("SP")}) const;
    [[nodiscard]] QStringList tabelaServicos(const QStringList& ufs) const;
    // Address of a service in the table.
    [[nodiscard]] QString url(const QString& modelo, const QString& autorizador, const QString& servico) const;

    // Queues a reply for the service's next request; replies are used in order. A request with nothing queued is
    // answered with HTTP 500 so that a missing script fails loudly.
    void responder(const QString& servico, const QString& resposta);
    void responder(const QString& servico, Roteiro roteiro);
    // The answer of every request of the service that finds nothing queued (an authority that keeps serving).
    void responderSempre(const QString& servico, Roteiro roteiro);
    [[nodiscard]] QList<PedidoSefaz> pedidos(const QString& servico = {}) const;
    // Authoriser ("SP", "SVRS", "AN" ...) of each request, in order.
    [[nodiscard]] QStringList autorizadores() const;

    // Reply pieces with the authority's layout.
    static QString retConsStatServ(int cStat, const QString& xMotivo, int tMed = 1,
                                   const QString& dhRecbto = QStringLiteral("2026-03-15T10:30:00-03:00"));
    static QString protNFe(const QString& chave, int cStat, const QString& xMotivo, const QString& nProt,
                           const QString& digVal);
    // Synchronous batch answer: cStat 104 with the protocol, or an answer without protocol.
    static QString retEnviNFe(int cStat, const QString& xMotivo, const QString& protocolos = {},
                              const QString& nRec = {});
    static QString retConsReciNFe(const QString& nRec, int cStat, const QString& xMotivo,
                                  const QString& protocolos = {});
    static QString retConsSitNFe(const QString& chave, int cStat, const QString& xMotivo,
                                 const QString& protNFe = {}, const QString& procEventos = {});
    static QString procEventoNFe(const QString& chave, const QString& tpEvento, int nSeqEvento, int cStat,
                                 const QString& xMotivo, const QString& nProt, const QString& detEvento);

    // Event batch answer and one event's result.
    static QString retEnvEvento(int cStat, const QString& xMotivo, const QString& retEventos = {});
    static QString retEvento(const QString& chave, const QString& tpEvento, int nSeqEvento, int cStat,
                             const QString& xMotivo, const QString& nProt, int cOrgao = 35);

    // Registry answer; `cadastros` are infCad elements.
    static QString retConsCad(int cStat, const QString& xMotivo, const QString& uf, const QString& cadastros = {},
                              const QString& identificacao = {});
    static QString infCad(const QString& ie, const QString& cnpj, const QString& xNome, int cSit = 1);
    // Distribution answer; `docZips` are docZip elements made by docZip().
    static QString retDistDFeInt(int cStat, const QString& xMotivo, const QString& ultNSU, const QString& maxNSU,
                                 const QString& docZips = {});
    // One distributed document: gzip and Base64 of the text, as the national service sends it.
    static QString docZip(const QString& nsu, const QString& schema, const QByteArray& documento);
    // The compressed forms the service may use.
    enum class Compactacao { Gzip, Zlib, Deflate, Zip };
    static QByteArray compactar(const QByteArray& dados, Compactacao forma);

    // Security-code answer; `dados` are pairs of id and code.
    static QString retAdmCscNFCe(int indOp, int cStat, const QString& xMotivo,
                                 const QList<std::pair<int, QString>>& dados = {});

private:
    platform::net::testing::ScriptedReply atender(const platform::net::testing::RecordedRequest& req);

    platform::net::testing::FakeHttpsServer m_servidor;
    mutable std::mutex m_mutex;
    QHash<QString, std::deque<Roteiro>> m_roteiros;
    QHash<QString, Roteiro> m_sempre;
    QList<PedidoSefaz> m_pedidos;
    QStringList m_autorizadores;
};

// The services that the fake serves, with their namespace and SOAP action as the authorities publish them.
struct ServicoSefaz {
    const char* nome;
    const char* versao;
    const char* wsdl;
    const char* acao;
    const char* resultado = "nfeResultMsg";  // the reply's element inside the SOAP body
};
const QList<ServicoSefaz>& ServicosSefaz();

} // namespace kiv::fiscal::nfe::testing
