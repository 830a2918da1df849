/*
 * Checks the binary layout format and the rules a layout must meet. A file is a 14-byte header
 * followed by 8-byte records, with 16-bit fields stored low byte first. read() decodes the bytes,
 * problems() lists the rules that are broken, and load() refuses a layout that read() accepts but
 * that has a problem. The tests build bytes by hand or with toBytes() for the decoding, and fill
 * in the fields directly for the rules.
 */
#include "board/MLayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// With no records, toBytes() gives just the 14 header bytes; addRecord() can then append to them.
std::vector<uint8_t> header(uint16_t w, uint16_t h, uint16_t l, uint16_t target) {
    MLayout layout;
    layout.width = w;
    layout.height = h;
    layout.layers = l;
    layout.targetTime = target;
    return layout.toBytes();
}

void addRecord(std::vector<uint8_t>& bytes, std::initializer_list<uint8_t> record) {
    bytes.insert(bytes.end(), record);
}

}  // namespace

TEST(MLayout, ReadsHeaderFieldsLittleEndian) {
    // The padding is filled with non-zero bytes to show that it is ignored. The target time is
    // 0x2C, 0x01, that is 0x012C or 300.
    std::vector<uint8_t> bytes = {0xAA, 0xBB, 30, 0, 16, 0, 5, 0, 0xCC, 0xDD, 0x2C, 0x01, 0xEE, 0xFF};
    addRecord(bytes, {4, 0, 10, 0, 1, 0, 0x77, 0x88});
    MLayout layout;
    ASSERT_TRUE(layout.read(bytes.data(), bytes.size()));
    EXPECT_EQ(layout.width, 30);
    EXPECT_EQ(layout.height, 16);
    EXPECT_EQ(layout.layers, 5);
    EXPECT_EQ(layout.targetTime, 300);
    ASSERT_EQ(layout.records.size(), 1u);
    EXPECT_EQ(layout.records[0].x, 4);
    EXPECT_EQ(layout.records[0].y, 10);
    EXPECT_EQ(layout.records[0].z, 1);
}

TEST(MLayout, RecordCountFollowsTheSizeAndIgnoresATrailingFragment) {
    // Covers each possible remainder of a record, 0 to 7 bytes. The count is the size less 14,
    // divided by 8 and rounded down, so 144 records stay 144.
    for (size_t extra = 0; extra < 8; ++extra) {
        std::vector<uint8_t> bytes = header(300, 300, 1, 60);
        for (int k = 0; k < 144; ++k) {
            // Rows of 100 tiles two cells apart keep each coordinate within one byte and avoid
            // overlaps. Record 143 lands at x = 2 * 43 = 86, y = 2.
            addRecord(bytes,
                      {static_cast<uint8_t>(2 * (k % 100)), 0, static_cast<uint8_t>(2 * (k / 100)), 0, 0, 0, 0, 0});
        }
        bytes.insert(bytes.end(), extra, 0xFF);
        MLayout layout;
        ASSERT_TRUE(layout.read(bytes.data(), bytes.size()));
        ASSERT_EQ(layout.records.size(), 144u) << extra;
        EXPECT_EQ(layout.records[143].x, 2 * 43);
        EXPECT_TRUE(layout.problems().empty());
    }
}

TEST(MLayout, HeaderOnlyHoldsNoTilesAndShorterIsRefused) {
    std::vector<uint8_t> bytes = header(10, 10, 1, 60);
    MLayout layout;
    ASSERT_TRUE(layout.read(bytes.data(), bytes.size()));
    EXPECT_TRUE(layout.records.empty());
    std::string error;
    // The same bytes pass read() but not load(), which also applies the rules.
    EXPECT_FALSE(layout.load(bytes.data(), bytes.size(), &error));
    EXPECT_EQ(error, "holds no tiles");
    // 13 is the largest size that is still too short.
    for (size_t size : {size_t(0), size_t(1), size_t(13)}) {
        EXPECT_FALSE(layout.read(bytes.data(), size, &error)) << size;
        EXPECT_NE(error.find("shorter than the 14-byte header"), std::string::npos);
    }
    EXPECT_FALSE(layout.read(nullptr, 0, &error));
}

