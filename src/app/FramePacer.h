#pragma once
// Holds the frame loop to its tick (1/60 s): a frame never begins before the one before it is a
// tick old. Where the display's refresh already makes the buffer swap wait (vertical sync), a
// frame that swapped begins at once and the refresh keeps the beat; a frame that drew nothing,
// or a display that does not wait, sleeps out the rest of the tick. Times are seconds on one
// steady clock.
//
// Whether the swap waits is measured on the first swaps, with the drawing finished before each
// one (measuring() says when), so that only the swap itself is timed: a software renderer
// that draws inside the swap is not taken for a display's refresh.
#include <array>

namespace lx {

class FramePacer {
public:
    explicit FramePacer(double interval, double start = 0.0);

    // A frame ended at `now`; `swapped` when it was presented, the swap taking `swapSeconds`.
    void frameEnded(double now, bool swapped, double swapSeconds);
    // Seconds to wait from `now` before the next frame may begin (0: at once).
    double waitBefore(double now) const;
    // Whether the measured swaps waited for the display's refresh.
    bool swapWaitsForDisplay() const { return swapWaits_; }
    // Whether the next swap is measured: its drawing should be finished before it.
    bool measuring() const { return swapsSeen_ < kSwapsWatched; }

private:
    static constexpr int kSwapsWatched = 8;

    void watchSwap(double swapSeconds);
    // Whether a swap took long enough to have waited for the display's refresh.
    bool isLong(double swapSeconds) const;

    double interval_;
    double nextStart_;
    std::array<bool, kSwapsWatched> longSwaps_{};
    int swapsSeen_ = 0;
    bool swapWaits_ = false;
};

}  // namespace lx
