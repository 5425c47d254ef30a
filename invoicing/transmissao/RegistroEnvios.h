// The transmission record of outgoing invoices (nf_saida_envios): one row per transmission event.
#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <optional>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::invoicing::transmissao {

inline constexpr const char* kStatusErro = "ERRO";
inline constexpr const char* kStatusAutorizada = "AUTORIZADA";
inline constexpr const char* kStatusDenegada = "DENEGADA";
inline constexpr const char* kStatusCancelada = "CANCELADA";
inline constexpr const char* kStatusCartaCorrecao = "CARTA CORREÇÃO";

struct DataHora {
    QDate data;
    QTime hora;
};

// The database server's date and time: transmission rows never take the workstation's clock.
[[nodiscard]] DataHora dataHoraServidor(platform::db::Connection& conn);

struct LinhaEnvio {
    int id = 0;
    int idNfSaida = 0;
    std::optional<int> nnf;
    QString chave;
    QString xml;
    QString status;
    QString cstat;
    QDate data;
    QTime hora;
    int idUsuario = 0;
    QString obs;
};

// What an invoice's rows say of its document, whatever order they were written in (the NFC-e road writes the
// authorisation on the first row and each failure as a new one; a recovery rewrites the first row).
enum class EstadoDocumento {
    SemEnvio,    // nothing was sent (no row, or only the reserved number)
    Tentado,     // a send was attempted and no outcome is on record: the authority may hold it
    Autorizado,  // authorised (a correction letter keeps it so)
    Denegado,
    Cancelado,
};

struct DocumentoNota {
    int idNfSaida = 0;
    QString modelo;
    EstadoDocumento estado = EstadoDocumento::SemEnvio;
    QString chave;  // the key of the outcome, else of the last attempt
    std::optional<int> nnf;
};

// Reads and writes an invoice's rows in whatever transaction the caller holds.
class RegistroEnvios {
public:
    explicit RegistroEnvios(platform::db::Connection& conn) : m_conn(conn) {}

    // The invoice's first row (the earliest), the one every outcome of its document is written to.
    [[nodiscard]] std::optional<LinhaEnvio> primeira(int idNfSaida) const;
    [[nodiscard]] QList<LinhaEnvio> linhas(int idNfSaida) const;
    // The row written before anything is sent: status "ERRO", the key and the number, no date.
    int inserePreEnvio(int idNfSaida, const QString& chave, int nnf);
    // A new row; returns its id.
    int insere(const LinhaEnvio& linha);
    // Rewrites every column of an existing row but its id and invoice.
    void atualiza(const LinhaEnvio& linha);
    // A row holding only the invoice's number (the outgoing-invoice screen, a return's NF-e).
    void insereNumero(int idNfSaida, int nnf);
    // The same, unless the invoice has a row already (the order counter's NF-e, run again).
    void insereNumeroSeNovo(int idNfSaida, int nnf);
    // The authorised row of a number spent on an adjustment ("AJUSTE"), never sent.
    void insereAjuste(int idNfSaida, int nnf);
    // An existing row taken as the authorisation of an invoice read back from the authority.
    void registraAutorizacao(int idEnvio, int idNfSaida, int nnf, const QString& chave, const QString& xml);
    // Deletes one row (maintenance: a row of an invoice the authority never answered).
    void apaga(int idEnvio);
    // Whether this invoice of this model holds the number as authorised. An event is for one
    // invoice: the same number in the other model, or in another invoice, does not count.
    [[nodiscard]] bool numeroAutorizado(int idNfSaida, const QString& modelo, int nnf) const;
    // The current state of the invoice's document.
    [[nodiscard]] DocumentoNota documento(int idNfSaida) const;
    // The documents of the invoices of the model ("55", "65"; empty: both) that carry the order, as their own
    // order or linked to it.
    [[nodiscard]] QList<DocumentoNota> documentosDoPedido(int numPedido, const QString& modelo) const;
    // Whether one of them is authorised: the order was invoiced.
    [[nodiscard]] bool pedidoAutorizado(int numPedido, const QString& modelo) const;
    // An outcome is on record (authorised or denied): the number is spent and must not be sent again.
    [[nodiscard]] bool temDesfecho(int idNfSaida) const;

private:
    platform::db::Connection& m_conn;
};

} // namespace kiv::invoicing::transmissao
