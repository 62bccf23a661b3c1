#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Rigidbody2D.h"

namespace engine {

namespace {

Bounds2D merge(const Bounds2D& a, const Bounds2D& b) {
    return {{std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y)}, {std::max(a.max.x, b.max.x), std::max(a.max.y, b.max.y)}};
}

}  // namespace

Transform& PhysicsWorld::Proxy::transform() const { return object->transform(); }

PhysicsWorld::PhysicsWorld(Runtime& runtime) : runtime_(&runtime) {}

PhysicsWorld::~PhysicsWorld() {
    runtime_->removeSystem(this);
    for (Proxy& p : proxies_) p.collider->proxy_ = -1;
    contacts_.releaseColliders();
    // A collider can have given up its proxy and still sit in an open contact, so it is reached
    // through the table here; the proxy loop below covers listed colliders that touch nothing.
    for (const auto& c : contacts_.contacts()) {
        c.a->contactCount_ = 0;
        c.b->contactCount_ = 0;
        c.a->world_ = nullptr;
        c.b->world_ = nullptr;
    }
    for (Proxy& p : proxies_) p.collider->world_ = nullptr;
    for (Rigidbody2D* b : bodies_) {
        b->world_ = nullptr;
        b->slot_ = -1;
    }
}

PhysicsWorld& PhysicsWorld::of(Runtime& runtime) {
    if (auto* w = runtime.service<PhysicsWorld>()) return *w;
    PhysicsWorld& w = runtime.setService(std::make_shared<PhysicsWorld>(runtime));
    runtime.addSystem(&w);
    return w;
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::addCollider(Collider2D& c) {
    if (c.world_ && c.world_ != this) c.world_->dropCollider(c, false);
    c.world_ = this;
    if (c.proxy_ >= 0) return;
    if (c.sequence_ == 0) c.sequence_ = ++nextSequence_;
    Proxy p;
    p.collider = &c;
    p.object = &c.object();
    p.sequence = c.sequence_;
    c.proxy_ = static_cast<int>(proxies_.size());
    proxies_.push_back(p);
}

// Fills the gap with the last proxy, so the cost is constant but the array loses registration
// order: removing A from A, B, C leaves C, B, and C's proxy_ goes from 2 to 0. Open contacts stay
// in the table; the next sweep ends them and reports the leaves, unless the collider is back and
// touching by then.
void PhysicsWorld::removeCollider(Collider2D& c) {
    if (c.proxy_ < 0) return;
    const auto index = static_cast<std::size_t>(c.proxy_);
    if (index + 1 != proxies_.size()) {
        proxies_[index] = proxies_.back();
        proxies_[index].collider->proxy_ = static_cast<int>(index);
    }
    proxies_.pop_back();
    c.proxy_ = -1;
}

bool PhysicsWorld::dying(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->parent())
        if (o->destroyRequested() || !o->alive()) return true;
    return false;
}

void PhysicsWorld::markGone(const Collider2D& c) {
    for (std::vector<Event>* list : beingDelivered_)
        for (Event& e : *list)
            if (e.a == &c || e.b == &c) e.gone = true;
}

void PhysicsWorld::forgetCollider(Collider2D& c) {
    if (!beingDelivered_.empty()) markGone(c);
    removeCollider(c);
    if (c.contactCount_ == 0) return;
    // The survivors hear the leave now, while the dying collider can still be read; but not
    // when the whole scene is going (a scene load or clearing the runtime destroys objects
    // without a destroy request, or outside a frame), where handlers would run amid teardown.
    const bool tell = runtime_->inFrame() && dying(c.object());
    std::vector<Event> leaves;
    contacts_.removeAllOf(&c, [&](const ContactTable::Contact& k) {
        Collider2D* other = k.a == &c ? k.b : k.a;
        --other->contactCount_;
        --c.contactCount_;
        if (!tell || dying(other->object())) return;
        Event e;
        e.key = k.key;
        e.a = other;
        e.b = &c;
        e.tellB = false;
        leaves.push_back(e);
    });
    c.contactCount_ = 0;
    std::sort(leaves.begin(), leaves.end(), [](const Event& x, const Event& y) { return x.key < y.key; });
    deliver(leaves);
}

