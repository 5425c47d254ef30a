// Open + scroll of 100,000 rows x 12 columns through the dataset and through bare libpq; filter; 10,000 posts.
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/decimal/Decimal.h"
#include "platform/testing/PgTestServer.h"

#include <libpq-fe.h>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <memory>
#include <vector>

using namespace kiv::platform::db;
using kiv::platform::Decimal;

namespace {

constexpr int kRows = 100000;
const char* const kSelect = "select * from bench order by id";

std::unique_ptr<Connection> g_conn;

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

QDate isoDate(const char* p)
{
    auto num = [](const char* s, int n) {
        int v = 0;
        for (int i = 0; i < n; ++i)
            v = v * 10 + (s[i] - '0');
        return v;
    };
    return QDate(num(p, 4), num(p + 5, 2), num(p + 8, 2));
}

QTime isoTime(const char* p)
{
    auto num = [](const char* s) { return (s[0] - '0') * 10 + (s[1] - '0'); };
    return QTime(num(p), num(p + 3), num(p + 6));
}

// The same typed reads a hand-written libpq loop would make: ints, texts, exact decimals, dates.
qint64 libpqOpenScroll()
{
    PGresult* r = PQexec(g_conn->native(), kSelect);
    const int rows = PQntuples(r);
    qint64 sink = 0;
    for (int row = 0; row < rows; ++row) {
        for (int c : {0, 1, 10}) {
            int v = 0;
            const char* s = PQgetvalue(r, row, c);
            std::from_chars(s, s + PQgetlength(r, row, c), v);
            sink += v;
        }
        for (int c : {2, 3, 9})
            sink += QString::fromUtf8(PQgetvalue(r, row, c), PQgetlength(r, row, c)).size();
        for (int c : {4, 5, 6})
            sink += Decimal::fromDatabase(PQgetvalue(r, row, c), PQgetlength(r, row, c)).scale();
        sink += isoDate(PQgetvalue(r, row, 7)).day();
        const char* ts = PQgetvalue(r, row, 8);
        sink += QDateTime(isoDate(ts), isoTime(ts + 11)).date().month();
        double d = 0;
        const char* s = PQgetvalue(r, row, 11);
        std::from_chars(s, s + PQgetlength(r, row, 11), d);
        sink += static_cast<qint64>(d);
    }
    PQclear(r);
    return sink;
}

qint64 datasetOpenScroll()
{
    Query q(*g_conn, QString::fromLatin1(kSelect));
    q.open();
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
        sink += f[8]->asDateTime().date().month();
        sink += static_cast<qint64>(f[11]->asFloat());
    }
    return sink;
}

template <typename F>
double medianMs(F&& f, int runs)
{
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        benchmark::DoNotOptimize(f());
        t.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

void BM_LibpqOpenScroll(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(libpqOpenScroll());
}

void BM_DatasetOpenScroll(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(datasetOpenScroll());
}

void BM_DatasetFilter(benchmark::State& state)
{
    Query q(*g_conn, QString::fromLatin1(kSelect));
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
    Query q(*g_conn, QString::fromLatin1(kSelect));
    q.open();
    for (auto _ : state) {
        q.setIndexFieldNames(QStringLiteral("nome"));
        q.setIndexFieldNames(QString());
    }
}

void BM_Post10000Edits(benchmark::State& state)
{
    Query q(*g_conn, QString::fromLatin1(kSelect));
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

BENCHMARK(BM_LibpqOpenScroll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DatasetOpenScroll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DatasetFilter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DatasetSortByName)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Post10000Edits)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    setUp();
    // warm both paths, then alternate so caches and the server see the same load
    (void)libpqOpenScroll();
    (void)datasetOpenScroll();
    double libpq = 0, dataset = 0;
    for (int round = 0; round < 3; ++round) {
        libpq += medianMs(libpqOpenScroll, 3);
        dataset += medianMs(datasetOpenScroll, 3);
    }
    std::printf("open+scroll of %d rows x 12 columns: libpq %.1f ms, dataset %.1f ms, ratio dataset/libpq %.2f\n",
                kRows, libpq / 3, dataset / 3, dataset / libpq);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_conn.reset();
    return 0;
}
