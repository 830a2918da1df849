#include "engine/text/GlyphCanvas.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>

namespace lx {

namespace {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

// "Over" on premultiplied colour: the layer of colour `c` at `coverage` goes on top of `dst`.
void over(Rgba& dst, const TextColor& c, float coverage) {
    const float sa = coverage * (c.a / 255.0f);
    if (sa <= 0.0f) {
        return;
    }
    const float keep = 1.0f - sa;
    dst.r = c.r * sa + dst.r * keep;
    dst.g = c.g * sa + dst.g * keep;
    dst.b = c.b * sa + dst.b * keep;
    dst.a = sa + dst.a * keep;
}

// sum / window, rounded, without a division per pixel.
struct Averager {
    explicit Averager(int window) : reciprocal((65536 + window / 2) / window), half(window / 2) {}
    uint8_t operator()(int sum) const { return static_cast<uint8_t>(std::min(255, ((sum + half) * reciprocal) >> 16)); }
    int reciprocal;
    int half;
};

// One box pass along each row: a running sum over 2r+1 pixels, zeros beyond the edges.
void boxBlurRows(const std::vector<uint8_t>& in, std::vector<uint8_t>& out, int width, int height, int radius) {
    const Averager average(2 * radius + 1);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = &in[static_cast<size_t>(y) * width];
        uint8_t* target = &out[static_cast<size_t>(y) * width];
        int sum = 0;
        for (int x = 0; x <= radius && x < width; ++x) {
            sum += row[x];
        }
        for (int x = 0; x < width; ++x) {
            target[x] = average(sum);
            const int enter = x + radius + 1;
            const int leave = x - radius;
            sum += (enter < width ? row[enter] : 0) - (leave >= 0 ? row[leave] : 0);
        }
    }
}

// The same down the columns, a whole row at a time so memory is read in order.
void boxBlurColumns(const std::vector<uint8_t>& in, std::vector<uint8_t>& out, int width, int height, int radius) {
    const Averager average(2 * radius + 1);
    std::vector<int> sums(static_cast<size_t>(width), 0);
    for (int y = 0; y <= radius && y < height; ++y) {
        const uint8_t* row = &in[static_cast<size_t>(y) * width];
        for (int x = 0; x < width; ++x) {
            sums[x] += row[x];
        }
    }
    for (int y = 0; y < height; ++y) {
        uint8_t* target = &out[static_cast<size_t>(y) * width];
        for (int x = 0; x < width; ++x) {
            target[x] = average(sums[x]);
        }
        const int enter = y + radius + 1;
        const int leave = y - radius;
        if (enter < height) {
            const uint8_t* row = &in[static_cast<size_t>(enter) * width];
            for (int x = 0; x < width; ++x) {
                sums[x] += row[x];
            }
        }
        if (leave >= 0) {
            const uint8_t* row = &in[static_cast<size_t>(leave) * width];
            for (int x = 0; x < width; ++x) {
                sums[x] -= row[x];
            }
        }
    }
}

uint8_t toByte(float value) {
    return static_cast<uint8_t>(std::clamp(value + 0.5f, 0.0f, 255.0f));
}

}  // namespace

GlyphCanvas::GlyphCanvas(int width, int height, float outlinePixels, FT_Library library)
    : width_(width), height_(height), fill_(static_cast<size_t>(width) * height, 0) {
    if (outlinePixels > 0.0f && library && FT_Stroker_New(library, &stroker_) == 0) {
        FT_Stroker_Set(stroker_, std::lround(outlinePixels * 64.0f), FT_STROKER_LINECAP_ROUND,
                       FT_STROKER_LINEJOIN_ROUND, 0);
        outline_.assign(fill_.size(), 0);
    }
}

GlyphCanvas::~GlyphCanvas() {
    if (stroker_) {
        FT_Stroker_Done(stroker_);
    }
}

void GlyphCanvas::blit(const void* bitmapPtr, int left, int top, std::vector<uint8_t>& plane) {
    const auto& bitmap = *static_cast<const FT_Bitmap*>(bitmapPtr);
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        const int y = top + static_cast<int>(row);
        if (y < 0 || y >= height_) {
            continue;
        }
        const uint8_t* src = bitmap.buffer + static_cast<long>(row) * bitmap.pitch;
        for (unsigned col = 0; col < bitmap.width; ++col) {
            const int x = left + static_cast<int>(col);
            if (x < 0 || x >= width_) {
                continue;
            }
            uint8_t& dst = plane[static_cast<size_t>(y) * width_ + x];
            dst = std::max(dst, src[col]);
        }
    }
}

