/*
 * Walks a node tree depth first and gathers a message for each problem found on a label. The cheap
 * tests read the label's own cut flag and compare its transformed text box with the parent
 * sprite's width. The outline test draws the text twice, with the outline clear and with it
 * visible, then flood-fills the first bitmap to find enclosed holes and looks in the second for
 * holes with no clear pixel left. Both bitmaps must have the same size, because a pixel index
 * found in one is used in the other.
 */
#include "i18n/LabelFitCheck.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/text/TextRasterizer.h"

namespace {

std::string describe(const lx::Label& label, const std::string& problem) {
    return "\"" + label.getString() + "\" " + problem;
}

// The text's own box (effect margins left out) in the parent's space.
lx::Rect textBoxInParent(const lx::Label& label) {
    const lx::Size content = label.getContentSize();
    const lx::Size text = label.getTextSize();
    // The margins are taken to be equal on opposite sides, as the rasteriser pads them, so half
    // the difference is the text's lower corner in label space.
    const lx::Vec2 inset((content.width - text.width) * 0.5f, (content.height - text.height) * 0.5f);
    const lx::Mat4 toParent = label.getNodeToParentTransform();
    const lx::Vec2 corners[] = {inset, inset + lx::Vec2(text.width, 0.0f), inset + lx::Vec2(0.0f, text.height),
                                inset + lx::Vec2(text.width, text.height)};
    lx::Rect box;
    for (int i = 0; i < 4; ++i) {
        const lx::Vec2 point = toParent.transformPoint(corners[i]);
        // The first corner starts the box, so the default rectangle never becomes part of the
        // union. All four corners are needed because a rotated label can have any of them
        // outermost.
        box =
            i == 0 ? lx::Rect(point.x, point.y, 0.0f, 0.0f) : box.unionWithRect(lx::Rect(point.x, point.y, 0.0f, 0.0f));
    }
    return box;
}

// The tests are independent: one label can add a message for being cut, one for each art scale and
// one for its overhang.
void checkLabel(const lx::Label& label, std::vector<std::string>& misfits) {
    if (label.getString().empty() || !label.isVisible()) {
        return;
    }
    if (label.isTextCut()) {
        misfits.push_back(describe(label, "is cut even at the smallest size it may take"));
    }
    for (float scale : LabelFitCheck::kArtScales) {
        if (const int closed = LabelFitCheck::closedCounters(label, scale); closed > 0) {
            char what[96];
            std::snprintf(what, sizeof what, "has %d letter holes its outline fills at %.1f pixels a point", closed,
                          scale);
            misfits.push_back(describe(label, what));
        }
    }
    const auto* picture = dynamic_cast<const lx::Sprite*>(label.getParent());
    if (picture == nullptr || picture->getContentSize().width <= 0.0f) {
        return;
    }
    const lx::Rect box = textBoxInParent(label);
    const lx::Size room = picture->getContentSize();
    // Across only: the line box's height holds the font's whole ascent and descent, which the
    // tall scripts' fonts make far larger than the ink.
    const float overhang = std::max(-box.getMinX(), box.getMaxX() - room.width);
    // The overhang is the worse of the two sides, negative when the text lies inside. Text from -3
    // to 98 on a picture 100 wide gives max(3, -2) = 3, which is above the slack of 2 and is
    // reported.
    if (overhang > LabelFitCheck::kSlack) {
        char where[160];
        std::snprintf(where, sizeof where,
                      "reaches %.0f points out of its picture %.0f points wide (text from %.0f to %.0f)", overhang,
                      room.width, box.getMinX(), box.getMaxX());
        misfits.push_back(describe(label, where));
    }
}

// Pixels whose coverage is at least half are ink (or outline).
constexpr uint8_t kCovered = 128;
// Holes this small (in pixels) are the anti-aliasing between touching strokes, not counters.
constexpr int kSmallestCounter = 3;

// Marks with `mark` every pixel 4-connected to (x, y) that is not ink and not marked yet;
// returns how many.
int floodHole(const lx::TextImage& ink, std::vector<int>& marks, int x, int y, int mark, std::vector<int>& pixels) {
    // The caller's buffer is reused and afterwards holds the indexes of this region alone. The
    // starting pixel must be unmarked and not ink, which the caller checks first.
    pixels.clear();
    std::vector<int> stack = {y * ink.width + x};
    marks[static_cast<size_t>(stack.back())] = mark;
    while (!stack.empty()) {
        const int at = stack.back();
        stack.pop_back();
        pixels.push_back(at);
        // Indexes run row by row: in a bitmap 10 wide, 23 is column 3 of row 2.
        const int px = at % ink.width;
        const int py = at / ink.width;
        const int next[4][2] = {{px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}};
        for (const auto& [nx, ny] : next) {
            if (nx < 0 || ny < 0 || nx >= ink.width || ny >= ink.height) {
                continue;
            }
            const int index = ny * ink.width + nx;
            if (marks[static_cast<size_t>(index)] == 0 && ink.rgba[static_cast<size_t>(index) * 4 + 3] < kCovered) {
                // Marking on push, not on pop, lets each pixel enter the stack once; otherwise the
                // returned count would include duplicates.
                marks[static_cast<size_t>(index)] = mark;
                stack.push_back(index);
            }
        }
    }
    return static_cast<int>(pixels.size());
}

}  // namespace

