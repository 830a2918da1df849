#pragma once
// The engine's drawing surface on the desktop: an SDL window and the renderer that draws into
// it, OpenGL or our own CPU renderer into the window's surface, as RendererChoice decides for the
// display. Made by the View factory that SdlView::install sets.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/View.h"
#include "engine/backend/sdl/GlRenderer.h"
#include "engine/backend/sdl/RendererChoice.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/backend/sdl/SdlWindowSurface.h"
#include "engine/backend/soft/SoftRenderer.h"

namespace lx {

class Image;

class SdlView : public View {
public:
    // From now on View::create opens a window with these options (the title is the game's), drawn
    // by the renderer chosen for the display, or `only` this one (nothing opens without it).
    static void install(const WindowOptions& options, std::optional<RendererChoice::Kind> only = std::nullopt);
    // The view made by the factory, or null before.
    static SdlView* current();

    ~SdlView() override;

    void swapBuffers() override;
    // Shows what the CPU renderer drew since the last time into the window's surface: only the
    // changed parts where it drew only those. (OpenGL draws and swaps whole frames.)
    static void present(SdlWindowSurface& surface, SoftRenderer& renderer);
    // The window lost what it showed (an expose): shows the last frame again where the window's
    // surface still holds it; false where the frame must be drawn again.
    bool showAgain();
    bool windowShouldClose() override { return closeRequested_; }
    void end() override;
    // The desktop's own full screen (no mode change); the frame size follows with the next refresh.
    void setFullscreen(bool on) override;

    // Re-reads the drawable size; tells the engine only when it changed (called every frame).
    void refreshFrameSize();
    // Window pixels to drawable pixels (2 on a high-density screen).
    float pixelScale() const;
    void windowSize(int& width, int& height) const;

    SdlWindow& window() { return window_; }
    // Whichever renderer draws: the same for both.
    Image readFrame();  // the screen as last drawn, first row = top
    // Whether the CPU renderer redraws only the changed parts (OpenGL draws whole frames).
    void setKeepsLastFrame(bool keep);
    std::vector<std::string> residentTextures() const;
    void finish();  // waits until the frame sent so far is drawn
    // Which renderer draws and why, for the log: "OpenGL (OpenGL, stencil 8 bits): the video driver is wayland".
    const std::string& rendererDescription() const { return rendererDescription_; }
    // The OpenGL renderer, or null where the CPU renderer draws.
    GlRenderer* glRenderer() { return gl_.get(); }

private:
    SdlView() = default;
    bool open(const std::string& title, const WindowOptions& options, std::optional<RendererChoice::Kind> only);
    bool openOpenGl(const WindowOptions& options);
    bool openSoftware(const WindowOptions& options);
    void describe(const RendererChoice& choice);
    // Routes the engine's clipboard to the system's.
    static void installClipboard();
    // After a resize SDL makes the window's surface anew: the CPU renderer then draws into the
    // new one, its next frame whole. False when the surface is the one drawn into before.
    bool adoptNewSurface();

    SdlWindow window_;
    std::unique_ptr<GlRenderer> gl_;
    std::unique_ptr<SoftRenderer> soft_;
    SdlWindowSurface surface_;
    Renderer* renderer_ = nullptr;  // whichever of the two draws
    std::string rendererDescription_;
    bool closeRequested_ = false;
};

}  // namespace lx
