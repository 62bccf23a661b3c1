#pragma once
// The contacts of one runtime: keeps the live colliders and bodies, steps the bodies, finds
// touching pairs each frame and delivers enter and leave events; answers overlap queries.
//
// Each step: bodies integrate force and velocity and move their objects; the world shape of
// every collider whose transform moved (or whose shape was changed) is rebuilt; a uniform grid
// finds candidate pairs; exact tests confirm them; the touching set is compared with the last
// step's and the events are delivered after the step (see Collider2D.h for the order and for
// what disabling, deactivating and destroying do to open contacts).
//
// A shape that moves further than its own thickness in one step is tested along its straight
// path from where it was at the last step, so fast bullets do not pass through thin targets
// (such a pair counts as touching in the step it was crossed, and parts on the next). A collider's
// first step after it joins (or comes back) places it without a sweep, so an object moved right
// after it was made does not sweep along that jump.
// Colliders that join during a step or during delivery take part from the next step.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Runtime.h"
#include "platform/physics/BroadPhaseGrid.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/ContactTable.h"
#include "platform/physics/Shape2D.h"

namespace engine {

class Rigidbody2D;
class Transform;

class PhysicsWorld : public System {
public:
    explicit PhysicsWorld(Runtime& runtime);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The runtime's world; made, registered as a service and added as a system on first use.
    static PhysicsWorld& of(Runtime& runtime);

    void step(Runtime& runtime) override;

    // Every live collider that touches the circle (edges count), in registration order, with
    // the shapes as they are now (objects moved since the step are seen where they are).
    // Colliders whose object's destruction is pending still count until it takes effect.
    std::vector<Collider2D*> overlapCircleAll(Vec2 center, float radius) const;
    // Same, into a caller's vector (cleared first) so a hot loop allocates nothing.
    void overlapCircleAll(Vec2 center, float radius, std::vector<Collider2D*>& out) const;
    // The first collider in registration order that holds the point, if any.
    Collider2D* overlapPoint(Vec2 point) const;

    // Whether the two colliders were touching at the last step.
    bool touching(const Collider2D& a, const Collider2D& b) const;

    std::size_t colliderCount() const { return proxies_.size(); }
    std::size_t bodyCount() const { return bodies_.size(); }
    std::size_t contactCount() const { return contacts_.size(); }

    // Edge of a grid cell in world units; the default suits shapes about a unit across.
    float cellSize() const { return grid_.cellSize(); }
    void setCellSize(float size) { grid_.setCellSize(size); }

    // What the last step did (for benchmarks and tuning).
    struct Stats {
        std::size_t shapesUpdated = 0;
        std::size_t candidatePairs = 0;
        std::size_t sweptTests = 0;
        std::size_t enters = 0;
        std::size_t leaves = 0;
    };
    const Stats& stats() const { return stats_; }

private:
    friend class Collider2D;
    friend class Rigidbody2D;

    // Two cache lines: what the pair tests read sits in the first, what the shape update reads
    // of the collider's settings and last state in the second (the transform is the object's:
    // its moving part shares the object's first line with the flags the update reads).
    struct alignas(64) Proxy {
        Shape2D shape;              // its kind is the collider's, copied with its settings
        Vec2 motion;                // movement of the centre during this step
        std::uint32_t sequence = 0;
        bool fast = false;          // moved further than its thickness this step
        bool frozen = false;        // destruction pending: no new contacts, open ones kept
        bool fresh = true;          // no earlier position to sweep from
        bool dirty = true;          // shape settings changed
        std::uint16_t category = 1;  // the collider's filter, copied with its settings
        std::uint16_t mask = Collider2D::kAllCategories;
        Collider2D* collider = nullptr;
        SceneObject* object = nullptr;

        std::uint64_t version = 0;  // transform world version the shape was built from
        Bounds2D bounds;            // of the shape now
        Bounds2D sweptBounds;       // over the whole movement, for the broad phase
        Vec2 offset;                // the collider's settings, kept here so a step reads one place
        Vec2 localHalf;

        Transform& transform() const;
    };
    // An enter or leave to deliver. The colliders are plain pointers: between the step that
    // finds the events and their delivery nothing is freed, and a collider that is freed while a
    // list is being delivered (a handler that clears the runtime) first tells the world, which
    // marks its events gone (see forgetCollider). Counted references cost two atomic updates of
    // a token elsewhere in memory for each side of each event, and again for each side told.
    struct Event {
        std::uint64_t key = 0;
        Collider2D* a = nullptr;
        Collider2D* b = nullptr;
        bool enter = false;
        bool tellA = true;
        bool tellB = true;
        bool gone = false;  // one side was destroyed during the delivery: nobody hears it
    };

    // Called by colliders and bodies from their hooks.
    void addCollider(Collider2D& c);
    void removeCollider(Collider2D& c);
    void forgetCollider(Collider2D& c);
    void dropCollider(Collider2D& c, bool freed);
    void markDirty(Collider2D& c);
    void addBody(Rigidbody2D& b);
    void removeBody(Rigidbody2D& b);

    void integrateBodies(float dt);
    void updateShapes();
    // Exact test of a candidate pair; a touching one is noted in hits_.
    void testPair(std::uint32_t i, std::uint32_t j);
    // Marks the step's touching pairs in the contact table, in the order found; new ones enter.
    void touchHits();
    static bool inside(const Proxy& p, const Proxy& q);
    bool frozen(const Collider2D& c) const { return c.proxy_ >= 0 && proxies_[static_cast<std::size_t>(c.proxy_)].frozen; }
    void deliver(std::vector<Event>& events);
    void appendSorted(std::vector<Event>::iterator first, std::vector<Event>::iterator last, std::vector<Event>& out);
    void tell(Collider2D& self, Collider2D& other, const Event& event);
    // A collider going away while events are being delivered: its events there are gone.
    void markGone(const Collider2D& c);
    static bool dying(const SceneObject& object);
    Shape2D currentShape(const Proxy& p) const;

    Runtime* runtime_;
    std::uint32_t nextSequence_ = 0;
    std::uint32_t frame_ = 0;
    std::vector<Proxy> proxies_;
    std::vector<Rigidbody2D*> bodies_;
    BroadPhaseGrid grid_;
    ContactTable contacts_;
    struct Hit {
        std::uint64_t key;
        Collider2D* first;  // the lower registration number
        Collider2D* second;
    };
    std::vector<Hit> hits_;
    struct Fresh {
        std::uint32_t contact;  // index in the table
        std::uint32_t hit;      // index in hits_
    };
    std::vector<Fresh> fresh_;  // the step's new contacts, in the order found
    std::vector<Event> events_;
    std::vector<Event> delivering_;
    std::vector<Event> sortScratch_;
    std::vector<std::vector<Event>*> beingDelivered_;  // the lists deliver() is in, innermost last
    // Where each side of an event to deliver had its object and first components (see deliver).
    struct Hint {
        static constexpr std::size_t kComponents = 4;
        const SceneObject* object[2];
        const Component* component[2][kComponents];
    };
    std::vector<Hint> hints_;
    Stats stats_;
};

}  // namespace engine
