// The game's own screens (the play screen the test world starts on, the pause board) drawn by the CPU renderer as the
// game draws them, only what changed over the frame before, show frame after frame the very pixels of the same frames
// drawn whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "PlayWorld.h"
#include "board/MTile.h"
#include "board/MTilesManager.h"
#include "board/RepeatableDeal.h"
#include "dialogs/DialogTestTools.h"
#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/backend/soft/SoftRenderer.h"
#include "play/GameScene.h"
#include "ui/MyMenuItem.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kFrames = 40;

// The clock and the hint button's pulse on one tile.
void playScreen(PlayWorld& world) {
    ASSERT_NE(world.game(), nullptr);
    world.harness().advance(1.0f);
    MTilesManager::getInstance()->getTiles().front()->runHintAnimation();
}

// The pause board dropping in and swaying on its ropes.
void pauseBoard(PlayWorld& world) {
    GameScene* game = world.game();
    ASSERT_NE(game, nullptr);
    world.harness().advance(1.0f);
    world.harness().tapNode(findAll<MyMenuItem>(game->getChildByName("game_menu")).front());
    world.harness().advance(0.3f);
}

struct ScreenCase {
    const char* name;
    void (*reach)(PlayWorld&);
};
const ScreenCase kScreens[] = {
    {"play screen", playScreen},
    {"pause board", pauseBoard},
};

struct Shown {
    std::vector<lx::Image> frames;
    int partial = 0;  // frames drawn in part
};

Shown show(const ScreenCase& screen, bool inPart) {
    PlayWorld world(std::string("soft-frames-") + (inPart ? "part" : "whole"), {.frame = {kWidth, kHeight}});
    Shown shown;
    std::vector<uint32_t> surface(static_cast<size_t>(kWidth) * kHeight);
    lx::SoftRenderer renderer;
    renderer.setSurface(surface.data(), kWidth, kHeight, kWidth);
    renderer.setKeepsLastFrame(inPart);
    lx::Director& director = world.harness().director();
    director.setRenderer(&renderer);
    director.setDrawEveryFrame(false);
    screen.reach(world);
    for (int frame = 0; frame < kFrames; ++frame) {
        world.harness().step();
        shown.frames.push_back(renderer.readFrame());
        renderer.windowShown();
        shown.partial += director.lastFrameDrawn() && director.lastFrameInfo().isPartial() ? 1 : 0;
    }
    director.setRenderer(nullptr);
    return shown;
}

void expectPartsShowTheWhole(const ScreenCase& screen) {
    // Both runs deal the same board.
    setenv(RepeatableDeal::kSeedVariable, "20261224", 1);
    const Shown inPart = show(screen, true);
    const Shown whole = show(screen, false);
    unsetenv(RepeatableDeal::kSeedVariable);
    EXPECT_EQ(whole.partial, 0) << screen.name;
    ASSERT_EQ(inPart.frames.size(), whole.frames.size()) << screen.name;
    for (size_t i = 0; i < inPart.frames.size(); ++i) {
        ASSERT_TRUE(inPart.frames[i].getData() == whole.frames[i].getData()) << screen.name << ", frame " << i;
    }
    EXPECT_GT(inPart.partial, kFrames / 2) << screen.name << ": its frames are drawn in part";
}

TEST(SoftFramesOfTheGame, AScreenRedrawnInPartShowsWhatItShowsDrawnWhole) {
    for (const ScreenCase& screen : kScreens) {
        expectPartsShowTheWhole(screen);
    }
}

}  // namespace
