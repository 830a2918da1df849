#pragma once
// The fixed-point conventions every pixel loop of the software renderer shares: corners on a
// 1/256-pixel grid, texel positions with 8 fraction bits, channels as 8.8 fixed point (255 is
// 65280), colour factors and blend weights as fractions of 65536.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace lx::soft {

constexpr int kSubBits = 8;
constexpr int64_t kSub = int64_t{1} << kSubBits;
constexpr int64_t kHalfPixel = kSub / 2;
constexpr uint32_t kFull88 = 255u << 8;
constexpr uint32_t kOne16 = 1u << 16;

inline int64_t floorDiv(int64_t n, int64_t d) {
    const int64_t q = n / d;
    return (n % d != 0 && ((n < 0) != (d < 0))) ? q - 1 : q;
}

inline int64_t ceilDiv(int64_t n, int64_t d) {
    return -floorDiv(-n, d);
}

// The first pixel whose centre is at or right of the sub-pixel position.
inline int firstCentreFrom(int64_t position) {
    return static_cast<int>(ceilDiv(position - kHalfPixel, kSub));
}

// The first pixel whose centre is right of the sub-pixel position.
inline int firstCentreAfter(int64_t position) {
    return static_cast<int>(floorDiv(position - kHalfPixel, kSub)) + 1;
}

inline int64_t snapped(float coordinate) {
    return std::llround(static_cast<double>(coordinate) * kSub);
}

// A colour fraction as a factor out of 65536.
inline uint32_t colourFactor(double fraction) {
    return static_cast<uint32_t>(std::clamp(std::floor(fraction * 65536.0 + 0.5), 0.0, 65536.0));
}

// A texture coordinate as a texel position with 8 fraction bits, where integers are texel
// centres (u * size - 0.5), limited to a range where clamping to the edge gives the same (a
// coordinate that is not a number samples the first texel).
inline int32_t texelPosition(double coordinate, int size) {
    const double position = std::isnan(coordinate) ? -0.5 : coordinate * size - 0.5;
    const double limited = std::clamp(position, -2.0, static_cast<double>(size) + 1.0);
    return static_cast<int32_t>(std::floor(limited * 256.0 + 0.5));
}

}  // namespace lx::soft
