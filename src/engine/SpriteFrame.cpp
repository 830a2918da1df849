/*
 * Creates frames that hold a reference to their texture and store all measures in pixels,
 * converting them to points on request.
 */
#include "engine/SpriteFrame.h"

namespace lx {

// The frame is autoreleased, so a caller that keeps it must hold its own reference. Null without a
// texture.
SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rectInPixels, bool rotated, const Vec2& offsetInPixels,
                                 const Size& originalSizeInPixels) {
    if (!texture)
        return nullptr;
    auto* frame = new SpriteFrame();
    frame->texture_ = texture;
    frame->rectInPixels_ = rectInPixels;
    frame->rotated_ = rotated;
    frame->offsetInPixels_ = offsetInPixels;
    frame->originalSizeInPixels_ = originalSizeInPixels;
    frame->autorelease();
    return frame;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture) {
    if (!texture)
        return nullptr;
    Size size(static_cast<float>(texture->getPixelsWide()), static_cast<float>(texture->getPixelsHigh()));
    return create(texture, Rect(Vec2::ZERO, size), false, Vec2::ZERO, size);
}

// Divides by the content scale: 60 pixels at scale 2 are 30 points. The scale is read at each call
// and not stored.
Rect SpriteFrame::getRect() const {
    float s = texture_ ? texture_->getContentScale() : 1.0f;
    return Rect(rectInPixels_.origin / s, rectInPixels_.size / s);
}

Vec2 SpriteFrame::getOffset() const {
    float s = texture_ ? texture_->getContentScale() : 1.0f;
    return offsetInPixels_ / s;
}

Size SpriteFrame::getOriginalSize() const {
    float s = texture_ ? texture_->getContentScale() : 1.0f;
    return originalSizeInPixels_ / s;
}

}  // namespace lx
