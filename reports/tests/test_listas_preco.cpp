// The price lists on a small database: gross with a margin, net, offers, groups and brand filters,
// negative stock shown as 0, the title, and the list by groups printed.
#include "reports/ListasPreco.h"
#include "reports/ui/JanelaRelatorio.h"

#include "platform/report/MemoryDataSource.h"
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportExport.h"
#include "shell/DataModules.h"
#include "shell/Tdmgeral.h"
#include "shell/testing/BancoTeste.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A shared fixture fills a small database, and the tests run the list queries against it. The
// filter cases go through lista(), which builds a filter, and linhas(), which flattens the
// resulting dataset into text rows that are compared whole. The grouped list goes further: its
// result is built into a report, prepared, exported to PDF and read back as text, so this test
// needs pdftotext on the path and takes the resources folder from KIV_SOURCE_DIR. PrintTo makes
// gtest show a QString as readable text when a comparison fails.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace kiv::reports {
namespace {

// A missing dataset gives an empty list, because the loop tests d before it asks for rows. Each
// case expects at least one row, so a missing dataset still fails the comparison.
QStringList linhas(const Relatorio& r)
{
    const auto d = r.dados.conjunto(QStringLiteral("frxDBDataset1"));
    QStringList out;
    for (int i = 0; d && i < d->rowCount(); ++i) {
        QStringList l;
        for (const char* c : {"codigo_produto", "preco", "desconto", "estoque", "abreviatura"}) {
            const QVariant v = d->value(i, d->fieldIndex(QLatin1String(c)));
            // Decimals are written with two places, so the scale that comes from the database does
            // not matter: a stock of 7 reads 7.00. Other values lose padding at both ends.
            l << (v.metaType() == QMetaType::fromType<platform::Decimal>() ? v.value<platform::Decimal>().toFixed(2) : v.toString().trimmed());
        }
        out << l.join(QLatin1Char('|'));
    }
    return out;
}

class ListasPrecoTest : public ::testing::Test {
protected:
    ListasPrecoTest() : banco(QStringLiteral("reports_listas"))
    {
        banco.sql("insert into unidadeprod (codigo, descricao, abreviatura) values (1, 'UNIDADE', 'UN')");
        banco.sql("insert into nivel_grupo1 (codigo_grupo1, grupo1) values (1, 'FERRAGENS')");
        banco.sql("insert into nivel_grupo2 (codigo_grupo2, grupo2, codigo_grupo1) values (1, 'PARAFUSOS', 1)");
        banco.sql("insert into nivel_grupo3 (codigo_grupo3, grupo3, codigo_grupo2) values (1, 'SEXTAVADOS', 1)");
        banco.sql("insert into marca (codigo, marca) values (1, 'ACME'), (2, 'BETA')");
        // Only A1 has all three group levels; B2 stops at the first and C3 has none. ARRUELA sorts
        // before ZINCADO while A1 sorts before B2, so the cases can tell description order from
        // code order.
        banco.sql("insert into produtos (id_produto, codigo_produto, descricao, unidade_saida, codigo_grupo1, codigo_grupo2, codigo_grupo3)"
                  " values (1, 'A1', 'ZINCADO', 1, 1, 1, 1), (2, 'B2', 'ARRUELA', 1, 1, null, null), (3, 'C3', 'GAMA', 1, null, null, null)");
        // Discounts are percentages, and the desconto column of the list holds the reduced price,
        // or 0.00 without a discount: wholesale A1 is 100 less 5 %, 95.00; retail B2 is 60 less 10
        // %, 54.00. C3 is inactive and appears in none of the expected rows.
        banco.sql("insert into estoque (codigo, codigo_marca, ativo, estoque, preco_atacado, desconto_atacado, preco_varejo, desconto_varejo)"
                  " values (1, 1, 'SIM', -3, 100, 5, 120, 0), (2, 2, 'SIM', 7, 50, 0, 60, 10), (3, 1, 'NAO', 1, 1, 0, 1, 0)");
    }
    // Each call starts from a default filter, so no case inherits settings from another. The test
    // before the call is needed because calling an empty std::function throws.
    Relatorio lista(const std::function<void(FiltroListaPreco&)>& ajusta = {})
    {
        FiltroListaPreco f;
        if (ajusta)
            ajusta(f);
        return listaPrecos(banco.dm->dmgeral->UniConnection1, f);
    }
    shell::testing::BancoTeste banco;
};

TEST_F(ListasPrecoTest, PrecosMargemEFiltros)
{
    struct Caso {
        const char* nome;
        std::function<void(FiltroListaPreco&)> ajusta;
        QStringList esperado;
    };
    // The wholesale price is the default, so the offers case keeps A1 alone: the discount of B2 is
    // on its retail price.
    const QList<Caso> casos {
        {"gross, no margin: the stored price; negative stock as 0", {}, {"B2|50.00|0.00|7.00|UN", "A1|100.00|95.00|0.00|UN"}},
        {"gross with 10 %", [](FiltroListaPreco& f) { f.margem = 10; }, {"B2|55.00|0.00|7.00|UN", "A1|110.00|104.50|0.00|UN"}},
        {"net ignores the margin",
         [](FiltroListaPreco& f) {
             f.bruto = false;
             f.margem = 10;
         },
         {"B2|50.00|0.00|7.00|UN", "A1|100.00|95.00|0.00|UN"}},
        {"retail price with its own discount", [](FiltroListaPreco& f) { f.preco = PrecoLista::Varejo; },
         {"B2|60.00|54.00|7.00|UN", "A1|120.00|0.00|0.00|UN"}},
        {"offers of the chosen price only", [](FiltroListaPreco& f) { f.ofertas = true; }, {"A1|100.00|95.00|0.00|UN"}},
        {"second group level", [](FiltroListaPreco& f) { f.grupo2 = 1; }, {"A1|100.00|95.00|0.00|UN"}},
        {"brand", [](FiltroListaPreco& f) { f.marca = 2; }, {"B2|50.00|0.00|7.00|UN"}},
        {"by product code", [](FiltroListaPreco& f) { f.ordem = QStringLiteral("CODIGO_PRODUTO"); },
         {"A1|100.00|95.00|0.00|UN", "B2|50.00|0.00|7.00|UN"}},
        {"an order that is not one of the list's is the description", [](FiltroListaPreco& f) { f.ordem = QStringLiteral("1; drop table produtos"); },
         {"B2|50.00|0.00|7.00|UN", "A1|100.00|95.00|0.00|UN"}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(linhas(lista(c.ajusta)), c.esperado) << c.nome;

    const auto r = lista([](FiltroListaPreco& f) {
        f.grupo3 = 1;
        f.nomeGrupo3 = QStringLiteral("SEXTAVADOS");
        f.mostraEstoque = false;
    });
    EXPECT_EQ(r.dados.textos.value(QStringLiteral("memo12")), QStringLiteral("LISTA DE PREÇO BRUTA     -  Nivel grupo 3: SEXTAVADOS"));
    EXPECT_FALSE(r.dados.visiveis.value(QStringLiteral("memo19")));
    // The trailing spaces belong to the expected title; without a group filter nothing follows
    // them.
    EXPECT_EQ(lista([](FiltroListaPreco& f) { f.bruto = false; }).dados.textos.value(QStringLiteral("memo12")),
              QStringLiteral("LISTA DE PREÇO LÍQUIDA   "));
    EXPECT_THROW((void)lista([](FiltroListaPreco& f) { f.margem = 1000; }), platform::report::ReportError);
}

TEST_F(ListasPrecoTest, ListaPorGrupos)
{
    const auto r = listaPrecoGrupos(banco.dm->dmgeral->UniConnection1);
    auto rep = ui::montaRelatorio(r, qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/resources"));
    rep.prepare();
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("l.pdf"));
    platform::report::exportPdf(rep, arquivo);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    // This also fails when pdftotext could not be started, and stops the test before empty output
    // is searched.
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString texto = QString::fromUtf8(p.readAllStandardOutput()).replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
    EXPECT_TRUE(texto.contains(QStringLiteral("FERRAGENS"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("PARAFUSOS"))) << texto.toStdString();
    // The grouped list shows the retail price, 120 and not 100, and the unit's full description
    // instead of its abbreviation.
    EXPECT_TRUE(texto.contains(QStringLiteral("A1 ZINCADO UNIDADE R$ 120,00"))) << texto.toStdString();
    // Without a second group level a product has no place in the list.
    EXPECT_FALSE(texto.contains(QStringLiteral("ARRUELA"))) << texto.toStdString();
}

} // namespace
} // namespace kiv::reports
