/*
 * Tests a reader for a record-based binary drawing format built from a bounded byte stream,
 * five-byte record heads, a header area with offsets and layer names, and an entity walk. Drawings
 * are assembled with NczWriter, parsed by ReadHeader into an NczHeader, and then passed to
 * WalkEntities, which starts at the header's entity offset and calls a handler for each entity it
 * reaches. The Walk helper acts as that handler and records what it receives. This lets the tests
 * check which entities arrive, where the walk resumes after each body, and which malformed inputs
 * end it.
 */
#include "drawing/NczStream.h"

#include "NczWriter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velkor {
namespace {

using testing::AsBytes;
using testing::NczWriter;
using testing::Vertex;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// What a walk handed to the handler: kind and first reference coordinate per entity.
struct Seen {
    int kind;
    double first;
    // Defaulted equality lets ElementsAre and EXPECT_EQ compare whole vectors of Seen.
    bool operator==(const Seen&) const = default;
};

// gtest finds PrintTo by argument-dependent lookup and uses it to show Seen values in failure
// messages.
void PrintTo(const Seen& s, std::ostream* os) { *os << "{" << s.kind << ", " << s.first << "}"; }

// Reads 23 bytes for a point, 48 for a triangle and nothing for other kinds, as the readers do.
std::vector<Seen> Walk(const std::string& drawing) {
    const auto bytes = AsBytes(drawing);
    NczStream stream(bytes);
    NczHeader header;
    ReadHeader(stream, header);
    std::vector<Seen> seen;
    // The handler returns how many kind-part bytes it consumed, or nullopt when those bytes run
    // past the stream end, which ends the walk (see the EndOfFile cases).
    WalkEntities(stream, header, [&](NczStream& s, const EntityRecord& r, const NczHeader&) -> std::optional<std::int64_t> {
        // Every kind other than 1 and 12 consumes 0 bytes, so the walk itself must skip the rest
        // of such a body.
        const std::int64_t part = r.kind == 1 ? 23 : r.kind == 12 ? 48 : 0;
        if (!ReadBlock(s, part))
            return std::nullopt;
        seen.push_back({r.kind, r.first});
        return part;
    });
    return seen;
}

// Only the first coordinate varies, so Seen.first shows which written entity reached the handler.
Vertex At(double first) { return {first, 2, 3}; }

// ReadBlock advances only when it succeeds. From position 3 of 7, a 5-byte read fails because 4
// remain, and the position stays at 3. A negative size fails, a zero-size read at the end
// succeeds, and ReadHead fails with fewer than 5 bytes left.
TEST(ReadBlock, ReadsOnlyWholeBlocks) {
    const std::vector<unsigned char> bytes{1, 2, 3, 4, 5, 6, 7};
    NczStream stream(bytes);
    ASSERT_TRUE(ReadBlock(stream, 3));
    EXPECT_EQ(stream.Position(), 3);
    EXPECT_FALSE(ReadBlock(stream, 5));
    EXPECT_EQ(stream.Position(), 3);
    EXPECT_FALSE(ReadBlock(stream, -1));
    const auto rest = ReadBlock(stream, 4);
    ASSERT_TRUE(rest);
    EXPECT_THAT(*rest, ElementsAre(4, 5, 6, 7));
    EXPECT_TRUE(ReadBlock(stream, 0));
    EXPECT_FALSE(ReadHead(stream));
}

// A seek outside the bytes, including 2^40, which is beyond any 32-bit position, leaves nothing to
// read.
TEST(ReadBlock, NothingIsReadOutsideTheBytes) {
    const std::vector<unsigned char> bytes(10, 0);
    struct Case { const char* name; std::int64_t position; };
    const Case kCases[] = {{"before the start", -3}, {"past the end", 11}, {"far past the end", 1LL << 40}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        NczStream stream(bytes);
        stream.Seek(c.position);
        EXPECT_EQ(stream.Remaining(), 0u);
        EXPECT_FALSE(ReadBlock(stream, 1));
        EXPECT_FALSE(ReadHead(stream));
    }
}

TEST(ReadHead, ReadsTypeAndSignedLength) {
    // The length is little-endian and signed: FE FF FF FF gives -2 and 10 27 00 00 gives 0x2710 =
    // 10000.
    const std::vector<unsigned char> bytes{21, 0xFE, 0xFF, 0xFF, 0xFF, 6, 0x10, 0x27, 0, 0};
    NczStream stream(bytes);
    const auto first = ReadHead(stream);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->type, 21);
    EXPECT_EQ(first->length, -2);
    const auto second = ReadHead(stream);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->type, 6);
    EXPECT_EQ(second->length, 10000);
}

