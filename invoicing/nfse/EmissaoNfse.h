// A service invoice at the tax authority through the NFS-e component: the RPS built from the note's row, the
// emission (or the sandbox's pretended answer) by one station at a time, an unknown outcome resolved by asking the
// authority, the authorisation recorded with the order's receivables (never lost: kept as pending until the row is
// written), the files renamed by the NFS-e number, the DANFSe; the cancellation event, the second copy and the
// reprint.
#pragma once

#include "invoicing/nfse/ImpostosNfse.h"
#include "platform/db/Connection.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace kiv::fiscal::nfse {
class TNFSe;
class TZUDaNFSeX;
}

namespace kiv::fiscal::nfselegado {
class TZUDaNFSe;
}

namespace kiv::invoicing::nfse {

// The local settings the routines read (conf.ini, passed in by the caller).
struct ConfiguracaoNfse {
    int ambiente = 1;             // [NFSE] AMBIENTE: 0 "Produção", 1 "Homologação", 2 "Sandbox"
    bool reforma = false;         // "Reforma tributária" "SIM": the IBS/CBS fields are filled
    QString caminhoDfe;           // [GERAL] CAMINHO_DFE, ending with a separator
    bool danfseNacional = true;   // "Modelo Impressão" is "Padrão nacional"
    QString bancoPadrao;          // [GERAL] BANCO_PADRAO, "Banco Padrão P/Boleto": a bank account's `banco`
    QString estacao;              // this workstation's name, told to a station that finds a note being transmitted
};

// What the routines show and ask; an empty hook shows nothing (and a question is answered No).
struct InteracaoNfse {
    std::function<void(const QString& titulo, const QString& texto)> alerta;
    std::function<void(const QString& texto)> mensagem;
    std::function<bool(const QString& pergunta)> confirma;   // Yes/No, title "Alerta"
    std::function<std::optional<QString>()> statusSandbox;   // the status chooser; nothing when closed
    std::function<void(const QString& arquivo)> abreArquivo;
    std::function<void()> imprime;                           // the local DANFSe printer: preview of the notes
    std::function<void()> imprimePdf;                        // and their PDF
    std::function<void(const QString& erro)> erroTransmissao; // the transmission dialog's error label
    // The bank picker: the chosen account's `banco`, nothing when cancelled.
    std::function<std::optional<QString>()> escolheBanco;
    // The boleto of a numbered title at the bank account (configura_boleto, gera_boleto) written as PDF to `arquivo`.
    std::function<void(int idBanco, int idContasReceber, const QString& arquivo)> geraBoleto;
    // Keeps the window answering (and shows it is busy) until `pronto` says the work at the town has ended; without
    // it the routine simply waits.
    std::function<void(const std::function<bool()>& pronto)> aguarda;
    // The program's log: what the user is told in plain words, with the transport's detail.
    std::function<void(const QString& texto)> registraLog;
};

// Everything the RPS is filled from: the note's row (with the joined item and code columns), the profile, the
// municipal code row, the company row (columns lower case), the settings and the number.
struct DadosRps {
    platform::db::TextRow nota;
    PerfilTributacao perfil;
    platform::db::TextRow codigoTribMun;
    platform::db::TextRow empresa;
    int rps = 0;
    int ambiente = 1;
    bool reforma = false;
    bool provedorNacional = true;
    QDateTime agora;
};

// The mapping of the note into the component's record. A `ref_cst` that is not an IBS/CBS code (reform on)
// raises.
void preencheRps(fiscal::nfse::TNFSe& r, const DadosRps& d);

// The approximate-tax text: the federal, state and municipal shares of `total` by the code's percentages,
// followed by a carriage return and the note's observation.
[[nodiscard]] QString textoTributosAproximados(const platform::db::TextRow& codigoTribMun, const Decimal& total,
                                               const QString& obs);

// PIS/COFINS withholding code ("0", "3" to "9") from the profile's flags.
[[nodiscard]] QString codigoRetencaoPisCofins(const QString& pis, const QString& cofins, const QString& csll);

// gera_nfse: builds the note's RPS as note 0 of the component, saves it and shows its preview; the RPS
// number, 0 when it stopped with a message.
int gera_nfse(platform::db::Connection& conn, fiscal::nfse::TZUDaNFSeX& nfse, int idNfServico,
              const ConfiguracaoNfse& cfg, const InteracaoNfse& ui);

// transmite_nfse: note 0 (gera_nfse's) to the authority; true when authorised and recorded. One station at a
// time: the note is "EM TRANSMISSAO" while its DPS is out. An answer that settles nothing leaves it so, and the next
// attempt first asks the authority what it holds for the DPS: a note found is adopted (only when it is the one
// asked for: its RPS number and series, the provider's CNPJ and municipal registration; another note's answer
// adopts nothing and is said), only a DPS it does not hold is sent again, under the same RPS number and DPS id. A
// town's own code for an RPS it already holds is settled by that query, never taken for a refusal; a refusal the
// component made before anything left gives the note back with its number. Where the provider has no query by RPS,
// the next attempt asks the user instead, naming the provider: "Sim" (the town did not take it) spends the number
// and sends the note once under a new RPS; "Não" sends nothing. The titles are written with the authorised state.
bool transmite_nfse(platform::db::Connection& conn, fiscal::nfse::TZUDaNFSeX& nfse, int idNfServico,
                    const ConfiguracaoNfse& cfg, const InteracaoNfse& ui);

// The authorisations whose row (and titles) could not be written, written now (at login, by any station at
// once: each is written once); the failures' texts.
QStringList retomaAutorizacoesPendentesNfse(platform::db::Connection& conn);

// The cancellation dialog's "Transimitir" (national standard): true when cancelled and the dialog closes.
bool cancelaNfse(platform::db::Connection& conn, fiscal::nfse::TZUDaNFSeX& nfse, int idNfServico,
                 const QString& justificativa, const ConfiguracaoNfse& cfg, const InteracaoNfse& ui,
                 const QDateTime& agora = QDateTime::currentDateTime());

// "2° Via": the note queried by its key (the row's, else `chaveDigitada`) and recorded as authorised.
void segundaViaNfse(platform::db::Connection& conn, fiscal::nfse::TZUDaNFSeX& nfse, int idNfServico,
                    const QString& chaveDigitada, const ConfiguracaoNfse& cfg, const InteracaoNfse& ui);

// "Imprimir": the number-named DANFSe opened, made first when missing.
void reimprimeNfse(platform::db::Connection& conn, fiscal::nfse::TZUDaNFSeX& nfse, int idNfServico,
                   const ConfiguracaoNfse& cfg, const InteracaoNfse& ui);

// The company's provider value (empresa.provedor_nfse).
[[nodiscard]] QString provedorNfse(platform::db::Connection& conn);

// Why the company's notes cannot be generated, transmitted or fetched again here: only the national standard is
// served so; of a municipal provider's NFS-e the program reprints and cancels the stored file. Empty for the
// national standard.
[[nodiscard]] QString recusaProvedorMunicipal(platform::db::Connection& conn);

// A municipal provider's authorised note ("Imprimir"): its kept PDF opened, else its stored "<numero>-nfse.xml"
// loaded into the older generation's component, previewed and written as "<numero>-nfse.pdf".
void reimprimeNfseMunicipal(platform::db::Connection& conn, fiscal::nfselegado::TZUDaNFSe& legado, int idNfServico,
                            const ConfiguracaoNfse& cfg, const InteracaoNfse& ui);

// A municipal provider's authorised note cancelled at the town from its stored file, with the justification as the
// reason where the town's layout has a field for it (the user is told when it has none), one station at a time;
// "CANCELADA" only when the town's reply confirms it. Nothing goes while the town's set-up lacks a file (the user
// reads which); a town without query by RPS is said to be so before the user decides on sending again. True when
// cancelled.
bool cancelaNfseMunicipal(platform::db::Connection& conn, fiscal::nfselegado::TZUDaNFSe& legado, int idNfServico,
                          const QString& justificativa, const ConfiguracaoNfse& cfg, const InteracaoNfse& ui);

} // namespace kiv::invoicing::nfse
