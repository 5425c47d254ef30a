/*
 * Carries rows between the incoming-invoice tables and the code as name-to-value records. carrega
 * turns a result into Registro objects holding texts, the typed readers convert a value when it is
 * asked for, and atualiza and insere write chosen columns back through parametro. A value may
 * therefore be a text from the database or a typed one placed by set, and the readers handle both.
 */
#include "purchasing/Registro.h"

#include "platform/db/Connection.h"
#include "platform/db/ResultRows.h"
#include "platform/db/RowValues.h"

namespace kiv::purchasing {

using platform::db::Params;
using platform::db::Repeat;

// A column that was never set counts as null, just like one the database returned as null.
bool Registro::nulo(const QString& coluna) const
{
    const QVariant v = valor(coluna);
    return !v.isValid() || v.isNull();
}

QString Registro::texto(const QString& coluna) const
{
    const QVariant v = valor(coluna);
    // Decimal is a custom type that QVariant::toString does not convert by itself, so it needs its
    // own branch.
    if (v.canConvert<Decimal>() && v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>().toString();
    return v.toString();
}

// Tries the stored type first and parses text last, which avoids a detour through text for values
// placed by set.
Decimal Registro::decimal(const QString& coluna) const
{
    const QVariant v = valor(coluna);
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>();
    if (!v.isValid() || v.isNull())
        return {};
    if (v.metaType() == QMetaType::fromType<int>())
        return Decimal(v.toInt());
    return platform::db::decimalOfText(v.toString());
}

int Registro::inteiro(const QString& coluna) const
{
    const QVariant v = valor(coluna);
    // The fraction is dropped, not rounded: 12.9 gives 12. The whole part must fit an int.
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return int(v.value<Decimal>().truncToInt64());
    return platform::db::intOfText(v.toString());
}

QDate Registro::data(const QString& coluna) const
{
    const QVariant v = valor(coluna);
    if (v.metaType() == QMetaType::fromType<QDate>())
        return v.toDate();
    // The first ten characters are the date part, so "2024-03-15 10:20:00" gives 2024-03-15. A
    // null or unreadable value gives an invalid QDate.
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

QList<Registro> carrega(platform::db::Connection& conexao, const QString& sql, const Params& params, bool escrita)
{
    // A write must pass escrita, otherwise the connection may repeat the statement and apply it
    // twice.
    const auto r = conexao.exec(sql, params, escrita ? Repeat::Never : Repeat::IfSafe, QStringLiteral("nf_entrada"));
    QList<Registro> linhas;
    QStringList nomes;
    for (const platform::db::ResultColumn& c : platform::db::resultColumns(r))
        nomes << c.name.toLower();
    // For a join that returns id_nf_entrada twice, the value from the leftmost column is kept, so
    // the order of the select list matters.
    for (int i = 0; i < r.rows(); ++i) {
        Registro linha;
        for (int c = 0; c < r.columns(); ++c)
            // a later column of the same name (a join) does not hide the first
            if (!linha.tem(nomes[c]))
                linha.set(nomes[c], platform::db::cellTextOrNull(r, i, c));
        linhas << linha;
    }
    return linhas;
}

QVariant parametro(const QVariant& valor)
{
    // Sent as text, so the places are not altered by a floating-point conversion.
    if (valor.metaType() == QMetaType::fromType<Decimal>())
        return valor.value<Decimal>().toString();
    // an empty text would not pass as a number or a date; the column stays empty
    if (valor.metaType() == QMetaType::fromType<QString>() && valor.toString().isEmpty())
        return {};
    return valor;
}

// Table, key and column names are joined into the SQL as they are, so they must come from code and
// never from input. For the columns a and b the set part reads "a = :a, b = :b".
void atualiza(platform::db::Connection& conexao, const QString& tabela, const QString& chave, int id,
              const Registro& registro, const QStringList& colunas)
{
    QStringList sets;
    Params p;
    for (const QString& c : colunas) {
        sets << c + QStringLiteral(" = :") + c;
        // A listed column that the record does not hold is written as null, so colunas should name
        // only columns that were filled.
        p.add(c).setValue(parametro(registro.valor(c)));
    }
    // The key has a parameter name of its own, so it does not clash with a listed column called
    // like the key.
    p.add(QStringLiteral("chave_registro")).setValue(id);
    conexao.execSql(QStringLiteral("update %1 set %2 where %3 = :chave_registro").arg(tabela, sets.join(u", "), chave),
                    p);
}

int insere(platform::db::Connection& conexao, const QString& tabela, const QString& chave, const Registro& registro,
           const QStringList& colunas)
{
    QStringList marcas;
    Params p;
    for (const QString& c : colunas) {
        marcas << QStringLiteral(":") + c;
        p.add(c).setValue(parametro(registro.valor(c)));
    }
    // Never repeated, since a second run would insert a second row. The returning clause makes the
    // new key the single value read below.
    const auto r = conexao.exec(QStringLiteral("insert into %1 (%2) values (%3) returning %4")
                                    .arg(tabela, colunas.join(u", "), marcas.join(u", "), chave),
                                p, Repeat::Never, tabela);
    return r.text(0, 0).toInt();
}

} // namespace kiv::purchasing
