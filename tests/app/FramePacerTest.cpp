#include "app/FramePacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr double kTick = 1.0 / 60.0;

// Runs frames that each take `work` seconds, swap included, beginning when the pacer allows;
// returns the start times.
std::vector<double> frameStarts(lx::FramePacer& pacer, int count, double work, bool swapped, double swap) {
    std::vector<double> starts;
    double now = 0.0;
    for (int i = 0; i < count; ++i) {
        now += pacer.waitBefore(now);
        starts.push_back(now);
        now += work;
        pacer.frameEnded(now, swapped, swap);
    }
    return starts;
}

TEST(FramePacer, FramesBeginOneTickApartWhatTheyCost) {
    struct Case {
        const char* what;
        double work;
        bool swapped;
        double swap;
    };
    const Case cases[] = {
        {"a quick drawn frame, the swap not waiting", 0.003, true, 0.0005},
        {"a frame that drew nothing", 0.0002, false, 0.0},
        {"a frame using most of the tick", 0.015, true, 0.001},
    };
    for (const Case& c : cases) {
        lx::FramePacer pacer(kTick);
        const std::vector<double> starts = frameStarts(pacer, 120, c.work, c.swapped, c.swap);
        // Starts at 1 because each check needs a predecessor: 120 starts give 119 gaps. Work of
        // 0.015 s, for instance, must be followed by a wait of about 0.0017 s.
        for (size_t i = 1; i < starts.size(); ++i) {
            EXPECT_NEAR(starts[i] - starts[i - 1], kTick, 1e-9) << c.what << ", frame " << i;
        }
        EXPECT_FALSE(pacer.swapWaitsForDisplay()) << c.what;
    }
}

TEST(FramePacer, ALateFrameMovesTheBeatInsteadOfRushingToCatchUp) {
    lx::FramePacer pacer(kTick);
    double now = 0.0;
    pacer.frameEnded(now += 0.002, true, 0.0005);
    now += pacer.waitBefore(now);
    pacer.frameEnded(now += 0.1, true, 0.0005);  // a stall of six ticks
    // The stalled frame has overrun its tick, so the next one begins at once, and the beat is
    // counted from there.
    EXPECT_DOUBLE_EQ(pacer.waitBefore(now), 0.0);
    pacer.frameEnded(now += 0.002, true, 0.0005);
    EXPECT_NEAR(pacer.waitBefore(now), kTick - 0.002, 1e-9) << "the next frame still waits out its tick";
}

TEST(FramePacer, SwapsThatWaitForTheDisplayKeepTheBeatThemselves) {
    lx::FramePacer pacer(kTick);
    double now = 0.0;
    // Eight long swaps in a row are the evidence that the display sets the pace; each round lasts
    // 0.016 s, just under a tick.
    for (int i = 0; i < 8; ++i) {
        now += pacer.waitBefore(now);
        now += 0.002 + 0.014;  // the work, then a swap held to the refresh
        pacer.frameEnded(now, true, 0.014);
    }
    ASSERT_TRUE(pacer.swapWaitsForDisplay());
    EXPECT_DOUBLE_EQ(pacer.waitBefore(now), 0.0) << "a frame after a waiting swap begins at once";
    // Nothing was swapped here, so nothing held the frame back and the pacer has to wait itself,
    // even after recognising waiting swaps.
    pacer.frameEnded(now += 0.001, false, 0.0);
    EXPECT_NEAR(pacer.waitBefore(now), kTick - 0.001, 1e-9) << "a frame with no swap sleeps out the tick";
}

// The first swaps were slow only because the display server was starved; once it catches up the
// swaps come back at once, and the loop must not then run as fast as it can.
TEST(FramePacer, SwapsThatStopWaitingNoLongerLetFramesRush) {
    lx::FramePacer pacer(kTick);
    double now = 0.0;
    for (int i = 0; i < 8; ++i) {
        now += pacer.waitBefore(now);
        pacer.frameEnded(now += 0.03, true, 0.028);
    }
    ASSERT_TRUE(pacer.swapWaitsForDisplay());
    const std::vector<double> starts = frameStarts(pacer, 60, 0.002, true, 0.0005);
    for (size_t i = 1; i < starts.size(); ++i) {
        EXPECT_NEAR(starts[i] - starts[i - 1], kTick, 1e-9) << "frame " << i;
    }
}

TEST(FramePacer, ASingleSlowSwapIsNotTakenForVerticalSync) {
    lx::FramePacer pacer(kTick);
    const std::vector<double> starts = frameStarts(pacer, 7, 0.003, true, 0.0005);
    // frameStarts returns only start times, so the last frame's work is added to reach the moment
    // it ended.
    double now = starts.back() + 0.003;
    now += pacer.waitBefore(now);
    pacer.frameEnded(now += 0.015, true, 0.012);
    EXPECT_FALSE(pacer.swapWaitsForDisplay());
    // The frame took 0.015 s of a tick of about 0.0167 s, so a short wait is still due.
    EXPECT_GT(pacer.waitBefore(now), 0.0);
}

}  // namespace
