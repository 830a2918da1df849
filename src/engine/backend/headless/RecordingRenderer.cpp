/*
 * Turns draw calls into DrawCommand records and, where a surface with pixels exists, into pixels.
 * A draw goes through currentTarget to rasterizeTriangle, and then to record, which stamps it with
 * the clips and targets open around it. A clip has two phases: from beginClip to
 * beginClippedContent draws only fill its mask, and from there to endClip draws on the same
 * surface are tested against it. endFrame moves the finished list to lastFrame_, which commands()
 * returns until the next beginFrame.
 */
#include "engine/backend/headless/RecordingRenderer.h"

#include <algorithm>
#include <cmath>

namespace lx {

Rect DrawCommand::bounds() const {
    // Commands without vertices, such as EndClip, get the zero rectangle; this also guards the
    // read of vertices[0].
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

// The middle of the hull, not the mean of the vertices.
Vec2 DrawCommand::center() const {
    Rect b = bounds();
    return Vec2(b.getMidX(), b.getMidY());
}

void RecordingRenderer::beginFrame(const FrameInfo& frame) {
    frameInfo_ = frame;
    current_.clear();
    clips_.clear();
    frameDone_ = false;
    if (!screenCanvas_)
        return;
    int w = static_cast<int>(std::lround(frame.frameSize.width));
    int h = static_cast<int>(std::lround(frame.frameSize.height));
    if (w <= 0 || h <= 0)
        return;
    // The canvas is kept between frames and made anew only when the pixel size changes.
    if (!screen_ || screen_->getPixelsWide() != w || screen_->getPixelsHigh() != h) {
        screen_ = Texture2D::createRenderTarget(w, h);
    }
    // The scale comes from the width alone: 1024 pixels for 2048 points gives 0.5. A window width
    // of zero falls back to 1.
    screenTarget_ = Target{screen_.get(), w, h, frame.winSize.width > 0 ? w / frame.winSize.width : 1.0f};
    std::vector<uint8_t>& px = screen_->mutablePixels();
    for (size_t i = 0; i + 3 < px.size(); i += 4) {
        px[i] = frame.clearColor.r;
        px[i + 1] = frame.clearColor.g;
        px[i + 2] = frame.clearColor.b;
        px[i + 3] = frame.clearColor.a;
    }
}

void RecordingRenderer::endFrame() {
    // With recording off, lastFrame_ keeps the last frame that was recorded. After the swap
    // current_ holds the older list, which is why it is cleared below.
    if (recording_)
        lastFrame_.swap(current_);
    current_.clear();
    frameDone_ = true;
    ++frames_;
}

Image RecordingRenderer::screenshot() const {
    Image image;
    if (!screen_)
        return image;
    int w = screen_->getPixelsWide(), h = screen_->getPixelsHigh();
    image = Image(w, h);
    const std::vector<uint8_t>& src = screen_->getPixels();
    size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y) {
        // Surface rows run bottom first and the image top first, so rows are copied in reverse:
        // with h = 3, image row 0 takes surface row 2.
        std::copy(src.begin() + static_cast<long>(row * static_cast<size_t>(h - 1 - y)),
                  src.begin() + static_cast<long>(row * static_cast<size_t>(h - y)),
                  image.data().begin() + static_cast<long>(row * static_cast<size_t>(y)));
    }
    return image;
}

void RecordingRenderer::record(DrawCommand command) {
    // The depths are those at the moment of the call. beginClip records before it pushes and
    // endClip after it pops, so both carry the depth outside the clip, while ClippedContent counts
    // the clip itself. Render targets work the same way.
    command.clipDepth = static_cast<int>(clips_.size());
    command.targetDepth = static_cast<int>(targets_.size());
    command.stencil = !clips_.empty() && clips_.back().stencilPhase;
    if (recording_)
        current_.push_back(std::move(command));
}

const RecordingRenderer::Target* RecordingRenderer::currentTarget() const {
    if (!targets_.empty())
        return &targets_.back();
    // Null means there is nothing to paint on; the draw is then only recorded.
    return screenCanvas_ && screenTarget_.texture ? &screenTarget_ : nullptr;
}

void RecordingRenderer::rasterize(const Vertex& a, const Vertex& b, const Vertex& c, const Texture2D* texture) {
    if (const Target* target = currentTarget())
        rasterizeTriangle(*target, a, b, c, texture);
}

void RecordingRenderer::drawQuad(Texture2D* texture, const Vertex v[4]) {
    if (texture)
        texture->ensurePixels();  // a sheet's pixels are read when it is first drawn
    // The corners run bottom-left, bottom-right, top-right, top-left, so the two triangles share
    // the diagonal from v[0] to v[2].
    rasterize(v[0], v[1], v[2], texture);
    rasterize(v[0], v[2], v[3], texture);
    if (!recording_)
        return;
    DrawCommand c;
    c.kind = DrawCommand::Kind::Quad;
    c.texture = texture;
    c.vertices.assign(v, v + 4);
    record(std::move(c));
}

void RecordingRenderer::drawTriangles(const Vertex* vertices, int count) {
    // One or two vertices left over after the last full triangle are not painted, though the
    // recorded command keeps them.
    for (int i = 0; i + 2 < count; i += 3)
        rasterize(vertices[i], vertices[i + 1], vertices[i + 2], nullptr);
    if (!recording_)
        return;
    DrawCommand c;
    c.kind = DrawCommand::Kind::Triangles;
    c.vertices.assign(vertices, vertices + count);
    record(std::move(c));
}

void RecordingRenderer::beginClip(float alphaThreshold, bool inverted) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::BeginClip;
    c.alphaThreshold = alphaThreshold;
    c.inverted = inverted;
    record(std::move(c));
    const Target* target = currentTarget();
    // The clip remembers the surface it was opened on, as its mask is indexed by that surface's
    // pixels. Without a surface the mask stays empty and passesClips ignores the clip.
    Clip clip{alphaThreshold, inverted, true, target ? target->texture : nullptr, {}};
    if (target)
        clip.mask.assign(static_cast<size_t>(target->width) * static_cast<size_t>(target->height), 0);
    clips_.push_back(std::move(clip));
}

