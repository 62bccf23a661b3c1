#pragma once
// Blocks for the engine's small and numerous things: scene objects, components and the life
// tokens of both. A freed block goes on a list of its size and the next thing of that size
// takes it; new blocks are cut one after another from large chunks. So the parts of a thing
// made right after another died land where that one's parts were, and a crowd of things made
// together sits together: a frame's passes over them read fewer, closer cache lines and pages,
// and freeing one does not make the general allocator read and merge its neighbours.
//
// One set of lists per thread (a block freed on another thread joins that thread's lists);
// chunks are never given back. Under AddressSanitizer every block is an ordinary allocation,
// so use after free is still caught.
#include <cstddef>

namespace engine::detail {

void* poolAllocate(std::size_t size);
void poolFree(void* block, std::size_t size) noexcept;
// Blocks whose address is a multiple of 64 (a cache line), for what is aligned to one.
void* poolAllocateLine(std::size_t size);
void poolFreeLine(void* block, std::size_t size) noexcept;

// For std::allocate_shared and the like.
template <class T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(poolAllocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { poolFree(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const PoolAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace engine::detail
