#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/ClippingNode.h"
#include "engine/EventListener.h"
#include "engine/Geometry.h"
#include "engine/RefPtr.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/Touch.h"
#include "ui/MyMenuItem.h"

// The main menu's settings board: it drops from the top edge and holds the sound switch and a
// row of language flags that scrolls sideways inside a clipped window. A tap on a flag switches
// the language at once and saves it; the switch turns sound and music on or off and saves.
// The panel takes every touch while it is down (buttons see them first).
class SettingsPanel : public lx::Sprite {
public:
    static constexpr const char* kNodeName = "SettingsPanel";
    // Seconds of the drop (elastic) and of the way back up.
    static constexpr float kDropSeconds = 0.55f;
    static constexpr float kRaiseSeconds = 0.3f;
    // A touch that travels this many points (times the art scale) is a drag, not a tap.
    static constexpr float kTapSlop = 50.0f;
    // Share of its speed the gliding row keeps from one frame to the next.
    static constexpr float kGlideKeep = 0.95f;

    // The panel for a screen of `visible` points, up above the top edge; null on failure.
    static SettingsPanel* create(const lx::Size& visible);
    using lx::Sprite::init;
    bool init(const lx::Size& visible);
    ~SettingsPanel() override;

    // Glides the flag row once the first touch has ended on the open panel.
    void update(float dt) override;

    // Down, or on its way down.
    bool isOpen() const { return open; }
    // Still dropping or rising: the gear ignores taps meanwhile.
    bool isMoving() const { return getNumberOfRunningActions() > 0; }
    // Starts the drop or the way up; a move in progress is cut short.
    void drop();
    void raise();
    // Down at once, with no drop: a panel built anew for a resized window where one was down.
    void showDown();

    // Runs after a flag tap has switched and saved the language, to relabel the screen.
    std::function<void()> onLanguageChanged;

    bool onTouchBegan(lx::Touch* touch);
    void onTouchMoved(lx::Touch* touch);
    void onTouchEnded(lx::Touch* touch);

    // The row's x kept between its two ends: its left end never right of the window's left
    // edge (less a hair), its right end never left of the right edge.
    float clampedRowX(float x) const;

    lx::Node* getLanguageRow() const { return languageRow; }
    const std::vector<lx::Sprite*>& getFlags() const { return flagSprites; }
    lx::Sprite* getMarker() const { return langMarker; }
    MyMenuItem* getSoundSwitch() const { return soundSwitch; }
    const lx::Size& getLanguageView() const { return languageView; }
    float getVelocity() const { return langVelocity; }
    lx::Vec2 getUpPosition() const;
    lx::Vec2 getDownPosition() const;

private:
    void createLanguageWindow();
    void createFlags();
    void placeMarker();
    void createSoundSwitch();
    void soundCallback(lx::Ref* sender);
    // The flag under a tap inside the window, or null.
    lx::Sprite* flagAt(const lx::Vec2& screenPoint) const;
    void chooseLanguage(lx::Sprite* flag);
    void moveRowTo(float x);

    lx::Size visibleSize;
    bool open = false;
    lx::Size languageView;
    lx::RefPtr<lx::Texture2D> langMaskTexture;
    std::vector<uint8_t> langMaskPixels;
    lx::ClippingNode* languageWindow = nullptr;
    lx::Node* languageRow = nullptr;
    std::vector<lx::Sprite*> flagSprites;
    lx::Sprite* langMarker = nullptr;
    MyMenuItem* soundSwitch = nullptr;
    bool langGlideOn = false;
    // Points per frame.
    float langVelocity = 0.0f;
    lx::Vec2 touchStart;
    lx::RefPtr<lx::EventListenerTouchOneByOne> touchListener;
};
