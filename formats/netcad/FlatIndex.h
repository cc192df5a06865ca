#pragma once

#include <bit>
#include <cstdint>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <utility>

#ifdef _WIN32
#include <malloc.h>
#endif

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace velkor {

// Open-addressing hash index from keys to the first number given for each of them (numbers are 1 or
// more; 0 stands for "absent"). Keys are held by value: string_view keys need their texts kept alive.
template <typename Key, typename Hash>
class FlatIndex {
public:
    explicit FlatIndex(std::size_t expected = 0) { resize(std::bit_ceil(2 * expected + 16)); }

    // Adds the key with its number unless it is already there. `hash` is Hash{}(key).
    void tryAdd(const Key& key, std::uint32_t number, std::size_t hash) {
        if (2 * (m_count + 1) > m_size)
            resize(2 * m_size);
        Slot& slot = m_slots[slotOf(key, hash)];
        if (slot.number == 0) {
            slot = {key, number};
            ++m_count;
        }
    }
    void tryAdd(const Key& key, std::uint32_t number) { tryAdd(key, number, Hash{}(key)); }

    // The number of the key, or 0.
    std::uint32_t find(const Key& key, std::size_t hash) const { return m_slots[slotOf(key, hash)].number; }
    std::uint32_t find(const Key& key) const { return find(key, Hash{}(key)); }

    // Asks the processor to fetch the slot a key of this hash starts at, for a tryAdd or find soon.
    void prefetch(std::size_t hash) const { __builtin_prefetch(&m_slots[hash & (m_size - 1)]); }

private:
    struct Slot {
        Key key{};
        std::uint32_t number = 0;
    };

    // The slot holding the key, or the empty slot where it would go (linear probing).
    std::size_t slotOf(const Key& key, std::size_t hash) const {
        const std::size_t mask = m_size - 1;
        std::size_t i = hash & mask;
        while (m_slots[i].number != 0 && !(m_slots[i].key == key))
            i = (i + 1) & mask;
        return i;
    }

    struct Free {
        void operator()(Slot* slots) const {
#ifdef _WIN32
            ::_aligned_free(slots);
#else
            std::free(slots);
#endif
        }
    };

    // A large table is reached at random: it goes on huge pages where the system has them, so its
    // addresses do not need a page walk each.
    static std::unique_ptr<Slot[], Free> allocate(std::size_t size) {
        constexpr std::size_t kHugePage = 2u << 20;
        const std::size_t bytes = size * sizeof(Slot);
        const std::size_t alignment = bytes >= kHugePage ? kHugePage : alignof(std::max_align_t);
        const std::size_t rounded = (bytes + alignment - 1) / alignment * alignment;
#ifdef _WIN32
        void* memory = ::_aligned_malloc(rounded, alignment);
#else
        void* memory = std::aligned_alloc(alignment, rounded);
#endif
        if (!memory)
            throw std::bad_alloc();
#ifdef __linux__
        if (alignment == kHugePage)
            ::madvise(memory, bytes, MADV_HUGEPAGE);
#endif
        auto* slots = static_cast<Slot*>(memory);
        std::uninitialized_value_construct_n(slots, size);
        return std::unique_ptr<Slot[], Free>(slots);
    }

    void resize(std::size_t size) {
        std::unique_ptr<Slot[], Free> old = std::exchange(m_slots, allocate(size));
        const std::size_t oldSize = std::exchange(m_size, size);
        for (std::size_t i = 0; i < oldSize; ++i)
            if (old[i].number != 0)
                m_slots[slotOf(old[i].key, Hash{}(old[i].key))] = old[i];
    }

    std::unique_ptr<Slot[], Free> m_slots;
    std::size_t m_size = 0;
    std::size_t m_count = 0;
};

} // namespace velkor
