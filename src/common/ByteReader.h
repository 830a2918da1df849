#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Reads little-endian numbers from a byte buffer it does not own. A read that finds too few bytes
// answers false, leaves its target alone and leaves the reader at the end, so every later read
// answers false too.
class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    // The bytes not read yet.
    size_t left() const { return size_ - at_; }

    bool u8(uint8_t& value);
    // One byte as two's complement: -128..127.
    bool i8(int& value);
    bool u16(uint16_t& value);
    bool u32(uint32_t& value);
    bool i32(int32_t& value);
    bool u64(uint64_t& value);
    // Any byte but 0 is true.
    bool boolean(bool& value);
    // The next count bytes as they are, into value.
    bool text(std::string& value, size_t count);
    // Whether the next count bytes are exactly expected; they are read only when they are.
    bool match(const char* expected, size_t count);

private:
    template <typename Unsigned>
    bool little(Unsigned& value);

    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};
