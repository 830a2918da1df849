#include "engine/backend/sdl/GlxSubBuffer.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <dlfcn.h>
#endif

// Last: Xlib's macros (None, Bool, Status...) would clash with what other headers name.
#include <SDL_syswm.h>

namespace lx {

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
constexpr int kBackBufferAge = 0x20F4;  // GLX_BACK_BUFFER_AGE_EXT
constexpr int kWidth = 0x801D;          // GLX_WIDTH
constexpr int kHeight = 0x801E;         // GLX_HEIGHT
using CopySubBuffer = void (*)(Display*, XID, int, int, int, int);
using QueryDrawable = void (*)(Display*, XID, int, unsigned int*);
#endif

// A whole name in GLX's space-separated list, not the start of a longer one.
bool listed(const char* extensions, const char* name) {
    const size_t length = std::strlen(name);
    for (const char* at = extensions; (at = std::strstr(at, name)) != nullptr; at += length) {
        const bool starts = at == extensions || at[-1] == ' ';
        const bool ends = at[length] == ' ' || at[length] == '\0';
        if (starts && ends) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool GlxSubBuffer::find(SDL_Window* window) {
    forget();
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    // SDL may draw through EGL on X11 too, where asking for a GLX name may give a stub that
    // answers anything: GLX itself, loaded already if it is in use, says whether its context is current.
    library_ = dlopen("libGL.so.1", RTLD_LAZY | RTLD_NOLOAD);
    if (library_ == nullptr) {
        return false;
    }
    using CurrentContext = void* (*)();
    using QueryExtensions = const char* (*)(Display*, int);
    auto currentContext = reinterpret_cast<CurrentContext>(dlsym(library_, "glXGetCurrentContext"));
    auto queryExtensions = reinterpret_cast<QueryExtensions>(dlsym(library_, "glXQueryExtensionsString"));
    if (currentContext == nullptr || currentContext() == nullptr || queryExtensions == nullptr) {
        forget();
        return false;
    }
    Display* display = info.info.x11.display;
    const char* extensions = queryExtensions(display, DefaultScreen(display));
    if (extensions == nullptr || !listed(extensions, "GLX_MESA_copy_sub_buffer")) {
        forget();
        return false;
    }
    copySubBuffer_ = reinterpret_cast<AnyFunction>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
    if (copySubBuffer_ == nullptr) {
        forget();
        return false;
    }
    queryDrawable_ = reinterpret_cast<AnyFunction>(dlsym(library_, "glXQueryDrawable"));
    hasBufferAge_ = listed(extensions, "GLX_EXT_buffer_age");
    display_ = display;
    drawable_ = info.info.x11.window;
    return true;
#else
    (void)window;
    return false;
#endif
}

void GlxSubBuffer::forget() {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (library_ != nullptr) {
        dlclose(library_);
    }
#endif
    library_ = nullptr;
    display_ = nullptr;
    drawable_ = 0;
    copySubBuffer_ = nullptr;
    queryDrawable_ = nullptr;
    hasBufferAge_ = false;
}

unsigned int GlxSubBuffer::query(int attribute) const {
    unsigned int value = 0;
#if defined(SDL_VIDEO_DRIVER_X11)
    if (queryDrawable_ != nullptr) {
        reinterpret_cast<QueryDrawable>(queryDrawable_)(static_cast<Display*>(display_), drawable_, attribute, &value);
    }
#else
    (void)attribute;
#endif
    return value;
}

void GlxSubBuffer::copy(int x, int y, int width, int height) const {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (copySubBuffer_ == nullptr) {
        return;
    }
    // The server refuses, with an error that ends the program, a rectangle reaching past the
    // window as it has it, which may not yet be the size SDL reports (a resize or a full screen
    // still on its way): only the part inside is copied.
    const auto windowWidth = static_cast<int>(query(kWidth));
    const auto windowHeight = static_cast<int>(query(kHeight));
    const int left = std::max(x, 0);
    const int bottom = std::max(y, 0);
    const int right = std::min(x + width, windowWidth);
    const int top = std::min(y + height, windowHeight);
    if (right > left && top > bottom) {
        reinterpret_cast<CopySubBuffer>(copySubBuffer_)(static_cast<Display*>(display_), drawable_, left, bottom,
                                                        right - left, top - bottom);
    }
#else
    (void)x, (void)y, (void)width, (void)height;
#endif
}

bool GlxSubBuffer::backBufferKeptBySwap() const {
    return hasBufferAge_ && query(kBackBufferAge) == 1;
}

}  // namespace lx
