#pragma once
// The pixels of a window without a GL context, for a renderer that draws on the CPU: SDL's
// window surface (on X11 a shared-memory image the X server copies from), shown a rectangle at a
// time. The renderer draws 0xAARRGGBB words; a surface of another format gets a buffer of ours
// to draw into, converted to it only where a part is shown.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/backend/soft/SoftRenderer.h"

struct SDL_Window;
struct SDL_Surface;
union SDL_Event;

namespace lx {

class SdlWindowSurface {
public:
    // Pixels from the top-left corner, as the surface counts them and the CPU renderer says
    // what it drew.
    using Part = SoftRenderer::WindowPart;

    SdlWindowSurface() = default;
    ~SdlWindowSurface();
    SdlWindowSurface(const SdlWindowSurface&) = delete;
    SdlWindowSurface& operator=(const SdlWindowSurface&) = delete;

    // Draws into this window's surface from now on.
    void attach(SDL_Window* window);
    void detach();

    // Reads the window's surface again: SDL makes a new one after a resize, and the old one's
    // pixels are then gone. True when the pixels to draw into are others than last time (or were
    // never shown to hold a frame): the next frame must be drawn whole. False with no pixels
    // when the window has no surface.
    bool refresh();
    uint32_t* pixels() const { return pixels_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int stride() const { return stride_; }  // words from one row to the next

    // Shows these parts of what was drawn (clipped to the surface); false when the window's
    // surface was made anew since it was read, so that nothing could be shown.
    bool show(const std::vector<Part>& parts);
    bool showWhole();

    // "XRGB8888 window surface", or with ", drawn apart and converted" when the format is not ours.
    std::string description() const;

private:
    void adopt(SDL_Surface* surface);
    void convert(const Part& part) const;
    // SDL marks the surface invalid when it hears of a resize: so does this, for refresh().
    static int watchResizes(void* self, SDL_Event* event);

    SDL_Window* window_ = nullptr;
    unsigned windowId_ = 0;
    SDL_Surface* surface_ = nullptr;
    void* surfacePixels_ = nullptr;
    bool resized_ = false;
    bool converts_ = false;
    std::vector<uint32_t> own_;  // drawn into when the surface's format is not ours
    uint32_t* pixels_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int stride_ = 0;
};

}  // namespace lx
