/*
 * Runs the game in an SDL window, from starting the libraries to the exit code. start() must
 * succeed before run(), and shutdown() comes last. A turn of the loop gathers window events and
 * due script events, lets the director advance and draw, then saves screenshots, shows the picture
 * and waits for the next tick. Real and scripted input meet in the same queue, so the game sees
 * them alike. Screenshots wait in a list until a frame is there to read, and a failed output file
 * sets the exit code without stopping the run.
 */
#include "app/AppRunner.h"

#include <unistd.h>

#include "engine/BoundedFile.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <utility>

#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/QueuedInput.h"
#include "engine/Scene.h"
#include "engine/SceneDump.h"
#include "engine/backend/sdl/SdlAudio.h"
#include "engine/backend/sdl/SdlInput.h"
#include "engine/backend/sdl/SdlView.h"

namespace lx {

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr double kLongestStep = 0.25;  // after a stall the game jumps at most this far
// Mesa's software renderer starts a rasterising thread per core and wakes every one of them for
// each frame; past four, their hand-offs cost more than they share out at our frame sizes (at
// 1280 x 960 the hint button's pulse took 22 % of a core with fifteen, 16 % with four, and the main
// menu still draws 60 frames a second). A count the user set stands; other drivers ignore it.
// (Mesa's software renderer draws only where OpenGL is forced onto a display without a GPU:
// there our own CPU renderer draws otherwise, and no GL driver reads this.)
constexpr const char* kSoftwareRendererThreads = "4";

// Uses the steady clock, so a change of the system's time cannot make a measured span jump or turn
// negative.
double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

AppRunner::AppRunner(const AppOptions& options, std::vector<ScriptEvent> script)
    : options_(options), script_(std::move(script)) {}

bool AppRunner::start() {
    // The last argument, 0, keeps a value that is already set. The call stands before SDL and any
    // GL context because a driver reads its environment when it starts.
    setenv("LP_NUM_THREADS", kSoftwareRendererThreads, 0);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log("AppRunner: SDL cannot start: %s", SDL_GetError());
        return false;
    }
    WindowOptions window;
    window.width = options_.windowWidth;
    window.height = options_.windowHeight;
    window.fullscreen = options_.fullscreen;
    // Hands over only the wishes for the window; run() picks up the view itself once the
    // application has launched.
    SdlView::install(window);
    auto audio = std::make_unique<SdlAudio>();
    audio->open();
    AudioEngine::setBackend(std::move(audio));
    if (!options_.dataDir.empty()) {
        FileUtils::getInstance()->setWritablePath(options_.dataDir);
    }
    // Set after SDL is up, so shutdown() does nothing when SDL_Init failed.
    started_ = true;
    return true;
}

// Strips modifier prefixes in any order and without regard to case, then looks up what remains.
// For "Shift+Ctrl+Z" the first pass removes "shift+", the second "ctrl+", the third finds nothing,
// and "z" is looked up with both flags set.
KeyCode AppRunner::keyFromName(const std::string& name, KeyModifiers* modifiers) {
    auto lower = [](std::string text) {
        // The unsigned char parameter matters: tolower is undefined for negative values other than
        // EOF, which a plain char above 127 can become.
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
        return text;
    };
    std::string wanted = lower(name);
    KeyModifiers held;
    for (bool found = true; found;) {
        found = false;
        for (auto [prefix, flag] : {std::pair{"ctrl+", &held.ctrl}, {"shift+", &held.shift}, {"alt+", &held.alt}}) {
            const std::string text = prefix;
            // The text must be longer than the prefix, so a key name always remains: "ctrl++"
            // leaves "+", and "ctrl+" alone is not stripped.
            if (wanted.size() > text.size() && wanted.compare(0, text.size(), text) == 0) {
                *flag = true;
                wanted.erase(0, text.size());
                found = true;
            }
        }
    }
    // The modifiers are filled in even when the key's name is unknown.
    if (modifiers != nullptr) {
        *modifiers = held;
    }
    // Walks the key codes as numbers and relies on F12 being the last of them. A code added after
    // F12 would not be found by name.
    for (int code = static_cast<int>(KeyCode::Unknown) + 1; code <= static_cast<int>(KeyCode::F12); ++code) {
        if (lower(keyCodeName(static_cast<KeyCode>(code))) == wanted) {
            return static_cast<KeyCode>(code);
        }
    }
    return KeyCode::Unknown;
}

