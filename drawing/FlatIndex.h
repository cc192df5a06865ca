#pragma once

#include <bit>
#include <cstdint>
#include <vector>

namespace velkor {

// Open-addressing hash index from keys to the first number given for each of them (numbers are 1 or
// more; 0 stands for "absent"). Keys are held by value: string_view keys need their texts kept alive.
template <typename Key, typename Hash>
class FlatIndex {
public:
    explicit FlatIndex(std::size_t expected = 0) { resize(std::bit_ceil(2 * expected + 16)); }

    // Adds the key with its number unless it is already there.
    void tryAdd(const Key& key, std::uint32_t number) {
        if (2 * (m_count + 1) > m_slots.size())
            resize(2 * m_slots.size());
        Slot& slot = m_slots[slotOf(key)];
        if (slot.number == 0) {
            slot = {key, number};
            ++m_count;
        }
    }

    // The number of the key, or 0.
    std::uint32_t find(const Key& key) const { return m_slots[slotOf(key)].number; }

private:
    struct Slot {
        Key key{};
        std::uint32_t number = 0;
    };

    // The slot holding the key, or the empty slot where it would go (linear probing).
    std::size_t slotOf(const Key& key) const {
        const std::size_t mask = m_slots.size() - 1;
        std::size_t i = Hash{}(key) & mask;
        while (m_slots[i].number != 0 && !(m_slots[i].key == key))
            i = (i + 1) & mask;
        return i;
    }

    void resize(std::size_t size) {
        std::vector<Slot> old = std::move(m_slots);
        m_slots.assign(size, Slot{});
        for (const Slot& slot : old)
            if (slot.number != 0)
                m_slots[slotOf(slot.key)] = slot;
    }

    std::vector<Slot> m_slots;
    std::size_t m_count = 0;
};

} // namespace velkor
