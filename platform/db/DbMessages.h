// What a server error means for the user: one table from SQLSTATE to a Portuguese message naming the
// field or record, with labels the program and each area add. The server's own text goes to the log.
#pragma once

#include "platform/db/DbError.h"

#include <QString>

namespace kiv::platform::db {

// The user's text for a server failure the table knows (numeric overflow, value too long, unique,
// foreign-key, not-null and check violations, lock and statement time-outs, serialisation failure,
// deadlock, lost connection); empty for any other SQLSTATE, whose server text then stands.
[[nodiscard]] QString userMessage(const ServerDiagnostics& d);

// A serialisation failure or a deadlock: the transaction may be run once more from its start.
[[nodiscard]] bool isRetryable(const QString& sqlState);
[[nodiscard]] bool isRetryable(const DbError& e);

// The message a lost connection shows once its own text went to the log.
[[nodiscard]] QString connectionLostMessage();

// The user's text for a session that could not be opened (or reopened), from the library's text in
// English or in the server's language: a refused login, a missing database, an unknown host, a
// server starting up or full, else the server not reached. Always begins "Não foi possível conectar
// no servidor".
[[nodiscard]] QString connectFailureMessage(const QString& libraryText);

// Labels of the system's names as the user knows them: a table ("nf_entrada" → "nota de entrada"),
// a column ("valor", or "contas_pagar.valor" for one table only → "Valor") and a constraint
// ("nf_entrada_numero_unico" → the whole sentence to show). Safe from any thread.
void setTableLabel(const QString& table, const QString& label);
void setColumnLabel(const QString& column, const QString& label);
void setConstraintMessage(const QString& constraint, const QString& message);
// The label of a column of `table` ("table.column" first, then "column"); empty when none.
[[nodiscard]] QString columnLabel(const QString& table, const QString& column);

} // namespace kiv::platform::db
