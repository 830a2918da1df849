/*
 * Builds a scrolling list of video offers in a clipped window on the dialog board and pays out
 * what the video service reports. checkItemsBuy() has to fill rowFlags before
 * createShopInterface(), because createShopItem() reads them to decide which rows get a button.
 * Touches leave a speed in scrollSpeed, update() carries the list on with it, and clampedScrollY()
 * limits each move by the extent that measureRows() found. A press travels by the button's name:
 * freeCallback() shows the video of that name, and onAdColonyReward() later pays by the amount
 * alone.
 */
#include "dialogs/ShopDialog.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/ClippingNode.h"
#include "engine/Director.h"
#include "engine/EaseActions.h"
#include "engine/EventDispatcher.h"
#include "engine/IntervalActions.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "i18n/I18n.h"
#include "i18n/TranslatedLabel.h"
#include "progress/GameInfo.h"
#include "services/ServicePlugins.h"

namespace {

// The background the shop's third offer makes available.
constexpr int kShopBackground = 3;
constexpr float kTitleOrnamentDrop = 1.25f;
// The list window reaches down to the board's edge; rows are cut this share of the board's
// height higher, on the wood, so a row scrolled half out does not hang over the brass frame.
constexpr float kFrameBorderShare = 0.035f;
// Rows follow each other at this many tile heights: the three of them fit the window whole, so
// the background row's picture is not cut by the frame's edge when the shop opens.
constexpr float kRowPitch = 1.15f;
const lx::Color4B kBrown(107, 46, 2, 255);
const lx::Color4B kSand(247, 212, 148, 255);

// One offer of the list, laid out by createShopItem().
struct ShopRow {
    // Finds the row's text, its vertical font correction and the title handed to the video
    // service.
    const char* textKey;
    // Serves both as the button's node name and as the name of the video to show, so the two
    // cannot differ.
    const char* buttonName;
    const char* tileFrame;
    const char* iconFrame;
    // Centre of the icon as shares of the tile's size: {0.5, 0.4} on a 200 by 100 tile is (100,
    // 40).
    lx::Vec2 iconPlace;
    // 0 when the row shows no amount.
    int shownAmount;
    lx::Color4B amountColor;
    lx::Color4B amountOutline;
};

// checkItemsBuy() sets one flag for each of these rows in the same order; a row added here needs a
// flag there, or createShopItem() reads past the end of rowFlags.
const ShopRow kRows[] = {
    {"shop_item0", "item0", "shop_tile0.png", "shop_koronka.png", {0.5f, 0.4f}, 10, kSand, kBrown},
    {"shop_item3",
     "freeitem3",
     "shop_tile1.png",
     "shop_hint.png",
     {0.5f, 0.4f},
     30,
     kBrown,
     lx::Color4B(255, 255, 255, 255)},
    {"shop_item11", "item11", "shop_tile2.png", "shop_1bg.png", {0.5f, 0.5f}, 0, kSand, kBrown},
};
// Index into kRows, so it has to follow the hints row if the order changes.
constexpr size_t kHintsRow = 1;
// A marked offer's button swells to this scale and back, each way in this many seconds.
constexpr float kMarkPulseScale = 1.08f;
// A whole beat, up and back, takes 0.9 seconds.
constexpr float kMarkPulseSeconds = 0.45f;

lx::Label* createAmountLabel(const ShopRow& row) {
    lx::Label* label = TranslatedLabel::createWithText(std::to_string(row.shownAmount) + "x", 80.0f);
    label->setAlignment(lx::TextHAlignment::CENTER, lx::TextVAlignment::CENTER);
    label->setTextColor(row.amountColor);
    label->enableOutline(row.amountOutline, 10.0f);
    return label;
}

}  // namespace

// The listener's callbacks hold a plain pointer to this dialog, so it must leave the dispatcher
// before the dialog is gone. It is null if init() failed in the base class.
ShopDialog::~ShopDialog() {
    if (touchListener) {
        lx::Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener.get());
    }
    // A shop opened while this one was still flying out keeps its registration.
    AdColonyService& videos = ServicePlugins::adColony();
    if (videos.getListener() == this) {
        videos.removeListener();
    }
}

