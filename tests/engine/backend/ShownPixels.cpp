/*
 * Reads a window's contents back from the X server into an RGBA image. It checks that the window
 * is an X11 one, waits for the server to catch up, fetches the picture and converts each pixel by
 * the picture's own colour masks, so screens of different depths work. Each failure on the way,
 * and a build without X11, gives an empty image.
 */
#include "ShownPixels.h"

#include <SDL.h>

#include <cstdint>
#include <vector>

// Last: Xlib's macros would clash with what other headers name.
#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xutil.h>
#endif

namespace lx {

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
// The share of a pixel under a channel's mask, as 8 bits.
uint8_t channel(unsigned long pixel, unsigned long mask) {
    // A zero mask has no set bit for the loop below to stop at.
    if (mask == 0) {
        return 0;
    }
    int shift = 0;
    while (((mask >> shift) & 1u) == 0) {
        ++shift;
    }
    // Scales to the full 0 to 255 range: with mask 0xF800 the shift is 11 and the largest value
    // 31, so a share of 16 becomes 16 * 255 / 31 = 131.
    const unsigned long largest = mask >> shift;
    return static_cast<uint8_t>(((pixel & mask) >> shift) * 255 / largest);
}
#endif

}  // namespace

Image shownPixels(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL needs the version filled in before the call, to know which layout of the struct the
    // caller has.
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return Image();
    }
    Display* display = info.info.x11.display;
    // Waits until the server has handled the requests already sent on this connection, so that a
    // frame just presented is in the picture.
    XSync(display, False);
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, info.info.x11.window, &attributes) == 0) {
        return Image();
    }
    XImage* shown = XGetImage(display, info.info.x11.window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (shown == nullptr) {
        return Image();
    }
    Image image(attributes.width, attributes.height);
    std::vector<uint8_t>& out = image.data();
    for (int y = 0; y < attributes.height; ++y) {
        for (int x = 0; x < attributes.width; ++x) {
            const unsigned long pixel = XGetPixel(shown, x, y);
            uint8_t* p = &out[(static_cast<size_t>(y) * attributes.width + x) * 4];
            p[0] = channel(pixel, shown->red_mask);
            p[1] = channel(pixel, shown->green_mask);
            p[2] = channel(pixel, shown->blue_mask);
            p[3] = 255;
        }
    }
    // XGetImage hands the picture to the caller, who has to free it.
    XDestroyImage(shown);
    return image;
#else
    (void)window;
    return Image();
#endif
}

}  // namespace lx
