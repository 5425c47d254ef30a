// A local municipal NFS-e web service for the tests: HTTPS on 127.0.0.1 (a free port, a throwaway
// certificate of the test authority, client certificates taken), one address per service, and answers
// scripted per service, each wrapped as its transport carries it. Stopped when it goes away.
#pragma once

#include "platform/net/testing/FakeHttpsServer.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <mutex>
#include <optional>

namespace kiv::fiscal::nfse {
class TZUDaNFSeX;
}

namespace kiv::fiscal::nfse::testing {

// How an answer travels back.
enum class Transporte {
    Soap11, // inside the Body of a SOAP 1.1 envelope, text/xml
    Soap12, // inside the Body of a SOAP 1.2 envelope, application/soap+xml
    Xml,    // the text itself, text/xml
    Json,   // the text itself, application/json
};

struct ParteMultipart {
    QByteArray cabecalhos; // the part's header lines, CR LF between them
    QByteArray conteudo;
    [[nodiscard]] QByteArray nome() const;      // name="..." of Content-Disposition
    [[nodiscard]] QByteArray arquivo() const;   // filename="..."
};

// One request as the municipality saw it.
struct PedidoMunicipal {
    QString servico;            // the address path without the leading "/"
    QString consulta;           // the query string after "?", without it
    QByteArray metodo;
    QByteArray contentType;
    QByteArray soapAction;      // the SOAPAction header, or the action of a SOAP 1.2 content type
    QByteArray corpo;           // the bytes as sent
    QString mensagem;           // the content of the SOAP Body (its namespaces declared), the body otherwise
    QList<ParteMultipart> partes;
    platform::net::HttpHeaders cabecalhos;
    QByteArray certificadoCliente;

    [[nodiscard]] QByteArray cabecalho(const QByteArray& nome) const;
};

class FakeServidorMunicipal {
public:
    using Roteiro = std::function<QString(const PedidoMunicipal&)>;

    FakeServidorMunicipal();
    FakeServidorMunicipal(const FakeServidorMunicipal&) = delete;
    FakeServidorMunicipal& operator=(const FakeServidorMunicipal&) = delete;

    [[nodiscard]] QString url(const QString& servico) const;

    // The next request of the service gets this answer (answers are used in order). A request with
    // nothing queued gets HTTP 500, so a missing script fails loudly.
    void responder(const QString& servico, Transporte transporte, const QString& corpo, int status = 200);
    void responder(const QString& servico, Transporte transporte, Roteiro roteiro, int status = 200);
    // A SOAP fault as the answer (faultcode and faultstring for 1.1, Code and Reason for 1.2).
    void responderFalha(const QString& servico, Transporte transporte, const QString& codigo, const QString& texto,
                        int status = 500);
    // The connection is closed instead of answering.
    void derrubar(const QString& servico);
    // Requests that no queued answer serves are answered here (a peer with behaviour of its own, such as the
    // national API); without it, or when it answers nothing, they get HTTP 500. Runs on the server's thread.
    using Atendente = std::function<std::optional<platform::net::testing::ScriptedReply>(const PedidoMunicipal&)>;
    void atenderSemRoteiro(Atendente atendente);

    [[nodiscard]] QList<PedidoMunicipal> pedidos(const QString& servico = {}) const;

    // A municipality section (and its provider's, empty) whose every service address, in both
    // environments, is this server's.
    [[nodiscard]] QString tabelaMunicipio(int codigoIbge, const QString& nome, const QString& uf,
                                          const QString& provedor, const QString& extra = {}) const;
    // The component with the test certificate and authority, the OpenSSL back-ends, a short time-out and
    // `tabela` as its municipality table.
    void configurar(TZUDaNFSeX& componente, const QString& tabela) const;

    // The national API's document fields: the XML gzip-compressed and in Base64, and back from a JSON body.
    [[nodiscard]] static QString documentoNacional(const QString& xml);
    [[nodiscard]] static QString lerDocumentoNacional(const QByteArray& corpoJson, const char* campo);
    // A municipality of the national standard whose every national address is this server's, one
    // path per service ("GerarNFSe", "ConsultarDFe", ...) below which the API's own paths follow.
    [[nodiscard]] QString tabelaNacional(int codigoIbge, const QString& nome, const QString& uf) const;

    // The answer as the transport carries it.
    [[nodiscard]] static QByteArray envelope(Transporte transporte, const QString& corpo);
    [[nodiscard]] static QString falhaSoap(Transporte transporte, const QString& codigo, const QString& texto);

private:
    struct Resposta {
        Transporte transporte = Transporte::Xml;
        Roteiro roteiro;
        int status = 200;
        bool derrubar = false;
        bool cru = false; // the text is the whole body already
    };
    platform::net::testing::ScriptedReply atender(const platform::net::testing::RecordedRequest& req);

    platform::net::testing::FakeHttpsServer m_servidor;
    mutable std::mutex m_mutex;
    QHash<QString, std::deque<Resposta>> m_respostas;
    QList<PedidoMunicipal> m_pedidos;
    Atendente m_atendente;
};

} // namespace kiv::fiscal::nfse::testing
