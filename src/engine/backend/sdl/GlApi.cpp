#include "engine/backend/sdl/GlApi.h"

#include <SDL.h>

#include "engine/Log.h"

namespace lx {

bool GlApi::load() {
    bool complete = true;
// The function's name is pasted into an assignment and a string, where parentheses cannot go.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define LX_GL_LOAD(type, name)                                        \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name)); \
    if (!name) {                                                      \
        log("GlRenderer: OpenGL function gl%s is missing", #name);    \
        complete = false;                                             \
    }
    // NOLINTEND(bugprone-macro-parentheses)
    LX_GL_FUNCTIONS(LX_GL_LOAD)
#undef LX_GL_LOAD
    return complete;
}

}  // namespace lx
