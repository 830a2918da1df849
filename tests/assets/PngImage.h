#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A PNG decoded to 8-bit RGBA, for checking the shipped pictures.
class PngImage {
public:
    bool load(const std::string& path);
    int width() const { return width_; }
    int height() const { return height_; }
    // True when any pixel of the rectangle (top-left origin) is not fully transparent.
    bool hasVisiblePixel(int x, int y, int w, int h) const;
    const std::string& error() const { return error_; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::string error_;
};
