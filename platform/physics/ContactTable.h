#pragma once
// The set of touching collider pairs, keyed by the pair's two registration numbers, with the
// step in which each pair was last seen. Open addressing over reused arrays: no allocation once
// the table has grown to the scene's size.
#include <cstdint>
#include <vector>

namespace engine {

class Collider2D;

class ContactTable {
public:
    struct Contact {
        std::uint64_t key;
        Collider2D* a;  // the lower registration number
        Collider2D* b;
        std::uint32_t seen;
    };

    static std::uint64_t keyOf(std::uint32_t seqA, std::uint32_t seqB) {
        return seqA < seqB ? (std::uint64_t(seqA) << 32) | seqB : (std::uint64_t(seqB) << 32) | seqA;
    }

    std::size_t size() const { return contacts_.size(); }
    const std::vector<Contact>& contacts() const { return contacts_; }
    bool contains(std::uint64_t key) const { return findSlot(key) != kNone; }

    // Marks the pair as seen in this step; true when it was not in the table before.
    bool touch(std::uint64_t key, Collider2D* a, Collider2D* b, std::uint32_t step);

    // Removes each contact that was not seen in this step and that keep() does not hold on to,
    // calling gone(contact) first.
    template <class Keep, class Gone>
    void sweep(std::uint32_t step, Keep&& keep, Gone&& gone) {
        for (std::size_t i = 0; i < contacts_.size();) {
            Contact& c = contacts_[i];
            if (c.seen == step || keep(c)) {
                c.seen = step;
                ++i;
                continue;
            }
            gone(c);
            removeAt(i);
        }
    }
    // Removes the contacts of one collider (it has `count` of them), calling gone(contact) after.
    template <class Gone>
    void removeAllOf(const Collider2D* collider, int count, Gone&& gone) {
        for (std::size_t i = 0; i < contacts_.size() && count > 0;) {
            const Contact c = contacts_[i];
            if (c.a != collider && c.b != collider) {
                ++i;
                continue;
            }
            removeAt(i);
            --count;
            gone(c);
        }
    }
    void clear();

private:
    static constexpr std::uint32_t kNone = 0xffffffffu;
    static std::size_t hash(std::uint64_t key) {
        key ^= key >> 33;
        key *= 0xff51afd7ed558ccdull;
        key ^= key >> 33;
        return static_cast<std::size_t>(key);
    }
    std::uint32_t findSlot(std::uint64_t key) const;
    void removeAt(std::size_t index);
    void grow();

    std::vector<Contact> contacts_;
    std::vector<std::uint32_t> slots_;  // index into contacts_, or kNone
    std::size_t mask_ = 0;
};

}  // namespace engine
