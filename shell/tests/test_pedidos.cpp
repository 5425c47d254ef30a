// The IPI/ST reading, against a real PostgreSQL with the shipped structure.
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
};

} // namespace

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
