#pragma once

#include <array>
#include <string>

#include "common/LevelId.h"
#include "engine/Application.h"
#include "shell/DesktopKeys.h"
#include "shell/DroppedLayouts.h"

namespace lx {
class Scene;
}

// The game's application object: sets up the surface, resolution, art scale and search
// folders at launch, runs the splash, and pauses the play screen when the game goes to the
// background (on the desktop: the window is minimised or loses focus). It is also where the
// screens and the services are wired together: the scene router's makers, the services'
// start-up and the play screen's shop.
class AppDelegate : public lx::Application {
public:
    // The drawing surface's title.
    static constexpr const char* kTitle = "Lumarix";
    static constexpr float kDesignWidth = 2048;
    static constexpr float kDesignHeight = 1536;
    // The asset folders a launch reads from, below the resource root: both art scales, sounds,
    // translations and levels.
    static constexpr std::array<const char*, 5> kAssetFolders{"HDR", "HD", "sounds", "i18n", "levels"};
    // Frames wider than this many pixels take the full-size art.
    static constexpr float kHighResolutionAbove = 1024;

    // The art folder and the content scale factor that go with it.
    struct Resources {
        std::string folder;
        float scaleFactor;
    };
    // "HDR" at 1.0 for frames wider than kHighResolutionAbove pixels, "HD" at 0.5 otherwise.
    static Resources chooseResources(float frameWidthInPixels);

    // Home and play scenes for the scene router: the main menu, and a play screen of the stored
    // complexity and level.
    static void installSceneMakers();
    // Once, when the splash hands over: the outside services (rating prompt, social sharing,
    // rewarded videos), then the shop behind the play screen's get-more-hints button.
    static void startServices();

    // The game's singletons, each after the ones it reads: the translations (in the device's
    // language), the progress store (which counts the layout files through the search folders,
    // takes the data folder's lock and reads the progress file, language included), the
    // tile-set configuration and the board manager. Once at launch, after the search folders.
    static void createSingletons();

    // Skips the splash and menus: the first screen is that level's play screen. "C:I" is the
    // shipped level of complexity C and index I (it becomes the stored level, as choosing it
    // would make it); a path ending in ".umm" is a layout file of one's own, dealt again by a
    // restart. The progress file is read as it is.
    void setStartLevel(const std::string& level) { startLevel_ = level; }

    AppDelegate() = default;
    ~AppDelegate() override = default;

    bool applicationDidFinishLaunching() override;
    // Opens the pause dialog of a running, unpaused play screen, then stops the frame loop
    // and the audio.
    void applicationDidEnterBackground() override;
    // Restarts the frame loop and the audio; a paused game stays in its pause dialog.
    void applicationWillEnterForeground() override;

private:
    // The play screen of startLevel_.
    lx::Scene* startLevelScene() const;
    // The level startLevel_ names; the stored level when it names none, with a log line.
    LevelId startLevelId() const;

    std::string startLevel_;
    DesktopKeys desktopKeys_;
    DroppedLayouts droppedLayouts_;
};
