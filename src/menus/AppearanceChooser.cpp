/*
 * Lays a row of miniatures one frame width apart behind a clipping window and slides it so that
 * one of them stands at the centre. The frame is built first, because the spacing of the
 * miniatures and the places of the arrows come from its width, and the clip next, because it
 * carries both. The arrow callbacks go through showItem, which moves the strip, records the item,
 * switches the buy buttons and then reports the choice. The lists of miniatures, buy menus and
 * availability share the item number as their index.
 */
#include "menus/AppearanceChooser.h"

#include "common/Utils.h"
#include "dialogs/BaseDialog.h"
#include "engine/DrawNode.h"
#include "engine/EaseActions.h"
#include "engine/IntervalActions.h"
#include "engine/Log.h"
#include "menus/LevelCellPainter.h"
#include "ui/MyMenuItem.h"

namespace {

constexpr float kSlideSeconds = 0.3f;
// The window inside the frame, as fractions of the frame's size around its centre.
constexpr float kWindowHalfWidth = 0.45f;
// A neighbour's centre lies 1.0 frame widths away and the window ends at 0.45, so a miniature
// narrower than 1.1 frame widths does not peep in beside the shown one.
constexpr float kWindowHalfHeight = 0.42f;
// Where the arrows sit: at the window's inner edges, 0.84 points above the centre line.
constexpr float kArrowX = 0.49f;
constexpr float kArrowY = 0.84f;

}  // namespace

lx::FiniteTimeAction* AppearanceChooser::createShakeMotion() {
    // The steps -20, +40, -40, +40, -20 add up to 0, so the node ends where it began. The times
    // add up to 0.24 seconds, which kShakeSeconds repeats: change both together.
    return lx::Sequence::create(lx::MoveBy::create(0.03f, lx::Vec2(-20, 0)), lx::MoveBy::create(0.06f, lx::Vec2(40, 0)),
                                lx::MoveBy::create(0.06f, lx::Vec2(-40, 0)), lx::MoveBy::create(0.06f, lx::Vec2(40, 0)),
                                lx::MoveBy::create(0.03f, lx::Vec2(-20, 0)));
}

AppearanceChooser* AppearanceChooser::create(const Setup& setup) {
    return lx::create<AppearanceChooser>(setup);
}

bool AppearanceChooser::init(const Setup& chooserSetup) {
    // Refusing an empty strip keeps shownItem, which starts at 0, a valid index for
    // isShownAvailable.
    if (!Node::init() || chooserSetup.itemCount <= 0) {
        return false;
    }
    setup = chooserSetup;
    frame = lx::Sprite::createWithSpriteFrameName("sgame_sett_frame.png");
    addChild(frame);
    const lx::Size frameSize = frame->getContentSize();
    frameWidth = frameSize.width;

    lx::DrawNode* stencil = lx::DrawNode::create();
    const lx::Vec2 corner(kWindowHalfWidth * frameSize.width, kWindowHalfHeight * frameSize.height);
    stencil->drawSolidRect(-corner, corner, lx::Color4B(255, 255, 255, 255));
    clip = lx::ClippingNode::create(stencil);
    addChild(clip);
    if (setup.withPlate) {
        lx::Sprite* plate = lx::Sprite::createWithSpriteFrameName("sgame_sett_bg.png");
        plate->setPosition(0.45f, 0.42f);
        clip->addChild(plate);
    }
    for (int i = 0; i < setup.itemCount; ++i) {
        addMiniature(i);
    }
    addArrows();
    enableShownBuyButton();
    return true;
}

