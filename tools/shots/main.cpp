// lumarix-shots: draws every dialog and every button kind over a plain background, at
// 1024 x 768, 2048 x 1536 and 1920 x 1080, in English, Japanese and Arabic, and saves each frame as a PNG
// for review. It needs no display: the game's own CPU renderer draws into memory, so each
// picture is the one the game shows where that renderer draws. A text that does not fit its place is named on the error
// output, and the program then ends with a failure.
//
//   lumarix-shots [OUTPUT_FOLDER]        (default: shots; --help prints the usage)
//
// Assets are read from <program folder>/../assets/; the progress file goes to a scratch folder
// of its own, so a player's progress is never touched.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "board/MLayoutFolder.h"
#include "board/MyLayoutsShelf.h"
#include "dialogs/BaseDialog.h"
#include "dialogs/EndLevelDialog.h"
#include "dialogs/HelpDialog.h"
#include "dialogs/PauseDialog.h"
#include "dialogs/ShopDialog.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/LayerColor.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/View.h"
#include "engine/backend/soft/SoftRenderer.h"
#include "i18n/I18n.h"
#include "i18n/LabelFitCheck.h"
#include "menus/SelectGameDialog.h"
#include "progress/GameInfo.h"
#include "ui/MyMenuItem.h"

namespace fs = std::filesystem;

namespace {

struct Shot {
    const char* name;
    // Sets the progress store up for the shot and adds its content to the scene.
    std::function<void(lx::Scene*)> build;
};

// A level just finished in `seconds` against a 120 s target, with `best` stored before.
void finishLevel(int seconds, int best) {
    GameInfo* info = GameInfo::getInstance();
    info->gameComplexity = 0;
    info->level = 0;
    info->targetTime = 120;
    info->gameTime = seconds;
    info->barColor = lx::Color3B(96, 200, 80);
    info->setLevelBestTime(0, 0, best);
}

template <typename Dialog>
void showDialog(lx::Scene* scene) {
    Dialog* dialog = Dialog::create();
    scene->addChild(dialog);
    dialog->show([] {});
}

// Every kind twice, normal and pressed, in a grid of three pairs a row.
void addButtonGrid(lx::Scene* scene) {
    GameInfo::getInstance()->hints = 7;
    const lx::Size screen = lx::Director::getInstance()->getVisibleSize();
    constexpr int kColumns = 3;
    const int rows = (MyMenuItemTypeCount + kColumns - 1) / kColumns;
    const float cellWidth = screen.width / kColumns;
    const float cellHeight = screen.height / rows;
    lx::Menu* menu = lx::Menu::create();
    menu->setPosition(lx::Vec2::ZERO);
    for (int kind = 0; kind < MyMenuItemTypeCount; ++kind) {
        const int column = kind % kColumns;
        const int row = kind / kColumns;
        for (int pressed = 0; pressed < 2; ++pressed) {
            MyMenuItem* item = MyMenuItem::create(static_cast<MyMenuItemType>(kind), nullptr);
            const lx::Size size = item->getContentSize();
            const float fit = std::min({1.0f, cellWidth * 0.45f / size.width, cellHeight * 0.9f / size.height});
            item->setScale(fit);
            item->setAnchorPoint(lx::Vec2::ANCHOR_MIDDLE);
            item->setPosition(cellWidth * (column + 0.27f + 0.46f * pressed),
                              screen.height - cellHeight * (row + 0.5f));
            if (pressed == 1) {
                item->selected();
            }
            menu->addChild(item);
        }
    }
    scene->addChild(menu);
}

// A player some way in: crowns on the first easy levels, two more bought, coins to spend, and the
// locked background 3 in its chooser.
void progressedPlayer() {
    GameInfo* info = GameInfo::getInstance();
    info->firstRun = false;
    info->coins = 14;
    info->background = 3;
    info->tileSet = 2;
    const int stars[] = {3, 2, 0, 1};
    for (int level = 0; level < 4; ++level) {
        info->setLevelBestTime(0, level, 60 + level);
        info->setLevelStars(0, level, stars[level]);
    }
    info->coins += 2 * GameInfo::kLevelPrice;
    info->buyLevel(0, 4);
    info->buyLevel(0, 5);
    info->lastLevel[0] = 2;
}

// A player with layouts of their own: three copies of shipped layouts (one finished with three
// crowns) and a damaged file, or an empty folder; the selection opens on their tab.
void ownLayouts(bool withFiles) {
    GameInfo* info = GameInfo::getInstance();
    info->firstRun = false;
    const fs::path folder = MLayoutFolder::path();
    std::error_code error;
    fs::remove_all(folder, error);
    info->lastOwnLayout = "Pyramid.umm";
    if (!withFiles) {
        return;
    }
    fs::create_directories(folder, error);
    const char* const names[] = {"Fortress.umm", "Pyramid.umm", "The Ziggurat of the Old Kings.umm"};
    for (int i = 0; i < 3; ++i) {
        const std::string source =
            lx::FileUtils::getInstance()->fullPathForFilename("level_1_" + std::to_string(i) + ".umm");
        fs::copy_file(source, folder / names[i], fs::copy_options::overwrite_existing, error);
    }
    lx::FileUtils::getInstance()->writeStringToFile("LUMA", (folder / "damaged.umm").string());
    const MyLayoutFile finished = MyLayoutsShelf::examine((folder / names[0]).string());
    info->ownLayoutResults().record(finished.fileName, finished.digest, 60, 3);
}

const std::vector<Shot>& shots() {
    static const std::vector<Shot> list = {
        {"base", [](lx::Scene* scene) { showDialog<BaseDialog>(scene); }},
        {"pause",
         [](lx::Scene* scene) {
             PauseDialog* dialog = PauseDialog::create();
             scene->addChild(dialog);
             dialog->show();
         }},
        {"help", [](lx::Scene* scene) { showDialog<HelpDialog>(scene); }},
        {"endlevel-slower",
         [](lx::Scene* scene) {
             finishLevel(80, 50);
             showDialog<EndLevelDialog>(scene);
         }},
        {"endlevel-first",
         [](lx::Scene* scene) {
             finishLevel(45, 0);
             showDialog<EndLevelDialog>(scene);
         }},
        {"shop", [](lx::Scene* scene) { showDialog<ShopDialog>(scene); }},
        {"buttons", addButtonGrid},
        {"selectgame-fresh", [](lx::Scene* scene) { showDialog<SelectGameDialog>(scene); }},
        {"selectgame-progressed",
         [](lx::Scene* scene) {
             progressedPlayer();
             showDialog<SelectGameDialog>(scene);
         }},
        {"selectgame-mylayouts",
         [](lx::Scene* scene) {
             ownLayouts(true);
             showDialog<SelectGameDialog>(scene);
         }},
        {"selectgame-mylayouts-empty",
         [](lx::Scene* scene) {
             ownLayouts(false);
             showDialog<SelectGameDialog>(scene);
         }},
    };
    return list;
}

std::string programFolder(const char* argv0) {
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error) {
        self = fs::absolute(argv0);
    }
    return self.parent_path().string();
}

