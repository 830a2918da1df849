#include "app/FramePacer.h"

#include <algorithm>

namespace lx {

namespace {

// A swap this much of a tick long or longer waited for the display; a copy into a window never
// takes that long on a machine that keeps 60 frames a second.
constexpr double kWaitingSwapShare = 0.4;
// Of the swaps watched, this many must be long before the swap is trusted to keep the beat.
constexpr int kLongSwapsNeeded = 6;

}  // namespace

FramePacer::FramePacer(double interval, double start) : interval_(interval), nextStart_(start) {}

bool FramePacer::isLong(double swapSeconds) const {
    return swapSeconds >= interval_ * kWaitingSwapShare;
}

void FramePacer::watchSwap(double swapSeconds) {
    if (!measuring()) {
        return;
    }
    longSwaps_[static_cast<size_t>(swapsSeen_)] = isLong(swapSeconds);
    ++swapsSeen_;
    const auto longOnes = std::count(longSwaps_.begin(), longSwaps_.end(), true);
    swapWaits_ = !measuring() && longOnes >= kLongSwapsNeeded;
}

void FramePacer::frameEnded(double now, bool swapped, double swapSeconds) {
    if (swapped) {
        watchSwap(swapSeconds);
    }
    if (swapped && swapWaits_ && isLong(swapSeconds)) {
        // The swap returned at the display's refresh: the beat starts again from here. A swap
        // that came back at once did not wait (the first swaps were slow for another reason, a
        // starved display server say), so that frame sleeps out its tick instead.
        nextStart_ = now;
        return;
    }
    // A late frame moves the beat instead of being caught up by frames in a rush.
    nextStart_ = std::max(nextStart_ + interval_, now);
}

double FramePacer::waitBefore(double now) const {
    return std::max(0.0, nextStart_ - now);
}

}  // namespace lx
