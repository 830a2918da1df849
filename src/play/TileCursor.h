#pragma once
// The keyboard's place on the board: a ring around one free tile. The arrow keys move it to the
// nearest free tile that way (of tiles at about one place, the topmost first), Enter or Space
// takes the tile under it as a tap would. It never stays on a tile that was taken or got
// covered: it moves on to the free tile nearest to where it was, or hides when none is left.
#include <functional>
#include <vector>

#include "engine/Geometry.h"
#include "engine/RefPtr.h"

namespace lx {
class FocusRing;
class Node;
}  // namespace lx
class MTile;

class TileCursor {
public:
    // The board the ring walks: its tiles, the tile selected first (or null), the tap a taken
    // tile is handed to (board space), and the size of a tile's top face.
    struct Tiles {
        std::function<const std::vector<lx::RefPtr<MTile>>&()> all;
        std::function<MTile*()> firstSelected;
        std::function<void(const lx::Vec2&)> tap;
        lx::Size faceSize;
    };

    TileCursor();
    ~TileCursor();
    TileCursor(const TileCursor&) = delete;
    TileCursor& operator=(const TileCursor&) = delete;

    // The board node whose tiles it walks (not owned); the ring is drawn on it.
    void attach(lx::Node* board, Tiles tiles);

    // The first call shows the ring (on the selected tile, else on the free tile nearest the
    // board's middle); later calls move it to the nearest free tile in `direction` (x right,
    // y up), and leave it where it is when there is none that way.
    void move(const lx::Vec2& direction);
    // Takes the tile under the ring as a tap on it would; shows the ring first when it is hidden.
    void take();
    void hide();
    // Keeps the ring out of sight (while the board's faces are hidden) without forgetting its
    // tile, so that it comes back where it was.
    void conceal(bool hidden);
    // Moves the ring off a tile that was taken or covered since; called every frame.
    void update();

    bool isShown() const { return tile != nullptr; }
    MTile* getTile() const { return tile.get(); }

    // Where an arrow key takes the ring from `from`: the nearest free tile whose middle lies
    // within 45 degrees of `direction`, else the nearest on that side; null when none is.
    MTile* nearestFreeToward(const MTile* from, const lx::Vec2& direction) const;

private:
    void showOn(MTile* target);
    // The free tile nearest to `point` (board space); null when no tile is free.
    MTile* nearestFreeTo(const lx::Vec2& point) const;
    // The tile's top face in board space.
    lx::Rect faceAreaOf(const MTile* tile) const;
    const std::vector<lx::RefPtr<MTile>>& allTiles() const;

    lx::Node* board = nullptr;
    Tiles tiles;
    lx::RefPtr<MTile> tile;
    lx::RefPtr<lx::FocusRing> ring;
    bool concealed = false;
};
