#include "formats/landxml/XmlEncodings.h"

#include "text/Encoding.h"

#include <array>
#include <cstring>
#include <string>

#include <libxml/encoding.h>

namespace velkor {

namespace {

// The UTF-8 of each Windows-1254 byte.
const std::array<std::string, 256>& utf8OfBytes() {
    static const std::array<std::string, 256> table = [] {
        std::array<std::string, 256> t;
        for (int b = 0; b < 256; ++b)
            t[static_cast<std::size_t>(b)] = cp1254ToUtf8(std::string(1, static_cast<char>(b)));
        return t;
    }();
    return table;
}

// libxml2's input conversion: as many whole characters as fit into `out`; the counts of bytes written
// and read go back through the lengths.
int windows1254ToUtf8(unsigned char* out, int* outLength, const unsigned char* in, int* inLength) {
    const auto& table = utf8OfBytes();
    int read = 0;
    int written = 0;
    while (read < *inLength) {
        const std::string& utf8 = table[in[read]];
        if (written + static_cast<int>(utf8.size()) > *outLength)
            break;
        std::memcpy(out + written, utf8.data(), utf8.size());
        written += static_cast<int>(utf8.size());
        ++read;
    }
    *inLength = read;
    *outLength = written;
    return written;
}

} // namespace

void registerTurkishEncoding() {
    static const bool kRegistered = [] {
        // libxml2 looks names up in upper case; the handler is registered as it is made.
        xmlNewCharEncodingHandler("WINDOWS-1254", windows1254ToUtf8, nullptr);
        xmlAddEncodingAlias("WINDOWS-1254", "CP1254");
        return true;
    }();
    (void)kRegistered;
}

} // namespace velkor
