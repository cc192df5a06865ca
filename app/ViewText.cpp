/*
 * Converts Windows-1254 text to UTF-8 with a per-byte table filled once from cp1254ToUtf8, and
 * maps offsets between the two forms. ViewPositionMap stores the UTF-8 offset at which each 64 KiB
 * block of the source begins, so a lookup jumps to a block and sums byte lengths only within it.
 * The map is valid only for the text it was built from, which every lookup must pass again.
 */
#include "app/ViewText.h"

#include "text/Encoding.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace velkor {

namespace {

constexpr std::size_t kBlock = 65536;

// The UTF-8 form of one Windows-1254 byte: one to three bytes.
struct Utf8Form {
    std::uint8_t length = 0;
    char bytes[3] = {};
};

// Taken once from Cp1254ToUtf8, so the view's text is exactly what the converter gives.
const std::array<Utf8Form, 256>& utf8Forms() {
    static const std::array<Utf8Form, 256> kForms = [] {
        std::array<Utf8Form, 256> table;
        for (int b = 0; b < 256; ++b) {
            const std::string form = cp1254ToUtf8(std::string(1, static_cast<char>(b)));
            // Capped at three so copy_n never writes past bytes.
            table[b].length = static_cast<std::uint8_t>(std::min<std::size_t>(form.size(), 3));
            std::copy_n(form.begin(), table[b].length, table[b].bytes);
        }
        return table;
    }();
    return kForms;
}

std::size_t utf8Length(const std::array<Utf8Form, 256>& forms, char c) {
    return forms[static_cast<unsigned char>(c)].length;
}

std::size_t utf8Length(const std::array<Utf8Form, 256>& forms, const char* first, const char* last) {
    std::size_t length = 0;
    for (; first != last; ++first)
        length += utf8Length(forms, *first);
    return length;
}

} // namespace

std::string toViewText(const std::string& text) {
    const auto& forms = utf8Forms();
    const char* first = text.data();
    const char* const last = first + text.size();
    // The exact output size is summed first so the string is allocated once and filled through a
    // pointer.
    std::string utf8(utf8Length(forms, first, last), '\0');
    char* out = utf8.data();
    // Runs of bytes that stay themselves (ASCII) are copied in one go.
    while (first != last) {
        const char* run = first;
        while (first != last && forms[static_cast<unsigned char>(*first)].length == 1 &&
               forms[static_cast<unsigned char>(*first)].bytes[0] == *first)
            ++first;
        out = std::copy(run, first, out);
        if (first != last) {
            const Utf8Form& form = forms[static_cast<unsigned char>(*first++)];
            out = std::copy_n(form.bytes, form.length, out);
        }
    }
    return utf8;
}

ViewPositionMap::ViewPositionMap(const std::string& text) {
    const auto& forms = utf8Forms();
    std::size_t utf8 = 0;
    // A 70000-byte text gives two entries: 0, and the UTF-8 length of its first 65536 bytes; an
    // empty text gives none.
    for (std::size_t block = 0; block < text.size(); block += kBlock) {
        m_blockStarts.push_back(utf8);
        const std::size_t end = std::min(text.size(), block + kBlock);
        utf8 += utf8Length(forms, text.data() + block, text.data() + end);
    }
}

std::size_t ViewPositionMap::utf8Position(const std::string& text, std::size_t position) const {
    if (m_blockStarts.empty())
        return 0;
    position = std::min(position, text.size());
    // Clamped because a position at the end of a text whose size is a multiple of kBlock, such as
    // 65536, names a block with no entry; block 0 is then summed in full.
    const std::size_t first = std::min(position / kBlock, m_blockStarts.size() - 1);
    return m_blockStarts[first] +
           utf8Length(utf8Forms(), text.data() + first * kBlock, text.data() + position);
}

std::size_t ViewPositionMap::cp1254Position(const std::string& text, std::size_t utf8Position) const {
    if (m_blockStarts.empty())
        return 0;
    // The last block that starts at or before the offset.
    const auto next = std::upper_bound(m_blockStarts.begin(), m_blockStarts.end(), utf8Position);
    // The first entry is 0, so upper_bound never returns begin and this never underflows.
    const std::size_t block = static_cast<std::size_t>(next - m_blockStarts.begin()) - 1;
    const auto& forms = utf8Forms();
    std::size_t utf8 = m_blockStarts[block];
    std::size_t i = block * kBlock;
    while (i < text.size() && utf8 + utf8Length(forms, text[i]) <= utf8Position)
        utf8 += utf8Length(forms, text[i++]);
    return i;
}

} // namespace velkor
