// The runtime's per-object bookkeeping kept beside the objects: the active-in-hierarchy flag each
// object carries (set on every setActive and parent change, never walked up on a read), the flat
// list of frame hooks (called in the order of the objects, then of their components) and the
// destroy pass that touches only the dead. Each test compares with the plain answer worked out
// from the tree itself, so a flag or an entry that goes stale fails it.
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/Template.h"
#include "tests/engine/EngineFixture.h"

using namespace enginetest;
using engine::SceneObject;

namespace {

// Active in the hierarchy, worked out by walking up the parents.
bool walkedActive(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->parent())
        if (!p->activeSelf()) return false;
    return true;
}

// Every living object's flag against the walk; names the first that differs.
::testing::AssertionResult flagsAgree(const engine::Runtime& rt) {
    for (const auto& o : rt.objects()) {
        if (!o->alive()) continue;
        if (o->activeInHierarchy() != walkedActive(*o))
            return ::testing::AssertionFailure() << o->name << ": flag " << o->activeInHierarchy() << ", walk "
                                                 << walkedActive(*o);
    }
    return ::testing::AssertionSuccess();
}

// A frame hook that writes its label, and one class without a frame hook of its own.
class Ticker : public engine::Component {
public:
    std::vector<std::string>* out = nullptr;
    std::string label;
    void onFrame() override {
        if (out) out->push_back(label);
    }
};
class Quiet : public engine::Component {};

}  // namespace

TEST_F(EngineTest, ActiveFlagFollowsReparenting) {
    auto& a = rt.createObject("a");
    auto& b = rt.createObject("b", &a);
    auto& c = rt.createObject("c", &b);
    auto& d = rt.createObject("d");
    a.setActive(false);
    EXPECT_FALSE(b.activeInHierarchy());
    EXPECT_FALSE(c.activeInHierarchy());
    c.setParent(&d);  // out from under the inactive root
    EXPECT_TRUE(c.activeInHierarchy());
    EXPECT_TRUE(flagsAgree(rt));
    b.setParent(&d);  // b and, again under it, nothing of a
    c.setParent(&b);
    EXPECT_TRUE(b.activeInHierarchy());
    EXPECT_TRUE(c.activeInHierarchy());
    b.setParent(&a);  // back under the inactive root, c with it
    EXPECT_FALSE(b.activeInHierarchy());
    EXPECT_FALSE(c.activeInHierarchy());
    b.setParent(nullptr);
    EXPECT_TRUE(c.activeInHierarchy());
    EXPECT_TRUE(flagsAgree(rt));
}

TEST_F(EngineTest, ActiveFlagFollowsAGrandparent) {
    auto& g = rt.createObject("grandparent");
    auto& p = rt.createObject("parent", &g);
    auto& k = rt.createObject("kid", &p);
    auto& r = addRecorder(k, "kid");
    r.recordFrames = false;
    g.setActive(false);
    EXPECT_FALSE(k.activeInHierarchy());
    EXPECT_FALSE(r.isActiveAndEnabled());
    EXPECT_EQ(journal.lines.back(), "kid:disable");
    p.setActive(false);
    g.setActive(true);  // the parent still holds it off
    EXPECT_TRUE(g.activeInHierarchy());
    EXPECT_FALSE(p.activeInHierarchy());
    EXPECT_FALSE(k.activeInHierarchy());
    EXPECT_EQ(journal.lines.back(), "kid:disable");
    p.setActive(true);
    EXPECT_TRUE(k.activeInHierarchy());
    EXPECT_EQ(journal.lines.back(), "kid:enable");
    EXPECT_TRUE(flagsAgree(rt));
}

