/*
 * Checks the software rasterizer against a slow model, and its quick paths against its own general
 * ones. Shapes are drawn into small canvases in memory; colours may differ from the model by one
 * step a channel, while stencil bytes, skipped blending and cached pictures must agree exactly.
 * Canvas and Picture own the words that SoftImage and SoftTexels only point at, so they must
 * outlive the draws that use them. Tests that compare two ways of drawing give both the same
 * corners and settings and separate targets. Those using the cache call beginFrame() before each
 * frame's draws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "ReferenceRasterizer.h"
#include "engine/backend/soft/SoftFilteredCache.h"
#include "engine/backend/soft/SoftOpaqueBlocks.h"
#include "engine/backend/soft/SoftRasterizer.h"

namespace lx {
namespace {

// Packs the channels as 0xAARRGGBB. Nothing is masked, so each must already be 0 to 255 or it
// spills into the channel above; argb(255, 10, 200, 30) gives 0xff0ac81e.
uint32_t argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// Owns its pixels together with the SoftImage pointing at them. Copies are deep, which the tests
// use to give the model the same starting picture in separate memory.
struct Canvas {
    std::vector<uint32_t> words;
    SoftImage image;
    // A stride of 0 means rows packed without padding. A larger one leaves words after each row
    // that belong to no pixel, filled like the rest, so a test can see whether drawing strays into
    // them.
    Canvas(int width, int height, uint32_t fill, int stride = 0)
        : words(static_cast<size_t>(stride > 0 ? stride : width) * height, fill) {
        image.pixels = words.data();
        image.width = width;
        image.height = height;
        image.stride = stride > 0 ? stride : width;
    }
    // The copied image still points at the other canvas's words, so it is aimed at this one's own;
    // otherwise drawing into the copy would change the original, and comparing the two would prove
    // nothing.
    Canvas(const Canvas& other) : words(other.words), image(other.image) { image.pixels = words.data(); }
    Canvas& operator=(const Canvas&) = delete;
    uint32_t at(int x, int y) const { return words[static_cast<size_t>(y) * image.stride + x]; }
};

// A texture made by calling a function for each texel, row by row. The texels point into the words
// kept here: moving a picture out of a helper keeps the vector's buffer and so the pointer, but a
// copy would still point at the source's words. One texel with alpha below 255 makes the whole
// picture count as not opaque.
struct Picture {
    std::vector<uint32_t> words;
    SoftTexels texels;
    Picture(int width, int height, const std::function<uint32_t(int, int)>& texel) {
        words.resize(static_cast<size_t>(width) * height);
        bool opaque = true;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const uint32_t word = texel(x, y);
                words[static_cast<size_t>(y) * width + x] = word;
                opaque = opaque && (word >> 24) == 255;
            }
        }
        texels.pixels = words.data();
        texels.width = width;
        texels.height = height;
        texels.stride = width;
        texels.opaque = opaque;
    }
};

// Every channel of every pixel within one step of the expected picture.
::testing::AssertionResult sameWithinAStep(const Canvas& actual, const Canvas& expected) {
    // Both canvases need the same size, since the loops use only the actual one's. The search
    // stops at the first pixel that is off and reports both words in hex.
    for (int y = 0; y < actual.image.height; ++y) {
        for (int x = 0; x < actual.image.width; ++x) {
            const uint32_t a = actual.at(x, y);
            const uint32_t e = expected.at(x, y);
            for (int k = 0; k < 32; k += 8) {
                const int difference = static_cast<int>((a >> k) & 255u) - static_cast<int>((e >> k) & 255u);
                if (std::abs(difference) > 1) {
                    char text[128];
                    std::snprintf(text, sizeof text, "pixel (%d, %d): %08x, expected %08x", x, y, a, e);
                    return ::testing::AssertionFailure() << text;
                }
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// The default w of 1 at every corner keeps the texture mapping flat; values that differ between
// corners ask for perspective.
SoftPoint corner(float x, float y, float u, float v, Color4B colour = Color4B::WHITE, float w = 1.0f) {
    SoftPoint p;
    p.x = x;
    p.y = y;
    p.u = u;
    p.v = v;
    p.w = w;
    p.color = colour;
    return p;
}

// A quad over the rectangle, the texture's (u0, v0) at the first corner's top-left.
std::vector<SoftPoint> rectangle(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                                 Color4B colour = Color4B::WHITE) {
    // Goes round the outline starting at (x0, y1), so neighbours in the list share an edge. v0
    // belongs to y0 and v1 to y1; swapping u0 with u1, or v0 with v1, mirrors the picture.
    return {corner(x0, y1, u0, v1, colour), corner(x1, y1, u1, v1, colour), corner(x1, y0, u1, v0, colour),
            corner(x0, y0, u0, v0, colour)};
}

// Mixes transparent, faint and strong texels: alpha is 60 * x + 40 * y modulo 256, so it climbs to
// 240 and wraps near the far corner, where (3, 3) gives 300 - 256 = 44. Blue flips between 0 and
// 200 from texel to texel, which shows a position read one texel off.
Picture checker() {
    return Picture(4, 4, [](int x, int y) {
        return argb(static_cast<uint32_t>(60 * x + 40 * y) % 256, static_cast<uint32_t>(255 - 50 * x),
                    static_cast<uint32_t>(30 + 60 * y), static_cast<uint32_t>((x + y) % 2 * 200));
    });
}

Picture opaqueGradient() {
    return Picture(8, 8, [](int x, int y) {
        return argb(255, static_cast<uint32_t>(30 * x), static_cast<uint32_t>(30 * y),
                    static_cast<uint32_t>(200 - 20 * x));
    });
}

Picture blackWhite() {
    return Picture(2, 1, [](int x, int) { return x == 0 ? argb(255, 0, 0, 0) : argb(255, 255, 255, 255); });
}

// Stars: mostly empty texels around a few bright ones.
Picture sparse() {
    // Each row has a bright texel every five columns, shifted from row to row: columns 0 and 5 in
    // row 0, 1 and 6 in row 1. The empty ones have alpha 0 but red 90, so whether their colour is
    // mixed in shows at the edges of the stars.
    return Picture(8, 8, [](int x, int y) {
        return (x * 7 + y * 3) % 5 == 0 ? argb(200, 255, 240, static_cast<uint32_t>(20 * x)) : argb(0, 90, 0, 0);
    });
}

// A wide picture, transparent but for a few texels at different places in each row (some at
// the ends of runs of eight), its colour bleeding into theirs when filtered.
Picture fewSpots() {
    return Picture(40, 4, [](int x, int y) {
        // Column 8 opens a run of eight, 23 and 39 close one, and 17 and 30 lie inside; row 2 is
        // wholly transparent.
        const bool spot = (y == 0 && x == 8) || (y == 1 && (x == 23 || x == 30)) || (y == 3 && (x == 17 || x == 39));
        return argb(spot ? 230u : 0u, 90, 200, static_cast<uint32_t>(6 * x));
    });
}

// Every texel different, some transparent: what a wrongly stepped position would show.
Picture detailed() {
    return Picture(16, 12, [](int x, int y) {
        // The product is unsigned and wraps, which scatters the values of neighbouring texels. The
        // shift applies after the product, and the three bytes left give alpha, red and green.
        const auto n = static_cast<uint32_t>((x * 7 + y * 13) * 2654435761u >> 8);
        return argb(x % 5 == 0 ? 0u : n & 255u, (n >> 8) & 255u, (n >> 16) & 255u, static_cast<uint32_t>(17 * x));
    });
}

// What drawing over clear pixels leaves: soft-edged colours already times their alpha, a few
// texels a level above it (rounding), some transparent.
Picture premultiplied() {
    Picture picture(12, 10, [](int x, int y) {
        // Alpha is 40 for each texel of distance from the nearest edge: 0 on the rim, 40 one texel
        // in, and at most 160, four texels in.
        const auto alpha = static_cast<uint32_t>(std::min(255, 40 * std::min({x, y, 11 - x, 9 - y})));
        // Colour times alpha, rounded down, so 250 at alpha 160 becomes 156. Column 3 gets one
        // level more; where it meets the rim, alpha is 0 and the colour still 1, more than its
        // alpha allows.
        const auto scaled = [&](uint32_t channel) { return std::min(255u, channel * alpha / 255 + (x == 3 ? 1 : 0)); };
        return argb(alpha, scaled(250), scaled(static_cast<uint32_t>(20 * x)), scaled(90));
    });
    // The constructor can't tell this from the words. Without the flag the colours would be
    // multiplied by their alpha once more and come out too dark.
    picture.texels.premultiplied = true;
    return picture;
}

// One scene for drawBoth(). The picture is only borrowed, so it has to outlive the case; with
// none, the shape is drawn in its corner colours alone. The default scissor is far larger than the
// canvases here, so drawing is then cut only at the image's own edges.
struct DrawCase {
    std::string name;
    int width = 16;
    int height = 16;
    uint32_t background = argb(255, 10, 200, 30);
    const Picture* picture = nullptr;
    std::vector<SoftPoint> points;  // four: a quad; otherwise triangles
    SoftRect scissor{0, 0, 1 << 20, 1 << 20};
};

// Draws one case twice from the same settings, once by the rasterizer and once by the model. The
// two canvases must start out alike; making them is the caller's part, as the case's size and
// background are not read here.
void drawBoth(const DrawCase& c, Canvas& soft, bool generalOnly, Canvas& reference, bool rowsRunDown = false) {
    SoftDraw draw;
    draw.scissor = c.scissor;
    draw.texels = c.picture != nullptr ? &c.picture->texels : nullptr;
    draw.generalLoopsOnly = generalOnly;
    draw.rowsRunDown = rowsRunDown;
    draw.target = &soft.image;
    // Copied after all settings are in place, and then only the target changes; a setting added to
    // draw below this line would not reach the model.
    SoftDraw model = draw;
    model.target = &reference.image;
    if (c.points.size() == 4) {
        SoftRasterizer::fillQuad(draw, c.points.data());
        ReferenceRasterizer::fillQuad(model, c.points.data());
    } else {
        SoftRasterizer::fillTriangles(draw, c.points.data(), static_cast<int>(c.points.size()));
        ReferenceRasterizer::fillTriangles(model, c.points.data(), static_cast<int>(c.points.size()));
    }
}

TEST(SoftRasterizer, DrawsWhatTheModelDraws) {
    const Picture tinted = checker();
    const Picture gradient = opaqueGradient();
    const Picture halves = blackWhite();
    const Picture stars = sparse();
    const Picture spots = fewSpots();
    const Picture noise = detailed();
    const Picture ahead = premultiplied();
    const Color4B tint(200, 100, 50, 180);
    const Color4B fade(150, 150, 150, 150);
    // The black and white case can be worked by hand: four pixels over two texels have their
    // centres at texel positions -0.25, 0.25, 0.75 and 1.25, the outer two clamped to 0 and 1, so
    // the levels are 0, 64, 191 and 255. Other cases put edges exactly on pixel centres, where one
    // row too many or too few would show.
    const std::vector<DrawCase> cases = {
        {"tinted texture blended over a colour", 16, 16, argb(255, 10, 200, 30), &tinted,
         rectangle(2, 2, 14, 14, 0, 0, 1, 1, tint)},
        {"bilinear halfway between texels", 4, 1, argb(255, 0, 0, 255), &halves, rectangle(0, 0, 4, 1, 0, 0, 1, 1)},
        {"clamped at the texture's edges", 16, 16, argb(255, 0, 0, 0), &gradient,
         rectangle(0, 0, 16, 16, -0.75f, -1.0f, 1.5f, 2.0f)},
        {"opaque picture at a fractional offset", 16, 12, argb(255, 0, 0, 0), &gradient,
         rectangle(-0.375f, 0.25f, 15.625f, 16.25f, 0, 0, 1, 1)},
        {"opaque picture one texel to a pixel", 12, 12, argb(255, 0, 0, 0), &gradient,
         rectangle(2, 3, 10, 11, 0, 0, 1, 1)},
        {"picture mirrored", 12, 12, argb(255, 50, 50, 50), &tinted, rectangle(1, 1, 11, 11, 1, 1, 0, 0, tint)},
        {"picture a quarter turn round",
         12,
         16,
         argb(255, 50, 50, 50),
         &gradient,
         {corner(1, 14.5f, 0, 0, tint), corner(10.75f, 14.5f, 0, 1, tint), corner(10.75f, 1.25f, 1, 1, tint),
          corner(1, 1.25f, 1, 0, tint)}},
        {"corners on pixel centres", 12, 12, argb(255, 50, 50, 50), &tinted,
         rectangle(0.5f, 1.5f, 9.5f, 10.5f, 0, 0, 1, 1)},
        {"plain rectangle, level edges on pixel centres", 12, 12, argb(255, 50, 50, 50), nullptr,
         rectangle(2, 3.5f, 10.25f, 8.5f, 0, 0, 0, 0, tint)},
        {"picture a quarter turn round, level edges on pixel centres",
         12,
         12,
         argb(255, 50, 50, 50),
         &gradient,
         {corner(1, 10.5f, 0, 0), corner(11, 10.5f, 0, 1), corner(11, 2.5f, 1, 1), corner(1, 2.5f, 1, 0)}},
        {"triangles with a level edge on pixel centres above and below",
         16,
         16,
         argb(255, 20, 20, 20),
         nullptr,
         {corner(1, 2.5f, 0, 0, tint), corner(14, 2.5f, 0, 0, tint), corner(7.25f, 9, 0, 0, tint),
          corner(2, 13.5f, 0, 0, tint), corner(8.75f, 6.5f, 0, 0, tint), corner(15, 13.5f, 0, 0, tint)}},
        {"textured triangles with corner colours, level edges on pixel centres",
         16,
         16,
         argb(255, 20, 20, 20),
         &tinted,
         {corner(1, 3.5f, 0, 0, Color4B(255, 0, 0, 255)), corner(15, 3.5f, 1, 0, Color4B(0, 255, 0, 128)),
          corner(8, 12.5f, 0.5f, 1, Color4B(0, 0, 255, 200))}},
        {"mostly empty picture fading in", 16, 16, argb(255, 40, 40, 90), &stars,
         rectangle(0, 0, 16, 16, 0, 0, 1, 1, Color4B(255, 255, 255, 120))},
        {"few spots stretched", 60, 8, argb(255, 40, 40, 90), &spots,
         rectangle(0.375f, 0.5f, 52.375f, 7.5f, 0, 0, 1, 1)},
        {"few spots near one to one", 48, 6, argb(255, 40, 40, 90), &spots,
         rectangle(2.625f, 0, 42.5f, 4.25f, 0, 0, 1, 1)},
        {"few spots shrunk", 20, 6, argb(255, 40, 40, 90), &spots,
         rectangle(1.25f, 0, 15.0f, 3.0f, 0, 0, 1, 1, Color4B(255, 255, 255, 200))},
        {"few spots shrunk a lot", 8, 8, argb(255, 40, 40, 90), &spots, rectangle(0.5f, 0, 4.75f, 8.0f, 0, 0, 1, 1)},
        {"rotated quad",
         20,
         20,
         argb(255, 0, 30, 60),
         &tinted,
         {corner(3.25f, 14.5f, 0, 1, tint), corner(14.0f, 17.75f, 1, 1, tint), corner(17.5f, 4.125f, 1, 0, tint),
          corner(6.5f, 1.0f, 0, 0, tint)}},
        {"rotated, shrunk",
         24,
         24,
         argb(255, 0, 30, 60),
         &noise,
         {corner(2.5f, 14.25f, 0, 1), corner(12.75f, 21.5f, 1, 1), corner(20.0f, 11.0f, 1, 0),
          corner(9.75f, 3.75f, 0, 0)}},
        {"rotated, stretched beyond the window",
         24,
         24,
         argb(255, 0, 30, 60),
         &noise,
         {corner(-20.0f, 10.0f, 0.25f, 0.75f, tint), corner(14.0f, 40.0f, 0.75f, 0.75f, tint),
          corner(44.0f, 6.0f, 0.75f, 0.25f, tint), corner(10.0f, -24.0f, 0.25f, 0.25f, tint)}},
        // A piece of a board leaning back in 3D: each row reads one pair of texel rows, the
        // picture's edges among them, and the texels per pixel change from row to row.
        {"level rows narrowing upwards, one texel row each",
         24,
         16,
         argb(255, 0, 30, 60),
         &noise,
         {corner(0.5f, 15.5f, -0.1f, 1.05f, tint), corner(23.25f, 15.5f, 1.1f, 1.05f, tint),
          corner(17.0f, 1.25f, 1.1f, -0.05f, tint), corner(6.75f, 1.25f, -0.1f, -0.05f, tint)}},
        {"perspective: w differs over the quad",
         20,
         16,
         argb(255, 0, 0, 0),
         &gradient,
         {corner(1.0f, 15.0f, 0, 1, Color4B(255, 128, 0, 255), 1.0f),
          corner(19.0f, 15.0f, 1, 1, Color4B(0, 255, 128, 255), 1.0f),
          corner(14.5f, 2.0f, 1, 0, Color4B(128, 0, 255, 255), 2.5f),
          corner(5.5f, 2.0f, 0, 0, Color4B(255, 255, 255, 128), 2.5f)}},
        {"plain triangles with corner colours",
         16,
         16,
         argb(255, 20, 20, 20),
         nullptr,
         {corner(1, 1, 0, 0, Color4B(255, 0, 0, 255)), corner(15, 3.5f, 0, 0, Color4B(0, 255, 0, 128)),
          corner(4.75f, 14.25f, 0, 0, Color4B(0, 0, 255, 200)), corner(15, 15, 0, 0, Color4B(255, 255, 0, 90)),
          corner(9, 15, 0, 0, Color4B(255, 255, 0, 90)), corner(15, 8, 0, 0, Color4B(0, 255, 255, 90))}},
        {"plain uniform rectangle", 16, 16, argb(255, 20, 20, 20), nullptr,
         rectangle(2.5f, 3.25f, 13.75f, 12.5f, 0, 0, 0, 0, Color4B(90, 180, 30, 160))},
        {"scissor keeps the rest", 16, 16, argb(255, 20, 20, 20), &gradient, rectangle(0, 0, 16, 16, 0, 0, 1, 1),
         SoftRect{3, 5, 11, 9}},
        {"scissor beyond the image", 8, 8, argb(255, 20, 20, 20), &tinted, rectangle(-4, -4, 12, 12, 0, 0, 1, 1),
         SoftRect{-10, -10, 20, 20}},
        {"into a transparent target", 12, 12, 0, &tinted, rectangle(1, 1, 11, 11, 0, 0, 1, 1, tint)},
        {"premultiplied picture one texel to a pixel", 16, 14, argb(255, 40, 200, 90), &ahead,
         rectangle(2, 2, 14, 12, 0, 0, 1, 1)},
        {"premultiplied picture at a fractional offset, faded", 16, 14, argb(255, 40, 200, 90), &ahead,
         rectangle(1.375f, 2.25f, 13.375f, 12.25f, 0, 0, 1, 1, fade)},
        {"premultiplied picture leaning back",
         20,
         14,
         argb(255, 0, 30, 60),
         &ahead,
         {corner(0.5f, 13.5f, 0, 1), corner(19.25f, 13.5f, 1, 1), corner(15.0f, 1.25f, 1, 0),
          corner(4.75f, 1.25f, 0, 0)}},
    };
    // Every case runs four times: with and without the shortcuts, and with memory rows running up
    // and down the picture. The model is told the row order too, since it decides which pixels on
    // a level edge belong to the shape.
    for (const DrawCase& c : cases) {
        for (const bool generalOnly : {true, false}) {
            for (const bool rowsRunDown : {false, true}) {
                SCOPED_TRACE(c.name + (generalOnly ? " (general loops" : " (shortcuts") +
                             (rowsRunDown ? ", rows running down)" : ")"));
                Canvas soft(c.width, c.height, c.background);
                Canvas reference = soft;
                drawBoth(c, soft, generalOnly, reference, rowsRunDown);
                EXPECT_TRUE(sameWithinAStep(soft, reference));
            }
        }
    }
}

// Corners on the sub-pixel grid, so that the model's edges are exact too.
float onGrid(std::mt19937& random, float low, float high) {
    // Picks a whole number of 1/256 steps, both ends included: for -4 to 28 an integer from -1024
    // to 7168. Dividing by 256 is exact in a float, so no rounding moves a corner off the grid.
    std::uniform_int_distribution<int> steps(static_cast<int>(low * 256), static_cast<int>(high * 256));
    return static_cast<float>(steps(random)) / 256.0f;
}

TEST(SoftRasterizer, ScatteredTrianglesMatchTheModel) {
    // The fixed seed makes a failure repeat on the same toolchain. The distribution, and the order
    // in which the arguments below draw their numbers, may differ between toolchains, but both
    // rasterizers still get the same points.
    std::mt19937 random(15);
    const Picture tinted = checker();
    // All forty triangles pile up on this one pair of canvases, so later ones blend over whatever
    // the earlier ones left.
    Canvas soft(24, 24, argb(255, 30, 60, 90));
    Canvas reference = soft;
    for (int i = 0; i < 40; ++i) {
        std::vector<SoftPoint> points;
        for (int k = 0; k < 3; ++k) {
            const auto channel = [&] { return static_cast<uint8_t>(random() % 256); };
            points.push_back(corner(onGrid(random, -4, 28), onGrid(random, -4, 28), onGrid(random, -0.5f, 1.5f),
                                    onGrid(random, -0.5f, 1.5f), Color4B(channel(), channel(), channel(), channel()),
                                    onGrid(random, 0.5f, 3.0f)));
        }
        // The background of 0 has no effect, as drawBoth() doesn't read it. Even triangles are
        // textured with rows running up, odd ones plain with rows running down; every third uses
        // the general loops, so both kinds meet both loops.
        DrawCase c{"scattered", 24, 24, 0, i % 2 == 0 ? &tinted : nullptr, points};
        drawBoth(c, soft, i % 3 == 0, reference, i % 2 == 1);
    }
    EXPECT_TRUE(sameWithinAStep(soft, reference));
}

// A draw over the whole canvas.
SoftDraw drawOver(Canvas& canvas, bool generalOnly, bool rowsRunDown) {
    // Keeps a pointer to the canvas's image, so the canvas has to outlive the draw. Texels,
    // stencil and cache stay at their defaults for the caller to set.
    SoftDraw draw;
    draw.target = &canvas.image;
    draw.scissor = SoftRect{0, 0, canvas.image.width, canvas.image.height};
    draw.generalLoopsOnly = generalOnly;
    draw.rowsRunDown = rowsRunDown;
    return draw;
}

std::vector<SoftPoint> joined(std::vector<SoftPoint> first, const std::vector<SoftPoint>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Half-transparent white over black: blended once a pixel is 128, twice 191.
TEST(SoftRasterizer, TrianglesSharingAnEdgeTouchEachPixelOnce) {
    const Color4B half(255, 255, 255, 128);
    struct Shape {
        std::vector<SoftPoint> points;
        bool quads = false;  // every four points a quad, else every three a triangle
    };
    // The triangles of a shape, or the two halves of a quad, share edges, and several of these run
    // straight through pixel centres. Such a pixel lies on two triangles at once, and only a rule
    // that gives it to one of them keeps it from being blended twice.
    const std::vector<Shape> shapes = {
        {rectangle(1.5f, 2.25f, 17.75f, 13.5f, 0, 0, 0, 0, half), true},
        {{corner(2, 1, 0, 0, half), corner(18, 5.5f, 0, 0, half), corner(15, 18, 0, 0, half),
          corner(3.25f, 12, 0, 0, half)},
         true},
        // A fan of triangles around a centre on a pixel centre, and an edge through pixel centres.
        {{corner(10.5f, 10.5f, 0, 0, half), corner(2.5f, 2.5f, 0, 0, half), corner(18.5f, 2.5f, 0, 0, half),
          corner(10.5f, 10.5f, 0, 0, half), corner(18.5f, 2.5f, 0, 0, half), corner(18.5f, 18.5f, 0, 0, half),
          corner(10.5f, 10.5f, 0, 0, half), corner(18.5f, 18.5f, 0, 0, half), corner(2.5f, 18.5f, 0, 0, half),
          corner(10.5f, 10.5f, 0, 0, half), corner(2.5f, 18.5f, 0, 0, half), corner(2.5f, 2.5f, 0, 0, half)}},
        // Stacked rectangles whose shared level edges lie on pixel centres.
        {joined(joined(rectangle(1, 1.5f, 19, 7.5f, 0, 0, 0, 0, half), rectangle(1, 7.5f, 19, 12.5f, 0, 0, 0, 0, half)),
                rectangle(1, 12.5f, 19, 18.5f, 0, 0, 0, 0, half)),
         true},
        // Triangles above and below a level edge on pixel centres, and one beside each.
        {{corner(1, 9.5f, 0, 0, half), corner(19, 9.5f, 0, 0, half), corner(8.25f, 1.5f, 0, 0, half),
          corner(19, 9.5f, 0, 0, half), corner(1, 9.5f, 0, 0, half), corner(12.75f, 18.5f, 0, 0, half),
          corner(8.25f, 1.5f, 0, 0, half), corner(19, 9.5f, 0, 0, half), corner(19, 1.5f, 0, 0, half),
          corner(1, 9.5f, 0, 0, half), corner(1, 18.5f, 0, 0, half), corner(12.75f, 18.5f, 0, 0, half)}},
    };
    for (const Shape& shape : shapes) {
        for (const bool generalOnly : {true, false}) {
            for (const bool rowsRunDown : {false, true}) {
                Canvas canvas(20, 20, argb(255, 0, 0, 0));
                const SoftDraw draw = drawOver(canvas, generalOnly, rowsRunDown);
                const auto count = static_cast<int>(shape.points.size());
                if (shape.quads) {
                    for (int i = 0; i + 3 < count; i += 4) {
                        SoftRasterizer::fillQuad(draw, shape.points.data() + i);
                    }
                } else {
                    SoftRasterizer::fillTriangles(draw, shape.points.data(), count);
                }
                int touched = 0;
                for (const uint32_t word : canvas.words) {
                    const uint32_t red = (word >> 16) & 255u;
                    EXPECT_TRUE(red == 0 || red == 128) << std::hex << word;
                    touched += red == 128 ? 1 : 0;
                }
                // Red 0 is allowed above, so an empty canvas would pass without this.
                EXPECT_GT(touched, 50);
            }
        }
    }
}

// Where a level edge lies on pixel centres, the row on the picture's bottom edge is in and the
// one on its top edge out, whichever way the rows run in memory.
TEST(SoftRasterizer, ARowOnALevelEdgeBelongsToTheShapeAboveItOnThePicture) {
    // Memory y from 2.5 to 6.5: rows 2 to 5 or 3 to 6 have their centres inside. Drawn as its
    // two triangles (the general loops), its top pixel in column 6 is the upper triangle's and
    // its bottom one the lower's; drawn with the shortcuts it is an upright rectangle.
    const std::vector<SoftPoint> quad = rectangle(1, 2.5f, 7, 6.5f, 0, 0, 0, 0, Color4B::WHITE);
    for (const bool rowsRunDown : {false, true}) {
        for (const bool generalOnly : {true, false}) {
            SCOPED_TRACE(std::string(rowsRunDown ? "rows running down" : "rows running up") +
                         (generalOnly ? ", general loops" : ", shortcuts"));
            Canvas canvas(8, 9, argb(255, 0, 0, 0));
            SoftRasterizer::fillQuad(drawOver(canvas, generalOnly, rowsRunDown), quad.data());
            // Row r has its centre at r + 0.5, so rows 2 and 6 lie exactly on the edges at 2.5 and
            // 6.5. With rows running up, row 2 is the picture's bottom and counts, giving 2 to 5;
            // running down, row 6 is the bottom, giving 3 to 6.
            const int first = rowsRunDown ? 3 : 2;
            for (int y = 0; y < 9; ++y) {
                const bool inside = y >= first && y < first + 4;
                EXPECT_EQ(canvas.at(6, y) != argb(255, 0, 0, 0), inside) << "row " << y;
            }
        }
    }
}

TEST(SoftRasterizer, StencilPassWritesItsBitWhereTheAlphaIsOverTheThreshold) {
    // Alpha rises across the picture: 0, 85, 170, 255.
    const Picture ramp(4, 1, [](int x, int) { return argb(static_cast<uint32_t>(85 * x), 255, 255, 255); });
    // A pixel takes part where (stencil byte & mask) == reference, so mask 0 with reference 0 lets
    // every pixel through.
    struct Case {
        const char* name;
        float threshold;
        uint8_t mask;
        uint8_t reference;
        uint8_t initial;  // every stencil byte before the pass
        // Out of eight: the scissor below leaves only the first of the two rows.
        int expectedWritten;
    };
    // Eight pixels over four texels give alphas of about 0, 21, 64, 106, 149, 191, 234 and 255.
    // The last four are over one half (127.5), and all but the first are over zero. Threshold 1
    // can't be a plain comparison, since no alpha exceeds it: it turns the alpha test off and all
    // eight count.
    const Case cases[] = {
        {"every covered pixel with threshold 1", 1.0f, 0, 0, 0, 8},
        {"alpha over one half", 0.5f, 0, 0, 0, 4},
        {"alpha over zero", 0.0f, 0, 0, 0, 7},
        {"only inside the enclosing level", 1.0f, 1, 1, 1, 8},
        {"nothing outside the enclosing level", 1.0f, 1, 1, 0, 0},
        {"inside an inverted level: its bit clear", 1.0f, 1, 0, 0, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(8, 2, argb(255, 1, 2, 3));
        std::vector<uint8_t> bits(16, c.initial);
        SoftStencil stencil;
        stencil.bits = bits.data();
        stencil.stride = 8;
        stencil.testMask = c.mask;
        stencil.testReference = c.reference;
        // The value of the bit, not its position: 2 sits beside the enclosing level's bit 1, so
        // marking a pixel leaves that one as it was.
        stencil.writeBit = 2;
        stencil.alphaThreshold = c.threshold;
        // The model gets its own copy of the bytes and a stencil aimed at them. Sharing them would
        // let one pass see the other's marks, and the check below would compare a buffer with
        // itself.
        std::vector<uint8_t> modelBits = bits;
        SoftStencil modelStencil = stencil;
        modelStencil.bits = modelBits.data();
        Canvas model = canvas;
        SoftDraw draw;
        draw.target = &canvas.image;
        draw.scissor = SoftRect{0, 0, 8, 1};
        draw.texels = &ramp.texels;
        draw.stencil = &stencil;
        SoftDraw modelDraw = draw;
        modelDraw.target = &model.image;
        modelDraw.stencil = &modelStencil;
        const std::vector<SoftPoint> quad = rectangle(0, 0, 8, 2, 0, 0, 1, 1);
        SoftRasterizer::fillQuad(draw, quad.data());
        ReferenceRasterizer::fillQuad(modelDraw, quad.data());
        int written = 0;
        for (const uint8_t b : bits) {
            written += (b & 2) != 0 ? 1 : 0;
        }
        EXPECT_EQ(written, c.expectedWritten);
        EXPECT_EQ(bits, modelBits);
        EXPECT_EQ(canvas.words, std::vector<uint32_t>(16, argb(255, 1, 2, 3))) << "a stencil pass draws no colour";
    }
}

// A pass that counts every covered pixel marks its spans without shading them: the same bits as
// the general loop and the model, for triangles of any colour, slant and perspective, inside a
// level already marked and on both row orders.
TEST(SoftRasterizer, ACoveragePassMarksWhatTheGeneralLoopMarks) {
    std::mt19937 random(31);
    const Picture tinted = checker();
    constexpr size_t kPixels = size_t{24} * 24;
    for (const bool rowsRunDown : {false, true}) {
        SCOPED_TRACE(rowsRunDown ? "rows run down" : "rows run up");
        std::vector<uint8_t> enclosing(kPixels);
        for (size_t i = 0; i < enclosing.size(); ++i) {
            // Diagonal stripes: bit 1 is set where (x + y) % 5 is 0, 1 or 2. Every row then has
            // short runs of allowed and forbidden pixels, which a loop that marks whole spans must
            // still honour.
            enclosing[i] = static_cast<uint8_t>((i % 24 + i / 24) % 5 < 3 ? 1 : 0);
        }
        std::vector<uint8_t> quick = enclosing;
        std::vector<uint8_t> general = enclosing;
        std::vector<uint8_t> model = enclosing;
        Canvas canvas(24, 24, argb(255, 30, 60, 90));
        for (int i = 0; i < 40; ++i) {
            std::vector<SoftPoint> points;
            for (int k = 0; k < 3; ++k) {
                const auto channel = [&] { return static_cast<uint8_t>(random() % 256); };
                points.push_back(corner(onGrid(random, -4, 28), onGrid(random, -4, 28), onGrid(random, -0.5f, 1.5f),
                                        onGrid(random, -0.5f, 1.5f),
                                        Color4B(channel(), channel(), channel(), channel()),
                                        onGrid(random, 0.5f, 3.0f)));
            }
            // The same triangle goes to three separate sets of bytes: shortcuts, general loops and
            // model. Marks add up over the forty triangles; a pixel marked before holds 3, still
            // passes the test of bit 1, and stays 3.
            for (std::vector<uint8_t>* bits : {&quick, &general, &model}) {
                SoftStencil stencil;
                stencil.bits = bits->data();
                stencil.stride = 24;
                stencil.testMask = 1;
                stencil.testReference = 1;
                stencil.writeBit = 2;
                // Only the general set is kept off the shortcuts. All three aim at one canvas,
                // which a stencil pass must leave as it is; the last check holds them to that.
                SoftDraw draw = drawOver(canvas, bits == &general, rowsRunDown);
                draw.texels = i % 2 == 0 ? &tinted.texels : nullptr;
                draw.stencil = &stencil;
                if (bits == &model) {
                    ReferenceRasterizer::fillTriangles(draw, points.data(), 3);
                } else {
                    SoftRasterizer::fillTriangles(draw, points.data(), 3);
                }
            }
        }
        EXPECT_EQ(quick, general);
        EXPECT_EQ(quick, model);
        // 3 is the enclosing bit 1 plus the new bit 2. The count shows that plenty was really
        // marked, since three untouched buffers would be equal too.
        EXPECT_GT(std::count_if(quick.begin(), quick.end(), [](uint8_t b) { return b == 3; }), 100);
        EXPECT_EQ(canvas.words, std::vector<uint32_t>(kPixels, argb(255, 30, 60, 90))) << "no colour is drawn";
    }
}

TEST(SoftRasterizer, ContentDrawsOnlyWhereTheStencilMatches) {
    const Picture gradient = opaqueGradient();
    struct Case {
        const char* name;
        uint8_t mask;
        uint8_t reference;
    };
    const Case cases[] = {{"inside level one", 1, 1},
                          {"outside level one (inverted)", 1, 0},
                          {"inside both levels", 3, 3},
                          {"inside one, outside the inverted second", 3, 1}};
    for (const Case& c : cases) {
        for (const bool generalOnly : {true, false}) {
            SCOPED_TRACE(c.name);
            Canvas canvas(8, 8, argb(255, 1, 2, 3));
            Canvas model = canvas;
            std::vector<uint8_t> bits(64);
            for (size_t i = 0; i < bits.size(); ++i) {
                // Bit 1 covers columns 0 to 4 and bit 2 rows 0 to 2, so all four values occur: 3
                // in 15 pixels, 1 in 25, 2 in 9 and 0 in 15. Mask 3 with reference 1, for
                // instance, lets the 25 through.
                bits[i] = static_cast<uint8_t>((i % 8 < 5 ? 1 : 0) | (i / 8 < 3 ? 2 : 0));
            }
            SoftStencil stencil;
            stencil.bits = bits.data();
            stencil.stride = 8;
            stencil.testMask = c.mask;
            stencil.testReference = c.reference;
            SoftDraw draw;
            draw.target = &canvas.image;
            draw.scissor = SoftRect{0, 0, 8, 8};
            draw.texels = &gradient.texels;
            draw.stencil = &stencil;
            draw.generalLoopsOnly = generalOnly;
            SoftDraw modelDraw = draw;
            modelDraw.target = &model.image;
            const std::vector<SoftPoint> quad = rectangle(0, 0, 8, 8, 0, 0, 1, 1, Color4B(255, 255, 255, 200));
            SoftRasterizer::fillQuad(draw, quad.data());
            ReferenceRasterizer::fillQuad(modelDraw, quad.data());
            EXPECT_TRUE(sameWithinAStep(canvas, model));
            for (size_t i = 0; i < bits.size(); ++i) {
                const bool matches = (bits[i] & c.mask) == c.reference;
                // Canvas and stencil are both eight wide, so one index serves both. The picture's
                // blue is at least 60, so at alpha 200 over blue 3 a drawn pixel ends near 48 or
                // higher and can't be mistaken for the background.
                EXPECT_EQ(canvas.words[i] != argb(255, 1, 2, 3), matches) << i;
            }
        }
    }
}

TEST(SoftOpaqueBlocks, TellsWhetherEveryTexelOfARangeIsOpaque) {
    // Opaque but for one texel inside a block, on a picture whose size is no multiple of a block.
    const Picture picture(40, 36, [](int x, int y) { return argb(x == 21 && y == 17 ? 254u : 255u, 9, 9, 9); });
    SoftOpaqueBlocks blocks;
    blocks.build(picture.words.data(), 40, 36, 40);
    struct Case {
        const char* name;
        int x0, y0, x1, y1;
        bool opaque;
    };
    // Both corners belong to a range, so the whole picture ends at 39, 35. The answer must be
    // exact to the texel, not to the block: columns 16 to 20 are opaque although their block holds
    // the odd texel. A range that leaves the picture is not opaque, and neither is an empty one
    // such as 5 to 4.
    const Case cases[] = {
        {"the whole picture", 0, 0, 39, 35, false},
        {"the texel alone", 21, 17, 21, 17, false},
        {"left of it", 0, 0, 20, 35, true},
        {"right of it, up to the last partial block", 22, 0, 39, 35, true},
        {"below it", 0, 18, 39, 35, true},
        {"inside its block beside it", 16, 16, 20, 31, true},
        {"its block's row through it", 0, 17, 39, 17, false},
        {"beyond the right edge", 30, 0, 40, 5, false},
        {"above the top edge", 0, -1, 5, 5, false},
        {"an empty range", 5, 5, 4, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(blocks.allOpaque(picture.words.data(), 40, c.x0, c.y0, c.x1, c.y1), c.opaque);
    }
}

// A sheet: an opaque frame of changing colours on transparent texels, its edges repeated one
// texel further round where `extruded` (as the art's sheets have them) but on its left side.
Picture sheetWithOpaqueFrame(bool extruded) {
    constexpr int kLeft = 20, kTop = 10, kRight = 100, kBottom = 90;  // the frame, half-open
    const int pad = extruded ? 1 : 0;
    return Picture(120, 100, [=](int x, int y) {
        // The extruded frame covers columns 20 to 100 and rows 9 to 90, the bare one 20 to 99 and
        // 10 to 89. The left bound has no pad, so even the extruded sheet has transparent texels
        // in column 19 for the filter to run into.
        const bool inFrame = x >= kLeft && x < kRight + pad && y >= kTop - pad && y < kBottom + pad;
        return argb(inFrame ? 255u : 0u, static_cast<uint32_t>(2 * x), static_cast<uint32_t>(2 * y),
                    static_cast<uint32_t>(x + y) % 256);
    });
}

// The loops that skip blending for a sheet's opaque frame draw exactly what blending draws.
TEST(SoftRasterizer, AnOpaqueFrameOfASheetDrawsAsItDoesBlended) {
    const Picture extruded = sheetWithOpaqueFrame(true);
    const Picture bare = sheetWithOpaqueFrame(false);
    // The frame's edges as texture coordinates. The frame is 80 by 80 texels, so a quad 80 pixels
    // wide shows one texel to a pixel and one 50 wide shrinks it.
    const float u0 = 20.0f / 120, u1 = 100.0f / 120, v0 = 10.0f / 100, v1 = 90.0f / 100;
    struct Case {
        const char* name;
        const Picture* sheet;
        std::vector<SoftPoint> points;
    };
    const Color4B tint(200, 150, 90, 255);
    // The offsets decide which texel rows the filter reads. Starting at 4.375, the first pixel row
    // has its centre 0.125 into the frame, at texel position 9.625, and mixes rows 9 and 10; row 9
    // is opaque only on the extruded sheet. Starting at 4.625, the last pixel row, 84, lands on
    // 89.375 and mixes rows 89 and 90 in the same way.
    const std::vector<Case> cases = {
        {"one texel to a pixel, a fraction of a pixel down", &extruded,
         rectangle(4, 4.375f, 84, 84.375f, u0, v0, u1, v1)},
        {"one texel to a pixel, a fraction across and down", &extruded,
         rectangle(4.25f, 4.625f, 84.25f, 84.625f, u0, v0, u1, v1)},
        {"shrunk at a fraction of a pixel", &extruded, rectangle(3.3f, 5.1f, 53.3f, 55.1f, u0, v0, u1, v1)},
        {"tinted", &extruded, rectangle(4, 4.375f, 84, 84.375f, u0, v0, u1, v1, tint)},
        {"translucent", &extruded, rectangle(4, 4.375f, 84, 84.375f, u0, v0, u1, v1, Color4B(255, 255, 255, 200))},
        {"a fraction of a pixel down, reading the transparent row beside the frame", &bare,
         rectangle(4, 4.375f, 84, 84.375f, u0, v0, u1, v1)},
        {"a fraction of a pixel up, reading the transparent row beside the frame", &bare,
         rectangle(4, 4.625f, 84, 84.625f, u0, v0, u1, v1)},
        {"reading the transparent texels beside the frame", &bare,
         rectangle(4.25f, 4.625f, 84.25f, 84.625f, u0, v0, u1, v1)},
        {"beyond the window", &extruded, rectangle(-30, 40.375f, 50, 120.375f, u0, v0, u1, v1)},
    };
    for (const Case& c : cases) {
        for (const bool rowsRunDown : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (rowsRunDown ? " (rows running down)" : ""));
            SoftOpaqueBlocks blocks;
            blocks.build(c.sheet->words.data(), c.sheet->texels.width, c.sheet->texels.height, c.sheet->texels.stride);
            // A copy, so the case's own texels stay unmarked and drawing from them still blends.
            // The blocks have to stay alive while this points at them.
            SoftTexels marked = c.sheet->texels;
            marked.opaqueBlocks = &blocks;
            Canvas blended(96, 96, argb(255, 40, 60, 80));
            Canvas quick = blended;
            Canvas reference = blended;
            for (Canvas* canvas : {&blended, &quick}) {
                SoftDraw draw;
                draw.target = &canvas->image;
                draw.scissor = SoftRect{0, 0, 96, 96};
                draw.texels = canvas == &quick ? &marked : &c.sheet->texels;
                draw.rowsRunDown = rowsRunDown;
                SoftRasterizer::fillQuad(draw, c.points.data());
                // The model is drawn once, from the unmarked texels, by turning the same draw to a
                // third canvas.
                if (canvas == &blended) {
                    draw.target = &reference.image;
                    ReferenceRasterizer::fillQuad(draw, c.points.data());
                }
            }
            EXPECT_EQ(quick.words, blended.words);
            EXPECT_TRUE(sameWithinAStep(quick, reference));
        }
    }
}

// Pictures drawn at the same place frame after frame are kept filtered from the second frame
// on, and what is drawn from them is word for word what filtering draws.
TEST(SoftRasterizer, APictureKeptFilteredDrawsAsItDoesFiltered) {
    Picture stars(96, 80, [](int x, int y) {
        return (x * 7 + y * 3) % 23 == 0 ? argb(180 + x % 60, 255, 240, static_cast<uint32_t>(2 * x))
                                         : argb(0, 90, 0, 0);
    });
    stars.texels.pictureId = 1;
    Picture frame = sheetWithOpaqueFrame(false);
    frame.texels.pictureId = 2;
    const float u0 = 20.0f / 120, u1 = 100.0f / 120, v0 = 10.0f / 100, v1 = 90.0f / 100;
    struct Case {
        const char* name;
        const Picture* picture;
        std::vector<SoftPoint> points;
        Color4B colour;
    };
    const Color4B fading(255, 255, 255, 140);
    const Color4B tint(200, 150, 90, 255);
    const std::vector<Case> cases = {
        {"mostly empty, a fraction of a pixel off", &stars, rectangle(2.375f, 3.25f, 98.375f, 83.25f, 0, 0, 1, 1),
         fading},
        {"mostly empty, shrunk", &stars, rectangle(5.5f, 1.75f, 70.25f, 66.0f, 0, 0, 1, 1), Color4B::WHITE},
        {"a frame of a sheet, tinted", &frame, rectangle(4.25f, 4.625f, 84.25f, 84.625f, u0, v0, u1, v1), tint},
        {"a frame of a sheet, stretched beyond the window", &frame,
         rectangle(-20.5f, 10.125f, 110.0f, 130.0f, u0, v0, u1, v1), fading},
    };
    for (const Case& c : cases) {
        for (const bool rowsRunDown : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (rowsRunDown ? " (rows running down)" : ""));
            SoftFilteredCache cache;
            // Runs two frames past the one in which the picture is first kept, so it is stored and
            // then drawn from the cache. Until then the count of pictures must stay 0, and from
            // then on 1: drawing it again must not store it twice.
            const auto steady = static_cast<int>(SoftFilteredCache::kSteadyFrames);
            for (int frameNumber = 1; frameNumber <= steady + 2; ++frameNumber) {
                cache.beginFrame();
                Canvas filtered(96, 96, argb(255, 40, 60, 80));
                Canvas kept = filtered;
                for (Canvas* canvas : {&filtered, &kept}) {
                    SoftDraw draw;
                    draw.target = &canvas->image;
                    draw.scissor = SoftRect{0, 0, 96, 96};
                    draw.texels = &c.picture->texels;
                    draw.rowsRunDown = rowsRunDown;
                    draw.cache = canvas == &kept ? &cache : nullptr;
                    std::vector<SoftPoint> points = c.points;
                    // The case's colour goes on a copy of the corners, which were built white.
                    for (SoftPoint& point : points) {
                        point.color = c.colour;
                    }
                    SoftRasterizer::fillQuad(draw, points.data());
                }
                EXPECT_EQ(kept.words, filtered.words) << "frame " << frameNumber;
                EXPECT_EQ(cache.pictures(), frameNumber < steady ? 0u : 1u) << "frame " << frameNumber;
            }
            // Cut to a part of the window, the kept picture draws that part of the whole frame.
            Canvas whole(96, 96, argb(255, 40, 60, 80));
            // Both canvases are drawn with the cache that the frames above filled, in the white of
            // the case's own corners.
            Canvas part = whole;
            for (Canvas* canvas : {&whole, &part}) {
                SoftDraw draw;
                draw.target = &canvas->image;
                draw.scissor = canvas == &part ? SoftRect{13, 21, 57, 60} : SoftRect{0, 0, 96, 96};
                draw.texels = &c.picture->texels;
                draw.rowsRunDown = rowsRunDown;
                draw.cache = &cache;
                SoftRasterizer::fillQuad(draw, c.points.data());
            }
            // Only the scissor's inside is compared, 13 to 56 across and 21 to 59 down; outside it
            // the cut canvas keeps its background.
            for (int y = 21; y < 60; ++y) {
                for (int x = 13; x < 57; ++x) {
                    ASSERT_EQ(part.at(x, y), whole.at(x, y)) << x << "," << y;
                }
            }
        }
    }
}

TEST(SoftFilteredCache, KeepsWhatStaysTheLeastRecentlyDrawnGoingFirst) {
    // The keys differ only in where a picture 64 wide stands; the other fields are the same for
    // all. keyAt(100) and keyAt(200) are therefore two entries of one picture.
    const auto keyAt = [](int x) {
        SoftFilteredCache::Key key;
        key.picture = 7;
        key.x0 = x;
        key.x1 = x + 64;
        key.y1 = 64;
        return key;
    };
    const auto pictureOf = [](const SoftFilteredCache::Key& key) {
        SoftFilteredCache::Picture picture;
        picture.key = key;
        // 4 << 10 is 4096, as many entries as a 64 by 64 area has pixels. Their contents don't
        // matter here, only the size they add to bytes().
        picture.lanes.assign(size_t{4} << 10, 1);
        return picture;
    };
    SoftFilteredCache cache;
    // Room for exactly three, measured with bytes() rather than written out, so the test follows
    // if the size of a picture changes.
    cache.setCapacity(3 * pictureOf(keyAt(0)).bytes());

    // A picture that moves every frame is never kept.
    for (int x = 0; x < 5; ++x) {
        cache.beginFrame();
        EXPECT_EQ(cache.find(keyAt(x)), nullptr);
        EXPECT_FALSE(cache.drawnSteadily(keyAt(x)));
    }
    // Each is kept once it has been drawn in the same place for a few frames in a row.
    const auto framesDrawing = [&](std::initializer_list<int> places) {
        // Draws the given places for just enough frames to count as steady and returns how many
        // were newly kept. A place already in the cache is found and adds nothing.
        int kept = 0;
        for (unsigned frame = 0; frame < SoftFilteredCache::kSteadyFrames; ++frame) {
            cache.beginFrame();
            for (int x : places) {
                // The order matters: a hit ends the condition at once and refreshes the entry,
                // only a steady miss is offered for keeping, and keep() returns null when it finds
                // no room.
                if (cache.find(keyAt(x)) == nullptr && cache.drawnSteadily(keyAt(x)) &&
                    cache.keep(pictureOf(keyAt(x))) != nullptr) {
                    ++kept;
                }
            }
        }
        return kept;
    };
    EXPECT_EQ(framesDrawing({100, 200, 300}), 3);
    // A fourth drops the one drawn longest ago.
    EXPECT_EQ(framesDrawing({200, 300, 400}), 1);
    EXPECT_EQ(cache.find(keyAt(100)), nullptr) << "the least recently drawn went";
    EXPECT_EQ(cache.pictures(), 3u);
    EXPECT_LE(cache.bytes(), cache.capacity());
    // Never one drawn in this frame: a fifth finds no room.
    EXPECT_EQ(framesDrawing({200, 300, 400, 500}), 0);
    // 500 is drawn steadily too, but the three kept ones are drawn in each of these frames, so
    // there is nothing to drop and keep() refuses it.
    EXPECT_EQ(cache.pictures(), 3u);

    // Undrawn for a couple of seconds of frames, they go; and all go at once on clear().
    for (int frame = 0; frame < 200; ++frame) {
        cache.beginFrame();
        // The lookup alone counts as a use; 200 and 300 get none and expire.
        cache.find(keyAt(400));
    }
    EXPECT_EQ(cache.pictures(), 1u);
    cache.clear();
    EXPECT_EQ(cache.pictures(), 0u);
    EXPECT_EQ(cache.bytes(), 0u);
}

TEST(SoftRasterizer, HalfAlphaAccumulatesIntoATransparentTarget) {
    Canvas canvas(4, 4, 0);
    SoftDraw draw;
    draw.target = &canvas.image;
    draw.scissor = SoftRect{0, 0, 4, 4};
    const std::vector<SoftPoint> quad = rectangle(0, 0, 4, 4, 0, 0, 0, 0, Color4B(255, 0, 0, 128));
    SoftRasterizer::fillQuad(draw, quad.data());
    SoftRasterizer::fillQuad(draw, quad.data());
    // alpha: 0.502, then 0.502 + 0.502 * 0.498 = 0.752; red: 255 * 0.502, then + 128 * 0.498.
    for (const uint32_t word : canvas.words) {
        EXPECT_NEAR(static_cast<int>(word >> 24), 192, 1);
        // Red ends level with alpha, both about 0.752 * 255 = 192: blending over clear pixels
        // leaves colour already multiplied by its alpha, the kind of picture premultiplied()
        // imitates.
        EXPECT_NEAR(static_cast<int>((word >> 16) & 255u), 192, 1);
        EXPECT_EQ(word & 0xffffu, 0u);
    }
}

TEST(SoftRasterizer, ClearSetsTheRectangleClippedToTheImage) {
    Canvas canvas(6, 4, 7, 8);
    // Clipped to the image this is columns 0 to 3 and rows 1 to 3; the right and bottom bounds lie
    // outside the rectangle.
    SoftRasterizer::clear(canvas.image, SoftRect{-2, 1, 4, 9}, 0xff00ff00u);
    for (int y = 0; y < 4; ++y) {
        // Goes on to column 7, past the width of six, so the two padding words of each row are
        // checked as well.
        for (int x = 0; x < 8; ++x) {
            const bool inside = x < 4 && y >= 1;
            EXPECT_EQ(canvas.at(x, y), inside ? 0xff00ff00u : 7u) << x << "," << y;
        }
    }
}

// Texture coordinates that are not numbers (a fault further up) draw the quad somehow, and
// nothing outside it.
TEST(SoftRasterizer, TextureCoordinatesNotNumbersStayInsideTheQuad) {
    const Picture gradient = opaqueGradient();
    for (const bool generalOnly : {true, false}) {
        // The two go wrong in different ways: ordering comparisons with NAN are all false, while
        // infinity compares normally but gives NAN when multiplied by zero. Converting either to
        // an integer is undefined in C++, so neither may reach a texel index unchecked.
        for (const float bad : {NAN, INFINITY}) {
            Canvas canvas(8, 8, 5);
            SoftDraw draw;
            draw.target = &canvas.image;
            draw.scissor = SoftRect{0, 0, 8, 8};
            draw.texels = &gradient.texels;
            draw.generalLoopsOnly = generalOnly;
            // The bad value is both u0 and v1, so three of the four corners carry it.
            const std::vector<SoftPoint> quad = rectangle(2, 2, 6, 6, bad, 0, 1, bad);
            SoftRasterizer::fillQuad(draw, quad.data());
            for (int y = 0; y < 8; ++y) {
                for (int x = 0; x < 8; ++x) {
                    const bool inside = x >= 2 && x < 6 && y >= 2 && y < 6;
                    if (!inside) {
                        EXPECT_EQ(canvas.at(x, y), 5u) << x << "," << y;
                    }
                }
            }
        }
    }
}

TEST(SoftRasterizer, DrawsNothingForDegenerateOrFarShapes) {
    struct Case {
        const char* name;
        std::vector<SoftPoint> points;
    };
    // The first triangle has no area. The second has a w of -1 at one corner, which is enough to
    // reject the whole triangle; so is a single NAN coordinate in the third. The last has two
    // points, fewer than one triangle needs.
    const Case cases[] = {
        {"all corners on a line", {corner(0, 0, 0, 0), corner(4, 4, 0, 0), corner(8, 8, 0, 0)}},
        {"behind the eye", {corner(0, 0, 0, 0, Color4B::WHITE, -1.0f), corner(8, 0, 0, 0), corner(0, 8, 0, 0)}},
        {"not a number", {corner(0, 0, 0, 0), corner(NAN, 0, 0, 0), corner(0, 8, 0, 0)}},
        {"an unfinished triangle", {corner(0, 0, 0, 0), corner(8, 0, 0, 0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(8, 8, 5);
        SoftDraw draw;
        draw.target = &canvas.image;
        draw.scissor = SoftRect{0, 0, 8, 8};
        SoftRasterizer::fillTriangles(draw, c.points.data(), static_cast<int>(c.points.size()));
        // The corners are opaque white, so a pixel drawn would no longer hold 5.
        EXPECT_EQ(canvas.words, std::vector<uint32_t>(64, 5u));
    }
}

}  // namespace
}  // namespace lx
