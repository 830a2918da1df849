/*
 * Decodes PNG data to RGBA rows and encodes RGBA pixels back to PNG through libpng, with memory
 * buffers on both sides. Files are read and written whole by BoundedFile, so libpng only meets the
 * callbacks below. readPngRows is the one decoder: it checks the size, asks the caller, then hands
 * out bands of rows, which initWithPngData joins into a picture. libpng errors jump back to a
 * setjmp in the running function, so objects with destructors must be created before that point.
 */
#include "engine/Image.h"

#include "engine/BoundedFile.h"
#include "engine/FileUtils.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <iterator>

#include "engine/Log.h"

namespace lx {

namespace {

// The read position in a borrowed buffer, which must outlive the decoding; offset never passes
// size.
struct ReadSource {
    const uint8_t* data;
    size_t size;
    size_t offset;
};

// libpng calls this whenever it needs bytes. A request beyond the end goes to png_error, which
// does not return, so the copy below stays within the buffer.
void readFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* src = static_cast<ReadSource*>(png_get_io_ptr(png));
    if (src->offset + length > src->size)
        png_error(png, "truncated");
    std::memcpy(out, src->data + src->offset, length);
    src->offset += length;
}

// Appends each encoded chunk to the vector that encodePng registered as the io pointer.
void writeToVector(png_structp png, png_bytep in, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), in, in + length);
}

// Nothing is buffered outside the vector, so there is nothing to flush.
void flushNothing(png_structp) {}

void quietWarning(png_structp, png_const_charp) {}

// Errors end in our own log line; libpng must not print its own.
[[noreturn]] void quietError(png_structp png, png_const_charp) {
    // Control resumes at the setjmp of readPngRows or encodePng, which frees the libpng structs
    // and reports failure.
    png_longjmp(png, 1);
}

// Sanity limit: a bigger picture is damaged or hostile.
constexpr png_uint_32 kMaxSide = 16384;

}  // namespace

// The factors are widened to size_t before multiplying, so the byte count is not computed in int.
// Neither side may be negative, as the cast would make it huge.
Image::Image(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0) {}

bool Image::readPngRows(const uint8_t* data, size_t size, int bandRows, const std::function<bool(int, int)>& begin,
                        const RowsSink& rows) {
    // The length test comes first because the signature check reads eight bytes.
    if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0) {
        log("Image: not a PNG picture");
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, quietWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    ReadSource source{data, size, 0};
    png_uint_32 width = 0, height = 0;
    // Set between setjmp and a longjmp, so volatile: the picture's size when it is over budget,
    // and whether the caller refused the size (no decoder line then).
    volatile png_uint_32 refusedWidth = 0, refusedHeight = 0;
    volatile bool refusedByCaller = false;
    // Before setjmp, as a longjmp must not skip their destructors: the band of rows being
    // decoded (the whole picture when it is interlaced) and its row pointers.
    std::vector<uint8_t> band;
    std::vector<png_bytep> rowPointers;
    // libpng reports errors by longjmp; nothing with a destructor is created after this point.
    if (setjmp(png_jmpbuf(png))) {
        // Every png_error below ends here, so this is the one place that frees the structs after a
        // failed decode.
        png_destroy_read_struct(&png, &info, nullptr);
        if (refusedByCaller) {
            return false;
        }
        // Non-zero only after the budget check, since a picture of width zero is turned away
        // before it.
        if (refusedWidth != 0) {
            log("Image: a picture of %u x %u pixels is larger than the %lld-pixel budget", refusedWidth, refusedHeight,
                kMaxPixels);
        } else {
            log("Image: damaged PNG picture");
        }
        return false;
    }
    png_set_read_fn(png, &source, readFromMemory);
    png_read_info(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide)
        png_error(png, "size");
    // A 16384 x 1024 picture has exactly 16,777,216 pixels and passes; one more row is refused.
    // The size is stored before the jump so that the log line can name it.
    if (static_cast<long long>(width) * height > kMaxPixels) {
        refusedWidth = width;
        refusedHeight = height;
        png_error(png, "budget");
    }
    int colorType = png_get_color_type(png, info);
    int bitDepth = png_get_bit_depth(png, info);
    // The transforms from here on bring each PNG colour format to 8-bit RGBA, which the stride of
    // four bytes per pixel below depends on.
    if (bitDepth == 16)
        png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    // Transparency kept in a separate tRNS chunk becomes a real alpha channel.
    if (png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    // With neither an alpha channel nor a tRNS chunk, a fourth byte of 255 makes each pixel
    // opaque.
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS)) {
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    }
    // An interlaced picture comes in passes over the whole of it: it is decoded whole.
    const bool interlaced = png_set_interlace_handling(png) > 1;
    // Puts the chosen transforms into effect, so it must follow them all and precede the first
    // row.
    png_read_update_info(png, info);
    if (!begin(static_cast<int>(width), static_cast<int>(height))) {
        refusedByCaller = true;
        png_error(png, "refused");
    }
    const size_t stride = static_cast<size_t>(width) * 4;
    // At least one row and at most the whole height. With 100 rows and bandRows 32, the bands hold
    // 32, 32, 32 and 4 rows; a bandRows of 0 works as 1.
    const png_uint_32 bandHeight =
        interlaced ? height : std::min(static_cast<png_uint_32>(std::max(1, bandRows)), height);
    band.assign(stride * bandHeight, 0);
    if (interlaced) {
        rowPointers.resize(height);
        for (png_uint_32 y = 0; y < height; ++y)
            rowPointers[y] = band.data() + static_cast<size_t>(y) * stride;
        png_read_image(png, rowPointers.data());
        rows(0, static_cast<int>(height), band.data());
    } else {
        for (png_uint_32 first = 0; first < height; first += bandHeight) {
            const png_uint_32 count = std::min(bandHeight, height - first);
            for (png_uint_32 y = 0; y < count; ++y)
                png_read_row(png, band.data() + static_cast<size_t>(y) * stride, nullptr);
            // The same buffer is refilled for the next band, so the sink must copy what it wants
            // to keep.
            rows(static_cast<int>(first), static_cast<int>(count), band.data());
        }
    }
    // Reads the chunks after the pixels. Damage found here still makes the result false, although
    // the sink has already received every row.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// Decodes into a local vector and replaces the members only on success, so a failed call leaves
