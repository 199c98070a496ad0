#include "output/line_pool.h"

#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>

namespace quenlor {

namespace {
std::atomic<std::size_t> g_liveChunks{0};

std::byte* alignUp(std::byte* p, std::size_t align) {
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    return reinterpret_cast<std::byte*>((at + align - 1) & ~(std::uintptr_t(align) - 1));
}
} // namespace

// The head of a chunk. Chunks are aligned to kChunkBytes, so a record's chunk is found from its
// address; `refs` counts the records in it and the pool while it cuts from it.
struct alignas(alignof(std::max_align_t)) LinePool::Chunk {
    std::atomic<std::size_t> refs{1};
};

LinePool::~LinePool() {
    if (m_chunk)
        drop(m_chunk);
}

LinePool::LinePool(LinePool&& other) noexcept
    : m_chunk(std::exchange(other.m_chunk, nullptr)), m_next(std::exchange(other.m_next, nullptr)),
      m_end(std::exchange(other.m_end, nullptr)) {}

LinePool& LinePool::operator=(LinePool&& other) noexcept {
    if (this != &other) {
        if (m_chunk)
            drop(m_chunk);
        m_chunk = std::exchange(other.m_chunk, nullptr);
        m_next = std::exchange(other.m_next, nullptr);
        m_end = std::exchange(other.m_end, nullptr);
    }
    return *this;
}

void* LinePool::allocate(std::size_t bytes, std::size_t align) {
    std::byte* at = m_chunk ? alignUp(m_next, align) : nullptr;
    if (!at || at + bytes > m_end) {
        // A record past what a chunk holds gets a chunk of its own, as many kChunkBytes as it needs.
        const std::size_t head = (sizeof(Chunk) + align - 1) / align * align;
        const std::size_t size = (head + bytes + kChunkBytes - 1) / kChunkBytes * kChunkBytes;
        void* memory = std::aligned_alloc(kChunkBytes, size);
        if (!memory)
            throw std::bad_alloc();
        ++g_liveChunks;
        if (m_chunk)
            drop(m_chunk);
        m_chunk = new (memory) Chunk;
        m_end = static_cast<std::byte*>(memory) + size;
        at = static_cast<std::byte*>(memory) + head;
    }
    m_chunk->refs.fetch_add(1, std::memory_order_relaxed);
    m_next = at + bytes;
    return at;
}

void LinePool::release(void* p) {
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    drop(reinterpret_cast<Chunk*>(at & ~(std::uintptr_t(kChunkBytes) - 1)));
}

void LinePool::drop(Chunk* chunk) {
    if (chunk->refs.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    chunk->~Chunk();
    std::free(chunk);
    --g_liveChunks;
}

std::size_t LinePool::liveChunks() {
    return g_liveChunks.load();
}

} // namespace quenlor
