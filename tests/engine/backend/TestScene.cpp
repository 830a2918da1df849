/*
 * Builds the test frames through a TestPainter: the caller makes the half texture first, then
 * drawMovingSquare sends its quads back to front between beginFrame and endFrame.
 */
#include "TestScene.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "TestPainter.h"
#include "engine/Texture2D.h"

namespace lx {

Texture2D* halfTexture() {
    std::vector<uint8_t> pixels(std::size_t{8} * 8 * 4, 0);
    // Fills the first 4 rows of 8 texels, 128 of the 256 bytes; the rest keep alpha 0.
    std::fill(pixels.begin(), pixels.begin() + std::ptrdiff_t{8} * 4 * 4, 255);
    Texture2D* texture = Texture2D::createWithData(pixels.data(), 8, 8);
    texture->setContentScale(1.0f);
    return texture;
}

void quadTo(TestPainter& renderer, Texture2D* texture, float x0, float y0, float x1, float y1, const Color4B& color) {
    // v falls from 1 at y0 to 0 at y1, so the picture's first row lands at y1.
    const Vertex v[4] = {
        {x0, y0, 1, 0, 1, color}, {x1, y0, 1, 1, 1, color}, {x1, y1, 1, 1, 0, color}, {x0, y1, 1, 0, 0, color}};
    renderer.drawQuad(texture, v);
}

void drawMovingSquare(TestPainter& renderer, Texture2D* half, const Size& size, const Color4B& clear, float movingX,
                      uint8_t alpha, float farX) {
    FrameInfo info;
    info.winSize = size;
    info.frameSize = size;
    info.clearColor = clear;
    renderer.beginFrame(info);
    quadTo(renderer, half, 0, 0, size.width, size.height, Color4B(255, 255, 255, 255));
    quadTo(renderer, half, movingX, 40, movingX + 30, 90, Color4B(0, 0, 255, alpha));
    quadTo(renderer, nullptr, 200, 100, 260, 160, Color4B(255, 128, 0, 255));
    // A farX of 0 still draws; a negative one leaves the quad out.
    if (farX >= 0.0f) {
        quadTo(renderer, nullptr, farX, 260, farX + 20, 290, Color4B(200, 0, 200, 255));
    }
    renderer.endFrame();
}

}  // namespace lx
