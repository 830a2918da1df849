#pragma once
// Collects quads that share a texture and a pipeline state and sends them in one draw call;
// a change of texture, blend, stencil pass or program starts the next batch.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/backend/sdl/GlApi.h"

namespace lx {

// Target points after the perspective divide, the clip w, texture coordinates, straight-alpha colour.
struct GlVertex {
    float x, y, w;
    float u, v;
    uint8_t r, g, b, a;
};

// Everything that must be equal for two pieces of geometry to share a draw call.
struct GlBatchState {
    GLuint texture = 0;
    GLuint program = 0;
    float alphaThreshold = -1.0f;  // >= 0 in a stencil pass: fragments at or below it are dropped
    bool premultiplied = false;    // the texture's colours are premultiplied by their alpha

    bool operator==(const GlBatchState&) const = default;
};

class GlBatch {
public:
    void init(const GlApi& gl);
    void destroy();

    // Quad corners in the order bottom-left, bottom-right, top-right, top-left.
    void addQuad(const GlBatchState& state, const GlVertex corners[4]);
    // Whole triangles, three vertices each; a trailing partial triangle is dropped.
    void addTriangles(const GlBatchState& state, const GlVertex* vertices, size_t vertexCount);

    // Draws what is pending; the caller has bound the program state described by the batch's state.
    void flush();
    // The GL state the batch sets up once may have been changed by others (a new frame).
    void invalidateBindings() { bindingsReady_ = false; }
    bool empty() const { return vertices_.empty(); }

    // A callback that applies a state before its batch is drawn (program, texture, blend).
    using StateApplier = void (*)(void* context, const GlBatchState& state);
    void setStateApplier(StateApplier applier, void* context) {
        applier_ = applier;
        applierContext_ = context;
    }

    int drawCalls() const { return drawCalls_; }
    void resetCounters() { drawCalls_ = 0; }

private:
    void prepare(const GlBatchState& state, size_t vertexCount);
    void bindBuffers();

    const GlApi* gl_ = nullptr;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;  // the quad pattern for the largest batch, written once
    bool bindingsReady_ = false;
    GlBatchState state_;
    std::vector<GlVertex> vertices_;  // four to a quad
    StateApplier applier_ = nullptr;
    void* applierContext_ = nullptr;
    int drawCalls_ = 0;
};

}  // namespace lx
