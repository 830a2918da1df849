#pragma once

#include <optional>
#include <vector>

#include "engine/Geometry.h"

namespace lx {
class Node;
class Touch;
}  // namespace lx

// How the player looks at the board: one finger that travels past the tap slop pans it, two
// fingers pinch it, a wheel notch or a +/- key zooms it as a small pinch would. The zoom stays
// within its limits and the pan keeps most of the board on screen. A single touch that ends
// without having panned is a tap, handed back in the board's own space.
class BoardCamera {
public:
    static constexpr float kMaxScale = 2.0f;

    // The board node it moves and scales (not owned), and the visible size it keeps it within.
    void attach(lx::Node* board, const lx::Size& visibleSize);

    // The zoom-out limit: the board manager's preview scale, unless that is larger than the floor.
    float minScale() const;

    // Shrinks a board whose outer tiles of `tileSize` would leave a play area `playHeight` high.
    void fitWholeTiles(const lx::Size& tileSize, float playHeight);

    void touchesBegan(const std::vector<lx::Touch*>& touches);
    void touchesMoved(const std::vector<lx::Touch*>& touches);
    // Where on the board a tap landed; nothing when the touch panned or was not a single one.
    std::optional<lx::Vec2> touchesEnded(const std::vector<lx::Touch*>& touches);

    // Zooms by whole wheel notches or key presses: positive zooms in.
    void zoomBySteps(float steps);

    // The view the level begins with, kept once the board is fitted; the Home key returns to it.
    void rememberHome();
    void recentre();

private:
    // Scales the board about its centre within the zoom limits.
    void zoom(float scaleChange);
    void pan(const lx::Vec2& delta);

    lx::Node* board = nullptr;
    lx::Size visibleSize;
    lx::Vec2 touchStart;
    lx::Vec2 homePosition;
    float homeScale = 1.0f;
    bool tapPending = false;
};
