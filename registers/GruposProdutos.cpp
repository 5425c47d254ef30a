/*
 * Adds and deletes rows of the three product group levels and hands out their codes. Table and
 * column names come from kTabelasGrupos and are pasted into the SQL, while group names and codes
 * are bound as parameters. The level indexes that table without a check, so callers must pass 1 to
 * 3. A new code is drawn from the level's sequence, first raised to the stored maximum, under a
 * lock held for the transaction.
 */
#include "registers/GruposProdutos.h"

#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

#include <optional>

namespace kiv::registers {

namespace {

QString s(const char* text) { return QString::fromLatin1(text); }

} // namespace

void insereGrupo(platform::db::Connection& conn, int nivel, const QString& nome, int pai)
{
    const TabelaGrupo& t = kTabelasGrupos[nivel - 1];
    // The first level has an empty parent column in the table, so the general statement below
    // would not be valid SQL for it.
    if (nivel == 1) {
        conn.execSql(QStringLiteral("insert into nivel_grupo1 (grupo1) values (:nome)"), {{QStringLiteral("nome"), nome}});
        return;
    }
    conn.execSql(QStringLiteral("insert into %1 (%2, %3) values (:nome, :pai)").arg(s(t.tabela), s(t.nome), s(t.pai)),
                 {{QStringLiteral("pai"), pai}, {QStringLiteral("nome"), nome}});
}

int proximoCodigoGrupo(platform::db::Connection& conn, int nivel, int tomado)
{
    using platform::db::Params;
    const TabelaGrupo& t = kTabelasGrupos[nivel - 1];
    std::optional<platform::db::Transaction> propria;
    // The advisory lock lasts until its transaction ends; with none open it would be gone after
    // its own statement. A caller's transaction is used as it stands and left for the caller to
    // commit.
    if (!conn.inTransaction())
        propria.emplace(conn);
    // The sequence of the key, as the structure names it.
    const QString sequencia = s(t.tabela) + QLatin1Char('_') + s(t.chave) + QStringLiteral("_seq");
    const Params nomes{{QStringLiteral("seq"), sequencia}};
    // Held to the end of the transaction: no other workstation moves the sequence meanwhile.
    conn.execSql(QStringLiteral("select pg_advisory_xact_lock(hashtext(:tabela))"), {{QStringLiteral("tabela"), s(t.tabela)}});
    const qint64 maior = conn.selectValue(QStringLiteral("select coalesce(max(%1), 0) from %2 where %1 <> 999")
                                              .arg(s(t.chave), s(t.tabela)))
                             .toLongLong();
    // The last value is null for a sequence never used, read here as 0.
    const qint64 dado = conn.selectValue(QStringLiteral("select coalesce(pg_sequence_last_value("
                                                        ":seq::regclass), 0)"),
                                         nomes)
                            .toLongLong();
    // After setval the next draw is one higher: with 41 stored and the sequence at 40, the new
    // code is 42.
    if (maior > dado)
        (void)conn.selectValue(QStringLiteral("select setval(:seq::regclass, :valor)"),
                               {{QStringLiteral("seq"), sequencia}, {QStringLiteral("valor"), maior}});
    const auto existe = [&](int codigo) {
        return !conn.selectValue(QStringLiteral("select 1 from %1 where %2 = :codigo").arg(s(t.tabela), s(t.chave)),
                                 {{QStringLiteral("codigo"), codigo}})
                    .isNull();
    };
    // A number the sequence already gave this window is kept while it is still ahead of the stored ones.
    if (tomado > maior && tomado <= dado && tomado != 999 && !existe(tomado)) {
        if (propria)
            propria->commit();
        // With 41 stored and the sequence at 43, a window holding 42 gets 42 again and nothing is
        // drawn.
        return tomado;
    }
    int codigo = 0;
    // After 998 the draw gives 999, which is passed over, and the next one gives 1000.
    do {
        codigo = conn.selectValue(QStringLiteral("select nextval(:seq::regclass)"), nomes).toInt();
    } while (codigo == 999 || existe(codigo));
    if (propria)
        propria->commit();
    return codigo;
}

void apagaGrupo(platform::db::Connection& conn, int nivel, int codigo)
{
    const TabelaGrupo& t = kTabelasGrupos[nivel - 1];
    conn.execSql(QStringLiteral("delete from %1 where %2 = :codigo").arg(s(t.tabela), s(t.chave)),
                 {{QStringLiteral("codigo"), codigo}});
}

} // namespace kiv::registers
