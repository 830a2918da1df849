#pragma once

#include "board/MLayout.h"
#include "board/MLayoutText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>

// A layout from (x, y, z) triples; the grid is the smallest the triples fit unless given.
inline MLayout layoutOf(std::initializer_list<MLayoutRecord> records, uint16_t layers = 0) {
    MLayout layout;
    layout.targetTime = 100;
    for (const MLayoutRecord& r : records) {
        layout.records.push_back(r);
        layout.width = std::max<uint16_t>(layout.width, static_cast<uint16_t>(r.x + 2));
        layout.height = std::max<uint16_t>(layout.height, static_cast<uint16_t>(r.y + 2));
        layout.layers = std::max<uint16_t>(layout.layers, static_cast<uint16_t>(r.z + 1));
    }
    layout.layers = std::max(layout.layers, layers);
    return layout;
}

// The classic 144-tile turtle, compiled from its readable form.
inline MLayout turtleLayout() {
    std::ifstream in(LUMARIX_TEST_SOURCE_DIR "tests/board/fixtures/turtle.txt");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    MLayout layout;
    MLayoutTextError error;
    EXPECT_TRUE(MLayoutText::compile(text, layout, error)) << error.line << ": " << error.reason;
    return layout;
}

// The layout with its topmost tile (the last record of the highest layer) taken away: the odd
// twin of an even layout.
inline MLayout withoutTopTile(MLayout layout) {
    auto top = std::max_element(layout.records.begin(), layout.records.end(),
                                [](const MLayoutRecord& a, const MLayoutRecord& b) { return a.z < b.z; });
    layout.records.erase(top);
    return layout;
}
