// The speakers' radio voices: short, and each with a pitch of its own, so a line's speaker is
// heard before the portrait is read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "audio/Catalogue.h"
#include "audio/Pcm.h"
#include "audio/Voices.h"

namespace {

// The pitch most loud windows repeat at, by autocorrelation, in hertz.
double pitch(const audio::Pcm& pcm) {
    const int rate = pcm.sampleRate;
    const std::size_t window = static_cast<std::size_t>(rate / 25);
    const int minLag = rate / 2000, maxLag = rate / 70;
    std::vector<double> found;
    for (std::size_t start = 0; start + window + maxLag <= pcm.samples.size(); start += window) {
        const float* x = pcm.samples.data() + start;
        double energy = 0;
        for (std::size_t i = 0; i < window; ++i) energy += x[i] * x[i];
        if (energy / window < 1e-3) continue;  // a gap, not a syllable
        int best = minLag;
        double bestScore = -1;
        for (int lag = minLag; lag <= maxLag; ++lag) {
            double sum = 0;
            for (std::size_t i = 0; i < window; ++i) sum += x[i] * x[i + lag];
            if (sum > bestScore * 1.02) {  // the shortest lag that repeats as well as any
                bestScore = sum;
                best = lag;
            }
        }
        found.push_back(static_cast<double>(rate) / best);
    }
    if (found.empty()) return 0;
    std::nth_element(found.begin(), found.begin() + found.size() / 2, found.end());
    return found[found.size() / 2];
}

// The share of 20 ms windows that are close to silent: chatter comes in bursts, with quiet
// gaps between the syllables.
double burstiness(const audio::Pcm& pcm) {
    const std::size_t window = static_cast<std::size_t>(pcm.sampleRate / 50);
    double quiet = 0, loud = 0;
    for (std::size_t start = 0; start + window <= pcm.samples.size(); start += window) {
        double e = 0;
        for (std::size_t i = start; i < start + window; ++i) e += pcm.samples[i] * pcm.samples[i];
        (e / window < 1e-4 ? quiet : loud) += 1;
    }
    return quiet / (quiet + loud);
}

TEST(Voices, AreShortBurstsOfSyllables) {
    for (const char* name : {"voice_commander", "voice_wingleader", "voice_engineer"}) {
        SCOPED_TRACE(name);
        const auto pcm = audio::generate(name);
        ASSERT_TRUE(pcm.has_value());
        EXPECT_GE(pcm->seconds(), 0.5);
        EXPECT_LE(pcm->seconds(), 1.2);
        EXPECT_GT(burstiness(*pcm), 0.1);  // gaps between the syllables
    }
}

TEST(Voices, EachSpeakerSitsAtAPitchOfTheirOwn) {
    const double commander = pitch(audio::voiceCommander());
    const double wingLeader = pitch(audio::voiceWingLeader());
    const double engineer = pitch(audio::voiceEngineer());
    EXPECT_LT(commander * 1.5, wingLeader);
    EXPECT_LT(wingLeader * 2, engineer);
}

}  // namespace
