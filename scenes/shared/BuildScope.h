#pragma once
// Holds the runtime in build mode for a scope, so components made by a screen builder start
// only once every field is set, whether or not a scene load is under way.
#include "platform/engine/Runtime.h"

namespace nebula {

class BuildScope {
public:
    explicit BuildScope(engine::Runtime& runtime) : runtime_(runtime) { runtime_.beginBuild(); }
    ~BuildScope() { runtime_.endBuild(); }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

private:
    engine::Runtime& runtime_;
};

}  // namespace nebula
