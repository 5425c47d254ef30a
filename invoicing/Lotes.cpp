/*
 * Handles many rows per statement, in two ways. Look-ups pass their keys as one array literal and
 * deal the returned rows out by the key number each row carries; writes group the rows by the
 * columns they name, turn each group into a JSON array and let json_populate_recordset give the
 * values their column types. Table, key and column names go into the SQL text as they stand, while
 * the values travel as bound parameters. Several groups mean several statements and no transaction
 * is opened here, so a caller that needs them as one unit must hold it.
 */
#include "invoicing/Lotes.h"

#include "platform/db/Connection.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>

namespace kiv::invoicing {

QString arrayTexto(const QStringList& valores)
{
    QString r;
    r.reserve(valores.size() * 12 + 2);
    r += QLatin1Char('{');
    for (qsizetype i = 0; i < valores.size(); ++i) {
        if (i > 0)
            r += QLatin1Char(',');
        r += QLatin1Char('"');
        for (const QChar c : valores.at(i)) {
            // In a quoted element the quote and the backslash are what need escaping: a"b becomes
            // "a\"b". Since each element is quoted, an empty text, a comma or the word NULL stays
            // plain text.
            if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
                r += QLatin1Char('\\');
            r += c;
        }
        r += QLatin1Char('"');
    }
    r += QLatin1Char('}');
    return r;
}

QString arrayInteiros(const QList<int>& valores)
{
    QString r;
    r.reserve(valores.size() * 7 + 2);
    r += QLatin1Char('{');
    for (qsizetype i = 0; i < valores.size(); ++i) {
        if (i > 0)
            r += QLatin1Char(',');
        r += QString::number(valores.at(i));
    }
    r += QLatin1Char('}');
    return r;
}

QList<QList<Linha>> linhasPorChave(platform::db::Connection& conn, const QString& sql, const platform::db::Params& params,
                                   int chaves)
{
    // One list per key from the start, so a key without rows keeps an empty list and callers can
    // index by key position.
    QList<QList<Linha>> r(chaves);
    if (chaves == 0)
        return r;
    for (const Linha& l : linhas(conn, sql, params)) {
        const int n = l.inteiro(QStringLiteral("lote_n"));
        // Ordinality counts from 1, so a row numbered 3 lands at index 2; a number outside the
        // keys, such as the 0 of an empty lote_n, is dropped.
        if (n >= 1 && n <= chaves)
            r[n - 1].append(l);
    }
    return r;
}

namespace {

QJsonValue json(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QJsonValue(QJsonValue::Null);
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        return QJsonValue(v.toLongLong());
    case QMetaType::QDate:
        return QJsonValue(v.toDate().toString(Qt::ISODate));
    default:
        return QJsonValue(v.toString());
    }
}

} // namespace

namespace {

// Rows grouped by the columns they name, each group as the JSON array of its rows (the key first).
struct Grupo {
    QStringList colunas;
    QJsonArray linhas;
};

QList<Grupo> agrupa(const QString& nomeChave, const QList<std::pair<int, Colunas>>& linhas)
{
    QList<Grupo> grupos;
    for (const auto& [id, colunas] : linhas) {
        QStringList nomes;
        QJsonObject o;
        o.insert(nomeChave, id);
        for (const auto& [nome, valor] : colunas) {
            o.insert(nome, json(valor));
            nomes << nome;
        }
        // The names are compared in order, so rows naming (a, b) and (b, a) form two groups and
        // take two statements.
        auto g = std::find_if(grupos.begin(), grupos.end(), [&nomes](const Grupo& x) { return x.colunas == nomes; });
        if (g == grupos.end()) {
            grupos.append(Grupo {nomes, {}});
            // Appending can move the list's storage, so the iterator is taken again.
            g = grupos.end() - 1;
        }
        g->linhas.append(o);
    }
    return grupos;
}

QString texto(const QJsonArray& a) { return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact)); }

} // namespace

void atualizaEmLote(platform::db::Connection& conn, const char* tabela, const char* chave,
                    const QList<std::pair<int, Colunas>>& linhas, const std::pair<const char*, int>& restricao)
{
    const QString nomeChave = QString::fromLatin1(chave);
    const QString t = QString::fromLatin1(tabela);
    for (const Grupo& g : agrupa(nomeChave, linhas)) {
        QStringList sets;
        for (const QString& n : g.colunas)
            sets << QStringLiteral("%1 = x.%1").arg(n);
        platform::db::Params p;
        p.add(QStringLiteral("linhas")).setAsString(texto(g.linhas));
        QString onde = QStringLiteral("t.%1 = x.%1").arg(nomeChave);
        // The default pair has a null name, and then the key alone matches the rows.
        if (restricao.first) {
            // the rows' own parent, so the rows are found through its index whatever the table's size
            onde += QStringLiteral(" and t.%1 = :restricao").arg(QString::fromLatin1(restricao.first));
            p.add(QStringLiteral("restricao")).setAsInteger(restricao.second);
        }
        // The values go through the columns' input, once, before the rows are matched.
        conn.execSql(QStringLiteral("with x as materialized (select * from json_populate_recordset(null::%1, cast(:linhas as json)))"
                                    " update %1 t set %2 from x where %3")
                         .arg(t, sets.join(QStringLiteral(", ")), onde),
                     p);
    }
}

void insereEmLote(platform::db::Connection& conn, const char* tabela, const char* chave,
                  const QList<std::pair<int, Colunas>>& linhas)
{
    const QString nomeChave = QString::fromLatin1(chave);
    const QString t = QString::fromLatin1(tabela);
    for (const Grupo& g : agrupa(nomeChave, linhas)) {
        const QString colunas = (QStringList {nomeChave} + g.colunas).join(QStringLiteral(", "));
        platform::db::Params p;
        p.add(QStringLiteral("linhas")).setAsString(texto(g.linhas));
        // The same list names the target and the selected columns, which keeps them aligned.
        // Selecting everything would bring nulls for the columns no row named and so override
        // their defaults.
        conn.execSql(QStringLiteral("insert into %1 (%2) select %2 from json_populate_recordset(null::%1, cast(:linhas as json))")
                         .arg(t, colunas),
                     p);
    }
}

} // namespace kiv::invoicing