void RecordingRenderer::beginClippedContent() {
    // Ends the stencil phase before recording, so the ClippedContent command is not itself marked
    // as stencil.
    if (!clips_.empty())
        clips_.back().stencilPhase = false;
    DrawCommand c;
    c.kind = DrawCommand::Kind::ClippedContent;
    record(std::move(c));
}

void RecordingRenderer::endClip() {
    if (!clips_.empty())
        clips_.pop_back();
    DrawCommand c;
    c.kind = DrawCommand::Kind::EndClip;
    record(std::move(c));
}

void RecordingRenderer::beginRenderTarget(Texture2D* target, bool clear, const Color4B& clearColor) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::BeginTarget;
    c.texture = target;
    record(std::move(c));
    if (!target)
        return;
    Target t{target, target->getPixelsWide(), target->getPixelsHigh(), target->getContentScale()};
    // A target without pixels is still pushed below, so that draws into it get the right depth;
    // rasterizeTriangle then skips it.
    if (clear && target->hasPixels()) {
        std::vector<uint8_t>& px = target->mutablePixels();
        for (size_t i = 0; i + 3 < px.size(); i += 4) {
            px[i] = clearColor.r;
            px[i + 1] = clearColor.g;
            px[i + 2] = clearColor.b;
            px[i + 3] = clearColor.a;
        }
    }
    targets_.push_back(t);
}

void RecordingRenderer::endRenderTarget() {
    if (!targets_.empty())
        targets_.pop_back();
    DrawCommand c;
    c.kind = DrawCommand::Kind::EndTarget;
    record(std::move(c));
}

RecordingRenderer::Clip* RecordingRenderer::stencilBeingDrawn(const Texture2D* surface) {
    // Only the innermost clip can be taking a stencil, and only from draws on its own surface.
    if (clips_.empty() || !clips_.back().stencilPhase || clips_.back().target != surface)
        return nullptr;
    return &clips_.back();
}

bool RecordingRenderer::passesClips(const Texture2D* surface, size_t index) const {
    for (const Clip& clip : clips_) {
        // Masks of other surfaces have a different pixel layout, so their clips do not count here.
        // Of the remaining nested clips, every one has to let the pixel through.
        if (clip.target != surface || clip.stencilPhase || clip.mask.empty())
            continue;
        // The mark is one more than the alpha. With threshold 0.5 the limit is 127.5: mark 129
        // (alpha 128) is inside, mark 128 (alpha 127) is not. An inverted clip rejects the inside
        // instead.
        uint16_t mark = clip.mask[index];
        // A threshold of 1 or more counts every pixel the stencil drew, whatever its alpha.
        bool inside = mark > 0 && (clip.threshold >= 1.0f || mark - 1 > clip.threshold * 255.0f);
        if (inside == clip.inverted)
            return false;
    }
    return true;
}

