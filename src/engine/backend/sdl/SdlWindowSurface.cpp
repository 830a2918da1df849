/*
 * Gives a CPU renderer memory to draw into and shows it through an SDL window's surface. After
 * attach, refresh fetches the surface and reports whether the target was renewed; the pixels, size
 * and stride are then to be read again. If the surface's format suits the renderer, it draws
 * straight into it; otherwise it draws into own_, and show or showWhole converts on the way out.
 * An event watch records resizes between refreshes.
 */
#include "engine/backend/sdl/SdlWindowSurface.h"

#include <SDL.h>

#include <algorithm>

#include "engine/Log.h"

namespace lx {

namespace {

// The renderer's words, 0xAARRGGBB; a surface with the top byte unused takes them as they are.
bool takesOurWords(const SDL_Surface* surface) {
    const Uint32 format = surface->format->format;
    // The pitch must divide by 4 because the stride is counted in whole 32-bit words.
    return (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888) && surface->pitch % 4 == 0;
}

// Cuts a part to the surface: x -10 and width 30 become x 0 and width 20. A part wholly outside
// gets width or height 0, never a negative one, and show drops it.
SDL_Rect clipped(const SdlWindowSurface::Part& part, int width, int height) {
    const int left = std::max(part.x, 0);
    const int top = std::max(part.y, 0);
    const int right = std::min(part.x + part.width, width);
    const int bottom = std::min(part.y + part.height, height);
    return {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

}  // namespace

SdlWindowSurface::~SdlWindowSurface() {
    detach();
}

void SdlWindowSurface::attach(SDL_Window* window) {
    detach();
    window_ = window;
    windowId_ = window != nullptr ? SDL_GetWindowID(window) : 0;
    // Makes the first refresh adopt the surface whatever its values are.
    resized_ = true;
    SDL_AddEventWatch(watchResizes, this);
}

void SdlWindowSurface::detach() {
    if (window_ != nullptr) {
        SDL_DelEventWatch(watchResizes, this);
    }
    window_ = nullptr;
    windowId_ = 0;
    surface_ = nullptr;
    surfacePixels_ = nullptr;
    own_.clear();
    own_.shrink_to_fit();
    pixels_ = nullptr;
    width_ = height_ = stride_ = 0;
}

// SDL calls this as the event is queued, so the resize is known before the event is polled. It
// ignores a watch's return value.
int SdlWindowSurface::watchResizes(void* self, SDL_Event* event) {
    auto* surface = static_cast<SdlWindowSurface*>(self);
    if (event->type == SDL_WINDOWEVENT && event->window.windowID == surface->windowId_ &&
        event->window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        surface->resized_ = true;
    }
    return 0;
}

bool SdlWindowSurface::refresh() {
    SDL_Surface* surface = window_ != nullptr ? SDL_GetWindowSurface(window_) : nullptr;
    if (surface == nullptr) {
        // Logged when a surface was there before, so a lasting failure does not fill the log at
        // each call. The result is still true: the old pixels must no longer be used.
        if (surface_ != nullptr) {
            log("SdlWindowSurface: the window has no surface to draw into: %s", SDL_GetError());
        }
        surface_ = nullptr;
        pixels_ = nullptr;
        width_ = height_ = stride_ = 0;
        return true;
    }
    // A surface made anew may sit where the old one was, at the old size (a resize and back
    // between two frames): only the resize itself tells.
    const bool renewed = resized_ || surface != surface_ || surface->pixels != surfacePixels_ || surface->w != width_ ||
                         surface->h != height_;
    resized_ = false;
    if (renewed) {
        adopt(surface);
    }
    return renewed;
}

void SdlWindowSurface::adopt(SDL_Surface* surface) {
    surface_ = surface;
    surfacePixels_ = surface->pixels;
    width_ = surface->w;
    height_ = surface->h;
    converts_ = !takesOurWords(surface);
    if (converts_) {
        static bool told = false;
        if (!told) {
            told = true;
            log("SdlWindowSurface: the window's pixels are %s: frames are drawn apart and converted where shown",
                SDL_GetPixelFormatName(surface->format->format));
        }
        // Starts as opaque black. The width is widened first so that the product is not computed
        // in int.
        own_.assign(static_cast<size_t>(width_) * height_, 0xFF000000u);
        pixels_ = own_.data();
        stride_ = width_;
    } else {
        own_.clear();
        own_.shrink_to_fit();
        pixels_ = static_cast<uint32_t*>(surface->pixels);
        // From bytes to words: a pitch of 5120 is a stride of 1280.
        stride_ = surface->pitch / 4;
    }
}

// The part must already lie within the surface, as nothing is checked here. The source offset
// counts words, the target's bytes: at x 10, y 2, with a stride of 100 and a 2-byte format of
// pitch 200, they are 210 and 420.
void SdlWindowSurface::convert(const Part& part) const {
    const int bytesPerPixel = surface_->format->BytesPerPixel;
    const uint32_t* from = own_.data() + static_cast<size_t>(part.y) * stride_ + part.x;
    auto* to = static_cast<uint8_t*>(surface_->pixels) + static_cast<size_t>(part.y) * surface_->pitch +
               static_cast<size_t>(part.x) * bytesPerPixel;
    SDL_ConvertPixels(part.width, part.height, SDL_PIXELFORMAT_ARGB8888, from, stride_ * 4, surface_->format->format,
                      to, surface_->pitch);
}

bool SdlWindowSurface::show(const std::vector<Part>& parts) {
    if (surface_ == nullptr) {
        return false;
    }
    std::vector<SDL_Rect> rects;
    rects.reserve(parts.size());
    for (const Part& part : parts) {
        const SDL_Rect rect = clipped(part, width_, height_);
        if (rect.w > 0 && rect.h > 0) {
            rects.push_back(rect);
            if (converts_) {
                convert({rect.x, rect.y, rect.w, rect.h});
            }
        }
    }
    // Nothing left to show is a success, so the caller does not take the surface for lost.
    if (rects.empty()) {
        return true;
    }
    return SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size())) == 0;
}

bool SdlWindowSurface::showWhole() {
    if (surface_ == nullptr) {
        return false;
    }
    if (converts_) {
        convert({0, 0, width_, height_});
    }
    return SDL_UpdateWindowSurface(window_) == 0;
}

std::string SdlWindowSurface::description() const {
    if (surface_ == nullptr) {
        return "no window surface";
    }
    std::string name = SDL_GetPixelFormatName(surface_->format->format);
    if (name.starts_with("SDL_PIXELFORMAT_")) {
        // 16 is the length of the prefix, so SDL_PIXELFORMAT_RGB565 reads as RGB565.
        name.erase(0, 16);
    }
    return name + " window surface" + (converts_ ? ", drawn apart and converted" : "");
}

}  // namespace lx
