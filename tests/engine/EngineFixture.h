#pragma once
// A runtime of its own per test, with a component that records every hook it receives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"

namespace enginetest {

struct Journal {
    std::vector<std::string> lines;
    void add(const std::string& s) { lines.push_back(s); }
};

class Recorder : public engine::Component {
public:
    Journal* journal = nullptr;
    std::string label = "r";
    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void onStart() override { note("start"); }
    void onFrame() override {
        if (recordFrames) note("frame");
    }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
    bool recordFrames = true;

private:
    void note(const std::string& what) {
        if (journal) journal->add(label + ":" + what);
    }
};

class EngineTest : public ::testing::Test {
protected:
    Journal journal;  // declared first: the runtime's teardown still writes to it
    engine::Runtime rt{7};

    Recorder& addRecorder(engine::SceneObject& o, const std::string& label) {
        rt.beginBuild();
        auto& r = o.addComponent<Recorder>();
        r.journal = &journal;
        r.label = label;
        rt.endBuild();
        return r;
    }
};

}  // namespace enginetest
