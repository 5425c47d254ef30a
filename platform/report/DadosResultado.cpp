#include "platform/report/DadosResultado.h"

#include "platform/db/Connection.h"
#include "platform/db/ResultRows.h"

namespace kiv::platform::report {

MemoryDataSource dadosDoResultado(const db::PgResult& r, Qt::CaseSensitivity cs)
{
    const QList<db::ResultColumn> colunas = db::resultColumns(r);
    MemoryDataSource m(db::uniqueNames(colunas, cs));
    for (int i = 0; i < r.rows(); ++i) {
        QVariantList linha;
        for (int c = 0; c < r.columns(); ++c) {
            const db::ResultColumn& col = colunas.at(c);
            if (r.isNull(i, c) || db::isNumeric(col.type) || col.type == db::FieldType::Date)
                linha << db::typedCell(r, i, col, c);
            else
                linha << QVariant(r.text(i, c));
        }
        m.addRow(linha);
    }
    return m;
}

} // namespace kiv::platform::report
