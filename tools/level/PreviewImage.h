#pragma once

#include "board/MLayout.h"

#include <cstdint>
#include <string>
#include <vector>

// A layout's miniature as the level designer reviews it: every tile a rounded rectangle,
// higher layers lighter and shifted up and to the left like the game's board.
class PreviewImage {
public:
    // Pixels a side of the picture may hold (at most 64 MB of RGBA): a layout larger than that
    // at the asked scale is drawn at a smaller one.
    static constexpr int kMaxSide = 4096;

    // Draws the layout at scale points-to-pixels (1.0 = the shipped tile set's point size), or
    // smaller to stay within kMaxSide; returns the scale drawn at.
    float render(const MLayout& layout, float scale);
    // Writes the picture as an RGBA PNG; false with a reason when the file cannot be written.
    bool writePng(const std::string& path, std::string* error) const;

    int width() const { return width_; }
    int height() const { return height_; }
    // RGBA pixel at (x, y), row 0 at the top.
    uint32_t pixel(int x, int y) const;

private:
    void fillTile(float left, float top, float w, float h, float radius, uint8_t shade);
    void blend(int x, int y, uint8_t r, uint8_t g, uint8_t b);

    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> rgba_;
};
