/*
 * Builds the pause board from two end pieces, ropes and a column of buttons, and moves it in and
 * out through DialogMotion. The buttons share one path: click sound, start of the fly-out, then
 * the opener's action without waiting for the animation. The hiding flag is set once and never
 * cleared, so a dialog closes a single time. When the fly-out ends the children are removed and
 * their pointers nulled, which later size changes check for.
 */
#include "dialogs/PauseDialog.h"

#include "dialogs/BaseDialog.h"
#include "dialogs/DialogMotion.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/MenuFocus.h"
#include "progress/GameInfo.h"
#include "ui/MyMenuItem.h"

namespace {

// Anchored slightly above its lower end, so the rope overlaps the top of the board piece and
// leaves no gap.
lx::Sprite* ropeOver(const lx::Rect& end) {
    lx::Sprite* rope = lx::Sprite::createWithSpriteFrameName("tros.png");
    rope->setAnchorPoint(lx::Vec2(0.5f, 0.05f));
    rope->setPosition(end.getMidX(), end.getMaxY());
    return rope;
}

void playDialogSound() {
    if (GameInfo::getInstance()->soundOn) {
        lx::AudioEngine::play2d("dialog.mp3");
    }
}

}  // namespace

// The size listener's lambda captures this, so it must not outlive the dialog.
PauseDialog::~PauseDialog() {
    lx::Director::getInstance()->removeVisibleSizeListener(sizeListener);
}

bool PauseDialog::init() {
    if (!lx::Layer::init()) {
        return false;
    }
    size = lx::Director::getInstance()->getVisibleSize();

    holder = DialogMotion::createHolder(size);
    addChild(holder);

    lx::Sprite* leftEnd = lx::Sprite::createWithSpriteFrameName("pause_bg0.png");
    leftEnd->setAnchorPoint(lx::Vec2(0.0f, 0.5f));
    lx::Sprite* rightEnd = lx::Sprite::createWithSpriteFrameName("pause_bg1.png");
    rightEnd->setAnchorPoint(lx::Vec2(1.0f, 0.5f));

    board = lx::Sprite::create();
    const lx::Size endSize = leftEnd->getContentSize();
    // The board sprite has no picture, so its size is set by hand. With an end piece 100 wide it
    // is 700 wide, and the pieces fill 0 to 100 and 600 to 700.
    board->setContentSize(lx::Size(endSize.width * 7.0f, endSize.height));
    board->setPosition(size.width * 0.5f, size.height * 0.5f);
    const lx::Size boardSize = board->getContentSize();
    leftEnd->setPosition(0.0f, boardSize.height * 0.5f);
    rightEnd->setPosition(boardSize.width, boardSize.height * 0.5f);
    board->addChild(leftEnd);
    board->addChild(rightEnd);
    DialogMotion::fitToScreen(board, size);
    holder->addChild(board);

    leftRope = ropeOver(leftEnd->getBoundingBox());
    rightRope = ropeOver(rightEnd->getBoundingBox());
    // The negative order draws the ropes behind the end pieces.
    board->addChild(leftRope, -1);
    board->addChild(rightRope, -1);
    DialogMotion::reachAboveScreen(holder, leftRope, rightRope, size);
    // The ropes run up to the screen's top: drawn on their own, they keep the board's picture to its size.
    holder->setPictureBounds(board->getBoundingBox());

    addButtons();
    sizeListener =
        lx::Director::getInstance()->addVisibleSizeListener([this](const lx::Size& screen) { followScreen(screen); });
    return true;
}

// Does nothing during the fly-out, which was started with the old size, or after hideEnd() has
// cleared holder. The picture bounds are set again because refitting changes the board's box.
void PauseDialog::followScreen(const lx::Size& screen) {
    if (holder == nullptr || hiding) {
        return;
    }
    size = screen;
    DialogMotion::refit(holder, board, screen);
    DialogMotion::reachAboveScreen(holder, leftRope, rightRope, size);
    holder->setPictureBounds(board->getBoundingBox());
}

void PauseDialog::addButtons() {
    using Handler = void (PauseDialog::*)(lx::Ref*);
    struct Row {
        MyMenuItemType kind;
        Handler handler;
        float y;
    };
    // Heights are fractions of the board's: at 400 high the buttons stand at 384, 216 and 40.
    static constexpr Row kRows[] = {{PauseBack, &PauseDialog::unpauseCallback, 0.96f},
                                    {PauseRestart, &PauseDialog::restartCallback, 0.54f},
                                    {PauseExit, &PauseDialog::exitCallback, 0.1f}};
    menu = lx::Menu::create();
    menu->setPosition(lx::Vec2::ZERO);
    const lx::Size boardSize = board->getContentSize();
    for (const Row& row : kRows) {
        const Handler handler = row.handler;
        MyMenuItem* item = MyMenuItem::create(row.kind, [this, handler](lx::Ref* sender) { (this->*handler)(sender); });
        if (item == nullptr) {
            continue;
        }
        item->setPosition(boardSize.width * 0.5f, boardSize.height * row.y);
        menu->addChild(item);
        if (row.kind == PauseBack) {
            backItem = item;
        }
    }
    board->addChild(menu);
    // Escape, like Enter before any other button has the ring, goes back to the game.
    lx::MenuFocus* focus = lx::MenuFocus::create();
    focus->setBackAction([this] { unpauseCallback(nullptr); });
    focus->setDefaultItem(backItem);
    addChild(focus);
}

void PauseDialog::show() {
    playDialogSound();
    // The swing starts from the opening's callback, so that it doesn't compete with the drop-in.
    DialogMotion::open(holder, leftRope, rightRope, size, [this] { startAct(); });
}

void PauseDialog::startAct() {
    DialogMotion::swingForever(holder);
}

void PauseDialog::hide() {
    if (hiding) {
        return;
    }
    hiding = true;
    menu->setEnabled(false);
    playDialogSound();
    DialogMotion::close(holder, leftRope, rightRope, size, [this] { hideEnd(); });
}

// These are plain pointers to nodes the layer has just let go, so they are nulled together with
// the removal.
void PauseDialog::hideEnd() {
    removeAllChildren();
    holder = nullptr;
    board = leftRope = rightRope = nullptr;
    menu = nullptr;
    backItem = nullptr;
}

// The action is taken by value, so it stays alive even if it removes the dialog that stored it;
// for the same reason no member is used after the call. An action that was never set is skipped,
// as calling an empty std::function throws, and the board then simply closes.
void PauseDialog::leaveWith(std::function<void()> action) {
    // One press leaves the dialog; a second tap while it flies out must not act again.
    if (hiding) {
        return;
    }
    BaseDialog::playClickSound();
    hide();
    if (action) {
        action();
    }
}

void PauseDialog::unpauseCallback(lx::Ref* /*sender*/) {
    leaveWith(backAction);
}

void PauseDialog::restartCallback(lx::Ref* /*sender*/) {
    leaveWith(restartAction);
}

void PauseDialog::exitCallback(lx::Ref* /*sender*/) {
    leaveWith(exitAction);
}
