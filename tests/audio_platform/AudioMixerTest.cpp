/*
 * Drives the mixer directly, with no sound device and no runtime. A test starts voices with play,
 * then either pulls blocks of samples with mixBlock or moves time along with advance, and checks
 * the levels or which voice ids are still alive. Clips of constant or hand-picked values let the
 * expected sums be worked out on paper. The last tests cover the clips themselves: which shapes
 * are accepted and how broken samples are cleaned up.
 */
#include "platform/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Log.h"
#include "tests/audio_platform/AudioTestClips.h"

namespace {

using engine::AudioMixer;
using namespace audiotest;

// Fields not set here keep the request's defaults. The returned id is 0 when the mixer refuses the
// clip.
engine::VoiceId playClip(AudioMixer& mixer, engine::AudioClipPtr clip, bool loop = false, bool oneShot = false) {
    AudioMixer::PlayRequest r;
    r.clip = std::move(clip);
    r.loop = loop;
    r.oneShot = oneShot;
    return mixer.play(r);
}

// ---------------------------------------------------------------- master volume

struct VolumeCase {
    float decibels;
    float expected;  // amplitude of a 0.5 constant clip after mixing
    float tolerance;
};

class MasterVolume : public ::testing::TestWithParam<VolumeCase> {};

// The clip lasts 4410 frames, far longer than the block, so no sample checked here falls past its
// end.
TEST_P(MasterVolume, AllSoundsScalesTheMix) {
    const VolumeCase c = GetParam();
    AudioMixer mixer;
    ASSERT_TRUE(mixer.setFloat("all_Sounds", c.decibels));
    playClip(mixer, constantClip(0.5f, 0.1));
    const auto out = mixBlock(mixer, 256);
    for (float s : out) ASSERT_NEAR(s, c.expected, c.tolerance);
}

// The gain is 10^(dB / 20): -6 gives 0.5012, and 0.5 * 0.5012 = 0.2506. A tolerance of 0 asks for
// the exact value. At +6 the plain product would be 0.998, and the wide tolerance leaves room for
// the soft clip to bend it down.
INSTANTIATE_TEST_SUITE_P(Decibels, MasterVolume,
                         ::testing::Values(VolumeCase{0, 0.5f, 0},               // full level, untouched
                                           VolumeCase{-6, 0.2506f, 0.0005f},     // about half
                                           VolumeCase{-20, 0.05f, 0.0001f},      //
                                           VolumeCase{-80, 0, 0},                // silence, exactly
                                           VolumeCase{-200, 0, 0},               // below the floor too
                                           VolumeCase{6, 0.9f, 0.08f}));         // louder, soft-clipped under 1

TEST(AudioMixer, LoudMixesBendBelowFullScaleInsteadOfWrapping) {
    AudioMixer mixer;
    // Four voices of 0.9 add up to 3.6. The result must stay within 1 yet above 0.95, so simply
    // turning the mix down a lot would fail too.
    for (int i = 0; i < 4; ++i) playClip(mixer, constantClip(0.9f, 0.1));
    for (float s : mixBlock(mixer, 64)) {
        EXPECT_LE(s, 1.0f);
        EXPECT_GT(s, 0.95f);
    }
}

TEST(AudioMixer, ParametersReadBackAndUnknownNamesFail) {
    AudioMixer mixer;
    // A value the mixer would not produce by itself, so a read that leaves it untouched can be
    // noticed.
    float v = 123;
    EXPECT_TRUE(mixer.getFloat("all_Sounds", v));
    EXPECT_EQ(v, 0);  // full level until set
    mixer.setFloat("all_Sounds", -12.5f);
    EXPECT_TRUE(mixer.getFloat("all_Sounds", v));
    EXPECT_EQ(v, -12.5f);

    v = 123;
    EXPECT_FALSE(mixer.getFloat("music", v));
    EXPECT_EQ(v, 123) << "a failed read leaves the out value alone";

    engine::LogCapture log;
    EXPECT_FALSE(mixer.setFloat("music", -3));
    EXPECT_TRUE(log.contains("Audio mixer has no exposed parameter \"music\"."));
    EXPECT_FALSE(mixer.setFloat("all_Sounds", std::nanf("")));
    EXPECT_TRUE(mixer.getFloat("all_Sounds", v));
    EXPECT_EQ(v, -12.5f) << "a value that is not a number changes nothing";
}

TEST(AudioMixer, GroupsScaleTheirVoicesOnTopOfTheMaster) {
    AudioMixer mixer;
    engine::AudioMixerGroup& sfx = mixer.addGroup("Effects");
    // Asking for a name again returns the group already there, so settings made through either
    // reference reach the same voices.
    EXPECT_EQ(&mixer.addGroup("Effects"), &sfx);
    EXPECT_EQ(mixer.findGroup("Effects"), &sfx);
    EXPECT_EQ(mixer.findGroup("Nope"), nullptr);
    EXPECT_EQ(sfx.volume(), 0);

    // Exposing ties a parameter name to the group's own volume: setting it by name shows up in
    // sfx.volume().
    ASSERT_TRUE(mixer.exposeParameter("sfx_Volume", sfx));
    ASSERT_TRUE(mixer.setFloat("sfx_Volume", -6));
    EXPECT_EQ(sfx.volume(), -6);
    mixer.setFloat("all_Sounds", -6);

    AudioMixer::PlayRequest r;
    r.clip = constantClip(0.8f, 0.1);
    r.group = &sfx;
    mixer.play(r);
    // Group and master gains multiply, which is the same as adding their decibels: 0.8 * 0.5012 *
    // 0.5012 is about 0.201.
    const float expected = 0.8f * AudioMixer::decibelsToGain(-6) * AudioMixer::decibelsToGain(-6);
    for (float s : mixBlock(mixer, 32)) ASSERT_NEAR(s, expected, 1e-5f);

    // The voice is already playing, so a group's volume has to be read while mixing and not fixed
    // when the voice starts.
    sfx.setVolume(-80);
    for (float s : mixBlock(mixer, 32)) ASSERT_EQ(s, 0);
}

// ---------------------------------------------------------------- mixing shape

TEST(AudioMixer, MonoFeedsBothSidesAndStereoKeepsThemApart) {
    // A mono clip goes to both sides at full level, not split between them: 0.1 + 0.3 on the left
    // and 0.2 + 0.3 on the right.
    AudioMixer mixer;
    playClip(mixer, clipOf({0.1f, 0.2f, 0.1f, 0.2f, 0.1f, 0.2f}, kRate, 2));
    playClip(mixer, clipOf({0.3f, 0.3f, 0.3f}));
    auto out = mixBlock(mixer, 3);
    for (int f = 0; f < 3; ++f) {
        EXPECT_NEAR(out[2 * f], 0.4f, 1e-6f);
        EXPECT_NEAR(out[2 * f + 1], 0.5f, 1e-6f);
    }
}

TEST(AudioMixer, OneChannelOutputGetsTheAverage) {
    AudioMixer mixer;
    // The single frame is averaged, (0.2 + 0.6) / 2 = 0.4; a sum would give 0.8.
    playClip(mixer, clipOf({0.2f, 0.6f}, kRate, 2));
    auto out = mixBlock(mixer, 1, kRate, 1);
    EXPECT_NEAR(out[0], 0.4f, 1e-6f);
}

TEST(AudioMixer, OtherRatesAreResampledLinearly) {
    AudioMixer mixer;
    // Half the output rate: every source frame lasts two output frames, midpoints interpolated.
    playClip(mixer, clipOf({0.0f, 0.2f, 0.4f}, kRate / 2));
    auto out = mixBlock(mixer, 8);
    // The last source frame has nothing after it to blend towards, so frame 5 holds 0.4 instead of
    // sliding to zero. Three source frames fill exactly six output frames, and then the voice is
    // gone.
    const float expected[] = {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.4f, 0.0f, 0.0f};
    for (int f = 0; f < 8; ++f) EXPECT_NEAR(out[2 * f], expected[f], 1e-6f) << "frame " << f;
    EXPECT_EQ(mixer.voiceCount(), 0);
}

TEST(AudioMixer, LoopsWrapAcrossBlocksAndOneShotsEndInTheirBlock) {
    AudioMixer mixer;
    playClip(mixer, clipOf({0.1f, 0.2f, 0.3f}), true);
    playClip(mixer, clipOf({0.01f, 0.01f}));
    auto first = mixBlock(mixer, 4);
    auto second = mixBlock(mixer, 4);
    // The loop keeps its place between blocks: frame 4 is 4 mod 3 = 1, so the second block opens
    // on 0.2. The short clip adds 0.01 to the first two frames only.
    const float expected[] = {0.11f, 0.21f, 0.3f, 0.1f, 0.2f, 0.3f, 0.1f, 0.2f};
    for (int f = 0; f < 4; ++f) EXPECT_NEAR(first[2 * f], expected[f], 1e-6f) << "frame " << f;
    for (int f = 0; f < 4; ++f) EXPECT_NEAR(second[2 * f], expected[f + 4], 1e-6f) << "frame " << f + 4;
    EXPECT_EQ(mixer.voiceCount(), 1);
}

TEST(AudioMixer, NothingPlayingIsSilenceAndBadShapesAreIgnored) {
    AudioMixer mixer;
    for (float s : mixBlock(mixer, 16)) EXPECT_EQ(s, 0);
    playClip(mixer, constantClip(0.5f, 0.1));
    // A null buffer must be tolerated; there is nothing to read back.
    mixer.mix(nullptr, 16, 2, kRate);
    // Filled with ones, so the zeros expected below must really have been written.
    std::vector<float> out(8, 1.0f);
    mixer.mix(out.data(), 4, 2, 0);  // no rate: silence, and the voice does not move
    for (float s : out) EXPECT_EQ(s, 0);
    EXPECT_EQ(mixer.voiceCount(), 1);
    // A missing clip and one without samples both give id 0, which stands for no voice.
    EXPECT_EQ(playClip(mixer, nullptr), 0u);
    EXPECT_EQ(playClip(mixer, clipOf({})), 0u);
}

// ---------------------------------------------------------------- voices

TEST(AudioMixer, AdvanceEndsClipsOnTimeAndKeepsLoopsGoing) {
    // advance moves the voices without producing samples. The two calls land at 0.49 s and 0.51 s,
    // either side of the clip's 0.5 s end, and the long one takes the loop through twenty more
    // rounds.
    AudioMixer mixer;
    const auto once = playClip(mixer, constantClip(0.5f, 0.5));
    const auto looped = playClip(mixer, constantClip(0.5f, 0.5), true);
    mixer.advance(0.49);
    EXPECT_TRUE(mixer.isPlaying(once));
    mixer.advance(0.02);
    EXPECT_FALSE(mixer.isPlaying(once));
    mixer.advance(10);
    EXPECT_TRUE(mixer.isPlaying(looped));
}

TEST(AudioMixer, PitchChangesHowLongAClipLasts) {
    AudioMixer mixer;
    AudioMixer::PlayRequest r;
    r.clip = constantClip(0.5f, 1.0);
    // At double pitch the clip is used up twice as fast, so one second is over after half a
    // second.
    r.pitch = 2;
    const auto fast = mixer.play(r);
    mixer.advance(0.51);
    EXPECT_FALSE(mixer.isPlaying(fast));
}

TEST(AudioMixer, WhenFullTheOldestOneShotMakesRoom) {
    AudioMixer mixer;
    // Started first, so the tune is the oldest voice of all. A rule that dropped the oldest voice
    // whatever its kind would pick it.
    const auto tune = playClip(mixer, constantClip(0.1f, 1), true);
    std::vector<engine::VoiceId> shots;
    // Counts from 1 because the tune already holds one of the places.
    for (int i = 1; i < AudioMixer::kMaxVoices; ++i) shots.push_back(playClip(mixer, constantClip(0.1f, 1), false, true));
    ASSERT_EQ(mixer.voiceCount(), AudioMixer::kMaxVoices);

    const auto extra = playClip(mixer, constantClip(0.1f, 1), false, true);
    EXPECT_NE(extra, 0u);
    EXPECT_EQ(mixer.voiceCount(), AudioMixer::kMaxVoices);
    EXPECT_FALSE(mixer.isPlaying(shots.front()));
    EXPECT_TRUE(mixer.isPlaying(shots[1]));
    EXPECT_TRUE(mixer.isPlaying(tune)) << "the music is never the one dropped";
}

TEST(AudioMixer, AMixerFullOfTunesRefusesMore) {
    AudioMixer mixer;
    for (int i = 0; i < AudioMixer::kMaxVoices; ++i) playClip(mixer, constantClip(0.1f, 1), true);
    engine::LogCapture log;
    // A one-shot cannot push out a looping voice, so with no one-shot to drop the new clip is
    // refused, and the log names it.
    EXPECT_EQ(playClip(mixer, constantClip(0.1f, 1, kRate, "boom"), false, true), 0u);
    EXPECT_TRUE(log.contains("Audio mixer is full of tunes; \"boom\" is not played."));
}

TEST(AudioMixer, OwnersStopAndMuteOnlyTheirOwnVoices) {
    AudioMixer mixer;
    AudioMixer::PlayRequest a;
    a.clip = constantClip(0.25f, 1);
    a.owner = AudioMixer::newOwner();
    // Copied from a, so both requests share one clip and differ only in their owner.
    AudioMixer::PlayRequest b = a;
    b.owner = AudioMixer::newOwner();
    mixer.play(a);
    mixer.play(a);
    mixer.play(b);

    mixer.setOwnerMuted(a.owner, true);
    // Three voices of 0.25 would give 0.75; with the first owner's two muted, only the last is
    // heard.
    for (float s : mixBlock(mixer, 8)) ASSERT_NEAR(s, 0.25f, 1e-6f);
    EXPECT_TRUE(mixer.isOwnerPlaying(a.owner)) << "a muted voice still plays";

    mixer.stopOwner(b.owner);
    EXPECT_FALSE(mixer.isOwnerPlaying(b.owner));
    EXPECT_EQ(mixer.voiceCount(), 2);
    mixer.stopAll();
    EXPECT_EQ(mixer.voiceCount(), 0);
}

TEST(AudioMixer, MutingSilencesEverythingAndLeavesTheVolumesAndTimeAlone) {
    AudioMixer mixer;
    ASSERT_TRUE(mixer.setFloat("all_Sounds", -6));
    const auto voice = playClip(mixer, constantClip(0.5f, 0.1), true);
    mixer.setMuted(true);
    EXPECT_TRUE(mixer.muted());
    for (float s : mixBlock(mixer, 256)) ASSERT_EQ(s, 0.0f);
    EXPECT_TRUE(mixer.isPlaying(voice));  // the tune plays on, unheard
    float db = 0;
    ASSERT_TRUE(mixer.getFloat("all_Sounds", db));
    EXPECT_EQ(db, -6);  // the player's setting is untouched
    mixer.setMuted(false);
    // Muting is kept apart from the volume, so the old level of 0.5 * 0.5012 returns with nothing
    // having to be set again.
    for (float s : mixBlock(mixer, 256)) ASSERT_NEAR(s, 0.2506f, 0.0005f);
}

TEST(AudioMixer, DecibelConversion) {
    EXPECT_EQ(AudioMixer::decibelsToGain(0), 1.0f);
    EXPECT_NEAR(AudioMixer::decibelsToGain(-20), 0.1f, 1e-6f);
    // The formula alone would give 0.0001 here, so the floor has to be handled as exact silence.
    EXPECT_EQ(AudioMixer::decibelsToGain(-80), 0.0f);
    // NaN counts as silence; as a gain it would turn each sample it touched into NaN.
    EXPECT_EQ(AudioMixer::decibelsToGain(std::nanf("")), 0.0f);
    EXPECT_NEAR(AudioMixer::decibelsToGain(500), 10.0f, 1e-4f) << "held at +20 dB";
}

// ---------------------------------------------------------------- clips

TEST(AudioClip, KeepsItsShape) {
    auto clip = clipOf({0.1f, 0.2f, 0.3f, 0.4f}, 22050, 2);
    ASSERT_TRUE(clip);
    // Four samples in two channels are two frames, and the length follows from frames, not
    // samples.
    EXPECT_EQ(clip->frames(), 2u);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->sampleRate(), 22050);
    EXPECT_DOUBLE_EQ(clip->length(), 2.0 / 22050);
    EXPECT_EQ(clip->name(), "clip");
}

