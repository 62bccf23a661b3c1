// How long start-up art takes: all pictures, then the atlas.
#include <benchmark/benchmark.h>

#include "art/Atlas.h"
#include "art/Catalogue.h"

#include <string>

namespace {

void BM_ArtGenerateAll(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<art::Picture> all = art::generateAll(1);
        benchmark::DoNotOptimize(all.data());
    }
}
BENCHMARK(BM_ArtGenerateAll)->Unit(benchmark::kMillisecond);

// The same work shared among worker threads; wall time is what start-up feels.
void BM_ArtGenerateAllThreads(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<art::Picture> all = art::generateAll(1, static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(all.data());
    }
}
BENCHMARK(BM_ArtGenerateAllThreads)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ArtPackAtlas(benchmark::State& state) {
    const std::vector<art::Picture> all = art::generateAll(1);
    for (auto _ : state) {
        art::Atlas atlas = art::packAtlas(all);
        benchmark::DoNotOptimize(atlas.pages.data());
    }
}
BENCHMARK(BM_ArtPackAtlas)->Unit(benchmark::kMillisecond);

void BM_ArtGenerateAndPack(benchmark::State& state) {
    for (auto _ : state) {
        art::Atlas atlas = art::packAtlas(art::generateAll(1));
        benchmark::DoNotOptimize(atlas.pages.data());
    }
}
BENCHMARK(BM_ArtGenerateAndPack)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// One benchmark per picture, to find the slow painters: --benchmark_filter=BM_ArtPicture
const bool registered = [] {
    for (const std::string& name : art::catalogue()) {
        benchmark::RegisterBenchmark(("BM_ArtPicture/" + name).c_str(), [name](benchmark::State& state) {
            for (auto _ : state) {
                auto p = art::generatePicture(name, 1);
                benchmark::DoNotOptimize(p);
            }
        })->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace
