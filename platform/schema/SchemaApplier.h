// Brings a PostgreSQL database up to a SchemaModel: creates what is missing, widens varchar and
// numeric columns, never drops or narrows. Every statement is built from checked names and the
// allowed types, and what was applied is recorded in the table estrutura_aplicada.
#pragma once

#include "platform/schema/SchemaModel.h"

#include <QList>
#include <QString>
#include <QStringList>

typedef struct pg_conn PGconn;

namespace kiv::platform::schema {

struct AppliedStatement {
    QString object;   // table or sequence the statement belongs to
    QString sql;
    QString source;   // file:line of the definition, or the model's own label
};

struct ApplyProblem {
    QString object;
    QString message;
};

struct ApplyResult {
    QList<AppliedStatement> applied;   // only what was committed
    QStringList notes;                 // differences left alone on purpose (a narrower or other type)
    QList<ApplyProblem> errors;        // objects whose changes were rolled back
    // Changes not made because rows already stored would break them (a unique key their repeats
    // would violate, a conversion their values do not fit), each naming those rows; nothing is
    // cleaned up, and the next run tries again. The rest of the table's changes stand.
    QList<ApplyProblem> conflicts;
    [[nodiscard]] bool ok() const { return errors.isEmpty(); }
};

class SchemaApplier {
public:
    // Uses the connection as it is (not owned); the structure goes to its current schema.
    explicit SchemaApplier(PGconn* connection);

    // `origin` is written with every recorded statement when the model's items carry no source
    // (a model filled by code). Throws SchemaModelError before running anything when the model
    // holds a name, type or default it cannot build safely, and SchemaError when the connection
    // is not usable or already inside a transaction. Each table, with its indexes, is changed in
    // one transaction: a failure rolls that table back, is listed in errors, and the others go on.
    [[nodiscard]] ApplyResult apply(const SchemaModel& model, const QString& origin = QString());

    static constexpr const char* kRecordTable = "estrutura_aplicada";

private:
    class Work;
    PGconn* m_conn;
};

} // namespace kiv::platform::schema
