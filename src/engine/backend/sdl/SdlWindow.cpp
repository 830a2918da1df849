#include "engine/backend/sdl/SdlWindow.h"

#include <SDL.h>

#include "engine/Log.h"

namespace lx {

namespace {

Uint32 windowFlags(const WindowOptions& options) {
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.opengl ? SDL_WINDOW_OPENGL : 0;
    flags |= options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
    flags |= options.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    return flags;
}

}  // namespace

SdlWindow::~SdlWindow() {
    close();
}

bool SdlWindow::tryContext(const WindowOptions& options, int profile, int major, int minor) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, options.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, options.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, options.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, options.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, options.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, options.stencil);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    if (profile != 0) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
    }
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, windowFlags(options));
    if (!window_) {
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return false;
    }
    int actualProfile = 0;
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &actualProfile);
    gles_ = actualProfile == SDL_GL_CONTEXT_PROFILE_ES;
    return true;
}

bool SdlWindow::open(const WindowOptions& options) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            log("SdlWindow: no video: %s", SDL_GetError());
            return false;
        }
        ownsVideo_ = true;
    }
    WindowOptions sized = options;
    SDL_DisplayMode desktop;
    if (options.fullscreen && SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
        // Made at the screen's size at once, so the first frame already has its final drawable.
        sized.width = desktop.w;
        sized.height = desktop.h;
    }
    if (!options.opengl) {
        return openForSurface(sized);
    }
    // LUMARIX_GL=es tries OpenGL ES 2 first: the phones' path, checked on the desktop.
    const char* wanted = SDL_getenv("LUMARIX_GL");
    const bool esFirst = options.glesFirst || (wanted && SDL_strcmp(wanted, "es") == 0);
    const bool opened = (esFirst && tryContext(sized, SDL_GL_CONTEXT_PROFILE_ES, 2, 0)) ||
                        tryContext(sized, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY, 2, 1) ||
                        tryContext(sized, SDL_GL_CONTEXT_PROFILE_ES, 2, 0) || tryContext(sized, 0, 0, 0);
    if (!opened) {
        log("SdlWindow: no OpenGL context with a stencil buffer: %s", SDL_GetError());
        close();
        return false;
    }
    // Adaptive vsync first (a late frame tears instead of waiting a whole interval), then plain vsync.
    if (SDL_GL_SetSwapInterval(-1) != 0) {
        SDL_GL_SetSwapInterval(1);
    }
    int stencil = 0;
    SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &stencil);
    description_ = std::string(gles_ ? "OpenGL ES" : "OpenGL") + ", stencil " + std::to_string(stencil) + " bits";
    return true;
}

bool SdlWindow::openForSurface(const WindowOptions& options) {
    // SDL would otherwise show the surface of an X11 window through a GL renderer of its own,
    // loading the very driver this window is made to do without; X11's own surface is a
    // shared-memory image. (Elsewhere SDL's way stays: Wayland has no other.) A user's
    // SDL_FRAMEBUFFER_ACCELERATION still decides.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && SDL_strcmp(driver, "x11") == 0) {
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    }
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, windowFlags(options));
    if (!window_) {
        log("SdlWindow: no window: %s", SDL_GetError());
        close();
        return false;
    }
    gles_ = false;
    description_ = "window surface";
    return true;
}

void SdlWindow::close() {
    if (context_) {
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
    }
    if (window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (ownsVideo_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        ownsVideo_ = false;
    }
}

void SdlWindow::drawableSize(int& width, int& height) const {
    width = 0;
    height = 0;
    if (window_ && context_) {
        SDL_GL_GetDrawableSize(window_, &width, &height);
    } else if (window_) {
        SDL_GetWindowSizeInPixels(window_, &width, &height);
    }
}

void SdlWindow::present() {
    if (window_) {
        SDL_GL_SwapWindow(window_);
    }
}

}  // namespace lx
