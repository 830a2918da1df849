#pragma once
// A renderer with no GPU: it records every draw command of the frame so tests can check
// drawing order, colours and clip regions, and it draws render targets with the game's own CPU
// renderer (SoftRenderer), so off-screen drawing yields the shipped pixels headless, left in the
// target's texture for tests to read. On request it also draws the screen so, for headless
// screenshots.
#include <string>
#include <vector>

#include "engine/Image.h"
#include "engine/Renderer.h"
#include "engine/Texture2D.h"
#include "engine/backend/soft/SoftRenderer.h"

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
    // Also draw the screen into pixels (window pixel size); slower, for screenshots.
    void setScreenCanvas(bool on) { screenCanvas_ = on; }
    // The last frame's screen, upright (first row = top); empty without the canvas.
    Image screenshot() const;
    void releasePicture(Texture2D* texture) override { soft_.releasePicture(texture); }

private:
    void record(DrawCommand command);
    // Whether draws now go to the CPU renderer: inside a render target, or on the canvas.
    bool drawing() const { return !targets_.empty() || (screenCanvas_ && inFrame_); }

    SoftRenderer soft_;
    std::vector<uint32_t> screen_;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
    bool screenCanvas_ = false;
    bool inFrame_ = false;
    int clipDepth_ = 0;
    bool stencilPhase_ = false;
    std::vector<Texture2D*> targets_;  // open render targets, innermost last

    std::vector<DrawCommand> current_;
    std::vector<DrawCommand> lastFrame_;
    FrameInfo frameInfo_;
    unsigned int frames_ = 0;
    bool frameDone_ = false;
    bool recording_ = true;
};

}  // namespace lx