void GlyphCanvas::drawGlyph(FT_Face face, uint32_t glyphId, float penX, float baselineY) {
    if (FT_Load_Glyph(face, glyphId, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
        face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
        return;
    }
    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(face->glyph, &glyph) != 0) {
        return;
    }
    const float baseX = std::floor(penX);
    const float baseY = std::floor(baselineY);
    FT_Vector origin{std::lround((penX - baseX) * 64.0f), -std::lround((baselineY - baseY) * 64.0f)};
    auto render = [&](FT_Glyph source, std::vector<uint8_t>& plane) {
        if (FT_Glyph_To_Bitmap(&source, FT_RENDER_MODE_NORMAL, &origin, 1) == 0) {
            auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(source);
            blit(&bitmapGlyph->bitmap, static_cast<int>(baseX) + bitmapGlyph->left,
                 static_cast<int>(baseY) - bitmapGlyph->top, plane);
        }
        FT_Done_Glyph(source);
    };
    if (stroker_) {
        FT_Glyph stroked = nullptr;
        if (FT_Glyph_Copy(glyph, &stroked) == 0) {
            // The outside border alone renders as the glyph grown by the radius.
            if (FT_Glyph_StrokeBorder(&stroked, stroker_, 0, 1) == 0) {
                render(stroked, outline_);
            } else {
                FT_Done_Glyph(stroked);
            }
        }
    }
    render(glyph, fill_);
}

void GlyphCanvas::blur(std::vector<uint8_t>& plane, int width, int height, float radius) {
    const int box = std::max(1, static_cast<int>(std::lround(radius / 3.0f)));
    std::vector<uint8_t> scratch(plane.size());
    for (int pass = 0; pass < 3; ++pass) {
        boxBlurRows(plane, scratch, width, height, box);
        boxBlurColumns(scratch, plane, width, height, box);
    }
}

std::vector<uint8_t> GlyphCanvas::composite(const Layers& layers) const {
    const size_t count = fill_.size();
    std::vector<uint8_t> shadow;
    if (layers.shadow) {
        shadow.assign(count, 0);
        for (int y = 0; y < height_; ++y) {
            const int sy = y - layers.shadowDy;
            for (int x = 0; x < width_; ++x) {
                const int sx = x - layers.shadowDx;
                if (sx < 0 || sy < 0 || sx >= width_ || sy >= height_) {
                    continue;
                }
                const size_t from = static_cast<size_t>(sy) * width_ + sx;
                shadow[static_cast<size_t>(y) * width_ + x] =
                    std::max<uint8_t>(fill_[from], outline_.empty() ? 0 : outline_[from]);
            }
        }
        if (layers.shadowBlur > 0.0f) {
            blur(shadow, width_, height_, layers.shadowBlur);
        }
    }
    // Fully transparent pixels take the bottom layer's colour so filtering does not darken the edges.
    const TextColor& bottom = layers.shadow ? layers.shadowColor : outline_.empty() ? layers.fill : layers.outline;
    std::vector<uint8_t> rgba(count * 4);
    for (size_t i = 0; i < count; ++i) {
        uint8_t* out = &rgba[i * 4];
        // Most of a label is empty: no blending to do there.
        if (fill_[i] == 0 && (outline_.empty() || outline_[i] == 0) && (shadow.empty() || shadow[i] == 0)) {
            out[0] = bottom.r;
            out[1] = bottom.g;
            out[2] = bottom.b;
            out[3] = 0;
            continue;
        }
        Rgba pixel;
        if (!shadow.empty()) {
            over(pixel, layers.shadowColor, shadow[i] / 255.0f);
        }
        if (!outline_.empty()) {
            over(pixel, layers.outline, outline_[i] / 255.0f);
        }
        over(pixel, layers.fill, fill_[i] / 255.0f);
        if (pixel.a <= 0.0f) {
            out[0] = bottom.r;
            out[1] = bottom.g;
            out[2] = bottom.b;
            out[3] = 0;
            continue;
        }
        const float unpremultiply = 1.0f / pixel.a;
        out[0] = toByte(pixel.r * unpremultiply);
        out[1] = toByte(pixel.g * unpremultiply);
        out[2] = toByte(pixel.b * unpremultiply);
        out[3] = toByte(pixel.a * 255.0f);
    }
    return rgba;
}

}  // namespace lx
