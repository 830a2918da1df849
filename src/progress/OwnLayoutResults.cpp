/*
 * Keeps results in a flat list searched by name and digest, and turns that list into one
 * checksummed byte block and back. Writing and reading walk the fields in the same order, so a
 * change to one side needs the same change in the other.
 */
#include "progress/OwnLayoutResults.h"

#include "common/ByteReader.h"
#include "common/ByteWriter.h"
#include "common/Fnv1a.h"

#include <algorithm>

namespace {

constexpr const char* kMagic = "LXOL";
constexpr std::size_t kMagicSize = 4;
constexpr std::size_t kChecksumSize = 4;

// On false the entry may be half filled, so the caller has to drop it.
bool readEntry(ByteReader& in, OwnLayoutResult& entry) {
    uint16_t nameSize = 0;
    if (!in.u16(nameSize) || nameSize == 0 || nameSize > OwnLayoutResults::kMaxNameBytes) {
        return false;
    }
    return in.text(entry.file, nameSize) && in.u64(entry.digest) && in.u32(entry.bestTime) && in.u8(entry.stars) &&
           entry.stars <= OwnLayoutResults::kMaxStars;
}

}  // namespace

const OwnLayoutResult* OwnLayoutResults::find(const std::string& file, uint64_t digest) const {
    auto found = std::find_if(entries_.begin(), entries_.end(), [&](const OwnLayoutResult& entry) {
        return entry.digest == digest && entry.file == file;
    });
    return found == entries_.end() ? nullptr : &*found;
}

bool OwnLayoutResults::record(const std::string& file, uint64_t digest, int seconds, int stars) {
    // A time of 0 is refused because a stored 0 means no time yet.
    if (file.empty() || file.size() > kMaxNameBytes || stars < 0 || stars > kMaxStars || seconds < 1) {
        return false;
    }
    auto found = std::find_if(entries_.begin(), entries_.end(), [&](const OwnLayoutResult& entry) {
        return entry.digest == digest && entry.file == file;
    });
    if (found == entries_.end()) {
        if (entries_.size() >= kMaxEntries) {
            return false;
        }
        entries_.push_back({file, digest, 0, 0});
        // The push may move the list's storage, which leaves the old iterator invalid.
        found = entries_.end() - 1;
    }
    OwnLayoutResult* entry = &*found;
    bool changed = false;
    // Time and stars improve separately: 40 s with 2 stars, then 50 s with 3, leaves 40 s with 3.
    if (entry->bestTime == 0 || static_cast<uint32_t>(seconds) < entry->bestTime) {
        entry->bestTime = static_cast<uint32_t>(seconds);
        changed = true;
    }
    if (static_cast<uint8_t>(stars) > entry->stars) {
        entry->stars = static_cast<uint8_t>(stars);
        changed = true;
    }
    return changed;
}

std::vector<uint8_t> OwnLayoutResults::toBytes() const {
    std::vector<uint8_t> bytes;
    ByteWriter out(bytes);
    for (std::size_t i = 0; i < kMagicSize; ++i) {
        out.u8(static_cast<uint8_t>(kMagic[i]));
    }
    out.u16(kVersion);
    out.u32(static_cast<uint32_t>(entries_.size()));
    for (const OwnLayoutResult& entry : entries_) {
        // The cast loses nothing, since both record and readEntry cap names at 255 bytes.
        out.u16(static_cast<uint16_t>(entry.file.size()));
        out.text(entry.file);
        out.u64(entry.digest);
        out.u32(entry.bestTime);
        out.u8(entry.stars);
    }
    out.u32(Fnv1a::hash32(bytes.data(), bytes.size()));
    return bytes;
}

OwnLayoutResults::ReadResult OwnLayoutResults::read(const uint8_t* data, std::size_t size) {
    // 4 + 2 + 4 + 4 = 14 bytes, the size of an empty list. This also keeps the subtractions below
    // from wrapping.
    if (size < kMagicSize + 2 + 4 + kChecksumSize) {
        return ReadResult::Damaged;
    }
    ByteReader in(data, size - kChecksumSize);
    uint16_t version = 0;
    if (!in.match(kMagic, kMagicSize) || !in.u16(version)) {
        return ReadResult::Damaged;
    }
    // Tested before the checksum, so a block of another version is reported as such even if its
    // remainder is laid out differently.
    if (version != kVersion) {
        return ReadResult::OtherVersion;
    }
    ByteReader checksum(data + size - kChecksumSize, kChecksumSize);
    uint32_t stored = 0;
    uint32_t count = 0;
    if (!checksum.u32(stored) || stored != Fnv1a::hash32(data, size - kChecksumSize) || !in.u32(count) ||
        count > kMaxEntries) {
        return ReadResult::Damaged;
    }
    // Filled apart from entries_, so a failure halfway leaves the current results untouched.
    std::vector<OwnLayoutResult> entries;
    for (uint32_t i = 0; i < count; ++i) {
        OwnLayoutResult entry;
        if (!readEntry(in, entry)) {
            return ReadResult::Damaged;
        }
        entries.push_back(std::move(entry));
    }
    // Bytes left after the counted entries mean the count and the content disagree.
    if (in.left() != 0) {
        return ReadResult::Damaged;
    }
    entries_ = std::move(entries);
    return ReadResult::Read;
}