// A small scan-converter: nearest texel, straight-alpha blending, stencil clipping. Surfaces
// store their rows bottom first, as a GL framebuffer does.
void RecordingRenderer::rasterizeTriangle(const Target& target, const Vertex& a, const Vertex& b, const Vertex& c,
                                          const Texture2D* texture) {
    if (!target.texture->hasPixels())
        return;
    Clip* stencil = stencilBeingDrawn(target.texture);
    if (!stencil && !clips_.empty() && clips_.back().stencilPhase)
        return;  // another surface's stencil
    float s = target.pointsToPixels;
    float ax = a.x * s, ay = a.y * s, bx = b.x * s, by = b.y * s, cx = c.x * s, cy = c.y * s;
    // Twice the signed area. Its sign cancels out in the weights below, so both windings are
    // painted; a sliver near zero is dropped before it becomes a divisor.
    float area = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
    if (std::fabs(area) < 1e-6f)
        return;
    // The box around the triangle is cut to the surface, which keeps every index below within the
    // pixels and the mask.
    int minX = std::max(0, static_cast<int>(std::floor(std::min({ax, bx, cx}))));
    int maxX = std::min(target.width - 1, static_cast<int>(std::ceil(std::max({ax, bx, cx}))));
    int minY = std::max(0, static_cast<int>(std::floor(std::min({ay, by, cy}))));
    int maxY = std::min(target.height - 1, static_cast<int>(std::ceil(std::max({ay, by, cy}))));
    std::vector<uint8_t>& dst = target.texture->mutablePixels();
    bool textured = texture && texture->hasPixels();
    for (int y = minY; y <= maxY; ++y) {
        for (int x = minX; x <= maxX; ++x) {
            // Tests the pixel's centre. For the corners (0,0), (4,0), (0,4), pixel (1,1) has its
            // centre at (1.5, 1.5) and gets the weights 0.25, 0.375 and 0.375; a negative weight
            // means the centre lies outside.
            float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            float w0 = ((bx - px) * (cy - py) - (by - py) * (cx - px)) / area;
            float w1 = ((cx - px) * (ay - py) - (cy - py) * (ax - px)) / area;
            float w2 = 1.0f - w0 - w1;
            if (w0 < 0 || w1 < 0 || w2 < 0)
                continue;
            size_t index = static_cast<size_t>(y) * static_cast<size_t>(target.width) + static_cast<size_t>(x);
            // Stencil drawing skips this test, so an outer clip does not trim the mask of an inner
            // one.
            if (!stencil && !passesClips(target.texture, index))
                continue;
            float r = (a.color.r * w0 + b.color.r * w1 + c.color.r * w2) / 255.0f;
            float g = (a.color.g * w0 + b.color.g * w1 + c.color.g * w2) / 255.0f;
            float bl = (a.color.b * w0 + b.color.b * w1 + c.color.b * w2) / 255.0f;
            float al = (a.color.a * w0 + b.color.a * w1 + c.color.a * w2) / 255.0f;
            if (textured) {
                // Perspective-correct texture coordinates from the clip w.
                float iw0 = w0 / a.w, iw1 = w1 / b.w, iw2 = w2 / c.w, sum = iw0 + iw1 + iw2;
                float u = (a.u * iw0 + b.u * iw1 + c.u * iw2) / sum, v = (a.v * iw0 + b.v * iw1 + c.v * iw2) / sum;
                // Coordinates outside the texture stick to its edge: u = 1 would give the column
                // just past the end and is pulled back to the last one.
                int tx = std::clamp(static_cast<int>(u * texture->getPixelsWide()), 0, texture->getPixelsWide() - 1);
                int ty = std::clamp(static_cast<int>(v * texture->getPixelsHigh()), 0, texture->getPixelsHigh() - 1);
                const uint8_t* t = &texture->getPixels()[(static_cast<size_t>(ty) * texture->getPixelsWide() + tx) * 4];
                r *= t[0] / 255.0f;
                g *= t[1] / 255.0f;
                bl *= t[2] / 255.0f;
                al *= t[3] / 255.0f;
            }
            if (stencil) {
                // Marks run from 1 to 256, hence 16 bits, so a pixel drawn with alpha 0 still
                // differs from an untouched one. Where shapes overlap, the strongest alpha stays.
                // The surface itself is not painted in this phase.
                auto mark = static_cast<uint16_t>(1 + std::lround(std::clamp(al, 0.0f, 1.0f) * 255.0f));
                stencil->mask[index] = std::max(stencil->mask[index], mark);
                continue;
            }
            uint8_t* d = &dst[index * 4];
            float da = d[3] / 255.0f;
            // Colours are stored without alpha multiplied in, so the blend divides by the
            // resulting alpha. White at alpha 0.5 over opaque black gives alpha 1 and 0.5, stored
            // as 128; over a fully clear pixel the source colour is kept whole.
            float outA = al + da * (1.0f - al);
            auto blend = [&](float src, uint8_t dstByte) {
                float dc = dstByte / 255.0f;
                float out = outA > 0 ? (src * al + dc * da * (1.0f - al)) / outA : 0.0f;
                return static_cast<uint8_t>(std::lround(std::clamp(out, 0.0f, 1.0f) * 255.0f));
            };
            d[0] = blend(r, d[0]);
            d[1] = blend(g, d[1]);
            d[2] = blend(bl, d[2]);
            d[3] = static_cast<uint8_t>(std::lround(std::clamp(outA, 0.0f, 1.0f) * 255.0f));
        }
    }
}

std::vector<const DrawCommand*> RecordingRenderer::screenQuads() const {
    std::vector<const DrawCommand*> out;
    // The returned pointers lead into the list behind commands(), so they must not be held once
    // drawing goes on.
    for (const DrawCommand& c : commands()) {
        if (c.kind == DrawCommand::Kind::Quad && !c.stencil && c.targetDepth == 0)
            out.push_back(&c);
    }
    return out;
}

std::vector<const DrawCommand*> RecordingRenderer::quadsWithTexture(const Texture2D* texture) const {
    std::vector<const DrawCommand*> out;
    for (const DrawCommand* c : screenQuads()) {
        // A null texture finds the quads drawn without one.
        if (c->texture == texture)
            out.push_back(c);
    }
    return out;
}

}  // namespace lx
