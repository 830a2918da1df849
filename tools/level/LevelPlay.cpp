// `play`: whole games on the headless engine through the board manager's own tap handling.
#include "LevelTool.h"

#include "board/MLayout.h"
#include "board/MTilesConfig.h"
#include "board/MTilesManager.h"
#include "common/Random.h"
#include "common/Utils.h"
#include "engine/FileUtils.h"
#include "engine/JsonText.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/backend/headless/TestHarness.h"

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <limits>
#include <optional>
#include <ostream>
#include <unordered_map>

namespace {

// The shipped assets beside the program (bin/../assets), when they are there.
std::string assetsFolder() {
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    std::filesystem::path assets = self.parent_path().parent_path() / "assets";
    return !error && std::filesystem::is_directory(assets) ? assets.string() + "/" : std::string();
}

// Plain pictures one grid step in size for every frame the shipped sheets do not provide.
void provideTileFrames() {
    MTilesConfig* config = MTilesConfig::getInstance();
    lx::SpriteFrameCache* cache = lx::SpriteFrameCache::getInstance();
    if (lx::FileUtils::getInstance()->isFileExist("ui4.plist")) {
        cache->addSpriteFramesWithFile("ui4.plist");
    }
    auto ensure = [cache](const std::string& name, int w, int h) {
        if (cache->hasSpriteFrame(name)) {
            return;
        }
        std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4, 255);
        cache->addSpriteFrame(lx::SpriteFrame::createWithTexture(lx::Texture2D::createWithData(pixels.data(), w, h)),
                              name);
    };
    for (int variant = 0; variant < config->bodyVariants && variant < 64; ++variant) {
        ensure("tiles_0_" + Utils::intToStr(variant) + ".png", config->tileWidth, config->tileHeight);
    }
    for (int face = 0; face < 42; ++face) {
        ensure("tiles_face_0_" + Utils::intToStr(face) + ".png", 16, 16);
    }
}

using TilePair = std::pair<MTile*, MTile*>;

// A random free pair of equal match ids, drawn as from the list of every such pair in scan order
// (first tile before second, both in tile order), without building that list: the free tiles
// are grouped by match id, so a turn costs one pass over the tiles, not one over all pairs.
std::optional<TilePair> pickFreePair(const std::vector<lx::RefPtr<MTile>>& tiles, Random& player) {
    std::unordered_map<int, std::vector<MTile*>> groups;
    std::vector<std::pair<MTile*, size_t>> free;  // each free tile and its place in its group
    for (const auto& tile : tiles) {
        if (tile->active && !tile->destroyed && tile->matchId >= 0) {  // an odd board's lone tile matches nothing
            std::vector<MTile*>& group = groups[tile->matchId];
            free.emplace_back(tile.get(), group.size());
            group.push_back(tile.get());
        }
    }
    long long pairCount = 0;
    for (const auto& [matchId, group] : groups) {
        pairCount += static_cast<long long>(group.size()) * static_cast<long long>(group.size() - 1) / 2;
    }
    if (pairCount == 0 || pairCount > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    long long remaining = player.nextBelow(static_cast<int>(pairCount));
    for (const auto& [tile, place] : free) {
        const std::vector<MTile*>& group = groups[tile->matchId];
        const auto later = static_cast<long long>(group.size() - place - 1);
        if (remaining < later) {
            return TilePair(tile, group[place + 1 + static_cast<size_t>(remaining)]);
        }
        remaining -= later;
    }
    return std::nullopt;
}

// A point of the tile's body that no higher tile hides: its centre where that is in sight (a
// bridge of a higher layer may lie over the centre of a free tile that it does not cover).
lx::Vec2 visiblePoint(const MTile& tile, const std::vector<lx::RefPtr<MTile>>& tiles) {
    const lx::Rect box = tile.getBody()->getBoundingBox();
    auto hidden = [&](const lx::Vec2& point) {
        return std::any_of(tiles.begin(), tiles.end(), [&](const lx::RefPtr<MTile>& other) {
            return other->z > tile.z && !other->destroyed && other->getBody()->getBoundingBox().containsPoint(point);
        });
    };
    constexpr int kSteps = 8;
    const lx::Vec2 centre = tile.getBody()->getPosition();
    if (!hidden(centre)) {
        return centre;
    }
    for (int i = 1; i < kSteps; ++i) {
        for (int j = 1; j < kSteps; ++j) {
            const lx::Vec2 point(box.origin.x + box.size.width * float(i) / kSteps,
                                 box.origin.y + box.size.height * float(j) / kSteps);
            if (!hidden(point)) {
                return point;
            }
        }
    }
    return centre;
}

struct GameOutcome {
    int pairs = 0;
    int reshuffles = 0;
    bool stuck = false;
    std::string error;
};

// One game: a player who taps the centres of a random free matching pair each turn.
GameOutcome playGame(const std::string& levelName, size_t tileCount, lx::TestHarness& harness, lx::Node* boardNode,
                     Random& player) {
    GameOutcome outcome;
    MTilesManager* manager = MTilesManager::getInstance();
    int ends = 0;
    if (!manager->startNewGame(levelName, boardNode, [&ends] { ++ends; })) {
        outcome.error = "the game did not start";
        return outcome;
    }
    for (size_t turn = 0; ends == 0; ++turn) {
        const std::optional<TilePair> pair = pickFreePair(manager->getTiles(), player);
        if (!pair || turn > tileCount) {
            outcome.error = "the board offers no free pair and the game did not end";
            break;
        }
        auto [first, second] = *pair;
        manager->selectTileInPosition(visiblePoint(*first, manager->getTiles()));
        manager->selectTileInPosition(visiblePoint(*second, manager->getTiles()));
        if (!first->destroyed || !second->destroyed) {
            // A free tile a higher layer's bridge hides whole cannot be tapped at all.
            outcome.error = "a tap on tile " + Utils::intToStr(first->id) + " or " + Utils::intToStr(second->id) +
                            " did not take the pair (no point of it in sight?)";
            break;
        }
        ++outcome.pairs;
        harness.step();
        if (manager->isEndPending()) {
            harness.advance(MTile::kRemovalSeconds + 0.1f);  // the tiles left fly off before the end
        }
    }
    outcome.reshuffles = manager->getReshuffleCount();
    outcome.stuck = manager->hasGivenUp();
    manager->endGame();
    return outcome;
}

}  // namespace

