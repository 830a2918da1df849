#pragma once
// What the display tests draw, the same for either renderer: a small picture and a frame of a
// square moving over a backdrop.
#include "engine/Color.h"
#include "engine/Geometry.h"

namespace lx {

class TestPainter;
class Texture2D;

// 8 x 8 pixels: the top half opaque white, the bottom half fully transparent (autoreleased).
Texture2D* halfTexture();

// The quad (x0, y0)-(x1, y1) in target points, the texture upright.
void quadTo(TestPainter& renderer, Texture2D* texture, float x0, float y0, float x1, float y1, const Color4B& color);

// One frame: the half texture as a backdrop under everything, a square of it at movingX faded to
// `alpha`, a still square above it and, when farX >= 0, a small one far from them at the top.
void drawMovingSquare(TestPainter& renderer, Texture2D* half, const Size& size, const Color4B& clear, float movingX,
                      uint8_t alpha, float farX);

}  // namespace lx
