#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace velkor {

// The view shows the Windows-1254 document as UTF-8, where one byte takes one to three.

// The UTF-8 form of a Windows-1254 text, byte for byte as Cp1254ToUtf8 gives it, by table.
std::string toViewText(const std::string& text);

// Maps offsets between a Windows-1254 text and its UTF-8 form. Keeps the UTF-8 offset of every
// 64 KiB block, so a lookup reads at most one block; the text must be passed to every lookup.
class ViewPositionMap {
public:
    ViewPositionMap() = default;
    explicit ViewPositionMap(const std::string& text);

    // UTF-8 offset of the Windows-1254 offset `position`.
    std::size_t utf8Position(const std::string& text, std::size_t position) const;

    // Windows-1254 offset of the UTF-8 offset `utf8Position`; an offset inside a character's bytes
    // gives that character's offset.
    std::size_t cp1254Position(const std::string& text, std::size_t utf8Position) const;

private:
    std::vector<std::size_t> m_blockStarts; // UTF-8 offset of Windows-1254 offset i * kBlock
};

} // namespace velkor
