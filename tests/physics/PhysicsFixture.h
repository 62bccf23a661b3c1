/*
 * Sets up a physics scene for one test and records what its colliders report. Trigger callbacks
 * run through ContactLog components, which append text lines to the one journal the fixture owns,
 * so events of different objects stay in the order they were heard. A test places objects with the
 * helpers, attaches logs, steps the runtime itself and then counts the lines or takes them out.
 * None of the helpers steps the runtime.
 */
#pragma once
// A runtime of its own per test, helpers to place shapes, and a component that writes down
// every contact event it hears.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace physicstest {

struct ContactJournal {
    std::vector<std::string> lines;
    int count(const std::string& line) const {
        int n = 0;
        // The comparison binds tighter than +=, so each exact match adds 1.
        for (const auto& l : lines) n += l == line;
        return n;
    }
};

// Notes "label:enter:other" and "label:exit:other" (other = the other collider's object name).
class ContactLog : public engine::Component {
public:
    // May stay null: the callbacks below still run, only the lines are left out.
    ContactJournal* journal = nullptr;
    std::string label;
    std::function<void(engine::Collider2D&)> onEnter;
    std::function<void(engine::Collider2D&)> onExit;

    void onTriggerEnter(engine::Collider2D& other) override {
        // Written before the callback, so a handler that reads the journal already finds this
        // event in it.
        if (journal) journal->lines.push_back(label + ":enter:" + other.object().name);
        if (onEnter) onEnter(other);
    }
    void onTriggerExit(engine::Collider2D& other) override {
        if (journal) journal->lines.push_back(label + ":exit:" + other.object().name);
        if (onExit) onExit(other);
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    ContactJournal journal;  // first, so it outlives the runtime's teardown
    engine::Runtime rt{3};

    engine::PhysicsWorld& world() { return engine::PhysicsWorld::of(rt); }

    engine::SceneObject& box(const std::string& name, engine::Vec2 at, engine::Vec2 size, float degrees = 0) {
        auto& o = rt.createObject(name);
        o.transform().setPosition({at.x, at.y, 0});
        o.transform().setRotation(degrees);
        o.addComponent<engine::BoxCollider2D>(size);
        return o;
    }
    engine::SceneObject& circle(const std::string& name, engine::Vec2 at, float radius) {
        auto& o = rt.createObject(name);
        o.transform().setPosition({at.x, at.y, 0});
        o.addComponent<engine::CircleCollider2D>(radius);
        return o;
    }
    ContactLog& log(engine::SceneObject& o, const std::string& label = "") {
        auto& l = o.addComponent<ContactLog>();
        l.journal = &journal;
        l.label = label.empty() ? o.name : label;
        return l;
    }
    static void moveTo(engine::SceneObject& o, engine::Vec2 p) { o.transform().setPosition({p.x, p.y, 0}); }
    // Empties the journal as it hands the lines over, so the next call returns only events heard
    // since this one.
    std::vector<std::string> take() {
        auto out = std::move(journal.lines);
        journal.lines.clear();
        return out;
    }
};

}  // namespace physicstest
