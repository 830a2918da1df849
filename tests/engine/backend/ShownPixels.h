#pragma once
// What a window shows on the X server, read back from the server itself: the pixels a player
// sees, whichever way the frame got there. An empty image where the window is not an X11 one.
#include "engine/Image.h"

struct SDL_Window;

namespace lx {

Image shownPixels(SDL_Window* window);

}  // namespace lx
