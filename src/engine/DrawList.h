#pragma once
// A frame as data: what one draw pass of the scene (or of a render texture) asks to be drawn, in
// painter's order (no depth test), for a renderer to draw in one call and for the frame after it
// to be compared against.
//
// Vertex space: "target points": x, y in design points of the list's target, origin bottom-left,
// y up (the window is winSize; a render target is its own size). Perspective is already applied:
// x, y are after the divide, and `w` is the clip w of the vertex (1 for anything flat). A GL
// backend gets perspective-correct texturing by sending (ndc.x * w, ndc.y * w, 0, w) as
// gl_Position. Blending is straight alpha: SRC_ALPHA, ONE_MINUS_SRC_ALPHA (ONE, ONE_MINUS_SRC_ALPHA
// for a picture whose colours are premultiplied); the colour is multiplied into the texel.
//
// Clipping nests like a stack: BeginClip(threshold, inverted), then the stencil's drawings (not
// shown; a stencil pixel counts where its alpha > threshold, and threshold >= 1 counts every
// drawn pixel), ClippedContent, then the drawings shown only inside the stencil (outside it when
// inverted), EndClip back to the enclosing clip.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/Color.h"
#include "engine/Geometry.h"

namespace lx {

class Texture2D;

struct Vertex {
    float x = 0.0f;  // target points
    float y = 0.0f;
    float w = 1.0f;  // clip w, for perspective-correct interpolation
    float u = 0.0f;  // texture coordinates: (0,0) = first pixel of the first (top) row
    float v = 0.0f;
    Color4B color;  // colour times opacity (straight alpha)

    bool operator==(const Vertex& other) const {
        return x == other.x && y == other.y && w == other.w && u == other.u && v == other.v && color == other.color;
    }
};

// Facts of a frame for the renderer.
struct FrameInfo {
    Size winSize;    // design points drawn (the visible area)
    Size frameSize;  // pixels of the window
    Color4B clearColor{0, 0, 0, 255};
    // Only this rectangle of the window was drawn (pixels, origin bottom-left): the rest kept the
    // frame before. Empty: the whole window.
    int redrawX = 0;
    int redrawY = 0;
    int redrawWidth = 0;
    int redrawHeight = 0;
    bool isPartial() const { return redrawWidth > 0 && redrawHeight > 0; }
};

// A part of the window to redraw, in pixels from its bottom-left corner.
struct RedrawRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    // The commands before this one are hidden here by an opaque drawing: they need no drawing.
    size_t firstCommand = 0;
};

// Plain data: a frame of a few thousand commands is built, copied and compared without an
// allocation of its own. The vertices live in the list (DrawList::vertices).
struct DrawCommand {
    enum class Kind { Quad, Triangles, BeginClip, ClippedContent, EndClip };
    Kind kind = Kind::Quad;
    Texture2D* texture = nullptr;  // a quad's picture; null for a plain colour
    // The picture as it was when drawn: an id is never given twice, the version counts changes.
    unsigned long long textureId = 0;
    unsigned int textureVersion = 0;
    // The command's vertices in its list: a quad's 4 (bl, br, tr, tl, as triangles 0-1-2 and
    // 0-2-3); 3n triangles' corners; none for a clipping command.
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    float alphaThreshold = 1.0f;  // BeginClip
    bool inverted = false;        // BeginClip
    bool stencil = false;         // drawn as a clip's stencil (not shown)
    int clipDepth = 0;            // clips open around the command
    Rect extent;                  // around the vertices, target points
    // Where the quad paints every pixel opaque (target points): nothing drawn before it shows
    // there. Empty: nowhere known.
    Rect hides;

    bool isClipping() const { return kind != Kind::Quad && kind != Kind::Triangles; }
    const Rect& bounds() const { return extent; }
    Vec2 center() const { return Vec2(extent.getMidX(), extent.getMidY()); }
    // The same drawing but for its vertices (compared by DrawList::sameDrawing).
    bool sameApartFromVertices(const DrawCommand& other) const {
        return kind == other.kind && textureId == other.textureId && textureVersion == other.textureVersion &&
               alphaThreshold == other.alphaThreshold && inverted == other.inverted && vertexCount == other.vertexCount;
    }
};

class DrawList {
public:
    DrawList() = default;
    // A frame of the window.
    explicit DrawList(const FrameInfo& frame) : frame_(frame) {}
    // A pass into a render target's picture (pixel size = texture size) in target points of its
    // content size, cleared first to `clearColor` when asked. The picture is stored upside down:
    // its first row in memory is the bottom of the picture (as a GL framebuffer has it).
    DrawList(Texture2D* target, bool clear, const Color4B& clearColor);

    // Empties the list for a new frame, keeping its memory.
    void restart(const FrameInfo& frame);

    void addQuad(Texture2D* texture, const Vertex v[4]);
    // The same with the four corners written in place, by `writeCorners(Vertex* corners)`: a
    // frame's quads go into the list uncopied.
    template <typename WriteCorners>
    void addQuadWith(Texture2D* texture, WriteCorners&& writeCorners);
    void addTriangles(const Vertex* vertices, int count);
    void beginClip(float alphaThreshold, bool inverted);
    void beginClippedContent();
    void endClip();
    // The quad just added paints every pixel of `area` opaque (target points); kept only for a
    // quad outside every clip.
    void hideBehindLast(const Rect& area);