// Sound and the director's objects go before SDL_Quit, since what rests on SDL must be released
// while SDL still runs. Clearing started_ turns a second call into a no-op.
void AppRunner::shutdown() {
    if (!started_) {
        return;
    }
    AudioEngine::end();
    Director::reset();
    SDL_Quit();
    started_ = false;
}

// Without a view the pixel position is passed through unchanged.
Vec2 AppRunner::windowToDesign(float pixelX, float pixelY) const {
    View* view = Director::getInstance()->getOpenGLView();
    return view ? view->convertFrameToDesign(pixelX, pixelY) : Vec2(pixelX, pixelY);
}

void AppRunner::goBackground(Application& application) {
    // The flag lets the application hear of the change once, even when several events report it in
    // a row.
    if (!background_) {
        background_ = true;
        // A finger or button held while the window went away never lifts here: cancel it now,
        // between frames, before the frame loop stops.
        Director::getInstance()->getEventDispatcher()->cancelAllTouches();
        input_.forgetTouches();
        // A scripted tap may still owe its release for the next turn. Its touch has just been
        // cancelled, so that release must not follow.
        pendingReleases_.clear();
        application.applicationDidEnterBackground();
    }
}

void AppRunner::goForeground(Application& application) {
    if (background_) {
        background_ = false;
        application.applicationWillEnterForeground();
    }
}

// Touches, hovers, scrolls and keys go into the input queue, while changes of the window or the
// program's state are handled right here.
void AppRunner::deliver(const InputEvent& event, Application& application) {
    switch (event.kind) {
        case InputEvent::Kind::TouchBegan:
            QueuedInput::touch(TouchPhase::Began, event.touchId, windowToDesign(event.x, event.y));
            break;
        case InputEvent::Kind::TouchMoved:
            QueuedInput::touch(TouchPhase::Moved, event.touchId, windowToDesign(event.x, event.y));
            break;
        case InputEvent::Kind::TouchEnded:
            QueuedInput::touch(TouchPhase::Ended, event.touchId, windowToDesign(event.x, event.y));
            break;
        case InputEvent::Kind::Hover:
            QueuedInput::hover(windowToDesign(event.x, event.y));
            break;
        case InputEvent::Kind::Wheel: {
            int x = 0;
            int y = 0;
            // SDL reports the mouse in window units, so the position is scaled to pixels first: at
            // a scale of 2, (400, 300) becomes (800, 600). The other positions in this switch are
            // passed on without scaling.
            SDL_GetMouseState(&x, &y);
            const float scale = view_ ? view_->pixelScale() : 1.0f;
            const Vec2 at = windowToDesign(static_cast<float>(x) * scale, static_cast<float>(y) * scale);
            QueuedInput::scroll(event.wheel, at);
            break;
        }
        case InputEvent::Kind::Key:
            QueuedInput::key(event.key, event.modifiers);
            break;
        case InputEvent::Kind::Background:
            goBackground(application);
            break;
        case InputEvent::Kind::Foreground:
            goForeground(application);
            break;
        case InputEvent::Kind::Resized:
            if (view_) {
                view_->refreshFrameSize();
            }
            break;
        case InputEvent::Kind::FileDropped:
            // Files of one drop gather here, so the game receives them as one list.
            droppedFiles_.push_back(event.path);
            break;
        case InputEvent::Kind::DropComplete:
            deliverDrop();
            break;
        case InputEvent::Kind::Quit:
            quit_ = true;
            break;
    }
}

void AppRunner::deliverDrop() {
    if (droppedFiles_.empty()) {
        return;
    }
    Director* director = Director::getInstance();
    // The exchange empties the member while the queued function takes the list, so a second call
    // finds nothing and returns. The lambda is mutable because it moves its own copy of the list
    // onward.
    director->queueInput([director, paths = std::exchange(droppedFiles_, {})]() mutable {
        director->getEventDispatcher()->filesDropped(std::move(paths));
    });
}

// Copies the sequence SDL sends for a real drop, so a scripted one takes the same path through
// pollWindowEvents() on the next turn.
void AppRunner::pushDrop(const std::string& path) const {
    const Uint32 window = view_ && view_->window().handle() ? SDL_GetWindowID(view_->window().handle()) : 0;
    SDL_Event event{};
    event.drop.windowID = window;
    for (Uint32 type : {Uint32{SDL_DROPBEGIN}, Uint32{SDL_DROPFILE}, Uint32{SDL_DROPCOMPLETE}}) {
        event.type = type;
        // The receiver of a drop event frees its file name with SDL_free, so the name must come
        // from SDL's own allocator. If the push fails nobody receives it, and it is freed here;
        // the null of the other two events is harmless to free.
        event.drop.file = type == SDL_DROPFILE ? SDL_strdup(path.c_str()) : nullptr;
        if (SDL_PushEvent(&event) < 0) {
            SDL_free(event.drop.file);
        }
    }
}