int LevelTool::play(const Options& options) {
    long long seed = 0;
    long long count = 0;
    MLayout layout;
    if (int status = seriesOptions(options, 1, seed, count, layout); status != 0) {
        return status;
    }
    const std::string& file = options.files[0];
    if (file.size() < 5 || file.compare(file.size() - 4, 4, ".umm") != 0) {
        err_ << file << ": play needs a layout file whose name ends in .umm\n";
        return 1;
    }
    std::string levelName = std::filesystem::absolute(file).string();
    levelName.resize(levelName.size() - 4);

    lx::TestHarness::Options harnessOptions;
    harnessOptions.resourceRoot = assetsFolder();
    harnessOptions.searchPaths = {"HDR", "sounds", "levels"};
    lx::TestHarness harness(harnessOptions);
    MTilesConfig::getInstance()->tileSet = 0;
    MTilesConfig::getInstance()->loadConfig();
    provideTileFrames();
    lx::Scene* scene = lx::Scene::create();
    harness.runScene(scene);
    lx::Sprite* boardNode = lx::Sprite::create();
    boardNode->setAnchorPoint(lx::Vec2(0.5f, 0.5f));
    scene->addChild(boardNode);

    MTilesManager* manager = MTilesManager::getInstance();
    manager->setSoundCheck([] { return false; });
    manager->setReseedFromClock(false);  // each game repeats from its seed
    int status = 0;
    for (long long k = 0; k < count; ++k) {
        Random::getInstance().seed(static_cast<long>(seed + k));
        Random player(static_cast<long>(seed + k));
        GameOutcome outcome = playGame(levelName, layout.records.size(), harness, boardNode, player);
        if (!outcome.error.empty()) {
            err_ << file << ": seed " << seed + k << ": " << outcome.error << "\n";
            status = 1;
            continue;
        }
        out_ << "{\"file\": " << lx::jsonQuoted(file) << ", \"seed\": " << seed + k << ", \"pairs\": " << outcome.pairs
             << ", \"reshuffles\": " << outcome.reshuffles << ", \"result\": \""
             << (outcome.stuck ? "ended-stuck" : "cleared") << "\"}\n";
    }
    manager->setSoundCheck(nullptr);
    manager->setReseedFromClock(true);
    MTilesManager::destroyInstance();
    MTilesConfig::destroyInstance();
    return status;
}
