// Order recovery: titles and stock undone, the order marked, the logs written once it stands; against a
// real PostgreSQL with the shipped structure.
#include "sales/RecuperaPedido.h"
#include "shell/DataModules.h"
#include "shell/testing/ModulosTeste.h"

#include <gtest/gtest.h>

using namespace kiv::sales;
using kiv::platform::Decimal;

namespace {

// The base brings the database, the data modules and the list of messages; this class adds one
// order to recover. Tests call seedOrder() themselves, so the test of an order with nothing to
// undo can do without it.
class PedidosTest : public kiv::shell::testing::ModulosTeste {
protected:
    PedidosTest() : ModulosTeste(QStringLiteral("pedidos")) {}

    // Order 7: two receivables, two stock movements (one product on offer).
    void seedOrder()
    {
        // Product 10 has no offer stock and product 11 has 3, so the two ways of putting stock
        // back are both met. The 'NF' movement carries the same document number 7 and must
        // survive, since it is not the order's own. The site dates are filled in, so a null
        // afterwards can come from the recovery alone.
        sql("insert into marca (codigo, marca) values (1, 'ACME');"
            "insert into produtos (id_produto, codigo_produto, descricao) values (10, 'P10', 'PARAFUSO'), (11, 'P11', 'PORCA');"
            "insert into estoque (codigo, codigo_marca, estoque, estoque_oferta, atualizado_site) values"
            " (10, 1, 5, 0, current_date), (11, 1, 2, 3, current_date);"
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
    // The recovery answers true or false and hands error texts to the callback, so a success is
    // checked both ways: true, and no message collected.
    ASSERT_TRUE(recupera_pedido(*dm->dmgeral, *dm->DMSeparado, 7, QStringLiteral("ANA"),
                                [this](const QString& m) { messages << m; }));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(value("select count(*) from contas_receber where num_pedido=7"), QStringLiteral("0"));
    EXPECT_EQ(value("select count(*) from estoque_movimentacao where tipo_dcto='PE'"), QStringLiteral("0"));
    EXPECT_EQ(value("select count(*) from estoque_movimentacao where tipo_dcto='NF'"), QStringLiteral("1"));
    // 5 in stock plus the 4 of the movement; the 9 of the 'NF' row are not added, and the offer
    // stock stays 0.
    EXPECT_EQ(value("select estoque || '/' || estoque_oferta from estoque where codigo=10"), QStringLiteral("9.0000/0.0000"));
    // Product 11 is on offer, so its 1.5 go to both figures: 2 + 1.5 and 3 + 1.5.
    EXPECT_EQ(value("select estoque || '/' || estoque_oferta from estoque where codigo=11"), QStringLiteral("3.5000/4.5000"));
    // The online store hears of the stock that came back.
    EXPECT_EQ(value("select count(*) from estoque where atualizado_site is null"), QStringLiteral("2"));
    EXPECT_EQ(value("select trim(situacao) from pedidos where num_pedido=7"), QStringLiteral("RECUPERADO"));
    // Ordering by id_log also fixes the sequence: titles first, then movements. Amounts appear
    // with a decimal comma and without trailing zeros (150,5), and "valor" of a movement is the
    // unit price 1,25, not 4 × 1,25.
    EXPECT_EQ(value("select string_agg(tabela || '|' || descricao || '|' || motivo || '|' || usuario, E'\\n' order by id_log) from logs"),
              QStringLiteral("CONTAS A RECEBER|EXCLUSÃO DA PARCELA 7-1 DO PEDIDO 7 NO VALOR DE R$ 150,5|RECUPERAÇÃO DE PEDIDO|ANA\n"
                             "CONTAS A RECEBER|EXCLUSÃO DA PARCELA 7-2 DO PEDIDO 7 NO VALOR DE R$ 49,5|RECUPERAÇÃO DE PEDIDO|ANA\n"
                             "MOVIMENTO ESTOQUE|EXCLUSÃO DO MOVIMENTO DO PEDIDO 7 DO PRODUTO PARAFUSO DA MARCA ACME Qtde. 4 valor 1,25|RECUPERAÇÃO DE PEDIDO|ANA\n"
                             "MOVIMENTO ESTOQUE|EXCLUSÃO DO MOVIMENTO DO PEDIDO 7 DO PRODUTO PORCA DA MARCA ACME Qtde. 1,5 valor 2|RECUPERAÇÃO DE PEDIDO|ANA"));
}

TEST_F(PedidosTest, OrderWithoutTitlesOrMovementsIsOnlyMarked)
{
    sql("insert into pedidos (num_pedido, situacao) values (8, 'ATENDIDO')");
    // With no titles and no movements there is nothing to log either, yet the recovery succeeds
    // and the status still changes.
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
    // Product 10 goes through and product 11 raises the error, so the failure comes after part of
    // the work was done. Titles, movements, the first product's 5.0000 and the site dates checked
    // below can be as before only if the whole transaction was rolled back.
    EXPECT_FALSE(recupera_pedido(*dm->dmgeral, *dm->DMSeparado, 7, QStringLiteral("ANA"),
                                 [this](const QString& m) { messages << m; }));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral(" error raised, with message : "))) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(QStringLiteral("estoque bloqueado")));
    EXPECT_EQ(value("select count(*) from contas_receber where num_pedido=7"), QStringLiteral("2"));
    EXPECT_EQ(value("select count(*) from estoque_movimentacao"), QStringLiteral("3"));
    EXPECT_EQ(value("select estoque from estoque where codigo=10"), QStringLiteral("5.0000"));
    EXPECT_EQ(value("select count(*) from estoque where atualizado_site is null"), QStringLiteral("0"));
    EXPECT_EQ(value("select trim(situacao) from pedidos where num_pedido=7"), QStringLiteral("ATENDIDO"));
    // A log of a deletion that was undone would be false, so none may be left behind.
    EXPECT_EQ(value("select count(*) from logs"), QStringLiteral("0"));
    // The connection is usable again afterwards.
    EXPECT_FALSE(dm->dmgeral->UniConnection1.inTransaction());
}
