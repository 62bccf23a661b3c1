// Start-up cost of the generated sounds: the whole catalogue, and its two heaviest parts.
#include <benchmark/benchmark.h>

#include "audio/Catalogue.h"
#include "audio/Effects.h"
#include "audio/Music.h"

namespace {

void BM_AudioGenerateAll(benchmark::State& state) {
    // The result dies inside the loop, so each iteration times freeing the sounds as well as
    // making them.
    for (auto _ : state) {
        auto sounds = audio::generateAll();
        benchmark::DoNotOptimize(sounds.data());
    }
}
BENCHMARK(BM_AudioGenerateAll)->Unit(benchmark::kMillisecond);

void BM_AudioMusicMenu(benchmark::State& state) {
    for (auto _ : state) {
        auto pcm = audio::musicMenu();
        // Marks the samples as used, so the optimiser cannot drop the generation being timed.
        benchmark::DoNotOptimize(pcm.samples.data());
    }
}
BENCHMARK(BM_AudioMusicMenu)->Unit(benchmark::kMillisecond);

void BM_AudioMusicGameplay(benchmark::State& state) {
    for (auto _ : state) {
        auto pcm = audio::musicGameplay();
        benchmark::DoNotOptimize(pcm.samples.data());
    }
}
BENCHMARK(BM_AudioMusicGameplay)->Unit(benchmark::kMillisecond);

// One iteration is a pass over the whole catalogue, so the reported time is the sum for the sounds
// that don't loop, not the cost of one.
void BM_AudioEffects(benchmark::State& state) {
    for (auto _ : state) {
        for (const audio::SoundEntry& entry : audio::catalogue()) {
            // Looping entries are left out before make() runs, so they add only this check.
            if (entry.loops) continue;
            auto pcm = entry.make();
            benchmark::DoNotOptimize(pcm.samples.data());
        }
    }
}
BENCHMARK(BM_AudioEffects)->Unit(benchmark::kMillisecond);

}  // namespace
