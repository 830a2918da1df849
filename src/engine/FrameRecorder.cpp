#include "engine/FrameRecorder.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/Renderer.h"
#include "engine/Texture2D.h"

namespace lx {

namespace {

// Past this share of the window, drawing it whole costs no more than drawing the part.
constexpr float kWholeFrameShare = 0.5f;
// Two changed parts closer than this (what one rectangle around both adds, as a share of the
// window) are drawn as one: each part costs a pass over the frame's commands.
constexpr float kPartCostShare = 0.01f;
// Window pixels added around the change: a quad's edge pixels are shaded by its own rules.
constexpr int kMarginPixels = 2;
// How far a picture may lag behind its place before it is drawn again: a step this small leaves
// no mark the eye can follow, and a slow drift draws every few ticks instead of every tick.
constexpr float kDriftPixels = 0.25f;

// The same drawing of the same picture, but for its vertices and the picture's pixels.
bool samePictureApartFromVertices(const DrawCommand& a, const DrawCommand& b) {
    return a.kind == b.kind && a.textureId == b.textureId && a.alphaThreshold == b.alphaThreshold &&
           a.inverted == b.inverted && a.vertexCount == b.vertexCount;
}

// The same drawing moved by less than `pixels` in x and y (window pixels per target point:
// toPixels), its perspective unchanged to the same precision. Its picture may have changed: a
// board whose row glides still waits where it is shown.
bool driftsLessThan(const DrawCommand& now, std::span<const Vertex> vertices, const DrawCommand& shown,
                    std::span<const Vertex> shownVertices, float pixels, const Vec2& toPixels) {
    if (!samePictureApartFromVertices(now, shown) || vertices.empty()) {
        return false;
    }
    // GL divides by w and interpolates in perspective: scaling every w alike changes nothing,
    // while a change in their ratios moves the texture inside the quad by about a quarter of
    // that change times the quad's size.
    const float extent = std::max(now.extent.size.width * toPixels.x, now.extent.size.height * toPixels.y);
    const float ratioSlack = 4.0f * pixels / std::max(extent, 1.0f);
    const float firstRatio = vertices[0].w / shownVertices[0].w;
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& here = vertices[i];
        const Vertex& then = shownVertices[i];
        if (here.u != then.u || here.v != then.v || here.color != then.color ||
            std::abs(here.x - then.x) * toPixels.x >= pixels || std::abs(here.y - then.y) * toPixels.y >= pixels ||
            !(std::abs(here.w / then.w - firstRatio) <= ratioSlack * firstRatio)) {
            return false;
        }
    }
    return true;
}

// A corner in homogeneous target space (x w, y w, w), where a flat rectangle seen in perspective
// is a parallelogram and its texture coordinates run linearly.
struct Homogeneous {
    float xw = 0.0f;
    float yw = 0.0f;
    float w = 0.0f;
};

Homogeneous homogeneous(const Vertex& v) {
    return Homogeneous{v.x * v.w, v.y * v.w, v.w};
}

// Where the texture coordinates `part` of the quad show (target points), `around` texels more on
// every side (`texels`: the picture's size in texels): false when the quad is no flat rectangle
// seen in perspective with its picture running straight along its edges.
bool whereShown(std::span<const Vertex> quad, const Rect& part, float around, const Size& texels, Rect& shown) {
    if (quad.size() != 4 || texels.width <= 0.0f || texels.height <= 0.0f) {
        return false;
    }
    const Homogeneous h0 = homogeneous(quad[0]);
    const Homogeneous h1 = homogeneous(quad[1]);
    const Homogeneous h2 = homogeneous(quad[2]);
    const Homogeneous h3 = homogeneous(quad[3]);
    const float size = std::abs(h0.xw) + std::abs(h0.yw) + std::abs(h2.xw) + std::abs(h2.yw) + 1.0f;
    const bool parallelogram = std::abs(h0.xw + h2.xw - h1.xw - h3.xw) <= size * 1e-5f &&
                               std::abs(h0.yw + h2.yw - h1.yw - h3.yw) <= size * 1e-5f &&
                               std::abs(h0.w + h2.w - h1.w - h3.w) <= (h0.w + h2.w) * 1e-5f;
    // s runs from corner 0 to 1, t from 0 to 3; u and v each along one of them.
    const float uS = quad[1].u - quad[0].u;
    const float vS = quad[1].v - quad[0].v;
    const float uT = quad[3].u - quad[0].u;
    const float vT = quad[3].v - quad[0].v;
    const bool straight = (vS == 0.0f && uT == 0.0f) || (uS == 0.0f && vT == 0.0f);
    const float det = uS * vT - uT * vS;
    if (!parallelogram || !straight || det == 0.0f || quad[2].u != quad[1].u + uT || quad[2].v != quad[1].v + vT) {
        return false;
    }
    const float us[2] = {part.getMinX() - around / texels.width, part.getMaxX() + around / texels.width};
    const float vs[2] = {part.getMinY() - around / texels.height, part.getMaxY() + around / texels.height};
    float x0 = INFINITY;
    float y0 = INFINITY;
    float x1 = -INFINITY;
    float y1 = -INFINITY;
    for (const float u : us) {
        for (const float v : vs) {
            const float du = u - quad[0].u;
            const float dv = v - quad[0].v;
            const float s = std::clamp((du * vT - uT * dv) / det, 0.0f, 1.0f);
            const float t = std::clamp((uS * dv - du * vS) / det, 0.0f, 1.0f);
            const float w = h0.w + s * (h1.w - h0.w) + t * (h3.w - h0.w);
            if (!(w > 0.0f)) {
                return false;
            }
            const float x = (h0.xw + s * (h1.xw - h0.xw) + t * (h3.xw - h0.xw)) / w;
            const float y = (h0.yw + s * (h1.yw - h0.yw) + t * (h3.yw - h0.yw)) / w;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
    }
    shown = Rect(x0, y0, x1 - x0, y1 - y0);
    return true;
}

}  // namespace

void FrameRecorder::forgetLastFrame() {
    havePrevious_ = false;
    previous_.clear();
}

namespace {

float areaOf(const Rect& r) {
    return r.size.width * r.size.height;
}

// What one rectangle around both costs beyond the two.
float growthOfMerging(const Rect& a, const Rect& b) {
    return areaOf(a.unionWithRect(b)) - areaOf(a) - areaOf(b);
}

// Gathers changed rectangles into parts: a rectangle joins a part it overlaps or lies close to
// (one rectangle around both costs less than drawing the two apart, a pass over the frame's
// commands each); then the parts closest to each other merge until at most `most` are left.
std::vector<Rect> partsOf(const std::vector<Rect>& changed, size_t most, float closeArea) {
    std::vector<Rect> parts;
    for (const Rect& rect : changed) {
        auto near = std::find_if(parts.begin(), parts.end(),
                                 [&](const Rect& part) { return growthOfMerging(part, rect) <= closeArea; });
        if (near != parts.end()) {
            *near = near->unionWithRect(rect);
        } else {
            parts.push_back(rect);
        }
    }
    for (bool merged = true; merged && parts.size() > 1;) {
        merged = false;
        size_t bestA = 0;
        size_t bestB = 1;
        float best = growthOfMerging(parts[0], parts[1]);
        for (size_t a = 0; a < parts.size(); ++a) {
            for (size_t b = a + 1; b < parts.size(); ++b) {
                const float growth = growthOfMerging(parts[a], parts[b]);
                if (growth < best) {
                    best = growth;
                    bestA = a;
                    bestB = b;
                }
            }
        }
        if (best <= closeArea || parts.size() > most) {
            parts[bestA] = parts[bestA].unionWithRect(parts[bestB]);
            parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(bestB));
            merged = true;
        }
    }
    return parts;
}

}  // namespace

