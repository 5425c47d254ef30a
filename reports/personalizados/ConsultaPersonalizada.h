// The shop's own SQL reports: the parameters a statement asks for, and its run through the read-only login
// in a read-only transaction under a statement time-out, every value bound.
#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace kiv::reports::personalizados {

// A statement split once: the text with each parameter turned into $1, $2 ... and the parameter words in
// the order they stand (a word used twice is asked twice, as the user expects from its two places).
struct ComandoDividido {
    QString texto;
    QStringList parametros; // ":cidade", colon included
};

// A parameter is a colon followed by a name (letters, digits, "_") that no colon or name character comes
// right before; "::" casts, quoted text, quoted names and comments hold none.
[[nodiscard]] ComandoDividido divideParametros(const QString& sql);

// How long one report may run before the server stops it.
inline constexpr int kTempoLimiteMs = 120000;

// Runs the statement with `valores` (one per parameter, in order; each goes as text, typed by the server from
// where it stands, as a quoted literal would be) on `leitura`, as a cursor in a read-only transaction that is
// rolled back: only a query can stand in a cursor, and nothing is kept. Throws DbError with the server's
// refusal (a write, a syntax error, the time-out).
[[nodiscard]] platform::db::PgResult executaConsulta(platform::db::Connection& leitura, const ComandoDividido& comando,
                                                     const QStringList& valores, int tempoLimiteMs = kTempoLimiteMs);

// Gives `papel` SELECT on every table and view the program's role owns in public, but the tables of secrets and
// rights, and without the columns that hold protected values. Only what it lacks is granted, so later runs
// change nothing. Runs on the program's connection.
void concedeConsulta(platform::db::Connection& principal, const QString& papel);

// Connects `papel` with `senha` to the database `principal` is on, after the grants above. Throws DbError.
[[nodiscard]] std::unique_ptr<platform::db::Connection> conectaConsulta(platform::db::Connection& principal,
                                                                         const QString& papel, const QString& senha,
                                                                         const QString& aplicacao);

// The read-only login's password kept by the set-up in the program folder's conf.ini; empty: none.
[[nodiscard]] QString senhaConsultaGuardada(const QString& pastaPrograma);
// The same for the scripts' login.
[[nodiscard]] QString senhaScriptsGuardada(const QString& pastaPrograma);

} // namespace kiv::reports::personalizados
