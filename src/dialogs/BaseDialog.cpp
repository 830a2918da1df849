#include "dialogs/BaseDialog.h"

#include "dialogs/DialogMotion.h"
#include "engine/Director.h"
#include "engine/Menu.h"
#include "i18n/I18n.h"
#include "i18n/TranslatedLabel.h"
#include "progress/GameInfo.h"

namespace {

// The anchor lies 5% up the rope, so the position given is a point near its lower end and the rest
// reaches upwards from there.
lx::Sprite* makeRope(float x, float y) {
    lx::Sprite* rope = lx::Sprite::createWithSpriteFrameName("tros.png");
    rope->setAnchorPoint(lx::Vec2(0.5f, 0.05f));
    rope->setPosition(x, y);
    return rope;
}

}  // namespace

// The listener captures this, so it must not outlive the dialog: the next screen change would call
// into a destroyed object.
BaseDialog::~BaseDialog() {
    lx::Director::getInstance()->removeVisibleSizeListener(sizeListener);
}

bool BaseDialog::init() {
    if (!lx::Layer::init()) {
        return false;
    }
    size = lx::Director::getInstance()->getVisibleSize();
    screenMargin = DialogMotion::kScreenMargin;

    holder = DialogMotion::createHolder(size);
    addChild(holder);

    board = lx::Sprite::createWithSpriteFrameName("board.png");
    board->setPosition(size.width * 0.5f, size.height * 0.5f);
    DialogMotion::fitToScreen(board, size);
    holder->addChild(board);

    leftRope = makeRope(0.0f, 0.0f);
    rightRope = makeRope(0.0f, 0.0f);
    holder->addChild(leftRope, -1);
    holder->addChild(rightRope, -1);
    hangRopes();
    sizeListener =
        lx::Director::getInstance()->addVisibleSizeListener([this](const lx::Size& screen) { followScreen(screen); });
    return true;
}

// The ropes hang from the board's rings at a fifth of its width from either side. Measured
// from the screen's edge instead, they would miss the rings on any board narrower than the screen.
void BaseDialog::hangRopes() {
    const lx::Rect boardBox = board->getBoundingBox();
    // The wood is opaque all but a thin rim of the picture (the corner brackets and its rounding):
    // what the board hangs over is not drawn behind it.
    const float insetX = boardBox.size.width * kOpaqueRim;
    const float insetY = boardBox.size.height * kOpaqueRim;
    holder->setOpaqueArea(lx::Rect(boardBox.getMinX() + insetX, boardBox.getMinY() + insetY,
                                   boardBox.size.width - 2.0f * insetX, boardBox.size.height - 2.0f * insetY));
    // The ropes run up to the screen's top: drawn on their own, they keep the board's picture to its size.
    holder->setPictureBounds(boardBox);
    leftRope->setPosition(boardBox.getMinX() + boardBox.size.width * 0.2f, boardBox.getMaxY());
    rightRope->setPosition(boardBox.getMinX() + boardBox.size.width * 0.8f, boardBox.getMaxY());
    DialogMotion::reachAboveScreen(holder, leftRope, rightRope, size);
}

void BaseDialog::followScreen(const lx::Size& screen) {
    if (holder == nullptr || hiding) {
        return;
    }
    size = screen;
    const lx::Rect before = board->getBoundingBox();
    DialogMotion::refit(holder, board, screen, screenMargin);
    hangRopes();
    boardRefitted(before);
}

void BaseDialog::setScreenMargin(float points) {
    if (board == nullptr) {
        return;
    }
    screenMargin = points;
    const lx::Rect before = board->getBoundingBox();
    board->setScale(1.0f);
    DialogMotion::fitToScreen(board, size, screenMargin);
    hangRopes();
    boardRefitted(before);
}

// Callers get the board's size in place of the layer's; the layer's own is the fallback when there
// is no board, as after hideEnd.
const lx::Size& BaseDialog::getContentSize() const {
    return board != nullptr ? board->getContentSize() : lx::Layer::getContentSize();
}

