// The stakeout list's three forms, byte for byte against files written by hand from their rules:
// CSV (UTF-8, comma-separated, millimetres), the same rows with blanks, GSI-16 point records.

#include "TestFiles.h"
#include "formats/stakeout/StakeoutDriver.h"
#include "formats/stakeout/StakeoutFiles.h"
#include "platform/Error.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velkor {
namespace {

using ::testing::StrEq;
using ::testing::ThrowsMessage;

std::string fixture(const std::string& name) {
    return test::fileBytes(std::filesystem::path(VELKOR_FIXTURES) / "formats" / "stakeout" / name);
}

// A height and none, a Turkish letter, a name longer than a GSI word, an offset that rounds to zero,
// negative coordinates and a half millimetre in GSI's rounding.
const std::vector<StakeoutPoint> kPoints = {
    {"E0+020", StakeoutPointKind::Interval, 20, 0, {498231.456, 4421885.047}, 813.0},
    {"SC0+392.013", StakeoutPointKind::ElementStart, 392.013, 0, {498500.1234, 4422001.9876}, std::nullopt},
    {"ŞEV0+400.000", StakeoutPointKind::CrossSection, 400, -7.5, {498510, 4421990}, 811.9},
    {"HENDEKTABANI0+400.000", StakeoutPointKind::CrossSection, 400, -0.0002, {498517.5, 4421985.25}, 810.0},
    {"E0+040", StakeoutPointKind::Interval, 40, 0, {-12.3456, 0.0004}, -1.5},
};

TEST(StakeoutFiles, WritesEachFormAsItsRulesSay) {
    EXPECT_EQ(stakeoutCsv(kPoints), fixture("five_points.csv"));
    EXPECT_EQ(stakeoutText(kPoints), fixture("five_points.txt"));
    std::size_t shortened = 0;
    EXPECT_EQ(stakeoutGsi(kPoints, &shortened), fixture("five_points.gsi"));
    EXPECT_EQ(shortened, 1u);
}

TEST(StakeoutFiles, TheFormFollowsTheExtension) {
    struct Case {
        const char* file;
        StakeoutForm form;
    };
    const Case kCases[] = {{"a.csv", StakeoutForm::Csv}, {"A.CSV", StakeoutForm::Csv}, {"yol.txt", StakeoutForm::Text},
                           {"x/ROAD.Gsi", StakeoutForm::Gsi}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(stakeoutForm(c.file), c.form);
    }
    EXPECT_THAT([] { stakeoutForm("liste.xls"); },
                ThrowsMessage<UsageError>(StrEq("Aplikasyon listesinin adı .csv, .txt ya da .gsi ile bitmeli: liste.xls")));
}

TEST(StakeoutFiles, TheIntervalIsADistanceInMetres) {
    struct Case {
        const char* given;
        double interval;
    };
    const Case kCases[] = {{"", 20}, {"25", 25}, {"12.5", 12.5}, {" 0.01 ", 0.01}, {"100000", 100000}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.given);
        OutputOptions options;
        if (*c.given)
            options.settings["stakeout-interval"] = c.given;
        EXPECT_EQ(stakeoutInterval(options), c.interval);
    }
    for (const char* wrong : {"0", "-5", "abc", "12,5", "0.009", "1e9", "nan"}) {
        SCOPED_TRACE(wrong);
        OutputOptions options;
        options.settings["stakeout-interval"] = wrong;
        EXPECT_THAT([&] { stakeoutInterval(options); },
                    ThrowsMessage<UsageError>(StrEq(std::string("--stakeout-interval: '") + wrong +
                                                    "' 0.01 ile 100000 m arasında bir aralık değil.")));
    }
}

} // namespace
} // namespace velkor