void PhysicsWorld::dropCollider(Collider2D& c, bool freed) {
    if (freed && !beingDelivered_.empty()) markGone(c);
    removeCollider(c);
    if (c.contactCount_ > 0) {
        contacts_.removeAllOf(&c, [&](const ContactTable::Contact& k) {
            Collider2D* other = k.a == &c ? k.b : k.a;
            --other->contactCount_;
        });
        c.contactCount_ = 0;
    }
    c.world_ = nullptr;
}

void PhysicsWorld::markDirty(Collider2D& c) {
    if (c.proxy_ >= 0) proxies_[static_cast<std::size_t>(c.proxy_)].dirty = true;
}

void PhysicsWorld::addBody(Rigidbody2D& b) {
    b.world_ = this;
    if (b.slot_ >= 0) return;
    b.slot_ = static_cast<int>(bodies_.size());
    bodies_.push_back(&b);
}

// Swaps with the last entry as removeCollider does. A negative slot_ makes a repeated call do
// nothing, so Rigidbody2D can call this from both onDisable and its destructor.
void PhysicsWorld::removeBody(Rigidbody2D& b) {
    if (b.slot_ < 0) return;
    const auto index = static_cast<std::size_t>(b.slot_);
    if (index + 1 != bodies_.size()) {
        bodies_[index] = bodies_.back();
        bodies_[index]->slot_ = static_cast<int>(index);
    }
    bodies_.pop_back();
    b.slot_ = -1;
}

// ---------------------------------------------------------------- the step

void PhysicsWorld::integrateBodies(float dt) {
    // A paused frame keeps the forces for the next step that advances time.
    if (!(dt > 0)) return;
    for (Rigidbody2D* b : bodies_) {
        if (b->kinematic_) {
            b->force_ = {};
        } else if (b->force_.x != 0 || b->force_.y != 0) {
            // Velocity changes before the position does, so a force already moves the object in
            // this step: force 4, mass 2 and dt 0.5 add 1 to the velocity, and a body that was at
            // rest moves 0.5.
            b->velocity_ += b->force_ * (dt / b->mass_);
            b->force_ = {};
        }
        if (b->velocity_.x == 0 && b->velocity_.y == 0) continue;
        Transform& t = b->transform();
        t.setPosition(t.position() + Vec3(b->velocity_ * dt));
    }
}

void PhysicsWorld::updateShapes() {
    // Each proxy reads its object's first two cache lines (flags, transform; the objects are
    // spread over the heap): ask for them for a later proxy while this one is worked on.
    constexpr std::size_t kAhead = 6;
    const std::size_t n = proxies_.size();
    for (std::size_t k = 0; k < n; ++k) {
        if (k + kAhead < n) {
            const char* o = reinterpret_cast<const char*>(proxies_[k + kAhead].object);
            __builtin_prefetch(o);
            __builtin_prefetch(o + 64);
        }
        Proxy& p = proxies_[k];
        const Transform& t = p.object->transform();
        p.frozen = p.object->destroyRequested();
        for (const Transform* up = t.parent(); up && !p.frozen; up = up->parent()) p.frozen = up->object().destroyRequested();
        // Most colliders sit on root objects, whose world values are their local ones.
        const bool root = t.parent() == nullptr;
        const std::uint64_t version = root ? t.localVersion() : t.worldVersion();
        if (version == p.version && !p.dirty) {
            p.motion = {};
            p.fast = false;
            p.sweptBounds = p.bounds;
            continue;
        }
        if (p.dirty) {
            p.category = p.collider->category_;
            p.mask = p.collider->mask_;
            p.shape.kind = p.collider->kind_;
            p.offset = p.collider->offset_;
            p.localHalf = p.collider->localHalf();
        }
        const ShapeKind kind = p.shape.kind;
        const Shape2D shape = root ? placeShape(kind, p.offset, p.localHalf, t.localPosition(), t.localRotation(), t.localScale())
                                   : placeShape(kind, p.offset, p.localHalf, t.position(), t.rotation(), t.lossyScale());
        ++stats_.shapesUpdated;
        p.motion = p.fresh ? Vec2{} : shape.center - p.shape.center;
        const float thick = shape.thickness();
        p.fast = p.motion.lengthSquared() > thick * thick;
        p.shape = shape;
        p.version = version;
        p.dirty = false;
        p.fresh = false;
        p.bounds = shape.bounds();
        if (p.motion.x != 0 || p.motion.y != 0) {
            const Bounds2D before{p.bounds.min - p.motion, p.bounds.max - p.motion};
            p.sweptBounds = merge(p.bounds, before);
        } else {
            p.sweptBounds = p.bounds;
        }
    }
}

