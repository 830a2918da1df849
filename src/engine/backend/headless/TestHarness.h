#pragma once
// Drives the engine with no window: a virtual clock stepped at 1/60 s, touches and keys at
// screen points (design points, origin bottom-left), the life-cycle calls, and the recorded
// drawing and audio. One harness at a time; it resets the engine when it is created and
// when it is destroyed.
//
//   lx::TestHarness h;                         // 2048 x 1536 window, scale factor 1
//   h.runScene(MyScene::createScene());
//   h.advance(0.5f);                           // 30 frames
//   h.tap(1024, 768);                          // down + up (one frame each)
//   EXPECT_EQ(h.audio().playCount("btn_clicked.mp3"), 1u);
//
// Every frame is drawn whole, and each one is checked: a frame whose drawing differs from the
// frame before although nothing was noted as changed (the program would have left the old
// picture on screen) logs "TestHarness: the picture changed with no change noted".
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/KeyCode.h"
#include "engine/Log.h"
#include "engine/backend/headless/RecordingAudio.h"
#include "engine/backend/headless/RecordingRenderer.h"

namespace lx {

class Application;
class Director;
class Node;
class Scene;

class TestHarness {
public:
    // Set with the chained setters: lx::TestHarness::Options().frame(1920, 1080).assets(root, {"HDR"}).
    struct Options {
        Size frameSize{2048, 1536};       // window pixels
        float contentScaleFactor = 1.0f;  // 0.5 for "HD"
        std::string resourceRoot;         // FileUtils root; "" keeps the current one
        std::vector<std::string> searchPaths;
        bool captureLog = true;  // collect log lines (also echoed when LUMARIX_LOG_ECHO is set)

        Options& frame(float width, float height) {
            frameSize = Size(width, height);
            return *this;
        }
        Options& scale(float factor) {
            contentScaleFactor = factor;
            return *this;
        }
        Options& assets(const std::string& root, const std::vector<std::string>& folders) {
            resourceRoot = root;
            searchPaths = folders;
            return *this;
        }
        Options& logToSink(bool capture) {
            captureLog = !capture;
            return *this;
        }
    };
    TestHarness();
    explicit TestHarness(const Options& options);
    ~TestHarness();
    TestHarness(const TestHarness&) = delete;
    TestHarness& operator=(const TestHarness&) = delete;

    static constexpr float kFrame = 1.0f / 60.0f;

    Director& director();
    // Runs (or replaces, without transition) the scene and steps one frame so it has entered.
    void runScene(Scene* scene);
    // Launches an application object: calls applicationDidFinishLaunching, then steps one frame.
    bool launch(Application& app);
    Scene* runningScene();

    // --- the clock ---
    // Steps whole frames of 1/60 s covering `seconds` (rounded to the nearest frame, at least one when > 0).
    void advance(float seconds);
    void step(float dt = kFrame);
    void frames(int count);
    double now() const { return time_; }

    // --- input (each call is dispatched at once and followed by one frame) ---
    void tap(float x, float y);
    void tap(const Vec2& p) { tap(p.x, p.y); }
    // Taps the centre of a node's bounding box on screen.
    void tapNode(const Node* node);
    void touchDown(float x, float y, int id = 0);
    void touchMove(float x, float y, int id = 0);
    void touchUp(float x, float y, int id = 0);
    void touchCancel(int id = 0);
    // A straight drag from a to b in `steps` moves, one frame each.
    void drag(const Vec2& from, const Vec2& to, int steps = 5, int id = 0);
    // Two fingers moving from (a0, b0) to (a1, b1): a pinch.
    void pinch(const Vec2& a0, const Vec2& b0, const Vec2& a1, const Vec2& b1, int steps = 5);
    void key(KeyCode code, KeyModifiers modifiers = {});  // press and release
    void keyDown(KeyCode code, KeyModifiers modifiers = {});
    void keyUp(KeyCode code, KeyModifiers modifiers = {});
    void wheel(float scrollY, float x, float y);
    // The pointer moves to (x, y) with no button held.
    void hover(float x, float y);

    // --- life cycle (to the application given to launch) ---
    void enterBackground();
    void enterForeground();

    // --- reading back ---
    RecordingRenderer& renderer() { return renderer_; }
    RecordingAudio& audio();
    const std::vector<std::string>& logLines() const;
    bool logContains(const std::string& text) const;
    void clearLog();
    // Screen position (design points) of a point in a node's space, and of its bounding box's centre.
    static Vec2 screenPointOf(const Node* node, const Vec2& local);
    static Vec2 screenCenterOf(const Node* node);
    // Whether the node and all its ancestors are visible and it is in the running scene.
    static bool isShown(const Node* node);
    // The first node in the running scene (depth first) with that name.
    Node* findByName(const std::string& name);

    // Frames whose picture changed with no change noted so far (each one a missed redraw).
    int unnotedChanges() const { return unnotedChanges_; }

private:
    void setUp(const Options& options);
    void checkChangesWereNoted();
    RecordingRenderer renderer_;
    RecordingAudio* audio_ = nullptr;
    Application* app_ = nullptr;
    LogCapture* log_ = nullptr;
    double time_ = 0.0;
    DrawList previousFrame_;
    unsigned int previousFrameNumber_ = 0;
    int unnotedChanges_ = 0;
};

}  // namespace lx
