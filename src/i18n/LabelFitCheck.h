#pragma once

#include <string>
#include <vector>

#include "engine/Node.h"

// Finds the texts that do not fit their place, for the review tools and the tests that go
// through every language: a label whose text is cut (it could not shrink enough for its box
// or its maximum width), and a label whose text is wider than the picture it is drawn on (a
// button's frame, a marker, a bubble, a board) or reaches out of it at a side.
class LabelFitCheck {
public:
    // Points a text may overhang its picture, for the glyphs' side bearings.
    static constexpr float kSlack = 2.0f;

    // One line per misfit under root, naming the text and by how much it misses.
    static std::vector<std::string> findMisfits(const lx::Node* root);
};
