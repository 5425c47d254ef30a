#include "registers/GruposProdutos.h"

#include "platform/db/Connection.h"

namespace kiv::registers {

namespace {

QString s(const char* text) { return QString::fromLatin1(text); }

} // namespace

void insereGrupo(platform::db::Connection& conn, int nivel, const QString& nome, int pai)
{
    const TabelaGrupo& t = kTabelasGrupos[nivel - 1];
    if (nivel == 1) {
        conn.execSql(QStringLiteral("insert into nivel_grupo1 (grupo1) values (:nome)"), {{QStringLiteral("nome"), nome}});
        return;
    }
    conn.execSql(QStringLiteral("insert into %1 (%2, %3) values (:nome, :pai)").arg(s(t.tabela), s(t.nome), s(t.pai)),
                 {{QStringLiteral("pai"), pai}, {QStringLiteral("nome"), nome}});
}

void apagaGrupo(platform::db::Connection& conn, int nivel, int codigo)
{
    const TabelaGrupo& t = kTabelasGrupos[nivel - 1];
    conn.execSql(QStringLiteral("delete from %1 where %2 = :codigo").arg(s(t.tabela), s(t.chave)),
                 {{QStringLiteral("codigo"), codigo}});
}

} // namespace kiv::registers
