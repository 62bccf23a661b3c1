#pragma once
// Base of the 2D shapes that take part in contacts and overlap queries.
//
// Contacts: every pair of colliders whose world shapes touch reports, with or without a rigid
// body on either side and whatever isTrigger says (there is no solver; game rules filter by tag).
// Only colliders that are enabled and on an object active in the hierarchy take part. Enter and
// leave events are found by the world's step and delivered after it to every component of both
// objects, enabled or not (A's components hear B's collider, then B's hear A's; A is the one
// registered first), leaves before enters, each list in the order of the colliders' registration
// numbers. An object that is inactive when its turn comes hears nothing. Two shapes on the same
// object never touch each other.
//
// How a contact ends when one side goes away:
// - collider disabled or its object deactivated: the next step delivers the leave; a side whose
//   object is inactive at delivery hears nothing, the other side hears it;
// - object (or a parent) destroyed: from the moment its destruction is asked the collider makes
//   no new contacts and keeps its open ones; when the destruction takes effect (end of the frame) the
//   survivor hears the leave at once, with the dying collider still readable; the destroyed
//   side hears nothing. A survivor whose own destruction is already asked hears nothing either.
//   A scene load or clearing the runtime ends every contact silently (no handlers amid teardown).
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

enum class ShapeKind : std::uint8_t { Box, Circle };

struct Shape2D;

// Axis-aligned bounds in world units.
struct Bounds2D {
    Vec2 min;
    Vec2 max;
    Vec2 center() const { return (min + max) * 0.5f; }
    Vec2 size() const { return max - min; }
};

class Collider2D : public Component {
public:
    Collider2D() = default;
    Collider2D(const Collider2D& other);
    ~Collider2D() override;

    ShapeKind shape() const { return kind_; }

    // Local offset of the shape's centre from the object's origin, in the object's own units.
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 offset);

    // Informational: contacts are reported either way.
    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool trigger) { isTrigger_ = trigger; }

    // Which pairs may touch at all (opt-in; by default every pair does): two colliders make a
    // contact only when each one's category has a bit in the other's mask. Lets a scene skip
    // pairs that no rule of its own reads, such as two bullets. A pair that a new filter
    // excludes ends at the next step like any contact that stops touching. Overlap queries
    // ignore the filter.
    static constexpr std::uint16_t kAllCategories = 0xffff;
    std::uint16_t category() const { return category_; }
    std::uint16_t mask() const { return mask_; }
    void setCollisionFilter(std::uint16_t category, std::uint16_t mask);

    // The body on this object or the nearest parent that has one.
    Rigidbody2D* attachedRigidbody() const;

    // The shape placed in the world as its transform is now.
    Shape2D worldShape() const;
    // World bounds of the shape as it is now.
    Bounds2D bounds() const;
    // Whether this shape as it is now touches the other one (edges touching count).
    bool overlaps(const Collider2D& other) const;
    bool overlapsPoint(Vec2 point) const;

    // Registration number in its world: fixes the order of events and query results (0 before
    // the collider first takes part).
    std::uint32_t sequence() const { return sequence_; }

    void onEnable() final;
    void onDisable() final;
    void onDestroy() final;

protected:
    explicit Collider2D(ShapeKind kind) : kind_(kind) {}
    // Tells the world the shape changed although the transform did not.
    void shapeChanged();
    // Half the size (box) or the radius in both (circle), before the object's scale.
    Vec2 localHalf() const;

private:
    friend class PhysicsWorld;
    friend class ContactTable;

    ShapeKind kind_ = ShapeKind::Box;
    Vec2 offset_{};
    bool isTrigger_ = false;
    std::uint16_t category_ = 1;
    std::uint16_t mask_ = kAllCategories;
    PhysicsWorld* world_ = nullptr;
    int proxy_ = -1;  // index in the world's live list, -1 while not taking part
    int contactCount_ = 0;
    std::uint32_t sequence_ = 0;
    std::uint32_t firstContact_ = 0xffffffffu;  // the table's chain of this collider's contacts
};

}  // namespace engine
