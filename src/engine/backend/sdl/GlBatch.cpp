#include "engine/backend/sdl/GlBatch.h"

#include <cstddef>

#include "engine/backend/sdl/GlProgram.h"

namespace lx {

namespace {
constexpr size_t kMaxVertices = 65536;
}

void GlBatch::init(const GlApi& gl) {
    gl_ = &gl;
    gl.GenBuffers(1, &vertexBuffer_);
    gl.GenBuffers(1, &indexBuffer_);
    vertices_.reserve(4096);
    indices_.reserve(6144);
}

void GlBatch::destroy() {
    if (gl_ && vertexBuffer_) {
        gl_->DeleteBuffers(1, &vertexBuffer_);
        gl_->DeleteBuffers(1, &indexBuffer_);
    }
    vertexBuffer_ = 0;
    indexBuffer_ = 0;
}

void GlBatch::prepare(const GlBatchState& state, size_t vertexCount) {
    if (!(state == state_) || vertices_.size() + vertexCount > kMaxVertices) {
        flush();
        state_ = state;
    }
}

void GlBatch::addQuad(const GlBatchState& state, const GlVertex corners[4]) {
    prepare(state, 4);
    const auto base = static_cast<uint16_t>(vertices_.size());
    vertices_.insert(vertices_.end(), corners, corners + 4);
    const uint16_t quad[6] = {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2),
                              base, static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3)};
    indices_.insert(indices_.end(), quad, quad + 6);
}

void GlBatch::addTriangles(const GlBatchState& state, const GlVertex* vertices, size_t vertexCount,
                           const uint16_t* indices, size_t indexCount) {
    if (vertexCount == 0 || vertexCount > kMaxVertices) {
        return;
    }
    prepare(state, vertexCount);
    const auto base = static_cast<uint16_t>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    for (size_t i = 0; i < indexCount; ++i) {
        if (indices[i] < vertexCount) {
            indices_.push_back(static_cast<uint16_t>(base + indices[i]));
        }
    }
}

void GlBatch::flush() {
    if (indices_.empty() || !gl_) {
        vertices_.clear();
        indices_.clear();
        return;
    }
    if (applier_) {
        applier_(applierContext_, state_);
    }
    const GlApi& gl = *gl_;
    gl.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(GlVertex)), vertices_.data(),
                  GL_STREAM_DRAW);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(uint16_t)), indices_.data(),
                  GL_STREAM_DRAW);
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
    gl.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_SHORT, nullptr);
    ++drawCalls_;
    vertices_.clear();
    indices_.clear();
}

}  // namespace lx
