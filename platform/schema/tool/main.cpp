// kiv-estrutura: brings a database up to the structure files of a folder, then copies in the
// reference data of its "data" folder, and prints what it did. With --papel, everything runs as that
// role (SET ROLE: the owner of the structure, on a superuser's session), which then owns what is made.
#include "platform/schema/DdlParser.h"
#include "platform/schema/ReferenceData.h"
#include "platform/schema/SchemaApplier.h"
#include "platform/schema/SchemaError.h"

#include <libpq-fe.h>

#include <QDir>
#include <QTextStream>

#include <cstdio>
#include <memory>
#include <string>

using namespace kiv::platform::schema;

int main(int argc, char** argv)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    std::string conninfo;
    QString folder;
    QString papel;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        if (key == "--conninfo")
            conninfo = argv[i + 1];
        else if (key == "--schema")
            folder = QString::fromLocal8Bit(argv[i + 1]);
        else if (key == "--papel")
            papel = QString::fromLocal8Bit(argv[i + 1]);
    }
    if (conninfo.empty() || folder.isEmpty() || argc % 2 == 0) {
        err << "uso: kiv-estrutura --conninfo \"<conninfo>\" --schema <pasta> [--papel <dono da estrutura>]\n";
        return 2;
    }

    SchemaModel model;
    try {
        model = DdlParser::fromFolder(folder);
    } catch (const SchemaError& e) {
        err << "kiv-estrutura: " << e.message() << '\n';
        return 1;
    }

    std::unique_ptr<PGconn, decltype(&PQfinish)> conn(PQconnectdb(conninfo.c_str()), &PQfinish);
    if (PQstatus(conn.get()) != CONNECTION_OK) {
        err << "kiv-estrutura: " << QString::fromUtf8(PQerrorMessage(conn.get())).trimmed() << '\n';
        return 1;
    }

    if (!papel.isEmpty()) {
        // The role is a name, quoted by the library: nothing of it reaches the statement as SQL.
        const QByteArray nome = papel.toUtf8();
        char* citado = PQescapeIdentifier(conn.get(), nome.constData(), size_t(nome.size()));
        bool ok = citado != nullptr;
        if (ok) {
            // The objects land in public whatever the session's search_path said.
            const QByteArray sql = QByteArray("set role ") + citado + "; set search_path = public";
            PQfreemem(citado);
            PGresult* r = PQexec(conn.get(), sql.constData());
            ok = PQresultStatus(r) == PGRES_COMMAND_OK;
            PQclear(r);
        }
        if (!ok) {
            err << "kiv-estrutura: não foi possível agir como " << papel << " (rode como o superusuário do banco): "
                << QString::fromUtf8(PQerrorMessage(conn.get())).trimmed() << '\n';
            return 1;
        }
    }

    ApplyResult result;
    try {
        result = SchemaApplier(conn.get()).apply(model, QDir(folder).dirName());
    } catch (const SchemaError& e) {
        err << "kiv-estrutura: " << e.message() << '\n';
        return 1;
    }
    for (const AppliedStatement& s : std::as_const(result.applied))
        out << s.sql << ";\n";
    for (const QString& n : std::as_const(result.notes))
        out << "-- " << n << '\n';
    out << "-- " << result.applied.size() << " comando(s) aplicado(s)\n";
    out.flush();
    for (const ApplyProblem& p : std::as_const(result.errors))
        err << "kiv-estrutura: " << p.object << ": " << p.message << '\n';
    for (const ApplyProblem& p : std::as_const(result.conflicts))
        err << "kiv-estrutura: conflito: " << p.object << ": " << p.message << '\n';
    if (!result.ok())
        return 1;

    // The reference data beside the structure, once the tables it fills exist.
    const ReferenceDataResult data =
        loadReferenceData(conn.get(), QDir(folder).filePath(QStringLiteral("data")), ScriptsDados::ComEstrutura);
    for (const QString& s : std::as_const(data.scripts))
        out << "-- dados de referência: " << s << '\n';
    out.flush();
    if (!data.ok()) {
        err << "kiv-estrutura: " << data.error << '\n';
        return 1;
    }
    return 0;
}