// Translates all waiting events before delivering the first, using the window size and scale
// measured at the start.
void AppRunner::pollWindowEvents(Application& application) {
    std::vector<InputEvent> events;
    SDL_Event event;
    int width = 0;
    int height = 0;
    if (view_) {
        view_->windowSize(width, height);
    }
    const float scale = view_ ? view_->pixelScale() : 1.0f;
    while (SDL_PollEvent(&event)) {
        const bool exposed = event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED;
        if (exposed && (view_ == nullptr || !view_->showAgain())) {
            Director::getInstance()->showNextFrame();  // the window lost its pixels: draw the frame again
        }
        input_.translate(event, width, height, scale, events);
    }
    for (const InputEvent& translated : events) {
        deliver(translated, application);
    }
    deliverDrop();  // a drop whose end SDL did not mark
}

// Releases owed from the last turn go first, then the events now due. A tap is pressed in one turn
// and released in the next, so the game has a frame with the finger down.
void AppRunner::playScript(double now, Application& application) {
    for (const Vec2& point : pendingReleases_) {
        QueuedInput::touch(TouchPhase::Ended, 0, point);
    }
    pendingReleases_.clear();
    // The walk stops at the first event that is not yet due, so the script must be in order of
    // time. The small allowance is for the fixed-step clock: a sum of thirty steps of 1/60 may
    // land a hair below 0.5, and an event at 0.5 should still play then.
    while (nextScriptEvent_ < script_.size() && script_[nextScriptEvent_].time <= now + 1e-9) {
        const ScriptEvent& event = script_[nextScriptEvent_++];
        const float scale = view_ ? view_->pixelScale() : 1.0f;
        const Vec2 design =
            event.windowPixels ? windowToDesign(event.x * scale, event.y * scale) : Vec2(event.x, event.y);
        using Kind = ScriptEvent::Kind;
        switch (event.kind) {
            case Kind::Tap:
                QueuedInput::touch(TouchPhase::Began, 0, design);
                pendingReleases_.push_back(design);
                break;
            case Kind::Press:
                QueuedInput::touch(TouchPhase::Began, 0, design);
                break;
            case Kind::Move:
                QueuedInput::touch(TouchPhase::Moved, 0, design);
                break;
            case Kind::Release:
                QueuedInput::touch(TouchPhase::Ended, 0, design);
                break;
            case Kind::Hover:
                QueuedInput::hover(design);
                break;
            case Kind::Wheel: {
                // Scrolls at the middle of the visible area and takes the amount from y: with
                // origin (0, 0) and a size of 1280 by 960, that is (640, 480).
                Director* director = Director::getInstance();
                const Size visible = director->getVisibleSize();
                const Vec2 origin = director->getVisibleOrigin();
                QueuedInput::scroll(event.y, Vec2(origin.x + visible.width / 2, origin.y + visible.height / 2));
                break;
            }
            case Kind::Key: {
                InputEvent key;
                key.kind = InputEvent::Kind::Key;
                key.key = keyFromName(event.text, &key.modifiers);
                deliver(key, application);
                break;
            }
            case Kind::Screenshot:
                // Only noted here, because this turn's frame is not drawn yet; presentFrame()
                // saves it. A dump, in contrast, is written at once and shows the scene before
                // this turn's step.
                pendingShots_.push_back(event.text);
                break;
            case Kind::Dump:
                dumpScene(event.text);
                break;
            case Kind::Background:
                goBackground(application);
                break;
            case Kind::Foreground:
                goForeground(application);
                break;
            case Kind::Resize:
                // A window smaller than the smallest --window takes is not asked for.
                if (view_ && view_->window().handle() && event.x >= 64 && event.y >= 64) {
                    SDL_SetWindowSize(view_->window().handle(), static_cast<int>(event.x), static_cast<int>(event.y));
                    // Refreshed at once, so later events of this turn are converted with the new
                    // size without waiting for SDL's resize event.
                    view_->refreshFrameSize();
                }
                break;
            case Kind::Drop:
                pushDrop(event.text);
                break;
            case Kind::Quit:
                // Other events due now still play. run() reads the flag after this call and makes
                // the current turn the last, so the final screenshot can still be taken.
                quit_ = true;
                break;
        }
    }
}

