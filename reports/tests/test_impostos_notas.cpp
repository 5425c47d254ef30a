// The tax reports on a small database: the last decisive transmission of each invoice, an item
// counted once whatever the number of transmissions or cash entries, and the printed pages.
#include "reports/ImpostosNotas.h"
#include "reports/ui/JanelaRelatorio.h"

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

// Runs the four tax reports on a seeded database and checks their rows, headings and printed text.
// The seed gives invoices repeated transmissions and an order repeated cash entries, so a plain
// join would multiply the item values and the expected sums would not match. The tests pass a
// filter and the fixture's connection to a report function, read the Relatorio with linhas(), and
// pass it to pdf() where the page matters. The seed is shared, so a change to one invoice or
// product can alter the results of several tests.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace kiv::reports {
namespace {

QStringList linhas(const Relatorio& r, const char* alias, const QStringList& campos)
{
    // An unknown alias comes back as a marker row, which shows in the failure message and cannot
    // be taken for an empty report.
    const auto d = r.dados.conjunto(QLatin1String(alias));
    if (!d)
        return {QStringLiteral("<sem %1>").arg(QLatin1String(alias))};
    QStringList out;
    for (int i = 0; i < d->rowCount(); ++i) {
        QStringList l;
        for (const QString& c : campos) {
            const QVariant v = d->value(i, d->fieldIndex(c));
            // Dates are written in ISO form so that they do not depend on the locale, and text is
            // trimmed so that padding in a column does not matter. A null value becomes an empty
            // string, so a row of three nulls reads "||".
            l << (v.metaType() == QMetaType::fromType<platform::Decimal>() ? v.value<platform::Decimal>().toFixed(2)
                  : v.metaType() == QMetaType::fromType<QDate>()           ? v.toDate().toString(Qt::ISODate)
                                                                          : v.toString().trimmed());
        }
        out << l.join(QLatin1Char('|'));
    }
    return out;
}

class ImpostosNotasTest : public ::testing::Test {
protected:
    ImpostosNotasTest() : banco(QStringLiteral("reports_impostos"))
    {
        // All six dates lie in January, so what leaves an invoice out of a report is its status or
        // model, not the period. Invoices 5 and 6 are the ones tied to orders.
        banco.sql("insert into nf_saida (id_nf_saida, modelo, demi, num_pedido) values"
                  " (1, '55', '2026-01-05', null), (2, '55', '2026-01-06', null), (3, '65', '2026-01-07', null),"
                  " (4, '55', '2026-01-08', null), (5, '55', '2026-01-10', 80), (6, '55', '2026-01-12', 81)");
        // 1: authorised, later cancelled; 2 and 5: authorised twice; 4 and 6: refused only.
        banco.sql("insert into nf_saida_envios (id_nf_saida, status) values (1, 'AUTORIZADA'), (1, 'CANCELADA'), (2, 'AUTORIZADA'),"
                  " (2, 'AUTORIZADA'), (3, 'AUTORIZADA'), (4, 'REJEITADA'), (5, 'AUTORIZADA'), (5, 'AUTORIZADA'), (6, 'REJEITADA')");
        // The refused invoice 4 carries 999 so that counting it by mistake would show at once.
        // Invoices 5 and 6 have no item lines.
        banco.sql("insert into nf_saida_itens (id_nf_saida, p_cst, cst, cfop, vprod, ncm) values"
                  " (1, '01', '000', '5102', 100, '73181500'), (2, '01', '000', '5102', 50, '73181500'), (2, '04', '060', '5405', 30, '40111000'),"
                  " (3, '04', '060', '5405', 20, '73182400'), (4, '01', '000', '5102', 999, '73181500')");
        // The PIS code of a product is reached through its NCM: REFRIGERANTE gets '04' and
        // PARAFUSO '01'.
        banco.sql("insert into classificacao_fiscal (classificacao, saida_cst_pis) values ('22021000', '04'), ('73181500', '01')");
        // ZETA is inserted before ALFA, so the expected order cannot come from insertion. BETA
        // shares ALFA's rate but has situation '10', which keeps it out of the CST 00 list.
        banco.sql("insert into produtos (id_produto, codigo_produto, descricao, ncm, tabela_sit_tributaria, tabela_icm) values"
                  " (1, 'R1', 'REFRIGERANTE', '22021000', '10', null), (2, 'P2', 'PARAFUSO', '73181500', '10', null),"
                  " (3, 'Z', 'ZETA', null, '00', 2), (4, 'A', 'ALFA', null, '00', 1), (5, 'B', 'BETA', null, '10', 1)");
        banco.sql("insert into icminterno (codigo, descricao, aliquota) values (1, 'ISENTO', 0), (2, 'DEZOITO', 18)");
        // Order 80 paid in two entries on two days; order 81's invoice was refused.
        banco.sql("insert into pedidos (num_pedido, data_pedido, situacao) values (80, '2026-01-10', 'ATENDIDO'), (81, '2026-01-12', 'ATENDIDO')");
        // Order 80's items total 60 + 40 = 100, matching its two cash entries of 50.
        banco.sql("insert into itens_pedido (num_pedido, item_pedido, id_produto, quantidade, total) values"
                  " (80, 1, 1, 1, 60), (80, 2, 2, 1, 40), (81, 1, 1, 1, 500)");
        banco.sql("insert into caixa (num_pedido, data, total) values (80, '2026-01-10', 50), (80, '2026-01-11', 50), (81, '2026-01-12', 500)");
    }