TEST(ReadHeader, FillsHeaderAndLayerNames) {
    // Layer names are indexed by a byte from 0 to 255, and an index that was never written gives
    // an empty name.
    const auto bytes = AsBytes(NczWriter().Layer(0, "K_EKS").Layer(255, "SON").Bytes());
    NczStream stream(bytes);
    NczHeader header;
    ReadHeader(stream, header);
    EXPECT_EQ(header.LayerTableOffset(), NczWriter::kLayerTableOffset);
    EXPECT_EQ(header.EntityOffset(), NczWriter::kEntityOffset);
    EXPECT_EQ(LayerName(header, 0), "K_EKS");
    EXPECT_EQ(LayerName(header, 255), "SON");
    EXPECT_EQ(LayerName(header, 1), "");
}

TEST(ReadHeader, WithoutLayerTableAllNamesAreEmpty) {
    struct Case { const char* name; std::int32_t offset; };
    // An offset of 0, a negative offset, or one past the end all mean no layer table. The entity
    // offset is still read from the header.
    const Case kCases[] = {{"offset -1", -1}, {"offset past the end", 1 << 30}, {"offset of the header", 0},
                           {"negative offset", -7}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        NczWriter writer;
        writer.Layer(0, "K_SEV");
        writer.layerTableOffset = c.offset;
        const auto bytes = AsBytes(writer.Bytes());
        NczStream stream(bytes);
        NczHeader header;
        ReadHeader(stream, header);
        EXPECT_EQ(header.EntityOffset(), NczWriter::kEntityOffset);
        EXPECT_EQ(LayerName(header, 0), "");
    }
}

TEST(ReadHeader, LongBodiesAreCopiedAsFarAsTheyFit) {
    // Header body of 9000 bytes whose fields sit where expected; layer table of 8000 bytes.
    std::string header(9000, '\x7F');
    // The layer table starts after the 5-byte head and 9000-byte body, so at 9005. The entities
    // follow its own 5-byte head and 8000 bytes, so 9005 + 5 + 8000 = 17010.
    const std::int32_t table = 5 + 9000;
    const std::int32_t entities = table + 5 + 8000;
    std::memcpy(header.data() + 8, &table, 4);
    std::memcpy(header.data() + 40, &entities, 4);
    std::string layers(8000, 'L');
    // A length byte of 3 at body byte 17 gives layer 0 the name "LLL".
    layers[17] = 3;
    std::string bytes = "\x01";
    NczWriter::Append(bytes, std::int32_t{9000});
    bytes += header + "\x06";
    NczWriter::Append(bytes, std::int32_t{8000});
    bytes += layers;
    const auto data = AsBytes(bytes);
    NczStream stream(data);
    NczHeader area;
    ReadHeader(stream, area);
    EXPECT_EQ(area.EntityOffset(), entities);
    EXPECT_EQ(LayerName(area, 0), "LLL");
    // The last byte of the area comes from the layer body, so the bodies are kept up to the area's
    // size rather than rejected.
    EXPECT_EQ(area.bytes.back(), 'L');
}

TEST(LayerName, LengthByteBeyondTheAreaGivesWhatFits) {
    // A length byte of 200 reaches past the area, and the name is cut to what fits, here the 24
    // written letters.
    const auto bytes = AsBytes(NczWriter().Layer(255, "ABCDEFGHIJKLMNOPQRSTUVWX", 200).Bytes());
    NczStream stream(bytes);
    NczHeader header;
    ReadHeader(stream, header);
    EXPECT_EQ(LayerName(header, 255), "ABCDEFGHIJKLMNOPQRSTUVWX");
}