void AppRunner::dumpScene(const std::string& path) {
    if (!SceneDump::writeFile(Director::getInstance()->getRunningScene(), path)) {
        exitCode_ = 1;
    }
}

// Reads the picture back from the view, so it must run after drawing and before the buffers are
// swapped.
void AppRunner::saveScreenshot(const std::string& path) {
    if (!view_) {
        return;
    }
    const Image frame = view_->readFrame();
    if (!frame.isValid() || !frame.saveToPng(path)) {
        log("AppRunner: cannot write the screenshot %s", path.c_str());
        exitCode_ = 1;
    }
}

// The clock starts before the application launches, so the time to the first frame includes
// loading. Returns 1 if the game or its window does not come up, otherwise the exit code gathered
// on the way.
int AppRunner::run(Application& application) {
    runStart_ = std::chrono::steady_clock::now();
    const auto startTime = runStart_;
    Director* director = Director::getInstance();
    if (!application.applicationDidFinishLaunching()) {
        log("AppRunner: the game did not start");
        return 1;
    }
    view_ = SdlView::current();
    // The director must be using this very view, or the loop would show a window into which
    // nothing is drawn.
    if (!view_ || director->getOpenGLView() != view_) {
        log("AppRunner: no window could be opened");
        return 1;
    }
    if (options_.timing) {
        std::fprintf(stderr, "lumarix: drawn by %s\n", view_->rendererDescription().c_str());
    }
    openFrameLog();
    director->setDrawEveryFrame(options_.drawEveryFrame);
    view_->setKeepsLastFrame(!options_.drawEveryFrame);
    // The pacer's times all count from the start of run(), here and in presentFrame(), so they can
    // be compared.
    FramePacer pacer(director->getAnimationInterval(), secondsSince(startTime));
    int frames = 0;
    double scriptClock = 0.0;
    auto last = std::chrono::steady_clock::now();
    while (!quit_ && !view_->windowShouldClose() && !director->isEndRequested()) {
        pollWindowEvents(application);
        view_->refreshFrameSize();  // a resize or a fullscreen switch may not have sent its event yet
        playScript(scriptClock, application);
        const auto now = std::chrono::steady_clock::now();
        const double wall = std::chrono::duration<double>(now - last).count();
        last = now;
        // A stall of 2 s moves the game by 0.25 s. With a fixed step the measured time is ignored.
        const double dt = options_.fixedStep ? kFrameSeconds : std::clamp(wall, 0.0, kLongestStep);
        // Read before mainLoop(), so a stop or restart made during it counts from the next turn.
        const bool animating = director->isAnimating();
        // Every turn counts, drawn or not: a window without focus stops drawing, yet the run ends.
        const bool lastFrame = (options_.frames > 0 && frames + 1 >= options_.frames) || quit_;
        if (!pendingShots_.empty() || (lastFrame && !options_.screenshot.empty())) {
            director->showNextFrame();  // a screenshot needs this frame drawn
        }
        director->mainLoop(static_cast<float>(dt));
        // The cast gives null for a missing backend or one of another kind, and then there is
        // nothing to update.
        if (auto* audio = dynamic_cast<SdlAudio*>(AudioEngine::getBackend())) {
            audio->update();
        }
        // The fixed clock moves by turns, so a script meets the same frames on a fast and a slow
        // machine. The real clock is not capped as dt is, so after a stall overdue events play
        // together.
        scriptClock = options_.fixedStep ? scriptClock + kFrameSeconds : secondsSince(startTime);
        // With --frames 3, the third turn begins with frames at 2, and 2 + 1 reaches the limit.
        ++frames;
        if (!animating) {
            // Stopped in the background: nothing to draw, so wait for the window to come back
            // (briefly under --fixed-step, where the script's clock runs on loop turns).
            if (lastFrame) {
                break;
            }
            // The null pointer leaves the event in SDL's queue, where pollWindowEvents() finds it
            // on the next turn.
            SDL_WaitEventTimeout(nullptr, options_.fixedStep ? 1 : 50);
            continue;
        }
        presentFrame(lastFrame, pacer, now);
        if (lastFrame) {
            break;
        }
        // Under a fixed step the loop does not sleep here, so a test run need not last as long as
        // the time it plays.
        if (!options_.fixedStep) {
            const double wait = pacer.waitBefore(secondsSince(startTime));
            if (wait > 0.0) {
                std::this_thread::sleep_for(std::chrono::duration<double>(wait));
            }
        }
    }
    // These reports come before the return because they can still change the exit code, and the
    // scene is dumped while the director still holds it.
    reportScreenshotsNotTaken();
    if (options_.timing) {
        reportResidentTextures();
    }
    if (!options_.dumpScene.empty()) {
        dumpScene(options_.dumpScene);
    }
    return exitCode_;
}

