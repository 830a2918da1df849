#pragma once
// Runs the show: the running scene, the frame step, the design resolution, and the
// scheduler, action manager and event dispatcher every node uses.
//
// One frame (mainLoop(dt)), in order: a scene replacement asked for earlier takes effect;
// queued input is dispatched; timers and per-frame updates run with dt, then actions step;
// the scene is drawn into the renderer, unless nothing visible changed since the frame drawn
// last; the autorelease pool is drained. While the animation is stopped, mainLoop only drains
// the pool.
//
// Whatever changes the picture notes it (noteSceneChange): nodes added, removed, moved, turned,
// scaled, tinted, faded, shown or hidden, a sprite's frame or a label's text, new texture pixels,
// an off-screen pass, a scene change or a running transition, a resize. A frame with no note
// keeps what is on screen and costs only its timers, actions and input.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/Color.h"
#include "engine/DrawList.h"
#include "engine/Geometry.h"
#include "engine/RefPtr.h"
#include "engine/View.h"

namespace lx {

class ActionManager;
class EventDispatcher;
class FrameRecorder;
class Renderer;
class Scene;
class Scheduler;

class Director {
public:
    static Director* getInstance();
    // Ends the running scene, forgets caches, listeners and timers: a clean engine (tests).
    static void reset();

    // --- surface and resolution ---
    View* getOpenGLView() const { return view_.get(); }
    View* getView() const { return view_.get(); }
    void setOpenGLView(View* view);
    // The window's size in pixels (the backend calls this on start and on resize); makes a
    // headless view when there is none.
    void setFrameSize(float width, float height);
    // The design size after the policy: (2048, visible height) for FIXED_WIDTH.
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // Pixels per point of the art: 1.0 for "HDR", 0.5 for "HD".
    void setContentScaleFactor(float scale);
    float getContentScaleFactor() const { return contentScaleFactor_; }

    // --- scenes ---
    // The first scene: running at once.
    void runWithScene(Scene* scene);
    // Takes effect at the start of the next frame. A TransitionFade runs first as the scene
    // and hands over to its inner scene at its end.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return runningScene_.get(); }
    // Called by a transition at its end: its inner scene becomes the running scene now.
    void finishTransition(Scene* transition, Scene* inScene);

    // --- the frame loop ---
    void setAnimationInterval(float seconds) { animationInterval_ = seconds; }
    float getAnimationInterval() const { return animationInterval_; }
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return animating_; }
    void mainLoop(float dt);
    // Something visible changed: the next frame is drawn.
    void noteSceneChange() { sceneChanged_ = true; }
    // The next frame is drawn whole and presented even if it draws just what the last one did
    // (a frame with the same draw commands as the last is otherwise not drawn): the window lost
    // its pixels, or a screenshot reads them.
    void showNextFrame();
    // Whether the last mainLoop drew (and the backend should present the frame; not when its draw
    // commands were those of the frame before), and whether
    // anything had been noted as changed for it (false for a frame drawn only because every
    // frame is drawn).
    bool lastFrameDrawn() const { return lastFrameDrawn_; }
    bool lastFrameChanged() const { return lastFrameChanged_; }
    // Draw every frame whole, changed or not (tests and benchmarks of the drawing itself).
    // Otherwise a frame is drawn through a FrameRecorder: only the part of the window that
    // changed, where the renderer keeps its last frame.
    void setDrawEveryFrame(bool every) { drawEveryFrame_ = every; }
    // The last drawn frame as the renderer got it (its redraw rectangle; empty when whole).
    const FrameInfo& lastFrameInfo() const;
    bool drawsEveryFrame() const { return drawEveryFrame_; }
    // Frames drawn so far and the total time stepped.
    unsigned int getTotalFrames() const { return totalFrames_; }
    double getTotalTime() const { return totalTime_; }
    // The renderer frames are drawn into (not owned). Null: frames are not drawn.
    void setRenderer(Renderer* renderer);
    Renderer* getRenderer() const { return renderer_; }
    void setClearColor(const Color4B& color);
    // Input and other work run at the start of the next frame, on the main thread. Safe to call
    // from any thread (plug-in services deliver their callbacks this way).
    void queueInput(std::function<void()> work);
    void runOnMainThread(std::function<void()> work) { queueInput(std::move(work)); }

    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_.get(); }

    // Screens that follow the window's shape: told the new visible size after every change of it
    // (a resized window, a switch to or from full screen). A screen that is not told keeps the
    // layout it was built with; the next screen is built for the new size.
    using VisibleSizeListener = std::function<void(const Size& visibleSize)>;
    int addVisibleSizeListener(VisibleSizeListener listener);
    void removeVisibleSizeListener(int id);
    // Called by the view when its visible size changed.
    void visibleSizeChanged();

    // Asks the backend to quit (it polls this).
    void end() { endRequested_ = true; }
    bool isEndRequested() const { return endRequested_; }

private:
    Director();
    ~Director();
    void setNextScene();
    void newSceneStands();
    void drawScene();

    RefPtr<View> view_;
    RefPtr<Scene> runningScene_;
    RefPtr<Scene> nextScene_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;
    std::unique_ptr<FrameRecorder> recorder_;
    FrameInfo wholeFrame_;
    DrawList frameList_;  // the frame being drawn
    std::vector<std::function<void()>> inputQueue_;
    std::map<int, VisibleSizeListener> sizeListeners_;
    int nextSizeListener_ = 1;
    std::mutex inputMutex_;
    Renderer* renderer_ = nullptr;
    Color4B clearColor_{0, 0, 0, 255};
    float contentScaleFactor_ = 1.0f;
    float animationInterval_ = 1.0f / 60.0f;
    bool animating_ = true;
    bool endRequested_ = false;
    bool sceneChanged_ = true;
    bool drawEveryFrame_ = false;
    bool lastFrameDrawn_ = false;
    bool lastFrameChanged_ = false;
    bool dropTexturesAfterDraw_ = false;
    unsigned int totalFrames_ = 0;
    double totalTime_ = 0.0;
};

}  // namespace lx
