// The browser program: the page (lumarix-shell.js) has fetched the assets into /assets and read
// the stored folder from IndexedDB into /data before this runs; the game then draws into the
// page's canvas, frame by frame, from the browser's callbacks.
#include <cstdlib>
#include <memory>

#include "engine/FileUtils.h"
#include "engine/backend/web/WebRunner.h"
#include "shell/AppDelegate.h"

namespace {

constexpr const char* kAssetRoot = "/assets";
constexpr const char* kStoredFolder = "/data/";
constexpr const char* kCanvas = "#canvas";
// The page's "level" parameter, "C:I": straight onto that level's play screen, as --level does.
constexpr const char* kStartLevelVariable = "LUMARIX_START_LEVEL";

}  // namespace

int main() {
    lx::FileUtils::getInstance()->setResourceRoot(kAssetRoot);
    lx::FileUtils::getInstance()->setWritablePath(kStoredFolder);
    // Both live as long as the page: the browser keeps calling back after main returns.
    static auto game = std::make_unique<AppDelegate>();
    if (const char* level = std::getenv(kStartLevelVariable)) {
        game->setStartLevel(level);
    }
    static lx::WebRunner runner;
    return runner.start(*game, kCanvas) ? 0 : 1;
}
