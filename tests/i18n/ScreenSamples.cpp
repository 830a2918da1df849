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
#include "board/MTilesManager.h"
#include "dialogs/EndLevelDialog.h"
#include "dialogs/HelpDialog.h"
#include "dialogs/PauseDialog.h"
#include "engine/Director.h"
#include "engine/Menu.h"
#include "engine/RenderTexture.h"
#include "i18n/I18n.h"
#include "play/GameScene.h"
#include "progress/GameInfo.h"
#include "ui/MyMenuItem.h"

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
    int failures = shoot(code, "help", outDir, [](GameTestWorld& world) {
        HelpDialog* dialog = HelpDialog::create();
        world.scene()->addChild(dialog);
        dialog->show([] {});
    });
    failures += shoot(code, "pause", outDir, [](GameTestWorld& world) {
        PauseDialog* dialog = PauseDialog::create();
        dialog->backAction = dialog->restartAction = dialog->exitAction = [] {};
        world.scene()->addChild(dialog);
        dialog->show();
    });
    failures += shoot(code, "endlevel", outDir, [](GameTestWorld& world) {
        GameInfo& info = world.info();
        info.targetTime = 300;
        info.gameTime = 200;
        info.setLevelBestTime(0, 0, 140);
        EndLevelDialog* dialog = EndLevelDialog::create();
        world.scene()->addChild(dialog);
        dialog->show([] {});
    });
    failures += shoot(code, "play", outDir, [](GameTestWorld& world) {
        world.info().firstRun = false;
        world.info().hints = 0;
        GameScene* screen = GameScene::create();
        world.scene()->addChild(screen);
        world.harness().advance(1.0f);
        screen->hintCallback(nullptr);  // no hints left: the panel with its message opens
    });
    failures += shoot(code, "buttons", outDir, [](GameTestWorld& world) {
        // Every labelled kind, in rows across the screen.
        const MyMenuItemType kinds[] = {MenuPlay,    MenuShop,     SelectGamePlay, SelectGameBuy,
                                        PauseBack,   PauseRestart, PauseExit,      GamePause,
                                        GameBuyHint, EndLevelNext, EndLevelShare,  HelpOk};
        std::vector<lx::MenuItem*> items;
        float x = 40, y = 1400, rowHeight = 0;
        for (MyMenuItemType kind : kinds) {
            MyMenuItem* item = MyMenuItem::create(kind, [](lx::Ref*) {});
            const lx::Size size = item->getContentSize();
            if (x + size.width > 2008)
                x = 40, y -= rowHeight + 40, rowHeight = 0;
            item->setPosition(x + size.width / 2, y - size.height / 2);
            x += size.width + 40;
            rowHeight = std::max(rowHeight, size.height);
            items.push_back(item);
        }
        lx::Menu* menu = lx::Menu::createWithArray(items);
        menu->setPosition(0, 0);
        world.scene()->addChild(menu);
    });
    return failures;
}

}  // namespace

int main(int argc, char** argv) {
    return runSampleProgram(argc, argv, shootLanguage);
}
