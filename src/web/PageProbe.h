#pragma once
// What the page can ask the running game from the browser's console, for bug reports and the
// browser tests: the running scene's node tree (the desktop's --dump-scene lines), where a design
// point lies on the page, and where a free pair of tiles lies, for play driven from outside.
#include <cstddef>
#include <string>

#include "engine/Geometry.h"

class PageProbe {
public:
    PageProbe() = delete;

    static std::string sceneDump();
    // Design points (origin bottom-left) to the canvas's CSS pixels (origin top-left).
    static lx::Vec2 designToPage(const lx::Vec2& design);
    // "x1 y1 x2 y2" in CSS pixels for two free tiles of one face; "" when the board has none.
    static std::string freePairOnPage();
    // The allocator's figures, "N MB in use, M MB held by the allocator; stack: K KB of S KB ever
    // used" (the WebAssembly memory itself, which never shrinks, is HEAP8.length on the page),
    // then the pictures the renderer keeps, a line each.
    static std::string memory();
    // The most of the stack ever used, in bytes.
    static std::size_t stackEverUsed();
    // What the CPU renderer put into the canvas since the last call: the count, then a line
    // "x y width height" (canvas pixels) for each of the first rectangles; "" under WebGL.
    static std::string putRectangles();
    // Tiles still on the board (0 off the play screen).
    static int tilesLeft();
};