struct BadClip {
    const char* why;
    std::vector<float> samples;
    int rate;
    int channels;
};

TEST(AudioClip, UnusableShapesAreRefusedWithOneLine) {
    const BadClip cases[] = {
        {"no channels", {0.1f}, kRate, 0},
        {"three channels", {0.1f, 0.1f, 0.1f}, kRate, 3},
        {"no rate", {0.1f}, 0, 1},
        {"half a frame", {0.1f, 0.2f, 0.3f}, kRate, 2},
    };
    for (const BadClip& c : cases) {
        // A fresh capture for each case, so the count of one belongs to that shape alone.
        engine::LogCapture log;
        EXPECT_EQ(engine::AudioClip::fromPcm("bad", c.samples, c.rate, c.channels), nullptr) << c.why;
        EXPECT_EQ(log.errorCount(), 1) << c.why;
    }
}

TEST(AudioClip, SamplesThatAreNotNumbersBecomeSilence) {
    engine::LogCapture log;
    auto clip = clipOf({0.5f, std::nanf(""), INFINITY, -0.5f});
    ASSERT_TRUE(clip);
    // Bad samples are replaced where they stand, not removed, so what follows keeps its timing.
    // Two of them still cause only one warning.
    EXPECT_EQ(clip->samples(), (std::vector<float>{0.5f, 0, 0, -0.5f}));
    EXPECT_EQ(log.lines(engine::LogLevel::Warning).size(), 1u);
}

}  // namespace
