// The software rasterizer's pixel loops on the main menu's and the play screen's layers at
// 1280 x 960, one core: an opaque sky drifting by a fraction of a pixel (alone, and as an opaque
// frame of a sheet), a star picture mostly empty and fading in, a half-transparent layer,
// rotated light beams, a dialog's board leaning back, plain dimming, and a board of small tiles.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/backend/soft/SoftOpaqueBlocks.h"
#include "engine/backend/soft/SoftRasterizer.h"

namespace lx {
namespace {

// Each benchmark prepares its picture and window before the timed loop, ties them together with
// drawInto, and then times SoftRasterizer::fillQuad on the result. A SoftDraw only points at the
// Window's image and the Picture's texels, so both must stay alive and in place while it is used.
// The window is not reset between iterations, so a translucent draw blends over what the previous
// iteration left. DoNotOptimize on the window's words keeps the compiler from discarding the pixel
// writes.
constexpr int kWidth = 1280;
constexpr int kHeight = 960;

// texels points into the heap storage of words. Moving a Picture keeps that storage, so returning
// one by value works, but a copy's texels would still point at the source's words.
struct Picture {
    std::vector<uint32_t> words;
    SoftTexels texels;
};

// Depends on the coordinates alone, so every run draws the same pixels. The arithmetic is unsigned
// because it is meant to wrap.
uint32_t hashed(int x, int y) {
    uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u;
    h ^= h >> 13;
    return h * 0x5bd1e995u;
}

// alphaAt(x, y) gives each texel's alpha; the colour is a smooth gradient with some noise.
template <typename AlphaAt>
Picture picture(int width, int height, AlphaAt alphaAt) {
    Picture p;
    p.words.resize(static_cast<size_t>(width) * height);
    bool opaque = true;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t alpha = alphaAt(x, y);
            const uint32_t noise = hashed(x, y) & 31u;
            // The gradient stays below 200 and the noise below 32, so red peaks at 230 and the
            // mask never wraps it. At width 1280, x = 640 gives 100 plus noise.
            const uint32_t r = (x * 200 / width + noise) & 255u;
            const uint32_t g = (y * 180 / height + noise) & 255u;
            const uint32_t b = (150 + noise) & 255u;
            p.words[static_cast<size_t>(y) * width + x] = (alpha << 24) | (r << 16) | (g << 8) | b;
            // A single texel with alpha below 255 clears the flag for the whole picture.
            opaque = opaque && alpha == 255;
        }
    }
    p.texels = SoftTexels{p.words.data(), width, height, width, opaque};
    return p;
}

// words must be declared before image: members are initialised in declaration order, and image
// takes the address of the filled buffer. A copied Window would still draw into the first one's
// pixels.
struct Window {
    std::vector<uint32_t> words = std::vector<uint32_t>(static_cast<size_t>(kWidth) * kHeight, 0xff203040u);
    SoftImage image{words.data(), kWidth, kHeight, kWidth};
};

SoftPoint corner(float x, float y, float u, float v, Color4B colour) {
    SoftPoint p;
    p.x = x;
    p.y = y;
    p.u = u;
    p.v = v;
    p.color = colour;
    return p;
}

// The quad (x, y) .. (x + width, y + height) showing the whole picture.
void drawRectangle(const SoftDraw& draw, float x, float y, float width, float height, Color4B colour) {
    // The corners run round the edge from (x, y + height), with v = 0 at the smaller y. The beams
    // and the tiles list theirs in the same order.
    const SoftPoint corners[4] = {corner(x, y + height, 0, 1, colour), corner(x + width, y + height, 1, 1, colour),
                                  corner(x + width, y, 1, 0, colour), corner(x, y, 0, 0, colour)};
    SoftRasterizer::fillQuad(draw, corners);
}

SoftDraw drawInto(Window& window, const Picture* picture) {
    SoftDraw draw;
    draw.target = &window.image;
    draw.scissor = SoftRect{0, 0, kWidth, kHeight};
    // Without a picture texels stays null and the quad has only its corner colours, as in the
    // dimming benchmark.
    draw.texels = picture != nullptr ? &picture->texels : nullptr;
    return draw;
}

void reportPixels(benchmark::State& state, double pixelsPerIteration) {
    // Must run after the timed loop, when the iteration count is final. A full window is 1.2288
    // million pixels, so 100 iterations in one second report 122.88.
    state.counters["Mpixel/s"] = benchmark::Counter(pixelsPerIteration * static_cast<double>(state.iterations()) / 1e6,
                                                    benchmark::Counter::kIsRate);
}

