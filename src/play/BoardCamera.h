#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "engine/Geometry.h"

namespace lx {
class Node;
class Touch;
}  // namespace lx

// How the player looks at the board: one finger that travels past the tap slop pans it, two
// fingers pinch it, a wheel notch or a +/- key zooms it as a small pinch would. The zoom stays
// within its limits, and neither a pan nor a zoom can lose the board: at every scale at least
// four fifths of it stays on screen (of the screen, when the board is the larger). A single touch
// that ends without having panned is a tap, handed back in the board's own space; two taps on the
// background close together bring the board back to its starting view.
class BoardCamera {
public:
    static constexpr float kMaxScale = 2.0f;

    // Points a touch may travel, at content scale 1, and still be a tap.
    static constexpr float kTapSlop = 100.0f;
    // The zoom-out limit unless the level's preview was drawn smaller.
    static constexpr float kMinZoomFloor = 0.35f;

    // The board node it moves and scales (not owned), the visible size it keeps it within, and
    // the art's content scale factor, which the tap slop grows with.
    void attach(lx::Node* board, const lx::Size& visibleSize, float contentScale);
    // Where the scale of the level selection's last preview is read (the board manager's); a
    // preview drawn later moves the limit with it.
    void setPreviewScale(std::function<float()> scale) { previewScale = std::move(scale); }

    // The zoom-out limit: the preview scale, unless that is larger than the floor.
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
    // A tap that found no tile, at `seconds` on the game's clock: the second within
    // kDoubleTapSeconds of the first recentres the board.
    void backgroundTapped(double seconds);
    static constexpr double kDoubleTapSeconds = 0.4;
    // Whether a point of the board (its own space) is on screen now.
    bool showsOnScreen(const lx::Vec2& boardPoint) const;

    // Share of the board (or of the screen, when the board is larger) that always stays in view.
    static constexpr float kShareInView = 0.8f;

private:
    // Scales the board about its centre within the zoom limits.
    void zoom(float scaleChange);
    void pan(const lx::Vec2& delta);
    void keepInView();

    lx::Node* board = nullptr;
    lx::Size visibleSize;
    float tapSlop = kTapSlop;
    std::function<float()> previewScale;
    lx::Vec2 touchStart;
    lx::Vec2 homePosition;
    float homeScale = 1.0f;
    bool tapPending = false;
    // When the last background tap was, on the game's clock; none after a double tap.
    std::optional<double> lastBackgroundTap;
};
