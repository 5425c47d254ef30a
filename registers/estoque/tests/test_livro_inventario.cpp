// The inventory book file against golden files made from the layout's description.
#include "registers/estoque/InventarioFiscal.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kiv::registers::estoque {
namespace {

// Checks the inventory book line by line: its pages, carried totals, struck-out space and total
// line. The items are generated from their running number and the company is fixed, so the same
// count gives the same book and can be compared with a stored file. The other tests look at the
// lines in memory, where one rule at a time can be singled out. The last test covers the totals
// message, which is built from the same items.
std::vector<ItemInventario> itens(int n)
{
    std::vector<ItemInventario> out;
    for (int i = 1; i <= n; ++i) {
        ItemInventario it;
        it.classificacaoFiscal = QStringLiteral("8471301%1").arg(i % 10);
        it.descricao = QStringLiteral("ITEM DE ESTOQUE %1").arg(i, 3, 10, QLatin1Char('0'));
        it.unidade = QStringLiteral("UN");
        it.qtd = Decimal(i);
        it.custoMedio = Decimal::parse(u"2.5") + Decimal(i) / Decimal(100);
        it.codigoProduto = QStringLiteral("P%1").arg(i, 4, 10, QLatin1Char('0'));
        it.dataReferencia = QDate(2026, 12, 31);
        it.dataGeracao = QDate(2027, 1, 5);
        out.push_back(it);
    }
    return out;
}

// Part of the expected files, so changing a value here means changing those too.
const EmpresaLivro kEmpresa{QStringLiteral("COMERCIO DE PECAS KIV LTDA"), QStringLiteral("123456789"),
                            QStringLiteral("12345678000190")};

// Uses EXPECT because ASSERT cannot stand in a function that returns a value; after a failed open
// the result is empty and the comparison fails.
QByteArray le(const QString& caminho)
{
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << caminho.toStdString();
    return f.readAll();
}

TEST(LivroInventario, ArquivoIgualAoModelo)
{
    QTemporaryDir dir;
    // An empty book, exactly one full page of 62 items, and 130 items: two full pages and 6 more.
    for (int n : {0, 62, 130}) {
        SCOPED_TRACE(n);
        const QString gravado =
            gravaLivroInventario(dir.filePath(QStringLiteral("livro%1").arg(n)), livroInventario(itens(n), kEmpresa));
        EXPECT_TRUE(gravado.endsWith(QLatin1String(".txt")));
        const QByteArray esperado =
            le(qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/registers/estoque/tests/data/livro_%1.txt").arg(n));
        // Splitting at the line feed leaves a carriage return at the end of the line, so the line
        // endings are compared too.
        const QList<QByteArray> a = le(gravado).split('\n');
        const QList<QByteArray> e = esperado.split('\n');
        ASSERT_EQ(a.size(), e.size());
        for (int i = 0; i < a.size(); ++i)
            ASSERT_EQ(a[i], e[i]) << "linha " << i + 1;
    }
}

TEST(LivroInventario, PaginasTransporteERiscos)
{
    // 130 = 62 + 62 + 6, hence three headings, and a carried total on the first two pages.
    const QStringList l = livroInventario(itens(130), kEmpresa);
    EXPECT_EQ(l.filter(QStringLiteral("REGISTRO DE INVENTARIO")).size(), 3);
    EXPECT_EQ(l.filter(QRegularExpression(QStringLiteral("^ {22}A TRANSPORTAR"))).size(), 2);
    // 56 diagonal lines under the 6 items of the last page.
    EXPECT_EQ(l.filter(QRegularExpression(QStringLiteral("^ +\\*$"))).size(), 56);

    // A last page of 54 items is not struck out.
    const QStringList cheia = livroInventario(itens(62 + 54), kEmpresa);
    // The page still has 62 − 54 = 8 free lines, and these stay blank.
    EXPECT_TRUE(cheia.filter(QRegularExpression(QStringLiteral("^ +\\*+$"))).isEmpty());
}

TEST(LivroInventario, LinhaDoTotal)
{
    // The padding comes from the total without thousands separators, so a larger total ends
    // further right.
    struct Caso {
        const char* qtd;
        const char* custo;
        const char* linha;
    };
    const Caso casos[] = {
        {"1", "2345.5", "Total: 2.345,50"},
        {"1", "234.5", "Total: 234,50"},
    };
    // Without separators 2345,50 has 7 characters and 234,50 has 6, so 102 + 7 and 103 + 6 both
    // give 109. The printed point then pushes the larger total one place further.
    const QString espacosMil(102, QLatin1Char(' '));
    const QString espacosCem(103, QLatin1Char(' '));
    for (const auto& c : casos) {
        auto it = itens(1);
        it[0].qtd = Decimal::parse(QString::fromLatin1(c.qtd));
        it[0].custoMedio = Decimal::parse(QString::fromLatin1(c.custo));
        const QStringList l = livroInventario(it, kEmpresa);
        // The expression has to match the whole line, so the position found is that of the total
        // line itself.
        const auto pos = l.indexOf(QRegularExpression(QStringLiteral(" +Total: .*")));
        ASSERT_GE(pos, 0);
        const QString esperado = (QLatin1String(c.custo) == QLatin1String("2345.5") ? espacosMil : espacosCem)
                                 + QLatin1String(c.linha);
        EXPECT_EQ(l[pos], esperado);
    }
}

// 2 × 1000.5 + 0.5 × 3 = 2002.5, and the quantities add up to 2.5.
TEST(InventarioTotais, TextoDoAlerta)
{
    std::vector<ItemInventario> v(2);
    v[0].qtd = 2;
    v[0].custoMedio = Decimal::parse(u"1000.5");
    v[1].qtd = Decimal::parse(u"0.5");
    v[1].custoMedio = 3;
    EXPECT_EQ(totalInventario(v), QStringLiteral("Total do inventário: 2.002,50\nQtde. total: 2,50"));
}

} // namespace
} // namespace kiv::registers::estoque
