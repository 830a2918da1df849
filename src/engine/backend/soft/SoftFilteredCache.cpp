/*
 * Counts in how many successive frames a key was drawn and keeps filtered pictures within a byte
 * limit. A frame starts with beginFrame(); a draw then asks find(), and after a null
 * drawnSteadily() tells whether a picture is worth handing to keep(). Ages are measured against
 * frame_, and bytes_ stays the sum of bytes() over the kept pictures.
 */
#include "engine/backend/soft/SoftFilteredCache.h"

#include <algorithm>
#include <utility>

namespace lx {

// The coordinates are compared exactly, so the slightest shift makes another key.
bool SoftFilteredCache::Key::operator==(const Key& other) const {
    return picture == other.picture && version == other.version && storedWidth == other.storedWidth &&
           storedHeight == other.storedHeight && x0 == other.x0 && y0 == other.y0 && x1 == other.x1 && y1 == other.y1 &&
           uAt == other.uAt && uDx == other.uDx && vAt == other.vAt && vDy == other.vDy &&
           rowsRunDown == other.rowsRunDown;
}

// Counts capacity rather than size, as that is the memory held. A kept picture must not change, or
// bytes_ would lose track.
size_t SoftFilteredCache::Picture::bytes() const {
    return sizeof(Picture) + firstRun.capacity() * sizeof(uint32_t) + runs.capacity() * sizeof(Run) +
           lanes.capacity() * sizeof(uint16_t);
}

size_t SoftFilteredCache::capacityFor(int width, int height) {
#ifdef __EMSCRIPTEN__
    // A WebAssembly heap never gives memory back, and a phone's window at the "HDR" scale has
    // 2.4 times the pixels of 1280 x 960: kept pictures would push the game past its memory.
    (void)width;
    (void)height;
    // With no capacity couldKeep() refuses any picture that has pixels, and keep() returns null.
    return 0;
#else
    // Computed in doubles so the product cannot overflow an int. A 640 x 480 window has a quarter
    // of the pixels and gets 4 MB; a negative side counts as 0.
    const double pixels = static_cast<double>(std::max(width, 0)) * static_cast<double>(std::max(height, 0));
    return static_cast<size_t>(static_cast<double>(kBytesAt1280x960) * pixels / (1280.0 * 960.0));
#endif
}

void SoftFilteredCache::setCapacity(size_t bytes) {
    capacity_ = bytes;
    dropOldestUntil(0);
}

void SoftFilteredCache::clear() {
    pictures_.clear();
    pictures_.shrink_to_fit();
    seen_.clear();
    bytes_ = 0;
}

namespace {

// Frames a kept picture may go undrawn before it goes: a screen left, a dialog closed.
constexpr unsigned kIdleFrames = 120;

}  // namespace

void SoftFilteredCache::beginFrame() {
    ++frame_;
    // A key the last frame did not draw starts again from nothing.
    std::erase_if(seen_, [&](const Seen& seen) { return seen.last + 1 < frame_; });
    std::erase_if(pictures_, [&](const Picture& picture) {
        // A picture last drawn in frame 100 survives frame 220 and goes in frame 221.
        const bool idle = picture.lastFrame + kIdleFrames < frame_;
        bytes_ -= idle ? picture.bytes() : 0;
        return idle;
    });
}

const SoftFilteredCache::Picture* SoftFilteredCache::find(const Key& key) {
    for (Picture& picture : pictures_) {
        if (picture.key == key) {
            picture.lastFrame = frame_;
            return &picture;
        }
    }
    const auto seen = std::find_if(seen_.begin(), seen_.end(), [&](const Seen& each) { return each.key == key; });
    if (seen == seen_.end()) {
        seen_.push_back(Seen{key, frame_, frame_});
    } else {
        // Several draws in one frame count as one, since only the frame number is stored.
        seen->last = frame_;
    }
    return nullptr;
}

bool SoftFilteredCache::drawnSteadily(const Key& key) const {
    return std::any_of(seen_.begin(), seen_.end(), [&](const Seen& seen) {
        // True only after find() has noted the key in this frame. First drawn in frame 5, it
        // becomes steady in frame 12: 12 - 5 + 1 = 8.
        return seen.key == key && seen.last == frame_ && frame_ - seen.first + 1 >= kSteadyFrames;
    });
}

void SoftFilteredCache::dropOldestUntil(size_t room) {
    while (bytes_ + room > capacity_) {
        auto oldest = pictures_.end();
        for (auto it = pictures_.begin(); it != pictures_.end(); ++it) {
            if (it->lastFrame != frame_ && (oldest == pictures_.end() || it->lastFrame < oldest->lastFrame)) {
                oldest = it;
            }
        }
        if (oldest == pictures_.end()) {
            // Only pictures drawn in this frame are left, so the limit may still be exceeded and
            // keep() checks again.
            return;
        }
        bytes_ -= oldest->bytes();
        pictures_.erase(oldest);
    }
}

const SoftFilteredCache::Picture* SoftFilteredCache::keep(Picture picture) {
    const size_t size = picture.bytes();
    dropOldestUntil(size);
    if (bytes_ + size > capacity_) {
        return nullptr;
    }
    picture.lastFrame = frame_;
    bytes_ += size;
    // find() now answers from pictures_; once dropped, the key must prove itself steady anew.
    std::erase_if(seen_, [&](const Seen& seen) { return seen.key == picture.key; });
    pictures_.push_back(std::move(picture));
    // The pointer holds only until pictures_ next changes, by another keep() or a removal.
    return &pictures_.back();
}

}  // namespace lx
