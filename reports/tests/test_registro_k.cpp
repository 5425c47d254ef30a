// The "REGISTRO K" file byte for byte: Windows-1252, CR LF, the balance wound back from today's
// quantity, counted movements only, and a file that could not be written left as it was.
#include "reports/ArquivosGerenciais.h"

#include "platform/report/ReportError.h"
#include "shell/DataModules.h"
#include "shell/Tdmgeral.h"
#include "shell/testing/BancoTeste.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kiv::reports {
namespace {

class RegistroK : public ::testing::Test {
protected:
    RegistroK() : banco(QStringLiteral("reports_registro_k"))
    {
        banco.sql("insert into produtos (id_produto, codigo_produto, descricao) values (1, 'PÇ1', 'PARAFUSO'), (2, 'P2', 'PORCA')");
        // A second brand of product 1 without movements; product 2's stock row is inactive.
        banco.sql("insert into estoque (codigo, codigo_marca, estoque, ativo) values (1, 1, 10, 'SIM'), (1, 2, 5, 'SIM'), (2, 1, 3, 'NAO')");
        banco.sql("insert into estoque_movimentacao (id_produto, codigo_marca, data, tipo_dcto, codigo_situacao_trib, codigo_cliente,"
                  " codigo_fornecedor, qtde) values"
                  " (1, 1, '2026-01-01', 'PE', null, 7, null, 4),"       // a sale on the first day
                  " (1, 1, '2026-02-10', 'NF', '000', null, 3, 6),"      // a purchase after the period
                  " (1, 1, '2026-01-15', 'NF', null, null, 3, 100),"     // no tax situation: not counted
                  " (1, 1, '2026-01-20', 'PE', null, 0, null, 1.5),"     // client code 0
                  " (1, 1, '2026-01-25', 'NF', '060', null, null, 2),"   // no supplier
                  " (2, 1, '2026-01-10', 'PE', null, 7, null, 1)");
    }
    shell::testing::BancoTeste banco;
};

TEST_F(RegistroK, ArquivoByteAByte)
{
    // Opening balance 10 + 4 − 6 − 1.5 − 2 = 4.5.
    const QByteArray esperado = QByteArray("01|31/01/2026\r\n"
                                           "02|P\xC7" "1|0|C|7|4|0,50|234\r\n"
                                           "02|P\xC7" "1|0|C|0|1,5|-1,00|234\r\n"
                                           "02|P\xC7" "1|0|F||2|1,00|234\r\n");
    EXPECT_EQ(registroK(banco.dm->dmgeral->UniConnection1, QDate(2026, 1, 1), QDate(2026, 1, 31)), esperado);
    EXPECT_EQ(registroK(banco.dm->dmgeral->UniConnection1, QDate(2025, 1, 1), QDate(2025, 1, 31)), QByteArray("01|31/01/2025\r\n"));
}

TEST_F(RegistroK, GravaInteiroOuDeixaComoEstava)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("k.txt"));
    auto& conn = banco.dm->dmgeral->UniConnection1;
    gravaRegistroK(conn, QDate(2026, 1, 1), QDate(2026, 1, 31), arquivo);
    gravaRegistroK(conn, QDate(2025, 1, 1), QDate(2025, 1, 31), arquivo);
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("01|31/01/2025\r\n"));
    f.close();

    const QString fora = dir.filePath(QStringLiteral("nao/existe/k.txt"));
    try {
        gravaRegistroK(conn, QDate(2026, 1, 1), QDate(2026, 1, 31), fora);
        ADD_FAILURE() << "wrote into a missing folder";
    } catch (const platform::report::ReportError& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QStringLiteral("Não foi possível gravar o arquivo ") + fora)) << e.what();
    }
    EXPECT_THROW(gravaRegistroK(conn, QDate(2026, 1, 1), QDate(2026, 1, 31), QStringLiteral("  ")), platform::report::ReportError);
    // A failing query leaves the earlier file as it was.
    banco.sql("alter table estoque_movimentacao rename to estoque_movimentacao_fora");
    EXPECT_ANY_THROW(gravaRegistroK(conn, QDate(2026, 1, 1), QDate(2026, 1, 31), arquivo));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("01|31/01/2025\r\n"));
}

} // namespace
} // namespace kiv::reports
