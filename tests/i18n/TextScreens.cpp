/*
 * Holds the recipes that put each text-bearing dialog, screen or set of buttons on show.
 * textScreens() hands out the list; a caller makes a fresh GameTestWorld, sets the language, runs
 * one entry's open function and then advances time itself, since an entry returns as soon as its
 * dialog has been told to open. Dialogs get empty callbacks, and the numbers they display are
 * written into GameInfo first.
 */
#include "TextScreens.h"

#include <algorithm>

#include "dialogs/EndLevelDialog.h"
#include "dialogs/HelpDialog.h"
#include "dialogs/PauseDialog.h"
#include "dialogs/ShopDialog.h"
#include "engine/Menu.h"
#include "play/GameScene.h"
#include "progress/GameInfo.h"
#include "services/CopiedNote.h"
#include "ui/MyMenuItem.h"

namespace {

// A level of `target` seconds finished in `seconds`, with `best` stored before.
void finishLevel(GameTestWorld& world, int target, int seconds, int best) {
    // Filled before create(), so the dialog meets these numbers whether it reads them while being
    // built or in show().
    GameInfo& info = world.info();
    info.targetTime = target;
    info.gameTime = seconds;
    info.setLevelBestTime(0, 0, best);
    EndLevelDialog* dialog = EndLevelDialog::create();
    world.scene()->addChild(dialog);
    dialog->show([] {});
}

// Every labelled kind, in rows across the screen.
void addButtons(GameTestWorld& world) {
    const MyMenuItemType kinds[] = {MenuPlay,  MenuShop,  SelectGamePlay, SelectGameBuy, PauseBack,     PauseRestart,
                                    PauseExit, GamePause, GameBuyHint,    EndLevelNext,  EndLevelShare, HelpOk};
    std::vector<lx::MenuItem*> items;
    // x and y are the top left corner of the next button, while setPosition() gets its centre.
    // With buttons 500 wide the corners fall at 40, 580 and 1120; from 1660 the right edge would
    // reach 2160, past 2008, so the fourth opens a new row 40 points below the tallest button of
    // the last.
    float x = 40, y = 1400, rowHeight = 0;
    for (MyMenuItemType kind : kinds) {
        MyMenuItem* item = MyMenuItem::create(kind, [](lx::Ref*) {});
        const lx::Size size = item->getContentSize();
        if (x + size.width > 2008) {
            x = 40, y -= rowHeight + 40, rowHeight = 0;
        }
        item->setPosition(x + size.width / 2, y - size.height / 2);
        x += size.width + 40;
        rowHeight = std::max(rowHeight, size.height);
        items.push_back(item);
    }
    lx::Menu* menu = lx::Menu::createWithArray(items);
    menu->setPosition(0, 0);
    world.scene()->addChild(menu);
}

}  // namespace

// Built on the first call and kept until the program ends, so the reference stays valid. The names
// become part of picture names such as de-help.png; a repeated name would overwrite the earlier
// picture.
const std::vector<TextScreen>& textScreens() {
    static const std::vector<TextScreen> screens = {
        {"help",
         [](GameTestWorld& world) {
             HelpDialog* dialog = HelpDialog::create();
             world.scene()->addChild(dialog);
             dialog->show([] {});
         }},
        {"pause",
         [](GameTestWorld& world) {
             PauseDialog* dialog = PauseDialog::create();
             dialog->backAction = dialog->restartAction = dialog->exitAction = [] {};
             world.scene()->addChild(dialog);
             dialog->show();
         }},
        {"endlevel", [](GameTestWorld& world) { finishLevel(world, 300, 200, 140); }},
        {"endlevel-first", [](GameTestWorld& world) { finishLevel(world, 300, 70, 0); }},
        {"endlevel-fastbest", [](GameTestWorld& world) { finishLevel(world, 300, 290, 20); }},
        {"play",
         [](GameTestWorld& world) {
             world.info().firstRun = false;
             world.info().hints = 0;
             GameScene* screen = GameScene::create();
             world.scene()->addChild(screen);
             // The press below then meets a scene that has already run for a second.
             world.harness().advance(1.0f);
             screen->hintCallback(nullptr);  // no hints left: the panel with its message opens
         }},
        {"shop",
         [](GameTestWorld& world) {
             ShopDialog* dialog = ShopDialog::create();
             world.scene()->addChild(dialog);
             dialog->show([] {});
         }},
        {"copied", [](GameTestWorld&) { CopiedNote::show(); }},
        {"buttons", addButtons},
    };
    return screens;
}
