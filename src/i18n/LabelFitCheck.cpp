/*
 * Walks a node tree depth first and returns one line of text per misfit found among its labels. A
 * label is tested for cut text first; then, if its direct parent is a sprite, the text's box is
 * mapped into that sprite's space and compared with its width. Lines come in walking order, a
 * parent's before its children's.
 */
#include "i18n/LabelFitCheck.h"

#include <algorithm>
#include <cstdio>

#include "engine/Label.h"
#include "engine/Sprite.h"

namespace {

std::string describe(const lx::Label& label, const std::string& problem) {
    return "\"" + label.getString() + "\" " + problem;
}

// The text's own box (effect margins left out) in the parent's space.
lx::Rect textBoxInParent(const lx::Label& label) {
    const lx::Size content = label.getContentSize();
    const lx::Size text = label.getTextSize();
    // Takes the text as centred in the content: a content width of 120 and a text width of 100
    // give an inset of 10 on each side.
    const lx::Vec2 inset((content.width - text.width) * 0.5f, (content.height - text.height) * 0.5f);
    const lx::Mat4 toParent = label.getNodeToParentTransform();
    // All four corners are mapped because a rotated label can have any of them outermost.
    const lx::Vec2 corners[] = {inset, inset + lx::Vec2(text.width, 0.0f), inset + lx::Vec2(0.0f, text.height),
                                inset + lx::Vec2(text.width, text.height)};
    lx::Rect box;
    for (int i = 0; i < 4; ++i) {
        const lx::Vec2 point = toParent.transformPoint(corners[i]);
        box =
            i == 0 ? lx::Rect(point.x, point.y, 0.0f, 0.0f) : box.unionWithRect(lx::Rect(point.x, point.y, 0.0f, 0.0f));
    }
    return box;
}

void checkLabel(const lx::Label& label, std::vector<std::string>& misfits) {
    // This looks at the label's own visible flag only; labels under a hidden ancestor are still
    // checked.
    if (label.getString().empty() || !label.isVisible()) {
        return;
    }
    // There is no return here, so one label can give two lines.
    if (label.isTextCut()) {
        misfits.push_back(describe(label, "is cut even at the smallest size it may take"));
    }
    // A label without a parent, or whose direct parent is no sprite, ends here with only the cut
    // test done.
    const auto* picture = dynamic_cast<const lx::Sprite*>(label.getParent());
    if (picture == nullptr || picture->getContentSize().width <= 0.0f) {
        return;
    }
    const lx::Rect box = textBoxInParent(label);
    const lx::Size room = picture->getContentSize();
    // Across only: the line box's height holds the font's whole ascent and descent, which the
    // tall scripts' fonts make far larger than the ink.
    const float overhang = std::max(-box.getMinX(), box.getMaxX() - room.width);
    // In a picture 100 wide, text from -5 to 98 overhangs by max(5, -2) = 5 and is reported; text
    // from -1 to 101 overhangs by 1 and passes.
    if (overhang > LabelFitCheck::kSlack) {
        char where[160];
        std::snprintf(where, sizeof where,
                      "reaches %.0f points out of its picture %.0f points wide (text from %.0f to %.0f)", overhang,
                      room.width, box.getMinX(), box.getMaxX());
        misfits.push_back(describe(label, where));
    }
}

// The node must not be null; findMisfits checks the root.
void walk(const lx::Node* node, std::vector<std::string>& misfits) {
    if (const auto* label = dynamic_cast<const lx::Label*>(node)) {
        checkLabel(*label, misfits);
    }
    for (const lx::Node* child : node->getChildren()) {
        walk(child, misfits);
    }
}

}  // namespace

std::vector<std::string> LabelFitCheck::findMisfits(const lx::Node* root) {
    std::vector<std::string> misfits;
    if (root != nullptr) {
        walk(root, misfits);
    }
    return misfits;
}
