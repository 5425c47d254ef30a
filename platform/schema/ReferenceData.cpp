/*
 * Fills temporary tables from tab-separated files with COPY and then runs the folder's SQL scripts
 * against them, all between one begin and one commit. Helpers report trouble by throwing Failure,
 * which the loading function turns into a rollback and an error text, so no exception of that type
 * reaches the caller. A missing folder counts as success with nothing run. The structure script
 * can also be run alone, outside that transaction.
 */
#include "platform/schema/ReferenceData.h"

#include <libpq-fe.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace kiv::platform::schema {

namespace {

struct Failure {
    QString message;
};

QString serverError(PGconn* conn)
{
    return QString::fromUtf8(PQerrorMessage(conn)).trimmed();
}

// PGRES_TUPLES_OK is accepted besides the expected status because a script may end in a select.
// The error text belongs to the connection, so it can still be read after PQclear.
void run(PGconn* conn, const QByteArray& sql, ExecStatusType expected = PGRES_COMMAND_OK)
{
    PGresult* r = PQexec(conn, sql.constData());
    const auto status = PQresultStatus(r);
    PQclear(r);
    if (status != expected && status != PGRES_TUPLES_OK)
        throw Failure {serverError(conn)};
}

// These names go into the SQL unquoted, so this pattern is what keeps other characters out. It
// allows 1 to 63 characters, PostgreSQL's usual name limit; " Nome " becomes "nome", and an empty
// header cell is refused.
QString checkedName(const QString& name, const QString& file)
{
    static const QRegularExpression valid(QStringLiteral("^[a-z_][a-z0-9_]{0,62}$"));
    const QString n = name.trimmed().toLower();
    if (!valid.match(n).hasMatch())
        throw Failure {QStringLiteral("%1: nome inválido \"%2\"").arg(file, name)};
    return n;
}

void loadTable(PGconn* conn, const QString& path)
{
    const QString file = QFileInfo(path).fileName();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw Failure {QStringLiteral("%1: %2").arg(file, f.errorString())};
    const QByteArray header = f.readLine().trimmed();
    const QString table = checkedName(QFileInfo(path).completeBaseName().replace(u'-', u'_'), file);
    QStringList columns;
    for (const QByteArray& c : header.split('\t'))
        columns << checkedName(QString::fromUtf8(c), file) + QStringLiteral(" text");
    run(conn, QStringLiteral("create temporary table %1 (%2) on commit drop").arg(table, columns.join(u',')).toUtf8());
    // From here the connection is in copy mode and takes no other command until the copy is ended.
    run(conn, QStringLiteral("copy %1 from stdin").arg(table).toUtf8(), PGRES_COPY_IN);
    // COPY's text format: the file's tabs and line ends already are; backslashes are its escape.
    QByteArray rows = f.readAll();
    // Doubling keeps a backslash as plain data: a cell holding \N arrives as those two characters,
    // not as null.
    rows.replace('\\', "\\\\");
    rows.replace("\r\n", "\n");
    if (PQputCopyData(conn, rows.constData(), static_cast<int>(rows.size())) != 1 || PQputCopyEnd(conn, nullptr) != 1)
        throw Failure {QStringLiteral("%1: %2").arg(file, serverError(conn))};
    PGresult* r = PQgetResult(conn);
    const bool copied = PQresultStatus(r) == PGRES_COMMAND_OK;
    PQclear(r);
    // libpq wants results read until null before the next command is sent.
    while ((r = PQgetResult(conn)))
        PQclear(r);
    if (!copied)
        throw Failure {QStringLiteral("%1: %2").arg(file, serverError(conn))};
}

} // namespace

ReferenceDataResult loadReferenceData(PGconn* conn, const QString& folder, ScriptsDados scripts)
{
    ReferenceDataResult result;
    const QDir dir(folder);
    if (!dir.exists())
        return result;
    try {
        run(conn, "begin");
        for (const QString& name : dir.entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name))
            loadTable(conn, dir.filePath(name));
        for (const QString& name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
            if (scripts == ScriptsDados::SoDados && name == QLatin1String(kScriptPalavras))
                continue;
            QFile f(dir.filePath(name));
            if (!f.open(QIODevice::ReadOnly))
                throw Failure {QStringLiteral("%1: %2").arg(name, f.errorString())};
            try {
                // A script must not commit by itself: that would end the shared transaction and
                // drop the temporary tables.
                run(conn, f.readAll());
            } catch (const Failure& e) {
                throw Failure {name + QStringLiteral(": ") + e.message};
            }
            result.scripts << name;
        }
        run(conn, "commit");
    } catch (const Failure& e) {
        PGresult* r = PQexec(conn, "rollback");
        PQclear(r);
        result.scripts.clear();
        // ok() tests for an empty error, so a failure without a message needs a text or it would
        // read as success.
        result.error = e.message.isEmpty() ? QStringLiteral("falha sem mensagem do servidor") : e.message;
    }
    return result;
}

QString runStructureScript(PGconn* conn, const QString& folder)
{
    QFile f(QDir(folder).filePath(QString::fromLatin1(kScriptPalavras)));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("%1: %2").arg(f.fileName(), f.errorString());
    // several statements in one string run in one transaction
    PGresult* r = PQexec(conn, f.readAll().constData());
    // PQexec returns the last result but stops at the first failing statement, so this one status
    // covers the whole script.
    const auto status = PQresultStatus(r);
    PQclear(r);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        return QString::fromLatin1(kScriptPalavras) + QStringLiteral(": ") + serverError(conn);
    return {};
}

} // namespace kiv::platform::schema