int LabelFitCheck::filledHoles(const lx::TextImage& ink, const lx::TextImage& outlined) {
    if (ink.width != outlined.width || ink.height != outlined.height) {
        return 0;
    }
    const int w = ink.width;
    const int h = ink.height;
    std::vector<int> marks(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    std::vector<int> pixels;
    auto open = [&](int x, int y) {
        const auto index = static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
        return marks[index] == 0 && ink.rgba[index * 4 + 3] < kCovered;
    };
    // Zero means not visited, so marks start at 1. Flooding inwards from the four edges first
    // means that whatever is still open afterwards is enclosed by ink.
    constexpr int kOutside = 1;
    for (int x = 0; x < w; ++x) {
        for (int y : {0, h - 1}) {
            if (open(x, y)) {
                floodHole(ink, marks, x, y, kOutside, pixels);
            }
        }
    }
    for (int y = 0; y < h; ++y) {
        for (int x : {0, w - 1}) {
            if (open(x, y)) {
                floodHole(ink, marks, x, y, kOutside, pixels);
            }
        }
    }
    int closed = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The flood runs only from an open pixel and marks its whole region, so a hole is
            // judged once, and one below the minimum size is skipped for good.
            if (!open(x, y) || floodHole(ink, marks, x, y, kOutside + 1, pixels) < kSmallestCounter) {
                continue;
            }
            // One pixel under half coverage is enough to keep a hole open: 12 pixels with 11
            // covered do not count as closed.
            const bool clearPixel = std::any_of(pixels.begin(), pixels.end(), [&](int index) {
                return outlined.rgba[static_cast<size_t>(index) * 4 + 3] < kCovered;
            });
            closed += clearPixel ? 0 : 1;
        }
    }
    return closed;
}

namespace {

void walk(const lx::Node* node, std::vector<std::string>& misfits) {
    if (const auto* label = dynamic_cast<const lx::Label*>(node)) {
        checkLabel(*label, misfits);
    }
    for (const lx::Node* child : node->getChildren()) {
        walk(child, misfits);
    }
}

}  // namespace

int LabelFitCheck::closedCounters(const lx::Label& label, float pixelsPerPoint) {
    lx::TextStyle style = label.getDrawnStyle();
    if (style.outlineWidth <= 0.0f || label.getString().empty() || !label.isVisible()) {
        return 0;
    }
    style.pixelsPerPoint = pixelsPerPoint;
    // A shadow would add alpha inside the holes and be mistaken for ink or outline.
    style.shadow = false;
    // The same bitmap with the outline drawn clear: the letters alone, placed as with it.
    lx::TextStyle lettersOnly = style;
    // Only the colour's alpha changes. The outline width stays, since the padding depends on it
    // and filledHoles answers 0 for bitmaps of different sizes.
    lettersOnly.outlineColor.a = 0;
    const lx::TextImage letters = lx::TextRasterizer::rasterize(label.getString(), lettersOnly);
    const lx::TextImage outlined = lx::TextRasterizer::rasterize(label.getString(), style);
    if (!letters.ok || !outlined.ok) {
        return 0;
    }
    return filledHoles(letters, outlined);
}

std::vector<std::string> LabelFitCheck::findMisfits(const lx::Node* root) {
    std::vector<std::string> misfits;
    if (root != nullptr) {
        walk(root, misfits);
    }
    return misfits;
}
