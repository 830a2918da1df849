/*
 * Builds the normal and pressed pictures of each kind of button and gives them to the engine's
 * menu item. Most kinds are rows of one table, which buildFramed() turns into a frame with an
 * optional icon and label; the sound, hint and buy-hint buttons have builders of their own.
 * buildImages() chooses between these ways, both for initKind() when an item is created and for
 * the refresh methods that swap the pictures of a living one. The hint count and the sound switch
 * are read from GameInfo while building, so a later change shows only after the matching refresh.
 */
#include "ui/MyMenuItem.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <new>
#include <optional>
#include <string>

#include "common/Utils.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "i18n/I18n.h"
#include "i18n/TranslatedLabel.h"
#include "progress/GameInfo.h"

namespace {

using lx::Color3B;
using lx::Color4B;

constexpr Color3B kGold{247, 212, 148};
// Serves twice: as the text colour of pressed gold labels and as the tint of frames that have no
// pressed picture of their own.
constexpr Color3B kPressedBrown{157, 96, 52};
constexpr Color3B kBrownOutline{107, 46, 2};
constexpr Color3B kRedOutline{128, 17, 6};
constexpr Color3B kGreenOutline{49, 74, 44};
constexpr Color3B kBlueOutline{9, 107, 134};
constexpr Color3B kIce{235, 255, 255};
// Deep enough to read on the hint panel's beige.
constexpr Color3B kSkyText{14, 100, 140};
constexpr Color3B kSkyShadow{168, 227, 241};
constexpr Color3B kDimmed{100, 100, 100};
constexpr Color3B kBlack{0, 0, 0};

// How far icons sink in the pressed picture, with the pressed frame.
constexpr float kPressedDrop = 5.0f;

// The helpers below fill this by position, so a new member belongs at the end, with a default, or
// every helper has to change. The key selects both the text and its vertical place in the frame.
struct LabelLook {
    const char* key;
    Color3B color;
    Color3B pressedColor;
    Color3B outline;
    float outlineWidth;
    // How far the text sinks in the pressed picture.
    float pressedDrop;
    // Horizontal place as a fraction of the frame's width.
    float x = 0.5f;
    // The pressed text has no colour of its own: the whole label is tinted pressedColor.
    bool tintPressedLabel = false;
    // Share of the frame's width a long translation may take before it is drawn smaller.
    float room = 0.86f;
};

// The icon's centre as fractions of the frame's size: an x of 0.18 on a frame 300 wide lies at 54.
struct IconLook {
    const char* frame;
    float x;
    float y;
};

// The rows of kFrameLooks fill this by position too. Both frame names must be given: a tinted look
// names the same frame twice, because the pressed picture is created from `pressed` in either
// case.
struct FrameLook {
    const char* normal = nullptr;
    const char* pressed = nullptr;
    // The pressed picture is the normal frame tinted brown.
    bool tintPressedFrame = false;
    // Turns the frame left to right in both pictures, which lets Left and Right share one piece of
    // art.
    bool mirrored = false;
    std::optional<IconLook> icon;
    std::optional<LabelLook> label;
};

// The text sinks by the same 5 points as the icons when pressed.
constexpr LabelLook goldLabel(const char* key, Color3B outline, float outlineWidth) {
    return LabelLook{key, kGold, kPressedBrown, outline, outlineWidth, kPressedDrop};
}

// The closing `true` is tintPressedLabel, and the 0.0f before the place 0.5f keeps the text where
// it is when pressed.
constexpr LabelLook pauseLabel(const char* key) {
    return LabelLook{key, kGold, kPressedBrown, kBlack, 15.0f, 0.0f, 0.5f, true};
}

// The drop is a parameter because the two users differ: the buy button's text stays still, the
// share button's sinks 5 + 3 = 8.
constexpr LabelLook iceLabel(const char* key, Color3B pressedColor, float outlineWidth, float pressedDrop) {
    return LabelLook{key, kIce, pressedColor, kBlueOutline, outlineWidth, pressedDrop};
}

// The pause button's text sits right of its icon and keeps clear of it.
constexpr LabelLook pauseButtonLabel() {
    LabelLook look = goldLabel("game_pause", kGreenOutline, 6.0f);
    // Centred at 0.6 with a room of 0.62, the text spans at most 0.29 to 0.91 of the width, while
    // the icon's centre is at 0.18.
    look.x = 0.6f;
    look.room = 0.62f;
    return look;
}

// Rows are found by their kind, not by their position, so their order in the table is free.
struct KindLook {
    MyMenuItemType kind;
    FrameLook look;
};

// These names only make the columns readable; an empty optional leaves the icon or the label out.
constexpr std::optional<IconLook> kNoIcon;
constexpr std::optional<LabelLook> kNoLabel;
constexpr bool kTinted = true;  // the pressed picture is the normal frame tinted brown
constexpr bool kMirrored = true;

// The looks of every kind built from frames; the other kinds have builders of their own.
// Columns: normal frame, pressed frame, tinted, mirrored, icon, label.
constexpr KindLook kFrameLooks[] = {
    {MenuPlay,
     {"long_btn.png", "long_btn_clicked.png", false, false, kNoIcon, goldLabel("menu_play", kBrownOutline, 10.0f)}},
    {MenuShop,
     {"long_btn.png", "long_btn_clicked.png", false, false, kNoIcon, goldLabel("menu_shop", kBrownOutline, 10.0f)}},
    {MenuLeaders,
     {"box_btn.png", "box_btn_clicked.png", false, false, IconLook{"leaderboard_ico.png", 0.5f, 0.55f}, kNoLabel}},
    {MenuSettings, {"box_btn.png", "box_btn_clicked.png", false, false, kNoIcon, kNoLabel}},
    {SelectGamePlay,
     {"sgame_play_btn.png", "sgame_play_btn_clicked.png", false, false, kNoIcon,
      goldLabel("sgame_play", kRedOutline, 10.0f)}},
    {SelectGameBuy,
     {"sgame_buy_btn.png", "sgame_buy_btn_clicked.png", false, false, kNoIcon,
      iceLabel("sgame_buy", kIce, 5.0f, 0.0f)}},
    {SelectGameAddCoins, {"btn_plus.png", "btn_plus.png", kTinted, false, kNoIcon, kNoLabel}},
    {DialogBack, {"btn_close_dialog.png", "btn_close_dialog.png", kTinted, false, kNoIcon, kNoLabel}},
    {PauseBack, {"pause_btn0.png", "pause_btn0.png", kTinted, false, kNoIcon, pauseLabel("pause_back")}},
    {PauseRestart, {"pause_btn1.png", "pause_btn1.png", kTinted, false, kNoIcon, pauseLabel("pause_restart")}},
    {PauseExit, {"pause_btn2.png", "pause_btn2.png", kTinted, false, kNoIcon, pauseLabel("pause_exit")}},
    {ShopFree,
     {"shop_buy.png", "shop_buy_clicked.png", false, false, IconLook{"shop_free.png", 0.5f, 0.55f}, kNoLabel}},
    {GamePause,
     {"green_btn.png", "green_btn_clicked.png", false, false, IconLook{"pause_ico.png", 0.18f, 0.55f},
      pauseButtonLabel()}},
    {GameUndo, {"undo_btn.png", "undo_btn_clicked.png", false, false, IconLook{"undo_ico.png", 0.5f, 0.54f}, kNoLabel}},
    {EndLevelNext,
     {"shop_buy.png", "shop_buy_clicked.png", false, false, kNoIcon, goldLabel("endlevel_next", kGreenOutline, 10.0f)}},
    {EndLevelShare,
     {"share_btn.png", "share_btn_clicked.png", false, false, kNoIcon,
      iceLabel("endlevel_share", kPressedBrown, 10.0f, kPressedDrop + 3.0f)}},
    {HelpOk,
     {"shop_buy.png", "shop_buy_clicked.png", false, false, kNoIcon, goldLabel("help_ok", kGreenOutline, 10.0f)}},
    {Left, {"btn_green.png", "btn_green_clicked.png", false, kMirrored, kNoIcon, kNoLabel}},
    {Right, {"btn_green.png", "btn_green_clicked.png", false, false, kNoIcon, kNoLabel}},
};

// Empty for a kind without a row. The look is returned as a copy.
std::optional<FrameLook> frameLook(MyMenuItemType kind) {
    for (const KindLook& entry : kFrameLooks) {
        if (entry.kind == kind) {
            return entry.look;
        }
    }
    return std::nullopt;
}

// A missing frame adds nothing and returns null. For an icon that is no failure: the button is
// then built without it.
lx::Sprite* addSprite(lx::Node* parent, const std::string& frame, float x, float y) {
    lx::Sprite* sprite = lx::Sprite::createWithSpriteFrameName(frame);
    if (sprite != nullptr) {
        sprite->setAnchorPoint(lx::Vec2::ANCHOR_MIDDLE);
        sprite->setPosition(x, y);
        parent->addChild(sprite);
    }
    return sprite;
}

void addFrameLabel(lx::Node* frame, const LabelLook& look, bool pressed) {
    lx::Label* label = TranslatedLabel::create(look.key);
    if (label == nullptr) {
        return;
    }
    // A tinted label never gets look.color: its letters keep the colour they were created with and
    // the tint goes over the whole label. In the other branch only the letters change, and the
    // outline keeps its own colour.
    if (pressed && look.tintPressedLabel) {
        label->setColor(look.pressedColor);
    } else {
        label->setTextColor(Color4B(pressed ? look.pressedColor : look.color, 255));
    }
    label->enableOutline(Color4B(look.outline, 255), look.outlineWidth);
    const lx::Size size = frame->getContentSize();
    // On a frame 400 wide, the usual room of 0.86 gives the text 344.
    label->setMaxWidth(size.width * look.room);
    const float drop = pressed ? look.pressedDrop : 0.0f;
    label->setAnchorPoint(lx::Vec2::ANCHOR_MIDDLE);
    // The height is a factor that I18n gives for the key, so it is set there and not in the table.
    // The drop is subtracted because y grows upwards.
    label->setPosition(size.width * look.x, size.height * I18n::getInstance()->getFontDY(look.key) - drop);
    frame->addChild(label);
}

// Only the frame itself is essential: without it the picture is null and initWithImages() or
// installImages() turns the pair down.
lx::Node* buildFramedImage(const FrameLook& look, bool pressed) {
    lx::Sprite* frame = lx::Sprite::createWithSpriteFrameName(pressed ? look.pressed : look.normal);
    if (frame == nullptr) {
        return nullptr;
    }
    frame->setFlippedX(look.mirrored);
    if (pressed && look.tintPressedFrame) {
        frame->setColor(kPressedBrown);
    }
    const lx::Size size = frame->getContentSize();
    const float drop = pressed ? kPressedDrop : 0.0f;
    // An icon beside a text goes to the text's right in a right-to-left language.
    const bool mirror = look.icon && look.label && I18n::getInstance()->isRightToLeft();
    if (look.icon) {
        // Mirroring takes the distance from the other edge: the pause icon goes from 0.18 to 0.82
        // and its text from 0.6 to 0.4, so the gap between them stays the same.
        const float x = mirror ? 1.0f - look.icon->x : look.icon->x;
        addSprite(frame, look.icon->frame, size.width * x, size.height * look.icon->y - drop);
    }
    if (look.label) {
        // Changed on a copy, since the look is shared by both pictures.
        LabelLook label = *look.label;
        label.x = mirror ? 1.0f - label.x : label.x;
        addFrameLabel(frame, label, pressed);
    }
    return frame;
}

// Each picture gets an icon and label of its own, as a node can have only one parent.
MyMenuItem::Images buildFramed(const FrameLook& look) {
    return {buildFramedImage(look, false), buildFramedImage(look, true)};
}

// The hints badge in the top right corner, with the number of hints left.
void addHintBadge(lx::Node* frame, int hints, float drop) {
    // The drop comes from the caller, so that the badge sinks together with the hint icon.
    const lx::Size size = frame->getContentSize();
    lx::Sprite* badge = addSprite(frame, "hint_count.png", size.width * 0.94f, size.height * 0.94f - drop);
    if (badge == nullptr) {
        return;
    }
    // The number is no translation key, so its text and its size of 40 are given directly.
    lx::Label* count = TranslatedLabel::createWithText(Utils::intToStr(hints), 40.0f);
    if (count == nullptr) {
        return;
    }
    count->enableOutline(Color4B(kGreenOutline, 255), 5.0f);
    const lx::Size badgeSize = badge->getContentSize();
    // The count shares the pause label's vertical factor: one setting moves both.
    count->setAnchorPoint(lx::Vec2::ANCHOR_MIDDLE);
    // Measured on the badge and added to it, so the number follows the badge when that sinks.
    count->setPosition(badgeSize.width * 0.5f, badgeSize.height * I18n::getInstance()->getFontDY("game_pause"));
    badge->addChild(count);
}

lx::Node* buildGameHintImage(int hints, bool pressed) {
    lx::Sprite* frame = lx::Sprite::createWithSpriteFrameName(pressed ? "box_btn_clicked.png" : "box_btn.png");
    if (frame == nullptr) {
        return nullptr;
    }
    const lx::Size size = frame->getContentSize();
    const float drop = pressed ? kPressedDrop : 0.0f;
    addSprite(frame, "hint_ico.png", size.width * 0.5f, size.height * 0.5f - drop);
    // With no hints left the badge is missing altogether, instead of showing 0.
    if (hints > 0) {
        addHintBadge(frame, hints, drop);
    }
    return frame;
}

MyMenuItem::Images buildGameHint() {
    // Read once for both pictures, so they can't show different numbers.
    const int hints = GameInfo::getInstance()->hints;
    return {buildGameHintImage(hints, false), buildGameHintImage(hints, true)};
}

// This button has no frame: a plain node holds the text and the cart-side icon, and all three must
// exist or there is no picture.
lx::Node* buildGameBuyHintImage(bool pressed) {
    lx::Node* image = lx::Node::create();
    lx::Label* label = TranslatedLabel::create("game_buy");
    lx::Sprite* icon = lx::Sprite::createWithSpriteFrameName("shop_ico.png");
    if (image == nullptr || label == nullptr || icon == nullptr) {
        return nullptr;
    }
    label->setTextColor(Color4B(kSkyText, 255));
    label->enableShadow(Color4B(kSkyShadow, 255), lx::Size(3.0f, -3.0f), 0.0f);
    const lx::Size labelSize = label->getContentSize();
    const lx::Size iconSize = icon->getContentSize();
    const lx::Size size(labelSize.width + iconSize.width, labelSize.height + iconSize.height);
    // A plain node has no size of its own, and the places below are fractions of this one. A label
    // of 300 by 50 with an icon of 80 by 80 gives 380 by 130.
    image->setContentSize(size);
    const bool rightToLeft = I18n::getInstance()->isRightToLeft();
    label->setAnchorPoint(lx::Vec2::ANCHOR_MIDDLE);
    // The two directions are exact mirrors: text at 0.65 and icon at 0.1, or text at 0.35 and icon
    // at 0.9. On a width of 380 the first pair lies at 247 and 38.
    label->setPosition(size.width * (rightToLeft ? 0.35f : 0.65f),
                       size.height * I18n::getInstance()->getFontDY("game_buy"));
    icon->setAnchorPoint(lx::Vec2::ANCHOR_MIDDLE);
    icon->setPosition(size.width * (rightToLeft ? 0.9f : 0.1f), size.height * 0.5f);
    image->addChild(label);
    image->addChild(icon);
    // With no frame to swap, darkening the text and the icon is what shows the press.
    if (pressed) {
        label->setColor(kDimmed);
        icon->setColor(kDimmed);
    }
    return image;
}

MyMenuItem::Images buildGameBuyHint() {
    return {buildGameBuyHintImage(false), buildGameBuyHintImage(true)};
}

MyMenuItem::Images buildMenuSound() {
    // The state is part of the frame's name: sound on and pressed gives
    // "btn_sound_on_clicked.png".
    const std::string base = GameInfo::getInstance()->soundOn ? "btn_sound_on" : "btn_sound_off";
    return {lx::Sprite::createWithSpriteFrameName(base + ".png"),
            lx::Sprite::createWithSpriteFrameName(base + "_clicked.png")};
}

MyMenuItem::Images buildImages(MyMenuItemType kind) {
    switch (kind) {
        case MenuSound:
            return buildMenuSound();
        case GameHint:
            return buildGameHint();
        case GameBuyHint:
            return buildGameBuyHint();
        // A kind with neither a builder nor a row ends with empty images, which makes its creation
        // fail.
        default: {
            const std::optional<FrameLook> look = frameLook(kind);
            return look ? buildFramed(*look) : MyMenuItem::Images{};
        }
    }
}

// The corner radius of each kind's picture, from its art: the hover and focus rings follow it.
// Round pictures (a close cross, a plus, the sound switch, the arrows' rounded tips) take half
// their shorter side; the text-only offer of the hint panel has no picture and keeps a square.
float outlineRadiusOf(MyMenuItemType kind, const lx::Size& size) {
    // A picture of 90 by 80 gets 40, so its short sides become half circles.
    const float round = std::min(size.width, size.height) * 0.5f;
    switch (kind) {
        case SelectGameAddCoins:
        case DialogBack:
        case MenuSound:
        case Left:
        case Right:
            return round;
        case MenuPlay:
        case MenuShop:
            return 62.0f;  // long_btn
        case MenuLeaders:
        case MenuSettings:
        case GameHint:
            return 44.0f;  // box_btn
        case SelectGamePlay:
            return 58.0f;
        case SelectGameBuy:
            return 34.0f;
        case PauseBack:
        case PauseRestart:
        case PauseExit:
            return 32.0f;
        case GamePause:
            return 56.0f;  // green_btn
        case GameUndo:
        case ShopFree:
        case EndLevelNext:
        case EndLevelShare:
        case HelpOk:
            return 52.0f;  // undo_btn, shop_buy, share_btn
        // GameBuyHint comes here, as does a value that is no kind.
        default:
            return 0.0f;
    }
}

}  // namespace

