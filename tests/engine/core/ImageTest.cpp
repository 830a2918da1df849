#include "engine/Image.h"

#include <gtest/gtest.h>

#include "engine/Log.h"

namespace {

TEST(Image, PngRoundTripKeepsStraightAlphaAndRowOrder) {
    lx::Image image(3, 2);
    for (size_t i = 0; i < image.data().size(); ++i)
        image.data()[i] = static_cast<uint8_t>(i * 10);
    std::vector<uint8_t> png = image.encodePng();
    lx::Image back;
    ASSERT_TRUE(back.initWithPngData(png.data(), png.size()));
    EXPECT_EQ(back.getWidth(), 3);
    EXPECT_EQ(back.getHeight(), 2);
    EXPECT_EQ(back.getData(), image.getData());

    std::vector<uint8_t> flipped = image.encodePng(true);
    ASSERT_TRUE(back.initWithPngData(flipped.data(), flipped.size()));
    EXPECT_EQ(back.getData()[0], image.getData()[3 * 4]);  // the last row came first
}

TEST(Image, DamagedDataFailsWithOneLine) {
    lx::Image image(4, 4);
    std::vector<uint8_t> png = image.encodePng();
    std::vector<std::vector<uint8_t>> damaged = {
        {},
        {1, 2, 3},
        std::vector<uint8_t>(png.begin(), png.begin() + static_cast<long>(png.size() / 2)),
    };
    for (const auto& data : damaged) {
        lx::LogCapture log;
        lx::Image out;
        EXPECT_FALSE(out.initWithPngData(data.data(), data.size()));
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].rfind("Image: ", 0), 0u);
    }
}

}  // namespace