TEST(ReadHeader, CutBodiesAreNotCopied) {
    // A header body cut short leaves everything empty and the entity offset at 0. A layer body cut
    // short keeps the header fields but gives no layer names.
    struct Case { const char* name; std::size_t keep; std::int32_t entityOffset; const char* layer0; };
    // The header body ends at 125, the layer table body at 7567.
    const Case kCases[] = {{"cut inside the header body", 100, 0, ""},
                           {"cut inside the layer table body", 7000, NczWriter::kEntityOffset, ""},
                           {"whole", 7567, NczWriter::kEntityOffset, "ZEMIN"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const auto bytes = AsBytes(NczWriter().Layer(0, "ZEMIN").Bytes().substr(0, c.keep));
        NczStream stream(bytes);
        NczHeader header;
        ReadHeader(stream, header);
        EXPECT_EQ(header.EntityOffset(), c.entityOffset);
        EXPECT_EQ(LayerName(header, 0), c.layer0);
    }
}

TEST(WalkEntities, HandsOnEntitiesInFileOrder) {
    NczWriter writer;
    // The polyline reaches the handler with 0 as its first value, and the last point uses a
    // type-22 head without changing the order.
    writer.Point(At(1)).Triangle(At(2), At(3), At(4)).Polyline("P", {At(5), At(6)}).Point(At(7), 0, 22);
    EXPECT_THAT(Walk(writer.Bytes()), ElementsAre(Seen{1, 1}, Seen{12, 2}, Seen{7, 0}, Seen{1, 7}));
}

TEST(WalkEntities, NothingToWalk) {
    struct Case { const char* name; std::uint8_t headerType; std::int32_t entityOffset; };
    // Each case must yield no entities, even though a point is written after the header.
    const Case kCases[] = {{"first record not a header", 2, NczWriter::kEntityOffset},
                           {"entity offset 0", 1, 0},
                           {"negative entity offset", 1, -5},
                           {"entity offset past the end", 1, 1 << 30}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        NczWriter writer;
        writer.headerType = c.headerType;
        writer.entityOffset = c.entityOffset;
        writer.Point(At(1));
        EXPECT_THAT(Walk(writer.Bytes()), IsEmpty());
    }
    // Empty input and a two-byte input, which is shorter than one head, also give nothing.
    EXPECT_THAT(Walk(""), IsEmpty());
    EXPECT_THAT(Walk("\x01\x02"), IsEmpty());
}

TEST(WalkEntities, SkipsSections) {
    NczWriter writer;
    // Points 2 and 4 lie inside sections and are skipped. In the nested case the first end clears
    // the skipping, so point 5 is seen.
    writer.Point(At(1)).SectionStart().Point(At(2)).SectionEnd().Point(At(3));
    writer.SectionStart().SectionStart().Point(At(4)).SectionEnd().Point(At(5)).SectionEnd().Point(At(6));
    // One flag, not a depth: one section end after two starts ends the skipping.
    EXPECT_THAT(Walk(writer.Bytes()), ElementsAre(Seen{1, 1}, Seen{1, 3}, Seen{1, 5}, Seen{1, 6}));
}

TEST(WalkEntities, SectionEndLengthIsNotUsed) {
    // The 4 length bytes of the section end are ignored; the next head follows at once.
    NczWriter writer;
    // The section end claims 1000 body bytes that are not there, yet point 2 is still found right
    // after its head.
    writer.SectionStart().Point(At(1)).Record(16, "", 1000).Point(At(2));
    EXPECT_THAT(Walk(writer.Bytes()), ElementsAre(Seen{1, 2}));
}

TEST(WalkEntities, SkipsOtherRecordsAndKinds) {
    NczWriter writer;
    // The type-3 record is skipped by its 40-byte length. The kind-4 entity is handed on, and its
    // 60 unread bytes are skipped.
    writer.Record(3, std::string(40, '\x15')).Point(At(1));
    writer.Entity(4, At(9), 0, std::string(60, '\x15')).Point(At(2));
    EXPECT_THAT(Walk(writer.Bytes()), ElementsAre(Seen{1, 1}, Seen{4, 9}, Seen{1, 2}));
}

TEST(WalkEntities, LongerBodyIsSkippedToItsEnd) {
    NczWriter writer;
    // The body is 53 bytes and the handler reads 23 of them, so the walk skips the other 30 to
    // reach point 2.
    writer.Entity(1, At(1), 0, std::string(23, '\0') + std::string(30, '\x15')).Point(At(2));
    EXPECT_THAT(Walk(writer.Bytes()), ElementsAre(Seen{1, 1}, Seen{1, 2}));
}

TEST(WalkEntities, ShorterBodyGoesOnWhereReadingStopped) {
    // The head claims 10 body bytes; the point is read whole and the walk continues after its 104 bytes.
    NczWriter writer;
    writer.Entity(1, At(1), 0, std::string(23, '\0'), 21, 10).Point(At(2));
    EXPECT_THAT(Walk(writer.Bytes()), ElementsAre(Seen{1, 1}, Seen{1, 2}));
}

TEST(WalkEntities, EndOfFile) {
    NczWriter writer;
    writer.Point(At(1)).Point(At(2));
    const std::string whole = writer.Bytes();
    struct Case { const char* name; std::string bytes; std::vector<Seen> seen; };
    // The cases are: a trailing partial head ends the walk quietly; a one-byte cut makes the
    // handler fail on point 2; a 90-byte cut breaks point 2 before the handler; and a 16-byte
    // record with only 3 bytes present ends the walk.
    const Case kCases[] = {
        {"fewer than 5 bytes after the last record", whole + "\x15\x01", {{1, 1}, {1, 2}}},
        {"cut inside the last kind part", whole.substr(0, whole.size() - 1), {{1, 1}}},
        {"cut inside the last common part", whole.substr(0, whole.size() - 90), {{1, 1}}},
        {"cut inside a skipped record", whole + "\x03\x10\x00\x00\x00" + "abc", {{1, 1}, {1, 2}}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Walk(c.bytes), c.seen);
    }
}

TEST(WalkEntities, BadLengthsEndTheWalk) {
    struct Case { const char* name; std::uint8_t type; std::int32_t length; };
    // Negative or 0x7FFFFFFF lengths on non-entity records stop the walk at once, so point 2 is
    // never reached.
    const Case kCases[] = {{"negative length of another record", 3, -20},
                           {"negative length of a section start", 15, -1},
                           {"negative length of an entity", 21, -1},
                           {"huge length", 3, 0x7FFFFFFF},
                           {"huge section start", 15, 0x7FFFFFFF}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        NczWriter writer;
        writer.Point(At(1)).Record(c.type, "", c.length).Point(At(2));
        EXPECT_THAT(Walk(writer.Bytes()), ElementsAre(Seen{1, 1}));
    }
}

TEST(WalkEntities, HugeEntityLengthEndsTheWalkWhenSkippingReachesTheEnd) {
    NczWriter writer;
    // The entity itself is complete and is handed on, but skipping to the end of its claimed
    // length runs out of bytes, so point 3 is lost.
    writer.Point(At(1)).Entity(1, At(2), 0, std::string(23, '\0'), 21, 0x7FFFFFFF).Point(At(3));
    EXPECT_THAT(Walk(writer.Bytes()), ElementsAre(Seen{1, 1}, Seen{1, 2}));
}

TEST(WalkEntities, ZeroLengthEntityIsReadWhole) {
    NczWriter writer;
    // A claimed length of 0 does not stop the handler from reading the whole point, and the walk
    // continues after it.
    writer.Entity(1, At(1), 0, std::string(23, '\0'), 22, 0).Point(At(2));
    EXPECT_THAT(Walk(writer.Bytes()), ElementsAre(Seen{1, 1}, Seen{1, 2}));
}

TEST(WalkEntities, ExtensionPartOfType22IsPassedOver) {
    NczWriter writer;
    // Both entities are found, so the type-22 extension part is passed over before the triangle's
    // 48 bytes and the point's 23 bytes are read.
    writer.Triangle(At(1), At(2), At(3), 0, 22).Point(At(4), 0, 22);
    EXPECT_THAT(Walk(writer.Bytes()), ElementsAre(Seen{12, 1}, Seen{1, 4}));
}

} // namespace
} // namespace velkor
