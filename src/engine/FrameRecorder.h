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
    // The changed parts in target points, as many as the output redraws in one frame at most;
    // false when the frame must be drawn whole.
    bool changedAreas(std::vector<Rect>& areas) const;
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
    FrameInfo last_;
    bool havePrevious_ = false;
    bool sent_ = false;
};

}  // namespace lx
