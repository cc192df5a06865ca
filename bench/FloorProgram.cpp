// The floor a terrain conversion is measured against: maps the drawing, walks its records and writes
// the numbers the surface holds (three per point, three per triangle) in the surface's text form,
// with the same number routines, and nothing else: no reports, no corner matching, no document.
// With --flush the file is flushed to the disk at the end, as every file velkor-convert saves is.
// Usage: velkor-bench-floor [--flush] DRAWING OUT

#include "text/Numbers.h"
#include "formats/netcad/NczStream.h"

#include <charconv>
#include <cstdio>
#include <iostream>
#include <string>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void appendNumber(std::string& text, std::size_t number) {
    char digits[24];
    text.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
}

} // namespace

int main(int argc, char** argv) {
    const bool flush = argc == 4 && std::string(argv[1]) == "--flush";
    if (flush) {
        --argc;
        ++argv;
    }
    if (argc != 3) {
        std::cerr << "usage: velkor-bench-floor [--flush] DRAWING OUT\n";
        return 2;
    }
    const int fd = ::open(argv[1], O_RDONLY);
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    const auto size = static_cast<std::size_t>(status.st_size);
    void* data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (data == MAP_FAILED) {
        std::perror(argv[1]);
        return 1;
    }
    ::madvise(data, size, MADV_SEQUENTIAL);
    std::FILE* out = std::fopen(argv[2], "wb");
    if (!out) {
        std::perror(argv[2]);
        return 1;
    }

    velkor::NczStream stream(std::span<const unsigned char>(static_cast<const unsigned char*>(data), size));
    velkor::NczHeader header;
    velkor::readHeader(stream, header);
    std::string text;
    std::size_t points = 0, triangles = 0;
    velkor::walkEntities(stream, header, [&](velkor::NczStream& s, const velkor::EntityRecord& r,
                                             const velkor::NczHeader&) -> std::optional<std::int64_t> {
        if (r.kind == 1) {
            if (!velkor::readBlock(s, 23))
                return std::nullopt;
            text.append("\t\t\t\t\t\t\t<P id=\"");
            appendNumber(text, ++points);
            text.append("\">")
                .append(velkor::formatFixed(r.x, 3))
                .append(" ")
                .append(velkor::formatFixed(r.y, 3))
                .append(" ")
                .append(velkor::formatFixed(r.elevation, 3))
                .append("</P>\r\n");
        } else if (r.kind == 12) {
            if (!velkor::readBlock(s, 48))
                return std::nullopt;
            text.append("\t\t\t\t\t\t\t<F n=\"");
            appendNumber(text, ++triangles);
            text.append("\">");
            for (std::size_t c = 0; c < 3; ++c) {
                appendNumber(text, 3 * triangles + c);
                text += c < 2 ? ' ' : '<';
            }
            text.append("/F>\r\n");
        } else {
            return 0;
        }
        if (text.size() >= (1u << 20)) {
            std::fwrite(text.data(), 1, text.size(), out);
            text.clear();
        }
        return r.kind == 1 ? 23 : 48;
    });
    std::fwrite(text.data(), 1, text.size(), out);
    std::fflush(out);
    if (flush)
        ::fsync(::fileno(out));
    std::fclose(out);
    ::munmap(data, size);
    ::close(fd);
    std::cout << points << " points, " << triangles << " triangles\n";
    return 0;
}