// The callback is only stored here and runs at the end of the closing. soundId is kept so that
// hide can stop a sound still playing.
void BaseDialog::show(const std::function<void()>& callback) {
    if (GameInfo::getInstance()->soundOn) {
        soundId = lx::AudioEngine::play2d("dialog.mp3");
    }
    hiddenCallback = callback;
    DialogMotion::open(holder, leftRope, rightRope, size, [this] { startAct(); });
}

void BaseDialog::startAct() {
    DialogMotion::swingForever(holder);
}

void BaseDialog::hide() {
    // A second close (two quick taps) would run the closing function twice.
    if (hiding) {
        return;
    }
    hiding = true;
    // Buttons stop answering at once, not just when the closing motion has finished.
    disableMenus(holder);
    if (GameInfo::getInstance()->soundOn && soundId != lx::AudioEngine::INVALID_AUDIO_ID) {
        lx::AudioEngine::stop(soundId);
    }
    DialogMotion::close(holder, leftRope, rightRope, size, [this] { hideEnd(); });
}

void BaseDialog::hideEnd() {
    // Keeps this dialog alive until the end, whatever the closing function does to the scene.
    retain();
    const std::function<void()> callback = std::move(hiddenCallback);
    hiddenCallback = nullptr;
    removeAllChildren();
    holder = nullptr;
    board = leftRope = rightRope = nullptr;
    keyFocus = nullptr;
    if (callback) {
        callback();
    }
    removeFromParent();
    release();
}

void BaseDialog::playClickSound() {
    if (GameInfo::getInstance()->soundOn) {
        lx::AudioEngine::play2d("btn_clicked.mp3");
    }
}

void BaseDialog::styleBoardText(lx::Label* label, float outlineWidth) {
    label->setTextColor(lx::Color4B(247, 212, 148, 255));
    label->enableOutline(lx::Color4B(107, 46, 2, 255), outlineWidth);
}

lx::Label* BaseDialog::addTitle(const std::string& key, float ornamentDrop) {
    const lx::Size boardSize = board->getContentSize();
    lx::Label* title = TranslatedLabel::create(key, lx::Size::ZERO, lx::TextHAlignment::CENTER);
    styleBoardText(title, 10.0f);
    // A long title shrinks rather than push its ornaments off the board.
    title->setMaxWidth(boardSize.width * 0.62f);
    title->setAnchorPoint(lx::Vec2::ANCHOR_MIDDLE);
    // The title's centre lies below the board's top edge by its own height times a factor that
    // I18n gives for this key.
    title->setPosition(boardSize.width * 0.5f,
                       boardSize.height - title->getContentSize().height * I18n::getInstance()->getFontDY(key));
    board->addChild(title);

    // Measured after the width limit and the position are set, so the ornaments sit beside the
    // title as it is shown.
    const lx::Rect titleBox = title->getBoundingBox();
    const float edges[] = {titleBox.getMinX(), titleBox.getMaxX()};
    // Anchors outside 0..1 push each ornament clear of the title by 0.4 of its width: one 50 wide
    // leaves a gap of 20 on either side.
    const float anchorsX[] = {1.4f, -0.4f};
    for (int side = 0; side < 2; ++side) {
        lx::Sprite* ornament = lx::Sprite::createWithSpriteFrameName("bar_ico.png");
        ornament->setAnchorPoint(lx::Vec2(anchorsX[side], 0.5f));
        ornament->setPosition(edges[side], boardSize.height - ornament->getContentSize().height * ornamentDrop);
        board->addChild(ornament);
    }
    return title;
}

// keyFocus is a child of the dialog itself, not of holder, so disableMenus(holder) does not reach
// it; hideEnd removes it with the other children.
void BaseDialog::enableKeys(const std::function<void()>& back, lx::MenuItem* defaultItem) {
    keyFocus = lx::MenuFocus::create();
    keyFocus->setBackAction(back);
    keyFocus->setDefaultItem(defaultItem);
    addChild(keyFocus);
}

// Walks the whole subtree, since a menu may sit at any depth, and goes on below a menu it has
// disabled. A null node is accepted.
void BaseDialog::disableMenus(lx::Node* node) {
    if (node == nullptr) {
        return;
    }
    if (auto* menu = dynamic_cast<lx::Menu*>(node)) {
        menu->setEnabled(false);
    }
    for (lx::Node* child : node->getChildren()) {
        disableMenus(child);
    }
}
