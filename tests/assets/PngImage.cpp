/*
 * Decodes a whole PNG into memory through libpng's simplified API and answers whether a rectangle
 * of it shows anything.
 */
#include "PngImage.h"

#include <png.h>

bool PngImage::load(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        error_ = "PngImage: can not read " + path + ": " + image.message;
        return false;
    }
    // Asks libpng to convert to four bytes a pixel; it must be set before PNG_IMAGE_SIZE works out
    // the buffer size.
    image.format = PNG_FORMAT_RGBA;
    pixels_.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels_.data(), 0, nullptr)) {
        error_ = "PngImage: can not decode " + path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    width_ = static_cast<int>(image.width);
    height_ = static_cast<int>(image.height);
    return true;
}

bool PngImage::hasVisiblePixel(int x, int y, int w, int h) const {
    for (int row = y; row < y + h && row < height_; ++row) {
        for (int col = x; col < x + w && col < width_; ++col) {
            // Byte 3 of a pixel is its alpha: in an image 10 wide, row 2, column 3 reads index (2
            // * 10 + 3) * 4 + 3 = 95.
            if (pixels_[(static_cast<size_t>(row) * width_ + col) * 4 + 3] != 0)
                return true;
        }
    }
    return false;
}
