#pragma once
// Between the scene and the backend: keeps the draw commands of a frame, compares them with the
// frame before, and hands the backend only the commands that touch the part of the window that
// changed, with that part as the frame's redraw rectangle. The cost of a frame then follows what
// changed, not the window's size.
//
// Two frames differ where their command lists differ: the lists are matched from the front and from
// the back, and the commands in between (of either frame) bound the change; where both frames have
// as many commands, only those that differ from their counterpart in the same place do. Changes far
// apart (a clock's label at the top, a pulsing button at the bottom) are redrawn as separate parts
// where the backend takes several, not as the one rectangle around both. A pixel outside every such
// command is touched by the same commands in the same order in both frames, so it keeps its colour.
// A change among the clipping commands themselves (or a clip among commands added or removed), a
// new window size or a change larger than half the window draws the whole frame, as does a backend
// that does not keep its last frame. A frame whose commands are all those of the frame before, or
// whose changes all lie outside the window, is not sent at all: what is on screen already shows it.
// A drawing that only drifted by less than a quarter of a window pixel from where it is shown (a
// dialog's slow sway, the last wobbles of an easing) is drawn where it is shown, also in a frame
// that draws other changes: its drifts add up against that place until they are worth drawing, a
// frame of drifts alone is not sent, and every redrawn region stays exact. A first quad of one
// opaque colour over the whole window goes as the frame's clear colour: the same pixels, none of
// them shaded twice.
#include <vector>

#include "engine/Renderer.h"

namespace lx {

class FrameRecorder : public Renderer {
public:
    // Where frames go (not owned); the last frame is forgotten.
    void setOutput(Renderer* output);
    // The next frame is drawn whole.
    void forgetLastFrame();
    // The last frame's redraw rectangle in window pixels (around all its parts); empty when it
    // was drawn whole.
    const FrameInfo& lastFrame() const { return last_; }
    // Whether the last frame went to the output (false: it drew just what the one before did).
    bool lastFrameSent() const { return sent_; }
    // A new scene is coming in: the output may make room for its pictures (Renderer::willDraw).
    void setNewSceneComing(bool coming) { newSceneComing_ = coming; }

    void beginFrame(const FrameInfo& frame) override;
    void endFrame() override;
    void drawQuad(Texture2D* texture, const Vertex v[4]) override;
    void drawTriangles(const Vertex* vertices, int count) override;
    void beginClip(float alphaThreshold, bool inverted) override;
    void beginClippedContent() override;
    void endClip() override;
    // Off-screen passes draw at once, straight into the output.
    void beginRenderTarget(Texture2D* target, bool clear, const Color4B& clearColor) override;
    void endRenderTarget() override;

private:
    struct Command {
        enum class Kind { Quad, Triangles, BeginClip, ClippedContent, EndClip };
        Kind kind = Kind::Quad;
        Texture2D* texture = nullptr;
        unsigned long long textureId = 0;
        unsigned int textureVersion = 0;
        std::vector<Vertex> vertices;
        float alphaThreshold = 1.0f;
        bool inverted = false;
        Rect bounds;  // target points

        bool isClipping() const { return kind != Kind::Quad && kind != Kind::Triangles; }
        bool operator==(const Command& other) const;
        // The same drawing moved by less than `pixels` in x and y (window pixels per target
        // point: toPixels), its perspective unchanged to the same precision.
        bool driftsLessThan(const Command& shown, float pixels, const Vec2& toPixels) const;
        // An untextured quad of one opaque colour covering the whole target.
        bool fillsOpaque(const Size& target) const;
    };

    void add(Command command);
    // The changed parts in target points, as many as the output redraws in one frame at most;
    // false when the frame must be drawn whole.
    bool changedAreas(std::vector<Rect>& areas) const;
    // The changed area (target points) as the frame's redraw rectangle in window pixels, margin
    // included, and back as the rectangle to cull against; false when it misses the window.
    bool toRedrawRectangle(Rect& area, FrameInfo& frame) const;
    // The parts (target points) that show in the window as frames with their redraw rectangles;
    // the parts are left as the rectangles to cull against, those outside the window dropped.
    std::vector<FrameInfo> partsInWindow(std::vector<Rect>& areas) const;
    // One frame whose redraw rectangle holds all the parts'.
    static FrameInfo around(const std::vector<FrameInfo>& parts);
    // The window's size and clear colour are the last frame's, and there was one.
    // Window pixels per design point of this frame, across and up.
    Vec2 pixelsPerPoint() const;
    bool sameWindowAsLastFrame() const;
    bool sameAsLastFrame() const;
    // Gives each command that only drifted from its counterpart on screen the place shown.
    void keepDriftsWhereShown();
    // Sends the commands from `first` on, those touching `area` when there is one.
    void replay(const Rect* area, size_t first);
    // Each picture the frame draws, once, in the order first drawn.
    std::vector<Texture2D*> texturesDrawn() const;

    Renderer* output_ = nullptr;
    FrameInfo frame_;
    FrameInfo last_;
    std::vector<Command> current_;
    std::vector<Command> previous_;
    bool havePrevious_ = false;
    bool sent_ = false;
    bool newSceneComing_ = false;
    int targetDepth_ = 0;
};

}  // namespace lx
