#pragma once
// A picture inside a texture: the trimmed rectangle in texture pixels, whether it is stored
// turned 90° clockwise, and where the trimmed part sits in the untrimmed original.
#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/RefPtr.h"
#include "engine/Texture2D.h"

namespace lx {

class SpriteFrame : public Ref {
public:
    // rectInPixels: trimmed area in the texture (width/height as drawn, before the turn);
    // offsetInPixels: centre of the trimmed area minus centre of the original, y up;
    // originalSizeInPixels: the untrimmed size.
    static SpriteFrame* create(Texture2D* texture, const Rect& rectInPixels, bool rotated, const Vec2& offsetInPixels,
                               const Size& originalSizeInPixels);
    // The whole texture.
    static SpriteFrame* createWithTexture(Texture2D* texture);

    Texture2D* getTexture() const { return texture_.get(); }
    const Rect& getRectInPixels() const { return rectInPixels_; }
    bool isRotated() const { return rotated_; }
    // The same in points (pixels / the texture's content scale).
    Rect getRect() const;
    Vec2 getOffset() const;
    Size getOriginalSize() const;
    // The frame stands in for a missing one.
    bool isPlaceholder() const { return placeholder_; }
    void setPlaceholder(bool p) { placeholder_ = p; }

private:
    SpriteFrame() = default;
    RefPtr<Texture2D> texture_;
    Rect rectInPixels_;
    bool rotated_ = false;
    Vec2 offsetInPixels_;
    Size originalSizeInPixels_;
    bool placeholder_ = false;
};

}  // namespace lx
