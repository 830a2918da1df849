// The browser's half of GlApi: the WebGL context hands out the OpenGL ES 2 entry points itself.
#include <emscripten/html5_webgl.h>

#include "engine/Log.h"
#include "engine/backend/sdl/GlApi.h"

namespace lx {

bool GlApi::load() {
    bool complete = true;
// The function's name is pasted into an assignment and a string, where parentheses cannot go.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define LX_GL_LOAD(type, name)                                                    \
    name = reinterpret_cast<type>(emscripten_webgl_get_proc_address("gl" #name)); \
    if (!name) {                                                                  \
        log("GlRenderer: WebGL function gl%s is missing", #name);                 \
        complete = false;                                                         \
    }
    // NOLINTEND(bugprone-macro-parentheses)
    LX_GL_FUNCTIONS(LX_GL_LOAD)
#undef LX_GL_LOAD
    return complete;
}

}  // namespace lx
