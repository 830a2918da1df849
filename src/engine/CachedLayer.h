#pragma once
// A node whose children are drawn into a picture of their own, at the window's resolution,
// and shown from there as one quad with the node's transform. While it caches, what the
// children draw is checked every frame against what the picture holds (the digest of their
// draw list) and drawn into it again only when it changed: a board that swings, leans or moves
// as a whole costs one quad a frame instead of its every sprite, label and clip.
//
// The picture covers the node's content rectangle; whatever a child draws outside it is not
// shown while the node caches. A director that draws every frame whole (tests, benchmarks)
// draws the children directly, as a plain node does.
#include <cstdint>

#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "engine/Texture2D.h"

namespace lx {

class CachedLayer : public Node {
public:
    LX_CREATE(CachedLayer)

    // Off (the default): the children are drawn as a plain node's. Turning it off frees the picture.
    void setCaching(bool caching);
    bool isCaching() const { return caching_; }
    // The picture, once made (tests); null while not caching.
    Texture2D* getPicture() const { return picture_.get(); }
    // How many times the children were drawn into the picture.
    unsigned int getRedraws() const { return redraws_; }

    void visit(DrawContext& context, const Mat4& parentTransform, bool parentDirty = true) override;

private:
    // Draws the children into the picture when what they draw changed; false when there is no
    // picture to show (no window, an empty rectangle).
    bool refreshPicture();
    // The children (and the node's own drawing) with the content rectangle's corner at the origin.
    void visitContent(DrawContext& context);

    RefPtr<Texture2D> picture_;
    uint64_t pictureDigest_ = 0;
    bool pictureValid_ = false;
    bool caching_ = false;
    unsigned int redraws_ = 0;
};

}  // namespace lx
