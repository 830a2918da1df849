/*
 * Builds the settings board above the screen's top edge and runs it from there: drop, showDown and
 * raise move it and set the open flag, which decides whether touches count. A touch goes through
 * began, moved and ended, leaving its last sideways step as a velocity that update spends frame by
 * frame to glide the flag row. A touch that ends near its start chooses the flag under it instead,
 * and the language is switched, saved and announced in that order. Each move of the row passes
 * through one clamp, so neither dragging nor gliding can push it past its ends.
 */
#include "menus/SettingsPanel.h"

#include <algorithm>
#include <cmath>

#include "dialogs/BaseDialog.h"
#include "engine/Director.h"
#include "engine/EaseActions.h"
#include "engine/EventDispatcher.h"
#include "engine/InstantActions.h"
#include "engine/IntervalActions.h"
#include "engine/Menu.h"
#include "i18n/I18n.h"
#include "progress/GameInfo.h"
#include "ui/SoundSetting.h"

namespace {

// The flags' window inside the board, in shares of the board's size.
constexpr float kViewWidthShare = 0.708f;
constexpr float kViewHeightShare = 0.82f;
// The row's left end rests this share of the window's width inside its left edge.
constexpr float kRowInset = 0.49f;
// Width of a flag's slot in flag widths: the extra 0.2 leaves a tenth of a width free on either
// side.
constexpr float kFlagPitch = 1.2f;
constexpr float kMarkerSeconds = 0.2f;

float contentScale() {
    return lx::Director::getInstance()->getContentScaleFactor();
}

}  // namespace

SettingsPanel* SettingsPanel::create(const lx::Size& visible) {
    return lx::create<SettingsPanel>(visible);
}

// The listener's callbacks hold a bare pointer to the panel, so it has to leave the dispatcher
// before the panel is gone.
SettingsPanel::~SettingsPanel() {
    if (touchListener) {
        lx::Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener.get());
    }
}

bool SettingsPanel::init(const lx::Size& visible) {
    if (!lx::Sprite::initWithSpriteFrameName("sett_bg.png")) {
        return false;
    }
    // The up position is worked out from this size and the board's own, so both must be known
    // before the panel is placed.
    visibleSize = visible;
    setName(kNodeName);
    setPosition(getUpPosition());
    setVisible(false);
    // The order matters: the window sets the view size and makes the row, the flags fill that row,
    // and the marker looks up its flag there by name.
    createLanguageWindow();
    createFlags();
    placeMarker();
    createSoundSwitch();

    touchListener = lx::EventListenerTouchOneByOne::create();
    touchListener->onTouchBegan = [this](lx::Touch* touch, lx::Event*) { return onTouchBegan(touch); };
    touchListener->onTouchMoved = [this](lx::Touch* touch, lx::Event*) { onTouchMoved(touch); };
    touchListener->onTouchEnded = [this](lx::Touch* touch, lx::Event*) { onTouchEnded(touch); };
    lx::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(touchListener.get(), 1);
    scheduleUpdate();
    return true;
}

// The board's centre sits half its height above the top edge: on a screen 1000 high a board of 600
// waits at y 1300 and hangs at 700 when down.
lx::Vec2 SettingsPanel::getUpPosition() const {
    return lx::Vec2(0.5f * visibleSize.width, visibleSize.height + 0.5f * getContentSize().height);
}

lx::Vec2 SettingsPanel::getDownPosition() const {
    return lx::Vec2(0.5f * visibleSize.width, visibleSize.height - 0.5f * getContentSize().height);
}

