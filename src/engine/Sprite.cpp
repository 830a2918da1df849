/*
 * Shows one SpriteFrame as a textured quad. The initializers that take a file, name, frame or
 * texture all end in initWithSpriteFrame, which runs Node::init and then sets the frame, putting
 * the placeholder in for whatever was not found. draw works out the quad in points and the texture
 * coordinates in pixels, then hands both to the DrawContext. A sprite made with plain init has no
 * frame and draws nothing until it is given one.
 */
#include "engine/Sprite.h"

#include "engine/DrawContext.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace lx {

namespace {

template <typename F>
Sprite* makeSprite(F&& init) {
    auto* sprite = new Sprite();
    return initialized(sprite, init(sprite));
}

}  // namespace

Sprite::Sprite() {
    // Set in the constructor, so it holds whichever initializer runs later.
    anchor_ = Vec2(0.5f, 0.5f);
}

Sprite* Sprite::create() {
    return lx::create<Sprite>();
}

Sprite* Sprite::create(const std::string& imageFile) {
    return makeSprite([&](Sprite* s) { return s->initWithFile(imageFile); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    return makeSprite([&](Sprite* s) { return s->initWithSpriteFrameName(frameName); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return makeSprite([&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return makeSprite([&](Sprite* s) { return s->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rectInPoints) {
    return makeSprite([&](Sprite* s) { return s->initWithTexture(texture, rectInPoints); });
}

bool Sprite::init() {
    return Node::init();
}

bool Sprite::initWithFile(const std::string& imageFile) {
    // A missing picture still gives a sprite: the checker shows where it should be.
    Texture2D* texture = TextureCache::getInstance()->addImage(imageFile);
    if (!texture)
        return initWithSpriteFrame(SpriteFrameCache::placeholderFrame());
    return initWithTexture(texture);
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    return initWithSpriteFrame(frame ? frame : SpriteFrameCache::placeholderFrame());
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!Node::init())
        return false;
    setSpriteFrame(frame ? frame : SpriteFrameCache::placeholderFrame());
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture) {
    if (!texture)
        return initWithSpriteFrame(SpriteFrameCache::placeholderFrame());
    // Each call makes a new frame that is not registered in SpriteFrameCache, so two sprites of
    // one texture do not share a frame.
    return initWithSpriteFrame(SpriteFrame::createWithTexture(texture));
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rectInPoints) {
    if (!texture)
        return initWithSpriteFrame(SpriteFrameCache::placeholderFrame());
    // Frames are kept in texture pixels: at content scale 2 the rectangle (10, 5, 30, 20) in
    // points becomes (20, 10, 60, 40). With no offset and the original size equal to the
    // rectangle, the frame counts as untrimmed.
    float s = texture->getContentScale();
    Rect pixels(rectInPoints.origin * s, rectInPoints.size * s);
    return initWithSpriteFrame(SpriteFrame::create(texture, pixels, false, Vec2::ZERO, pixels.size));
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    // An unknown name shows the placeholder, while a null frame given to the other overload leaves
    // the current picture as it is.
    setSpriteFrame(frame ? frame : SpriteFrameCache::placeholderFrame());
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame)
        return;
    // Compared before the assignment below, which would make the two equal. The content size is
    // set again even for the same frame, so a size set by hand is lost.
    if (frame_.get() != frame)
        noteChange();
    frame_ = frame;
    setContentSize(frame->getOriginalSize());
}

Texture2D* Sprite::getTexture() const {
    return frame_ ? frame_->getTexture() : nullptr;
}

void Sprite::setTexture(Texture2D* texture) {
    if (texture)
        setSpriteFrame(SpriteFrame::createWithTexture(texture));
}

void Sprite::setFlippedX(bool flipped) {
    change(flippedX_, flipped);
}

void Sprite::setFlippedY(bool flipped) {
    change(flippedY_, flipped);
}

void Sprite::draw(DrawContext& context, const Mat4& transform) {
    if (!frame_)
        return;
    uint8_t opacity = getDisplayedOpacity();
    if (opacity == 0)
        return;
    Texture2D* texture = frame_->getTexture();
    Rect rect = frame_->getRect();
    Size original = frame_->getOriginalSize();
    Vec2 offset = frame_->getOffset();
    // The trimmed part may sit off centre, so mirroring has to move it as well as swap its texture
    // corners below. With an original width of 100, a trimmed width of 60 and offset 5, the quad
    // starts at 20 + 5 = 25, and flipped at 20 - 5 = 15.
    if (flippedX_)
        offset.x = -offset.x;
    if (flippedY_)
        offset.y = -offset.y;
    // The trimmed picture sits in the untrimmed box, moved by the offset from its centre.
    Rect quad((original.width - rect.size.width) * 0.5f + offset.x,
              (original.height - rect.size.height) * 0.5f + offset.y, rect.size.width, rect.size.height);
    // Scale the quad with the content size when it was changed from the frame's own.
    if (original.width > 0 && original.height > 0 && (contentSize_ != original)) {
        // The origin is scaled along with the size, so the empty margin keeps its proportion:
        // doubling the width turns a quad at x 25, 60 wide, into one at x 50, 120 wide.
        float sx = contentSize_.width / original.width, sy = contentSize_.height / original.height;
        quad = Rect(quad.origin.x * sx, quad.origin.y * sy, quad.size.width * sx, quad.size.height * sy);
    }
    const Rect& px = frame_->getRectInPixels();
    float tw = static_cast<float>(texture->getPixelsWide()), th = static_cast<float>(texture->getPixelsHigh());
    // Texture coordinates of the picture's corners: bottom-left, bottom-right, top-right, top-left.
    // A rotated frame is stored turned 90° clockwise: it covers height x width texels and the
    // picture's top-left sits at the region's top-right.
    bool turned = frame_->isRotated();
    // y0 is the region's upper edge in the texture, so an unturned picture takes its bottom
    // corners from y1.
    float x0 = px.origin.x / tw, y0 = px.origin.y / th;
    // A turned frame swaps its sides in the texture: a 30 x 20 picture covers 20 x 30 texels
    // there.
    float x1 = (px.origin.x + (turned ? px.size.height : px.size.width)) / tw;
    float y1 = (px.origin.y + (turned ? px.size.width : px.size.height)) / th;
    Vec2 uv[4];
    if (turned) {
        uv[0] = {x0, y0};
        uv[1] = {x0, y1};
        uv[2] = {x1, y1};
        uv[3] = {x1, y0};
    } else {
        uv[0] = {x0, y1};
        uv[1] = {x1, y1};
        uv[2] = {x1, y0};
        uv[3] = {x0, y0};
    }
    // Swapped after the turn has been resolved: uv is now in the order of the picture's own
    // corners, so the same swap mirrors turned and unturned frames alike.
    if (flippedX_) {
        std::swap(uv[0], uv[1]);
        std::swap(uv[3], uv[2]);
    }
    if (flippedY_) {
        std::swap(uv[0], uv[3]);
        std::swap(uv[1], uv[2]);
    }
    Color3B c = getDisplayedColor();
    context.drawRectUV(texture, transform, quad, uv, Color4B(c, opacity));
}

}  // namespace lx
