#include "engine/backend/sdl/GlBatch.h"

#include <cstddef>

#include "engine/backend/sdl/GlProgram.h"

namespace lx {

namespace {

// 16-bit indices reach 65536 vertices: 16384 quads to a draw call.
constexpr size_t kMaxVertices = 65536;
constexpr size_t kMaxQuads = kMaxVertices / 4;

// Every batch is drawn as quads, so one index pattern, made once, serves every draw call and
// each frame uploads its vertices alone.
std::vector<uint16_t> quadIndices() {
    std::vector<uint16_t> indices;
    indices.reserve(kMaxQuads * 6);
    for (size_t quad = 0; quad < kMaxQuads; ++quad) {
        const auto base = static_cast<uint16_t>(quad * 4);
        const uint16_t corners[6] = {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2),
                                     base, static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3)};
        indices.insert(indices.end(), corners, corners + 6);
    }
    return indices;
}

}  // namespace

void GlBatch::init(const GlApi& gl) {
    gl_ = &gl;
    gl.GenBuffers(1, &vertexBuffer_);
    gl.GenBuffers(1, &indexBuffer_);
    const std::vector<uint16_t> indices = quadIndices();
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)), indices.data(),
                  GL_STATIC_DRAW);
    vertices_.reserve(4096);
    bindingsReady_ = false;
}

void GlBatch::destroy() {
    if (gl_ && vertexBuffer_) {
        gl_->DeleteBuffers(1, &vertexBuffer_);
        gl_->DeleteBuffers(1, &indexBuffer_);
    }
    vertexBuffer_ = 0;
    indexBuffer_ = 0;
    bindingsReady_ = false;
}

void GlBatch::prepare(const GlBatchState& state, size_t vertexCount) {
    if (!(state == state_) || vertices_.size() + vertexCount > kMaxVertices) {
        flush();
        state_ = state;
    }
}

void GlBatch::addQuad(const GlBatchState& state, const GlVertex corners[4]) {
    prepare(state, 4);
    vertices_.insert(vertices_.end(), corners, corners + 4);
}

void GlBatch::addTriangles(const GlBatchState& state, const GlVertex* vertices, size_t vertexCount) {
    // A triangle rides in a quad whose last corner repeats its third: the quad's second
    // triangle has no area and covers no pixel.
    for (size_t i = 0; i + 3 <= vertexCount; i += 3) {
        const GlVertex corners[4] = {vertices[i], vertices[i + 1], vertices[i + 2], vertices[i + 2]};
        addQuad(state, corners);
    }
}

void GlBatch::bindBuffers() {
    const GlApi& gl = *gl_;
    gl.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    const auto stride = static_cast<GLsizei>(sizeof(GlVertex));
    gl.EnableVertexAttribArray(kAttribPosition);
    gl.EnableVertexAttribArray(kAttribTexCoord);
    gl.EnableVertexAttribArray(kAttribColor);
    gl.VertexAttribPointer(kAttribPosition, 3, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(offsetof(GlVertex, x)));
    gl.VertexAttribPointer(kAttribTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(offsetof(GlVertex, u)));
    gl.VertexAttribPointer(kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                           reinterpret_cast<const void*>(offsetof(GlVertex, r)));
    bindingsReady_ = true;
}

void GlBatch::flush() {
    if (vertices_.empty() || !gl_) {
        vertices_.clear();
        return;
    }
    if (applier_) {
        applier_(applierContext_, state_);
    }
    if (!bindingsReady_) {
        bindBuffers();
    }
    // A fresh store each batch (orphaning): the driver need not wait for draws still reading the last one.
    gl_->BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(GlVertex)), vertices_.data(),
                    GL_STREAM_DRAW);
    const auto quads = static_cast<GLsizei>(vertices_.size() / 4);
    gl_->DrawElements(GL_TRIANGLES, quads * 6, GL_UNSIGNED_SHORT, nullptr);
    ++drawCalls_;
    vertices_.clear();
}

}  // namespace lx
