// The database of the purchase-order tests: a company, two suppliers, brands, products with stock.
#pragma once

#include "platform/db/Connection.h"
#include "platform/testing/PgTestServer.h"
#include "shell/testing/BancoTeste.h"

#include <gtest/gtest.h>
#include <ostream>

// googletest finds PrintTo by argument-dependent lookup, so it has to sit in QString's own
// namespace, which these macros open when Qt is built inside one.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace kiv::purchasing::pedidos::testes {

class BasePedidos : public ::testing::Test {
protected:
    // Order matters: the database must exist before the connection names it, and the connection
    // must be open before the rows go in.
    void SetUp() override
    {
        db = shell::testing::bancoComEstrutura(QStringLiteral("pedidos"));
        auto& pg = kiv::testing::PgTestServer::instance();
        conn.setServer(pg.host());
        conn.setPort(pg.port());
        conn.setUsername(pg.user());
        conn.setDatabase(db);
        conn.connect();
        // Product codes do not follow the ids (1 is P300, 2 is P100), so a list in code order
        // differs from one in id order. Stock against minimum covers the three cases: below (2 of
        // 10, 0 of 4), equal (8 of 8) and above (50 of 5).
        sql("insert into empresa (razaosocial, fantasia, ordem_preferencial_impressao) values ('LOJA LTDA', 'LOJA', 'INCLUSAO');"
            "insert into fornecedores (codigo, razao_social, fantasia, email, compra_minima, ativo) values"
            " (1, 'ALFA PECAS LTDA', 'ALFA', 'vendas@alfa.test', 1500, 'SIM'),"
            " (2, 'BETA DISTRIBUIDORA', 'BETA', 'compras@beta.test', null, 'SIM');"
            "insert into marca (codigo, marca, ativo) values (1, 'BOSCH', 'SIM'), (2, 'ACME', 'SIM'), (3, 'ZETA', 'SIM');"
            "insert into unidadeprod (codigo, descricao, abreviatura) values (1, 'UNIDADE', 'UN');"
            "insert into produtos (id_produto, codigo_produto, descricao, unidade_saida, unidade_entrada) values"
            " (1, 'P300', 'VELA IGNICAO', 1, 1), (2, 'P100', 'FILTRO OLEO', 1, 1), (3, 'P200', 'CORREIA DENTADA', 1, 1),"
            " (4, 'P400', 'AMORTECEDOR', 1, 1);"
            "insert into estoque (codigo, codigo_marca, estoque, est_minimo, preco_custo, preco_varejo, desconto_varejo, ativo,"
            " comprar) values (1, 1, 2, 10, 5, 10, 10, 'SIM', 'SIM'), (2, 2, 0, 4, 20, 30, 0, 'SIM', 'SIM'),"
            " (3, 3, 8, 8, 15, 25, 0, 'SIM', 'SIM'), (4, 1, 50, 5, 100, 150, 0, 'SIM', 'SIM')");
    }
    void TearDown() override { conn.disconnect(); }

    // Cuts the text at every semicolon, quoted or not, and runs the pieces one by one. A statement
    // with a semicolon inside a literal or a function body must go to conn.execSql directly.
    void sql(const char* texto)
    {
        for (const QString& comando : QString::fromUtf8(texto).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            conn.execSql(comando);
    }
    // Returns the first column of the first row; no row and SQL null both come back as an empty
    // string.
    QString valor(const char* texto)
    {
        const platform::db::PgResult r = conn.exec(QString::fromUtf8(texto), {}, platform::db::Repeat::Never);
        return r.rows() > 0 && !r.isNull(0, 0) ? r.text(0, 0) : QString();
    }

    QString db;
    platform::db::Connection conn;
};

} // namespace kiv::purchasing::pedidos::testes
