/*
 * Feeds layout texts of the two peer formats to their parsers and to MLayoutImport, which tells
 * the formats apart and adds names and target times. Good texts are compared tile by tile in the
 * grid of half tiles. Damaged ones must give the right line and a reason that contains the
 * expected words. The rest covers how a name is chosen, how it becomes a file name, and how the
 * target time grows with the number of tiles.
 */
#include "board/MLayoutImport.h"

#include "board/MGnomeMap.h"
#include "board/MKmahjonggLayout.h"
#include "board/MLayoutPace.h"
#include "board/MStandaloneBoard.h"
#include "common/Random.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

using Place = std::tuple<int, int, int>;

// Keeps the order of the records, so the comparisons below also fix the order in which the parsers
// give out tiles.
std::vector<Place> placesOf(const MLayout& layout) {
    std::vector<Place> places;
    for (const MLayoutRecord& record : layout.records) {
        places.emplace_back(record.x, record.y, record.z);
    }
    return places;
}

// Version 1.0: 32 x 16 cells a layer, layers one after another; here a pair on the bottom
// layer, a tile half a tile lower between them, and one tile on the second layer.
std::string version10() {
    std::string text = "kmahjongg-layout-v1.0\n";
    // The 32 rows are two layers of 16, so rows[17] is row 1 of the second layer. A tile is four
    // cells: 1 and 2 on top, 4 and 3 below. The tile between the pair starts at column 8 of row 2,
    // where the row "43..4312" ends in its upper corners.
    std::vector<std::string> rows(32, std::string(32, '.'));
    rows[1].replace(2, 8, "12..12..");
    rows[2].replace(2, 8, "43..4312");
    rows[3].replace(2, 8, "......43");
    rows[17].replace(4, 2, "12");
    rows[18].replace(4, 2, "43");
    for (const std::string& row : rows) {
        text += row + "\n";
    }
    return text;
}