void BM_SoftOpaqueSkyAtFractionalOffset(benchmark::State& state) {
    // Two spare pixels each way keep the window covered at every drift: the left edge stays
    // between -1 and 0, and the right edge never falls below 1281.
    const Picture sky = picture(kWidth + 2, kHeight + 2, [](int, int) { return 255u; });
    Window window;
    const SoftDraw draw = drawInto(window, &sky);
    float drift = 0.0f;
    for (auto _ : state) {
        // Wraps the drift into 0 to 1: step 76 reaches about 0.988, and step 77 comes back to
        // about 0.001.
        drift = std::fmod(drift + 0.013f, 1.0f);
        drawRectangle(draw, -1.0f + drift, -0.5f - drift * 0.5f, kWidth + 2, kHeight + 2, Color4B::WHITE);
        benchmark::DoNotOptimize(window.words.data());
    }
    reportPixels(state, kWidth * kHeight);
}
BENCHMARK(BM_SoftOpaqueSkyAtFractionalOffset)->Unit(benchmark::kMillisecond);

void BM_SoftOpaqueSkyScaled(benchmark::State& state) {
    const Picture sky = picture(1200, 900, [](int, int) { return 255u; });
    Window window;
    const SoftDraw draw = drawInto(window, &sky);
    for (auto _ : state) {
        // 1200 x 900 texels become 1304 x 978 pixels, about 1.087 times larger on both axes, with
        // the overhang hiding the picture's edges.
        drawRectangle(draw, -12.25f, -9.75f, kWidth + 24.0f, kHeight + 18.0f, Color4B::WHITE);
        benchmark::DoNotOptimize(window.words.data());
    }
    reportPixels(state, kWidth * kHeight);
}
BENCHMARK(BM_SoftOpaqueSkyScaled)->Unit(benchmark::kMillisecond);

// The menu's sky as the game has it: an opaque frame of a sheet with transparent texels
// beside it, one texel to a pixel, sinking by a fraction of a pixel.
void BM_SoftOpaqueFrameOfASheet(benchmark::State& state) {
    Picture sheet = picture(kWidth, kHeight + 200, [](int, int y) { return y < kHeight + 2 ? 255u : 0u; });
    SoftOpaqueBlocks blocks;
    blocks.build(sheet.words.data(), sheet.texels.width, sheet.texels.height, sheet.texels.stride);
    sheet.texels.opaqueBlocks = &blocks;
    Window window;
    const SoftDraw draw = drawInto(window, &sheet);
    const float frameHeight = static_cast<float>(kHeight) / static_cast<float>(sheet.texels.height);
    float drift = 0.0f;
    for (auto _ : state) {
        drift = std::fmod(drift + 0.013f, 1.0f);
        const SoftPoint corners[4] = {
            corner(0, -drift, 0, frameHeight, Color4B::WHITE), corner(kWidth, -drift, 1, frameHeight, Color4B::WHITE),
            corner(kWidth, kHeight - drift, 1, 0, Color4B::WHITE), corner(0, kHeight - drift, 0, 0, Color4B::WHITE)};
        SoftRasterizer::fillQuad(draw, corners);
        benchmark::DoNotOptimize(window.words.data());
    }
    reportPixels(state, kWidth * kHeight);
}
BENCHMARK(BM_SoftOpaqueFrameOfASheet)->Unit(benchmark::kMillisecond);

// Stars: four texels in five empty, the rest in round blobs, drawn with a fading colour.
void BM_SoftStarsFadingIn(benchmark::State& state) {
    const Picture stars = picture(kWidth, kHeight, [](int x, int y) {
        const int cx = x % 64 - 32;
        const int cy = y % 64 - 32;
        const int d2 = cx * cx + cy * cy;
        // Alpha falls with the squared distance from the middle of each 64 x 64 cell: 255 at the
        // centre, 128 at d2 = 165, and still 1 at d2 = 329.
        return d2 < 330 ? static_cast<uint32_t>(255 - d2 * 255 / 330) : 0u;
    });
    Window window;
    const SoftDraw draw = drawInto(window, &stars);
    for (auto _ : state) {
        drawRectangle(draw, 0.375f, -0.25f, kWidth, kHeight, Color4B(255, 255, 255, 140));
        benchmark::DoNotOptimize(window.words.data());
    }
    reportPixels(state, kWidth * kHeight);
}
BENCHMARK(BM_SoftStarsFadingIn)->Unit(benchmark::kMillisecond);

// Clouds: every texel half transparent, near 1:1.
void BM_SoftBlendedLayer(benchmark::State& state) {
    // Dividing by 8 gives each 8 x 8 block one alpha, from 60 to 187, so no texel is fully empty
    // or fully opaque.
    const Picture clouds = picture(kWidth, kHeight, [](int x, int y) { return (60u + (hashed(x / 8, y / 8) & 127u)); });
    Window window;
    const SoftDraw draw = drawInto(window, &clouds);
    for (auto _ : state) {
        drawRectangle(draw, -0.5f, 0.25f, kWidth + 1.0f, kHeight, Color4B::WHITE);
        benchmark::DoNotOptimize(window.words.data());
    }
    reportPixels(state, kWidth * kHeight);
}
BENCHMARK(BM_SoftBlendedLayer)->Unit(benchmark::kMillisecond);

