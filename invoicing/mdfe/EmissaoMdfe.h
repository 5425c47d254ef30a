// The manifest (MDF-e) of goods carried in the company's own vehicle: its number, its document record filled
// from the rows, and sending, closing, cancelling, printing and recovering it through the MDF-e component.
// The only writer of mdfe_envios. No windows here: the screen shows what each call answers.
#pragma once

#include "fiscal/base/DFeEnums.h"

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
    // `componente` is configured already (environment, certificate, state, manifest folder, printer). `estacao` names
    // this workstation to the others while it holds a manifest (the machine's name when empty).
    EmissaoMdfe(Connection& conn, fiscal::mdfe::TZUDaMDFe& componente, int idUsuario, const QString& estacao = {});

    // The document record of the manifest, numbered `numero`, from its rows and the company row.
    void preenche(int idMdfe, int numero, fiscal::mdfe::TMDFe& m);

    // "Enviar": every check first, then under the manifest's row lock its number and key are fixed with the signed
    // document and the station that sends it (another station is told who holds it); a send whose reply never came
    // is asked about at the authority before it goes again, and what the authority holds is adopted. An
    // authorisation is kept pending with its number, then written as the "AUTORIZADA" row and printed once; only a
    // refusal the authority answered gives the number back.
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
    struct Jornal;
    class Posse;
    // JaFeito: found closed (or no longer cancellable) under the manifest's lock, done by another station meanwhile.
    enum class Desfecho { Registrado, Recusado, Incerto, JaFeito };

    // The manifest's pending authorisation written as its row; false when it is still pending.
    bool retoma(int idMdfe);
    bool temStatus(int idMdfe, const QString& status);
    bool temEnvio(int idMdfe);
    QString statusDoEnvio(int idEnvio, int idMdfe, QString* chave = nullptr);
    QString chaveDoStatus(int idMdfe, const QString& status);
    // Loads the saved manifest of the key into the emptied list; the row's copy when the file is gone.
    void carrega(const QString& chave);
    void imprimeCarregado();
    // The checks of "Enviar" on the rows, before anything is written: the keys, the vehicle and the driver.
    [[nodiscard]] QString confereEnvio(int idMdfe);
    // Inside the caller's transaction, under the manifest's row lock: refuses when another station holds the
    // manifest, else takes it for `posse` and reads what an earlier operation left (`j`).
    [[nodiscard]] QString toma(int idMdfe, const QString& operacao, Posse& posse, Jornal& j);
    // The loaded manifest asked about at the authority; its status (0: no answer, with the failure in `falha`).
    int consultaCarregado(QString& falha);
    // What the authority holds for the loaded manifest, written: authorised, closed or cancelled.
    Resposta adota(int idMdfe, int situacao);
    Resposta registraAutorizacao(int idMdfe, const QString& texto = {});
    Resposta transmite(int idMdfe);
    // A number the authority holds under a key this program never recorded.
    Resposta numeroEmOutraChave(int idMdfe, const QString& motivo);
    // What the authority holds of the manifest's events left without an outcome (but `exceto`'s, which its own
    // send asks about), written; false when it could not be asked (the text in `falha`).
    bool resolvePendentes(int idMdfe, fiscal::TZUDaTipoEvento exceto, QString& falha);
    // The event of the request sent for the loaded manifest, its earlier send asked about first; checked and, once
    // registered, written while the manifest is held, so no second station sends it again.
    Desfecho enviaEvento(int idMdfe, fiscal::TZUDaTipoEvento tipo, QString& texto);
    // Writes the closing or the cancellation the authority registered; ends the event's record.
    void registraEvento(int idMdfe, fiscal::TZUDaTipoEvento tipo, const QString& chave);

    Connection& m_conn;
    fiscal::mdfe::TZUDaMDFe& m_mdfe;
    int m_idUsuario;
    QString m_estacao;
};

} // namespace kiv::invoicing::mdfe
