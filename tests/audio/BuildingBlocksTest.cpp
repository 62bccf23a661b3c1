/*
 * Pins down the synthesis parts one by one, from oscillators and noise to filters, the limiter and
 * the mixing helpers. Stateful parts give one value per call, so they are stepped sample by sample
 * and compared with a formula, a count of events or a level measured once they have settled.
 * Stateless ones are asked for values at chosen points. Times written as n / 44100.0 make offsets
 * and lengths fall on whole samples.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "audio/Biquad.h"
#include "audio/Envelope.h"
#include "audio/Limiter.h"
#include "audio/Mix.h"
#include "audio/Noise.h"
#include "audio/OnePole.h"
#include "audio/Oscillator.h"
#include "audio/PitchSweep.h"
#include "audio/Render.h"

namespace {

using audio::Wave;

// Phase counts in cycles, so 0.25 is a quarter turn.
struct ShapeCase {
    Wave wave;
    float duty;
    double phase;
    float expected;
};

TEST(AudioOscillator, ShapesHitTheirKeyPoints) {
    // Phases outside 0 to 1 must wrap: 1.25 acts as 0.25 and -0.25 as 0.75. The pulse's low level
    // balances its high part, -0.25 / 0.75 = -1/3 at duty 0.25, while the square stays at -1.
    const ShapeCase cases[] = {
        {Wave::Sine, 0.5f, 0.0, 0.0f},      {Wave::Sine, 0.5f, 0.25, 1.0f},     {Wave::Sine, 0.5f, 0.75, -1.0f},
        {Wave::Sine, 0.5f, 1.25, 1.0f},     {Wave::Sine, 0.5f, -0.25, -1.0f},   {Wave::Square, 0.25f, 0.1, 1.0f},
        {Wave::Square, 0.25f, 0.3, -1.0f},  {Wave::Square, 0.5f, 0.49, 1.0f},   {Wave::Pulse, 0.25f, 0.1, 1.0f},
        {Wave::Pulse, 0.25f, 0.5, -1.0f / 3.0f}, {Wave::Saw, 0.5f, 0.0, -1.0f}, {Wave::Saw, 0.5f, 0.5, 0.0f},
        {Wave::Triangle, 0.5f, 0.0, 0.0f},  {Wave::Triangle, 0.5f, 0.25, 1.0f}, {Wave::Triangle, 0.5f, 0.75, -1.0f},
    };
    for (const ShapeCase& c : cases) {
        EXPECT_NEAR(audio::waveAt(c.wave, c.phase, c.duty), c.expected, 1e-4)
            << "wave " << static_cast<int>(c.wave) << " phase " << c.phase;
    }
}

TEST(AudioOscillator, SineTableFollowsLibrarySine) {
    for (int i = 0; i < 1000; ++i) {
        // Runs to about 1.236 cycles, so the wrap past one whole turn is covered too.
        const double phase = i * 0.001237;
        EXPECT_NEAR(audio::sineWave(phase), std::sin(2.0 * 3.14159265358979 * phase), 1e-5);
    }
}

TEST(AudioOscillator, PulseHasNoAverageAtAnyDuty) {
    for (const float duty : {0.125f, 0.25f, 0.5f, 0.75f}) {
        double sum = 0.0;
        // Samples the middle of each of 1000 slices, which keeps clear of the edges. At duty 0.125
        // the sum is 125 * 1 - 875 / 7 = 0.
        for (int i = 0; i < 1000; ++i) sum += audio::pulseWave((i + 0.5) / 1000.0, duty);
        EXPECT_NEAR(sum / 1000.0, 0.0, 1e-3) << "duty " << duty;
    }
}

TEST(AudioOscillator, RunsAtTheAskedFrequency) {
    audio::Oscillator osc(Wave::Sine);
    int rises = 0;
    float last = osc.next(440.0, 44100);
    for (int i = 1; i < 44100; ++i) {
        const float s = osc.next(440.0, 44100);
        // One upward crossing per cycle. The start of the first cycle has no negative sample
        // before it and is not counted, which the tolerance of 1 allows for.
        if (last < 0.0f && s >= 0.0f) ++rises;
        last = s;
    }
    EXPECT_NEAR(rises, 440, 1);
}

TEST(AudioNoise, SeedDecidesTheStream) {
    audio::Noise a(7), b(7), c(8);
    bool differs = false;
    for (int i = 0; i < 256; ++i) {
        const float va = a.next();
        EXPECT_EQ(va, b.next());
        if (va != c.next()) differs = true;
        EXPECT_GE(va, -1.0f);
        EXPECT_LT(va, 1.0f);
    }
    EXPECT_TRUE(differs);
}

TEST(AudioNoise, IsCentredAndSpread) {
    audio::Noise noise(3);
    double sum = 0.0, squares = 0.0;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        const double v = noise.next();
        sum += v;
        squares += v * v;
    }
    EXPECT_NEAR(sum / n, 0.0, 0.02);
    EXPECT_NEAR(squares / n, 1.0 / 3.0, 0.02);  // variance of a uniform on [-1, 1]
}

TEST(AudioNoise, HeldNoiseChangesAtItsRate) {
    audio::Noise noise(5);
    int changes = 0;
    float last = noise.nextHeld(1000.0, 44100);
    for (int i = 1; i < 44100; ++i) {
        const float v = noise.nextHeld(1000.0, 44100);
        // A held value lasts about 44 samples, and a change shows only when the next draw differs.
        if (v != last) ++changes;
        last = v;
    }
    EXPECT_NEAR(changes, 1000, 5);
}

struct AdsrCase {
    double t;
    double gate;
    float expected;
};

TEST(AudioEnvelope, AdsrShape) {
    // Attack, decay, sustain level and release, in that order: halfway through the decay, at 0.15,
    // the level is 0.75, and halfway through the release, at 1.1 with the gate at 1.0, it is 0.25.
    const audio::Adsr env{0.1, 0.1, 0.5f, 0.2};
    const AdsrCase cases[] = {
        {-0.1, 1.0, 0.0f}, {0.0, 1.0, 0.0f},  {0.05, 1.0, 0.5f}, {0.1, 1.0, 1.0f},  {0.15, 1.0, 0.75f},
        {0.5, 1.0, 0.5f},  {1.1, 1.0, 0.25f}, {1.2, 1.0, 0.0f},  {5.0, 1.0, 0.0f},
        // Let go during the attack: the release fades from where the note had got to.
        {0.05, 0.05, 0.5f}, {0.15, 0.05, 0.25f},
    };
    for (const AdsrCase& c : cases) EXPECT_NEAR(env.at(c.t, c.gate), c.expected, 1e-5) << "t " << c.t << " gate " << c.gate;
    EXPECT_DOUBLE_EQ(env.length(1.0), 1.2);
}

TEST(AudioEnvelope, DecayStepsLikeThePercussiveCurve) {
    audio::Decay decay(0.01, 0.05, 44100);
    for (int i = 0; i < 44100; ++i) {
        EXPECT_NEAR(decay.next(), audio::percussive(i / 44100.0, 0.01, 0.05), 2e-3) << "sample " << i;
    }
    // The second time is a half-life: 0.05 s after the peak at 0.01 s the level is 0.5.
    EXPECT_NEAR(audio::percussive(0.01 + 0.05, 0.01, 0.05), 0.5f, 1e-5);
}

TEST(AudioPitchSweep, GlidesAndHolds) {
    const audio::PitchSweep expo{100.0, 400.0, 1.0};
    EXPECT_DOUBLE_EQ(expo.at(0.0), 100.0);
    EXPECT_NEAR(expo.at(0.5), 200.0, 1e-9);  // halfway in time is halfway in octaves
    EXPECT_DOUBLE_EQ(expo.at(3.0), 400.0);
    const audio::PitchSweep linear{100.0, 400.0, 1.0, audio::PitchSweep::Curve::Linear};
    EXPECT_NEAR(linear.at(0.5), 250.0, 1e-9);
    // With no duration the sweep is over at once and must give its end pitch, where dividing by
    // the time would fail.
    EXPECT_DOUBLE_EQ((audio::PitchSweep{100.0, 400.0, 0.0}.at(0.0)), 400.0);
    EXPECT_NEAR(audio::midiToHz(69), 440.0, 1e-9);
    EXPECT_NEAR(audio::midiToHz(81), 880.0, 1e-9);
    EXPECT_NEAR(audio::midiToHz(60), 261.6256, 1e-3);

    audio::SweepFollower follow(expo, 1000);
    for (int i = 0; i < 1000; ++i) EXPECT_NEAR(follow.next(), expo.at(i / 1000.0), expo.at(i / 1000.0) * 0.03);
}

// RMS of a filtered sine, after the filter has settled.
template <typename Filter>
double filteredRms(Filter filter, double hz) {
    // The filter comes by value, so each call works on its own copy and state.
    audio::Oscillator osc(Wave::Sine);
    double sum = 0.0;
    int counted = 0;
    for (int i = 0; i < 8820; ++i) {
        const float y = filter.process(osc.next(hz, 44100));
        // Drops the first 0.1 s, where the filter's start-up would distort the level, and measures
        // the next 0.1 s.
        if (i >= 4410) {
            sum += y * y;
            ++counted;
        }
    }
    return std::sqrt(sum / counted);
}

TEST(AudioFilter, PassAndStopBands) {
    // The RMS of a sine of peak 1, about 0.707, which a filter must leave nearly intact in its
    // pass band.
    const double full = std::sqrt(0.5);
    using audio::Biquad;
    using audio::OnePole;
    EXPECT_NEAR(filteredRms(Biquad::lowPass(500.0, 0.707, 44100), 100.0), full, 0.03);
    EXPECT_LT(filteredRms(Biquad::lowPass(500.0, 0.707, 44100), 8000.0), 0.01);
    EXPECT_NEAR(filteredRms(Biquad::highPass(2000.0, 0.707, 44100), 10000.0), full, 0.03);
    EXPECT_LT(filteredRms(Biquad::highPass(2000.0, 0.707, 44100), 100.0), 0.01);
    EXPECT_NEAR(filteredRms(Biquad::bandPass(1000.0, 2.0, 44100), 1000.0), full, 0.03);
    EXPECT_LT(filteredRms(Biquad::bandPass(1000.0, 2.0, 44100), 8000.0), 0.1);
    EXPECT_LT(filteredRms(OnePole(OnePole::Mode::LowPass, 200.0, 44100), 10000.0), 0.05);
    EXPECT_GT(filteredRms(OnePole(OnePole::Mode::HighPass, 200.0, 44100), 10000.0), 0.65);

    OnePole dcBlock(OnePole::Mode::HighPass, 20.0, 44100);
    OnePole smooth(OnePole::Mode::LowPass, 20.0, 44100);
    // A constant input is 0 Hz: the high-pass must let it die away and the low-pass must climb to
    // it. Each variable starts at the value its filter has to move away from.
    float blocked = 1.0f, smoothed = 0.0f;
    for (int i = 0; i < 44100; ++i) {
        blocked = dcBlock.process(1.0f);
        smoothed = smooth.process(1.0f);
    }
    EXPECT_NEAR(blocked, 0.0f, 1e-3);
    EXPECT_NEAR(smoothed, 1.0f, 1e-3);
}

TEST(AudioLimiter, QuietUntouchedLoudBentBelowFullScale) {
    for (const float x : {0.0f, 0.3f, -0.5f, 0.8f}) EXPECT_FLOAT_EQ(audio::softLimit(x, 0.8f), x);
    float previous = 0.8f;
    for (float x = 0.81f; x < 20.0f; x *= 1.1f) {
        const float y = audio::softLimit(x, 0.8f);
        EXPECT_GE(y, previous) << x;  // never turns back down
        EXPECT_LT(y, 1.0f) << x;
        EXPECT_FLOAT_EQ(audio::softLimit(-x, 0.8f), -y);
        previous = y;
    }
    // Joins the straight part without a kink.
    EXPECT_NEAR(audio::softLimit(0.801f, 0.8f), 0.801f, 1e-5);
}

TEST(AudioMix, MixIntoGrowsAndOffsets) {
    // Starts with no samples, so the first mix must lengthen it to 2 + 2 = 4; the second starts at
    // 0 and adds to what is there.
    audio::Pcm dst = audio::silence(0.0);
    audio::Pcm src;
    src.samples = {1.0f, 1.0f};
    audio::mixInto(dst, src, 2.0 / 44100.0, 0.5f);
    EXPECT_EQ(dst.samples, (std::vector<float>{0.0f, 0.0f, 0.5f, 0.5f}));
    audio::mixInto(dst, src, 0.0);
    EXPECT_EQ(dst.samples, (std::vector<float>{1.0f, 1.0f, 0.5f, 0.5f}));
}

TEST(AudioMix, LoopedMixWrapsTheTailToTheStart) {
    audio::Pcm loop = audio::silence(5.0 / 44100.0);
    audio::Pcm src;
    src.samples = {1.0f, 2.0f, 3.0f, 4.0f};
    // Source samples 0 to 3 land on 3, 4, 0 and 1.
    audio::mixIntoLooped(loop, src, 3);
    EXPECT_EQ(loop.samples, (std::vector<float>{3.0f, 4.0f, 0.0f, 1.0f, 2.0f}));
    // Longer than the loop itself: it goes round more than once.
    audio::Pcm shortLoop = audio::silence(2.0 / 44100.0);
    // Start 7 wraps to 1 in a loop of 2, so samples 0 and 2 add up at index 1, and 1 and 3 at
    // index 0.
    audio::mixIntoLooped(shortLoop, src, 7);
    EXPECT_EQ(shortLoop.samples, (std::vector<float>{2.0f + 4.0f, 1.0f + 3.0f}));
}

TEST(AudioMix, FadesNormaliseAndDc) {
    audio::Pcm pcm;
    pcm.samples.assign(100, 0.5f);
    audio::fadeEdges(pcm, 10.0 / 44100.0, 10.0 / 44100.0);
    EXPECT_EQ(pcm.samples.front(), 0.0f);
    EXPECT_EQ(pcm.samples.back(), 0.0f);
    EXPECT_EQ(pcm.samples[50], 0.5f);
    audio::normalize(pcm, 0.25f);
    // Measured before the DC goes: this signal is nearly constant, so taking out its mean shifts
    // every sample and the peak would no longer be 0.25.
    EXPECT_FLOAT_EQ(audio::peakLevel(pcm), 0.25f);
    audio::removeDc(pcm);
    EXPECT_NEAR(audio::meanLevel(pcm), 0.0f, 1e-6);

    audio::Pcm quiet = audio::silence(0.01);
    audio::normalize(quiet, 1.0f);  // silence stays silence, no division by zero
    EXPECT_EQ(audio::peakLevel(quiet), 0.0f);
}

TEST(AudioMix, LevelsOfAKnownSignal) {
    // 100 whole cycles in one second, so the mean cancels out; the RMS is 0.5 / sqrt(2), about
    // 0.354.
    const audio::Pcm sine = audio::synthesize(1.0, [](double t) { return 0.5f * audio::sineWave(100.0 * t); });
    EXPECT_EQ(sine.frames(), 44100u);
    EXPECT_NEAR(sine.seconds(), 1.0, 1e-9);
    EXPECT_NEAR(audio::peakLevel(sine), 0.5f, 1e-4);
    EXPECT_NEAR(audio::rmsLevel(sine), 0.5f / std::sqrt(2.0f), 1e-3);
    EXPECT_NEAR(audio::meanLevel(sine), 0.0f, 1e-4);
    EXPECT_EQ(audio::rmsLevel(audio::Pcm{}), 0.0f);
}

}  // namespace
