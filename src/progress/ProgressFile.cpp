#include "progress/ProgressFile.h"

#include <algorithm>

namespace {

class ByteWriter {
public:
    void u8(uint8_t value) { bytes.push_back(value); }
    void u16(uint16_t value) {
        u8(static_cast<uint8_t>(value));
        u8(static_cast<uint8_t>(value >> 8));
    }
    void u32(uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) {
            u8(static_cast<uint8_t>(value >> shift));
        }
    }
    void i32(int32_t value) { u32(static_cast<uint32_t>(value)); }
    void boolean(bool value) { u8(value ? 1 : 0); }
    // A list as its length followed by its entries.
    template <typename List, typename WriteEntry>
    void list(const List& entries, WriteEntry writeEntry) {
        i32(static_cast<int32_t>(entries.size()));
        for (auto entry : entries) {
            writeEntry(entry);
        }
    }

    std::vector<uint8_t> bytes;
};

// Every read answers false once the bytes run out, and then leaves its target alone.
class ByteReader {
public:
    ByteReader(const uint8_t* data, std::size_t size) : data(data), size(size) {}

    bool u8(uint8_t& value) {
        if (position >= size) {
            return false;
        }
        value = data[position++];
        return true;
    }
    bool u16(uint16_t& value) {
        uint32_t wide = 0;
        if (!little(2, wide)) {
            return false;
        }
        value = static_cast<uint16_t>(wide);
        return true;
    }
    bool u32(uint32_t& value) { return little(4, value); }
    bool i32(int32_t& value) {
        uint32_t raw = 0;
        if (!u32(raw)) {
            return false;
        }
        value = static_cast<int32_t>(raw);
        return true;
    }
    bool boolean(bool& value) {
        uint8_t raw = 0;
        if (!u8(raw)) {
            return false;
        }
        value = raw != 0;
        return true;
    }
    // A counted list read over the existing entries; false when the file ends inside it.
    template <typename List, typename ReadEntry>
    bool list(List& entries, ReadEntry readEntry) {
        int32_t count = 0;
        if (!i32(count)) {
            return false;
        }
        // No reservation from the count: a damaged count can only make the list as long as the
        // bytes that are really there.
        for (int32_t i = 0; i < count; ++i) {
            typename List::value_type entry{};
            if (!readEntry(entry)) {
                return false;
            }
            if (static_cast<std::size_t>(i) < entries.size()) {
                entries[static_cast<std::size_t>(i)] = entry;
            } else {
                entries.push_back(entry);
            }
        }
        return true;
    }

private:
    bool little(std::size_t width, uint32_t& value) {
        if (size - position < width) {
            position = size;
            return false;
        }
        uint32_t result = 0;
        for (std::size_t i = 0; i < width; ++i) {
            result |= static_cast<uint32_t>(data[position + i]) << (8 * i);
        }
        position += width;
        value = result;
        return true;
    }

    const uint8_t* data;
    std::size_t size;
    std::size_t position = 0;
};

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
    clamped += field != value ? 1 : 0;
    return true;
}

// The fixed part after the version; false when the bytes end inside it.
bool readFixed(ByteReader& reader, ProgressRecord& record, ProgressFile::ReadResult& result) {
    int& rejected = result.rejectedFields;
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
    if (first != 0) {
        code.push_back(static_cast<char>(first));
        if (second != 0) {
            code.push_back(static_cast<char>(second));
        }
    }
    if (!ProgressFile::isLanguageCode(code)) {
        return ProgressFile::Language::Rejected;
    }
    language = code;
    return ProgressFile::Language::Accepted;
}

bool readLists(ByteReader& reader, ProgressRecord& record) {
    auto u32 = [&reader](uint32_t& entry) { return reader.u32(entry); };
    auto boolean = [&reader](bool& entry) { return reader.boolean(entry); };
    for (auto& times : record.bestTimes) {
        if (!reader.list(times, u32)) {
            return false;
        }
    }
    for (auto& stars : record.stars) {
        if (!reader.list(stars, u32)) {
            return false;
        }
    }
    for (auto& bought : record.boughtLevels) {
        if (!reader.list(bought, boolean)) {
            return false;
        }
    }
    return reader.list(record.boughtBgs, boolean) && reader.list(record.boughtTiles, boolean);
}

}  // namespace

std::vector<uint8_t> ProgressFile::write(const ProgressRecord& record, const std::string& language) {
    ByteWriter out;
    out.u16(static_cast<uint16_t>(record.version));
    for (int value : {record.hints, record.score, record.coins, record.background, record.tileSet, record.complexity,
                      record.lastLevel[0], record.lastLevel[1], record.lastLevel[2]}) {
        out.i32(value);
    }
    out.boolean(record.firstRun);
    out.boolean(record.soundOn);
    for (std::size_t i = 0; i < 2; ++i) {
        out.u8(i < language.size() ? static_cast<uint8_t>(language[i]) : 0);
    }
    auto u32 = [&out](uint32_t entry) { out.u32(entry); };
    auto boolean = [&out](bool entry) { out.boolean(entry); };
    for (const auto& times : record.bestTimes) {
        out.list(times, u32);
    }
    for (const auto& stars : record.stars) {
        out.list(stars, u32);
    }
    for (const auto& bought : record.boughtLevels) {
        out.list(bought, boolean);
    }
    out.list(record.boughtBgs, boolean);
    out.list(record.boughtTiles, boolean);
    return std::move(out.bytes);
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
    result.cutShort = !readLists(reader, record);
    return result;
}

bool ProgressFile::isLanguageCode(const std::string& code) {
    if (code.empty() || !isAsciiLetter(code.front()) || !isAsciiLetter(code.back())) {
        return false;
    }
    return std::all_of(code.begin(), code.end(), [](char c) { return isAsciiLetter(c) || c == '_'; });
}
