/*
 * Runs bound statements for the settlement code and shapes what comes back: rows as text by column
 * name, a count of affected rows, or a typed dataset for reports. It also turns a caught exception
 * into text that can be shown.
 */
#include "finance/liquidacao/Banco_p.h"

#include "platform/db/DbError.h"
#include "platform/db/ResultRows.h"
#include "platform/report/MemoryDataSource.h"
#include "platform/db/RowValues.h"

#include <QSet>

namespace kiv::finance::liquidacao::detalhe {

using platform::db::Repeat;

QList<Linha> linhas(Connection& conn, const QString& sql, const Params& params)
{
    return platform::db::textRows(conn, sql, params);
}

qint64 executa(Connection& conn, const QString& sql, const Params& params)
{
    // Marked as not repeatable, since running a write a second time could apply it twice.
    return conn.exec(sql, params, Repeat::Never).affectedRows();
}

QString mensagemDe(const std::exception& e)
{
    // A database error carries its own message; any other exception's text is read as UTF-8.
    if (const auto* db = dynamic_cast<const platform::db::DbError*>(&e))
        return db->message();
    return QString::fromUtf8(e.what());
}

std::unique_ptr<platform::report::MemoryDataSource> fonte(Connection& conn, const QString& sql, const Params& params)
{
    const auto r = conn.exec(sql, params, Repeat::Never);
    // A name seen before is left out: the first column of a name is the one read.
    const QList<platform::db::ResultColumn> todas = platform::db::resultColumns(r);
    QStringList nomes;
    QList<int> colunas;
    for (int c = 0; c < todas.size(); ++c) {
        // For columns id, valor, id the names kept are id and valor, read from positions 0 and 1.
        if (nomes.contains(todas.at(c).name))
            continue;
        nomes << todas.at(c).name;
        colunas << c;
    }
    auto out = std::make_unique<platform::report::MemoryDataSource>(nomes);
    out->reserve(r.rows());
    for (int i = 0; i < r.rows(); ++i) {
        QVariantList valores;
        for (const int c : colunas) {
            const platform::db::ResultColumn& col = todas.at(c);
            // Anything that is not null, numeric or a plain date goes in as its text.
            if (r.isNull(i, c) || platform::db::isNumeric(col.type) || col.type == platform::db::FieldType::Date)
                valores << platform::db::typedCell(r, i, col, c);
            else
                valores << r.text(i, c);
        }
        out->addRow(valores);
    }
    return out;
}

} // namespace kiv::finance::liquidacao::detalhe
