#include "platform/concurrency/BoundedHandoff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <latch>
#include <memory>
#include <numeric>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using kiv::platform::BoundedHandoff;

TEST(BoundedHandoff, TakesEveryItemInTheOrderPushed)
{
    for (const std::size_t bound : {1u, 2u, 8u}) {
        std::vector<int> tomados;
        BoundedHandoff<std::unique_ptr<int>> h(bound, [&](std::unique_ptr<int>& i) { tomados.push_back(*i); });
        for (int i = 0; i < 1000; ++i)
            h.push(std::make_unique<int>(i));
        h.close();
        std::vector<int> esperado(1000);
        std::iota(esperado.begin(), esperado.end(), 0);
        EXPECT_EQ(tomados, esperado) << "bound " << bound;
    }
}

// The worker waits, at each item, until the producer has pushed all it may: the one in hand and `bound` waiting.
// A producer let past the bound is seen further on.
TEST(BoundedHandoff, ProducerWaitsWhileTheBoundWait)
{
    constexpr int n = 200;
    for (const int bound : {1, 3}) {
        std::atomic<int> entregues{0};
        std::vector<int> alem;
        BoundedHandoff<int> h(std::size_t(bound), [&](int& i) {
            const int maximo = std::min(n, i + 1 + bound);
            for (int e = entregues.load(); e < maximo; e = entregues.load())
                entregues.wait(e);
            if (entregues.load() > maximo)
                alem.push_back(i);
        });
        for (int i = 0; i < n; ++i) {
            h.push(i);
            entregues.fetch_add(1);
            entregues.notify_all();
        }
        h.close();
        EXPECT_TRUE(alem.empty()) << "bound " << bound << ": the producer ran ahead at item " << alem.front();
    }
}

TEST(BoundedHandoff, WorkersErrorStopsItAndReachesTheCaller)
{
    // the item that fails: the first, one in the middle, the last (seen only by close)
    for (const int falha : {0, 50, 99}) {
        std::vector<int> tomados;
        BoundedHandoff<int> h(2, [&](int& i) {
            if (i == falha)
                throw std::runtime_error("item " + std::to_string(i));
            tomados.push_back(i);
        });
        std::string erro;
        int entregues = 0;
        try {
            for (; entregues < 100; ++entregues)
                h.push(entregues);
            h.close();
        } catch (const std::runtime_error& e) {
            erro = e.what();
        }
        EXPECT_EQ(erro, "item " + std::to_string(falha));
        EXPECT_EQ(tomados.size(), std::size_t(falha)) << "nothing is taken after the error";
        if (falha < 99) {
            EXPECT_LT(entregues, 100) << "the producer is stopped";
        }
        EXPECT_THROW(h.close(), std::runtime_error) << "failure " << falha;
    }
}

// The producer fails with the worker busy and items waiting. The worker goes on only once a waiting item is let
// go of, so a hand-off that took them in (or joined first) would not end.
TEST(BoundedHandoff, ProducersErrorDropsWhatWaitsAndJoinsTheWorker)
{
    struct Ficha {
        std::atomic<int>* soltas;
        explicit Ficha(std::atomic<int>* s) : soltas(s) {}
        Ficha(Ficha&& o) noexcept : soltas(std::exchange(o.soltas, nullptr)) {}
        Ficha& operator=(Ficha&&) = delete;
        ~Ficha()
        {
            if (soltas) {
                soltas->fetch_add(1);
                soltas->notify_all();
            }
        }
    };
    std::atomic<int> soltas{0};
    int tomados = 0;
    std::latch emMaos(1);
    try {
        BoundedHandoff<Ficha> h(3, [&](Ficha&) {
            if (++tomados == 1) {
                emMaos.count_down();
                soltas.wait(0);
            }
        });
        h.push(Ficha(&soltas));
        emMaos.wait();
        for (int i = 0; i < 3; ++i)
            h.push(Ficha(&soltas));
        throw std::runtime_error("producer");
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "producer");
    }
    EXPECT_EQ(tomados, 1);
    EXPECT_EQ(soltas.load(), 4) << "every item let go of";
}
