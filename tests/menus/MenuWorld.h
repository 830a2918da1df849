#pragma once

#include <string>

#include "GameTestWorld.h"
#include "engine/Geometry.h"
#include "engine/Scene.h"

class MainMenuScene;

// A main menu running headless over the built assets, with a progress store of its own.
class MenuWorld {
public:
    explicit MenuWorld(const lx::Size& frameSize = lx::Size(2048, 1536));
    ~MenuWorld();
    MenuWorld(const MenuWorld&) = delete;
    MenuWorld& operator=(const MenuWorld&) = delete;

    lx::TestHarness& harness() { return base.harness(); }
    GameInfo& info() { return base.info(); }
    // Builds a new main menu, runs it and lets the dragon slide in.
    MainMenuScene* openMenu();
    MainMenuScene* menu() { return menu_; }
    // Drops the settings panel with a tap on the gear and waits until it rests.
    void dropPanel();
    // The screen point of a node's bounding-box centre.
    static lx::Vec2 centreOf(const lx::Node* node);

    GameTestWorld base;

private:
    MainMenuScene* menu_ = nullptr;
};