// Gathers shots still waiting and the final one if it was never saved, as when the window is
// closed before a last frame. The run then ends with exit code 1.
void AppRunner::reportScreenshotsNotTaken() {
    std::vector<std::string> missed = pendingShots_;
    if (!options_.screenshot.empty() && !finalShotTaken_) {
        missed.push_back(options_.screenshot);
    }
    for (const std::string& path : missed) {
        log("AppRunner: the screenshot %s was not taken: the program ended before it drew another frame", path.c_str());
        exitCode_ = 1;
    }
    pendingShots_.clear();
}

void AppRunner::reportResidentTextures() const {
    const std::vector<std::string> lines = view_->residentTextures();
    std::fprintf(stderr, "lumarix: %zu pictures held by the renderer at the end:\n", lines.size());
    for (const std::string& line : lines) {
        std::fprintf(stderr, "    %s\n", line.c_str());
    }
}

void AppRunner::openFrameLog() {
    if (options_.frameLog.empty()) {
        return;
    }
    std::string error;
    const int fd = BoundedFile::openForWriting(options_.frameLog, error);
    // Once fdopen succeeds, the stream owns the descriptor and closes it. If it fails, the
    // descriptor is still ours and is closed below. The game runs on without the log either way.
    frameLog_.reset(fd >= 0 ? ::fdopen(fd, "w") : nullptr);
    if (!frameLog_) {
        if (fd >= 0) {
            ::close(fd);
        }
        log("AppRunner: cannot write the frame log %s (%s)", options_.frameLog.c_str(), error.c_str());
        exitCode_ = 1;
    }
}

// Frame pacing is read from these lines: the gap between two frames' beginnings is their tick.
void AppRunner::logFrame(std::chrono::steady_clock::time_point frameStart, bool drawn) {
    if (frameLog_) {
        // A drawn frame that began 0.5 s into the run and took 4.2 ms gives "0.50000 4.200 1". The
        // work is measured after the swap and so includes it.
        const double began = std::chrono::duration<double>(frameStart - runStart_).count();
        std::fprintf(frameLog_.get(), "%.5f %.3f %d\n", began, secondsSince(frameStart) * 1000.0, drawn ? 1 : 0);
    }
}

double AppRunner::secondsRunning() const {
    return secondsSince(runStart_);
}

// The order matters: screenshots are read before the swap, since the back buffer's content is
// undefined afterwards, and the log and the pacer come after it to see the whole frame.
void AppRunner::presentFrame(bool lastFrame, FramePacer& pacer, std::chrono::steady_clock::time_point frameStart) {
    const bool drawn = Director::getInstance()->lastFrameDrawn();
    for (const std::string& shot : pendingShots_) {
        saveScreenshot(shot);
    }
    pendingShots_.clear();
    if (lastFrame && !options_.screenshot.empty()) {
        saveScreenshot(options_.screenshot);
        finalShotTaken_ = true;
    }
    // While the pacer measures, the drawing is finished before swapStart, so its cost does not
    // count as time spent in the swap.
    if (drawn && pacer.measuring()) {
        view_->finish();
    }
    const auto swapStart = std::chrono::steady_clock::now();
    if (drawn) {
        view_->swapBuffers();
        ++framesDrawn_;
        const FrameInfo& frame = Director::getInstance()->lastFrameInfo();
        if (frame.isPartial()) {
            ++framesInPart_;
            // The cast comes before the product, so a large area is multiplied as a double.
            pixelsInPart_ += static_cast<double>(frame.redrawWidth) * frame.redrawHeight;
        }
    }
    const double swapSeconds = secondsSince(swapStart);
    logFrame(frameStart, drawn);
    pacer.frameEnded(secondsSince(runStart_), drawn, swapSeconds);
    // A negative value means that no frame has been presented yet. The first one is kept out of
    // the totals below, so its loading time does not spoil the mean.
    if (firstFrameSeconds_ < 0) {
        firstFrameSeconds_ = secondsSince(runStart_);
        if (options_.timing) {
            // At once, so that whoever started the program sees when the first frame came.
            std::fprintf(stderr, "lumarix: first frame after %.1f ms\n", firstFrameSeconds_ * 1000.0);
            std::fflush(stderr);
        }
    } else {
        frameSecondsTotal_ += secondsSince(frameStart);
        ++framesTimed_;
    }
}

}  // namespace lx
