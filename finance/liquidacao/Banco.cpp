#include "finance/liquidacao/Banco_p.h"

#include "platform/db/DbError.h"
#include "platform/report/MemoryDataSource.h"

#include <QSet>

#include <libpq-fe.h>

namespace kiv::finance::liquidacao::detalhe {

using platform::db::Repeat;

QList<Linha> linhas(Connection& conn, const QString& sql, const Params& params)
{
    return platform::db::textRows(conn, sql, params);
}

qint64 executa(Connection& conn, const QString& sql, const Params& params)
{
    return conn.exec(sql, params, Repeat::Never).affectedRows();
}

Decimal dec(const QString& s)
{
    const auto v = Decimal::tryParse(s.trimmed());
    return v ? *v : Decimal();
}

QString mensagemDe(const std::exception& e)
{
    if (const auto* db = dynamic_cast<const platform::db::DbError*>(&e))
        return db->message();
    return QString::fromUtf8(e.what());
}

std::unique_ptr<platform::report::MemoryDataSource> fonte(Connection& conn, const QString& sql, const Params& params)
{
    const auto r = conn.exec(sql, params, Repeat::Never);
    QStringList nomes;
    QList<int> colunas;
    QSet<QString> vistos;
    for (int c = 0; c < r.columns(); ++c) {
        const QString nome = QString::fromUtf8(PQfname(r.get(), c));
        if (vistos.contains(nome))
            continue;
        vistos.insert(nome);
        nomes << nome;
        colunas << c;
    }
    auto out = std::make_unique<platform::report::MemoryDataSource>(nomes);
    out->reserve(r.rows());
    for (int i = 0; i < r.rows(); ++i) {
        QVariantList valores;
        for (const int c : colunas) {
            if (r.isNull(i, c)) {
                valores << QVariant();
                continue;
            }
            const QString t = r.text(i, c);
            switch (PQftype(r.get(), c)) {
            case 1700: // numeric
            case 700:
            case 701:
                valores << dv(dec(t));
                break;
            case 20:
            case 21:
            case 23:
                valores << t.toLongLong();
                break;
            case 1082: // date
                valores << data(t);
                break;
            default:
                valores << t;
            }
        }
        out->addRow(valores);
    }
    return out;
}

} // namespace kiv::finance::liquidacao::detalhe
