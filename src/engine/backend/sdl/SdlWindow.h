#pragma once
// The game's window and its GL context: 8-bit RGBA, 24-bit depth, 8-bit stencil, vsync.
// Asks for OpenGL 2.1 first, then OpenGL ES 2, then whatever the driver offers. Or, for a
// renderer that draws on the CPU, a window with no GL context at all (SdlWindowSurface draws
// into it), so that no GL driver is ever loaded.
#include <string>

struct SDL_Window;

namespace lx {

struct WindowOptions {
    std::string title = "Lumarix";
    int width = 1280;
    int height = 960;
    bool fullscreen = false;
    bool visible = true;  // false for benchmarks: a hidden window still has a drawable
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;  // surface bits asked for
    bool glesFirst = false;  // OpenGL ES 2 before desktop OpenGL (as LUMARIX_GL=es asks)
    bool opengl = true;      // false: no GL context; the window's surface is drawn into
};

class SdlWindow {
public:
    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Opens the window and makes its context current; false (with a log line) when impossible.
    // Without OpenGL (options.opengl false) only the window is made.
    bool open(const WindowOptions& options);
    void close();
    bool isOpen() const { return window_ != nullptr; }

    // Size of the drawable in pixels (larger than the window size on high-density screens).
    void drawableSize(int& width, int& height) const;
    // Shows the frame drawn into the back buffer (a swap).
    void present();

    // True when the context speaks OpenGL ES (shaders then need a precision line).
    bool isGles() const { return gles_; }
    const std::string& description() const { return description_; }

    SDL_Window* handle() const { return window_; }

private:
    bool tryContext(const WindowOptions& options, int profile, int major, int minor);
    bool openForSurface(const WindowOptions& options);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool gles_ = false;
    bool ownsVideo_ = false;
    std::string description_;
};

}  // namespace lx
