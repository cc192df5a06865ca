/*
 * Tests the Windows-1254 conversions to and from UTF-8 and UTF-16, Turkish lower-casing and the
 * letter test, and line splitting. It also tests the checks readInputFile makes on missing,
 * folder, empty, oversize, device and pipe inputs. inputText is checked for keeping Windows-1254,
 * converting UTF-8 and refusing characters it cannot hold. writeFreshFile is checked for replacing
 * a planted symbolic link rather than writing through it, and replaceAll and xmlEscape for their
 * substitutions.
 */
#include "text/Encoding.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "text/Lines.h"
#include "text/Xml.h"
#include "TestFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace velkor;

TEST(Encoding, TurkishLettersSurviveEveryConversion) {
    const std::string cp1254 = "\xF0\xD0\xFD\xDD\xFE\xDE\xE7\xC7\xF6\xD6\xFC\xDC";
    EXPECT_EQ(cp1254ToUtf8(cp1254), "ğĞıİşŞçÇöÖüÜ");
    EXPECT_EQ(utf8ToCp1254("ğĞıİşŞçÇöÖüÜ"), cp1254);
    EXPECT_EQ(cp1254ToUtf16(cp1254), u"ğĞıİşŞçÇöÖüÜ");
    EXPECT_EQ(utf16ToCp1254(u"ğĞıİşŞçÇöÖüÜ"), cp1254);
}

// Every byte must come back unchanged through both UTF-8 and UTF-16, including the 0x80–0x9F
// positions without an assigned character.
TEST(Encoding, EveryByteRoundTrips) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(utf8ToCp1254(cp1254ToUtf8(all)), all);
    EXPECT_EQ(utf16ToCp1254(cp1254ToUtf16(all)), all);
    EXPECT_EQ(cp1254ToUtf8("\xB3\x80"), "³€");
}

// Malformed input decodes to U+FFFD, which has no byte, so both cases end as '?'.
TEST(Encoding, CharactersWithoutAByteBecomeQuestionMarks) {
    EXPECT_EQ(utf8ToCp1254("a\xE2\x88\x9E" "b"), "a?b"); // infinity sign
    EXPECT_EQ(utf8ToCp1254("a\xFF" "b"), "a?b");          // malformed
}

TEST(Encoding, LowerCaseMapsTurkishLetters) {
    struct Case { char upper, lower; };
    const Case kCases[] = {{'I', 'i'}, {'\xDD', 'i'}, {'\xDE', '\xFE'}, {'\xD0', '\xF0'}, {'\xC7', '\xE7'},
                           {'\xD6', '\xF6'}, {'\xDC', '\xFC'}, {'\xFD', '\xFD'}, {'a', 'a'}, {'_', '_'},
                           {'\xD7', '\xD7'}};
    for (const auto& c : kCases) {
        // The byte is traced as its unsigned value so that a failure names it readably.
        SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(c.upper)));
        EXPECT_EQ(lowerCp1254(c.upper), c.lower);
    }
}

TEST(Encoding, TellsLettersAndDigits) {
    for (const char c : std::string("aZ09\xF0\xDD\xFD\xE7"))
        EXPECT_TRUE(isAlphaNumericCp1254(c)) << static_cast<int>(c);
    for (const char c : std::string("_ \"<>.-\xD7\xB3"))
        EXPECT_FALSE(isAlphaNumericCp1254(c)) << static_cast<int>(c);
}

// A terminator at the end adds no empty line, and an empty text gives no lines. Two terminators in
// a row give an empty line.
TEST(SplitLines, AcceptsEveryLineEnd) {
    using V = std::vector<std::string>;
    EXPECT_EQ(splitLines("a\r\nb"), (V{"a", "b"}));
    EXPECT_EQ(splitLines("a\nb\r\n"), (V{"a", "b"}));
    EXPECT_EQ(splitLines("a\rb"), (V{"a", "b"}));
    EXPECT_EQ(splitLines(""), V{});
    EXPECT_EQ(splitLines("\r\n"), V{""});
    EXPECT_EQ(splitLines("a\r\n\r\nb"), (V{"a", "", "b"}));
}

TEST(InputFile, NamesWhatIsWrongWithTheFile) {
    test::TemporaryFolder folder;
    test::writeBytes(folder / "empty.cks", "");
    test::writeBytes(folder / "large.cks", std::string((1u << 20) + 1, 'x'));
    // Creating a device node usually needs privileges. When mknod fails, that case checks the
    // folder again instead.
    const bool device = ::mknod((folder / "zero").c_str(), S_IFCHR | 0600, makedev(1, 5)) == 0;
    struct Case { const char* name; std::filesystem::path path; const char* message; };
    const Case kCases[] = {
        {"missing", folder / "none.cks", "Dosya bulunamadı."},
        {"folder", folder.path(), "Bu bir klasör; bir dosya seçilmeli."},
        {"empty", folder / "empty.cks", "Dosya boş."},
        {"over the limit, before it is read", folder / "large.cks",
         "Dosya çok büyük; bu tür bir girdi en çok 1 MB olabilir."},
        {"a device, never read", device ? folder / "zero" : folder.path(),
         device ? "Bu bir aygıt, dosya değil; bir dosya seçilmeli." : "Bu bir klasör; bir dosya seçilmeli."},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        try {
            // Every case must throw, and the error must carry the path it was about.
            readInputFile(c.path, 1u << 20);
            ADD_FAILURE() << "no error";
        } catch (const Error& error) {
            EXPECT_STREQ(error.what(), c.message);
            EXPECT_EQ(error.file(), c.path);
        }
    }
}

