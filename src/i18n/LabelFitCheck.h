#pragma once

#include <string>
#include <vector>

#include "engine/Node.h"

namespace lx {
class Label;
struct TextImage;
}  // namespace lx

// Finds the texts that do not fit their place, for the review tools and the tests that go
// through every language: a label whose text is cut (it could not shrink enough for its box
// or its maximum width), and a label whose text is wider than the picture it is drawn on (a
// button's frame, a marker, a bubble, a board) or reaches out of it at a side, and a label
// whose outline fills a letter's counter (the hole of an o, an e, an R) at either art scale, so
// that the word reads as a dark plate.
class LabelFitCheck {
public:
    // Points a text may overhang its picture, for the glyphs' side bearings.
    static constexpr float kSlack = 2.0f;

    // The content scales the art comes in (points to pixels).
    static constexpr float kArtScales[] = {0.5f, 1.0f};

    // One line per misfit under root, naming the text and by how much it misses.
    static std::vector<std::string> findMisfits(const lx::Node* root);
    // How many counters of the label's text its outline fills at the given scale: holes of the
    // text drawn without its outline in which the outline leaves no pixel clear.
    static int closedCounters(const lx::Label& label, float pixelsPerPoint);
    // The holes of `letters` (regions short of ink that no edge of the bitmap reaches, a few
    // pixels and more) that `outlined`, the same text drawn with its outline, covers whole.
    static int filledHoles(const lx::TextImage& letters, const lx::TextImage& outlined);
};
