/*
 * Gives each stock test its own database and the means to fill and inspect it. SetUp creates the
 * database, opens two connections and seeds the base rows; tests then write through sql and
 * produto on the superuser connection and read through valor and linhas on the program's
 * connection. The two sessions are separate, so a check sees what was committed. TearDown closes
 * both before dropping the database.
 */
#include "registers/estoque/tests/BancoEstoque.h"

#include "platform/testing/PgTestServer.h"
#include "shell/testing/BancoTeste.h"

namespace kiv::registers::estoque::testing {

using kiv::platform::db::Connection;
using kiv::testing::PgTestServer;

void BancoEstoque::SetUp()
{
    m_banco = kiv::shell::testing::bancoComEstrutura(QStringLiteral("estoque"));
    m_conn = conecta(m_banco);
    // Has to be open before the seeding below, because sql() runs on m_admin.
    m_admin = kiv::shell::testing::conexaoSuperusuario(m_banco);
    // The tests refer to these rows by their fixed keys: brands 1 and 2, unit 1, groups 1 and 2.
    // Codes '4880' and '4890' are the movements that zeraEstoque writes.
    sql(QStringLiteral(
        "insert into marca (codigo, marca, ativo) values (1, 'ACME', 'SIM'), (2, 'BOSCH', 'SIM');"
        "insert into unidadeprod (codigo, descricao, abreviatura) values (1, 'UNIDADE', 'UN');"
        "insert into usuarios (idusuario, nome) values (1, 'ANA');"
        "insert into nivel_grupo1 (codigo_grupo1, grupo1) values (1, 'FILTROS'), (2, 'OLEOS');"
        "insert into movimentoestoque (codigo, descricao, tipodoc) values ('1102', 'COMPRA', 'NF'),"
        " ('5102', 'VENDA', 'PE'), ('5405', 'VENDA ST', 'PE'), ('4890', 'ACERTO ENTRADA', 'CI'),"
        " ('8890', 'ACERTO SAIDA', 'CI'), ('4880', 'ZERAGEM', 'CI'), ('4102', 'CONTAGEM ENTRADA', 'LE'),"
        " ('8102', 'CONTAGEM SAIDA', 'LS');"
        "insert into empresa (razaosocial, fantasia, cnpj, mascara_qtd, mascara_valor_entrada, regime_fed)"
        " values ('LOJA KIV LTDA', 'LOJA KIV', '12345678000190', '###,##0.000', '###,##0.00', 'NORMAL');"));
}

void BancoEstoque::TearDown()
{
    // PostgreSQL refuses to drop a database that still has sessions, so both connections go first.
    m_conn.reset();
    m_admin.reset();
    PgTestServer::instance().dropDatabase(m_banco);
}

std::unique_ptr<Connection> BancoEstoque::conecta(const QString& banco) const
{
    return kiv::shell::testing::conexaoTeste(banco);
}

void BancoEstoque::sqlEm(Connection& c, const QString& script)
{
    try {
        c.execSql(script);
    } catch (const std::exception& e) {
        // ADD_FAILURE marks the test as failed but lets it run on, so later failures may only
        // follow from the script printed here.
        ADD_FAILURE() << e.what() << "\n" << script.toStdString();
    }
}

void BancoEstoque::sql(const QString& script)
{
    sqlEm(*m_admin, script);
}

QString BancoEstoque::valor(const QString& consulta)
{
    const auto r = m_conn->exec(consulta, {}, kiv::platform::db::Repeat::IfSafe);
    // Null, no row and an empty text look the same to the caller; linhas tells null apart by
    // writing "null".
    return r.rows() > 0 && !r.isNull(0, 0) ? r.text(0, 0) : QString();
}

QString BancoEstoque::linhas(const QString& consulta)
{
    const auto r = m_conn->exec(consulta, {}, kiv::platform::db::Repeat::IfSafe);
    // Rows (1, null) and (2, 'x') come out as "1|null;2|x".
    QStringList out;
    for (int i = 0; i < r.rows(); ++i) {
        QStringList cols;
        for (int c = 0; c < r.columns(); ++c)
            cols << (r.isNull(i, c) ? QStringLiteral("null") : r.text(i, c));
        out << cols.join(QLatin1Char('|'));
    }
    return out.join(QLatin1Char(';'));
}

void BancoEstoque::falhaEm(const QString& tabela, const QString& condicao)
{
    // On a delete new is null, and a before trigger that returns null would silently skip the row,
    // hence the coalesce. The function and trigger names are fixed, so this can be set up once per
    // database.
    sql(QStringLiteral("create function falha_injetada() returns trigger language plpgsql as $$"
                       " begin if %2 then raise exception 'falha injetada'; end if;"
                       " return coalesce(new, old); end $$;"
                       "create trigger falha before insert or update or delete on %1"
                       " for each row execute function falha_injetada();")
            .arg(tabela, condicao));
}

void BancoEstoque::produto(int id, const QString& codigo, const QString& descricao,
                           std::initializer_list<std::pair<int, const char*>> estoques, int grupo1)
{
    // The three texts go in with one multi-argument arg(), so a "%1" inside a code or description
    // is not replaced again.
    sql(QStringLiteral("insert into produtos (id_produto, codigo_produto, descricao, unidade_saida, codigo_grupo1,"
                       " local_estoque, ncm) values (%1, '%2', '%3', 1, %4, 'LOJA', '84713012')")
            .arg(id)
            .arg(codigo, descricao, grupo1 > 0 ? QString::number(grupo1) : QStringLiteral("null")));
    // An empty list leaves a product without stock rows. The fixed prices agree with their
    // markups: cost 10 with 50 % gives 15 retail, with 30 % gives 13 wholesale.
    for (const auto& [marca, qtd] : estoques)
        sql(QStringLiteral("insert into estoque (codigo, codigo_marca, estoque, ativo, preco_custo, custo_medio,"
                           " preco_varejo, preco_atacado, markup_varejo, markup_atacado, est_minimo, atualizado_site)"
                           " values (%1, %2, %3, 'SIM', 10, 9, 15, 13, 50, 30, 2, current_date)")
                .arg(id)
                .arg(marca)
                .arg(QLatin1String(qtd)));
}

} // namespace kiv::registers::estoque::testing