bool FrameRecorder::changedAreas(std::vector<Rect>& areas) {
    if (!sameWindowAsLastFrame() || output_->redrawParts() <= 0) {
        return false;
    }
    const std::vector<DrawCommand>& current = current_->commands();
    const std::vector<DrawCommand>& previous = previous_.commands();
    size_t front = 0;
    const size_t shorter = std::min(current.size(), previous.size());
    while (front < shorter && current_->sameDrawing(front, previous_, front)) {
        ++front;
    }
    size_t back = 0;
    while (back < shorter - front &&
           current_->sameDrawing(current.size() - 1 - back, previous_, previous.size() - 1 - back)) {
        ++back;
    }
    std::vector<Rect> changed;
    // Behind the cover in either list: before it, in that list.
    auto include = [&](const Rect& extent, size_t index, bool inCurrent) {
        const bool behind = cover_.found && index < (inCurrent ? cover_.index : cover_.previousIndex);
        if (cover_.found && !behind) {
            changesOverCover_.push_back(extent);
        }
        includeChange(changed, extent, behind);
    };
    if (current.size() == previous.size()) {
        // The same number of commands: those equal in the same place draw the same pixels, so
        // only the ones that differ bound the change (a clock's label and a button far down the
        // list need not take in everything drawn between them, clips included).
        for (size_t i = front; i + back < current.size(); ++i) {
            if (current_->sameDrawing(i, previous_, i)) {
                continue;
            }
            if (current[i].isClipping() || previous[i].isClipping()) {
                return false;  // what the clip lets through may change anywhere under it
            }
            Rect shownPart;
            if (pictureChangedInPart(i, shownPart)) {
                include(shownPart, i, true);
                include(shownPart, i, false);
                continue;
            }
            include(current[i].extent, i, true);
            include(previous[i].extent, i, false);
        }
    } else {
        for (const std::vector<DrawCommand>* list : {&current, &previous}) {
            for (size_t i = front; i + back < list->size(); ++i) {
                const DrawCommand& command = (*list)[i];
                if (command.isClipping()) {
                    return false;  // what the clip lets through may change anywhere under it
                }
                include(command.extent, i, list == &current);
            }
        }
    }
    compared_ = true;
    if (changed.empty()) {
        // Nothing to draw where all that changed lies behind the cover.
        areas.assign(cover_.found ? 0 : 1, Rect());
        return true;
    }
    const float window = current_->frame().winSize.width * current_->frame().winSize.height;
    const size_t most = static_cast<size_t>(output_->redrawParts());
    areas = partsOf(changed, most, kPartCostShare * window);
    float total = 0.0f;
    for (const Rect& part : areas) {
        total += areaOf(part);
    }
    return total < kWholeFrameShare * window;
}

