// Open + scroll of 10,000, 100,000 and 1,000,000 rows x 12 columns through the dataset with typed reads, against
// a bare libpq loop that runs the statement and reads every cell as text, nothing else; filter, sort and 10,000
// posts.
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/decimal/Decimal.h"
#include "platform/testing/PgTestServer.h"
#include "platform/db/LocalZone.h"

#include <libpq-fe.h>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace kiv::platform::db;
using kiv::platform::Decimal;

namespace {

constexpr int kRows = 1000000;
constexpr int kBenchRows = 100000;   // the Google Benchmark rows below

std::unique_ptr<Connection> g_conn;

QString selectRows(int rows)
{
    return QStringLiteral("select * from bench where id <= %1 order by id").arg(rows);
}

void setUp()
{
    auto& server = kiv::testing::PgTestServer::instance();
    const QString db = server.createDatabase(QStringLiteral("bench"));
    g_conn = std::make_unique<Connection>();
    g_conn->setServer(server.host());
    g_conn->setPort(server.port());
    g_conn->setUsername(server.user());
    g_conn->setDatabase(db);
    g_conn->connect();
    g_conn->execSql(QStringLiteral(
        "create table bench (id serial primary key, codigo int, nome varchar(60), descricao text, "
        "preco numeric(15,2), custo numeric(15,4), quantidade numeric(15,3), cadastro date, "
        "alterado timestamp, ativo varchar(3), grupo int, peso float8)"));
    g_conn->execSql(QStringLiteral(
        "insert into bench (codigo, nome, descricao, preco, custo, quantidade, cadastro, alterado, ativo, grupo, peso) "
        "select i, 'PRODUTO ' || i, 'Descrição do produto número ' || i, (i % 1000) + 0.99, (i % 777) + 0.1234, "
        "i % 50, date '2020-01-01' + (i % 1500), timestamp '2024-01-01 08:00' + (i || ' minutes')::interval, "
        "case when i % 10 = 0 then 'NAO' else 'SIM' end, i % 20, i * 0.5 "
        "from generate_series(1, %1) as g(i)").arg(kRows));
    g_conn->execSql(QStringLiteral("analyze bench"));
}

// Time of the last run spent after the statement came back (reading the cells), in ms.
double g_cells = 0;

double since(const QElapsedTimer& t, qint64 from) { return static_cast<double>(t.nsecsElapsed() - from) / 1e6; }

// The floor: the statement and every cell read as the server's text (its pointer, first byte and length),
// nothing parsed, nothing kept.
qint64 bareScroll(int rows)
{
    const QByteArray sql = selectRows(rows).toUtf8();
    QElapsedTimer t;
    t.start();
    PGresult* r = PQexec(g_conn->native(), sql.constData());
    const qint64 cells = t.nsecsElapsed();
    const int n = PQntuples(r);
    const int columns = PQnfields(r);
    qint64 sink = 0;
    for (int row = 0; row < n; ++row)
        for (int c = 0; c < columns; ++c)
            sink += PQgetvalue(r, row, c)[0] + PQgetlength(r, row, c);
    g_cells = since(t, cells);
    PQclear(r);
    return sink;
}

// What a screen gets: typed values, exact decimals, dates and local timestamps.
qint64 datasetScroll(int rows)
{
    QElapsedTimer t;
    t.start();
    Query q(*g_conn, selectRows(rows));
    q.open();
    const qint64 cells = t.nsecsElapsed();
    Field* f[12];
    for (int i = 0; i < 12; ++i)
        f[i] = &q.field(i);
    qint64 sink = 0;
    for (; !q.eof(); q.next()) {
        for (int c : {0, 1, 10})
            sink += f[c]->asInteger();
        for (int c : {2, 3, 9})
            sink += f[c]->asString().size();
        for (int c : {4, 5, 6})
            sink += f[c]->asDecimal().scale();
        sink += f[7]->asDate().day();
        sink += f[8]->asDateTime().time().minute();
        sink += static_cast<qint64>(f[11]->asFloat());
    }
    g_cells = since(t, cells);
    return sink;
}

long statusKb(const char* key)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string k = std::string(key) + ':';
    while (std::getline(in, line))
        if (line.compare(0, k.size(), k) == 0)
            return std::strtol(line.c_str() + k.size(), nullptr, 10);
    return 0;
}

