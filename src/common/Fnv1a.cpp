/*
 * Runs one loop for both hash widths, each with its own offset basis and prime.
 */
#include "common/Fnv1a.h"

namespace {

template <typename Hash>
Hash fnv1a(const uint8_t* data, size_t size, Hash offsetBasis, Hash prime) {
    Hash hash = offsetBasis;
    for (size_t k = 0; k < size; ++k) {
        // The xor must precede the multiplication, which wraps at the hash's width.
        hash = static_cast<Hash>((hash ^ data[k]) * prime);
    }
    return hash;
}

}  // namespace

uint32_t Fnv1a::hash32(const uint8_t* data, size_t size) {
    return fnv1a<uint32_t>(data, size, 2166136261u, 16777619u);
}

uint64_t Fnv1a::hash64(const uint8_t* data, size_t size) {
    return fnv1a<uint64_t>(data, size, 14695981039346656037ull, 1099511628211ull);
}