bool ShopDialog::init() {
    if (!BaseDialog::init()) {
        return false;
    }
    dialogSize = getContentSize();
    glideOn = 0.0f;

    touchListener = lx::EventListenerTouchOneByOne::create();
    touchListener->onTouchBegan = [this](lx::Touch* touch, lx::Event* event) { return onTouchBegan(touch, event); };
    touchListener->onTouchMoved = [this](lx::Touch* touch, lx::Event* event) { onTouchMoved(touch, event); };
    touchListener->onTouchEnded = [this](lx::Touch* touch, lx::Event* event) { onTouchEnded(touch, event); };
    lx::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(touchListener.get(), 1);

    MyMenuItem* close = MyMenuItem::create(DialogBack, [this](lx::Ref* sender) { backCallback(sender); });
    if (close == nullptr) {
        // The touch listener is already registered at this point; the destructor takes it out
        // again.
        return false;
    }
    const lx::Size closeSize = close->getContentSize();
    close->setPosition(dialogSize.width - closeSize.width * 0.9f, dialogSize.height - closeSize.height * 0.72f);
    backMenu = lx::Menu::create(close);
    enableKeys([this] { backCallback(nullptr); });
    // The keys can reach a button that is scrolled out of the window, so a change of focus brings
    // it into view.
    keyFocus->setOnFocus([this](lx::MenuItem* item) { scrollToShow(item); });
    backMenu->setPosition(lx::Vec2::ZERO);
    board->addChild(backMenu);

    setName("ShopDialog");
    checkItemsBuy();
    createShopInterface();
    scheduleUpdate();
    // Comes after the last failing return, so a dialog that could not be built does not take the
    // listener's place from another one.
    ServicePlugins::adColony().setListener(this);
    return true;
}

// Runs once, during init(). A background bought while the shop is open is handled by
// onAdColonyReward(), which hides the button instead of building the rows again.
void ShopDialog::checkItemsBuy() {
    rowFlags = {true, true, !GameInfo::getInstance()->isBgBought(kShopBackground)};
}

void ShopDialog::createShopInterface() {
    addTitle("shop_tile", kTitleOrnamentDrop);

    viewSize = lx::Size(dialogSize.width * 0.94f, dialogSize.height * 0.821f);
    const float scale = lx::Director::getInstance()->getContentScaleFactor();
    const float border = dialogSize.height * kFrameBorderShare;
    // The texture is sized in pixels, hence the content scale; at least 1, so that a tiny board
    // still gives a valid size.
    const int pixelsWide = std::max(1, static_cast<int>(viewSize.width * scale));
    const int pixelsHigh = std::max(1, static_cast<int>((viewSize.height - border) * scale));
    // Four bytes of 255 for each pixel make the stencil opaque throughout, so the alpha threshold
    // below lets the whole rectangle show. The cast comes first to keep the product out of int.
    stencilPixels.assign(static_cast<size_t>(pixelsWide) * pixelsHigh * 4, 255);
    stencilTexture = lx::Texture2D::createWithData(stencilPixels.data(), pixelsWide, pixelsHigh);
    lx::Sprite* stencil = lx::Sprite::createWithTexture(stencilTexture.get());
    // On a board 1000 high the view is 821 and the stencil 786, centred 17.5 above the origin. It
    // spans -375.5 to 410.5, which is what windowBottom() and windowTop() return, so these must
    // change together.
    stencil->setPosition(0.0f, border * 0.5f);
    lx::ClippingNode* window = lx::ClippingNode::create(stencil);
    window->setAlphaThreshold(0.07f);
    window->setPosition(dialogSize.width * 0.5f, dialogSize.height * 0.429f);
    board->addChild(window);
    listWindow = window;

    scrollContainer = lx::Node::create();
    scrollContainer->setContentSize(viewSize);
    // With the anchor at the bottom edge, the container's y is the place of its own y = 0, and a
    // greater height set in createShopItem() grows upwards without moving the rows.
    scrollContainer->setAnchorPoint(lx::Vec2(0.5f, 0.0f));
    // A provisional y: createShopItem() sets the real one once the rows are measured.
    scrollContainer->setPosition(window->getContentSize().width * 0.5f, viewSize.height * 0.5f);
    window->addChild(scrollContainer);

    createShopItem();
}

