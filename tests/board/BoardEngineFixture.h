/*
 * Sets up a throwaway engine for one test and drives the board as a player would, by tapping
 * positions. SetUp builds the scratch folder first, then the engine that searches it, then the
 * picture frames, and last the scene with its board node; a game needs these before start() is
 * called. start() writes a layout to disk and has the manager load it by name, so the file path is
 * exercised too. The tap helpers read positions from the manager's live tiles and hand them back
 * to selectTileInPosition, and freePairs() reads the same tiles to find what can be taken.
 */
#pragma once

#include "board/MLayout.h"
#include "board/MTilesConfig.h"
#include "board/MTilesManager.h"
#include "common/Random.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/backend/headless/TestHarness.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

// A headless engine with the board's frames (plain pictures one grid step in size), the tap
// sounds and layout files in a scratch search folder, and a scene holding a board node.
class BoardEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep test processes that run at the same time out of
        // each other's folder.
        folder_ =
            std::filesystem::temp_directory_path() / ("lumarix-board-" + std::to_string(getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
        for (const char* sound : {"tile_clicked.mp3", "tile_destroy.mp3"}) {
            std::ofstream(folder_ / sound) << "sound";
        }
        lx::TestHarness::Options options;
        options.resourceRoot = folder_.string() + "/";
        harness_ = std::make_unique<lx::TestHarness>(options);
        // Both singletons outlive a single test, so they are dropped before addFrames() asks for
        // the configuration again; otherwise state from an earlier test would carry over.
        MTilesConfig::destroyInstance();
        MTilesManager::destroyInstance();
        addFrames();
        scene_ = lx::Scene::create();
        scene_->setContentSize(lx::Size(2048, 1536));
        harness_->runScene(scene_);
        boardNode_ = lx::Sprite::create();
        boardNode_->setAnchorPoint(lx::Vec2(0.5f, 0.5f));
        scene_->addChild(boardNode_);
        // A fixed seed makes the draws from the shared generator repeat from run to run.
        Random::getInstance().seed(1);
    }

    // The manager and configuration go while the engine still exists, and the engine goes before
    // the folder that serves as its resource root.
    void TearDown() override {
        MTilesManager::destroyInstance();
        MTilesConfig::destroyInstance();
        harness_.reset();
        std::filesystem::remove_all(folder_);
    }

    void addFrames() {
        MTilesConfig* config = MTilesConfig::getInstance();
        auto add = [](const std::string& name, int w, int h) {
            // Four bytes a pixel, all 255, give an opaque white picture of w by h.
            std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4, 255);
            lx::Texture2D* texture = lx::Texture2D::createWithData(pixels.data(), w, h);
            lx::SpriteFrameCache::getInstance()->addSpriteFrame(lx::SpriteFrame::createWithTexture(texture), name);
        };
        add("tiles_0_0.png", config->tileWidth, config->tileHeight);
        // Faces run from 0 to 41, so whichever picture the deal chooses has a frame.
        for (int face = 0; face < 42; ++face) {
            add("tiles_face_0_" + std::to_string(face) + ".png", 8, 8);
        }
        add("t_mini.png", 8, 8);
    }

    // Writes name + ".umm" into the search folder.
    void writeLayout(const std::string& name, const MLayout& layout) { writeBytes(name, layout.toBytes()); }
    void writeBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream out(folder_ / (name + ".umm"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void writeFile(const std::string& name, const std::string& text) { std::ofstream(folder_ / name) << text; }

    // Starts a game of the layout, counting end callbacks.
    bool start(const MLayout& layout) {
        writeLayout("level_test", layout);
        return manager()->startNewGame("level_test", boardNode_, [this] { ++ends_; });
    }

    MTilesManager* manager() { return MTilesManager::getInstance(); }
    // The id doubles as the index into the manager's list, so a game must be running and the id
    // must lie within it.
    MTile* tile(int id) { return manager()->getTiles()[static_cast<size_t>(id)].get(); }
    // Taps the centre of a tile's body, in the board's space.
    void tap(int id) { manager()->selectTileInPosition(tile(id)->getBody()->getPosition()); }
    size_t sounds(const char* name) { return harness_->audio().playCount(name); }
    // Every free matching pair left on the board, in tile order.
    std::vector<std::pair<MTile*, MTile*>> freePairs() {
        std::vector<std::pair<MTile*, MTile*>> pairs;
        const auto& tiles = manager()->getTiles();
        auto takeable = [](const MTile* t) { return t->active && !t->destroyed; };
        for (size_t a = 0; a < tiles.size(); ++a) {
            // The condition on tile a sits in the inner loop, so a covered or removed a yields no
            // pairs. Three free tiles 0, 1 and 2 with one match id give (0,1), (0,2) and (1,2).
            for (size_t b = a + 1; b < tiles.size() && takeable(tiles[a].get()); ++b) {
                if (takeable(tiles[b].get()) && tiles[a]->matchId == tiles[b]->matchId) {
                    pairs.emplace_back(tiles[a].get(), tiles[b].get());
                }
            }
        }
        return pairs;
    }
    // Taps the two centres of a free pair the player picks; false when the board offers none.
    bool tapRandomPair(Random& player) {
        const auto pairs = freePairs();
        if (pairs.empty()) {
            return false;
        }
        auto [first, second] = pairs[static_cast<size_t>(player.nextBelow(static_cast<int>(pairs.size())))];
        manager()->selectTileInPosition(first->getBody()->getPosition());
        manager()->selectTileInPosition(second->getBody()->getPosition());
        return true;
    }

    std::filesystem::path folder_;
    std::unique_ptr<lx::TestHarness> harness_;
    lx::Scene* scene_ = nullptr;
    lx::Sprite* boardNode_ = nullptr;
    int ends_ = 0;
};
