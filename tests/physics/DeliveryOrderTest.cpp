// The order of contact events when there are many of them in one step (long runs are sorted by
// their keys' bytes, short ones by comparison: both must give the registration order), and a
// delivery that a handler cuts short by clearing the runtime.
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/physics/PhysicsFixture.h"

using namespace physicstest;

namespace {

using Lines = std::vector<std::string>;

class DeliveryOrder : public PhysicsTest {
protected:
    // The lines a step should write for these touching pairs: by the pair's registration
    // numbers, the first registered side told first.
    static Lines expectedFor(std::vector<std::pair<engine::Collider2D*, engine::Collider2D*>> pairs, const char* what) {
        for (auto& p : pairs)
            if (p.second->sequence() < p.first->sequence()) std::swap(p.first, p.second);
        std::sort(pairs.begin(), pairs.end(), [](const auto& x, const auto& y) {
            return x.first->sequence() != y.first->sequence() ? x.first->sequence() < y.first->sequence()
                                                              : x.second->sequence() < y.second->sequence();
        });
        Lines out;
        for (const auto& [a, b] : pairs) {
            out.push_back(a->object().name + ":" + what + ":" + b->object().name);
            out.push_back(b->object().name + ":" + what + ":" + a->object().name);
        }
        return out;
    }
    std::vector<std::pair<engine::Collider2D*, engine::Collider2D*>> touchingPairs(
        const std::vector<engine::SceneObject*>& objects) {
        std::vector<std::pair<engine::Collider2D*, engine::Collider2D*>> pairs;
        for (std::size_t i = 0; i < objects.size(); ++i)
            for (std::size_t j = i + 1; j < objects.size(); ++j) {
                auto* a = objects[i]->getComponent<engine::Collider2D>();
                auto* b = objects[j]->getComponent<engine::Collider2D>();
                if (a->overlaps(*b)) pairs.emplace_back(a, b);
            }
        return pairs;
    }
};

TEST_F(DeliveryOrder, ManyEntersAndLeavesComeInRegistrationOrder) {
    // Registered in a shuffled order of places, so neither the grid's order nor the places'
    // order is the registration order.
    std::vector<engine::SceneObject*> objects;
    objects.push_back(&box("field", {0, 0}, {80, 80}));
    for (int i = 0; i < 300; ++i) {
        const int place = (i * 97) % 300;  // neighbours overlap (1.2 wide, 1 apart)
        objects.push_back(&box("s" + std::to_string(i), {static_cast<float>(place % 20), static_cast<float>(place / 20)},
                               {1.2f, 1.2f}));
    }
    // Then in reverse order the loggers, so the components' order differs from the colliders'.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) log(**it);
    rt.step();
    const auto before = touchingPairs(objects);
    ASSERT_GT(before.size(), 200u);  // the long run's way of sorting
    EXPECT_EQ(take(), expectedFor(before, "enter"));

    // Every other one's collider turned off: its contacts leave, the rest stay. Then those turn
    // back on while the others turn off: leaves first, then enters, in one step.
    const auto enable = [&](std::size_t from, bool on) {
        for (std::size_t i = from; i < objects.size(); i += 2) objects[i]->getComponent<engine::Collider2D>()->setEnabled(on);
    };
    const auto without = [](const auto& pairs, const auto& gone) {
        std::vector<std::pair<engine::Collider2D*, engine::Collider2D*>> out;
        for (const auto& p : pairs)
            if (!gone(p.first) && !gone(p.second)) out.push_back(p);
        return out;
    };
    const auto indexOf = [&](engine::Collider2D* c) { return std::find(objects.begin(), objects.end(), &c->object()) - objects.begin(); };
    const auto odd = [&](engine::Collider2D* c) { return indexOf(c) % 2 == 1; };
    const auto evenShape = [&](engine::Collider2D* c) { return indexOf(c) != 0 && indexOf(c) % 2 == 0; };
    enable(1, false);
    rt.step();
    std::vector<std::pair<engine::Collider2D*, engine::Collider2D*>> gone;
    for (const auto& p : before)
        if (odd(p.first) || odd(p.second)) gone.push_back(p);
    ASSERT_GT(gone.size(), 128u);
    EXPECT_EQ(take(), expectedFor(gone, "exit"));
    EXPECT_EQ(world().contactCount(), without(before, odd).size());

    enable(1, true);
    enable(2, false);
    rt.step();
    // Every pair open now has an even shape in it (the field alone makes none): all leave.
    const auto leaving = without(before, odd);
    const auto coming = without(before, evenShape);
    ASSERT_GT(leaving.size(), 128u);
    ASSERT_GT(coming.size(), 128u);
    Lines expected = expectedFor(leaving, "exit");
    const Lines enters = expectedFor(coming, "enter");
    expected.insert(expected.end(), enters.begin(), enters.end());
    EXPECT_EQ(take(), expected);
}

TEST_F(DeliveryOrder, AHandlerThatClearsTheRuntimeEndsTheDelivery) {
    struct Clearer : engine::Component {
        void onTriggerEnter(engine::Collider2D&) override { runtime().clear(); }
    };
    auto& a = box("a", {0, 0}, {1, 1});
    a.addComponent<Clearer>();
    auto& b = box("b", {0.5f, 0}, {1, 1});
    auto& c = box("c", {0.2f, 0.2f}, {1, 1});
    log(b);
    log(c);
    rt.step();  // a hears its first enter and clears everything: nothing after it is told
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(rt.objectCount(), 0u);
    EXPECT_EQ(world().colliderCount(), 0u);
    EXPECT_EQ(world().contactCount(), 0u);
    // The world goes on with new colliders.
    log(box("d", {0, 0}, {1, 1}));
    log(box("e", {0.5f, 0}, {1, 1}));
    rt.step();
    EXPECT_EQ(take(), (Lines{"d:enter:e", "e:enter:d"}));
}

}  // namespace