// Lays the rows from the top down, then measures them, sets the opening position and puts the
// buttons into one menu. A row whose flag is false still shows its tile and text.
void ShopDialog::createShopItem() {
    I18n* i18n = I18n::getInstance();
    const float width = scrollContainer->getContentSize().width;
    float y = viewSize.height;
    float lastTileHeight = 0.0f;
    for (size_t index = 0; index < std::size(kRows); ++index) {
        const ShopRow& row = kRows[index];
        lx::Sprite* tile = lx::Sprite::createWithSpriteFrameName(row.tileFrame);
        const lx::Size tileSize = tile->getContentSize();
        lx::Sprite* icon = lx::Sprite::createWithSpriteFrameName(row.iconFrame);
        icon->setPosition(tileSize.width * row.iconPlace.x, tileSize.height * row.iconPlace.y);
        tile->addChild(icon);
        if (row.shownAmount > 0) {
            lx::Label* amount = createAmountLabel(row);
            amount->setPosition(tileSize.width * 0.5f, tileSize.height * 0.75f);
            tile->addChild(amount);
        }

        // The font correction moves the tile, text and button together. It is not taken from y
        // itself, so it does not add up from row to row.
        const float rowY = y - tileSize.height * i18n->getFontDY(row.textKey);
        tile->setPosition(width * 0.15f, rowY);
        scrollContainer->addChild(tile, 1);

        lx::Label* text = TranslatedLabel::create(row.textKey, lx::Size(width * 0.5f, tileSize.height),
                                                  lx::TextHAlignment::CENTER, lx::TextVAlignment::CENTER);
        text->enableOutline(kBrown, 10.0f);
        text->setPosition(width * 0.5f, rowY);
        scrollContainer->addChild(text, 1);

        if (rowFlags[index]) {
            MyMenuItem* button = MyMenuItem::create(ShopFree, [this](lx::Ref* sender) { freeCallback(sender); });
            if (button != nullptr) {
                button->setName(row.buttonName);
                // The hints button hangs 0.6 of its own height lower than the other rows' buttons.
                const float drop = index == kHintsRow ? button->getContentSize().height * 0.6f : 0.0f;
                button->setPosition(width * 0.85f, rowY - drop);
                // The button has no parent until the menu is made below; this reference holds it
                // meanwhile.
                rowButtons.emplace_back(button);
            }
        }
        y -= tileSize.height * kRowPitch;
        lastTileHeight = tileSize.height;
    }

    // How far the rows run below zero, less a tenth of a tile. A view 300 high with tiles of 200
    // ends at y = 300 - 3 * 230 = -390, which gives 370, so the container grows from 300 to 370.
    const float listHeight = std::abs(std::trunc(y + lastTileHeight * 0.1f));
    if (scrollContainer->getContentSize().height < listHeight) {
        scrollContainer->setContentSize(lx::Size(scrollContainer->getContentSize().width, listHeight));
    }
    // Has to come before the clamp below, which works from rowsTop and rowsBottom. Minus infinity
    // then gives the lowest allowed y, with the first row at the window's top.
    measureRows();
    // The list opens on its first offers.
    scrollContainer->setPositionY(clampedScrollY(-std::numeric_limits<float>::infinity()));

    std::vector<lx::MenuItem*> items;
    for (const lx::RefPtr<MyMenuItem>& button : rowButtons) {
        items.push_back(button.get());
    }
    itemMenu = lx::Menu::createWithArray(items);
    // With the menu at the origin, button positions worked out in the container's space hold
    // inside it too.
    itemMenu->setPosition(lx::Vec2::ZERO);
    scrollContainer->addChild(itemMenu);
}