bool FrameRecorder::pictureChangedInPart(size_t index, Rect& area) const {
    const DrawCommand& now = current_->commands()[index];
    const DrawCommand& then = previous_.commands()[index];
    Rect part;
    if (now.kind != DrawCommand::Kind::Quad || now.texture == nullptr || !samePictureApartFromVertices(now, then) ||
        now.textureVersion != then.textureVersion + 1 || now.texture->getVersion() != now.textureVersion ||
        !now.texture->changedOnlyIn(then.textureVersion, part)) {
        return false;
    }
    const std::span<const Vertex> quad = current_->vertices(now);
    const std::span<const Vertex> shown = previous_.vertices(then);
    if (!std::equal(quad.begin(), quad.end(), shown.begin(), shown.end())) {
        return false;
    }
    // The filtering reaches a texel beyond the part, or as many as one window pixel spans.
    const Size texels(static_cast<float>(now.texture->getPixelsWide()),
                      static_cast<float>(now.texture->getPixelsHigh()));
    const Vec2 toPixels = pixelsPerPoint();
    const float pixelsAcross = std::max(now.extent.size.width * toPixels.x, now.extent.size.height * toPixels.y);
    const float texelsPerPixel = std::max(texels.width, texels.height) / std::max(pixelsAcross, 1.0f);
    return whereShown(quad, part, 2.0f + 2.0f * texelsPerPixel, texels, area);
}

FrameRecorder::Cover FrameRecorder::findCover() const {
    Cover cover;
    if (!havePrevious_ || output_->redrawParts() <= 0) {
        return cover;
    }
    // The last quad outside every clip that hides something; the same picture in both frames.
    const auto lastHiding = [](const std::vector<DrawCommand>& commands, size_t& index) {
        for (size_t i = commands.size(); i-- > 0;) {
            const DrawCommand& command = commands[i];
            if (command.hides.size.width > 0.0f && command.hides.size.height > 0.0f && command.clipDepth == 0) {
                index = i;
                return true;
            }
        }
        return false;
    };
    const std::vector<DrawCommand>& current = current_->commands();
    const std::vector<DrawCommand>& previous = previous_.commands();
    size_t now = 0;
    size_t then = 0;
    if (!lastHiding(current, now) || !lastHiding(previous, then) ||
        current[now].textureId != previous[then].textureId) {
        return cover;
    }
    const Rect& here = current[now].hides;
    const Rect& before = previous[then].hides;
    const Vec2 toPixels = pixelsPerPoint();
    const float left = std::max(here.getMinX(), before.getMinX());
    const float right = std::min(here.getMaxX(), before.getMaxX());
    const float bottom = std::max(here.getMinY(), before.getMinY());
    const float top = std::min(here.getMaxY(), before.getMaxY());
    // A pixel on the edge may be shaded partly from outside: the cover starts one further in.
    cover.x0 = static_cast<int>(std::ceil(left * toPixels.x)) + 1;
    cover.x1 = static_cast<int>(std::floor(right * toPixels.x)) - 1;
    cover.y0 = static_cast<int>(std::ceil(bottom * toPixels.y)) + 1;
    cover.y1 = static_cast<int>(std::floor(top * toPixels.y)) - 1;
    cover.index = now;
    cover.previousIndex = then;
    cover.found = cover.x1 > cover.x0 && cover.y1 > cover.y0;
    return cover;
}

