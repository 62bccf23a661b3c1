#pragma once
// The set of touching collider pairs, keyed by the pair's two registration numbers, with the
// step in which each pair was last seen. Open addressing over reused arrays: no allocation once
// the table has grown to the scene's size. Each collider's contacts are also chained through the
// table, so removing one collider's contacts costs its own contacts, not the whole table's.
// A slot holds its key, so finding a pair reads one cache line of the slots and the small array
// of steps seen, not the contact itself: with ten thousand contacts the table is larger than
// the cache and every lookup is a miss.
#include <cstdint>
#include <vector>

#include "platform/physics/Collider2D.h"

namespace engine {

class ContactTable {
public:
    struct Contact {
        std::uint64_t key;
        Collider2D* a;  // the lower registration number
        Collider2D* b;
    };

    static std::uint64_t keyOf(std::uint32_t seqA, std::uint32_t seqB) {
        return seqA < seqB ? (std::uint64_t(seqA) << 32) | seqB : (std::uint64_t(seqB) << 32) | seqA;
    }

    std::size_t size() const { return contacts_.size(); }
    const std::vector<Contact>& contacts() const { return contacts_; }
    bool contains(std::uint64_t key) const { return findSlot(key) != kNone; }

    // Marks the pair as seen in this step; true when it was not in the table before.
    bool touch(std::uint64_t key, Collider2D* a, Collider2D* b, std::uint32_t step);
    // The same without chaining a new contact to its colliders yet: returns its index, or
    // kNone when the pair was there. The caller chains each new one (chainNew) before anything
    // else reads or removes from the table, in the order they were added: chaining reads both
    // colliders, which a batch can ask for ahead while it adds the rest.
    std::uint32_t touchUnchained(std::uint64_t key, Collider2D* a, Collider2D* b, std::uint32_t step);
    void chainNew(std::uint32_t index) { link(index); }
    static constexpr std::uint32_t kNone = 0xffffffffu;
    // Where a lookup of the key begins (a batch of touches asks for the slots of later pairs
    // while it works on the current one: __builtin_prefetch(slotOf(key))). The address, not a
    // function that prefetches: GCC drops calls to a function that only prefetches (it counts
    // as having no effect), so the prefetch has to be written where it is wanted.
    const void* slotOf(std::uint64_t key) const { return slots_.data() + (hash(key) & mask_); }

    // Removes each contact that was not seen in this step and that keep() does not hold on to,
    // calling gone(contact) first.
    template <class Keep, class Gone>
    void sweep(std::uint32_t step, Keep&& keep, Gone&& gone) {
        // The few contacts not seen read both colliders and then their objects (keep and gone
        // look at the colliders' places and counts and at whether the objects are dying): ask
        // for the colliders of a later unseen one, and nearer on for its objects.
        constexpr std::size_t kColliders = 24, kObjects = 10;
        for (std::size_t i = 0; i < contacts_.size();) {
            const std::size_t n = contacts_.size();
            if (i + kColliders < n && seen_[i + kColliders] != step && contacts_[i + kColliders].a) {
                const Contact& later = contacts_[i + kColliders];
                __builtin_prefetch(reinterpret_cast<const char*>(later.a) + 32);
                __builtin_prefetch(reinterpret_cast<const char*>(later.a) + 84);
                __builtin_prefetch(reinterpret_cast<const char*>(later.b) + 32);
                __builtin_prefetch(reinterpret_cast<const char*>(later.b) + 84);
            }
            if (i + kObjects < n && seen_[i + kObjects] != step && contacts_[i + kObjects].a) {
                __builtin_prefetch(&contacts_[i + kObjects].a->object());
                __builtin_prefetch(&contacts_[i + kObjects].b->object());
            }
            if (seen_[i] == step || keep(contacts_[i])) {
                seen_[i] = step;
                ++i;
                continue;
            }
            gone(contacts_[i]);
            removeAt(i);
        }
    }
    // Removes the contacts of one collider, calling gone(contact) after each.
    template <class Gone>
    void removeAllOf(Collider2D* collider, Gone&& gone) {
        for (std::uint32_t node = headOf(collider); node != kNone; node = headOf(collider)) {
            const Contact c = contacts_[node >> 1];
            removeAt(node >> 1);
            gone(c);
        }
    }
    void clear();
    // Lets go of every collider without touching the table (the world is going away).
    void releaseColliders();

private:
    static std::size_t hash(std::uint64_t key) {
        key ^= key >> 33;
        key *= 0xff51afd7ed558ccdull;
        key ^= key >> 33;
        return static_cast<std::size_t>(key);
    }
    std::uint32_t findSlot(std::uint64_t key) const;
    void removeAt(std::size_t index);
    void grow();

    // A node is one side of a contact: (contact index << 1) | side, side 0 for a, 1 for b.
    struct Links {
        std::uint32_t prev[2];
        std::uint32_t next[2];
    };
    static std::uint32_t headOf(const Collider2D* collider);
    static void setHead(Collider2D* collider, std::uint32_t node);
    void link(std::size_t index);
    void unlink(std::size_t index);
    // The contact at `from` now lives at `to`: its neighbours and its colliders follow.
    void relink(std::size_t from, std::size_t to);

    struct Slot {
        std::uint64_t key;
        std::uint32_t index;  // into contacts_, or kNone
    };

    std::vector<Contact> contacts_;
    std::vector<std::uint32_t> seen_;  // beside contacts_, same index: the step each was last seen
    std::vector<Links> links_;         // beside contacts_, same index
    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
};

}  // namespace engine