// The rows' extent in the list: every tile, text and button it holds.
void ShopDialog::measureRows() {
    // The first box sets both ends outright; compared with the starting zeros, rows lying wholly
    // above or below zero would be measured too tall.
    bool first = true;
    auto include = [&](const lx::Rect& box) {
        rowsTop = first ? box.getMaxY() : std::max(rowsTop, box.getMaxY());
        rowsBottom = first ? box.getMinY() : std::min(rowsBottom, box.getMinY());
        first = false;
    };
    for (const lx::Node* child : scrollContainer->getChildren()) {
        include(child->getBoundingBox());
    }
    // The buttons are not yet children of the container when this runs, so they are taken from
    // rowButtons.
    for (const lx::RefPtr<MyMenuItem>& button : rowButtons) {
        include(button->getBoundingBox());
    }
}

float ShopDialog::windowTop() const {
    return viewSize.height * 0.5f;
}

float ShopDialog::windowBottom() const {
    return dialogSize.height * kFrameBorderShare - viewSize.height * 0.5f;
}

// As the level row does: the list never moves its first row below the window's top, nor its
// last row above the window's bottom, so both ends can always be reached and the window is
// never left empty. A list that fits the window stays in its middle.
float ShopDialog::clampedScrollY(float y) const {
    // With a window from -270 to 300 and rows from -100 to 600, y may run from 300 - 600 = -300 to
    // -270 + 100 = -170. Rows from 100 to 600 fit: the limits become -300 and -370, and y is their
    // middle, -335, leaving 35 free at each end.
    const float firstRowAtTop = windowTop() - rowsTop;
    const float lastRowAtBottom = windowBottom() - rowsBottom;
    if (lastRowAtBottom < firstRowAtTop) {
        return 0.5f * (firstRowAtTop + lastRowAtBottom);
    }
    // std::clamp needs its limits in order, which the test above ensures.
    return std::clamp(y, firstRowAtTop, lastRowAtBottom);
}

void ShopDialog::scrollTo(float y) {
    scrollContainer->setPositionY(clampedScrollY(y));
}

// The window shows its stencil: the list's width, and its height less the frame's border,
// centred half a border above the window's origin.
void ShopDialog::scrollToShow(const lx::MenuItem* item) {
    // The close button belongs to another menu, so focus on it leaves the list where it is.
    if (item == nullptr || item->getParent() != itemMenu || listWindow == nullptr || scrollContainer == nullptr) {
        return;
    }
    const lx::Size size = item->getContentSize();
    // Goes through world space because the button lies in the scrolled container while the edges
    // are given in the window's space.
    const lx::Vec2 centre =
        listWindow->convertToNodeSpace(item->convertToWorldSpace(lx::Vec2(size.width * 0.5f, size.height * 0.5f)));
    const float top = windowTop();
    const float bottom = windowBottom();
    float shift = 0.0f;
    if (centre.y + size.height * 0.5f > top) {
        // A button centred at 320 and 80 high reaches 360; with the top at 300 the shift is -60
        // and the list moves down.
        shift = top - (centre.y + size.height * 0.5f);
    } else if (centre.y - size.height * 0.5f < bottom) {
        shift = bottom - (centre.y - size.height * 0.5f);
    }
    if (shift != 0.0f) {
        // Stops a running glide, which would otherwise carry the button out of view again.
        glideOn = 0.0f;
        scrollSpeed = 0.0f;
        scrollTo(scrollContainer->getPositionY() + shift);
    }
}

bool ShopDialog::onTouchBegan(lx::Touch* touch, lx::Event* /*event*/) {
    // A new touch halts the list; returning true claims the touch, so its moves and its end arrive
    // here as well.
    scrollSpeed = 0.0f;
    touchStart = touch->getLocation();
    return true;
}

