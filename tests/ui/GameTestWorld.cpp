/*
 * Builds the engine world the UI tests run in and tears it down again. The constructor starts the
 * harness, points the writable path at the world's own folder, loads the sprite sheets and then
 * drops the progress and text singletons, so that state from an earlier test is not carried over.
 * The destructor ends the engine before those singletons and deletes the folder last.
 */
#include "GameTestWorld.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/FileUtils.h"
#include "engine/SpriteFrameCache.h"
#include "i18n/I18n.h"
#include "progress/GameInfo.h"

namespace {

std::string makeDataDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lumarix-ui-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so the pattern holds the real folder name
    // afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        return std::filesystem::temp_directory_path().string() + "/";
    }
    return pattern + "/";
}

}  // namespace

GameTestWorld::GameTestWorld(const lx::Size& frameSize) : dataDir_(makeDataDir()) {
    lx::TestHarness::Options options;
    options.frameSize = frameSize;
    options.resourceRoot = LUMARIX_TEST_ASSETS_DIR;
    options.searchPaths = {"HDR", "sounds", "i18n", "levels"};
    harness_ = std::make_unique<lx::TestHarness>(options);
    lx::FileUtils::getInstance()->setWritablePath(dataDir_);
    for (const char* sheet : {"ui0.plist", "ui1.plist", "ui2.plist", "ui3.plist", "ui4.plist"}) {
        lx::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    }
    GameInfo::destroyInstance();
    I18n::destroyInstance();
    I18n::getInstance()->setLanguage("en");
    scene_ = lx::Scene::create();
    harness_->runScene(scene_);
}

GameTestWorld::~GameTestWorld() {
    harness_.reset();
    GameInfo::destroyInstance();
    I18n::destroyInstance();
    // With an error_code a failed delete is reported here instead of thrown out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(dataDir_, ignored);
}

GameInfo& GameTestWorld::info() {
    return *GameInfo::getInstance();
}

std::string GameTestWorld::progressFileBytes() const {
    std::ifstream in(GameInfo::getInstance()->filePath(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}
