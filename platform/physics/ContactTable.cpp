/*
 * Stores contacts in a dense array and finds them by key through a linearly probed hash of
 * indices. Each contact also sits in two doubly linked chains, one per collider, whose heads live
 * in the colliders themselves. contacts_, seen_ and links_ run in parallel, so an index means the
 * same contact in all three. Removal fills the gap with the last contact, which changes that one's
 * index.
 */
#include "platform/physics/ContactTable.h"

#include "platform/physics/Collider2D.h"

namespace engine {

std::uint32_t ContactTable::headOf(const Collider2D* collider) { return collider->firstContact_; }

void ContactTable::setHead(Collider2D* collider, std::uint32_t node) { collider->firstContact_ = node; }

// Puts the contact at the front of both colliders' chains. A node packs index and side: contact 5
// on side b is 5 * 2 + 1 = 11, and 11 >> 1 and 11 & 1 give them back.
void ContactTable::link(std::size_t index) {
    Links& l = links_[index];
    for (std::uint32_t side = 0; side < 2; ++side) {
        Collider2D* owner = side ? contacts_[index].b : contacts_[index].a;
        l.prev[side] = l.next[side] = kNone;
        if (!owner) continue;  // the table alone, without colliders (its tests)
        const std::uint32_t node = static_cast<std::uint32_t>(index << 1) | side;
        const std::uint32_t head = headOf(owner);
        l.next[side] = head;
        if (head != kNone) links_[head >> 1].prev[head & 1] = node;
        setHead(owner, node);
    }
}

void ContactTable::unlink(std::size_t index) {
    const Links& l = links_[index];
    for (std::uint32_t side = 0; side < 2; ++side) {
        Collider2D* owner = side ? contacts_[index].b : contacts_[index].a;
        if (!owner) continue;
        const std::uint32_t p = l.prev[side], n = l.next[side];
        if (p != kNone) links_[p >> 1].next[p & 1] = n;
        else setHead(owner, n);
        if (n != kNone) links_[n >> 1].prev[n & 1] = p;
    }
}

// Overwrites the links of `to`, so that contact must be unlinked first, and reads contacts_[from],
// so it must run before the contact itself is moved.
void ContactTable::relink(std::size_t from, std::size_t to) {
    const Links& l = links_[from];
    for (std::uint32_t side = 0; side < 2; ++side) {
        Collider2D* owner = side ? contacts_[from].b : contacts_[from].a;
        if (!owner) continue;
        const std::uint32_t node = static_cast<std::uint32_t>(to << 1) | side;
        const std::uint32_t p = l.prev[side], n = l.next[side];
        if (p != kNone) links_[p >> 1].next[p & 1] = node;
        else setHead(owner, node);
        if (n != kNone) links_[n >> 1].prev[n & 1] = node;
    }
    links_[to] = links_[from];
}

// Ends on a miss because touchUnchained keeps at least half the slots empty.
std::uint32_t ContactTable::findSlot(std::uint64_t key) const {
    if (slots_.empty()) return kNone;
    for (std::size_t h = hash(key) & mask_;; h = (h + 1) & mask_) {
        const Slot& s = slots_[h];
        if (s.index == kNone) return kNone;
        if (s.key == key) return static_cast<std::uint32_t>(h);
    }
}

bool ContactTable::touch(std::uint64_t key, Collider2D* a, Collider2D* b, std::uint32_t step) {
    const std::uint32_t index = touchUnchained(key, a, b, step);
    if (index == kNone) return false;
    link(index);
    return true;
}

// Returns the index of a new contact, or kNone when the key was already there and only its step
// was refreshed. A new contact is in no chain until link is called for it.
std::uint32_t ContactTable::touchUnchained(std::uint64_t key, Collider2D* a, Collider2D* b, std::uint32_t step) {
    if ((contacts_.size() + 1) * 2 > slots_.size()) grow();
    std::size_t h = hash(key) & mask_;
    for (; slots_[h].index != kNone; h = (h + 1) & mask_) {
        if (slots_[h].key == key) {
            seen_[slots_[h].index] = step;
            return kNone;
        }
    }
    const auto index = static_cast<std::uint32_t>(contacts_.size());
    slots_[h] = {key, index};
    contacts_.push_back({key, a, b});
    seen_.push_back(step);
    links_.emplace_back();
    return index;
}

void ContactTable::removeAt(std::size_t index) {
    unlink(index);
    std::size_t hole = findSlot(contacts_[index].key);
    slots_[hole].index = kNone;
    // Shift later entries of the probe run back so lookups never stop at the hole.
    for (std::size_t j = (hole + 1) & mask_; slots_[j].index != kNone; j = (j + 1) & mask_) {
        const std::size_t home = hash(slots_[j].key) & mask_;
        // True when the entry's home lies after the hole and up to j, counting round the end of
        // the table; it must then stay, as a lookup never crosses the hole. With hole 62 and j 1
        // of 64 slots, home 63 stays, but home 62 moves into the hole.
        const bool between = hole <= j ? (hole < home && home <= j) : (hole < home || home <= j);
        if (between) continue;
        slots_[hole] = slots_[j];
        slots_[j].index = kNone;
        hole = j;
    }
    const std::size_t last = contacts_.size() - 1;
    if (index != last) {
        // Looked up only now, since the shifting above may have moved this slot.
        const std::uint32_t moved = findSlot(contacts_[last].key);
        relink(last, index);
        contacts_[index] = contacts_[last];
        seen_[index] = seen_[last];
        slots_[moved].index = static_cast<std::uint32_t>(index);
    }
    contacts_.pop_back();
    seen_.pop_back();
    links_.pop_back();
}

// Capacity stays a power of two, as mask_ requires. Contact indices do not change, so the chains
// remain valid.
void ContactTable::grow() {
    const std::size_t capacity = slots_.empty() ? 64 : slots_.size() * 2;
    slots_.assign(capacity, Slot{0, kNone});
    mask_ = capacity - 1;
    for (std::size_t i = 0; i < contacts_.size(); ++i) {
        std::size_t h = hash(contacts_[i].key) & mask_;
        while (slots_[h].index != kNone) h = (h + 1) & mask_;
        slots_[h] = {contacts_[i].key, static_cast<std::uint32_t>(i)};
    }
}

void ContactTable::clear() {
    // Must come first: it finds the colliders through contacts_.
    releaseColliders();
    contacts_.clear();
    seen_.clear();
    links_.clear();
    slots_.assign(slots_.size(), Slot{0, kNone});
}

}  // namespace engine

namespace engine {

// Writes into the colliders, so they must still be alive. Only the heads are reset; the table
// keeps its contacts.
void ContactTable::releaseColliders() {
    for (const Contact& c : contacts_) {
        if (c.a) setHead(c.a, kNone);
        if (c.b) setHead(c.b, kNone);
    }
}

}  // namespace engine
