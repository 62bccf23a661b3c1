/*
 * Rounds each request up to a size class and serves it from the calling thread's free list, or
 * cuts it from that thread's current chunk when the list is empty. The size alone picks the list
 * on the way back, so a block must be freed with the size it was allocated with and through the
 * matching pair of functions.
 */
#include "platform/engine/Pool.h"

#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define NEBULA_POOL_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NEBULA_POOL_OFF 1
#endif
#endif

namespace engine::detail {

#ifndef NEBULA_POOL_OFF
namespace {

constexpr std::size_t kChunk = 256 * 1024;

// The link lives inside the freed block itself; the smallest class, 16 bytes, has room for it.
struct FreeBlock {
    FreeBlock* next;
};

// Size classes of `Grain` bytes up to `Largest`; larger requests go to the general allocator.
template <std::size_t Grain, std::size_t Largest>
struct Lists {
    static constexpr std::size_t kClasses = Largest / Grain;
    // Indexed by class directly. Entry 0 stays empty because callers raise a size of 0 to 1.
    FreeBlock* free[kClasses + 1] = {};
    char* next = nullptr;
    char* end = nullptr;

    void* take(std::size_t size) {
        // Rounds up: 40 bytes at a grain of 16 gives (40 + 15) / 16 = 3, a block of 48.
        const std::size_t cls = (size + Grain - 1) / Grain;
        if (FreeBlock* b = free[cls]) {
            free[cls] = b->next;
            return b;
        }
        const std::size_t bytes = cls * Grain;
        // Both pointers start null, so the first request finds 0 bytes left and fetches a chunk.
        // Chunks start on a multiple of 64 and cuts are whole grains, so each block stays aligned
        // to its grain.
        if (static_cast<std::size_t>(end - next) < bytes) refill();
        void* block = next;
        next += bytes;
        return block;
    }
    void give(void* block, std::size_t size) noexcept {
        const std::size_t cls = (size + Grain - 1) / Grain;
        auto* b = static_cast<FreeBlock*>(block);
        b->next = free[cls];
        free[cls] = b;
    }
    void refill() {
        // The rest of the old chunk is left unused (at most one block's worth).
        next = static_cast<char*>(::operator new(kChunk, std::align_val_t{64}));
        end = next + kChunk;
        static std::mutex mutex;
        static std::vector<void*>* chunks = new std::vector<void*>();  // kept reachable, never freed
        // The lists belong to one thread, but this record of chunks is shared by all threads.
        const std::lock_guard<std::mutex> lock(mutex);
        chunks->push_back(next);
    }
};

using SmallLists = Lists<16, 1024>;
using LineLists = Lists<64, 2048>;

SmallLists& small() {
    thread_local SmallLists lists;
    return lists;
}
LineLists& lines() {
    thread_local LineLists lists;
    return lists;
}

}  // namespace
#endif

#ifdef NEBULA_POOL_OFF

void* poolAllocate(std::size_t size) { return ::operator new(size); }
void poolFree(void* block, std::size_t size) noexcept { ::operator delete(block, size); }
void* poolAllocateLine(std::size_t size) { return ::operator new(size, std::align_val_t{64}); }
void poolFreeLine(void* block, std::size_t size) noexcept { ::operator delete(block, size, std::align_val_t{64}); }

#else

void* poolAllocate(std::size_t size) {
    if (size == 0) size = 1;
    if (size > 1024) return ::operator new(size);
    return small().take(size);
}

void poolFree(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size == 0) size = 1;
    if (size > 1024) {
        ::operator delete(block, size);
        return;
    }
    small().give(block, size);
}

void* poolAllocateLine(std::size_t size) {
    if (size == 0) size = 1;
    if (size > 2048) return ::operator new(size, std::align_val_t{64});
    return lines().take(size);
}

void poolFreeLine(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size == 0) size = 1;
    if (size > 2048) {
        ::operator delete(block, size, std::align_val_t{64});
        return;
    }
    lines().give(block, size);
}

#endif

}  // namespace engine::detail
