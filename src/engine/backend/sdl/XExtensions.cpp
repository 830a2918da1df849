/*
 * Loads Xlib at run time, opens the default display, queries the names one by one, then closes the
 * display and the library in that order.
 */
#include "engine/backend/sdl/XExtensions.h"

#include <SDL.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <dlfcn.h>
#endif

namespace lx {

// An empty list means the display answered and has none of the names; nullopt means it could not
// be asked. Matches keep the order of `names`, duplicates included.
std::optional<std::vector<std::string>> XExtensions::offered(const std::vector<std::string>& names) {
#if defined(SDL_VIDEO_DRIVER_X11)
    // Xlib's own signatures, with its Display kept opaque.
    using OpenDisplay = void* (*)(const char*);
    using CloseDisplay = int (*)(void*);
    using QueryExtension = int (*)(void*, const char*, int*, int*, int*);
    void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    if (library == nullptr) {
        return std::nullopt;
    }
    auto openDisplay = reinterpret_cast<OpenDisplay>(dlsym(library, "XOpenDisplay"));
    auto closeDisplay = reinterpret_cast<CloseDisplay>(dlsym(library, "XCloseDisplay"));
    auto queryExtension = reinterpret_cast<QueryExtension>(dlsym(library, "XQueryExtension"));
    // Opened only once all three symbols are found, as a connection without closeDisplay could not
    // be ended.
    void* display =
        openDisplay != nullptr && closeDisplay != nullptr && queryExtension != nullptr ? openDisplay(nullptr) : nullptr;
    std::optional<std::vector<std::string>> found;
    if (display != nullptr) {
        found.emplace();
        for (const std::string& name : names) {
            int opcode = 0;
            int firstEvent = 0;
            int firstError = 0;
            if (queryExtension(display, name.c_str(), &opcode, &firstEvent, &firstError) != 0) {
                found->push_back(name);
            }
        }
        closeDisplay(display);
    }
    // Comes after closeDisplay, whose code lives in the library; this drops only our own
    // reference, so a copy SDL holds stays loaded.
    dlclose(library);
    return found;
#else
    (void)names;
    return std::nullopt;
#endif
}

}  // namespace lx
