// The result assessment on a small database: receipts by payment method less reversals, paid
// expenses by group by settlement date, withdrawals less returns, shares of the sales, the result.
#include "reports/Apuracao.h"
#include "reports/Sentencas.h"
#include "reports/ui/JanelaRelatorio.h"

#include "platform/db/DbError.h"
#include "platform/report/ReportError.h"

#include "platform/report/MemoryDataSource.h"
#include "platform/report/Report.h"
#include "platform/report/ReportExport.h"
#include "shell/DataModules.h"
#include "shell/Tdmgeral.h"
#include "shell/testing/BancoTeste.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Checks how report cells are read as numbers, then the result assessment for two months of a
// small seeded database. The cell test needs no database and covers the decimalDe overloads, for a
// single value and for a cell of a data source. The fixture seeds cash entries, payables and an
// expense plan; the January test follows the figures from dataset rows to totals to the printed
// PDF, and the February test covers a month without sales. The expected amounts build on one
// another, so changing one seeded value moves several of them.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace kiv::reports {
namespace {

// Joins all the fields of each row in the dataset's own order, so adding or moving a column in the
// report changes the expected strings.
QStringList linhas(const Relatorio& r, const char* alias)
{
    const auto d = r.dados.conjunto(QLatin1String(alias));
    QStringList out;
    // A missing dataset gives an empty list here, which fails wherever rows are expected.
    for (int i = 0; d && i < d->rowCount(); ++i) {
        QStringList l;
        for (int c = 0; c < d->fieldNames().size(); ++c) {
            const QVariant v = d->value(i, c);
            l << (v.metaType() == QMetaType::fromType<platform::Decimal>() ? v.value<platform::Decimal>().toFixed(2) : v.toString().trimmed());
        }
        out << l.join(QLatin1Char('|'));
    }
    return out;
}

// What the reports sum: a count, a numeric sum or a number written as text reads as its value, null as 0;
// a text that is no number, a date, a flag or a missing column is refused instead of summed as 0.
TEST(CelulaDoRelatorio, ONumeroDeCadaTipoOuARecusa)
{
    using platform::Decimal;
    const Decimal d = Decimal::parse(QStringLiteral("12.50"));
    // Each case pairs a cell with the exact text of its number. The text keeps the scale: 12.50
    // must not come back as 12.5.
    const struct {
        QVariant celula;
        const char* numero; // nullptr: refused
    } casos[] = {
        {QVariant(), "0"},
        {QVariant(qlonglong(42)), "42"},
        {QVariant(-3), "-3"},
        {QVariant::fromValue(d), "12.50"},
        {QVariant(1.25), "1.25"},
        {QVariant(QStringLiteral("12.50")), "12.50"},
        {QVariant(QStringLiteral(" 7 ")), "7"},
        {QVariant(QString()), "0"},
        {QVariant(QStringLiteral("abc")), nullptr},
        {QVariant(QDate(2025, 3, 1)), nullptr},
        {QVariant(true), nullptr},
    };
    for (const auto& c : casos) {
        // Names the cell in the failure message, since the cases share the same two checks. A null
        // cell has no type name to print, hence the fixed word.
        SCOPED_TRACE(c.celula.toString().toStdString() + " " + (c.celula.isValid() ? c.celula.metaType().name() : "null"));
        if (c.numero)
            EXPECT_EQ(decimalDe(c.celula).toString(), QString::fromLatin1(c.numero));
        else
            EXPECT_THROW((void)decimalDe(c.celula), platform::db::ConversionError);
    }

    // The same rules must hold when a cell is reached by row and column, with the column given by
    // index or by name.
    platform::report::MemoryDataSource fonte({QStringLiteral("total"), QStringLiteral("obs")});
    fonte.addRow({QVariant::fromValue(d), QStringLiteral("sem número")});
    EXPECT_EQ(decimalDe(fonte, 0, 0), d);
    EXPECT_EQ(decimalDe(fonte, 0, QStringLiteral("total")), d);
    EXPECT_THROW((void)decimalDe(fonte, 0, QStringLiteral("obs")), platform::db::ConversionError);
    // An unknown column name is a different error from a cell that can't be converted, and callers
    // can tell the two apart by type.
    EXPECT_THROW((void)decimalDe(fonte, 0, QStringLiteral("totalv")), platform::report::ReportError);
}

class ApuracaoTest : public ::testing::Test {
protected:
    ApuracaoTest() : banco(QStringLiteral("reports_apuracao"))
    {
        // The ORÇAMENTO order of 500 is there to be left out of the sales that the shares are
        // based on.
        banco.sql("insert into pedidos (num_pedido, tipo_venda, data_pedido, total_liquido) values (1, 'VENDA', '2026-01-05', 1000),"
                  " (2, 'ORÇAMENTO', '2026-01-06', 500)");
        banco.sql("insert into modalidadepag (codigo, descricao) values (1, 'DINHEIRO'), (2, 'PIX')");
        // Codes ending in 000 name the groups, and the first two digits tie an account to its
        // group: 01001 and 01002 belong to 01000.
        banco.sql("insert into planocontadespesa (codigo, descricao) values ('01000', 'ADMINISTRATIVAS'), ('01001', 'ALUGUEL'), ('01002', 'LUZ'),"
                  " ('02000', 'PESSOAL'), ('02001', 'SALARIOS')");
        // Withdrawal 4 has no expense account, so the report must keep a row whose account name is
        // empty. Entry 5 returns part of what entry 3 took out.
        banco.sql("insert into caixa (id_caixa, tipo_registro, data, total, id_planocontadespesa) values"
                  " (1, 'VENDA', '2026-01-05', 1000, null), (2, 'ESTORNO', '2026-01-07', 50, null), (3, 'RETIRADA', '2026-01-08', 100, '02001'),"
                  " (4, 'RETIRADA', '2026-01-09', 30, null), (5, 'RETORNO', '2026-01-10', 20, '02001')");
        banco.sql("insert into caixa_modalidades (id_caixa, id_modalidade_pagamento, valor) values (1, 1, 600), (1, 2, 400)");
        // The light bill fell due in January but was paid in February.
        banco.sql("insert into contas_pagar (planocontadespesa, valor, data_liquidacao, data_vencimento) values"
                  " ('01001', 200, '2026-01-10', '2026-01-10'), ('01002', 50, '2026-02-02', '2026-01-15'), ('02001', 300, '2026-01-20', '2026-01-20')");
    }
    shell::testing::BancoTeste banco;
};

TEST_F(ApuracaoTest, ReceitasDespesasEResultado)
{
    const auto r = apuracaoResultado(banco.dm->dmgeral->UniConnection1, QDate(2026, 1, 1), QDate(2026, 1, 31), QStringLiteral("LOJA"));
    EXPECT_EQ(linhas(r, "frxDBDsCaixa"), (QStringList {"DINHEIRO|600.00", "PIX|400.00"}));
    EXPECT_EQ(linhas(r, "frxDBDatasetExtorno"), QStringList {QStringLiteral("(-) ESTORNO|-50.00")});
    // The groups come out under their two-digit key, which the detail rows below repeat in their
    // fourth column.
    EXPECT_EQ(linhas(r, "frxDBDatasetContasPagarP"), (QStringList {"ADMINISTRATIVAS|01", "PESSOAL|02"}));
    // Shares are of the 1,000.00 sold: 200 / 1000 = 20 %. Neither the 50.00 reversal nor the
    // 500.00 ORÇAMENTO order changes that base. LUZ is absent, because the settlement date decides
    // and not the due date.
    EXPECT_EQ(linhas(r, "frxDBDatasetContasPagar"), (QStringList {"ALUGUEL|200.00|20.00|01|(20,000%)", "SALARIOS|300.00|30.00|02|(30,000%)"}));
    // A return is shown as a negative row with a negative share, so plain addition gives the net
    // withdrawals.
    EXPECT_EQ(linhas(r, "frxDBDatasetContasPagarretorno"),
              (QStringList {"RETIRADA|SALARIOS|100.00|10.00|(10,000%)", "RETIRADA||30.00|3.00|(3,000%)", "(-) RETORNO|SALARIOS|-20.00|-2.00|(-2,000%)"}));
    const auto& t = r.dados.textos;
    // The chain of totals: receipts 600 + 400 - 50 = 950; withdrawals 100 + 30 - 20 = 110;
    // expenses 200 + 300 + 110 = 610; result 950 - 610 = 340.
    EXPECT_EQ(t.value(QStringLiteral("memTotalReceitas")), QStringLiteral("R$ 950,00"));
    EXPECT_EQ(t.value(QStringLiteral("memTotalRetirada")), QStringLiteral("R$ 110,00"));
    EXPECT_EQ(t.value(QStringLiteral("memPercRetirada")), QStringLiteral("(11,000%)"));
    EXPECT_EQ(t.value(QStringLiteral("memTotalDespesas")), QStringLiteral("R$ 610,00"));
    EXPECT_EQ(t.value(QStringLiteral("memPercDespesas")), QStringLiteral("(61,000%)"));
    EXPECT_EQ(t.value(QStringLiteral("memResultado")), QStringLiteral("R$ 340,00"));
    EXPECT_EQ(t.value(QStringLiteral("memo18")), QStringLiteral("RELATÓRIO DE APURAÇÃO DE RESULTADO DE 01/01/2026 ATÉ 31/01/2026"));

    auto rep = ui::montaRelatorio(r, QString());
    rep.prepare();
    QTemporaryDir dir;
    platform::report::exportPdf(rep, dir.filePath(QStringLiteral("a.pdf")));
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), dir.filePath(QStringLiteral("a.pdf")), QStringLiteral("-")});
    // Stops the test here, because without a finished pdftotext there is no text to search.
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString texto = QString::fromUtf8(p.readAllStandardOutput()).replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
    // These phrases rely on blanks having been squeezed to one. A negative amount is printed with
    // its sign before the currency, and the group line is a subtotal that comes from the printed
    // report, not from the texts checked above.
    for (const char* trecho : {"TOTAL DE RECEITAS: R$ 950,00", "TOTAL DE GRUPO ADMINISTRATIVAS: R$ 200,00 (20,000%)",
                               "TOTAL DAS DESPESAS: R$ 610,00 (61,000%)", "TOTAL RECEITAS - DESPESAS: R$ 340,00", "(-) ESTORNO -R$ 50,00"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(trecho))) << trecho << "\n" << texto.toStdString();
}

TEST_F(ApuracaoTest, PeriodoSemVendasNemEstornos)
{
    const auto r = apuracaoResultado(banco.dm->dmgeral->UniConnection1, QDate(2026, 2, 1), QDate(2026, 2, 28), QString());
    // The reversal row stays in the report at zero when the month has none.
    EXPECT_EQ(linhas(r, "frxDBDatasetExtorno"), QStringList {QStringLiteral("(-) ESTORNO|0.00")});
    // Without sales there is no base: the shares stay blank.
    EXPECT_EQ(linhas(r, "frxDBDatasetContasPagar"), QStringList {QStringLiteral("LUZ|50.00||01|")});
    EXPECT_TRUE(r.dados.textos.value(QStringLiteral("memPercDespesas")).isEmpty());
    // With no receipts, the 50.00 light bill paid in February is the whole result, as a loss.
    EXPECT_EQ(r.dados.textos.value(QStringLiteral("memResultado")), QStringLiteral("-R$ 50,00"));
}

} // namespace
} // namespace kiv::reports