// Light beams: a soft picture turned about the window's centre, over most of the window.
void BM_SoftRotatedBeams(benchmark::State& state) {
    const Picture beams =
        picture(512, 512, [](int x, int) { return static_cast<uint32_t>(std::abs(x % 128 - 64) * 3); });
    Window window;
    const SoftDraw draw = drawInto(window, &beams);
    float angle = 0.3f;
    for (auto _ : state) {
        angle += 0.01f;
        // c and s are the half side of an 1800-pixel square, turned by the angle. The window's
        // corners lie 800 from its centre, within the 900 to the square's nearest edge, so the
        // whole window stays covered at any angle.
        const float c = std::cos(angle) * 900.0f;
        const float s = std::sin(angle) * 900.0f;
        const float cx = kWidth / 2.0f;
        const float cy = kHeight / 2.0f;
        const Color4B colour(255, 240, 200, 160);
        const SoftPoint corners[4] = {
            corner(cx - c - s, cy - s + c, 0, 1, colour), corner(cx + c - s, cy + s + c, 1, 1, colour),
            corner(cx + c + s, cy + s - c, 1, 0, colour), corner(cx - c + s, cy - s - c, 0, 0, colour)};
        SoftRasterizer::fillQuad(draw, corners);
        benchmark::DoNotOptimize(window.words.data());
    }
}
BENCHMARK(BM_SoftRotatedBeams)->Unit(benchmark::kMillisecond);

// A dialog's board drawn from its own window-sized picture while it leans back in 3D: the
// renderer cuts it into flat pieces whose rows each read one pair of texel rows; here one such
// piece, the width narrowing by a hundredth from its bottom to its top.
void BM_SoftBoardLeaningBack(benchmark::State& state) {
    const Picture board = picture(kWidth, kHeight, [](int x, int y) { return x < 8 || y < 8 ? 0u : 255u; });
    Window window;
    const SoftDraw draw = drawInto(window, &board);
    const float inset = kWidth * 0.005f;
    for (auto _ : state) {
        const SoftPoint corners[4] = {
            corner(0, kHeight, 0, 1, Color4B::WHITE), corner(kWidth, kHeight, 1, 1, Color4B::WHITE),
            corner(kWidth - inset, 0, 1, 0, Color4B::WHITE), corner(inset, 0, 0, 0, Color4B::WHITE)};
        SoftRasterizer::fillQuad(draw, corners);
        benchmark::DoNotOptimize(window.words.data());
    }
    reportPixels(state, kWidth * kHeight);
}
BENCHMARK(BM_SoftBoardLeaningBack)->Unit(benchmark::kMillisecond);

void BM_SoftPlainDimming(benchmark::State& state) {
    Window window;
    const SoftDraw draw = drawInto(window, nullptr);
    for (auto _ : state) {
        drawRectangle(draw, 0, 0, kWidth, kHeight, Color4B(0, 0, 0, 100));
        benchmark::DoNotOptimize(window.words.data());
    }
    reportPixels(state, kWidth * kHeight);
}
BENCHMARK(BM_SoftPlainDimming)->Unit(benchmark::kMillisecond);

// The board: 500 tiles of 56 x 72 pixels from a sheet, with transparent rounded corners.
void BM_SoftTiles500(benchmark::State& state) {
    const int tileWidth = 56;
    const int tileHeight = 72;
    const Picture sheet = picture(tileWidth * 8, tileHeight * 8, [&](int x, int y) {
        const int tx = x % tileWidth;
        const int ty = y % tileHeight;
        const bool corner = (tx < 4 || tx >= tileWidth - 4) && (ty < 4 || ty >= tileHeight - 4);
        return corner ? 0u : 255u;
    });
    Window window;
    const SoftDraw draw = drawInto(window, &sheet);
    for (auto _ : state) {
        for (int i = 0; i < 500; ++i) {
            const float x = static_cast<float>((i * 37) % (kWidth - tileWidth));
            const float y = static_cast<float>((i * 53) % (kHeight - tileHeight));
            const int frame = i % 64;
            const int frameRow = frame / 8;
            const float u0 = static_cast<float>(frame % 8) / 8.0f;
            const float v0 = static_cast<float>(frameRow) / 8.0f;
            const float u1 = u0 + 1.0f / 8.0f;
            const float v1 = v0 + 1.0f / 8.0f;
            const SoftPoint corners[4] = {corner(x, y + tileHeight, u0, v1, Color4B::WHITE),
                                          corner(x + tileWidth, y + tileHeight, u1, v1, Color4B::WHITE),
                                          corner(x + tileWidth, y, u1, v0, Color4B::WHITE),
                                          corner(x, y, u0, v0, Color4B::WHITE)};
            SoftRasterizer::fillQuad(draw, corners);
        }
        benchmark::DoNotOptimize(window.words.data());
    }
    reportPixels(state, 500.0 * tileWidth * tileHeight);
}
BENCHMARK(BM_SoftTiles500)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lx
