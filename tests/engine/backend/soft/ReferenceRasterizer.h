#pragma once
// A slow, plain model of what the GL renderer draws, in double precision, for the software
// rasterizer's tests: every pixel centre tested against every triangle, perspective-correct
// interpolation, bilinear filtering at 1/256 of a texel (as GL implementations filter),
// straight-alpha blending (premultiplied where the texels say so), the result rounded to bytes.
#include "engine/backend/soft/SoftRasterizer.h"

namespace lx {

class ReferenceRasterizer {
public:
    static void fillQuad(const SoftDraw& draw, const SoftPoint corners[4]);
    static void fillTriangles(const SoftDraw& draw, const SoftPoint* points, int count);
};

}  // namespace lx