std::string makeScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "lumarix-shots-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        return {};
    }
    return pattern + "/";
}

// The frame's pixels and the renderer drawing into them, as the window's surface would be.
struct Canvas {
    std::vector<uint32_t> pixels;
    lx::SoftRenderer renderer;
};

bool openCanvas(Canvas& canvas, int width, int height) {
    canvas.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    canvas.renderer.setSurface(canvas.pixels.data(), width, height, width);
    lx::View* view = lx::View::createHeadless(lx::Size(static_cast<float>(width), static_cast<float>(height)));
    if (view == nullptr) {
        return false;
    }
    lx::Director* director = lx::Director::getInstance();
    director->setOpenGLView(view);
    director->setRenderer(&canvas.renderer);
    view->setDesignResolutionSize(2048, 1536, lx::ResolutionPolicy::FIXED_WIDTH);
    const bool large = view->getFrameSize().width > 1024;
    director->setContentScaleFactor(large ? 1.0f : 0.5f);
    lx::FileUtils::getInstance()->setSearchPaths({large ? "HDR" : "HD", "sounds", "i18n", "levels"});
    for (const char* sheet : {"ui0.plist", "ui1.plist", "ui2.plist", "ui3.plist", "ui4.plist"}) {
        lx::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    }
    return true;
}

