#pragma once
// Coverage planes the glyphs are drawn into (fill and outline), then blurred into a shadow
// and composited into one straight-alpha RGBA bitmap: shadow under outline under fill.
#include <cstdint>
#include <vector>

#include "engine/text/TextRasterizer.h"

typedef struct FT_FaceRec_* FT_Face;

namespace lx {

class GlyphCanvas {
public:
    // outlinePixels > 0 also composites an outline: the drawn text grown by that radius.
    GlyphCanvas(int width, int height, float outlinePixels);

    // Draws one glyph with its pen at (penX, baselineY): pixels from the left and from the top.
    void drawGlyph(FT_Face face, uint32_t glyphId, float penX, float baselineY);

    struct Layers {
        TextColor fill;
        TextColor outline;
        bool shadow = false;
        TextColor shadowColor;
        int shadowDx = 0;         // pixels, right
        int shadowDy = 0;         // pixels, down
        float shadowBlur = 0.0f;  // pixels
    };
    std::vector<uint8_t> composite(const Layers& layers) const;

    // Three box-blur passes over a coverage plane: close to a gaussian of about `radius` pixels.
    static void blur(std::vector<uint8_t>& plane, int width, int height, float radius);
    // The plane grown by a round pen of `radius` pixels, anti-aliased at its rim.
    static std::vector<uint8_t> dilate(const std::vector<uint8_t>& plane, int width, int height, float radius);

private:
    void blit(const void* bitmap, int left, int top, std::vector<uint8_t>& plane);

    int width_;
    int height_;
    float outlinePixels_;
    std::vector<uint8_t> fill_;
};

}  // namespace lx
