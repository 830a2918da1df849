#include "engine/text/LineBreaker.h"

#include <gtest/gtest.h>

namespace lx {
namespace {

// Every character one unit wide, so widths are character counts.
std::vector<std::u32string> wrapUnits(const std::u32string& text, float maxWidth) {
    std::vector<float> advances(text.size(), 1.0f);
    std::vector<bool> clusterStart(text.size(), true);
    std::vector<std::u32string> lines;
    for (const LineRange& range : LineBreaker::wrap(text, advances, clusterStart, maxWidth)) {
        lines.push_back(text.substr(range.start, range.end - range.start));
    }
    return lines;
}

TEST(LineBreaker, BreaksAtSpacesAndDropsThem) {
    EXPECT_EQ(wrapUnits(U"one two three", 8), (std::vector<std::u32string>{U"one two", U"three"}));
    EXPECT_EQ(wrapUnits(U"one   two", 5), (std::vector<std::u32string>{U"one", U"two"}));
    EXPECT_EQ(wrapUnits(U"one two", 0), (std::vector<std::u32string>{U"one two"}));
}

TEST(LineBreaker, CutsAWordLongerThanTheLine) {
    EXPECT_EQ(wrapUnits(U"abcdefgh", 3), (std::vector<std::u32string>{U"abc", U"def", U"gh"}));
}

TEST(LineBreaker, CjkBreaksBetweenCharactersButNotBeforeClosingMarks) {
    EXPECT_EQ(wrapUnits(U"日本語です", 3), (std::vector<std::u32string>{U"日本語", U"です"}));
    // "。" may not begin a line, so "す。" moves down together.
    EXPECT_EQ(wrapUnits(U"日本です。", 4), (std::vector<std::u32string>{U"日本で", U"す。"}));
    // "「" may not end a line.
    EXPECT_EQ(wrapUnits(U"あい「う」", 3), (std::vector<std::u32string>{U"あい", U"「う」"}));
}

TEST(LineBreaker, KoreanBreaksAtSpacesNotInsideWords) {
    EXPECT_EQ(wrapUnits(U"모든 타일을 맞추세요", 7), (std::vector<std::u32string>{U"모든 타일을", U"맞추세요"}));
    EXPECT_EQ(wrapUnits(U"레벨 완료!", 4), (std::vector<std::u32string>{U"레벨", U"완료!"}));
    // A word longer than the line is still cut rather than overflowing.
    EXPECT_EQ(wrapUnits(U"맞추세요", 3), (std::vector<std::u32string>{U"맞추세", U"요"}));
    // Hanja in Korean text and Japanese next to Hangul keep the between-character rule.
    EXPECT_EQ(wrapUnits(U"한日本", 2), (std::vector<std::u32string>{U"한日", U"本"}));
}

TEST(LineBreaker, NeverBreaksInsideACluster) {
    const std::u32string text = U"abcd";
    std::vector<float> advances{1, 0, 1, 1};
    std::vector<bool> clusterStart{true, false, true, true};
    const auto lines = LineBreaker::wrap(text, advances, clusterStart, 1.5f);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].end, 2u);
}

}  // namespace
}  // namespace lx