// Peak resident memory one run adds, in MB (the peak mark is reset first; Linux only).
template <typename F>
double peakMb(F&& f)
{
    malloc_trim(0);
    { std::ofstream("/proc/self/clear_refs") << "5"; }
    const long base = statusKb("VmRSS");
    benchmark::DoNotOptimize(f());
    return static_cast<double>(statusKb("VmHWM") - base) / 1024.0;
}

template <typename F>
double ms(F&& f)
{
    QElapsedTimer timer;
    timer.start();
    benchmark::DoNotOptimize(f());
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Both loops in turn, several times, so that a change of load on the machine weighs on both alike; which one
// runs first alternates, so neither always finds the caches warmed by the other.
void compare(int rows, int rounds)
{
    (void)bareScroll(rows);
    (void)datasetScroll(rows);
    std::vector<double> bare, dataset, ratio, bareCells, datasetCells;
    for (int i = 0; i < rounds; ++i) {
        auto runBare = [&] {
            bare.push_back(ms([rows] { return bareScroll(rows); }));
            bareCells.push_back(g_cells);
        };
        auto runDataset = [&] {
            dataset.push_back(ms([rows] { return datasetScroll(rows); }));
            datasetCells.push_back(g_cells);
        };
        if (i % 2 == 0) {
            runBare();
            runDataset();
        } else {
            runDataset();
            runBare();
        }
        ratio.push_back(dataset.back() / bare.back());
    }
    const double peakBare = peakMb([rows] { return bareScroll(rows); });
    const double peakDataset = peakMb([rows] { return datasetScroll(rows); });
    std::printf("%8d rows x 12 columns: bare libpq %8.1f ms, dataset %8.1f ms, ratio dataset/bare %.2f "
                "(runs %.2f-%.2f; goal at most 1.3); reading the cells bare %.1f ms, dataset %.1f ms; peak memory bare "
                "%.0f MB, dataset %.0f MB\n",
                rows, median(bare), median(dataset), median(ratio), *std::min_element(ratio.begin(), ratio.end()),
                *std::max_element(ratio.begin(), ratio.end()), median(bareCells), median(datasetCells), peakBare,
                peakDataset);
    std::fflush(stdout);
}

void BM_DatasetFilter(benchmark::State& state)
{
    Query q(*g_conn, selectRows(kBenchRows));
    q.open();
    q.setFilter(QStringLiteral("nome like '%55%' and ativo = 'SIM' and preco > 100"));
    for (auto _ : state) {
        q.setFiltered(true);
        benchmark::DoNotOptimize(q.recordCount());
        q.setFiltered(false);
    }
}

void BM_DatasetSortByName(benchmark::State& state)
{
    Query q(*g_conn, selectRows(kBenchRows));
    q.open();
    for (auto _ : state) {
        q.setIndexFieldNames(QStringLiteral("nome"));
        q.setIndexFieldNames(QString());
    }
}

void BM_Post10000Edits(benchmark::State& state)
{
    Query q(*g_conn, selectRows(kBenchRows));
    q.open();
    Field& preco = q.fieldByName("preco");
    for (auto _ : state) {
        Transaction t(*g_conn); // rolled back: every run edits the same rows
        q.first();
        for (int i = 0; i < 10000; ++i) {
            q.edit();
            preco.setAsDecimal(preco.asDecimal() + Decimal(1));
            q.post();
            q.next();
        }
    }
}

BENCHMARK(BM_DatasetFilter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DatasetSortByName)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Post10000Edits)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

int main(int argc, char** argv)
{
    kiv::platform::db::readLocalZoneOnce();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    setUp();
    compare(10000, 301);   // a run lasts some 25 ms: many of them, so the load's swings even out
    compare(100000, 31);
    compare(1000000, 3);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_conn.reset();
    return 0;
}
