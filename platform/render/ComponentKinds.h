#pragma once
// Sorts a component into one of a few kinds with a single type lookup: the answer (and where
// the kind's part sits in the object) is remembered per concrete class, so a pass that asks
// "which of these is it?" costs one table probe per component instead of one cast per kind.
#include <cstddef>
#include <cstdint>
#include <typeinfo>

#include "platform/engine/Component.h"

namespace engine {

// The index in Kinds of the first kind the component is (its part in `part`), or -1.
template <class... Kinds>
int componentKind(const Component* c, const void*& part) {
    struct Entry {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
        int kind = -1;
    };
    static thread_local Entry cache[256];
    const std::type_info* type = &typeid(*c);
    Entry& e = cache[(reinterpret_cast<std::uintptr_t>(type) >> 4) & 255];
    if (e.type != type) {
        e = Entry{type, 0, -1};
        int index = 0;
        const auto tryKind = [&](const void* p) {
            if (e.kind < 0 && p) {
                e.kind = index;
                e.offset = static_cast<const char*>(p) - reinterpret_cast<const char*>(c);
            }
            ++index;
        };
        (tryKind(dynamic_cast<const Kinds*>(c)), ...);
    }
    part = e.kind >= 0 ? reinterpret_cast<const char*>(c) + e.offset : nullptr;
    return e.kind;
}

}  // namespace engine