// Builds the shot in a new scene, lets the board land and saves the frame.
bool takeShot(const Shot& shot, const std::string& path, const std::string& scratch, const Canvas& canvas) {
    GameInfo::destroyInstance();
    std::error_code ignored;
    fs::remove(scratch + GameInfo::kFileStem + GameInfo::kFileEnding, ignored);

    lx::Director* director = lx::Director::getInstance();
    lx::Scene* scene = lx::Scene::create();
    scene->addChild(lx::LayerColor::create(lx::Color4B(46, 84, 98, 255)));
    shot.build(scene);
    if (director->getRunningScene() == nullptr) {
        director->runWithScene(scene);
    } else {
        director->replaceScene(scene);
    }
    // One second: the board has landed and its swing passes near upright.
    for (int frame = 0; frame < 10; ++frame) {
        director->mainLoop(0.1f);
    }
    bool fits = true;
    for (const std::string& misfit : LabelFitCheck::findMisfits(scene)) {
        std::fprintf(stderr, "lumarix-shots: %s: %s\n", path.c_str(), misfit.c_str());
        fits = false;
    }
    const lx::Image image = canvas.renderer.readFrame();
    return image.isValid() && image.saveToPng(path) && fits;
}

constexpr const char* kUsage =
    "usage: lumarix-shots [OUTPUT_FOLDER]\n"
    "  draws every dialog and button kind at 1024x768, 2048x1536 and 1920x1080 in en, ja and ar\n"
    "  and writes one PNG each into OUTPUT_FOLDER (default: shots); needs a display\n"
    "  --help, -h   print this help and exit\n";

// The output folder named on the command line; nothing after printing the help (status 0) or
// refusing the arguments (status 2), so that a mistyped flag never becomes a folder.
std::optional<std::string> outputFolder(int argc, char** argv, int& status) {
    std::vector<std::string> folders;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            status = 0;
            return std::nullopt;
        }
        if (arg.size() > 1 && arg[0] == '-') {
            std::fprintf(stderr, "lumarix-shots: unknown flag %s\n%s", arg.c_str(), kUsage);
            status = 2;
            return std::nullopt;
        }
        folders.push_back(arg);
    }
    if (folders.size() > 1) {
        std::fprintf(stderr, "lumarix-shots: one output folder, not %zu\n%s", folders.size(), kUsage);
        status = 2;
        return std::nullopt;
    }
    return folders.empty() ? std::string("shots") : folders.front();
}

}  // namespace

int main(int argc, char** argv) {
    int status = 0;
    const std::optional<std::string> folder = outputFolder(argc, argv, status);
    if (!folder) {
        return status;
    }
    const std::string& output = *folder;
    std::error_code error;
    fs::create_directories(output, error);
    const std::string scratch = makeScratchFolder();
    if (error || scratch.empty()) {
        std::fprintf(stderr, "lumarix-shots: cannot make the folders %s and a scratch folder\n", output.c_str());
        return 1;
    }

    const struct {
        int width;
        int height;
    } sizes[] = {{1024, 768}, {2048, 1536}, {1920, 1080}};
    int failures = 0;
    for (const auto& size : sizes) {
        lx::FileUtils::getInstance()->setResourceRoot(programFolder(argv[0]) + "/../assets/");
        lx::FileUtils::getInstance()->setWritablePath(scratch);
        Canvas canvas;
        if (!openCanvas(canvas, size.width, size.height)) {
            std::fprintf(stderr, "lumarix-shots: no canvas of %d x %d could be made\n", size.width, size.height);
            return 1;
        }
        for (const char* language : {"en", "ja", "ar"}) {
            I18n::getInstance()->setLanguage(language);
            for (const Shot& shot : shots()) {
                const std::string path = output + "/" + shot.name + "-" + language + "-" + std::to_string(size.width) +
                                         "x" + std::to_string(size.height) + ".png";
                if (takeShot(shot, path, scratch, canvas)) {
                    std::printf("%s\n", path.c_str());
                } else {
                    std::fprintf(stderr, "lumarix-shots: %s failed\n", path.c_str());
                    ++failures;
                }
            }
        }
        lx::Director::reset();
        lx::Director::getInstance()->setRenderer(nullptr);
    }
    GameInfo::destroyInstance();
    fs::remove_all(scratch, error);
    return failures == 0 ? 0 : 1;
}
