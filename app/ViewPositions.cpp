/*
 * Maps offsets between a Windows-1254 text and its UTF-8 form by summing, from the text's start,
 * each byte's UTF-8 length, read from a table filled once from Cp1254ToUtf8.
 */
#include "app/ViewPositions.h"

#include "common/Encoding.h"

#include <array>

namespace velkor {

namespace {

// Length in UTF-8 of every Windows-1254 byte, as Cp1254ToUtf8 converts it.
const std::array<std::size_t, 256>& Utf8Lengths() {
    static const std::array<std::size_t, 256> lengths = [] {
        std::array<std::size_t, 256> table{};
        for (int b = 0; b < 256; ++b)
            table[b] = Cp1254ToUtf8(std::string(1, static_cast<char>(b))).size();
        return table;
    }();
    return lengths;
}

std::size_t Utf8Length(char c) { return Utf8Lengths()[static_cast<unsigned char>(c)]; }

} // namespace

std::size_t Utf8Position(const std::string& text, std::size_t position) {
    std::size_t utf8 = 0;
    for (std::size_t i = 0; i < position && i < text.size(); ++i)
        utf8 += Utf8Length(text[i]);
    return utf8;
}

std::size_t Cp1254Position(const std::string& text, std::size_t utf8Position) {
    std::size_t utf8 = 0;
    std::size_t i = 0;
    // A byte is taken only while its whole UTF-8 form fits, so an offset inside a multi-byte
    // character stops at that character's start.
    while (i < text.size() && utf8 + Utf8Length(text[i]) <= utf8Position)
        utf8 += Utf8Length(text[i++]);
    return i;
}

} // namespace velkor
