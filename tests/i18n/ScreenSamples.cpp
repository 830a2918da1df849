// Draws the dialogs that carry the most text (help, pause, end of level) and the play screen
// with its hint panel headless in every
// language and writes one PNG per dialog and language, for a person to look at: the real
// screens with their real labels, as the player sees them.
//
//   lumarix_i18n_screens OUT_DIR [CODE...]     (default: every language)
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>
#include "SampleMain.h"

#include "GameTestWorld.h"
#include "TextScreens.h"
#include "board/MTilesManager.h"
#include "engine/Director.h"
#include "engine/RenderTexture.h"
#include "i18n/I18n.h"

namespace {

// The whole visible screen as it stands, drawn off-screen.
bool saveScreen(GameTestWorld& world, const std::string& path) {
    const lx::Size size = lx::Director::getInstance()->getVisibleSize();
    lx::RenderTexture* target = lx::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    target->beginWithClear(0.1f, 0.1f, 0.2f, 1.0f);
    target->visitNode(world.scene());
    target->end();
    return target->newImage().saveToPng(path);
}

template <typename Open>
int shoot(const std::string& code, const std::string& name, const std::string& outDir, Open open) {
    GameTestWorld world;
    I18n::getInstance()->setLanguage(code);
    open(world);
    world.harness().advance(2.5f);
    const std::string path = outDir + "/" + code + "-" + name + ".png";
    const bool saved = saveScreen(world, path);
    // Every way off the play screen ends its game first; so does this picture.
    MTilesManager::getInstance()->endGame();
    if (!saved) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }
    std::printf("%s\n", path.c_str());
    return 0;
}

int shootLanguage(const std::string& code, const std::string& outDir) {
    int failures = 0;
    for (const TextScreen& screen : textScreens()) {
        failures += shoot(code, screen.name, outDir, screen.open);
    }
    return failures;
}

}  // namespace

int main(int argc, char** argv) {
    return runSampleProgram(argc, argv, shootLanguage);
}
