#pragma once

#include <string>

#include "dialogs/BaseDialog.h"
#include "engine/Label.h"

// The rules on one illustrated page: a title, four pictures with two speech bubbles, three
// captions with bullets and three explanations. A close button and an OK button both close it.
class HelpDialog : public BaseDialog {
public:
    LX_CREATE(HelpDialog)

    HelpDialog() = default;

    ~HelpDialog() override;
    bool init() override;

    // Builds the page on the board.
    void createHelpInterface();
    // Both buttons: click sound, then hide.
    void backCallback(lx::Ref* sender);

protected:
    lx::Size boardSize;

private:
    // A page label of key in the board's style at (x, y), on parent.
    lx::Label* addPageLabel(lx::Node* parent, const std::string& key, const lx::Vec2& position, float outlineWidth,
                            const lx::Size& box = lx::Size::ZERO);
    // A picture anchored at its bottom middle.
    lx::Sprite* addPicture(const std::string& frame, float x);
    // A speech bubble over a picture, with its text.
    void addBubble(const lx::Sprite* picture, const std::string& key);
    // A caption with its bullet.
    void addCaption(const std::string& key, float x);
};
