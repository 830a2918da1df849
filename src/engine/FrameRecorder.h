#pragma once
// Between the scene and the backend: keeps the draw list of a frame, compares it with the frame
// before, and has the backend redraw only the parts of the window that changed, each with the
// commands that touch it. The cost of a frame then follows what changed, not the window's size.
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
// frame of drifts alone is not sent, and every redrawn region stays exact.
//
// A quad whose picture was drawn again in part only (a cached board whose level row glides),
// unmoved, changed only where that part shows.
//
// A quad that hides what lies behind it (DrawCommand::hides: a dialog's board over the screen it
// opened on), in the same place of both frames, keeps what changes behind it from counting: only
// what changes around it is redrawn. Where a part to redraw, or the whole window, reaches into
// what it hides, that piece is drawn from the hiding quad on, and only in the rows of what changed
// from there on (a row gliding on a dialog's board, not the board above and below it).
#include <vector>

#include "engine/DrawList.h"

namespace lx {

class Renderer;

class FrameRecorder {
public:
    // The next frame is drawn whole.
    void forgetLastFrame();
    // Has `output` draw the frame: the parts of the window where it differs from the frame drawn
    // before, or all of it. The list is kept to compare the next frame with (swapped for the
    // one before), and drifts in it are moved back to where they are shown.
    void present(DrawList& frame, Renderer& output);
    // The last frame's redraw rectangle in window pixels (around all its parts); empty when it
    // was drawn whole.
    const FrameInfo& lastFrame() const { return last_; }
    // Whether the last frame went to the output (false: it drew just what the one before did).
    bool lastFrameSent() const { return sent_; }

private:
    // The last quad outside every clip that hides part of the window, showing the same picture in
    // both frames, and the window pixels (origin bottom-left, half-open, one pixel in from its
    // edges) it hides in both.
    struct Cover {
        size_t index = 0;          // in the current list
        size_t previousIndex = 0;  // in the previous one
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool found = false;
    };
    Cover findCover() const;
    // Command `index` shows the same picture in the same place as in the frame before, only a
    // part of its pixels changed since: `area` (target points) holds where that part shows.
    bool pictureChangedInPart(size_t index, Rect& area) const;
    // Adds the rectangle to `changed`, less what the cover hides when `behind` is before it.
    void includeChange(std::vector<Rect>& changed, const Rect& extent, bool behind) const;
    // Each part cut at the cover's edges: the pieces beside it are drawn whole, the piece inside
    // it from the cover on, and only in the rows of the changes from the cover on that touch it
    // (all of it, when `keepInside`).
    std::vector<RedrawRect> splitAtCover(const std::vector<RedrawRect>& parts, bool keepInside) const;
    // The changed parts in target points, as many as the output redraws in one frame at most;
    // false when the frame must be drawn whole.
    bool changedAreas(std::vector<Rect>& areas);
    // The changed area (target points) as a redraw rectangle in window pixels, margin included;
    // false when it misses the window.
    bool toRedrawRectangle(const Rect& area, RedrawRect& part) const;
    // The parts (target points) that show in the window, in window pixels.
    std::vector<RedrawRect> partsInWindow(const std::vector<Rect>& areas) const;
    // The frame with a redraw rectangle that holds all the parts'.
    FrameInfo around(const std::vector<RedrawRect>& parts) const;
    // Window pixels per design point of this frame, across and up.
    Vec2 pixelsPerPoint() const;
    // The window's size and clear colour are the last frame's, and there was one.
    bool sameWindowAsLastFrame() const;
    // Gives each command that only drifted from its counterpart on screen the place shown.
    void keepDriftsWhereShown();
    // The list sent is kept as the frame before.
    void keep(DrawList& frame);

    Renderer* output_ = nullptr;
    DrawList* current_ = nullptr;  // while presenting
    DrawList previous_;
    Cover cover_;
    // The changes from the cover on, in target points (found by changedAreas).
    std::vector<Rect> changesOverCover_;
    // changedAreas compared the lists (it found the parts, or found them too large).
    bool compared_ = false;
    FrameInfo last_;
    bool havePrevious_ = false;
    bool sent_ = false;
};

}  // namespace lx
