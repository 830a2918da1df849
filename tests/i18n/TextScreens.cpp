/*
 * Keeps the table of named screens and the setups behind them. An entry's function takes a world,
 * writes into its GameInfo what the screen depends on, then creates the dialog or scene, adds it
 * to the world's scene and opens it. The store is written before create(), so a screen never
 * starts from the old values. Nothing is drawn or checked here: the caller runs a function from
 * the table on a world and then advances the clock, which the delayed reshuffles need in order to
 * happen.
 */
#include "TextScreens.h"

#include <algorithm>

#include "board/MTile.h"
#include "board/MTilesManager.h"
#include "dialogs/EndLevelDialog.h"
#include "dialogs/HelpDialog.h"
#include "dialogs/PauseDialog.h"
#include "dialogs/ShopDialog.h"
#include "engine/Menu.h"
#include "menus/SelectGameDialog.h"
#include "play/GameScene.h"
#include "progress/GameInfo.h"
#include "services/CopiedNote.h"
#include "ui/MyMenuItem.h"

namespace {

// A level of `target` seconds finished in `seconds`, with `best` stored before.
void finishLevel(GameTestWorld& world, int target, int seconds, int best) {
    // The table's three uses all finish within the 300-second target: 200 against a stored 140 is
    // 60 seconds behind the best, 70 comes with 0 stored, and 290 against 20 is 270 seconds
    // behind.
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
    // The list is kept by hand, so a new kind with a label is left out of the picture until it is
    // added here.
    const MyMenuItemType kinds[] = {MenuPlay,  MenuShop,  SelectGamePlay, SelectGameBuy, PauseBack,     PauseRestart,
                                    PauseExit, GamePause, GameBuyHint,    EndLevelNext,  EndLevelShare, HelpOk};
    std::vector<lx::MenuItem*> items;
    float x = 40, y = 1400, rowHeight = 0;
    for (MyMenuItemType kind : kinds) {
        MyMenuItem* item = MyMenuItem::create(kind, [](lx::Ref*) {});
        const lx::Size size = item->getContentSize();
        // Here x is the left edge of the next button and y the top of its row. With buttons 600
        // wide, three start at 40, 680 and 1320; the fourth would end at 1960 + 600 = 2560, past
        // 2008, so it opens a new row, lower by the tallest button of the old row plus 40.
        if (x + size.width > 2008) {
            x = 40, y -= rowHeight + 40, rowHeight = 0;
        }
        item->setPosition(x + size.width / 2, y - size.height / 2);
        x += size.width + 40;
        rowHeight = std::max(rowHeight, size.height);
        items.push_back(item);
    }
    lx::Menu* menu = lx::Menu::createWithArray(items);
    // At the origin, the places worked out above for the items hold for the scene as well.
    menu->setPosition(0, 0);
    world.scene()->addChild(menu);
}

// The player takes a pair that leaves no free pair (every other tile made a kind of its own),
// so the game deals anew and says so: at once for the fit check's quick look, and again half a
// second before the review picture.
void takeTheLastFreePair() {
    MTilesManager* manager = MTilesManager::getInstance();
    const auto& tiles = manager->getTiles();
    // Takes the first two tiles that are active, not destroyed and of one kind; if there is no
    // such pair, nothing is changed.
    for (size_t a = 0; a < tiles.size(); ++a) {
        for (size_t b = a + 1; b < tiles.size(); ++b) {
            MTile* x = tiles[a].get();
            MTile* y = tiles[b].get();
            if (!x->active || x->destroyed || !y->active || y->destroyed || x->matchId != y->matchId) {
                continue;
            }
            for (const auto& other : tiles) {
                // This must come before the two selections, since taking the pair is what leaves
                // the game without a free one. The tile with id 7 becomes kind 1007, so the rest
                // stay unmatched as long as ids differ.
                if (other.get() != x && other.get() != y && !other->destroyed) {
                    other->matchId = 1000 + other->id;
                }
            }
            manager->selectTileInPosition(x->getBody()->getPosition());
            manager->selectTileInPosition(y->getBody()->getPosition());
            // One pair is enough, and the loops must not go on over tiles that the selections may
            // have changed.
            return;
        }
    }
}

// Both delays count from this call and pass only as the world is advanced: an advance shorter than
// 2 seconds sees the first reshuffle alone.
void reshuffleSoon(GameTestWorld& world) {
    world.scene()->scheduleOnce([](float) { takeTheLastFreePair(); }, 0.1f, "TextScreens.reshuffleAtOnce");
    world.scene()->scheduleOnce([](float) { takeTheLastFreePair(); }, 2.0f, "TextScreens.reshuffleLater");
}

void openLevelSelection(GameTestWorld& world, bool onOwnLayouts) {
    world.info().firstRun = false;
    if (onOwnLayouts) {
        // A remembered own layout is what turns the dialog to the own layouts; it has to be stored
        // before the dialog is created.
        world.info().lastOwnLayout = "gone.umm";
    }
    SelectGameDialog* dialog = SelectGameDialog::create();
    world.scene()->addChild(dialog);
    dialog->show([] {});
}

}  // namespace

// The table is built on the first call and shared afterwards, so its functions keep no state and
// get their world as an argument. The review program puts the name into the file name, as in
// "de-help.png", so two entries with one name would overwrite each other's picture.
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
             // The ways out of this dialog are three members instead of an argument to show();
             // each gets an empty function, as there is no game behind it to return to.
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
             // Lets the scene run for a second before the hint is asked for; the caller's own
             // advance comes on top.
             world.harness().advance(1.0f);
             screen->hintCallback(nullptr);  // no hints left: the panel with its message opens
         }},
        {"reshuffle",
         [](GameTestWorld& world) {
             world.info().firstRun = false;
             GameScene* screen = GameScene::create();
             world.scene()->addChild(screen);
             reshuffleSoon(world);
         }},
        {"shop",
         [](GameTestWorld& world) {
             ShopDialog* dialog = ShopDialog::create();
             world.scene()->addChild(dialog);
             dialog->show([] {});
         }},
        {"copied", [](GameTestWorld&) { CopiedNote::show(); }},
        {"selectgame", [](GameTestWorld& world) { openLevelSelection(world, false); }},
        // Over an empty layouts folder: the note saying where layouts go.
        {"selectgame-mylayouts", [](GameTestWorld& world) { openLevelSelection(world, true); }},
        {"buttons", addButtons},
    };
    return screens;
}
