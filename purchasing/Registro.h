// A row of the incoming-invoice tables as read (column name to value), with typed readers.
#pragma once

#include "platform/decimal/Decimal.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace kiv::platform::db {
class Connection;
class Params;
}

namespace kiv::purchasing {

using platform::Decimal;

class Registro {
public:
    [[nodiscard]] QVariant valor(const QString& coluna) const { return m_campos.value(coluna.toLower()); }
    [[nodiscard]] bool nulo(const QString& coluna) const;
    [[nodiscard]] QString texto(const QString& coluna) const;
    // 0 when null or not a number.
    [[nodiscard]] Decimal decimal(const QString& coluna) const;
    [[nodiscard]] int inteiro(const QString& coluna) const;
    [[nodiscard]] QDate data(const QString& coluna) const;
    void set(const QString& coluna, const QVariant& valor) { m_campos.insert(coluna.toLower(), valor); }
    void set(const QString& coluna, const Decimal& valor) { set(coluna, QVariant::fromValue(valor)); }
    void set(const QString& coluna, int valor) { set(coluna, QVariant(valor)); }
    void set(const QString& coluna, const QString& valor) { set(coluna, QVariant(valor)); }
    [[nodiscard]] bool tem(const QString& coluna) const { return m_campos.contains(coluna.toLower()); }

private:
    QHash<QString, QVariant> m_campos;
};

// Every row of a select (or of a write's "returning", which is never repeated), columns by their
// lower-case names.
[[nodiscard]] QList<Registro> carrega(platform::db::Connection& conexao, const QString& sql,
                                      const platform::db::Params& params, bool escrita = false);

// The value as a statement parameter (a Decimal as its exact text, null as null).
[[nodiscard]] QVariant parametro(const QVariant& valor);

// "update <tabela> set <c> = :c, ... where <chave> = :chave" for the columns named here in code.
void atualiza(platform::db::Connection& conexao, const QString& tabela, const QString& chave, int id,
              const Registro& registro, const QStringList& colunas);

// "insert into <tabela> (<colunas>) values (...) returning <chave>"; the new key.
int insere(platform::db::Connection& conexao, const QString& tabela, const QString& chave, const Registro& registro,
           const QStringList& colunas);

} // namespace kiv::purchasing