// A pipe can be read once: what recognises it and what reads it get the same bytes.
TEST(InputFile, APipeIsReadOnce) {
    test::TemporaryFolder folder;
    const std::filesystem::path pipe = folder / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Opening a FIFO blocks until both ends are open, so a child process writes while the parent
    // reads.
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        std::ofstream(pipe, std::ios::binary) << "first\r\nsecond\r\n";
        _exit(0);
    }
    // The writer writes only once, yet the head and both full reads see the same bytes. A limit
    // below the 15-byte content fails with the size message.
    EXPECT_EQ(inputHead(pipe, 5), "first");
    EXPECT_EQ(readInputFile(pipe, 100), "first\r\nsecond\r\n");
    EXPECT_EQ(readInputFile(pipe, 100), "first\r\nsecond\r\n");
    EXPECT_THAT([&] { readInputFile(pipe, 10); }, ::testing::ThrowsMessage<Error>(::testing::HasSubstr("çok büyük")));
    int status = 0;
    // Reaps the child so no zombie remains.
    waitpid(writer, &status, 0);
}

TEST(InputText, ReadsUtf8AsWindows1254AndRefusesWhatItCannotHold) {
    struct Case { const char* name; std::string bytes; std::string text; };
    // ASCII and Windows-1254 bytes stay as they are. Valid UTF-8 with non-ASCII letters is
    // converted, and a leading byte-order mark is dropped.
    const Case kCases[] = {
        {"Windows-1254 stays", "\xDE" "EV 0 \xB3", "\xDE" "EV 0 \xB3"},
        {"ASCII stays", "1 0 100.000 EKS", "1 0 100.000 EKS"},
        {"UTF-8 letters", "ŞEV ğ", "\xDE" "EV \xF0"},
        {"byte-order mark dropped", "\xEF\xBB\xBF" "ŞEV", "\xDE" "EV"},
        {"box bar saved as UTF-8", "a\xC2\xB3" "b", "a\xB3" "b"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(inputText(c.bytes), c.text);
    }
    EXPECT_THAT([] { inputText("yol \xE2\x88\x9E"); }, // infinity sign: no Windows-1254 byte
                ::testing::ThrowsMessage<Error>(::testing::HasSubstr("UTF-8")));
}

TEST(FreshFile, NeverWritesThroughAPlantedLink) {
    test::TemporaryFolder folder;
    test::writeBytes(folder / "target", "keep");
    // A symbolic link sits where the new file goes and points at a file that must stay untouched.
    std::filesystem::create_symlink(folder / "target", folder / "tmp.kse");
    // writeFreshFile must put a regular file in place of the link instead of following it.
    writeFreshFile(folder / "tmp.kse", "new\r\n");
    EXPECT_EQ(test::fileBytes(folder / "target"), "keep");
    EXPECT_FALSE(std::filesystem::is_symlink(folder / "tmp.kse"));
    EXPECT_EQ(test::fileBytes(folder / "tmp.kse"), "new\r\n");
    // A missing parent folder is reported as a creation error.
    EXPECT_THAT([] { writeFreshFile("/nonexistent/velkor/x", "x"); },
                ::testing::ThrowsMessage<Error>(::testing::StartsWith("Dosya oluşturulamadı")));
}

TEST(ReplaceAll, ReplacesEveryOccurrence) {
    // With ignoreCase the match folds ASCII case, and the default is case-sensitive. Matches are
    // taken left to right without overlap, so aaa gives ba.
    EXPECT_EQ(replaceAll("a.CKS/b.cks", ".cks", ".gec", true), "a.gec/b.gec");
    EXPECT_EQ(replaceAll("a.CKS", ".cks", ".gec"), "a.CKS");
    EXPECT_EQ(replaceAll("PSpsPs", "ps", "PE", true), "PEPEPE");
    EXPECT_EQ(replaceAll("aaa", "aa", "b"), "ba");
}

TEST(XmlEscape, EscapesReservedCharacters) {
    EXPECT_EQ(xmlEscape("a&b<c>d\"e"), "a&amp;b&lt;c&gt;d&quot;e");
    EXPECT_EQ(xmlEscape("1234.567"), "1234.567");
}