void FrameRecorder::includeChange(std::vector<Rect>& changed, const Rect& extent, bool behind) const {
    if (!behind) {
        changed.push_back(extent);
        return;
    }
    // The cover in points, where a change behind it cannot show.
    const Vec2 toPixels = pixelsPerPoint();
    const float left = static_cast<float>(cover_.x0) / toPixels.x;
    const float right = static_cast<float>(cover_.x1) / toPixels.x;
    const float bottom = static_cast<float>(cover_.y0) / toPixels.y;
    const float top = static_cast<float>(cover_.y1) / toPixels.y;
    const float x0 = extent.getMinX();
    const float x1 = extent.getMaxX();
    const float y0 = extent.getMinY();
    const float y1 = extent.getMaxY();
    const auto add = [&](float a0, float b0, float a1, float b1) {
        if (a1 > a0 && b1 > b0) {
            changed.push_back(Rect(a0, b0, a1 - a0, b1 - b0));
        }
    };
    add(x0, y0, x1, std::min(y1, bottom));                                  // below it
    add(x0, std::max(y0, top), x1, y1);                                     // above it
    add(x0, std::max(y0, bottom), std::min(x1, left), std::min(y1, top));   // to its left
    add(std::max(x0, right), std::max(y0, bottom), x1, std::min(y1, top));  // to its right
}

std::vector<RedrawRect> FrameRecorder::splitAtCover(const std::vector<RedrawRect>& parts, bool keepInside) const {
    // Inside the cover only what is drawn from it on shows: where nothing of that changed, the
    // pixels stay (the rows of a level row gliding on a board are redrawn, not the whole board).
    std::vector<RedrawRect> changedOver;
    if (!keepInside && !changesOverCover_.empty()) {
        const float window = current_->frame().winSize.width * current_->frame().winSize.height;
        const size_t most = static_cast<size_t>(std::max(output_->redrawParts(), 1));
        changedOver = partsInWindow(partsOf(changesOverCover_, most, kPartCostShare * window));
    }
    std::vector<RedrawRect> pieces;
    const auto add = [&](int x0, int y0, int x1, int y1, size_t first) {
        if (x1 > x0 && y1 > y0) {
            pieces.push_back(RedrawRect{x0, y0, x1 - x0, y1 - y0, first});
        }
    };
    for (const RedrawRect& part : parts) {
        const int x0 = part.x;
        const int y0 = part.y;
        const int x1 = part.x + part.width;
        const int y1 = part.y + part.height;
        const int inX0 = std::clamp(cover_.x0, x0, x1);
        const int inX1 = std::clamp(cover_.x1, x0, x1);
        const int inY0 = std::clamp(cover_.y0, y0, y1);
        const int inY1 = std::clamp(cover_.y1, y0, y1);
        add(x0, y0, x1, inY0, part.firstCommand);      // below the cover
        add(x0, inY1, x1, y1, part.firstCommand);      // above it
        add(x0, inY0, inX0, inY1, part.firstCommand);  // to its left
        add(inX1, inY0, x1, inY1, part.firstCommand);  // to its right
        if (keepInside) {
            add(inX0, inY0, inX1, inY1, cover_.index);
            continue;
        }
        // Bands across the whole piece: each row of it is drawn as when the piece is drawn whole.
        for (const RedrawRect& change : changedOver) {
            if (change.x < inX1 && change.x + change.width > inX0) {
                add(inX0, std::max(inY0, change.y), inX1, std::min(inY1, change.y + change.height), cover_.index);
            }
        }
    }
    return pieces;
}

bool FrameRecorder::toRedrawRectangle(const Rect& area, RedrawRect& part) const {
    const Vec2 toPixels = pixelsPerPoint();
    const FrameInfo& frame = current_->frame();
    const int width = static_cast<int>(frame.frameSize.width);
    const int height = static_cast<int>(frame.frameSize.height);
    const int x0 = std::clamp(static_cast<int>(std::floor(area.getMinX() * toPixels.x)) - kMarginPixels, 0, width);
    const int y0 = std::clamp(static_cast<int>(std::floor(area.getMinY() * toPixels.y)) - kMarginPixels, 0, height);
    const int x1 = std::clamp(static_cast<int>(std::ceil(area.getMaxX() * toPixels.x)) + kMarginPixels, 0, width);
    const int y1 = std::clamp(static_cast<int>(std::ceil(area.getMaxY() * toPixels.y)) + kMarginPixels, 0, height);
    part = RedrawRect{x0, y0, x1 - x0, y1 - y0};
    return x1 > x0 && y1 > y0;
}

