// The service invoices (nf_servico): the save of the screen's row with its checks, deletion, the copy of a
// cancelled note, the RPS numbers (one counter, locked while a number is given out) and the adjustment row
// that takes a number out of use. Every write runs in one transaction that reads the row again under a lock.
#pragma once

#include "invoicing/nfse/ImpostosNfse.h"

#include <QHash>
#include <QString>
#include <QVariant>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::invoicing::nfse {

inline constexpr const char* kNaoTransmitida = "NAO TRANSMITIDA";
inline constexpr const char* kAutorizada = "AUTORIZADA";
inline constexpr const char* kCancelada = "CANCELADA";
// Taken by the station whose DPS is at the authority, with the station and the time; the authority's answer
// (authorised or refused) ends it. Left by a station that gave up or died, the next transmission asks the
// authority first.
inline constexpr const char* kEmTransmissao = "EM TRANSMISSAO";
inline constexpr const char* kAjuste = "AJUSTE";
// An order has one live note (any but a cancelled one): the refusal of a second.
inline const QString kOsJaLancada = QStringLiteral("OS já lançada para geração da NFS-e.");
// The provider value of the national standard (the only one the program generates and transmits for).
inline constexpr const char* kPadraoNacional = "PROPADRAONACIONAL";

// The columns of a note as the screen's editors hold them (the text typed; a look-up's key as digits), by
// column name. Only the columns the screen edits are taken; the number, key, status and emission date are the
// transmission's.
using CamposNota = QHash<QString, QString>;

struct EdicaoNota {
    int id = 0;          // 0: a new note
    QString versao;      // shell::versaoRegistro() of the row as the screen read it
    CamposNota campos;
};

// Reads, checks and writes: the id of the note. Refusals (a rule, a value out of bounds, a note already
// authorised or cancelled, an older copy, an order another live note holds) throw shell::GravacaoRecusada with
// the message and write nothing.
int gravaNotaServico(platform::db::Connection& conn, const EdicaoNota& edicao);

// "Excluir": a note neither authorised nor cancelled.
void excluiNotaServico(platform::db::Connection& conn, int id, const QString& versao);

// "Copia": a cancelled note becomes a new "NAO TRANSMITIDA" one with its taxes computed again from `perfil`,
// unless its order has a live note already (kOsJaLancada). Returns the new id.
int copiaNotaServico(platform::db::Connection& conn, int id, const PerfilTributacao& perfil);

// valida_nfse: the first failing check's message ("Campo descrição do serviço obrigatório", ...), empty when the
// note may be generated.
[[nodiscard]] QString valida_nfse(platform::db::Connection& conn, int idNfServico);

// Whether a note may be changed or deleted ("AUTORIZADA", "CANCELADA" and "EM TRANSMISSAO" may not).
[[nodiscard]] bool notaEditavel(const QString& status);
// Whether a note may be generated and transmitted ("AUTORIZADA" and "CANCELADA" may not).
[[nodiscard]] bool notaTransmissivel(const QString& status);

// The next RPS number (a look: nothing is reserved). 0 when the company has no start value.
[[nodiscard]] int proximo_rps(platform::db::Connection& conn);

// The company's start value of the RPS numbering; -1 when it is empty.
[[nodiscard]] int rpsInicial(platform::db::Connection& conn);

// The RPS number of a note's generation: the one it drew before and has not sent yet, else a new one from the
// counter (never given to another note). Runs in its own transaction, under the note's row lock: stations that
// generate one note at once get one number.
[[nodiscard]] int numeroRpsDaNota(platform::db::Connection& conn, int idNfServico);

// The authority refused the note's DPS: its number is spent, and the next generation draws a new one. (A number
// whose outcome is not known is kept: the note is sent again under it, after the authority was asked.)
void marcaRpsEnviado(platform::db::Connection& conn, int idNfServico);

// "Inc. Num.": an "AJUSTE" row holding the next number, dated with the server's date. Returns the number.
int incrementaNumeracaoRps(platform::db::Connection& conn);

// The customer columns of a note of a service order from its customer row, as "NFS-e" refreshes them.
void atualizaClienteDaNota(platform::db::Connection& conn, int idNfServico);

// The code registers whose `codigo` is unique: true when a row other than `idAtual` (null while inserting) has it.
enum class RegistroCodigo { CodigoTribMun, ItemListaServico };
[[nodiscard]] bool codigoJaCadastrado(platform::db::Connection& conn, RegistroCodigo registro, const QString& codigo,
                                      const QVariant& idAtual);

// The "set" list that copies a customer row `c` into a note's customer columns; `identificacao` is the SQL
// expression ("CPF"/"CNPJ") that chooses the document.
[[nodiscard]] QString colunasCliente(const QString& identificacao);

} // namespace kiv::invoicing::nfse
