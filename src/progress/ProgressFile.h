#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "progress/ProgressRecord.h"

// The byte layout of the progress file: a 42-byte fixed part (version, counters, choices, flags,
// two language bytes) followed by eleven counted lists, all little-endian. Knows nothing of
// files or the engine, so the layout can be checked and fuzzed on plain buffers.
class ProgressFile {
public:
    // Size of the fixed part; the lists start here.
    static constexpr std::size_t kFixedSize = 42;
    static constexpr std::size_t kLanguageOffset = 40;

    enum class Language {
        Missing,   // the file ends before the language bytes
        Rejected,  // the bytes are not a language code
        Accepted,
    };

    struct ReadResult {
        // False when the file is too short to hold a version or holds another version.
        bool versionAccepted = false;
        Language languageState = Language::Missing;
        // The stored code when languageState is Accepted.
        std::string language;
        // The file ended before the last list was complete.
        bool cutShort = false;
        // Fixed fields whose stored value was out of range and left at the record's value.
        int rejectedFields = 0;
        // Counters (hints, score, coins) stored outside their ranges and brought into them.
        int clampedCounters = 0;
    };

    // The whole file for the record, with the first two bytes of the language code.
    static std::vector<uint8_t> write(const ProgressRecord& record, const std::string& language);

    // Reads a file over the record: fields and list entries found replace the record's, lists
    // grow but never shrink, and whatever the bytes do not hold keeps the record's value.
    static ReadResult read(const uint8_t* data, std::size_t size, ProgressRecord& record);

    // Letters, with "_" only between letters: the only codes that may name a translation file.
    static bool isLanguageCode(const std::string& code);
};