    // Needs KIV_SOURCE_DIR and pdftotext; if the conversion fails the text is empty, and the
    // checks on it fail with it.
    QString pdf(const Relatorio& r)
    {
        auto rep = ui::montaRelatorio(r, qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources"));
        rep.prepare();
        const QString arquivo = dir.path() + QStringLiteral("/i.pdf");
        platform::report::exportPdf(rep, arquivo);
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            return {};
        return QString::fromUtf8(p.readAllStandardOutput()).replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
    }
    // The connection belongs to the data module held by banco, so the reference is good only while
    // the fixture lives.
    platform::db::Connection& conn() { return banco.dm->dmgeral->UniConnection1; }

    shell::testing::BancoTeste banco;
    QTemporaryDir dir;
    const QDate jan1 {2026, 1, 1}, jan31 {2026, 1, 31};
};

TEST_F(ImpostosNotasTest, CstDaUltimaTransmissaoDecisiva)
{
    // Invoice 5 has no item lines: an empty line of its own, as the left join gives.
    const auto pis = notasPorCst(conn(), {CstNota::PisCofins, jan1, jan31, QStringLiteral("LOJA")});
    // Invoice 1 is left out because its cancellation came later. CST 04 adds invoice 2 and the
    // model 65 invoice, 30 + 20 = 50, and invoice 2's second authorisation does not double its 50
    // and 30.
    EXPECT_EQ(linhas(pis, "frxDBCst", {"p_cst", "cfop", "vprod"}), (QStringList {"01|5102|50.00", "04|5405|50.00", "||"}));
    EXPECT_EQ(pis.dados.textos.value(QStringLiteral("memo12")), QStringLiteral("RELAÇÃO DE NFS POR CST (PIS/COFINS) - DATA EMISSÃO: 01/01/2026 A 31/01/2026"));
    EXPECT_EQ(pis.dados.textos.value(QStringLiteral("memo7")), QStringLiteral("LOJA"));
    const auto icms = notasPorCst(conn(), {CstNota::Icms, jan1, jan31, QString()});
    // The same items grouped by the ICMS code give the same sums, since in this seed '01' always
    // goes with '000' and '04' with '060'.
    EXPECT_EQ(linhas(icms, "frxDBCst", {"cst", "cfop", "vprod"}), (QStringList {"000|5102|50.00", "060|5405|50.00", "||"}));
    const QString texto = pdf(icms);
    EXPECT_TRUE(texto.contains(QStringLiteral("CFOP: 5405"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("060 50,00"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Total: 50,00"))) << texto.toStdString();
}

TEST_F(ImpostosNotasTest, NcmUmaVezPorItem)
{
    struct Caso {
        const char* nome;
        EstadoNota estado;
        const char* modelo;
        const char* ncm;
        QStringList esperado;
    };
    // Under Ambas, NCM 73181500 adds the cancelled 100 to the issued 50, giving 150, while the
    // refused 999 stays out. The search "1815" matches inside 73181500, so it is not tied to the
    // start of the code.
    const QList<Caso> casos {
        {"issued NF-e: authorised and not cancelled, two authorised rows count once", EstadoNota::Emitidas, "NF-e", "",
         {"40111000|30.00", "73181500|50.00"}},
        {"cancelled", EstadoNota::Canceladas, "NF-e", "", {"73181500|100.00"}},
        {"NFC-e", EstadoNota::Emitidas, "NFC-e", "", {"73182400|20.00"}},
        {"issued and cancelled of every model: a refused invoice is neither", EstadoNota::Ambas, "Ambas", "",
         {"40111000|30.00", "73181500|150.00", "73182400|20.00"}},
        {"digits anywhere in the NCM", EstadoNota::Emitidas, "NF-e", "1815", {"73181500|50.00"}},
    };
    for (const auto& c : casos) {
        FiltroNcm f {jan1, jan31, c.estado, QString::fromLatin1(c.modelo), QString::fromLatin1(c.ncm), QString()};
        EXPECT_EQ(linhas(notasPorNcm(conn(), f), "frxDBNcm", {"ncm", "total"}), c.esperado) << c.nome;
    }
    const auto r = notasPorNcm(conn(), {jan1, jan31, EstadoNota::Ambas, QStringLiteral("Ambas"), QString(), QString()});
    EXPECT_EQ(r.dados.textos.value(QStringLiteral("memo12")),
              QStringLiteral("RELATÓRIO DE NF-e E NFC-e EMITIDAS/CANCELADAS - PERÍODO DE 01/01/2026 À 31/01/2026"));
    // The printed total is the sum of the three NCM rows, 30 + 150 + 20 = 200.
    EXPECT_TRUE(pdf(r).contains(QStringLiteral("TOTAL: 200,00")));
}

TEST_F(ImpostosNotasTest, MonofasicosUmaVezPorItemNoPrimeiroDiaDoCaixa)
{
    const auto r = produtosMonofasicos(conn(), {jan1, jan31, QStringLiteral("04"), QStringLiteral("LOJA")});
    // Two cash entries times two authorised transmissions would make four rows of the same item;
    // one row of 60 is expected, dated by the earlier entry.
    EXPECT_EQ(linhas(r, "frxDBMonofasicos", {"total", "data", "saida_cst_pis", "status1"}), QStringList {"60.00|2026-01-10|04|AUTORIZADA"});
    // An empty CST lifts that filter, so PARAFUSO's 40 appears too. Order 81's 500 is still
    // missing, because its invoice was only refused.
    EXPECT_EQ(linhas(produtosMonofasicos(conn(), {jan1, jan31, QString(), QString()}), "frxDBMonofasicos", {"total", "saida_cst_pis"}),
              (QStringList {"40.00|01", "60.00|04"}));
    const QString texto = pdf(r);
    EXPECT_TRUE(texto.contains(QStringLiteral("Total de Vendas com Produtos Monofasicos(CST Pis/Cofins = 04) 60,00"))) << texto.toStdString();
}

TEST_F(ImpostosNotasTest, ProdutosCst00PelaAliquota)
{
    // A rate code of -1 means no rate filter; another value selects by the code in icminterno, so
    // the 2 below finds ZETA at 18%.
    EXPECT_EQ(linhas(produtosCst00(conn(), {-1, QString()}), "frxDBRel_Tabelas", {"descricao", "aliquota"}),
              (QStringList {"ALFA|0.00", "ZETA|18.00"}));
    const auto r = produtosCst00(conn(), {2, QStringLiteral("LOJA")});
    EXPECT_EQ(linhas(r, "frxDBRel_Tabelas", {"descricao"}), QStringList {QStringLiteral("ZETA")});
    const QString texto = pdf(r);
    EXPECT_TRUE(texto.contains(QStringLiteral("RELAÇÃO DE PRODUTOS COM CST 00 ICMS 0%"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Z ZETA 18,00"))) << texto.toStdString();
}

} // namespace
} // namespace kiv::reports
