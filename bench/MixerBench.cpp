// What one device callback costs: a 1024-frame stereo block with N voices playing, at the
// clips' own rate and resampled (44.1 kHz clips into a 48 kHz card).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/audio/AudioMixer.h"

namespace {

engine::AudioClipPtr benchClip() {
    std::vector<float> samples(44100 * 2);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = 0.1f * std::sin(0.05f * static_cast<float>(i));
    return engine::AudioClip::fromPcm("bench", std::move(samples), 44100, 1);
}

void mixVoices(benchmark::State& state, int outputRate) {
    engine::AudioMixer mixer;
    const auto clip = benchClip();
    for (int i = 0; i < state.range(0); ++i) {
        engine::AudioMixer::PlayRequest r;
        r.clip = clip;
        r.loop = true;
        r.volume = 0.5f;
        mixer.play(r);
    }
    constexpr int kFrames = 1024;
    std::vector<float> out(kFrames * 2);
    for (auto _ : state) {
        mixer.mix(out.data(), kFrames, 2, outputRate);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}

void BM_MixerBlockSameRate(benchmark::State& state) { mixVoices(state, 44100); }
void BM_MixerBlockResampled(benchmark::State& state) { mixVoices(state, 48000); }
BENCHMARK(BM_MixerBlockSameRate)->Arg(1)->Arg(8)->Arg(engine::AudioMixer::kMaxVoices)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MixerBlockResampled)->Arg(1)->Arg(8)->Arg(engine::AudioMixer::kMaxVoices)->Unit(benchmark::kMicrosecond);

// The headless path: moving every voice on by one frame's time.
void BM_MixerAdvanceFrame(benchmark::State& state) {
    engine::AudioMixer mixer;
    const auto clip = benchClip();
    for (int i = 0; i < engine::AudioMixer::kMaxVoices; ++i) {
        engine::AudioMixer::PlayRequest r;
        r.clip = clip;
        r.loop = true;
        mixer.play(r);
    }
    for (auto _ : state) mixer.advance(1.0 / 60.0);
}
BENCHMARK(BM_MixerAdvanceFrame)->Unit(benchmark::kNanosecond);

}  // namespace
