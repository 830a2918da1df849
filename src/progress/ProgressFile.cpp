#include "progress/ProgressFile.h"

#include "common/ByteReader.h"
#include "common/ByteWriter.h"

#include <algorithm>

namespace {

// A list as its length followed by its entries.
template <typename List, typename WriteEntry>
void writeList(ByteWriter& out, const List& entries, WriteEntry writeEntry) {
    out.i32(static_cast<int32_t>(entries.size()));
    for (auto entry : entries) {
        writeEntry(entry);
    }
}

// A counted list read over the existing entries; false when the file ends inside it.
template <typename List, typename ReadEntry>
bool readList(ByteReader& reader, List& entries, ReadEntry readEntry) {
    // A zero or negative count reads no entries and still succeeds.
    int32_t count = 0;
    if (!reader.i32(count)) {
        return false;
    }
    // No reservation from the count: a damaged count can only make the list as long as the
    // bytes that are really there.
    for (int32_t i = 0; i < count; ++i) {
        // The entry is read into a local first, so only whole entries reach the list.
        typename List::value_type entry{};
        if (!readEntry(entry)) {
            return false;
        }
        // Over a list of 5, a count of 3 replaces the first three and leaves the last two; a count
        // of 7 replaces all five and appends two.
        if (static_cast<std::size_t>(i) < entries.size()) {
            entries[static_cast<std::size_t>(i)] = entry;
        } else {
            entries.push_back(entry);
        }
    }
    return true;
}

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Reads an int32 choice and keeps it only inside [0, limit); counts the values it refused.
bool readIndex(ByteReader& reader, int& field, int limit, int& rejected) {
    int32_t value = 0;
    if (!reader.i32(value)) {
        return false;
    }
    if (value >= 0 && value < limit) {
        field = value;
    } else {
        // A refused value still returns true: its bytes are used up, so the next field is read
        // from the right place.
        ++rejected;
    }
    return true;
}

// Reads an int32 counter brought into [0, ceiling]; counts the values it had to move.
bool readCounter(ByteReader& reader, int& field, int ceiling, int& clamped) {
    int32_t value = 0;
    if (!reader.i32(value)) {
        return false;
    }
    field = ProgressRecord::boundedSum(value, 0, ceiling);
    // A stored -5 becomes 0 and adds one to the count; a value already in range adds nothing.
    clamped += field != value ? 1 : 0;
    return true;
}

// The fixed part after the version; false when the bytes end inside it.
bool readFixed(ByteReader& reader, ProgressRecord& record, ProgressFile::ReadResult& result) {
    int& rejected = result.rejectedFields;
    // The chain runs from left to right, which is the order in the file, and stops at the first
    // field that is cut off.
    if (!readCounter(reader, record.hints, ProgressRecord::kMaxHints, result.clampedCounters) ||
        !readCounter(reader, record.score, ProgressRecord::kMaxScore, result.clampedCounters) ||
        !readCounter(reader, record.coins, ProgressRecord::kMaxCoins, result.clampedCounters)) {
        return false;
    }
    if (!readIndex(reader, record.background, ProgressRecord::kBackgroundCount, rejected) ||
        !readIndex(reader, record.tileSet, ProgressRecord::kTileSetCount, rejected) ||
        !readIndex(reader, record.complexity, ProgressRecord::kComplexityCount, rejected)) {
        return false;
    }
    for (int& last : record.lastLevel) {
        int32_t value = 0;
        if (!reader.i32(value)) {
            return false;
        }
        // Only the sign can be judged here, as the number of levels is not known to the record;
        // GameInfo resets an index beyond its level count after loading.
        if (value >= 0) {
            last = value;
        } else {
            ++rejected;
        }
    }
    return reader.boolean(record.firstRun) && reader.boolean(record.soundOn);
}

// The two language bytes; a code shorter than two characters ends at its first zero byte.
ProgressFile::Language readLanguage(ByteReader& reader, std::string& language) {
    uint8_t first = 0, second = 0;
    if (!reader.u8(first) || !reader.u8(second)) {
        return ProgressFile::Language::Missing;
    }
    std::string code;
    // The bytes 'e', 'n' give "en" and 'e', 0 give "e". A zero first byte leaves the code empty,
    // which is then rejected.
    if (first != 0) {
        code.push_back(static_cast<char>(first));
        if (second != 0) {
            code.push_back(static_cast<char>(second));
        }
    }
    if (!ProgressFile::isLanguageCode(code)) {
        return ProgressFile::Language::Rejected;
    }
    // Set only for a valid code; otherwise the caller's string stays as it was.
    language = code;
    return ProgressFile::Language::Accepted;
}

bool readLists(ByteReader& reader, ProgressRecord& record, int& clamped) {
    auto u32 = [&reader](uint32_t& entry) { return reader.u32(entry); };
    auto boolean = [&reader](bool& entry) { return reader.boolean(entry); };
    // A best time no clock can reach is brought down to the longest one kept: read back as an
    // int, a value past INT_MAX would turn negative.
    auto seconds = [&reader, &clamped](uint32_t& entry) {
        if (!reader.u32(entry)) {
            return false;
        }
        if (entry > static_cast<uint32_t>(ProgressRecord::kMaxSeconds)) {
            entry = static_cast<uint32_t>(ProgressRecord::kMaxSeconds);
            ++clamped;
        }
        return true;
    };
    for (auto& times : record.bestTimes) {
        if (!readList(reader, times, seconds)) {
            return false;
        }
    }
    for (auto& stars : record.stars) {
        if (!readList(reader, stars, u32)) {
            return false;
        }
    }
    for (auto& bought : record.boughtLevels) {
        if (!readList(reader, bought, boolean)) {
            return false;
        }
    }
    return readList(reader, record.boughtBgs, boolean) && readList(reader, record.boughtTiles, boolean);
}

}  // namespace

