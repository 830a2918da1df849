/*
 * Lays one page of rules out on the base dialog's board and closes it on request. init reads the
 * board size first, because the helpers place their nodes as fractions of it, then makes the
 * buttons and keys and lets createHelpInterface fill the page. Both buttons and the key action end
 * in backCallback.
 */
#include "dialogs/HelpDialog.h"

#include "engine/Menu.h"
#include "i18n/I18n.h"
#include "i18n/TranslatedLabel.h"
#include "ui/MyMenuItem.h"

HelpDialog::~HelpDialog() = default;

bool HelpDialog::init() {
    if (!BaseDialog::init()) {
        return false;
    }
    boardSize = getContentSize();
    const lx::MenuCallback close = [this](lx::Ref* sender) { backCallback(sender); };
    MyMenuItem* closeItem = MyMenuItem::create(DialogBack, close);
    MyMenuItem* okItem = MyMenuItem::create(HelpOk, close);
    // Without both buttons init fails, before anything is put on the board here.
    if (closeItem == nullptr || okItem == nullptr) {
        return false;
    }
    const lx::Size closeSize = closeItem->getContentSize();
    // The offsets are measured in the button's own size: a button 100 wide on a board 1000 wide
    // stands at x = 910.
    closeItem->setPosition(boardSize.width - closeSize.width * 0.9f, boardSize.height - closeSize.height * 0.72f);
    const lx::Size okSize = okItem->getContentSize();
    okItem->setPosition(boardSize.width - okSize.width, okSize.height);
    lx::Menu* menu = lx::Menu::create(closeItem, okItem);
    menu->setPosition(lx::Vec2::ZERO);
    board->addChild(menu);
    // Enter or Space goes on with the game, as the OK button does.
    enableKeys([this] { backCallback(nullptr); }, okItem);

    createHelpInterface();
    return true;
}

void HelpDialog::createHelpInterface() {
    addTitle("help_title", 1.0f);

    const float w = boardSize.width;
    addPicture("help_img1.png", w * 0.15f);
    // The two pictures are kept because addBubble reads their position and top edge, so they must
    // be placed first.
    const lx::Sprite* yes = addPicture("help_img21.png", w * 0.43f);
    const lx::Sprite* no = addPicture("help_img22.png", w * 0.57f);
    addBubble(yes, "help_msg_2_0");
    addBubble(no, "help_msg_2_1");
    addPicture("help_img3.png", w * 0.83f);

    addCaption("help_msg_tile_0", w * 0.18f);
    addCaption("help_msg_tile_1", w * 0.52f);
    addCaption("help_msg_tile_2", w * 0.86f);

    I18n* i18n = I18n::getInstance();
    // Boxes 0.32 of the width, centred at 0.18, 0.5 and 0.82, cover 0.02 to 0.34, 0.34 to 0.66 and
    // 0.66 to 0.98: they touch but do not overlap.
    const lx::Size textBox(w * 0.32f, boardSize.height * 0.35f);
    const struct {
        const char* key;
        float x;
    } texts[] = {{"help_msg_0", 0.18f}, {"help_msg_1", 0.5f}, {"help_msg_2", 0.82f}};
    for (const auto& text : texts) {
        addPageLabel(board, text.key, lx::Vec2(w * text.x, boardSize.height * i18n->getFontDY(text.key)), 5.0f,
                     textBox);
    }
}

void HelpDialog::backCallback(lx::Ref* /*sender*/) {
    // A second press or key while the board flies out is dropped, so the click sounds once.
    if (isHiding()) {
        return;
    }
    playClickSound();
    hide();
}

lx::Label* HelpDialog::addPageLabel(lx::Node* parent, const std::string& key, const lx::Vec2& position,
                                    float outlineWidth, const lx::Size& box) {
    lx::Label* label = TranslatedLabel::create(key, box, lx::TextHAlignment::CENTER, lx::TextVAlignment::TOP);
    styleBoardText(label, outlineWidth);
    label->setAnchorPoint(lx::Vec2::ANCHOR_MIDDLE);
    label->setPosition(position);
    parent->addChild(label);
    return label;
}

lx::Sprite* HelpDialog::addPicture(const std::string& frame, float x) {
    lx::Sprite* picture = lx::Sprite::createWithSpriteFrameName(frame);
    // Anchored at the bottom, so pictures of different heights stand on one line.
    picture->setAnchorPoint(lx::Vec2(0.5f, 0.0f));
    picture->setPosition(x, boardSize.height * 0.52f);
    board->addChild(picture);
    return picture;
}

void HelpDialog::addBubble(const lx::Sprite* picture, const std::string& key) {
    lx::Sprite* bubble = lx::Sprite::createWithSpriteFrameName("help_msg.png");
    // The anchor lies a tenth of the bubble's height under its lower edge, which leaves that gap
    // above the picture: 5 for a bubble 50 high.
    bubble->setAnchorPoint(lx::Vec2(0.5f, -0.1f));
    bubble->setPosition(picture->getPositionX(), picture->getBoundingBox().getMaxY());
    board->addChild(bubble);
    const lx::Size bubbleSize = bubble->getContentSize();
    lx::Label* text = addPageLabel(
        bubble, key, lx::Vec2(bubbleSize.width * 0.5f, bubbleSize.height * I18n::getInstance()->getFontDY(key)), 3.0f);
    text->setMaxWidth(bubbleSize.width * 0.86f);
}

void HelpDialog::addCaption(const std::string& key, float x) {
    lx::Label* caption =
        addPageLabel(board, key, lx::Vec2(x, boardSize.height * I18n::getInstance()->getFontDY(key)), 10.0f);
    // Three captions share the board's width, each with its bullet.
    caption->setMaxWidth(boardSize.width * 0.26f);
    // The bullet begins the line: on its left, or on its right in a right-to-left language.
    const bool rightToLeft = I18n::getInstance()->isRightToLeft();
    // Read after the width limit is set, so the bullet sits at the edge of the text as it is
    // finally laid out.
    const lx::Rect captionBox = caption->getBoundingBox();
    lx::Sprite* bullet = lx::Sprite::createWithSpriteFrameName("help_pimpa.png");
    // Anchor 1.4 puts the bullet's right edge 0.4 of its width left of the text; -0.4 mirrors that
    // on the right. A bullet 20 wide keeps a gap of 8 either way.
    bullet->setAnchorPoint(lx::Vec2(rightToLeft ? -0.4f : 1.4f, 0.5f));
    bullet->setPosition(rightToLeft ? captionBox.getMaxX() : captionBox.getMinX(), boardSize.height * 0.46f);
    board->addChild(bullet);
}
