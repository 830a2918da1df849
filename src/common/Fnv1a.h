#pragma once

#include <cstddef>
#include <cstdint>

// The FNV-1a hash of a byte buffer: cheap, and the same on every platform, for checksums kept in
// files and for telling whether a file's bytes are still the ones seen before.
class Fnv1a {
public:
    Fnv1a() = delete;

    static uint32_t hash32(const uint8_t* data, size_t size);
    static uint64_t hash64(const uint8_t* data, size_t size);
};
