#include "engine/backend/soft/SoftFilteredCache.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace lx {

namespace {

constexpr size_t kPixelsAt1280x960 = size_t{1280} * 960;

}  // namespace

size_t SoftFilteredCache::KeyHash::operator()(const Key& key) const {
    uint64_t hash = 14695981039346656037ull;  // FNV-1a over the words
    for (uint32_t word : key) {
        hash = (hash ^ word) * 1099511628211ull;
    }
    return static_cast<size_t>(hash);
}

size_t SoftFilteredCache::capacityFor(int width, int height) {
    const auto pixels = static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0));
    return kBytesAt1280x960 * pixels / kPixelsAt1280x960;
}

uint64_t SoftFilteredCache::pictureIdOf(const Key& key) {
    return (uint64_t{key[0]} << 32) | key[1];
}

size_t SoftFilteredCache::bytesOf(const Picture& picture) {
    return picture.words.size() * sizeof(uint32_t);
}

void SoftFilteredCache::setCapacity(size_t bytes) {
    capacity_ = bytes;
    dropOldestBeyond(capacity_);
}

void SoftFilteredCache::clear() {
    entries_.clear();
    byKey_.clear();
    drawnThisFrame_.clear();
    drawnLastFrame_.clear();
    bytes_ = 0;
}

void SoftFilteredCache::beginFrame() {
    ++frame_;
    std::swap(drawnLastFrame_, drawnThisFrame_);
    drawnThisFrame_.clear();
}

const SoftFilteredCache::Picture* SoftFilteredCache::find(const Key& key) {
    drawnThisFrame_.insert(KeyHash{}(key));
    const auto found = byKey_.find(key);
    if (found == byKey_.end()) {
        return nullptr;
    }
    entries_.splice(entries_.begin(), entries_, found->second);
    found->second->lastFrame = frame_;
    return &found->second->picture;
}

bool SoftFilteredCache::drawnLastFrame(const Key& key) const {
    return drawnLastFrame_.count(KeyHash{}(key)) != 0;
}

bool SoftFilteredCache::makeRoom(size_t bytes) {
    if (bytes > capacity_) {
        return false;
    }
    while (bytes_ + bytes > capacity_ && !entries_.empty() && entries_.back().lastFrame + 1 < frame_) {
        drop(std::prev(entries_.end()));
    }
    return bytes_ + bytes <= capacity_;
}

const SoftFilteredCache::Picture* SoftFilteredCache::keep(const Key& key, Picture picture) {
    const size_t size = bytesOf(picture);
    if (bytes_ + size > capacity_ || byKey_.count(key) != 0) {
        return nullptr;
    }
    drawnThisFrame_.insert(KeyHash{}(key));
    entries_.push_front(Entry{key, std::move(picture), frame_});
    byKey_.emplace(key, entries_.begin());
    bytes_ += size;
    return &entries_.front().picture;
}

void SoftFilteredCache::dropPicturesOf(uint64_t pictureId) {
    for (auto entry = entries_.begin(); entry != entries_.end();) {
        const auto next = std::next(entry);
        if (pictureIdOf(entry->key) == pictureId) {
            drop(entry);
        }
        entry = next;
    }
}

void SoftFilteredCache::dropOldestBeyond(size_t bytes) {
    while (bytes_ > bytes && !entries_.empty()) {
        drop(std::prev(entries_.end()));
    }
}

void SoftFilteredCache::drop(std::list<Entry>::iterator entry) {
    bytes_ -= bytesOf(entry->picture);
    byKey_.erase(entry->key);
    entries_.erase(entry);
}

}  // namespace lx
