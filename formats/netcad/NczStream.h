#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velkor {

// A cursor over the bytes of a NetCAD drawing: bytes in memory, or a file read through a bounded
// buffer. Reads never reach outside the bytes; a position before the start or past the end simply
// has nothing left to read. A file that changes size while it is read is an error (Error with the file
// and the byte offset), never a crash.
class NczStream {
public:
    explicit NczStream(std::span<const unsigned char> bytes);
    // Opens the file. Throws Error (with the file) when it cannot be opened or is not a regular file.
    explicit NczStream(const std::filesystem::path& file);
    ~NczStream();
    NczStream(const NczStream&) = delete;
    NczStream& operator=(const NczStream&) = delete;

    std::int64_t position() const { return m_position; }
    std::uint64_t size() const { return m_size; }
    void seek(std::int64_t position) { m_position = position; }
    void advance(std::int64_t count) { m_position += count; }
    // Bytes between the position and the end of the drawing (0 outside it).
    std::uint64_t remaining() const;
    // The next `count` bytes (count <= remaining()); the position moves past them. The bytes stay
    // valid until the next take.
    std::span<const unsigned char> take(std::uint64_t count);

private:
    class File;

    std::span<const unsigned char> m_bytes; // in memory
    std::unique_ptr<File> m_file;            // or read from a file
    std::uint64_t m_size = 0;
    std::int64_t m_position = 0;
};

// Record head: type byte, then the signed 32-bit length of the body that follows.
struct RecordHead {
    std::uint8_t type = 0;
    std::int32_t length = 0;
};

// Reads a 5-byte head, or nothing when fewer than 5 bytes are left.
std::optional<RecordHead> readHead(NczStream& stream);

// The next n bytes, or nothing (position unchanged) when fewer are left or n is negative.
std::optional<std::span<const unsigned char>> readBlock(NczStream& stream, std::int64_t n);

// Header area of one drawing: header record body from byte 0, layer table body from byte 120.
struct NczHeader {
    static constexpr std::size_t kSize = 7557;
    static constexpr std::size_t kLayerTableStart = 120;
    std::array<unsigned char, kSize> bytes{};

    std::int32_t layerTableOffset() const;
    std::int32_t entityOffset() const;
};

// Clears the header area and fills it from the header record at offset 0 and the layer table.
// Bodies longer than their room are copied as far as they fit; a layer table that is missing or cut
// leaves the names empty. Throws Error (with the byte) when the bytes do not begin with a whole
// header record: they are not a NetCAD drawing.
void readHeader(NczStream& stream, NczHeader& header);

// Name of layer L (0-255) as stored; a length byte that claims more than the area holds gives what fits.
std::string layerName(const NczHeader& header, std::uint8_t layer);

// Common, attribute and (type 22) extension parts of an entity record, decoded.
// A point entity: its kind and the 23 bytes of its kind part (the readers take nothing from it).
constexpr std::uint8_t kPointKind = 1;
constexpr std::int64_t kPointPart = 23;

struct EntityRecord {
    std::uint8_t type = 0;      // 21 or 22
    std::int32_t length = 0;    // body length from the head
    std::uint8_t kind = 0;      // 1 point, 7 polyline, 12 triangle
    std::uint8_t layer = 0;     // index into the layer table
    double y = 0;               // reference point: easting
    double x = 0;               // reference point: northing
    float elevation = 0;        // reference point elevation
    std::int64_t partsRead = 0; // body bytes before the kind part: 81, or 109 for type 22
};

// Reads the kind part of an entity with readBlock and returns the number of kind-part bytes read,
// or nothing when a block could not be read whole (the record then adds nothing).
using EntityHandler =
    std::function<std::optional<std::int64_t>(NczStream&, const EntityRecord&, const NczHeader&)>;

// How an entity walk ended: at the end of the drawing (fewer than 5 bytes left), or early at the
// record that starts at `offset`.
struct WalkEnd {
    enum class Reason {
        Whole,       // every record read
        CutRecord,   // the drawing ends inside the record (or before its first entity record)
        BadLength,   // the record's length is negative
        OutOfMemory, // memory ran out while the record was taken
    };
    Reason reason = Reason::Whole;
    std::uint64_t offset = 0;
};

// Walks the entity stream from EntityOffset and hands every entity record that is not inside a
// type 15/16 section to the handler. Ends at the end of the bytes, at a record cut by the end, at a
// negative length, or when memory runs out (what was handed on stays), and says which. Errors of the
// file itself (it changed while being read) and of the handler pass on.
WalkEnd walkEntities(NczStream& stream, const NczHeader& header, const EntityHandler& handler);

// The warning for a walk that ended early, naming the drawing and what was read ("3 nokta, 1 üçgen");
// "" when the walk read every record.
std::string earlyEndWarning(const std::filesystem::path& drawing, const WalkEnd& end, const std::string& read);

// Little-endian values at a byte offset of a block.
double doubleAt(std::span<const unsigned char> block, std::size_t offset);
float singleAt(std::span<const unsigned char> block, std::size_t offset);

} // namespace velkor
