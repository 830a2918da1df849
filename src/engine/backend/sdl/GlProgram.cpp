/*
 * Turns a pair of shader sources into a linked program and looks up the uniforms the renderer
 * sets. build() puts the version header in front of both sources, compiles them, fixes the
 * attribute slots and links. Any failure is logged and returned as false.
 */
#include "engine/backend/sdl/GlProgram.h"

#include <vector>

#include "engine/Log.h"

namespace lx {

namespace {

// Returns 0 when the driver refuses the source; GL never gives that name to a shader, so callers
// can test for it.
GLuint compile(const GlApi& gl, GLenum kind, const std::string& source) {
    const GLuint shader = gl.CreateShader(kind);
    const char* text = source.c_str();
    gl.ShaderSource(shader, 1, &text, nullptr);
    gl.CompileShader(shader);
    GLint compiled = 0;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        std::vector<char> message(2048);
        gl.GetShaderInfoLog(shader, static_cast<GLsizei>(message.size()), nullptr, message.data());
        log("GlRenderer: shader does not compile: %s", message.data());
        gl.DeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

bool GlProgram::build(const GlApi& gl, bool gles, const char* vertexSource, const char* fragmentSource) {
    const std::string header = gles ? "#version 100\nprecision mediump float;\n" : "#version 120\n";
    const GLuint vertex = compile(gl, GL_VERTEX_SHADER, header + vertexSource);
    const GLuint fragment = compile(gl, GL_FRAGMENT_SHADER, header + fragmentSource);
    if (!vertex || !fragment) {
        return false;
    }
    program_ = gl.CreateProgram();
    gl.AttachShader(program_, vertex);
    gl.AttachShader(program_, fragment);
    // Slots take effect only at link time. Fixing them lets GlBatch set up its vertex layout once
    // and keep it when the program changes.
    gl.BindAttribLocation(program_, kAttribPosition, "a_position");
    gl.BindAttribLocation(program_, kAttribTexCoord, "a_texCoord");
    gl.BindAttribLocation(program_, kAttribColor, "a_color");
    gl.LinkProgram(program_);
    // The linked program no longer needs its shader objects; GL frees them once the program lets
    // go of them.
    gl.DeleteShader(vertex);
    gl.DeleteShader(fragment);
    GLint linked = 0;
    gl.GetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (!linked) {
        std::vector<char> message(2048);
        gl.GetProgramInfoLog(program_, static_cast<GLsizei>(message.size()), nullptr, message.data());
        log("GlRenderer: shader program does not link: %s", message.data());
        destroy(gl);
        return false;
    }
    // A uniform the program does not use gets location -1. The plain program has no
    // u_alphaThreshold, and GlRenderer::applyState() relies on that to skip it.
    targetTransform_ = gl.GetUniformLocation(program_, "u_targetTransform");
    texture_ = gl.GetUniformLocation(program_, "u_texture");
    alphaThreshold_ = gl.GetUniformLocation(program_, "u_alphaThreshold");
    return true;
}

void GlProgram::destroy(const GlApi& gl) {
    if (program_) {
        gl.DeleteProgram(program_);
        program_ = 0;
    }
}

}  // namespace lx
