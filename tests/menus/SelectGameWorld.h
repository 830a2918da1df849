#pragma once

#include <functional>
#include <string>

#include "GameTestWorld.h"
#include "common/LevelId.h"
#include "engine/Geometry.h"
#include "menus/SelectGameDialog.h"

// A plain scene with the level selection open over it, on the virtual clock, counting what the
// dialog hands back to its owner: the shop's opening, the closing function and new play screens
// with their levels.
class SelectGameWorld {
public:
    // `prepare` sets up the progress store before the dialog is built.
    explicit SelectGameWorld(const std::function<void(GameInfo&)>& prepare = nullptr,
                             const lx::Size& frame = lx::Size(2048, 1536));
    ~SelectGameWorld();
    SelectGameWorld(const SelectGameWorld&) = delete;
    SelectGameWorld& operator=(const SelectGameWorld&) = delete;

    lx::TestHarness& harness() { return world.harness(); }
    GameInfo& info() { return world.info(); }
    SelectGameDialog* dialog() { return dialog_; }
    LevelTable* table() { return dialog_->getLevelTable(); }

    // The screen point of a node's centre, and a tap on it.
    static lx::Vec2 centreOf(const lx::Node* node);
    void tap(const lx::Node* node);
    // A touch that goes down on `from`, moves to `to` in `steps` moves and lifts there.
    void swipe(const lx::Vec2& from, const lx::Vec2& to, int steps);
    // Whether the sprite shows the named frame.
    static bool showsFrame(const lx::Sprite* sprite, const std::string& frame);
    // The progress store as the next start reads it from the file.
    GameInfo& reloadedInfo();

    GameTestWorld world;
    int shopOpenings = 0;
    // Whether the last shop opened was asked to mark its coins offer.
    bool shopForCoins = false;
    double shopOpenedAt = -1.0;
    int closings = 0;
    double closedAt = -1.0;
    int playScenes = 0;
    LevelId playLevel;  // the level the last play screen was asked for

private:
    SelectGameDialog* dialog_ = nullptr;
};