// The window clips the row through a stencil of opaque white pixels of its own size.
void SettingsPanel::createLanguageWindow() {
    const lx::Size board = getContentSize();
    languageView = lx::Size(kViewWidthShare * board.width, kViewHeightShare * board.height);
    const float scale = contentScale();
    // At least one pixel each way, so the mask is never empty however small the board comes out.
    const int pixelsWide = std::max(1, static_cast<int>(languageView.width * scale));
    const int pixelsHigh = std::max(1, static_cast<int>(languageView.height * scale));
    langMaskPixels.assign(static_cast<size_t>(pixelsWide) * pixelsHigh * 4, 255);
    langMaskTexture = lx::Texture2D::createWithData(langMaskPixels.data(), pixelsWide, pixelsHigh);
    lx::Sprite* stencil = lx::Sprite::createWithTexture(langMaskTexture.get());
    stencil->setPosition(lx::Vec2::ZERO);
    languageWindow = lx::ClippingNode::create(stencil);
    languageWindow->setAlphaThreshold(0.07f);
    languageWindow->setPosition(0.5f * board.width, 0.5f * board.height);
    addChild(languageWindow);

    languageRow = lx::Sprite::create();
    // Anchored at its left end, the row can grow wider for more flags without its start moving.
    languageRow->setAnchorPoint(lx::Vec2(0.0f, 0.5f));
    languageRow->setContentSize(languageView);
    languageRow->setPosition(-kRowInset * languageView.width, 0.0f);
    languageWindow->addChild(languageRow);
}

void SettingsPanel::createFlags() {
    float end = 0.0f;
    float lastWidth = 0.0f;
    for (const std::string& code : I18n::getInstance()->supportedLanguages) {
        lx::Sprite* flag = lx::Sprite::createWithSpriteFrameName(code + ".png");
        lastWidth = flag->getContentSize().width;
        // Centres the flag in its slot: with flags 100 wide the first stands at 60, the second at
        // 180, and three of them give a row 370 long.
        flag->setPosition(end + 0.5f * kFlagPitch * lastWidth, 0.5f * languageView.height);
        // The name carries the language code: placeMarker finds the flag by it and chooseLanguage
        // passes it on as the new language.
        flag->setName(code);
        languageRow->addChild(flag, 1);
        flagSprites.push_back(flag);
        end += kFlagPitch * lastWidth;
    }
    const float rowWidth = end + 0.1f * lastWidth;
    // The row is only ever widened, so it stays at least as wide as the window, which clampedRowX
    // builds on.
    if (languageRow->getContentSize().width < rowWidth) {
        languageRow->setContentSize(lx::Size(rowWidth, languageRow->getContentSize().height));
    }
}

// A device language without a flag shows no marker until a flag is chosen.
void SettingsPanel::placeMarker() {
    langMarker = lx::Sprite::createWithSpriteFrameName("lng_bg_active.png");
    // Drawn below the flags, which are added one level higher.
    languageRow->addChild(langMarker, 0);
    lx::Node* current = languageRow->getChildByName(I18n::getInstance()->getLanguage());
    if (current != nullptr) {
        langMarker->setPosition(current->getPosition());
    } else {
        langMarker->setVisible(false);
    }
}

void SettingsPanel::createSoundSwitch() {
    soundSwitch = MyMenuItem::create(MenuSound, [this](lx::Ref* sender) { soundCallback(sender); });
    if (soundSwitch == nullptr) {
        return;
    }
    const lx::Size size = soundSwitch->getContentSize();
    soundSwitch->setPosition(size.width, getContentSize().height - 0.9f * size.height);
    lx::Menu* menu = lx::Menu::create(soundSwitch);
    menu->setPosition(lx::Vec2::ZERO);
    addChild(menu);
}

void SettingsPanel::drop() {
    // Also drops the hide that ends an unfinished raise, which would otherwise make the falling
    // panel vanish.
    stopAllActions();
    setVisible(true);
    runAction(lx::EaseElasticOut::create(lx::MoveTo::create(kDropSeconds, getDownPosition())));
    open = true;
}

void SettingsPanel::showDown() {
    stopAllActions();
    setVisible(true);
    setPosition(getDownPosition());
    open = true;
}

void SettingsPanel::raise() {
    stopAllActions();
    // Out of sight it is hidden: nothing of it needs drawing.
    runAction(lx::Sequence::create(lx::MoveTo::create(kRaiseSeconds, getUpPosition()), lx::Hide::create()));
    // Cleared at once, not on arrival, so moves and releases are ignored while the board is still
    // rising.
    open = false;
}

