// What the frame that took a pair pays on a 144-tile board with a history of twenty pairs:
// keeping the game (the board's state into the saved game, its bytes, and the atomic write of
// the game file; goal: at most 0.2 ms), and the header's moves-left count with its label drawn
// anew (goal: the count at most 50 us, see bench/board). Run from a release build.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "board/MGameFile.h"
#include "board/MTile.h"
#include "board/MTilesManager.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/backend/headless/TestHarness.h"
#include "i18n/I18n.h"
#include "play/GameFileWriter.h"
#include "play/GameResume.h"
#include "play/GameScene.h"
#include "play/PausableScreen.h"
#include "play/StoredAppearance.h"
#include "progress/GameInfo.h"
#include "shell/SplashScene.h"

namespace {

// A headless play screen of the first 144-tile level, twenty pairs into the game.
class TwentyPairsIn {
public:
    TwentyPairsIn()
        : data(std::filesystem::temp_directory_path() / ("lumarix-save-bench-" + std::to_string(getpid()))),
          harness(options()) {
        std::filesystem::create_directories(data);
        lx::FileUtils::getInstance()->setWritablePath(data.string() + "/");
        for (const char* sheet : SplashScene::kSpriteSheets) {
            lx::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        }
        GameInfo* info = GameInfo::getInstance();
        info->firstRun = false;
        info->gameComplexity = 2;
        info->level = 0;
        StoredAppearance::apply();
        harness.runScene(GameScene::createScene());
        harness.advance(1.0f);
        for (int pair = 0; pair < 20 && takeAPair(); ++pair) {
            harness.advance(0.7f);
        }
    }
    ~TwentyPairsIn() {
        MTilesManager::getInstance()->endGame();
        GameInfo::destroyInstance();
        // The pairs' saves, before the folder goes: a write still in flight otherwise races the
        // removal (which then throws, ending the program).
        GameFileWriter::shared().finish();
        std::filesystem::remove_all(data);
    }

    size_t tiles() const { return MTilesManager::getInstance()->getTiles().size(); }
    size_t pairs() const { return MTilesManager::getInstance()->getHistory().doneCount(); }

    std::filesystem::path data;
    lx::TestHarness harness;

private:
    static lx::TestHarness::Options options() {
        lx::TestHarness::Options options;
        options.resourceRoot = LUMARIX_TEST_ASSETS_DIR;
        options.searchPaths = {"HDR", "sounds", "i18n", "levels"};
        options.logToSink(true);
        return options;
    }
    static bool takeAPair() {
        MTilesManager* manager = MTilesManager::getInstance();
        const auto& all = manager->getTiles();
        for (size_t a = 0; a < all.size(); ++a) {
            for (size_t b = a + 1; b < all.size(); ++b) {
                const MTile* x = all[a].get();
                const MTile* y = all[b].get();
                if (x->active && !x->destroyed && y->active && !y->destroyed && x->matchId == y->matchId) {
                    manager->selectTileInPosition(x->getBody()->getPosition());
                    manager->selectTileInPosition(y->getBody()->getPosition());
                    return true;
                }
            }
        }
        return false;
    }
};

void counters(benchmark::State& state, const TwentyPairsIn& game, size_t bytes) {
    state.counters["tiles"] = static_cast<double>(game.tiles());
    state.counters["pairs"] = static_cast<double>(game.pairs());
    state.counters["bytes"] = static_cast<double>(bytes);
}

// What a frame would pay with the atomic write on it (the game does this only on pause,
// background and quit).
void BM_SaveGameAfterAPair(benchmark::State& state) {
    TwentyPairsIn game;
    GameResume file((game.data / "bench.game").string());
    MSavedGame saved;
    for (auto _ : state) {
        MTilesManager::getInstance()->saveInto(saved);
        benchmark::DoNotOptimize(file.save(saved));
    }
    counters(state, game, MGameFile::write(saved).size());
}
BENCHMARK(BM_SaveGameAfterAPair)->Unit(benchmark::kMicrosecond);

// What the frame that took the pair pays as the game does it: the bytes on the frame, the
// atomic write on the writer's thread (the next save finds the previous one written or drops it).
void BM_SaveGameSoonAfterAPair(benchmark::State& state) {
    TwentyPairsIn game;
    GameResume file((game.data / "bench.game").string());
    MSavedGame saved;
    for (auto _ : state) {
        MTilesManager::getInstance()->saveInto(saved);
        file.saveSoon(saved);
    }
    GameFileWriter::shared().finish();
    counters(state, game, MGameFile::write(saved).size());
}
BENCHMARK(BM_SaveGameSoonAfterAPair)->Unit(benchmark::kMicrosecond);

// The part before the disk: the board's state and the file's bytes.
void BM_GameFileBytesAfterAPair(benchmark::State& state) {
    TwentyPairsIn game;
    MSavedGame saved;
    size_t bytes = 0;
    for (auto _ : state) {
        MTilesManager::getInstance()->saveInto(saved);
        bytes = MGameFile::write(saved).size();
        benchmark::DoNotOptimize(bytes);
    }
    counters(state, game, bytes);
}
BENCHMARK(BM_GameFileBytesAfterAPair)->Unit(benchmark::kMicrosecond);

// The count read from the board and its label's text drawn afresh, as when the count changes.
void BM_MovesLeftLabelAfterAPair(benchmark::State& state) {
    TwentyPairsIn game;
    auto* screen = dynamic_cast<GameScene*>(game.harness.runningScene()->getChildByName(PausableScreen::kNodeName));
    if (screen == nullptr || screen->getMovesLeft().getCountLabel() == nullptr) {
        state.SkipWithError("the play screen did not start");
        return;
    }
    lx::Label* label = screen->getMovesLeft().getCountLabel();
    const std::string words = I18n::getInstance()->getTranslate("game_moves");
    int round = 0;
    for (auto _ : state) {
        const int moves = MTilesManager::getInstance()->countMovesLeft();
        // Alternating numbers: the label's text changes each time, as it does when a pair changes the count.
        label->setString(words + std::to_string(moves + (++round % 2)));
        benchmark::DoNotOptimize(label->getContentSize());
    }
    counters(state, game, 0);
}
BENCHMARK(BM_MovesLeftLabelAfterAPair)->Unit(benchmark::kMicrosecond);

}  // namespace