TEST(MLayout, ValidityRules) {
    struct Case {
        const char* what;
        std::vector<MLayoutRecord> records;
        uint16_t w, h, l;
        const char* problem;  // nullptr: valid
    };
    // Each row is built so that the expected problem is the first one reported. Tiles on one layer
    // overlap when x and y both differ by less than two: (0, 0) and (1, 1) do, (0, 0) and (2, 1)
    // do not. The large grid has 60000 * 60000 * 2 cells, 7.2 billion, which does not fit in 32
    // bits. The single tile sits at (2, 2), so the rules on x = 0 and y = 0 stay out of the way.
    const Case cases[] = {
        {"inside, y may equal H", {{0, 0, 0}, {2, 4, 0}}, 4, 4, 1, nullptr},
        {"x must be below W", {{0, 0, 0}, {4, 2, 0}}, 4, 4, 1, "outside the grid"},
        {"y must not exceed H", {{0, 0, 0}, {2, 5, 0}}, 4, 4, 1, "outside the grid"},
        {"z must be below L", {{0, 0, 0}, {2, 2, 1}}, 4, 4, 1, "outside the grid"},
        {"unsigned fields: 65535 is no -1", {{0, 0, 0}, {2, 2, 65535}}, 4, 4, 1, "outside the grid"},
        {"same layer, half a tile apart", {{0, 0, 0}, {1, 1, 0}}, 4, 4, 1, "overlaps"},
        {"the same cell twice", {{2, 2, 0}, {2, 2, 0}}, 4, 4, 1, "overlaps"},
        {"two apart do not overlap", {{0, 0, 0}, {2, 1, 0}}, 4, 4, 1, nullptr},
        {"stacked on other layers", {{1, 1, 0}, {1, 1, 1}}, 4, 4, 2, nullptr},
        {"all x zero", {{0, 0, 0}, {0, 2, 0}}, 4, 4, 1, "every tile has x = 0"},
        {"all y zero", {{0, 0, 0}, {2, 0, 0}}, 4, 4, 1, "every tile has y = 0"},
        {"grid too large", {{0, 0, 0}, {2, 2, 0}}, 60000, 60000, 2, "too large"},
        {"a single tile can never be taken", {{2, 2, 0}}, 4, 4, 1, "single tile"},
        {"three tiles: one pair, then a lone tile", {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, 4, 4, 1, nullptr},
    };
    for (const Case& c : cases) {
        MLayout layout;
        layout.width = c.w;
        layout.height = c.h;
        layout.layers = c.l;
        layout.records = c.records;
        std::vector<std::string> problems = layout.problems();
        if (c.problem == nullptr) {
            EXPECT_TRUE(problems.empty()) << c.what << ": " << (problems.empty() ? "" : problems[0]);
        } else {
            ASSERT_FALSE(problems.empty()) << c.what;
            EXPECT_NE(problems[0].find(c.problem), std::string::npos) << c.what << ": " << problems[0];
        }
    }
}

TEST(MLayout, TheTileLimitIsAllowedAndOneMoreIsRefused) {
    for (const size_t count : {MLayout::kMaxTiles, MLayout::kMaxTiles + 1, size_t(522000)}) {
        MLayout layout;
        layout.width = 1024;
        layout.height = 1024;
        layout.layers = 3;  // a grid within its own limit: only the count is wrong
        for (size_t k = 0; k < count; ++k) {
            // Fills layers of 500 by 500 tiles, two cells apart, so nothing overlaps. The largest
            // count reaches z = 521999 / 250000 = 2, still below the three layers.
            layout.records.push_back({static_cast<uint16_t>(2 * (k % 500)), static_cast<uint16_t>(2 * (k / 500 % 500)),
                                      static_cast<uint16_t>(k / 250000)});
        }
        const std::vector<std::string> problems = layout.problems();
        if (count <= MLayout::kMaxTiles) {
            EXPECT_TRUE(problems.empty()) << count << ": " << (problems.empty() ? "" : problems[0]);
        } else {
            // Exactly one problem: the excess count must not bring other complaints with it.
            ASSERT_EQ(problems.size(), 1u) << count;
            EXPECT_NE(problems[0].find("more than the 4096 a layout may have"), std::string::npos) << problems[0];
        }
    }
}

TEST(MLayout, BytesRoundTripWithZeroPadding) {
    MLayout layout;
    layout.width = 6;
    layout.height = 4;
    layout.layers = 2;
    layout.targetTime = 300;
    layout.records = {{0, 0, 0}, {4, 2, 1}};
    std::vector<uint8_t> bytes = layout.toBytes();
    ASSERT_EQ(bytes.size(), 14u + 16u);
    // The second record starts at 14 + 8 = 22 and ends with two padding bytes.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 22, bytes.end()), (std::vector<uint8_t>{4, 0, 2, 0, 1, 0, 0, 0}));
    // Joined with OR, the header's six padding bytes give zero just when each of them is zero.
    EXPECT_EQ(bytes[0] | bytes[1] | bytes[8] | bytes[9] | bytes[12] | bytes[13], 0);
    MLayout back;
    ASSERT_TRUE(back.load(bytes.data(), bytes.size()));
    EXPECT_EQ(back.targetTime, 300);
    EXPECT_EQ(back.records[1].z, 1);
    EXPECT_EQ(back.shadeLayers(), 2);
}