void AppearanceChooser::addMiniature(int i) {
    lx::Sprite* mini = lx::Sprite::createWithSpriteFrameName(setup.miniPrefix + Utils::intToStr(i) + ".png");
    mini->setPosition(static_cast<float>(i) * frameWidth, setup.miniY);
    mini->setTag(i);
    clip->addChild(mini);
    minis.push_back(mini);
    // Without an isAvailable function every item counts as available. The answer is stored here
    // and not asked for again.
    const bool isAvailable = !setup.isAvailable || setup.isAvailable(i);
    available.push_back(isAvailable);
    lx::Menu* buyMenu = nullptr;
    if (!isAvailable) {
        const auto& tint = LevelCellPainter::kClosedTint;
        mini->setColor(lx::Color3B(tint[0], tint[1], tint[2]));
        MyMenuItem* buy = MyMenuItem::create(SelectGameBuy, [this](lx::Ref* sender) {
            if (setup.buy) {
                setup.buy(sender);
            }
        });
        if (buy != nullptr) {
            const lx::Size& miniSize = mini->getContentSize();
            buy->setPosition(0.5f * miniSize.width, 0.3f * miniSize.height);
            buyMenu = lx::Menu::create(buy);
            buyMenu->setPosition(lx::Vec2::ZERO);
            mini->addChild(buyMenu);
        }
    }
    // Pushed even when null, so that the index in buyMenus stays the item number.
    buyMenus.push_back(buyMenu);
}

void AppearanceChooser::addArrows() {
    MyMenuItem* left = MyMenuItem::create(Left, [this](lx::Ref* sender) { leftCallback(sender); });
    MyMenuItem* right = MyMenuItem::create(Right, [this](lx::Ref* sender) { rightCallback(sender); });
    arrowsMenu = lx::Menu::create();
    arrowsMenu->setPosition(lx::Vec2::ZERO);
    // Either both arrows are added or neither is; arrowsMenu exists in both cases.
    if (left != nullptr && right != nullptr) {
        left->setAnchorPoint(lx::Vec2(0.0f, 0.5f));
        left->setPosition(-kArrowX * frameWidth, kArrowY);
        right->setAnchorPoint(lx::Vec2(1.0f, 0.5f));
        right->setPosition(kArrowX * frameWidth, kArrowY);
        arrowsMenu->addChild(left);
        arrowsMenu->addChild(right);
    }
    clip->addChild(arrowsMenu);
}

void AppearanceChooser::showItem(int n) {
    if (n < 0 || n >= setup.itemCount) {
        lx::log("AppearanceChooser: item %d of %s is outside 0..%d, showing 0", n, setup.miniPrefix.c_str(),
                setup.itemCount - 1);
        n = 0;
    }
    // Distance the whole strip travels: from item 1 to item 3 it is -2 frame widths, a move to the
    // left. Wrapping from the last item to 0 runs back through the strip.
    const float d = static_cast<float>(shownItem - n) * frameWidth;
    for (lx::Sprite* mini : minis) {
        mini->runAction(lx::EaseBackOut::create(lx::MoveBy::create(kSlideSeconds, lx::Vec2(d, 0.0f))));
    }
    shownItem = n;
    enableShownBuyButton();
    // Called last, so the callback already sees the new shownItem and buy buttons. It also runs
    // when n was shown before.
    if (setup.chosen) {
        setup.chosen(n);
    }
}

void AppearanceChooser::leftCallback(lx::Ref* /*sender*/) {
    BaseDialog::playClickSound();
    showItem(shownItem - 1 < 0 ? setup.itemCount - 1 : shownItem - 1);
}

void AppearanceChooser::rightCallback(lx::Ref* /*sender*/) {
    BaseDialog::playClickSound();
    showItem(shownItem + 1 >= setup.itemCount ? 0 : shownItem + 1);
}

bool AppearanceChooser::shake() {
    // Looks at actions on the chooser itself; the slides run on the miniatures and do not hold up
    // a shake.
    if (getNumberOfRunningActions() > 0) {
        return false;
    }
    runAction(createShakeMotion());
    return true;
}

bool AppearanceChooser::isShownAvailable() const {
    return available[static_cast<size_t>(shownItem)];
}

lx::Menu* AppearanceChooser::getBuyMenu(int i) const {
    return i >= 0 && i < static_cast<int>(buyMenus.size()) ? buyMenus[static_cast<size_t>(i)] : nullptr;
}

void AppearanceChooser::enableShownBuyButton() {
    for (size_t i = 0; i < buyMenus.size(); ++i) {
        if (buyMenus[i] != nullptr) {
            buyMenus[i]->setEnabled(static_cast<int>(i) == shownItem);
        }
    }
}