// Returns null when memory or a picture is missing. A new item is autoreleased, so the caller must
// add it to a parent or retain it to keep it.
MyMenuItem* MyMenuItem::create(MyMenuItemType kind, const lx::MenuCallback& callback) {
    MyMenuItem* item = new (std::nothrow) MyMenuItem();
    if (item == nullptr) {
        return nullptr;
    }
    if (!item->initKind(kind, callback)) {
        // Deleted directly, because the item enters the autorelease pool only after it has been
        // set up.
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

MyMenuItem::~MyMenuItem() = default;

bool MyMenuItem::initKind(MyMenuItemType kind, const lx::MenuCallback& callback) {
    kind_ = kind;
    if (!initWithImages(buildImages(kind), callback)) {
        return false;
    }
    // Must follow the images: the content size comes from them, and round kinds take their radius
    // from it.
    setOutlineRadius(outlineRadiusOf(kind, getContentSize()));
    return true;
}

const char* MyMenuItem::kindName(MyMenuItemType kind) {
    // In the order of MyMenuItemType.
    static constexpr const char* kNames[] = {
        "MenuPlay",       "MenuShop",      "MenuLeaders",        "MenuSettings",  "MenuSound",
        "SelectGamePlay", "SelectGameBuy", "SelectGameAddCoins", "DialogBack",    "PauseBack",
        "PauseRestart",   "PauseExit",     "ShopFree",           "GamePause",     "GameHint",
        "GameBuyHint",    "GameUndo",      "EndLevelNext",       "EndLevelShare", "HelpOk",
        "Left",           "Right",
    };
    // This checks the number of names, not their order: a kind inserted in the middle of the enum
    // needs its name at the same place here.
    static_assert(std::size(kNames) == MyMenuItemTypeCount, "every button kind has its name");
    // Out of range, MyMenuItemTypeCount included, gives an empty string and never null.
    return kind >= 0 && kind < MyMenuItemTypeCount ? kNames[kind] : "";
}

bool MyMenuItem::initWithImages(const Images& images, const lx::MenuCallback& callback) {
    if (images.normal == nullptr || images.pressed == nullptr) {
        return false;
    }
    // The null stands for the disabled picture, which these buttons do without.
    return initWithNormalSprite(images.normal, images.pressed, nullptr, callback);
}

// Swaps both pictures or neither, so an item never shows a new normal picture with an old pressed
// one. The callback, the kind and the outline radius stay as they were.
void MyMenuItem::installImages(const Images& images) {
    if (images.normal == nullptr || images.pressed == nullptr) {
        return;
    }
    setNormalImage(images.normal);
    setSelectedImage(images.pressed);
}

// Each kind's init builds its pictures from the kind's look.
#define LUMARIX_KIND_INIT(Kind)                                     \
    bool MyMenuItem::init##Kind(const lx::MenuCallback& callback) { \
        return initKind(Kind, callback);                            \
    }
// The argument is both the end of the method's name and the enum value: HelpOk defines
// initHelpOk(), which calls initKind(HelpOk, callback).
LUMARIX_KIND_INIT(MenuPlay)
LUMARIX_KIND_INIT(MenuShop)
LUMARIX_KIND_INIT(MenuLeaders)
LUMARIX_KIND_INIT(MenuSettings)
LUMARIX_KIND_INIT(MenuSound)
LUMARIX_KIND_INIT(SelectGamePlay)
LUMARIX_KIND_INIT(SelectGameBuy)
LUMARIX_KIND_INIT(SelectGameAddCoins)
LUMARIX_KIND_INIT(DialogBack)
LUMARIX_KIND_INIT(PauseBack)
LUMARIX_KIND_INIT(PauseRestart)
LUMARIX_KIND_INIT(PauseExit)
LUMARIX_KIND_INIT(ShopFree)
LUMARIX_KIND_INIT(GamePause)
LUMARIX_KIND_INIT(GameHint)
LUMARIX_KIND_INIT(GameBuyHint)
LUMARIX_KIND_INIT(GameUndo)
LUMARIX_KIND_INIT(EndLevelNext)
LUMARIX_KIND_INIT(EndLevelShare)
LUMARIX_KIND_INIT(HelpOk)
LUMARIX_KIND_INIT(Left)
LUMARIX_KIND_INIT(Right)
#undef LUMARIX_KIND_INIT

void MyMenuItem::refreshMenuPlay() {
    // The kind is fixed here and kind_ is not consulted, so each refresh method belongs on an item
    // of its own kind.
    installImages(buildImages(MenuPlay));
}
void MyMenuItem::refreshMenuShop() {
    installImages(buildImages(MenuShop));
}
void MyMenuItem::refreshGameHint() {
    // Call it after GameInfo's hints have changed: going from 1 to 0 takes the badge away.
    installImages(buildImages(GameHint));
}
void MyMenuItem::refreshMenuSound() {
    // Call it after soundOn has been switched, as the flag's value at this moment picks the
    // pictures.
    installImages(buildImages(MenuSound));
}
