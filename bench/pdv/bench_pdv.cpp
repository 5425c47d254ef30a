// Scan to line on the PDV screen: the code typed and Enter, until the item is on the grid and the
// displays, over 100,000 products with barcodes (EAN-13 and short internal codes) and scale
// labels; sales growing to 100 lines. Prints p50 and p95 per kind of code and by the line the scan
// makes, and the late lines against the early ones in the same run (a scan should cost the same at
// line 100 as at line 2). Goal: p95 at most 10 ms over every line.
#include "app/PreparacaoBanco.h"
#include "sales/pdv/ui/tests/ProgramaPdv.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace kiv;

namespace {

constexpr int kProdutos = 100000;
constexpr int kLeituras = 400;
constexpr int kItensPorVenda = 100;

double percentil(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    const auto i = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

QString ean13(int i) { return QStringLiteral("789%1").arg(i, 10, 10, QLatin1Char('0')); }

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    sales::pdv::testing::ProgramaPdv p;
    QElapsedTimer carga;
    carga.start();
    p.banco.sql(QStringLiteral(
                    "insert into produtos (id_produto, codigo_produto, descricao) select 1000 + i, (1000 + i)::text, 'PRODUTO ' || i"
                    " from generate_series(1, %1) i;"
                    "insert into estoque (codigo, codigo_marca, estoque, preco_varejo, preco_atacado, desconto_varejo, desconto_atacado, ativo)"
                    " select 1000 + i, 1, 1000000, 1 + i % 50, 1 + i % 50, 0, 0, 'SIM' from generate_series(1, %1) i;"
                    "insert into produtos_codigo_barras (id_produto, id_marca, codigo_barras)"
                    " select 1000 + i, 1, case when i % 10 = 0 then lpad(i::text, 6, '0') else '789' || lpad(i::text, 10, '0') end"
                    " from generate_series(1, %1) i;"
                    "")
                    .arg(kProdutos)
                    .toUtf8()
                    .constData());
    // As the program prepares its database at start-up.
    programa::preparaBancoPrograma(p.conn());
    p.banco.sql("analyze");
    std::printf("catalogue of %d products loaded in %.1f s\n", kProdutos, static_cast<double>(carga.elapsed()) / 1000.0);
    auto& w = p.pdv();
    struct Tipo {
        const char* nome;
        std::function<QString(int)> codigo;
    };
    const Tipo tipos[] = {
        {"EAN-13", [](int n) {
             const int i = 1 + (n * 7919) % kProdutos;
             return ean13(i % 10 == 0 ? i + 1 : i);   // every tenth product has a short code instead
         }},
        {"internal code", [](int n) { return QString::number(10 * (1 + (n * 613) % (kProdutos / 10))); }},
        {"scale label", [](int n) {
             const int chave = 10 * (1 + (n * 613) % (kProdutos / 10));
             return QStringLiteral("2%1012503").arg(chave, 6, 10, QLatin1Char('0'));
         }},
    };
    std::vector<double> todas;
    std::vector<std::vector<double>> porLinha(kItensPorVenda + 1);
    std::printf("%-16s %8s %8s %8s\n", "code", "scans", "p50 ms", "p95 ms");
    for (const Tipo& t : tipos) {
        std::vector<double> tempos;
        for (int n = 0; n < kLeituras; ++n) {
            if (n % kItensPorVenda == 0)
                (void)w.venda().cancelaVenda();
            const QString codigo = t.codigo(n);
            const auto antes = w.venda().itens().size();
            QElapsedTimer r;
            r.start();
            for (const QChar c : codigo)
                w.tecla(0, Qt::NoModifier, QString(c));
            w.tecla(Qt::Key_Return, Qt::NoModifier);
            QApplication::processEvents();
            tempos.push_back(static_cast<double>(r.nsecsElapsed()) / 1e6);
            porLinha[static_cast<size_t>(antes) + 1].push_back(tempos.back());
            if (w.venda().itens().size() != antes + 1) {
                std::fprintf(stderr, "%s %s was not added\n", t.nome, qPrintable(codigo));
                return 1;
            }
        }
        todas.insert(todas.end(), tempos.begin(), tempos.end());
        std::printf("%-16s %8d %8.2f %8.2f\n", t.nome, kLeituras, percentil(tempos, 0.5), percentil(tempos, 0.95));
    }
    std::printf("%-16s %8zu %8.2f %8.2f   (goal p95 <= 10 ms over every line)\n", "all", todas.size(),
                percentil(todas, 0.5), percentil(todas, 0.95));
    const auto faixa = [&](int de, int ate) {
        std::vector<double> v;
        for (int l = de; l <= ate; ++l)
            v.insert(v.end(), porLinha[l].begin(), porLinha[l].end());
        return v;
    };
    std::printf("%-16s %8s %8s %8s\n", "line of the sale", "scans", "p50 ms", "p95 ms");
    for (const auto& [de, ate] : {std::pair {1, 1}, {2, 10}, {11, 50}, {51, 90}, {91, 100}}) {
        const auto v = faixa(de, ate);
        std::printf("%7d-%-8d %8zu %8.2f %8.2f\n", de, ate, v.size(), percentil(v, 0.5), percentil(v, 0.95));
    }
    std::printf("lines 91-100 against lines 2-10, p50 %.2f, p95 %.2f (the same: 1)\n",
                percentil(faixa(91, 100), 0.5) / percentil(faixa(2, 10), 0.5),
                percentil(faixa(91, 100), 0.95) / percentil(faixa(2, 10), 0.95));
    return 0;
}
