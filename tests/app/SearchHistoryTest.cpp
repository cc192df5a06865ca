/*
 * Checks the search-box history. rememberSearchText puts a typed text at the top of the list once,
 * comparing letter case the way the search does. The round trip through joinHistory and
 * splitHistory keeps only the ten newest entries, newest first.
 */
#include "app/SearchHistory.h"

#include <gmock/gmock.h>

namespace velkor {
namespace {

using ::testing::ElementsAre;
using History = std::vector<std::string>;

struct Case {
    const char* name;
    History before;
    std::string text;
    History after;
};

// In the Turkish case the stored entry differs from "il" only in letter case, so it is replaced by
// the text as typed now instead of staying beside it.
const Case kCases[] = {
    {"a new text goes to the top", {"Line", "Profile"}, "Alignment", {"Alignment", "Line", "Profile"}},
    {"the same text in other letter case moves up as typed now",
     {"Line", "Alignment", "Profile"},
     "alignment",
     {"alignment", "Line", "Profile"}},
    {"an empty text changes nothing", {"Line"}, "", {"Line"}},
    {"Turkish capitals fold like the search", {"\xC4\xB0L", "Yol"}, "il", {"il", "Yol"}}, // "İL"
    {"the first history entry stays where it is when typed again", {"Line", "Yol"}, "Line", {"Line", "Yol"}},
};

TEST(RememberSearchText, PutsTheTextAtTheTopOnce) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rememberSearchText(c.before, c.text), c.after);
    }
}

TEST(JoinHistory, KeepsTheTenNewestOfElevenTexts) {
    History history;
    for (int i = 1; i <= 11; ++i)
        history = rememberSearchText(history, "text" + std::to_string(i));
    const std::string joined = joinHistory(history);
    // The first 16 bytes hold the two newest texts with CRLF after each, so the stored text starts
    // with the latest search.
    EXPECT_EQ(joined.substr(0, 16), "text11\r\ntext10\r\n");
    EXPECT_THAT(splitHistory(joined), ElementsAre("text11", "text10", "text9", "text8", "text7", "text6",
                                                  "text5", "text4", "text3", "text2"));
}

TEST(SplitHistory, AnEmptyHistoryHasNoEntries) {
    // An empty stored text gives no entries, not one empty entry.
    EXPECT_TRUE(splitHistory("").empty());
    EXPECT_THAT(splitHistory(joinHistory({"Line"})), ElementsAre("Line"));
}

} // namespace
} // namespace velkor
