#pragma once

#include <functional>

#include "engine/CachedLayer.h"
#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

// The motions of a board hanging on two ropes: the drop-in with its elastic bounce, the
// ropes' stretch, the swing about the x axis and the fly-out. The dialog base and the pause
// dialog move alike through these.
class DialogMotion {
public:
    // Tag of the holder's drop-in move, so a close can stop it before flying out.
    static constexpr int kDropInTag = 0x5d1;
    // Points kept clear above and below a board: the play screen's header and hint button.
    static constexpr float kScreenMargin = 210.0f;
    // Over the main menu, whose buttons are out of sight under a dialog, only the ropes need
    // room above a board: a wide, short window (32:9) keeps it large enough to play with.
    static constexpr float kMenuMargin = 40.0f;

    // A board taller than the screen less both margins (a wide screen, a phone held sideways)
    // is scaled down to fit, keeping its proportions; its content keeps its places on it.
    static void fitToScreen(lx::Node* board, const lx::Size& screen, float margin = kScreenMargin);
    // On a tall screen the board hangs far below the top edge: the rope (anchored at its hook,
    // a twentieth up its picture) gets more of itself above until it reaches `length` points
    // up from its hook, in its own space.
    static void lengthenRope(lx::Sprite* rope, float length);
    // Each rope long enough to reach a little above the screen's top, whether it hangs on the
    // holder itself or on a (perhaps scaled-down) board the holder carries.
    static void reachAboveScreen(const lx::Node* holder, lx::Sprite* leftRope, lx::Sprite* rightRope,
                                 const lx::Size& screen);
    // The screen changed shape while the board hangs on it: the holder takes the new size and
    // rests at its top edge, the board at its middle, fitted again.
    static void refit(lx::CachedLayer* holder, lx::Node* board, const lx::Size& screen, float margin = kScreenMargin);

    // The screen-sized node that carries a board: hung from its top middle, leaning 1° about
    // the x axis, waiting just above the screen. Once it has dropped in, its board is drawn into
    // a picture of its own and swings as that one picture, drawn again only when something on
    // it changes; from the fly-out on, it is drawn piece by piece again.
    static lx::CachedLayer* createHolder(const lx::Size& screen);
    // The whole opening: drop-in, both ropes' stretch, the damped swing, then `swingEnded`.
    static void open(lx::CachedLayer* holder, lx::Node* leftRope, lx::Node* rightRope, const lx::Size& screen,
                     const std::function<void()>& swingEnded);
    // The whole closing: both ropes' stretch and the flight up, then `flownOut`.
    static void close(lx::CachedLayer* holder, lx::Node* leftRope, lx::Node* rightRope, const lx::Size& screen,
                      const std::function<void()>& flownOut);
    // Holder (anchor at its top middle) from above the screen down to its top edge at the screen's top.
    static void dropIn(lx::CachedLayer* holder, const lx::Size& screen);
    // The damped swing after the drop-in, then `swingEnded` (which starts the endless swing).
    static void swingIn(lx::Node* holder, const std::function<void()>& swingEnded);
    // The endless gentle swing.
    static void swingForever(lx::Node* holder);
    // A rope's stretch as the board lands (after `delay`) or leaves (stretching over `firstStep`).
    static void stretchRope(lx::Node* rope, float delay, float firstStep);
    // Holder back above the screen in 0.5 s, then `flownOut`; the swing goes on meanwhile.
    static void flyOut(lx::CachedLayer* holder, const lx::Size& screen, const std::function<void()>& flownOut);
    // Where the holder waits above the screen.
    static lx::Vec2 outOfViewPosition(const lx::Node* holder, const lx::Size& screen);

    // The rope stretch of a landing: after 0.3 s, first step 0.16 s.
    static void stretchRopeOnLanding(lx::Node* rope) { stretchRope(rope, 0.3f, 0.16f); }
    // The rope stretch of a leave: at once, first step 0.25 s.
    static void stretchRopeOnLeaving(lx::Node* rope) { stretchRope(rope, 0.0f, 0.25f); }
};
