#pragma once

#include <string>

#include "board/MyLayoutsShelf.h"
#include "engine/RefPtr.h"
#include "engine/Texture2D.h"

// Draws one level cell of the level table (the frame, the miniature of the layout with all its
// tiles, and the badge) once into an off-screen texture, so that the table holds one sprite per
// level and the miniature's nodes go at once.
class LevelCellPainter {
public:
    // What a cell shows besides its frame and miniature.
    enum class Look {
        // Open and never finished, or just bought: no badge.
        Open,
        // Open and finished: the star badge of its stored stars.
        Finished,
        // Closed: darkened, with the price badge.
        Closed,
    };

    // Darkening of closed cells, their miniature tiles and unavailable chooser items.
    static constexpr unsigned char kClosedTint[3] = {143, 102, 3};

    // The look the stored progress gives level `level` of `complexity`.
    static Look lookOf(int complexity, int level);
    // The cell's picture, stored upside down as off-screen drawing leaves it.
    static lx::RefPtr<lx::Texture2D> paint(int complexity, int level, Look look);
    // The cell of a layout file of the player's own: its title above its miniature, and the
    // crowns of its best result once finished; a file that cannot be played is darkened and
    // says why instead of showing a miniature.
    static lx::RefPtr<lx::Texture2D> paintMyLayout(const MyLayoutFile& file);
    // Builds and drops the miniature of one level in a cell, so that the preview scale the play
    // screen zooms out to is that level's and not the one of the last cell drawn.
    static void measurePreview(int complexity, int level);
    // The same for a layout named as the board reads it (its path without the ending).
    static void measurePreview(const std::string& layoutName);
};
