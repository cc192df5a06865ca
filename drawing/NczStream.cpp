/*
 * Reads a drawing's record stream from its bytes. Each record is a 5-byte head (a type byte and a
 * 32-bit body length) followed by the body. readHeader copies the header record at offset 0, and
 * the layer table record it points to, into one fixed byte area; layerName and the two offsets
 * read from that area. walkEntities starts at the entity offset and hands each entity, once its
 * common and attribute parts are read, to a handler that reads the kind part. Every read goes
 * through readBlock, so damaged data ends a walk early.
 */
#include "drawing/NczStream.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <exception>

namespace velkor {

// Numbers are copied byte for byte into host variables, so the build must use little-endian byte
// order.
static_assert(std::endian::native == std::endian::little, "drawings are read in host byte order");

namespace {

// Record types of the entity stream.
constexpr std::uint8_t kHeaderRecord = 1;
constexpr std::uint8_t kLayerTableRecord = 6;
constexpr std::uint8_t kSectionStart = 15;
constexpr std::uint8_t kSectionEnd = 16;
constexpr std::uint8_t kEntity = 21;
constexpr std::uint8_t kEntityWithExtension = 22;

// Entity body: 19-byte common part, 62-byte attribute part, 28-byte extension part (type 22 only).
constexpr std::int64_t kCommonPart = 19;
constexpr std::int64_t kAttributePart = 62;
constexpr std::int64_t kExtensionPart = 28;

// Layer L: length byte at area offset 137 + 29 L, the characters right after it.
constexpr std::size_t kLayerNames = NczHeader::kLayerTableStart + 17;
constexpr std::size_t kLayerStride = 29;

// memcpy reads the number without needing aligned bytes. The caller makes sure that four bytes
// exist at the offset.
std::int32_t int32At(std::span<const unsigned char> block, std::size_t offset) {
    std::int32_t value;
    std::memcpy(&value, block.data() + offset, sizeof value);
    return value;
}

void copyInto(NczHeader& header, std::size_t start, std::span<const unsigned char> body) {
    // A body longer than the room left is cut off; a shorter one leaves the zeros that readHeader
    // put there.
    const auto count = std::min(body.size(), NczHeader::kSize - start);
    std::copy_n(body.begin(), count, header.bytes.begin() + start);
}

std::optional<EntityRecord> readEntityParts(NczStream& stream, const RecordHead& head) {
    const bool extended = head.type == kEntityWithExtension;
    // The parts take 81 bytes, or 109 for a type 22 record. The two coordinates are doubles at
    // bytes 3 and 11 of the common part, and the elevation is a float opening the attribute part.
    const auto parts = readBlock(stream, kCommonPart + kAttributePart + (extended ? kExtensionPart : 0));
    if (!parts)
        return std::nullopt;
    EntityRecord record;
    record.type = head.type;
    record.length = head.length;
    record.kind = (*parts)[1];
    record.layer = (*parts)[2];
    record.first = doubleAt(*parts, 3);
    record.second = doubleAt(*parts, 11);
    record.elevation = singleAt(*parts, kCommonPart);
    // partsRead tells walkEntities how much of the body has already been consumed.
    record.partsRead = static_cast<std::int64_t>(parts->size());
    return record;
}

} // namespace

std::uint64_t NczStream::remaining() const {
    // A position before the start or past the end counts as nothing left, so a bad offset makes
    // every later read fail instead of reading outside the bytes.
    if (m_position < 0 || static_cast<std::uint64_t>(m_position) >= m_bytes.size())
        return 0;
    return m_bytes.size() - static_cast<std::uint64_t>(m_position);
}

std::span<const unsigned char> NczStream::take(std::uint64_t count) {
    // Callers check remaining() before calling take; take itself does not check bounds.
    const auto block = m_bytes.subspan(static_cast<std::size_t>(m_position), count);
    m_position += static_cast<std::int64_t>(count);
    return block;
}

double doubleAt(std::span<const unsigned char> block, std::size_t offset) {
    double value;
    std::memcpy(&value, block.data() + offset, sizeof value);
    return value;
}

float singleAt(std::span<const unsigned char> block, std::size_t offset) {
    float value;
    std::memcpy(&value, block.data() + offset, sizeof value);
    return value;
}

std::optional<RecordHead> readHead(NczStream& stream) {
    const auto bytes = readBlock(stream, 5);
    if (!bytes)
        return std::nullopt;
    return RecordHead{(*bytes)[0], int32At(*bytes, 1)};
}

std::optional<std::span<const unsigned char>> readBlock(NczStream& stream, std::int64_t n) {
    if (n < 0 || stream.remaining() < static_cast<std::uint64_t>(n))
        return std::nullopt;
    return stream.take(static_cast<std::uint64_t>(n));
}

std::int32_t NczHeader::layerTableOffset() const { return int32At(bytes, 8); }

std::int32_t NczHeader::entityOffset() const { return int32At(bytes, 40); }

void readHeader(NczStream& stream, NczHeader& header) {
    // Zeroing first means any early return leaves both offsets at 0, so a drawing with no header
    // record gives walkEntities nothing to walk.
    header.bytes.fill(0);
    stream.seek(0);
    auto head = readHead(stream);
    if (!head || head->type != kHeaderRecord)
        return;
    auto body = readBlock(stream, head->length);
    if (!body)
        return;
    copyInto(header, 0, *body);

    // An offset of -1 marks a drawing without a layer table; the layer area then stays zero and
    // every layer name is empty.
    if (header.layerTableOffset() == -1)
        return;
    stream.seek(header.layerTableOffset());
    head = readHead(stream);
    if (!head || head->type != kLayerTableRecord)
        return;
    body = readBlock(stream, head->length);
    if (body)
        copyInto(header, NczHeader::kLayerTableStart, *body);
}

std::string layerName(const NczHeader& header, std::uint8_t layer) {
    const std::size_t at = kLayerNames + kLayerStride * layer;
    // For layer 2 the length byte is at 137 + 58 = 195. The length is capped so that the name ends
    // inside the area.
    const std::size_t length = std::min<std::size_t>(header.bytes[at], NczHeader::kSize - at - 1);
    return std::string(reinterpret_cast<const char*>(header.bytes.data() + at + 1), length);
}

void walkEntities(NczStream& stream, const NczHeader& header, const EntityHandler& handler) {
    if (header.entityOffset() <= 0)
        return;
    stream.seek(header.entityOffset());
    bool skipping = false; // one flag, not a depth: one type 16 ends any number of type 15
    try {
        while (const auto head = readHead(stream)) {
            if (head->type == kSectionEnd) {
                skipping = false; // its length is not used: the next head follows at once
                continue;
            }
            if (head->length < 0)
                return; // would move the walk backwards
            if (head->type == kSectionStart) {
                stream.advance(head->length);
                skipping = true;
                continue;
            }
            // While skipping, entity records are passed over by their length like any other
            // record, up to the next type 16.
            if ((head->type != kEntity && head->type != kEntityWithExtension) || skipping) {
                stream.advance(head->length);
                continue;
            }
            const auto record = readEntityParts(stream, *head);
            if (!record)
                return;
            const auto kindRead = handler(stream, *record, header);
            if (!kindRead)
                return;
            // A longer body is skipped to its end; after a shorter one the walk goes on where reading stopped.
            const std::int64_t bodyRead = record->partsRead + *kindRead;
            // A point record of length 104 is read fully by 81 + 23 bytes; with a length of 120,
            // the last 16 bytes are skipped.
            if (bodyRead < head->length)
                stream.advance(head->length - bodyRead);
        }
    } catch (const std::exception&) {
        // An error inside the walk (memory exhausted while a list grows) ends it; what was added stays.
    }
}

} // namespace velkor
