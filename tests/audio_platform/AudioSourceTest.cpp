/*
 * Exercises the audio source component inside a real runtime, following a sound from the source
 * through the mixer to the samples it leaves. With no sound card behind the output, running the
 * runtime for some seconds is what moves the voices on. The tests then look at isPlaying, the
 * mixer's voice count, or the level of a few mixed frames. The last test leaves the output out at
 * first, to show where the mixer comes from then.
 */
#include "platform/audio/AudioSource.h"

#include <gtest/gtest.h>

#include "platform/audio/AudioOutput.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "tests/audio_platform/AudioTestClips.h"

namespace {

using engine::AudioSource;
using namespace audiotest;

// A runtime with the silent device, so voices move with the frames.
class AudioSourceTest : public ::testing::Test {
protected:
    // Declared before the output, which is built from it. Members are destroyed in reverse order,
    // so the output also goes first.
    engine::Runtime rt{3};
    engine::AudioOutput output{rt};
    // One second long at a level of 0.25, so the times and sums in the tests are easy to follow.
    engine::AudioClipPtr second = constantClip(0.25f, 1.0, kRate, "second");

    // Built like scene data: settings first, then the hooks run.
    AudioSource& makeSource(engine::AudioClipPtr clip, bool playOnAwake = false, bool loop = false,
                            const std::string& name = "speaker") {
        // playOnAwake and the clip have to be in place before endBuild lets the hooks run; set
        // later, they would miss the moment of waking.
        rt.beginBuild();
        auto& source = rt.createObject(name).addComponent<AudioSource>();
        source.clip = std::move(clip);
        source.playOnAwake = playOnAwake;
        source.loop = loop;
        rt.endBuild();
        return source;
    }
    // Reads the left side of the first frame. Mixing also moves the voices on by four frames,
    // under a tenth of a millisecond, too little to disturb the timings here.
    float level() { return mixBlock(output.mixer(), 4)[0]; }
};

TEST_F(AudioSourceTest, PlayRunsUntilTheClipIsOver) {
    auto& source = makeSource(second);
    EXPECT_FALSE(source.isPlaying());
    source.play();
    EXPECT_TRUE(source.isPlaying());
    // The checks fall at 0.9 s and 1.1 s, on either side of the clip's one-second end.
    rt.runSeconds(0.9);
    EXPECT_TRUE(source.isPlaying());
    rt.runSeconds(0.2);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, LoopingKeepsPlayingUntilStopped) {
    auto& source = makeSource(second, false, true);
    source.play();
    rt.runSeconds(3.5);
    EXPECT_TRUE(source.isPlaying());
    source.stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(level(), 0);
}

TEST_F(AudioSourceTest, PlayRestartsFromTheBeginning) {
    auto& source = makeSource(second);
    source.play();
    rt.runSeconds(0.6);
    source.play();
    EXPECT_EQ(output.mixer().voiceCount(), 1) << "the main clip is replaced, not doubled";
    rt.runSeconds(0.6);
    // Had the second play been ignored, the voice would have ended at 1.0 s and this would fail.
    EXPECT_TRUE(source.isPlaying()) << "1.2 s after the first play, 0.6 s into the second";
}

TEST_F(AudioSourceTest, OneShotsOverlapEachOtherAndTheMainClip) {
    auto& source = makeSource(second, false, true);
    source.play();
    const auto shot = constantClip(0.1f, 0.5, kRate, "shot");
    source.playOneShot(shot);
    source.playOneShot(shot, 0.5f);
    // The second argument scales a single shot, so the same clip adds 0.1 once and 0.05 once.
    EXPECT_NEAR(level(), 0.25f + 0.1f + 0.05f, 1e-6f);
    source.play();  // restarting the main clip leaves the one-shots alone
    // The new main voice and the two shots; the old main voice was replaced.
    EXPECT_EQ(output.mixer().voiceCount(), 3);
    rt.runSeconds(0.6);
    // The half-second shots have run out by now, and only the loop is left.
    EXPECT_EQ(output.mixer().voiceCount(), 1);
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioSourceTest, StopSilencesOneShotsToo) {
    auto& source = makeSource(second);
    source.playOneShot(second);
    source.stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(output.mixer().voiceCount(), 0);
}

TEST_F(AudioSourceTest, MuteSilencesWhatPlaysNowAndLaterWhileTimeRunsOn) {
    auto& source = makeSource(second, false, true);
    source.play();
    source.setMute(true);
    EXPECT_EQ(level(), 0);
    EXPECT_TRUE(source.isPlaying());
    source.playOneShot(second);
    // The mute belongs to the source and not just to the voices it had, so a shot started now
    // begins muted as well.
    EXPECT_EQ(level(), 0);
    source.setMute(false);
    // Both voices come back, the loop and the shot: 0.25 + 0.25.
    EXPECT_NEAR(level(), 0.5f, 1e-6f);
    EXPECT_FALSE(source.mute());
}

TEST_F(AudioSourceTest, VoicesKeepTheSettingsTheyStartedWith) {
    auto& source = makeSource(second);
    source.volume = 0.5f;
    source.play();
    source.volume = 1;
    source.clip = constantClip(0.9f, 1.0);
    // The level is 0.25 * 0.5, from the settings at the time of play. Following the later changes
    // would give 0.9.
    EXPECT_NEAR(level(), 0.125f, 1e-6f);
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWhenCreatedAndOnlyWhenSet) {
    auto& awake = makeSource(second, true, true, "music");
    auto& quiet = makeSource(second, false, false, "effect");
    EXPECT_TRUE(awake.isPlaying());
    EXPECT_FALSE(quiet.isPlaying());
}

// Switching off the object and switching off the component both stop the sound. Coming back is a
// new awakening for playOnAwake, so the tune starts again by itself.
TEST_F(AudioSourceTest, DisablingStopsAndEnablingPlaysOnAwakeAgain) {
    auto& source = makeSource(second, true, true);
    source.object().setActive(false);
    EXPECT_FALSE(source.isPlaying());
    source.object().setActive(true);
    EXPECT_TRUE(source.isPlaying());
    source.setEnabled(false);
    EXPECT_FALSE(source.isPlaying());

    engine::LogCapture log;
    // A refused play leaves a line in the log, so a silent source can be traced.
    source.play();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(log.contains("Cannot play on the disabled audio source of \"speaker\"."));
}

TEST_F(AudioSourceTest, DestroyingTheSourceStopsItsVoices) {
    auto& source = makeSource(second, true, true);
    source.playOneShot(second);
    ASSERT_EQ(output.mixer().voiceCount(), 2);
    rt.destroy(&source.object());
    // The voices are counted after a step, so that the destruction has been carried out by then.
    rt.step();
    EXPECT_EQ(output.mixer().voiceCount(), 0);
    EXPECT_EQ(level(), 0);
}

TEST_F(AudioSourceTest, PausingTheGameDoesNotPauseTheSound) {
    auto& source = makeSource(second);
    source.play();
    // Voices follow real time and not game time: with the time scale at 0, the one-second clip
    // still ends within 1.1 s.
    rt.setTimeScale(0);
    rt.runSeconds(1.1);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, ACopySharesTheSettingsButNotTheVoices) {
    auto& source = makeSource(second, false, true);
    source.play();
    engine::SceneObject* copy = rt.cloneObject(source.object());
    ASSERT_NE(copy, nullptr);
    auto* copied = copy->getComponent<AudioSource>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->clip, second);
    EXPECT_TRUE(copied->loop);
    EXPECT_FALSE(copied->isPlaying());
    // The copy must have an owner id of its own. If it had taken over the original's, this stop
    // would silence the original.
    copied->stop();
    EXPECT_TRUE(source.isPlaying()) << "stopping the copy leaves the original playing";
}

