/*
 * Exercises the cache of filtered pictures on its own, with small made-up pictures instead of
 * drawn ones. Byte counts decide which pictures fit, and each beginFrame() stands for a frame
 * passing, which decides what may be dropped. A successful find() counts as drawing the picture,
 * so the order of lookups shapes the later results.
 */
#include "engine/backend/soft/SoftFilteredCache.h"

#include <gtest/gtest.h>

#include <utility>

namespace lx {
namespace {

SoftFilteredCache::Key keyOf(uint32_t picture) {
    SoftFilteredCache::Key key{};
    key[1] = picture;
    key[8] = 1234;  // a corner
    return key;
}

SoftFilteredCache::Picture pictureOf(size_t words) {
    SoftFilteredCache::Picture picture;
    picture.area = SoftRect{0, 0, static_cast<int>(words), 1};
    picture.words.assign(words, 0xff102030u);
    return picture;
}

TEST(SoftFilteredCache, HoldsSixteenMegabytesAt1280x960InProportionToTheWindowsPixels) {
    struct Case {
        int width, height;
        size_t megabytes;
    };
    // Pixels relative to 1280 by 960 set the size: 2560 by 1440 has three times as many, so 48
    // megabytes; 640 by 480 a quarter, so 4.
    for (const Case& c : {Case{1280, 960, 16}, Case{2560, 1440, 48}, Case{640, 480, 4}, Case{0, 0, 0}}) {
        EXPECT_EQ(SoftFilteredCache::capacityFor(c.width, c.height), c.megabytes << 20) << c.width << "x" << c.height;
    }
}

// Room is made by dropping the least recently drawn pictures, never one drawn in this frame or
// the last (they would only be filtered and kept again, frame after frame).
TEST(SoftFilteredCache, MakesRoomOnlyFromPicturesNotDrawnLately) {
    SoftFilteredCache cache;
    cache.setCapacity(400);  // a hundred words
    cache.beginFrame();
    ASSERT_TRUE(cache.makeRoom(160));
    ASSERT_NE(cache.keep(keyOf(1), pictureOf(40)), nullptr);
    ASSERT_TRUE(cache.makeRoom(160));
    ASSERT_NE(cache.keep(keyOf(2), pictureOf(40)), nullptr);
    // Two pictures of 40 words take 320 of the 400 bytes; another 160 would need 480.
    EXPECT_FALSE(cache.makeRoom(160)) << "both drawn in this frame";
    EXPECT_FALSE(cache.makeRoom(401)) << "larger than the whole cache";

    cache.beginFrame();
    EXPECT_NE(cache.find(keyOf(1)), nullptr);
    EXPECT_TRUE(cache.drawnLastFrame(keyOf(2)));
    EXPECT_FALSE(cache.makeRoom(160)) << "the second was drawn in the last frame";

    cache.beginFrame();
    EXPECT_NE(cache.find(keyOf(1)), nullptr);
    EXPECT_FALSE(cache.drawnLastFrame(keyOf(2)));
    // Only the first was looked up since the opening frame, so the second is free to go.
    EXPECT_TRUE(cache.makeRoom(160)) << "the second, drawn two frames ago, goes";
    EXPECT_EQ(cache.pictures(), 1u);
    EXPECT_EQ(cache.find(keyOf(2)), nullptr);
    EXPECT_NE(cache.keep(keyOf(3), pictureOf(40)), nullptr);
    EXPECT_EQ(cache.keep(keyOf(3), pictureOf(40)), nullptr) << "kept once";
    EXPECT_EQ(cache.bytes(), 320u);
}

TEST(SoftFilteredCache, APicturesPixelsChangingOrASmallerCapacityDropsWhatNoLongerHolds) {
    SoftFilteredCache cache;
    cache.beginFrame();
    for (uint32_t picture = 1; picture <= 3; ++picture) {
        ASSERT_NE(cache.keep(keyOf(picture), pictureOf(100)), nullptr);
    }
    // The same picture at another corner is a separate entry, yet dropPicturesOf(2) must remove
    // both.
    SoftFilteredCache::Key otherPlace = keyOf(2);
    otherPlace[8] = 999;
    ASSERT_NE(cache.keep(otherPlace, pictureOf(100)), nullptr);
    cache.dropPicturesOf(2);
    EXPECT_EQ(cache.pictures(), 2u);
    EXPECT_EQ(cache.find(otherPlace), nullptr);
    EXPECT_NE(cache.find(keyOf(1)), nullptr);  // now the most recently used

    // Pictures 1 and 3 take 800 bytes together; 400 leaves room for one, and the find() above
    // spared picture 1.
    cache.setCapacity(400);
    EXPECT_EQ(cache.pictures(), 1u);
    EXPECT_NE(cache.find(keyOf(1)), nullptr) << "the least recently used went first";
    cache.clear();
    EXPECT_EQ(cache.bytes(), 0u);
    EXPECT_EQ(cache.find(keyOf(1)), nullptr);
}

}  // namespace
}  // namespace lx
