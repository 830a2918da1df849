#pragma once

#include "board/MLayout.h"
#include "board/MLayoutText.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

// The classic 144-tile turtle the board benchmarks measure on, compiled from its readable form.
inline MLayout turtle() {
    std::ifstream in(LUMARIX_TEST_SOURCE_DIR "tests/board/fixtures/turtle.txt");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    MLayout layout;
    MLayoutTextError error;
    if (!MLayoutText::compile(text, layout, error) || layout.records.size() != 144) {
        std::abort();
    }
    return layout;
}

// The turtle with its top tile taken away: its odd twin.
inline MLayout oddTwin() {
    MLayout layout = turtle();
    auto top = std::max_element(layout.records.begin(), layout.records.end(),
                                [](const MLayoutRecord& a, const MLayoutRecord& b) { return a.z < b.z; });
    layout.records.erase(top);
    return layout;
}
