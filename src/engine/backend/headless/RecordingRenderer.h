#pragma once
// A renderer with no GPU: it records every draw command of the frame so tests can check
// drawing order, colours and clip regions, and it rasterises into render targets on the CPU
// (stencil clipping included) so off-screen drawing yields real pixels headless. On request it
// also rasterises the screen, for headless screenshots.
#include <string>
#include <vector>

#include "engine/Image.h"
#include "engine/RefPtr.h"
#include "engine/Renderer.h"
#include "engine/Texture2D.h"

namespace lx {

struct DrawCommand {
    enum class Kind { Quad, Triangles, BeginClip, ClippedContent, EndClip, BeginTarget, EndTarget };
    Kind kind = Kind::Quad;
    Texture2D* texture = nullptr;  // quads (may be null), render target
    std::vector<Vertex> vertices;  // quads: 4 (bl, br, tr, tl); triangles: 3n
    int clipDepth = 0;             // clips open around this command
    int targetDepth = 0;           // render targets open around this command
    float alphaThreshold = 1.0f;   // BeginClip
    bool inverted = false;         // BeginClip
    bool stencil = false;          // drawn as a clip's stencil (not visible)

    // Axis-aligned hull of the vertices in target points.
    Rect bounds() const;
    Vec2 center() const;
};

class RecordingRenderer : public Renderer {
public:
    void beginFrame(const FrameInfo& frame) override;
    void endFrame() override;
    void drawQuad(Texture2D* texture, const Vertex v[4]) override;
    void drawTriangles(const Vertex* vertices, int count) override;
    void beginClip(float alphaThreshold, bool inverted) override;
    void beginClippedContent() override;
    void endClip() override;
    void beginRenderTarget(Texture2D* target, bool clear, const Color4B& clearColor) override;
    void endRenderTarget() override;

    // The commands of the last finished frame (or of the frame in progress).
    const std::vector<DrawCommand>& commands() const { return frameDone_ ? lastFrame_ : current_; }
    // Visible quads of the last frame drawn on screen (not stencils, not into targets), in order.
    std::vector<const DrawCommand*> screenQuads() const;
    // Visible quads on screen showing `texture`.
    std::vector<const DrawCommand*> quadsWithTexture(const Texture2D* texture) const;
    unsigned int framesDrawn() const { return frames_; }
    const FrameInfo& lastFrameInfo() const { return frameInfo_; }
    // When false, commands are not kept (benchmarks).
    void setRecording(bool recording) { recording_ = recording; }
    // Also paint the screen into pixels (window pixel size); slow, for screenshots.
    void setScreenCanvas(bool on) { screenCanvas_ = on; }
    // The last frame's screen, upright (first row = top); empty without the canvas.
    Image screenshot() const;

private:
    struct Target {
        Texture2D* texture;
        int width, height;
        float pointsToPixels;
    };
    struct Clip {
        float threshold;
        bool inverted;
        bool stencilPhase;
        Texture2D* target;           // the surface the clip belongs to
        std::vector<uint16_t> mask;  // per pixel of that surface: 0 untouched, else 1 + stencil alpha (0..255)
    };
    void record(DrawCommand command);
    const Target* currentTarget() const;
    void rasterize(const Vertex& a, const Vertex& b, const Vertex& c, const Texture2D* texture);
    void rasterizeTriangle(const Target& target, const Vertex& a, const Vertex& b, const Vertex& c,
                           const Texture2D* texture);
    // Whether the open clips of this surface let pixel `index` through.
    bool passesClips(const Texture2D* surface, size_t index) const;
    Clip* stencilBeingDrawn(const Texture2D* surface);

    RefPtr<Texture2D> screen_;
    Target screenTarget_{nullptr, 0, 0, 1.0f};
    bool screenCanvas_ = false;
    std::vector<Clip> clips_;

    std::vector<DrawCommand> current_;
    std::vector<DrawCommand> lastFrame_;
    std::vector<Target> targets_;
    FrameInfo frameInfo_;
    unsigned int frames_ = 0;
    bool frameDone_ = false;
    bool recording_ = true;
};

}  // namespace lx
