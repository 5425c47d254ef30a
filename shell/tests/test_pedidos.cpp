// Order recovery and the IPI/ST reading, against a real PostgreSQL with the shipped structure.
#include "shell/DataModules.h"
#include "shell/testing/ModulosTeste.h"
#include "shell/uFuncoes_Pedidos.h"

#include <gtest/gtest.h>

using namespace kiv::shell;
using kiv::platform::Decimal;

namespace {

class PedidosTest : public kiv::shell::testing::ModulosTeste {
protected:
    PedidosTest() : ModulosTeste(QStringLiteral("pedidos")) {}

    // Order 7: two receivables, two stock movements (one product on offer).
    void seedOrder()
    {
        sql("insert into marca (codigo, marca) values (1, 'ACME');"
            "insert into produtos (id_produto, codigo_produto, descricao) values (10, 'P10', 'PARAFUSO'), (11, 'P11', 'PORCA');"
            "insert into estoque (codigo, codigo_marca, estoque, estoque_oferta) values (10, 1, 5, 0), (11, 1, 2, 3);"
            "insert into pedidos (num_pedido, situacao) values (7, 'ATENDIDO');"
            "insert into contas_receber (num_pedido, titulo, valor) values (7, '7-1', 150.50), (7, '7-2', 49.5);"
            "insert into estoque_movimentacao (id_produto, codigo_marca, qtde, preco_liquido, tipo_dcto, num_documento)"
            " values (10, 1, 4, 1.25, 'PE', '7'), (11, 1, 1.5, 2, 'PE', '7'), (10, 1, 9, 1, 'NF', '7');");
    }
};

} // namespace

TEST_F(PedidosTest, RecoveryUndoesTitlesAndStockThenLogs)
{
    seedOrder();
    ASSERT_TRUE(recupera_pedido(*dm->dmgeral, *dm->DMSeparado, 7, QStringLiteral("ANA"),
                                [this](const QString& m) { messages << m; }));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(value("select count(*) from contas_receber where num_pedido=7"), QStringLiteral("0"));
    EXPECT_EQ(value("select count(*) from estoque_movimentacao where tipo_dcto='PE'"), QStringLiteral("0"));
    EXPECT_EQ(value("select count(*) from estoque_movimentacao where tipo_dcto='NF'"), QStringLiteral("1"));
    EXPECT_EQ(value("select estoque || '/' || estoque_oferta from estoque where codigo=10"), QStringLiteral("9.0000/0.0000"));
    EXPECT_EQ(value("select estoque || '/' || estoque_oferta from estoque where codigo=11"), QStringLiteral("3.5000/4.5000"));
    EXPECT_EQ(value("select trim(situacao) from pedidos where num_pedido=7"), QStringLiteral("RECUPERADO"));
    EXPECT_EQ(value("select string_agg(tabela || '|' || descricao || '|' || motivo || '|' || usuario, E'\\n' order by id_log) from logs"),
              QStringLiteral("CONTAS A RECEBER|EXCLUSÃO DA PARCELA 7-1 DO PEDIDO 7 NO VALOR DE R$ 150,5|RECUPERAÇÃO DE PEDIDO|ANA\n"
                             "CONTAS A RECEBER|EXCLUSÃO DA PARCELA 7-2 DO PEDIDO 7 NO VALOR DE R$ 49,5|RECUPERAÇÃO DE PEDIDO|ANA\n"
                             "MOVIMENTO ESTOQUE|EXCLUSÃO DO MOVIMENTO DO PEDIDO 7 DO PRODUTO PARAFUSO DA MARCA ACME Qtde. 4 valor 1,25|RECUPERAÇÃO DE PEDIDO|ANA\n"
                             "MOVIMENTO ESTOQUE|EXCLUSÃO DO MOVIMENTO DO PEDIDO 7 DO PRODUTO PORCA DA MARCA ACME Qtde. 1,5 valor 2|RECUPERAÇÃO DE PEDIDO|ANA"));
}

