/*
 * Converts between Windows-1254 bytes and Unicode in UTF-8 and UTF-16. toUnicode is the single
 * byte-to-code-point mapping, and the reverse direction looks code points up in a map built from
 * it. Because of this both directions agree, and anything without a byte becomes '?'. Lower-casing
 * and the letter test work on single Windows-1254 bytes. inputText uses the strict UTF-8 check and
 * a round trip to decide whether a file was saved as UTF-8 and whether it converts without loss.
 */
#include "text/Encoding.h"

#include "platform/Error.h"

#include <array>
#include <unordered_map>

namespace velkor {

namespace {

// Windows-1254 bytes 0x80-0x9F; the unassigned ones keep their C1 code point.
constexpr std::array<char16_t, 32> kHigh80 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x008E, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x009E, 0x0178};

// Bytes below 0x80 and from 0xA0 up keep their own value as code point, except the six Turkish
// letters below. Bytes 0x80–0x9F come from the table.
char16_t toUnicode(unsigned char b) {
    if (b >= 0x80 && b <= 0x9F)
        return kHigh80[b - 0x80];
    switch (b) {
    case 0xD0: return 0x011E; // Ğ
    case 0xDD: return 0x0130; // İ
    case 0xDE: return 0x015E; // Ş
    case 0xF0: return 0x011F; // ğ
    case 0xFD: return 0x0131; // ı
    case 0xFE: return 0x015F; // ş
    default: return b;
    }
}

const std::unordered_map<char32_t, char>& reverseTable() {
    // Built on first use by inverting toUnicode over all 256 bytes. A function-local static is
    // initialised only once, even across threads.
    static const auto kTable = [] {
        std::unordered_map<char32_t, char> t;
        for (int b = 0; b < 256; ++b)
            t.emplace(toUnicode(static_cast<unsigned char>(b)), static_cast<char>(b));
        return t;
    }();
    return kTable;
}

char fromUnicode(char32_t c) {
    const auto& table = reverseTable();
    const auto it = table.find(c);
    // Any code point toUnicode never yields falls back to '?', U+FFFD included.
    return it == table.end() ? '?' : it->second;
}

// Encodes by code-point range. For example, U+015E gives 0xC5 0x9E.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes one UTF-8 sequence at text[i], advancing i; a malformed sequence gives U+FFFD.
char32_t decodeUtf8(const std::string& text, std::size_t& i) {
    // The caller must ensure that i < text.size().
    const auto b0 = static_cast<unsigned char>(text[i++]);
    if (b0 < 0x80)
        return b0;
    int extra = 0;
    char32_t c = 0;
    // The lead byte's high bits give the number of continuation bytes, and its low bits start the
    // code point. A stray continuation byte or a byte of 0xF8 or more is consumed alone as U+FFFD.
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        c = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        c = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        c = b0 & 0x07;
    } else {
        return 0xFFFD;
    }
    for (int k = 0; k < extra; ++k) {
        // A missing or wrong continuation byte is not consumed, so the caller resumes at it.
        // Overlong forms pass here and are refused only by isUtf8WithNonAscii.
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            return 0xFFFD;
        c = (c << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    return c;
}

} // namespace

std::string cp1254ToUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (const char b : text) {
        const auto u = static_cast<unsigned char>(b);
        if (u < 0x80)
            out += b;
        else
            appendUtf8(out, toUnicode(u));
    }
    return out;
}

std::string utf8ToCp1254(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80)
            out += text[i++];
        else
            out += fromUnicode(decodeUtf8(text, i));
    }
    return out;
}

std::u16string cp1254ToUtf16(const std::string& text) {
    std::u16string out;
    out.reserve(text.size());
    // Every code point toUnicode yields fits in one UTF-16 unit, so the output has one unit per
    // byte.
    for (const char b : text)
        out += toUnicode(static_cast<unsigned char>(b));
    return out;
}

std::string utf16ToCp1254(const std::u16string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char16_t c : text)
        out += c < 0x80 ? static_cast<char>(c) : fromUnicode(c);
    return out;
}

bool isUtf8WithNonAscii(const std::string& bytes) {
    // Pure ASCII gives false, since there is nothing to convert.
    bool nonAscii = false;
    for (std::size_t i = 0; i < bytes.size();) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        const char32_t c = decodeUtf8(bytes, i);
        // Overlong forms, surrogates and code points beyond U+10FFFF are not UTF-8.
        const std::size_t length = i - start;
        // For example, C0 80 decodes to 0 in two bytes, which is overlong.
        const bool overlong = (length == 2 && c < 0x80) || (length == 3 && c < 0x800) || (length == 4 && c < 0x10000);
        if (c == 0xFFFD || overlong || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
            return false;
        nonAscii = true;
    }
    return nonAscii;
}

char lowerCp1254(char c) {
    const auto b = static_cast<unsigned char>(c);
    // İ lowers to plain i rather than dotless ı. 0xD7 lies inside the C0–DE range but is kept as
    // it is, so it is handled before the range rule.
    if (b >= 'A' && b <= 'Z')
        return static_cast<char>(b + 32);
    switch (b) {
    case 0xDD: return 'i';          // İ
    case 0x8A: return '\x9A';       // Š
    case 0x8C: return '\x9C';       // Œ
    case 0x9F: return '\xFF';       // Ÿ
    case 0xD7: return c;            // ×
    default: break;
    }
    // Upper-case bytes here lie 32 below their lower-case form, so 0xDE gives 0xFE.
    if (b >= 0xC0 && b <= 0xDE)     // À..Þ, Ğ, Ş
        return static_cast<char>(b + 32);
    return c;
}

bool isAlphaNumericCp1254(char c) {
    const auto b = static_cast<unsigned char>(c);
    if ((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'))
        return true;
    switch (b) {
    case 0x83: case 0x8A: case 0x8C: case 0x9A: case 0x9C: case 0x9F: case 0xAA: case 0xB5: case 0xBA:
        return true;
    default:
        // From 0xC0 up, every byte counts as a letter except 0xD7 and 0xF7.
        return b >= 0xC0 && b != 0xD7 && b != 0xF7;
    }
}

std::string inputText(std::string bytes) {
    // The mark is dropped first, so it neither counts as non-ASCII nor reaches the output.
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.erase(0, 3);
    // Pure ASCII, and bytes that are not valid UTF-8, are taken as Windows-1254 already.
    if (!isUtf8WithNonAscii(bytes))
        return bytes;
    std::string text = utf8ToCp1254(bytes);
    // Converting back reproduces the input only when no character became '?'. For example, "yol ∞"
    // becomes "yol ?" and fails the check.
    if (cp1254ToUtf8(text) != bytes)
        throw Error("Dosya UTF-8 olarak kaydedilmiş ve Windows-1254'te olmayan karakterler içeriyor; "
                    "NetCAD dosyaları Windows-1254 (Türkçe) olmalı.");
    return text;
}

} // namespace velkor
