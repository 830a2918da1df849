/*
 * Makes pictures from pixels in memory, from PNG files or as render targets, and manages the CPU
 * copy of their pixels. A picture from createFromFile starts with its size alone; readFileRows
 * decodes the file in bands, either for ensurePixels, which gathers them in pixels_, or for a
 * caller that takes them as they pass. An empty pixels_ means there is no CPU copy, while the size
 * stays valid. The first failed read sets fileBroken_, and after that the file is not tried again.
 */
#include "engine/Texture2D.h"

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/StoredPictures.h"

namespace lx {

namespace {

// Looks at the alpha bytes alone, at offsets 3, 7, 11 and so on, and stops at the first one below
// 255.
bool allOpaque(const std::vector<uint8_t>& rgba) {
    for (size_t i = 3; i < rgba.size(); i += 4) {
        if (rgba[i] != 255) {
            return false;
        }
    }
    return true;
}

}  // namespace

Texture2D::Texture2D() {
    // Counting up before use makes the first id 1, so 0 is never handed out.
    static unsigned long long lastId = 0;
    id_ = ++lastId;
}

Texture2D::~Texture2D() {
    // The renderer's record is reached through this texture, so it has to be freed before the
    // members go.
    StoredPictures::release(this);
}

void Texture2D::noteNewPixels() {
    Director::getInstance()->noteSceneChange();
}

Texture2D* Texture2D::createWithImage(const Image& image) {
    if (!image.isValid())
        return nullptr;
    return createWithData(image.getData().data(), image.getWidth(), image.getHeight());
}

Texture2D* Texture2D::createWithData(const uint8_t* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0)
        return nullptr;
    auto* texture = new Texture2D();
    texture->width_ = width;
    texture->height_ = height;
    texture->contentScale_ = Director::getInstance()->getContentScaleFactor();
    // The pixels are copied, so the caller's buffer may go afterwards. Widening to size_t before
    // multiplying keeps a large picture's byte count from overflowing int.
    texture->pixels_.assign(rgba, rgba + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    texture->opaque_ = allOpaque(texture->pixels_);
    texture->autorelease();
    return texture;
}

// The file is not opened here. A size that doesn't match it comes to light at the first read,
// which then fails.
Texture2D* Texture2D::createFromFile(const std::string& path, int width, int height) {
    if (path.empty() || width <= 0 || height <= 0)
        return nullptr;
    auto* texture = new Texture2D();
    texture->width_ = width;
    texture->height_ = height;
    texture->contentScale_ = Director::getInstance()->getContentScaleFactor();
    texture->path_ = path;
    texture->fileBacked_ = true;
    texture->autorelease();
    return texture;
}

bool Texture2D::ensurePixels() {
    if (!pixels_.empty())
        return true;
    // Rows gather in a local buffer, so a read that breaks off halfway leaves pixels_ empty and
    // not partly filled.
    std::vector<uint8_t> pixels;
    pixels.reserve(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    const bool read = readFileRows(Image::kDecodeBandRows, [&](int /*first*/, int count, const uint8_t* rgba) {
        pixels.insert(pixels.end(), rgba, rgba + static_cast<size_t>(count) * static_cast<size_t>(width_) * 4);
    });
    if (read)
        pixels_ = std::move(pixels);
    return read;
}

bool Texture2D::readFileRows(int bandRows, const Image::RowsSink& rows) {
    // Render targets and pictures made from memory have no file to read and end here, without a
    // log line.
    if (!fileBacked_ || fileBroken_)
        return false;
    const std::vector<uint8_t> data = FileUtils::getInstance()->getDataFromFile(path_);
    bool read = false;
    std::string reason;
    {
        LogCapture decoderLines;  // folded into the one line below
        // The size check turns down a file whose dimensions differ from those the texture was made
        // with, as callers size their buffers by width_ and height_. Rows may already have reached
        // the sink when this returns false.
        read = Image::readPngRows(
            data.data(), data.size(), bandRows,
            [&](int width, int height) { return width == width_ && height == height_; }, rows);
        // Copied out here because the captured lines are gone once this scope ends.
        reason = decoderLines.lines().empty() ? "" : " (" + decoderLines.lines().front() + ")";
    }
    if (!read) {
        log("Texture2D: %s no longer reads as a %d x %d picture%s", path_.c_str(), width_, height_, reason.c_str());
        fileBroken_ = true;
    }
    return read;
}

// pixels_ stays empty and fileBacked_ false, so ensurePixels returns false for a target.
Texture2D* Texture2D::createRenderTarget(int width, int height) {
    if (width <= 0 || height <= 0)
        return nullptr;
    auto* texture = new Texture2D();
    texture->width_ = width;
    texture->height_ = height;
    texture->renderTarget_ = true;
    texture->contentScale_ = Director::getInstance()->getContentScaleFactor();
    texture->autorelease();
    return texture;
}

Size Texture2D::getContentSize() const {
    // 128 pixels at content scale 2 are 64 points. setContentScale changes this result without
    // touching the pixels.
    return Size(static_cast<float>(width_) / contentScale_, static_cast<float>(height_) / contentScale_);
}

uint32_t Texture2D::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty())
        return 0;
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
    // Packed with red in the top byte and alpha in the lowest: opaque red is 0xFF0000FF.
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

void Texture2D::releaseCpuPixels() {
    pixels_.clear();
    // clear alone would keep the capacity, and the memory with it. The version stays, since the
    // picture itself has not changed.
    pixels_.shrink_to_fit();
}

Texture2D* Texture2D::placeholder() {
    static Texture2D* texture = [] {
        constexpr int kSide = 16;
        std::vector<uint8_t> rgba(static_cast<size_t>(kSide * kSide * 4));
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                // Squares of 4 pixels: (0, 0) sums to 0 and is magenta, (4, 0) sums to 1 and is
                // black, (4, 4) sums to 2 and is magenta again.
                bool magenta = ((x / 4) + (y / 4)) % 2 == 0;
                uint8_t* p = &rgba[static_cast<size_t>(y * kSide + x) * 4];
                p[0] = magenta ? 255 : 0;
                p[1] = 0;
                p[2] = magenta ? 255 : 0;
                p[3] = 255;
            }
        }
        // Not autoreleased like the other textures, so the static pointer stays valid.
        auto* t = new Texture2D();
        t->width_ = t->height_ = kSide;
        t->contentScale_ = 0.25f;  // 64 x 64 points whatever the scale
        t->pixels_ = std::move(rgba);
        // Only a label: fileBacked_ stays false, so it is never opened as a file.
        t->path_ = "<placeholder>";
        return t;  // shared for the whole run
    }();
    return texture;
}

}  // namespace lx
