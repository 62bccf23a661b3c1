#pragma once
// The sound card through SDL: float stereo pulled by SDL's audio thread straight from the
// mixer. When no device can be opened it says so once and behaves as the silent device.
#include <cstdint>
#include <memory>

#include "platform/audio/AudioDevice.h"

namespace engine {

class SdlAudioDevice : public AudioDevice {
public:
    static constexpr int kPreferredRate = 48000;
    static constexpr int kBlockFrames = 1024;  // about 21 ms a callback at 48 kHz

    explicit SdlAudioDevice(int preferredRate = kPreferredRate) : preferredRate_(preferredRate) {}
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    bool open(std::shared_ptr<AudioMixer> mixer) override;
    void close() override;
    bool isOpen() const override { return device_ != 0; }
    void update(double realSeconds) override;

    // The rate the card was opened at (0 while closed).
    int sampleRate() const { return rate_; }
    int channels() const { return channels_; }

private:
    static void feed(void* self, std::uint8_t* stream, int bytes);

    std::shared_ptr<AudioMixer> mixer_;
    std::uint32_t device_ = 0;
    int preferredRate_;
    int rate_ = 0;
    int channels_ = 0;
    bool subsystem_ = false;  // we hold a share of SDL's audio subsystem
};

}  // namespace engine
