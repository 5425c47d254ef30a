// The customer register's rows apart from the record itself: payment conditions by value band, the
// credit limit with its history, and attachments. Each runs in the caller's transaction (on the
// connection it is given: the condition rows go on the register's own edit connection).
#pragma once

#include "platform/decimal/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantMap>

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

// A new customer with these columns (their names the caller's constants) and his satellite rows; his id.
[[nodiscard]] int insereCliente(platform::db::Connection& conn, const QVariantMap& colunas);
// These columns of a customer (their names the caller's constants).
void alteraCliente(platform::db::Connection& conn, const QVariant& idCliente, const QVariantMap& colunas);
// The day of the customer's last order: the sale just saved, or the latest one left after one is deleted
// (null when none is).
void gravaUltimoPedido(platform::db::Connection& conn, const QVariant& idCliente, const QVariant& data);

// An attachment's row; the caller copies the file in the same transaction.
void insereAnexo(platform::db::Connection& conn, const QString& nome, const QString& documento, int idCliente,
                 const QDate& data, const QVariant& idUsuario);

} // namespace kiv::registers::clientes
