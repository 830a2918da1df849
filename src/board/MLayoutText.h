#pragma once

#include "board/MLayout.h"

#include <string>

// Where and why a readable layout could not be compiled; line and column count from 1
// (line 0: the text as a whole).
struct MLayoutTextError {
    int line = 0;
    int column = 0;
    std::string reason;
};

// The level designer's readable layout form: "target N", then per layer a "layer" line and a
// character grid in half-tile cells ('.' or ' ' empty, anything else filled), each tile a 2 x 2
// block taken greedily in row-major order. Lines starting with "# " are comments.
class MLayoutText {
public:
    // Compiles the text into a layout ready to be written out; false with the first error.
    static bool compile(const std::string& text, MLayout& layout, MLayoutTextError& error);
};
