// Reference rows copied into a local table: a row whose key the table already holds is left as it is,
// any other is inserted and stored at once. Values travel typed (a decimal as a number, a date as a
// date), never in a workstation's number format; columns are matched by name against the catalogue and
// those the database numbers itself are left to it. The one copy for the central database's standard
// tables and for the reference files a first set-up loads.
#pragma once

#include "platform/db/Connection.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>
#include <utility>

namespace kiv::platform::db {
class Dataset;
class Field;
}

namespace kiv::shell {

// One row: column name and value; a null QVariant is SQL NULL.
using LinhaPadrao = QList<std::pair<QString, QVariant>>;

// The value of a cell as the copy sends it: numbers exact (a binary float by its shortest text),
// texts as they are, dates as dates; null stays null.
[[nodiscard]] QVariant valorPadrao(const platform::db::Field& campo);
// The current record of a dataset, every field in its order.
[[nodiscard]] LinhaPadrao linhaPadrao(const platform::db::Dataset& dados);
// The value a row holds for a column (case-blind), null when it has none.
[[nodiscard]] QVariant valorDe(const LinhaPadrao& linha, const QString& coluna);

class CopiaPadrao {
public:
    // Throws DbError when the table is not in the database (or its name is not a plain name) or a key
    // column is not one of its columns.
    CopiaPadrao(platform::db::Connection& local, const QString& tabela, const QStringList& chaves);

    // True when the table holds a row with the row's key values (a null key matches a null).
    [[nodiscard]] bool existe(const LinhaPadrao& linha);
    // Inserts the row unless its key is there: the stored row (the numbers the database gave included),
    // or none when it was there. Columns the table lacks are skipped.
    std::optional<platform::db::TextRow> copia(const LinhaPadrao& linha);

    [[nodiscard]] int inseridas() const { return m_inseridas; }
    [[nodiscard]] int existentes() const { return m_existentes; }
    [[nodiscard]] const platform::db::TableInfo& tabela() const { return *m_tabela; }

private:
    platform::db::Connection& m_local;
    std::shared_ptr<const platform::db::TableInfo> m_tabela;
    QStringList m_chaves;
    int m_inseridas = 0;
    int m_existentes = 0;
};

} // namespace kiv::shell
