/*
 * Works out how many pixels a renderer should store for each picture, and delivers the pixels at
 * that size. The size follows from the screen's pixels per point, the picture's content scale and
 * its largest draw scale. chooseStoredSize writes it into the record, and stream reads it from
 * there, so it has to be chosen first. Both screen setters advance an epoch, by which
 * keepsStoredSize recognises records whose size needs working out again.
 */
#include "engine/StoredPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "engine/AreaDownscaler.h"
#include "engine/Image.h"
#include "engine/Renderer.h"
#include "engine/Texture2D.h"

namespace lx {

namespace {

// A picture that would keep more than this share of its pixels is kept whole: shrinking it
// would save little and soften it for nothing.
constexpr float kWholeAbove = 0.9f;

}  // namespace

// The slot is a void pointer, so the cast holds only if a StoredPicture pointer was put there, not
// one to a derived record. Null means that no renderer has a record of the picture.
StoredPicture* StoredPictures::recordOf(const Texture2D* texture) {
    return static_cast<StoredPicture*>(texture->rendererData);
}

void StoredPictures::release(Texture2D* texture) {
    if (StoredPicture* record = recordOf(texture)) {
        record->owner->releasePicture(texture);
    }
}

void StoredPictures::setScreenPixelsWide(int pixels) {
    // An unchanged value leaves the epoch alone, so the records stay current and no size is worked
    // out again.
    if (pixels != pixelsWide_) {
        pixelsWide_ = pixels;
        ++screenScaleEpoch_;
    }
}

void StoredPictures::setScreenPointsWide(float points) {
    if (points != pointsWide_) {
        pointsWide_ = points;
        ++screenScaleEpoch_;
    }
}

void StoredPictures::storedSize(const Texture2D* texture, int& width, int& height) const {
    width = texture->getPixelsWide();
    height = texture->getPixelsHigh();
    const float largest = texture->getLargestDrawScale();
    // Without a limit, a file to read again or a known screen, the full size set above stands.
    if (largest <= 0.0f || !texture->isFileBacked() || pointsWide_ <= 0.0f || pixelsWide_ <= 0) {
        return;
    }
    // Screen pixels per pixel of the picture at scale 1, times the largest scale it is shown at.
    const float kept = static_cast<float>(pixelsWide_) / pointsWide_ / texture->getContentScale() * largest;
    // For example, 1280 pixels over 640 points is 2 per point; with content scale 4 and largest
    // scale 1, kept is 0.5, and a 1000 x 500 picture is stored at 500 x 250. At largest scale 2 it
    // would be 1.0, and the picture stays whole.
    if (kept >= kWholeAbove) {
        return;
    }
    // Each side rounds up by itself: 101 pixels at 0.5 become 51.
    width = std::max(1, static_cast<int>(std::ceil(static_cast<float>(width) * kept)));
    height = std::max(1, static_cast<int>(std::ceil(static_cast<float>(height) * kept)));
}

void StoredPictures::chooseStoredSize(const Texture2D* texture, StoredPicture& record) const {
    storedSize(texture, record.storedWidth, record.storedHeight);
    record.screenScaleEpoch = screenScaleEpoch_;
}

// After the screen's scale changed, a picture kept smaller than the file is read again at
// the size the new scale calls for.
bool StoredPictures::keepsStoredSize(const Texture2D* texture, StoredPicture& record) const {
    if (record.screenScaleEpoch == screenScaleEpoch_ || texture->isRenderTarget()) {
        return true;
    }
    int width = 0;
    int height = 0;
    storedSize(texture, width, height);
    if (width != record.storedWidth || height != record.storedHeight) {
        // The record keeps its old epoch here, so the answer stays false until chooseStoredSize
        // runs again or the sizes agree once more.
        return false;
    }
    // The new scale gives the same size, so later calls can return early.
    record.screenScaleEpoch = screenScaleEpoch_;
    return true;
}

bool StoredPictures::isShrunk(const Texture2D* texture, const StoredPicture& record) {
    return record.storedWidth != texture->getPixelsWide() || record.storedHeight != texture->getPixelsHigh();
}

bool StoredPictures::stream(Texture2D* texture, const StoredPicture& record, const Rows& rows) {
    const int width = record.storedWidth;
    const int height = record.storedHeight;
    std::optional<AreaDownscaler> shrink;
    if (isShrunk(texture, record)) {
        shrink.emplace(texture->getPixelsWide(), texture->getPixelsHigh(), width, height, rows);
    }
    const auto picture = [&](int first, int count, const uint8_t* rgba) {
        if (shrink) {
            // The downscaler is told only how many rows come, not where they belong, so the bands
            // must arrive in order from the top.
            shrink->addRows(rgba, count);
        } else {
            rows(first, count, rgba);
        }
    };
    bool read = true;
    if (texture->hasPixels()) {
        // Pixels in memory go out as one band of the full height, which can exceed
        // kDecodeBandRows.
        picture(0, texture->getPixelsHigh(), texture->getPixels().data());
    } else {
        read = texture->readFileRows(Image::kDecodeBandRows, picture);
    }
    if (shrink) {
        shrink->finish();
    }
    if (!read) {
        // Whatever rows came before the damage go.
        const std::vector<uint8_t> blank(static_cast<size_t>(width) * Image::kDecodeBandRows * 4, 0);
        // The last band is cut to what is left: with bands of 16 rows, a height of 100 would end
        // with 4 rows from row 96.
        for (int first = 0; first < height; first += Image::kDecodeBandRows) {
            rows(first, std::min(Image::kDecodeBandRows, height - first), blank.data());
        }
    }
    return read;
}

std::string StoredPictures::residentLine(const Texture2D* texture, int width, int height) {
    const std::string& path = texture->getPath();
    // Without a slash rfind gives npos, and adding 1 wraps to 0, so the whole path is the name.
    const std::string name = !path.empty()               ? path.substr(path.rfind('/') + 1)
                             : texture->isRenderTarget() ? "(off-screen target)"
                                                         : "(label or generated picture)";
    return residentLine(name, width, height);
}

std::string StoredPictures::residentLine(const std::string& name, int width, int height) {
    char line[256];
    // Four bytes a pixel, in millions of bytes: 1024 x 1024 shows as 4.2 MB. Starting with 4.0
    // keeps the product out of int range limits.
    std::snprintf(line, sizeof line, "%-44s %5d x %-5d %6.1f MB", name.c_str(), width, height,
                  4.0 * width * height / 1e6);
    return line;
}

}  // namespace lx
