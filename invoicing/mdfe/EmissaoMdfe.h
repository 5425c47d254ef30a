// The manifest (MDF-e) of goods carried in the company's own vehicle: its number, its document record filled
// from the rows, and sending, closing, cancelling, printing and recovering it through the MDF-e component.
// The only writer of mdfe_envios. No windows here: the screen shows what each call answers.
#pragma once

#include <QString>
#include <QStringList>

namespace kiv::platform::db {
class Connection;
}
namespace kiv::fiscal::mdfe {
class TMDFe;
class TZUDaMDFe;
}

namespace kiv::invoicing::mdfe {

using platform::db::Connection;

// What the screen shows after a call: nothing, a message or an alert.
struct Resposta {
    bool feito = false;   // the authority registered it and the row was written
    QString texto;        // the text to show; empty: nothing
    bool alerta = false;  // shown as an alert ("Alerta") rather than a message
};

// The justification's limits of the cancellation event.
inline constexpr int kJustificativaMin = 15;
inline constexpr int kJustificativaMax = 255;
// Empty when the trimmed text fits the event; otherwise the message to show.
[[nodiscard]] QString motivoJustificativa(const QString& justificativa);

// The number the next authorised manifest would get (a look: two callers may see the same one).
[[nodiscard]] int proximo_numero_mdfe(Connection& conn);
// Gives the next number out under the counter's row lock, held until the caller's transaction ends.
[[nodiscard]] int reservaNumeroMdfe(Connection& conn);

// Writes the transmission rows of authorisations left pending (the row's write failed after the authority
// answered), each on its own; a failing one stays pending. Then the authorisations only the manifest folder
// `pastaMdfe` still holds (the pending record itself was lost): the counter passes their numbers, and each gets
// its row when one manifest in preparation has its states and keys. Returns the texts to show. At start-up.
QStringList retomaAutorizacoesPendentes(Connection& conn, const QString& pastaMdfe = {}, int idUsuario = 0);

class EmissaoMdfe {
public:
    // `componente` is configured already (environment, certificate, state, manifest folder, printer).
    EmissaoMdfe(Connection& conn, fiscal::mdfe::TZUDaMDFe& componente, int idUsuario);

    // The document record of the manifest, numbered `numero`, from its rows and the company row.
    void preenche(int idMdfe, int numero, fiscal::mdfe::TMDFe& m);

    // "Enviar": numbered, signed, validated and sent. An authorisation is kept pending with its number in the
    // transaction that gave the number out, then written as the "AUTORIZADA" row and printed once; anything
    // else gives the number back. Every call first writes what a failed write left pending.
    Resposta enviar(int idMdfe);
    // "Finalizar"; `idEnvio` is the transmission row chosen in the screen (0: none).
    Resposta finalizar(int idMdfe, int idEnvio);
    // Whether "Cancelar" may go on to ask for its justification: done, or the refusal to show.
    Resposta podeCancelar(int idMdfe);
    // "Cancelar" with the typed justification (checked against the event's limits first).
    Resposta cancelar(int idMdfe, int idEnvio, const QString& justificativa);
    // "Imprimir".
    Resposta imprimir(int idMdfe);
    // "2° Via XML".
    Resposta segundaVia(int idMdfe, int idEnvio);

private:
    // The manifest's pending authorisation written as its row; false when it is still pending.
    bool retoma(int idMdfe);
    bool temStatus(int idMdfe, const QString& status);
    bool temEnvio(int idMdfe);
    QString statusDoEnvio(int idEnvio, int idMdfe, QString* chave = nullptr);
    QString chaveDoStatus(int idMdfe, const QString& status);
    // Loads the saved manifest of the key into the emptied list; the row's copy when the file is gone.
    void carrega(const QString& chave);
    void imprimeCarregado();
    // Sends the one event; a null text when registered (135), else the authority's reason.
    QString enviaEvento();

    Connection& m_conn;
    fiscal::mdfe::TZUDaMDFe& m_mdfe;
    int m_idUsuario;
};

} // namespace kiv::invoicing::mdfe
