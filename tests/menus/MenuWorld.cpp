/*
 * Sets up the world the menu tests run in: the constructor resets the shared music IDs, and
 * openMenu shows the menu and keeps the pointer that dropPanel uses, so openMenu has to come
 * first.
 */
#include "MenuWorld.h"

#include "engine/Director.h"
#include "menus/MainMenuScene.h"
#include "ui/AudioID.h"

MenuWorld::MenuWorld(const lx::Size& frameSize) : base(frameSize) {
    AudioID::game_music_id = -1;
    AudioID::win_music_id = -1;
    // A fresh store says once that it has no file yet.
    info();
    // Cleared last, so a test sees only lines logged after the set-up.
    harness().clearLog();
}

MenuWorld::~MenuWorld() = default;

MainMenuScene* MenuWorld::openMenu() {
    lx::Scene* scene = MainMenuScene::createScene();
    menu_ = dynamic_cast<MainMenuScene*>(scene->getChildByName(MainMenuScene::kNodeName));
    harness().runScene(scene);
    harness().advance(0.5f);
    return menu_;
}

void MenuWorld::dropPanel() {
    harness().tapNode(menu_->getSettingsItem());
    harness().advance(1.0f);
}

lx::Vec2 MenuWorld::centreOf(const lx::Node* node) {
    return lx::TestHarness::screenCenterOf(node);
}