TEST_F(EngineTest, ActiveFlagOfObjectsMadeInactive) {
    auto& off = rt.createObject("off");
    off.setActive(false);
    auto& under = rt.createObject("under", &off);  // made under an inactive parent
    EXPECT_TRUE(under.activeSelf());
    EXPECT_FALSE(under.activeInHierarchy());

    // A template whose root turns itself off while it is built, with a child.
    auto tmpl = engine::makeTemplate("Sleeper", [this](SceneObject& root) {
        rt.createObject("sleeperChild", &root);
        root.setActive(false);
    });
    SceneObject* sleeper = rt.instantiate(tmpl);
    ASSERT_NE(sleeper, nullptr);
    EXPECT_FALSE(sleeper->activeInHierarchy());
    EXPECT_FALSE(sleeper->child(0)->activeInHierarchy());

    // Copies take the source's own flag; where they are put decides the rest.
    SceneObject* copy = rt.cloneObject(*sleeper);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_FALSE(copy->child(0)->activeInHierarchy());
    auto& on = rt.createObject("on");
    SceneObject* underCopy = rt.cloneObject(under, &on);  // active itself, its old parent was not
    EXPECT_TRUE(underCopy->activeInHierarchy());
    copy->setActive(true);
    EXPECT_TRUE(copy->child(0)->activeInHierarchy());
    EXPECT_TRUE(flagsAgree(rt));
}

TEST_F(EngineTest, ActiveFlagThroughDestructionInAFrame) {
    // A hook destroys a parent and takes one of its children out first: the child lives on as
    // a root, the other goes with its parent at the end of the frame.
    auto& parent = rt.createObject("parent");
    auto& taken = rt.createObject("taken", &parent);
    auto& left = rt.createObject("left", &parent);
    auto& holder = rt.createObject("holder");
    holder.setActive(false);
    struct Mover : engine::Component {
        SceneObject* parent = nullptr;
        SceneObject* taken = nullptr;
        SceneObject* holder = nullptr;
        bool done = false;
        void onFrame() override {
            if (done) return;
            done = true;
            runtime().destroy(parent);
            taken->setParent(holder);
        }
    };
    auto& mover = rt.createObject("mover").addComponent<Mover>();
    mover.parent = &parent;
    mover.taken = &taken;
    mover.holder = &holder;
    engine::Ref<SceneObject> leftRef(&left);
    rt.step();
    EXPECT_FALSE(leftRef);
    ASSERT_TRUE(taken.alive());
    EXPECT_EQ(taken.parent(), &holder);
    EXPECT_FALSE(taken.activeInHierarchy());  // under the inactive holder now
    holder.setActive(true);
    EXPECT_TRUE(taken.activeInHierarchy());
    taken.setParent(nullptr);
    holder.setActive(false);
    EXPECT_TRUE(taken.activeInHierarchy());
    EXPECT_TRUE(flagsAgree(rt));
}

TEST_F(EngineTest, ActiveFlagsStayTrueThroughRandomChanges) {
    std::mt19937 rng(11);
    std::vector<engine::Ref<SceneObject>> live;  // references: a freed object tests false
    auto pick = [&]() -> SceneObject* {
        live.erase(std::remove_if(live.begin(), live.end(), [](const engine::Ref<SceneObject>& o) { return !o; }),
                   live.end());
        if (live.empty()) return nullptr;
        return live[std::uniform_int_distribution<std::size_t>(0, live.size() - 1)(rng)].get();
    };
    for (int i = 0; i < 400; ++i) {
        const int op = std::uniform_int_distribution<int>(0, 9)(rng);
        SceneObject* a = pick();
        SceneObject* b = pick();
        if (op <= 2 || !a) {
            live.emplace_back(&rt.createObject("o" + std::to_string(i), op == 0 ? a : nullptr));
        } else if (op <= 5) {
            a->setActive(!a->activeSelf());
        } else if (op <= 7) {
            a->setParent(op == 6 ? b : nullptr, op == 6);  // a loop is refused and changes nothing
        } else if (op == 8) {
            rt.destroy(a);
        } else {
            rt.step();
        }
        ASSERT_TRUE(flagsAgree(rt)) << "after step " << i << " (op " << op << ")";
    }
    rt.step();
    EXPECT_TRUE(flagsAgree(rt));
}