// Whether p's bounds lie within q, an unturned box (its bounds are then the box itself).
bool PhysicsWorld::inside(const Proxy& p, const Proxy& q) {
    // A false result decides nothing, and testPair goes on to the exact test. A turned q is ruled
    // out because its bounds also cover corners the box does not fill.
    return q.shape.kind == ShapeKind::Box && q.shape.axis.y == 0 && p.bounds.min.x >= q.bounds.min.x &&
           p.bounds.max.x <= q.bounds.max.x && p.bounds.min.y >= q.bounds.min.y && p.bounds.max.y <= q.bounds.max.y;
}

void PhysicsWorld::testPair(std::uint32_t i, std::uint32_t j) {
    const Proxy& a = proxies_[i];
    const Proxy& b = proxies_[j];
    if (a.object == b.object) return;  // an object's own shapes never touch each other
    ++stats_.candidatePairs;
    bool hit;
    const Vec2 relative = a.motion - b.motion;
    // Only a relative move longer than both thicknesses together can jump clean over.
    const auto longMove = [&] {
        const float reach = a.shape.thickness() + b.shape.thickness();
        return relative.lengthSquared() > reach * reach;
    };
    if ((a.fast || b.fast) && longMove()) {
        ++stats_.sweptTests;
        hit = shapesOverlapSwept(a.shape, relative, b.shape);
    } else if (a.shape.kind == ShapeKind::Box && b.shape.kind == ShapeKind::Box && a.shape.axis.y == 0 &&
               b.shape.axis.y == 0) {
        // Unturned boxes are their bounds.
        const Vec2 d = a.shape.center - b.shape.center;
        hit = std::fabs(d.x) <= a.shape.half.x + b.shape.half.x && std::fabs(d.y) <= a.shape.half.y + b.shape.half.y;
    } else if (inside(b, a) || inside(a, b)) {
        hit = true;  // the boundary box around everything: no need for the exact test
    } else {
        hit = shapesOverlap(a.shape, b.shape);
    }
    if (!hit) return;
    const bool aFirst = a.sequence < b.sequence;
    hits_.push_back({ContactTable::keyOf(a.sequence, b.sequence), aFirst ? a.collider : b.collider,
                     aFirst ? b.collider : a.collider});
}

void PhysicsWorld::touchHits() {
    // The table outgrows the cache in a crowded scene: ask for the slots a few pairs ahead, so
    // their misses overlap instead of queueing one after the other (a lookup is short: far
    // enough ahead to cover a load from memory).
    constexpr std::size_t kAhead = 24;
    const std::size_t n = hits_.size();
    fresh_.clear();
    for (std::size_t k = 0; k < n; ++k) {
        if (k + kAhead < n) __builtin_prefetch(contacts_.slotOf(hits_[k + kAhead].key));
        const Hit& h = hits_[k];
        const std::uint32_t index = contacts_.touchUnchained(h.key, h.first, h.second, frame_);
        if (index != ContactTable::kNone) fresh_.push_back({index, static_cast<std::uint32_t>(k)});
    }
    // The new contacts are chained to their colliders and counted on them: both colliders are
    // read, so ask for them a few contacts ahead. Same order as they were found.
    const std::size_t m = fresh_.size();
    for (std::size_t k = 0; k < m; ++k) {
        if (k + kAhead < m) {
            // Their counts and chain heads sit past the component's own fields.
            const Hit& later = hits_[fresh_[k + kAhead].hit];
            __builtin_prefetch(reinterpret_cast<const char*>(later.first) + 88);
            __builtin_prefetch(reinterpret_cast<const char*>(later.second) + 88);
        }
        const Hit& h = hits_[fresh_[k].hit];
        contacts_.chainNew(fresh_[k].contact);
        ++h.first->contactCount_;
        ++h.second->contactCount_;
        Event e;
        e.key = h.key;
        e.a = h.first;
        e.b = h.second;
        e.enter = true;
        events_.push_back(e);
    }
    hits_.clear();
}

