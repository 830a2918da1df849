#include "engine/FrameRecorder.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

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

bool sameVertex(const Vertex& a, const Vertex& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.u == b.u && a.v == b.v && a.color == b.color;
}

Rect boundsOf(const Vertex* vertices, int count) {
    float minX = vertices[0].x;
    float maxX = minX;
    float minY = vertices[0].y;
    float maxY = minY;
    for (int i = 1; i < count; ++i) {
        minX = std::min(minX, vertices[i].x);
        maxX = std::max(maxX, vertices[i].x);
        minY = std::min(minY, vertices[i].y);
        maxY = std::max(maxY, vertices[i].y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace

bool FrameRecorder::Command::operator==(const Command& other) const {
    return kind == other.kind && textureId == other.textureId && textureVersion == other.textureVersion &&
           alphaThreshold == other.alphaThreshold && inverted == other.inverted &&
           std::equal(vertices.begin(), vertices.end(), other.vertices.begin(), other.vertices.end(), sameVertex);
}

bool FrameRecorder::Command::driftsLessThan(const Command& shown, float pixels, const Vec2& toPixels) const {
    if (kind != shown.kind || textureId != shown.textureId || textureVersion != shown.textureVersion ||
        alphaThreshold != shown.alphaThreshold || inverted != shown.inverted ||
        vertices.size() != shown.vertices.size() || vertices.empty()) {
        return false;
    }
    // GL divides by w and interpolates in perspective: scaling every w alike changes nothing,
    // while a change in their ratios moves the texture inside the quad by about a quarter of
    // that change times the quad's size.
    const float extent = std::max(bounds.size.width * toPixels.x, bounds.size.height * toPixels.y);
    const float ratioSlack = 4.0f * pixels / std::max(extent, 1.0f);
    const float firstRatio = vertices[0].w / shown.vertices[0].w;
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& now = vertices[i];
        const Vertex& then = shown.vertices[i];
        if (now.u != then.u || now.v != then.v || now.color != then.color ||
            std::abs(now.x - then.x) * toPixels.x >= pixels || std::abs(now.y - then.y) * toPixels.y >= pixels ||
            !(std::abs(now.w / then.w - firstRatio) <= ratioSlack * firstRatio)) {
            return false;
        }
    }
    return true;
}

bool FrameRecorder::Command::fillsOpaque(const Size& target) const {
    if (kind != Kind::Quad || textureId != 0 || vertices.size() != 4) {
        return false;
    }
    const Vertex* v = vertices.data();
    for (int i = 0; i < 4; ++i) {
        if (v[i].w != 1.0f || v[i].color != v[0].color) {
            return false;
        }
    }
    // Corners in the order of a quad upright on screen, so that it is the rectangle they bound.
    const bool upright = v[0].y == v[1].y && v[2].y == v[3].y && v[0].x == v[3].x && v[1].x == v[2].x;
    return v[0].color.a == 255 && upright && bounds.getMinX() <= 0.0f && bounds.getMinY() <= 0.0f &&
           bounds.getMaxX() >= target.width && bounds.getMaxY() >= target.height;
}

void FrameRecorder::setOutput(Renderer* output) {
    if (output != output_) {
        output_ = output;
        forgetLastFrame();
    }
}

void FrameRecorder::forgetLastFrame() {
    havePrevious_ = false;
    previous_.clear();
}

void FrameRecorder::beginFrame(const FrameInfo& frame) {
    frame_ = frame;
    current_.clear();
    sent_ = false;
}

void FrameRecorder::add(Command command) {
    if (targetDepth_ > 0) {
        return;  // drawn into a render target at once, by the output
    }
    current_.push_back(std::move(command));
}

void FrameRecorder::drawQuad(Texture2D* texture, const Vertex v[4]) {
    if (targetDepth_ > 0) {
        output_->drawQuad(texture, v);
        return;
    }
    Command command;
    command.kind = Command::Kind::Quad;
    command.texture = texture;
    command.textureId = texture ? texture->getId() : 0;
    command.textureVersion = texture ? texture->getVersion() : 0;
    command.vertices.assign(v, v + 4);
    command.bounds = boundsOf(v, 4);
    add(std::move(command));
}

void FrameRecorder::drawTriangles(const Vertex* vertices, int count) {
    if (targetDepth_ > 0) {
        output_->drawTriangles(vertices, count);
        return;
    }
    if (count < 3) {
        return;
    }
    Command command;
    command.kind = Command::Kind::Triangles;
    command.vertices.assign(vertices, vertices + count);
    command.bounds = boundsOf(vertices, count);
    add(std::move(command));
}

void FrameRecorder::beginClip(float alphaThreshold, bool inverted) {
    if (targetDepth_ > 0) {
        output_->beginClip(alphaThreshold, inverted);
        return;
    }
    Command command;
    command.kind = Command::Kind::BeginClip;
    command.alphaThreshold = alphaThreshold;
    command.inverted = inverted;
    add(std::move(command));
}

void FrameRecorder::beginClippedContent() {
    if (targetDepth_ > 0) {
        output_->beginClippedContent();
        return;
    }
    Command command;
    command.kind = Command::Kind::ClippedContent;
    add(std::move(command));
}

void FrameRecorder::endClip() {
    if (targetDepth_ > 0) {
        output_->endClip();
        return;
    }
    Command command;
    command.kind = Command::Kind::EndClip;
    add(std::move(command));
}

void FrameRecorder::beginRenderTarget(Texture2D* target, bool clear, const Color4B& clearColor) {
    ++targetDepth_;
    output_->beginRenderTarget(target, clear, clearColor);
}

void FrameRecorder::endRenderTarget() {
    if (targetDepth_ > 0) {
        --targetDepth_;
    }
    output_->endRenderTarget();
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

bool FrameRecorder::changedAreas(std::vector<Rect>& areas) const {
    if (!sameWindowAsLastFrame() || !output_->keepsLastFrame()) {
        return false;
    }
    size_t front = 0;
    const size_t shorter = std::min(current_.size(), previous_.size());
    while (front < shorter && current_[front] == previous_[front]) {
        ++front;
    }
    size_t back = 0;
    while (back < shorter - front && current_[current_.size() - 1 - back] == previous_[previous_.size() - 1 - back]) {
        ++back;
    }
    std::vector<Rect> changed;
    auto include = [&](const Command& command) { changed.push_back(command.bounds); };
    if (current_.size() == previous_.size()) {
        // The same number of commands: those equal in the same place draw the same pixels, so
        // only the ones that differ bound the change (a clock's label and a button far down the
        // list need not take in everything drawn between them, clips included).
        for (size_t i = front; i + back < current_.size(); ++i) {
            if (current_[i] == previous_[i]) {
                continue;
            }
            if (current_[i].isClipping() || previous_[i].isClipping()) {
                return false;  // what the clip lets through may change anywhere under it
            }
            include(current_[i]);
            include(previous_[i]);
        }
    } else {
        for (const std::vector<Command>* list : {&current_, &previous_}) {
            for (size_t i = front; i + back < list->size(); ++i) {
                const Command& command = (*list)[i];
                if (command.isClipping()) {
                    return false;  // what the clip lets through may change anywhere under it
                }
                include(command);
            }
        }
    }
    if (changed.empty()) {
        areas.assign(1, Rect());
        return true;
    }
    const float window = frame_.winSize.width * frame_.winSize.height;
    const size_t most = static_cast<size_t>(std::max(1, output_->redrawPartsPerFrame()));
    areas = partsOf(changed, most, kPartCostShare * window);
    float total = 0.0f;
    for (const Rect& part : areas) {
        total += areaOf(part);
    }
    return total < kWholeFrameShare * window;
}

void FrameRecorder::replay(const Rect* area, size_t first) {
    for (size_t i = first; i < current_.size(); ++i) {
        const Command& command = current_[i];
        switch (command.kind) {
            case Command::Kind::Quad:
                if (!area || command.bounds.intersectsRect(*area)) {
                    output_->drawQuad(command.texture, command.vertices.data());
                }
                break;
            case Command::Kind::Triangles:
                if (!area || command.bounds.intersectsRect(*area)) {
                    output_->drawTriangles(command.vertices.data(), static_cast<int>(command.vertices.size()));
                }
                break;
            case Command::Kind::BeginClip:
                output_->beginClip(command.alphaThreshold, command.inverted);
                break;
            case Command::Kind::ClippedContent:
                output_->beginClippedContent();
                break;
            case Command::Kind::EndClip:
                output_->endClip();
                break;
        }
    }
}

bool FrameRecorder::toRedrawRectangle(Rect& area, FrameInfo& frame) const {
    const Vec2 toPixels = pixelsPerPoint();
    const float toPixelsX = toPixels.x;
    const float toPixelsY = toPixels.y;
    const int width = static_cast<int>(frame_.frameSize.width);
    const int height = static_cast<int>(frame_.frameSize.height);
    const int x0 = std::clamp(static_cast<int>(std::floor(area.getMinX() * toPixelsX)) - kMarginPixels, 0, width);
    const int y0 = std::clamp(static_cast<int>(std::floor(area.getMinY() * toPixelsY)) - kMarginPixels, 0, height);
    const int x1 = std::clamp(static_cast<int>(std::ceil(area.getMaxX() * toPixelsX)) + kMarginPixels, 0, width);
    const int y1 = std::clamp(static_cast<int>(std::ceil(area.getMaxY() * toPixelsY)) + kMarginPixels, 0, height);
    if (x1 <= x0 || y1 <= y0) {
        return false;
    }
    frame.redrawX = x0;
    frame.redrawY = y0;
    frame.redrawWidth = x1 - x0;
    frame.redrawHeight = y1 - y0;
    // The commands are culled against the rectangle actually redrawn, margin included.
    area = Rect(static_cast<float>(x0) / toPixelsX, static_cast<float>(y0) / toPixelsY,
                static_cast<float>(frame.redrawWidth) / toPixelsX, static_cast<float>(frame.redrawHeight) / toPixelsY);
    return true;
}

std::vector<FrameInfo> FrameRecorder::partsInWindow(std::vector<Rect>& areas) const {
    std::vector<FrameInfo> parts;
    std::vector<Rect> shown;
    for (Rect area : areas) {
        FrameInfo frame = frame_;
        if (toRedrawRectangle(area, frame)) {
            parts.push_back(frame);
            shown.push_back(area);
        }
    }
    areas.swap(shown);
    return parts;
}

FrameInfo FrameRecorder::around(const std::vector<FrameInfo>& parts) {
    FrameInfo all = parts.front();
    for (const FrameInfo& part : parts) {
        const int right = std::max(all.redrawX + all.redrawWidth, part.redrawX + part.redrawWidth);
        const int top = std::max(all.redrawY + all.redrawHeight, part.redrawY + part.redrawHeight);
        all.redrawX = std::min(all.redrawX, part.redrawX);
        all.redrawY = std::min(all.redrawY, part.redrawY);
        all.redrawWidth = right - all.redrawX;
        all.redrawHeight = top - all.redrawY;
    }
    return all;
}

Vec2 FrameRecorder::pixelsPerPoint() const {
    return Vec2(frame_.frameSize.width / frame_.winSize.width, frame_.frameSize.height / frame_.winSize.height);
}

bool FrameRecorder::sameWindowAsLastFrame() const {
    return havePrevious_ && frame_.winSize == last_.winSize && frame_.frameSize == last_.frameSize &&
           frame_.clearColor == last_.clearColor;
}

bool FrameRecorder::sameAsLastFrame() const {
    return sameWindowAsLastFrame() && current_ == previous_;
}

void FrameRecorder::keepDriftsWhereShown() {
    if (!sameWindowAsLastFrame() || current_.size() != previous_.size()) {
        return;
    }
    const Vec2 toPixels = pixelsPerPoint();
    for (size_t i = 0; i < current_.size(); ++i) {
        Command& now = current_[i];
        const Command& shown = previous_[i];
        if (!(now == shown) && now.driftsLessThan(shown, kDriftPixels, toPixels)) {
            now.vertices = shown.vertices;
            now.bounds = shown.bounds;
        }
    }
}

std::vector<Texture2D*> FrameRecorder::texturesDrawn() const {
    std::vector<Texture2D*> textures;
    std::unordered_set<const Texture2D*> seen;
    for (const Command& command : current_) {
        if (command.texture && seen.insert(command.texture).second) {
            textures.push_back(command.texture);
        }
    }
    return textures;
}

void FrameRecorder::endFrame() {
    // A drawing that only drifted is drawn where it is shown, even in a frame that draws other
    // changes: later drifts add up against that place.
    keepDriftsWhereShown();
    sent_ = !sameAsLastFrame();
    if (!sent_) {
        current_.clear();
        return;
    }
    std::vector<Rect> areas;
    std::vector<FrameInfo> parts;
    if (!changedAreas(areas)) {
        areas.clear();
        parts.assign(1, frame_);
    } else {
        parts = partsInWindow(areas);
        if (parts.empty()) {
            // All that changed lies outside the window: the screen already shows this frame.
            sent_ = false;
            previous_.swap(current_);
            current_.clear();
            return;
        }
    }
    output_->willDraw(texturesDrawn(), newSceneComing_);
    // A first quad of one opaque colour over the whole window paints what the clear would:
    // the backend clears with its colour instead of shading every pixel once more.
    const bool filled = !current_.empty() && current_.front().fillsOpaque(frame_.winSize);
    for (size_t i = 0; i < parts.size(); ++i) {
        FrameInfo sent = parts[i];
        if (filled) {
            sent.clearColor = current_.front().vertices.front().color;
        }
        output_->beginFrame(sent);
        replay(areas.empty() ? nullptr : &areas[i], filled ? 1 : 0);
        output_->endFrame();
    }
    last_ = around(parts);
    previous_.swap(current_);
    current_.clear();
    havePrevious_ = true;
}

}  // namespace lx
