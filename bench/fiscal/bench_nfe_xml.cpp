// Writing a 50-item NF-e to XML and reading it back: time per document, and the reader against the writer.
#include "bench/NFeBenchDocumento.h"
#include "fiscal/nfe/document/TNFeXmlReader.h"
#include "fiscal/nfe/document/TNFeXmlWriter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace kiv::fiscal;
using namespace kiv::fiscal::nfe;
using kiv::bench::documento50Itens;
using kiv::bench::kItens;

namespace {

QByteArray escrever(TNFeXmlWriter& w)
{
    w.GerarXml();
    return w.Xml();
}

int ler(const QString& xml)
{
    TNFe nfe;
    TNFeXmlReader r(&nfe);
    r.Arquivo = xml;
    r.LerXml();
    return static_cast<int>(nfe.Det.size());
}

void BM_EscreverNFe50Itens(benchmark::State& state)
{
    TNFe nfe = documento50Itens();
    TNFeXmlWriter w(nfe);
    w.TimeZoneConf.setModoDeteccao(TTimeZoneModoDeteccao::tzPCN);
    qsizetype bytes = 0;
    for (auto _ : state) {
        const QByteArray xml = escrever(w);
        bytes = xml.size();
        benchmark::DoNotOptimize(xml.constData());
    }
    state.counters["documentos/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["s/item"] = benchmark::Counter(double(state.iterations()) * kItens,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_EscreverNFe50Itens)->Unit(benchmark::kMicrosecond);

void BM_LerNFe50Itens(benchmark::State& state)
{
    TNFe origem = documento50Itens();
    TNFeXmlWriter w(origem);
    w.TimeZoneConf.setModoDeteccao(TTimeZoneModoDeteccao::tzPCN);
    const QString xml = QString::fromUtf8(escrever(w));
    for (auto _ : state)
        benchmark::DoNotOptimize(ler(xml));
    state.counters["documentos/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["s/item"] = benchmark::Counter(double(state.iterations()) * kItens,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LerNFe50Itens)->Unit(benchmark::kMicrosecond);

// Writer and reader in turn, so that load on the machine weighs on both alike; medians of several rounds.
void resumo()
{
    TNFe nfe = documento50Itens();
    TNFeXmlWriter w(nfe);
    w.TimeZoneConf.setModoDeteccao(TTimeZoneModoDeteccao::tzPCN);
    const QString xml = QString::fromUtf8(escrever(w));
    using Clock = std::chrono::steady_clock;
    constexpr int kPorRodada = 50;
    std::vector<double> escrita, leitura, razao;
    for (int i = 0; i < 20; ++i) {
        (void)escrever(w);
        (void)ler(xml);
    }
    for (int rodada = 0; rodada < 15; ++rodada) {
        Clock::duration e{}, l{};
        for (int i = 0; i < kPorRodada; ++i) {
            const auto t0 = Clock::now();
            benchmark::DoNotOptimize(escrever(w));
            const auto t1 = Clock::now();
            benchmark::DoNotOptimize(ler(xml));
            const auto t2 = Clock::now();
            e += t1 - t0;
            l += t2 - t1;
        }
        escrita.push_back(std::chrono::duration<double, std::micro>(e).count() / kPorRodada);
        leitura.push_back(std::chrono::duration<double, std::micro>(l).count() / kPorRodada);
        razao.push_back(leitura.back() / escrita.back());
    }
    const auto mediana = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::printf("50-item NF-e, per document: write %.0f us, read %.0f us, read/write %.2f (goal: at most 1)\n",
                mediana(escrita), mediana(leitura), mediana(razao));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    resumo();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
