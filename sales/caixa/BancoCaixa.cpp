/*
 * Runs the cash desk's queries as text rows and its writes, and turns text columns back into dates
 * and times.
 */
#include "sales/caixa/BancoCaixa.h"

#include "shell/Gravacao.h"

namespace kiv::sales::caixa::detalhe {

using platform::db::Repeat;

QList<Linha> linhas(Connection& conn, const QString& sql, const Params& params)
{
    return platform::db::textRows(conn, sql, params);
}

Linha umaLinha(Connection& conn, const QString& sql, const Params& params)
{
    const auto l = linhas(conn, sql, params);
    return l.isEmpty() ? Linha() : l.first();
}

// Repeat::Never, since a write sent twice could insert a second row.
qint64 executa(Connection& conn, const QString& sql, const Params& params)
{
    return conn.exec(sql, params, Repeat::Never).affectedRows();
}

// Ten characters cut "2024-05-01 08:30:00" down to its date.
QDate data(const QString& s) { return QDate::fromString(s.left(10), Qt::ISODate); }

QTime hora(const QString& s)
{
    const QString t = s.trimmed();
    // "08:30" fails the first format and is read by the second; fractions are cut off.
    QTime h = QTime::fromString(t.left(8), QStringLiteral("HH:mm:ss"));
    if (!h.isValid())
        h = QTime::fromString(t.left(5), QStringLiteral("HH:mm"));
    return h;
}

QString mensagemDe(const std::exception& e)
{
    // The cashier reads Portuguese; the server's own text stays in the log.
    return shell::mensagemErro(e);
}

} // namespace kiv::sales::caixa::detalhe
