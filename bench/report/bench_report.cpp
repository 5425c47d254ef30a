// A 10,000-row, 8-column list report rendered to PDF; pages per second, layout index and peak memory.
#include "platform/decimal/Decimal.h"
#include "platform/report/MemoryDataSource.h"
#include "platform/report/Report.h"
#include "platform/report/ReportExport.h"

#include <QBuffer>
#include <QDate>
#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

using namespace kiv::platform::report;

namespace {

// Both benchmarks parse this one template. The dataset name "produtos" has to match the name given
// to setDataSource, and the bracketed fields have to match the column names listed in rows(). The
// eight cells of the data band touch without overlapping: the last starts at 175 and is 15 wide,
// ending at 190, which is the 210 mm width of A4 less two margins of 10.
const char* kTemplate = R"(<report title="Lista de produtos">
  <page size="A4" margins="10"/>
  <pageHeader height="14">
    <text x="0" y="0" w="130" h="6" size="12" bold="true">LISTA DE PRODUTOS</text>
    <text x="130" y="0" w="60" h="6" align="right">Página [Page] de [TotalPages]</text>
    <text x="0" y="8" w="20" h="5" bold="true">Código</text>
    <text x="20" y="8" w="60" h="5" bold="true">Descrição</text>
    <line x="0" y="13.5" w="190" h="0"/>
  </pageHeader>
  <masterData name="MasterData1" dataset="produtos" height="5" stripe="#EBEBEB">
    <text x="0" y="0" w="20" h="5" size="8">[codigo]</text>
    <text x="20" y="0" w="60" h="5" size="8">[descricao]</text>
    <text x="80" y="0" w="15" h="5" size="8">[unidade]</text>
    <text x="95" y="0" w="20" h="5" size="8">[marca]</text>
    <text x="115" y="0" w="20" h="5" size="8" align="right" format="#,##0.000">[estoque]</text>
    <text x="135" y="0" w="20" h="5" size="8" align="right" format="#,##0.00">[custo]</text>
    <text x="155" y="0" w="20" h="5" size="8" align="right" format="#,##0.00">[preco]</text>
    <text x="175" y="0" w="15" h="5" size="8" align="right">[cadastro|dd/MM/yy]</text>
  </masterData>
  <summary height="8"><text x="0" y="1" w="190" h="6" align="right">Itens: [COUNT()]  Estoque: [SUM(estoque)|#,##0.000]</text></summary>
</report>)";

// Hands out one static source that all callers share, so filling it stays outside the timed loops.
// A call with another n replaces the rows behind every reference returned earlier.
MemoryDataSource& rows(int n)
{
    static MemoryDataSource data({QStringLiteral("codigo"), QStringLiteral("descricao"), QStringLiteral("unidade"),
                                  QStringLiteral("marca"), QStringLiteral("estoque"), QStringLiteral("custo"),
                                  QStringLiteral("preco"), QStringLiteral("cadastro")});
    // Refilled only when the row count differs: a repeated call with the same n, as when the
    // library runs a benchmark again to settle its iteration count, costs nothing.
    if (data.rowCount() != n) {
        data.clear();
        data.reserve(n);
        using kiv::platform::Decimal;
        // Values derive from i alone, so each run lays out the same text. Row 40 gets the code
        // "P000040", "MARCA 3" (40 % 37) and the date 10 February 2024. The product i * 1250 is
        // computed in int, which holds up to i = 1717986.
        for (int i = 0; i < n; ++i)
            data.addRow({QStringLiteral("P%1").arg(i, 6, 10, QLatin1Char('0')),
                         QStringLiteral("PRODUTO DE TESTE NUMERO %1").arg(i), QStringLiteral("UN"),
                         QStringLiteral("MARCA %1").arg(i % 37), QVariant::fromValue(Decimal::fromParts(i * 1250, 3)),
                         QVariant::fromValue(Decimal::fromParts(1999 + i, 2)),
                         QVariant::fromValue(Decimal::fromParts(2999 + i, 2)), QDate(2024, 1, 1).addDays(i % 300)});
    }
    return data;
}

// The high-water mark of the whole process, which Linux reports in kilobytes: 204800 becomes 200.
// It never falls, so a benchmark's figure includes whatever earlier ones reached.
double peakRssMb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

void BM_ListToPdf(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    MemoryDataSource& data = rows(n);
    int pages = 0;
    std::size_t layout = 0;
    for (auto _ : state) {
        // Parsing and building the report belong to the measured work, and a new Report each time
        // keeps one iteration from reusing the layout of the one before.
        Report report(ReportTemplate::parse(QString::fromUtf8(kTemplate)));
        report.setDataSource(QStringLiteral("produtos"), &data);
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        PdfOptions opcoes;
        opcoes.title = QStringLiteral("Lista");
        opcoes.creator = QStringLiteral("KIV");
        opcoes.resolution = 600;
        exportPdf(report, out, opcoes);
        // Copied out because the report dies with the iteration; the counters after the loop use
        // the values of the last one.
        pages = report.pageCount();
        layout = report.layoutBytes();
        benchmark::DoNotOptimize(out.data().size());
    }
    state.counters["pages"] = pages;
    // With kIsRate the library divides the total by the measured time: 200 pages over 5 iterations
    // in 2 seconds give 500.
    state.counters["pages_per_s"] = benchmark::Counter(static_cast<double>(pages) * static_cast<double>(state.iterations()),
                                                       benchmark::Counter::kIsRate);
    state.counters["layout_KB"] = static_cast<double>(layout) / 1024.0;
    state.counters["peak_rss_MB"] = peakRssMb();
}

// Paging through the whole report as a preview does: one page drawn at a time, nothing kept.
void BM_PreviewPaging(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    MemoryDataSource& data = rows(n);
    // Built once, ahead of the loop, so parsing and counting pages are not timed, unlike in
    // BM_ListToPdf.
    Report report(ReportTemplate::parse(QString::fromUtf8(kTemplate)));
    report.setDataSource(QStringLiteral("produtos"), &data);
    const int pages = report.pageCount();
    for (auto _ : state) {
        for (int p = 0; p < pages; ++p)
            benchmark::DoNotOptimize(renderImage(report, p, 96).width());
    }
    state.counters["pages_per_s"] = benchmark::Counter(static_cast<double>(pages) * static_cast<double>(state.iterations()),
                                                       benchmark::Counter::kIsRate);
    state.counters["layout_KB"] = static_cast<double>(report.layoutBytes()) / 1024.0;
    state.counters["peak_rss_MB"] = peakRssMb();
}

} // namespace

// Run in the order registered: 1000 rows come first, so their memory peak is read before the
// larger report can raise it, and the preview finds the 10000 rows already in place.
BENCHMARK(BM_ListToPdf)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewPaging)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    // Has to come before QGuiApplication, which picks its platform plugin while being constructed.
    // A value set by the caller wins; otherwise no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
