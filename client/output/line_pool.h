#pragma once

#include <atomic>
#include <cstddef>
#include <memory>

namespace quenlor {

// Where one output's line records live. Records are cut one after another from chunks, and a chunk goes
// back to the system at once when the last record in it is gone: lines leave a buffer oldest first, so
// a trim returns whole chunks instead of freeing line by line. Records are cut on the pool's own thread;
// they may be let go on any thread (the session log's writer holds lines for a while), and they and
// their chunks may outlive the pool.
class LinePool {
  public:
    static constexpr std::size_t kChunkBytes = 32 * 1024;

    LinePool() = default;
    ~LinePool();
    // A moved pool hands over the chunk it cuts from; the one it came from starts a new one.
    LinePool(LinePool&& other) noexcept;
    LinePool& operator=(LinePool&& other) noexcept;

    void* allocate(std::size_t bytes, std::size_t align);
    static void release(void* p);

    // Chunks of every pool not yet returned (tests watch it).
    static std::size_t liveChunks();

  private:
    struct Chunk;
    static void drop(Chunk* chunk);

    Chunk* m_chunk = nullptr; // the one being cut, held until the next one starts
    std::byte* m_next = nullptr;
    std::byte* m_end = nullptr;
};

// An allocator over a pool, for std::allocate_shared.
template <class T> struct LinePoolAllocator {
    using value_type = T;

    explicit LinePoolAllocator(LinePool& pool) : pool(&pool) {}
    template <class U> LinePoolAllocator(const LinePoolAllocator<U>& other) : pool(other.pool) {}

    T* allocate(std::size_t n) { return static_cast<T*>(pool->allocate(n * sizeof(T), alignof(T))); }
    void deallocate(T* p, std::size_t) { LinePool::release(p); }
    template <class U> bool operator==(const LinePoolAllocator<U>& other) const { return pool == other.pool; }

    LinePool* pool;
};

} // namespace quenlor