// the image as it was.
bool Image::initWithPngData(const uint8_t* data, size_t size) {
    std::vector<uint8_t> pixels;
    int width = 0;
    int height = 0;
    const bool read = readPngRows(
        data, size, kDecodeBandRows,
        [&](int w, int h) {
            width = w;
            height = h;
            // Reserves the full size once, so that appending the bands does not reallocate.
            pixels.reserve(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
            return true;
        },
        [&](int /*first*/, int count, const uint8_t* rgba) {
            // Bands arrive from the top down without gaps, so appending them yields the rows in
            // order. The width was set by the callback above, which runs first.
            pixels.insert(pixels.end(), rgba, rgba + static_cast<size_t>(count) * static_cast<size_t>(width) * 4);
        });
    if (!read)
        return false;
    pixels_ = std::move(pixels);
    width_ = width;
    height_ = height;
    return true;
}

bool Image::initWithFile(const std::string& fullPath) {
    std::vector<uint8_t> data;
    std::string error;
    if (BoundedFile::read(fullPath, FileUtils::kMaxFileBytes, data, error) != BoundedFile::ReadResult::Read) {
        // The temporary string with the error text lives until the log call has returned, so its
        // c_str() stays valid.
        log("Image: can not open %s%s", fullPath.c_str(), error.empty() ? "" : (" (" + error + ")").c_str());
        return false;
    }
    return initWithPngData(data.data(), data.size());
}

// width and height are written only on success.
bool Image::readPngSize(const std::string& fullPath, int& width, int& height) {
    // The signature, then the IHDR chunk: length, type, big-endian width and height.
    constexpr size_t kHeaderBytes = 24;
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> head;
    std::string error;
    if (BoundedFile::readHead(fullPath, kHeaderBytes, head, error) != BoundedFile::ReadResult::Read ||
        head.size() < kHeaderBytes || std::memcmp(head.data(), kSignature, sizeof kSignature) != 0 ||
        std::memcmp(head.data() + 12, "IHDR", 4) != 0) {
        return false;
    }
    const uint8_t* header = head.data();
    // Assembles four bytes with the highest first: 00 00 04 00 gives 4 * 256 = 1024.
    auto bigEndian = [&](size_t at) {
        return (uint32_t(header[at]) << 24) | (uint32_t(header[at + 1]) << 16) | (uint32_t(header[at + 2]) << 8) |
               uint32_t(header[at + 3]);
    };
    const uint32_t w = bigEndian(16);
    const uint32_t h = bigEndian(20);
    if (w == 0 || h == 0 || static_cast<long long>(w) * static_cast<long long>(h) > kMaxPixels) {
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// An empty vector means failure. pixels_ must hold width_ * height_ * 4 bytes, which code that
// resizes it through data() has to respect.
std::vector<uint8_t> Image::encodePng(bool flipVertically) const {
    std::vector<uint8_t> out;
    if (!isValid())
        return out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, quietWarning);
    if (!png)
        return out;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return out;
    }
    std::vector<png_bytep> rows(static_cast<size_t>(height_));
    for (int y = 0; y < height_; ++y) {
        // Flipping only reorders the row pointers, without copying pixels: with three rows, output
        // row 0 points at stored row 2.
        int source = flipVertically ? height_ - 1 - y : y;
        rows[static_cast<size_t>(y)] =
            const_cast<png_bytep>(pixels_.data() + static_cast<size_t>(source) * static_cast<size_t>(width_) * 4);
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        // Drops the bytes written before the error, so that no partial PNG is returned.
        out.clear();
        return out;
    }
    png_set_write_fn(png, &out, writeToVector, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width_), static_cast<png_uint_32>(height_), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

bool Image::saveToPng(const std::string& path, bool flipVertically) const {
    std::vector<uint8_t> data = encodePng(flipVertically);
    // Stops before the file is touched when there is nothing to write.
    if (data.empty())
        return false;
    std::string error;
    if (!BoundedFile::write(path, data.data(), data.size(), error)) {
        log("Image: can not write %s (%s)", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

}  // namespace lx
