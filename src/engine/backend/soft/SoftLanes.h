#pragma once
// Two pixels at a time in eight 16-bit lanes (channels b, g, r, a of each), written with the
// compilers' vector extensions so that GCC and Clang make SSE2 or NEON code of them; the one
// operation they lack, the high half of a 16-bit product, comes from the instruction set where
// there is one and from plain lanes elsewhere.
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) && !defined(LUMARIX_SOFT_PLAIN_LANES)
#include <emmintrin.h>
#define LUMARIX_SOFT_SSE2 1
#elif defined(__ARM_NEON) && !defined(LUMARIX_SOFT_PLAIN_LANES)
#include <arm_neon.h>
#define LUMARIX_SOFT_NEON 1
#endif

// The pixel loops' bodies are lambdas run per pair of pixels: inlined, their values stay in registers.
#define LUMARIX_SOFT_INLINE __attribute__((always_inline))

namespace lx::soft {

using Lanes = uint16_t __attribute__((vector_size(16)));
using Bytes8 = uint8_t __attribute__((vector_size(8)));
using Words2 = uint32_t __attribute__((vector_size(8)));
using Wide8 = uint32_t __attribute__((vector_size(32)));
using Words4 = uint32_t __attribute__((vector_size(16)));
using Bytes16 = uint8_t __attribute__((vector_size(16)));
// Four pixels' channels, two registers' worth (SSE2, NEON): only for values inside one function,
// never passed or returned (their calling convention differs with the instruction set).
using WideLanes = uint16_t __attribute__((vector_size(32)));

// (a * b) >> 16 in every lane.
inline Lanes mulHigh(Lanes a, Lanes b) {
#if defined(LUMARIX_SOFT_SSE2)
    return reinterpret_cast<Lanes>(_mm_mulhi_epu16(reinterpret_cast<__m128i>(a), reinterpret_cast<__m128i>(b)));
#elif defined(LUMARIX_SOFT_NEON)
    const uint16x8_t x = reinterpret_cast<uint16x8_t>(a);
    const uint16x8_t y = reinterpret_cast<uint16x8_t>(b);
    const uint16x4_t low = vshrn_n_u32(vmull_u16(vget_low_u16(x), vget_low_u16(y)), 16);
    const uint16x4_t high = vshrn_n_u32(vmull_u16(vget_high_u16(x), vget_high_u16(y)), 16);
    return reinterpret_cast<Lanes>(vcombine_u16(low, high));
#else
    const Wide8 product = __builtin_convertvector(a, Wide8) * __builtin_convertvector(b, Wide8);
    return __builtin_convertvector(product >> 16, Lanes);
#endif
}

inline Lanes splat(uint32_t value) {
    const auto v = static_cast<uint16_t>(value);
    return Lanes{v, v, v, v, v, v, v, v};
}

// One value for the first pixel's four lanes, another for the second's.
inline Lanes perPixel(uint32_t first, uint32_t second) {
    const auto a = static_cast<uint16_t>(first);
    const auto b = static_cast<uint16_t>(second);
    return Lanes{a, a, a, a, b, b, b, b};
}

// Two 0xAARRGGBB words as channels 0..255.
inline Lanes widen(uint32_t first, uint32_t second) {
    const Words2 words{first, second};
    Bytes8 bytes;
    std::memcpy(&bytes, &words, sizeof bytes);
    return __builtin_convertvector(bytes, Lanes);
}

inline Lanes widenAt(const uint32_t* twoWords) {
    Bytes8 bytes;
    std::memcpy(&bytes, twoWords, sizeof bytes);
    return __builtin_convertvector(bytes, Lanes);
}

// Two pixels of 8.8 channels, each four lanes from its own place.
inline Lanes joined(const uint16_t* first, const uint16_t* second) {
    uint64_t halves[2];
    std::memcpy(&halves[0], first, sizeof halves[0]);
    std::memcpy(&halves[1], second, sizeof halves[1]);
    Lanes v;
    std::memcpy(&v, halves, sizeof v);
    return v;
}

inline Words4 loadWords(const uint32_t* four) {
    Words4 v;
    std::memcpy(&v, four, sizeof v);
    return v;
}

inline Lanes loadLanes(const uint16_t* eight) {
    Lanes v;
    std::memcpy(&v, eight, sizeof v);
    return v;
}

inline void storeLanes(uint16_t* eight, Lanes v) {
    std::memcpy(eight, &v, sizeof v);
}

// 8.8 channels rounded back to two words.
inline Words2 narrow(Lanes fixed88) {
    const Bytes8 bytes = __builtin_convertvector((fixed88 + splat(128)) >> 8, Bytes8);
    Words2 words;
    std::memcpy(&words, &bytes, sizeof words);
    return words;
}

// Each pixel's alpha lane in all four of its lanes.
inline Lanes alphaOfEach(Lanes v) {
    return __builtin_shufflevector(v, v, 3, 3, 3, 3, 7, 7, 7, 7);
}

}  // namespace lx::soft