TEST_F(PedidosTest, OrderWithoutTitlesOrMovementsIsOnlyMarked)
{
    sql("insert into pedidos (num_pedido, situacao) values (8, 'ATENDIDO')");
    ASSERT_TRUE(recupera_pedido(*dm->dmgeral, *dm->DMSeparado, 8, QStringLiteral("ANA"), [](const QString&) {}));
    EXPECT_EQ(value("select trim(situacao) from pedidos where num_pedido=8"), QStringLiteral("RECUPERADO"));
    EXPECT_EQ(value("select count(*) from logs"), QStringLiteral("0"));
}

TEST_F(PedidosTest, FailureMidwayLeavesEverythingAsItWas)
{
    seedOrder();
    // The second product's stock row refuses the update: the first was already restocked by then.
    sql("create function recusa() returns trigger language plpgsql as $$ begin"
        " if new.codigo = 11 then raise exception 'estoque bloqueado'; end if; return new; end $$;"
        "create trigger recusa before update on estoque for each row execute function recusa();");
    EXPECT_FALSE(recupera_pedido(*dm->dmgeral, *dm->DMSeparado, 7, QStringLiteral("ANA"),
                                 [this](const QString& m) { messages << m; }));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral(" error raised, with message : "))) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(QStringLiteral("estoque bloqueado")));
    EXPECT_EQ(value("select count(*) from contas_receber where num_pedido=7"), QStringLiteral("2"));
    EXPECT_EQ(value("select count(*) from estoque_movimentacao"), QStringLiteral("3"));
    EXPECT_EQ(value("select estoque from estoque where codigo=10"), QStringLiteral("5.0000"));
    EXPECT_EQ(value("select trim(situacao) from pedidos where num_pedido=7"), QStringLiteral("ATENDIDO"));
    EXPECT_EQ(value("select count(*) from logs"), QStringLiteral("0"));
    // The connection is usable again afterwards.
    EXPECT_FALSE(dm->dmgeral->UniConnection1.inTransaction());
}

TEST_F(PedidosTest, IpiAndStReadFromTheTaxTables)
{
    sql("insert into empresa (uf, destaca_ipi_nota) values ('SP', 'SIM');"
        "insert into classificacao_fiscal (codigo, classificacao, saida_aliq_ipi) values (1, '84099190', 10);"
        "insert into classificacao_fiscal_uf (classificacao_fiscal, uf, saida_original, saida_12, saida_7, saida_4)"
        " values (1, 'RJ', 40, 50, 60, 70);"
        "insert into icmexterno (uforigem, ufdestino, substtributario, aliquota_interna) values ('SP', 'RJ', 'SIM', 20);"
        "insert into icmexterno_origem (uforigem, ufdestino, origem, aliquota) values ('SP', 'RJ', '0', 12);"
        "insert into codsituacaotrib (codigo, st) values ('10', 'SIM'), ('00', 'NAO');"
        "insert into produtos (id_produto, ncm, tabela_sit_tributaria) values (10, '84099190', '60'), (11, '84099190', '00');"
        "insert into estoque (codigo, codigo_marca, tributa_ipi, origem) values (10, 1, 'SIM', '0'), (11, 1, 'SIM', '0');");
    const ClienteIpiSt st {true, QStringLiteral("SIM"), QStringLiteral("SIM")};
    // 100 + IPI 10 = 110; MVA 50 % (interstate 12) -> ST base 165; 20 % -> 33, less own ICMS 12 -> 21.
    auto v = calcula_ipi_st(*dm->dmgeral, QStringLiteral("RJ"), 10, 1, st, Decimal(100));
    EXPECT_EQ(v.ipi, Decimal(10));
    EXPECT_EQ(v.icms_st, Decimal(21));
    // CST 00 carries no ST on an interstate sale to an ST customer.
    v = calcula_ipi_st(*dm->dmgeral, QStringLiteral("RJ"), 11, 1, st, Decimal(100));
    EXPECT_EQ(v.ipi, Decimal(10));
    EXPECT_EQ(v.icms_st, Decimal(0));
    // A product without any rows reads as zero.
    v = calcula_ipi_st(*dm->dmgeral, QStringLiteral("RJ"), 99, 1, st, Decimal(100));
    EXPECT_EQ(v.ipi, Decimal(0));
    EXPECT_EQ(v.icms_st, Decimal(0));
}
