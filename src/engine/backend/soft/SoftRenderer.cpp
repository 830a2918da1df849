#include "engine/backend/soft/SoftRenderer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Log.h"
#include "engine/Texture2D.h"
#include "engine/backend/soft/SoftOpaqueBlocks.h"

namespace lx {

// A picture as words (its rows as the texture has them: a render target's bottom row first),
// and a render target's stencil, in Texture2D::rendererData.
struct SoftTextureRecord : StoredPicture {
    std::vector<uint32_t> words;
    bool opaque = false;
    SoftOpaqueBlocks opaqueBlocks;  // a picture from a file that is not opaque throughout
    SoftRenderer::Stencil stencil;  // a render target's, made when a clip is first used in it
};

namespace {

SoftTextureRecord* recordOf(const Texture2D* texture) {
    return static_cast<SoftTextureRecord*>(StoredPictures::recordOf(texture));
}

bool isEmpty(const SoftRect& rect) {
    return rect.x1 <= rect.x0 || rect.y1 <= rect.y0;
}

SoftRect intersection(const SoftRect& a, const SoftRect& b) {
    return SoftRect{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

SoftRect unionOf(const SoftRect& a, const SoftRect& b) {
    if (isEmpty(a)) {
        return b;
    }
    if (isEmpty(b)) {
        return a;
    }
    return SoftRect{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

SoftRect wholeOf(const SoftImage& image) {
    return SoftRect{0, 0, image.width, image.height};
}

// How finely a quad in perspective is cut. Drawn flat, a piece's texture coordinates stray from
// the true ones by about (w's share of change across the piece) x (texels across it) / 4; an n x n
// grid divides both by n. The pieces keep it near a hundredth of a texel.
constexpr float kStrayTexels = 0.01f;
constexpr int kMostPieces = 48;
// A plain colour's change across a quad counts as texels at this many levels to the texel.
constexpr float kLevelsPerTexel = 25.0f;

float texelsBetween(const SoftPoint& a, const SoftPoint& b, const SoftTexels* texels) {
    if (texels) {
        return std::abs(b.u - a.u) * static_cast<float>(texels->width) +
               std::abs(b.v - a.v) * static_cast<float>(texels->height);
    }
    const int levels = std::max({std::abs(a.color.r - b.color.r), std::abs(a.color.g - b.color.g),
                                 std::abs(a.color.b - b.color.b), std::abs(a.color.a - b.color.a)});
    return static_cast<float>(levels) / kLevelsPerTexel;
}

float wChange(const SoftPoint& a, const SoftPoint& b) {
    return std::abs(b.w - a.w) / std::min(a.w, b.w);
}

// Pieces each way for the quad 0-1-2-3.
int piecesFor(const SoftPoint c[4], const SoftTexels* texels) {
    const float change =
        std::max(wChange(c[0], c[1]), wChange(c[3], c[2])) + std::max(wChange(c[0], c[3]), wChange(c[1], c[2]));
    const float across = std::max(texelsBetween(c[0], c[1], texels), texelsBetween(c[3], c[2], texels)) +
                         std::max(texelsBetween(c[0], c[3], texels), texelsBetween(c[1], c[2], texels));
    const float pieces = std::sqrt(change * across / (4.0f * kStrayTexels));
    return std::clamp(static_cast<int>(std::ceil(pieces)), 1, kMostPieces);
}

// A corner in the window's homogeneous space (x w, y w, w), where the quad is a flat
// parallelogram and its texture coordinates and colours go linearly.
struct Homogeneous {
    float xw, yw, w;
};

Homogeneous homogeneous(const SoftPoint& p) {
    return Homogeneous{p.x * p.w, p.y * p.w, p.w};
}

// The quad's corners are those of a parallelogram in homogeneous space, as any flat rectangle
// turned in 3D gives (the engine's two triangles then show the same as its bilinear grid).
bool isParallelogram(const SoftPoint corners[4]) {
    const Homogeneous h0 = homogeneous(corners[0]);
    const Homogeneous h1 = homogeneous(corners[1]);
    const Homogeneous h2 = homogeneous(corners[2]);
    const Homogeneous h3 = homogeneous(corners[3]);
    const float size = std::abs(h0.xw) + std::abs(h0.yw) + std::abs(h2.xw) + std::abs(h2.yw) + 1.0f;
    const float tolerance = size * 1e-5f;
    return std::abs(h0.xw + h2.xw - h1.xw - h3.xw) <= tolerance &&
           std::abs(h0.yw + h2.yw - h1.yw - h3.yw) <= tolerance &&
           std::abs(h0.w + h2.w - h1.w - h3.w) <= (h0.w + h2.w) * 1e-5f;
}

uint8_t channel(float value) {
    return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

// The point at (s, t) of the quad (s from corner 0 to 1, t from 0 to 3), drawn flat.
SoftPoint pointAt(const SoftPoint corners[4], float s, float t) {
    const float k[4] = {(1 - s) * (1 - t), s * (1 - t), s * t, (1 - s) * t};
    float xw = 0, yw = 0, w = 0, u = 0, v = 0, r = 0, g = 0, b = 0, a = 0;
    for (int i = 0; i < 4; ++i) {
        const SoftPoint& c = corners[i];
        xw += k[i] * c.x * c.w;
        yw += k[i] * c.y * c.w;
        w += k[i] * c.w;
        u += k[i] * c.u;
        v += k[i] * c.v;
        r += k[i] * c.color.r;
        g += k[i] * c.color.g;
        b += k[i] * c.color.b;
        a += k[i] * c.color.a;
    }
    return SoftPoint{xw / w, yw / w, 1.0f, u, v, Color4B(channel(r), channel(g), channel(b), channel(a))};
}

void convertRows(const uint8_t* rgba, size_t count, uint32_t* words, bool& opaque) {
    for (size_t i = 0; i < count; ++i, rgba += 4) {
        words[i] = (uint32_t{rgba[3]} << 24) | (uint32_t{rgba[0]} << 16) | (uint32_t{rgba[1]} << 8) | rgba[2];
        opaque = opaque && rgba[3] == 255;
    }
}

}  // namespace

void SoftRenderer::releasePicture(Texture2D* texture) {
    pictures_.remove(texture);
    delete recordOf(texture);
    texture->rendererData = nullptr;
}

SoftRenderer::SoftRenderer() = default;

SoftRenderer::~SoftRenderer() {
    // A renderer made after this one must find no record of ours.
    for (Texture2D* texture : pictures_.all()) {
        releasePicture(texture);
    }
}

uint32_t SoftRenderer::wordOf(const Color4B& color) {
    return (uint32_t{color.a} << 24) | (uint32_t{color.r} << 16) | (uint32_t{color.g} << 8) | color.b;
}

void SoftRenderer::setSurface(uint32_t* pixels, int width, int height, int stride) {
    if (pixels != surface_.pixels || width != surface_.width || height != surface_.height ||
        stride != surface_.stride) {
        surfaceHoldsFrame_ = false;
    }
    if (width != surface_.width || height != surface_.height) {
        screenStencil_ = Stencil{};
        // Kept pictures were filtered for the window's old scale.
        filtered_.clear();
        filtered_.setCapacity(SoftFilteredCache::capacityFor(width, height));
    }
    surface_ = SoftImage{pixels, std::max(0, width), std::max(0, height), stride};
}

void SoftRenderer::windowShown() {
    windowDrawnWhole_ = false;
    windowParts_.clear();
}

void SoftRenderer::draw(const DrawList& list, const std::vector<RedrawRect>& parts) {
    if (!list.target()) {
        filtered_.beginFrame();
    }
    if (redrawParts() > 0) {
        list.paintWith(*this, parts);
    } else {
        list.paintWith(*this, {});
    }
}

void SoftRenderer::beginFrame(const DrawList& list, const RedrawRect* part) {
    const FrameInfo& frame = list.frame();
    pictures_.setScreenPixelsWide(surface_.width);
    pictures_.setScreenPointsWide(frame.winSize.width);
    Target window;
    window.image = surface_;
    window.pointWidth = frame.winSize.width;
    window.pointHeight = frame.winSize.height;
    window.topRowFirst = true;
    window.scissor = wholeOf(surface_);
    if (part) {
        // Only the changed part is cleared and drawn; the rest of the last frame stays. The
        // rectangle comes from the bottom-left corner, the surface's rows from the top.
        const SoftRect rows{part->x, surface_.height - part->y - part->height, part->x + part->width,
                            surface_.height - part->y};
        window.scissor = intersection(window.scissor, rows);
        if (!isEmpty(window.scissor)) {
            windowParts_.push_back(WindowPart{window.scissor.x0, window.scissor.y0,
                                              window.scissor.x1 - window.scissor.x0,
                                              window.scissor.y1 - window.scissor.y0});
        }
    } else {
        windowDrawnWhole_ = true;
    }
    targets_.assign(1, window);
    stencilPass_ = false;
    quads_ = 0;
    if (window.image.pixels) {
        SoftRasterizer::clear(window.image, window.scissor, wordOf(list.startColor()));
    }
}

void SoftRenderer::endFrame() {
    surfaceHoldsFrame_ = surface_.pixels != nullptr;
    lastQuads_ = quads_;
}

SoftTextureRecord* SoftRenderer::recordFor(Texture2D* texture) {
    SoftTextureRecord* record = recordOf(texture);
    const bool current =
        record && (texture->isRenderTarget() || record->version == texture->getVersion() || !texture->hasPixels()) &&
        pictures_.keepsStoredSize(texture, *record);
    if (!current) {
        if (!record) {
            record = new SoftTextureRecord;
            record->owner = this;
            texture->rendererData = static_cast<StoredPicture*>(record);
            pictures_.add(texture);
        }
        store(texture, *record);
        record->version = texture->getVersion();
        if (texture->hasPixels()) {
            texture->releaseCpuPixels();
        }
    }
    return record;
}

void SoftRenderer::store(Texture2D* texture, SoftTextureRecord& record) {
    pictures_.chooseStoredSize(texture, record);
    const auto width = static_cast<size_t>(record.storedWidth);
    // The words kept at another size go before the new ones come: never both in memory.
    record.words.clear();
    record.words.shrink_to_fit();
    record.words.resize(width * static_cast<size_t>(record.storedHeight), 0);  // transparent
    record.opaque = false;
    record.opaqueBlocks = SoftOpaqueBlocks{};
    if (texture->isRenderTarget() || (!texture->hasPixels() && !texture->isFileBacked())) {
        return;
    }
    bool opaque = true;
    StoredPictures::stream(texture, record, [&](int first, int count, const uint8_t* rgba) {
        convertRows(rgba, width * static_cast<size_t>(count), &record.words[width * static_cast<size_t>(first)],
                    opaque);
    });
    record.opaque = opaque;
    if (!opaque) {
        record.opaqueBlocks.build(record.words.data(), record.storedWidth, record.storedHeight, record.storedWidth);
    }
}

SoftRenderer::Stencil& SoftRenderer::stencilOf(Target& target) {
    Stencil& stencil = target.texture ? recordOf(target.texture)->stencil : screenStencil_;
    const size_t size = static_cast<size_t>(target.image.width) * static_cast<size_t>(target.image.height);
    if (stencil.bits.size() != size) {
        stencil = Stencil{};
        stencil.bits.assign(size, 0);
    }
    return stencil;
}

void SoftRenderer::toPoints(const Vertex* in, int count, SoftPoint* out) const {
    const Target& target = targets_.back();
    const float scaleX = static_cast<float>(target.image.width) / target.pointWidth;
    const float scaleY = static_cast<float>(target.image.height) / target.pointHeight;
    const auto height = static_cast<float>(target.image.height);
    for (int i = 0; i < count; ++i) {
        const float y = in[i].y * scaleY;
        out[i] =
            SoftPoint{in[i].x * scaleX, target.topRowFirst ? height - y : y, in[i].w, in[i].u, in[i].v, in[i].color};
    }
}

// Clip level n (1-based) owns stencil bit n-1. A pixel is inside the clip stack when every
// enclosing bit is set (or, for an inverted level, its own bit is clear); levels deeper than
// the stencil has bits draw as the deepest one it has.
bool SoftRenderer::prepareDraw(SoftDraw& draw, SoftStencil& stencil, SoftRect& written) {
    if (targets_.empty() || !targets_.back().image.pixels) {
        return false;
    }
    Target& target = targets_.back();
    draw.target = &target.image;
    draw.rowsRunDown = target.topRowFirst;
    draw.scissor = target.scissor;
    draw.stencil = nullptr;
    written = SoftRect{};
    const size_t levels = std::min<size_t>(target.clips.size(), kStencilLevels);
    if (levels > 0) {
        Stencil& bits = stencilOf(target);
        const bool pass = stencilPass_ && target.clips.size() <= kStencilLevels;
        const size_t enclosing = pass ? levels - 1 : levels;
        stencil = SoftStencil{bits.bits.data(), target.image.width};
        for (size_t level = 0; level < enclosing; ++level) {
            const auto bit = static_cast<uint8_t>(1u << level);
            stencil.testMask |= bit;
            if (!target.clips[level].inverted) {
                stencil.testReference |= bit;
                draw.scissor = intersection(draw.scissor, bits.dirty[level]);  // nothing is set elsewhere
            }
        }
        if (pass) {
            stencil.writeBit = static_cast<uint8_t>(1u << (levels - 1));
            stencil.alphaThreshold = target.clips[levels - 1].alphaThreshold;
            written = draw.scissor;
        }
        draw.stencil = &stencil;
    }
    return !isEmpty(draw.scissor);
}

// The level's bit may now be set within the pixels the points cover.
void SoftRenderer::noteStencilWritten(const SoftPoint* points, int count, const SoftRect& written) {
    if (count <= 0 || isEmpty(written)) {
        return;
    }
    float x0 = points[0].x;
    float x1 = points[0].x;
    float y0 = points[0].y;
    float y1 = points[0].y;
    for (int i = 1; i < count; ++i) {
        x0 = std::min(x0, points[i].x);
        x1 = std::max(x1, points[i].x);
        y0 = std::min(y0, points[i].y);
        y1 = std::max(y1, points[i].y);
    }
    const SoftRect covered{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)),
                           static_cast<int>(std::ceil(x1)) + 1, static_cast<int>(std::ceil(y1)) + 1};
    Target& target = targets_.back();
    const size_t level = std::min<size_t>(target.clips.size(), kStencilLevels) - 1;
    SoftRect& dirty = stencilOf(target).dirty[level];
    dirty = unionOf(dirty, intersection(covered, written));
}

void SoftRenderer::drawQuad(Texture2D* texture, const Vertex v[4]) {
    SoftTexels texels;
    if (texture) {
        const SoftTextureRecord* record = recordFor(texture);
        texels = SoftTexels{record->words.data(),
                            record->storedWidth,
                            record->storedHeight,
                            record->storedWidth,
                            record->opaque,
                            texture->isRenderTarget() ? nullptr : &record->opaqueBlocks,
                            texture->hasPremultipliedAlpha()};
        // A render target's pixels change without a new version: it is never kept filtered.
        texels.pictureId = texture->isRenderTarget() ? 0 : texture->getId();
        texels.pictureVersion = record->version;
    }
    SoftDraw draw;
    SoftStencil stencil;
    SoftRect written;
    if (!prepareDraw(draw, stencil, written)) {
        return;
    }
    draw.texels = texture ? &texels : nullptr;
    draw.cache = targets_.size() == 1 ? &filtered_ : nullptr;
    SoftPoint corners[4];
    toPoints(v, 4, corners);
    if (!fillInPieces(draw, corners)) {
        SoftRasterizer::fillQuad(draw, corners);
    }
    noteStencilWritten(corners, 4, written);
    ++quads_;
}

// Dividing by w at every pixel is the slow way to draw in perspective: a quad whose corners' w
// differ (a dialog tilting in 3D) goes as a grid of flat pieces whose corners are exact
// perspective points, shared between neighbours so that no pixel falls between two pieces.
bool SoftRenderer::fillInPieces(const SoftDraw& draw, const SoftPoint corners[4]) {
    const bool flat = corners[0].w == corners[1].w && corners[0].w == corners[2].w && corners[0].w == corners[3].w;
    if (flat || std::min({corners[0].w, corners[1].w, corners[2].w, corners[3].w}) <= 0.0f ||
        !isParallelogram(corners)) {
        return false;
    }
    const int across = piecesFor(corners, draw.texels);
    const int up = across;
    const auto columns = static_cast<size_t>(across) + 1;
    grid_.resize(columns * (static_cast<size_t>(up) + 1));
    for (int row = 0; row <= up; ++row) {
        for (int column = 0; column <= across; ++column) {
            grid_[static_cast<size_t>(row) * columns + static_cast<size_t>(column)] =
                pointAt(corners, static_cast<float>(column) / static_cast<float>(across),
                        static_cast<float>(row) / static_cast<float>(up));
        }
    }
    for (size_t row = 0; row < static_cast<size_t>(up); ++row) {
        for (size_t column = 0; column < static_cast<size_t>(across); ++column) {
            const size_t at = row * columns + column;
            const SoftPoint piece[4] = {grid_[at], grid_[at + 1], grid_[at + columns + 1], grid_[at + columns]};
            SoftRasterizer::fillQuad(draw, piece);
        }
    }
    return true;
}

void SoftRenderer::drawTriangles(const Vertex* vertices, int count) {
    count -= count % 3;
    if (count < 3) {
        return;
    }
    SoftDraw draw;
    SoftStencil stencil;
    SoftRect written;
    if (!prepareDraw(draw, stencil, written)) {
        return;
    }
    scratch_.resize(static_cast<size_t>(count));
    toPoints(vertices, count, scratch_.data());
    // One colour throughout (a drawing tilted in 3D): nothing to interpolate, so no w to divide by.
    const bool oneColour = std::all_of(vertices, vertices + count,
                                       [&](const Vertex& vertex) { return vertex.color == vertices[0].color; });
    if (oneColour) {
        for (SoftPoint& point : scratch_) {
            point.w = 1.0f;
        }
    }
    SoftRasterizer::fillTriangles(draw, scratch_.data(), count);
    noteStencilWritten(scratch_.data(), count, written);
}

void SoftRenderer::beginClip(float alphaThreshold, bool inverted) {
    if (targets_.empty()) {
        return;
    }
    Target& target = targets_.back();
    if (target.clips.size() >= kStencilLevels) {
        log("SoftRenderer: clips nested deeper than %d are drawn unclipped", kStencilLevels);
    }
    target.clips.push_back(Clip{inverted, alphaThreshold});
    if (target.clips.size() > kStencilLevels || !target.image.pixels) {
        return;
    }
    // The level's bit starts clear everywhere; only where it was set last needs clearing.
    Stencil& stencil = stencilOf(target);
    const size_t level = target.clips.size() - 1;
    SoftRect& dirty = stencil.dirty[level];
    const auto keep = static_cast<uint8_t>(~(1u << level));
    for (int y = dirty.y0; y < dirty.y1; ++y) {
        uint8_t* row = &stencil.bits[static_cast<size_t>(y) * static_cast<size_t>(target.image.width)];
        for (int x = dirty.x0; x < dirty.x1; ++x) {
            row[x] &= keep;
        }
    }
    dirty = SoftRect{};
    stencilPass_ = true;
}

void SoftRenderer::beginClippedContent() {
    stencilPass_ = false;
}

void SoftRenderer::endClip() {
    if (targets_.empty() || targets_.back().clips.empty()) {
        return;
    }
    targets_.back().clips.pop_back();
    stencilPass_ = false;
}

void SoftRenderer::beginRenderTarget(Texture2D* target, bool clear, const Color4B& clearColor) {
    if (!target) {
        return;
    }
    // Off-screen passes come between frames: nothing goes to the window until its next frame.
    targets_.assign(1, Target{});
    SoftTextureRecord* record = recordFor(target);
    Target pass;
    pass.image = SoftImage{record->words.data(), record->storedWidth, record->storedHeight, record->storedWidth};
    const Size points = target->getContentSize();
    pass.pointWidth = points.width;
    pass.pointHeight = points.height;
    pass.scissor = wholeOf(pass.image);
    pass.texture = target;
    targets_.push_back(pass);
    stencilPass_ = false;
    if (clear) {
        SoftRasterizer::clear(pass.image, pass.scissor, wordOf(clearColor));
    }
}

void SoftRenderer::endRenderTarget() {
    if (targets_.size() <= 1) {
        return;
    }
    targets_.pop_back();
    stencilPass_ = false;
}

Image SoftRenderer::readFrame() const {
    Image image(surface_.width, surface_.height);
    if (!surface_.pixels) {
        return image;
    }
    std::vector<uint8_t>& out = image.data();
    for (int y = 0; y < surface_.height; ++y) {
        const uint32_t* row = surface_.pixels + static_cast<ptrdiff_t>(y) * surface_.stride;
        uint8_t* p = &out[static_cast<size_t>(y) * static_cast<size_t>(surface_.width) * 4];
        for (int x = 0; x < surface_.width; ++x, p += 4) {
            p[0] = static_cast<uint8_t>(row[x] >> 16);
            p[1] = static_cast<uint8_t>(row[x] >> 8);
            p[2] = static_cast<uint8_t>(row[x]);
            p[3] = 255;  // the window is opaque whatever the alpha channel says
        }
    }
    return image;
}

std::vector<uint8_t> SoftRenderer::targetPixels(const Texture2D* target) const {
    const SoftTextureRecord* record = recordOf(target);
    std::vector<uint8_t> rgba;
    if (!record || !target->isRenderTarget()) {
        return rgba;
    }
    rgba.resize(record->words.size() * 4);
    for (size_t i = 0; i < record->words.size(); ++i) {
        const uint32_t word = record->words[i];
        rgba[i * 4] = static_cast<uint8_t>(word >> 16);
        rgba[i * 4 + 1] = static_cast<uint8_t>(word >> 8);
        rgba[i * 4 + 2] = static_cast<uint8_t>(word);
        rgba[i * 4 + 3] = static_cast<uint8_t>(word >> 24);
    }
    return rgba;
}

std::vector<std::string> SoftRenderer::residentTextures() const {
    std::vector<std::string> lines;
    for (const Texture2D* texture : pictures_.stored()) {
        const SoftTextureRecord* record = recordOf(texture);
        lines.push_back(StoredPictures::residentLine(texture, record->storedWidth, record->storedHeight));
    }
    return lines;
}

}  // namespace lx
