#pragma once
// Draw lists made call by call, as a test draws, and drawn by a renderer as the director has them
// drawn: a frame at endFrame (prepared first, and through a FrameRecorder when one is given), a
// render target's pass at endRenderTarget (also when begun inside a frame).
#include <memory>
#include <vector>

#include "engine/DrawList.h"

namespace lx {

class FrameRecorder;
class Renderer;

class TestPainter {
public:
    explicit TestPainter(Renderer& renderer, FrameRecorder* recorder = nullptr)
        : renderer_(renderer), recorder_(recorder) {}

    void beginFrame(const FrameInfo& frame, bool newScene = false);
    // The last frame's parts redrawn (through the recorder), or the whole window.
    void endFrame(const std::vector<RedrawRect>& parts = {});
    void beginRenderTarget(Texture2D* target, bool clear, const Color4B& clearColor);
    void endRenderTarget();

    void drawQuad(Texture2D* texture, const Vertex v[4]) { list().addQuad(texture, v); }
    void drawTriangles(const Vertex* vertices, int count) { list().addTriangles(vertices, count); }
    void beginClip(float alphaThreshold, bool inverted) { list().beginClip(alphaThreshold, inverted); }
    void beginClippedContent() { list().beginClippedContent(); }
    void endClip() { list().endClip(); }

    // The pass open innermost: a render target's, or the frame's.
    DrawList& list() { return passes_.empty() ? frame_ : *passes_.back(); }

private:
    Renderer& renderer_;
    FrameRecorder* recorder_;
    DrawList frame_;
    bool newScene_ = false;
    std::vector<std::unique_ptr<DrawList>> passes_;
};

// A frame that draws each of the pictures once.
DrawList listOf(const std::vector<Texture2D*>& pictures);

}  // namespace lx
