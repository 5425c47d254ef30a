// Look-ups and writes of many rows in one statement each, for the invoicing routines that handle every
// item of an invoice: the round trips stay the same for 5 items and for 500.
#pragma once

#include "invoicing/Linhas.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <utility>

namespace kiv::invoicing {

// A PostgreSQL array literal, for a bound parameter cast to an array type (`cast(:k as bpchar[])`).
[[nodiscard]] QString arrayTexto(const QStringList& valores);
[[nodiscard]] QString arrayInteiros(const QList<int>& valores);

// The rows of a statement over a list of keys. The statement numbers its keys (`unnest(...) with ordinality`)
// and returns that number first, named `lote_n`; the result holds the rows of key i (from 0) at i, in the
// statement's order. A statement written `col = k.k` with the keys cast to the column's type compares the
// way `col = :valor` did for one key.
[[nodiscard]] QList<QList<Linha>> linhasPorChave(platform::db::Connection& conn, const QString& sql,
                                                 const platform::db::Params& params, int chaves);

// Values of the columns a row is given; a null QVariant writes null.
using Colunas = QList<std::pair<QString, QVariant>>;

// Writes every row as one `update ... set` per row would: each row its own columns and only those (the values go
// through the columns' input, as bound text does); rows that name the same columns take one statement. `tabela` and `chave`
// and the column names are the caller's constants, never input.
// `restricao`: a column that every row shares and its value (the invoice of its items), when there is one.
void atualizaEmLote(platform::db::Connection& conn, const char* tabela, const char* chave,
                    const QList<std::pair<int, Colunas>>& linhas, const std::pair<const char*, int>& restricao = {});

// New rows with their keys given (taken from the sequence beforehand): each row its key and the columns it names,
// the others taking their defaults, as an insert of the row would; rows naming the same columns take one statement.
void insereEmLote(platform::db::Connection& conn, const char* tabela, const char* chave,
                  const QList<std::pair<int, Colunas>>& linhas);

// The rows of one kind of look-up by key, every key not yet read fetched in one statement.
class PorChave {
public:
    using Leitura = std::function<QList<QList<Linha>>(const QStringList& chaves)>;
    explicit PorChave(Leitura leitura) : m_leitura(std::move(leitura)) {}

    void garante(const QStringList& chaves)
    {
        QStringList faltam;
        QSet<QString> novas;
        for (const QString& c : chaves) {
            if (!m_linhas.contains(c) && !novas.contains(c)) {
                novas.insert(c);
                faltam << c;
            }
        }
        if (faltam.isEmpty())
            return;
        const QList<QList<Linha>> lidas = m_leitura(faltam);
        for (qsizetype i = 0; i < faltam.size(); ++i)
            m_linhas.insert(faltam.at(i), lidas.value(i));
    }
    [[nodiscard]] QList<Linha> todas(const QString& chave) const { return m_linhas.value(chave); }
    // The first row, as a look-up of one key read it; an empty row when none.
    [[nodiscard]] Linha primeira(const QString& chave) const
    {
        const auto it = m_linhas.constFind(chave);
        return it == m_linhas.constEnd() || it->isEmpty() ? Linha() : it->first();
    }

private:
    Leitura m_leitura;
    QHash<QString, QList<Linha>> m_linhas;
};

// The key of a product and brand for PorChave.
[[nodiscard]] inline QString par(int produto, int marca)
{
    return QString::number(produto) + QLatin1Char(',') + QString::number(marca);
}

} // namespace kiv::invoicing
