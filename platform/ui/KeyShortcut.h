#pragma once
// Keys that press the button on the same object while a finger could press it (shown, not
// covered by an open panel): the HUD's bombs on 1, 2 and 3.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/input/Input.h"

namespace engine {

class KeyShortcut : public Component {
public:
    std::vector<Key> keys;

    bool has(Key key) const {
        for (Key k : keys)
            if (k == key) return true;
        return false;
    }
};

}  // namespace engine
