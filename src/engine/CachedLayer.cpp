#include "engine/CachedLayer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Director.h"
#include "engine/DrawContext.h"
#include "engine/DrawList.h"
#include "engine/Renderer.h"
#include "engine/View.h"

namespace lx {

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
    // The picture's rows run from its bottom up, as an off-screen target keeps them.
    const uint8_t opacity = getDisplayedOpacity();
    context.drawRect(picture_.get(), transform, pictureArea_, 0.0f, 1.0f, 1.0f, 0.0f, Color4B(255, 255, 255, opacity));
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
    const Rect area = drawnArea(content, scale);
    const int wide = static_cast<int>(std::lround(area.size.width * scale));
    const int high = static_cast<int>(std::lround(area.size.height * scale));
    if (wide <= 0 || high <= 0) {
        return false;
    }
    const uint64_t digest = content.digest();
    if (pictureValid_ && digest == pictureDigest_ && area == pictureArea_) {
        return true;
    }
    if (!picture_ || picture_->getPixelsWide() != wide || picture_->getPixelsHigh() != high) {
        picture_ = Texture2D::createRenderTarget(wide, high);
        if (!picture_) {
            return false;
        }
        picture_->setContentScale(static_cast<float>(wide) / area.size.width);
    }
    DrawList pass(picture_.get(), true, Color4B::TRANSPARENT);
    pass.commands() = std::move(content.commands());
    for (DrawCommand& command : pass.commands()) {
        for (Vertex& vertex : command.vertices) {
            vertex.x -= area.getMinX();
            vertex.y -= area.getMinY();
        }
        command.extent.origin = command.extent.origin - area.origin;
    }
    renderer->draw(pass, {});
    picture_->noteContentChanged();
    pictureDigest_ = digest;
    pictureArea_ = area;
    pictureValid_ = true;
    ++redraws_;
    return true;
}

Rect CachedLayer::drawnArea(const DrawList& content, float scale) const {
    const Size size = getContentSize();
    float left = size.width;
    float bottom = size.height;
    float right = 0.0f;
    float top = 0.0f;
    // What each open clip lets through at most: around its stencil, or anywhere when inverted.
    struct Clip {
        bool inverted = false;
        bool stencilSeen = false;
        Rect stencil;
    };
    std::vector<Clip> clips;
    for (const DrawCommand& command : content.commands()) {
        switch (command.kind) {
            case DrawCommand::Kind::BeginClip:
                clips.push_back(Clip{command.inverted, false, Rect()});
                continue;
            case DrawCommand::Kind::EndClip:
                if (!clips.empty()) {
                    clips.pop_back();
                }
                continue;
            case DrawCommand::Kind::ClippedContent:
                continue;
            default:
                break;
        }
        if (command.vertices.empty()) {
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
            left = std::min(left, x0);
            bottom = std::min(bottom, y0);
            right = std::max(right, x1);
            top = std::max(top, y1);
        }
    }
    // Whole window pixels.
    const float px0 = std::floor(left * scale) / scale;
    const float py0 = std::floor(bottom * scale) / scale;
    const float px1 = std::ceil(right * scale) / scale;
    const float py1 = std::ceil(top * scale) / scale;
    return px1 > px0 && py1 > py0 ? Rect(px0, py0, px1 - px0, py1 - py0) : Rect();
}

void CachedLayer::visitContent(DrawContext& context) {
    const Mat4& toPicture = Mat4::IDENTITY;
    visitChildren(context, toPicture, true);
    draw(context, toPicture);
    visitChildren(context, toPicture, false);
}

}  // namespace lx
