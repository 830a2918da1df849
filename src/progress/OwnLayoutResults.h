#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The best time and crowns of one of the player's own layouts, known by its level identity: the
// layout file's name and the digest of its bytes (an edited file starts afresh).
struct OwnLayoutResult {
    std::string file;
    uint64_t digest = 0;
    uint32_t bestTime = 0;  // seconds; 0 while unfinished
    uint8_t stars = 0;
};

// The results of the player's own layouts, kept in a file of their own beside the progress
// file (whose layout stays as it is): "LXOL", a uint16 version, a uint32 count, the entries
// (uint16 name length, name, uint64 digest, uint32 best time, uint8 stars) and a uint32 FNV-1a
// checksum of everything before it, all little-endian. Knows nothing of files or the engine.
class OwnLayoutResults {
public:
    static constexpr uint16_t kVersion = 1;
    // Bounds a file is refused beyond: far more layouts than anyone collects, names as long as a
    // file name may be.
    static constexpr std::size_t kMaxEntries = 100000;
    static constexpr std::size_t kMaxNameBytes = 255;
    static constexpr uint8_t kMaxStars = 3;

    enum class ReadResult {
        Read,
        OtherVersion,  // left unread: a later game's file
        Damaged,       // cut short, a failed checksum or a value out of bounds: nothing read
    };

    // Nothing when the layout has no result yet.
    const OwnLayoutResult* find(const std::string& file, uint64_t digest) const;
    // Keeps the better of the stored and the new time and crowns; true when anything changed.
    // A name longer than kMaxNameBytes, or crowns out of 0..3, are not recorded.
    bool record(const std::string& file, uint64_t digest, int seconds, int stars);
    const std::vector<OwnLayoutResult>& entries() const { return entries_; }

    std::vector<uint8_t> toBytes() const;
    // Replaces the results with the file's; on anything but Read they stay as they were.
    ReadResult read(const uint8_t* data, std::size_t size);

private:
    std::vector<OwnLayoutResult> entries_;
};
