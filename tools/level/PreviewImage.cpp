/*
 * Paints a layout's miniature into an RGBA buffer in memory and encodes it as a PNG. render()
 * fixes the picture's size, fills the background and lays the tiles down from back to front;
 * fillTile() clips and shapes each one and blend() sets its pixels. pixel() and writePng() read
 * the size and the buffer that render() left, so it has to run first.
 */
#include "PreviewImage.h"

#include "engine/BoundedFile.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace {
// The grid step and layer shift of the shipped tile set 0, in points.
constexpr float kTileWidth = 132.0f;
constexpr float kTileHeight = 176.0f;
constexpr float kLayerShift = 12.0f;
// In pixels, and not scaled with the picture.
constexpr int kMargin = 8;

int drawOrder(const MLayoutRecord& r) {
    return MLayout::drawOrder(r.x, r.y, r.z);
}

// The layout's extent in points at scale 1, tiles and layer lift together.
double pointsAcross(double cells, double step, int topLayer) {
    // Positions count half tiles and a tile spans two of them, so the 2 adds the tile at the far
    // edge. For 10 cells of step 132 and top layer 2: 12 * 132 * 0.5 + 12 * 2 = 816.
    return (cells + 2) * step * 0.5 + kLayerShift * topLayer;
}
}  // namespace

// Returns the scale really used, which can be lower than the one asked for, even below 0.01 for a
// huge layout.
float PreviewImage::render(const MLayout& layout, float scale) {
    scale = std::clamp(scale, 0.01f, 4.0f);
    int topLayer = 0;
    for (const MLayoutRecord& r : layout.records) {
        topLayer = std::max<int>(topLayer, r.z);
    }
    // A layout whose picture would pass the pixel budget is drawn smaller instead.
    const double across = pointsAcross(layout.maxX(), kTileWidth, topLayer);
    const double down = pointsAcross(layout.maxY(), kTileHeight, topLayer);
    // The spare pixel absorbs rounding, since the sides are rounded up below.
    const double room = kMaxSide - 2 * kMargin - 1;
    scale = static_cast<float>(std::min<double>({scale, room / across, room / down}));
    const float stepX = kTileWidth * 0.5f * scale;
    const float stepY = kTileHeight * 0.5f * scale;
    const float shift = kLayerShift * scale;
    // Each layer is drawn one shift further left and up, so everything starts this much further
    // in. At scale 0.25 with top layer 3, shift is 3 and lift 9: a top tile at x 0 begins at 8 + 9
    // - 9 = 8, right at the margin.
    const float lift = shift * static_cast<float>(topLayer);
    width_ = static_cast<int>(std::ceil(across * scale)) + 2 * kMargin;
    height_ = static_cast<int>(std::ceil(down * scale)) + 2 * kMargin;
    rgba_.assign(size_t(width_) * size_t(height_) * 4, 0);
    for (size_t i = 0; i < rgba_.size(); i += 4) {
        rgba_[i] = 38, rgba_[i + 1] = 70, rgba_[i + 2] = 52, rgba_[i + 3] = 255;
    }
    std::vector<size_t> order(layout.records.size());
    std::iota(order.begin(), order.end(), 0);
    // Later tiles overwrite earlier ones, so this order decides what hides what; ties keep the
    // layout's own order.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return drawOrder(layout.records[a]) < drawOrder(layout.records[b]); });
    for (size_t k : order) {
        const MLayoutRecord& r = layout.records[k];
        float left = kMargin + lift + r.x * stepX - r.z * shift;
        float top = kMargin + lift + r.y * stepY - r.z * shift;
        // Higher layers are lighter, from 150 to 240: layer 1 of top layer 3 gets 150 + 90 / 3 =
        // 180. A flat layout would divide by zero, hence the test.
        int shade = 150 + (topLayer == 0 ? 0 : 90 * r.z / topLayer);
        // The shadow goes first, half a shift down and right, so that the tile covers all but its
        // rim. The tile itself is a pixel short each way, which parts it from its neighbours.
        fillTile(left + shift * 0.5f, top + shift * 0.5f, 2 * stepX, 2 * stepY, 5 * scale, 70);
        fillTile(left, top, 2 * stepX - 1, 2 * stepY - 1, 5 * scale, static_cast<uint8_t>(shade));
    }
    return scale;
}

void PreviewImage::fillTile(float left, float top, float w, float h, float radius, uint8_t shade) {
    // Clipping to the picture here is what keeps blend() inside the buffer, as it does no check.
    int x0 = std::max(0, static_cast<int>(std::floor(left)));
    int y0 = std::max(0, static_cast<int>(std::floor(top)));
    int x1 = std::min(width_, static_cast<int>(std::ceil(left + w)));
    int y1 = std::min(height_, static_cast<int>(std::ceil(top + h)));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            float px = x + 0.5f;
            float py = y + 0.5f;
            // How far the pixel's centre lies beyond the corner circles' centres, 0 between them.
            // With radius 5, the pixel at the very corner has 4.5 both ways, and 40.5 exceeds 25,
            // so it is left out.
            float dx = std::max({left + radius - px, 0.0f, px - (left + w - radius)});
            float dy = std::max({top + radius - py, 0.0f, py - (top + h - radius)});
            if (dx * dx + dy * dy > radius * radius) {
                continue;
            }
            bool edge = px - left < 1.5f || left + w - px < 1.5f || py - top < 1.5f || top + h - py < 1.5f;
            uint8_t value = edge ? static_cast<uint8_t>(shade / 2) : shade;
            blend(x, y, value, value, static_cast<uint8_t>(std::min(255, value + 12)));
        }
    }
}

// Overwrites the pixel without mixing; x and y must lie within the picture.
void PreviewImage::blend(int x, int y, uint8_t r, uint8_t g, uint8_t b) {
    uint8_t* p = &rgba_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
}

// Red is in the highest byte and alpha in the lowest, so the background reads 0x264634FF.
uint32_t PreviewImage::pixel(int x, int y) const {
    const uint8_t* p = &rgba_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

bool PreviewImage::writePng(const std::string& path, std::string* error) const {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width_);
    image.height = static_cast<png_uint_32>(height_);
    image.format = PNG_FORMAT_RGBA;
    // Encoded in memory, then written only into a regular file: a pipe or a device at the name
    // is refused instead of waited on.
    png_alloc_size_t size = 0;
    // With no buffer given, this call only finds the size needed. The row stride of 0 means
    // tightly packed rows, as render() lays them out.
    if (png_image_write_to_memory(&image, nullptr, &size, 0, rgba_.data(), 0, nullptr) == 0) {
        if (error) {
            *error = std::string("cannot encode ") + path + ": " + image.message;
        }
        return false;
    }
    std::vector<uint8_t> png(size);
    std::string why;
    if (png_image_write_to_memory(&image, png.data(), &size, 0, rgba_.data(), 0, nullptr) == 0 ||
        !lx::BoundedFile::write(path, png.data(), size, why)) {
        // why is still empty if the encoding failed, because the write was then not tried; that
        // tells the two failures apart.
        if (error) {
            *error = why.empty() ? std::string("cannot encode ") + path + ": " + image.message : why;
        }
        return false;
    }
    return true;
}