void ShopDialog::onTouchMoved(lx::Touch* touch, lx::Event* /*event*/) {
    const float movement = touch->getDelta().y;
    // Kept even when the drag is too short for the test below, so update() has the latest movement
    // to glide with.
    scrollSpeed = movement;
    const float distance = touchStart.distance(touch->getLocation());
    // Measured in a straight line from where the touch began, in any direction: at a content scale
    // of 2 the finger must be more than 100 away.
    if (static_cast<int>(distance) <= 50.0f * lx::Director::getInstance()->getContentScaleFactor()) {
        return;
    }
    if (scrollContainer != nullptr) {
        scrollTo(scrollContainer->getPositionY() + movement / viewSize.height);
    }
}

void ShopDialog::onTouchEnded(lx::Touch* /*touch*/, lx::Event* /*event*/) {
    // Stays set until scrollToShow() clears it, so during later drags update() is already moving
    // the list.
    glideOn = 1.0f;
}

void ShopDialog::update(float /*dt*/) {
    if (glideOn == 0.0f || scrollContainer == nullptr) {
        return;
    }
    // Moves by the speed once a frame and keeps 95% of it: a speed of 20 gives steps of 20, 19 and
    // 18.05, adding up to no more than 400.
    const float y = scrollContainer->getPositionY() + scrollSpeed;
    scrollSpeed *= 0.95f;
    scrollTo(y);
}

void ShopDialog::freeCallback(lx::Ref* sender) {
    playClickSound();
    auto* button = dynamic_cast<lx::Node*>(sender);
    if (button == nullptr) {
        return;
    }
    const std::string& name = button->getName();
    for (const ShopRow& row : kRows) {
        if (name == row.buttonName) {
            AdColonyService& videos = ServicePlugins::adColony();
            // The title is set in the current language before the video is asked for.
            videos.setVideoTitle(name, I18n::getInstance()->getTranslate(row.textKey));
            videos.show(name);
        }
    }
}

void ShopDialog::markOffer(const std::string& buttonName) {
    auto* button = itemMenu != nullptr ? dynamic_cast<lx::MenuItem*>(itemMenu->getChildByName(buttonName)) : nullptr;
    // No such button exists for a row without an offer, such as the background once it is bought.
    if (button == nullptr) {
        return;
    }
    markedOffer = button;
    // Read before the pulse starts, so each beat returns to the button's own size: 1 to 1.08 and
    // back to 1.
    const float scale = button->getScale();
    button->runAction(lx::RepeatForever::create(
        lx::Sequence::create(lx::EaseSineInOut::create(lx::ScaleTo::create(kMarkPulseSeconds, scale * kMarkPulseScale)),
                             lx::EaseSineInOut::create(lx::ScaleTo::create(kMarkPulseSeconds, scale)))));
    if (keyFocus != nullptr) {
        keyFocus->setDefaultItem(button);
    }
}

void ShopDialog::backCallback(lx::Ref* /*sender*/) {
    playClickSound();
    hide();
}

void ShopDialog::onAdColonyReward(const AdColonyAdInfo& /*info*/, const std::string& /*currencyName*/, int amount,
                                  bool success) {
    // A failed video changes nothing and saves nothing.
    if (!success) {
        return;
    }
    GameInfo* info = GameInfo::getInstance();
    // The amounts tell the offers apart, so each must stay unique: 10 is coins, 30 hints, 1 the
    // background. Another amount grants nothing, though the save below still runs.
    if (amount == 10) {
        info->addCoins(10);
    } else if (amount == 30) {
        info->addHints(30);
    } else if (amount == 1) {
        info->buyBg(kShopBackground);
        // Has to match the background row's buttonName in kRows. The lookup gives null if that row
        // had no button.
        lx::Node* button = itemMenu != nullptr ? itemMenu->getChildByName("item11") : nullptr;
        if (auto* item = dynamic_cast<lx::MenuItem*>(button)) {
            item->setVisible(false);
            item->setEnabled(false);
        }
    }
    info->saveToFile();
}

// The shop acts on rewards alone; availability, start and finish leave its buttons as they are.
void ShopDialog::onAdColonyChange(const AdColonyAdInfo& /*info*/, bool /*available*/) {}

void ShopDialog::onAdColonyStarted(const AdColonyAdInfo& /*info*/) {}

void ShopDialog::onAdColonyFinished(const AdColonyAdInfo& /*info*/) {}