TEST(MLayoutImport, ReadsBothKmahjonggVersionsAtTheirGridOrigin) {
    MLayout layout;
    MLayoutTextError error;
    ASSERT_TRUE(MKmahjonggLayout::parse(version10(), layout, error)) << error.line << ": " << error.reason;
    // Columns and rows count from the smallest used: 2 and 1 here. The tile at column 8, row 2
    // becomes x 6, y 1, and the one on the second layer at column 4, row 1 becomes x 2, y 0.
    EXPECT_EQ(placesOf(layout), (std::vector<Place>{{0, 0, 0}, {4, 0, 0}, {6, 1, 0}, {2, 0, 1}}));
    // The size covers whole tiles, two cells beyond the farthest corner: 6 + 2 across and 1 + 2
    // down.
    EXPECT_EQ(layout.width, 8);
    EXPECT_EQ(layout.height, 3);
    EXPECT_EQ(layout.layers, 2);

    // Version 1.1 gives its size; comments anywhere; the corners may come swapped, as some of
    // the peers' own files have them ("32" under "12").
    const std::string v11 =
        "kmahjongg-layout-v1.1\n# Board size in quarter tiles\nw6\nh2\nd2\n# Level 0\n121212\n434332\n"
        "# Level 1\n..12..\r\n..43..  \n";
    // The same layout object is used again, so the parser must replace the earlier tiles and not
    // add to them. The carriage return and the trailing blanks on the second level must not count
    // as cells.
    ASSERT_TRUE(MKmahjonggLayout::parse(v11, layout, error)) << error.line << ": " << error.reason;
    EXPECT_EQ(placesOf(layout), (std::vector<Place>{{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {2, 0, 1}}));
}

TEST(MLayoutImport, ReadsEveryGnomeMapWithHalfTilesAndLayers) {
    // The map counts in whole tiles and the layout in halves, so each coordinate doubles: the
    // column at 3.5 goes to x 7, and its tiles at 0 and 1 go to y 0 and 2.
    const std::string text = R"(<!-- the peers' files open with comments -->
<mahjongg>
  <map name="Small" scorename="small">
    <layer z="0">
      <row y="0" left="0" right="2"/>
      <column x="3.5" top="0" bottom="1"/>
    </layer>
    <block z="1" left="0" right="1" top="0" bottom="0"/>
    <tile x="1" y="0.5" z="2"/>
  </map>
  <map scorename="unnamed"><tile x="0" y="0"/><tile x="1" y="1"/></map>
  <map name="Broken"><tile x="0" y="0"/><tile x="0.5" y="0"/></map>
</mahjongg>)";
    std::vector<MGnomeMapEntry> maps;
    MLayoutTextError error;
    // Parsing succeeds although the third map is broken. Failure belongs to the single entry,
    // which still takes its place in the list.
    ASSERT_TRUE(MGnomeMap::parse(text, maps, error)) << error.reason;
    ASSERT_EQ(maps.size(), 3u);
    EXPECT_EQ(maps[0].name, "Small");
    ASSERT_TRUE(maps[0].ok) << maps[0].error.reason;
    EXPECT_EQ(
        placesOf(maps[0].layout),
        (std::vector<Place>{{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {7, 0, 0}, {7, 2, 0}, {0, 0, 1}, {2, 0, 1}, {2, 1, 2}}));
    // Without a name attribute the scorename serves as the name.
    EXPECT_EQ(maps[1].name, "unnamed");
    EXPECT_TRUE(maps[1].ok);
    // A damaged map names its own line and leaves the others be.
    EXPECT_FALSE(maps[2].ok);
    EXPECT_EQ(maps[2].error.line, 12);
    EXPECT_NE(maps[2].error.reason.find("overlaps"), std::string::npos) << maps[2].error.reason;
}

TEST(MLayoutImport, DamagedFilesAreRefusedWithTheirLineAndReason) {
    std::string manyTiles = "<mahjongg><map name=\"big\">";
    for (int y = 0; y < 65; ++y) {
        manyTiles += "<row y=\"" + std::to_string(y) + "\" left=\"0\" right=\"63\"/>\n";
    }
    manyTiles += "</map></mahjongg>";
    struct Case {
        const char* name;
        std::string text;
        int line;
        const char* reason;
    };
    const Case cases[] = {
        {"another format", "hello\n", 0, "neither"},
        {"an unknown version", "kmahjongg-layout-v2.0\n1243\n", 1, "version"},
        {"a stray character", "kmahjongg-layout-v1.0\n..12x.\n..43..\n", 2, "unexpected character 'x'"},
        {"a corner missing", "kmahjongg-layout-v1.0\n..12..\n..4...\n", 2, "three other corners"},
        {"a corner of no tile", "kmahjongg-layout-v1.0\n1212.2\n4343..\n", 2, "belongs to no tile"},
        {"a row past the width", "kmahjongg-layout-v1.1\nw4\nh2\nd1\n121212\n434343\n", 5, "longer"},
        {"rows past the depth", "kmahjongg-layout-v1.1\nw4\nh1\nd1\n1212\n4343\n", 6, "layers"},
        {"a tile split by the layer's end", "kmahjongg-layout-v1.1\nw4\nh1\nd2\n1212\n4343\n", 5, "corners"},
        {"a bad size", "kmahjongg-layout-v1.1\nw0\nh2\nd1\n", 2, "board size"},
        {"a single tile", "kmahjongg-layout-v1.0\n12\n43\n", 0, "single tile"},
        {"no tiles", "kmahjongg-layout-v1.0\n....\n", 0, "no tiles"},
        {"broken XML", "<mahjongg><map name=\"x\"><tile x=\"0\"</map>", 1, "XML"},
        {"no map inside", "<mahjongg></mahjongg>", 0, "no <map>"},
        {"a quarter tile", "<mahjongg><map>\n<tile x=\"0.25\" y=\"0\"/></map></mahjongg>", 2, "half tile"},
        {"a span of part of a tile", "<mahjongg><map>\n<row y=\"0\" left=\"0\" right=\"1.5\"/></map></mahjongg>", 2,
         "whole number"},
        {"a missing coordinate", "<mahjongg><map>\n\n<column top=\"0\" bottom=\"1\"/></map></mahjongg>", 3, "\"x\""},
        {"a negative layer", "<mahjongg><map><layer z=\"-1\">\n<tile x=\"0\" y=\"0\"/></layer></map></mahjongg>", 1,
         "layer"},
        {"an unknown element", "<mahjongg><map>\n<tree x=\"0\"/></map></mahjongg>", 2, "not a tile"},
        {"a far tile", "<mahjongg><map><tile x=\"0\" y=\"0\"/>\n<tile x=\"5000\" y=\"0\"/></map></mahjongg>", 2,
         "half tile"},
        {"more tiles than the limit", manyTiles, 65, "more than 4096"},
    };
    for (const Case& c : cases) {
        // A text that yields nothing still gives one entry, with ok false and the error in it, so
        // a caller always has something to report.
        std::vector<MImportedLayout> found = MLayoutImport::importText(c.text, "", "damaged");
        ASSERT_EQ(found.size(), 1u) << c.name;
        EXPECT_FALSE(found[0].ok) << c.name;
        EXPECT_EQ(found[0].error.line, c.line) << c.name << ": " << found[0].error.reason;
        EXPECT_NE(found[0].error.reason.find(c.reason), std::string::npos) << c.name << ": " << found[0].error.reason;
    }
}

TEST(MLayoutImport, NamesComeFromTheDesktopFileOrTheFileName) {
    // Two tiles, because a layout with a single one is refused.
    const std::string layout = "kmahjongg-layout-v1.0\n1212\n4343\n";
    // The translated name comes first and must be passed over for the plain one, which must also
    // lose its carriage return.
    const std::string desktop = "[KMahjonggLayout]\nName[de]=Schlüssel\r\nName=Key\r\nDescription=A key\n";
    EXPECT_EQ(MLayoutImport::importText(layout, desktop, "key").at(0).name, "Key");
    EXPECT_EQ(MLayoutImport::importText(layout, "", "key").at(0).name, "key");
    const std::string map = "<mahjongg><map><tile x=\"0\" y=\"0\"/><tile x=\"1\" y=\"1\"/></map></mahjongg>";
    // A map without any name takes the file's stem and its number within the file.
    EXPECT_EQ(MLayoutImport::importText(map, "", "maps").at(0).name, "maps 1");
}

TEST(MLayoutImport, FileStemsStayInsideTheFolder) {
    struct Case {
        const char* name;
        const char* stem;
    };
    // A leading dot and each slash, backslash or tab become underscores. The letter ü is two bytes
    // in UTF-8 and gives two of them. A name with nothing left in it falls back to "layout".
    const Case cases[] = {
        {"Pyramid's Walls", "Pyramid's Walls"},
        {"../../etc/passwd", "_._.._etc_passwd"},
        {".hidden", "_hidden"},
        {"a\\b\tc", "a_b_c"},
        {"  ", "layout"},
        {"", "layout"},
        {"trailing dot.", "trailing dot"},
        {"Schlüssel", "Schl__ssel"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MLayoutImport::fileStem(c.name), c.stem) << c.name;
    }
    // Longer names are cut to the limit and not refused.
    EXPECT_EQ(MLayoutImport::fileStem(std::string(300, 'a')).size(), MLayoutImport::kMaxFileStem);
}

// The pacing matches the shipped levels' rule: a whole number of ten seconds, more for more
// tiles, and the same layout always gets the same target.
TEST(MLayoutImport, ImportedTargetsArePacedAndRepeatable) {
    std::string small = "kmahjongg-layout-v1.0\n";
    std::string large = small;
    // A row of tiles takes two lines of text. The small layout gets 4 rows of 4 tiles, 16 in all,
    // and the large one 8 rows of 8, 64 in all.
    for (int row = 0; row < 16; ++row) {
        small += row < 4 ? "12121212\n43434343\n" : "";
        large += row < 8 ? "1212121212121212\n4343434343434343\n" : "";
    }
    const MImportedLayout a = MLayoutImport::importText(small, "", "small").at(0);
    const MImportedLayout b = MLayoutImport::importText(large, "", "large").at(0);
    ASSERT_TRUE(a.ok && b.ok);
    EXPECT_EQ(a.layout.targetTime % 10, 0);
    EXPECT_GE(a.layout.targetTime, 10);
    EXPECT_GT(b.layout.targetTime, a.layout.targetTime);
    // Imports the same text again in whatever state the earlier imports left, so a pace that
    // depended on that state would show here.
    EXPECT_EQ(MLayoutImport::importText(large, "", "large").at(0).layout.targetTime, b.layout.targetTime);
    // 64 tiles: at least a second a pair for a good player, at 45 % of the target.
    EXPECT_GE(b.layout.targetTime, 32 / MLayoutPace::kGoodShare);
}

}  // namespace