// The music always runs; sound off only silences it, and the switch clicks only when it
// turns sound on.
void SettingsPanel::soundCallback(lx::Ref* /*sender*/) {
    SoundSetting::flip();
    soundSwitch->refreshMenuSound();
}

bool SettingsPanel::onTouchBegan(lx::Touch* touch) {
    if (open) {
        // A finger put down stops a gliding row.
        langVelocity = 0.0f;
        touchStart = touch->getLocation();
    }
    return true;
}

void SettingsPanel::onTouchMoved(lx::Touch* touch) {
    if (!open) {
        return;
    }
    const float deltaX = touch->getDelta().x;
    // Noted before the slop test, so even a short touch leaves the row a little speed.
    langVelocity = deltaX;
    const float travelled = std::trunc(touchStart.distance(touch->getLocation()));
    if (travelled <= kTapSlop * contentScale()) {
        return;
    }
    // While the finger is down the row only creeps; the flick's speed moves it on release.
    moveRowTo(languageRow->getPositionX() + deltaX / languageView.width);
}

void SettingsPanel::onTouchEnded(lx::Touch* touch) {
    if (!open) {
        return;
    }
    // Stays set from the first release on; afterwards the velocity alone decides whether the row
    // moves.
    langGlideOn = true;
    if (touchStart.distance(touch->getLocation()) >= kTapSlop * contentScale()) {
        return;
    }
    if (lx::Sprite* flag = flagAt(touch->getLocation())) {
        chooseLanguage(flag);
    }
}

// Flags scrolled out of the window are hidden by the clip, so they take no taps either.
lx::Sprite* SettingsPanel::flagAt(const lx::Vec2& screenPoint) const {
    const lx::Vec2 inWindow = languageWindow->convertToNodeSpace(screenPoint);
    // The window's origin is its centre, hence half the size to each side.
    if (std::abs(inWindow.x) > 0.5f * languageView.width || std::abs(inWindow.y) > 0.5f * languageView.height) {
        return nullptr;
    }
    const lx::Vec2 inRow = languageRow->convertToNodeSpace(screenPoint);
    for (lx::Sprite* flag : flagSprites) {
        if (flag->getBoundingBox().containsPoint(inRow)) {
            return flag;
        }
    }
    return nullptr;
}

void SettingsPanel::chooseLanguage(lx::Sprite* flag) {
    langMarker->setVisible(true);
    // A second tap during the slide starts from where the marker is, with no older move still
    // pulling at it.
    langMarker->stopAllActions();
    langMarker->runAction(lx::EaseBackOut::create(lx::MoveTo::create(kMarkerSeconds, flag->getPosition())));
    BaseDialog::playClickSound();
    I18n::getInstance()->setLanguage(flag->getName());
    GameInfo::getInstance()->saveToFile();
    // Called last, so the screen is relabelled with the new language already in force.
    if (onLanguageChanged) {
        onLanguageChanged();
    }
}

float SettingsPanel::clampedRowX(float x) const {
    // In a window 500 wide a row of 1000 may go from -755, where its right end stands at 245, to
    // -245, where its left end does. The std::min below keeps the lower bound from passing the
    // upper one, which std::clamp does not allow.
    const float leftmost = kRowInset * languageView.width - languageRow->getContentSize().width;
    const float rightmost = -kRowInset * languageView.width;
    return std::clamp(x, std::min(leftmost, rightmost), rightmost);
}

void SettingsPanel::moveRowTo(float x) {
    languageRow->setPositionX(clampedRowX(x));
}

void SettingsPanel::update(float /*dt*/) {
    if (!langGlideOn) {
        return;
    }
    // Speed counts in points per frame, whatever the frame's length. A flick of 20 moves the row
    // 20, 19, then 18.05 points and about 400 in all, unless an end stops it first.
    const float x = languageRow->getPositionX() + langVelocity;
    langVelocity *= kGlideKeep;
    moveRowTo(x);
}