TEST_F(AudioSourceTest, TheOutputGroupAndMasterVolumeApply) {
    auto& group = output.mixer().addGroup("Effects");
    group.setVolume(-6);
    auto& source = makeSource(second);
    source.outputAudioMixerGroup = &group;
    source.play();
    output.mixer().setFloat("all_Sounds", -6);
    // The group's -6 and the master's -6 add up to -12 dB, a gain of about 0.251. The master is
    // set after play and still applies.
    EXPECT_NEAR(level(), 0.25f * engine::AudioMixer::decibelsToGain(-12), 1e-5f);
}

TEST_F(AudioSourceTest, MissingClipsAreOneLineAndNoSound) {
    auto& source = makeSource(nullptr, true);  // plays on awake, but has nothing to play: quiet
    // Capturing starts after the source has woken, so the two warnings counted below are one for
    // play and one for playOneShot.
    engine::LogCapture log;
    source.play();
    source.playOneShot(nullptr);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(log.lines(engine::LogLevel::Warning).size(), 2u);
    EXPECT_TRUE(log.contains("Audio source of \"speaker\" has no clip to play."));
}

TEST(AudioSourceWithoutOutput, AMixerIsMadeOnFirstUse) {
    engine::Runtime rt{1};
    auto& source = rt.createObject("speaker").addComponent<AudioSource>();
    EXPECT_FALSE(source.isPlaying());
    // Asking whether a source plays must not create a mixer; only play does, and it registers it
    // as a service of the runtime.
    EXPECT_EQ(rt.service<engine::AudioMixer>(), nullptr);
    source.clip = constantClip(0.5f, 0.1);
    source.play();
    ASSERT_NE(rt.service<engine::AudioMixer>(), nullptr);
    EXPECT_TRUE(source.isPlaying());

    // A silent output added later takes over that mixer and its voices.
    engine::AudioOutput output{rt};
    EXPECT_EQ(&output.mixer(), rt.service<engine::AudioMixer>());
    // The clip lasts 0.1 s and ends only if the new output really moves the voices that were
    // started before it.
    rt.runSeconds(0.2);
    EXPECT_FALSE(source.isPlaying());
}

}  // namespace
