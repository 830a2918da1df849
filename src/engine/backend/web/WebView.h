#pragma once
// The engine's drawing surface in the browser: the page's canvas, drawn by WebGL through the
// OpenGL ES 2 renderer, or by our own CPU renderer whose changed parts are put into a 2D canvas,
// as WebRendererChoice decides. The canvas fills its place on the page at the device's pixel
// ratio. Made by the View factory that WebView::install sets.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/View.h"
#include "engine/backend/sdl/GlRenderer.h"
#include "engine/backend/soft/SoftRenderer.h"

namespace lx {

class Image;

class WebView : public View {
public:
    // From now on View::create draws into the page element `canvasSelector` ("#canvas").
    static void install(const std::string& canvasSelector);
    // The view made by the factory, or null before.
    static WebView* current();

    ~WebView() override;

    void swapBuffers() override;
    void end() override { closeRequested_ = true; }
    bool windowShouldClose() override { return closeRequested_; }
    // The browser's full screen for the canvas; it may refuse outside a player's gesture.
    void setFullscreen(bool on) override;

    // Re-reads the canvas's size on the page; tells the engine only when it changed.
    void refreshFrameSize();
    // Canvas pixels per CSS pixel of the page.
    double pixelRatio() const { return pixelRatio_; }
    Image readFrame();  // the canvas as last drawn, first row = top
    const std::string& rendererDescription() const { return rendererDescription_; }
    bool drawsWithWebGl() const { return gl_ != nullptr; }
    // The pictures the renderer keeps, a line each (name, stored size, bytes).
    std::vector<std::string> residentTextures() const;
    // The rectangles the CPU renderer's frames put into the canvas since the last call, in canvas
    // pixels (the first kPutsKept of them) and how many there were in all: what an idle screen
    // costs the page.
    std::vector<SoftRenderer::WindowPart> takePutRectangles(int& count);

private:
    WebView() = default;
    bool open(const std::string& title);
    bool openWebGl();
    bool openSoftware();
    void resizeSoftwareSurface(int width, int height);
    void presentSoftware();
    // Puts these rows of the CPU renderer's surface into the 2D canvas.
    void putRows(int x, int y, int width, int rows);

    static constexpr int kBandRows = 64;
    static constexpr std::size_t kPutsKept = 256;

    std::string canvas_;
    std::uintptr_t context_ = 0;  // the WebGL context's handle
    std::unique_ptr<GlRenderer> gl_;
    std::unique_ptr<SoftRenderer> soft_;
    std::vector<uint32_t> pixels_;  // the CPU renderer's surface, ARGB
    std::vector<uint32_t> rgba_;    // a part of it in the canvas's byte order
    int pixelWidth_ = 0;
    int pixelHeight_ = 0;
    double pixelRatio_ = 1.0;
    std::string rendererDescription_;
    bool closeRequested_ = false;
    std::vector<SoftRenderer::WindowPart> puts_;
    int putCount_ = 0;
};

}  // namespace lx
