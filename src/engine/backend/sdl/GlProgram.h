#pragma once
// One linked shader program of the renderer, written once in GLSL ES 1.00 and given the
// version line the context needs (desktop 1.20 or ES 1.00 with a precision).
#include <string>

#include "engine/backend/sdl/GlApi.h"

namespace lx {

// Attribute slots shared by every program, bound before linking.
enum GlAttribute : GLuint { kAttribPosition = 0, kAttribTexCoord = 1, kAttribColor = 2 };

class GlProgram {
public:
    // Compiles and links; false with the driver's log printed when the source is refused.
    bool build(const GlApi& gl, bool gles, const char* vertexSource, const char* fragmentSource);
    void destroy(const GlApi& gl);

    GLuint id() const { return program_; }
    GLint targetTransform() const { return targetTransform_; }
    GLint texture() const { return texture_; }
    GLint alphaThreshold() const { return alphaThreshold_; }

private:
    GLuint program_ = 0;
    GLint targetTransform_ = -1;
    GLint texture_ = -1;
    GLint alphaThreshold_ = -1;
};

}  // namespace lx
