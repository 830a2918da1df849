#pragma once
// The engine's drawing surface on the desktop: an SDL window with its GL context and the
// renderer that draws into it. Made by the View factory that SdlView::install sets.
#include <memory>

#include "engine/View.h"
#include "engine/backend/sdl/GlRenderer.h"
#include "engine/backend/sdl/SdlWindow.h"

namespace lx {

class SdlView : public View {
public:
    // From now on View::create opens a window with these options (the title is the game's).
    static void install(const WindowOptions& options);
    // The view made by the factory, or null before.
    static SdlView* current();

    ~SdlView() override;

    void swapBuffers() override;
    // Shows what the renderer drew since the last time: only the changed parts where the window
    // keeps its back buffer, else the whole frame.
    static void present(SdlWindow& window, GlRenderer& renderer);
    bool windowShouldClose() override { return closeRequested_; }
    void end() override;
    // The desktop's own full screen (no mode change); the frame size follows with the next refresh.
    void setFullscreen(bool on) override;

    // Re-reads the drawable size; tells the engine only when it changed (called every frame).
    void refreshFrameSize();
    void requestClose() { closeRequested_ = true; }
    // Window pixels to drawable pixels (2 on a high-density screen).
    float pixelScale() const;
    void windowSize(int& width, int& height) const;

    SdlWindow& window() { return window_; }
    GlRenderer& renderer() { return renderer_; }

private:
    SdlView() = default;
    bool open(const std::string& title, const WindowOptions& options);
    // Routes the engine's clipboard to the system's.
    static void installClipboard();

    SdlWindow window_;
    GlRenderer renderer_;
    bool closeRequested_ = false;
};

}  // namespace lx
