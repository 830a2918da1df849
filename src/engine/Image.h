#pragma once
// RGBA8 pixels in memory (straight alpha, first row = top), read from and written to PNG.
#include <cstdint>
#include <string>
#include <vector>

namespace lx {

class Image {
public:
    // Pixels a decoded picture may have (64 MB of RGBA), four times the largest picture the
    // game ships (a 2048 x 1953 sheet): a larger one is refused before any pixel is decoded.
    static constexpr long long kMaxPixels = 4096LL * 4096LL;

    Image() = default;
    Image(int width, int height);  // transparent black

    // False (and a log line "Image: ...") when the data is not a readable PNG or is larger than
    // kMaxPixels.
    bool initWithPngData(const uint8_t* data, size_t size);
    bool initWithFile(const std::string& fullPath);
    // The pixel size from a PNG file's header alone, without decoding; false when the file does
    // not begin as a PNG of a size within kMaxPixels.
    static bool readPngSize(const std::string& fullPath, int& width, int& height);
    bool initWithRawData(const uint8_t* rgba, int width, int height);
    bool saveToPng(const std::string& path, bool flipVertically = false) const;
    std::vector<uint8_t> encodePng(bool flipVertically = false) const;

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    const std::vector<uint8_t>& getData() const { return pixels_; }
    std::vector<uint8_t>& data() { return pixels_; }
    bool isValid() const { return width_ > 0 && height_ > 0; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace lx