std::vector<RedrawRect> FrameRecorder::partsInWindow(const std::vector<Rect>& areas) const {
    std::vector<RedrawRect> parts;
    for (const Rect& area : areas) {
        RedrawRect part;
        if (toRedrawRectangle(area, part)) {
            parts.push_back(part);
        }
    }
    return parts;
}

FrameInfo FrameRecorder::around(const std::vector<RedrawRect>& parts) const {
    FrameInfo all = current_->frame();
    if (parts.empty()) {
        return all;
    }
    int left = parts.front().x;
    int bottom = parts.front().y;
    int right = left;
    int top = bottom;
    for (const RedrawRect& part : parts) {
        left = std::min(left, part.x);
        bottom = std::min(bottom, part.y);
        right = std::max(right, part.x + part.width);
        top = std::max(top, part.y + part.height);
    }
    all.redrawX = left;
    all.redrawY = bottom;
    all.redrawWidth = right - left;
    all.redrawHeight = top - bottom;
    return all;
}

Vec2 FrameRecorder::pixelsPerPoint() const {
    const FrameInfo& frame = current_->frame();
    return Vec2(frame.frameSize.width / frame.winSize.width, frame.frameSize.height / frame.winSize.height);
}

bool FrameRecorder::sameWindowAsLastFrame() const {
    const FrameInfo& frame = current_->frame();
    return havePrevious_ && frame.winSize == last_.winSize && frame.frameSize == last_.frameSize &&
           current_->startColor() == previous_.startColor();
}

void FrameRecorder::keepDriftsWhereShown() {
    std::vector<DrawCommand>& current = current_->commands();
    const std::vector<DrawCommand>& previous = previous_.commands();
    if (!sameWindowAsLastFrame() || current.size() != previous.size()) {
        return;
    }
    const Vec2 toPixels = pixelsPerPoint();
    for (size_t i = 0; i < current.size(); ++i) {
        DrawCommand& now = current[i];
        const DrawCommand& shown = previous[i];
        const std::span<Vertex> vertices = current_->vertices(now);
        const std::span<const Vertex> shownVertices = previous_.vertices(shown);
        if (!current_->sameDrawing(i, previous_, i) &&
            driftsLessThan(now, vertices, shown, shownVertices, kDriftPixels, toPixels)) {
            std::copy(shownVertices.begin(), shownVertices.end(), vertices.begin());
            now.extent = shown.extent;
        }
    }
}

void FrameRecorder::keep(DrawList& frame) {
    std::swap(previous_, frame);
    havePrevious_ = true;
    current_ = nullptr;
}

void FrameRecorder::present(DrawList& frame, Renderer& output) {
    if (&output != output_) {
        output_ = &output;
        forgetLastFrame();
    }
    current_ = &frame;
    // A drawing that only drifted is drawn where it is shown, even in a frame that draws other
    // changes: later drifts add up against that place.
    keepDriftsWhereShown();
    sent_ = !(sameWindowAsLastFrame() && frame.drawsAsDoes(previous_));
    if (!sent_) {
        current_ = nullptr;
        return;
    }
    std::vector<Rect> areas;
    std::vector<RedrawRect> parts;
    cover_ = findCover();
    changesOverCover_.clear();
    compared_ = false;
    const bool inParts = changedAreas(areas);
    if (inParts) {
        parts = partsInWindow(areas);
    } else if (cover_.found) {
        const FrameInfo& window = frame.frame();
        parts.assign(
            1, RedrawRect{0, 0, static_cast<int>(window.frameSize.width), static_cast<int>(window.frameSize.height)});
    }
    if (cover_.found) {
        // Behind the cover the earlier commands need no drawing; a whole frame drawn for a
        // reason other than the size of what changed draws the cover's inside whatever changed.
        parts = splitAtCover(parts, !compared_);
    }
    if ((inParts || cover_.found) && parts.empty()) {
        // All that changed lies outside the window, or behind the cover: the screen already shows this frame.
        sent_ = false;
        keep(frame);
        return;
    }
    output.draw(frame, parts);
    last_ = around(parts);
    keep(frame);
}

}  // namespace lx
