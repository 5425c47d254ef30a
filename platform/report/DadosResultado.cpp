/*
 * Copies a query result into a MemoryDataSource, row by row. Column names are made unique first,
 * then each cell is kept typed or taken as text according to its column type and the caller's
 * RegraDados. The copy holds every row, so the report reads from it and not from the result.
 */
#include "platform/report/DadosResultado.h"

#include "platform/db/Connection.h"
#include "platform/db/ResultRows.h"

namespace kiv::platform::report {

namespace {

QString semBrancosFinais(QString t)
{
    qsizetype n = t.size();
    while (n > 0 && t.at(n - 1).isSpace())
        --n;
    t.truncate(n);
    return t;
}

} // namespace

MemoryDataSource dadosDoResultado(const db::PgResult& r, const RegraDados& regra)
{
    const QList<db::ResultColumn> colunas = db::resultColumns(r);
    MemoryDataSource m(db::uniqueNames(colunas, regra.nomes));
    m.reserve(r.rows());
    for (int i = 0; i < r.rows(); ++i) {
        QVariantList linha;
        linha.reserve(r.columns());
        for (int c = 0; c < r.columns(); ++c) {
            const db::ResultColumn& col = colunas.at(c);
            // Nulls are tested first, so a null in a text column goes to typedCell and does not
            // become an empty string.
            if (r.isNull(i, c) || db::isNumeric(col.type) || col.type == db::FieldType::Date
                || (regra.booleanos && col.type == db::FieldType::Boolean))
                linha << db::typedCell(r, i, col, c);
            else if (regra.semBrancosFinais)
                linha << QVariant(semBrancosFinais(r.text(i, c)));
            else
                linha << QVariant(r.text(i, c));
        }
        m.addRow(std::move(linha));
    }
    return m;
}

} // namespace kiv::platform::report
