#include "engine/text/GlyphCanvas.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H

#include <algorithm>
#include <cmath>
#include <limits>

namespace lx {

namespace {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

// "Over" on premultiplied colour: the layer of colour `c` at `coverage` goes on top of `dst`.
void over(Rgba& dst, const TextColor& c, float coverage) {
    // Colour stays on a 0..255 scale while alpha runs 0..1, so a colour alpha of 128 at coverage
    // 0.5 gives sa of about 0.25.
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
    // Fixed point with 16 fraction bits: a window of 3 gives a reciprocal of 21845, and a full sum
    // of 765 gives (766 * 21845) >> 16 = 255. The clamp in the call keeps rounding from wrapping
    // past a byte.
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
            // Slides the window from x to x + 1. The leaving pixel is read after its target was
            // written, so in and out must be different buffers.
            sum += (enter < width ? row[enter] : 0) - (leave >= 0 ? row[leave] : 0);
        }
    }
}

// The same down the columns, a whole row at a time so memory is read in order.
void boxBlurColumns(const std::vector<uint8_t>& in, std::vector<uint8_t>& out, int width, int height, int radius) {
    const Averager average(2 * radius + 1);
    // One running sum per column, first filled with rows 0 to radius, the part of row 0's window
    // that lies on the plane.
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

// Squared distance along one line to the nearest zero of f (lower envelope of parabolas).
void distanceAlongLine(const float* f, float* d, int n, std::vector<int>& v, std::vector<float>& z) {
    // v holds the positions of the parabolas that form the envelope, and v[k] is the lowest
    // between z[k] and z[k + 1], so z needs n + 1 entries. n must be at least 1, and d must not
    // overlap f, which is still read while d is written.
    int k = 0;
    v[0] = 0;
    z[0] = -std::numeric_limits<float>::infinity();
    z[1] = std::numeric_limits<float>::infinity();
    auto meet = [&](int q, int p) {
        // Where the parabolas rooted at q and p cross: with zeros at 0 and 2 it is (4 - 0) / 4 =
        // 1.
        return ((f[q] + static_cast<float>(q) * q) - (f[p] + static_cast<float>(p) * p)) / (2.0f * (q - p));
    };
    for (int q = 1; q < n; ++q) {
        float s = meet(q, v[k]);
        // The new parabola hides the last one if it crosses it before that one's range begins.
        // z[0] is minus infinity, so a finite s ends the loop at k = 0.
        while (s <= z[k]) {
            --k;
            s = meet(q, v[k]);
        }
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = std::numeric_limits<float>::infinity();
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < static_cast<float>(q)) {
            ++k;
        }
        const float dq = static_cast<float>(q - v[k]);
        d[q] = dq * dq + f[v[k]];
    }
}

uint8_t toByte(float value) {
    // Rounds to nearest. The clamp comes before the cast because converting a float outside the
    // byte's range is undefined.
    return static_cast<uint8_t>(std::clamp(value + 0.5f, 0.0f, 255.0f));
}

// Takes the outline out of the letters' own holes (the inside of an o, an e, a 口): the
// pixels short of ink that no edge of the bitmap reaches through other such pixels. A wide
// outline grown into them would close them and turn the word into a dark plate; left clear
// they show what is behind the text, as the letters do without an outline.
struct Run {
    int row;
    int first;
    int last;
};

int rootOf(std::vector<int>& parent, int run) {
    while (parent[run] != run) {
        parent[run] = parent[parent[run]];
        run = parent[run];
    }
    return run;
}

void clearHoles(const std::vector<uint8_t>& fill, std::vector<uint8_t>& outline, int width, int height) {
    constexpr uint8_t kInk = 128;
    // Runs of a row short of ink, joined where they touch the run above: far fewer steps than a
    // flood pixel by pixel. Run 0 stands for the outside, which every run at an edge joins.
    std::vector<Run> runs = {{-1, 0, -1}};
    std::vector<int> parent = {0};
    int previousRow = 1;  // the first run of the row above
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = &fill[static_cast<size_t>(y) * width];
        const int rowStart = static_cast<int>(runs.size());
        int above = previousRow;
        for (int x = 0; x < width;) {
            if (row[x] >= kInk) {
                ++x;
                continue;
            }
            const int first = x;
            while (x < width && row[x] < kInk) {
                ++x;
            }
            const int index = static_cast<int>(runs.size());
            runs.push_back({y, first, x - 1});
            const bool atEdge = y == 0 || y == height - 1 || first == 0 || x == width;
            parent.push_back(atEdge ? 0 : index);
            // The runs above that overlap [first, x - 1].
            while (above < rowStart && runs[above].last < first) {
                ++above;
            }
            for (int other = above; other < rowStart && runs[other].first <= x - 1; ++other) {
                const int a = rootOf(parent, index);
                const int b = rootOf(parent, other);
                parent[std::max(a, b)] = std::min(a, b);
            }
        }
        previousRow = rowStart;
    }
    for (int index = 1; index < static_cast<int>(runs.size()); ++index) {
        if (rootOf(parent, index) != 0) {
            const Run& hole = runs[index];
            std::fill_n(outline.begin() + static_cast<std::ptrdiff_t>(hole.row) * width + hole.first,
                        hole.last - hole.first + 1, 0);
        }
    }
}

}  // namespace

