#pragma once
// One short buzz of the device. The default only logs and counts, which is what a desktop
// or a headless run has; a backend with a rumble installs its own.
#include <memory>

namespace engine {

class Runtime;

class Vibrator {
public:
    virtual ~Vibrator() = default;

    // The runtime's vibrator; the logging default is made and registered on first use.
    static Vibrator& of(Runtime& runtime);
    // Replaces the runtime's vibrator (registered under this base type, so `of` finds it).
    static Vibrator& install(Runtime& runtime, std::shared_ptr<Vibrator> vibrator);

    // Counts the call, then buzzes (the default writes "Vibrate").
    void vibrate();
    int count() const { return count_; }

protected:
    virtual void buzz();

private:
    int count_ = 0;
};

}  // namespace engine
