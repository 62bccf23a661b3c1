#pragma once
// A list of listeners invoked together, as buttons, sliders and scroll views report events.
#include <functional>
#include <utility>
#include <vector>

#include "platform/engine/Ref.h"

namespace engine {

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for removeListener.
    int addListener(Listener fn) { return add(std::move(fn), nullptr); }
    // The listener is skipped once its owner (a component or object) is gone, so a handler
    // that points at a destroyed screen never runs.
    int addListener(const Lifetime& owner, Listener fn) { return add(std::move(fn), owner.life()); }
    void removeListener(int id) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
            if (it->id == id) {
                listeners_.erase(it);
                return;
            }
    }
    void removeAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    // Runs over a copy, so listeners may add or remove listeners (or clear the event).
    void invoke(Args... args) const {
        const auto snapshot = listeners_;
        for (const auto& l : snapshot) {
            if (l.owner && !l.owner->alive) continue;
            l.fn(args...);
        }
    }

private:
    struct Entry {
        int id;
        Listener fn;
        Life owner;
    };
    int add(Listener fn, Life owner) {
        if (!fn) return -1;
        listeners_.push_back(Entry{++nextId_, std::move(fn), std::move(owner)});
        return nextId_;
    }
    std::vector<Entry> listeners_;
    int nextId_ = 0;
};

}  // namespace engine