void PhysicsWorld::step(Runtime& runtime) {
    ++frame_;
    stats_ = {};
    integrateBodies(runtime.time().deltaTime);
    updateShapes();

    grid_.clear();
    for (std::uint32_t i = 0; i < proxies_.size(); ++i)
        if (!proxies_[i].frozen) grid_.add(i, proxies_[i].sweptBounds, proxies_[i].category, proxies_[i].mask);
    grid_.build();
    grid_.forEachPair([this](std::uint32_t i, std::uint32_t j) { testPair(i, j); },
                      [this](std::uint32_t i, std::uint32_t j) {
                          __builtin_prefetch(&proxies_[i]);
                          __builtin_prefetch(&proxies_[j]);
                      });
    touchHits();

    // Pairs not seen this step have ended, except those held open by a pending destruction.
    contacts_.sweep(
        frame_,
        [this](const ContactTable::Contact& c) {
            return c.a->proxy_ >= 0 && c.b->proxy_ >= 0 && (frozen(*c.a) || frozen(*c.b));
        },
        [this](const ContactTable::Contact& c) {
            --c.a->contactCount_;
            --c.b->contactCount_;
            Event e;
            e.key = c.key;
            e.a = c.a;
            e.b = c.b;
            e.tellA = !dying(c.a->object());
            e.tellB = !dying(c.b->object());
            events_.push_back(e);
        });

    for (const Event& e : events_) ++(e.enter ? stats_.enters : stats_.leaves);
    if (events_.empty()) return;
    // Leaves before enters, each by key. The enters were found first (touchHits), the leaves
    // after them (the sweep): each run is sorted on its own, into a list of our own (handlers
    // may add, remove and destroy colliders).
    delivering_.clear();
    appendSorted(events_.begin() + static_cast<std::ptrdiff_t>(stats_.enters), events_.end(), delivering_);
    appendSorted(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(stats_.enters), delivering_);
    events_.clear();
    deliver(delivering_);
    delivering_.clear();
}

// Keys are unique within a run, so any correct sort gives the one order. A long run is sorted by
// its key's bytes (least significant first, skipping bytes that are the same in every key): the
// cost grows with the count, where a comparison sort's grows faster.
void PhysicsWorld::appendSorted(std::vector<Event>::iterator first, std::vector<Event>::iterator last,
                                std::vector<Event>& out) {
    const std::size_t n = static_cast<std::size_t>(last - first);
    const std::size_t at = out.size();
    out.insert(out.end(), first, last);
    if (n < 2) return;
    Event* const base = out.data() + at;
    if (n < 128) {
        std::sort(base, base + n, [](const Event& x, const Event& y) { return x.key < y.key; });
        return;
    }
    std::uint64_t any = 0, all = ~std::uint64_t(0);
    for (std::size_t i = 0; i < n; ++i) {
        any |= base[i].key;
        all &= base[i].key;
    }
    const std::uint64_t varying = any ^ all;
    sortScratch_.resize(n);
    Event* src = base;
    Event* dst = sortScratch_.data();
    for (unsigned shift = 0; shift < 64; shift += 8) {
        if (((varying >> shift) & 0xff) == 0) continue;
        std::size_t start[257] = {};
        for (std::size_t i = 0; i < n; ++i) ++start[((src[i].key >> shift) & 0xff) + 1];
        for (std::size_t d = 1; d < 257; ++d) start[d] += start[d - 1];
        for (std::size_t i = 0; i < n; ++i) dst[start[(src[i].key >> shift) & 0xff]++] = src[i];
        std::swap(src, dst);
    }
    if (src != base) std::copy(src, src + n, base);
}

