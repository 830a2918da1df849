#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Action.h"
#include "engine/ClippingNode.h"
#include "engine/Menu.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

// One strip of miniatures behind a frame (the backgrounds, or the tile sets), showing one item
// at a time. Two arrows page through it and wrap around at both ends; an item the player may
// not use yet is darkened and carries a buy button. The node sits at the frame's centre and
// carries the frame and the clipped strip, so a shake moves both.
class AppearanceChooser : public lx::Node {
public:
    struct Setup {
        // Miniature frames are this prefix + the item number + ".png".
        std::string miniPrefix;
        int itemCount = 0;
        // Height of the miniatures' centres in points above the frame's centre line.
        float miniY = 0.0f;
        // The tile-set chooser lies on a plate.
        bool withPlate = false;
        std::function<bool(int)> isAvailable;
        // Every new shown item, as soon as the arrows or showItem pick it.
        std::function<void(int)> chosen;
        // The buy button of an unavailable item.
        std::function<void(lx::Ref*)> buy;
    };

    static AppearanceChooser* create(const Setup& setup);
    using lx::Node::init;
    bool init(const Setup& setup);

    // Slides the strip so that item n comes to the frame's centre and records it; an n outside
    // the strip shows item 0 instead.
    void showItem(int n);
    // The arrows: one item back or on, wrapping around.
    void leftCallback(lx::Ref* sender);
    void rightCallback(lx::Ref* sender);
    // The refusal of play while an unavailable item is shown; a shake that is still running
    // is not restarted. False when it was running.
    bool shake();

    int getShownItem() const { return shownItem; }
    // Whether the shown item was available when the chooser was built.
    bool isShownAvailable() const;
    lx::Sprite* getFrame() const { return frame; }
    lx::ClippingNode* getClip() const { return clip; }
    lx::Menu* getArrowsMenu() const { return arrowsMenu; }
    const std::vector<lx::Sprite*>& getMinis() const { return minis; }
    // The buy button container of item i, or null for an available item.
    lx::Menu* getBuyMenu(int i) const;

    // Shake duration in seconds and its widest swing in points.
    static constexpr float kShakeSeconds = 0.24f;
    // The side-to-side refusal itself, for any node that says no the same way.
    static lx::FiniteTimeAction* createShakeMotion();

private:
    // Only the shown item's buy button takes taps: the others lie beside the frame, hidden.
    void enableShownBuyButton();
    void addMiniature(int i);
    void addArrows();

    Setup setup;
    int shownItem = 0;
    lx::Sprite* frame = nullptr;
    lx::ClippingNode* clip = nullptr;
    lx::Menu* arrowsMenu = nullptr;
    std::vector<lx::Sprite*> minis;
    std::vector<lx::Menu*> buyMenus;
    std::vector<bool> available;
    float frameWidth = 0.0f;
};
