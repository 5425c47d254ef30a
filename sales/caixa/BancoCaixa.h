// Small helpers the cash-register routines share for reading rows off the main connection.
#pragma once

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/RowValues.h"
#include "platform/decimal/Decimal.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QTime>
#include <QVariant>

#include <stdexcept>

namespace kiv::sales::caixa::detalhe {

using platform::Decimal;
using platform::db::Connection;
using platform::db::Params;

// One row by column name; a null reads as an empty text, as the reports want it.
using Linha = QHash<QString, QString>;

QList<Linha> linhas(Connection& conn, const QString& sql, const Params& params = {});
// The first row; an empty row when there is none.
Linha umaLinha(Connection& conn, const QString& sql, const Params& params = {});
// Runs a write; returns the rows it touched.
qint64 executa(Connection& conn, const QString& sql, const Params& params = {});

using platform::db::decimalOfText;
using platform::db::rowDecimal;
using platform::db::rowInt;
using platform::db::rowText;
inline QVariant iv(int v) { return v ? QVariant(v) : QVariant(); }
inline QVariant tv(const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); }
QDate data(const QString& s);
QTime hora(const QString& s);

// A refusal found while writing: the transaction is rolled back and the text shown.
class Recusa : public std::runtime_error {
public:
    explicit Recusa(const QString& texto) : std::runtime_error(texto.toStdString()), m_texto(texto) {}
    const QString& texto() const { return m_texto; }

private:
    QString m_texto;
};

// The text of a database or other failure, for the alert.
QString mensagemDe(const std::exception& e);

} // namespace kiv::sales::caixa::detalhe