GlyphCanvas::GlyphCanvas(int width, int height, float outlinePixels)
    : width_(width), height_(height), outlinePixels_(outlinePixels), fill_(static_cast<size_t>(width) * height, 0) {}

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
            // Taking the maximum lets glyph boxes overlap: empty corners do not erase a
            // neighbour's ink, and shared pixels cannot pass 255.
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
    // FreeType gets the fraction of a pixel in 64ths, with y up: a penX of 10.25 gives baseX 10
    // and origin.x 16, and a baselineY of 20.5 gives origin.y -32.
    FT_Vector origin{std::lround((penX - baseX) * 64.0f), -std::lround((baselineY - baseY) * 64.0f)};
    // On success the final 1 frees the outline glyph and puts the bitmap glyph in its place; on
    // failure the outline stays. Either way one FT_Done_Glyph releases what is left.
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, &origin, 1) == 0) {
        auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(glyph);
        blit(&bitmapGlyph->bitmap, static_cast<int>(baseX) + bitmapGlyph->left,
             static_cast<int>(baseY) - bitmapGlyph->top, fill_);
    }
    FT_Done_Glyph(glyph);
}

// The outline is the whole text grown by a disc, not each glyph stroked: a stroker's borders
// fold over themselves once the radius passes a curve's, leaving dents and blobs in wide
// outlines, and neighbouring glyphs' strokes would overlap anyway.
std::vector<uint8_t> GlyphCanvas::dilate(const std::vector<uint8_t>& plane, int width, int height, float radius) {
    // Above any squared distance on the plane, yet finite: infinities would subtract to NaN in
    // distanceAlongLine.
    const float far = static_cast<float>(width) * width + static_cast<float>(height) * height + 1.0f;
    std::vector<float> squared(plane.size());
    for (size_t i = 0; i < plane.size(); ++i) {
        squared[i] = plane[i] >= 128 ? 0.0f : far;
    }
    const int longest = std::max(width, height);
    std::vector<float> line(static_cast<size_t>(longest));
    std::vector<float> result(static_cast<size_t>(longest));
    std::vector<int> v(static_cast<size_t>(longest));
    std::vector<float> z(static_cast<size_t>(longest) + 1);
    // Columns first, then rows: the second pass adds horizontal squares to the vertical ones
    // already found, which gives straight-line distances.
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            line[y] = squared[static_cast<size_t>(y) * width + x];
        }
        distanceAlongLine(line.data(), result.data(), height, v, z);
        for (int y = 0; y < height; ++y) {
            squared[static_cast<size_t>(y) * width + x] = result[y];
        }
    }
    for (int y = 0; y < height; ++y) {
        float* row = &squared[static_cast<size_t>(y) * width];
        // The row is copied because it is overwritten while its old values are still needed.
        std::copy(row, row + width, line.begin());
        distanceAlongLine(line.data(), row, width, v, z);
    }
    // An inked pixel's centre lies about half a pixel inside the glyph's edge; one pixel of ramp
    // keeps the rim smooth.
    std::vector<uint8_t> grown(plane.size());
    for (size_t i = 0; i < plane.size(); ++i) {
        const float edgeDistance = std::sqrt(squared[i]) - 0.5f;
        // With a radius of 2, a pixel 2 away from ink gets full coverage, one at 2.83 (two across,
        // two down) gets about 0.17, and one at 3 gets none.
        const float coverage = std::clamp(radius + 0.5f - edgeDistance, 0.0f, 1.0f);
        // Faint edge pixels below the ink threshold keep at least their own coverage.
        grown[i] = std::max(plane[i], toByte(coverage * 255.0f));
    }
    return grown;
}

void GlyphCanvas::blur(std::vector<uint8_t>& plane, int width, int height, float radius) {
    // Three passes of a third of the radius reach about the whole radius: 9 gives a box radius of
    // 3, a window of 7. The minimum of 1 means that even a tiny radius blurs a little.
    const int box = std::max(1, static_cast<int>(std::lround(radius / 3.0f)));
    std::vector<uint8_t> scratch(plane.size());
    for (int pass = 0; pass < 3; ++pass) {
        boxBlurRows(plane, scratch, width, height, box);
        boxBlurColumns(scratch, plane, width, height, box);
    }
}

std::vector<uint8_t> GlyphCanvas::composite(const Layers& layers) const {
    const size_t count = fill_.size();
    std::vector<uint8_t> outline;
    if (outlinePixels_ > 0.0f) {
        outline = dilate(fill_, width_, height_, outlinePixels_);
        clearHoles(fill_, outline, width_, height_);
    }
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
                    std::max<uint8_t>(fill_[from], outline.empty() ? 0 : outline[from]);
            }
        }
        if (layers.shadowBlur > 0.0f) {
            blur(shadow, width_, height_, layers.shadowBlur);
        }
    }
    // Fully transparent pixels take the bottom layer's colour so filtering does not darken the edges.
    const TextColor& bottom = layers.shadow ? layers.shadowColor : outline.empty() ? layers.fill : layers.outline;
    std::vector<uint8_t> rgba(count * 4);
    for (size_t i = 0; i < count; ++i) {
        uint8_t* out = &rgba[i * 4];
        Rgba pixel;
        // Most of a label is empty: no blending to do there.
        if (fill_[i] != 0 || (!outline.empty() && outline[i] != 0) || (!shadow.empty() && shadow[i] != 0)) {
            if (!shadow.empty()) {
                over(pixel, layers.shadowColor, shadow[i] / 255.0f);
            }
            if (!outline.empty()) {
                over(pixel, layers.outline, outline[i] / 255.0f);
            }
            over(pixel, layers.fill, fill_[i] / 255.0f);
        }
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