void PhysicsWorld::deliver(std::vector<Event>& events) {
    // Handlers may add and destroy colliders, but nothing is freed before the frame ends unless
    // a handler clears the runtime: then the freed colliders mark their events here gone.
    beingDelivered_.push_back(&events);
    // Telling a side reads its collider, then its object, then the object's component list,
    // then each component: a chain of loads from all over the heap. First a tight pass that
    // only follows those chains (no handler runs in it, so every pointer read is valid) and
    // notes where each side's object and components are; many chains are in flight at once
    // there. The delivery then asks for those places a few events ahead, with no load to wait
    // for. The notes are only hints: a handler may move things, and every read is made anew.
    // (A delivery started by a handler inside another one goes without: the notes are the outer's.)
    const std::size_t n = events.size();
    const bool hinted = beingDelivered_.size() == 1;
    if (hinted) hints_.resize(n);
    constexpr std::size_t kColliderAhead = 8;
    for (std::size_t k = 0; hinted && k < n; ++k) {
        if (k + kColliderAhead < n) {
            __builtin_prefetch(reinterpret_cast<const char*>(events[k + kColliderAhead].a) + 32);
            __builtin_prefetch(reinterpret_cast<const char*>(events[k + kColliderAhead].b) + 32);
        }
        const Event& e = events[k];
        Hint& h = hints_[k];
        if (e.gone) {
            h = Hint{};
            continue;
        }
        const Collider2D* sides[2] = {e.a, e.b};
        for (int s = 0; s < 2; ++s) {
            const SceneObject& o = sides[s]->object();
            h.object[s] = &o;
            const auto& list = o.components();
            const std::size_t m = list.size() < Hint::kComponents ? list.size() : Hint::kComponents;
            for (std::size_t j = 0; j < Hint::kComponents; ++j) h.component[s][j] = j < m ? list[j].get() : nullptr;
        }
    }
    constexpr std::size_t kAhead = 10;
    for (std::size_t k = 0; k < n; ++k) {
        if (hinted && k + kAhead < n) {
            const Hint& h = hints_[k + kAhead];
            for (int s = 0; s < 2; ++s) {
                const char* o = reinterpret_cast<const char*>(h.object[s]);
                __builtin_prefetch(o);        // its flags
                __builtin_prefetch(o + 64);   // the component list
                __builtin_prefetch(o + 128);  // the tag, which handlers compare
                // A component may straddle two lines: its table pointer, then its flags and fields.
                for (const Component* c : h.component[s]) {
                    __builtin_prefetch(c);
                    __builtin_prefetch(reinterpret_cast<const char*>(c) + 56);
                }
            }
        }
        const Event& e = events[k];
        if (e.gone) continue;
        if (e.tellA) tell(*e.a, *e.b, e);
        if (!e.gone && e.tellB) tell(*e.b, *e.a, e);
    }
    beingDelivered_.pop_back();
}

void PhysicsWorld::tell(Collider2D& self, Collider2D& other, const Event& event) {
    SceneObject& o = self.object();
    const std::size_t count = o.components().size();
    for (std::size_t k = 0; k < count; ++k) {
        if (event.gone || k >= o.components().size() || !o.activeInHierarchy()) return;
        Component* c = o.components()[k].get();
        if (!c->alive()) continue;
        if (event.enter) c->onTriggerEnter(other);
        else c->onTriggerExit(other);
    }
}

// ---------------------------------------------------------------- queries

Shape2D PhysicsWorld::currentShape(const Proxy& p) const {
    if (!p.dirty && !p.fresh && p.transform().worldVersion() == p.version) return p.shape;
    return p.collider->worldShape();
}

void PhysicsWorld::overlapCircleAll(Vec2 center, float radius, std::vector<Collider2D*>& out) const {
    out.clear();
    const Shape2D circle = Shape2D::circle(center, radius);
    const Bounds2D area = circle.bounds();
    for (const Proxy& p : proxies_) {
        const Shape2D s = currentShape(p);
        if (!BroadPhaseGrid::overlap(s.bounds(), area)) continue;
        if (shapesOverlap(s, circle)) out.push_back(p.collider);
    }
    // Removal shuffles proxies_, so registration order has to be restored here.
    std::sort(out.begin(), out.end(), [](const Collider2D* x, const Collider2D* y) { return x->sequence_ < y->sequence_; });
}

std::vector<Collider2D*> PhysicsWorld::overlapCircleAll(Vec2 center, float radius) const {
    std::vector<Collider2D*> out;
    overlapCircleAll(center, radius, out);
    return out;
}

Collider2D* PhysicsWorld::overlapPoint(Vec2 point) const {
    Collider2D* best = nullptr;
    for (const Proxy& p : proxies_) {
        // The scan cannot stop at the first hit because proxies are unordered, but a collider
        // registered later than the best one is skipped before its shape is worked out.
        if (best && p.sequence > best->sequence_) continue;
        if (shapeContainsPoint(currentShape(p), point)) best = p.collider;
    }
    return best;
}

bool PhysicsWorld::touching(const Collider2D& a, const Collider2D& b) const {
    if (a.sequence_ == 0 || b.sequence_ == 0 || &a == &b) return false;
    return contacts_.contains(ContactTable::keyOf(a.sequence_, b.sequence_));
}

}  // namespace engine