std::vector<uint8_t> ProgressFile::write(const ProgressRecord& record, const std::string& language) {
    std::vector<uint8_t> bytes;
    ByteWriter out(bytes);
    out.u16(static_cast<uint16_t>(record.version));
    // The last levels are named one by one here, while readFixed() loops over the whole array, so
    // both sides have to change together if its size does.
    for (int value : {record.hints, record.score, record.coins, record.background, record.tileSet, record.complexity,
                      record.lastLevel[0], record.lastLevel[1], record.lastLevel[2]}) {
        out.i32(value);
    }
    out.boolean(record.firstRun);
    out.boolean(record.soundOn);
    for (std::size_t i = 0; i < 2; ++i) {
        // Exactly two bytes go out whatever the length, which keeps the lists at a fixed distance:
        // "e" is filled up with a zero and "pt_BR" is cut to "pt".
        out.u8(i < language.size() ? static_cast<uint8_t>(language[i]) : 0);
    }
    auto u32 = [&out](uint32_t entry) { out.u32(entry); };
    auto boolean = [&out](bool entry) { out.boolean(entry); };
    for (const auto& times : record.bestTimes) {
        writeList(out, times, u32);
    }
    for (const auto& stars : record.stars) {
        writeList(out, stars, u32);
    }
    for (const auto& bought : record.boughtLevels) {
        writeList(out, bought, boolean);
    }
    writeList(out, record.boughtBgs, boolean);
    writeList(out, record.boughtTiles, boolean);
    return bytes;
}

ProgressFile::ReadResult ProgressFile::read(const uint8_t* data, std::size_t size, ProgressRecord& record) {
    ReadResult result;
    ByteReader reader(data, size);
    uint16_t version = 0;
    if (!reader.u16(version) || version != static_cast<uint16_t>(ProgressRecord::kVersion)) {
        return result;
    }
    result.versionAccepted = true;
    if (!readFixed(reader, record, result)) {
        result.cutShort = true;
        return result;
    }
    result.languageState = readLanguage(reader, result.language);
    if (result.languageState == Language::Missing) {
        result.cutShort = true;
        return result;
    }
    result.cutShort = !readLists(reader, record, result.clampedCounters);
    return result;
}

bool ProgressFile::isLanguageCode(const std::string& code) {
    // The empty test has to come first, because front() and back() need at least one character.
    if (code.empty() || !isAsciiLetter(code.front()) || !isAsciiLetter(code.back())) {
        return false;
    }
    // An underscore can stand only between letters: "pt_BR" passes, while "e_" already failed the
    // test of the last character.
    return std::all_of(code.begin(), code.end(), [](char c) { return isAsciiLetter(c) || c == '_'; });
}