    const FrameInfo& frame() const { return frame_; }
    Texture2D* target() const { return target_; }
    bool clearsTarget() const { return clearTarget_; }
    const std::vector<DrawCommand>& commands() const { return commands_; }
    std::vector<DrawCommand>& commands() { return commands_; }
    std::span<const Vertex> vertices(const DrawCommand& command) const {
        return {vertices_.data() + command.firstVertex, command.vertexCount};
    }
    std::span<Vertex> vertices(const DrawCommand& command) {
        return {vertices_.data() + command.firstVertex, command.vertexCount};
    }
    // Command `index` draws what command `otherIndex` of `other` draws: the same picture and
    // version, clip and vertices.
    bool sameDrawing(size_t index, const DrawList& other, size_t otherIndex) const;
    // Every command draws what the one in the same place of `other` draws.
    bool drawsAsDoes(const DrawList& other) const;
    // Empties the list (its memory kept).
    void clear();

    // A first quad of one opaque colour over the whole window paints what the clear would: a
    // renderer clears with its colour instead, and draws from the command after it.
    Color4B startColor() const;
    size_t firstDrawn() const { return startsWithFill() ? 1 : 0; }
    // Each picture the list draws, once, in the order first drawn.
    std::vector<Texture2D*> pictures() const;
    // The part of the window (in pixels) in target points; and whether a command draws there.
    Rect pointsOf(const RedrawRect& part) const;
    static bool touches(const DrawCommand& command, const Rect& area);
    // The commands folded into 64 bits (pictures and their versions, vertices, colours, clips):
    // two lists with the same digest draw the same pixels.
    uint64_t digest() const;

    // Hands the commands from `first` on (those touching `area`, when there is one) to the
    // painter's drawQuad, drawTriangles, beginClip, beginClippedContent and endClip, in order.
    template <typename Painter>
    void paint(Painter& painter, size_t first, const Rect* area) const;
    // Draws the whole list with the painter's steps: a render target's pass between its
    // beginRenderTarget(target, clear, clearColor) and endRenderTarget(); the window between
    // beginFrame(list, part) and endFrame(), whole (part null) when `parts` is empty, else once
    // for each part with only the commands that show there.
    template <typename Painter>
    void paintWith(Painter& painter, const std::vector<RedrawRect>& parts) const;

private:
    // The quad whose corners are the vertices from `firstVertex` on.
    void quadAdded(Texture2D* texture, size_t firstVertex);
    DrawCommand& add(DrawCommand::Kind kind, const Vertex* vertices, int count);
    bool startsWithFill() const;

    FrameInfo frame_;
    Texture2D* target_ = nullptr;
    bool clearTarget_ = false;
    // Both keep their memory from frame to frame: a frame in steady state allocates nothing.
    std::vector<DrawCommand> commands_;
    std::vector<Vertex> vertices_;
    int clipDepth_ = 0;
    bool stencilPhase_ = false;
};

template <typename WriteCorners>
void DrawList::addQuadWith(Texture2D* texture, WriteCorners&& writeCorners) {
    const size_t first = vertices_.size();
    vertices_.resize(first + 4);
    writeCorners(vertices_.data() + first);
    quadAdded(texture, first);
}

template <typename Painter>
void DrawList::paint(Painter& painter, size_t first, const Rect* area) const {
    for (size_t i = first; i < commands_.size(); ++i) {
        const DrawCommand& command = commands_[i];
        if (area && !touches(command, *area)) {
            continue;
        }
        switch (command.kind) {
            case DrawCommand::Kind::Quad:
                painter.drawQuad(command.texture, vertices_.data() + command.firstVertex);
                break;
            case DrawCommand::Kind::Triangles:
                painter.drawTriangles(vertices_.data() + command.firstVertex, static_cast<int>(command.vertexCount));
                break;
            case DrawCommand::Kind::BeginClip:
                painter.beginClip(command.alphaThreshold, command.inverted);
                break;
            case DrawCommand::Kind::ClippedContent:
                painter.beginClippedContent();
                break;
            case DrawCommand::Kind::EndClip:
                painter.endClip();
                break;
        }
    }
}

template <typename Painter>
void DrawList::paintWith(Painter& painter, const std::vector<RedrawRect>& parts) const {
    if (target_) {
        painter.beginRenderTarget(target_, clearTarget_, frame_.clearColor);
        paint(painter, 0, nullptr);
        painter.endRenderTarget();
        return;
    }
    if (parts.empty()) {
        painter.beginFrame(*this, nullptr);
        paint(painter, firstDrawn(), nullptr);
        painter.endFrame();
    }
    for (const RedrawRect& part : parts) {
        painter.beginFrame(*this, &part);
        const Rect area = pointsOf(part);
        paint(painter, std::max(firstDrawn(), part.firstCommand), &area);
        painter.endFrame();
    }
}

}  // namespace lx
