#pragma once
// A renderer that draws nothing: it folds every command it is given (pictures and their
// versions, vertices, colours, clips) into one 64-bit digest. Two passes over a node tree that
// end with the same digest drew the same pixels, so a picture made from the first can stand for
// the second.
#include <cstdint>

#include "engine/Renderer.h"

namespace lx {

class DrawDigest : public Renderer {
public:
    uint64_t value() const { return hash_; }
    // Nothing drawn at all (an empty tree, or every node hidden).
    bool empty() const { return commands_ == 0; }

    void beginFrame(const FrameInfo& frame) override { (void)frame; }
    void endFrame() override {}
    void drawQuad(Texture2D* texture, const Vertex v[4]) override;
    void drawTriangles(const Vertex* vertices, int count) override;
    void beginClip(float alphaThreshold, bool inverted) override;
    void beginClippedContent() override;
    void endClip() override;
    void beginRenderTarget(Texture2D* target, bool clear, const Color4B& clearColor) override;
    void endRenderTarget() override;

private:
    void mix(const void* bytes, unsigned long size);
    void mixWord(uint64_t word) { mix(&word, sizeof word); }
    void mixVertices(const Vertex* vertices, int count);

    uint64_t hash_ = 14695981039346656037ull;  // FNV-1a's offset basis
    unsigned long commands_ = 0;
};

}  // namespace lx
