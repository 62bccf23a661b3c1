/*
 * Opens the SDL sound device without needing real hardware, by choosing SDL's driver through an
 * environment variable. On the dummy driver the device opens and pulls sound at its own pace; with
 * an unknown driver it fails, and update has to move the voices instead. The last test runs the
 * same failure through the output and the runtime. In each test the driver has to be chosen before
 * the device is opened.
 */
#include "platform/backend/sdl/SdlAudioDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioOutput.h"
#include "platform/engine/Log.h"
#include "tests/audio_platform/AudioTestClips.h"

namespace {

using namespace audiotest;

// Picks SDL's audio driver for one test and puts the old choice back afterwards.
class AudioDriver {
public:
    // The old value is copied into a string, because the pointer from getenv may no longer be
    // valid once setenv has run.
    explicit AudioDriver(const char* name) {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) old_ = old;
        setenv("SDL_AUDIODRIVER", name, 1);
    }
    ~AudioDriver() {
        if (old_) {
            setenv("SDL_AUDIODRIVER", old_->c_str(), 1);
        } else {
            // Unset rather than set to an empty string, since SDL would otherwise find a variable
            // that was not there before.
            unsetenv("SDL_AUDIODRIVER");
        }
    }

private:
    // Empty when the variable was not set at all, which is different from set but blank.
    std::optional<std::string> old_;
};

TEST(SdlAudioDevice, OpensFloatStereoOnTheDummyDriverAndCloses) {
    // Declared first and so destroyed last: the device is gone before the old driver name comes
    // back.
    AudioDriver driver("dummy");
    auto mixer = std::make_shared<engine::AudioMixer>();
    engine::SdlAudioDevice device;
    ASSERT_TRUE(device.open(mixer));
    EXPECT_TRUE(device.isOpen());
    EXPECT_TRUE(device.sampleRate() == 44100 || device.sampleRate() == 48000) << device.sampleRate();
    EXPECT_EQ(device.channels(), 2);

    // The card's clock moves the voices, not the frame time.
    {
        engine::AudioMixer::PlayRequest r;
        r.clip = constantClip(0.5f, 60.0);
        const auto voice = mixer->play(r);
        // A jump of 120 s would finish the 60 s clip if update moved the voices while the device
        // is open.
        device.update(120.0);
        EXPECT_TRUE(mixer->isPlaying(voice));
    }
    device.close();
    EXPECT_FALSE(device.isOpen());
    device.close();  // twice is fine
}

TEST(SdlAudioDevice, WithoutADeviceItWarnsOnceAndFallsSilent) {
    AudioDriver driver("nebula-no-such-driver");
    auto mixer = std::make_shared<engine::AudioMixer>();
    engine::SdlAudioDevice device;
    engine::LogCapture log;
    EXPECT_FALSE(device.open(mixer));
    EXPECT_FALSE(device.isOpen());
    ASSERT_EQ(log.lines(engine::LogLevel::Warning).size(), 1u);
    // rfind with a start of 0 can match only at the front, so this checks how the line begins and
    // leaves the reason after it free.
    EXPECT_EQ(log.lines(engine::LogLevel::Warning)[0].rfind("No sound: ", 0), 0u) << log.lines(engine::LogLevel::Warning)[0];

    // Silent, but clips still end when they would have.
    engine::AudioMixer::PlayRequest r;
    r.clip = constantClip(0.5f, 0.5);
    const auto voice = mixer->play(r);
    // With no device pulling samples, update itself moves the mixer, and 0.6 s takes the voice
    // past the end of its half-second clip.
    device.update(0.6);
    EXPECT_FALSE(mixer->isPlaying(voice));
}

TEST(SdlAudioDevice, AnOutputWithAFailedDeviceStillMovesTheVoices) {
    AudioDriver driver("nebula-no-such-driver");
    engine::LogCapture log;
    engine::Runtime rt{1};
    // The output takes ownership of the device. A failed opening is not fatal: the output stays
    // usable and only reports that it cannot be heard.
    engine::AudioOutput output{rt, std::make_unique<engine::SdlAudioDevice>()};
    EXPECT_FALSE(output.audible());
    engine::AudioMixer::PlayRequest r;
    r.clip = constantClip(0.5f, 0.5);
    const auto voice = output.mixer().play(r);
    rt.runSeconds(0.6);
    EXPECT_FALSE(output.mixer().isPlaying(voice));
}

}  // namespace
