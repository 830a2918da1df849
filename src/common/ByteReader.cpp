/*
 * Reads little-endian numbers, flags and text from a byte buffer, advancing a shared position. A
 * read that runs short moves the position to the end, so later non-empty reads fail too, and
 * leaves the caller's value untouched.
 */
#include "common/ByteReader.h"

#include <cstring>

template <typename Unsigned>
bool ByteReader::little(Unsigned& value) {
    if (left() < sizeof(Unsigned)) {
        at_ = size_;
        return false;
    }
    uint64_t result = 0;
    for (size_t k = 0; k < sizeof(Unsigned); ++k) {
        // The lowest byte comes first: 0x34, 0x12 gives 0x34 + (0x12 << 8) = 0x1234.
        result |= static_cast<uint64_t>(data_[at_ + k]) << (8 * k);
    }
    at_ += sizeof(Unsigned);
    value = static_cast<Unsigned>(result);
    return true;
}

bool ByteReader::u8(uint8_t& value) {
    return little(value);
}

bool ByteReader::i8(int& value) {
    uint8_t raw = 0;
    if (!u8(raw)) {
        return false;
    }
    // Two's complement by hand: 127 stays 127, 128 becomes -128 and 255 becomes -1.
    value = raw < 128 ? int(raw) : int(raw) - 256;
    return true;
}

bool ByteReader::u16(uint16_t& value) {
    return little(value);
}

bool ByteReader::u32(uint32_t& value) {
    return little(value);
}

bool ByteReader::i32(int32_t& value) {
    uint32_t raw = 0;
    if (!u32(raw)) {
        return false;
    }
    value = static_cast<int32_t>(raw);
    return true;
}

bool ByteReader::u64(uint64_t& value) {
    return little(value);
}

bool ByteReader::boolean(bool& value) {
    uint8_t raw = 0;
    if (!u8(raw)) {
        return false;
    }
    value = raw != 0;
    return true;
}

bool ByteReader::text(std::string& value, size_t count) {
    if (left() < count) {
        at_ = size_;
        return false;
    }
    value.assign(reinterpret_cast<const char*>(data_ + at_), count);
    at_ += count;
    return true;
}

bool ByteReader::match(const char* expected, size_t count) {
    // Unlike the other reads, a mismatch or shortage leaves the position alone, so the caller can
    // try something else there.
    if (left() < count || std::memcmp(data_ + at_, expected, count) != 0) {
        return false;
    }
    at_ += count;
    return true;
}
