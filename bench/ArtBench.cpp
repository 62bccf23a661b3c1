// How long start-up art takes: all pictures, then the atlas.
#include <benchmark/benchmark.h>

#include "art/Atlas.h"
#include "art/Catalogue.h"

namespace {

void BM_ArtGenerateAll(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<art::Picture> all = art::generateAll(1);
        benchmark::DoNotOptimize(all.data());
    }
}
BENCHMARK(BM_ArtGenerateAll)->Unit(benchmark::kMillisecond);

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
