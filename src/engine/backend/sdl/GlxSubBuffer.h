#pragma once
// Showing part of a frame on an X11 window drawn through GLX: copies a rectangle of the back
// buffer to the window (GLX_MESA_copy_sub_buffer) and, after a swap, tells whether the back buffer
// still holds the frame just shown (GLX_EXT_buffer_age). Elsewhere (Wayland, EGL, other
// systems) it finds nothing and the window swaps whole frames.

struct SDL_Window;

namespace lx {

class GlxSubBuffer {
public:
    // Needs the window's context current. False where the window does not draw through GLX or
    // the driver cannot copy a part of the back buffer.
    bool find(SDL_Window* window);
    void forget();
    bool found() const { return copySubBuffer_ != nullptr; }

    // Pixels from the bottom-left corner, as GL counts them.
    void copy(int x, int y, int width, int height) const;
    // Whether the back buffer, right after a swap, holds the frame it just showed.
    bool backBufferKeptBySwap() const;

private:
    // A GLX attribute of the window, 0 where it cannot be read.
    unsigned int query(int attribute) const;

    // Xlib's Display, the GLX drawable and GLX's functions, kept opaque here so that Xlib's
    // macros stay out of the headers; the source file casts them back to their own types.
    using AnyFunction = void (*)();

    void* library_ = nullptr;  // GLX's library, held while its functions are
    void* display_ = nullptr;
    unsigned long drawable_ = 0;
    AnyFunction copySubBuffer_ = nullptr;
    AnyFunction queryDrawable_ = nullptr;
    bool hasBufferAge_ = false;
};

}  // namespace lx
