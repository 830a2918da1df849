#pragma once

#include <string>

#include "engine/Application.h"

// The game's application object: sets up the surface, resolution, art scale and search
// folders at launch, runs the splash, and pauses the play screen when the game goes to the
// background (on the desktop: the window is minimised or loses focus).
class AppDelegate : public lx::Application {
public:
    // The drawing surface's title.
    static constexpr const char* kTitle = "Lumarix";
    static constexpr float kDesignWidth = 2048;
    static constexpr float kDesignHeight = 1536;
    // Frames wider than this many pixels take the full-size art.
    static constexpr float kHighResolutionAbove = 1024;

    // The art folder and the content scale factor that go with it.
    struct Resources {
        std::string folder;
        float scaleFactor;
    };
    // "HDR" at 1.0 for frames wider than kHighResolutionAbove pixels, "HD" at 0.5 otherwise.
    static Resources chooseResources(float frameWidthInPixels);

    AppDelegate() = default;
    ~AppDelegate() override = default;

    bool applicationDidFinishLaunching() override;
    // Opens the pause dialog of a running, unpaused play screen, then stops the frame loop
    // and the audio.
    void applicationDidEnterBackground() override;
    // Restarts the frame loop and the audio; a paused game stays in its pause dialog.
    void applicationWillEnterForeground() override;
};
