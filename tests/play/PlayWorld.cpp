#include "PlayWorld.h"

#include <filesystem>
#include <fstream>

#include "board/MLayoutFolder.h"
#include "board/MTile.h"
#include "board/MTilesManager.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "menus/MainMenuScene.h"
#include "menus/SelectGameDialog.h"
#include "play/GameResume.h"
#include "play/GameScene.h"
#include "play/PausableScreen.h"
#include "progress/GameInfo.h"
#include "ui/AudioID.h"

namespace {

lx::TestHarness::Options optionsFor(const std::string& assetsRoot, const lx::Size& frame) {
    lx::TestHarness::Options options = HeadlessGame::builtAssets();
    options.frameSize = frame;
    // An empty root leaves the resource root that builtAssets chose.
    if (!assetsRoot.empty()) {
        options.resourceRoot = assetsRoot;
    }
    return options;
}

}  // namespace

PlayWorld::PlayWorld(const std::string& name, const Start& start, const std::string& assetsRoot)
    : world(optionsFor(assetsRoot, start.frame), name) {
    GameInfo* info = GameInfo::getInstance();
    info->firstRun = start.firstRun;
    info->hints = start.hints;
    // The progress file holds the complexity and its last level; the menu's play button starts
    // that level.
    info->complexity = start.complexity;
    info->lastLevel[start.complexity] = start.level;
    info->saveToFile();
    GameInfo::destroyInstance();
    // A new process has no music playing yet.
    AudioID::game_music_id = -1;
    AudioID::win_music_id = -1;
    if (start.gameFile) {
        std::ofstream(world.data / (std::string(GameInfo::kFileStem) + GameResume::kFileEnding), std::ios::binary)
            .write(reinterpret_cast<const char*>(start.gameFile->data()),
                   static_cast<std::streamsize>(start.gameFile->size()));
    }
    if (!start.ownLayout.empty()) {
        std::filesystem::create_directories(MLayoutFolder::path());
        std::filesystem::copy_file(start.ownLayout, MLayoutFolder::path() + kOwnLayoutName,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    app.setStartLevel(start.levelFile);
    if (!harness().launch(app)) {
        return;
    }
    // A game left in the middle comes back straight from the splash; a layout file is played at once.
    if ((start.gameFile || !start.levelFile.empty()) && waitForNewGame(nullptr) != nullptr) {
        return;
    }
    if (waitForMainMenu() != nullptr) {
        enterTheLevel(!start.ownLayout.empty());
    }
}

// The menu's play button opens the level selection on the stored complexity with its last level
// chosen; that dialog's play button starts it (after a tap on the My layouts tab for an own
// layout). The first-run tutorial holds the buttons, so the dialog's play is called directly then.
void PlayWorld::enterTheLevel(bool ownLayout) {
    tapAndRecord(mainMenu()->getPlayItem());
    harness().advance(1.0f);
    auto* selection = mainMenu()->getChildByName<SelectGameDialog*>("SelectGameDialog");
    if (selection == nullptr) {
        return;
    }
    if (ownLayout && !selection->isTutorialOn()) {
        tapAndRecord(selection->getLevelTable()->getTab(LevelTable::kMyLayouts));
        harness().advance(0.5f);
    }
    if (selection->isTutorialOn()) {
        selection->playCallback(nullptr);
    } else {
        tapAndRecord(selection->getPlayItem());
    }
    waitForNewGame(nullptr);
}

void PlayWorld::tapAndRecord(const lx::Node* button) {
    // The time is taken before the tap moves the clock on, and the tap uses the very point that
    // was stored.
    entryTaps.push_back({harness().now(), lx::TestHarness::screenCenterOf(button)});
    harness().tap(entryTaps.back().point);
}

MainMenuScene* PlayWorld::mainMenu() {
    lx::Scene* scene = harness().runningScene();
    // The cast also gives null when a node of that name has another type.
    return scene == nullptr ? nullptr : dynamic_cast<MainMenuScene*>(scene->getChildByName(MainMenuScene::kNodeName));
}

MainMenuScene* PlayWorld::waitForMainMenu(float seconds) {
    // Counts simulated seconds, not real ones. The menu is looked for before each step, so one
    // already running is returned after just the half second below, which isn't counted in the
    // limit.
    for (float waited = 0.0f; waited < seconds; waited += lx::TestHarness::kFrame) {
        if (MainMenuScene* menu = mainMenu()) {
            // Let the fade in finish so touches reach the menu.
            harness().advance(0.5f);
            return menu;
        }
        harness().step();
    }
    return nullptr;
}

GameScene* PlayWorld::game() {
    lx::Scene* scene = harness().runningScene();
    return scene == nullptr ? nullptr : dynamic_cast<GameScene*>(scene->getChildByName(PausableScreen::kNodeName));
}

GameScene* PlayWorld::waitForNewGame(const GameScene* previous, float seconds) {
    for (float waited = 0.0f; waited < seconds; waited += lx::TestHarness::kFrame) {
        GameScene* current = game();
        // Passing the screen being left keeps it from being taken for the new one while it still
        // runs; with null, any play screen will do.
        if (current != nullptr && current != previous) {
            // Let the fade in finish so touches reach the new screen.
            harness().advance(0.5f);
            return current;
        }
        harness().step();
    }
    return nullptr;
}

std::optional<PlayWorld::TilePair> PlayWorld::nextPair() {
    const auto& tiles = MTilesManager::getInstance()->getTiles();
    auto playable = [](const MTile* tile) { return tile->active && !tile->destroyed; };
    for (size_t a = 0; a < tiles.size(); ++a) {
        // Testing tile a in the loop condition skips the inner loop at once when a can't be
        // played. With match ids 3, 5, 3, 5, all playable, the result is the tiles at 0 and 2.
        for (size_t b = a + 1; b < tiles.size() && playable(tiles[a].get()); ++b) {
            if (playable(tiles[b].get()) && tiles[a]->matchId == tiles[b]->matchId) {
                return TilePair(tiles[a].get(), tiles[b].get());
            }
        }
    }
    return std::nullopt;
}

lx::Vec2 PlayWorld::screenPointOf(const MTile* tile) {
    const lx::Sprite* body = tile->getBody();
    // The body's position is in its parent's space, so the parent does the conversion.
    return lx::TestHarness::screenPointOf(body->getParent(), body->getPosition());
}

void PlayWorld::takePair(const TilePair& pair) {
    // Both points are worked out before the first tap, so nothing that tap sets off can change
    // where the second one lands.
    const lx::Vec2 first = screenPointOf(pair.first);
    const lx::Vec2 second = screenPointOf(pair.second);
    harness().tap(first);
    harness().tap(second);
    harness().advance(0.2f);
}

bool PlayWorld::playToTheEnd() {
    const size_t turns = MTilesManager::getInstance()->getTiles().size();
    // One turn more than there are tiles is ample, as a pair uses up two: with four tiles, turns 0
    // and 1 take the pairs and turn 2 can see the finished level. The cap stops the loop if taps
    // take nothing.
    for (size_t turn = 0; turn <= turns; ++turn) {
        GameScene* screen = game();
        // The screen is looked up anew each turn because it may have gone since the last pair; a
        // missing screen counts as failure, a completed level as success.
        if (screen == nullptr || screen->isLevelComplete()) {
            return screen != nullptr;
        }
        const std::optional<TilePair> pair = nextPair();
        if (!pair) {
            return false;
        }
        takePair(*pair);
    }
    return false;
}

void PlayWorld::reloadProgress() {
    // Code that kept a GameInfo pointer from before this call must fetch it again.
    GameInfo::destroyInstance();
    GameInfo::getInstance();
}
