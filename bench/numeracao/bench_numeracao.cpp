// NF-e numbers over a shop with 100,000 used numbers: one reservation at a time (p50/p95), in turn with the
// floor of any reservation (a transaction of one statement, bare libpq); then eight workstations reserving at
// once, in numbers a second, with the duplicates counted, against eight connections bumping a bare counter row.
// Goals: one reservation at most 2 ms; eight connections at least 500 numbers a second, no duplicate.
#include "invoicing/NumeracaoNf.h"
#include "platform/db/Connection.h"
#include "platform/db/LocalZone.h"
#include "shell/testing/BancoTeste.h"

#include <libpq-fe.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using namespace kiv;

namespace {

// Invoice ids and NF-e numbers 1 to 100,000 are the used ones. The ids still waiting for a number
// and the voided block are both offsets from this value.
constexpr int kUsados = 100000;
constexpr int kUma = 300;          // single reservations timed
constexpr int kEstacoes = 8;
// Eight workstations take 8 * 400 = 3,200 numbers. With the 301 reserved before them that is 3,501
// invoices, which must stay within the 20,000 inserted as waiting.
constexpr int kPorEstacao = 400;

// Nearest rank without interpolation, on a copy so that the caller's order is kept. With 300
// values, p = 0.95 gives 0.95 * 299 + 0.5 = 284.55, cut to index 284.
double percentil(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    const auto i = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v.empty() ? 0 : v[std::min(i, v.size() - 1)];
}

double ms(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

// PQexec hands over a result even for commands that return no rows, so it has to be cleared on
// every call.
void exec(PGconn* c, const char* sql)
{
    PQclear(PQexec(c, sql));
}

} // namespace

int main(int argc, char** argv)
{
    platform::db::readLocalZoneOnce();
    QCoreApplication app(argc, argv);
    shell::testing::BancoTeste banco(QStringLiteral("bench_numeracao"));
    // 100,000 NF-e sent, every tenth with a retry row, some numbers voided; invoices waiting for a number
    banco.sql(QStringLiteral("insert into empresa (razaosocial, uf, nfe_inicial, nfce_inicial) values ('LOJA', 'SP', 0, 0);"
                             "insert into nf_saida (id_nf_saida, modelo, serie) select g, '55', '001' from generate_series(1, %1) g;"
                             "insert into nf_saida_envios (id_nf_saida, status, nnf) select g, 'AUTORIZADA', g"
                             " from generate_series(1, %1) g;"
                             "insert into nf_saida_envios (id_nf_saida, status, nnf) select g, 'ERRO', g"
                             " from generate_series(10, %1, 10) g;"
                             "insert into nf_saida (id_nf_saida, modelo, serie) select g, '55', '001'"
                             " from generate_series(%1 + 1, %1 + 20000) g;"
                             "create table bench_contador (n integer); insert into bench_contador values (0);"
                             "analyze;")
                  .arg(kUsados)
                  .toUtf8()
                  .constData());
    // If numbering goes on from 100,001, the 301 single reservations end at 100,301. The voided
    // block 100,400 to 100,410 is then reached while the eight workstations compete, which is
    // where skipping it matters.
    invoicing::registraNumerosInutilizados(*shell::testing::conexaoTeste(banco.db), QStringLiteral("NFE"), 1, kUsados + 400,
                                kUsados + 410);
    auto conn = shell::testing::conexaoTeste(banco.db);
    // The last invoice already sent; each ++id below moves to one still without a number.
    int id = kUsados;

    QElapsedTimer primeira;
    primeira.start();
    // Timed apart from the loop, so its one-off cost stays out of the percentiles.
    const int n0 = invoicing::reservaNumeroNf(*conn, ++id, QStringLiteral("NFE"));
    std::printf("NF-e numbers, %d numbers used, series 1\n", kUsados);
    std::printf("  first number of the series: %d in %.1f ms (the used numbers read once, for its counter)\n", n0,
                ms(primeira));

    std::vector<double> reserva, piso;
    // Reservation and floor alternate inside one loop, so a change in machine load falls on both
    // series.
    for (int i = 0; i < kUma; ++i) {
        QElapsedTimer t;
        t.start();
        (void)invoicing::reservaNumeroNf(*conn, ++id, QStringLiteral("NFE"));
        reserva.push_back(ms(t));
        t.restart();
        exec(conn->native(), "begin");
        exec(conn->native(), "update bench_contador set n = n + 1");
        exec(conn->native(), "commit");
        piso.push_back(ms(t));
    }
    std::printf("  %-52s %8s %8s\n", "", "p50 ms", "p95 ms");
    std::printf("  %-52s %8.3f %8.3f   (goal p95 <= 2 ms)\n", "one reservation (reservaNumeroNf, its own transaction)",
                percentil(reserva, 0.5), percentil(reserva, 0.95));
    std::printf("  %-52s %8.3f %8.3f\n", "  bare libpq: begin, one update, commit", percentil(piso, 0.5),
                percentil(piso, 0.95));

    // eight workstations at once
    std::vector<std::unique_ptr<platform::db::Connection>> conns;
    // One connection per workstation, because a libpq connection cannot be used by two threads at
    // once. They are opened before the clock starts, so connecting is not counted in the rate.
    for (int e = 0; e < kEstacoes; ++e)
        conns.push_back(shell::testing::conexaoTeste(banco.db));
    std::mutex guarda;
    QList<int> numeros;
    std::atomic<int> falhas {0};
    // Each workstation gets its own block of invoices, so they compete for numbers and never for
    // an invoice. With base 100,301, workstation 0 takes 100,302 to 100,701 and workstation 7
    // takes 103,102 to 103,501.
    const int base = id;
    QElapsedTimer t;
    t.start();
    std::vector<std::thread> ts;
    for (int e = 0; e < kEstacoes; ++e) {
        // The index is captured by value because the loop changes it while the threads run; the
        // rest is by reference and outlives the joins.
        ts.emplace_back([&, e] {
            QList<int> meus;
            // An exception leaving a thread would end the process. A failing workstation stops
            // here, but the numbers it already got are still merged and checked.
            try {
                for (int i = 0; i < kPorEstacao; ++i)
                    meus << invoicing::reservaNumeroNf(*conns[size_t(e)], base + 1 + e * kPorEstacao + i, QStringLiteral("NFE"));
            } catch (const std::exception& ex) {
                std::fprintf(stderr, "reservation failed: %s\n", ex.what());
                ++falhas;
            }
            // Taken once per workstation, after its last reservation, so the lock does not slow
            // the reservations being measured.
            std::lock_guard l(guarda);
            numeros += meus;
        });
    }
    for (auto& th : ts)
        th.join();
    const double porSegundo = numeros.size() / (static_cast<double>(t.nsecsElapsed()) / 1e9);
    // Duplicates are the list size less the set size: a number given out three times counts as
    // two.
    QSet<int> distintos(numeros.begin(), numeros.end());
    const int voidedHit = int(std::count_if(numeros.begin(), numeros.end(),
                                            [](int n) { return n >= kUsados + 400 && n <= kUsados + 410; }));

    // Every transaction updates the same row and holds its lock until commit, so the connections
    // queue behind one another.
    std::vector<std::thread> bs;
    t.restart();
    for (int e = 0; e < kEstacoes; ++e) {
        bs.emplace_back([&, e] {
            PGconn* c = conns[size_t(e)]->native();
            for (int i = 0; i < kPorEstacao; ++i) {
                exec(c, "begin");
                exec(c, "update bench_contador set n = n + 1");
                exec(c, "commit");
            }
        });
    }
    for (auto& th : bs)
        th.join();
    const double pisoPorSegundo = kEstacoes * kPorEstacao / (static_cast<double>(t.nsecsElapsed()) / 1e9);
    std::printf("  %d connections at once: %.0f numbers/s, %d numbers, %lld duplicates, %d voided given out, %d failures"
                "   (goal >= 500/s, 0 duplicates)\n",
                kEstacoes, porSegundo, int(numeros.size()), static_cast<long long>(numeros.size() - distintos.size()),
                voidedHit, falhas.load());
    std::printf("    bare libpq, %d connections bumping one counter row: %.0f/s\n", kEstacoes, pisoPorSegundo);
    // Only failures and duplicates decide the exit code; voided numbers and missed time goals are
    // just printed.
    return falhas.load() == 0 && numeros.size() == distintos.size() ? 0 : 1;
}
