#include "engine/CachedLayer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

#include "engine/Director.h"
#include "engine/DrawContext.h"
#include "engine/DrawList.h"
#include "engine/Renderer.h"
#include "engine/View.h"

namespace lx {

namespace {

bool isEmpty(const Rect& rect) {
    return rect.size.width <= 0.0f || rect.size.height <= 0.0f;
}

Rect around(const Rect& a, const Rect& b) {
    return isEmpty(a) ? b : isEmpty(b) ? a : a.unionWithRect(b);
}

// Out to whole window pixels, `scale` to a point.
Rect toWholePixels(const Rect& rect, float scale) {
    const float x0 = std::floor(rect.getMinX() * scale) / scale;
    const float y0 = std::floor(rect.getMinY() * scale) / scale;
    const float x1 = std::ceil(rect.getMaxX() * scale) / scale;
    const float y1 = std::ceil(rect.getMaxY() * scale) / scale;
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

bool onCorner(const Vertex& vertex, const Rect& box) {
    return (vertex.x == box.getMinX() || vertex.x == box.getMaxX()) &&
           (vertex.y == box.getMinY() || vertex.y == box.getMaxY());
}

bool opposite(const Vertex& a, const Vertex& b) {
    return a.x != b.x && a.y != b.y;
}

bool adjacent(const Vertex& a, const Vertex& b) {
    return (a.x == b.x) != (a.y == b.y);
}

// The quad fills its upright extent with opaque pixels: a plain colour or an opaque picture at
// full alpha, flat, outside every clip (a panel's fill).
bool paintsOpaque(const DrawList& list, const DrawCommand& command) {
    const std::span<const Vertex> v = list.vertices(command);
    if (command.kind != DrawCommand::Kind::Quad || command.clipDepth != 0 || command.stencil || v.size() != 4 ||
        (command.texture != nullptr && !command.texture->isOpaque())) {
        return false;
    }
    for (const Vertex& vertex : v) {
        if (vertex.color.a != 255 || vertex.w != 1.0f || !onCorner(vertex, command.extent)) {
            return false;
        }
    }
    // Triangles 0-1-2 and 0-2-3 fill the rectangle when 0-2 and 1-3 are its diagonals.
    return opposite(v[0], v[2]) && opposite(v[1], v[3]) && adjacent(v[0], v[1]);
}

// The last drawing that paints every pixel of `part` opaque, a window pixel (`scale` to a point)
// within its edges, whose shading may take in what lies beyond them: nothing drawn before it
// shows there. The list's size when there is none.
size_t lastOpaqueCover(const DrawList& content, const Rect& part, float scale) {
    const float pixel = 1.0f / scale;
    const std::vector<DrawCommand>& commands = content.commands();
    for (size_t i = commands.size(); i-- > 0;) {
        const Rect& box = commands[i].extent;
        if (paintsOpaque(content, commands[i]) && part.getMinX() >= box.getMinX() + pixel &&
            part.getMaxX() <= box.getMaxX() - pixel && part.getMinY() >= box.getMinY() + pixel &&
            part.getMaxY() <= box.getMaxY() - pixel) {
            return i;
        }
    }
    return commands.size();
}

// Commands copied into a picture's list, moved by (dx, dy).
struct MovedInto {
    DrawList& list;
    float dx;
    float dy;

    void moved(const Vertex* from, int count, std::vector<Vertex>& to) const {
        to.assign(from, from + count);
        for (Vertex& vertex : to) {
            vertex.x += dx;
            vertex.y += dy;
        }
    }
    void drawQuad(Texture2D* texture, const Vertex* v) {
        std::vector<Vertex> corners;
        moved(v, 4, corners);
        list.addQuad(texture, corners.data());
    }
    void drawTriangles(const Vertex* vertices, int count) {
        std::vector<Vertex> points;
        moved(vertices, count, points);
        list.addTriangles(points.data(), count);
    }
    void beginClip(float alphaThreshold, bool inverted) { list.beginClip(alphaThreshold, inverted); }
    void beginClippedContent() { list.beginClippedContent(); }
    void endClip() { list.endClip(); }
};

}  // namespace

void CachedLayer::setCaching(bool caching) {
    if (caching == caching_) {
        return;
    }
    caching_ = caching;
    picture_ = nullptr;
    pictureValid_ = false;
    noteChange();
}

void CachedLayer::visit(DrawContext& context, const Mat4& parentTransform, bool parentDirty) {
    if (!isVisible()) {
        return;
    }
    if (!caching_ || Director::getInstance()->drawsEveryFrame() || !refreshPicture()) {
        Node::visit(context, parentTransform, parentDirty);
        return;
    }
    const Mat4 transform = parentTransform * getNodeToParentTransform();
    drawApart(context, transform);
    // The picture's rows run from its bottom up, as an off-screen target keeps them. Its colours
    // are premultiplied: a fade dims them with their alpha.
    const uint8_t opacity = getDisplayedOpacity();
    context.drawRect(picture_.get(), transform, pictureArea_, 0.0f, 1.0f, 1.0f, 0.0f,
                     Color4B(opacity, opacity, opacity, opacity));
    if (opacity == 255) {
        context.list().hideBehindLast(shownOpaqueArea(context, transform));
    }
}

Rect CachedLayer::shownOpaqueArea(const DrawContext& context, const Mat4& transform) const {
    if (opaqueArea_.size.width <= 0.0f || opaqueArea_.size.height <= 0.0f) {
        return Rect();
    }
    const auto shown = [&](float x, float y) { return context.project(transform.transformPoint(Vec3(x, y, 0.0f))); };
    const Vertex bottomLeft = shown(opaqueArea_.getMinX(), opaqueArea_.getMinY());
    const Vertex bottomRight = shown(opaqueArea_.getMaxX(), opaqueArea_.getMinY());
    const Vertex topRight = shown(opaqueArea_.getMaxX(), opaqueArea_.getMaxY());
    const Vertex topLeft = shown(opaqueArea_.getMinX(), opaqueArea_.getMaxY());
    // A hundredth of a point: what rounding leaves of a level edge.
    constexpr float kLevel = 0.01f;
    if (std::abs(bottomLeft.y - bottomRight.y) > kLevel || std::abs(topLeft.y - topRight.y) > kLevel) {
        return Rect();
    }
    const float left = std::max(bottomLeft.x, topLeft.x);
    const float right = std::min(bottomRight.x, topRight.x);
    const float bottom = std::max(bottomLeft.y, bottomRight.y);
    const float top = std::min(topLeft.y, topRight.y);
    return right > left && top > bottom ? Rect(left, bottom, right - left, top - bottom) : Rect();
}

bool CachedLayer::refreshPicture() {
    const Size size = getContentSize();
    Director* director = Director::getInstance();
    const Size window = director->getWinSize();
    const View* view = director->getView();
    Renderer* renderer = director->getRenderer();
    if (view == nullptr || renderer == nullptr || size.width <= 0.0f || size.height <= 0.0f || window.width <= 0.0f) {
        return false;
    }
    // Window pixels per point, across: the picture is drawn back at one of its pixels to one of the window's.
    const float scale = view->getFrameSize().width / window.width;
    DrawList content;
    {
        DrawContext contentContext(content, size);
        visitContent(contentContext);
    }
    takeApart(content);
    std::vector<Rect> shown = shownExtents(content);
    const Rect area = drawnArea(shown, scale);
    const int wide = static_cast<int>(std::lround(area.size.width * scale));
    const int high = static_cast<int>(std::lround(area.size.height * scale));
    if (wide <= 0 || high <= 0) {
        return false;
    }
    const uint64_t digest = content.digest();
    if (pictureValid_ && digest == pictureDigest_ && area == pictureArea_) {
        return true;
    }
    // Within the opaque area, or on an opaque drawing (the level row's panel), every pixel is
    // painted over whole by what lies under it there: a change there (the level row's glide) is
    // drawn again in its part of the picture alone.
    const Rect part = pictureValid_ && area == pictureArea_ ? changedPart(content, shown, scale) : Rect();
    if (!picture_ || picture_->getPixelsWide() != wide || picture_->getPixelsHigh() != high) {
        picture_ = Texture2D::createRenderTarget(wide, high);
        if (!picture_) {
            return false;
        }
        picture_->setContentScale(static_cast<float>(wide) / area.size.width);
        picture_->setPremultipliedAlpha(true);
    }
    const bool inPart = !isEmpty(part);
    DrawList pass(picture_.get(), !inPart, Color4B::TRANSPARENT);
    MovedInto into{pass, -area.getMinX(), -area.getMinY()};
    if (inPart) {
        const Rect moved(part.origin - area.origin, part.size);
        Vertex corners[4];
        const Vec2 at[4] = {{moved.getMinX(), moved.getMinY()},
                            {moved.getMaxX(), moved.getMinY()},
                            {moved.getMaxX(), moved.getMaxY()},
                            {moved.getMinX(), moved.getMaxY()}};
        for (int i = 0; i < 4; ++i) {
            corners[i].x = at[i].x;
            corners[i].y = at[i].y;
            corners[i].color = Color4B::WHITE;
        }
        pass.beginClip(1.0f, false);
        pass.addQuad(nullptr, corners);
        pass.beginClippedContent();
        const size_t cover = lastOpaqueCover(content, part, scale);
        content.paint(into, cover < content.commands().size() ? cover : 0, &part);
        pass.endClip();
    } else {
        content.paint(into, 0, nullptr);
    }
    renderer->draw(pass, {});
    partRedraws_ += inPart ? 1 : 0;
    shownContent_ = std::move(content);
    shownExtents_ = std::move(shown);
    if (inPart) {
        // The picture's u runs from its left edge, v from its bottom (its first row).
        picture_->noteContentChanged(Rect((part.getMinX() - area.getMinX()) / area.size.width,
                                          (part.getMinY() - area.getMinY()) / area.size.height,
                                          part.size.width / area.size.width, part.size.height / area.size.height));
    } else {
        picture_->noteContentChanged();
    }
    pictureDigest_ = digest;
    pictureArea_ = area;
    pictureValid_ = true;
    ++redraws_;
    return true;
}

void CachedLayer::takeApart(DrawList& content) {
    drawnApart_.clear();
    apartVertices_.clear();
    if (isEmpty(pictureBounds_)) {
        return;
    }
    // A hundredth of a point: what rounding leaves of an edge drawn on the bounds.
    constexpr float kEdge = 0.01f;
    const Rect& b = pictureBounds_;
    std::vector<DrawCommand>& commands = content.commands();
    size_t apart = 0;
    for (; apart < commands.size(); ++apart) {
        const DrawCommand& command = commands[apart];
        const Rect& e = command.extent;
        const bool within = e.getMinX() >= b.getMinX() - kEdge && e.getMaxX() <= b.getMaxX() + kEdge &&
                            e.getMinY() >= b.getMinY() - kEdge && e.getMaxY() <= b.getMaxY() + kEdge;
        // Drawn again through the node's transform from its flat corners: nothing in depth of its own.
        const std::span<const Vertex> vertices = std::as_const(content).vertices(command);
        const bool flat =
            std::all_of(vertices.begin(), vertices.end(), [](const Vertex& vertex) { return vertex.w == 1.0f; });
        if (command.isClipping() || within || !flat) {
            break;
        }
        drawnApart_.push_back(command);
        drawnApart_.back().firstVertex = static_cast<uint32_t>(apartVertices_.size());
        apartVertices_.insert(apartVertices_.end(), vertices.begin(), vertices.end());
    }
    commands.erase(commands.begin(), commands.begin() + static_cast<std::ptrdiff_t>(apart));
}

void CachedLayer::drawApart(DrawContext& context, const Mat4& transform) {
    for (const DrawCommand& command : drawnApart_) {
        shownApart_.resize(command.vertexCount);
        for (size_t i = 0; i < shownApart_.size(); ++i) {
            const Vertex& flat = apartVertices_[command.firstVertex + i];
            Vertex& shown = shownApart_[i];
            shown = context.project(transform.transformPoint(Vec3(flat.x, flat.y, 0.0f)));
            shown.u = flat.u;
            shown.v = flat.v;
            shown.color = flat.color;
        }
        if (command.kind == DrawCommand::Kind::Quad) {
            context.list().addQuad(command.texture, shownApart_.data());
        } else {
            context.list().addTriangles(shownApart_.data(), static_cast<int>(shownApart_.size()));
        }
    }
}

std::vector<Rect> CachedLayer::shownExtents(const DrawList& content) const {
    const Size size = getContentSize();
    // What each open clip lets through at most: around its stencil, or anywhere when inverted.
    struct Clip {
        bool inverted = false;
        bool stencilSeen = false;
        Rect stencil;
    };
    std::vector<Clip> clips;
    std::vector<Rect> shown;
    shown.reserve(content.commands().size());
    for (const DrawCommand& command : content.commands()) {
        shown.emplace_back();
        if (command.kind == DrawCommand::Kind::BeginClip) {
            clips.push_back(Clip{command.inverted, false, Rect()});
        } else if (command.kind == DrawCommand::Kind::EndClip && !clips.empty()) {
            clips.pop_back();
        }
        if (command.isClipping() || command.vertexCount == 0) {
            continue;
        }
        if (command.stencil && !clips.empty()) {
            Clip& clip = clips.back();
            clip.stencil = clip.stencilSeen ? clip.stencil.unionWithRect(command.extent) : command.extent;
            clip.stencilSeen = true;
            continue;
        }
        // Only what falls within the content rectangle is kept.
        float x0 = std::max(command.extent.getMinX(), 0.0f);
        float y0 = std::max(command.extent.getMinY(), 0.0f);
        float x1 = std::min(command.extent.getMaxX(), size.width);
        float y1 = std::min(command.extent.getMaxY(), size.height);
        for (const Clip& clip : clips) {
            if (!clip.inverted) {
                x0 = std::max(x0, clip.stencil.getMinX());
                y0 = std::max(y0, clip.stencil.getMinY());
                x1 = std::min(x1, clip.stencil.getMaxX());
                y1 = std::min(y1, clip.stencil.getMaxY());
            }
        }
        if (x1 > x0 && y1 > y0) {
            shown.back() = Rect(x0, y0, x1 - x0, y1 - y0);
        }
    }
    return shown;
}

Rect CachedLayer::drawnArea(const std::vector<Rect>& shown, float scale) {
    Rect all;
    for (const Rect& rect : shown) {
        all = around(all, rect);
    }
    if (isEmpty(all)) {
        return Rect();
    }
    // A border of clear pixels: moved by the swing, the picture's edge falls between pixel
    // centres, and a drawing reaching its last row would lose that row's softened edge.
    const float border = static_cast<float>(kClearBorder) / scale;
    return toWholePixels(Rect(all.getMinX() - border, all.getMinY() - border, all.size.width + 2.0f * border,
                              all.size.height + 2.0f * border),
                         scale);
}

Rect CachedLayer::changedPart(const DrawList& content, const std::vector<Rect>& shown, float scale) const {
    const std::vector<DrawCommand>& now = content.commands();
    const std::vector<DrawCommand>& then = shownContent_.commands();
    if (now.size() != then.size() || shown.size() != shownExtents_.size()) {
        return Rect();
    }
    Rect changed;
    for (size_t i = 0; i < now.size(); ++i) {
        if (content.sameDrawing(i, shownContent_, i)) {
            continue;
        }
        if (now[i].isClipping() || then[i].isClipping()) {
            return Rect();
        }
        changed = around(changed, around(shown[i], shownExtents_[i]));
    }
    if (isEmpty(changed)) {
        return Rect();
    }
    // A pixel's edge is shaded by its neighbours: two pixels more on every side.
    const float margin = 2.0f / scale;
    changed = toWholePixels(Rect(changed.getMinX() - margin, changed.getMinY() - margin,
                                 changed.size.width + 2.0f * margin, changed.size.height + 2.0f * margin),
                            scale);
    const bool inside = !isEmpty(opaqueArea_) && changed.getMinX() >= opaqueArea_.getMinX() &&
                        changed.getMaxX() <= opaqueArea_.getMaxX() && changed.getMinY() >= opaqueArea_.getMinY() &&
                        changed.getMaxY() <= opaqueArea_.getMaxY();
    return inside || lastOpaqueCover(content, changed, scale) < now.size() ? changed : Rect();
}

void CachedLayer::visitContent(DrawContext& context) {
    const Mat4& toPicture = Mat4::IDENTITY;
    visitChildren(context, toPicture, true);
    draw(context, toPicture);
    visitChildren(context, toPicture, false);
}

}  // namespace lx
