#pragma once
// The browser's main loop: the application launches into the page's canvas, then each animation
// frame of the page steps and draws one frame of the game. A hidden page is the game going to the
// background (it pauses and saves, and the stored folder is written to IndexedDB); nothing runs
// until the page shows again.
#include <string>

#include "engine/backend/web/WebInput.h"

namespace lx {

class Application;

class WebRunner {
public:
    // Launches the application into the canvas and hands the page's frames to it; returns at
    // once (the browser calls back), false when the game did not start.
    bool start(Application& application, const std::string& canvasSelector);

    // The runner started last, or null.
    static WebRunner* current();
    // The mean work of the frames drawn since the last call (update and draw, in milliseconds)
    // and how many there were: "2.41 ms over 180 frames", for the page's benchmark.
    std::string takeFrameWork();

    // For the browser's callbacks.
    void frame();
    void pageHidden();
    void pageShown();

private:
    Application* application_ = nullptr;
    WebInput input_;
    double lastFrameSeconds_ = 0.0;
    double startSeconds_ = 0.0;
    double launchedSeconds_ = 0.0;
    bool background_ = false;
    bool firstFrameLogged_ = false;
    double workSeconds_ = 0.0;
    int framesWorked_ = 0;
};

}  // namespace lx
