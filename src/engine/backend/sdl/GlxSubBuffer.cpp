#include "engine/backend/sdl/GlxSubBuffer.h"

#include <SDL.h>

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
    if (listed(extensions, "GLX_EXT_buffer_age")) {
        queryDrawable_ = reinterpret_cast<AnyFunction>(dlsym(library_, "glXQueryDrawable"));
    }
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
}

void GlxSubBuffer::copy(int x, int y, int width, int height) const {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (copySubBuffer_ != nullptr && width > 0 && height > 0) {
        reinterpret_cast<CopySubBuffer>(copySubBuffer_)(static_cast<Display*>(display_), drawable_, x, y, width,
                                                        height);
    }
#else
    (void)x, (void)y, (void)width, (void)height;
#endif
}

bool GlxSubBuffer::backBufferKeptBySwap() const {
    unsigned int age = 0;
#if defined(SDL_VIDEO_DRIVER_X11)
    if (queryDrawable_ != nullptr) {
        reinterpret_cast<QueryDrawable>(queryDrawable_)(static_cast<Display*>(display_), drawable_, kBackBufferAge,
                                                        &age);
    }
#endif
    return age == 1;
}

}  // namespace lx
