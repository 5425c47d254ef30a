/*
 * Turns dataset records into typed rows and inserts into a local table those whose key it does not
 * hold yet. linhaPadrao reads the current record through valorPadrao. A CopiaPadrao, bound at
 * construction to one table's catalogue entry and its key columns, takes such rows one at a time
 * in copia. There existe looks the key up first, and only a miss leads to an insert, built from
 * the columns the catalogue knows.
 */
#include "shell/CopiaPadrao.h"

#include "platform/db/Dataset.h"
#include "platform/db/DbError.h"
#include "platform/db/Field.h"
#include "platform/decimal/Decimal.h"
#include "platform/schema/SchemaModel.h"

namespace kiv::shell {

using platform::Decimal;
using platform::db::FieldType;
using platform::db::Params;
using platform::db::TableColumn;

QVariant valorPadrao(const platform::db::Field& campo)
{
    if (campo.isNull())
        return {};
    switch (campo.dataType()) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
        return QVariant::fromValue(campo.asInt64());
    case FieldType::Decimal:
        return QVariant::fromValue(campo.asDecimal());
    case FieldType::Float:
        // Decimal columns and binary floats leave as the same Decimal type, so the receiving side
        // handles one kind of fraction.
        return QVariant::fromValue(Decimal::fromDouble(campo.asFloat()));
    case FieldType::Boolean:
        return QVariant(campo.asBoolean());
    case FieldType::Date:
        return QVariant(campo.asDate());
    case FieldType::Time:
        return QVariant(campo.asTime());
    case FieldType::DateTime:
        return QVariant(campo.asDateTime());
    case FieldType::Blob:
        return QVariant(campo.asBytes());
    default:
        return QVariant(campo.asString());
    }
}

LinhaPadrao linhaPadrao(const platform::db::Dataset& dados)
{
    LinhaPadrao linha;
    for (const platform::db::Field* f : dados.fields())
        linha.append({f->fieldName(), valorPadrao(*f)});
    return linha;
}

QVariant valorDe(const LinhaPadrao& linha, const QString& coluna)
{
    // The first match wins. A column the row lacks and a column holding null both come back as a
    // null QVariant, so existe treats a missing key column as a null key.
    for (const auto& [nome, valor] : linha)
        if (nome.compare(coluna, Qt::CaseInsensitive) == 0)
            return valor;
    return {};
}

CopiaPadrao::CopiaPadrao(platform::db::Connection& local, const QString& tabela, const QStringList& chaves)
    : m_local(local)
{
    if (!platform::schema::SchemaModel::isValidName(tabela))
        throw platform::db::DatasetError(QStringLiteral("Nome de tabela inválido: %1").arg(tabela));
    const platform::db::TableInfo* info = local.tableInfo(tabela.toLower());
    if (!info)
        throw platform::db::DatasetError(QStringLiteral("A tabela %1 não existe neste banco de dados").arg(tabela));
    m_tabela = local.sharedTableInfo(info->oid);
    for (const QString& chave : chaves) {
        const TableColumn* c = m_tabela->column(chave.toLower());
        if (!c)
            throw platform::db::DatasetError(
                QStringLiteral("A tabela %1 não tem a coluna %2").arg(tabela, chave));
        m_chaves.append(c->name);
    }
}

bool CopiaPadrao::existe(const LinhaPadrao& linha)
{
    QStringList condicoes;
    Params params;
    for (int i = 0; i < m_chaves.size(); ++i) {
        const QString coluna = m_local.quoteIdentifier(m_chaves.at(i));
        const QVariant v = valorDe(linha, m_chaves.at(i));
        // In SQL "= null" is never true, so a null key needs "is null"; without it such a row
        // would be inserted again on each run. Keys codigo = 5 and filial = null give "codigo =
        // :k0 and filial is null", with only k0 bound.
        if (v.isNull()) {
            condicoes << coluna + QStringLiteral(" is null");
        } else {
            const QString nome = QStringLiteral("k%1").arg(i);
            condicoes << coluna + QStringLiteral(" = :") + nome;
            params.add(nome).setValue(v);
        }
    }
    const QString sql = QStringLiteral("select 1 from %1 where %2 limit 1")
                            .arg(m_tabela->qualifiedName, condicoes.join(QStringLiteral(" and ")));
    return m_local.exec(sql, params, platform::db::Repeat::IfSafe).rows() > 0;
}

std::optional<platform::db::TextRow> CopiaPadrao::copia(const LinhaPadrao& linha)
{
    if (existe(linha)) {
        ++m_existentes;
        return std::nullopt;
    }
    QStringList colunas;
    QStringList marcas;
    Params params;
    for (const auto& [nome, valor] : linha) {
        const TableColumn* c = m_tabela->column(nome.toLower());
        // The database numbers its own serial and identity keys; computed columns are never written.
        if (!c || c->identity || c->generated || c->defaultExpr.startsWith(QLatin1String("nextval(")))
            continue;
        // An explicit null would override the column's default; leaving the column out lets the
        // default apply.
        if (valor.isNull() && c->hasDefault)
            continue;
        // Numbered by the columns taken so far, not by the place in the row, so skipped columns
        // leave no gap: with the first of three skipped, the others get p0 and p1.
        const QString marca = QStringLiteral("p%1").arg(colunas.size());
        colunas << m_local.quoteIdentifier(c->name);
        marcas << QLatin1Char(':') + marca;
        params.add(marca).setValue(valor);
    }
    // With no column left to write, PostgreSQL needs "default values", as it refuses an empty
    // column list.
    const QString sql = colunas.isEmpty()
        ? QStringLiteral("insert into %1 default values returning *").arg(m_tabela->qualifiedName)
        : QStringLiteral("insert into %1 (%2) values (%3) returning *")
              .arg(m_tabela->qualifiedName, colunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
    const QList<platform::db::TextRow> linhas = platform::db::textRows(
        m_local.exec(sql, params, platform::db::Repeat::Never));
    ++m_inseridas;
    return linhas.value(0);
}

} // namespace kiv::shell
