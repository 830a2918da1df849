#pragma once

#include "board/MLayout.h"
#include "board/MLayoutText.h"

#include <string>

// KMahjongg's ".layout" text: a first line "kmahjongg-layout-v1.0" or "-v1.1", then the layers
// bottom up as rows of quarter-tile characters, each tile written as "12" over "43" (its
// top-left, top-right, bottom-right and bottom-left corners) and "." for an empty cell. Version
// 1.0 boards are 32 x 16 cells a layer; version 1.1 gives the size in "w", "h" and "d" lines.
// Lines starting with "#" are comments.
class MKmahjonggLayout {
public:
    static bool isLayout(const std::string& text);
    // The layout the text describes; false with the line, column and reason of the first fault.
    static bool parse(const std::string& text, MLayout& layout, MLayoutTextError& error);
};
