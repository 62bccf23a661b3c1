#pragma once
// A game controller made in software through SDL's virtual joysticks, so a run without a
// real one (a test, a headless machine) can plug one in and see the rumbles it gets.
#include <string>
#include <utility>
#include <vector>

namespace engine {

class SdlVirtualPad {
public:
    // Plugs the pad in, with a rumble motor or without; plugged() tells whether it worked.
    explicit SdlVirtualPad(bool withMotor = true);
    ~SdlVirtualPad();
    SdlVirtualPad(const SdlVirtualPad&) = delete;
    SdlVirtualPad& operator=(const SdlVirtualPad&) = delete;

    bool plugged() const { return index_ >= 0; }
    void unplug();
    // Why plugging in failed (empty when it worked).
    const std::string& error() const { return error_; }
    // Every rumble it was sent: the heavy and the light motor's strength, 0 to 0xFFFF.
    const std::vector<std::pair<unsigned, unsigned>>& rumbles() const { return rumbles_; }

private:
    static int rumble(void* self, unsigned short low, unsigned short high);

    bool subsystem_ = false;
    int index_ = -1;
    std::string error_;
    std::vector<std::pair<unsigned, unsigned>> rumbles_;
};

}  // namespace engine
