// A random scene stepped for many frames: the world's touching pairs always match the exact
// overlap of the shapes, and the events each object heard add up to what it touches now.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <utility>
#include <vector>

#include "tests/physics/PhysicsFixture.h"

namespace {

using engine::Collider2D;
using engine::Vec2;

// Counts enters minus leaves per other collider (by registration number).
class Balance : public engine::Component {
public:
    std::map<std::uint32_t, int>* out = nullptr;
    void onTriggerEnter(Collider2D& other) override { ++(*out)[other.sequence()]; }
    void onTriggerExit(Collider2D& other) override { --(*out)[other.sequence()]; }
};

struct Body {
    engine::SceneObject* object;
    Collider2D* collider;
    Vec2 velocity;
    float spin;
    std::map<std::uint32_t, int> heard;
};

class ContactConsistency : public physicstest::PhysicsTest, public ::testing::WithParamInterface<unsigned> {
protected:
    std::mt19937 rng{GetParam()};
    std::vector<std::unique_ptr<Body>> bodies;
    std::map<std::uint32_t, std::map<std::uint32_t, int>> heardByDead;

    float uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }

    void spawn() {
        auto b = std::make_unique<Body>();
        auto& o = rt.createObject("o");
        o.transform().setPosition({uniform(0, 8), uniform(0, 8), 0});
        o.transform().setRotation(uniform(0, 90));
        if (uniform(0, 1) < 0.5f) b->collider = &o.addComponent<engine::BoxCollider2D>(Vec2{uniform(0.2f, 1.5f), uniform(0.2f, 1.5f)});
        else b->collider = &o.addComponent<engine::CircleCollider2D>(uniform(0.1f, 0.8f));
        o.addComponent<Balance>().out = &b->heard;
        b->object = &o;
        // Slow enough that every move is shorter than the shape is thick: exact overlap rules.
        b->velocity = {uniform(-3, 3), uniform(-3, 3)};
        b->spin = uniform(-90, 90);
        bodies.push_back(std::move(b));
    }
};

TEST_P(ContactConsistency, TouchingMatchesOverlapAndEventsAddUp) {
    for (int i = 0; i < 30; ++i) spawn();
    for (int frame = 0; frame < 100; ++frame) {
        for (auto& b : bodies) {
            auto& t = b->object->transform();
            Vec2 p = t.position().xy() + b->velocity * (1.0f / 60.0f);
            if (p.x < 0 || p.x > 8) b->velocity.x = -b->velocity.x;
            if (p.y < 0 || p.y > 8) b->velocity.y = -b->velocity.y;
            t.setPosition({p.x, p.y, 0});
            t.setRotation(t.rotation() + b->spin / 60.0f);
        }
        // Now and then: switch a collider off or on, or replace an object with a new one.
        const float roll = uniform(0, 1);
        auto& pick = bodies[std::uniform_int_distribution<std::size_t>(0, bodies.size() - 1)(rng)];
        if (roll < 0.05f) {
            pick->collider->setEnabled(!pick->collider->enabled());
        } else if (roll < 0.08f) {
            rt.destroy(pick->object);
            pick->object = nullptr;
        }
        rt.step();
        for (auto it = bodies.begin(); it != bodies.end();) {
            if (!(*it)->object) {
                it = bodies.erase(it);
                spawn();
                break;
            }
            ++it;
        }

        for (auto& a : bodies) {
            for (auto& b : bodies) {
                if (a == b || !a->collider->started() || !b->collider->started()) continue;
                const bool on = a->collider->enabled() && b->collider->enabled();
                const bool expect = on && a->collider->overlaps(*b->collider);
                ASSERT_EQ(world().touching(*a->collider, *b->collider), expect) << "frame " << frame;
                const int heard = a->heard.count(b->collider->sequence()) ? a->heard.at(b->collider->sequence()) : 0;
                ASSERT_EQ(heard, expect ? 1 : 0) << "frame " << frame;
            }
            // Colliders that are gone: every contact with them was closed.
            for (const auto& [seq, n] : a->heard) {
                bool alive = false;
                for (auto& b : bodies) alive = alive || b->collider->sequence() == seq;
                if (!alive) {
                    ASSERT_EQ(n, 0) << "frame " << frame;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, ContactConsistency, ::testing::Values(1u, 2u));

}  // namespace
