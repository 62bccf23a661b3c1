#include "platform/backend/sdl/SdlAudioDevice.h"

#include <SDL.h>

#include "platform/audio/AudioMixer.h"
#include "platform/engine/Log.h"

namespace engine {

SdlAudioDevice::~SdlAudioDevice() { close(); }

bool SdlAudioDevice::open(std::shared_ptr<AudioMixer> mixer) {
    close();
    mixer_ = std::move(mixer);
    if (!mixer_) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logWarning(std::string("No sound: the audio system could not start (") + SDL_GetError() + ").");
        return false;
    }
    subsystem_ = true;

    SDL_AudioSpec want{};
    want.freq = preferredRate_ > 0 ? preferredRate_ : kPreferredRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kBlockFrames;
    want.callback = &SdlAudioDevice::feed;
    want.userdata = this;
    SDL_AudioSpec got{};
    // The rate may change (44100 and 48000 are both fine); format and layout SDL converts.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        logWarning(std::string("No sound: the audio device could not be opened (") + SDL_GetError() + ").");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
        return false;
    }
    rate_ = got.freq;
    channels_ = got.channels;
    logInfo("Audio device open at " + std::to_string(rate_) + " Hz, " + std::to_string(channels_) + " channels.");
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioDevice::close() {
    if (device_ != 0) {
        // Waits for a running callback, so the mixer is no longer touched after this.
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    if (subsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
    }
    rate_ = 0;
    channels_ = 0;
    mixer_.reset();
}

void SdlAudioDevice::update(double realSeconds) {
    // The card's own clock moves the voices; without a card the frame time has to.
    if (device_ == 0 && mixer_) mixer_->advance(realSeconds);
}

void SdlAudioDevice::feed(void* self, std::uint8_t* stream, int bytes) {
    auto& device = *static_cast<SdlAudioDevice*>(self);
    const int channels = device.channels_ > 0 ? device.channels_ : 2;
    const int frames = bytes / static_cast<int>(sizeof(float) * static_cast<unsigned>(channels));
    // SDL hands over a byte buffer it allocated for floats of this format.
    device.mixer_->mix(reinterpret_cast<float*>(stream), frames, channels, device.rate_);
}

}  // namespace engine
