#pragma once
// A node whose children are drawn into a picture of their own, at the window's resolution,
// and shown from there as one quad with the node's transform. While it caches, what the
// children draw is checked every frame against what the picture holds (the digest of their
// draw list) and drawn into it again only when it changed: a board that swings, leans or moves
// as a whole costs one quad a frame instead of its every sprite, label and clip.
//
// The picture covers what the children draw within the node's content rectangle (whole window
// pixels around it); whatever a child draws outside that rectangle is not shown while the node
// caches. Given the bounds of what it holds (a board's box), the drawings at the start that reach
// out of them (the ropes a board hangs on, behind it, up to the screen's edge) stay out of the
// picture and are drawn as they are every frame, beneath it: the picture is no larger than the
// board. Its colours come out premultiplied by their alpha (drawn over transparent pixels) and
// are blended so. Where its children are known to paint every pixel opaque (a
// board's wood), the quad tells the frame so: what lies behind it there is neither drawn nor
// redrawn when it changes. A director that draws every frame whole (tests, benchmarks)
// draws the children directly, as a plain node does.
#include <cstdint>
#include <vector>

#include "engine/DrawList.h"
#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "engine/Texture2D.h"

namespace lx {

class CachedLayer : public Node {
public:
    LX_CREATE(CachedLayer)

    // Window pixels of clear border the picture keeps around what its children draw.
    static constexpr int kClearBorder = 2;

    // Off (the default): the children are drawn as a plain node's. Turning it off frees the picture.
    void setCaching(bool caching);
    bool isCaching() const { return caching_; }
    // Where the children's drawing is opaque in every pixel, in the node's own space; empty (the
    // default): nowhere known. Whatever else they draw over it stays opaque.
    void setOpaqueArea(const Rect& area) { opaqueArea_ = area; }
    const Rect& getOpaqueArea() const { return opaqueArea_; }
    // What the picture is to hold, in the node's own space; empty (the default): all the
    // children draw. The first drawings that reach out of it are drawn every frame instead.
    void setPictureBounds(const Rect& bounds) { pictureBounds_ = bounds; }
    // The picture, once made (tests); null while not caching.
    Texture2D* getPicture() const { return picture_.get(); }
    // Where the picture lies in the node's space.
    const Rect& getPictureArea() const { return pictureArea_; }
    // How many times the children were drawn into the picture, and how many of those only in
    // the part that changed.
    unsigned int getRedraws() const { return redraws_; }
    unsigned int getPartRedraws() const { return partRedraws_; }

    void visit(DrawContext& context, const Mat4& parentTransform, bool parentDirty = true) override;

private:
    // Draws the children into the picture when what they draw changed; false when there is no
    // picture to show (no window, an empty rectangle).
    bool refreshPicture();
    // Moves the leading drawings that reach out of the picture's bounds from `content` into
    // drawnApart_.
    void takeApart(DrawList& content);
    // Those drawings through `transform`, as the children would draw them.
    void drawApart(DrawContext& context, const Mat4& transform);
    // The children (and the node's own drawing) with the content rectangle's corner at the origin.
    void visitContent(DrawContext& context);
    // Each command's extent as it can show: within the content rectangle and the clips around
    // it; empty for clips, stencils and what shows nowhere.
    std::vector<Rect> shownExtents(const DrawList& content) const;
    // Around all that shows and its clear border, in whole window pixels (`scale` to a point);
    // empty when nothing shows.
    static Rect drawnArea(const std::vector<Rect>& shown, float scale);
    // Around what changed since the picture was drawn, in whole window pixels, when it all lies
    // within the opaque area or on one opaque drawing and the clips stayed as they were; empty
    // otherwise.
    Rect changedPart(const DrawList& content, const std::vector<Rect>& shown, float scale) const;
    // The opaque area as the window shows it through `transform`: the upright rectangle inside
    // its picture when its top and bottom edges lie level (a board leaning about its top edge),
    // empty otherwise.
    Rect shownOpaqueArea(const DrawContext& context, const Mat4& transform) const;

    RefPtr<Texture2D> picture_;
    Rect pictureArea_;
    Rect opaqueArea_;
    Rect pictureBounds_;
    uint64_t pictureDigest_ = 0;
    bool pictureValid_ = false;
    bool caching_ = false;
    unsigned int redraws_ = 0;
    unsigned int partRedraws_ = 0;
    // What the picture shows: the children's commands and their extents as drawn into it last.
    DrawList shownContent_;
    std::vector<Rect> shownExtents_;
    // The drawings kept out of the picture this frame, their vertices in the node's space
    // (from firstVertex in apartVertices_), and the corners of one as shown (kept for its memory).
    std::vector<DrawCommand> drawnApart_;
    std::vector<Vertex> apartVertices_;
    std::vector<Vertex> shownApart_;
};

}  // namespace lx
