// The national NFS-e API as a local peer for the tests, on a FakeServidorMunicipal: it keeps what it was sent
// and answers in the API's published shapes (documents gzip + Base64 in JSON, the "erros" lists, the
// problem-details body of a 404): POST /nfse authorises a DPS once and answers E0014 with the note's key to the
// same DPS again; GET and HEAD /dps/{id}, GET /nfse/{key}, the events, the agreement of a municipality and the
// DANFSe answer from what it holds. Faults can be scripted per route: the reply dropped, late, a 5xx or a cut
// body, after acting or before; a request can be held until the test lets it go.
#pragma once

#include "fiscal/nfse/testing/FakeServidorMunicipal.h"
#include "platform/xml/XmlDocument.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <mutex>

namespace kiv::fiscal::nfse::testing {

class FakeApiNacional {
public:
    // What goes wrong with the next request of a route.
    enum class Falha {
        DerrubarDepoisDeAgir,  // the request is carried out, the connection then breaks
        DerrubarSemAgir,       // the connection breaks, nothing is done
        AtrasarDepoisDeAgir,   // carried out, the answer comes after the client has given up
        Erro503DepoisDeAgir,   // carried out, the gateway answers 503
        Erro503SemAgir,        // 503, nothing done
        CortarCorpoDepoisDeAgir, // carried out, half the answer comes and the connection breaks
    };

    // Serves the requests `servidor` has no queued answer for; the services' paths are those of
    // FakeServidorMunicipal::tabelaNacional.
    explicit FakeApiNacional(FakeServidorMunicipal& servidor);
    ~FakeApiNacional();
    FakeApiNacional(const FakeApiNacional&) = delete;
    FakeApiNacional& operator=(const FakeApiNacional&) = delete;

    // `rota` is the method and the API path's first segment: "POST /nfse", "GET /dps", "GET /nfse",
    // "POST /eventos", "GET /eventos", "GET /parametrizacao", "GET /danfse".
    void falhar(const QString& rota, Falha falha);
    // The next DPS is refused with this message (HTTP 400), nothing recorded.
    void recusar(const QString& codigo, const QString& descricao);
    // The next request of the route waits, after acting, until soltar(); esperarChegada() returns once it is there.
    void segurar(const QString& rota);
    void esperarChegada();
    void soltar();
    // A municipality the national system has no agreement with (its agreement query answers 404).
    void semConvenio(int codigoMunicipio);
    // The name the API gives a municipality in its notes (São Paulo's is known from the start).
    void municipio(int codigo, const QString& nome);

    // The key the API gives its n-th NFS-e.
    [[nodiscard]] static QString chave(int numero);
    // What it holds: the DPS ids it turned into NFS-e, in order, and how many DPS it received in all.
    [[nodiscard]] QStringList dpsAutorizadas() const;
    [[nodiscard]] int dpsRecebidas() const;
    [[nodiscard]] QString chaveDaDps(const QString& idDps) const;
    // The NFS-e document of a key, as GET /nfse/{key} gives it.
    [[nodiscard]] QString nfse(const QString& chave) const;
    // An event of a note (a cancellation, sequence 1 unless given), as it would have been registered.
    void registrarEvento(const QString& chave, const QString& codigo, int sequencia = 1);

private:
    struct Nota {
        QString idDps;
        QString chave;
        QString xml;
        QList<QPair<QString, int>> eventos; // code ("101101") and sequence
    };
    std::optional<platform::net::testing::ScriptedReply> atender(const PedidoMunicipal& p);
    platform::net::testing::ScriptedReply emitir(const PedidoMunicipal& p);
    [[nodiscard]] QString notaDaDps(const platform::xml::XmlNode& infDps, const QString& chave, int numero,
                                    const QString& dps) const;
    [[nodiscard]] QString nomeMunicipio(const QString& codigo) const;
    platform::net::testing::ScriptedReply rotear(const QString& metodo, const QStringList& caminho, const PedidoMunicipal& p);

    FakeServidorMunicipal& m_servidor;
    mutable std::mutex m_mutex;
    std::condition_variable m_sinal;
    QHash<QString, QList<Falha>> m_falhas;
    QList<QPair<QString, QString>> m_recusas;
    QString m_segurar;
    bool m_chegou = false;
    bool m_solto = false;
    QSet<int> m_semConvenio;
    QHash<int, QString> m_municipios {{3550308, QStringLiteral("São Paulo")}};
    QList<Nota> m_notas;
    int m_recebidas = 0;
};

} // namespace kiv::fiscal::nfse::testing
