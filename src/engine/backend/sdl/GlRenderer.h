#pragma once
// The engine's renderer on OpenGL ES 2-level features: batched quads and triangles, stencil
// clipping with an alpha threshold, render targets on framebuffer objects, frame read-back.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Renderer.h"
#include "engine/backend/sdl/GlApi.h"
#include "engine/backend/sdl/GlBatch.h"
#include "engine/backend/sdl/GlProgram.h"
#include "engine/backend/sdl/GlTextureAtlas.h"

namespace lx {

class Image;
struct GlTextureRecord;

class GlRenderer : public Renderer {
public:
    GlRenderer() = default;
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Needs the window's context current. False (logged) when the driver lacks what we need.
    bool init(bool gles);
    void shutdown();

    // The drawable's size in pixels: the screen's viewport.
    void setDrawableSize(int width, int height);

    // Draws whole frames: the parts to redraw are not asked for.
    void draw(const DrawList& list, const std::vector<RedrawRect>& parts) override;
    void upload(Texture2D* texture) override { textureFor(texture); }
    void releasePicture(Texture2D* texture) override;

    // The screen as last drawn (call after endFrame, before the buffers swap); first row = top.
    Image readFrame();

    // Waits until the GPU has done everything sent so far (benchmarks).
    void finish() { gl_.Finish(); }

    // Draw calls and quads of the last finished frame.
    int lastDrawCalls() const { return lastDrawCalls_; }
    int lastQuads() const { return lastQuads_; }

private:
    friend class DrawList;  // paints with the calls below

    struct Target {
        GLuint framebuffer = 0;
        int pixelWidth = 0;
        int pixelHeight = 0;
        float pointWidth = 0.0f;
        float pointHeight = 0.0f;
    };
    struct Clip {
        bool inverted = false;
        float alphaThreshold = 1.0f;
    };

    // Where a texture's texels live: a GL texture and the map from its own UVs into it.
    struct TextureView {
        GLuint name = 0;
        float scaleU = 1.0f, scaleV = 1.0f, offsetU = 0.0f, offsetV = 0.0f;
    };
    void beginFrame(const DrawList& list, const RedrawRect* part);  // always whole
    void endFrame();
    void drawQuad(Texture2D* texture, const Vertex v[4]);
    void drawTriangles(const Vertex* vertices, int count);
    void beginClip(float alphaThreshold, bool inverted);
    void beginClippedContent();
    void endClip();
    void beginRenderTarget(Texture2D* target, bool clear, const Color4B& clearColor);
    void endRenderTarget();
    TextureView textureFor(Texture2D* texture);
    void uploadOwn(Texture2D* texture, GlTextureRecord& record);
    void bindTarget(const Target& target);
    void setCommonState();
    void applyState(const GlBatchState& state);
    void forgetBoundState();
    void applyStencil();
    GlBatchState stateFor(GLuint texture) const;
    static void applyStateThunk(void* self, const GlBatchState& state);
    void toGlVertices(const Vertex* in, int count, GlVertex* out) const;

public:
    // Pages of the shared atlas in use (tests).
    size_t atlasPages() const { return atlas_.pageCount(); }
    // One line per picture held on the GPU: its name, pixel size and bytes; atlas pages too.
    std::vector<std::string> residentTextures() const;

private:
    GlApi gl_;
    bool ready_ = false;
    GlProgram program_;
    GlProgram stencilProgram_;
    GlBatch batch_;
    GlTextureAtlas atlas_;
    GLuint whiteTexture_ = 0;
    int drawableWidth_ = 0;
    int drawableHeight_ = 0;
    bool hasPackedDepthStencil_ = false;
    int maxTextureSize_ = 2048;
    std::vector<Target> targets_;           // [0] is the screen
    std::vector<std::vector<Clip>> clips_;  // per target: the nested clips, innermost last
    std::vector<GLuint> stencilDirty_;      // per target: stencil bits that may be set since its last clear
    bool stencilPass_ = false;
    // What is bound now, so batches set only what differs from the last one.
    struct ProgramUniforms {
        bool valid = false;
        float scaleX = 0.0f, scaleY = 0.0f;
        float alphaThreshold = -1.0f;
    };
    GLuint boundProgram_ = 0;
    GLuint boundTexture_ = 0;
    bool premultipliedBlend_ = false;
    ProgramUniforms plainUniforms_;
    ProgramUniforms stencilUniforms_;
    int quads_ = 0;
    int lastDrawCalls_ = 0;
    int lastQuads_ = 0;
    std::vector<GlVertex> scratch_;
};

}  // namespace lx
