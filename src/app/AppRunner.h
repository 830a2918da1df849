#pragma once
// The desktop main loop: opens the window through the application's launch, feeds SDL's input
// and the script's events to the engine, steps and draws frames, takes screenshots.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/FramePacer.h"
#include "app/InputScript.h"
#include "engine/Geometry.h"
#include "engine/KeyCode.h"
#include "engine/backend/sdl/SdlInput.h"

namespace lx {

class Application;
class SdlView;

class AppRunner {
public:
    AppRunner(const AppOptions& options, std::vector<ScriptEvent> script);

    // Sets up SDL, audio and the window factory; false when SDL cannot start.
    bool start();
    // Launches the application and runs until it quits; the process exit status.
    int run(Application& application);
    void shutdown();

    // A script's key name ("back", "plus", "f1", "a"): the engine's key names, any letter case,
    // after any of the prefixes "ctrl+", "shift+" and "alt+" (which fill `modifiers`, when given).
    static KeyCode keyFromName(const std::string& name, KeyModifiers* modifiers = nullptr);

    // Seconds from the start of run() to the end of the first swapped frame.
    double firstFrameSeconds() const { return firstFrameSeconds_; }
    // Mean wall time of a frame's work (events, update, draw, swap; not the wait for the next
    // tick) after the first one.
    double meanFrameSeconds() const { return framesTimed_ > 0 ? frameSecondsTotal_ / framesTimed_ : 0.0; }
    // Frames that were drawn and presented (a frame with nothing changed is not), and all of them.
    int framesDrawn() const { return framesDrawn_; }
    // Of the drawn frames, those that redrew only a part of the window, and that part's mean pixels.
    int framesInPart() const { return framesInPart_; }
    double meanPixelsInPart() const { return framesInPart_ > 0 ? pixelsInPart_ / framesInPart_ : 0.0; }
    int framesRun() const { return framesTimed_ + (firstFrameSeconds_ < 0 ? 0 : 1); }
    // Seconds from the start of run() to now.
    double secondsRunning() const;

private:
    void pollWindowEvents(Application& application);
    void deliver(const InputEvent& event, Application& application);
    // Hands the files of the drop gathered so far to the engine as one event.
    void deliverDrop();
    // Puts a drop of the file on SDL's queue, as the desktop drops one: the script's "drop".
    void pushDrop(const std::string& path) const;
    void playScript(double now, Application& application);
    Vec2 windowToDesign(float pixelX, float pixelY) const;
    void saveScreenshot(const std::string& path);
    // A screenshot asked for but never taken (the program ended in the background) fails the run.
    void reportScreenshotsNotTaken();
    void reportResidentTextures() const;
    // Writes the running scene's node tree (SceneDump) to the file; a failure sets the exit status.
    void dumpScene(const std::string& path);
    void presentFrame(bool lastFrame, FramePacer& pacer, std::chrono::steady_clock::time_point frameStart);
    void goBackground(Application& application);
    void goForeground(Application& application);
    // Opens --frame-log's file; one that cannot be written is logged and fails the run.
    void openFrameLog();
    void logFrame(std::chrono::steady_clock::time_point frameStart, bool drawn);

    AppOptions options_;
    std::vector<ScriptEvent> script_;
    size_t nextScriptEvent_ = 0;
    std::vector<Vec2> pendingReleases_;  // taps lift one frame after they press
    std::vector<std::string> pendingShots_;
    std::vector<std::string> droppedFiles_;  // of the drop under way
    bool finalShotTaken_ = false;
    SdlInput input_;
    SdlView* view_ = nullptr;
    bool quit_ = false;
    bool background_ = false;
    bool started_ = false;
    double firstFrameSeconds_ = -1.0;
    double frameSecondsTotal_ = 0.0;
    int framesTimed_ = 0;
    int framesDrawn_ = 0;
    int framesInPart_ = 0;
    double pixelsInPart_ = 0.0;
    std::chrono::steady_clock::time_point runStart_;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> frameLog_{nullptr, &std::fclose};
    int exitCode_ = 0;
};

}  // namespace lx
