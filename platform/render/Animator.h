#pragma once
// Maps named triggers to clips of the Animation on the same object.
#include <map>
#include <string>

#include "platform/engine/Component.h"

namespace engine {

class Animation;

class Animator : public Component {
public:
    std::map<std::string, std::string> triggers;  // trigger name -> clip name
    std::string defaultClip;  // played whenever the animator is enabled ("" : none)

    void mapTrigger(const std::string& trigger, const std::string& clip) { triggers[trigger] = clip; }
    // Plays the mapped clip. While the animator is off the trigger waits until it is enabled.
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    bool hasPendingTrigger() const { return !pending_.empty(); }

    void onEnable() override;
    void onDisable() override;

private:
    void fire(const std::string& name);
    Animation* animation() const;
    std::string pending_;
};

}  // namespace engine
