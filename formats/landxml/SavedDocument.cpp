#include "formats/landxml/SavedDocument.h"

#include "text/Encoding.h"

#include <cstdint>
#include <cstring>
#include <utility>

namespace velkor {

// Windows-1254 text to UTF-8 with every line ended by CR LF, in pieces: a CR LF split between two
// pieces stays one line end, and a last line without its end gets one.
class SavedDocumentSink::Filter {
public:
    // The end of the run of ASCII bytes other than CR and LF that starts at `p`: eight bytes at a time
    // while none of them is special.
    static const char* plainRunEnd(const char* p, const char* end) {
        constexpr std::uint64_t kOnes = 0x0101010101010101ull;
        constexpr std::uint64_t kHighs = 0x8080808080808080ull;
        const auto hasByte = [](std::uint64_t word, unsigned char byte) {
            const std::uint64_t x = word ^ (kOnes * byte);
            return ((x - kOnes) & ~x & kHighs) != 0;
        };
        while (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, sizeof word);
            if ((word & kHighs) != 0 || hasByte(word, '\r') || hasByte(word, '\n'))
                break;
            p += 8;
        }
        while (p != end && static_cast<unsigned char>(*p) < 0x80 && *p != '\r' && *p != '\n')
            ++p;
        return p;
    }

    void convert(std::string_view text, std::string& out) {
        const char* p = text.data();
        const char* const end = p + text.size();
        while (p != end) {
            // A run of ASCII bytes other than CR and LF is copied as it is.
            const char* run = p;
            p = plainRunEnd(p, end);
            if (p != run) {
                out.append(run, p);
                m_open = true;
                m_afterCr = false;
            }
            if (p == end)
                break;
            const char c = *p++;
            if (c == '\n' && m_afterCr) {
                m_afterCr = false;
                continue;
            }
            m_afterCr = c == '\r';
            if (c == '\r' || c == '\n') {
                out += "\r\n";
                m_open = false;
            } else {
                out += cp1254ToUtf8(std::string(1, c));
                m_open = true;
            }
        }
    }
    // True when `text` comes out unchanged: ASCII only, every CR followed by LF and every LF after a
    // CR, not starting with the LF of a CR that ended the last piece, and ending with a line end.
    bool keepsAsItIs(std::string_view text) {
        if (text.empty() || m_afterCr || text.back() != '\n')
            return false;
        const char* p = text.data();
        const char* const end = p + text.size();
        while (p != end) {
            p = plainRunEnd(p, end);
            if (p == end)
                break;
            if (*p != '\r' || p + 1 == end || p[1] != '\n')
                return false;
            p += 2;
        }
        m_open = false;
        return true;
    }

    void finish(std::string& out) {
        if (m_open)
            out += "\r\n";
        m_open = false;
    }

private:
    bool m_afterCr = false;
    bool m_open = false; // a line has begun and not ended
};

SavedDocumentSink::SavedDocumentSink(TextSink& out) : m_out(out), m_filter(std::make_unique<Filter>()) {}

SavedDocumentSink::~SavedDocumentSink() = default;

void SavedDocumentSink::write(std::string_view text) {
    // A large piece that the filter would leave as it is goes out without a copy.
    if (text.size() >= (64u << 10) && m_filter->keepsAsItIs(text)) {
        if (!m_buffer.empty())
            m_out.write(std::exchange(m_buffer, {}));
        m_out.write(text);
        return;
    }
    m_filter->convert(text, m_buffer);
    if (m_buffer.size() >= (1u << 20)) {
        m_out.write(m_buffer);
        m_buffer.clear();
    }
}

void SavedDocumentSink::finish() {
    m_filter->finish(m_buffer);
    m_out.write(m_buffer);
    m_buffer.clear();
}

std::string savedDocumentText(const std::string& document) {
    StringSink text;
    SavedDocumentSink saved(text);
    saved.write(document);
    saved.finish();
    return std::move(text.text());
}

} // namespace velkor