TEST_F(EngineTest, FrameHooksRunInObjectThenComponentOrder) {
    std::vector<std::string> order;
    auto ticker = [&](SceneObject& o, const std::string& label) -> Ticker& {
        auto& t = o.addComponent<Ticker>();
        t.out = &order;
        t.label = label;
        return t;
    };
    auto& first = rt.createObject("first");
    ticker(first, "first.0");
    first.addComponent<Quiet>();
    auto& second = rt.createObject("second");
    auto& third = rt.createObject("third", &second);
    ticker(third, "third.0");
    ticker(second, "second.0");  // a later component of an earlier object
    rt.step();
    EXPECT_EQ(order, (std::vector<std::string>{"first.0", "second.0", "third.0"}));

    // Added to the oldest object after the others: runs from the next frame on, in its place.
    order.clear();
    ticker(first, "first.2");
    rt.step();  // it starts in this frame's start
    EXPECT_EQ(order, (std::vector<std::string>{"first.0", "first.2", "second.0", "third.0"}));

    // Deactivated, disabled and destroyed ones drop out; the rest keep their order.
    order.clear();
    second.setActive(false);
    first.getComponents<Ticker>()[0]->setEnabled(false);
    rt.step();
    EXPECT_EQ(order, (std::vector<std::string>{"first.2"}));
    order.clear();
    second.setActive(true);
    first.getComponents<Ticker>()[0]->setEnabled(true);
    rt.destroy(&third);
    rt.step();  // third still runs in the frame of its destruction
    EXPECT_EQ(order, (std::vector<std::string>{"first.0", "first.2", "second.0", "third.0"}));
    order.clear();
    auto& fourth = rt.createObject("fourth");
    ticker(fourth, "fourth.0");
    rt.step();
    EXPECT_EQ(order, (std::vector<std::string>{"first.0", "first.2", "second.0", "fourth.0"}));
}

TEST_F(EngineTest, FrameHooksMatchAWalkOverTheObjectsThroughRandomChanges) {
    std::mt19937 rng(5);
    std::vector<std::string> order;
    int made = 0;
    for (int round = 0; round < 60; ++round) {
        // Some objects and components come, some go, some are turned off or moved.
        const int ops = std::uniform_int_distribution<int>(1, 6)(rng);
        for (int k = 0; k < ops; ++k) {
            std::vector<SceneObject*> live;
            for (const auto& o : rt.objects())
                if (o->alive() && !o->destroyRequested()) live.push_back(o.get());
            SceneObject* some =
                live.empty() ? nullptr : live[std::uniform_int_distribution<std::size_t>(0, live.size() - 1)(rng)];
            const int op = std::uniform_int_distribution<int>(0, 6)(rng);
            if (op <= 1 || !some) {
                auto& o = rt.createObject("n" + std::to_string(made), op == 0 ? some : nullptr);
                auto& t = o.addComponent<Ticker>();
                t.out = &order;
                t.label = o.name + "." + std::to_string(made++);
            } else if (op == 2) {
                auto& t = some->addComponent<Ticker>();
                t.out = &order;
                t.label = some->name + "." + std::to_string(made++);
                if (made % 3 == 0) some->addComponent<Quiet>();
            } else if (op == 3) {
                some->setActive(!some->activeSelf());
            } else if (op == 4) {
                auto ts = some->getComponents<Ticker>();
                if (!ts.empty()) ts.back()->setEnabled(!ts.back()->enabled());
            } else if (op == 5) {
                rt.destroy(some);
            } else {
                some->setParent(live.front());
            }
        }
        rt.step();  // starts what was added
        // What a walk over the objects, then their components, would call now.
        std::vector<std::string> expected;
        for (const auto& o : rt.objects()) {
            if (!o->alive() || !o->activeInHierarchy()) continue;
            for (const auto& c : o->components())
                if (auto* t = dynamic_cast<Ticker*>(c.get()); t && t->started() && t->isActiveAndEnabled())
                    expected.push_back(t->label);
        }
        order.clear();
        rt.step();
        ASSERT_EQ(order, expected) << "round " << round;
    }
}
