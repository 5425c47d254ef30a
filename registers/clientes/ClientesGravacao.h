// The customer register's rows apart from the record itself: payment conditions by value band, the
// credit limit with its history, and attachments. Each runs in the caller's transaction (on the
// connection it is given: the condition rows go on the register's own edit connection).
#pragma once

#include "platform/decimal/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace kiv::platform::db {
class Connection;
}

namespace kiv::registers::clientes {

void insereCondicao(platform::db::Connection& conn, const QVariant& idCliente, const QVariant& idCondicao, const platform::Decimal& inicial,
                    const platform::Decimal& final_);
void apagaCondicao(platform::db::Connection& conn, const QVariant& idClienteCondicao);

// The new limit and its history row.
void gravaLimiteCredito(platform::db::Connection& conn, const QVariant& idCliente, const QVariant& idUsuario,
                        const QDateTime& quando, const platform::Decimal& limite, const QString& observacao);

// The rows every new customer gets, whichever road made him (quick register, telephone sale): billing address,
// contact, credit data, his own address as the delivery one, and a credit record with limit and tolerance 0.
void insereSatelitesCliente(platform::db::Connection& conn, const QVariant& idCliente);

// An attachment's row; the caller copies the file in the same transaction.
void insereAnexo(platform::db::Connection& conn, const QString& nome, const QString& documento, int idCliente,
                 const QDate& data, const QVariant& idUsuario);

} // namespace kiv::registers::clientes
