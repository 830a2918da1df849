#pragma once
// RGBA8 pixels in memory (straight alpha, first row = top), read from and written to PNG.
#include <cstddef>
#include <cstdint>
#include <functional>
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
    // Rows of a decoded picture: rowCount rows from firstRow on, RGBA as above.
    using RowsSink = std::function<void(int firstRow, int rowCount, const uint8_t* rgba)>;
    // Rows decoded at a time where the picture is read in bands.
    static constexpr int kDecodeBandRows = 32;
    // Decodes PNG data a band of rows at a time, so the whole picture need never be in memory
    // at once (an interlaced one is, as it comes in passes over all of it). begin(width, height)
    // hears the size before any pixel is decoded and may refuse it (false: nothing is logged).
    // False, with the same log lines as initWithPngData, when the data does not read.
    static bool readPngRows(const uint8_t* data, size_t size, int bandRows, const std::function<bool(int, int)>& begin,
                            const RowsSink& rows);
    // The pixel size from a PNG file's header alone, without decoding; false when the file does
    // not begin as a PNG of a size within kMaxPixels.
    static bool readPngSize(const std::string& fullPath, int& width, int& height);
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
