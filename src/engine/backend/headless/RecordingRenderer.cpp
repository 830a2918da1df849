#include "engine/backend/headless/RecordingRenderer.h"

#include <algorithm>
#include <cmath>

namespace lx {

Rect DrawCommand::bounds() const {
    if (vertices.empty())
        return Rect::ZERO;
    float minX = vertices[0].x, maxX = minX, minY = vertices[0].y, maxY = minY;
    for (const Vertex& v : vertices) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

Vec2 DrawCommand::center() const {
    Rect b = bounds();
    return Vec2(b.getMidX(), b.getMidY());
}

void RecordingRenderer::beginFrame(const FrameInfo& frame) {
    frameInfo_ = frame;
    current_.clear();
    clipDepth_ = 0;
    stencilPhase_ = false;
    frameDone_ = false;
    if (!screenCanvas_)
        return;
    const int width = static_cast<int>(std::lround(frame.frameSize.width));
    const int height = static_cast<int>(std::lround(frame.frameSize.height));
    if (width <= 0 || height <= 0)
        return;
    if (width != screenWidth_ || height != screenHeight_) {
        screen_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
        screenWidth_ = width;
        screenHeight_ = height;
        soft_.setSurface(screen_.data(), width, height, width);
    }
    inFrame_ = true;
    soft_.beginFrame(frame);
}

void RecordingRenderer::endFrame() {
    if (inFrame_) {
        soft_.endFrame();
        inFrame_ = false;
    }
    if (recording_)
        lastFrame_.swap(current_);
    current_.clear();
    frameDone_ = true;
    ++frames_;
}

Image RecordingRenderer::screenshot() const {
    return screen_.empty() ? Image() : soft_.readFrame();
}

void RecordingRenderer::record(DrawCommand command) {
    command.clipDepth = clipDepth_;
    command.targetDepth = static_cast<int>(targets_.size());
    command.stencil = clipDepth_ > 0 && stencilPhase_;
    if (recording_)
        current_.push_back(std::move(command));
}

void RecordingRenderer::drawQuad(Texture2D* texture, const Vertex v[4]) {
    if (drawing())
        soft_.drawQuad(texture, v);
    if (!recording_)
        return;
    DrawCommand c;
    c.kind = DrawCommand::Kind::Quad;
    c.texture = texture;
    c.vertices.assign(v, v + 4);
    record(std::move(c));
}

void RecordingRenderer::drawTriangles(const Vertex* vertices, int count) {
    if (drawing())
        soft_.drawTriangles(vertices, count);
    if (!recording_)
        return;
    DrawCommand c;
    c.kind = DrawCommand::Kind::Triangles;
    c.vertices.assign(vertices, vertices + count);
    record(std::move(c));
}

void RecordingRenderer::beginClip(float alphaThreshold, bool inverted) {
    if (drawing())
        soft_.beginClip(alphaThreshold, inverted);
    DrawCommand c;
    c.kind = DrawCommand::Kind::BeginClip;
    c.alphaThreshold = alphaThreshold;
    c.inverted = inverted;
    record(std::move(c));
    ++clipDepth_;
    stencilPhase_ = true;
}

void RecordingRenderer::beginClippedContent() {
    if (drawing())
        soft_.beginClippedContent();
    stencilPhase_ = false;
    DrawCommand c;
    c.kind = DrawCommand::Kind::ClippedContent;
    record(std::move(c));
}

void RecordingRenderer::endClip() {
    if (drawing())
        soft_.endClip();
    clipDepth_ = std::max(0, clipDepth_ - 1);
    stencilPhase_ = false;
    DrawCommand c;
    c.kind = DrawCommand::Kind::EndClip;
    record(std::move(c));
}

void RecordingRenderer::beginRenderTarget(Texture2D* target, bool clear, const Color4B& clearColor) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::BeginTarget;
    c.texture = target;
    record(std::move(c));
    soft_.beginRenderTarget(target, clear, clearColor);
    targets_.push_back(target);
}

void RecordingRenderer::endRenderTarget() {
    soft_.endRenderTarget();
    if (!targets_.empty()) {
        // Left in the texture, where tests read what was drawn.
        if (Texture2D* target = targets_.back()) {
            target->mutablePixels() = soft_.targetPixels(target);
        }
        targets_.pop_back();
    }
    DrawCommand c;
    c.kind = DrawCommand::Kind::EndTarget;
    record(std::move(c));
}

std::vector<const DrawCommand*> RecordingRenderer::screenQuads() const {
    std::vector<const DrawCommand*> out;
    for (const DrawCommand& c : commands()) {
        if (c.kind == DrawCommand::Kind::Quad && !c.stencil && c.targetDepth == 0)
            out.push_back(&c);
    }
    return out;
}

std::vector<const DrawCommand*> RecordingRenderer::quadsWithTexture(const Texture2D* texture) const {
    std::vector<const DrawCommand*> out;
    for (const DrawCommand* c : screenQuads()) {
        if (c->texture == texture)
            out.push_back(c);
    }
    return out;
}

}  // namespace lx
