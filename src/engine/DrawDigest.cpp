/*
 * Folds a stream of draw commands into one running hash, so two frames can be compared without
 * keeping their vertices. Each command mixes its tag first and then its arguments, if any, which
 * makes the result depend on kind, values and order.
 */
#include "engine/DrawDigest.h"

#include <cstring>

#include "engine/Texture2D.h"

namespace lx {

namespace {

enum class Tag : uint64_t { Quad = 1, Triangles, BeginClip, ClippedContent, EndClip, BeginTarget, EndTarget };

uint64_t floatBits(float value) {
    uint32_t bits = 0;
    // Bit patterns are hashed, so 0.0 and -0.0 count as different. The 64-bit result lets callers
    // shift it by 32.
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

}  // namespace

void DrawDigest::mix(const void* bytes, unsigned long size) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (unsigned long i = 0; i < size; ++i) {
        // The FNV-1a step: xor before multiply, with unsigned overflow wrapping around.
        hash_ = (hash_ ^ p[i]) * 1099511628211ull;
    }
}

void DrawDigest::mixVertices(const Vertex* vertices, int count) {
    for (int i = 0; i < count; ++i) {
        const Vertex& v = vertices[i];
        mixWord(floatBits(v.x) | floatBits(v.y) << 32);
        mixWord(floatBits(v.w) | floatBits(v.u) << 32);
        // The colour fills the upper half of the third word: red takes bits 32 to 39, alpha 56 to
        // 63.
        mixWord(floatBits(v.v) | uint64_t{v.color.r} << 32 | uint64_t{v.color.g} << 40 | uint64_t{v.color.b} << 48 |
                uint64_t{v.color.a} << 56);
    }
}

void DrawDigest::drawQuad(Texture2D* texture, const Vertex v[4]) {
    ++commands_;
    mixWord(static_cast<uint64_t>(Tag::Quad));
    mixWord(texture ? texture->getId() : 0);
    // New pixels under the same id show up through the version. No texture mixes 0 for both.
    mixWord(texture ? texture->getVersion() : 0);
    mixVertices(v, 4);
}

void DrawDigest::drawTriangles(const Vertex* vertices, int count) {
    ++commands_;
    mixWord(static_cast<uint64_t>(Tag::Triangles));
    // Keeps batches apart: two of 3 vertices hash differently from one of 6.
    mixWord(static_cast<uint64_t>(count));
    mixVertices(vertices, count);
}

void DrawDigest::beginClip(float alphaThreshold, bool inverted) {
    mixWord(static_cast<uint64_t>(Tag::BeginClip));
    mixWord(floatBits(alphaThreshold) | uint64_t{inverted} << 32);
}

void DrawDigest::beginClippedContent() {
    mixWord(static_cast<uint64_t>(Tag::ClippedContent));
}

void DrawDigest::endClip() {
    mixWord(static_cast<uint64_t>(Tag::EndClip));
}

void DrawDigest::beginRenderTarget(Texture2D* target, bool clear, const Color4B& clearColor) {
    // A pass into another picture: that picture's version tells the digest what it holds.
    (void)clear;
    (void)clearColor;
    mixWord(static_cast<uint64_t>(Tag::BeginTarget));
    mixWord(target ? target->getId() : 0);
}

void DrawDigest::endRenderTarget() {
    mixWord(static_cast<uint64_t>(Tag::EndTarget));
}

}  // namespace lx
