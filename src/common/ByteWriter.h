#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// Appends numbers to a byte buffer, little-endian, as the game's own files store them.
class ByteWriter {
public:
    explicit ByteWriter(std::vector<uint8_t>& out) : out_(out) {}

    void u8(uint8_t value) { out_.push_back(value); }
    // Two's complement in one byte: -128..127.
    void i8(int value);
    void u16(uint16_t value) { little(value, 2); }
    void u32(uint32_t value) { little(value, 4); }
    void i32(int32_t value) { u32(static_cast<uint32_t>(value)); }
    void u64(uint64_t value) { little(value, 8); }
    // One byte: 1 or 0.
    void boolean(bool value) { u8(value ? 1 : 0); }
    // The bytes of value as they are, uncounted.
    void text(std::string_view value) { out_.insert(out_.end(), value.begin(), value.end()); }

private:
    void little(uint64_t value, int width);

    std::vector<uint8_t>& out_;
};
