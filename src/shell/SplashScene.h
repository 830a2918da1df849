#pragma once

#include <array>

#include "engine/LayerColor.h"
#include "engine/Ref.h"

namespace lx {
class Scene;
}

// The first screen: the logo springs up on white, and after kNextSceneDelay seconds the game
// fades to its home screen. It draws nothing from the interface sheets, so its first frame waits
// neither for them nor, in the browser, for their files: the screen after it loads them once
// they are in. Keeps no state of its own.
class SplashScene : public lx::LayerColor {
public:
    // The interface sheets every other screen takes its frames from, in loading order.
    static constexpr std::array<const char*, 5> kSpriteSheets{"ui0.plist", "ui1.plist", "ui2.plist", "ui3.plist",
                                                              "ui4.plist"};
    // A file, not a sprite frame: the sheets are not loaded yet when it shows.
    static constexpr const char* kLogoFile = "logotype.png";
    static constexpr float kNextSceneDelay = 0.9f;

    // A new scene holding one splash layer.
    static lx::Scene* createScene();
    LX_CREATE(SplashScene)

    SplashScene() = default;
    ~SplashScene() override;

    bool init() override;
    // Runs once, kNextSceneDelay seconds after the splash starts: the services, then, once the
    // next screen's files are in, the interface sheets and the fade to the game left in the
    // middle, or else to the home screen.
    void nextScene(float dt);
    // The sheets every screen after the splash draws from, those not loaded yet; each screen the
    // router makes asks for them first (at once when they are in).
    static void loadSpriteSheets();

private:
    // The logo, scaled from a tenth of its size past full size and back.
    void addLogo();
};
