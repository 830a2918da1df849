/*
 * Compiles small level texts and checks the tile records, the board size and the place and reason
 * of a refusal. The helper compiled expects success and hands back the layout, while failure
 * expects a refusal and hands back the error. Coordinates count grid cells, and a tile covers a
 * block of 2 x 2 of them.
 */
#include "board/MLayoutText.h"

#include <gtest/gtest.h>

namespace {

MLayout compiled(const std::string& text) {
    MLayout layout;
    MLayoutTextError error;
    // A fatal ASSERT cannot stand in a function that returns a value, so a failed compile is
    // reported here and the caller still goes on with the layout.
    EXPECT_TRUE(MLayoutText::compile(text, layout, error)) << error.line << ":" << error.column << " " << error.reason;
    return layout;
}

MLayoutTextError failure(const std::string& text) {
    MLayout layout;
    MLayoutTextError error;
    EXPECT_FALSE(MLayoutText::compile(text, layout, error)) << text;
    return error;
}

}  // namespace

TEST(MLayoutText, CompilesLayersInRowMajorOrderWithHalfTileOffsets) {
    MLayout layout = compiled(
        "# comment lines start with '#'; blank lines are ignored\n"
        "target 300            # seconds\n"
        "layer\n"
        "..##..\n"
        "..##..\n"
        "####..\n"
        "####..\r\n"
        "\n"
        "layer\n"
        ".##\n"
        ".##...\n");
    EXPECT_EQ(layout.targetTime, 300);
    EXPECT_EQ(layout.layers, 2);
    std::vector<std::tuple<int, int, int>> records;
    for (const MLayoutRecord& r : layout.records) {
        records.emplace_back(r.x, r.y, r.z);
    }
    EXPECT_EQ(records, (std::vector<std::tuple<int, int, int>>{{2, 0, 0}, {0, 2, 0}, {2, 2, 0}, {1, 0, 1}}));
    EXPECT_EQ(layout.width, 4);   // largest x + 2
    EXPECT_EQ(layout.height, 4);  // largest y + 2
    EXPECT_TRUE(layout.problems().empty());
}

TEST(MLayoutText, AStraddlingTileStartsAtTheFirstUnclaimedCell) {
    // The tile at (2, 0) claims columns 2 and 3 of rows 0 and 1. The next unclaimed cell is (0,
    // 1), whose tile runs down into row 2.
    MLayout layout = compiled("target 9\nlayer\n..##\n####\n##..\n");
    ASSERT_EQ(layout.records.size(), 2u);
    EXPECT_EQ(layout.records[0].x, 2);
    EXPECT_EQ(layout.records[0].y, 0);
    EXPECT_EQ(layout.records[1].x, 0);
    EXPECT_EQ(layout.records[1].y, 1);
}

TEST(MLayoutText, ErrorsNameTheLineAndColumn) {
    struct Case {
        const char* text;
        int line;
        int column;
        const char* reason;
    };
    // Lines and columns count from 1; 0, 0 marks a fault of the whole text. In the third case
    // columns 1 and 2 form a tile, which leaves column 3 without a partner.
    const Case cases[] = {
        {"layer\n##\n##\n##\n", 0, 0, "no \"target\""},
        {"target 10\n##\n##\n", 2, 1, "before the first \"layer\""},
        {"target 10\nlayer\n###\n###\n", 3, 3, "2 x 2 block"},
        {"target 10\nlayer\n.##\n..#\n", 3, 2, "2 x 2 block"},
        {"target 10\nlayer\n##\n", 3, 1, "2 x 2 block"},
        {"target 0\nlayer\n", 1, 8, "1 to 65535"},
        {"target 70000\nlayer\n", 1, 8, "1 to 65535"},
        {"target soon\nlayer\n", 1, 8, "1 to 65535"},
        {"target 5\ntarget 6\n", 2, 1, "second"},
        {"target 5\nlayer 2\n", 2, 7, "after \"layer\""},
        {"target 5\nlayer\n.\n", 0, 0, "no tiles"},
        {"target 5\nlayer\n##\n##\n.\n##\n##\n", 0, 0, "x = 0"},
    };
    for (const Case& c : cases) {
        MLayoutTextError error = failure(c.text);
        EXPECT_EQ(error.line, c.line) << c.text;
        EXPECT_EQ(error.column, c.column) << c.text;
        EXPECT_NE(error.reason.find(c.reason), std::string::npos) << c.text << " -> " << error.reason;
    }
}
