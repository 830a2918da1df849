#include "engine/backend/web/WebRunner.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/backend/web/WebAudio.h"
#include "engine/backend/web/WebScreenFiles.h"
#include "engine/backend/web/WebView.h"

// Writes the stored folder to IndexedDB (the page's lumarix-shell.js does the work).
// JavaScript inside the macros: neither formatted nor tidied as C++.
// clang-format off
// NOLINTBEGIN
EM_JS(void, lx_web_flush_storage, (), {
    if (Module.lumarixFlushStorage) {
        Module.lumarixFlushStorage();
    }
});
EM_JS(void, lx_web_first_frame, (double milliseconds, double launchedMs, double drawnMs), {
    if (Module.lumarixFirstFrame) {
        Module.lumarixFirstFrame(milliseconds, launchedMs, drawnMs);
    }
});
// NOLINTEND
// clang-format on

namespace lx {

namespace {

constexpr double kLongestStep = 0.25;  // after a stall the game jumps at most this far

WebRunner* currentRunner = nullptr;

void frameCallback(void* runner) {
    static_cast<WebRunner*>(runner)->frame();
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* runner) {
    if (event->hidden) {
        static_cast<WebRunner*>(runner)->pageHidden();
    } else {
        static_cast<WebRunner*>(runner)->pageShown();
    }
    return EM_FALSE;
}

}  // namespace

WebRunner* WebRunner::current() {
    return currentRunner;
}

std::string WebRunner::takeFrameWork() {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f ms over %d frames",
                  framesWorked_ > 0 ? workSeconds_ * 1000.0 / framesWorked_ : 0.0, framesWorked_);
    workSeconds_ = 0.0;
    framesWorked_ = 0;
    return text;
}

bool WebRunner::start(Application& application, const std::string& canvasSelector) {
    application_ = &application;
    currentRunner = this;
    startSeconds_ = emscripten_get_now() / 1000.0;
    WebView::install(canvasSelector);
    AudioEngine::setBackend(std::make_unique<WebAudio>());
    WebScreenFiles::install();
    if (!application.applicationDidFinishLaunching()) {
        log("WebRunner: the game did not start");
        return false;
    }
    launchedSeconds_ = emscripten_get_now() / 1000.0;
    if (WebView::current() == nullptr || Director::getInstance()->getOpenGLView() != WebView::current()) {
        log("WebRunner: the canvas could not be drawn into");
        return false;
    }
    input_.attach(canvasSelector);
    emscripten_set_visibilitychange_callback(this, EM_FALSE, onVisibility);
    lastFrameSeconds_ = emscripten_get_now() / 1000.0;
    // Frames come from the page's requestAnimationFrame: at the screen's rate, none while hidden.
    emscripten_set_main_loop_arg(frameCallback, this, 0, EM_FALSE);
    return true;
}

void WebRunner::frame() {
    Director* director = Director::getInstance();
    WebView* view = WebView::current();
    if (director->isEndRequested() || view == nullptr || view->windowShouldClose()) {
        // The player quit (Ctrl+Q): the level was saved; the page keeps its last frame.
        lx_web_flush_storage();
        emscripten_cancel_main_loop();
        return;
    }
    view->refreshFrameSize();
    const double now = emscripten_get_now() / 1000.0;
    const double dt = std::clamp(now - lastFrameSeconds_, 0.0, kLongestStep);
    lastFrameSeconds_ = now;
    if (!director->isAnimating()) {
        return;
    }
    director->mainLoop(static_cast<float>(dt));
    if (director->lastFrameDrawn()) {
        const double drawn = emscripten_get_now() / 1000.0;
        view->swapBuffers();
        workSeconds_ += emscripten_get_now() / 1000.0 - now;
        ++framesWorked_;
        if (!firstFrameLogged_) {
            firstFrameLogged_ = true;
            // From the program's start: the game launched, the frame drawn, and now put on the page.
            lx_web_first_frame((emscripten_get_now() / 1000.0 - startSeconds_) * 1000.0,
                               (launchedSeconds_ - startSeconds_) * 1000.0, (drawn - startSeconds_) * 1000.0);
        }
    }
}

void WebRunner::pageHidden() {
    if (background_) {
        return;
    }
    background_ = true;
    Director::getInstance()->getEventDispatcher()->cancelAllTouches();
    input_.forgetTouches();
    application_->applicationDidEnterBackground();
    lx_web_flush_storage();
}

void WebRunner::pageShown() {
    if (!background_) {
        return;
    }
    background_ = false;
    lastFrameSeconds_ = emscripten_get_now() / 1000.0;
    application_->applicationWillEnterForeground();
}

}  // namespace lx
