/*
 * Adds in long long and clamps before narrowing: 999995 + 10 with ceiling 1000000 gives 1000000.
 */
#include "progress/ProgressRecord.h"

#include <algorithm>

int ProgressRecord::boundedSum(int value, int amount, int ceiling) {
    const long long sum = static_cast<long long>(value) + amount;
    return static_cast<int>(std::clamp<long long>(sum, 0, ceiling));
}
