#pragma once
// The CPU pixel loops of the software renderer: triangles and quads, textured (bilinear,
// clamped to the edge) or plain, blended with straight alpha (premultiplied where the texels say
// so), cut by a scissor and a stencil.
// It draws the pictures the GL renderer draws, within one 8-bit rounding step: pixel centres
// at +0.5, shared edges drawn once (a centre on one belongs to the shape right of it or, on a
// level edge, to the one above it on the picture, as in GL), texture positions at 1/256 of a
// texel.
#include <cstdint>

#include "engine/Color.h"

namespace lx {

class SoftFilteredCache;
class SoftOpaqueBlocks;

// Pixels to draw into: 0xAARRGGBB words, straight alpha, rows in memory order.
struct SoftImage {
    uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;  // words from one row to the next
};

// A picture to sample (same words), rows in memory order: v = 0 is the first row in memory.
struct SoftTexels {
    const uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
    bool opaque = false;  // every texel's alpha is 255 (lets a draw skip blending)
    // Where the texels are opaque, when not all are: a draw reading only those skips blending.
    const SoftOpaqueBlocks* opaqueBlocks = nullptr;
    bool premultiplied = false;  // colours already times their alpha (a render target's picture)
    // The picture's identity for the filtered-picture cache (0: never kept) and its version.
    unsigned long long pictureId = 0;
    unsigned int pictureVersion = 0;
};

// A corner in the image's memory space: x to the right, y down the rows (pixel centres at
// +0.5), u, v as GL texture coordinates over the texels (0..1, clamped to the edge, bilinear),
// w the clip w for perspective-correct interpolation (1 for anything flat), colour straight
// alpha and multiplied into the texel.
struct SoftPoint {
    float x = 0.0f;
    float y = 0.0f;
    float w = 1.0f;
    float u = 0.0f;
    float v = 0.0f;
    Color4B color;
};

// Half-open pixel rectangle in memory space: x0 <= x < x1, y0 <= y < y1.
struct SoftRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// One stencil byte per pixel of the image (same width/height).
struct SoftStencil {
    uint8_t* bits = nullptr;
    int stride = 0;        // bytes from one row to the next
    uint8_t testMask = 0;  // a pixel is touched only where (bits & testMask) == testReference
    uint8_t testReference = 0;
    uint8_t writeBit = 0;  // not 0: a stencil pass: sets this bit where the fragment's alpha
                           // > alphaThreshold (threshold >= 1: wherever covered); no colour
    float alphaThreshold = 1.0f;
};

struct SoftDraw {
    SoftImage* target = nullptr;
    SoftRect scissor;                      // nothing outside it is touched
    const SoftTexels* texels = nullptr;    // null: white (a plain coloured shape)
    const SoftStencil* stencil = nullptr;  // null: no stencil test or write
    bool generalLoopsOnly = false;         // skip the shortcuts (tests compare the two ways)
    // Where pictures drawn upright at the same place frame after frame are kept filtered (the
    // window's draws); null: each draw filters its picture.
    SoftFilteredCache* cache = nullptr;
    // The target's first row in memory is the top of the picture (the window), not the bottom
    // (a render target, stored as GL's framebuffers are). A pixel centre exactly on a level edge
    // belongs to the shape above it on the picture, as with GL, so in memory that is the shape
    // above the edge here and below it otherwise.
    bool rowsRunDown = false;
};

class SoftRasterizer {
public:
    // Two triangles 0-1-2 and 0-2-3 (the engine's quad order).
    static void fillQuad(const SoftDraw& draw, const SoftPoint corners[4]);
    // count / 3 triangles.
    static void fillTriangles(const SoftDraw& draw, const SoftPoint* points, int count);
    // Sets every pixel of the rectangle (clipped to the image) to the word.
    static void clear(SoftImage& image, const SoftRect& rect, uint32_t word);
};

}  // namespace lx
